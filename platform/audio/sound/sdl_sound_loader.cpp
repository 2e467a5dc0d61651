// LoadWav and MakeSdlOutput through the SDL sound library, loaded with the
// first sound (platform/audio/sound/sdl_sound_module.h).
#include <cstdio>

#include "platform/audio/sound/sdl_sound_module.h"
#include "platform/sys/program_module.h"

namespace plat::sound {
namespace {

struct SdlSoundLibrary {
  LoadWavFn loadWav = nullptr;
  MakeSdlOutputFn makeOutput = nullptr;
  std::string error;  // why there is no sound; empty when there is
};

SdlSoundLibrary LoadSdlSoundLibrary() {
  SdlSoundLibrary library;
  if (!LoadProgramFunctions(kSdlSoundModule, &library.error, ModuleEntry{library.loadWav, kLoadWavEntry},
                            ModuleEntry{library.makeOutput, kMakeSdlOutputEntry})) {
    library.error = "sounds are unavailable: " + library.error;
    // Said once: every sound of the run then answers FALSE.
    std::fprintf(stderr, "%s\n", library.error.c_str());
  }
  return library;
}

const SdlSoundLibrary& Library() {
  static const SdlSoundLibrary library = LoadSdlSoundLibrary();
  return library;
}

// What plays when the SDL sound library is missing: nothing.
class SilentOutput final : public SoundOutput {
 public:
  std::string name() const override { return "none"; }
  bool play(const std::string&, DWORD) override { return false; }
  void stop() override {}
  bool playing() const override { return false; }
  void wait(int) override {}
};

}  // namespace

bool LoadWav(const std::string& path, int rate, int channels, Pcm* out, std::string* error) {
  const SdlSoundLibrary& library = Library();
  if (!library.loadWav) {
    if (error) *error = "\"" + path + "\": " + library.error;
    return false;
  }
  return library.loadWav(path, rate, channels, out, error);
}

std::unique_ptr<SoundOutput> MakeSdlOutput() {
  const SdlSoundLibrary& library = Library();
  if (!library.makeOutput) return std::make_unique<SilentOutput>();
  std::unique_ptr<SoundOutput> output;
  library.makeOutput(&output);
  return output;
}

}  // namespace plat::sound
