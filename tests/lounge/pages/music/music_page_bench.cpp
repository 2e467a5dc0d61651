// Music page speed at 1920x1080 on the headless display with the default
// skin: the track page shown and fully painted with 1,000 tracks, and one
// focus step down the list (the highlighted item's texts included).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "corebridge/core/config.h"
#include "corebridge/core/music_config.h"
#include "lounge/pages/music/music_page.h"
#include "platform/display/display.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/lounge/pages/common/page_bench_screen.h"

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

}  // namespace
