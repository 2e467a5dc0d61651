/*
 * Keeps this thread's message queue moving while the caller waits. WaitPumpingMessages drains and
 * dispatches every queued message, then sleeps until new input arrives or the deadline passes, and
 * loops until that deadline. PumpOneMessage waits once and dispatches at most one message. Both
 * hand each message to Dispatch.
 */
#include "corebridge/core/wait_pumping.h"

#include <chrono>

#include "platform/win/message.h"

namespace {

// Dispatches a message taken off the queue; a quit request is posted again
// instead, and answers false.
bool Dispatch(const plat::MSG& msg) {
  if (msg.message == plat::WM_QUIT) {
    plat::PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
  }
  plat::TranslateMessage(&msg);
  plat::DispatchMessage(&msg);
  return true;
}

}  // namespace

bool WaitPumpingMessages(unsigned ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    plat::MSG msg;
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE))
      if (!Dispatch(msg)) return false;
    const auto now = Clock::now();
    if (now >= deadline) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    // The remaining time is truncated to whole milliseconds. Adding 1 keeps a wait of under 1 ms
    // from becoming a zero timeout that would spin until the deadline.
    plat::MsgWaitForMultipleObjects(0, nullptr, plat::FALSE, static_cast<plat::DWORD>(left) + 1, plat::QS_ALLINPUT);
  }
}

void PumpOneMessage(unsigned ms) {
  plat::MSG msg{};
  // On a timeout the peek is skipped. Without the peek's result check, a wake-up that left no
  // message in the queue would dispatch an empty message.
  if (plat::MsgWaitForMultipleObjects(0, nullptr, plat::FALSE, ms, plat::QS_ALLINPUT) != plat::WAIT_TIMEOUT &&
      plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE))
    Dispatch(msg);
}
