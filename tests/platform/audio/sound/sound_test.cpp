/*
 * Checks the sound layer from four sides: loading WAV files into Pcm with rate and channel
 * conversion, the PlaySound requests a RecordingOutput records, which output is chosen from the
 * environment or a headless display, and the SDL output on a silent driver and on a missing one.
 * Each test gets WAV files that MakeWav builds in memory and SetUp writes to a folder of the
 * process's own. TearDown clears the current output and removes the folder, so no test sees
 * another's output or files.
 */
#include "platform/audio/sound/sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/display/display.h"
#include "tests/support/headless_window.h"

namespace {

using namespace plat;
using namespace plat::sound;
namespace fs = std::filesystem;

// Appends `v` little-endian, low byte first, as RIFF requires; 0x01020304 becomes the bytes 04 03
// 02 01.
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Same little-endian order for 16 bits: low byte, then high byte.
void Put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

// A 16-bit PCM WAV file with a sine tone.
std::string MakeWav(int rate, int channels, int frames) {
  // The samples come first so that their byte count is known when the RIFF and data sizes are
  // written.
  std::string data;
  for (int i = 0; i < frames; ++i) {
    // A 440 Hz tone at amplitude 8000 out of 32767, sampled at time i / rate; the load test later
    // counts samples above 4000.
    const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
    // Frames are interleaved, with every channel carrying the same sample.
    for (int c = 0; c < channels; ++c) Put16(data, static_cast<std::uint16_t>(v));
  }
  std::string wav = "RIFF";
  // RIFF size is the file minus its first 8 bytes: "WAVE" (4) + fmt header (8) + fmt body (16) +
  // data header (8) = 36, plus the samples.
  Put32(wav, static_cast<std::uint32_t>(36 + data.size()));
  wav += "WAVEfmt ";
  Put32(wav, 16);
  Put16(wav, 1);  // PCM
  Put16(wav, static_cast<std::uint16_t>(channels));
  Put32(wav, static_cast<std::uint32_t>(rate));
  // Byte rate is rate × channels × 2 bytes; for 22050 Hz mono that is 44100.
  Put32(wav, static_cast<std::uint32_t>(rate * channels * 2));
  Put16(wav, static_cast<std::uint16_t>(channels * 2));
  Put16(wav, 16);
  wav += "data";
  Put32(wav, static_cast<std::uint32_t>(data.size()));
  return wav + data;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from sharing one folder.
    dir = fs::temp_directory_path() / ("marivel_sound_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // 2205 frames at 22050 Hz last 100 ms.
    click = Write("click.wav", MakeWav(22050, 1, 2205));  // 100 ms
    const std::string good = MakeWav(22050, 1, 2205);
    // A 44-byte header is cut at 30 bytes, which ends inside the fmt chunk's body.
    truncated = Write("truncated.wav", good.substr(0, 30));
    garbage = Write("garbage.wav", "this is not a sound at all, just text");
    empty = Write("empty.wav", "");
  }
  void TearDown() override {
    SetSoundOutput(nullptr);
    fs::remove_all(dir);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir / name;
    // The temporary stream flushes and closes at the end of the statement, so the file is complete
    // when the path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  fs::path dir;
  std::string click, truncated, garbage, empty;
};

TEST_F(SoundTest, WavFilesLoadAndConvertBadOnesAreRefusedClearly) {
  Pcm pcm;
  std::string error;
  // Converts 22050 Hz mono to 44100 Hz stereo.
  ASSERT_TRUE(LoadWav(click, 44100, 2, &pcm, &error)) << error;
  EXPECT_EQ(pcm.rate, 44100);
  EXPECT_EQ(pcm.channels, 2);
  // 100 ms at 44100 Hz is 4410 frames, or 8820 samples over two channels; the slack of 64 allows
  // for the resampler's edges.
  EXPECT_NEAR(static_cast<double>(pcm.samples.size()), 2 * 4410, 64);
  EXPECT_NEAR(pcm.duration_ms(), 100, 2);
  // Mono became two equal channels, and the tone survived.
  int loud = 0;
  // Steps one stereo frame at a time; `i + 1 < size` keeps the right sample in range.
  for (std::size_t i = 0; i + 1 < pcm.samples.size(); i += 2) {
    EXPECT_EQ(pcm.samples[i], pcm.samples[i + 1]);
    // Only the left sample is counted. |sin| exceeds half its peak for about two thirds of each
    // period, roughly 2900 of 4410 frames, well above the 1000 asked for.
    loud += std::abs(pcm.samples[i]) > 4000;
  }
  EXPECT_GT(loud, 1000);

  // A cut header, a file that is not RIFF, zero bytes, and a path that does not exist.
  for (const std::string& bad : {truncated, garbage, empty, (dir / "missing.wav").string()}) {
    error.clear();
    Pcm untouched;
    // The odd rate shows whether a failing LoadWav wrote into its output anyway.
    untouched.rate = 7;
    EXPECT_FALSE(LoadWav(bad, 44100, 2, &untouched, &error)) << bad;
    // Every error message must name the file that failed.
    EXPECT_NE(error.find(bad), std::string::npos) << error;
    EXPECT_EQ(untouched.rate, 7);
  }
}

TEST_F(SoundTest, PlaySoundRequestsAreRecorded) {
  auto rec = std::make_shared<RecordingOutput>();
  SetSoundOutput(rec);
  // The click-sound pattern: stop what plays, then play asynchronously.
  EXPECT_TRUE(PlaySound(nullptr, nullptr, SND_NOWAIT));
  EXPECT_TRUE(PlaySound(click.c_str(), nullptr, SND_ASYNC | SND_NOWAIT));
  EXPECT_EQ(rec->current(), click);
  // SND_NOSTOP refuses while something plays; a bad file fails quietly and
  // leaves the sound playing.
  EXPECT_FALSE(PlaySound(click.c_str(), nullptr, SND_ASYNC | SND_NOSTOP));
  EXPECT_FALSE(PlaySound(garbage.c_str(), nullptr, SND_ASYNC | SND_NODEFAULT));
  EXPECT_FALSE(PlaySound((dir / "missing.wav").c_str(), nullptr, SND_ASYNC | SND_FILENAME));
  EXPECT_EQ(rec->current(), click);
  // Purge stops; memory and alias sounds are not supported.
  EXPECT_TRUE(PlaySound(click.c_str(), nullptr, SND_PURGE));
  EXPECT_EQ(rec->current(), "");
  // Alias names are refused, and nothing new plays.
  EXPECT_FALSE(PlaySound("SystemAsterisk", nullptr, SND_ALIAS | SND_ASYNC));
  // Synchronous: over when the call returns.
  EXPECT_TRUE(PlaySound(click.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT));
  EXPECT_EQ(rec->current(), "");

  const auto calls = rec->calls();
  // Each of the eight PlaySound calls above is recorded, failures included; calls[5] is the purge
  // and calls[7] the synchronous play.
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[0].name, "");
  EXPECT_EQ(calls[0].flags, SND_NOWAIT);
  EXPECT_TRUE(calls[0].result);
  EXPECT_EQ(calls[1].name, click);
  EXPECT_EQ(calls[1].flags, SND_ASYNC | SND_NOWAIT);
  EXPECT_TRUE(calls[1].result);
  EXPECT_FALSE(calls[2].result);
  EXPECT_FALSE(calls[3].result);
  EXPECT_EQ(calls[5].flags, SND_PURGE);
  EXPECT_EQ(calls[7].flags, SND_FILENAME | SND_NODEFAULT);
  EXPECT_TRUE(calls[7].result);
}

TEST_F(SoundTest, TheRecordingOutputIsChosenWhenHeadlessOrAsked) {
  // Clearing the output before each environment change makes the next query choose afresh.
  SetSoundOutput(nullptr);
  setenv("MARIVEL_SOUND", "record", 1);
  EXPECT_TRUE(CurrentRecording());
  unsetenv("MARIVEL_SOUND");
  SetSoundOutput(nullptr);
  std::string error;
  // With no environment setting, a headless display alone must lead to the recording output.
  ASSERT_TRUE(test_support::StartHeadlessDisplay(SIZE{64, 64}, &error)) << error;
  EXPECT_TRUE(CurrentRecording());
  display::StopDisplay();
  // Forced to the device even when headless.
  SetSoundOutput(nullptr);
  // MARIVEL_SOUND=sdl has to win over MARIVEL_DISPLAY=headless.
  setenv("MARIVEL_SOUND", "sdl", 1);
  setenv("MARIVEL_DISPLAY", "headless", 1);
  EXPECT_EQ(CurrentSoundOutput().name(), "sdl");
  unsetenv("MARIVEL_SOUND");
  unsetenv("MARIVEL_DISPLAY");
}

// The real output on SDL's silent "dummy" device, which consumes the queue
// at the playing speed, and on a machine without any audio device.
TEST_F(SoundTest, SdlOutputQueuesStopsAndStaysSilentWithoutADevice) {
  // The dummy driver plays nothing but consumes queued audio at the real rate, so playing() stays
  // true for the sound's length.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    auto out = MakeSdlOutput();
    ASSERT_TRUE(out->play(click, SND_ASYNC));
    EXPECT_TRUE(out->playing());
    out->stop();
    EXPECT_FALSE(out->playing());
    // The output itself rejects data it cannot decode.
    EXPECT_FALSE(out->play(garbage, SND_ASYNC));
    // A synchronous sound has ended when wait returns (100 ms of sound,
    // bounded generously).
    ASSERT_TRUE(out->play(click, 0));
    out->wait(5000);
    EXPECT_FALSE(out->playing());
  }
  // An unknown driver leaves the SDL output with no device at all.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    SetSoundOutput(MakeSdlOutput());
    EXPECT_FALSE(PlaySound(click.c_str(), nullptr, SND_ASYNC | SND_NODEFAULT));
    EXPECT_FALSE(CurrentSoundOutput().playing());
    // Stopping with a null name succeeds even with no device.
    EXPECT_TRUE(PlaySound(nullptr, nullptr, 0));  // stopping nothing is fine
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
