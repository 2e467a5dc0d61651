/*
 * Checks a screenshot against text drawn afresh with the program's own font lookups and skin
 * drawing. OsdShows draws the on-screen display text green on black, finds the box of green letter
 * pixels in that drawing and in the top half of the shot, and compares the two boxes pixel by
 * pixel from their corners. TextMatches and TextMatchesBeside redraw a text element over its
 * background bitmap and count the pixels in `box` that differ from the shot. Each check passes
 * when the count stays within a tolerance given as a fraction of the pixels compared.
 */
#include "tests/lounge/app/screen_regions.h"

#include <cstring>
#include <vector>

#include "lounge/shell/app_services.h"
#include "lounge/skin/gdi_handles.h"
#include "lounge/skin/skin_bitmaps.h"
#include "lounge/skin/skin_text.h"
#include "lounge/skin/string_table.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"

namespace app_test {

namespace {

// Channel differences up to this are the same pixel: smoothing of the
// background may round differently.
constexpr int kLevels = 24;

// Only the three low bytes are compared; the top byte is ignored. Example: 0x102030 against
// 0x102050 differ by 32 in the low byte, over kLevels, so they differ.
bool Differs(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > kLevels) return true;
  }
  return false;
}

// A letter of the on-screen display: its green, smoothed into the black
// behind it or the page around it.
bool OsdLetter(std::uint32_t p) {
  // Example: r=100, g=200, b=40 passes, since 200 >= 96, 200 > 148 and 200 > 88. A grey of 150 in
  // every channel fails because g is not above r + 48.
  const int b = static_cast<int>(p & 0xFF), g = static_cast<int>((p >> 8) & 0xFF), r = static_cast<int>((p >> 16) & 0xFF);
  return g >= 96 && g > r + 48 && g > b + 48;
}

// The smallest box holding every OSD letter of `s` within `area`.
Box OsdLetters(const plat::Surface& s, Box area) {
  // The box starts inverted, so the first letter pixel sets all four edges. If no letter is found,
  // right stays below left and an empty box comes back.
  int left = area.left + area.width, top = area.top + area.height, right = area.left - 1, bottom = area.top - 1;
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      if (!OsdLetter(s.pixel(x, y))) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  // The edges are inclusive: letters spanning x 10 to 19 give a width of 10.
  return right < left ? Box{0, 0, 0, 0} : Box{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

bool OsdShows(const plat::Surface& shot, const std::string& text, double tolerance) {
  const int width = shot.width(), height = shot.height();
  // The display's font and text flags.
  plat::LOGFONTA logFont{};
  logFont.lfHeight = 35;
  logFont.lfWeight = 700;
  logFont.lfCharSet = GetSkinCharset();
  std::string face;
  LookupUIString("FONT1", face);
  // lfFaceName was zeroed, and strncpy writes at most one byte less than its size, so a long face
  // name is cut but stays terminated.
  std::strncpy(logFont.lfFaceName, face.c_str(), sizeof logFont.lfFaceName - 1);
  const FontPtr font(plat::CreateFontIndirect(&logFont));
  MemoryDC dc;
  const BitmapPtr drawn(plat::CreateCompatibleBitmap(dc.get(), width, height));
  // Any drawing object that cannot be made fails the check rather than passing it.
  if (!font || !dc || !drawn || !dc.SelectBitmap(drawn.get())) return false;
  plat::SelectObject(dc.get(), font.get());
  constexpr plat::UINT kFlags = plat::DT_WORDBREAK | plat::DT_NOPREFIX;
  // Measured against the screen's width; a text wider than the room between
  // the margins (a twentieth of the width each) wraps within that room.
  plat::RECT measured{0, 0, width, 0};
  // DT_CALCRECT only measures: it fills `measured` without drawing anything.
  plat::DrawTextA(dc.get(), text.c_str(), static_cast<int>(text.size()), &measured, kFlags | plat::DT_CALCRECT);
  const int margin = width / 20;
  // Example: width 720 gives margin 36. A text 600 wide leaves 84 > 36, so it does not wrap. A
  // text 680 wide leaves 4, so it wraps within 648.
  const bool wraps = !(margin < width - margin - (measured.right - measured.left));
  plat::RECT room{0, 0, wraps ? width - 2 * margin : width, height};
  const plat::RECT all{0, 0, width, height};
  const GdiObjectPtr<plat::HBRUSH> black(plat::CreateSolidBrush(0));
  plat::FillRect(dc.get(), &all, black.get());
  plat::SetBkMode(dc.get(), plat::TRANSPARENT);
  plat::SetTextColor(dc.get(), 0x00FF00);
  plat::DrawTextA(dc.get(), text.c_str(), static_cast<int>(text.size()), &room, kFlags);
  const plat::SurfacePtr expected = plat::GetBitmapSurface(drawn.get());
  if (!expected) return false;
  const Box want = OsdLetters(*expected, Box{0, 0, width, height});
  // Only the top half of the shot is searched, so green elsewhere on the screen is not counted.
  const Box seen = OsdLetters(shot, Box{0, 0, width, height / 2});
  // The sizes must agree within one pixel. An empty drawing (want.width 0) always fails.
  if (want.width == 0 || std::abs(want.width - seen.width) > 1 || std::abs(want.height - seen.height) > 1) return false;
  long differing = 0;
  // Pixels are matched relative to each box's top-left corner, so the display may sit anywhere in
  // that top half.
  for (int y = 0; y < std::min(want.height, seen.height); ++y) {
    for (int x = 0; x < std::min(want.width, seen.width); ++x) {
      if (OsdLetter(expected->pixel(want.left + x, want.top + y)) != OsdLetter(shot.pixel(seen.left + x, seen.top + y)))
        ++differing;
    }
  }
  // Example: tolerance 0.05 on a 200×30 box allows 300 differing pixels.
  return static_cast<double>(differing) <= tolerance * static_cast<double>(want.width) * want.height;
}

namespace {

// The page background with `text` drawn in `box`, as a text element draws
// it; null when it cannot be drawn.
plat::SurfacePtr DrawnText(const plat::Surface& shot, Box box, const std::string& background, const std::string& text,
                           int align, plat::COLORREF colour, int fit) {
  MemoryDC dc;
  const BitmapPtr expected(plat::CreateCompatibleBitmap(dc.get(), shot.width(), shot.height()));
  if (!dc || !expected || !dc.SelectBitmap(expected.get())) return nullptr;
  // The background is stretched over the whole shot before the text goes on top.
  if (!DrawBitmapFile(background, dc.get(), plat::RECT{0, 0, shot.width(), shot.height()})) return nullptr;
  DrawSkinTextDefaultFont(dc.get(), box.left, box.top, box.left + box.width, box.top + box.height, text, align,
                          colour, fit);
  return plat::GetBitmapSurface(expected.get());
}

// Every pixel read later lies inside the shot only because the box must be non-empty and fit
// within it.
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
  // Each column stops at its first differing row; that column and its neighbours are marked.
  // Example: column 5 differing leaves out columns 4, 5 and 6.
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
  // If every column varies, nothing is compared and the check fails.
  return compared > 0 && static_cast<double>(differing) <= tolerance * static_cast<double>(compared);
}

}  // namespace app_test
