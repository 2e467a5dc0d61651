/*
 * Shows a hand-drawn modal message box. MessageBox picks the answers from the low four bits of
 * type, sizes the box to its text, caption and buttons, and centres it on the owner's top-level
 * window or the screen. It then runs its own message loop until an answer is recorded. BoxState
 * lives on MessageBox's stack and reaches BoxProc through CreateWindowEx's create parameter and
 * GWLP_USERDATA. Button clicks arrive as WM_COMMAND carrying their answer as the id; keys, closing
 * and destruction also go through Answer, which keeps only the first answer.
 */
#include "platform/win/controls/message_box.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text_trail.h"
#include "platform/sys/last_error.h"
#include "platform/win/controls/paint_util.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/system.h"
#include "platform/win/window.h"

namespace plat {

namespace {

constexpr int kMargin = 16;
constexpr int kCaptionHeight = 24;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;
constexpr int kMaxTextWidth = 480;
constexpr int kMinWidth = 200;
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kCaptionFace = RGB(0, 48, 128);
constexpr COLORREF kCaptionText = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kButtonFace = RGB(225, 225, 225);
constexpr COLORREF kButtonBorder = RGB(112, 112, 112);
constexpr COLORREF kDefaultBorder = RGB(0, 120, 215);

// answers and buttons run in parallel, and default_index indexes both. escape is the answer for
// Escape, closing, destruction and a quit message.
struct BoxState {
  std::string text;
  std::string caption;
  std::vector<int> answers;  // one per button, left to right
  std::vector<HWND> buttons;
  int default_index = 0;
  int escape = IDCANCEL;
  int result = 0;
  bool done = false;
};

const char* Label(int answer) {
  switch (answer) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "";
  }
}

HFONT BoxFont() { return reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

BoxState* StateOf(HWND box) { return reinterpret_cast<BoxState*>(GetWindowLongPtr(box, GWLP_USERDATA)); }

// The first answer wins; later calls, such as the WM_DESTROY during cleanup, leave result alone.
// done is what ends MessageBox's loop.
void Answer(BoxState& s, int answer) {
  if (s.done) return;
  s.result = answer;
  s.done = true;
}

// Wraps index both ways; e.g. with 3 buttons, -1 becomes 2 and 3 becomes 0. It flags only that
// button through its GWLP_USERDATA and repaints all of them, so the old default loses its frame.
void SetDefault(BoxState& s, int index) {
  const int n = static_cast<int>(s.buttons.size());
  s.default_index = ((index % n) + n) % n;
  for (int i = 0; i < n; ++i) {
    SetWindowLongPtr(s.buttons[static_cast<std::size_t>(i)], GWLP_USERDATA, i == s.default_index);
    InvalidateRect(s.buttons[static_cast<std::size_t>(i)], nullptr, FALSE);
  }
}

void DrawCentred(HDC hdc, const std::string& text, RECT r, COLORREF color) {
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, color);
  DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// A click needs both press and release on this window: the capture taken on press is checked on
// release. The parent then gets WM_COMMAND with the button's control id, which MessageBox set to
// its answer.
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      controls::PaintClient(hwnd, [&](HDC hdc, const RECT& r) {
        // The default button gets a doubled highlight frame.
        const bool is_default = GetWindowLongPtr(hwnd, GWLP_USERDATA) != 0;
        controls::FillColor(hdc, r, kButtonFace);
        controls::FrameColor(hdc, r, is_default ? kDefaultBorder : kButtonBorder);
        if (is_default) controls::FrameColor(hdc, controls::Inset(r, 1), kDefaultBorder);
        HGDIOBJ old = SelectObject(hdc, BoxFont());
        DrawCentred(hdc, GetWindowTextString(hwnd), r, kText);
          SelectObject(hdc, old);
      });
      return 0;
    case WM_LBUTTONDOWN:
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != hwnd) return 0;
      ReleaseCapture();
      RECT r{};
      GetClientRect(hwnd, &r);
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // A press released outside the button is no answer.
      if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
        SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetWindowLongPtr(hwnd, GWLP_ID)), 0),
                    reinterpret_cast<LPARAM>(hwnd));
      return 0;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// WM_NCCREATE stores the BoxState pointer passed to CreateWindowEx. Messages before that, and
// after MessageBox clears the pointer, go to DefWindowProc.
LRESULT BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  BoxState* s = StateOf(hwnd);
  if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      controls::PaintClient(hwnd, [&](HDC hdc, const RECT& r) {
        controls::FillColor(hdc, r, kFace);
        controls::FillColor(hdc, RECT{r.left, r.top, r.right, r.top + kCaptionHeight}, kCaptionFace);
        controls::FrameColor(hdc, r, kButtonBorder);
        HGDIOBJ old = SelectObject(hdc, BoxFont());
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, kCaptionText);
        RECT caption{r.left + 8, r.top, r.right - 8, r.top + kCaptionHeight};
        DrawTextA(hdc, s->caption.c_str(), static_cast<int>(s->caption.size()), &caption,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        SetTextColor(hdc, kText);
        RECT body{r.left + kMargin, r.top + kCaptionHeight + kMargin, r.right - kMargin,
                  r.bottom - kMargin - kButtonHeight - kMargin};
        DrawTextA(hdc, s->text.c_str(), static_cast<int>(s->text.size()), &body, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        NoteDrawnText(hdc, body, s->text, kText);
      SelectObject(hdc, old);
      });
      return 0;
    case WM_NCHITTEST: {
      // The caption bar moves the box.
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(hwnd, &p);
      RECT r{};
      GetClientRect(hwnd, &r);
      // Returning HTCAPTION for the top strip lets the system drag the box by it.
      if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.top + kCaptionHeight) return HTCAPTION;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_RETURN:
        // Enter and Space give the default button's answer. Left, Right and Tab move the default,
        // and Shift+Tab moves it left.
        case VK_SPACE: Answer(*s, s->answers[static_cast<std::size_t>(s->default_index)]); break;
        case VK_ESCAPE: Answer(*s, s->escape); break;
        case VK_LEFT: SetDefault(*s, s->default_index - 1); break;
        case VK_RIGHT:
        case VK_TAB: SetDefault(*s, s->default_index + (GetKeyState(VK_SHIFT) < 0 && wParam == VK_TAB ? -1 : 1)); break;
        default: break;
      }
      return 0;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Only ids that are answers of this box count; any other WM_COMMAND is ignored.
      if (std::find(s->answers.begin(), s->answers.end(), id) != s->answers.end()) Answer(*s, id);
      return 0;
    }
    // Closing or destroying the box gives the escape answer unless an answer already came.
    case WM_CLOSE: Answer(*s, s->escape); return 0;
    case WM_DESTROY: Answer(*s, s->escape); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Registers both classes once per process, even when MessageBox is entered from several threads at
// once.
void RegisterClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS box;
    box.lpfnWndProc = BoxProc;
    box.hCursor = LoadCursor(nullptr, IDC_ARROW);
    box.lpszClassName = kMessageBoxClass;
    RegisterClass(&box);
    WNDCLASS button;
    button.lpfnWndProc = ButtonProc;
    button.hCursor = LoadCursor(nullptr, IDC_ARROW);
    button.lpszClassName = kMessageBoxButtonClass;
    RegisterClass(&button);
  });
}

// The size of the text block, wrapped at kMaxTextWidth.
SIZE MeasureText(const std::string& text) {
  // A memory DC with the box font. With DT_CALCRECT, DrawTextA only measures, growing the bottom
  // to fit lines wrapped at kMaxTextWidth. The width is capped because an unbroken word can exceed
  // the wrap width.
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, BoxFont());
  RECT r{0, 0, kMaxTextWidth, 0};
  DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  SelectObject(hdc, old);
  DeleteDC(hdc);
  return SIZE{std::min<LONG>(r.right - r.left, kMaxTextWidth), r.bottom - r.top};
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  BoxState state;
  // E.g. MB_YESNO gives Yes and No with escape IDNO, and MB_OK makes Escape answer OK. Other
  // values fail with ERROR_INVALID_PARAMETER and return 0.
  switch (type & 0xF) {
    case MB_OK: state.answers = {IDOK}; state.escape = IDOK; break;
    case MB_OKCANCEL: state.answers = {IDOK, IDCANCEL}; break;
    case MB_YESNOCANCEL: state.answers = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: state.answers = {IDYES, IDNO}; state.escape = IDNO; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
  RegisterClasses();
  state.text = text ? text : "";
  state.caption = caption ? caption : "Error";

  const SIZE text_size = MeasureText(state.text);
  const int n = static_cast<int>(state.answers.size());
  const int buttons_width = n * kButtonWidth + (n - 1) * kButtonGap;
  const SIZE caption_size = MeasureText(state.caption);
  // E.g. two buttons need 2*80 + 10 = 170, or 202 with margins, so a short text gives width 202
  // rather than kMinWidth. Height is 98 plus the text height.
  const int width = std::max({static_cast<int>(text_size.cx) + 2 * kMargin, buttons_width + 2 * kMargin,
                              static_cast<int>(caption_size.cx) + 2 * kMargin, kMinWidth});
  const int height = kCaptionHeight + kMargin + static_cast<int>(text_size.cy) + kMargin + kButtonHeight + kMargin;

  // Centres on the owner's root window when it is visible and not minimised, otherwise on the
  // primary screen.
  HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (root && IsWindowVisible(root) && !IsIconic(root)) GetWindowRect(root, &around);
  const int x = around.left + ((around.right - around.left) - width) / 2;
  const int y = around.top + ((around.bottom - around.top) - height) / 2;

  HWND box = CreateWindowEx(WS_EX_TOPMOST, kMessageBoxClass, state.caption.c_str(), WS_POPUP | WS_DLGFRAME, x, y,
                            width, height, root, nullptr, nullptr, &state);
  if (!box) return 0;
  int bx = (width - buttons_width) / 2;
  const int by = height - kMargin - kButtonHeight;
  for (int answer : state.answers) {
    state.buttons.push_back(CreateWindowEx(0, kMessageBoxButtonClass, Label(answer), WS_CHILD | WS_VISIBLE, bx, by,
                                           kButtonWidth, kButtonHeight, box,
                                           reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(answer)), nullptr,
                                           nullptr));
    bx += kButtonWidth + kButtonGap;
  }
  // Bits 8 to 11 of type choose the default button, capped at the last one; e.g. MB_DEFBUTTON2 on
  // a one-button box picks the only button.
  SetDefault(state, std::min(static_cast<int>((type >> 8) & 0xF), n - 1));

  // Modal: the owner takes no input until the box is answered.
  HWND disabled = root && IsWindowEnabled(root) ? root : nullptr;
  if (disabled) EnableWindow(disabled, FALSE);
  ShowWindow(box, SW_SHOW);
  SetForegroundWindow(box);
  SetFocus(box);

  bool quit = false;
  int quit_code = 0;
  MSG m;
  // Serves every window of the thread until an answer comes or the box is gone. WM_QUIT ends the
  // loop with the escape answer and is posted again after cleanup, so the caller's loop ends too.
  // A GetMessage error just leaves the loop.
  while (!state.done && IsWindow(box)) {
    const BOOL got = GetMessage(&m, nullptr, 0, 0);
    if (got == 0) {
      quit = true;
      quit_code = static_cast<int>(m.wParam);
      Answer(state, state.escape);
      break;
    }
    if (got < 0) break;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  // The owner is enabled again before the box is destroyed, so it can take activation back when
  // the box goes away.
  if (disabled) EnableWindow(disabled, TRUE);
  if (IsWindow(box)) {
    // Clearing the pointer first sends WM_DESTROY and later messages to DefWindowProc, since state
    // goes out of scope when this function returns.
    SetWindowLongPtr(box, GWLP_USERDATA, 0);
    DestroyWindow(box);
  }
  if (disabled) SetForegroundWindow(disabled);
  if (quit) PostQuitMessage(quit_code);
  // A GetMessage error leaves done false, and then escape is returned.
  return state.done ? state.result : state.escape;
}

}  // namespace plat
