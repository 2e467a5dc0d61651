/*
 * Wraps a registry key opened for reading and walks the sub-keys of one HKEY_LOCAL_MACHINE key,
 * handing each opened sub-key to a callback.
 */
#include "platform/registry/declared_devices.h"

#include <cstring>
#include <vector>

namespace plat {

DeclarationKey::DeclarationKey(HKEY parent, const std::string& path) {
  // A null parent or a failed open leaves key_ null, so every read returns none.
  if (!parent || RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
}

DeclarationKey::~DeclarationKey() {
  if (key_) RegCloseKey(key_);
}

std::optional<DWORD> DeclarationKey::Dword(const char* name) const {
  DWORD value = 0;
  DWORD type = 0;
  DWORD size = sizeof value;
  if (!key_ || RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
                   ERROR_SUCCESS || type != REG_DWORD) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> DeclarationKey::Text(const char* name, std::size_t capacity) const {
  std::vector<char> text(capacity + 1, '\0');
  DWORD type = 0;
  // Passing one byte less than the buffer keeps a zero at its end, so strnlen always stops in
  // range.
  DWORD size = static_cast<DWORD>(capacity);
  if (!key_ || RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
                   ERROR_SUCCESS || type != REG_SZ) {
    return std::nullopt;
  }
  return std::string(text.data(), strnlen(text.data(), capacity));
}

void ForEachDeclaredDevice(const std::string& path,
                           const std::function<void(const std::string& name, const DeclarationKey& key)>& each) {
  const DeclarationKey root(HKEY_LOCAL_MACHINE, path);
  if (!root) return;
  for (DWORD index = 0;; ++index) {
    char name[256] = {};
    // The size must be reset on each pass because the enumeration overwrites it with the name's
    // length.
    DWORD size = sizeof name;
    if (RegEnumKeyExA(root.get(), index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    const DeclarationKey device(root.get(), name);
    // A sub-key that cannot be opened is skipped.
    if (device) each(name, device);
  }
}

}  // namespace plat
