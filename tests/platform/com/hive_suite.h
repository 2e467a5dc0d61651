// A suite of COM runtime tests on hives of its own: the registry points at a
// fresh folder for the whole suite, and each test runs in an apartment.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/com/com.h"

namespace com_test {

class HiveSuite : public testing::Test {
 protected:
  // Makes /tmp/`prefix`-XXXXXX the registry's folder until the suite ends.
  static void UseFreshHives(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    hiveDir_ = pattern;
    setenv("MARIVEL_REGISTRY_DIR", hiveDir_.c_str(), 1);
  }
  static void TearDownTestSuite() {
    std::error_code error;
    std::filesystem::remove_all(hiveDir_, error);
    unsetenv("MARIVEL_REGISTRY_DIR");
  }

  void SetUp() override { ASSERT_EQ(plat::CoInitializeEx(nullptr, plat::COINIT_APARTMENTTHREADED), plat::S_OK); }
  void TearDown() override {
    plat::CoFreeUnusedLibraries();
    plat::CoUninitialize();
  }

  static inline std::string hiveDir_;
};

}  // namespace com_test
