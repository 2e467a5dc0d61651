// Asking for the one WM_MOUSELEAVE a window gets when the cursor leaves it:
// the frame, the caption bar and the playback bar each ask on their first
// mouse move and again after every leave.
#pragma once

#include "platform/win/window.h"

// Asks for `hwnd`'s next WM_MOUSELEAVE unless `tracking` says it already
// did; `tracking` then holds whether the request was taken.
inline void TrackMouseLeave(plat::HWND hwnd, bool& tracking) {
  if (tracking) return;
  plat::TRACKMOUSEEVENT request;
  request.dwFlags = plat::TME_LEAVE;
  request.hwndTrack = hwnd;
  request.dwHoverTime = 1;
  tracking = plat::TrackMouseEvent(&request) != plat::FALSE;
}
