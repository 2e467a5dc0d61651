// One slide at the output size: a picture file decoded upright and fitted on
// black with its proportions kept.
#pragma once

#include <string>

#include "platform/gdi/surface.h"

namespace slidedraw {

// A slide file decoded upright and letterboxed into width × height on black;
// a file that cannot be read gives a black slide.
plat::Surface RenderSlide(const std::string& path, int width, int height);

}  // namespace slidedraw
