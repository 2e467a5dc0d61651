// The seam between the tag reader and the library that reads tags with
// TagLib: it is loaded with the first file whose tags are read, so that the
// program starts without TagLib.
#pragma once

#include <string>

#include "engines/playback/wmhost/library/tag_reader.h"

#define MARIVEL_TAGS_EXPORT __attribute__((visibility("default")))

namespace wmhost {

inline constexpr const char* kTagReaderModule = "libwmhost_tags.so";
inline constexpr const char* kReadAudioTagsEntry = "MarivelReadAudioTags";

// The library's one entry: true with the tags in `out`, false when the file
// cannot be read as audio.
using ReadAudioTagsFn = bool (*)(const std::string& path, AudioTags* out);

}  // namespace wmhost
