// The remote-control helper window's messages and the dispatch of the
// remote's special keys into key presses and actions.
#include <cstdio>

#include "corebridge/core/config.h"
#include "corebridge/core/hidden_window.h"
#include "corebridge/core/registry_key.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/movie/movie_controller.h"
#include "corebridge/modules/music/music_controller.h"
#include "corebridge/modules/photo/photo_controller.h"
#include "corebridge/modules/video/video_controller.h"
#include "platform/registry/registry.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/drive_table.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace plat;

namespace {

// Modifier bit OR'ed into a posted key code; the receiving window must split it from the
// virtual-key value in wParam.
constexpr WPARAM kCtrl = 0x10000000;
// Modifier bit OR'ed into the key code in the same way as kCtrl, here in the second byte.
constexpr WPARAM kShift = 0x100;

// Finds the helper window by class and title on each call; null when it is not running, and every
// caller then skips its message.
HWND RemoteWindow() { return FindWindow("RemoteKeyWndClass", "RemoteKeyWnd"); }

// Posts rather than sends, so the key is queued to whichever window has focus now; with no focused
// window the key is dropped.
void PostKey(WPARAM key) {
  if (HWND focus = GetFocus()) PostMessage(focus, WM_KEYDOWN, key, 0);
}

// Keys that mean the same in both layouts; 0 when the code is none of them.
WPARAM FixedKey(std::intptr_t code) {
  // Maps a remote code to one posted key, possibly with kCtrl or kShift set; two codes share the
  // same key here.
  switch (code) {
    case 1: return VK_BACK;
    case 4: return 'S';
    case 8: return 'Z';
    case 46: return kCtrl | 'P';
    case 47: return kShift | VK_SPACE;
    case 48: return 'R';
    case 51: return kCtrl | VK_ADD;
    case 52: return kCtrl | VK_SUBTRACT;
    case 0x10010000: return kCtrl | 'T';
    case 0x10020000: return kCtrl | 'N';
    case 0x10030000: return kCtrl | 'U';
    case 0x10040000: return kCtrl | 'M';
    case 0x10050000: return kCtrl | 'I';
    case 0x10070000: return 0x75;  // F6
    case 0x10080000: return 0x77;  // F8
    case 0x10090000:
    case 0x10140000: return 0x72;  // F3
    case 0x100A0000: return VK_F4;
    case 0x10120000: return 'T';
    case 0x10130000: return 0x74;  // F5
    case 0x10150000: return 0x76;  // F7
    case 0x10170000: return kCtrl | 'S';
    case 0x10180000: return kCtrl | 'A';
    case 0x101A0000: return kCtrl | 'X';
    default: return 0;
  }
}

// Codes 9 to 14, 49 and 50 are the transport keys, whose meaning depends on the layout and on what
// is playing; every code listed here has a mapping in PlainTransportKey.
bool IsTransportKey(std::intptr_t code) { return (code >= 9 && code <= 14) || code == 49 || code == 50; }

// Standard layout: each transport key becomes one plain key press, with no modifier bits.
WPARAM PlainTransportKey(std::intptr_t code) {
  switch (code) {
    case 9: return VK_SUBTRACT;
    case 10: return VK_ADD;
    case 11: return 'N';
    case 12: return 'P';
    case 13: return 'S';
    case 14: return VK_SPACE;
    case 49: return 'F';
    case 50: return 'B';
    default: return 0;
  }
}

// Five-key layout when no action was taken: arrow and Enter keys for navigation. Codes 11 and 49
// both go right, 12 and 50 both go left.
WPARAM FiveKeyFallback(std::intptr_t code) {
  switch (code) {
    case 9: return VK_DOWN;
    case 10: return VK_UP;
    case 11:
    case 49: return VK_RIGHT;
    case 12:
    case 50: return VK_LEFT;
    case 14: return VK_RETURN;
    default: return 0;  // 13 has none
  }
}

}  // namespace

// Posts the mode and lParam to the helper window when it exists, and always returns 1, even when
// nothing was posted.
int CUISystem::PostHotkeyControllerMode(int mode, int lParam, const char* text) {
  if (HWND remote = RemoteWindow()) PostMessage(remote, WM_REMOTE_MODE, static_cast<WPARAM>(mode), lParam);
  if (text && m_pConfig && m_pConfig->m_bDebugNotices) OutputDebugStringA(text);
  return 1;
}

// Level is zeroed first, so callers see 0 when the helper window is missing and 0 is returned.
int CUISystem::QueryBrightness(int& level) {
  level = 0;
  HWND remote = RemoteWindow();
  if (!remote) return 0;
  // SendMessage waits for the helper window, and its reply to request 12 becomes the level.
  level = static_cast<int>(SendMessage(remote, WM_REMOTE_MODE, 12, 0));
  return 1;
}

// Posts request 13 with the level. The debug notice is written even when no window exists; the
// result alone shows whether the request was posted.
int CUISystem::SetBrightness(int level) {
  HWND remote = RemoteWindow();
  if (remote) PostMessage(remote, WM_REMOTE_MODE, 13, level);
  if (m_pConfig && m_pConfig->m_bDebugNotices) {
    char text[64];
    std::snprintf(text, sizeof(text), "Set brightness level :  %d", level);
    OutputDebugStringA(text);
  }
  return remote ? 1 : 0;
}

// Reads the registry again on each call: a missing key, a missing value or a zero value all mean
// the standard layout.
bool CUISystem::FiveKeyLayout() const {
  CRegistryKey key(HKEY_LOCAL_MACHINE);
  DWORD value = 0;
  return key.Open(HKEY_LOCAL_MACHINE, CConfig::kRegistryKey, true) && key.QueryDword("Vadu5Keys", value) && value != 0;
}

// Without an availability predicate every action counts as available; otherwise the predicate
// decides by the action's name.
bool CUISystem::ActionAvailable(const char* name) const {
  return !m_isActionAvailable || m_isActionAvailable(name);
}

// The five-key layout's action for a transport key in the active module;
// false when the key is not taken as an action there.
bool CUISystem::RunFiveKeyAction(std::intptr_t code) {
  // Without a configuration no module is known, so the caller falls back to plain navigation keys.
  if (!m_pConfig) return false;
  const CModuleStates& s = *m_pStates;
  struct Choice {
    const char* name;
    ActionHandler handler;
  };
  // The name is checked against ActionAvailable; the handler is a member pointer called with (0,
  // 0). Both stay null for codes outside the switches.
  Choice choice{nullptr, nullptr};
  // Each module accepts transport keys only in some play states; in any other state, or in any
  // other module, false sends the caller to FiveKeyFallback.
  switch (m_pConfig->m_nActiveModule) {
    case MODULE_MOVIE: {
      const int state = s.nMoviePlayState;
      // Only movie play states 3 to 5 take actions.
      if (state < 3 || state > 5) return false;
      switch (code) {
        case 9: choice = {"Vol Down", &CUISystem::OnVolDown}; break;
        case 10: choice = {"Vol Up", &CUISystem::OnVolUp}; break;
        case 11: choice = {"Movie NextChapter", &CUISystem::ToController<&CMovieController::OnMovieNextChapter>}; break;
        case 12: choice = {"Movie PreChapter", &CUISystem::ToController<&CMovieController::OnMoviePreChapter>}; break;
        case 13: choice = {"Movie Stop", &CUISystem::ToController<&CMovieController::OnMovieStop>}; break;
        case 14:
          // State 4 turns code 14 into pause; states 3 and 5 turn it into play.
          if (state == 4) choice = {"Movie Pause", &CUISystem::ToController<&CMovieController::OnMoviePause>};
          else choice = {"Movie Play", &CUISystem::ToController<&CMovieController::OnMoviePlay>};
          break;
        case 49: choice = {"Movie FastForeward", &CUISystem::ToController<&CMovieController::OnMovieFastForeward>}; break;
        case 50: choice = {"Movie Rewind", &CUISystem::ToController<&CMovieController::OnMovieRewind>}; break;
        default: break;
      }
      break;
    }
    case MODULE_MUSIC: {
      // Music state 2 is also what SomethingPlays treats as not playing.
      if (s.nMusicState == 2) return false;
      switch (code) {
        case 9: choice = {"Vol Down", &CUISystem::OnVolDown}; break;
        case 10: choice = {"Vol Up", &CUISystem::OnVolUp}; break;
        case 11: choice = {"Music Next Track", kToController<&CMusicController::OnMusicNextTrack>}; break;
        case 12: choice = {"Music Previous Track", kToController<&CMusicController::OnMusicPreviousTrack>}; break;
        case 13: choice = {"Music Stop", kToController<&CMusicController::OnMusicStop>}; break;
        case 14: choice = {"Music Play Pause", kToController<&CMusicController::OnMusicPlayPause>}; break;
        case 49: choice = {"Music Fastforward", kToController<&CMusicController::OnMusicFastforward>}; break;
        case 50: choice = {"Music Rewind", kToController<&CMusicController::OnMusicRewind>}; break;
        default: break;
      }
      break;
    }
    case MODULE_PHOTO: {
      // Photo states 1 and 2 are the slide-show and full-screen views (kViewSlideShow,
      // kViewFullScreen); no other photo view takes actions.
      const bool slideShow = s.nPhotoState == 1;
      const bool single = s.nPhotoState == 2;
      if (!slideShow && !single) return false;
      switch (code) {
        case 9:
          // For example, code 9 shows the next image in the full-screen view but lowers the volume
          // during a slide show.
          choice = single ? Choice{"Photo NextImage", kToController<&CPhotoController::OnPhotoNextImage>} : Choice{"Vol Down", &CUISystem::OnVolDown};
          break;
        case 10:
          choice = single ? Choice{"Photo PreviousImage", kToController<&CPhotoController::OnPhotoPreviousImage>}
                          : Choice{"Vol Up", &CUISystem::OnVolUp};
          break;
        case 11:
          choice = slideShow ? Choice{"Photo Slideshow NextSlide", kToController<&CPhotoController::OnPhotoSlideshowNextSlide>}
                             : Choice{"Photo Rotate Right", kToController<&CPhotoController::OnPhotoRotateRight>};
          break;
        case 12:
          choice = slideShow ? Choice{"Photo Slideshow PreviousSlide", kToController<&CPhotoController::OnPhotoSlideshowPreviousSlide>}
                             : Choice{"Photo Rotate Left", kToController<&CPhotoController::OnPhotoRotateLeft>};
          break;
        // Codes 13 and 14 run the slide-show handlers in both photo views.
        case 13: choice = {"Photo Slideshow Stop", kToController<&CPhotoController::PhotoStopSlideShow>}; break;
        case 14: choice = {"Photo Slideshow Play Pause", kToController<&CPhotoController::OnPhotoSlideshowPlayPause>}; break;
        case 49:
          choice = slideShow ? Choice{"Photo Slideshow Fastforward", kToController<&CPhotoController::OnPhotoSlideshowFastforward>}
                             : Choice{"Photo Rotate Right", kToController<&CPhotoController::OnPhotoRotateRight>};
          break;
        case 50:
          choice = slideShow ? Choice{"Photo Slideshow Rewind", kToController<&CPhotoController::OnPhotoSlideshowRewind>}
                             : Choice{"Photo Rotate Left", kToController<&CPhotoController::OnPhotoRotateLeft>};
          break;
        default: break;
      }
      break;
    }
    case MODULE_VIDEO: {
      const int state = s.nVideoPlayState;
      // Video states from 2 up take actions; at 2 code 14 pauses, above 2 it plays.
      if (state < 2) return false;
      switch (code) {
        case 9: choice = {"Vol Down", &CUISystem::OnVolDown}; break;
        case 10: choice = {"Vol Up", &CUISystem::OnVolUp}; break;
        case 11: choice = {"Video Next Video", kToController<&CVideoController::VideoKeyNext>}; break;
        case 12: choice = {"Video Previous Video", kToController<&CVideoController::VideoKeyPrevious>}; break;
        case 13: choice = {"Video Stop", kToController<&CVideoController::VideoExitPlayback>}; break;
        case 14:
          choice = state == 2 ? Choice{"Video Pause", kToController<&CVideoController::VideoPlayPause>} : Choice{"Video Play", kToController<&CVideoController::VideoPlay>};
          break;
        case 49: choice = {"Video FastForeward", kToController<&CVideoController::VideoKeyFastForward>}; break;
        case 50: choice = {"Video Rewind", kToController<&CVideoController::VideoKeyRewind>}; break;
        default: break;
      }
      break;
    }
    default: return false;
  }
  // An action that is mapped but not available counts as not taken, so its fallback key is posted
  // instead.
  if (!choice.handler || !ActionAvailable(choice.name)) return false;
  (this->*choice.handler)(0, 0);
  return true;
}

// True when any module is in a state that RunFiveKeyAction would also treat as active, for example
// music in any state except 2.
bool CUISystem::SomethingPlays() const {
  return m_pStates->nMoviePlayState >= 3 || m_pStates->nMusicState != 2 || m_pStates->nPhotoState == 1 ||
         m_pStates->nVideoPlayState >= 2;
}

// Without the drive service no tray moves. Each CD-ROM drive letter becomes an index from 0, so
// 'D' is 3.
void CUISystem::ToggleAllTrays() {
  auto drives = CoreService<IDriveEnumerator>();
  if (!drives) return;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char root[] = {letter, ':', '\\', 0};
    if (GetDriveTypeA(root) != DRIVE_CDROM) continue;
    const int drive = letter - 'A';
    // Starts at 0 so that a door state the service does not fill in reads as not open, and that
    // drive's tray is opened.
    int state = 0;
    drives->GetDoorState(drive, &state);
    // Each tray is toggled on its own: open ones close and all others open.
    drives->MoveDoor(drive, state == kDoorOpen ? kDoorMoveClose : kDoorMoveOpen);
  }
}

// Returns 1 for code 7, for code 8 and for every transport key, and 0 for every other code,
// whether handled or not.
int CUISystem::HotkeyDispatch(std::intptr_t, std::intptr_t code, std::intptr_t) {
  // Inside a module these two codes go to the Home action; with no active module, or no
  // configuration, they quit through the UI callback when one is set.
  if (code == 7 || code == 0x10110000) {
    if (m_pConfig && m_pConfig->m_nActiveModule != MODULE_NONE) {
      ExecuteAction("Home", 0, 0);
    } else if (m_pUICallback) {
      m_pUICallback->QuitApplication();
    }
    return code == 7 ? 1 : 0;
  }
  // This code always runs Home, even when no module is active.
  if (code == 0x10060000) {
    ExecuteAction("Home", 0, 0);
    return 0;
  }
  if (IsTransportKey(code)) {
    if (!FiveKeyLayout()) {
      // Bit 4 of the general features enables the tray toggle; without a configuration it counts
      // as off.
      const bool ejectOption = m_pConfig && (m_pConfig->m_nGeneralFeatures & 4) != 0;
      // Only code 13 with vendor id 3, the option set and nothing playing toggles the trays; in
      // every other case the plain key is posted.
      if (code == 13 && VendorId() == 3 && ejectOption && !SomethingPlays()) {
        ToggleAllTrays();
      } else {
        PostKey(PlainTransportKey(code));
      }
    } else if (!RunFiveKeyAction(code)) {
      // A zero fallback, as for code 13, posts nothing.
      if (const WPARAM key = FiveKeyFallback(code)) PostKey(key);
    }
    return 1;
  }
  // Tested after the transport keys, so a code found there never reaches this table.
  if (const WPARAM key = FixedKey(code)) {
    PostKey(key);
    // Code 8 alone among the fixed keys returns 1.
    return code == 8 ? 1 : 0;
  }
  return 0;
}
