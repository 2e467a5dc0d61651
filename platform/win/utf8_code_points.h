// UTF-8 and code points: the edit control's text and typed text posted as
// WM_CHAR.
#pragma once

#include <string>

namespace plat {

// Malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::u32string& text);

}  // namespace plat
