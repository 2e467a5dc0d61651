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
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <string>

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
  void OpenFolder(CVideoPage& page) {
    Video().m_strOpenFolderPath = folder_;
    Video().m_bOpenFolderPending = 1;
    Video().m_nView = VIDEO_VIEW_FOLDER;
    page.ShowStatePage();
  }
  int Filed() {
    int n = 0;
    for (plat::HBITMAP b : Video().m_videoThumbnails) n += b != nullptr;
    return n;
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

}  // namespace

BENCHMARK(BM_ColdFolderOf200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WarmGridOf12)->Unit(benchmark::kMillisecond);
