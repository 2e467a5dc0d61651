// The seam between the program's start-up parts and the shared GStreamer
// library (libplat_media.so): the system core and the core object load it
// when media are first needed, so that GStreamer and GLib are not mapped
// while the program starts and shows its home page.
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

#define MARIVEL_MEDIA_EXPORT __attribute__((visibility("default")))

namespace plat::media {

inline constexpr const char* kMediaModule = "libplat_media.so";
inline constexpr const char* kStartGStreamerEntry = "MarivelStartGStreamerInBackground";
inline constexpr const char* kVirtualAudioInputNamesEntry = "MarivelVirtualAudioInputNames";

// The library's entries: StartGStreamerInBackground (gstreamer.h), and the
// names of ReadVirtualAudioInputs (audio_inputs.h), display names first.
using StartGStreamerFn = void (*)(std::function<void()> done, std::jthread* out);
using VirtualAudioInputNamesFn = void (*)(std::vector<std::string>* out);

// StartGStreamerInBackground with the library loaded first. When it cannot
// be loaded the reason goes to standard error, `done` runs at once (media
// then fail where they are used) and no thread is returned.
std::jthread LoadAndStartGStreamerInBackground(std::function<void()> done = {});

// Each declared virtual audio input's description (its friendly name when
// it has none), in ReadVirtualAudioInputs' order; none when the library
// cannot be loaded.
std::vector<std::string> VirtualAudioInputNames();

}  // namespace plat::media
