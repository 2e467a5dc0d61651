#include "lounge/skin/skin_bitmaps.h"

#include <algorithm>

#include "lounge/skin/gdi_handles.h"
#include "lounge/skin/skin_image_cache.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"

namespace {

// Copies the source rectangle (x, 0, width, source height) into a new
// screen-compatible bitmap.
plat::HBITMAP CopyColumns(plat::HBITMAP bitmap, int x, int width, int height) {
  BitmapPtr copy(plat::CreateCompatibleBitmap(nullptr, width, height));
  if (!copy) return nullptr;
  MemoryDC source;
  MemoryDC target;
  if (!source || !target || !source.SelectBitmap(bitmap) || !target.SelectBitmap(copy.get())) return nullptr;
  if (!plat::BitBlt(target.get(), 0, 0, width, height, source.get(), x, 0, plat::SRCCOPY)) return nullptr;
  return copy.release();
}

}  // namespace

int GetBitmapSize(plat::HBITMAP bitmap, int& width, int& height) {
  if (!bitmap) return 0;
  plat::BITMAP info;
  if (!plat::GetObject(bitmap, sizeof(info), &info)) return 0;
  width = info.bmWidth;
  height = info.bmHeight;
  return 1;
}

plat::HBITMAP CutBitmapFrame(plat::HBITMAP bitmap, int frame) {
  int width = 0;
  int height = 0;
  if (!GetBitmapSize(bitmap, width, height)) return nullptr;
  // State codes beyond the four frames would read outside the bitmap.
  frame = std::clamp(frame, 0, SKIN_FRAME_COUNT - 1);
  const int frameWidth = width / SKIN_FRAME_COUNT;
  return CopyColumns(bitmap, frame * width / SKIN_FRAME_COUNT, frameWidth, height);
}

plat::HBITMAP CutBitmapSlice(plat::HBITMAP bitmap, float from, float to) {
  if (!(from <= to)) return nullptr;  // also refuses NaN
  int width = 0;
  int height = 0;
  if (!GetBitmapSize(bitmap, width, height)) return nullptr;
  from = std::clamp(from, 0.0f, 1.0f);
  to = std::clamp(to, 0.0f, 1.0f);
  const int x = static_cast<int>(static_cast<float>(width) * from);
  const int sliceWidth = static_cast<int>(static_cast<float>(width) * (to - from));
  return CopyColumns(bitmap, x, sliceWidth, height);
}

plat::HBITMAP LoadSharedBitmapFile(const std::string& path) {
  plat::SurfacePtr pixels = SharedSkinImage(path);
  return pixels ? plat::CreateBitmapFromSurface(std::move(pixels), true) : nullptr;
}

plat::HBITMAP LoadDibSectionFile(const std::string& path) {
  // The caller may draw into its bitmap: it gets pixels of its own.
  const plat::SurfacePtr pixels = SharedSkinImage(path);
  return pixels ? plat::CreateBitmapFromSurface(std::make_shared<plat::Surface>(*pixels), true) : nullptr;
}

plat::HBITMAP LoadBitmapFile(const std::string& path, int frame) {
  BitmapPtr loaded(LoadSharedBitmapFile(path));
  return loaded ? CutBitmapFrame(loaded.get(), frame) : nullptr;
}

plat::HBITMAP LoadBitmapFileSlice(const std::string& path, float from, float to) {
  BitmapPtr loaded(LoadSharedBitmapFile(path));
  return loaded ? CutBitmapSlice(loaded.get(), from, to) : nullptr;
}

plat::HBITMAP StretchBitmap(plat::HBITMAP bitmap, plat::SIZE size) {
  int width = 0;
  int height = 0;
  if (!GetBitmapSize(bitmap, width, height)) return nullptr;
  BitmapPtr copy(plat::CreateCompatibleBitmap(nullptr, size.cx, size.cy));
  if (!copy) return nullptr;
  MemoryDC source;
  MemoryDC target;
  if (!source || !target || !source.SelectBitmap(bitmap) || !target.SelectBitmap(copy.get())) return nullptr;
  plat::SetStretchBltMode(target.get(), plat::COLORONCOLOR);
  if (!plat::StretchBlt(target.get(), 0, 0, size.cx, size.cy, source.get(), 0, 0, width, height, plat::SRCCOPY)) {
    return nullptr;
  }
  return copy.release();
}

namespace {

// Stretches the columns [x, x + width) of the bitmap into the rectangle.
int DrawColumns(plat::HBITMAP bitmap, int x, int width, int height, plat::HDC dc, const plat::RECT& rect) {
  const plat::SIZE size{rect.right - rect.left, rect.bottom - rect.top};
  if (size.cx <= 0 || size.cy <= 0) return 0;
  MemoryDC source;
  if (!source || !source.SelectBitmap(bitmap)) return 0;
  // Stretched straight into the target with nearest pixels: the same pixels
  // as a stretched copy blitted there, without the full-size temporary.
  const int previousMode = plat::SetStretchBltMode(dc, plat::COLORONCOLOR);
  const plat::BOOL drawn =
      plat::StretchBlt(dc, rect.left, rect.top, size.cx, size.cy, source.get(), x, 0, width, height, plat::SRCCOPY);
  if (previousMode) plat::SetStretchBltMode(dc, previousMode);
  return drawn ? 1 : 0;
}

}  // namespace

int DrawBitmap(plat::HBITMAP bitmap, plat::HDC dc, const plat::RECT& rect) {
  int width = 0;
  int height = 0;
  if (!GetBitmapSize(bitmap, width, height)) return 0;
  return DrawColumns(bitmap, 0, width, height, dc, rect);
}

int DrawBitmapFileFrame(const std::string& path, int frame, plat::HDC dc, const plat::RECT& rect) {
  const SkinImagePart part = SharedSkinImageFrame(path, frame, SKIN_FRAME_COUNT);
  if (!part.pixels) return 0;
  const int height = part.pixels->height();
  // The frame as CutBitmapFrame cuts it, drawn without cutting a copy (or
  // already cut when the cache keeps only the frame).
  const auto [x, frameWidth] = part.whole ? SkinFrameColumns(part.pixels->width(), frame, SKIN_FRAME_COUNT)
                                          : std::pair<int, int>{0, part.pixels->width()};
  if (frameWidth <= 0) return 0;
  BitmapPtr loaded(plat::CreateBitmapFromSurface(part.pixels, true));
  return loaded ? DrawColumns(loaded.get(), x, frameWidth, height, dc, rect) : 0;
}

int DrawBitmapFile(const std::string& path, plat::HDC dc, const plat::RECT& rect) {
  // A background drawn straight from its file: no full-size picture for it.
  if (DrawLargeSkinBitmap(path, dc, rect)) return 1;
  BitmapPtr loaded(LoadSharedBitmapFile(path));
  return loaded ? DrawBitmap(loaded.get(), dc, rect) : 0;
}

plat::RECT FitPicture(int width, int height, const plat::RECT& rect, float pixelAspect) {
  const int rw = rect.right - rect.left;
  const int rh = rect.bottom - rect.top;
  // Pixels of another shape than the screen's: the width is corrected first.
  // A factor out of all reason (a damaged setting) counts as 1.
  if (!(pixelAspect > 0.1f && pixelAspect < 10.0f)) pixelAspect = 1.0f;
  if (pixelAspect != 1.0f) width = static_cast<int>(static_cast<float>(width) * pixelAspect);
  if (width <= 0 || height <= 0 || rw <= 0 || rh <= 0) return {rect.left, rect.top, rect.left, rect.top};
  int fw = rw;
  int fh = static_cast<int>(static_cast<long long>(height) * rw / width);
  if (fh > rh) {
    fh = rh;
    fw = static_cast<int>(static_cast<long long>(width) * rh / height);
  }
  const int left = rect.left + (rw - fw) / 2;
  const int top = rect.top + (rh - fh) / 2;
  return {left, top, left + fw, top + fh};
}

void DrawFittedBitmap(plat::HBITMAP bitmap, plat::HDC dc, const plat::RECT& rect, float pixelAspect) {
  int w = 0;
  int h = 0;
  if (!GetBitmapSize(bitmap, w, h)) return;
  const plat::RECT fitted = FitPicture(w, h, rect, pixelAspect);
  if (fitted.right > fitted.left && fitted.bottom > fitted.top) DrawBitmap(bitmap, dc, fitted);
}
