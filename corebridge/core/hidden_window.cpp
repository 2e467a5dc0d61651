/*
 * Creates a zero-sized popup window whose procedure routes posted notifications, system notices
 * and timers to the owning system core or to its module controllers. Create registers the class if
 * needed and makes the window. It stores the object pointer in the window's user data and then
 * swaps in the static procedure, which looks the object up again for every message. The
 * constructor only records whether the machine runs on mains power. The destructor clears the
 * stored pointer before destroying the window.
 */
#include "corebridge/core/hidden_window.h"

#include "corebridge/core/config.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/capture/capture_controller.h"
#include "corebridge/modules/movie/movie_controller.h"
#include "corebridge/modules/music/music_controller.h"
#include "corebridge/modules/photo/photo_controller.h"
#include "corebridge/modules/radio/radio_controller.h"
#include "platform/sys/power_status.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace plat;

namespace {

bool RegisterHiddenClass() {
  WNDCLASS existing{};
  // A second Create, or a second instance, finds the class already registered and skips
  // registration.
  if (GetClassInfo(nullptr, CHiddenWindow::kClassName, &existing)) return true;
  WNDCLASS wc{};
  // The class keeps the default procedure; Create replaces it per window, and only after the
  // object pointer is stored.
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = CHiddenWindow::kClassName;
  return RegisterClass(&wc) != 0;
}

}  // namespace

CHiddenWindow::CHiddenWindow(CUISystem& owner) : m_owner(owner) {
  SYSTEM_POWER_STATUS status;
  // Only a successful query that reports the AC line offline clears m_bOnMains; a failed query or
  // any other status keeps the default 1.
  if (GetSystemPowerStatus(&status) && status.ACLineStatus == AC_LINE_OFFLINE) m_bOnMains = 0;
}

CHiddenWindow::~CHiddenWindow() {
  if (m_hWnd) {
    // Cleared first so that messages sent during DestroyWindow reach WndProc with no object and do
    // not call into this one while it is being destroyed.
    SetWindowLongPtr(m_hWnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hWnd);
  }
}

bool CHiddenWindow::Create() {
  // The result is not checked; a failed registration shows up as CreateWindowEx returning null.
  RegisterHiddenClass();
  m_hWnd = CreateWindowEx(0, kClassName, "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0, nullptr,
                          nullptr, nullptr, nullptr);
  if (!m_hWnd) return false;
  // Must come before the procedure swap, since WndProc reads this pointer for every message;
  // messages sent during CreateWindowEx still go to the default procedure.
  SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Our window procedure takes over from the class's default one.
  SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CHiddenWindow::WndProc));
  return true;
}

LRESULT CHiddenWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CHiddenWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (self) self->OnMessage(msg, wParam, lParam);
  // A device-change record is freed here after dispatch, even when no object was found for the
  // window.
  if (msg == WM_DEVICECHANGE && lParam) FreeDeviceRecord(lParam);
  // OnMessage's result is not used; every message also reaches the default procedure.
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CHiddenWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PHOTO_REFRESH:
      // Photo messages are acted on only while the active module is 1 and are dropped otherwise.
      if (m_owner.Config() && m_owner.Config()->m_nActiveModule == 1) m_owner.Photo().PhotoOnRefreshMessage();
      return 0;
    case WM_PHOTO_NOTIFY:
      if (m_owner.Config() && m_owner.Config()->m_nActiveModule == 1) {
        m_owner.Photo().PhotoOnNotifyMessage(static_cast<std::intptr_t>(wParam));
      }
      return 0;
    case WM_DEVICE_CHANGE_UI:
      // Both parameters are narrowed to int before they reach the owner.
      return m_owner.OnDeviceChangeOnUiThread(static_cast<int>(wParam), static_cast<int>(lParam));
    case WM_REMOTE_KEY:
      m_owner.OnRemoteKeyPaging(wParam, lParam);
      return 0;
    case WM_SEARCH_PROGRESS:
      if (m_owner.m_pMusicPage) m_owner.m_pMusicPage->Redraw(0);
      return 0;
    case WM_SEARCH_DONE:
      // The end of a search is handled by running the named action with 0 for both arguments.
      m_owner.ExecuteAction("Music stop Media Search", 0, 0);
      return 0;
    case WM_SCHEDULE_TICK:
      m_owner.ScheduleTick();
      return 0;
    case WM_MUSIC_WORKER_DONE:
      m_owner.Music().MusicWorkerDeliver();
      return 0;
    // System notices from the platform's sources reach the system core here
    // when no frame forwards them.
    case WM_POWERBROADCAST:
    case WM_WTSSESSION_CHANGE:
    case WM_DEVICECHANGE:
      m_owner.OnSystemMessage(m_hWnd, msg, wParam, lParam);
      return 0;
    case WM_MEDIA_STARTED:
      m_owner.OnMediaStarted();
      return 0;
    case WM_RADIO_DEFERRED:
      m_owner.Radio().RunDeferredActions();
      return 0;
    case WM_TIMER:
      // Both battery timers share one handler, which receives the id; any timer id not tested here
      // is ignored.
      if (wParam == kBatteryTimer || wParam == kCriticalBatteryTimer) m_owner.OnBatteryTimer(wParam);
      else if (wParam == kRecordMonitorTimer) m_owner.OnRecordMonitorTimer();
      else if (wParam == kCdDriveTimer) m_owner.OnCdDriveTimer();
      else if (wParam == kDvdAudioCapsTimer) m_owner.OnDvdAudioCapsTimer();
      else if (wParam == kCaptureHDTimer || wParam == kCaptureDiscTimer) m_owner.Capture().VideoCaptureOnTimer(wParam);
      else if (wParam == kMusicFillTimer) m_owner.Music().MusicBrowsingFillStep();
      return 0;
    default:
      return 0;
  }
}
