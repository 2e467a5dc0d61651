// The media library of a visit: tagged tones written into the sandbox's
// music folder and added to the library the program opens.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engines/playback/wmhost/library/media_library.h"
#include "tests/engines/playback/wmhost/media_fixtures.h"
#include "tests/lounge/app/lounge_sandbox.h"

namespace app_test {

struct LibraryTone {
  const char* file;
  wmhost_test::TagValues tags;
};

// Writes `tones` as tagged MP3 tones of `seconds` into the sandbox's
// home/Music and adds them to its media library
// ($XDG_DATA_HOME/Marivel/MediaLibrary.db); `paths` gets each file written.
// The library's count of media, or -1 after a reported failure.
inline long AddLibraryTones(const LoungeSandbox& sandbox, const std::vector<LibraryTone>& tones, double seconds,
                            std::vector<std::string>* paths = nullptr) {
  const std::string folder = sandbox.dir() + "/home/Music";
  std::filesystem::create_directories(folder);
  std::string error;
  auto library = wmhost::MediaLibrary::Open(sandbox.dir() + "/data/Marivel/MediaLibrary.db", &error);
  if (!library) {
    ADD_FAILURE() << error;
    return -1;
  }
  for (const LibraryTone& t : tones) {
    const std::string path = folder + "/" + t.file;
    if (!wmhost_test::WriteTone(path, wmhost_test::AudioFormat::Mp3, seconds) ||
        !wmhost_test::WriteTags(path, t.tags) || !library->addFile(path, &error)) {
      ADD_FAILURE() << path << ": " << error;
      return -1;
    }
    if (paths) paths->push_back(path);
  }
  return static_cast<long>(library->mediaCount());
}

}  // namespace app_test
