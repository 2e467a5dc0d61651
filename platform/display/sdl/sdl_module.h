// The seam between the program and the SDL2 display backend: the program
// registers a factory that loads libplat_display_sdl.so when the SDL display
// is started, so that a run on the headless display never maps SDL.
#pragma once

#include <memory>
#include <string>

#include "platform/display/backend.h"
#include "platform/display/display.h"

namespace plat::display {

inline constexpr const char* kSdlDisplayModule = "libplat_display_sdl.so";
inline constexpr const char* kCreateSdlBackendEntry = "MarivelCreateSdlBackend";
inline constexpr const char* kSdlVideoDriverEntry = "MarivelSdlVideoDriver";

// The library's entries: SdlBackend::Create (null in `out` with `error` set
// when there is no display to open), and the video driver SDL uses (null
// before SDL video starts).
using CreateSdlBackendFn = void (*)(const DisplayOptions& options, std::string* error, std::unique_ptr<Backend>* out);
using SdlVideoDriverFn = const char* (*)();

// Makes "sdl" known to StartDisplay (and the default when no backend is
// named), as RegisterSdlBackend does, without loading SDL before then. A
// library that cannot be loaded fails the start with the reason.
void RegisterSdlBackendOnFirstUse();

// The video driver of the SDL display once it was started, else null.
const char* LoadedSdlVideoDriver();

}  // namespace plat::display
