// Music page speed at 1920x1080 on the headless display with the default
// skin: the track page shown and fully painted with 1,000 tracks, and one
// focus step down the list (the highlighted item's texts included).
//  - EnterMusicFolder/N: a music folder of N files (1,000, 5,000, 20,000)
//    opened from the device page's first row, through the Music controller
//    and the real media player: the longest spell the page's thread is busy
//    at once until the folder's first page is drawn (the row's own press or
//    one message it handles; goal 16 ms, one frame) and the time until then
//    (goal 100 ms); then the longest spell and the time until the player's
//    playlist holds the whole folder, which is made while the page is used.
//    Each spell is also given in the thread's own processor time ("_cpu_"),
//    which a loaded machine stretches less. The machine's load (the
//    one-minute load average of /proc/loadavg) is given beside, as the
//    figures move with it.
// Run on an optimised build: `build-rel/benchmarks/lounge_music_page_bench`.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "corebridge/core/config.h"
#include "corebridge/core/music_config.h"
#include "corebridge/core/ui_system_object.h"
#include "engines/playback/wmhost/engine/wm_player.h"
#include "interfaces/core_object.h"
#include "lounge/pages/music/music_page.h"
#include "platform/com/automation.h"
#include "platform/com/object.h"
#include "platform/display/display.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/engines/playback/wmhost/media_fixtures.h"
#include "tests/lounge/pages/common/page_bench_screen.h"
#include "tests/lounge/shell/fake_shell_frame.h"
#include "tests/support/page_screen.h"
#include "tests/support/scratch_home.h"

namespace {

struct Fixture : PageBenchScreen {
  Fixture() : PageBenchScreen(plat::SIZE{1920, 1080}, "MusicPageBenchFrame", MODULE_MUSIC) {
    for (int i = 0; i < 1000; ++i) {
      MusicRecord track;
      track.strTexts[0] = "Track number " + std::to_string(i);
      track.strTexts[CMusicConfig::kTrackUrlText] = "/music/" + std::to_string(i) + ".mp3";
      track.strTexts[4] = "03:20";
      config.m_pMusic->m_vecLibraryTracks.push_back(track);
    }
    config.m_pMusic->PushMusicPage(15);
    page = std::make_unique<CMusicPage>(frame);
    page->AttachWindow(window);
    page->Create();
  }
  std::unique_ptr<CMusicPage> page;
};

Fixture& Get() {
  static Fixture* fixture = new Fixture();  // lives to the program's exit
  return *fixture;
}

void BM_ShowTrackPageAndPaint1000Tracks(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    f.page->ShowPage();
    f.page->RefreshListPanel();
    f.page->Redraw(1);
  }
}
BENCHMARK(BM_ShowTrackPageAndPaint1000Tracks)->Unit(benchmark::kMillisecond);

void BM_FocusStepOnTheTrackList(benchmark::State& state) {
  Fixture& f = Get();
  f.page->ShowPage();
  f.page->RefreshListPanel();
  f.page->Redraw(1);
  int list = -1;
  f.page->Layout()->FindList("Music List Panel", list);
  f.page->HighlightListItem(0, list);
  for (auto _ : state) {
    f.page->OnKeyDown(plat::VK_DOWN, 1, 0);
    state.PauseTiming();
    if (f.page->FocusedEntry() >= 6) f.page->HighlightListItem(0, list);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FocusStepOnTheTrackList)->Unit(benchmark::kMicrosecond);

// ---- entering a large music folder -----------------------------------------

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The page's thread's own processor time: a spell without the time a loaded
// machine gives to others.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = 0;
  in >> load;
  return load;
}

// The system core's services: a core object with the real media player.
class PlayerCore : public ICoreObject {
 public:
  using Interfaces = plat::InterfaceList<ICoreObject>;
  plat::HRESULT FallbackQueryInterface(const plat::IID& iid, void** out) {
    if (iid != IID_IWMPlayer) return plat::E_NOINTERFACE;
    if (!player) {
      WMPlayerSetup setup;
      setup.libraryPath = libraryPath;
      player = plat::MakeComObject<CWMPlayer>(std::move(setup));
    }
    return player->QueryInterface(iid, out);
  }
  plat::ComPtr<plat::ComObject<CWMPlayer>> player;
  std::string libraryPath;
};

// The frame: actions go to the system core.
class SystemFrame : public pages::FakeShellFrame {
 public:
  CUISystem* system = nullptr;
  int ExecuteAction(const std::string& name, long a, long b) override {
    return plat::SUCCEEDED(system->ExecuteAction(name.c_str(), a, b)) ? 1 : -1;
  }
};

// The Music page over a started system core in a scratch home, entered on
// its device page; the frame window hands its paints and timers to the page.
struct SystemBench {
  SystemBench() {
    std::string pattern = (fs::temp_directory_path() / "music-page-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    dir = pattern;
    test_support::UseScratchHome(dir);
    CUISystemServices services;
    const std::string library = dir + "/library.db";
    services.createCoreObject = [library](plat::IUnknown** out) {
      auto core = plat::MakeComObject<PlayerCore>();
      core->libraryPath = library;
      *out = core->NonDelegatingUnknown();
      (*out)->AddRef();
      return plat::S_OK;
    };
    system = plat::MakeComObject<CUISystem>(std::move(services));
    if (system->Start() != plat::S_OK || !screen.Start(&error, plat::SIZE{1920, 1080})) return;
    frame.window = screen.window;
    frame.config = system->Config();
    frame.system = system.Get();
    page = std::make_unique<CMusicPage>(frame);
    page->AttachWindow(screen.window);
    page->Create();
    screen.Route(page.get());
    system->SetMusicPageCallback(page.get());
    ok = system->ExecuteAction("Music Entry", 0, 0) == plat::S_OK;
    screen.Pump();
  }
  ~SystemBench() {
    if (system) system->SetMusicPageCallback(nullptr);
    screen.Unroute();
    page.reset();
    if (system) {
      system->Stop();
      system.Reset();
    }
    screen.Stop();
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  CMusicConfig& Music() { return *system->Config()->m_pMusic; }

  // A folder of `count` tagged MP3s: links to one short tone, so that 20,000
  // of them take no room and no time to write. None is in the library: the
  // player reads each one's tags.
  std::string ManySongs(int count) {
    const std::string folder = dir + "/music-" + std::to_string(count);
    if (fs::exists(folder)) return folder;
    const std::string tone = dir + "/tone.mp3";
    if (!fs::exists(tone)) {
      wmhost_test::TagValues tags;
      tags.title = "Tone";
      tags.album = "Bench";
      tags.artist = "Marivel";
      if (!wmhost_test::WriteTone(tone, wmhost_test::AudioFormat::Mp3, 0.2) || !wmhost_test::WriteTags(tone, tags))
        return {};
    }
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
      char file[32];
      std::snprintf(file, sizeof file, "/s%05d.mp3", i);
      fs::create_hard_link(tone, folder + file);
    }
    return folder;
  }

  bool ok = false;
  std::string dir, error;
  test_support::PageScreen screen;
  plat::ComPtr<plat::ComObject<CUISystem>> system;
  SystemFrame frame;
  std::unique_ptr<CMusicPage> page;
};

void EnterMusicFolder(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  SystemBench bench;
  if (!bench.ok) return state.SkipWithError(("no system core: " + bench.error).c_str());
  const std::string folder = bench.ManySongs(count);
  if (folder.empty()) return state.SkipWithError("the folder's songs could not be made");
  IWMPlayer& player = *bench.system->WMPlayer();
  std::vector<double> spells, spellsCpu, firstPages, fillSpells, fillSpellsCpu, fills;
  const double loadBefore = LoadAverage();
  for (auto _ : state) {
    // The device page, its first row the music folder.
    CMusicConfig& music = bench.Music();
    bench.system->ExecuteAction("Music Back", 0, 0);
    bench.system->ExecuteAction("Music Entry", 0, 0);
    music.m_strDefaultFolder = folder;
    bench.page->ShowPage();
    bench.page->RefreshListPanel();
    bench.page->Redraw(1);
    bench.screen.Pump();
    int list = -1;
    bench.page->Layout()->FindList("Music List Panel", list);
    // The row pressed, then the page's messages handled one by one until
    // the folder's first page is drawn.
    const Clock::time_point start = Clock::now();
    const double startCpu = ThreadCpuMs();
    bench.page->OnListItemAction(list, 0);
    double longest = MsSince(start);
    double longestCpu = ThreadCpuMs() - startCpu;
    const auto shown = [&] {
      return bench.page->MusicPageId() == 6 && !bench.page->FolderListingPending() &&
             static_cast<int>(music.m_vecPlayList.size()) == count;
    };
    bool drawn = false;
    while (!drawn && MsSince(start) < 60000) {
      const bool listed = shown();
      if (!plat::GetQueueStatus(plat::QS_ALLINPUT))
        plat::MsgWaitForMultipleObjects(0, nullptr, plat::FALSE, 5, plat::QS_ALLINPUT);
      // One message at a time: a paint after the listing arrived draws the
      // folder's first page.
      plat::MSG m;
      if (!plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) continue;
      const Clock::time_point at = Clock::now();
      const double atCpu = ThreadCpuMs();
      plat::TranslateMessage(&m);
      plat::DispatchMessage(&m);
      longest = std::max(longest, MsSince(at));
      longestCpu = std::max(longestCpu, ThreadCpuMs() - atCpu);
      drawn = listed && m.message == plat::WM_PAINT;
    }
    if (!drawn) return state.SkipWithError("the folder's first page never came");
    firstPages.push_back(MsSince(start));
    spells.push_back(longest);
    spellsCpu.push_back(longestCpu);
    // The rest: the player's playlist of the whole folder, made meanwhile.
    double fillLongest = 0, fillLongestCpu = 0;
    int filled = 0;
    while ((player.GetCurFileListItemCount(&filled), filled) < count && MsSince(start) < 600000) {
      if (!plat::GetQueueStatus(plat::QS_ALLINPUT))
        plat::MsgWaitForMultipleObjects(0, nullptr, plat::FALSE, 5, plat::QS_ALLINPUT);
      const double atCpu = ThreadCpuMs();
      fillLongest = std::max(fillLongest, test_support::PageScreen::PumpTimed(1));
      fillLongestCpu = std::max(fillLongestCpu, ThreadCpuMs() - atCpu);
    }
    if (filled < count) return state.SkipWithError("the player's playlist never held the folder");
    fills.push_back(MsSince(start));
    fillSpells.push_back(fillLongest);
    fillSpellsCpu.push_back(fillLongestCpu);
  }
  const auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
  };
  const auto most = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
  state.counters["longest_spell_ms"] = most(spells);
  state.counters["longest_spell_cpu_ms"] = most(spellsCpu);
  state.counters["first_page_ms"] = mean(firstPages);
  state.counters["fill_longest_spell_ms"] = most(fillSpells);
  state.counters["fill_longest_spell_cpu_ms"] = most(fillSpellsCpu);
  state.counters["fill_done_ms"] = mean(fills);
  state.counters["goal_spell_ms"] = 16;
  state.counters["goal_first_page_ms"] = 100;
  state.counters["load_before"] = loadBefore;
  state.counters["load_after"] = LoadAverage();
}
BENCHMARK(EnterMusicFolder)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
