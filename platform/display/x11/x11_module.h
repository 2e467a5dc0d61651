// The seam between the program and the X display backend: the program
// registers a factory that loads libplat_display_x11.so when the X display
// is started, so that a run on the headless display never maps the X
// libraries.
#pragma once

#include <memory>
#include <string>

#include "platform/display/backend.h"
#include "platform/display/display.h"

namespace plat::display {

inline constexpr const char* kX11DisplayModule = "libplat_display_x11.so";
inline constexpr const char* kCreateX11BackendEntry = "MarivelCreateX11Backend";

// The library's entry: X11Backend::Create (null in `out` with `error` set
// when there is no X display to open).
using CreateX11BackendFn = void (*)(const DisplayOptions& options, std::string* error, std::unique_ptr<Backend>* out);

// Makes "x11" known to StartDisplay (the first choice when no backend is
// named and $DISPLAY is set), as RegisterX11Backend does, without loading
// the X libraries before then. A library that cannot be loaded fails the
// start with the reason.
void RegisterX11BackendOnFirstUse();

}  // namespace plat::display
