// Radio page speed at 1280x720 on the headless display with the default skin:
// entering the module up to the first painted main page, DrawRadioText, a
// redraw of the station page with 100 stations, and the schedule page with
// 200 schedules (item count and rows with their frequency texts) and the
// conflict page over them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "corebridge/core/config.h"
#include "corebridge/core/radio_config.h"
#include "corebridge/core/schedule_item.h"
#include "corebridge/core/schedule_list.h"
#include "lounge/pages/radio/radio_page.h"
#include "platform/display/display.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/lounge/pages/common/page_bench_screen.h"

namespace {

// Gives the schedule list a fixed "now": noon on the same day as every benchmark schedule's begin
// date, so conflict and row results do not depend on when the benchmark runs.
class FixedClock : public ILocalClock {
 public:
  plat::SYSTEMTIME Now() const override {
    plat::SYSTEMTIME t{};
    t.wYear = 2026, t.wMonth = 3, t.wDay = 2, t.wHour = 12;
    return t;
  }
};

struct Fixture : PageBenchScreen {
  Fixture() : PageBenchScreen(plat::SIZE{1280, 720}, "RadioPageBenchFrame", MODULE_RADIO) {
    CRadioConfig& radio = *config.m_pRadio;
    radio.m_nRecordState = RADIO_LISTENING;
    radio.m_nPage = RADIO_ID_MAIN;
    radio.m_strRdsStation = "MARIVEL";
    radio.m_strRdsType = "Pop music";
    radio.m_nSignalLevel = 4;
    // Frequencies step by 200000 from 87500000, so station 1 is at 87500000 and station 100 at
    // 107300000.
    for (int i = 0; i < 100; ++i)
      radio.AddRadioStation(87500000 + i * 200000, "Station number " + std::to_string(i + 1), 1, RADIO_BAND_FM);
    for (int i = 0; i < 200; ++i) {
      CScheduleItem s(SCHEDULE_RADIO);
      plat::SYSTEMTIME begin{};
      // Begin hours wrap every 24 schedules and minutes cycle through 0, 15, 30 and 45, so all 200
      // fall on one day and many overlap; for example i = 29 begins at 05:15.
      begin.wYear = 2026, begin.wMonth = 3, begin.wDay = 2, begin.wHour = static_cast<plat::WORD>(i % 24);
      begin.wMinute = static_cast<plat::WORD>(i % 4 * 15);
      s.SetBeginDate(begin);
      s.SetDuration(45);
      // Repeat modes cycle through 1 to 11, so every mode the list knows appears among the rows.
      s.SetRepeatMode(1 + i % 11);
      // Schedule frequencies run from 88000000 to 107900000 (i = 199) in steps of 100000.
      s.SetRadioFrequency(88000000 + i * 100000);
      s.SetRecFileName("/home/user/Music/My Radio/Show " + std::to_string(i) + ".mp3");
      schedules.Add(s);
    }
    // The page reads schedules through the frame, so this is set before the page is constructed.
    frame.schedules = &schedules;
    page = std::make_unique<CRadioPage>(frame);
    page->AttachWindow(window);
    page->Create();
  }
  // Loads a page id the way the controller does, then rebuilds its list rows.
  void Show(int id) {
    config.m_pRadio->SetRadioPage(id);
    page->ShowCurrentPage();
    page->RefreshStationList();
  }
  FixedClock clock;
  CScheduleList schedules{clock};
  std::unique_ptr<CRadioPage> page;
};

// One fixture is shared by every benchmark, so each one first shows the page it needs rather than
// relying on an earlier benchmark's page.
Fixture& Get() {
  static Fixture* fixture = new Fixture();  // lives to the program's exit
  return *fixture;
}

void BM_EnterModuleToFirstMainPageFrame(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    f.page->EnterModule();
    f.page->RefreshStationList();
    f.page->Redraw(1);
  }
}
BENCHMARK(BM_EnterModuleToFirstMainPageFrame)->Unit(benchmark::kMillisecond);

// The main page is shown and painted once before timing, because DrawRadioText draws into that
// page's display area and back buffer.
void BM_DrawRadioText(benchmark::State& state) {
  Fixture& f = Get();
  f.Show(RADIO_ID_MAIN);
  f.page->Redraw(1);
  for (auto _ : state) f.page->DrawRadioText();
}
BENCHMARK(BM_DrawRadioText)->Unit(benchmark::kMicrosecond);

void BM_RedrawStationPageWith100Stations(benchmark::State& state) {
  Fixture& f = Get();
  f.Show(RADIO_ID_GENERAL_STATIONS);
  f.page->Redraw(1);
  for (auto _ : state) f.page->Redraw(1);
}
BENCHMARK(BM_RedrawStationPageWith100Stations)->Unit(benchmark::kMillisecond);

// The rows are rebuilt on every iteration, so the timing covers the item count and frequency texts
// as well as the paint.
void BM_SchedulePageWith200Schedules(benchmark::State& state) {
  Fixture& f = Get();
  f.Show(RADIO_ID_SCHEDULES);
  for (auto _ : state) {
    f.page->RefreshStationList();
    f.page->Redraw(1);
  }
}
BENCHMARK(BM_SchedulePageWith200Schedules)->Unit(benchmark::kMillisecond);

void BM_ConflictPageOver200Schedules(benchmark::State& state) {
  Fixture& f = Get();
  // A 20:00 to 22:00 schedule on the same day, set as the edited schedule before the conflict page
  // is shown, so it overlaps the listed schedules around those hours.
  CScheduleItem edited(SCHEDULE_RADIO);
  plat::SYSTEMTIME begin{};
  begin.wYear = 2026, begin.wMonth = 3, begin.wDay = 2, begin.wHour = 20;
  edited.SetBeginDate(begin);
  edited.SetDuration(120);
  edited.SetRepeatMode(1);
  *f.config.m_pRadio->m_pEditSchedule = edited;
  f.Show(RADIO_ID_CONFLICTS);
  for (auto _ : state) {
    f.page->RefreshStationList();
    f.page->Redraw(1);
  }
}
BENCHMARK(BM_ConflictPageOver200Schedules)->Unit(benchmark::kMillisecond);

}  // namespace
