// Figures of the lounge program of this build, measured from outside on the
// headless display, each run in a fresh sandbox:
//  - ColdStartToHomeFrame: from starting the process to the moment the first
//    home-page frame is composed (the script's first step takes a picture;
//    the picture's first temporary file is created right after the compose,
//    before the PNG is encoded). Counters: the time until the picture is written
//    and until the program has ended.
//  - HomePageIdle: the resident memory once the home page is up (goal 45 MB
//    at 1920x1080), the shared libraries mapped when its picture is written
//    (goal 60; those of FFmpeg, GStreamer, SANE, libgphoto2 and TagLib apart,
//    goal 0), and the CPU time (all threads) and wake-ups (main thread) in ten
//    idle seconds on it.
//  - HomePageIdleOnX: the same memory and library figures for the program
//    on an X server (Xvfb at 1920x1080, started by the benchmark; skipped
//    without it): the resident memory 5 s after the home page is composed
//    and the shared libraries mapped when it is (SDL and X's own included).
//  - RadioEntryRightAfterHomeFrame: as RadioEntryToMainPageFrame below, with
//    Return pressed as soon as the home page is pictured.
//  - ModuleEntryToFirstFrame/<module>: the same span for the other modules'
//    home tiles, the entered picture checked to differ from the home page in
//    more than a third of its pixels (goal 120 ms, with the load average).
//  - RadioEntryToMainPageFrame: from "Radio Entry" (Return on its home tile)
//    to the first frame of the Radio main page, on the virtual radio of the
//    Radio visit at 1280x720 (goal: 120 ms). The script pictures the home
//    page, presses Return and pictures the screen; the time from the first
//    picture written to the second one composed, less the same span with a
//    10 ms wait in place of the key (the script's own pauses), is the figure.
//    GStreamer keeps its plugin registry in one file for all the runs, made
//    by a first run that is not measured, as a user's cache holds it: a
//    fresh home would have every run scan the plugins first.
//    Return comes 1.5 s after the start, when GStreamer's start (begun on a
//    worker once the home page is up) is over, as for a user; the engines
//    are built with the benchmark so the measured program is whole.
// Both at 1280x720 and at the 1920x1080 the skin is laid out for.
// Run it on an optimised build with the tests configured in, e.g.
// `cmake -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo && ninja -C build lounge_bench`
// then `build/benchmarks/lounge_bench`.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/lounge/app/lounge_sandbox.h"
#include "tests/lounge/app/visit_radio.h"
#include "tests/support/temp_environment.h"

namespace {

using Clock = std::chrono::steady_clock;
using app_test::ChildProcess;
using app_test::LoungeSandbox;

// The headless screen of the benchmark's two arguments, width and height.
std::string ScreenOption(const benchmark::State& state) {
  return "--headless=" + std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits up to `limitMs` for a file called `name` to be created in or moved
// into the folder `watch` reports on; the time it happened, if it did.
std::optional<Clock::time_point> AwaitFile(int watch, const std::string& name, int limitMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  alignas(inotify_event) char buffer[4096];
  while (Clock::now() < end) {
    pollfd p{watch, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (::poll(&p, 1, static_cast<int>(std::max<long long>(left, 1))) <= 0) continue;
    const ssize_t n = ::read(watch, buffer, sizeof buffer);
    const auto when = Clock::now();
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && name == event->name) return when;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return std::nullopt;
}

// An inotify descriptor reporting the `events` (by default files created in
// or moved into) of `folder`; -1 when it cannot be made.
int WatchCreations(const std::string& folder, std::uint32_t events = IN_CREATE | IN_MOVED_TO) {
  const int watch = ::inotify_init1(IN_CLOEXEC);
  if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), events) < 0) {
    if (watch >= 0) ::close(watch);
    return -1;
  }
  return watch;
}

// The file whose creation marks a picture's compose: the script writes the
// picture under "<name>.part", whose PNG writer opens "<name>.part.tmp"
// right after the screen is composed.
std::string ComposedMark(const std::string& name) { return name + ".part.tmp"; }

struct ProcessFigures {
  double rssMb = 0, peakMb = 0;
  long voluntarySwitches = 0, involuntarySwitches = 0;
};

ProcessFigures ReadStatus(pid_t pid) {
  ProcessFigures out;
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long value = 0;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    fields >> key >> value;
    if (key == "VmRSS:") out.rssMb = static_cast<double>(value) / 1024.0;
    if (key == "VmHWM:") out.peakMb = static_cast<double>(value) / 1024.0;
    if (key == "voluntary_ctxt_switches:") out.voluntarySwitches = value;
    if (key == "nonvoluntary_ctxt_switches:") out.involuntarySwitches = value;
  }
  return out;
}

// User plus system CPU time of the process so far, in milliseconds.
double CpuMs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command name (which may hold spaces) start after ')'.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void ColdStartToHomeFrame(benchmark::State& state) {
  double pictureMs = 0, exitMs = 0;
  for (auto _ : state) {
    LoungeSandbox sandbox(LOUNGE_PROGRAM, MARIVEL_TEST_BIN_DIR);
    const int watch = sandbox.ok() ? WatchCreations(sandbox.dir(), IN_CREATE | IN_MOVED_TO) : -1;
    if (watch < 0) {
      state.SkipWithError("cannot prepare the sandbox");
      break;
    }
    const std::string script = sandbox.WriteScript("shot " + sandbox.dir() + "/home.png\nclose\n");

    const auto start = Clock::now();
    ChildProcess lounge = sandbox.Lounge({ScreenOption(state), "--script", script});
    const auto composed = AwaitFile(watch, ComposedMark("home.png"), 30'000);
    const auto written = AwaitFile(watch, "home.png", 30'000);
    const int status = lounge.Wait(30'000);
    const double total = MsSince(start);
    ::close(watch);
    if (!composed || !written || status != 0) {
      state.SkipWithError("the program did not picture its home page and end");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(*composed - start).count());
    pictureMs += std::chrono::duration<double, std::milli>(*written - start).count();
    exitMs += total;
  }
  const double runs = static_cast<double>(state.iterations());
  if (runs > 0) {
    state.counters["picture_written_ms"] = pictureMs / runs;
    state.counters["ended_ms"] = exitMs / runs;
  }
}
BENCHMARK(ColdStartToHomeFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The shared libraries a process has mapped: how many, and how many of them
// belong to the media and device libraries that only some modules need
// (FFmpeg, GStreamer, SANE, libgphoto2, TagLib).
struct MappedLibraries {
  int all = 0, moduleOnly = 0;
};
MappedLibraries ReadMappedLibraries(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> files;
  std::string line;
  while (std::getline(in, line)) {
    const auto slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    const std::string name = path.substr(path.rfind('/') + 1);
    if (name.find(".so") != std::string::npos) files.insert(path);
  }
  MappedLibraries out;
  for (const std::string& path : files) {
    ++out.all;
    const std::string name = path.substr(path.rfind('/') + 1);
    for (const char* prefix : {"libav", "libsw", "libpostproc", "libgst", "libsane", "libgphoto2", "libtag"})
      if (name.rfind(prefix, 0) == 0) {
        ++out.moduleOnly;
        break;
      }
  }
  return out;
}

void HomePageIdle(benchmark::State& state) {
  constexpr int kIdleMs = 10'000;
  for (auto _ : state) {
    LoungeSandbox sandbox(LOUNGE_PROGRAM, MARIVEL_TEST_BIN_DIR);
    const int watch = sandbox.ok() ? WatchCreations(sandbox.dir(), IN_MOVED_TO) : -1;
    if (watch < 0) {
      state.SkipWithError("cannot prepare the sandbox");
      break;
    }
    // The program idles on the home page well beyond the measured span.
    const std::string script = sandbox.WriteScript("shot " + sandbox.dir() + "/home.png\nwait " +
                                                   std::to_string(kIdleMs + 3000) + "\nclose\n");
    ChildProcess lounge = sandbox.Lounge({ScreenOption(state), "--script", script});
    const bool shown = AwaitFile(watch, "home.png", 30'000).has_value();
    ::close(watch);
    if (!shown) {
      state.SkipWithError("the program did not picture its home page");
      break;
    }
    const MappedLibraries atHome = ReadMappedLibraries(lounge.Pid());
    state.counters["shared_libs_at_home"] = atHome.all;
    state.counters["goal_shared_libs"] = 60;
    state.counters["module_only_libs_at_home"] = atHome.moduleOnly;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const ProcessFigures before = ReadStatus(lounge.Pid());
    const double cpuBefore = CpuMs(lounge.Pid());
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMs));
    const double idleMs = MsSince(start);
    const double cpuAfter = CpuMs(lounge.Pid());
    const ProcessFigures after = ReadStatus(lounge.Pid());
    state.SetIterationTime(idleMs / 1000.0);
    state.counters["rss_MB"] = before.rssMb;
    state.counters["goal_rss_MB"] = 45;
    state.counters["peak_rss_MB"] = after.peakMb;
    state.counters["idle_cpu_ms_per_10s"] = (cpuAfter - cpuBefore) * 10'000.0 / idleMs;
    state.counters["main_thread_wakeups_per_10s"] =
        static_cast<double>(after.voluntarySwitches - before.voluntarySwitches + after.involuntarySwitches -
                            before.involuntarySwitches) *
        10'000.0 / idleMs;
    if (lounge.Wait(30'000) != 0) state.SkipWithError("the program did not end cleanly");
  }
}
BENCHMARK(HomePageIdle)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// An X server of its own on a free display number, ended with the run.
class XServer {
 public:
  static constexpr const char* kProgram = "/usr/bin/Xvfb";
  explicit XServer(const std::string& screen) {
    std::error_code ec;
    if (!std::filesystem::exists(kProgram, ec)) return;
    int number = 90 + static_cast<int>(::getpid() % 100);
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number), ec) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock", ec))
      ++number;
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    server_.emplace(std::vector<std::string>{kProgram, ":" + std::to_string(number), "-screen", "0", screen,
                                            "-nolisten", "tcp"});
    for (int i = 0; i < 200 && server_->Running(); ++i) {
      if (std::filesystem::exists(socket, ec)) {
        display_ = ":" + std::to_string(number);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  ~XServer() {
    if (server_ && server_->Running()) {
      ::kill(server_->Pid(), SIGTERM);
      server_->Wait(10'000);
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  // ":N", empty when the server did not start.
  const std::string& display() const { return display_; }

 private:
  std::optional<ChildProcess> server_;
  std::string display_;
};

void HomePageIdleOnX(benchmark::State& state) {
  const std::string screen = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)) + "x24";
  for (auto _ : state) {
    XServer x(screen);
    if (x.display().empty()) {
      state.SkipWithError("no X server (Xvfb) to run on");
      break;
    }
    LoungeSandbox sandbox(LOUNGE_PROGRAM, MARIVEL_TEST_BIN_DIR);
    const int watch = sandbox.ok() ? WatchCreations(sandbox.dir(), IN_CREATE) : -1;
    if (watch < 0) {
      state.SkipWithError("cannot prepare the sandbox");
      break;
    }
    const std::string script = sandbox.WriteScript("mark " + sandbox.dir() + "/home.mark\nwait 8000\nclose\n");
    const auto start = Clock::now();
    ChildProcess lounge = sandbox.Lounge({"--script", script}, {"DISPLAY=" + x.display()});
    const auto shown = AwaitFile(watch, "home.mark", 30'000);
    ::close(watch);
    if (!shown) {
      state.SkipWithError("the program did not show its home page on X");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(*shown - start).count());
    const MappedLibraries atHome = ReadMappedLibraries(lounge.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const ProcessFigures after = ReadStatus(lounge.Pid());
    state.counters["rss_MB_5s_after_home"] = after.rssMb;
    state.counters["goal_rss_MB"] = 45;
    state.counters["peak_rss_MB"] = after.peakMb;
    state.counters["shared_libs_at_home"] = atHome.all;
    state.counters["module_only_libs_at_home"] = atHome.moduleOnly;
    if (lounge.Wait(30'000) != 0) state.SkipWithError("the program did not end cleanly");
  }
}
BENCHMARK(HomePageIdleOnX)->Args({1920, 1080})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Whether the picture `entered` shows the module's page (`home` beside it).
using EntryShown = std::function<bool(const plat::Surface& home, const plat::Surface& entered)>;

// The span from the picture `first` written to the picture `second`
// composed, in a run of `steps` (a script whose pictures are named there) on
// the virtual radio. A run without a span says in `why` which step failed.
std::optional<double> PictureSpanMs(const std::string& steps, const std::string& first, const std::string& second,
                                    std::string* why = nullptr) {
  LoungeSandbox sandbox(LOUNGE_PROGRAM, MARIVEL_TEST_BIN_DIR);
  if (!sandbox.ok()) return std::nullopt;
  app_test::DeclareVisitRadio(sandbox.dir() + "/registry/machine.reg");
  const int watch = WatchCreations(sandbox.dir());
  if (watch < 0) return std::nullopt;
  std::string script = steps;
  for (const std::string& name : {first, second}) {
    const std::string at = "shot " + name + "\n";
    script.replace(script.find(at), at.size(), "shot " + sandbox.dir() + "/" + name + "\n");
  }
  ChildProcess lounge = sandbox.Lounge({"--headless=1280x720", "--script", sandbox.WriteScript(script)},
                                       {"MARIVEL_MIXER=memory", "GST_REGISTRY=" MARIVEL_TEST_BIN_DIR "/../bench-gst-registry.bin"});
  const auto written = AwaitFile(watch, first, 60'000);
  const auto composed = written ? AwaitFile(watch, ComposedMark(second), 30'000) : std::nullopt;
  const int status = lounge.Wait(60'000);
  ::close(watch);
  if (!written || !composed || status != 0) {
    if (why) {
      *why = !written    ? "the first picture was not written"
             : !composed ? "the second picture was not composed"
                         : "the program ended with status " + std::to_string(status);
    }
    return std::nullopt;
  }
  return std::chrono::duration<double, std::milli>(*composed - *written).count();
}

// Whether the picture shows the Radio main page (1280x720): the saved
// frequency's light blue text in the frequency display, and the empty
// station list dark where the home page shows its big module icon.
bool ShowsRadioMainPage(const plat::Surface& s) {
  int blue = 0, lit = 0;
  for (int y = 160; y < 208; ++y)
    for (int x = 640; x < 1200; ++x) blue += (s.pixel(x, y) & 0xFF) > 200;
  for (int y = 170; y < 430; ++y)
    for (int x = 80; x < 340; ++x) {
      const std::uint32_t p = s.pixel(x, y);
      lit += std::max({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF}) > 100;
    }
  return blue > 500 && lit < 500;
}

// The machine's load over the last minute, printed beside each entry's
// figures (the goal is for a busy machine).
double LoadAverage() {
  double load[1] = {0};
  return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Whether more than a third of the picture changed: a module's page in
// place of the home page.
bool MostlyChanged(const plat::Surface& home, const plat::Surface& now) {
  if (home.width() != now.width() || home.height() != now.height()) return true;
  long changed = 0;
  for (int y = 0; y < now.height(); y += 2)
    for (int x = 0; x < now.width(); x += 2) changed += (home.pixel(x, y) ^ now.pixel(x, y)) & 0x00FFFFFFu ? 1 : 0;
  return changed * 4 * 3 > static_cast<long>(now.width()) * now.height();
}

// The span from the home picture written to the first composed picture that
// shows the module's page, in a run of `steps` on the virtual radio: the
// script's "check entered.png" step pictures the screen again each time the
// picture is taken away, so a frame still showing the home page (the page
// is drawn by a message after the key's) is looked past, not taken for the
// entry.
std::optional<double> EntrySpanMs(const std::string& steps, const EntryShown& shows, std::string& why) {
  LoungeSandbox sandbox(LOUNGE_PROGRAM, MARIVEL_TEST_BIN_DIR);
  if (!sandbox.ok()) return std::nullopt;
  app_test::DeclareVisitRadio(sandbox.dir() + "/registry/machine.reg");
  const int watch = WatchCreations(sandbox.dir());
  if (watch < 0) return std::nullopt;
  const std::string home = sandbox.dir() + "/home.png";
  const std::string entered = sandbox.dir() + "/entered.png";
  std::string script = steps;
  script.replace(script.find("shot home.png\n"), 14, "shot " + home + "\n");
  script.replace(script.find("check entered.png\n"), 18, "check " + entered + "\n");
  ChildProcess lounge = sandbox.Lounge({"--headless=1280x720", "--script", sandbox.WriteScript(script)},
                                       {"MARIVEL_MIXER=memory", "GST_REGISTRY=" MARIVEL_TEST_BIN_DIR "/../bench-gst-registry.bin"});
  std::optional<double> span;
  const auto written = AwaitFile(watch, "home.png", 60'000);
  const auto homePicture = written ? LoungeSandbox::ReadPng(home) : std::nullopt;
  why = homePicture ? "the module's page never showed" : "the home page was not pictured";
  for (int picture = 0; homePicture && picture < 200; ++picture) {
    const auto composed = AwaitFile(watch, ComposedMark("entered.png"), 30'000);
    if (!composed || !AwaitFile(watch, "entered.png", 30'000)) {
      why = "the program stopped picturing the screen";
      break;
    }
    const auto now = LoungeSandbox::ReadPng(entered);
    if (now && shows(*homePicture, *now)) {
      span = std::chrono::duration<double, std::milli>(*composed - *written).count();
      test_support::WriteFile(entered + ".ok", "");
      break;
    }
    std::filesystem::remove(entered);  // not yet: the next frame
  }
  // A run that never showed the page is answered too, so that it ends.
  if (!span) test_support::WriteFile(entered + ".ok", "");
  const int status = lounge.Wait(60'000);
  ::close(watch);
  if (status != 0) {
    why = "the program ended with status " + std::to_string(status);
    return std::nullopt;
  }
  return span;
}

// Times Return on a home tile to the module's first frame that shows its
// page, after the script's `head` has put the focus on the tile and
// pictured the home page; the script's own pauses are measured on a run
// that takes the second picture without the key and are taken off. `shows`
// tells whether a picture is the module's page (the home picture beside it).
void TimeEntry(benchmark::State& state, const std::string& head, const EntryShown& shows) {
  const std::string entry = head + "key Return\ncheck entered.png\nwait 500\nclose\n";
  const std::string still = head + "wait 10\nshot again.png\nclose\n";
  PictureSpanMs(still, "home.png", "again.png");  // makes the plugin registry
  double baselineMs = 0;
  std::vector<double> spans;
  for (auto _ : state) {
    std::string why;
    const auto span = EntrySpanMs(entry, shows, why);
    if (!span) {
      state.SkipWithError(why.c_str());
      break;
    }
    const auto baseline = PictureSpanMs(still, "home.png", "again.png", &why);
    if (!baseline) {
      state.SkipWithError(("the run without the key failed: " + why).c_str());
      break;
    }
    spans.push_back(std::max(*span - *baseline, 0.0));
    state.SetIterationTime(spans.back() / 1000.0);
    baselineMs += *baseline;
  }
  if (state.iterations() > 0) state.counters["script_pauses_ms"] = baselineMs / static_cast<double>(state.iterations());
  state.counters["goal_ms"] = 120;
  state.counters["load_average"] = LoadAverage();
  // On a shared machine one slow run moves the mean: the median and the
  // spread of the runs show beside it.
  if (!spans.empty()) {
    std::sort(spans.begin(), spans.end());
    const std::size_t n = spans.size();
    state.counters["median_ms"] = n % 2 ? spans[n / 2] : (spans[n / 2 - 1] + spans[n / 2]) / 2;
    state.counters["min_ms"] = spans.front();
    state.counters["max_ms"] = spans.back();
  }
}

void TimeRadioEntry(benchmark::State& state, const std::string& head) {
  TimeEntry(state, head, [](const plat::Surface&, const plat::Surface& entered) { return ShowsRadioMainPage(entered); });
}

void RadioEntryToMainPageFrame(benchmark::State& state) {
  TimeRadioEntry(state, "wait 1000\nkey Down\nwait 500\nshot home.png\n");
}
BENCHMARK(RadioEntryToMainPageFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same entry with Return pressed as soon as the home page is up, while
// GStreamer's start on its worker may still run: the page must not wait
// for it.
void RadioEntryRightAfterHomeFrame(benchmark::State& state) {
  TimeRadioEntry(state, "key Down\nshot home.png\n");
  state.counters["goal_ms"] = 120;
}
BENCHMARK(RadioEntryRightAfterHomeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Every other module's entry the same way, from its home tile (the focus
// starts on Movie; Music to TV lie to its right, Radio to Help below).
void ModuleEntryToFirstFrame(benchmark::State& state, const std::string& keys) {
  TimeEntry(state, "wait 1000\n" + keys + "wait 500\nshot home.png\n", MostlyChanged);
}
BENCHMARK_CAPTURE(ModuleEntryToFirstFrame, Movie, std::string())
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(ModuleEntryToFirstFrame, Music, std::string("key Right\n"))
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(ModuleEntryToFirstFrame, Photo, std::string("key Right\nkey Right\n"))
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(ModuleEntryToFirstFrame, Video, std::string("key Right\nkey Right\nkey Right\n"))
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(ModuleEntryToFirstFrame, TV, std::string("key Right\nkey Right\nkey Right\nkey Right\n"))
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(ModuleEntryToFirstFrame, Burning, std::string("key Down\nkey Right\n"))
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(ModuleEntryToFirstFrame, Setting, std::string("key Down\nkey Right\nkey Right\nkey Right\n"))
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
