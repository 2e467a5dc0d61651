// What the drawing code tells the text trail (text_trail.h) as it changes a
// surface's pixels. Internal to the drawing layer.
#pragma once

#include <cstdint>

#include "platform/gdi/dc_object.h"

namespace plat::gdi {

// The DC's pixels of `box` (surface coordinates, within its clip) were drawn
// over: the texts whose middle lies there are gone.
void TrailCover(const HDC__& dc, const Box& box);
// The DC's pixels of `box` were copied from `source`, whose pixel (x + dx,
// y + dy) went to (x, y): its texts there come along in place of those there.
void TrailCopy(const HDC__& dc, const Box& box, const SurfacePtr& source, std::int64_t dx, std::int64_t dy);

}  // namespace plat::gdi
