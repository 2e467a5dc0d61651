// The Video module's action names, with their ids and handlers. The capture
// actions go to the capture controller with their ids.
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/capture/capture_controller.h"
#include "corebridge/modules/video/video_controller.h"

namespace {
template <int kId>
constexpr ActionHandler kCapture = kToController<&CCaptureController::VideoCaptureById<kId>>;
}  // namespace

std::span<const ActionRegistration> CVideoController::Actions() {
  static const ActionRegistration kActions[] = {
      {"Video DefaultSetting Enter", 245, kToController<&CVideoController::VideoDefaultSetting>},
      {"Video Change Video Size", 246, kToController<&CVideoController::VideoChangeVideoSize>},
      {"Video Return to Device Selection", 247, kToController<&CVideoController::VideoReturnToDeviceSelection>},
      {"Video My Videos", 248, kToController<&CVideoController::VideoMyVideos>},
      {"Video Recent Videos", 249, kToController<&CVideoController::VideoRecentVideos>},
      {"Video Clear Recent Video Records", 250, kToController<&CVideoController::VideoClearRecentRecords>},
      {"Video Browse Page", 251, kToController<&CVideoController::VideoBrowsePage>},
      {"Video Edit Page", 252, kToController<&CVideoController::VideoEditPage>},
      {"Video Mark Page", 253, kToController<&CVideoController::VideoMarkPage>},
      {"Video Capture Video Return", 254, kCapture<254>},
      {"Video Burn Video", 255, kToController<&CVideoController::VideoBurnVideo>},
      {"Video Burn Select Return", 256, kToController<&CVideoController::VideoBurnSelectReturn>},
      {"Video Sort By Name", 257, kToController<&CVideoController::VideoSortByName>},
      {"Video Sort By Date", 258, kToController<&CVideoController::VideoSortByDate>},
      {"Video General Setting", 259, kToController<&CVideoController::VideoGeneralSetting>},
      {"Video Capture Setting", 260, kToController<&CVideoController::VideoCaptureSetting>},
      {"Video Setting Return", 261, kToController<&CVideoController::VideoSettingReturn>},
      {"Video ScreenSize Left", 262, kToController<&CVideoController::VideoScreenSizeStep>},
      {"Video ScreenSize Right", 271, kToController<&CVideoController::VideoScreenSizeStep>},
      {"Video ScreenMode Left", 272, kToController<&CVideoController::VideoScreenModeStep>},
      {"Video ScreenMode Right", 273, kToController<&CVideoController::VideoScreenModeStep>},
      {"Video Capturing Disc Type Left", 274, kCapture<274>},
      {"Video Capturing Disc Type Right", 275, kCapture<275>},
      {"Video Capturing Disc Format Left", 276, kCapture<276>},
      {"Video Capturing Disc Format Right", 277, kCapture<277>},
      {"Video Set Snapshot Folder", 278, kToController<&CVideoController::VideoSetSnapshotFolder>},
      {"Video Set Default Folder", 279, kToController<&CVideoController::VideoSetDefaultFolder>},
      {"Video Set Captured Folder", 280, kToController<&CVideoController::VideoSetCapturedFolder>},
      {"Video Select Folder", 281, kToController<&CVideoController::VideoSelectFolder>},
      {"Video Cancel Select Folder", 282, kToController<&CVideoController::VideoCancelSelectFolder>},
      {"Video File View", 283, &CUISystem::OnNoEffect},
      {"Video Folder View", 284, &CUISystem::OnNoEffect},
      {"Video Delete", 285, kToController<&CVideoController::VideoDelete>},
      {"Video Rename", 286, &CUISystem::OnNoEffect},
      {"Video Burn", 287, &CUISystem::OnNoEffect},
      {"Video Move", 288, &CUISystem::OnNoEffect},
      {"Video Edit", 289, &CUISystem::OnNoEffect},
      {"Video Archive", 290, kToController<&CVideoController::VideoArchive>},
      {"Video CD/DVD", 291, kToController<&CVideoController::VideoCdDvd>},
      {"Video DV", 292, &CUISystem::OnNoEffect},
      {"Video Composite In", 293, &CUISystem::OnNoEffect},
      {"Video SVideo In", 294, &CUISystem::OnNoEffect},
      {"Video Previous Video", 295, kToController<&CVideoController::VideoKeyPrevious>},
      {"Video Rewind", 296, kToController<&CVideoController::VideoKeyRewind>},
      {"Video Play", 297, kToController<&CVideoController::VideoPlay>},
      {"Video Pause", 298, kToController<&CVideoController::VideoPlayPause>},
      {"Video Stop", 299, kToController<&CVideoController::VideoExitPlayback>},
      {"Video FastForeward", 300, kToController<&CVideoController::VideoKeyFastForward>},
      {"Video Next Video", 301, kToController<&CVideoController::VideoKeyNext>},
      {"Video Take Snapshot", 302, kToController<&CVideoController::VideoTakeSnapshot>},
      {"Video Record", 303, kToController<&CVideoController::VideoRecord>},
      {"Video Play Pause", 304, kToController<&CVideoController::VideoPlayPauseToggle>},
      {"Video Pause Play", 305, kToController<&CVideoController::VideoPausePlay>},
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
