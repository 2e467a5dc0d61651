// UTF-16 to UTF-8 for the wide text calls. Internal.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/utf8_encode.h"

namespace plat::gdi {

using plat::Utf16ToUtf8;
// Length of a NUL-terminated or counted (count >= 0) text.
std::u16string_view WideView(const char16_t* text, int count);
std::string_view NarrowView(const char* text, int count);

}  // namespace plat::gdi
