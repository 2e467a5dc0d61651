// The headless display and a visible top-level window on it: what the tests
// and benchmarks that draw start with.
#pragma once

#include <string>

#include "platform/display/display.h"
#include "platform/win/window.h"

namespace test_support {

// Starts the headless display at `size`; false (and `error`) when it fails.
inline bool StartHeadlessDisplay(plat::SIZE size, std::string* error) {
  plat::display::DisplayOptions options;
  options.backend = "headless";
  options.size = size;
  return plat::display::StartDisplay(options, error);
}

// A visible pop-up window at `left`, `top` of `size`, of class `className`
// with the window procedure `proc` (the first registration of a class in
// the process is the one that counts).
inline plat::HWND CreateVisiblePopup(const char* className, plat::WNDPROC proc, int left, int top,
                                     plat::SIZE size) {
  plat::WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = className;
  plat::RegisterClass(&wc);
  return plat::CreateWindowEx(0, className, "", plat::WS_POPUP | plat::WS_VISIBLE, left, top, size.cx, size.cy,
                              nullptr, nullptr, nullptr, nullptr);
}

}  // namespace test_support
