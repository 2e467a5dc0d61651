// The TV engine's server as the core object reaches it: registered by the
// build under its class id, created through CoCreateInstance.
#include <gtest/gtest.h>

#include <string>

#include "interfaces/grabber.h"
#include "platform/com/com_ptr.h"
#include "platform/com/runtime.h"
#include "tests/support/component_server_test.h"

namespace {

using namespace plat;

using GrabberServerTest = test_support::ComponentServerTest;

TEST_F(GrabberServerTest, RegisteredAndCreatedByClassId) {
  const char* key = "CLSID\\{42421735-1458-4464-80AC-B14D0D7719F0}";
  EXPECT_EQ(ReadClassText(key, nullptr), "Kestrovia grabber");
  EXPECT_EQ(ReadClassText((std::string(key) + "\\InprocServer32").c_str(), "ThreadingModel"), "Both");

  ComPtr<IGrabber> grabber;
  ASSERT_EQ(CoCreateInstance(CLSID_Grabber, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&grabber)), S_OK)
      << CoLastErrorDetail();
  char name[kGrabberTextChars] = {};
  ASSERT_EQ(grabber->GetCountryName(129, name), S_OK);
  EXPECT_STREQ(name, "Germany");
  EXPECT_EQ(grabber->GetCountry(), -1);
  EXPECT_EQ(grabber->GetCaptureOption(), 2048);
  EXPECT_EQ(grabber->GetTimeShiftLength(), 5);
  EXPECT_EQ(grabber->GetTvAudioMode(), -1);
  EXPECT_EQ(grabber->GetPictureLevel3(), 50);
  EXPECT_EQ(grabber->Preview(1), E_FAIL);  // not initialised
}

}  // namespace
