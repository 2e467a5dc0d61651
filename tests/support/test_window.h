// Windows that tests own: a class registered with the test's procedure and a
// top-level window of it at the origin.
#pragma once

#include "platform/win/window.h"

namespace test_support {

// Registers `className` with `proc` and nothing else (the first registration
// of a class in the process is the one that counts).
inline void RegisterTestClass(const char* className, plat::WNDPROC proc) {
  plat::WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = className;
  plat::RegisterClass(&wc);
}

// Registers `className` and makes a window of it at 0,0 of `width` x
// `height` with `style` and `title`; nullptr when that fails.
inline plat::HWND CreateTestWindow(const char* className, plat::WNDPROC proc, plat::DWORD style, int width,
                                   int height, const char* title = "") {
  RegisterTestClass(className, proc);
  return plat::CreateWindowEx(0, className, title, style, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace test_support
