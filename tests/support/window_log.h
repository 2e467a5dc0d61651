// What the frame windows of the window-system tests note: the messages their
// procedure saw, and a background painted in one colour.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win/window.h"

namespace test_support {

struct LoggedMessage {
  plat::HWND hwnd;
  plat::UINT msg;
  plat::WPARAM wParam;
  plat::LPARAM lParam;
};

// Answers WM_ERASEBKGND (`dc` is its wParam) by filling the client area.
inline plat::LRESULT FillBackground(plat::HWND window, plat::WPARAM dc, plat::COLORREF colour) {
  plat::RECT r;
  plat::GetClientRect(window, &r);
  plat::HBRUSH brush = plat::CreateSolidBrush(colour);
  plat::FillRect(reinterpret_cast<plat::HDC>(dc), &r, brush);
  plat::DeleteObject(brush);
  return 1;
}

}  // namespace test_support
