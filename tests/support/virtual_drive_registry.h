// The registry key of a virtual drive (VirtualDrives\<letter> under the
// machine's Marivel key), written and read by tests that declare drives.
// The writers answer the key's opening: ERROR_SUCCESS when the value went in.
#pragma once

#include <string>

#include "platform/registry/registry.h"
#include "tests/support/registry_values.h"

namespace test_support {

inline std::string VirtualDriveKey(char letter) {
  return std::string("SoftWare\\Kestrovia\\Marivel\\VirtualDrives\\") + letter;
}

// Opens (creates) the drive's key, hands it to `write` and closes it.
template <typename Write>
plat::LONG WriteVirtualDrive(char letter, Write write) {
  plat::HKEY key = nullptr;
  const plat::LONG opened = plat::RegCreateKeyExA(plat::HKEY_LOCAL_MACHINE, VirtualDriveKey(letter).c_str(), 0,
                                                  nullptr, 0, plat::KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (opened != plat::ERROR_SUCCESS) return opened;
  write(key);
  plat::RegCloseKey(key);
  return opened;
}

inline plat::LONG SetVirtualDriveString(char letter, const char* name, const std::string& value) {
  return WriteVirtualDrive(letter, [&](plat::HKEY key) { SetKeyText(key, name, value); });
}
inline plat::LONG SetVirtualDriveDword(char letter, const char* name, plat::DWORD value) {
  return WriteVirtualDrive(letter, [&](plat::HKEY key) { SetKeyDword(key, name, value); });
}

// Declares a drive backed by `path` of `type`; capacity 0 leaves
// "Capacity" out.
inline plat::LONG DeclareVirtualDrive(char letter, const std::string& path, const char* type, bool writer,
                                      plat::DWORD capacity = 0) {
  return WriteVirtualDrive(letter, [&](plat::HKEY key) {
    SetKeyText(key, "Path", path);
    SetKeyText(key, "Type", type);
    if (writer) SetKeyDword(key, "Writer", 1);
    if (capacity) SetKeyDword(key, "Capacity", capacity);
  });
}

// A DWORD of the drive's key; `missing` when the key or value is not there.
inline plat::DWORD VirtualDriveDword(char letter, const char* name, plat::DWORD missing = 0xFFFF) {
  plat::HKEY key = nullptr;
  plat::DWORD value = missing, size = sizeof value, type = 0;
  if (plat::RegOpenKeyExA(plat::HKEY_LOCAL_MACHINE, VirtualDriveKey(letter).c_str(), 0, plat::KEY_READ, &key) !=
      plat::ERROR_SUCCESS)
    return value;
  plat::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<plat::BYTE*>(&value), &size);
  plat::RegCloseKey(key);
  return value;
}

}  // namespace test_support
