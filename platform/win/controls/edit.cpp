// The single-line edit control: text with a caret and an optional
// selection, typed through WM_CHAR and moved through WM_KEYDOWN, drawn with
// the drawing layer (border, text or password characters, selection, a
// blinking caret while focused).
#include <algorithm>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/win/controls/control_state.h"
#include "platform/win/controls/controls.h"
#include "platform/win/controls/edit_class.h"
#include "platform/win/controls/paint_util.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/utf8_code_points.h"
#include "platform/win/window.h"

namespace plat::controls {

namespace {

// Timer id of the caret blink: CaretMoved sets it, WM_TIMER toggles the caret only for this id,
// and WM_DESTROY and WM_KILLFOCUS kill it.
constexpr UINT_PTR kCaretTimer = 0xCA7E;
// TextArea applies this gap on the left and right only, so vertically the text area is inset by
// the border alone.
constexpr int kPadding = 2;
constexpr COLORREF kText = 0x00000000;
constexpr COLORREF kGreyText = 0x00808080;
constexpr COLORREF kBackground = 0x00FFFFFF;
constexpr COLORREF kBorder = 0x00646464;
constexpr COLORREF kHighlight = RGB(0, 120, 215);
constexpr COLORREF kHighlightText = 0x00FFFFFF;

// Kept in States() from WM_NCCREATE to WM_NCDESTROY. caret and anchor are code point indices from
// 0 to text.size(), and they are equal when nothing is selected. A nonzero password replaces every
// shown character. A null font means the stock GUI font.
struct EditState {
  std::u32string text;
  int caret = 0;
  int anchor = 0;  // the other end of the selection
  // Only Insert checks this; WM_SETTEXT and the creation text are taken whole.
  int limit = kEditDefaultLimit;
  char32_t password = 0;
  HFONT font = nullptr;
  // KeepCaretVisible keeps this between 0 and total width minus room. TextOrigin uses it only when
  // the text is wider than the area.
  int scroll = 0;  // pixels of text scrolled out on the left
  bool focused = false;
  // Blink phase: true while the caret bar is drawn. It is set on every edit or move so the caret
  // shows at once, and the timer toggles it.
  bool caret_on = false;
  // True from a button press until release, focus loss or capture change; WM_MOUSEMOVE moves the
  // caret only while it holds.
  bool dragging = false;
};

// A function-local static built on first use, so the table exists before any window of the class
// gets its first message.
StateTable<EditState>& States() {
  static StateTable<EditState> table;
  return table;
}

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

int SelStart(const EditState& s) { return std::min(s.caret, s.anchor); }
int SelEnd(const EditState& s) { return std::max(s.caret, s.anchor); }

// Returns the UTF-8 of code points from..to-1. With a password character it is one copy of that
// character per code point instead; e.g. "abc" with '*', from 0 to 2 gives "**".
std::string Shown(const EditState& s, int from, int to) {
  if (s.password) return EncodeUtf8(std::u32string(static_cast<std::size_t>(to - from), s.password));
  return EncodeUtf8(s.text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

HFONT FontOf(const EditState& s) {
  return s.font ? s.font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Measures with a DC of the window; the caller releases it.
class Measure {
 public:
  // Gets a window DC and selects the edit's font into it. The destructor restores the old object
  // and releases the DC, so a Measure must stay within the scope that built it.
  Measure(HWND hwnd, const EditState& s) : hwnd_(hwnd), hdc_(GetDC(hwnd)), state_(s) {
    old_ = SelectObject(hdc_, FontOf(s));
  }
  ~Measure() {
    SelectObject(hdc_, old_);
    ReleaseDC(hwnd_, hdc_);
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
  // Width of the first n shown characters.
  int prefix(int n) const {
    if (n <= 0) return 0;
    const std::string shown = Shown(state_, 0, n);
    SIZE size{};
    GetTextExtentPoint32A(hdc_, shown.c_str(), static_cast<int>(shown.size()), &size);
    return size.cx;
  }
  int height() const {
    TEXTMETRIC tm{};
    GetTextMetrics(hdc_, &tm);
    return tm.tmHeight;
  }
  // The character boundary nearest to x (text coordinates).
  int index_at(int x) const {
    // Measures every prefix 0..n and keeps the first boundary with the smallest distance, so a tie
    // goes left. E.g. prefix widths 0, 7, 14 and x = 10 give distances 10, 3, 4, so the index is
    // 1.
    const int n = static_cast<int>(state_.text.size());
    int best = 0, best_distance = std::abs(x);
    for (int i = 1; i <= n; ++i) {
      const int d = std::abs(prefix(i) - x);
      if (d < best_distance) best = i, best_distance = d;
    }
    return best;
  }

 private:
  HWND hwnd_;
  HDC hdc_;
  const EditState& state_;
  HGDIOBJ old_ = nullptr;
};

// Shrinks the client rectangle by the one-pixel border when WS_BORDER is set, plus kPadding on
// left and right; top and bottom lose only the border. E.g. a 100x20 client with a border gives
// {3, 1, 97, 19}.
RECT TextArea(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  const int inset = ((Style(hwnd) & WS_BORDER) ? 1 : 0) + kPadding;
  return RECT{r.left + inset, r.top + (inset - kPadding), r.right - inset, r.bottom - (inset - kPadding)};
}

// Left edge of the text within the text area (alignment and scrolling).
int TextOrigin(HWND hwnd, const EditState& s, const Measure& m) {
  const RECT area = TextArea(hwnd);
  const int width = m.prefix(static_cast<int>(s.text.size()));
  const int room = area.right - area.left;
  const DWORD style = Style(hwnd);
  // Text that fits is aligned by ES_CENTER or ES_RIGHT, and scroll is ignored. E.g. room 90, width
  // 60 and ES_CENTER give area.left + 15. Wider text starts at the left edge shifted by scroll.
  if (width <= room) {
    if (style & ES_CENTER) return area.left + (room - width) / 2;
    if (style & ES_RIGHT) return area.right - width;
    return area.left;
  }
  return area.left - s.scroll;
}

// Scrolls so the caret is inside the text area.
void KeepCaretVisible(HWND hwnd, EditState& s) {
  Measure m(hwnd, s);
  const RECT area = TextArea(hwnd);
  // One pixel less than the area, so a caret bar at x still fits inside; at least 1.
  const int room = std::max(1, static_cast<int>(area.right - area.left) - 1);
  const int total = m.prefix(static_cast<int>(s.text.size()));
  const int x = m.prefix(s.caret);
  if (total <= room) {
    s.scroll = 0;
    return;
  }
  // Scrolls just enough to put a caret past an edge onto that edge. E.g. room 100, scroll 0 and
  // caret x 130 give scroll 30. The clamp then keeps scroll between 0 and total - room, so no
  // blank space shows after the end.
  if (x - s.scroll > room) s.scroll = x - room;
  if (x - s.scroll < 0) s.scroll = x;
  s.scroll = std::clamp(s.scroll, 0, total - room);
}

// Run after every change to the text, once caret and anchor are final, because KeepCaretVisible
// measures up to the caret.
void Changed(HWND hwnd, EditState& s, bool notify) {
  // The window system's own copy of the text serves FindWindow and readers
  // that bypass the control.
  const std::string utf8 = EncodeUtf8(s.text);
  // Passed straight to DefWindowProc rather than sent. Sending it would reenter EditProc's
  // WM_SETTEXT case, which resets the caret and calls Changed again.
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(utf8.c_str()));
  KeepCaretVisible(hwnd, s);
  InvalidateRect(hwnd, nullptr, FALSE);
  if (notify) NotifyParent(hwnd, EN_CHANGE);
}

// For moves that leave the text alone: shows the caret at once, scrolls and repaints. Calling
// SetTimer with the same id replaces the running timer, so the blink restarts from the visible
// phase.
void CaretMoved(HWND hwnd, EditState& s) {
  s.caret_on = s.focused;
  KeepCaretVisible(hwnd, s);
  InvalidateRect(hwnd, nullptr, FALSE);
  if (s.focused) SetTimer(hwnd, kCaretTimer, kCaretBlinkMs, nullptr);  // restart the blink phase
}

// Removes the selected code points and collapses caret and anchor to the selection's start. E.g.
// "hello" with anchor 1 and caret 4 leaves "ho" with both at 1. With an empty selection it returns
// false and changes nothing.
bool DeleteSelection(EditState& s) {
  if (s.caret == s.anchor) return false;
  const int from = SelStart(s);
  s.text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(SelEnd(s) - from));
  s.caret = s.anchor = from;
  return true;
}

// Inserts what fits under the limit; false when nothing could go in.
bool Insert(HWND hwnd, EditState& s, std::u32string chars) {
  // The selection is removed first, so its length counts as room. E.g. limit 5 and "abcde" with 2
  // selected leave room 2, and inserting "xyz" keeps "xy". EN_MAXTEXT is sent before EN_CHANGE.
  const bool removed = DeleteSelection(s);
  const int room = std::max(0, s.limit - static_cast<int>(s.text.size()));
  const bool truncated = static_cast<int>(chars.size()) > room;
  if (truncated) chars.resize(static_cast<std::size_t>(room));
  if (!chars.empty()) {
    s.text.insert(static_cast<std::size_t>(s.caret), chars);
    s.caret += static_cast<int>(chars.size());
    s.anchor = s.caret;
  }
  if (truncated) NotifyParent(hwnd, EN_MAXTEXT);
  if (removed || !chars.empty()) {
    s.caret_on = s.focused;
    Changed(hwnd, s, true);
    return true;
  }
  return false;
}

void OnChar(HWND hwnd, EditState& s, char32_t ch) {
  const DWORD style = Style(hwnd);
  if (style & ES_READONLY) return;
  // Backspace deletes the selection if there is one, otherwise the code point before the caret. At
  // position 0 with nothing selected it returns without EN_CHANGE.
  if (ch == U'\b') {
    if (!DeleteSelection(s)) {
      if (s.caret == 0) return;
      s.text.erase(static_cast<std::size_t>(s.caret - 1), 1);
      s.anchor = --s.caret;
    }
    s.caret_on = s.focused;
    Changed(hwnd, s, true);
    return;
  }
  // Control characters (Enter, Escape, Tab, Ctrl+letter) do not go into a
  // single line of text.
  if (ch < 0x20 || ch == 0x7F) return;
  // Only typed characters are filtered; EM_REPLACESEL inserts any text.
  if ((style & ES_NUMBER) && (ch < U'0' || ch > U'9')) return;
  Insert(hwnd, s, std::u32string(1, ch));
}

void OnKeyDown(HWND hwnd, EditState& s, UINT vk) {
  // A negative GetKeyState value means the high bit is set, i.e. Shift was down when this message
  // was queued.
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const int length = static_cast<int>(s.text.size());
  int to = s.caret;
  switch (vk) {
    case VK_LEFT:
      // Without Shift, an existing selection collapses to its left end rather than moving past it.
      // With Shift, the caret moves one step and the anchor stays, so the selection grows or
      // shrinks.
      to = (!shift && s.caret != s.anchor) ? SelStart(s) : std::max(0, s.caret - 1);
      break;
    case VK_RIGHT:
      to = (!shift && s.caret != s.anchor) ? SelEnd(s) : std::min(length, s.caret + 1);
      break;
    case VK_HOME: to = 0; break;
    case VK_END: to = length; break;
    // Delete removes the selection, or else the code point after the caret, and the caret does not
    // move. At the end of the text with nothing selected it does nothing.
    case VK_DELETE:
      if (Style(hwnd) & ES_READONLY) return;
      if (!DeleteSelection(s)) {
        if (s.caret >= length) return;
        s.text.erase(static_cast<std::size_t>(s.caret), 1);
      }
      s.caret_on = s.focused;
      Changed(hwnd, s, true);
      return;
    default: return;
  }
  s.caret = to;
  // Shift keeps the anchor, so Shift+Home or Shift+End selects to the start or the end.
  if (!shift) s.anchor = to;
  CaretMoved(hwnd, s);
}

// Draws in layers so later ones cover earlier ones: background and border, all text in the normal
// colour, the selection redrawn over a highlight, then the caret bar. The selection shows only
// while focused.
void Paint(HWND hwnd, EditState& s, HDC hdc, const RECT& client) {
  const DWORD style = Style(hwnd);
  FillColor(hdc, client, kBackground);
  if (style & WS_BORDER) FrameColor(hdc, client, kBorder);

  const RECT area = TextArea(hwnd);
  HGDIOBJ old_font = SelectObject(hdc, FontOf(s));
  SetBkMode(hdc, TRANSPARENT);
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  const int y = area.top + ((area.bottom - area.top) - tm.tmHeight) / 2;
  int x0;
  {
    // TextOrigin needs a Measure; this scope releases its window DC before drawing continues on
    // the paint DC.
    Measure m(hwnd, s);
    x0 = TextOrigin(hwnd, s, m);
  }
  auto width_of = [&](int n) {
    if (n <= 0) return 0;
    const std::string shown = Shown(s, 0, n);
    SIZE size{};
    GetTextExtentPoint32A(hdc, shown.c_str(), static_cast<int>(shown.size()), &size);
    return static_cast<int>(size.cx);
  };
  // Clips to the text area so scrolled text cannot draw over the border or padding.
  IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
  const int length = static_cast<int>(s.text.size());
  const std::string all = Shown(s, 0, length);
  SetTextColor(hdc, IsWindowEnabled(hwnd) ? kText : kGreyText);
  TextOutA(hdc, x0, y, all.c_str(), static_cast<int>(all.size()));
  if (s.caret != s.anchor && s.focused) {
    const int a = SelStart(s), b = SelEnd(s);
    const RECT sel{x0 + width_of(a), y, x0 + width_of(b), y + tm.tmHeight};
    FillColor(hdc, sel, kHighlight);
    const std::string part = Shown(s, a, b);
    SetTextColor(hdc, kHighlightText);
    TextOutA(hdc, sel.left, y, part.c_str(), static_cast<int>(part.size()));
  }
  if (s.focused && s.caret_on) {
    // The one-pixel caret is held at least a pixel inside the right edge, so it stays visible at
    // the end of text that fills the area.
    const int cx = std::min(x0 + width_of(s.caret), static_cast<int>(area.right) - 1);
    FillColor(hdc, RECT{cx, y, cx + 1, y + tm.tmHeight}, kText);
  }
  SelectObject(hdc, old_font);
}

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The state is built here from the creation text and the ES_PASSWORD style. Messages for a
  // window without state go to DefWindowProc.
  if (msg == WM_NCCREATE) {
    EditState* s = States().create(hwnd);
    if (GetWindowLongPtr(hwnd, GWL_STYLE) & ES_PASSWORD) s->password = U'*';
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (cs && cs->lpszName) s->text = DecodeUtf8(cs->lpszName);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  EditState* s = States().find(hwnd);
  if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    // State is dropped only on WM_NCDESTROY; WM_DESTROY just stops the timer, since other messages
    // can still arrive between the two.
    case WM_NCDESTROY:
      States().erase(hwnd);
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd, kCaretTimer);
      return 0;
    case WM_SETTEXT: {
      // A null lParam empties the text. The caret goes to 0 and EN_CHANGE is sent.
      s->text = DecodeUtf8(lParam ? reinterpret_cast<const char*>(lParam) : "");
      s->caret = s->anchor = 0;
      s->scroll = 0;
      Changed(hwnd, *s, true);
      return TRUE;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      // Widths change with the font, so scrolling is redone; the low word of lParam asks for a
      // repaint.
      KeepCaretVisible(hwnd, *s);
      if (LOWORD(static_cast<std::uintptr_t>(lParam))) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_CHAR: OnChar(hwnd, *s, static_cast<char32_t>(wParam)); return 0;
    case WM_KEYDOWN: OnKeyDown(hwnd, *s, static_cast<UINT>(wParam)); return 0;
    case WM_SETFOCUS:
      s->focused = true;
      CaretMoved(hwnd, *s);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      s->caret_on = false;
      s->dragging = false;
      KillTimer(hwnd, kCaretTimer);
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_TIMER:
      if (wParam != kCaretTimer) return DefWindowProc(hwnd, msg, wParam, lParam);
      // Toggles only while focused, so a tick arriving after focus loss leaves the caret off.
      s->caret_on = s->focused && !s->caret_on;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
      // A press takes focus and capture so moves outside the window keep extending the selection.
      // The anchor stays on Shift+press and on moves, so only the caret follows the pointer.
      if (msg == WM_MOUSEMOVE && !s->dragging) return 0;
      if (msg == WM_LBUTTONDOWN) {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        SetCapture(hwnd);
        s->dragging = true;
      }
      int index;
      {
        Measure m(hwnd, *s);
        // Subtracting the text origin turns client x into text coordinates, which index_at
        // compares with prefix widths.
        index = m.index_at(GET_X_LPARAM(lParam) - TextOrigin(hwnd, *s, m));
      }
      s->caret = index;
      if (msg == WM_LBUTTONDOWN && GetKeyState(VK_SHIFT) >= 0) s->anchor = index;
      CaretMoved(hwnd, *s);
      return 0;
    }
    case WM_LBUTTONUP:
      if (s->dragging) {
        s->dragging = false;
        ReleaseCapture();
      }
      return 0;
    // Capture taken by another window ends the drag as well.
    case WM_CAPTURECHANGED: s->dragging = false; return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    // Paint fills the whole client area, so erasing has nothing to add.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      PaintClient(hwnd, [&](HDC hdc, const RECT& client) { Paint(hwnd, *s, hdc, client); });
      return 0;
    case EM_GETSEL: {
      const int a = SelStart(*s), b = SelEnd(*s);
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(a);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(b);
      // The out-parameters get the full positions; the packed return value caps each end at 0xFFFF
      // to fit a 16-bit word.
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min(a, 0xFFFF)), static_cast<WORD>(std::min(b, 0xFFFF))));
    }
    case EM_SETSEL: {
      // (0, -1) selects everything; a start of -1 removes the selection.
      const int length = static_cast<int>(s->text.size());
      // wParam is read as signed so -1 arrives as -1. A start of -1 keeps the caret and drops the
      // selection; otherwise an out-of-range end means the end of the text. E.g. (2, -1) on
      // "hello" selects 2 to 5 with the caret at 5.
      int a = static_cast<int>(static_cast<std::intptr_t>(wParam));
      int b = static_cast<int>(lParam);
      if (a == -1) {
        s->anchor = s->caret;
      } else {
        if (b < 0 || b > length) b = length;
        a = std::clamp(a, 0, length);
        s->anchor = a;
        s->caret = b;
      }
      CaretMoved(hwnd, *s);
      return 0;
    }
    case EM_REPLACESEL:
      if (Style(hwnd) & ES_READONLY) return 0;
      Insert(hwnd, *s, DecodeUtf8(lParam ? reinterpret_cast<const char*>(lParam) : ""));
      return 0;
    case EM_LIMITTEXT: {
      // Zero falls back to the default limit, and large values are capped so they fit an int. The
      // current text is not trimmed.
      const int limit = static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE));
      s->limit = limit > 0 ? limit : kEditDefaultLimit;
      return 0;
    }
    case EM_GETLIMITTEXT: return s->limit;
    // The ES_PASSWORD style bit follows the character, and 0 shows the real text again. Shown
    // widths change, so scrolling is redone.
    case EM_SETPASSWORDCHAR:
      s->password = static_cast<char32_t>(wParam);
      {
        const DWORD style = Style(hwnd);
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(s->password ? style | ES_PASSWORD : style & ~ES_PASSWORD));
      }
      KeepCaretVisible(hwnd, *s);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case EM_GETPASSWORDCHAR: return static_cast<LRESULT>(s->password);
    case EM_SETREADONLY: {
      const DWORD style = Style(hwnd);
      SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
      return TRUE;
    }
    case EM_POSFROMCHAR: {
      // Gives the client coordinates of the boundary before index, with index clamped to
      // 0..length, packed as two 16-bit words.
      const int index = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(s->text.size()));
      Measure m(hwnd, *s);
      const RECT area = TextArea(hwnd);
      const int x = TextOrigin(hwnd, *s, m) + m.prefix(index);
      const int y = area.top + ((area.bottom - area.top) - m.height()) / 2;
      return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// SendMessage is synchronous, so the parent's handler runs before the edit continues. A control
// with no parent sends nothing.
void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  const WORD id = static_cast<WORD>(GetWindowLongPtr(control, GWLP_ID));
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

// The edit class gets double-click messages and the I-beam cursor.
void RegisterEditClass() { RegisterControlClass(WC_EDIT, EditProc, CS_DBLCLKS, IDC_IBEAM); }

}  // namespace plat::controls
