/*
 * Letterboxing and fill-with-cut geometry for placing a picture in a rectangle, in integer pixels.
 * Letterbox compares aspect ratios by cross-multiplying in 64 bits and shrinks the side that is
 * too long. FitAspect and FitRatio feed it the picture's size or a fixed-point ratio.
 * FitWithMinimum works the other way: it covers the area and bounds how much of the picture is
 * cut.
 */
#include "platform/picture/fit.h"

#include <cmath>
#include <cstdint>

namespace picture {

namespace {

// Example: a 16:9 picture in 400x400: 400*9 is not above 400*16, so the height becomes 400*9/16 =
// 225 and y moves down by (400-225)/2 = 87.
void Letterbox(int* x, int* y, int* w, int* h, std::int64_t num, std::int64_t den) {
  // Picture aspect num/den against the rectangle's w/h.
  if (std::int64_t{*w} * den > std::int64_t{*h} * num) {
    const int fitted = static_cast<int>(std::int64_t{*h} * num / den);
    *x += (*w - fitted) / 2;
    *w = fitted;
  } else {
    const int fitted = static_cast<int>(std::int64_t{*w} * den / num);
    *y += (*h - fitted) / 2;
    *h = fitted;
  }
}

}  // namespace

bool FitAspect(int* x, int* y, int* w, int* h, int image_width, int image_height) {
  if (image_width <= 0 || image_height <= 0 || *w <= 0 || *h <= 0) return false;
  // Kept because Letterbox has already moved x and y by the time the picture's own size is chosen.
  // Example: 100x50 in 400x300 letterboxes to 400x200, which is wider than 100, so the result is
  // 100x50 at x0+150, y0+125.
  const int x0 = *x, y0 = *y, w0 = *w, h0 = *h;
  Letterbox(x, y, w, h, image_width, image_height);
  if (*w > image_width) {
    *w = image_width;
    *h = image_height;
    *x = x0 + (w0 - image_width) / 2;
    *y = y0 + (h0 - image_height) / 2;
  }
  return true;
}

bool FitRatio(int* x, int* y, int* w, int* h, double ratio) {
  if (!(ratio > 0) || !std::isfinite(ratio) || *w <= 0 || *h <= 0) return false;
  // The ratio in fixed point keeps the arithmetic integral.
  constexpr std::int64_t kOne = 1 << 16;
  // E.g. 1.5 becomes 98304 over 65536; a ratio below about 1/131072 rounds to 0 and is refused.
  const std::int64_t num = std::llround(ratio * kOne);
  if (num <= 0) return false;
  Letterbox(x, y, w, h, num, kOne);
  return true;
}

bool FitWithMinimum(plat::RECT* area, plat::RECT* out, int image_width, int image_height, float minimum,
                    bool unscaled_when_smaller) {
  const int aw = area->right - area->left, ah = area->bottom - area->top;
  if (image_width <= 0 || image_height <= 0 || aw <= 0 || ah <= 0) return false;
  // The area is set to the picture's own rectangle as well, so the caller sees it shrunk.
  if (unscaled_when_smaller && aw >= image_width && ah >= image_height) {
    out->left = area->left + (aw - image_width) / 2;
    out->top = area->top + (ah - image_height) / 2;
    out->right = out->left + image_width;
    out->bottom = out->top + image_height;
    *area = *out;
    return true;
  }
  // r and t are the picture's and the area's width/height; r below t means the picture, scaled to
  // the area's width, is taller than the area.
  const double r = static_cast<double>(image_width) / image_height;
  const double t = static_cast<double>(aw) / ah;
  if (r == t) {
    *out = *area;
    return true;
  }
  if (r < t) {
    // Full width, cut top and bottom.
    double out_h = aw / r, out_w = aw;
    // ah / out_h is the fraction of the picture's height left visible. Example: area 400x300 and
    // picture 100x200 give out_h 800, so 0.375 is visible; with minimum 0.5, out_h becomes 600 and
    // out_w 300, and the area narrows to 300 wide, moved right by 50.
    if (minimum > 0 && ah / out_h < minimum) {
      out_h = ah / minimum;
      out_w = out_h * r;
      const int narrowed = static_cast<int>(out_w);
      area->left += (aw - narrowed) / 2;
      area->right = area->left + narrowed;
    }
    out->left = area->left;
    out->right = area->left + static_cast<int>(out_w);
    // out may start above the area: the cut half lies outside it.
    out->top = area->top + static_cast<int>(std::floor((ah - out_h) / 2));
    out->bottom = out->top + static_cast<int>(out_h);
  } else {
    // Full height, cut left and right.
    double out_w = ah * r, out_h = ah;
    if (minimum > 0 && aw / out_w < minimum) {
      out_w = aw / minimum;
      out_h = out_w / r;
      const int narrowed = static_cast<int>(out_h);
      area->top += (ah - narrowed) / 2;
      area->bottom = area->top + narrowed;
    }
    out->top = area->top;
    out->bottom = area->top + static_cast<int>(out_h);
    out->left = area->left + static_cast<int>(std::floor((aw - out_w) / 2));
    out->right = out->left + static_cast<int>(out_w);
  }
  return true;
}

}  // namespace picture
