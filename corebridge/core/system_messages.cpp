// The system's notices to the system core (display, power, devices,
// session) and the hidden window's timers.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "corebridge/core/config.h"
#include "corebridge/core/hidden_window.h"
#include "corebridge/core/radio_config.h"
#include "corebridge/core/schedule_item.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/core/video_config.h"
#include "corebridge/modules/movie/movie_controller.h"
#include "corebridge/modules/music/music_controller.h"
#include "corebridge/modules/photo/photo_controller.h"
#include "corebridge/modules/radio/radio_controller.h"
#include "corebridge/modules/record/record_hub_controller.h"
#include "corebridge/modules/tv/tv_controller.h"
#include "corebridge/modules/video/video_controller.h"
#include "interfaces/engines.h"
#include "platform/sys/drive_table.h"
#include "platform/sys/power_status.h"
#include "platform/sys/system_events.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace plat;

namespace {

// OnRecordMonitorTimer stops a radio recording once the free space in its folder falls below this.
constexpr ULONGLONG kMinimumFreeBytes = 209'715'200;   // 200 MiB
// A recording file that reaches this size is closed, and recording continues in a new file.
constexpr ULONGLONG kRecordFileLimit = 4'141'875'200;  // a recording's largest file

// Scale factor for a screen ratio and display mode pair. Ratio 1 in mode 2 gives 0.75 and ratio 2
// in mode 1 gives 4/3. Every other pair, including the matching ones, gives 1.
float ScaleFactor(int ratio, int displayMode) {
  if (ratio == 1 && displayMode == 2) return 0.75f;
  if (ratio == 2 && displayMode == 1) return 1.3333334f;
  return 1.0f;
}

}  // namespace

// With create set, the window is made only once. The call returns 0 if a window already exists or
// Create fails, and m_pHiddenWindow then stays as it was. With create clear, vendor 1 first
// notifies the remote key window. The handle is then unsubscribed before the window is destroyed.
// This path returns 1 even when there is no window.
int CUISystem::HiddenWindowCreate(int create) {
  if (create) {
    if (m_pHiddenWindow) return 0;
    auto window = std::make_unique<CHiddenWindow>(*this);
    if (!window->Create()) return 0;
    m_pHiddenWindow = std::move(window);
    // The platform's power, session and volume notices come here.
    SystemEvents().Subscribe(m_pHiddenWindow->Handle());
    return 1;
  }
  if (m_pHiddenWindow) {
    if (VendorId() == 1) {
      if (HWND remote = FindWindow("RemoteKeyWndClass", "RemoteKeyWnd")) PostMessage(remote, WM_REMOTE_CLOSING, 0, 0);
    }
    SystemEvents().Unsubscribe(m_pHiddenWindow->Handle());
    m_pHiddenWindow.reset();
  }
  return 1;
}

// A non-zero m_nRecordTimer marks the timer as running. Starting while it is non-zero does
// nothing, so a new period takes effect only after a stop. With no hidden window no timer starts,
// but 1 is still returned.
int CUISystem::StartRecordMonitorTimer(UINT periodMs) {
  if (m_pHiddenWindow && !m_pHiddenWindow->m_nRecordTimer) {
    m_pHiddenWindow->m_nRecordTimer = SetTimer(m_pHiddenWindow->Handle(), kRecordMonitorTimer, periodMs, nullptr);
  }
  return 1;
}

int CUISystem::StopRecordMonitorTimer() {
  if (m_pHiddenWindow && m_pHiddenWindow->m_nRecordTimer) {
    KillTimer(m_pHiddenWindow->Handle(), kRecordMonitorTimer);
    m_pHiddenWindow->m_nRecordTimer = 0;
  }
  return 1;
}

// Flag 1 sets display mode 1, except for vendor 1. Flag 0 toggles between modes 1 and 2; switching
// to 2 also changes wide-screen mode 2 to 1. Any other flag only recomputes the scale, so ratio 2
// after a toggle to mode 1 gives 1.3333334.
int CUISystem::SetScreenRatioMode(int flag) {
  if (!m_pConfig) return 0;
  CConfig& config = *m_pConfig;
  if (flag == 1) {
    if (VendorId() != 1) config.m_nDisplayMode = 1;
  } else if (flag == 0) {
    if (config.m_nDisplayMode == 1) {
      config.m_nDisplayMode = 2;
      if (config.m_nWideScreenMode == 2) config.m_nWideScreenMode = 1;
    } else {
      config.m_nDisplayMode = 1;
    }
  }
  config.m_fScaleFactor = ScaleFactor(config.m_nScreenRatio, config.m_nDisplayMode);
  return 1;
}

void CUISystem::ApplyDisplaySize(int width, int height, bool redraw, bool keepSavedRatio) {
  if (!m_pConfig) return;
  CConfig& config = *m_pConfig;
  const bool saved = config.m_nScreenRatio == 1 || config.m_nScreenRatio == 2;
  // With keepSavedRatio, a stored ratio of 1 or 2 is kept; otherwise the ratio is taken from the
  // size. Width over height above 1.5 gives 2, and anything else, or a height of 0, gives 1. For
  // example, 1920 by 1080 is 1.78, so 2; 1024 by 768 is 1.33, so 1.
  if (!keepSavedRatio || !saved) config.m_nScreenRatio = (height > 0 && static_cast<double>(width) / height > 1.5) ? 2 : 1;
  config.m_fScaleFactor = ScaleFactor(config.m_nScreenRatio, config.m_nDisplayMode);
  if (!redraw) return;
  // The active module's page, drawn again at the new size.
  const auto redrawPage = [](auto* page) {
    if (page) page->Redraw(1);
  };
  // Photo, Movie and Video let their controllers react to the new size before the page is drawn.
  // The home page redraws with the config, and MODULE_BURNING redraws the authoring page.
  switch (config.m_nActiveModule) {
    case MODULE_NONE:
      if (m_pHomePage) m_pHomePage->Redraw(&config, 1);
      break;
    case MODULE_PHOTO:
      m_pPhotoController->PhotoOnDisplayChange();
      redrawPage(m_pPhotoPage);
      break;
    case MODULE_MUSIC: redrawPage(m_pMusicPage); break;
    case MODULE_MOVIE:
      m_pMovieController->MoviePageRefresh();
      if (m_pMoviePage) m_pMoviePage->OnRedraw(1);
      break;
    case MODULE_RADIO: redrawPage(m_pRadioPage); break;
    case MODULE_RECORD: redrawPage(m_pRecordPage); break;
    case MODULE_VIDEO:
      m_pVideoController->VideoStartPositionTimer();
      redrawPage(m_pVideoPage);
      break;
    case MODULE_TV: redrawPage(m_pTvPage); break;
    case MODULE_BURNING: redrawPage(m_pAuthoringPage); break;
    default: break;
  }
}

HRESULT CUISystem::OnSystemMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Only these four messages are handled. Every handled case still answers E_NOTIMPL, except a
  // denied suspend query. E_FAIL is returned before startup or when there is no config.
  if (msg != WM_DISPLAYCHANGE && msg != WM_POWERBROADCAST && msg != WM_DEVICECHANGE && msg != WM_WTSSESSION_CHANGE) {
    return E_NOTIMPL;
  }
  if (!m_bStarted || !m_pConfig) return E_FAIL;
  CConfig& config = *m_pConfig;
  switch (msg) {
    case WM_DISPLAYCHANGE:
      // The low 16 bits of lParam hold the new width and the high 16 bits the height; the active
      // page is redrawn.
      ApplyDisplaySize(static_cast<int>(lParam & 0xFFFF), static_cast<int>((lParam >> 16) & 0xFFFF), true);
      return E_NOTIMPL;
    case WM_POWERBROADCAST:
      if (wParam == PBT_APMQUERYSUSPEND) {
        // With vendor id 4 the suspend query is refused; other vendors let it through.
        if (config.m_nVendorId == 4) return static_cast<HRESULT>(BROADCAST_QUERY_DENY);
      } else if (wParam == PBT_APMSUSPEND) {
        StopPlaybackForSuspend(false);
      } else if (wParam == PBT_APMPOWERSTATUSCHANGE) {
        OnPowerStatusChange();
      }
      return E_NOTIMPL;
    case WM_DEVICECHANGE: {
      if (wParam != DBT_DEVICEARRIVAL && wParam != DBT_DEVICEREMOVECOMPLETE) return E_NOTIMPL;
      const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
      // A device record that is not a volume is passed on as event 7 with drive 0. On the UI
      // thread this rereads the third drive list.
      int event = 7;
      int drive = 0;
      if (header && header->dbch_devicetype == DBT_DEVTYP_VOLUME) {
        const DWORD mask = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(lParam)->dbcv_unitmask;
        // A volume record without a unit names no drive: nothing to do.
        if (mask == 0) return E_NOTIMPL;
        // The lowest set bit of the mask is the drive, counting A as 0. For example, mask 0x8
        // gives 3, drive D; a mask with several bits reports only its first drive.
        drive = __builtin_ctz(mask);
        event = static_cast<int>(wParam);
      }
      // The event and drive travel in the message, so a second change
      // cannot overwrite the first before the UI thread takes it.
      config.m_nPendingDeviceEvent = event;
      config.m_nPendingDeviceDrive = drive;
      if (m_pHiddenWindow) PostMessage(m_pHiddenWindow->Handle(), WM_DEVICE_CHANGE_UI, event, drive);
      return E_NOTIMPL;
    }
    case WM_WTSSESSION_CHANGE:
      if (wParam == WTS_SESSION_LOCK) {
        // A lock sets m_bSuppress only when the session was not already locked. Both lock and
        // unlock stop playback the same way a suspend does.
        config.m_bSuppress = config.m_bLocked ? 0 : 1;
        config.m_bLocked = 1;
        StopPlaybackForSuspend(false);
      } else if (wParam == WTS_SESSION_UNLOCK) {
        // Unlocking ends the suppression the lock began.
        config.m_bSuppress = 0;
        config.m_bLocked = 0;
        StopPlaybackForSuspend(false);
        if (m_pUICallback) m_pUICallback->HideOsd();
      }
      return E_NOTIMPL;
    default:
      return E_NOTIMPL;
  }
}

// Photo stops the slide show in state 1, and on a critical battery also stops a pending one. Music
// stops unless it is in state 2 and ends any rip. Movie stops unless it is in state 2. Video stops
// only in the playing view.
void CUISystem::StopPlaybackForSuspend(bool criticalBattery) {
  if (!m_pConfig) return;
  switch (m_pConfig->m_nActiveModule) {
    case MODULE_PHOTO:
      if (m_pStates->nPhotoState == 1 || (criticalBattery && m_pStates->bSlideShowPending)) m_pPhotoController->PhotoStopSlideShow(0, 0);
      break;
    case MODULE_MUSIC:
      if (m_pStates->nMusicState != 2) m_pMusicController->OnMusicStop(0, 0);
      if (m_pStates->bMusicRipping) m_pMusicController->OnMusicStopRipping(0, 0);
      break;
    case MODULE_MOVIE:
      if (m_pStates->nMoviePlayState != 2) ExecuteAction("Movie Stop", 0, 0);
      break;
    case MODULE_VIDEO:
      // Page state 4: a file is playing.
      if (m_pConfig->m_pVideo && m_pConfig->m_pVideo->m_nView == VIDEO_VIEW_PLAYING) ExecuteAction("Video Stop", 0, 0);
      break;
    default: break;
  }
}

// Handles the message posted by OnSystemMessage; the arguments carry the event and drive, and the
// pending copies in the config are cleared. Without the drive enumerator or a config the call
// fails before any module sees the change.
LRESULT CUISystem::OnDeviceChangeOnUiThread(int event, int drive) {
  if (m_pConfig) {
    m_pConfig->m_nPendingDeviceEvent = 0;
    m_pConfig->m_nPendingDeviceDrive = 0;
  }
  auto drives = CoreService<IDriveEnumerator>();
  if (!drives || !m_pConfig) return E_FAIL;
  if (event == 7) {
    m_pConfig->m_vecDriveList3.clear();
    char first[kServiceNameBytes] = {};
    char second[kServiceNameBytes] = {};
    char* a = first;
    char* b = second;
    // Rebuilds the third drive list from empty, reading indexes from 0 up until GetList3Entry
    // fails.
    for (int i = 0; SUCCEEDED(drives->GetList3Entry(i, &a, &b)); ++i) m_pConfig->m_vecDriveList3.push_back({second, first});
  } else if (event == static_cast<int>(DBT_DEVICEARRIVAL) || event == static_cast<int>(DBT_DEVICEREMOVECOMPLETE)) {
    // The enumerator's table is read again: the lists and the reader slots
    // name what is there now.
    drives->Refresh();
    BuildDriveLists();
  }
  switch (m_pConfig->m_nActiveModule) {
    case MODULE_NONE:
      // With no module open, only an arrival acts. Kind 1 opens Music and passes it the change.
      // Kinds 2 to 7 open Movie on that drive unless a lock suppresses it. A removable drive also
      // opens the record hub, so one arrival can enter two modules in turn.
      if (event == static_cast<int>(DBT_DEVICEARRIVAL)) {
        int kind = 0;
        if (GetDriveMediaKind(drive, kind)) {
          if (kind == 1) {
            m_pMusicController->OnMusicEntry(0, 0);
            m_pMusicController->MusicOnDeviceChange(event, drive);
          } else if (kind >= 2 && kind <= 7 && !m_pConfig->m_bSuppress) {
            FindDiscDrive(drive, 0);
            m_pMovieController->OnMovieEntry(drive, 1);
          }
        }
        // A card or stick that arrives opens the record hub, whose device
        // page offers to copy from it.
        const std::string root{static_cast<char>('A' + drive), ':', '\\'};
        // The range check keeps the root letter between A and Z before its drive type is asked.
        if (drive >= 0 && drive < 26 && !m_pConfig->m_bSuppress && GetDriveTypeA(root.c_str()) == DRIVE_REMOVABLE) {
          m_pRecordHubController->RecordEntry(0, 0);
        }
      }
      return 0;
    case MODULE_PHOTO: return m_pPhotoController->PhotoOnDeviceChange(event, drive);
    case MODULE_MUSIC: return m_pMusicController->MusicOnDeviceChange(event, drive);
    case MODULE_MOVIE: return m_pMovieController->MovieOnDeviceChange(event, drive);
    case MODULE_RADIO: return m_pRadioController->RadioOnDeviceChange(event, drive);
    case MODULE_VIDEO: return m_pVideoController->VideoOnDeviceChange(event, drive);
    case MODULE_TV: return m_pTvController->TVOnDeviceChange(event, drive);
    case MODULE_RECORD:
    case MODULE_BURNING:
      // The hub's device page names each slot's medium: a drive that came or
      // went shows at once.
      if (m_pRecordPage && (event == static_cast<int>(DBT_DEVICEARRIVAL) ||
                            event == static_cast<int>(DBT_DEVICEREMOVECOMPLETE))) {
        m_pRecordPage->Redraw(1);
        return 1;
      }
      return 0;
    default: return 0;
  }
}

int CUISystem::OnPowerStatusChange() {
  // Acts only with power save on and a hidden window. A result of -1 (unknown line status) leaves
  // m_bOnMains unchanged.
  if (!m_pConfig || !m_pConfig->m_bPowerSave || !m_pHiddenWindow) return 0;
  const int result = PowerSourceCheck();
  if (result >= 0) m_pConfig->m_bOnMains = result;
  return 1;
}

// 1 on mains, 0 on battery, -1 when the line status is unknown.
int CUISystem::PowerSourceCheck() {
  if (!m_pHiddenWindow) return -1;
  SYSTEM_POWER_STATUS status;
  if (!GetSystemPowerStatus(&status) || status.ACLineStatus == AC_LINE_UNKNOWN) return -1;
  CHiddenWindow& window = *m_pHiddenWindow;
  // The window's m_bOnMains holds the last line status seen, so the movie power step and the
  // scheme change run only when the source changes. On mains any battery timer is stopped. On
  // battery the normal timer starts unless one is already running, and m_nBatteryTimer keeps the
  // id that KillTimer needs.
  if (status.ACLineStatus == AC_LINE_ONLINE) {
    if (window.m_nBatteryTimer) {
      KillTimer(window.Handle(), window.m_nBatteryTimer);
      window.m_nBatteryTimer = 0;
    }
    if (!window.m_bOnMains) {
      MoviePowerStep(false);
      RestoreProcessorScheme();
    }
    window.m_bOnMains = 1;
    return 1;
  }
  if (!window.m_nBatteryTimer) {
    SetTimer(window.Handle(), kBatteryTimer, kBatteryPeriodMs, nullptr);
    window.m_nBatteryTimer = kBatteryTimer;
  }
  if (window.m_bOnMains) {
    MoviePowerStep(true);
    SwitchProcessorScheme();
  }
  window.m_bOnMains = 0;
  return 0;
}

int CUISystem::MoviePowerStep(bool battery) {
  if (!m_pConfig || !m_pConfig->m_bPowerSave || m_pConfig->m_nActiveModule != MODULE_MOVIE) return 0;
  // The DVD engine reports the play state; without it nothing plays.
  ComPtr<IUnknown> dvd;
  if (FAILED(QueryCore(IID_IDiscRunner, dvd.ReleaseAndGetAddressOf()))) return 0;
  // Play states 0 and 1 count as nothing playing.
  if (m_pStates->nMoviePlayState == 0 || m_pStates->nMoviePlayState == 1) return 0;
  if (battery) {
    // A brightness that cannot be read is left alone.
    int before = 0;
    if (m_nLcdBrightness && QueryBrightness(before)) {
      // The target is the saved brightness halved, rounding up, minus one: 10 gives 4 and 7 gives
      // 3. Going from 8 to 4 gives an offset of 4, whether or not the read-back already shows the
      // new value. The restore below adds the offset back, capped at 10.
      const int target = ((m_nLcdBrightness + 1) >> 1) - 1;
      SetBrightness(target);
      // The set is posted and may not be applied when the window answers
      // the second read; the offset is what the set takes away.
      int after = 0;
      QueryBrightness(after);
      m_nBrightnessOffset = before - (after == before ? target : after);
    }
    return m_pMovieController->MovieEngineReapplyOnPowerApply();
  }
  if (m_nLcdBrightness) {
    int current = 0;
    // A brightness that cannot be read is left alone.
    if (QueryBrightness(current)) SetBrightness(std::min(current + m_nBrightnessOffset, 10));
  }
  return m_pMovieController->MovieEngineReapplyOnPowerRestore();
}

int CUISystem::SwitchProcessorScheme() {
  if (!m_pConfig) return 0;
  BYTE current = 0;
  // The current throttle is saved before 3 is written, so both restore paths can write it back.
  // m_bSchemeSwitched is set only after the write succeeds.
  if (!m_services.powerScheme->ReadThrottle(current)) return 0;
  m_pConfig->m_nSavedPowerScheme = current;
  if (!m_services.powerScheme->WriteThrottle(3)) return 0;
  m_bSchemeSwitched = 1;
  return 1;
}

int CUISystem::RestoreProcessorScheme() {
  if (!m_pConfig || !m_pConfig->m_bPowerSave) return 0;
  // Unlike RestoreSchemeAtStop, this needs power save and ignores m_bSchemeSwitched; a failed
  // write leaves the flag set.
  if (!m_services.powerScheme->WriteThrottle(m_pConfig->m_nSavedPowerScheme)) return 0;
  m_bSchemeSwitched = 0;
  return 1;
}

// Leaving on battery must not leave the machine's scheme switched.
void CUISystem::RestoreSchemeAtStop() {
  if (!m_bSchemeSwitched || !m_pConfig) return;
  if (m_services.powerScheme->WriteThrottle(m_pConfig->m_nSavedPowerScheme)) m_bSchemeSwitched = 0;
}

// Acts only while the line is offline. The normal timer hands over to the critical one when the
// battery reports low or critical and is not charging. The critical timer stops playback when the
// battery reports critical and is not charging. It then clears m_nBatteryTimer, so only
// PowerSourceCheck starts a timer again.
void CUISystem::OnBatteryTimer(UINT_PTR id) {
  if (!m_pHiddenWindow) return;
  CHiddenWindow& window = *m_pHiddenWindow;
  SYSTEM_POWER_STATUS status;
  if (!GetSystemPowerStatus(&status) || status.ACLineStatus != AC_LINE_OFFLINE) return;
  const bool charging = (status.BatteryFlag & BATTERY_FLAG_CHARGING) != 0;
  if (id == kBatteryTimer) {
    if ((status.BatteryFlag & (BATTERY_FLAG_LOW | BATTERY_FLAG_CRITICAL)) && !charging) {
      KillTimer(window.Handle(), kBatteryTimer);
      SetTimer(window.Handle(), kCriticalBatteryTimer, kCriticalBatteryPeriodMs, nullptr);
      window.m_nBatteryTimer = kCriticalBatteryTimer;
    }
  } else if (id == kCriticalBatteryTimer) {
    if ((status.BatteryFlag & BATTERY_FLAG_CRITICAL) && !charging) {
      StopPlaybackForSuspend(true);
      KillTimer(window.Handle(), kCriticalBatteryTimer);
      window.m_nBatteryTimer = 0;
    }
  }
}

void CUISystem::OnRecordMonitorTimer() {
  if (!m_pConfig || m_pConfig->m_nActiveModule != MODULE_RADIO) return;
  const int state = m_pStates->nRadioRecordState;
  if (state != 2 && state != 3) return;
  const std::string& file = m_pStates->strRadioRecordFile;
  // The folder is everything up to and including the last '/'. For example, "rec/a.mp3" gives
  // "rec/", and a name without '/' is checked as ".". The freeSpace service is used when set; a
  // size that cannot be read never stops the recording.
  const std::string folder = file.substr(0, file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/') + 1);
  std::uint64_t available = 0;
  bool known = false;
  if (m_services.freeSpace) {
    known = m_services.freeSpace(folder.empty() ? "." : folder, available);
  } else {
    ULONGLONG bytes = 0;
    known = GetDiskFreeSpaceExA(folder.empty() ? "." : folder.c_str(), &bytes, nullptr, nullptr) != FALSE;
    available = bytes;
  }
  if (known && available < kMinimumFreeBytes) {
    m_pRadioController->RadioStopRecording(0, 0);
    return;
  }
  struct stat st {};
  // A file that cannot be read or is still below the limit leaves the recording running.
  if (::stat(file.c_str(), &st) != 0 || static_cast<ULONGLONG>(st.st_size) < kRecordFileLimit) return;
  // A recording the schedule started goes on as the schedule, whichever
  // state its start gave it (the engine's own recording reports 2).
  if (state == 2 && !m_pConfig->m_pRadio->m_pRecordingSchedule) {
    m_pRadioController->RadioStopRecording(0, 0);
    m_pRadioController->OnRadioRecord(0, 0);
  } else {
    // The schedule goes on in the new file: it is let go before the stop so
    // its history gets no "stopped" entry for the change of file.
    CScheduleItem copy(SCHEDULE_RADIO);
    // With no running schedule, the copy stays a fresh radio schedule item, and
    // RadioPrepareRecording receives that.
    if (auto& running = m_pConfig->m_pRadio->m_pRecordingSchedule) {
      copy = *running;
      running.reset();
    }
    m_pRadioController->RadioStopRecording(0, 0);
    m_pRadioController->RadioPrepareRecording(copy);
  }
}

void CUISystem::OnCdDriveTimer() {
  if (!m_pHiddenWindow) return;
  // The timer fires only once: it is killed before any check, so a failed check is not retried.
  KillTimer(m_pHiddenWindow->Handle(), kCdDriveTimer);
  if (!m_pConfig || m_pConfig->m_nActiveModule != MODULE_MUSIC || m_pStates->nMusicSourceView != 19 ||
      m_pStates->vecMusicTracks.empty()) {
    return;
  }
  // A CD track's address carries its drive's number from the ninth
  // character up to the last "/"; anything else names no drive.
  const std::string& url = m_pStates->vecMusicTracks.front();
  const size_t slash = url.find_last_of('/');
  // The number must be one or two digits, so stoi cannot fail. For example, the text "1" between
  // position 8 and the last '/' gives n = 1.
  if (url.size() < 9 || slash == std::string::npos || slash <= 8) return;
  const std::string digits = url.substr(8, slash - 8);
  if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos) return;
  // The number counts the optical drives in letter order, as the player's
  // CD addresses do.
  int n = std::stoi(digits);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char root[] = {letter, ':', '\\', 0};
    // n counts down past each optical drive, so 0 picks the first in letter order and 1 the
    // second. If there are fewer drives, nothing is loaded.
    if (GetDriveTypeA(root) != DRIVE_CDROM || n-- > 0) continue;
    const char drive[] = {letter, ':', 0};
    m_pMusicController->MusicLoadAudioCd(drive);
    if (m_pMusicPage) m_pMusicPage->Redraw(1);
    return;
  }
}

void CUISystem::OnRemoteKeyPaging(WPARAM wParam, LPARAM lParam) {
  // Only lParam 1 acts. wParam 5 becomes Page Up and 6 Page Down, posted as a key press to the
  // focused window.
  if (lParam != 1) return;
  UINT key = 0;
  if (wParam == 5) key = VK_PRIOR;
  else if (wParam == 6) key = VK_NEXT;
  if (!key) return;
  if (HWND focus = GetFocus()) PostMessage(focus, WM_KEYDOWN, key, 0);
}
