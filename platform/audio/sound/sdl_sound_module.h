// The seam between PlaySound and the library that reads WAV files and plays
// them through SDL audio: the program loads that library with the first
// sound, so that a run that plays none (the headless display without
// clicks) never maps SDL.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/sound/sound.h"

#define MARIVEL_SOUND_SDL_EXPORT __attribute__((visibility("default")))

namespace plat::sound {

inline constexpr const char* kSdlSoundModule = "libplat_sound_sdl.so";
inline constexpr const char* kLoadWavEntry = "MarivelLoadWav";
inline constexpr const char* kMakeSdlOutputEntry = "MarivelMakeSdlOutput";

// The library's entries: LoadWav (see sound.h) and MakeSdlOutput.
using LoadWavFn = bool (*)(const std::string& path, int rate, int channels, Pcm* out, std::string* error);
using MakeSdlOutputFn = void (*)(std::unique_ptr<SoundOutput>* out);

// Inside that library: the WAV reader the SDL output uses itself.
bool ReadWavWithSdl(const std::string& path, int rate, int channels, Pcm* out, std::string* error);

}  // namespace plat::sound
