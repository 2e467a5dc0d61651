/*
 * Finds the window the platform treats as the application frame: the first window EnumWindows
 * reports that is visible, has no owner and lacks WS_EX_TOOLWINDOW, or null when there is none.
 */
#include "platform/display/application_frame.h"

#include "platform/win/window.h"

namespace plat::display {
namespace {

BOOL TakeFirstFrame(HWND hwnd, LPARAM lParam) {
  auto* found = reinterpret_cast<HWND*>(lParam);
  if (!IsWindowVisible(hwnd) || GetWindow(hwnd, GW_OWNER)) return TRUE;
  if (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return TRUE;
  *found = hwnd;
  // Returning FALSE ends the enumeration, so the first match is the one kept.
  return FALSE;
}

}  // namespace

HWND FindApplicationFrame() {
  HWND found = nullptr;
  EnumWindows(TakeFirstFrame, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace plat::display
