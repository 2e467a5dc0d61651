#include "engines/playback/wmhost/library/tag_reader.h"

#include <cstdio>

#include "engines/playback/wmhost/library/tag_reader_module.h"
#include "platform/sys/program_module.h"

namespace wmhost {
namespace {

ReadAudioTagsFn LoadTagReader() {
  std::string error;
  ReadAudioTagsFn read = nullptr;
  // Said once: every file then reads as one without tags.
  if (!plat::LoadProgramFunctions(kTagReaderModule, &error, plat::ModuleEntry{read, kReadAudioTagsEntry}))
    std::fprintf(stderr, "audio tags are unavailable: %s\n", error.c_str());
  return read;
}

}  // namespace

std::optional<AudioTags> ReadAudioTags(const std::string& path) {
  // Loaded with the first file, once per process; thread-safe.
  static const ReadAudioTagsFn read = LoadTagReader();
  AudioTags tags;
  if (!read || !read(path, &tags)) return std::nullopt;
  return tags;
}

}  // namespace wmhost
