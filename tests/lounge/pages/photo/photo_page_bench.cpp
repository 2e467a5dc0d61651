// Figures of the Photo page with the real system core and picture component
// on the headless display (1280x720):
//  - EnterBrowser200: the browser opened on a folder of 200 photos and its
//    first frame drawn, thumbnails asked for but not made (goal 60 ms).
//  - FocusMove: a focus move on a browser page whose thumbnails are made,
//    drawn to the screen (goal 5 ms).
//  - TwelveThumbnails12MP: the 12 visible thumbnails made from 12-megapixel
//    JPEGs, beside 12 x "djpeg -scale 1/8" of one (goal ratio 1.2).
//  - Browse200Rss: the resident memory added by browsing all 200 photos'
//    thumbnails, beside 200 thumbnail bitmaps + 15 MB.
//  - EnterLargeFolder/N: a folder of N photos (1,000, 5,000, 20,000) opened
//    from the drive selector through the Photo controller: the longest
//    spell the page's thread is busy at once, the entry's own call or one
//    message it handles (goal 16 ms, one frame), on the clock and in the
//    thread's own time (which a loaded machine does not stretch), and the
//    time until the first page of thumbnails is drawn (goal 100 ms).
// Run on an optimised build: `build-rel/benchmarks/photo_page_bench`.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "lounge/skin/page_element_index.h"
#include "lounge/skin/skin_bitmaps.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "tests/engines/picture/picture_bench_support.h"
#include "tests/lounge/pages/photo/photo_system_env.h"

namespace {

using photo_page_env::Env;
using photo_page_env::Pump;
namespace fs = std::filesystem;

// A folder of `count` copies of one picture.
std::string CopiesOf(const Env& env, const std::string& name, const std::string& picture, int count) {
  const std::string folder = env.dir + "/" + name;
  fs::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "/p%03d.jpg", i);
    fs::copy_file(picture, folder + file, fs::copy_options::overwrite_existing);
  }
  return folder;
}

std::string SmallPhoto(const Env& env) {
  const std::string path = env.dir + "/small.jpg";
  photo_page_env::WriteJpeg(path, 0xFF3080C0u, 1024, 768);
  return path;
}

// The thumbnail messages waiting in the queue are dropped.
void DropThumbnailRequests() {
  plat::MSG m;
  while (plat::PeekMessage(&m, nullptr, kPhotoDrawArchiveItem, kPhotoDrawHighlightItem, plat::PM_REMOVE)) {
  }
}

double RssMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

void EnterBrowser200(benchmark::State& state) {
  Env env;
  if (!env.ok) return state.SkipWithError(env.error.c_str());
  const std::string folder = CopiesOf(env, "two-hundred", SmallPhoto(env), 200);
  std::vector<double> runs;
  for (auto _ : state) {
    env.page->ShowPage("Photo\\PhotoDriveSelector");
    runs.push_back(TimeMs([&] { env.OpenBrowser(folder); }));
    DropThumbnailRequests();
  }
  state.counters["ms"] = MeanMs(runs);
  state.counters["goal_ms"] = 60;
}
BENCHMARK(EnterBrowser200)->Unit(benchmark::kMillisecond)->Iterations(10);

void FocusMove(benchmark::State& state) {
  Env env;
  if (!env.ok) return state.SkipWithError(env.error.c_str());
  const std::string folder = CopiesOf(env, "twelve", SmallPhoto(env), 12);
  env.OpenBrowser(folder);
  Pump();
  int list = -1;
  env.page->Layout()->FindList("Photo Thumbnail Browser", list);
  env.page->SetFocus(list, env.page->EntryOf(list, ENTRY_ITEM, 1));
  std::vector<double> runs;
  bool right = true;
  for (auto _ : state) {
    runs.push_back(TimeMs([&] { env.page->OnKeyDown(right ? plat::VK_RIGHT : plat::VK_LEFT, 1, 0); }));
    right = !right;
    Pump();
  }
  state.counters["ms"] = MeanMs(runs);
  state.counters["goal_ms"] = 5;
}
BENCHMARK(FocusMove)->Unit(benchmark::kMillisecond)->Iterations(40);

void TwelveThumbnails12MP(benchmark::State& state) {
  if (PhotoDir().empty()) return state.SkipWithError("no benchmark photo");
  Env env;
  if (!env.ok) return state.SkipWithError(env.error.c_str());
  const std::string folder = CopiesOf(env, "large", Photo(), 12);
  std::vector<double> runs;
  for (auto _ : state) {
    env.page->ShowPage("Photo\\PhotoDriveSelector");
    env.OpenBrowser(folder);
    runs.push_back(TimeMs([] { Pump(); }));
  }
  const double tool = ToolMs({"djpeg", "-scale", "1/8", Photo()});
  state.counters["ms"] = MeanMs(runs);
  state.counters["djpeg_eighth_ms"] = tool;
  state.counters["ratio_to_12_djpeg"] = MeanMs(runs) / (12 * tool);
  state.counters["goal_ratio"] = 1.2;
}
BENCHMARK(TwelveThumbnails12MP)->Unit(benchmark::kMillisecond)->Iterations(3);

void Browse200Rss(benchmark::State& state) {
  Env env;
  if (!env.ok) return state.SkipWithError(env.error.c_str());
  const std::string folder = CopiesOf(env, "two-hundred", SmallPhoto(env), 200);
  for (auto _ : state) {
    const double before = RssMb();
    env.OpenBrowser(folder);
    Pump();
    for (int top = 12; top < 200; top += 12) {
      env.page->ElementIndex().SetTopIndexByName("Photo Thumbnail Browser", top);
      env.page->Redraw(1);
      Pump();
    }
    int made = 0;
    long thumbnailBytes = 0;
    for (const PhotoRecord& r : env.Photo().m_vecPhotos) {
      if (!r.hThumbnail) continue;
      int w = 0, h = 0;
      if (GetBitmapSize(r.hThumbnail, w, h)) thumbnailBytes += 4L * w * h, ++made;
    }
    state.counters["thumbnails"] = made;
    state.counters["rss_growth_MB"] = RssMb() - before;
    state.counters["budget_MB"] = thumbnailBytes / (1024.0 * 1024.0) + 15;
  }
}
BENCHMARK(Browse200Rss)->Unit(benchmark::kMillisecond)->Iterations(1);

// A folder of `count` photos: links to one small JPEG, so that 20,000 of
// them take no room and no time to write.
std::string ManyPhotos(const Env& env, int count) {
  const std::string folder = env.dir + "/many-" + std::to_string(count);
  if (fs::exists(folder)) return folder;
  fs::create_directories(folder);
  const std::string picture = SmallPhoto(env);
  for (int i = 0; i < count; ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "/p%05d.jpg", i);
    fs::create_hard_link(picture, folder + file);
  }
  return folder;
}

// The first page of the browser (its 12 cells) shows the folder's first
// photos' thumbnails.
bool FirstPageShown(Env& env, int count) {
  const std::vector<PhotoRecord>& photos = env.Photo().m_vecPhotos;
  if (env.page->PhotoFolderPending() || static_cast<int>(photos.size()) != count) return false;
  const int page = std::min(count, 12);
  return std::all_of(photos.begin(), photos.begin() + page, [](const PhotoRecord& r) { return r.hThumbnail; });
}

// The page's thread's own time, which a busy machine does not stretch.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// How long the page's thread is busy with one piece of work: on the clock,
// and in its own time.
struct Spell {
  double wallMs = 0;
  double cpuMs = 0;
};
template <typename Work>
Spell SpellOf(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu = ThreadCpuMs();
  work();
  return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
          ThreadCpuMs() - cpu};
}

void EnterLargeFolder(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto msSince = [](Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
  };
  const int count = static_cast<int>(state.range(0));
  Env env;
  if (!env.ok) return state.SkipWithError(env.error.c_str());
  env.system->SetPhotoPageCallback(env.page.get());
  const std::string folder = ManyPhotos(env, count);
  Spell longest;
  std::vector<double> firstPages;
  const auto note = [&](Spell spell) {
    longest.wallMs = std::max(longest.wallMs, spell.wallMs);
    longest.cpuMs = std::max(longest.cpuMs, spell.cpuMs);
  };
  for (auto _ : state) {
    // The drive selector, its first entry the folder (as the browse folder).
    CPhotoConfig& photo = env.Photo();
    photo.m_strBrowseFolder = folder;
    photo.m_nPhotoState = 20;
    photo.m_vecViewHistory.clear();
    env.page->ShowPage("Photo\\PhotoDriveSelector");
    env.page->RefreshBrowserList(2, 1);
    Pump();
    int drives = -1;
    env.page->Layout()->FindList("Photo Multi Drive Selector", drives);
    // The entry pressed, then the page's messages handled one by one.
    const Clock::time_point start = Clock::now();
    note(SpellOf([&] { env.page->OnListItemAction(drives, 0); }));
    bool shown = false;
    while (!(shown = FirstPageShown(env, count)) && msSince(start) < 60000) {
      plat::MSG m;
      if (!plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
        plat::MsgWaitForMultipleObjects(0, nullptr, plat::FALSE, 100, plat::QS_ALLINPUT);
        continue;
      }
      note(SpellOf([&] {
        plat::TranslateMessage(&m);
        plat::DispatchMessage(&m);
      }));
    }
    if (!shown) return state.SkipWithError("the first page of thumbnails never came");
    firstPages.push_back(msSince(start));
    Pump();
  }
  state.counters["longest_spell_ms"] = longest.wallMs;
  state.counters["longest_spell_cpu_ms"] = longest.cpuMs;
  state.counters["first_page_ms"] = MeanMs(firstPages);
  state.counters["goal_spell_ms"] = 16;
  state.counters["goal_first_page_ms"] = 100;
}
BENCHMARK(EnterLargeFolder)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
