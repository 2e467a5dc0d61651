// Runs this thread's window messages for the tests of code that posts them.
#pragma once

#include <chrono>
#include <functional>

#include "platform/win/message.h"

namespace test_support {

// Dispatches this thread's messages for `ms` milliseconds, or until `done`.
// `done` is asked after every message: on a loaded machine the queue may
// never run dry while a clip plays, and a state can come and go meanwhile.
inline bool PumpFor(int ms, const std::function<bool()>& done = nullptr) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    plat::MSG msg;
    while (std::chrono::steady_clock::now() < end && plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      plat::DispatchMessage(&msg);
      if (done && done()) return true;
    }
    if (done && done()) return true;
    plat::MsgWaitForMultipleObjects(0, nullptr, plat::FALSE, 10, plat::QS_ALLINPUT);
  }
  return done ? done() : true;
}

// Dispatches the messages waiting now, translated as a message loop does;
// stops at WM_QUIT.
inline void PumpWaiting() {
  plat::MSG m;
  while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
    if (m.message == plat::WM_QUIT) break;
    plat::TranslateMessage(&m);
    plat::DispatchMessage(&m);
  }
}

}  // namespace test_support
