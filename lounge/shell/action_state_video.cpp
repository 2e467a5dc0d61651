/*
 * Answers the shown, enabled and checked state of each Video action from a CVideoConfig. Small
 * helpers combine the fields into the recurring conditions: the capture view, an analogue source,
 * a ready DV camcorder and the wind rules. Templates turn those into one query per capture source
 * or sort mode. kVideoRows pairs each action name with its query and goes to LookUpActionState
 * through QueryVideoActionState. The queries write only some outputs and leave the rest as the
 * caller set them.
 */
#include "lounge/shell/action_state_video.h"

#include <array>

#include "corebridge/core/video_config.h"
#include "lounge/shell/action_state.h"

namespace {

// These are the values of m_nTransportState and m_nDVDeviceState that the queries name. Transport
// states 4 and 5 are tested as bare numbers below.
constexpr int kTransportStopped = 1;
constexpr int kTransportPlaying = 2;
constexpr int kTransportPaused = 3;
constexpr int kDVDeviceOff = 1;
constexpr int kDVDeviceReady = 2;

bool InCaptureView(const CVideoConfig& video) { return video.m_nView == VIDEO_VIEW_CAPTURE; }

// A source counts as analogue when its value lies from VIDEO_SOURCE_WEBCAM through
// VIDEO_SOURCE_SVIDEO inclusive, so this depends on the order of those constants.
bool AnalogueSource(const CVideoConfig& video) {
  return video.m_nCaptureSource >= VIDEO_SOURCE_WEBCAM && video.m_nCaptureSource <= VIDEO_SOURCE_SVIDEO;
}

// Any other source, VIDEO_SOURCE_NONE included, counts as unavailable.
bool SourceAvailable(const CVideoConfig& video, int source) {
  switch (source) {
    case VIDEO_SOURCE_DV: return video.m_bHasDV != 0;
    case VIDEO_SOURCE_WEBCAM: return video.m_bHasWebcam != 0;
    case VIDEO_SOURCE_COMPOSITE: return video.m_bHasComposite != 0;
    case VIDEO_SOURCE_SVIDEO: return video.m_bHasSVideo != 0;
    default: return false;
  }
}

// The current source's button is hidden, and the others are shown. A shown button is enabled only
// if its hardware is present and no capture runs. For example, with DV current, not capturing and
// a webcam present, Webcam is shown and enabled while DV is hidden.
template <int Source>
int SourceChoice(const CVideoConfig& video, int& shown, int& enabled, int&) {
  const bool current = video.m_nCaptureSource == Source;
  shown = current ? 0 : 1;
  enabled = (SourceAvailable(video, Source) && !video.m_bCapturing && !current) ? 1 : 0;
  return 1;
}

// The tag marks the current source and is never enabled, so it only displays.
template <int Source>
int SourceTag(const CVideoConfig& video, int& shown, int& enabled, int&) {
  shown = video.m_nCaptureSource == Source ? 1 : 0;
  enabled = 0;
  return 1;
}

// The camcorder's transport buttons are shown in the capture view with a
// ready DV camcorder while nothing is being captured.
bool DVTransportShown(const CVideoConfig& video) {
  return InCaptureView(video) && video.m_nCaptureSource == VIDEO_SOURCE_DV &&
         video.m_nDVDeviceState == kDVDeviceReady && !video.m_bCapturing;
}

// Play and pause in the capture view: only a DV camcorder that is on.
bool CaptureViewPlayable(const CVideoConfig& video) {
  // Unlike DVTransportShown, this accepts any DV state except off and does not check the view,
  // because its callers test the view first.
  return video.m_nCaptureSource == VIDEO_SOURCE_DV && video.m_nDVDeviceState != kDVDeviceOff && !video.m_bCapturing;
}

// Outside the capture view the answer is just the answerOutside flag. Inside it, winding needs a
// DV camcorder that is on, no capture running, and a transport that is neither stopped nor in
// refusedTransport.
int WindState(const CVideoConfig& video, int refusedTransport, int answerOutside, int& enabled) {
  if (!InCaptureView(video)) {
    enabled = answerOutside ? 1 : 0;
    return 1;
  }
  enabled = (video.m_nCaptureSource == VIDEO_SOURCE_DV && video.m_nTransportState != kTransportStopped &&
             video.m_nTransportState != refusedTransport && video.m_nDVDeviceState != kDVDeviceOff &&
             !video.m_bCapturing)
                ? 1
                : 0;
  return 1;
}

// The recent view lists the recent files, and every other view lists the folder's files.
const std::vector<std::string>& ViewList(const CVideoConfig& video) {
  return video.m_nView == VIDEO_VIEW_RECENT ? video.m_recentFiles : video.m_folderFiles;
}


int QueryVideoStartCapturingState(const CVideoConfig& video, int& shown, int&, int&) {
  // A ready DV camcorder with a stopped transport hides the button.
  bool on = InCaptureView(video) && video.m_nCaptureSource != VIDEO_SOURCE_NONE &&
            !(video.m_nDVDeviceState == kDVDeviceReady && video.m_nTransportState == kTransportStopped) &&
            !video.m_bCapturing;
  // An analogue source must also be playing. Capturing to a target of kind 1 also waits for
  // m_bTargetReady.
  if (AnalogueSource(video) && video.m_nTransportState != kTransportPlaying) on = false;
  if (video.m_nCaptureTargetKind == 1 && !video.m_bTargetReady) on = false;
  shown = on ? 1 : 0;
  return 1;
}

int QueryVideoStopCapturingState(const CVideoConfig& video, int& shown, int&, int&) {
  // Stop capturing is hidden while m_bCaptureBusy is set, even though a capture runs.
  shown = (InCaptureView(video) && video.m_bCapturing && !video.m_bCaptureBusy) ? 1 : 0;
  return 1;
}

// The capture settings are not offered while a capture runs: the capture
// keeps its page, where it is stopped.
int QueryVideoCaptureSettingState(const CVideoConfig& video, int&, int& enabled, int&) {
  enabled = video.m_bCapturing ? 0 : 1;
  return 1;
}

// Always shown, and enabled only when there are recent records to clear.
int QueryVideoClearRecentState(const CVideoConfig& video, int& shown, int& enabled, int&) {
  shown = 1;
  enabled = video.m_recentFiles.empty() ? 0 : 1;
  return 1;
}

// A sort button: shown while the list is sorted another way, enabled with
// something to sort.
template <int Mode>
int SortState(const CVideoConfig& video, int& shown, int& enabled, int&) {
  // With the sort mode set to by-name, "Sort By Name" is hidden and "Sort By Date" is shown. Both
  // are enabled only if the list for the current view has entries.
  enabled = ViewList(video).empty() ? 0 : 1;
  shown = video.m_nSortMode != Mode ? 1 : 0;
  return 1;
}

int QueryVideoCaptureVideoState(const CVideoConfig&, int& shown, int& enabled, int&) {
  shown = enabled = 1;
  return 1;
}

// Enabled is computed apart from shown, so a hidden button can still report itself enabled.
int QueryVideoCapturePlayState(const CVideoConfig& video, int& shown, int& enabled, int&) {
  shown = DVTransportShown(video) ? 1 : 0;
  enabled = video.m_nTransportState != kTransportPlaying ? 1 : 0;
  return 1;
}

int QueryVideoCapturePauseState(const CVideoConfig& video, int& shown, int& enabled, int&) {
  shown = DVTransportShown(video) ? 1 : 0;
  enabled = video.m_nTransportState == kTransportPlaying ? 1 : 0;
  return 1;
}

// Stop is enabled while playing or paused, not while stopped.
int QueryVideoCaptureStopState(const CVideoConfig& video, int& shown, int& enabled, int&) {
  shown = DVTransportShown(video) ? 1 : 0;
  enabled = (video.m_nTransportState == kTransportPlaying || video.m_nTransportState == kTransportPaused) ? 1 : 0;
  return 1;
}

// "Video Capture FastForeward", "Video Capture Rewind".
int QueryVideoCaptureWindState(const CVideoConfig& video, int& shown, int&, int&) {
  // Only shown is written here; enabled and checked keep the caller's values.
  shown = DVTransportShown(video) ? 1 : 0;
  return 1;
}

int QueryVideoPlayState(const CVideoConfig& video, int& shown, int& enabled, int&) {
  const int t = video.m_nTransportState;
  // For transport states 1 to 5, exactly one of Play and Pause is shown: Pause for 2 and Play for
  // the rest. Any other value shows neither.
  shown = (t == kTransportStopped || t == kTransportPaused || t == 4 || t == 5) ? 1 : 0;
  // Outside the capture view Play is always enabled. Inside it, Play needs a DV camcorder that is
  // on and no capture running.
  enabled = (!InCaptureView(video) || CaptureViewPlayable(video)) ? 1 : 0;
  return 1;
}

int QueryVideoPauseState(const CVideoConfig& video, int& shown, int& enabled, int&) {
  shown = video.m_nTransportState == kTransportPlaying ? 1 : 0;
  enabled = (!InCaptureView(video) || CaptureViewPlayable(video)) ? 1 : 0;
  return 1;
}

int QueryVideoStopState(const CVideoConfig& video, int& shown, int& enabled, int&) {
  shown = 1;
  const bool moving = video.m_nTransportState != kTransportStopped;
  // Outside the capture view, Stop follows whether the transport is moving. Analogue sources never
  // enable it. A DV camcorder counts as off here only while no capture runs.
  if (!InCaptureView(video)) {
    enabled = moving ? 1 : 0;
  } else if (AnalogueSource(video)) {
    enabled = 0;
  } else {
    const bool dvOff = video.m_nCaptureSource == VIDEO_SOURCE_DV && video.m_nDVDeviceState == kDVDeviceOff &&
                       !video.m_bCapturing;
    enabled = (moving && video.m_nCaptureSource != VIDEO_SOURCE_NONE && !dvOff && !video.m_bCaptureBusy) ? 1 : 0;
  }
  return 1;
}

int QueryVideoPreviousState(const CVideoConfig& video, int& shown, int& enabled, int&) {
  // The row's result is whatever VideoKeyPrevious returns, not a fixed 1, and checked is never
  // written.
  return video.VideoKeyPrevious(shown, enabled);
}

int QueryVideoNextState(const CVideoConfig& video, int& shown, int& enabled, int&) {
  return video.VideoKeyNext(shown, enabled);
}

int QueryVideoFastForwardState(const CVideoConfig& video, int&, int& enabled, int&) {
  // Fast forward refuses transport state 5 and rewind refuses 4. For example, a DV camcorder in
  // state 5 has fast forward disabled and rewind enabled.
  return WindState(video, 5, video.m_bKeyAnswer4, enabled);
}

int QueryVideoRewindState(const CVideoConfig& video, int&, int& enabled, int&) {
  return WindState(video, 4, video.m_bKeyAnswer5, enabled);
}

int QueryVideoTakeSnapshotState(const CVideoConfig& video, int&, int& enabled, int&) {
  // Enabled follows m_bSnapshotAvailable alone, whatever the view or transport state.
  enabled = video.m_bSnapshotAvailable ? 1 : 0;
  return 1;
}

// Burning videos is offered: its selection page hands over to disc authoring.
int QueryVideoBurnVideoState(const CVideoConfig&, int& shown, int& enabled, int&) {
  shown = 1;
  enabled = 1;
  return 1;
}

using Row = ActionStateRow<CVideoConfig>;
// The tag and screen-mode rows use Row::ShownWhen with a member and a value in place of a query
// function.
constexpr std::array kVideoRows{
    Row{"Video Capture To HD", QueryVideoCaptureToHDState},
    Row{"Video Capture To DVD", QueryVideoCaptureToDVDState},
    Row{"Video Capture DV", SourceChoice<VIDEO_SOURCE_DV>},
    Row{"Video Capture Webcam", SourceChoice<VIDEO_SOURCE_WEBCAM>},
    Row{"Video Capture Composite", SourceChoice<VIDEO_SOURCE_COMPOSITE>},
    Row{"Video Capture SVideo", SourceChoice<VIDEO_SOURCE_SVIDEO>},
    Row{"Video Capture DV Tag", SourceTag<VIDEO_SOURCE_DV>},
    Row{"Video Capture Webcam Tag", SourceTag<VIDEO_SOURCE_WEBCAM>},
    Row{"Video Capture Composite Tag", SourceTag<VIDEO_SOURCE_COMPOSITE>},
    Row{"Video Capture SVideo Tag", SourceTag<VIDEO_SOURCE_SVIDEO>},
    Row{"Video Start Capturing", QueryVideoStartCapturingState},
    Row{"Video Stop Capturing", QueryVideoStopCapturingState},
    Row{"Video Capture Setting", QueryVideoCaptureSettingState},
    Row{"Video Clear Recent Video Records", QueryVideoClearRecentState},
    Row{"Video Sort By Name", SortState<VIDEO_SORT_BY_NAME>},
    Row{"Video Sort By Date", SortState<VIDEO_SORT_BY_DATE>},
    Row{"Video Sort By Name Tag", Row::ShownWhen<&CVideoConfig::m_nSortMode, VIDEO_SORT_BY_NAME>},
    Row{"Video Sort By Date Tag", Row::ShownWhen<&CVideoConfig::m_nSortMode, VIDEO_SORT_BY_DATE>},
    Row{"Video Capture Video", QueryVideoCaptureVideoState},
    Row{"Video Burn Video", QueryVideoBurnVideoState},
    Row{"Video Capture Play", QueryVideoCapturePlayState},
    Row{"Video Capture Pause", QueryVideoCapturePauseState},
    Row{"Video Capture Stop", QueryVideoCaptureStopState},
    Row{"Video Capture FastForeward", QueryVideoCaptureWindState},
    Row{"Video Capture Rewind", QueryVideoCaptureWindState},
    Row{"Video Play", QueryVideoPlayState},
    Row{"Video Pause", QueryVideoPauseState},
    Row{"Video Stop", QueryVideoStopState},
    Row{"Video Previous Video", QueryVideoPreviousState},
    Row{"Video Next Video", QueryVideoNextState},
    Row{"Video FastForeward", QueryVideoFastForwardState},
    Row{"Video Rewind", QueryVideoRewindState},
    Row{"Video Take Snapshot", QueryVideoTakeSnapshotState},
    Row{"Video 4X3 Srceen 16X9 Movie PanScan", Row::ShownWhen<&CVideoConfig::m_nScreenMode4x3, 2>},
    Row{"Video 4X3 Srceen 16X9 Movie LetterBox", Row::ShownWhen<&CVideoConfig::m_nScreenMode4x3, 1>},
    Row{"Video 16X9 Srceen 4X3 Movie Original", Row::ShownWhen<&CVideoConfig::m_nScreenMode16x9, 1>},
    Row{"Video 16X9 Srceen 4X3 Movie Stretch", Row::ShownWhen<&CVideoConfig::m_nScreenMode16x9, 2>},
};

}  // namespace

int QueryVideoCaptureToHDState(const CVideoConfig& video, int& shown, int&, int&) {
  // Target 0 shows "Capture To HD" and target 1 shows "Capture To DVD". When not capturing, both
  // are hidden.
  shown = (video.m_bCapturing && video.m_nCaptureTarget == 0) ? 1 : 0;
  return 1;
}

int QueryVideoCaptureToDVDState(const CVideoConfig& video, int& shown, int&, int&) {
  shown = (video.m_bCapturing && video.m_nCaptureTarget == 1) ? 1 : 0;
  return 1;
}

// Forwards the name to the table lookup. The result and the untouched outputs for an unknown name
// come from LookUpActionState.
int QueryVideoActionState(const CVideoConfig& video, std::string_view action, int& shown, int& enabled,
                          int& checked) {
  return LookUpActionState<CVideoConfig>(kVideoRows, video, action, shown, enabled, checked);
}
