#include <cstdio>

#include "platform/media/media_module.h"
#include "platform/sys/program_module.h"

namespace plat::media {
namespace {

struct MediaLibrary {
  StartGStreamerFn start = nullptr;
  VirtualAudioInputNamesFn inputNames = nullptr;
  std::string error;  // why there are no media; empty when there are
};

MediaLibrary LoadMediaLibrary() {
  MediaLibrary library;
  if (!LoadProgramFunctions(kMediaModule, &library.error, ModuleEntry{library.start, kStartGStreamerEntry},
                            ModuleEntry{library.inputNames, kVirtualAudioInputNamesEntry})) {
    // Said once: every media part then reports its own failure.
    std::fprintf(stderr, "media are unavailable: %s\n", library.error.c_str());
  }
  return library;
}

const MediaLibrary& Library() {
  static const MediaLibrary library = LoadMediaLibrary();
  return library;
}

}  // namespace

std::jthread LoadAndStartGStreamerInBackground(std::function<void()> done) {
  const MediaLibrary& library = Library();
  std::jthread started;
  if (library.start) {
    library.start(std::move(done), &started);
  } else if (done) {
    done();
  }
  return started;
}

std::vector<std::string> VirtualAudioInputNames() {
  std::vector<std::string> names;
  if (Library().inputNames) Library().inputNames(&names);
  return names;
}

}  // namespace plat::media
