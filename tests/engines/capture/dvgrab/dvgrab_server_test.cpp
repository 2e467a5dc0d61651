// The camcorder engine's server as the core object reaches it: registered
// by the build under its class id, created through CoCreateInstance.
#include <gtest/gtest.h>

#include <string>

#include "interfaces/dvgrab.h"
#include "platform/com/com_ptr.h"
#include "platform/com/runtime.h"
#include "tests/support/component_server_test.h"

namespace {

using namespace plat;

using DvGrabServerTest = test_support::ComponentServerTest;

TEST_F(DvGrabServerTest, RegisteredAndCreatedByClassId) {
  const char* key = "CLSID\\{C8FFE2F8-EE2F-495B-A432-3C9861F12898}";
  EXPECT_EQ(ReadClassText(key, nullptr), "Kestrovia DV grabber");
  EXPECT_EQ(ReadClassText((std::string(key) + "\\InprocServer32").c_str(), "ThreadingModel"), "Both");

  ComPtr<IDvGrab> engine;
  ASSERT_EQ(CoCreateInstance(CLSID_DvGrab, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&engine)), S_OK)
      << CoLastErrorDetail();
  int h = 0, m = 0, s = 0;
  EXPECT_EQ(engine->GetCaptureTime(&h, &m, &s), E_FAIL);
  EXPECT_EQ(engine->Close(), S_OK);
}

}  // namespace
