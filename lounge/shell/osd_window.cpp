// COsdWnd: creation, measuring, placement, drawing, the hide timer and the
// hide notice.
#include "lounge/shell/osd_window.h"

#include <algorithm>
#include <cstring>

#include "corebridge/core/config.h"
#include "lounge/shell/app_services.h"
#include "lounge/skin/gdi_handles.h"
#include "lounge/skin/string_table.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace {

// RegisterOsdClass checks GetClassInfo for this name first, so a Create after an earlier
// registration skips registering.
constexpr const char* kOsdClass = "MarivelOsdWnd";
constexpr const char* kFaceKey = "FONT1";
// The measuring limit when the OSD has no parent.
constexpr int kNoParentWidth = 400;
// Measuring and painting share these flags, so the text wraps at the window's width the same way
// both times, and an ampersand is drawn as itself.
constexpr plat::UINT kTextFlags = plat::DT_WORDBREAK | plat::DT_NOPREFIX;

void RegisterOsdClass(plat::WNDPROC proc) {
  plat::WNDCLASS existing;
  if (plat::GetClassInfo(nullptr, kOsdClass, &existing)) return;
  plat::WNDCLASS wc;
  wc.style = 0;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = kOsdClass;
  plat::RegisterClass(&wc);
}

// A rectangle with zero or negative width or height counts as empty; Place then falls back to the
// parent's client area.
bool IsEmpty(const plat::RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The window's own shown state, whatever its parent's.
bool IsShown(plat::HWND hwnd) {
  // Reading WS_VISIBLE rather than IsWindowVisible lets the hide notice in OnMessage tell the
  // OSD's own hide apart from a hidden frame.
  return hwnd && (plat::GetWindowLongPtr(hwnd, plat::GWL_STYLE) & plat::WS_VISIBLE) != 0;
}

// The OSD's bold font of `height` in the face `face` and the skin's
// character set: the same for measuring the text and for drawing it.
FontPtr BoldSkinFont(int height, const std::string& face) {
  // Weight 700 is bold; the structure is zero-initialised and strncpy copies at most one less than
  // the buffer's size, so a long face name still ends in a null.
  plat::LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = 700;
  font.lfCharSet = GetSkinCharset();
  std::strncpy(font.lfFaceName, face.c_str(), sizeof font.lfFaceName - 1);
  return FontPtr(plat::CreateFontIndirect(&font));
}

}  // namespace

COsdWnd::~COsdWnd() {
  if (!m_hwnd || !plat::IsWindow(m_hwnd)) return;
  // Going away is not a hide the system core hears about.
  plat::SetWindowLongPtr(m_hwnd, plat::GWLP_USERDATA, 0);
  // With the user data cleared, Proc hands every message that DestroyWindow causes to
  // DefWindowProc instead of OnMessage.
  plat::DestroyWindow(m_hwnd);
}

bool COsdWnd::Create(plat::HWND frame) {
  if (m_hwnd && plat::IsWindow(m_hwnd)) return false;
  RegisterOsdClass(&COsdWnd::Proc);
  // The window is created as a hidden 1x1 child, and Place gives it its real size; messages sent
  // during creation reach DefWindowProc, since the user data is set only afterwards.
  m_hwnd = plat::CreateWindowEx(0, kOsdClass, OSD_WINDOW_TITLE,
                                plat::WS_CHILD | plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN, 0, 0, 1, 1, frame,
                                nullptr, nullptr, nullptr);
  if (!m_hwnd) return false;
  plat::SetWindowLongPtr(m_hwnd, plat::GWLP_USERDATA, reinterpret_cast<plat::LONG_PTR>(this));
  plat::ShowWindow(m_hwnd, plat::SW_HIDE);
  m_fontFace.clear();
  LookupUIString(kFaceKey, m_fontFace);
  return true;
}

void COsdWnd::SetText(const std::string& text) {
  // Only the text that m_isWide names is measured, painted and cleared by the timer; the other is
  // kept but ignored.
  m_isWide = false;
  m_narrowText = text;
}

void COsdWnd::SetTextW(const std::u16string& text) {
  m_isWide = true;
  m_wideText = text;
}

bool COsdWnd::IsVisible() const { return IsShown(m_hwnd); }

plat::SIZE COsdWnd::MeasureText(int limitWidth) const {
  // The wrap width is the parent's client width, 400 without a parent, or limitWidth when it is
  // positive; bottom starts at top, and DT_CALCRECT extends it to the wrapped height.
  plat::RECT limit{0, 0, kNoParentWidth, 0};
  plat::HWND parent = m_hwnd ? plat::GetParent(m_hwnd) : nullptr;
  if (parent) plat::GetClientRect(parent, &limit);
  if (limitWidth > 0) limit.right = limit.left + limitWidth;

  FontPtr handle = BoldSkinFont(m_fontHeight, m_fontFace);
  MemoryDC dc;
  if (!dc || !handle) return plat::SIZE{0, 0};
  plat::HGDIOBJ previous = plat::SelectObject(dc.get(), handle.get());
  plat::RECT measured = limit;
  if (m_isWide)
    plat::DrawTextW(dc.get(), m_wideText.c_str(), static_cast<int>(m_wideText.size()), &measured,
                    kTextFlags | plat::DT_CALCRECT);
  else
    plat::DrawTextA(dc.get(), m_narrowText.c_str(), static_cast<int>(m_narrowText.size()), &measured,
                    kTextFlags | plat::DT_CALCRECT);
  // The old font is selected back before handle releases the new one at the end of the scope.
  plat::SelectObject(dc.get(), previous);
  if (!HasText()) return plat::SIZE{0, 0};
  return plat::SIZE{measured.right - measured.left, measured.bottom - measured.top};
}

// Example: d {0,0,1920,1080}, a caption bar of 60 and a text 400 by 50 give top max(77,60)=77 and
// margin 96; since 96 < 1424, the box {1424,77,1824,127} sits against the right margin. A text
// 1800 wide fails the test and gets left 96 with the same right edge, so Place wraps it at 1728.
plat::RECT COsdWnd::PlaceWithin(const plat::RECT& d, int captionBarHeight, int width, int height) {
  const int dw = d.right - d.left, dh = d.bottom - d.top;
  const int top = d.top + std::max(dh / 14, captionBarHeight);
  const int margin = dw / 20;
  const int left = margin < dw - margin - width ? d.right - margin - width : d.left + margin;
  return plat::RECT{left, top, d.right - margin, top + height};
}

// -1 means no duration: another vendor, no host or no config.
int COsdWnd::VendorDuration() const {
  if (GetVendorId() != VENDOR_DEZAD) return -1;
  CConfig* config = m_host ? m_host->GetConfig() : nullptr;
  return config ? config->m_nOsdDuration : -1;
}

int COsdWnd::Show(const plat::RECT& display, int captionBarHeight) {
  if (!m_hwnd) return 0;
  // Vendor 2 lets the user switch the display off with a duration of 0.
  if (GetVendorId() == VENDOR_DEZAD && VendorDuration() <= 0) return 0;
  const plat::SIZE size = MeasureText();
  if (size.cx <= 0 || size.cy <= 0) return 0;
  // Hiding first makes the following show send WM_SHOWWINDOW again, which restarts the timer; the
  // notice from this hide is then dropped, because OnShowWindow clears the pending flag.
  if (IsVisible()) plat::ShowWindow(m_hwnd, plat::SW_HIDE);
  if (!Place(display, captionBarHeight)) return 0;
  plat::ShowWindow(m_hwnd, plat::SW_SHOW);
  plat::UpdateWindow(m_hwnd);
  return 1;
}

int COsdWnd::Place(const plat::RECT& display, int captionBarHeight) {
  if (!m_hwnd) return 0;
  plat::SIZE size = MeasureText();
  if (size.cx <= 0 || size.cy <= 0) return 0;
  plat::RECT area = display;
  if (IsEmpty(area)) plat::GetClientRect(plat::GetParent(m_hwnd), &area);
  plat::RECT place = PlaceWithin(area, captionBarHeight, size.cx, size.cy);
  // A text wider than the room wraps within it; the window grows to the
  // wrapped height, so no line is cut off.
  const int room = place.right - place.left;
  if (room > 0 && room < size.cx) place.bottom = place.top + MeasureText(room).cy;
  plat::SetWindowPos(m_hwnd, plat::HWND_TOP, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, 0);
  return 1;
}

void COsdWnd::Hide() {
  if (m_hwnd) plat::ShowWindow(m_hwnd, plat::SW_HIDE);
}

void COsdWnd::Disable() {
  if (m_hwnd) plat::EnableWindow(m_hwnd, plat::FALSE);
}

void COsdWnd::Enable() {
  if (m_hwnd) plat::EnableWindow(m_hwnd, plat::TRUE);
}

plat::LRESULT COsdWnd::Proc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  auto* self = reinterpret_cast<COsdWnd*>(plat::GetWindowLongPtr(hwnd, plat::GWLP_USERDATA));
  if (self) return self->OnMessage(msg, wParam, lParam);
  return plat::DefWindowProc(hwnd, msg, wParam, lParam);
}

void COsdWnd::OnShowWindow(bool shown) {
  if (shown) {
    // Shown again before the notice arrived: the text was replaced, not hidden.
    m_hideNoticePending = false;
    // A configured duration is turned into milliseconds; with -1, m_showMs keeps its value, and a
    // value of zero or less sets no timer, so the OSD stays until it is hidden.
    const int seconds = VendorDuration();
    if (seconds >= 0) m_showMs = seconds * 1000;
    if (m_showMs > 0) m_timerHandle = plat::SetTimer(m_hwnd, m_timerId, static_cast<plat::UINT>(m_showMs), nullptr);
    return;
  }
  // On hide the timer is killed and a notice is posted; m_hideNoticePosted keeps at most one
  // notice in the queue, and a failed post leaves it clear so the next hide tries again.
  if (m_timerHandle) plat::KillTimer(m_hwnd, m_timerId);
  m_timerHandle = 0;
  m_hideNoticePending = true;
  if (!m_hideNoticePosted) m_hideNoticePosted = plat::PostMessage(m_hwnd, WM_OSD_HIDDEN, 0, 0) != plat::FALSE;
}

void COsdWnd::Paint() {
  plat::PAINTSTRUCT ps;
  plat::HDC dc = plat::BeginPaint(m_hwnd, &ps);
  if (!dc) return;
  plat::RECT client{};
  plat::GetClientRect(m_hwnd, &client);
  if (ps.fErase) {
    GdiObjectPtr<plat::HBRUSH> brush(plat::CreateSolidBrush(m_backColour));
    plat::FillRect(dc, &client, brush.get());
  }
  // The text is drawn with the font it was measured with, so a wrapped
  // block keeps the size its window was made for.
  FontPtr handle = BoldSkinFont(m_fontHeight, m_fontFace);
  plat::HGDIOBJ previous = plat::SelectObject(dc, handle.get());
  plat::SetBkMode(dc, plat::TRANSPARENT);
  plat::SetTextColor(dc, m_textColour);
  if (m_isWide)
    plat::DrawTextW(dc, m_wideText.c_str(), static_cast<int>(m_wideText.size()), &client, kTextFlags);
  else
    plat::DrawTextA(dc, m_narrowText.c_str(), static_cast<int>(m_narrowText.size()), &client, kTextFlags);
  plat::SelectObject(dc, previous);
  plat::EndPaint(m_hwnd, &ps);
}

plat::LRESULT COsdWnd::OnMessage(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  plat::HWND hwnd = m_hwnd;
  switch (msg) {
    case plat::WM_ERASEBKGND: {
      plat::RECT client{};
      plat::GetClientRect(hwnd, &client);
      GdiObjectPtr<plat::HBRUSH> brush(plat::CreateSolidBrush(m_backColour));
      plat::FillRect(reinterpret_cast<plat::HDC>(wParam), &client, brush.get());
      return 1;
    }
    case plat::WM_PAINT: Paint(); return 0;
    case plat::WM_SHOWWINDOW: OnShowWindow(wParam != 0); break;
    case plat::WM_TIMER:
      // Ticks are acted on only while m_timerHandle is set, so a tick still queued when a hide
      // kills the timer is ignored; the hide itself brings the WM_SHOWWINDOW that posts the
      // notice.
      if (wParam == m_timerId && m_timerHandle) {
        plat::ShowWindow(hwnd, plat::SW_HIDE);
        m_isWide ? m_wideText.clear() : m_narrowText.clear();
        return 0;
      }
      break;
    case WM_OSD_HIDDEN:
      // The posted flag is cleared first so a later hide can post again; the host hears only when
      // the hide is still pending and the window is still hidden, so a notice overtaken by a new
      // Show is dropped.
      m_hideNoticePosted = false;
      if (m_hideNoticePending && !IsShown(hwnd)) {
        m_hideNoticePending = false;
        if (m_host) m_host->ExecuteAction(OSD_HIDE_ACTION, 0, 0);
      }
      return 0;
    default: break;
  }
  return plat::DefWindowProc(hwnd, msg, wParam, lParam);
}
