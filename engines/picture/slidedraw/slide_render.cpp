#include "engines/picture/slidedraw/slide_render.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/smooth_rows.h"
#include "platform/picture/fit.h"
#include "platform/picture/picture_file.h"
#include "platform/picture/pixel_ops.h"

namespace slidedraw {

namespace {

// Where a picture of the given size lies on the slide.
struct Place {
  int x = 0, y = 0, w = 0, h = 0;
};

// The part of a place that lies on a slide of the given size.
struct Span {
  int left = 0, top = 0, right = 0, bottom = 0;
};

Span OnSlide(const Place& place, int width, int height) {
  Span s;
  s.left = std::clamp(place.x, 0, width);
  s.right = std::clamp(place.x + place.w, s.left, width);
  s.top = std::clamp(place.y, 0, height);
  s.bottom = std::clamp(place.y + place.h, s.top, height);
  return s;
}

std::optional<Place> PlaceFor(int width, int height, int pictureWidth, int pictureHeight) {
  Place p{0, 0, width, height};
  if (pictureWidth <= 0 || pictureHeight <= 0 ||
      !picture::FitRatio(&p.x, &p.y, &p.w, &p.h, static_cast<double>(pictureWidth) / pictureHeight))
    return std::nullopt;
  p.w = std::max(p.w, 1);
  p.h = std::max(p.h, 1);
  return p;
}

// A slide whose picture's place is left unwritten and the bars beside it
// black: the scaling writes that place whole, so the slide is not filled
// first.
std::shared_ptr<plat::Surface> SlideWithBars(int width, int height, const Place& place) {
  auto out = std::make_shared<plat::Surface>(width, height, plat::Surface::Unfilled{});
  const Span picture = OnSlide(place, width, height);
  for (int row = 0; row < height; ++row) {
    std::uint32_t* line = out->row(row);
    if (row < picture.top || row >= picture.bottom) {
      std::fill(line, line + width, 0xFF000000u);
    } else {
      std::fill(line, line + picture.left, 0xFF000000u);
      std::fill(line + picture.right, line + width, 0xFF000000u);
    }
  }
  return out;
}

// Scales the rows into their place on the slide as they are decoded, with
// the pixels a smooth stretch of the whole decoded picture gives.
bool DrawRowsInto(const std::shared_ptr<plat::Surface>& slide, const Place& place, plat::gdi::PictureRows& rows) {
  plat::HBITMAP bitmap = plat::CreateBitmapFromSurface(slide);
  plat::HDC dc = plat::CreateCompatibleDC(nullptr);
  plat::HGDIOBJ old = plat::SelectObject(dc, bitmap);
  const bool ok = plat::gdi::SmoothStretchRows(dc, place.x, place.y, place.w, place.h, rows);
  plat::SelectObject(dc, old);
  plat::DeleteDC(dc);
  plat::DeleteObject(bitmap);
  return ok;
}

}  // namespace

plat::Surface RenderSlide(const std::string& path, int width, int height) {
  const auto black = [&] { return plat::Surface(width, height, 0xFF000000u); };
  if (width <= 0 || height <= 0) return black();
  const std::optional<picture::PictureBytes> bytes = picture::ReadPictureFile(path);
  if (!bytes) return black();
  const std::optional<picture::PictureInfo> info = picture::ProbePicture(*bytes);
  if (!info) return black();
  picture::LoadOptions options;
  options.min_width = width;
  options.min_height = height;
  options.metadata = false;
  if (info->format == picture::kFormatJpeg && picture::TurnForOrientation(info->orientation) == picture::Turn::None) {
    // An upright JPEG, most photos, is never held whole at its decoded size:
    // that spares a fresh picture of up to twelve megabytes and its page
    // faults on every slide.
    std::optional<plat::gdi::JpegRowReader> rows = picture::OpenUprightJpegRows(*bytes, *info, options);
    if (!rows) return black();
    const std::optional<Place> place = PlaceFor(width, height, rows->width(), rows->height());
    if (!place) return black();
    auto slide = SlideWithBars(width, height, *place);
    if (!DrawRowsInto(slide, *place, *rows)) return black();
    return std::move(*slide);  // decoded with every alpha at 255
  }
  std::optional<picture::Picture> loaded = picture::DecodeProbedPicture(*bytes, *info, options);
  if (!loaded || loaded->pixels.empty()) return black();
  const std::optional<Place> place = PlaceFor(width, height, loaded->pixels.width(), loaded->pixels.height());
  if (!place) return black();
  auto slide = SlideWithBars(width, height, *place);
  const bool opaque = loaded->info.format == picture::kFormatJpeg;  // decoded with every alpha at 255
  // The decoded picture is scaled straight into its place on the slide:
  // neither it nor the scaled picture is copied.
  auto decoded = std::make_shared<plat::Surface>(std::move(loaded->pixels));
  if (!picture::ResizeInto(decoded, slide, place->x, place->y, place->w, place->h, true)) return black();
  // A slide is opaque whatever the picture's alpha; an opaque picture's
  // scaled pixels already are.
  if (!opaque) {
    const Span picture = OnSlide(*place, width, height);
    for (int row = picture.top; row < picture.bottom; ++row) {
      std::uint32_t* dst = slide->row(row);
      for (int col = picture.left; col < picture.right; ++col) dst[col] |= 0xFF000000u;
    }
  }
  return std::move(*slide);
}

}  // namespace slidedraw
