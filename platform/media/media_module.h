// The seam between the program's start-up parts and the shared GStreamer
// library (libplat_media.so): the system core and the core object load it
// when media are first needed, so that GStreamer and GLib are not mapped
// while the program starts and shows its home page.
#pragma once

#include <functional>
#include <thread>

#define MARIVEL_MEDIA_EXPORT __attribute__((visibility("default")))

namespace plat::media {

inline constexpr const char* kMediaModule = "libplat_media.so";
inline constexpr const char* kStartGStreamerEntry = "MarivelStartGStreamerInBackground";

// The library's entry: StartGStreamerInBackground (gstreamer.h).
using StartGStreamerFn = void (*)(std::function<void()> done, std::jthread* out);

// StartGStreamerInBackground with the library loaded first. When it cannot
// be loaded the reason goes to standard error, `done` runs at once (media
// then fail where they are used) and no thread is returned.
std::jthread LoadAndStartGStreamerInBackground(std::function<void()> done = {});

}  // namespace plat::media
