/*
 * Creates the bitmap and the compatible memory DC, and selects the bitmap only when both exist.
 * The destructor restores the old object and then deletes the DC and the bitmap.
 */
#include "outside/tvrecorder/surface_dc.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

using namespace plat;

namespace tvrec {

SurfaceDC::SurfaceDC(HDC target, const SurfacePtr& surface)
    : bitmap_(CreateBitmapFromSurface(surface)), memory_(CreateCompatibleDC(target)) {
  if (bitmap_ && memory_) old_ = SelectObject(memory_, bitmap_);
}

SurfaceDC::~SurfaceDC() {
  // The original object goes back first, so the bitmap is no longer selected when it is deleted.
  if (bitmap_ && memory_) SelectObject(memory_, old_);
  if (memory_) DeleteDC(memory_);
  if (bitmap_) DeleteObject(bitmap_);
}

}  // namespace tvrec
