// LoadWav and MakeSdlOutput through the SDL sound library, loaded with the
// first sound (platform/audio/sound/sdl_sound_module.h).
#include "platform/audio/sound/sdl_sound_module.h"
#include "platform/sys/program_module.h"

namespace plat::sound {
namespace {

using SdlSoundLibrary = ProgramFunctions<LoadWavFn, MakeSdlOutputFn>;

const SdlSoundLibrary& Library() {
  // Said once: every sound of the run then answers FALSE.
  static const SdlSoundLibrary library = LoadProgramFunctionSet<LoadWavFn, MakeSdlOutputFn>(
      kSdlSoundModule, {kLoadWavEntry, kMakeSdlOutputEntry}, "sounds are unavailable", MissingModule::kReported);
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
  const LoadWavFn loadWav = std::get<0>(library.functions);
  if (!loadWav) {
    if (error) *error = "\"" + path + "\": " + library.error;
    return false;
  }
  return loadWav(path, rate, channels, out, error);
}

std::unique_ptr<SoundOutput> MakeSdlOutput() {
  const MakeSdlOutputFn makeOutput = std::get<1>(Library().functions);
  if (!makeOutput) return std::make_unique<SilentOutput>();
  std::unique_ptr<SoundOutput> output;
  makeOutput(&output);
  return output;
}

}  // namespace plat::sound
