// Figures for the TV recorder: the in-process encoder beside the ffmpeg tool
// on the same raw pictures and sound with the same encoder settings (one
// thread each, two B-frames, GOP of 15), the time from starting the virtual
// tuner's source to its first picture, from tuning to the new station's
// picture, and the time shift's pause, play and 15 s seek. Each latency
// prints its goal beside it ("goal_ms").
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "outside/tvrecorder/av_recorder.h"
#include "outside/tvrecorder/sys_recorder.h"
#include "outside/tvrecorder/time_shift.h"
#include "outside/tvrecorder/tv_source.h"
#include "platform/media/tv/virtual_tuner.h"
#include "tests/support/timed_tool.h"

extern char** environ;

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 576;
constexpr int kSeconds = 10;
// Ten seconds at 25 pictures a second gives 250 frames, the rate that the 40 ms timestamps below
// and the tool's "-r 25" both assume.
constexpr int kFrames = kSeconds * 25;

std::string Dir() {
  // The folder under the system's temp directory is made on the first call only; the
  // function-local static means every later call returns the same path without touching the disk.
  static const std::string dir = [] {
    const std::string d = std::filesystem::temp_directory_path() / "marivel-grabber-bench";
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// A moving picture: gradients that shift every frame, so the encoder works.
tvrec::VideoFrameI420 Frame(int n) {
  tvrec::VideoFrameI420 f;
  f.width = kWidth;
  f.height = kHeight;
  // Each frame is 40 ms (40,000,000 ns) after the one before, so frame 25 falls at exactly one
  // second.
  f.ptsNs = static_cast<std::int64_t>(n) * 40000000;
  // I420 holds a full luma plane and two quarter-size chroma planes: 720 * 576 * 3 / 2 = 622,080
  // bytes.
  f.data.resize(kWidth * kHeight * 3 / 2);
  for (int y = 0; y < kHeight; ++y) {
    // Luma wraps every 256 steps and moves by 3 a frame, so no two neighbouring pictures are the
    // same and the encoder cannot skip its motion search.
    for (int x = 0; x < kWidth; ++x) f.data[y * kWidth + x] = static_cast<std::uint8_t>((x + y + 3 * n) & 0xff);
  }
  // Both chroma planes get one value, 128 + (n & 31), which climbs from 128 to 159 and starts
  // again every 32 frames.
  std::fill(f.data.begin() + kWidth * kHeight, f.data.end(), static_cast<std::uint8_t>(128 + (n & 31)));
  return f;
}

tvrec::AudioChunk Sound(int n) {
  tvrec::AudioChunk c;
  c.ptsNs = static_cast<std::int64_t>(n) * 40000000;
  // 1920 stereo samples last 40 ms at 48 kHz, one frame's worth, stored as interleaved left/right
  // pairs.
  c.samples.resize(1920 * 2);
  for (int i = 0; i < 1920; ++i) {
    // The phase comes from the absolute sample index n * 1920 + i, so the 660 Hz tone runs on
    // without a jump from one chunk to the next.
    const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 660 * (n * 1920 + i) / 48000.0));
    c.samples[2 * i] = c.samples[2 * i + 1] = v;
  }
  return c;
}

// The raw input for the tool, written once.
void WriteRaw() {
  // Only the first call writes the files; later benchmark runs in the same process reuse them.
  static bool done = false;
  if (done) return;
  // The files hold the same pictures and sound that the in-process encoder gets: 250 frames of
  // 622,080 bytes, and 250 chunks of 7,680 bytes.
  std::ofstream video(Dir() + "/video.yuv", std::ios::binary);
  std::ofstream audio(Dir() + "/audio.raw", std::ios::binary);
  for (int n = 0; n < kFrames; ++n) {
    const auto f = Frame(n);
    video.write(reinterpret_cast<const char*>(f.data.data()), static_cast<std::streamsize>(f.data.size()));
    const auto s = Sound(n);
    audio.write(reinterpret_cast<const char*>(s.samples.data()),
                static_cast<std::streamsize>(s.samples.size() * sizeof(std::int16_t)));
  }
  done = true;
}

double ToolMs() {
  // The input options have to match Frame and Sound (720x576 yuv420p at 25 fps, s16le stereo at 48
  // kHz). The output options match the encoder's settings: one thread, 6 Mbit/s, two B-frames and
  // a GOP of 15, written as MPEG-2 video with MP2 sound in a DVD stream.
  std::vector<std::string> args = {"ffmpeg", "-loglevel", "error", "-threads", "1", "-f", "rawvideo", "-pix_fmt",
                                   "yuv420p", "-s", "720x576", "-r", "25", "-i", Dir() + "/video.yuv", "-f", "s16le",
                                   "-ar", "48000", "-ac", "2", "-i", Dir() + "/audio.raw", "-c:v", "mpeg2video",
                                   "-threads", "1", "-b:v", "6M", "-bf", "2", "-g", "15",
                                   "-maxrate", "9M", "-bufsize", "1835k", "-c:a", "mp2", "-b:a", "224k", "-f", "dvd", "-y",
                                   Dir() + "/tool.mpg"};
  const double seconds = test_support::ToolSeconds(std::move(args));
  // A negative time from ToolSeconds means the tool failed. It stays -1, so the ratios below come
  // out as 0.
  return seconds < 0 ? -1 : seconds * 1000;
}

void BM_EncodeDvdSp(benchmark::State& state) {
  // All input is made before the clock starts, so only encoding and writing are timed.
  WriteRaw();
  std::vector<tvrec::VideoFrameI420> frames;
  std::vector<tvrec::AudioChunk> sound;
  for (int n = 0; n < kFrames; ++n) {
    frames.push_back(Frame(n));
    sound.push_back(Sound(n));
  }
  tvrec::EncodeSettings settings;
  settings.videoBitRate = 6000000;
  // The encoder's library is loaded before the clock starts, as the tool's are.
  std::string why;
  if (!tvrec::CreateAvRecorder(&why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  double ms = 0;
  // The old output is removed before each run. The time covers creating the recorder, every
  // AddVideo/AddAudio call and Close.
  for (auto _ : state) {
    const std::string path = Dir() + "/ours.mpg";
    std::filesystem::remove(path);
    const auto start = std::chrono::steady_clock::now();
    const std::unique_ptr<tvrec::AvRecorder> owned = tvrec::CreateAvRecorder();
    tvrec::AvRecorder& recorder = *owned;
    if (!recorder.Open(path, settings, nullptr)) {
      state.SkipWithError("cannot open the encoder");
      return;
    }
    for (int n = 0; n < kFrames; ++n) {
      recorder.AddVideo(frames[n]);
      recorder.AddAudio(sound[n]);
    }
    recorder.Close();
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  // The tool runs once, after the loop and outside the benchmark's own timing.
  const double tool = ToolMs();
  state.counters["ours_ms"] = ms;
  state.counters["tool_ms"] = tool;
  // A value above 1 means the in-process encoder was faster. For example, a tool time of 2000 ms
  // against ours of 1000 ms gives 2.
  state.counters["speed_vs_tool"] = tool > 0 && ms > 0 ? tool / ms : 0;
  // Ten seconds of media divided by the encode time. For example, 2500 ms gives 4 times real time.
  state.counters["times_real_time"] = ms > 0 ? kSeconds * 1000.0 / ms : 0;
}
BENCHMARK(BM_EncodeDvdSp)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FirstPicture(benchmark::State& state) {
  auto tuner = std::make_shared<plat::tv::VirtualTuner>(plat::tv::VirtualTunerConfig{
      "Virtual TV Tuner", false, plat::tv::DefaultVirtualStations()});
  tuner->SetFrequencyKHz(175250);
  for (auto _ : state) {
    // A new source each iteration, so every measurement is a cold start up to the first picture.
    tvrec::TvSource source(tuner);
    std::mutex m;
    std::condition_variable cv;
    bool got = false;
    source.AddVideoConsumer([&](const tvrec::VideoFrameI420&) {
      std::lock_guard lock(m);
      got = true;
      cv.notify_all();
    });
    const auto start = std::chrono::steady_clock::now();
    source.Start(tvrec::SourceFormat{});
    std::unique_lock lock(m);
    // The wait is bounded by 5 s. A timeout is not an error: the iteration just records about 5 s.
    cv.wait_for(lock, std::chrono::seconds(5), [&] { return got; });
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_FirstPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

long RssKb() {
  // The VmRSS line is in kB. std::stol skips the spaces after the colon and stops at " kB". If the
  // line is missing, the result is 0.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // User and system time are added together, so work on every thread of the process counts.
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// "DVD SP" from the virtual tuner for 60 s: the process's share of a core
// (source and encoder together), frames kept, and the growth of its memory.
void BM_LiveDvdSp(benchmark::State& state) {
  auto tuner = std::make_shared<plat::tv::VirtualTuner>(
      plat::tv::VirtualTunerConfig{"Virtual TV Tuner", false, plat::tv::DefaultVirtualStations()});
  tuner->SetFrequencyKHz(471250);
  for (auto _ : state) {
    tvrec::TvSource source(tuner);
    const std::unique_ptr<tvrec::AvRecorder> owned = tvrec::CreateAvRecorder();
    if (!owned) {
      state.SkipWithError("the encoder's library cannot be loaded");
      return;
    }
    tvrec::AvRecorder& recorder = *owned;
    const std::string path = Dir() + "/live.mpg";
    std::filesystem::remove(path);
    tvrec::EncodeSettings settings;
    settings.videoBitRate = 6000000;
    recorder.Open(path, settings, nullptr);
    source.AddVideoConsumer([&](const tvrec::VideoFrameI420& f) { recorder.AddVideo(f); });
    source.AddAudioConsumer([&](const tvrec::AudioChunk& c) { recorder.AddAudio(c); });
    source.Start(tvrec::SourceFormat{});
    // The first 5 s are left out so that start-up allocations do not count as growth.
    std::this_thread::sleep_for(std::chrono::seconds(5));  // settled
    const long rss0 = RssKb();
    const double cpu0 = CpuSeconds();
    const double media0 = recorder.secondsWritten();
    std::this_thread::sleep_for(std::chrono::seconds(60));
    // CPU seconds over 60 s of wall time. For example, 30 s of CPU gives 0.5 of a core. Several
    // busy threads can push it above 1.
    state.counters["core_share"] = (CpuSeconds() - cpu0) / 60.0;
    // Media seconds written times 25 gives frames, divided by the 60 s window. Keeping up with
    // live gives 25.
    state.counters["frames_per_s"] = (recorder.secondsWritten() - media0) * 25.0 / 60.0;
    state.counters["rss_growth_mb"] = (RssKb() - rss0) / 1024.0;
    // The source is stopped before Close, so its consumers stop handing frames to the recorder
    // before the recorder is closed.
    source.Stop();
    recorder.Close();
  }
}
BENCHMARK(BM_LiveDvdSp)->Unit(benchmark::kSecond)->Iterations(1);

// The recorder's search over the American cable band (125 channels) of the
// virtual tuner, from the start to the end event.
class SearchDone : public ISysRecorderEventSink {
 public:
  // Every event wakes the waiter, but only kSearchFinished sets done. The waiter's predicate
  // ignores all other codes.
  int OnRecorderEvent(const char*, int code, std::int32_t, std::int32_t, const TvPicture*) override {
    std::lock_guard lock(m);
    if (code == tvevent::kSearchFinished) done = true;
    cv.notify_all();
    return 1;
  }
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
};

void BM_SearchBand(benchmark::State& state) {
  std::vector<std::shared_ptr<plat::tv::ITunerDevice>> devices{std::make_shared<plat::tv::VirtualTuner>(
      plat::tv::VirtualTunerConfig{"Virtual TV Tuner", false, plat::tv::DefaultVirtualStations()})};
  auto recorder = plat::MakeComObject<CSysRecorder>(devices);
  recorder->SelectDevices("Virtual TV Tuner", "");
  recorder->SetCountryCode(1);
  recorder->SetVideoStandard(0x1);
  recorder->SetTunerInput(0);
  for (auto _ : state) {
    SearchDone sink;
    recorder->SetEventSink(&sink);
    const auto start = std::chrono::steady_clock::now();
    recorder->StartSearch();
    std::unique_lock lock(sink.m);
    // Bounded by 10 s. A search that never finishes records about 10 s instead of hanging the run.
    sink.cv.wait_for(lock, std::chrono::seconds(10), [&] { return sink.done; });
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // The lock is released before the recorder is called again, because any event it sends on this
    // thread takes the same mutex.
    lock.unlock();
    recorder->StopSearch();
    // The sink is detached before it goes out of scope at the end of the iteration.
    recorder->SetEventSink(nullptr);
  }
}
BENCHMARK(BM_SearchBand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Pictures handed over by a source or a replay, and their mean brightness.
class PictureWatch {
 public:
  void operator()(const tvrec::VideoFrameI420& f) {
    // Only every 97th luma byte is read. For 720x576 that is indices 0, 97, … 414,675, which makes
    // 4,276 samples, the same as luma / 97 + 1, the divisor below.
    const std::size_t luma = static_cast<std::size_t>(f.width) * f.height;
    long long sum = 0;
    // The bound on data.size() keeps a short frame from being read past its end.
    for (std::size_t i = 0; i < luma && i < f.data.size(); i += 97) sum += f.data[i];
    std::lock_guard lock(m_);
    ++count_;
    mean_ = static_cast<double>(sum) / static_cast<double>(luma / 97 + 1);
    cv_.notify_all();
  }
  long count() {
    std::lock_guard lock(m_);
    return count_;
  }
  // Waits (at most 5 s) for a picture after the `after`th whose brightness
  // `accept` takes; the time it came, or none.
  template <class Accept>
  bool WaitFor(long after, Accept accept) {
    std::unique_lock lock(m_);
    // Only the newest picture's mean is tested, so a matching picture that is already replaced by
    // a later one is missed.
    return cv_.wait_for(lock, std::chrono::seconds(5), [&] { return count_ > after && accept(mean_); });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  long count_ = 0;
  double mean_ = 0;
};

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Tuning the running source from a black station to a white one (the
// frequency, then the source follows, as the recorder's Tune does) until a
// picture of the new station arrives.
void BM_TuneToPicture(benchmark::State& state) {
  auto tuner = std::make_shared<plat::tv::VirtualTuner>(plat::tv::VirtualTunerConfig{
      "Virtual TV Tuner", false, {{175250, "Dark", 2, 440, false}, {189250, "Light", 3, 880, false}}});
  tuner->SetFrequencyKHz(175250);
  tvrec::TvSource source(tuner);
  PictureWatch watch;
  source.AddVideoConsumer([&](const tvrec::VideoFrameI420& f) { watch(f); });
  source.Start(tvrec::SourceFormat{});
  // The first picture is waited for before the loop, so source start-up is kept out of the tuning
  // times.
  watch.WaitFor(0, [](double) { return true; });
  bool light = false;
  for (auto _ : state) {
    // The tuner alternates between the two stations: odd iterations go to 189250 and even ones
    // back to 175250.
    light = !light;
    // The count is taken before tuning, so only pictures that come after the change can end the
    // wait.
    const long seen = watch.count();
    const auto start = std::chrono::steady_clock::now();
    tuner->SetFrequencyKHz(light ? 189250 : 175250);
    source.Retune();
    // Mid-grey 128 separates the two stations: the light one has to rise above it and the dark one
    // fall below it.
    const bool ok = watch.WaitFor(seen, [&](double mean) { return light ? mean > 128 : mean < 128; });
    // A missed picture counts as the full 5 s bound of the wait.
    state.SetIterationTime(ok ? MsSince(start) / 1000.0 : 5.0);
    // A short rest lets the new station's pictures flow before the next change.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  state.counters["goal_ms"] = 150;
  source.Stop();
}
BENCHMARK(BM_TuneToPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The time shift of "DVD SP"-like settings on the live source: after 20 s of
// buffer, pausing the live picture, playing on (to the first replayed
// picture) and a 15 s seek back (to its first picture), each five times.
void BM_TimeShiftControls(benchmark::State& state) {
  auto tuner = std::make_shared<plat::tv::VirtualTuner>(
      plat::tv::VirtualTunerConfig{"Virtual TV Tuner", false, plat::tv::DefaultVirtualStations()});
  tuner->SetFrequencyKHz(471250);
  const std::string folder = Dir() + "/SBE";
  // The buffer folder is emptied once, before the loop, so old segments do not count toward the
  // buffer.
  std::filesystem::remove_all(folder);
  for (auto _ : state) {
    PictureWatch replay;
    tvrec::TimeShift shift(folder, tvrec::EncodeSettings{}, 8, 8, [&](const tvrec::VideoFrameI420& f) { replay(f); });
    tvrec::TvSource source(tuner);
    source.AddVideoConsumer([&](const tvrec::VideoFrameI420& f) { shift.AddVideo(f); });
    source.AddAudioConsumer([&](const tvrec::AudioChunk& c) { shift.AddAudio(c); });
    source.Start(tvrec::SourceFormat{});
    // Twenty seconds fill the buffer, which leaves room for the 15 s seek back.
    std::this_thread::sleep_for(std::chrono::seconds(20));
    double pause = 0, play = 0, seek = 0;
    constexpr int kRounds = 5;
    for (int i = 0; i < kRounds; ++i) {
      auto start = std::chrono::steady_clock::now();
      shift.Pause();
      // Pause is timed only until the call returns. Play and seek are timed until the next
      // replayed picture arrives.
      pause += MsSince(start);
      // A 300 ms gap between controls lets each one settle before the next is timed.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      long seen = replay.count();
      start = std::chrono::steady_clock::now();
      shift.Play();
      replay.WaitFor(seen, [](double) { return true; });
      play += MsSince(start);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      seen = replay.count();
      start = std::chrono::steady_clock::now();
      // Positions are in milliseconds, so subtracting 15000 moves 15 s back from the current
      // replay position.
      shift.SetPosition(shift.Position() - 15000);
      replay.WaitFor(seen, [](double) { return true; });
      seek += MsSince(start);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // Each figure is the mean of the five rounds.
    state.counters["pause_ms"] = pause / kRounds;
    state.counters["play_ms"] = play / kRounds;
    state.counters["play_pause_goal_ms"] = 200;
    state.counters["seek15s_ms"] = seek / kRounds;
    state.counters["seek_goal_ms"] = 250;
    source.Stop();
  }
}
BENCHMARK(BM_TimeShiftControls)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
