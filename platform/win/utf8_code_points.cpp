/*
 * Converts between UTF-8 bytes and code points. Decoding takes each sequence's length from its
 * lead byte, and a bad lead, truncated sequence or bad continuation byte yields U+FFFD and
 * advances one byte. Encoding appends each code point through AppendUtf8.
 */
#include "platform/win/utf8_code_points.h"

#include "platform/core/utf8_encode.h"

namespace plat {

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits (0x1F, 0x0F or 0x07); for example, C3 A9 decodes to
    // (0x03 << 6) | 0x29 = U+00E9.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      ok = ok && (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    i += ok ? len : 1;
  }
  return out;
}

std::string EncodeUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t cp : text) AppendUtf8(out, cp);
  return out;
}

}  // namespace plat
