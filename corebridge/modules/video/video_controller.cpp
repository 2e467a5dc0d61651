// The Video controller: entering and leaving the Video module, its pages and
// settings, the way back, device and display changes, and opening the module
// on a folder for the TV and the record hub. Playback is video_playback.cpp.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "corebridge/core/config.h"
#include "corebridge/core/music_config.h"
#include "corebridge/core/section_text.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/capture/capture_controller.h"
#include "corebridge/modules/video/video_controller.h"
#include "corebridge/modules/video/video_controller_internal.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/drive_table.h"

namespace video_controller {

// Switches the section's view to `state` and redraws through ShowStatePage. `both` also records
// the state as m_nPreviousView, which the Return actions go back to. Main pages therefore pass
// true and sub-pages false, which keeps the main page as the target of the return. It does nothing
// when the Video section is missing.
void GoToState(CUISystem& system, int state, bool both) {
  CVideoConfig* video = Section(system);
  if (!video) return;
  // The capture page's live picture is a window over the page: any other
  // page (its settings) would be drawn under it.
  if (video->m_nView == VIDEO_VIEW_CAPTURE && state != VIDEO_VIEW_CAPTURE) system.Capture().VideoCaptureLeavePage();
  // This has to come after the capture check above, because that check reads the old view to know
  // whether the capture page is being left.
  video->m_nView = state;
  if (both) video->m_nPreviousView = state;
  ShowStatePage(system);
}

// The remote-control window's number for the Video module.
constexpr int kRemoteVideoModule = 10;

// Posts the play-mode text to the remote-control window, but only for vendor 1. For example, mode
// 2 posts "PAUSE MODE" with module 10. Modes outside 1 to 7 are ignored, so the empty text at
// index 0 is never sent.
void NotifyMode(CUISystem& system, int mode) {
  static constexpr const char* kModeTexts[] = {"",        "PLAY MODE",     "PAUSE MODE", "STOP MODE",
                                               "FF MODE", "RW MODE",       "PREVIOUS MODE", "NEXT MODE"};
  if (system.VendorId() != 1 || mode < 1 || mode > 7) return;
  system.PostHotkeyControllerMode(mode, kRemoteVideoModule, kModeTexts[mode]);
}

// The recent and edit views have their own lists, and every other state, the browse page included,
// uses the folder list. The reference points into `video`, so it must not outlive the section.
std::vector<std::string>& ListOfState(CVideoConfig& video, int state) {
  if (state == VIDEO_VIEW_RECENT) return video.m_recentFiles;
  if (state == VIDEO_VIEW_EDIT) return video.m_arrEditList;
  return video.m_folderFiles;
}

// Picks the index that goes with the list ListOfState returns for the same state; the two must be
// called with the same state to stay paired.
int& IndexOfState(CVideoConfig& video, int state) {
  if (state == VIDEO_VIEW_RECENT) return video.m_nRecentIndex;
  if (state == VIDEO_VIEW_EDIT) return video.m_nEditIndex;
  return video.m_nFolderIndex;
}

}  // namespace video_controller

using namespace video_controller;

namespace {

// Fifteen steps mirrored around 0 at index 7. VideoEntry copies them into the section each time
// the module is entered.
constexpr std::array<int, 15> kSpeedLadder = {-320000, -160000, -80000, -40000, -20000, -15000, -10000, 0,
                                              10000,   15000,   20000,  40000,  80000,  160000, 320000};

// The size check comes first, so the substring is never shorter than the prefix. The match ignores
// case, so "d:\Videos" starts with "D:".
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && section_text::EqualNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

// Deletes a file or a link; folders and other kinds are refused and kept.
bool DeleteVideoFile(const std::string& path) {
  // lstat rather than stat, so a link is judged as a link and unlink removes the link itself, not
  // its target.
  struct stat info{};
  if (::lstat(path.c_str(), &info) != 0) {
    plat::OutputDebugStringA(("Video delete: cannot reach " + path).c_str());
    return false;
  }
  if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
    plat::OutputDebugStringA(("Video delete: not a file, kept: " + path).c_str());
    return false;
  }
  if (::unlink(path.c_str()) != 0) {
    plat::OutputDebugStringA(("Video delete: " + path + ": " + std::strerror(errno)).c_str());
    return false;
  }
  return true;
}

}  // namespace

// Returns 1 at once when Video is already the active module, so re-entering does not rebuild its
// state. Any other active module is first left through OnHome. The result is 0 when the config or
// the Video section is missing.
int CVideoController::VideoEntry(std::intptr_t, std::intptr_t) {
  CVideoConfig* video = Section(m_system);
  if (!m_system.Config() || !video) return 0;
  if (m_system.Config()->m_nActiveModule == MODULE_VIDEO) return 1;
  if (m_system.Config()->m_nActiveModule != MODULE_NONE) m_system.OnHome(0, 0);
  if (m_system.VideoPageCallback()) m_system.VideoPageCallback()->EnterModule();
  video->m_speedLadder = kSpeedLadder;
  m_system.Config()->m_nActiveModule = MODULE_VIDEO;
  // Stored volume and mute, and the playback bar's view of them.
  m_system.CoreAudioSink()->OnMixerChange();
  video_page::BuildDiscFormats(m_system, *video);
  if (m_system.UICallback()) m_system.UICallback()->NotifyCaptionBar(1);
  return 1;
}

int CVideoController::VideoShowMainView(int view) {
  GoToState(m_system, view, true);
  return 1;
}

int CVideoController::VideoShowSubView(int view) {
  GoToState(m_system, view, false);
  return 1;
}

int CVideoController::VideoCaptureSetting(std::intptr_t, std::intptr_t) {
  CVideoConfig* video = Section(m_system);
  if (!video) return 0;
  // A running capture keeps the capture page: its stop depends on the disc
  // type chosen here, and the settings' return goes on to the page the
  // capture page was opened from, where nothing could stop it any more.
  if (video->m_bCapturing) return 0;
  GoToState(m_system, VIDEO_VIEW_CAPTURE_SETTING, false);
  return 1;
}

// Opens the edit page at its first entry only when m_bEditList is set. It returns 1 either way.
int CVideoController::VideoEditPage(std::intptr_t, std::intptr_t) {
  CVideoConfig* video = Section(m_system);
  if (video && video->m_bEditList) {
    video->m_nEditIndex = 0;
    GoToState(m_system, VIDEO_VIEW_EDIT, true);
  }
  return 1;
}

int CVideoController::VideoBurnSelectReturn(std::intptr_t, std::intptr_t) {
  CVideoConfig* video = Section(m_system);
  if (!video) return 0;
  // Passes false, so m_nPreviousView stays as it was and a later Return still goes to the same
  // page.
  GoToState(m_system, video->m_nPreviousView, false);
  return 1;
}

int CVideoController::VideoSettingReturn(std::intptr_t, std::intptr_t) {
  CVideoConfig* video = Section(m_system);
  if (!video) return 0;
  GoToState(m_system, video->m_nPreviousView, false);
  // When the default folder has disappeared, the page just shown is replaced at once by the device
  // selection.
  if (!section_text::FolderExists(video->m_strDefaultFolder)) VideoReturnToDeviceSelection(0, 0);
  return 1;
}

int CVideoController::VideoReturnToDeviceSelection(std::intptr_t, std::intptr_t) {
  CVideoConfig* video = Section(m_system);
  if (!video) return 0;
  // A non-empty device name means VideoOpenOnFolder opened the module for another module. In that
  // case Video is stopped (the active module becomes none) and control is handed back with pending
  // mode 0. VideoRecord takes the same path with mode 1.
  if (!video->m_strDeviceName.empty()) {
    // Opened on a volume by another module: the page's state 17 sends the
    // pending back action with an empty record.
    VideoStopModule(0, 0);
    video->m_nPendingActionMode = 0;
    video->m_strDeviceName.clear();
    GoToState(m_system, VIDEO_VIEW_DEVICE_RETURN, false);
  } else {
    GoToState(m_system, VIDEO_VIEW_DEVICES, true);
  }
  return 1;
}

int CVideoController::VideoRecord(std::intptr_t, std::intptr_t) {
  CVideoConfig* video = Section(m_system);
  // Only for vendor 4, only when the module was opened for another module, and only with a
  // non-empty edit list; otherwise it returns 0 and changes nothing.
  if (!video || m_system.VendorId() != 4 || video->m_strDeviceName.empty() || video->m_arrEditList.empty()) return 0;
  VideoStopModule(0, 0);
  video->m_nPendingActionMode = 1;
  video->m_strDeviceName.clear();
  GoToState(m_system, VIDEO_VIEW_DEVICE_RETURN, false);
  return 1;
}

int CVideoController::VideoClearRecentRecords(std::intptr_t, std::intptr_t) {
  if (m_system.VideoPageCallback()) m_system.VideoPageCallback()->ClearRecentVideos();
  RedrawPage(m_system, 1);
  return 1;
}

int CVideoController::VideoDelete(std::intptr_t, std::intptr_t) {
  CVideoConfig* video = Section(m_system);
  if (!video) return 0;
  bool all = true;
  // The delete call comes before `&& all` so every path is still tried after a failure; with the
  // operands swapped, the first failure would skip the rest. The list is cleared even when some
  // files were kept, and a single failure makes the result 0.
  for (const std::string& path : video->m_arrEditList) all = DeleteVideoFile(path) && all;
  video->m_arrEditList.clear();
  video->m_nEditIndex = -1;
  RedrawPage(m_system, 0);
  return all ? 1 : 0;
}

int CVideoController::VideoSort(int mode) {
  CVideoConfig* video = Section(m_system);
  if (!video) return 0;
  // The mode is stored first because SortVideoFiles sorts by the stored mode.
  video->SetVideoSortMode(mode);
  video->SortVideoFiles();
  RedrawPage(m_system, 1);
  return 1;
}

int CVideoController::VideoScreenSizeStep(std::intptr_t, std::intptr_t) {
  m_system.SetScreenRatioMode(0);
  RedrawPage(m_system, 1);
  return 1;
}

int CVideoController::VideoScreenModeStep(std::intptr_t, std::intptr_t) {
  CVideoConfig* video = Section(m_system);
  if (!video || !m_system.Config()) return 0;
  // Display mode 1 selects the 4:3 setting and anything else the 16:9 one. Value 1 becomes 2, and
  // any other value, 0 for example, becomes 1.
  int& mode = m_system.Config()->m_nDisplayMode == 1 ? video->m_nScreenMode4x3 : video->m_nScreenMode16x9;
  mode = mode == 1 ? 2 : 1;
  RedrawPage(m_system, 1);
  return 1;
}

int CVideoController::VideoPickFolder(int kind) {
  CVideoConfig* video = Section(m_system);
  if (!video) return 0;
  video->m_nFolderKind = kind;
  GoToState(m_system, VIDEO_VIEW_SELECT_FOLDER, false);
  return 1;
}

int CVideoController::VideoSelectFolder(std::intptr_t a, std::intptr_t b) {
  CVideoConfig* video = Section(m_system);
  if (!video) return 0;
  // An empty selection never replaces a folder setting.
  const std::string& chosen = video->m_strSelectedFolder;
  if (!chosen.empty()) {
    switch (video->m_nFolderKind) {
      case 0: video->m_strSnapshotFolder = chosen; break;
      case 1: video->m_strDefaultFolder = chosen; break;
      case 2:
        (m_system.VendorId() == 2 ? video->m_strArchiveFolder : video->m_strCapturedFolder) = chosen;
        break;
      default: break;
    }
  }
  // The cancel path clears the selection and returns to the settings page, so a chosen folder and
  // a cancelled one end the same way.
  return VideoCancelSelectFolder(a, b);
}

int CVideoController::VideoCancelSelectFolder(std::intptr_t, std::intptr_t) {
  CVideoConfig* video = Section(m_system);
  if (!video) return 0;
  video->m_strSelectedFolder.clear();
  // The captured-videos picker is opened from the capture settings, and the others from the
  // general settings.
  GoToState(m_system, video->m_nFolderKind == 2 ? VIDEO_VIEW_CAPTURE_SETTING : VIDEO_VIEW_GENERAL_SETTING, false);
  return 1;
}

int CVideoController::VideoDefaultSetting(std::intptr_t, std::intptr_t) {
  CVideoConfig* video = Section(m_system);
  if (!video || !m_system.Config()) return 0;
  video->ResetVideoDefaults();
  // For vendor 2 the disc type goes back to the first known format (when any are known) and the
  // browse folder to the configured video folder.
  if (m_system.VendorId() == 2) {
    if (!video->m_arrDiscFormats.empty()) {
      video->m_nDiscTypeIndex = 0;
      video->m_strDiscFormat = video->m_arrDiscFormats.front();
    }
    video->m_strBrowseFolder = m_system.Config()->m_strVideoFolder;
    RedrawPage(m_system, 1);
  }
  if (video->m_nView == VIDEO_VIEW_GENERAL_SETTING) RedrawPage(m_system, 1);
  return 1;
}

int CVideoController::VideoArchive(std::intptr_t, std::intptr_t) {
  GoToState(m_system, VIDEO_VIEW_BROWSE, true);
  return 1;
}

int CVideoController::VideoCdDvd(std::intptr_t, std::intptr_t) {
  CVideoConfig* video = Section(m_system);
  if (!video || !m_system.Config()) return 0;
  // Fails with 0 when drive root 1 has no volume or that volume has an empty root.
  const auto volume = plat::FindVolume(m_system.Config()->m_szDriveRoots[1]);
  if (!volume || volume->root.empty()) return 0;
  video->m_strOpenFolderPath = volume->root;
  video->m_bOpenFolderPending = 1;
  GoToState(m_system, VIDEO_VIEW_BROWSE, true);
  return 1;
}

int CVideoController::VideoOpenOnFolder(const std::string& folder, const std::string& backAction) {
  CVideoConfig* video = Section(m_system);
  if (!video) return 0;
  // The device name is set here; VideoReturnToDeviceSelection and VideoRecord treat a non-empty
  // one as having been opened for another module.
  const std::string& target = folder.empty() ? video->m_strDefaultFolder : folder;
  video->m_strPendingAction = backAction;
  video->m_strDeviceName = target;
  video->m_strOpenFolderPath = target;
  video->m_bOpenFolderPending = 1;
  // The fields above are already set when entry fails. When Video is already active, entry returns
  // 1 without resetting, and only the page changes.
  if (!VideoEntry(0, 0)) return 0;
  GoToState(m_system, VIDEO_VIEW_BROWSE, true);
  return 1;
}

int CVideoController::VideoBack(std::intptr_t, std::intptr_t) {
  m_system.RunStep("VideoBack");
  CVideoConfig* video = Section(m_system);
  if (!video) return 0;
  switch (video->m_nView) {
    case 0:
    case VIDEO_VIEW_DEVICES: return m_system.OnHome(0, 0);
    case VIDEO_VIEW_FOLDER: return VideoReturnToDeviceSelection(0, 0);
    case VIDEO_VIEW_PLAYING: return VideoExitPlayback(0, 0);
    case VIDEO_VIEW_CAPTURE:
    case VIDEO_VIEW_NO_CAPTURE_DEVICE:
      // The capture pages' return belongs to the capture controller, so it is run by its action
      // name.
      return plat::SUCCEEDED(m_system.ExecuteAction("Video Capture Video Return", 0, 0)) ? 1 : 0;
    case VIDEO_VIEW_CAPTURE_SETTING:
    case VIDEO_VIEW_GENERAL_SETTING: return VideoSettingReturn(0, 0);
    case VIDEO_VIEW_SELECT_FOLDER:
      VideoCancelSelectFolder(0, 0);
      // The picker is closed, but the result is still 0.
      return 0;
    case VIDEO_VIEW_BURN: return VideoBurnSelectReturn(0, 0);
    // Each of these pages offers the way back to the device selection (or,
    // opened on a volume by another module, to that module) as its Return.
    case VIDEO_VIEW_RECENT:
    case VIDEO_VIEW_BROWSE: return VideoReturnToDeviceSelection(0, 0);
    // The archive's edit and mark pages return to the archive.
    case VIDEO_VIEW_EDIT:
    case VIDEO_VIEW_MARK: return VideoArchive(0, 0);
    default: return 0;
  }
}

// Runs even without a Video section: capture is stopped, the playback bar hidden and the active
// module cleared. An open file is stopped and both views are reset to the folder page.
int CVideoController::VideoStopModule(std::intptr_t, std::intptr_t) {
  m_system.RunStep("VideoStopModule");
  CVideoConfig* video = Section(m_system);
  m_system.VideoCaptureStop();
  if (m_system.UICallback()) m_system.UICallback()->SetPlaybackBarVisible(0, 0);
  if (video) {
    if (!video->m_strOpenFile.empty()) {
      StopFile(m_system);
      if (m_system.UICallback()) m_system.UICallback()->SetCaptionBarVisible(0, 0);
    }
    video->m_nView = VIDEO_VIEW_FOLDER;
    video->m_nPreviousView = VIDEO_VIEW_FOLDER;
  }
  if (m_system.Config()) m_system.Config()->m_nActiveModule = MODULE_NONE;
  return 1;
}

int CVideoController::VideoOnDeviceChange(int event, int drive) {
  m_system.RunStep(("VideoOnDeviceChange " + std::to_string(event) + " " + std::to_string(drive)).c_str());
  CVideoConfig* video = Section(m_system);
  if (!video || !m_system.Config()) return 0;
  // For event 0x8000 the page's device list is reset, and when the drive's media kind reads as 1
  // the music section is flagged for a rescan.
  if (event == 0x8000) {
    if (m_system.VideoPageCallback()) m_system.VideoPageCallback()->ResetDeviceList();
    int kind = 0;
    if (m_system.GetDriveMediaKind(drive, kind) && kind == 1 && m_system.Config()->m_pMusic) m_system.Config()->m_pMusic->m_bRescan = 1;
    return 1;
  }
  if (event == 0x8004 && drive >= 0 && drive < 26) {
    // The drive number becomes a letter; for example, 3 gives "D:".
    const std::string letter{static_cast<char>('A' + drive), ':'};
    const std::string& folder = video->m_strDefaultFolder;
    // The volume held the default folder when the folder names its letter
    // or is gone with the volume.
    const bool held = StartsWithNoCase(folder, letter) || (!folder.empty() && !section_text::FolderExists(folder));
    // Only the folder and playing views are sent back; other pages keep showing after the volume
    // goes.
    if (held && (video->m_nView == VIDEO_VIEW_FOLDER || video->m_nView == VIDEO_VIEW_PLAYING)) {
      if (!video->m_strOpenFile.empty()) StopFile(m_system);
      VideoReturnToDeviceSelection(0, 0);
    }
    return 1;
  }
  return 0;
}

