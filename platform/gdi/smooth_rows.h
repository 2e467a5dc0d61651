// Drawing a picture smoothly scaled into a device context while its rows are
// still being decoded, so the picture at its decoded size is never held.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/gdi_types.h"

namespace plat::gdi {

// A picture's rows handed out top to bottom, one at a time.
class PictureRows {
 public:
  virtual ~PictureRows() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Row y (0 <= y < height), `width` pixels valid until the next call; y is
  // never less than the y of the call before, rows between may be skipped.
  // Null when the row cannot be had.
  virtual const std::uint32_t* Row(int y) = 0;
  // Why the last Row gave null.
  virtual std::string Failure() const = 0;
};

// Draws the picture into the rectangle of `dc` (logical coordinates,
// positive sizes) with the very pixels StretchBlt in HALFTONE mode with
// SRCCOPY draws from the whole picture on a memory DC. False, with the reason
// in `error`, when there is no surface, a size is negative, or a row cannot
// be had; the rows drawn before it stay.
bool SmoothStretchRows(HDC dc, int x, int y, int width, int height, PictureRows& rows,
                       std::string* error = nullptr);

}  // namespace plat::gdi
