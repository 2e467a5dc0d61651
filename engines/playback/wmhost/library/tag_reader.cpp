#include "engines/playback/wmhost/library/tag_reader.h"

#include "engines/playback/wmhost/library/tag_reader_module.h"
#include "platform/sys/program_module.h"

namespace wmhost {

std::optional<AudioTags> ReadAudioTags(const std::string& path) {
  // Loaded with the first file, once per process; thread-safe. When it is
  // missing that is said once, and every file reads as one without tags.
  static const ReadAudioTagsFn read = std::get<0>(
      plat::LoadProgramFunctionSet<ReadAudioTagsFn>(kTagReaderModule, {kReadAudioTagsEntry},
                                                    "audio tags are unavailable", plat::MissingModule::kReported)
          .functions);
  AudioTags tags;
  if (!read || !read(path, &tags)) return std::nullopt;
  return tags;
}

}  // namespace wmhost
