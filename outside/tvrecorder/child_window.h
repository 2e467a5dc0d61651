// A child window of the client's window that the recorder paints into (the
// live picture, the teletext page): made when an owner is given, removed
// when it goes, keeping its place and visibility across owners. The window
// procedure finds its object through the window's user data.
#pragma once

#include "platform/win/window.h"

namespace tvrec {

class ChildWindow {
 public:
  ChildWindow(const char* className, plat::WNDPROC proc, void* self, int width, int height)
      : className_(className), proc_(proc), self_(self), rect_{0, 0, width, height} {}
  ~ChildWindow() { Destroy(); }
  ChildWindow(const ChildWindow&) = delete;
  ChildWindow& operator=(const ChildWindow&) = delete;

  // A null owner only removes the window.
  void SetOwner(plat::HWND owner);
  void Place(int left, int top, int width, int height);
  void Show(bool show);
  void Destroy();
  plat::HWND hwnd() const { return hwnd_; }
  bool shown() const { return shown_; }

  // Answers WM_PAINT: `draw(hdc, client)` between BeginPaint and EndPaint,
  // with the window's client rectangle; nothing when there is no DC.
  template <class Draw>
  void Paint(Draw draw) const {
    plat::PAINTSTRUCT ps{};
    plat::HDC hdc = plat::BeginPaint(hwnd_, &ps);
    if (!hdc) return;
    plat::RECT client{};
    plat::GetClientRect(hwnd_, &client);
    draw(hdc, client);
    plat::EndPaint(hwnd_, &ps);
  }

 private:
  const char* className_;
  plat::WNDPROC proc_;
  void* self_;
  plat::HWND hwnd_ = nullptr;
  int rect_[4];
  bool shown_ = false;
};

// The window procedure of a child window that `Owner` paints: the owner's
// `refresh` notice (something new to show) is met by `refreshed` on the
// owner and a repaint of the whole window, WM_PAINT by the owner's `paint`.
// The mouse passes through to the page below: the page decides what a click
// or a movement over the picture does (the bars, the menu). Before the
// window knows its owner, and for other messages, the default.
template <class Owner, class Refreshed>
plat::LRESULT PaintedWindowProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam,
                                plat::UINT refresh, Refreshed refreshed, void (Owner::*paint)()) {
  auto* self = reinterpret_cast<Owner*>(plat::GetWindowLongPtr(hwnd, plat::GWLP_USERDATA));
  if (self && msg == refresh) {
    refreshed(*self);
    plat::InvalidateRect(hwnd, nullptr, plat::FALSE);
    return 0;
  }
  if (self && msg == plat::WM_PAINT) {
    (self->*paint)();
    return 0;
  }
  if (msg == plat::WM_NCHITTEST) return plat::HTTRANSPARENT;
  return plat::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace tvrec
