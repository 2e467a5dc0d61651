// The Video module's action names, with their ids and handlers; the capture
// pages' actions are the capture controller's (capture_actions.cpp).
#include "corebridge/core/ui_system_object.h"
#include "corebridge/core/video_config.h"
#include "corebridge/modules/video/video_controller.h"

namespace {
// The handler that runs `Run` with the argument `kArg`.
template <int (CVideoController::*Run)(int), int kArg>
constexpr ActionHandler kWith = kToController<&CVideoController::VideoRunWith<Run, kArg>>;
}  // namespace

// Hands out the Video module's action table as a span over a function-local static array, so the
// table is built once on the first call and the span stays valid for the rest of the program. Each
// entry pairs an action name with its numeric id and handler. kToController entries call a
// controller method with the action's two arguments, while kWith entries ignore them and call a
// one-argument method with a fixed value: VideoSort with a sort mode, or VideoPickFolder with
// folder kind 0, 1 or 2.
std::span<const ActionRegistration> CVideoController::Actions() {
  // The ids are not contiguous (254, 263 to 270 and 274 to 277 are absent), so they cannot be
  // derived from an entry's position. Several names are bound to CUISystem::OnNoEffect rather than
  // to the controller. Both ScreenSize entries share one handler and both ScreenMode entries share
  // another, so Left and Right do the same thing. "Video Pause" runs VideoPlayPause, while "Video
  // Play Pause" runs VideoPlayPauseToggle.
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
      {"Video Burn Video", 255, kToController<&CVideoController::VideoBurnVideo>},
      {"Video Burn Select Return", 256, kToController<&CVideoController::VideoBurnSelectReturn>},
      {"Video Sort By Name", 257, kWith<&CVideoController::VideoSort, VIDEO_SORT_BY_NAME>},
      {"Video Sort By Date", 258, kWith<&CVideoController::VideoSort, VIDEO_SORT_BY_DATE>},
      {"Video General Setting", 259, kToController<&CVideoController::VideoGeneralSetting>},
      {"Video Capture Setting", 260, kToController<&CVideoController::VideoCaptureSetting>},
      {"Video Setting Return", 261, kToController<&CVideoController::VideoSettingReturn>},
      {"Video ScreenSize Left", 262, kToController<&CVideoController::VideoScreenSizeStep>},
      {"Video ScreenSize Right", 271, kToController<&CVideoController::VideoScreenSizeStep>},
      {"Video ScreenMode Left", 272, kToController<&CVideoController::VideoScreenModeStep>},
      {"Video ScreenMode Right", 273, kToController<&CVideoController::VideoScreenModeStep>},
      {"Video Set Snapshot Folder", 278, kWith<&CVideoController::VideoPickFolder, 0>},
      {"Video Set Default Folder", 279, kWith<&CVideoController::VideoPickFolder, 1>},
      {"Video Set Captured Folder", 280, kWith<&CVideoController::VideoPickFolder, 2>},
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
  };
  // The span's length comes from the array itself (48 entries), so adding or removing an entry
  // needs no count kept anywhere else here.
  return kActions;
}
