// Authoring engine figures: a minute of D1 video transcoded for a DVD beside
// the ffmpeg tool's own DVD target on the same input; twenty 12-megapixel
// photos to a DVD image; a 500 MB data disc to a virtual writer; the peak
// memory of a DVD job.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "interfaces/authoring.h"
#include "outside/authoring/authoring_engine.h"
#include "outside/authoring/job.h"
#include "outside/authoring/mpeg_target.h"
#include "outside/authoring/mpeg_writer.h"
#include "outside/authoring/transcode.h"
#include "platform/com/object.h"
#include "platform/registry/registry.h"
#include "platform/sys/drive_table.h"
#include "platform/sys/spawn.h"
#include "platform/win/message.h"
#include "tests/outside/authoring/status_sink.h"
#include "tests/support/virtual_drive_registry.h"

namespace {

namespace fs = std::filesystem;

// The script builds every fixture once per process, on the first call. If the script fails, every
// name yields an empty path. The test suite's own Fixture fails the asking test instead.
std::string Fixture(const std::string& name) {
  static const bool built = [] {
    const std::string command = std::string(AUTHORING_FIXTURE_SCRIPT) + " " + AUTHORING_FIXTURE_DIR;
    return std::system(command.c_str()) == 0;
  }();
  return built ? std::string(AUTHORING_FIXTURE_DIR) + "/" + name : std::string();
}

// A folder of its own with its own registry hives, removed at the end.
class Sandbox {
 public:
  Sandbox() {
    // mkdtemp replaces the X's in the buffer in place, so on success pattern holds the name of the
    // folder it made; on failure dir_ is empty.
    std::string pattern = (fs::temp_directory_path() / "authbench-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    // The registry, home and cache variables point into the sandbox, so settings and work folders
    // written during the run land there and are removed with it.
    fs::create_directories(dir_ + "/registry");
    ::setenv("MARIVEL_REGISTRY_DIR", (dir_ + "/registry").c_str(), 1);
    ::setenv("HOME", dir_.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir_ + "/cache").c_str(), 1);
    // No real drives are seen; only drives declared with Writer appear.
    plat::SetVolumeSource(std::make_shared<plat::FakeVolumeSource>());
  }
  // The volume source is reset before the folder is removed. remove_all takes an error code, so a
  // failed removal does not throw from the destructor.
  ~Sandbox() {
    plat::SetVolumeSource(nullptr);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }

  // Declares D: as a writer whose disc image is `image`, with no capacity given.
  void Writer(const std::string& image) const { test_support::DeclareVirtualDrive('D', image, "cdrom", true); }

 private:
  std::string dir_;
};

// Runs one job on a fresh engine; the seconds it took, or -1 when it failed.
double RunJob(int discType, const std::vector<std::string>& elements, const std::string& work) {
  plat::ComPtr<IAuthoringEngine> engine;
  if (plat::FAILED(plat::CreateComObject<CAuthoringEngine>(nullptr, IID_IAuthoringEngine, reinterpret_cast<void**>(&engine)))) {
    return -1;
  }
  authoring_test::LastStatusSink sink;
  // Setup results are not checked here; a failure shows up as a failed StartBurning or as a final
  // stage other than Done.
  engine->Initialize();
  engine->SetDiscType(discType);
  for (const auto& e : elements) engine->AddElement(e.c_str());
  engine->SetEventSink(&sink);
  const auto start = std::chrono::steady_clock::now();
  if (plat::FAILED(engine->StartBurning(work.c_str()))) return -1;
  // Pumps this thread's messages, where the sink's statuses arrive, until the stage reaches Done
  // or beyond.
  while (sink.last.stage < kAuthoringStageDone) {
    plat::MSG msg;
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessage(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Any stage past Done counts as failure.
  return sink.last.stage == kAuthoringStageDone ? seconds : -1;
}

// Runs the job once an iteration; the seconds of the last one, or -1 (the
// benchmark skipped with `failure`) when one fails.
double TimedJobs(benchmark::State& state, int discType, const std::vector<std::string>& elements,
                 const std::string& work, const char* failure) {
  double seconds = 0;
  // With Iterations(1) the loop runs once, so the last run is the only run.
  for (auto _ : state) {
    seconds = RunJob(discType, elements, work);
    if (seconds < 0) {
      state.SkipWithError(failure);
      return -1;
    }
  }
  return seconds;
}

double PeakRssMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes. The figure is the
  // whole process's peak so far, not just this job's.
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_DvdTranscodeMinuteOfD1(benchmark::State& state) {
  const std::string input = Fixture("d1_60s.avi");
  Sandbox box;
  // A PAL DVD target with a zeroed format record, so the target's own defaults apply.
  const authoring::MpegTarget target = authoring::TargetFor(authoring::DiscKind::Dvd, true, AuthoringFormatRecord{});
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    // A control with no owner, passed to AppendVideo on each run.
    authoring::JobControl control(nullptr);
    auto start = std::chrono::steady_clock::now();
    // The writer is made inside the timed span, so opening and finishing the MPEG file count
    // towards ours.
    authoring::MpegWriter writer(target);
    if (!writer.Open(box.dir() + "/ours.mpg", nullptr) ||
        plat::FAILED(authoring::AppendVideo(input, writer, control, nullptr)) || !writer.Finish()) {
      state.SkipWithError("transcode failed");
      return;
    }
    ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    // Times the ffmpeg command-line tool's pal-dvd target on the same input as the reference; -y
    // overwrites its earlier output.
    if (plat::RunAndWait({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", input, "-target", "pal-dvd",
                          box.dir() + "/theirs.mpg"}) != 0) {
      state.SkipWithError("ffmpeg failed");
      return;
    }
    theirs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ours_s"] = ours;
  state.counters["ffmpeg_s"] = theirs;
  // A ratio above 1 means our transcode took longer than ffmpeg's.
  state.counters["ratio"] = ours / theirs;  // target: at most 1.2
  // The input is a minute long, so 60 / ours is how many times faster than playback; for example,
  // 20 s gives 3.
  state.counters["realtime_x"] = 60 / ours;
}
BENCHMARK(BM_DvdTranscodeMinuteOfD1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_TwentyPhotoDvdToImage(benchmark::State& state) {
  const std::string photo = Fixture("large.jpg");
  Sandbox box;
  std::vector<std::string> photos;
  for (int i = 0; i < 20; ++i) {
    photos.push_back(box.dir() + "/photo" + std::to_string(i) + ".jpg");
    // Twenty copies of one large photo give twenty elements with distinct paths.
    fs::copy_file(photo, photos.back());
  }
  box.Writer(box.dir() + "/dvd.iso");
  const double seconds = TimedJobs(state, kAuthoringDiscDvd, photos, box.dir() + "/work", "job failed");
  if (seconds < 0) return;
  state.counters["job_s"] = seconds;  // target: at most 10
  state.counters["peak_rss_MB"] = PeakRssMB();  // target: at most 200
}
BENCHMARK(BM_TwentyPhotoDvdToImage)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_DataDisc500MB(benchmark::State& state) {
  Sandbox box;
  std::vector<std::string> files;
  // One mebibyte of varied bytes (i * 131 + 7, cut to a char) is written 100 times into each of 5
  // files, 500 MiB in all.
  std::string block(1 << 20, '\0');
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 + 7);
  for (int f = 0; f < 5; ++f) {
    files.push_back(box.dir() + "/file" + std::to_string(f) + ".bin");
    std::ofstream out(files.back(), std::ios::binary);
    for (int m = 0; m < 100; ++m) out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  box.Writer(box.dir() + "/data.iso");
  const double seconds = TimedJobs(state, kAuthoringDiscDataCd, files, box.dir() + "/work", "job failed (a 500 MB disc needs a writer of that size)");
  if (seconds < 0) return;
  // The 500 MiB total is divided by the whole job's time, which includes building the image as
  // well as writing it.
  state.counters["MB_per_s"] = 500 / seconds;  // target: at least 200
}
BENCHMARK(BM_DataDisc500MB)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
