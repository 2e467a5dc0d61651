// Figures of the rip engines on 180 s of 44.1 kHz stereo read from a CUE/BIN
// image, each through the servers from Run to OnFinished, beside the
// command-line encoders on the same PCM and the goals for the ratios: MP3 at
// most 1.1 x `lame -b 128 --cbr`, WMA at most 1.2 x `ffmpeg -c:a wmav2 -b:a
// 128k`, WAV at least 500 x real time; and OpenSource + BuildRipGraph of a
// file within 150 ms.
//
// Then the MP3 rip as a whole process (rip_once, a CUE/BIN image in a
// virtual drive) beside lame on the track's WAV, at 180 s and at 1800 s:
// wall and processor seconds and context switches of each, medians of a few
// alternating runs, and their ratios (goal: at most 1.05 at both lengths,
// the same at both).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/sys/drive_table.h"
#include "tests/engines/rip/ripper_client.h"
#include "tests/support/test_volumes.h"
#include "tests/support/timed_tool.h"

extern char** environ;

namespace rip_test {
namespace {

constexpr double kSeconds = 180.0;

struct Bench {
  std::unique_ptr<TempDir> dir;
  std::unique_ptr<ServerEnvironment> environment;
  std::string wav;   // the track's PCM as a WAV file, for the command-line tools
  std::string tone;  // a 10 s file for the open-and-build figure
};

Bench& Setup() {
  static Bench bench = [] {
    ::setenv("MARIVEL_BIN_DIR", RIP_BENCH_BIN_DIR, 0);
    Bench b;
    b.dir = std::make_unique<TempDir>();
    b.environment = std::make_unique<ServerEnvironment>();
    std::vector<std::vector<std::uint8_t>> pcm;
    const std::string cue = WriteCdImage(b.dir->path(), {440}, kSeconds, &pcm);
    auto volumes = std::make_shared<plat::FakeVolumeSource>();
    volumes->volumes.push_back(test_support::VirtualDisc('R', cue));
    plat::SetVolumeSource(volumes);
    std::vector<std::int16_t> samples(pcm[0].size() / 2);
    std::memcpy(samples.data(), pcm[0].data(), pcm[0].size());
    b.wav = *b.dir / "track.wav";
    WriteWav(b.wav, samples);
    b.tone = *b.dir / "tone.wav";
    WriteWav(b.tone, StereoTone(10.0, 440));
    return b;
  }();
  return bench;
}

using test_support::ToolSeconds;

// One rip of the image's track, Run to OnFinished; seconds, or -1.
double RipTrack(Kind kind, const std::string& output) {
  RipperClient ripper(kind);
  RecordingSink sink;
  Attach(ripper, sink);
  if (plat::FAILED(ripper.OpenSource("R:\\Track01.cda")) || plat::FAILED(ripper.BuildRipGraph(output))) return -1;
  const auto start = std::chrono::steady_clock::now();
  if (plat::FAILED(ripper.Run())) return -1;
  if (!PumpUntil([&] { return sink.Ended(); }, 120000) || sink.Count("finished") != 1) return -1;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ripper.Uninitialize();
  return seconds;
}

void Report(benchmark::State& state, double engine, double baseline, double goal) {
  state.counters["engine_s"] = engine;
  if (baseline > 0) {
    state.counters["baseline_s"] = baseline;
    state.counters["ratio"] = engine / baseline;
    state.counters["goal_ratio"] = goal;
  }
}

// Rips the track into `output` once an iteration, each timed as the
// iteration's time; the seconds of the last one.
double TimedRips(benchmark::State& state, Kind kind, const std::string& output) {
  double engine = 0;
  for (auto _ : state) {
    engine = RipTrack(kind, output);
    state.SetIterationTime(engine);
  }
  return engine;
}

void BM_RipMp3(benchmark::State& state) {
  Bench& b = Setup();
  const double engine = TimedRips(state, Kind::Mp3, *b.dir / "engine.mp3");
  Report(state, engine, ToolSeconds({"lame", "--quiet", "-b", "128", "--cbr", b.wav, *b.dir / "lame.mp3"}), 1.1);
}

void BM_RipWma(benchmark::State& state) {
  Bench& b = Setup();
  const double engine = TimedRips(state, Kind::Wma, *b.dir / "engine.wma");
  Report(state, engine,
         ToolSeconds({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", b.wav, "-c:a", "wmav2", "-b:a",
                      "128k", *b.dir / "ffmpeg.wma"}),
         1.2);
}

void BM_RipWav(benchmark::State& state) {
  Bench& b = Setup();
  double engine = 0;
  for (auto _ : state) {
    engine = RipTrack(Kind::Mp3, *b.dir / "engine.wav");
    state.SetIterationTime(engine);
  }
  state.counters["engine_s"] = engine;
  state.counters["x_real_time"] = engine > 0 ? kSeconds / engine : 0;
  state.counters["goal_x_real_time"] = 500;
}

void BM_OpenAndBuild(benchmark::State& state) {
  Bench& b = Setup();
  for (auto _ : state) {
    RipperClient ripper(Kind::Mp3);
    ripper.Initialize();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = plat::SUCCEEDED(ripper.OpenSource(b.tone)) &&
                    plat::SUCCEEDED(ripper.BuildRipGraph(*b.dir / "built.mp3"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ripper.Uninitialize();
    if (!ok) state.SkipWithError("open or build failed");
    state.SetIterationTime(seconds);
  }
  state.counters["goal_ms"] = 150;
}

BENCHMARK(BM_RipMp3)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RipWma)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RipWav)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndBuild)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// --- Whole processes beside lame ---------------------------------------------

// A track of `seconds` of a 440 Hz tone as a CUE/BIN image (disc.cue,
// disc.bin) and as a WAV file (track.wav) of the same samples, written a
// second at a time.
struct LongTrack {
  std::unique_ptr<TempDir> dir;
  std::string cue;
  std::string wav;
};

const LongTrack& TrackOf(int seconds) {
  static std::map<int, LongTrack> made;
  LongTrack& track = made[seconds];
  if (track.dir) return track;
  track.dir = std::make_unique<TempDir>();
  track.cue = *track.dir / "disc.cue";
  track.wav = *track.dir / "track.wav";
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(seconds) * kRate * 4;
  std::ofstream bin(*track.dir / "disc.bin", std::ios::binary);
  std::ofstream wav(track.wav, std::ios::binary);
  auto put32 = [&wav](std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    wav.write(b, 4);
  };
  auto put16 = [&wav](std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    wav.write(b, 2);
  };
  wav.write("RIFF", 4);
  put32(36 + dataBytes);
  wav.write("WAVEfmt ", 8);
  put32(16);
  put16(1);
  put16(2);
  put32(kRate);
  put32(kRate * 4);
  put16(4);
  put16(16);
  wav.write("data", 4);
  put32(dataBytes);
  std::vector<char> second(static_cast<std::size_t>(kRate) * 4);
  std::size_t frame = 0;
  for (int s = 0; s < seconds; ++s) {
    for (int i = 0; i < kRate; ++i, ++frame) {
      const auto v = static_cast<std::int16_t>(
          std::lround(12000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(frame) / kRate)));
      for (int c = 0; c < 2; ++c) {
        second[static_cast<std::size_t>(i) * 4 + c * 2] = static_cast<char>(v);
        second[static_cast<std::size_t>(i) * 4 + c * 2 + 1] = static_cast<char>(v >> 8);
      }
    }
    bin.write(second.data(), static_cast<std::streamsize>(second.size()));
    wav.write(second.data(), static_cast<std::streamsize>(second.size()));
  }
  std::ofstream(track.cue) << "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
  return track;
}

struct ProcessFigures {
  bool ok = false;
  double wall = 0;
  double cpu = 0;  // user and system
  double switches = 0;  // voluntary and involuntary
};

ProcessFigures RunProcess(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ProcessFigures figures;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return figures;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return figures;
  figures.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  figures.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  figures.switches = static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw);
  figures.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return figures;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string RipOnce() {
  std::error_code error;
  return (std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "rip_once").string();
}

// Ours and lame in turn, five times each; medians of each figure.
void BM_RipMp3BesideLame(benchmark::State& state) {
  ::setenv("MARIVEL_BIN_DIR", RIP_BENCH_BIN_DIR, 0);
  const int seconds = static_cast<int>(state.range(0));
  const LongTrack& track = TrackOf(seconds);
  std::vector<double> ourWall, ourCpu, ourSwitches, lameWall, lameCpu, lameSwitches;
  for (auto _ : state) {
    for (int round = 0; round < 5; ++round) {
      const ProcessFigures ours = RunProcess({RipOnce(), "cd", track.cue, *track.dir / "ours.mp3"});
      const ProcessFigures lame =
          RunProcess({"lame", "--quiet", "-b", "128", "--cbr", track.wav, *track.dir / "lame.mp3"});
      if (!ours.ok || !lame.ok) {
        state.SkipWithError(ours.ok ? "lame failed" : "rip_once failed");
        return;
      }
      ourWall.push_back(ours.wall);
      ourCpu.push_back(ours.cpu);
      ourSwitches.push_back(ours.switches);
      lameWall.push_back(lame.wall);
      lameCpu.push_back(lame.cpu);
      lameSwitches.push_back(lame.switches);
      state.SetIterationTime(ours.wall);
    }
  }
  state.counters["ours_s"] = Median(ourWall);
  state.counters["lame_s"] = Median(lameWall);
  state.counters["ratio"] = Median(ourWall) / Median(lameWall);
  state.counters["ours_cpu_s"] = Median(ourCpu);
  state.counters["lame_cpu_s"] = Median(lameCpu);
  state.counters["cpu_ratio"] = Median(ourCpu) / Median(lameCpu);
  state.counters["ours_switches"] = Median(ourSwitches);
  state.counters["lame_switches"] = Median(lameSwitches);
  state.counters["goal_ratio"] = 1.05;
}
BENCHMARK(BM_RipMp3BesideLame)->Arg(180)->Arg(1800)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace rip_test
