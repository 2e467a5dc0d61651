// Bitmap files built byte by byte, so that every field a reader looks at is
// explicit: for the bitmap reader's tests and the fuzzer's seed corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace gdi_test {

struct BmpBuilder {
  int width = 3;
  int height = 2;  // negative: top-down
  int bpp = 24;
  std::uint32_t compression = plat::BI_RGB;
  std::uint32_t header_size = 40;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::uint32_t> masks;    // after a 40-byte header, or inside a larger one
  std::vector<std::uint8_t> pixels;    // stored rows, already padded
  std::uint32_t clr_used = 0;

  std::vector<std::uint8_t> Build() const {
    std::vector<std::uint8_t> out;
    auto u16 = [&](std::uint32_t v) { out.push_back(v & 0xFF); out.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    const bool core = header_size == 12;
    const std::size_t masks_bytes = (header_size == 40 && compression == plat::BI_BITFIELDS) ? masks.size() * 4 : 0;
    const std::size_t palette_bytes = palette.size() * (core ? 3 : 4);
    const std::uint32_t offset = static_cast<std::uint32_t>(14 + header_size + masks_bytes + palette_bytes);
    out.push_back('B');
    out.push_back('M');
    u32(offset + static_cast<std::uint32_t>(pixels.size()));
    u32(0);
    u32(offset);
    u32(header_size);
    if (core) {
      u16(static_cast<std::uint32_t>(width));
      u16(static_cast<std::uint32_t>(height));
      u16(1);
      u16(static_cast<std::uint32_t>(bpp));
    } else {
      u32(static_cast<std::uint32_t>(width));
      u32(static_cast<std::uint32_t>(height));
      u16(1);
      u16(static_cast<std::uint32_t>(bpp));
      u32(compression);
      u32(static_cast<std::uint32_t>(pixels.size()));
      u32(2835);
      u32(2835);
      u32(clr_used);
      u32(0);
      for (std::uint32_t i = 40; i < header_size; i += 4) {
        const std::size_t k = (i - 40) / 4;
        u32(k < masks.size() ? masks[k] : 0);
      }
      if (header_size == 40 && compression == plat::BI_BITFIELDS)
        for (std::uint32_t m : masks) u32(m);
    }
    for (std::uint32_t c : palette) {
      out.push_back(c & 0xFF);
      out.push_back((c >> 8) & 0xFF);
      out.push_back((c >> 16) & 0xFF);
      if (!core) out.push_back(0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
  }
};

}  // namespace gdi_test
