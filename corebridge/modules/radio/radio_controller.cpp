// The Radio controller's core: the context of each action, the dispatch by
// action id, muting, tuning, fine-tuning, seeking and the band switch.
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "corebridge/core/hidden_window.h"
#include "corebridge/core/music_config.h"
#include "corebridge/core/wait_pumping.h"
#include "corebridge/modules/radio/radio_controller_internal.h"
#include "platform/win/message.h"

namespace radio_controller {

// Vendor 3 takes the component road, vendors 0 and 4 the tuner road, and any other vendor id gets
// Road::None.
Road RoadOf(int vendor) {
  switch (vendor) {
    case 3: return Road::Component;
    case 0:
    case 4: return Road::Tuner;
    default: return Road::None;
  }
}

// The engine's device id serves as the capability value. With no engine, or when the query fails,
// this gives 0, which reads as a device with no bits set.
int Ctx::Caps() const {
  int value = 0;
  if (!engine || FAILED(engine->GetDeviceId(&value))) return 0;
  return value;
}

// Each page helper forwards to the page callback and does nothing when no page is attached, so
// callers need not check for one.
void Ctx::ShowCurrent() const {
  if (page) page->ShowCurrentPage();
}
void Ctx::RestoreFocus() const {
  if (page) page->RestoreListFocus();
}
void Ctx::Redraw(int flag) const {
  if (page) page->Redraw(flag);
}
void Ctx::DrawText() const {
  if (page) page->DrawRadioText();
}
void Ctx::RefreshList() const {
  if (page) page->RefreshStationList();
}
void Ctx::ResetDigits() const {
  if (page) page->ResetDigitEntry();
}

// There is no context without a config and its radio part. The engine, page and frame may still be
// null, and the vendor id falls back to 0 when there is no frame.
std::optional<Ctx> MakeCtx(CUISystem& system) {
  CConfig* config = system.Config();
  if (!config || !config->m_pRadio) return std::nullopt;
  IFrameServices* frame = system.UICallback();
  return Ctx{system, *config->m_pRadio, system.CoreService<IRadioCore>(), system.RadioPageCallback(), frame,
             frame ? frame->GetVendorId() : 0};
}

// The current band picks which member of each AM/FM pair these accessors use. Those that return
// references let callers write the current band's value, as TuneShowing does with the frequency.
int& CurrentFrequency(CRadioConfig& radio) {
  return radio.m_nCurBand == RADIO_BAND_AM ? radio.m_nCurAMFrequency : radio.m_nCurFMFrequency;
}
int BandMin(const CRadioConfig& radio) { return radio.m_nCurBand == RADIO_BAND_AM ? radio.m_nAMMin : radio.m_nFMMin; }
int BandMax(const CRadioConfig& radio) { return radio.m_nCurBand == RADIO_BAND_AM ? radio.m_nAMMax : radio.m_nFMMax; }
int& FineStep(CRadioConfig& radio) {
  return radio.m_nCurBand == RADIO_BAND_AM ? radio.m_nAMFineTuneScale : radio.m_nFMFineTuneScale;
}
int& ScanStep(CRadioConfig& radio) {
  return radio.m_nCurBand == RADIO_BAND_AM ? radio.m_nAMAutoScanScale : radio.m_nFMAutoScanScale;
}

namespace {

// The decimal point of the user's numeric locale, read without touching the
// process-wide locale.
std::string DecimalPoint() {
  // The empty locale name takes the numeric locale from the environment. A failed locale or an
  // empty radix both fall back to ".".
  locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return ".";
  const char* point = nl_langinfo_l(RADIXCHAR, locale);
  std::string text = point && *point ? point : ".";
  freelocale(locale);
  return text;
}

// The territory of the user's locale ("US" of "en_US.UTF-8"), empty when none.
std::string Territory() {
  // The first of these variables that is set decides, even when it has no territory: LANG="C"
  // alone gives an empty territory. In "en_US.UTF-8" the two characters after the underscore give
  // "US", while a value like "en_U" yields one character and is rejected.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string text = value;
    const auto underscore = text.find('_');
    if (underscore == std::string::npos) return {};
    text = text.substr(underscore + 1, 2);
    return text.size() == 2 ? text : std::string{};
  }
  return {};
}

}  // namespace

// The whole part is frequency / 1000000, and for FM the two digits after it are (frequency /
// 10000) % 100. For example, 98500000 gives "98", then 9850 % 100 = 50, so "98.50" with a "."
// point. For AM, everything below 1000000 is dropped.
std::string FrequencyText(int frequency, int band) {
  char text[64];
  if (band == RADIO_BAND_AM) {
    std::snprintf(text, sizeof text, "%d", frequency / 1000000);
  } else {
    std::snprintf(text, sizeof text, "%d%s%02d", frequency / 1000000, DecimalPoint().c_str(),
                  (frequency / 10000) % 100);
  }
  return text;
}

// A country-code service from the system wins over the locale. Otherwise JP gives 81, any
// territory in the list gives 1, and any other territory, or none, gives 0.
int CountryCode(const CUISystem& system) {
  if (system.Services().countryCode) return system.Services().countryCode();
  // The calling code of the territory; only the two codes with band plans
  // of their own matter here.
  static constexpr const char* kCode1[] = {"US", "CA", "PR", "GU", "VI", "AS", "MP", "BS", "BB", "JM",
                                           "TT", "DO", "BM", "KY", "AG", "DM", "GD", "KN", "LC", "VC"};
  const std::string territory = Territory();
  if (territory == "JP") return 81;
  for (const char* code : kCode1)
    if (territory == code) return 1;
  return 0;
}

// Area 2 becomes 1, area 3 becomes 2, and every other area becomes 0.
int EngineArea(int area) {
  switch (area) {
    case 2: return 1;
    case 3: return 2;
    default: return 0;
  }
}

// Both AM steps are forced into the pair allowed for the area. Area 2 allows 10000000 or 20000000
// and falls back to 10000000; any other area allows 9000000 or 18000000 and falls back to 9000000.
// For example, a step of 9000000 in area 2 becomes 10000000.
void FixAmSteps(CRadioConfig& radio, int area) {
  for (int* step : {&radio.m_nAMFineTuneScale, &radio.m_nAMAutoScanScale}) {
    if (area == 2) {
      if (*step != 10000000 && *step != 20000000) *step = 10000000;
    } else if (*step != 9000000 && *step != 18000000) {
      *step = 9000000;
    }
  }
}

// The top of the radio page stack is the sub mode, and an empty stack reads as 0.
int SubMode(const CRadioConfig& radio) {
  int top = 0;
  return radio.PeekRadioPage(top) ? top : 0;
}

// Switching the sub mode empties the page stack and clears the selection and move state, so
// nothing from the previous sub mode carries over. Mode 0 leaves the stack empty, which SubMode
// reads back as 0.
void SetSubMode(CRadioConfig& radio, int mode) {
  radio.ClearRadioPages();
  radio.m_nSelectedStation = -1;
  radio.m_nMovingPresetId = -1;
  radio.m_nMoveSource = -1;
  if (mode != 0) radio.PushRadioPage(mode);
}

// FM is reset and rebuilt first, then AM, each rebuild passing 6 to BuildRadioStations.
void ResetStationSlots(CRadioConfig& radio) {
  for (int band : {RADIO_BAND_FM, RADIO_BAND_AM}) {
    radio.ResetRadioStations(band);
    radio.BuildRadioStations(6, band);
  }
}

// Returns null for a negative index, a missing profile list or an index past its end. Otherwise it
// returns a pointer into the profile vector, which stays valid only while that vector is
// unchanged.
const CAudioProfile* SourceDevice(const CRadioConfig& radio) {
  if (radio.m_nSourceDevice < 0 || !radio.m_pProfiles1) return nullptr;
  const auto& devices = radio.m_pProfiles1->m_profiles;
  if (static_cast<std::size_t>(radio.m_nSourceDevice) >= devices.size()) return nullptr;
  return &devices[static_cast<std::size_t>(radio.m_nSourceDevice)];
}

// A record begins with a name that need not be terminated. strnlen stops at 64, so an unterminated
// name is cut there instead of being read past.
std::string LineName(const std::uint8_t* record) {
  const auto* text = reinterpret_cast<const char*>(record);
  return std::string(text, strnlen(text, 64));
}

// The first matching index wins, so duplicate names resolve to the earliest one. It returns -1
// when nothing matches.
int SourceLineNamed(const CAudioProfile& device, const std::string& name) {
  for (std::size_t i = 0; i < device.m_items.size(); ++i)
    if (LineName(device.m_items[i].data()) == name) return static_cast<int>(i);
  return -1;
}

// With the mute capability only the engine is used, and nothing happens without an engine.
// Otherwise the chosen line's name from m_wideItems is matched in m_items to find the source
// index. Any missing piece (no device, a line out of range, no audio service or no match) leaves
// the sound as it is.
void Mute(Ctx& c, int mute) {
  if (c.Has(kCanMute)) {
    if (c.engine) c.engine->SetMute(mute);
    return;
  }
  // Without a mute of its own the radio sounds through the card: its source
  // line of the chosen line's name is muted.
  const CAudioProfile* device = SourceDevice(c.radio);
  const int line = c.radio.m_nSourceLine;
  if (!device || line < 0 || static_cast<std::size_t>(line) >= device->m_wideItems.size()) return;
  const int source = SourceLineNamed(*device, LineName(device->m_wideItems[static_cast<std::size_t>(line)].data()));
  auto audio = c.sys.CoreService<ICoreAudio>();
  if (!audio || source < 0) return;
  // The device is selected by name first, since the source index refers to that device's items.
  audio->SelectDeviceByName(device->m_strName.c_str());
  audio->SetSourceMute(source, mute);
}

// BeginWait and EndWait bracket the pump so that RadioRun queues actions arriving during it. The
// outermost EndWait may post the queued ones.
void Wait(Ctx& c, int ms) {
  c.sys.Radio().BeginWait();
  WaitPumpingMessages(static_cast<unsigned>(ms));
  c.sys.Radio().EndWait();
}

// The limits are stored only when both reads succeed and low is no greater than high. Otherwise
// the band keeps the limits it had.
void ReadBandLimits(Ctx& c) {
  if (!c.engine) return;
  const int engineBand = c.radio.m_nCurBand == RADIO_BAND_AM ? kEngineAM : kEngineFM;
  int low = 0;
  int high = 0;
  if (FAILED(c.engine->GetBandLow(&low, engineBand)) || FAILED(c.engine->GetBandHigh(&high, engineBand)) ||
      low > high) {
    return;
  }
  if (c.radio.m_nCurBand == RADIO_BAND_AM) {
    c.radio.m_nAMMin = low;
    c.radio.m_nAMMax = high;
  } else {
    c.radio.m_nFMMin = low;
    c.radio.m_nFMMax = high;
  }
}

namespace {

// How a tune shows: the page and the playback bar drawn again, or only the
// page's live texts (the frequency among them), as a seek does at each step.
enum class TuneShow { PageAndBar, LiveTexts };

// A missing engine or a frequency outside the band is refused with 0 before anything changes. On a
// component the frequency is rounded down to a multiple of 5: 98500003 becomes 98500000. The
// stored frequency changes only after the engine accepts it.
int TuneShowing(Ctx& c, int frequency, TuneShow show) {
  if (!c.engine || frequency < BandMin(c.radio) || frequency > BandMax(c.radio)) return 0;
  if (c.Component()) frequency -= frequency % 5;
  if (FAILED(c.engine->SetFrequency(frequency))) return 0;
  CurrentFrequency(c.radio) = frequency;
  if (show == TuneShow::PageAndBar) {
    if (c.frame) c.frame->NotifyPlaybackBar(1);
    c.Redraw(0);
  } else {
    c.DrawText();
  }
  c.ResetDigits();
  return 1;
}

}  // namespace

int Tune(Ctx& c, int frequency) { return TuneShowing(c, frequency, TuneShow::PageAndBar); }

namespace {

// The target stops at the band edge instead of wrapping. With a maximum of 108000000, a step of
// 100000 and a current 107950000, up gives 108000000. The mute spans the tune and a 200 ms wait,
// and it is lifted even when the tune fails.
int FineTune(Ctx& c, bool up) {
  const int current = CurrentFrequency(c.radio);
  const int step = FineStep(c.radio);
  const int target = up ? (current > BandMax(c.radio) - step ? BandMax(c.radio) : current + step)
                        : (current < BandMin(c.radio) + step ? BandMin(c.radio) : current - step);
  Mute(c, 1);
  const int tuned = Tune(c, target);
  Wait(c, 200);
  Mute(c, 0);
  return tuned;
}

}  // namespace

// The scan starts one step beyond the current frequency and stops at the first strength above 3,
// or at the band edge. A step of 0 or less would never advance, so it returns 0 at once. Reaching
// the edge returns 0, and the last frequency tried stays tuned.
int Seek(Ctx& c, bool upward) {
  if (!c.engine) return 0;
  const int step = ScanStep(c.radio);
  if (step <= 0) return 0;
  Mute(c, 1);
  int found = 0;
  // 64-bit so a step past either edge cannot overflow.
  long long d = static_cast<long long>(CurrentFrequency(c.radio)) + (upward ? step : -step);
  // Each step shows its frequency through the page's live texts: drawing
  // the whole page and the playback bar at every step made a seek across a
  // few megahertz take seconds. Both are drawn whole once the seek ends.
  bool tuned = false;
  while (upward ? d <= BandMax(c.radio) : d >= BandMin(c.radio)) {
    // TuneShowing sits on the left of || so that every step still tunes once tuned is already
    // true.
    tuned = TuneShowing(c, static_cast<int>(d), TuneShow::LiveTexts) || tuned;
    Wait(c, 10);
    // Leaving the radio during the wait (Home) closed the engine.
    if (CConfig* config = c.sys.Config(); !config || config->m_nActiveModule != MODULE_RADIO) {
      tuned = false;
      break;
    }
    int level = 0;
    // A failed strength read counts as no station, and the seek moves on.
    if (SUCCEEDED(c.engine->GetSignalStrength(&level)) && level > 3) {
      found = 1;
      break;
    }
    d += upward ? step : -step;
  }
  if (tuned) {
    if (c.frame) c.frame->NotifyPlaybackBar(1);
    c.Redraw(0);
  }
  Wait(c, 200);
  Mute(c, 0);
  return found;
}

// Nothing changes without an engine or the band capability. When the engine accepts the band, its
// limits are reread. The band's stored frequency is kept if it lies inside them; otherwise the
// band minimum is tuned. The result is 1 even if that tune fails, and a refused band leaves
// m_nCurBand unchanged.
int ChooseBand(Ctx& c, int band) {
  if (!c.engine || !c.Has(kCanSwitchBand)) return 0;
  c.radio.m_nSelectedStation = -1;
  Mute(c, 1);
  int result = 0;
  if (SUCCEEDED(c.engine->SetBand(band == RADIO_BAND_AM ? kEngineAM : kEngineFM))) {
    c.radio.m_nCurBand = band;
    ReadBandLimits(c);
    const int current = CurrentFrequency(c.radio);
    const bool inside = current >= BandMin(c.radio) && current <= BandMax(c.radio);
    Tune(c, inside ? current : BandMin(c.radio));
    c.RefreshList();
    c.Redraw(0);
    result = 1;
  }
  Wait(c, 200);
  Mute(c, 0);
  return result;
}

namespace {

// The four ids that return 0 do nothing. Ids outside the switch are sent by their enum ranges,
// kSourceLeft..kRestore and kSchStationLeft..kCancelSchedule, so these checks depend on the order
// of the ids. Anything else gives 0.
int Dispatch(Ctx& c, int id, std::intptr_t a) {
  switch (id) {
    case kExit: return c.sys.Radio().RadioStopModule(0, 0);
    case kSetFrequency: return Tune(c, static_cast<int>(a));
    case kFinetuneDown: return FineTune(c, false);
    case kFinetuneUp: return FineTune(c, true);
    case kBackScan: return Seek(c, false);
    case kForwardScan: return Seek(c, true);
    case kChooseFM: return ChooseBand(c, RADIO_BAND_FM);
    case kChooseAM: return ChooseBand(c, RADIO_BAND_AM);
    case kBack: return c.sys.Radio().RadioBack(0, 0);
    case kPrevious:
    case kNext:
    case kAutoScan:
    case kAddStation:
    case kSwap:
    case kDelete:
    case kRename:
    case kMove:
    case kAddToFavorite: return StationAction(c, id, a);
    case kMainPage:
    case kRadioTextPage:
    case kSchedulePage:
    case kSettingPage:
    case kBurnMaterialPage:
    case kSchedulePriorityPage:
    case kScheduleHistoryPage:
    case kRadioSettingPage:
    case kFrequencySettingPage:
    case kRecordSettingPage:
    case kAddStationPage:
    case kGeneralStationPage:
    case kFavoriteStationPage:
    case kMainStationPage:
    case kMenu:
    case kSortByName:
    case kSortByDate:
    case kSortByFrequency: return PageAction(c, id);
    case kRecordedRadioPage:
    case kRecord:
    case kStop:
    case kPlay:
    case kPause:
    case kFastforward:
    case kRewind: return RecordingAction(c, id);
    case kPreviewAndBurnPage:
    case kSortByCategory:
    case kSortByStatus:
    case kClearScheduleHistory: return 0;
    default: break;
  }
  if (id >= kSourceLeft && id <= kRestore) return SettingAction(c, id);
  if (id == kSetSchedulePage || id == kEditSchedule || (id >= kSchStationLeft && id <= kCancelSchedule))
    return ScheduleAction(c, id);
  return 0;
}

}  // namespace

}  // namespace radio_controller

using namespace radio_controller;

// While any wait is open an action is queued and reported as done with 1. Once kMaxDeferredActions
// are queued, further ones are dropped with 0. kEntry starts the radio without a context, while
// every other id needs a config, a radio part and an engine.
int CRadioController::RadioRun(int id, std::intptr_t a, std::intptr_t) {
  // A seek or retune waits with the messages flowing; a radio action that
  // arrives meanwhile would retune under it, so it runs after.
  if (m_nRadioWaits > 0) {
    if (m_deferredActions.size() >= kMaxDeferredActions) return 0;
    m_deferredActions.emplace_back(id, a);
    return 1;
  }
  if (id == kEntry) return StartRadio(m_system);
  auto c = MakeCtx(m_system);
  if (!c || !c->engine) return 0;
  return Dispatch(*c, id, a);
}

void CRadioController::EndWait() {
  // Only the EndWait that brings the count to zero, with actions queued, posts the message.
  // Without a hidden window nothing is posted, and the queue waits for a later outermost EndWait.
  if (--m_nRadioWaits > 0 || m_deferredActions.empty()) return;
  // Posted, so the kept actions run after the action that waited returns.
  if (m_pHiddenWindow) plat::PostMessage(m_pHiddenWindow->Handle(), WM_RADIO_DEFERRED, 0, 0);
}

void CRadioController::RunDeferredActions() {
  // Another wait began before the message came: its end posts again.
  if (m_nRadioWaits > 0) return;
  // active is read once, before the loop. An inactive radio drains the whole queue without running
  // any of it. The loop stops when a run action opens a new wait, leaving the rest for that wait's
  // EndWait to post.
  const bool active = m_pConfig && m_pConfig->m_nActiveModule == MODULE_RADIO;
  while (!m_deferredActions.empty() && m_nRadioWaits == 0) {
    const auto [id, a] = m_deferredActions.front();
    m_deferredActions.pop_front();
    // The radio left meanwhile: what was pressed for it no longer applies.
    if (!active) continue;
    // The wait count is zero here, so RadioRun dispatches the action instead of queuing it again.
    RadioRun(id, a, 0);
  }
}

int CRadioController::RadioStart(std::intptr_t, std::intptr_t) {
  RunStep("RadioStart");
  return StartRadio(m_system);
}

int CRadioController::RadioStopModule(std::intptr_t, std::intptr_t) {
  RunStep("RadioStopModule");
  auto c = MakeCtx(m_system);
  // Even without a context the radio is marked as no longer active, and the stop reports 1.
  if (!c) {
    if (m_pConfig) m_pConfig->m_nActiveModule = MODULE_NONE;
    return 1;
  }
  return StopRadio(*c);
}

int CRadioController::RadioBack(std::intptr_t, std::intptr_t) {
  RunStep("RadioBack");
  auto c = MakeCtx(m_system);
  if (!c) return 0;
  return radio_controller::Back(*c);
}

int CRadioController::RadioOnDeviceChange(int event, int drive) {
  RunStep(("RadioOnDeviceChange " + std::to_string(event) + " " + std::to_string(drive)).c_str());
  // A volume of kind 1 that arrives while the radio runs may hold music.
  constexpr int kArrival = 0x8000;
  // Only an arrival on a drive of kind 1, with a music config present, sets the rescan flag and
  // returns 1. Every other case returns 0.
  if (event != kArrival || !m_pConfig || !m_pConfig->m_pMusic) return 0;
  int kind = 0;
  if (FAILED(m_system.GetDriveInfo(drive, &kind)) || kind != 1) return 0;
  m_pConfig->m_pMusic->m_bRescan = 1;
  return 1;
}
