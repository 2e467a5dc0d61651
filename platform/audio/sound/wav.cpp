// WAV files through SDL's reader and converter (no audio device needed).
#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/audio/sound/sdl_sound_module.h"

namespace plat::sound {

namespace {

// Sounds here are clicks and short notices; anything bigger is refused
// rather than read into memory.
constexpr std::uintmax_t kMaxWavBytes = 64u << 20;

}  // namespace

// Fills out with signed 16-bit native-order samples at rate and channels. out is written only on
// success; every failure leaves it as it was and puts the path and a reason in error.
bool ReadWavWithSdl(const std::string& path, int rate, int channels, Pcm* out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "\"" + path + "\": " + why;
    return false;
  };
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return fail("cannot read the file (" + ec.message() + ")");
  // The size is checked before SDL reads the file; the cap is 64 MiB.
  if (size > kMaxWavBytes) return fail("the file is too large for a sound");

  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return fail(std::string("cannot open: ") + SDL_GetError());
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  // With freesrc set to 1, SDL closes rw itself, so no return below closes it.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) return fail(std::string("not a valid WAV file: ") + SDL_GetError());
  // Frees SDL's sample buffer on every return after a successful load, conversion failures
  // included.
  struct FreeWav {
    Uint8* p;
    ~FreeWav() { SDL_FreeWAV(p); }
  } free_wav{data};

  SDL_AudioCVT cvt;
  // The result is negative on error, 0 when the data is already in the target form, and positive
  // when SDL_ConvertAudio must run.
  const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, static_cast<int>(spec.freq), AUDIO_S16SYS,
                                      static_cast<Uint8>(channels), rate);
  if (built < 0) return fail(std::string("unsupported sample format: ") + SDL_GetError());
  // Conversion is done in place, so the buffer holds length times len_mult bytes, plus 16 more.
  std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult) + 16);
  std::memcpy(buffer.data(), data, length);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (built > 0 && SDL_ConvertAudio(&cvt) != 0) return fail(std::string("conversion failed: ") + SDL_GetError());
  // When no conversion ran, the loaded bytes are used as they are.
  const std::size_t bytes = built > 0 ? static_cast<std::size_t>(cvt.len_cvt) : length;

  Pcm pcm;
  pcm.rate = rate;
  pcm.channels = channels;
  // An odd trailing byte is dropped by the division.
  pcm.samples.resize(bytes / sizeof(std::int16_t));
  std::memcpy(pcm.samples.data(), buffer.data(), pcm.samples.size() * sizeof(std::int16_t));
  *out = std::move(pcm);
  return true;
}

}  // namespace plat::sound

extern "C" MARIVEL_SOUND_SDL_EXPORT bool MarivelLoadWav(const std::string& path, int rate, int channels,
                                                       plat::sound::Pcm* out, std::string* error) {
  return plat::sound::ReadWavWithSdl(path, rate, channels, out, error);
}
