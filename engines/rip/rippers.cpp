/*
 * Source opening for both ripper classes: a null path gives E_POINTER, UTF-16 paths go to UTF-8
 * with true, and narrow paths pass unchanged with false.
 */
#include "engines/rip/rippers.h"

#include <string>

#include "platform/com/automation.h"

namespace rip {

plat::HRESULT OpenRipSource(RipEngine& engine, const plat::WCHAR* path) {
  if (!path) return plat::E_POINTER;
  return engine.OpenSource(plat::Utf16ToUtf8(std::u16string_view(path)), true);
}

plat::HRESULT OpenRipSource(RipEngine& engine, const char* path) {
  if (!path) return plat::E_POINTER;
  return engine.OpenSource(path, false);
}

}  // namespace rip
