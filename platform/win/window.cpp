// Window classes, the window table and tree, creation and destruction, the
// default window procedure, window data, text and lookup.
#include "platform/win/window.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <unistd.h>

#include "platform/gdi/blit.h"
#include "platform/sys/last_error.h"
#include "platform/win/input.h"
#include "platform/win/internal.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/system.h"
#include "platform/win/window_ops.h"

namespace plat {
namespace win {

namespace {

// One table for the process, guarded by WindowLock. windows owns every WindowObject, keyed by
// handle value; top_levels holds z-order with the front first; handles come from next, which grows
// by 4; classes are keyed case-insensitively; atoms count upward from next_atom.
struct WindowTable {
  std::unordered_map<std::uintptr_t, std::unique_ptr<WindowObject>> windows;
  std::vector<HWND> top_levels;
  std::uintptr_t next = 0x20000;
  std::map<std::string, std::shared_ptr<ClassInfo>> classes;  // by lower-case name
  ATOM next_atom = 0xC000;
};

// A function-local static, built on first use.
WindowTable& Table() {
  static WindowTable table;
  return table;
}

// Null gives an empty string; lowering makes class names match regardless of case.
std::string Lower(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The desktop is never stored in the table: handles are issued from 0x20000 upward, so this value
// never collides with one, and IsWindow and the tree functions test for it separately.
const std::uintptr_t kDesktop = 0x10010;

// An integer-resource name is treated as an atom and found by linear search over the classes; any
// other name is looked up in lower case. Every caller in this file holds WindowLock.
std::shared_ptr<ClassInfo> FindClass(const char* name) {
  WindowTable& t = Table();
  if (!name) return nullptr;
  if (IS_INTRESOURCE(name)) {
    const ATOM atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    for (auto& [key, cls] : t.classes)
      if (cls->atom == atom) return cls;
    return nullptr;
  }
  auto it = t.classes.find(Lower(name));
  return it == t.classes.end() ? nullptr : it->second;
}

}  // namespace

// Recursive, so a function holding the lock can call another that takes it again on the same
// thread.
std::recursive_mutex& WindowLock() {
  static std::recursive_mutex mutex;
  return mutex;
}

WindowObject* LookupQuiet(HWND hwnd) {
  auto& windows = Table().windows;
  auto it = windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
  return it == windows.end() ? nullptr : it->second.get();
}

// Same as LookupQuiet, but sets ERROR_INVALID_WINDOW_HANDLE on a miss.
WindowObject* Lookup(HWND hwnd) {
  WindowObject* w = LookupQuiet(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

std::vector<HWND>& TopLevels() { return Table().top_levels; }
HWND DesktopHandle() { return reinterpret_cast<HWND>(kDesktop); }

// A child whose parent is no longer in the table falls back to the top-level list.
std::vector<HWND>& SiblingList(WindowObject& w) {
  if (w.is_child()) {
    if (WindowObject* p = LookupQuiet(w.parent)) return p->children;
  }
  return TopLevels();
}

// Removes the window, then reinserts it within its band. Topmost windows may only go among the
// topmost ones and others only behind them. Example: with [T1, T2, N1] where T marks topmost, a
// normal window placed at HWND_TOP goes before N1. HWND_BOTTOM puts it at the band's end, and a
// sibling handle in the band puts it right after that sibling. A handle outside the band, null,
// HWND_TOPMOST or HWND_NOTOPMOST put it at the band's front.
void PlaceInSiblings(WindowObject& w, HWND insert_after) {
  std::vector<HWND>& list = SiblingList(w);
  std::erase(list, w.handle);
  auto band_begin = list.begin();
  auto band_end = list.end();
  if (!w.is_child()) {
    // Top-level windows keep topmost ones in front of the others.
    auto first_normal = std::find_if(list.begin(), list.end(), [](HWND h) {
      WindowObject* o = LookupQuiet(h);
      return !o || !(o->ex_style & WS_EX_TOPMOST);
    });
    if (w.ex_style & WS_EX_TOPMOST)
      band_end = first_normal;
    else
      band_begin = first_normal;
  }
  auto pos = band_begin;
  if (insert_after == HWND_BOTTOM) {
    pos = band_end;
  } else if (insert_after && insert_after != HWND_TOPMOST && insert_after != HWND_NOTOPMOST) {
    auto it = std::find(band_begin, band_end, insert_after);
    pos = it == band_end ? band_begin : it + 1;
  }
  list.insert(pos, w.handle);
}

// A child's rect is relative to its parent, so the parents' offsets are summed up the chain: a
// child at (10, 5) inside a top-level at (100, 200) starts at (110, 205). The walk stops at a
// missing parent.
POINT ScreenOrigin(const WindowObject& w) {
  POINT p{w.rect.left, w.rect.top};
  const WindowObject* cur = &w;
  while (cur->is_child()) {
    const WindowObject* parent = LookupQuiet(cur->parent);
    if (!parent) break;
    p.x += parent->rect.left;
    p.y += parent->rect.top;
    cur = parent;
  }
  return p;
}

RECT ScreenRect(const WindowObject& w) {
  POINT o = ScreenOrigin(w);
  return RECT{o.x, o.y, o.x + w.width(), o.y + w.height()};
}

// A window counts as visible only if it and every ancestor are visible and none is minimized; a
// child whose parent is missing counts as hidden.
bool ReallyVisible(const WindowObject& w) {
  const WindowObject* cur = &w;
  for (;;) {
    if (!cur->visible() || (cur->style & WS_MINIMIZE)) return false;
    if (!cur->is_child()) return true;
    cur = LookupQuiet(cur->parent);
    if (!cur) return false;
  }
}

// Negative sizes clamp to 0, and a new surface is made only when the size changed. Example: going
// from 100x50 to 80x60 copies 80 pixels of each of the first 50 rows, and the rest of the new
// surface is left as the fresh surface made it.
void EnsureSurface(WindowObject& w) {
  const int width = std::max(0, w.width());
  const int height = std::max(0, w.height());
  if (w.surface && w.surface->width() == width && w.surface->height() == height) return;
  auto fresh = std::make_shared<Surface>(width, height);
  if (w.surface) {
    // Keep what was drawn where the old and new sizes overlap.
    const int cw = std::min(width, w.surface->width());
    const int ch = std::min(height, w.surface->height());
    for (int y = 0; y < ch; ++y) std::memcpy(fresh->row(y), w.surface->row(y), sizeof(std::uint32_t) * cw);
  }
  w.surface = std::move(fresh);
}

// The procedure is read under the lock but called after releasing it, so it may create, destroy or
// look up windows freely. A window that is gone yields 0, and a null procedure falls back to
// DefWindowProc.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  {
    WindowGuard guard(WindowLock());
    WindowObject* w = LookupQuiet(hwnd);
    if (!w) return 0;
    proc = w->proc;
  }
  if (!proc) return DefWindowProc(hwnd, msg, wParam, lParam);
  return proc(hwnd, msg, wParam, lParam);
}

// Sends notices gathered while the lock was held, once it has been released.
void SendAll(const std::vector<PendingSend>& sends) {
  for (const PendingSend& s : sends) SendMessage(s.hwnd, s.msg, s.wParam, s.lParam);
}

// Removes every window whose queue belongs to the thread, without sending WM_DESTROY; the input
// notices this produces are gathered into ignored and dropped. The objects are moved into doomed,
// so their destructors run only after the guard's scope has ended.
void DestroyThreadWindows(DWORD thread_id) {
  std::vector<std::unique_ptr<WindowObject>> doomed;
  {
    WindowGuard guard(WindowLock());
    WindowTable& t = Table();
    std::vector<PendingSend> ignored;
    for (auto it = t.windows.begin(); it != t.windows.end();) {
      if (it->second->queue && it->second->queue->thread_id == thread_id) {
        WindowObject& w = *it->second;
        ForgetWindowInputLocked(w.handle, true, ignored);
        if (w.visible()) DamageWindowArea(w, nullptr);
        std::erase(TopLevels(), w.handle);
        if (WindowObject* p = LookupQuiet(w.parent)) std::erase(p->children, w.handle);
        doomed.push_back(std::move(it->second));
        // erase returns the next element, which keeps iteration valid while windows are removed.
        it = t.windows.erase(it);
      } else {
        ++it;
      }
    }
  }
}

// The caller must hold WindowLock; the visit order follows the unordered map and is unspecified.
void ForEachWindowLocked(const std::function<void(WindowObject&)>& visit) {
  for (auto& [key, w] : Table().windows) visit(*w);
}

std::vector<std::shared_ptr<ClassInfo>> ClassesLocked() {
  std::vector<std::shared_ptr<ClassInfo>> out;
  for (auto& [key, cls] : Table().classes) out.push_back(cls);
  return out;
}

// Refuses while any window still uses the class, leaving the class registered.
bool UnregisterClassLocked(const std::shared_ptr<ClassInfo>& cls) {
  for (auto& [h, w] : Table().windows)
    if (w->cls == cls) {
      SetLastError(1412);  // ERROR_CLASS_HAS_WINDOWS
      return false;
    }
  Table().classes.erase(Lower(cls->name.c_str()));
  return true;
}

}  // namespace win

using namespace win;

// ---- classes -------------------------------------------------------------

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  // Null names, atom-form names and empty names are refused.
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Looked up before taking the lock: the loader has locks of its own.
  const ModuleId module = ModuleOfAddress(reinterpret_cast<const void*>(wc->lpfnWndProc));
  WindowGuard guard(WindowLock());
  WindowTable& t = Table();
  std::string key = Lower(wc->lpszClassName);
  // Keys are lower-cased, so "Edit" and "EDIT" count as the same class.
  if (t.classes.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_shared<ClassInfo>();
  cls->name = wc->lpszClassName;
  cls->wc = *wc;
  cls->wc.cbSize = sizeof(WNDCLASSEX);
  // The stored class name points into ClassInfo's own string, so the caller's buffer need not
  // outlive the call; the menu name is never kept.
  cls->wc.lpszClassName = cls->name.c_str();
  cls->wc.lpszMenuName = nullptr;
  cls->atom = t.next_atom++;
  cls->module = module;
  t.classes.emplace(std::move(key), cls);
  return cls->atom;
}

namespace {

// The fields a WNDCLASS and a WNDCLASSEX share, copied either way. No class
// keeps a menu name: windows here have no menus.
template <class From, class To>
void CopyClassFields(const From& from, To& to) {
  to.style = from.style;
  to.lpfnWndProc = from.lpfnWndProc;
  to.cbClsExtra = from.cbClsExtra;
  to.cbWndExtra = from.cbWndExtra;
  to.hInstance = from.hInstance;
  to.hIcon = from.hIcon;
  to.hCursor = from.hCursor;
  to.hbrBackground = from.hbrBackground;
  to.lpszMenuName = nullptr;
  to.lpszClassName = from.lpszClassName;
}

}  // namespace

// Goes through RegisterClassEx after copying the shared fields into a WNDCLASSEX.
ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEX ex;
  CopyClassFields(*wc, ex);
  return RegisterClassEx(&ex);
}

// The instance argument is ignored; a name or an atom identifies the class.
BOOL UnregisterClass(const char* class_name, HINSTANCE) {
  WindowGuard guard(WindowLock());
  auto cls = FindClass(class_name);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  return UnregisterClassLocked(cls) ? TRUE : FALSE;
}

// Success returns the class's atom in place of TRUE; a missing output pointer is reported as a
// missing class.
BOOL GetClassInfoEx(HINSTANCE, const char* class_name, WNDCLASSEX* out) {
  WindowGuard guard(WindowLock());
  auto cls = FindClass(class_name);
  if (!cls || !out) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *out = cls->wc;
  // The name stays valid as long as the class is registered.
  return cls->atom;
}

BOOL GetClassInfo(HINSTANCE instance, const char* class_name, WNDCLASS* out) {
  WNDCLASSEX ex;
  // Queries through GetClassInfoEx, then copies the shared fields back into the narrower struct.
  if (!out || !GetClassInfoEx(instance, class_name, &ex)) return FALSE;
  CopyClassFields(ex, *out);
  return TRUE;
}

int GetClassName(HWND hwnd, char* buffer, int size) {
  WindowGuard guard(WindowLock());
  WindowObject* w = Lookup(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  // Truncates to size - 1 characters and always terminates: with size 4 and class "Button", it
  // copies "But" and returns 3.
  const int n = std::min<int>(size - 1, static_cast<int>(w->cls->name.size()));
  std::memcpy(buffer, w->cls->name.data(), n);
  buffer[n] = 0;
  return n;
}

// ---- creation and destruction ---------------------------------------------

HWND CreateWindowEx(DWORD ex_style, const char* class_name, const char* title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  // Visibility, maximize and minimize are taken out of the style and applied only after WM_CREATE,
  // so the window is not shown before its procedure has set it up.
  HWND hwnd = nullptr;
  const bool visible = (style & WS_VISIBLE) != 0;
  const bool maximize = (style & WS_MAXIMIZE) != 0;
  const bool minimize = (style & WS_MINIMIZE) != 0;
  {
    WindowGuard guard(WindowLock());
    auto cls = FindClass(class_name);
    if (!cls) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    WindowObject* parent_obj = nullptr;
    // A message-only window is stored in the table but placed in no sibling list, so enumeration
    // and z-order never see it.
    const bool message_only = parent == HWND_MESSAGE;
    if (parent && !message_only && parent != DesktopHandle()) {
      parent_obj = Lookup(parent);
      if (!parent_obj) return nullptr;
    }
    if ((style & WS_CHILD) && !parent_obj) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    const SIZE screen = ScreenSize();
    // CW_USEDEFAULT in x resets both x and y to 0; in width it sets both dimensions to half the
    // screen, so a 1920x1080 screen gives 960x540.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) {
      width = screen.cx / 2;
      height = screen.cy / 2;
    }
    auto w = std::make_unique<WindowObject>();
    WindowTable& t = Table();
    // Handles only grow, by 4 each time, so a destroyed window's handle is never issued again.
    hwnd = reinterpret_cast<HWND>(t.next);
    t.next += 4;
    w->handle = hwnd;
    w->cls = cls;
    w->queue = CurrentQueue();
    w->proc = cls->wc.lpfnWndProc;
    w->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    w->ex_style = ex_style;
    w->instance = instance;
    // Extra window bytes start zeroed, and a negative cbWndExtra gives none.
    w->extra.assign(static_cast<std::size_t>(std::max(0, cls->wc.cbWndExtra)), 0);
    w->text = title ? title : "";
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    w->normal_rect = w->rect;
    // A child takes the menu argument as its id. A non-child created with a parent is owned by the
    // top-level window at the root of that parent's chain, so a popup created from a button is
    // owned by the button's top-level window.
    if (style & WS_CHILD) {
      w->parent = parent;
      w->id = reinterpret_cast<LONG_PTR>(menu);
    } else if (parent_obj) {
      HWND root = parent;
      while (WindowObject* o = LookupQuiet(root)) {
        if (!o->is_child()) break;
        root = o->parent;
      }
      w->owner = root;
    }
    WindowObject& ref = *w;
    t.windows.emplace(reinterpret_cast<std::uintptr_t>(hwnd), std::move(w));
    // The new window goes to the front of its band among its siblings.
    if (!message_only) PlaceInSiblings(ref, HWND_TOP);
    ref.created = true;
  }

  // Built after the lock is released, because the messages below run window procedures.
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = title;
  cs.lpszClass = class_name;
  cs.dwExStyle = ex_style;
  // A zero answer to WM_NCCREATE aborts creation, and the window is destroyed again.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(hwnd);
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // The procedure may have destroyed the window while handling the message, so the handle is
  // checked again after each step.
  if (!IsWindow(hwnd)) return nullptr;
  // -1 from WM_CREATE aborts creation.
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;
  RECT r;
  GetClientRect(hwnd, &r);
  // The client width and height and the position are packed into 16-bit words.
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(r.right), static_cast<WORD>(r.bottom)));
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  // The maximized or minimized state is applied last, using the showing variant only when
  // WS_VISIBLE was requested.
  if (maximize)
    ShowWindowImpl(hwnd, visible ? SW_SHOWMAXIMIZED : SW_MAXIMIZE, !visible);
  else if (minimize)
    ShowWindowImpl(hwnd, visible ? SW_SHOWMINIMIZED : SW_MINIMIZE, !visible);
  else if (visible)
    ShowWindow(hwnd, SW_SHOW);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

namespace {

// Pre-order: each window comes before its children, children in sibling order.
void CollectSubtree(HWND hwnd, std::vector<HWND>& out) {
  WindowObject* w = LookupQuiet(hwnd);
  if (!w) return;
  out.push_back(hwnd);
  for (HWND c : w->children) CollectSubtree(c, out);
}

}  // namespace

// Destroys in phases: owned windows first, then the window and its descendants are marked and
// hidden, then WM_DESTROY goes out parent first and WM_NCDESTROY child first, and finally each
// object is removed from the table.
BOOL DestroyWindow(HWND hwnd) {
  std::vector<HWND> subtree;
  std::vector<HWND> owned;
  std::vector<PendingSend> notify;
  bool was_top_level = false;
  bool was_active = false;
  {
    WindowGuard guard(WindowLock());
    WindowObject* w = Lookup(hwnd);
    if (!w) return FALSE;
    if (w->queue != CurrentQueue()) {
      SetLastError(5);  // ERROR_ACCESS_DENIED: only the owning thread destroys
      return FALSE;
    }
    // A call made while the window is already being destroyed succeeds without doing anything
    // again.
    if (w->destroying) return TRUE;
    was_top_level = !w->is_child();
    was_active = Input().active == hwnd;
    // Owned windows are gathered under the lock but destroyed after releasing it, because each
    // destruction sends messages.
    for (auto& [h, o] : Table().windows)
      if (o->owner == hwnd && !o->destroying) owned.push_back(o->handle);
  }
  // Owned popups go first.
  for (HWND h : owned) DestroyWindow(h);
  {
    WindowGuard guard(WindowLock());
    WindowObject* w = LookupQuiet(hwnd);
    // The window may have gone while the lock was released, so it is checked again.
    if (!w || w->destroying) return TRUE;
    CollectSubtree(hwnd, subtree);
    for (HWND h : subtree) {
      WindowObject* o = LookupQuiet(h);
      // Marking every window in the subtree makes nested DestroyWindow calls return at once and
      // hides them from FindWindowEx.
      o->destroying = true;
      ForgetWindowInputLocked(h, true, notify);
    }
    if (w->visible()) DamageWindowArea(*w, nullptr);
    w->style &= ~WS_VISIBLE;
  }
  // Input notices are sent only after the lock is released.
  SendAll(notify);
  for (HWND h : subtree) CallProc(h, WM_DESTROY, 0, 0);
  // Reverse pre-order, so every child gets WM_NCDESTROY and leaves the table before its parent.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    CallProc(*it, WM_NCDESTROY, 0, 0);
    KillWindowTimers(*it);
    // doomed is declared before the guard, so the object is destroyed after the guard has released
    // the lock.
    std::unique_ptr<WindowObject> doomed;
    WindowGuard guard(WindowLock());
    auto& windows = Table().windows;
    auto found = windows.find(reinterpret_cast<std::uintptr_t>(*it));
    // A window already removed during the messages above is skipped.
    if (found == windows.end()) continue;
    WindowObject& o = *found->second;
    SetUpdateRegionLocked(o, Region());
    std::erase(TopLevels(), o.handle);
    if (WindowObject* p = LookupQuiet(o.parent)) std::erase(p->children, o.handle);
    doomed = std::move(found->second);
    windows.erase(found);
  }
  // Only top-level windows pass activation on, if this one was active, and notify the attached
  // display.
  if (was_top_level) {
    if (was_active) ActivateNextTopLevel(hwnd);
    if (DisplayLink* link = AttachedDisplay()) link->top_level_changed(hwnd);
  }
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  if (hwnd == DesktopHandle()) return TRUE;
  WindowGuard guard(WindowLock());
  return LookupQuiet(hwnd) ? TRUE : FALSE;
}

HWND GetDesktopWindow() { return DesktopHandle(); }

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process_id) {
  WindowGuard guard(WindowLock());
  WindowObject* w = Lookup(hwnd);
  if (!w) return 0;
  // The process id reported is always this process's own.
  if (process_id) *process_id = static_cast<DWORD>(getpid());
  return w->queue->thread_id;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

// ---- the default window procedure -------------------------------------------

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      // Stores the creation title as the window text and returns TRUE so creation continues.
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName) {
        WindowGuard guard(WindowLock());
        if (WindowObject* w = LookupQuiet(hwnd)) w->text = cs->lpszName;
      }
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      // The class background brush, when there is one.
      HBRUSH brush = nullptr;
      {
        WindowGuard guard(WindowLock());
        if (WindowObject* w = LookupQuiet(hwnd)) brush = w->cls->wc.hbrBackground;
      }
      RECT client;
      // wParam carries the device context; 1 is returned only when the class brush was actually
      // used to fill the client area.
      if (!brush || !wParam || !GetClientRect(hwnd, &client)) return 0;
      return FillRect(reinterpret_cast<HDC>(wParam), &client, brush) ? 1 : 0;
    }
    case WM_NCHITTEST: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT r;
      if (!GetWindowRect(hwnd, &r)) return HTNOWHERE;
      // The whole window rectangle counts as client area: with the window at (100, 100)-(300,
      // 200), the screen point (150, 120) is HTCLIENT and (350, 120) is HTNOWHERE.
      return (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) ? HTCLIENT : HTNOWHERE;
    }
    case WM_SETTEXT: {
      WindowGuard guard(WindowLock());
      WindowObject* w = LookupQuiet(hwnd);
      if (!w) return FALSE;
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      return TRUE;
    }
    case WM_GETTEXTLENGTH: {
      WindowGuard guard(WindowLock());
      WindowObject* w = LookupQuiet(hwnd);
      return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer || wParam == 0) return 0;
      WindowGuard guard(WindowLock());
      WindowObject* w = LookupQuiet(hwnd);
      if (!w) return 0;
      // wParam is the buffer size including the terminator: size 5 with text "Hello world" copies
      // "Hell" and returns 4.
      const std::size_t n = std::min<std::size_t>(wParam - 1, w->text.size());
      std::memcpy(buffer, w->text.data(), n);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_ACTIVATE:
      // Activation gives focus to the window itself unless it is minimized or focus already lies
      // within it.
      if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd)) {
        HWND focus = GetFocus();
        if (!focus || (focus != hwnd && !IsChild(hwnd, focus))) SetFocus(hwnd);
      }
      return 0;
    case WM_SETCURSOR: {
      // Children let their parent decide first; then the class cursor.
      HWND parent = GetParent(hwnd);
      if (parent && (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD))
        if (SendMessage(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      // The hit code sits in the low word of lParam, read as signed so that negative codes stay
      // negative.
      const LRESULT hit = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
      if (hit == HTCLIENT) {
        HCURSOR cursor = nullptr;
        {
          WindowGuard guard(WindowLock());
          if (WindowObject* w = LookupQuiet(hwnd)) cursor = w->cls->wc.hCursor;
        }
        if (cursor) {
          SetCursor(cursor);
          return TRUE;
        }
        return FALSE;
      }
      if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
        static const char* const kSizing[] = {IDC_SIZEWE,   IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZENWSE,
                                              IDC_SIZENESW, IDC_SIZENS,   IDC_SIZENESW, IDC_SIZENWSE};
        // The table follows the hit codes from HTLEFT to HTBOTTOMRIGHT in order, so HTTOPLEFT maps
        // to index 3, IDC_SIZENWSE.
        SetCursor(LoadCursor(nullptr, kSizing[hit - HTLEFT]));
        return TRUE;
      }
      // Other areas get the arrow, but FALSE still lets the caller treat the cursor as not set.
      SetCursor(LoadCursor(nullptr, IDC_ARROW));
      return FALSE;
    }
    case WM_NCLBUTTONDOWN:
      // The hit-test code in wParam tells BeginSizeMove which edge or area was grabbed.
      BeginSizeMove(hwnd, static_cast<LRESULT>(wParam));
      return 0;
    case WM_NCLBUTTONDBLCLK:
      // A double click on the caption toggles maximize on the root window, not on the child that
      // got the message.
      if (wParam == HTCAPTION) {
        HWND root = GetAncestor(hwnd, GA_ROOT);
        SendMessage(root, WM_SYSCOMMAND, IsZoomed(root) ? SC_RESTORE : SC_MAXIMIZE, 0);
      }
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are masked off before the command is compared.
      switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        default: break;
      }
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // Keys that map to an application command are sent as WM_APPCOMMAND, carrying the command in
      // the high word.
      if (int command = AppCommandFromVirtualKey(static_cast<UINT>(wParam))) {
        SendMessage(hwnd, WM_APPCOMMAND, reinterpret_cast<WPARAM>(hwnd),
                    MAKELPARAM(0, static_cast<WORD>(command)));
        return 0;
      }
      // Alt+F4 closes the root window through SC_CLOSE.
      if (msg == WM_SYSKEYDOWN && wParam == VK_F4) {
        HWND root = GetAncestor(hwnd, GA_ROOT);
        SendMessage(root, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    }
    case WM_APPCOMMAND:
    case WM_MOUSEWHEEL: {
      // Unhandled, they travel up to the parent.
      if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)
        if (HWND parent = GetParent(hwnd)) return SendMessage(parent, msg, wParam, lParam);
      return 0;
    }
    default:
      return 0;
  }
}

// ---- window data -----------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  WindowGuard guard(WindowLock());
  WindowObject* w = Lookup(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->is_child() ? w->parent : w->owner);
    case GWLP_ID: return w->id;
    // Styles pass through LONG, so the high bit sign-extends in the 64-bit result.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->ex_style));
    case GWLP_USERDATA: return w->user_data;
    default:
      // Other indexes are byte offsets into the extra window bytes, and a whole LONG_PTR must fit:
      // with 16 extra bytes and an 8-byte LONG_PTR, offsets 0 to 8 work and 9 fails.
      if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
      }
      SetLastError(1413);  // ERROR_INVALID_INDEX
      return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  WindowGuard guard(WindowLock());
  WindowObject* w = Lookup(hwnd);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT:
      // The old owner is returned even for a child, whose owner is left unchanged.
      old = reinterpret_cast<LONG_PTR>(w->owner);
      if (!w->is_child()) w->owner = reinterpret_cast<HWND>(value);
      return old;
    case GWLP_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWL_STYLE: {
      old = static_cast<LONG_PTR>(static_cast<LONG>(w->style));
      const DWORD style = static_cast<DWORD>(value);
      // A visibility change damages the window's area before the new style takes effect.
      if ((style ^ w->style) & WS_VISIBLE) DamageWindowArea(*w, nullptr);
      w->style = style;
      return old;
    }
    case GWL_EXSTYLE: {
      old = static_cast<LONG_PTR>(static_cast<LONG>(w->ex_style));
      const bool was_topmost = w->ex_style & WS_EX_TOPMOST;
      w->ex_style = static_cast<DWORD>(value);
      // A change of the topmost flag moves a top-level window into its new band.
      if (was_topmost != static_cast<bool>(w->ex_style & WS_EX_TOPMOST) && !w->is_child())
        PlaceInSiblings(*w, HWND_TOP);
      return old;
    }
    case GWLP_USERDATA:
      old = w->user_data;
      w->user_data = value;
      return old;
    default:
      if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        std::memcpy(&old, w->extra.data() + index, sizeof old);
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
      }
      SetLastError(1413);
      return 0;
  }
}

// ---- tree ------------------------------------------------------------------

BOOL IsChild(HWND parent, HWND hwnd) {
  WindowGuard guard(WindowLock());
  // Walks the whole parent chain, so any descendant counts, not only direct children.
  WindowObject* w = LookupQuiet(hwnd);
  while (w && w->is_child()) {
    if (w->parent == parent) return TRUE;
    w = LookupQuiet(w->parent);
  }
  return FALSE;
}

HWND SetParent(HWND child, HWND new_parent) {
  HWND old;
  {
    WindowGuard guard(WindowLock());
    WindowObject* w = Lookup(child);
    if (!w) return nullptr;
    // Passing the desktop makes the window top-level.
    if (new_parent == DesktopHandle()) new_parent = nullptr;
    WindowObject* p = nullptr;
    if (new_parent) {
      p = Lookup(new_parent);
      if (!p) return nullptr;
      // A window cannot become its own descendant.
      for (WindowObject* a = p; a; a = a->is_child() ? LookupQuiet(a->parent) : nullptr)
        if (a == w) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return nullptr;
        }
    }
    // A top-level window reports the desktop as its old parent.
    old = w->is_child() ? w->parent : DesktopHandle();
    // The old area is damaged before the window leaves its sibling list.
    if (w->visible()) DamageWindowArea(*w, nullptr);
    std::erase(SiblingList(*w), child);
    w->parent = new_parent;
    if (new_parent) {
      // Becoming a child drops the popup style and the owner; becoming top-level only drops
      // WS_CHILD.
      w->style |= WS_CHILD;
      w->style &= ~WS_POPUP;
      w->owner = nullptr;
    } else {
      w->style &= ~WS_CHILD;
    }
    PlaceInSiblings(*w, HWND_TOP);
    // When visible at its new place, both the screen area and the whole window are invalidated so
    // everything is painted again.
    if (ReallyVisible(*w)) {
      DamageWindowArea(*w, nullptr);
      InvalidateLocked(*w, Region(RECT{0, 0, w->width(), w->height()}), true);
    }
  }
  return old;
}

HWND GetParent(HWND hwnd) {
  WindowGuard guard(WindowLock());
  WindowObject* w = Lookup(hwnd);
  if (!w) return nullptr;
  // A child reports its parent, a top-level window its owner.
  return w->is_child() ? w->parent : w->owner;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  WindowGuard guard(WindowLock());
  WindowObject* w = Lookup(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->is_child() ? w->parent : DesktopHandle();
    case GA_ROOT:
    case GA_ROOTOWNER: {
      while (w->is_child()) w = LookupQuiet(w->parent);
      if (flags == GA_ROOTOWNER)
        while (WindowObject* o = LookupQuiet(w->owner)) w = o;
      return w->handle;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  WindowGuard guard(WindowLock());
  // The desktop's first child is the frontmost top-level window.
  if (hwnd == DesktopHandle() && cmd == GW_CHILD) return TopLevels().empty() ? nullptr : TopLevels().front();
  WindowObject* w = Lookup(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_OWNER) return w->owner;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  // The other commands walk the sibling list in z-order, front first.
  std::vector<HWND>& list = SiblingList(*w);
  auto it = std::find(list.begin(), list.end(), hwnd);
  if (it == list.end()) return nullptr;
  switch (cmd) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return it + 1 == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == list.begin() ? nullptr : *(it - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : DesktopHandle(), GW_CHILD); }

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> list;
  {
    WindowGuard guard(WindowLock());
    // A copy is taken under the lock and the callback runs without it; windows destroyed in the
    // meantime are skipped, and FALSE means the callback stopped the walk.
    list = TopLevels();
  }
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> list;
  {
    WindowGuard guard(WindowLock());
    // All descendants in pre-order; for a real parent, the parent itself is removed from the front
    // of the list.
    if (!parent || parent == DesktopHandle()) {
      for (HWND h : TopLevels()) CollectSubtree(h, list);
    } else {
      WindowObject* w = Lookup(parent);
      if (!w) return FALSE;
      CollectSubtree(parent, list);
      list.erase(list.begin());
    }
  }
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

HWND FindWindowEx(HWND parent, HWND after, const char* class_name, const char* title) {
  WindowGuard guard(WindowLock());
  // Searches only direct children, or only top-level windows for a null or desktop parent.
  std::vector<HWND>* list = &TopLevels();
  if (parent && parent != DesktopHandle()) {
    WindowObject* p = Lookup(parent);
    if (!p) return nullptr;
    list = &p->children;
  }
  std::shared_ptr<ClassInfo> cls;
  if (class_name) {
    cls = FindClass(class_name);
    if (!cls) return nullptr;
  }
  auto it = list->begin();
  // after must be in that list, or nothing is found; the search starts just past it.
  if (after) {
    it = std::find(list->begin(), list->end(), after);
    if (it == list->end()) return nullptr;
    ++it;
  }
  for (; it != list->end(); ++it) {
    WindowObject* w = LookupQuiet(*it);
    // The class matches case-insensitively through FindClass, the title exactly; windows being
    // destroyed never match.
    if (!w || w->destroying) continue;
    if (cls && w->cls != cls) continue;
    if (title && w->text != title) continue;
    return w->handle;
  }
  return nullptr;
}

HWND FindWindow(const char* class_name, const char* title) {
  return FindWindowEx(nullptr, nullptr, class_name, title);
}

// ---- text ------------------------------------------------------------------

BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A null text is sent as an empty string.
  BOOL r = static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
  bool top_level;
  {
    WindowGuard guard(WindowLock());
    WindowObject* w = LookupQuiet(hwnd);
    top_level = w && !w->is_child();
  }
  // Top-level windows tell the attached display that their title changed.
  if (top_level)
    if (DisplayLink* link = AttachedDisplay()) link->top_level_changed(hwnd);
  return r;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // The buffer is emptied first, so a failed call still leaves a terminated string.
  buffer[0] = 0;
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

std::string GetWindowTextString(HWND hwnd) {
  // Room for the terminator is added: text "abc" gives a 4-byte buffer, got is 3, and the string
  // is cut back to 3.
  const int n = GetWindowTextLength(hwnd);
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  const int got = GetWindowText(hwnd, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(std::max(0, got)));
  return text;
}

}  // namespace plat
