// A frame window for the SDL backend tests: painted in one colour, logging
// its input messages, answering WM_CLOSE by logging only.
#pragma once

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_window.h"
#include "tests/support/window_log.h"

namespace sdltest {

using namespace plat;

inline constexpr COLORREF kFrameColor = RGB(30, 140, 200);

using Logged = test_support::LoggedMessage;

inline std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

inline std::vector<Logged> Of(UINT msg) {
  std::vector<Logged> out;
  for (const Logged& l : Log())
    if (l.msg == msg) out.push_back(l);
  return out;
}

inline LRESULT FrameProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_APPCOMMAND:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_CLOSE:
    case WM_SYSCOMMAND:
      Log().push_back({h, msg, w, l});
      if (msg == WM_CLOSE) return 0;
      break;
    case WM_NCHITTEST: {
      // The top 20 pixels are the caption: dragging there moves the frame.
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      ScreenToClient(h, &p);
      if (p.y >= 0 && p.y < 20 && !IsZoomed(h)) return HTCAPTION;
      break;
    }
    case WM_ERASEBKGND:
      return test_support::FillBackground(h, w, kFrameColor);
    default: break;
  }
  return DefWindowProc(h, msg, w, l);
}

inline void RegisterFrameClass() { test_support::RegisterTestClass("SdlTestFrame", FrameProc); }

inline void Pump() { test_support::PumpWaiting(); }

}  // namespace sdltest
