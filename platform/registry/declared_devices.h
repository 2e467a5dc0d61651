// Devices declared in the machine hive instead of found on the machine (the
// virtual drives, writers, radio, tuner, web camera and camcorders): each is
// a sub-key of one HKEY_LOCAL_MACHINE key, its settings that sub-key's values.
// One reader serves them all.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/registry/registry.h"

namespace plat {

// A registry key opened for reading, closed with the object; a key that is
// not there reads as holding no values.
class DeclarationKey {
 public:
  DeclarationKey(HKEY parent, const std::string& path);
  ~DeclarationKey();
  DeclarationKey(const DeclarationKey&) = delete;
  DeclarationKey& operator=(const DeclarationKey&) = delete;

  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

  // A REG_DWORD value; none when missing or of another type.
  std::optional<DWORD> Dword(const char* name) const;
  // A REG_SZ value of at most `capacity` bytes (with its end); none when
  // missing, of another type or longer.
  std::optional<std::string> Text(const char* name, std::size_t capacity = 1024) const;

 private:
  HKEY key_ = nullptr;
};

// Calls `each` with the name and the open key of every declaration below
// HKEY_LOCAL_MACHINE\`path`, in the hive's order; nothing when the key is
// not there.
void ForEachDeclaredDevice(const std::string& path,
                           const std::function<void(const std::string& name, const DeclarationKey& key)>& each);

}  // namespace plat
