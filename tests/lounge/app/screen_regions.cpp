#include "tests/lounge/app/screen_regions.h"

#include <vector>

#include "lounge/skin/gdi_handles.h"
#include "lounge/skin/skin_bitmaps.h"
#include "lounge/skin/skin_text.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"

namespace app_test {

namespace {

// Channel differences up to this are the same pixel: smoothing of the
// background may round differently.
constexpr int kLevels = 24;

bool Differs(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > kLevels) return true;
  }
  return false;
}

}  // namespace

namespace {

// The page background with `text` drawn in `box`, as a text element draws
// it; null when it cannot be drawn.
plat::SurfacePtr DrawnText(const plat::Surface& shot, Box box, const std::string& background, const std::string& text,
                           int align, plat::COLORREF colour, int fit) {
  MemoryDC dc;
  const BitmapPtr expected(plat::CreateCompatibleBitmap(dc.get(), shot.width(), shot.height()));
  if (!dc || !expected || !dc.SelectBitmap(expected.get())) return nullptr;
  if (!DrawBitmapFile(background, dc.get(), plat::RECT{0, 0, shot.width(), shot.height()})) return nullptr;
  DrawSkinTextDefaultFont(dc.get(), box.left, box.top, box.left + box.width, box.top + box.height, text, align,
                          colour, fit);
  return plat::GetBitmapSurface(expected.get());
}

bool InShot(const plat::Surface& shot, Box box) {
  return box.width > 0 && box.height > 0 && box.left >= 0 && box.top >= 0 && box.left + box.width <= shot.width() &&
         box.top + box.height <= shot.height();
}

}  // namespace

bool TextMatches(const plat::Surface& shot, Box box, const std::string& background, const std::string& text,
                 int align, plat::COLORREF colour, double tolerance, int fit) {
  if (!InShot(shot, box)) return false;
  const plat::SurfacePtr drawn = DrawnText(shot, box, background, text, align, colour, fit);
  if (!drawn) return false;
  long differing = 0;
  for (int y = box.top; y < box.top + box.height; ++y) {
    for (int x = box.left; x < box.left + box.width; ++x) {
      if (Differs(shot.pixel(x, y), drawn->pixel(x, y))) ++differing;
    }
  }
  return static_cast<double>(differing) <= tolerance * static_cast<double>(box.width) * box.height;
}

bool TextMatchesBeside(const plat::Surface& shot, Box box, const std::string& background, const std::string& text,
                       const std::string& variant, int align, plat::COLORREF colour, double tolerance, int fit) {
  if (!InShot(shot, box)) return false;
  const plat::SurfacePtr drawn = DrawnText(shot, box, background, text, align, colour, fit);
  const plat::SurfacePtr other = DrawnText(shot, box, background, variant, align, colour, fit);
  if (!drawn || !other) return false;
  // The columns where the two texts differ (and one on each side) are left
  // out: there the shot may show any of the varying parts.
  std::vector<bool> varying(static_cast<std::size_t>(box.width), false);
  for (int x = 0; x < box.width; ++x)
    for (int y = box.top; y < box.top + box.height; ++y)
      if (Differs(drawn->pixel(box.left + x, y), other->pixel(box.left + x, y))) {
        for (int near = std::max(0, x - 1); near <= std::min(box.width - 1, x + 1); ++near)
          varying[static_cast<std::size_t>(near)] = true;
        break;
      }
  long differing = 0;
  long compared = 0;
  for (int y = box.top; y < box.top + box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      if (varying[static_cast<std::size_t>(x)]) continue;
      ++compared;
      if (Differs(shot.pixel(box.left + x, y), drawn->pixel(box.left + x, y))) ++differing;
    }
  }
  return compared > 0 && static_cast<double>(differing) <= tolerance * static_cast<double>(compared);
}

}  // namespace app_test
