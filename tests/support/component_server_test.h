// What a component-server test extends: the registry the build wrote the
// servers' class entries into, and a COM apartment per test whose unused
// server libraries are let go as it ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/com/runtime.h"
#include "platform/registry/registry.h"

namespace test_support {

class ComponentServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("MARIVEL_REGISTRY_DIR", MARIVEL_TEST_BIN_DIR "/registry", 1); }
  void SetUp() override { ASSERT_TRUE(plat::SUCCEEDED(plat::CoInitializeEx(nullptr, plat::COINIT_APARTMENTTHREADED))); }
  void TearDown() override {
    plat::CoFreeUnusedLibraries();
    plat::CoUninitialize();
  }

  // The text `value` (nullptr: the default one) of the class entry `key`.
  static std::string ReadClassText(const char* key, const char* value) {
    plat::HKEY k = nullptr;
    if (plat::RegOpenKeyExA(plat::HKEY_CLASSES_ROOT, key, 0, plat::KEY_READ, &k) != plat::ERROR_SUCCESS)
      return "<no key>";
    char text[256] = {};
    plat::DWORD size = sizeof text;
    plat::DWORD type = 0;
    const plat::LONG err = plat::RegQueryValueExA(k, value, nullptr, &type, reinterpret_cast<plat::BYTE*>(text), &size);
    plat::RegCloseKey(k);
    return err == plat::ERROR_SUCCESS ? std::string(text) : "<no value>";
  }
};

}  // namespace test_support
