// The seam between the video thumbnail calls and the library that makes the
// pictures with FFmpeg: the program loads that library with the first
// thumbnail, so that FFmpeg and the many libraries it brings are mapped only
// by the processes that draw thumbnails.
#pragma once

#include <atomic>
#include <string>

#include "platform/media/video_thumbnail.h"

#define MARIVEL_VIDEOTHUMB_EXPORT __attribute__((visibility("default")))

namespace plat::media {

inline constexpr const char* kVideoThumbnailModule = "libplat_videothumb.so";
inline constexpr const char* kVideoThumbnailEntry = "MarivelExtractVideoThumbnail";

// The library's one entry: true with the picture in `out`, or false with the
// reason in `reason` (may be null).
using ExtractVideoThumbnailFn = bool (*)(const std::string& path, const std::atomic<bool>* stop, std::string* reason,
                                         const VideoThumbnailLimits& limits, Surface* out);

}  // namespace plat::media
