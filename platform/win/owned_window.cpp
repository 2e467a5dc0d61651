/*
 * Creates windows that carry an owner pointer in GWLP_USERDATA and destroys them with that pointer
 * cleared first; a shared class is registered once and may be unregistered after its window goes.
 */
#include "platform/win/owned_window.h"

#include "platform/sys/last_error.h"
#include "platform/win/window.h"

namespace plat {

bool RegisterSharedWindowClass(const char* className, WNDPROC proc, UINT style) {
  WNDCLASS wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = className;
  // A class that already exists counts as success, so repeated registration succeeds.
  return RegisterClass(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateOwnedWindow(const char* className, void* owner, DWORD style, HWND parent, const RECT& place) {
  // Width and height come from the rectangle: left 10, right 110 gives width 100.
  HWND window = CreateWindowEx(0, className, className, style, place.left, place.top, place.right - place.left,
                               place.bottom - place.top, parent, nullptr, nullptr, nullptr);
  if (window) SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  return window;
}

void DestroyOwnedWindow(HWND& window) {
  if (!window) return;
  // Cleared before DestroyWindow, so messages sent while the window is destroyed find no owner
  // pointer.
  SetWindowLongPtr(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
  window = nullptr;
}

void DestroyOwnedWindow(HWND& window, const char* className) {
  if (!window) return;
  DestroyOwnedWindow(window);
  UnregisterClass(className, nullptr);
}

}  // namespace plat
