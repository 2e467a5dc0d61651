/*
 * Keeps one child window in step with its owner window. SetOwner creates or recreates the window.
 * Place and Show store the position and visibility, so a window created later starts with them.
 */
#include "outside/tvrecorder/child_window.h"

#include "platform/sys/last_error.h"
#include "platform/win/message.h"
#include "platform/win/owned_window.h"

using namespace plat;

namespace tvrec {

void ChildWindow::Destroy() { DestroyOwnedWindow(hwnd_, className_); }

void ChildWindow::SetOwner(HWND owner) {
  // The same owner keeps the window it has.
  if (hwnd_ && owner && IsWindow(hwnd_) && GetParent(hwnd_) == owner) return;
  Destroy();
  if (!owner) return;
  if (!RegisterSharedWindowClass(className_, proc_)) return;
  hwnd_ = CreateOwnedWindow(className_, self_, WS_CHILD, owner,
                            RECT{rect_[0], rect_[1], rect_[0] + rect_[2], rect_[1] + rect_[3]});
  if (!hwnd_) return;
  if (shown_) ShowWindow(hwnd_, SW_SHOW);
}

void ChildWindow::Place(int left, int top, int width, int height) {
  rect_[0] = left;
  rect_[1] = top;
  rect_[2] = width;
  rect_[3] = height;
  if (hwnd_) MoveWindow(hwnd_, left, top, width, height, TRUE);
}

void ChildWindow::Show(bool show) {
  shown_ = show;
  if (hwnd_) ShowWindow(hwnd_, show ? SW_SHOW : SW_HIDE);
}

}  // namespace tvrec
