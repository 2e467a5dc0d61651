// CMainFrame: the caption bar and the playback bar. A bar's position is a
// fraction from 0.0 (fully shown) to 1.0 (fully moved out of the client
// area); the caption bar slides on the frame's timers 1111-1113, the playback
// bar on 1114-1116, which it runs itself.
#include <cmath>

#include "lounge/shell/app_services.h"
#include "lounge/shell/main_frame.h"
#include "lounge/shell/playback_bar.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using plat::POINT;
using plat::RECT;
using plat::UINT;
using plat::UINT_PTR;

namespace {

// A bar moves a tenth of its slide range on each timer tick.
constexpr float kSlideStep = 0.1f;

// Steps of a tenth, kept on whole tenths so a slide ends after ten ticks.
float StepPosition(float position, float step) {
  // Rounding to tenths stops float error from building up. For example, 0.3f − 0.1f may come out
  // as 0.1999…, which rounds back to 0.2. Clamping then holds the result to 0..1, so the end tests
  // in OnCaptionBarTimer meet 0.0 and 1.0 exactly.
  const float next = std::round((position + step) * 10.0f) / 10.0f;
  return next < 0.0f ? 0.0f : next > 1.0f ? 1.0f : next;
}

// Raises and shows the bar without moving or resizing it, and without taking activation from the
// frame.
constexpr UINT kRaiseAndShow = plat::SWP_NOMOVE | plat::SWP_NOSIZE | plat::SWP_NOACTIVATE | plat::SWP_SHOWWINDOW;

// A bar's slide position (0 in place .. 1 out of sight); 0 without the bar.
template <class Bar>
int BarPosition(const std::unique_ptr<Bar>& bar, float& fraction) {
  // `fraction` is left as it was when there is no bar.
  if (!bar) return 0;
  fraction = bar->Position();
  return 1;
}

}  // namespace

// While the vendor is VENDOR_RORIDO, no bar is created or shown; the bar entry points check this
// first.
bool CMainFrame::BarsAllowed() const { return m_options.vendorId != VENDOR_RORIDO; }

// ---- caption bar ----

CCaptionBar* CMainFrame::EnsureCaptionBar() {
  // Returns the existing bar, or null without a frame window or while bars are not allowed. A new
  // bar starts at 1.0, fully out of sight, and is placed at once.
  if (m_captionBar || !m_hwnd || !BarsAllowed()) return m_captionBar.get();
  m_captionBar = CCaptionBar::Create(*this, this);
  if (!m_captionBar) return nullptr;
  m_captionBar->SetPosition(1.0f);
  PlaceCaptionBar();
  return m_captionBar.get();
}

void CMainFrame::PlaceCaptionBar() {
  if (m_captionBar) m_captionBar->Place(ClientRect());
}

// Clearing m_captionSlidingIn here lets a later animated show start a new slide.
void CMainFrame::StopCaptionBarTimer() {
  if (m_captionTimer && m_hwnd) plat::KillTimer(m_hwnd, m_captionTimer);
  m_captionTimer = 0;
  m_captionSlidingIn = false;
}

void CMainFrame::StartCaptionBarTimer(UINT_PTR id, UINT ms) {
  // Only one caption timer runs at a time, because starting one first stops the previous one.
  StopCaptionBarTimer();
  m_captionTimer = plat::SetTimer(m_hwnd, id, ms, nullptr);
  m_captionSlidingIn = id == kCaptionBarSlideInTimer;
}

void CMainFrame::OnCaptionBarTimer(UINT_PTR id) {
  // Without a bar a tick has nothing to move, so its timer is killed and its id forgotten if it
  // was the current one.
  if (!m_captionBar) {
    plat::KillTimer(m_hwnd, id);
    if (id == m_captionTimer) m_captionTimer = 0;
    return;
  }
  // The delayed-hide timer only starts the slide-out; StartCaptionBarTimer kills it first.
  if (id == kCaptionBarDelayedHideTimer) {
    StartCaptionBarTimer(kCaptionBarSlideOutTimer, kSlideOutStepMs);
    return;
  }
  const bool slidingIn = id == kCaptionBarSlideInTimer;
  // Each tick moves the bar one tenth and re-places it. For example, a slide-in from 1.0 reaches
  // 0.0 on its tenth tick, and the timer then stops.
  m_captionBar->SetPosition(StepPosition(m_captionBar->Position(), slidingIn ? -kSlideStep : kSlideStep));
  PlaceCaptionBar();
  if (slidingIn ? m_captionBar->Position() <= 0.0f : m_captionBar->Position() >= 1.0f) StopCaptionBarTimer();
}

bool CMainFrame::IsCursorOverCaptionBar() const {
  if (!m_captionBar || !plat::IsWindowVisible(m_captionBar->Window())) return false;
  POINT cursor{};
  RECT client{};
  plat::GetCursorPos(&cursor);
  plat::ScreenToClient(m_captionBar->Window(), &cursor);
  plat::GetClientRect(m_captionBar->Window(), &client);
  // The cursor is tested in the bar's client coordinates, with the right and bottom edges
  // excluded.
  return cursor.x >= client.left && cursor.x < client.right && cursor.y >= client.top && cursor.y < client.bottom;
}

bool CMainFrame::IsCursorOverPlaybackBar() const { return m_playbackBar && m_playbackBar->ContainsCursor(); }

bool CMainFrame::IsCaptionBarShown() const {
  return m_captionBar && plat::IsWindowVisible(m_captionBar->Window()) != plat::FALSE;
}

bool CMainFrame::IsPlaybackBarShown() const {
  return m_playbackBar && plat::IsWindowVisible(m_playbackBar->Window()) != plat::FALSE;
}

int CMainFrame::SetCaptionBarVisible(int show, int animate) {
  if (!BarsAllowed()) return 0;
  // An animated show while a slide-in is already running changes nothing and reports success.
  if (show && animate && m_captionSlidingIn) return 1;
  if (!EnsureCaptionBar()) return 0;
  if (!show && animate) {
    // Sliding away under the cursor would pull the bar from under a click;
    // a slide already under way goes on.
    if (IsCursorOverCaptionBar() || IsCursorOverPlaybackBar()) return 1;
    StartCaptionBarTimer(kCaptionBarSlideOutTimer, kSlideOutStepMs);
    return 1;
  }
  // Every case below first stops any running slide.
  StopCaptionBarTimer();
  const plat::HWND bar = m_captionBar->Window();
  if (show && animate) {
    // The bar is shown and raised before the slide-in so the ticks are seen. Its position is kept,
    // so the slide goes on from wherever the bar was.
    if (!plat::IsWindowVisible(bar)) plat::SetWindowPos(bar, plat::HWND_TOP, 0, 0, 0, 0, kRaiseAndShow);
    StartCaptionBarTimer(kCaptionBarSlideInTimer, kSlideInStepMs);
  } else if (show) {
    // An immediate show puts the bar fully in place; it is re-placed only if its position changes.
    if (m_captionBar->Position() != 0.0f) {
      m_captionBar->SetPosition(0.0f);
      PlaceCaptionBar();
    }
    plat::SetWindowPos(bar, plat::HWND_TOP, 0, 0, 0, 0, kRaiseAndShow);
  } else {
    plat::ShowWindow(bar, plat::SW_HIDE);
    // Hiding leaves the position at 1.0, so a later animated show slides in from fully out.
    m_captionBar->SetPosition(1.0f);
    PlaceCaptionBar();
    plat::ShowWindow(bar, plat::SW_HIDE);
  }
  return 1;
}

int CMainFrame::NotifyCaptionBar(int value) { return m_captionBar ? m_captionBar->Redraw(value) : 0; }

int CMainFrame::ShowCaptionBar() { return EnsureCaptionBar() ? 1 : 0; }

int CMainFrame::HideCaptionBar() { return m_captionBar ? SetCaptionBarVisible(0, 0) : 0; }

// Returns 1 and the caption bar's position, or 0 when there is no bar.
int CMainFrame::GetCaptionBarPosition(float& fraction) { return BarPosition(m_captionBar, fraction); }

int CMainFrame::SetCaptionBarPosition(float fraction) {
  if (!m_captionBar) return 0;
  m_captionBar->SetPosition(fraction);
  PlaceCaptionBar();
  return 1;
}

// ---- playback bar ----

int CMainFrame::ShowPlaybackBar(const std::string& layoutPath) {
  if (!BarsAllowed() || !m_hwnd) return 0;
  // An existing playback bar only reloads its layout. A new one also gets the tooltip height, the
  // play-time source and the mouse hook.
  if (m_playbackBar) return m_playbackBar->LoadLayout(layoutPath);
  m_playbackBar = CPlaybackBar::Create(m_hwnd, this, layoutPath, m_options.vendorId);
  if (!m_playbackBar) return 0;
  m_playbackBar->SetTooltipHeight(m_options.playbackTooltipHeight);
  m_playbackBar->SetPlayTimeSource([this](double& first, double& second) {
    // The play-time source answers false without the system core, or when the core's query fails.
    return m_bridge && plat::SUCCEEDED(m_bridge->GetPlaybackTimes(&first, &second));
  });
  // Over the bar the page below loses its hover, and the bar's buttons
  // follow the page's state.
  m_playbackBar->SetFrameMouseHook([this](bool overButton) {
    if (plat::IsCursorShown()) ActivePageMouseLeave();
    if (overButton) QueryActivePage();
  });
  return 1;
}

int CMainFrame::HidePlaybackBar() { return m_playbackBar ? SetPlaybackBarVisible(0, 0) : 0; }

int CMainFrame::SetPlaybackBarPath(const std::string& layoutPath) {
  if (!BarsAllowed()) return 0;
  return m_playbackBar ? m_playbackBar->LoadLayout(layoutPath) : ShowPlaybackBar(layoutPath);
}

int CMainFrame::ShowPlaybackTooltip(int show) {
  // A request to show the tooltip, or a call without a bar, does nothing and returns 0.
  if (show || !m_playbackBar) return 0;
  m_playbackBar->HideTooltip();
  return 1;
}

int CMainFrame::GetPlaybackBarPosition(float& fraction) { return BarPosition(m_playbackBar, fraction); }

int CMainFrame::SetPlaybackBarPosition(float fraction) {
  if (!m_playbackBar) return 0;
  m_playbackBar->SetPosition(fraction);
  return 1;
}

int CMainFrame::SetPlaybackBarVisible(int show, int animate) {
  if (!BarsAllowed() || !m_playbackBar) return 0;
  // The playback bar is told whether the cursor is over the caption bar, since the two bars are
  // shown and hidden together.
  return m_playbackBar->SetVisible(show, animate, IsCursorOverCaptionBar());
}

int CMainFrame::NotifyPlaybackBar(int value) { return m_playbackBar ? m_playbackBar->Redraw(value) : 0; }

int CMainFrame::RefreshPlaybackBarText(const std::string& name) {
  if (!m_playbackBar || !plat::IsWindowVisible(m_playbackBar->Window())) return 0;
  return m_playbackBar->RefreshTextByName(name);
}

int CMainFrame::SetBarsTopmost(int flag) {
  if (!BarsAllowed()) return 0;
  UINT flags = plat::SWP_NOMOVE | plat::SWP_NOSIZE;
  // With a zero flag, SWP_NOZORDER is added, so the bars are not raised.
  if (!flag) flags |= plat::SWP_NOZORDER;
  if (!m_captionBar) return 0;
  plat::SetWindowPos(m_captionBar->Window(), plat::HWND_TOP, 0, 0, 0, 0, flags);
  // Returns 1 only when both bars exist. The caption bar has already been handled when the
  // playback bar is missing.
  if (!m_playbackBar) return 0;
  plat::SetWindowPos(m_playbackBar->Window(), plat::HWND_TOP, 0, 0, 0, 0, flags);
  return 1;
}

// ---- the pages' view of the bars ----

void CMainFrame::HideBarsOnKey() {
  // Keys take over from the mouse: the bars it brought up go at once.
  if (IsCaptionBarShown()) SetCaptionBarVisible(0, 0);
  if (IsPlaybackBarShown()) SetPlaybackBarVisible(0, 0);
}

int CMainFrame::QueryPlaybackBarButtonState(const std::string& action, int* shown, int* enabled, int* checked) {
  return m_playbackBar ? m_playbackBar->QueryButtonState(action, shown, enabled, checked) : 0;
}

int CMainFrame::CaptionBarPaintedHeight() {
  // Returns the height of the rectangle last painted into the caption bar's back buffer, or 0
  // before the bar has painted.
  if (!m_captionBar || !m_captionBar->IsPainted()) return 0;
  const RECT& painted = m_captionBar->BackBufferRect();
  return painted.bottom - painted.top;
}

bool CMainFrame::IsCaptionDragging() { return m_captionBar && m_captionBar->IsDragging(); }
