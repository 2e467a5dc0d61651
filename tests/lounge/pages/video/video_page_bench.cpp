// The Video page browsing a folder of 200 SD MPEG-2 clips on the headless
// display, beside the goals (counters goal_*):
// - cold: from opening the folder (thumbnail cache empty) until every clip
//   has its thumbnail, the grid paged through once at the start; total time
//   (goal 2500 ms), the longest the UI thread was busy in one go after the
//   page was shown (goal 16 ms; the opening itself is open_ms) and the growth
//   of the resident memory from the shown page to all 200 thumbnails made
//   (goal 30 MB; the page keeps those near the page shown, the others are in
//   the cache); the longest spell split into the page flips' draws and the
//   filing of the thumbnails the worker hands over. The worker runs at idle
//   priority: on a loaded machine it waits for idle processors and the total
//   grows.
// - warm: one grid page of 12 drawn from the thumbnail cache (goal 30 ms).
// - first visit: the cold visit's memory growth once more, in a process of
//   its own that has drawn no thumbnail yet (what a person's first visit
//   costs; the cold runs above follow one another in one process).
// - entering a folder of 1,000, 5,000 and 20,000 clips from the device list
//   (the helpers that make the pictures already up, as after the device
//   list was shown): the longest the UI thread was busy in one go from the
//   entering until the first page of thumbnails shows, by the wall clock
//   and by the processor time the thread used (goal 16 ms; on a machine
//   busy with other work the wall time holds the waits for a processor;
//   enter_ms is the entering call itself), and when that first page showed
//   (goal 100 ms), with an empty thumbnail cache (cold) and with the
//   pictures in the cache (warm).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "corebridge/core/config.h"
#include "corebridge/core/video_config.h"
#include "lounge/pages/video/video_page.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/string_table.h"
#include "platform/display/display.h"
#include "platform/gdi/objects.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/lounge/shell/fake_shell_frame.h"
#include "tests/support/page_screen.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kClips = 200;
constexpr int kGridCells = 12;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs the waiting messages; the longest single dispatch goes into `longest`.
void Pump(double& longest) { longest = std::max(longest, test_support::PageScreen::PumpTimed()); }

// The processor time this thread has used, in ms: on a machine busy with
// other work a spell's wall time holds the waits for a processor as well.
double ThreadCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The longest spells of the UI thread, by the wall clock and by the
// processor time it used.
struct Spells {
  double wall = 0, cpu = 0;
  template <class Work>
  void Time(Work&& work) {
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    work();
    cpu = std::max(cpu, ThreadCpuMs() - cpuStart);
    wall = std::max(wall, Ms(Clock::now() - start));
  }
  // Runs the waiting messages, each a spell.
  void Pump() {
    plat::MSG m;
    for (int i = 0; i < 10000 && plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE); ++i) {
      Time([&] {
        plat::TranslateMessage(&m);
        plat::DispatchMessage(&m);
      });
    }
  }
};

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The display, the frame window, the skin and a folder of 200 clips (one SD
// clip and hard links to it under 200 names), made once.
class Bench {
 public:
  static Bench& Get() {
    static Bench bench;
    return bench;
  }
  bool ok() const { return ok_; }
  const std::string& folder() const { return folder_; }
  const std::string& cacheRoot() const { return cache_; }

  std::unique_ptr<CVideoPage> NewPage() {
    auto page = std::make_unique<CVideoPage>(frame_);
    page->AttachWindow(screen_.window);
    page->Create();
    page->SetThumbnailCache(CVideoThumbnailCache(cache_));
    screen_.Route(page.get());
    return page;
  }
  void DropPage(std::unique_ptr<CVideoPage>& page) {
    screen_.Unroute();
    page.reset();
    if (config_->m_pVideo) {
      for (plat::HBITMAP& b : config_->m_pVideo->m_videoThumbnails)
        if (b) plat::DeleteObject(b);
      config_->m_pVideo->m_videoThumbnails.clear();
    }
  }
  CVideoConfig& Video() { return *config_->m_pVideo; }
  // A folder of `clips` clips (hard links to the SD clip), made once.
  std::string BigFolder(int clips) {
    const std::string folder = root_ + "/Clips " + std::to_string(clips);
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return folder;
    fs::create_directories(folder, ec);
    for (int i = 0; i < clips && !ec; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/clip%05d.mpg", i);
      fs::create_hard_link(folder_ + "/clip000.mpg", folder + name, ec);
    }
    return ec ? std::string() : folder;
  }
  // Opens the folder and waits for its listing (made on the lister's thread).
  void OpenFolder(CVideoPage& page) {
    EnterFolder(page, folder_);
    double busy = 0;
    const auto start = Clock::now();
    while (page.ListingPending() && Clock::now() - start < std::chrono::seconds(60)) Pump(busy);
  }
  // Opens the folder as a person does, from the device list.
  void EnterFolder(CVideoPage& page, const std::string& folder) {
    Video().m_strOpenFolderPath = folder;
    Video().m_bOpenFolderPending = 1;
    Video().m_nView = VIDEO_VIEW_FOLDER;
    page.ShowStatePage();
  }
  int Filed() {
    int n = 0;
    for (plat::HBITMAP b : Video().m_videoThumbnails) n += b != nullptr;
    return n;
  }
  // The first grid page's pictures are all filed.
  bool FirstPageFiled() {
    const auto& t = Video().m_videoThumbnails;
    if (t.size() < static_cast<std::size_t>(kGridCells)) return false;
    return std::all_of(t.begin(), t.begin() + kGridCells, [](plat::HBITMAP b) { return b != nullptr; });
  }
  // Every clip's thumbnail made and filed (the page keeps only those near
  // the page shown; the others went to the cache).
  static bool AllMade(CVideoPage& page) {
    CVideoThumbnailWorker* worker = page.Worker();
    return worker && worker->ExtractionCount() >= kClips && worker->QueueSize() == 0;
  }

 private:
  Bench() {
    char pattern[] = "/tmp/mrv-video-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return;
    root_ = pattern;
    folder_ = root_ + "/My Videos";
    cache_ = root_ + "/cache";
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (std::system((std::string(MARIVEL_VIDEO_CLIPS_SCRIPT) + " " + MARIVEL_VIDEO_CLIPS_DIR).c_str()) != 0) return;
    const std::string first = folder_ + "/clip000.mpg";
    if (!fs::copy_file(std::string(MARIVEL_VIDEO_CLIPS_DIR) + "/sd.mpg", first, ec)) return;
    for (int i = 1; i < kClips; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/clip%03d.mpg", i);
      fs::create_hard_link(first, folder_ + name, ec);
      if (ec) return;
    }
    std::string error;
    if (!screen_.Start(&error, plat::SIZE{1920, 1080})) return;
    config_ = std::make_unique<CConfig>();
    config_->m_nActiveModule = MODULE_VIDEO;
    frame_.window = screen_.window;
    frame_.config = config_.get();
    frame_.actionResult = 1;
    ok_ = screen_.window != nullptr;
  }
  ~Bench() {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }

  bool ok_ = false;
  std::string root_, folder_, cache_;
  test_support::PageScreen screen_;  // never stopped: it serves every run
  std::unique_ptr<CConfig> config_;
  pages::FakeShellFrame frame_;
};

void BM_ColdFolderOf200(benchmark::State& state) {
  Bench& b = Bench::Get();
  if (!b.ok()) {
    state.SkipWithError("no bench setup");
    return;
  }
  double total = 0, open = 0, longest = 0, growth = 0, pageDraw = 0, filing = 0;
  for (auto _ : state) {
    std::error_code ec;
    fs::remove_all(b.cacheRoot(), ec);
    auto page = b.NewPage();
    double busy = 0;
    const auto start = Clock::now();
    auto timed = [&](auto&& work) {
      const auto t = Clock::now();
      work();
      busy = std::max(busy, Ms(Clock::now() - t));
    };
    // Opening the folder loads the page (its pictures, the back buffer) and
    // lists the 200 files: counted apart from the browsing.
    b.OpenFolder(*page);
    open += Ms(Clock::now() - start);
    const double rssBefore = ResidentMb();
    // The user pages through the grid once: each page is drawn whole.
    for (int top = 0; top < kClips; top += kGridCells) {
      timed([&] {
        page->SetListTop(0, top);
        page->Redraw(1);
      });
      Pump(busy);
    }
    pageDraw = std::max(pageDraw, busy);
    // Then only the thumbnails arrive and are filed.
    double filingBusy = 0;
    while (!Bench::AllMade(*page) && Clock::now() - start < std::chrono::seconds(60)) {
      Pump(filingBusy);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    filing = std::max(filing, filingBusy);
    busy = std::max(busy, filingBusy);
    const double elapsed = Ms(Clock::now() - start);
    if (!Bench::AllMade(*page)) {
      state.SkipWithError("not every thumbnail was made");
      b.DropPage(page);
      break;
    }
    state.SetIterationTime(elapsed / 1000.0);
    total += elapsed;
    longest = std::max(longest, busy);
    growth = std::max(growth, ResidentMb() - rssBefore);
    b.DropPage(page);
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["total_ms"] = total / n;
  state.counters["open_ms"] = open / n;
  state.counters["goal_total_ms"] = 2500;
  state.counters["max_ui_busy_ms"] = longest;
  state.counters["goal_ui_busy_ms"] = 16;
  // Where the longest spell was: drawing a whole grid page as the user pages,
  // or filing the thumbnails as the worker hands them over.
  state.counters["max_page_draw_ms"] = pageDraw;
  state.counters["max_filing_ms"] = filing;
  state.counters["rss_growth_mb"] = growth;
  state.counters["goal_rss_growth_mb"] = 30;
}

void BM_WarmGridOf12(benchmark::State& state) {
  Bench& b = Bench::Get();
  if (!b.ok()) {
    state.SkipWithError("no bench setup");
    return;
  }
  // Fill the cache once.
  {
    auto page = b.NewPage();
    double busy = 0;
    b.OpenFolder(*page);
    for (int top = 0; top < kClips; top += kGridCells) {
      page->SetListTop(0, top);
      page->Redraw(1);
      Pump(busy);
    }
    const auto start = Clock::now();
    while (!Bench::AllMade(*page) && Clock::now() - start < std::chrono::seconds(60)) Pump(busy);
    b.DropPage(page);
  }
  auto page = b.NewPage();
  b.OpenFolder(*page);
  double busy = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (plat::HBITMAP& t : b.Video().m_videoThumbnails) {
      if (t) plat::DeleteObject(t);
      t = nullptr;
    }
    page->SetListTop(0, 0);
    state.ResumeTiming();
    page->Redraw(1);
    Pump(busy);
  }
  if (b.Filed() < kGridCells) state.SkipWithError("the page was not drawn from the cache");
  if (page->Worker() && page->Worker()->ExtractionCount() > 0) state.SkipWithError("the warm page extracted");
  state.counters["goal_ms"] = 30;
  b.DropPage(page);
}

// The cold visit of BM_ColdFolderOf200 once, in this process: the resident
// memory's growth from the shown page to every thumbnail made.
double FirstVisitGrowth() {
  Bench& b = Bench::Get();
  if (!b.ok()) return -1;
  auto page = b.NewPage();
  b.OpenFolder(*page);
  const double before = ResidentMb();
  double busy = 0;
  for (int top = 0; top < kClips; top += kGridCells) {
    page->SetListTop(0, top);
    page->Redraw(1);
    Pump(busy);
  }
  const auto start = Clock::now();
  while (!Bench::AllMade(*page) && Clock::now() - start < std::chrono::seconds(120)) {
    Pump(busy);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  if (!Bench::AllMade(*page)) return -1;
  const double growth = ResidentMb() - before;
  b.DropPage(page);
  return growth;
}

// Set in the process BM_FirstVisitOf200 starts: where the figure goes.
constexpr const char* kFirstVisitOut = "MARIVEL_BENCH_FIRST_VISIT_OUT";

void BM_FirstVisitOf200(benchmark::State& state) {
  if (const char* out = std::getenv(kFirstVisitOut)) {
    // The fresh process: one visit, its figure written for the parent.
    for (auto _ : state) std::ofstream(out) << FirstVisitGrowth() << "\n";
    return;
  }
  double growth = -1;
  for (auto _ : state) {
    char pattern[] = "/tmp/mrv-video-first-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0) break;
    ::close(fd);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kFirstVisitOut) + "=" + pattern);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--benchmark_filter=^BM_FirstVisitOf200/";
    char* argv[] = {self.data(), filter.data(), nullptr};
    // Its own report is not wanted among these.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = 0;
    if (::posix_spawn(&pid, self.c_str(), &quiet, nullptr, argv, envp.data()) == 0) {
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::ifstream(pattern) >> growth;
    ::unlink(pattern);
  }
  if (growth < 0) {
    state.SkipWithError("the fresh process measured nothing");
    return;
  }
  state.counters["first_visit_rss_growth_mb"] = growth;
  state.counters["goal_rss_growth_mb"] = 30;
}

// Entering a folder of `clips` clips from the device list, with the cache
// empty (cold, range 1 = 0) or holding every first-page picture (warm, 1).
// The page was shown before, as it is when a person comes from the devices:
// the helper programs that make the pictures have started.
void BM_EnterFolder(benchmark::State& state) {
  Bench& b = Bench::Get();
  const int clips = static_cast<int>(state.range(0));
  const bool warm = state.range(1) != 0;
  const std::string folder = b.ok() ? b.BigFolder(clips) : std::string();
  if (folder.empty()) {
    state.SkipWithError("no bench setup");
    return;
  }
  std::error_code ec;
  fs::remove_all(b.cacheRoot(), ec);
  auto page = b.NewPage();
  // The first page made once: the helpers are up, and (warm) its pictures
  // are in the cache.
  {
    double busy = 0;
    b.EnterFolder(*page, folder);
    const auto start = Clock::now();
    while (!b.FirstPageFiled() && Clock::now() - start < std::chrono::seconds(60)) Pump(busy);
  }
  double enter = 0, longest = 0, longestCpu = 0, firstPage = 0;
  for (auto _ : state) {
    if (!warm) fs::remove_all(b.cacheRoot(), ec);
    // Back to the devices: the pictures of the folder go with its listing.
    b.Video().m_nView = VIDEO_VIEW_DEVICES;
    page->ShowStatePage();
    double idle = 0;
    Pump(idle);
    Spells spells;
    const auto start = Clock::now();
    spells.Time([&] { b.EnterFolder(*page, folder); });
    const double opened = Ms(Clock::now() - start);
    while (!b.FirstPageFiled() && Clock::now() - start < std::chrono::seconds(60)) {
      spells.Pump();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double shown = Ms(Clock::now() - start);
    if (!b.FirstPageFiled()) {
      state.SkipWithError("the first page's thumbnails were not made");
      break;
    }
    state.SetIterationTime(shown / 1000.0);
    enter += opened;
    firstPage += shown;
    longest = std::max(longest, spells.wall);
    longestCpu = std::max(longestCpu, spells.cpu);
  }
  b.DropPage(page);
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["enter_ms"] = enter / n;
  state.counters["max_ui_busy_ms"] = longest;
  state.counters["max_ui_busy_cpu_ms"] = longestCpu;
  state.counters["goal_ui_busy_ms"] = 16;
  state.counters["first_page_ms"] = firstPage / n;
  state.counters["goal_first_page_ms"] = 100;
}

}  // namespace

// Registered first: when it runs first, the process that starts it has not
// made a thumbnail either.
BENCHMARK(BM_FirstVisitOf200)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdFolderOf200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WarmGridOf12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterFolder)
    ->ArgNames({"clips", "warm"})
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
