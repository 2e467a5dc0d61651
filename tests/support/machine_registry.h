// Values written under a key of the machine's registry hive by tests that
// set up what an installation leaves there; each write must succeed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/registry/registry.h"
#include "tests/support/registry_values.h"

namespace test_support {

// Writes `bytes` of `type` as `name` under HKLM\`key`, made when missing.
inline void SetMachineValue(const std::string& key, const char* name, plat::DWORD type, const plat::BYTE* bytes,
                            plat::DWORD size) {
  plat::HKEY h = nullptr;
  ASSERT_EQ(plat::RegCreateKeyExA(plat::HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, plat::KEY_ALL_ACCESS, nullptr,
                                  &h, nullptr),
            plat::ERROR_SUCCESS);
  ASSERT_EQ(plat::RegSetValueExA(h, name, 0, type, bytes, size), plat::ERROR_SUCCESS);
  plat::RegCloseKey(h);
}

inline void SetMachineString(const std::string& key, const char* name, const std::string& value) {
  SetMachineValue(key, name, plat::REG_SZ, reinterpret_cast<const plat::BYTE*>(value.c_str()),
                  static_cast<plat::DWORD>(value.size() + 1));
}

inline void SetMachineDword(const std::string& key, const char* name, plat::DWORD value) {
  SetMachineValue(key, name, plat::REG_DWORD, reinterpret_cast<const plat::BYTE*>(&value), 4);
}

}  // namespace test_support
