// Pixels the compositor draws into without owning them (a window system's
// surface): 32-bit rows `pitch` pixels apart covering `area` of the screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/win_types.h"

namespace plat::display {

struct PixelView {
  std::uint32_t* pixels = nullptr;
  std::ptrdiff_t pitch = 0;
  RECT area{};
  std::uint32_t* at(LONG x, LONG y) const { return pixels + (y - area.top) * pitch + (x - area.left); }
};

}  // namespace plat::display
