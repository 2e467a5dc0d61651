// The Video module's action names, with their ids and handlers. The capture
// actions go to the capture controller with their ids.
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/capture/capture_controller.h"
#include "corebridge/modules/video/video_controller.h"

namespace {
template <auto Handler>
constexpr ActionHandler kTo = &CUISystem::ToController<Handler>;
template <int kId>
constexpr ActionHandler kCapture = kTo<&CCaptureController::VideoCaptureById<kId>>;
}  // namespace

std::span<const ActionRegistration> CVideoController::Actions() {
  static const ActionRegistration kActions[] = {
      {"Video DefaultSetting Enter", 245, kTo<&CVideoController::VideoDefaultSetting>},
      {"Video Change Video Size", 246, kTo<&CVideoController::VideoChangeVideoSize>},
      {"Video Return to Device Selection", 247, kTo<&CVideoController::VideoReturnToDeviceSelection>},
      {"Video My Videos", 248, kTo<&CVideoController::VideoMyVideos>},
      {"Video Recent Videos", 249, kTo<&CVideoController::VideoRecentVideos>},
      {"Video Clear Recent Video Records", 250, kTo<&CVideoController::VideoClearRecentRecords>},
      {"Video Browse Page", 251, kTo<&CVideoController::VideoBrowsePage>},
      {"Video Edit Page", 252, kTo<&CVideoController::VideoEditPage>},
      {"Video Mark Page", 253, kTo<&CVideoController::VideoMarkPage>},
      {"Video Capture Video Return", 254, kCapture<254>},
      {"Video Burn Video", 255, kTo<&CVideoController::VideoBurnVideo>},
      {"Video Burn Select Return", 256, kTo<&CVideoController::VideoBurnSelectReturn>},
      {"Video Sort By Name", 257, kTo<&CVideoController::VideoSortByName>},
      {"Video Sort By Date", 258, kTo<&CVideoController::VideoSortByDate>},
      {"Video General Setting", 259, kTo<&CVideoController::VideoGeneralSetting>},
      {"Video Capture Setting", 260, kTo<&CVideoController::VideoCaptureSetting>},
      {"Video Setting Return", 261, kTo<&CVideoController::VideoSettingReturn>},
      {"Video ScreenSize Left", 262, kTo<&CVideoController::VideoScreenSizeStep>},
      {"Video ScreenSize Right", 271, kTo<&CVideoController::VideoScreenSizeStep>},
      {"Video ScreenMode Left", 272, kTo<&CVideoController::VideoScreenModeStep>},
      {"Video ScreenMode Right", 273, kTo<&CVideoController::VideoScreenModeStep>},
      {"Video Capturing Disc Type Left", 274, kCapture<274>},
      {"Video Capturing Disc Type Right", 275, kCapture<275>},
      {"Video Capturing Disc Format Left", 276, kCapture<276>},
      {"Video Capturing Disc Format Right", 277, kCapture<277>},
      {"Video Set Snapshot Folder", 278, kTo<&CVideoController::VideoSetSnapshotFolder>},
      {"Video Set Default Folder", 279, kTo<&CVideoController::VideoSetDefaultFolder>},
      {"Video Set Captured Folder", 280, kTo<&CVideoController::VideoSetCapturedFolder>},
      {"Video Select Folder", 281, kTo<&CVideoController::VideoSelectFolder>},
      {"Video Cancel Select Folder", 282, kTo<&CVideoController::VideoCancelSelectFolder>},
      {"Video File View", 283, &CUISystem::OnNoEffect},
      {"Video Folder View", 284, &CUISystem::OnNoEffect},
      {"Video Delete", 285, kTo<&CVideoController::VideoDelete>},
      {"Video Rename", 286, &CUISystem::OnNoEffect},
      {"Video Burn", 287, &CUISystem::OnNoEffect},
      {"Video Move", 288, &CUISystem::OnNoEffect},
      {"Video Edit", 289, &CUISystem::OnNoEffect},
      {"Video Archive", 290, kTo<&CVideoController::VideoArchive>},
      {"Video CD/DVD", 291, kTo<&CVideoController::VideoCdDvd>},
      {"Video DV", 292, &CUISystem::OnNoEffect},
      {"Video Composite In", 293, &CUISystem::OnNoEffect},
      {"Video SVideo In", 294, &CUISystem::OnNoEffect},
      {"Video Previous Video", 295, kTo<&CVideoController::VideoKeyPrevious>},
      {"Video Rewind", 296, kTo<&CVideoController::VideoKeyRewind>},
      {"Video Play", 297, kTo<&CVideoController::VideoPlay>},
      {"Video Pause", 298, kTo<&CVideoController::VideoPlayPause>},
      {"Video Stop", 299, kTo<&CVideoController::VideoExitPlayback>},
      {"Video FastForeward", 300, kTo<&CVideoController::VideoKeyFastForward>},
      {"Video Next Video", 301, kTo<&CVideoController::VideoKeyNext>},
      {"Video Take Snapshot", 302, kTo<&CVideoController::VideoTakeSnapshot>},
      {"Video Record", 303, kTo<&CVideoController::VideoRecord>},
      {"Video Play Pause", 304, kTo<&CVideoController::VideoPlayPauseToggle>},
      {"Video Pause Play", 305, kTo<&CVideoController::VideoPausePlay>},
      {"Video Capture Rewind", 306, kCapture<306>},
      {"Video Capture Play", 307, kCapture<307>},
      {"Video Capture Pause", 308, kCapture<308>},
      {"Video Capture Stop", 309, kCapture<309>},
      {"Video Capture FastForeward", 310, kCapture<310>},
      {"Video Capture Video", 311, kCapture<311>},
      {"Video Capture DV", 312, kCapture<312>},
      {"Video Capture Webcam", 313, kCapture<313>},
      {"Video Capture Composite", 314, kCapture<314>},
      {"Video Capture SVideo", 315, kCapture<315>},
      {"Video Start Capturing", 316, kCapture<316>},
      {"Video Stop Capturing", 317, kCapture<317>},
  };
  return kActions;
}
