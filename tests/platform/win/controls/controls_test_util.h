// A headless screen with a frame window whose messages are logged, for the
// control tests; the clock is manual so caret blinking is deterministic.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/clock.h"
#include "platform/win/controls/controls.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/headless_window.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_window.h"
#include "tests/support/window_log.h"

namespace controls_test {

using namespace plat;

// The frame's background fill. Comparing At() with it tells bare frame from pixels drawn by a
// control.
inline constexpr std::uint32_t kFrameColour = 0xFF204060u;

using Logged = test_support::LoggedMessage;

// Static so that FrameProc, a plain function, can reach it. It holds only WM_COMMAND and WM_APP
// and is cleared in each SetUp.
inline std::vector<Logged>& FrameLog() {
  static std::vector<Logged> log;
  return log;
}
// Called for WM_APP posted to the frame: lets a test act from inside a
// nested (modal) message loop.
inline std::function<void()>& OnApp() {
  static std::function<void()> action;
  return action;
}

// WM_ERASEBKGND is answered by filling with kFrameColour, so areas no control paints read back as
// that colour.
inline LRESULT FrameProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_COMMAND || msg == WM_APP) FrameLog().push_back({h, msg, w, l});
  if (msg == WM_APP && OnApp()) OnApp()();
  if (msg == WM_ERASEBKGND) return test_support::FillBackground(h, w, ColorRefFromPixel(kFrameColour));
  return DefWindowProc(h, msg, w, l);
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manual clock is installed before the display and any window exist, so caret timers start
    // on test time.
    clock = std::make_shared<ManualClock>();
    SetClock(clock);
    std::string error;
    ASSERT_TRUE(test_support::StartHeadlessDisplay(SIZE{320, 240}, &error)) << error;
    headless = display::CurrentHeadless();
    RegisterControlClasses();
    test_support::RegisterTestClass("ControlsFrame", FrameProc);
    FrameLog().clear();
    // Cleared in SetUp and TearDown so an action left by an earlier test can never fire.
    OnApp() = nullptr;
    frame = CreateWindowEx(0, "ControlsFrame", "Frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 320, 240,
                           nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(frame);
    Pump();
  }
  void TearDown() override {
    OnApp() = nullptr;
    DestroyWindow(frame);
    Pump();
    // Any key still held is released through an injected key-up, so key state does not leak into
    // the next test.
    for (UINT vk = 1; vk < 256; ++vk)
      if (GetAsyncKeyState(static_cast<int>(vk)) < 0) InjectKeyUp(vk);
    Pump();
    display::StopDisplay();
    SetClock(nullptr);
  }
  static void Pump() { test_support::PumpWaiting(); }
  std::uint32_t At(int x, int y) const { return headless->pixel(x, y); }
  // Keeps the WM_COMMAND entries whose notification code, the high word of wParam, equals code.
  std::vector<Logged> Commands(WORD code) const {
    std::vector<Logged> out;
    for (const Logged& l : FrameLog())
      if (l.msg == WM_COMMAND && HIWORD(l.wParam) == code) out.push_back(l);
    return out;
  }

  std::shared_ptr<ManualClock> clock;
  display::HeadlessBackend* headless = nullptr;
  HWND frame = nullptr;
};

}  // namespace controls_test
