/*
 * Answers, for each Radio action name, whether its button is shown, enabled or checked. It reads
 * the Radio section's record state, band, frequencies, page and sort keys. Most names go through
 * kRadioRows and LookUpActionState. QueryRadioActionState first intercepts the playback bar's
 * "Radio Play" and the source and line-in arrows, which need the caller or a source list that the
 * table's queries do not receive. Band edges, sort keys and band choice are templates instantiated
 * per row.
 */
#include "lounge/shell/action_state_radio.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "corebridge/core/radio_config.h"
#include "corebridge/core/schedule_item.h"
#include "lounge/shell/action_state.h"

namespace {

// The m_nPage values and the page-history view tested by the rules below.
constexpr int kPageRecorded = 4;
constexpr int kPageSchedules = 6;
constexpr int kPageFrequencySetting = 13;
constexpr int kViewNamingStations = 7;

// Sort keys compared with the section's recorded, schedule and station sort-key fields.
constexpr int kSortFrequency = 1;
constexpr int kSortDate = 4;
constexpr int kSortCategory = 5;
constexpr int kSortStatus = 6;
constexpr int kSortName = 7;

// An empty list never matches.
bool InState(const CRadioConfig& radio, std::initializer_list<int> states) {
  for (int s : states) {
    if (radio.m_nRecordState == s) return true;
  }
  return false;
}

// The current band's frequency, limits and steps. The AM band is compared
// with the AM limits: the FM limits would refuse every AM frequency.
struct Band {
  // Stored as std::int64_t so that the subtractions in RoomFor are done in 64 bits.
  std::int64_t frequency, min, max, scanStep, fineStep;
};

std::optional<Band> CurrentBand(const CRadioConfig& radio) {
  if (radio.m_nCurBand == RADIO_BAND_FM) {
    return Band{radio.m_nCurFMFrequency, radio.m_nFMMin, radio.m_nFMMax, radio.m_nFMAutoScanScale,
                radio.m_nFMFineTuneScale};
  }
  if (radio.m_nCurBand == RADIO_BAND_AM) {
    return Band{radio.m_nCurAMFrequency, radio.m_nAMMin, radio.m_nAMMax, radio.m_nAMAutoScanScale,
                radio.m_nAMFineTuneScale};
  }
  // Any band other than FM and AM gives no band. RoomFor then answers false, which disables the
  // step and wind buttons while listening.
  return std::nullopt;
}

// Room between the current frequency and the band edge, at least `step`.
enum class Edge { kLow, kHigh };
bool RoomFor(const CRadioConfig& radio, Edge edge, bool fineTune) {
  const std::optional<Band> band = CurrentBand(radio);
  if (!band) return false;
  const std::int64_t room = edge == Edge::kLow ? band->frequency - band->min : band->max - band->frequency;
  // With an FM frequency of 107900, a maximum of 108000 and a scan step of 100, the high-edge room
  // is 100, and 100 >= 100 allows one more step. At 107950 the room of 50 falls short, so Next is
  // disabled.
  return room >= (fineTune ? band->fineStep : band->scanStep);
}

// "Radio Previous" (low edge) and "Radio Next" (high edge).
template <Edge kEdge>
int StepButtonState(const CRadioConfig& radio, int&, int& enabled, int&) {
  // While listening, the scan step decides. In other states the button is enabled only while a
  // recording plays or is paused.
  if (radio.m_nRecordState == RADIO_LISTENING) {
    enabled = RoomFor(radio, kEdge, false) ? 1 : 0;
  } else {
    enabled = InState(radio, {RADIO_PLAYING_RECORDING, RADIO_RECORDING_PAUSED}) ? 1 : 0;
  }
  return 1;
}

// "Radio Rewind" (low edge) and "Radio Fastforward" (high edge); while a
// recording plays, the section's `Allowed` flag answers.
template <Edge kEdge, int CRadioConfig::*Allowed>
int WindButtonState(const CRadioConfig& radio, int&, int& enabled, int&) {
  // Listening uses the fine-tune step instead of the scan step. Recording, scanning or any other
  // state disables winding.
  if (radio.m_nRecordState == RADIO_LISTENING) {
    enabled = RoomFor(radio, kEdge, true) ? 1 : 0;
  } else if (InState(radio, {RADIO_PLAYING_RECORDING, RADIO_RECORDING_PAUSED})) {
    enabled = radio.*Allowed ? 1 : 0;
  } else {
    enabled = 0;
  }
  return 1;
}

// Writes the same value to both outputs and returns 1, so queries can return its result directly.
int Both(bool on, int& shown, int& enabled) {
  shown = enabled = on ? 1 : 0;
  return 1;
}

// The sort buttons by the list's sort key `Key`: the plain button is shown
// and enabled while the list is sorted another way, its " Pressed" twin while
// it is sorted this way. The recorded list sorts by name or date, the
// schedules by date, status, category or frequency; the frequency setting has
// only the frequency pair, which scanning disables. On any other page the
// buttons leave the outputs.
template <int Key, bool Pressed>
int SortButtonState(const CRadioConfig& radio, int& shown, int& enabled, int&) {
  // `mark` writes both outputs. The three page checks cannot match together, since m_nPage holds
  // only one value.
  const auto mark = [&](int sortKey) { Both((sortKey == Key) == Pressed, shown, enabled); };
  if (radio.m_nPage == kPageRecorded && (Key == kSortName || Key == kSortDate)) mark(radio.m_nRecordedSortKey);
  // On the schedules page with m_nOtherSortKey 4, "SortBy Date" gets (4 == 4) == false, which is
  // 0, and "SortBy Date Pressed" gets 1. "SortBy Status" gets (4 == 6) == false, which is 1. The
  // Name pair is skipped on this page and keeps the caller's outputs.
  if (radio.m_nPage == kPageSchedules && Key != kSortName) mark(radio.m_nOtherSortKey);
  if (radio.m_nPage == kPageFrequencySetting && Key == kSortFrequency) {
    const bool byFrequency = radio.m_nStationSortKey == kSortFrequency;
    // The plain Frequency button is always shown on this page, and its Pressed twin only while
    // stations are sorted by frequency. Neither is enabled during a scan.
    shown = (!Pressed || byFrequency) ? 1 : 0;
    enabled = ((!Pressed || byFrequency) && radio.m_nRecordState != RADIO_SCANNING) ? 1 : 0;
  }
  return 1;
}
constexpr bool kPressed = true;

// "Radio Choose FM", "Radio Choose AM": shown while the other band plays.
template <int Band>
int ChooseBandState(const CRadioConfig& radio, int& shown, int& enabled, int&) {
  // Shown while the other band is current. Either choice is disabled while recording or scanning.
  shown = radio.m_nCurBand != Band ? 1 : 0;
  enabled = InState(radio, {RADIO_RECORDING, RADIO_SCANNING}) ? 0 : 1;
  return 1;
}

int ViewOf(const CRadioConfig& radio) {
  int view = 0;
  // Forced to 0 when the peek fails.
  if (!radio.PeekRadioPage(view)) view = 0;
  return view;
}

// "Radio Play" as the playback bar asks it, then as the Radio page asks it.
int QueryRadioBarPlayState(const CRadioConfig& radio, int& shown, int& enabled, int&) {
  // Used only for the playback bar. It is hidden while a recording plays, where Pause is shown
  // instead, and it is enabled only on the recorded page. The Radio page's version below leaves
  // `shown` alone.
  shown = radio.m_nRecordState != RADIO_PLAYING_RECORDING ? 1 : 0;
  enabled = radio.m_nPage == kPageRecorded ? 1 : 0;
  return 1;
}

int QueryRadioPlayState(const CRadioConfig& radio, int&, int& enabled, int&) {
  enabled = radio.m_nPage == kPageRecorded ? 1 : 0;
  return 1;
}

int QueryRadioPauseState(const CRadioConfig& radio, int& shown, int& enabled, int&) {
  return Both(radio.m_nRecordState == RADIO_PLAYING_RECORDING, shown, enabled);
}

int QueryRadioStopState(const CRadioConfig& radio, int& shown, int& enabled, int&) {
  // Shown and enabled in four states: recording, scanning, and playing or pausing a recording. In
  // every other state it is hidden.
  return Both(InState(radio, {RADIO_RECORDING, RADIO_SCANNING, RADIO_PLAYING_RECORDING, RADIO_RECORDING_PAUSED}),
              shown, enabled);
}

int QueryRadioRecordState(const CRadioConfig& radio, int& shown, int& enabled, int& checked) {
  // While a recording runs the button stays, checked, so the screen shows it;
  // the controller refuses a second start.
  const bool recording = radio.m_nRecordState == RADIO_RECORDING || radio.m_nRecordState == RADIO_SCHEDULED_RECORDING;
  // `checked` is set here but never cleared, so the caller's value stands when not recording. In
  // any state other than listening or recording, the button is hidden and disabled.
  if (recording) checked = 1;
  return Both(radio.m_nRecordState == RADIO_LISTENING || recording, shown, enabled);
}

int QueryRadioMoveState(const CRadioConfig& radio, int&, int& enabled, int& checked) {
  // The answer, `enabled` and `checked` all come from RadioCanMoveStation.
  return radio.RadioCanMoveStation(enabled, checked);
}

int QueryRadioAddStationState(const CRadioConfig& radio, int&, int& enabled, int& checked) {
  enabled = radio.m_nRecordState != RADIO_SCANNING ? 1 : 0;
  // Checked while the station-naming view (7) is on top of the page history.
  checked = ViewOf(radio) == kViewNamingStations ? 1 : 0;
  return 1;
}

int QueryRadioTextPageState(const CRadioConfig& radio, int&, int& enabled, int&) {
  // Needs the section's radio text flag and no scan in progress.
  enabled = (radio.m_nRecordState != RADIO_SCANNING && radio.m_bRadioText) ? 1 : 0;
  return 1;
}

// Enabled unless recording or scanning.
int QueryRadioNotBusyState(const CRadioConfig& radio, int&, int& enabled, int&) {
  enabled = InState(radio, {RADIO_RECORDING, RADIO_SCANNING}) ? 0 : 1;
  return 1;
}

// Enabled unless scanning.
int QueryRadioNotScanningState(const CRadioConfig& radio, int&, int& enabled, int&) {
  enabled = radio.m_nRecordState != RADIO_SCANNING ? 1 : 0;
  return 1;
}

// Enabled unless recording.
int QueryRadioNotRecordingState(const CRadioConfig& radio, int&, int& enabled, int&) {
  enabled = radio.m_nRecordState != RADIO_RECORDING ? 1 : 0;
  return 1;
}

// Enabled only while listening (auto scan, fine tune).
int QueryRadioListeningState(const CRadioConfig& radio, int&, int& enabled, int&) {
  enabled = radio.m_nRecordState == RADIO_LISTENING ? 1 : 0;
  return 1;
}

int QueryRadioEnabledState(const CRadioConfig&, int&, int& enabled, int&) {
  // Writes only `enabled`, so the settings page tabs are always available.
  enabled = 1;
  return 1;
}

// The schedule date arrows: enabled when the schedule being edited is a
// single-day one; 0 (not answered) when none is being edited.
int QueryRadioScheduleArrowState(const CRadioConfig& radio, int&, int& enabled, int&) {
  if (!radio.m_pEditSchedule) return 0;
  // A schedule repeated in any way other than SPECIFICDAY disables both date arrows.
  enabled = radio.m_pEditSchedule->GetRepeatMode() == SPECIFICDAY ? 1 : 0;
  return 1;
}

// "Radio ConfirmSchedule", "Radio CancelSchedule": only on the set-schedule page.
int QueryRadioSchedulePageState(const CRadioConfig& radio, int& shown, int& enabled, int&) {
  return radio.RadioIsSchedulePage(shown, enabled);
}

// Source and line-in arrows: more than one to choose from, not while
// recording. 0 (not answered) without a source list.
int QueryRadioSourceArrowState(const CRadioConfig& radio, const IRadioSourceList* sources, int&, int& enabled,
                               int&) {
  if (!sources) return 0;
  // With two sources and no recording, 2 > 1 enables both arrows. The line-in arrows below test
  // the current source's line-in count the same way.
  enabled = (sources->RadioSourceCount() > 1 && radio.m_nRecordState != RADIO_RECORDING) ? 1 : 0;
  return 1;
}

int QueryRadioLineInArrowState(const CRadioConfig& radio, const IRadioSourceList* sources, int&, int& enabled,
                               int&) {
  if (!sources) return 0;
  enabled = (sources->CurrentSourceLineInCount() > 1 && radio.m_nRecordState != RADIO_RECORDING) ? 1 : 0;
  return 1;
}

using Row = ActionStateRow<CRadioConfig>;
// Names that follow one rule share one query. The Pressed rows for Delete, Rename, Move and AddTo
// Favorite use Row::Hidden, and the schedule fields and RecordTo arrows use Row::Disabled. "Radio
// Play" here is the Radio page's version. The source and line-in names are absent from the table,
// so they reach their queries only through QueryRadioActionState.
constexpr std::array kRadioRows{
    Row{"Radio Play", QueryRadioPlayState},
    Row{"Radio Pause", QueryRadioPauseState},
    Row{"Radio Stop", QueryRadioStopState},
    Row{"Radio Record", QueryRadioRecordState},
    Row{"Radio Previous", StepButtonState<Edge::kLow>},
    Row{"Radio Next", StepButtonState<Edge::kHigh>},
    Row{"Radio Fastforward", WindButtonState<Edge::kHigh, &CRadioConfig::m_bForwardAllowed>},
    Row{"Radio Rewind", WindButtonState<Edge::kLow, &CRadioConfig::m_bRewindAllowed>},
    Row{"Radio SortBy Name", SortButtonState<kSortName, !kPressed>},
    Row{"Radio SortBy Date", SortButtonState<kSortDate, !kPressed>},
    Row{"Radio SortBy Status", SortButtonState<kSortStatus, !kPressed>},
    Row{"Radio SortBy Category", SortButtonState<kSortCategory, !kPressed>},
    Row{"Radio SortBy Frequency", SortButtonState<kSortFrequency, !kPressed>},
    Row{"Radio SortBy Name Pressed", SortButtonState<kSortName, kPressed>},
    Row{"Radio SortBy Date Pressed", SortButtonState<kSortDate, kPressed>},
    Row{"Radio SortBy Status Pressed", SortButtonState<kSortStatus, kPressed>},
    Row{"Radio SortBy Category Pressed", SortButtonState<kSortCategory, kPressed>},
    Row{"Radio SortBy Frequency Pressed", SortButtonState<kSortFrequency, kPressed>},
    Row{"Radio Delete", Row::EnabledBy<&CRadioConfig::RadioStationSelected>},
    Row{"Radio Rename", Row::EnabledBy<&CRadioConfig::RadioStationSelected>},
    Row{"Radio Move", QueryRadioMoveState},
    Row{"Radio AddTo Favorite", Row::EnabledBy<&CRadioConfig::RadioCanAddFavorite>},
    Row{"Radio Choose FM", ChooseBandState<RADIO_BAND_FM>},
    Row{"Radio Choose AM", ChooseBandState<RADIO_BAND_AM>},
    Row{"Radio Choose FM Pressed", Row::ShownWhen<&CRadioConfig::m_nCurBand, RADIO_BAND_FM>},
    Row{"Radio Choose AM Pressed", Row::ShownWhen<&CRadioConfig::m_nCurBand, RADIO_BAND_AM>},
    Row{"Radio Delete Pressed", Row::Hidden},
    Row{"Radio Rename Pressed", Row::Hidden},
    Row{"Radio Move Pressed", Row::Hidden},
    Row{"Radio AddTo Favorite Pressed", Row::Hidden},
    Row{"Radio RadioText Page", QueryRadioTextPageState},
    Row{"Radio RecordedRadio Page", QueryRadioNotBusyState},
    Row{"Radio Setting RadioArea Left", QueryRadioNotBusyState},
    Row{"Radio Setting RadioArea Right", QueryRadioNotBusyState},
    Row{"Radio Sch BeginDate Left", QueryRadioScheduleArrowState},
    Row{"Radio Sch BeginDate Right", QueryRadioScheduleArrowState},
    Row{"Radio ConfirmSchedule", QueryRadioSchedulePageState},
    Row{"Radio CancelSchedule", QueryRadioSchedulePageState},
    Row{"Radio RadioSetting Page", QueryRadioEnabledState},
    Row{"Radio FrequencySetting Page", QueryRadioEnabledState},
    Row{"Radio RecordSetting Page", QueryRadioEnabledState},
    Row{"Radio AddStation Page", QueryRadioNotScanningState},
    Row{"Radio FavoriteStation Page", QueryRadioNotScanningState},
    Row{"Radio GeneralStation Page", QueryRadioNotScanningState},
    Row{"Radio Setting RadioScanprecision Left", QueryRadioNotScanningState},
    Row{"Radio Setting RadioScanprecision Right", QueryRadioNotScanningState},
    Row{"Radio Setting RadioFMFinetunescale Left", QueryRadioNotScanningState},
    Row{"Radio Setting RadioFMFinetunescale Right", QueryRadioNotScanningState},
    Row{"Radio Setting RadioFMScanfreqscale Left", QueryRadioNotScanningState},
    Row{"Radio Setting RadioFMScanfreqscale Right", QueryRadioNotScanningState},
    Row{"Radio Setting RadioAMFinetunescale Left", QueryRadioNotScanningState},
    Row{"Radio Setting RadioAMFinetunescale Right", QueryRadioNotScanningState},
    Row{"Radio Setting RadioAMScanfreqscale Left", QueryRadioNotScanningState},
    Row{"Radio Setting RadioAMScanfreqscale Right", QueryRadioNotScanningState},
    Row{"Radio AutoScan", QueryRadioListeningState},
    Row{"Radio Finetune Up", QueryRadioListeningState},
    Row{"Radio Finetune Down", QueryRadioListeningState},
    Row{"Radio AddStation", QueryRadioAddStationState},
    Row{"Radio Setting RecordTo Left", Row::Disabled},
    Row{"Radio Setting RecordTo Right", Row::Disabled},
    Row{"Radio Setting RecordFormat Left", QueryRadioNotRecordingState},
    Row{"Radio Setting RecordFormat Right", QueryRadioNotRecordingState},
    Row{"Radio Setting RecordDiscFormat Left", QueryRadioNotRecordingState},
    Row{"Radio Setting RecordDiscFormat Right", QueryRadioNotRecordingState},
    Row{"Radio Setting Restore", QueryRadioNotRecordingState},
    Row{"Radio Sch BeginDate", Row::Disabled},
    Row{"Radio Sch EndTime", Row::Disabled},
    Row{"Radio Sch RecordingMode", Row::Disabled},
    Row{"Radio Sch SelectRadioStation", Row::Disabled},
    Row{"Radio Sch StartTime", Row::Disabled},
    Row{"Radio CurrentSettingSchedule", Row::Disabled},
};

}  // namespace

int QueryRadioActionState(const CRadioConfig& radio, std::string_view action, int& shown, int& enabled, int& checked,
                          RadioStateCaller caller, const IRadioSourceList* sources) {
  // Checked before the table because kRadioRows also holds "Radio Play". Every caller other than
  // the playback bar falls through to the page version there.
  if (action == "Radio Play" && caller == RadioStateCaller::kPlaybackBar) {
    return QueryRadioBarPlayState(radio, shown, enabled, checked);
  }
  // Routed by name because these queries need `sources`, which the rows in kRadioRows cannot
  // receive.
  if (action == "Radio Setting RadioSource Left" || action == "Radio Setting RadioSource Right") {
    return QueryRadioSourceArrowState(radio, sources, shown, enabled, checked);
  }
  if (action == "Radio Setting RadioLineIn Left" || action == "Radio Setting RadioLineIn Right") {
    return QueryRadioLineInArrowState(radio, sources, shown, enabled, checked);
  }
  // All remaining names, including unknown ones, are answered by the table lookup.
  return LookUpActionState<CRadioConfig>(kRadioRows, radio, action, shown, enabled, checked);
}
