// A memory DC compatible with a paint DC, holding a surface as its bitmap so
// that the surface can be copied onto the window; the bitmap and the DC are
// released when it goes.
#pragma once

#include "platform/gdi/surface.h"
#include "platform/core/types.h"

namespace tvrec {

class SurfaceDC {
 public:
  SurfaceDC(plat::HDC target, const plat::SurfacePtr& surface);
  ~SurfaceDC();
  SurfaceDC(const SurfaceDC&) = delete;
  SurfaceDC& operator=(const SurfaceDC&) = delete;

  // False when the bitmap or the DC could not be made.
  explicit operator bool() const { return bitmap_ && memory_; }
  plat::HDC get() const { return memory_; }

 private:
  plat::HBITMAP bitmap_ = nullptr;
  plat::HDC memory_ = nullptr;
  plat::HGDIOBJ old_ = nullptr;
};

}  // namespace tvrec
