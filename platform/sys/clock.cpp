/*
 * Supplies the process-wide clock that timers and waits read: a real one built on steady_clock and
 * system_clock, and a manual one whose time moves only when advance or set_wall is called. After
 * the first call, GetClock returns a cached atomic pointer and takes the state lock only to fill
 * it. SetClock swaps the shared clock under that lock and keeps every replaced clock alive until
 * the process ends, so a reference handed out earlier stays valid. Each change to either kind of
 * clock ends with NotifyClockChanged, which calls every registered listener so waiters can measure
 * their remaining time again.
 */
#include "platform/sys/clock.h"

#include <atomic>
#include <utility>
#include <vector>

#include "platform/core/callback_table.h"

namespace plat {

std::uint64_t SystemClock::steady_ms() const {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Clock::WallTime SystemClock::wall_now() const { return std::chrono::system_clock::now(); }

int SystemClock::real_wait_ms(std::uint64_t due_in_ms) const {
  // Caps a real wait at one day so the narrowing to int cannot overflow: a wait due in 30 days
  // gives 86,400,000 ms, and the caller comes back and waits again.
  constexpr std::uint64_t kMax = 24u * 3600u * 1000u;
  return static_cast<int>(due_in_ms > kMax ? kMax : due_in_ms);
}

ManualClock::ManualClock(std::uint64_t start_ms, WallTime wall) : steady_ms_(start_ms), wall_(wall) {}

std::uint64_t ManualClock::steady_ms() const {
  std::lock_guard lock(mutex_);
  return steady_ms_;
}

Clock::WallTime ManualClock::wall_now() const {
  std::lock_guard lock(mutex_);
  return wall_;
}

void ManualClock::advance(std::uint64_t ms) {
  {
    std::lock_guard lock(mutex_);
    steady_ms_ += ms;
    wall_ += std::chrono::milliseconds(ms);
  }
  // Listeners run after the lock is released, so a listener that reads steady_ms or wall_now does
  // not block on the non-recursive mutex_.
  NotifyClockChanged();
}

void ManualClock::set_wall(WallTime wall) {
  {
    std::lock_guard lock(mutex_);
    wall_ = wall;
  }
  NotifyClockChanged();
}

namespace {

struct ClockState {
  std::mutex mutex;
  std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  CallbackTable<std::function<void()>> listeners;
};

ClockState& State() {
  static ClockState state;
  return state;
}

// The clock pointer is read on every timer check; keep a cheap atomic copy.
std::atomic<Clock*> g_current{nullptr};

}  // namespace

Clock& GetClock() {
  Clock* clock = g_current.load(std::memory_order_acquire);
  if (clock) return *clock;
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  g_current.store(state.clock.get(), std::memory_order_release);
  return *state.clock;
}

void SetClock(std::shared_ptr<Clock> clock) {
  ClockState& state = State();
  {
    std::lock_guard lock(state.mutex);
    // The previous clock stays alive: other threads may still be reading it.
    static std::vector<std::shared_ptr<Clock>> retired;
    retired.push_back(state.clock);
    state.clock = clock ? std::move(clock) : std::make_shared<SystemClock>();
    g_current.store(state.clock.get(), std::memory_order_release);
  }
  NotifyClockChanged();
}

ClockListenerId AddClockListener(std::function<void()> wake) { return State().listeners.Add(std::move(wake)); }

void RemoveClockListener(ClockListenerId id) { State().listeners.Remove(id); }

void NotifyClockChanged() {
  for (auto& wake : State().listeners.Snapshot()) wake();
}

// Truncated to 32 bits, so it wraps after about 49.7 days of steady time (2^32 ms).
DWORD GetTickCount() { return static_cast<DWORD>(GetClock().steady_ms()); }
ULONGLONG GetTickCount64() { return GetClock().steady_ms(); }

}  // namespace plat
