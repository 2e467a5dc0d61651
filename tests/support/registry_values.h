// Unchecked registry writes for set-up that declares devices, drives and
// stations; the tests check what the code under test reads back instead.
#pragma once

#include <string>

#include "platform/com/guid.h"
#include "platform/registry/registry.h"

namespace test_support {

// HKLM\`path`, made when missing and handed back open (the caller closes it).
inline plat::HKEY CreateMachineKey(const std::string& path) {
  plat::HKEY key = nullptr;
  plat::RegCreateKeyExA(plat::HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, plat::KEY_ALL_ACCESS, nullptr, &key,
                        nullptr);
  return key;
}

inline void SetKeyText(plat::HKEY key, const char* name, const std::string& value) {
  plat::RegSetValueExA(key, name, 0, plat::REG_SZ, reinterpret_cast<const plat::BYTE*>(value.c_str()),
                       static_cast<plat::DWORD>(value.size() + 1));
}

inline void SetKeyDword(plat::HKEY key, const char* name, plat::DWORD value) {
  plat::RegSetValueExA(key, name, 0, plat::REG_DWORD, reinterpret_cast<const plat::BYTE*>(&value), sizeof value);
}

// Registers `library` as the in-process server of class `clsid` (under
// HKEY_CLASSES_ROOT); false when that cannot be written.
inline bool RegisterInprocServer(const plat::CLSID& clsid, const std::string& library) {
  const std::string path = "CLSID\\" + plat::GuidToString(clsid) + "\\InprocServer32";
  plat::HKEY key = nullptr;
  if (plat::RegCreateKeyExA(plat::HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, plat::KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != plat::ERROR_SUCCESS) {
    return false;
  }
  const auto* bytes = reinterpret_cast<const plat::BYTE*>(library.c_str());
  const auto size = static_cast<plat::DWORD>(library.size() + 1);
  const bool written = plat::RegSetValueExA(key, "", 0, plat::REG_SZ, bytes, size) == plat::ERROR_SUCCESS;
  plat::RegCloseKey(key);
  return written;
}

}  // namespace test_support
