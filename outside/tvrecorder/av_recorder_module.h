// The seam between the recorder and the library that encodes with FFmpeg
// (libtvrecorder_av.so): it is loaded with the first recording or time
// shift, so that entering TV maps neither libavcodec nor libavformat.
#pragma once

#include <memory>

#include "outside/tvrecorder/av_recorder.h"

#define MARIVEL_TVRECORDER_AV_EXPORT __attribute__((visibility("default")))

namespace tvrec {

inline constexpr const char* kAvRecorderModule = "libtvrecorder_av.so";
inline constexpr const char* kCreateAvRecorderEntry = "MarivelCreateAvRecorder";

// The library's one entry: a new recorder in `out`.
using CreateAvRecorderFn = void (*)(std::unique_ptr<AvRecorder>* out);

}  // namespace tvrec
