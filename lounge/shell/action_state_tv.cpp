/*
 * Answers the shown, enabled and checked state of each TV action from a CTVConfig. Each query
 * reads the mode fields and writes only the outputs it cares about; any output it skips keeps the
 * value the caller passed in. kTVRows pairs each action name with its query, and
 * QueryTVActionState hands that table, the section and the name to LookUpActionState. Several
 * names share one query, so the buttons behind them always agree.
 */
#include "lounge/shell/action_state_tv.h"

#include <array>

#include "corebridge/core/tv_config.h"
#include "lounge/shell/action_state.h"

namespace {

// The values of m_nTVMode, m_nReplayState and m_nChannelEditMode that the queries test; any other
// value matches none of them.
constexpr int kTVLivePreview = 2;
constexpr int kTVRecording = 3;
constexpr int kTVReplay = 4;
constexpr int kPlayPaused = 2;
constexpr int kMoveSelected = 1;
constexpr int kMoveMoving = 2;

// Play is shown only while paused and is enabled only when paused in replay. Paused in live
// preview (mode 2) shows it greyed out.
int QueryTVPlayState(const CTVConfig& tv, int& shown, int& enabled, int&) {
  shown = tv.m_nReplayState == kPlayPaused ? 1 : 0;
  enabled = (tv.m_nReplayState == kPlayPaused && tv.m_nTVMode == kTVReplay) ? 1 : 0;
  return 1;
}

// Pause is shown whenever play is not paused, but it is disabled while recording (mode 3) even
// though it is shown.
int QueryTVPauseState(const CTVConfig& tv, int& shown, int& enabled, int&) {
  shown = tv.m_nReplayState != kPlayPaused ? 1 : 0;
  enabled = (tv.m_nReplayState != kPlayPaused && tv.m_nTVMode != kTVRecording) ? 1 : 0;
  return 1;
}

int QueryTVStopState(const CTVConfig& tv, int& shown, int& enabled, int&) {
  // Stop is shown and enabled together, only while recording or in replay.
  shown = enabled = (tv.m_nTVMode == kTVRecording || tv.m_nTVMode == kTVReplay) ? 1 : 0;
  return 1;
}

int QueryTVWindState(const CTVConfig& tv, int&, int& enabled, int&) {
  enabled = tv.m_nTVMode == kTVReplay ? 1 : 0;
  return 1;
}

int QueryTVRecordState(const CTVConfig& tv, int& shown, int& enabled, int& checked) {
  // While recording the button stays, checked, so the screen shows it; the
  // controller records only from the live preview.
  const bool recording = tv.m_nTVMode == kTVRecording;
  // This only ever sets checked. Outside recording, checked keeps whatever value the caller put
  // in.
  if (recording) checked = 1;
  shown = enabled = tv.m_nTVMode == kTVLivePreview || recording ? 1 : 0;
  return 1;
}

int QueryTVChannelStepState(const CTVConfig& tv, int&, int& enabled, int&) {
  enabled = (tv.m_nTVMode == kTVLivePreview || tv.m_nTVMode == kTVReplay) ? 1 : 0;
  return 1;
}

int QueryTVNoChannelMessageState(const CTVConfig& tv, int& shown, int&, int&) {
  // This and QueryTVChannelListState test the same list the opposite way, so exactly one of the
  // message and the list is shown.
  shown = tv.m_signalChannels.empty() ? 1 : 0;
  return 1;
}

int QueryTVChannelListState(const CTVConfig& tv, int& shown, int&, int&) {
  shown = tv.m_signalChannels.empty() ? 0 : 1;
  return 1;
}

int QueryTVDisableState(const CTVConfig& tv, int&, int& enabled, int&) {
  // Disable is enabled only with a channel selected (1), not while that channel is moving (2).
  enabled = tv.m_nChannelEditMode == kMoveSelected ? 1 : 0;
  return 1;
}

int QueryTVMoveActionState(const CTVConfig& tv, int&, int& enabled, int& checked) {
  // Move is enabled in both move states and checked only while moving, so the button looks pressed
  // for the length of the move.
  enabled = (tv.m_nChannelEditMode == kMoveSelected || tv.m_nChannelEditMode == kMoveMoving) ? 1 : 0;
  checked = tv.m_nChannelEditMode == kMoveMoving ? 1 : 0;
  return 1;
}

int QueryTVTeletextPageState(const CTVConfig& tv, int&, int& enabled, int&) {
  enabled = tv.m_bTeletext ? 1 : 0;
  return 1;
}

using Row = ActionStateRow<CTVConfig>;
// The two fast-forward spellings and the two channel-list names share their queries.
constexpr std::array kTVRows{
    Row{"TV Play", QueryTVPlayState},
    Row{"TV Pause", QueryTVPauseState},
    Row{"TV Stop", QueryTVStopState},
    Row{"TV Rewind", QueryTVWindState},
    Row{"TV FastForeward", QueryTVWindState},
    Row{"TV FastForward", QueryTVWindState},  // the playback bar's spelling
    Row{"TV Record", QueryTVRecordState},
    Row{"TV Prev Channel", QueryTVChannelStepState},
    Row{"TV Next Channel", QueryTVChannelStepState},
    Row{"TV NoChannel Message", QueryTVNoChannelMessageState},
    Row{"TV Channel Control List", QueryTVChannelListState},
    Row{"TV Channel List", QueryTVChannelListState},
    Row{"TV Disable", QueryTVDisableState},
    Row{"TV Move", QueryTVMoveActionState},
    Row{"TV Teletext Page", QueryTVTeletextPageState},
    Row{"TV Rename", Row::Disabled},
};

}  // namespace

int QueryTVActionState(const CTVConfig& tv, std::string_view action, int& shown, int& enabled, int& checked) {
  return LookUpActionState<CTVConfig>(kTVRows, tv, action, shown, enabled, checked);
}
