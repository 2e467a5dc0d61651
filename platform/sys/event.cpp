/*
 * Implements event handles and the wait loop that every handle wait goes through. An Event keeps
 * its signalled flag under a mutex and mirrors it on a Waker descriptor, so poll can watch it
 * beside other descriptors. acquire clears an auto-reset event and leaves a manual-reset one
 * signalled. WaitForHandlesOrFds probes the objects without blocking, then asks the caller's ready
 * check, then polls the objects, the extra descriptors and the thread's clock waker, until
 * something fires or the timeout runs out on the process clock.
 */
#include "platform/sys/event.h"

#include <poll.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/sys/last_error.h"
#include "platform/sys/waker.h"

namespace plat {

namespace {

class Event final : public KernelObject {
 public:
  Event(bool manual_reset, bool initial) : manual_reset_(manual_reset) {
    if (initial) set();
  }
  int wait_fd() const override { return waker_.fd(); }
  // The flag is checked again under the lock, because another waiter may have taken an auto-reset
  // event after poll saw it readable; the wait then goes on.
  bool acquire() override {
    std::lock_guard lock(mutex_);
    if (!signalled_) return false;
    if (!manual_reset_) {
      signalled_ = false;
      waker_.drain();
    }
    return true;
  }
  bool signalled() const {
    std::lock_guard lock(mutex_);
    return signalled_;
  }
  void set() {
    std::lock_guard lock(mutex_);
    if (signalled_) return;
    signalled_ = true;
    waker_.wake();
  }
  void reset() {
    std::lock_guard lock(mutex_);
    if (!signalled_) return;
    signalled_ = false;
    waker_.drain();
  }

 private:
  const bool manual_reset_;
  mutable std::mutex mutex_;
  bool signalled_ = false;
  Waker waker_;
};

std::shared_ptr<Event> LookupEvent(HANDLE handle) {
  return std::dynamic_pointer_cast<Event>(LookupHandle(handle));
}

// `change` on the event behind `handle`; FALSE (ERROR_INVALID_HANDLE) when
// it is no event.
template <class Change>
BOOL WithEvent(HANDLE handle, Change change) {
  auto event = LookupEvent(handle);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  change(*event);
  return TRUE;
}

}  // namespace

HANDLE CreateEvent(void*, BOOL manual_reset, BOOL initial_state, const char*) {
  return RegisterHandle(std::make_shared<Event>(manual_reset != FALSE, initial_state != FALSE));
}

BOOL SetEvent(HANDLE handle) { return WithEvent(handle, [](Event& event) { event.set(); }); }

BOOL ResetEvent(HANDLE handle) { return WithEvent(handle, [](Event& event) { event.reset(); }); }

DWORD WaitForHandlesOrFds(std::span<const HANDLE> handles, bool wait_all, DWORD timeout_ms,
                          std::span<const int> extra_fds, const std::function<bool()>& ready) {
  if (handles.size() > MAXIMUM_WAIT_OBJECTS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<KernelObject>> objects;
  for (HANDLE h : handles) {
    auto object = LookupHandle(h);
    // An object that cannot be polled (wait_fd below 0) fails the whole wait, as an unknown handle
    // does.
    if (!object || object->wait_fd() < 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects.push_back(std::move(object));
  }
  // When the clock waker becomes readable, the poll ends and the remaining time is measured again
  // on the current clock.
  Waker& clock_waker = ThreadClockWaker();
  const std::uint64_t start = GetClock().steady_ms();
  std::vector<pollfd> fds;
  for (;;) {
    // Signalled objects first: they win over messages, as the platform does.
    if (wait_all && !objects.empty()) {
      std::vector<pollfd> probe;
      for (auto& o : objects) probe.push_back({o->wait_fd(), POLLIN, 0});
      // Every object must be readable in the same zero-timeout probe before any is acquired.
      if (poll(probe.data(), probe.size(), 0) > 0) {
        bool all = true;
        for (auto& p : probe) all = all && (p.revents & POLLIN);
        if (all) {
          bool got = true;
          for (auto& o : objects) got = o->acquire() && got;
          if (got) return WAIT_OBJECT_0;
        }
      }
    } else {
      std::vector<pollfd> probe;
      for (auto& o : objects) probe.push_back({o->wait_fd(), POLLIN, 0});
      if (!probe.empty() && poll(probe.data(), probe.size(), 0) > 0) {
        // The lowest index wins: if objects 0 and 2 are signalled, WAIT_OBJECT_0 is returned and 2
        // stays signalled.
        for (std::size_t i = 0; i < probe.size(); ++i)
          if ((probe[i].revents & POLLIN) && objects[i]->acquire()) return WAIT_OBJECT_0 + static_cast<DWORD>(i);
      }
    }
    // ready and the extra descriptors report the slot after the last handle: with two handles,
    // WAIT_OBJECT_0 + 2.
    if (ready && ready()) return WAIT_OBJECT_0 + static_cast<DWORD>(objects.size());

    int wait_ms = -1;
    if (timeout_ms != INFINITE) {
      const std::uint64_t now = GetClock().steady_ms();
      const std::uint64_t elapsed = now - start;
      // This runs after the probes, so a timeout of 0 probes once and then returns WAIT_TIMEOUT.
      if (elapsed >= timeout_ms) return WAIT_TIMEOUT;
      wait_ms = GetClock().real_wait_ms(timeout_ms - elapsed);
    }
    fds.clear();
    for (auto& o : objects) fds.push_back({o->wait_fd(), POLLIN, 0});
    for (int fd : extra_fds) fds.push_back({fd, POLLIN, 0});
    fds.push_back({clock_waker.fd(), POLLIN, 0});
    int n = poll(fds.data(), fds.size(), wait_ms);
    if (n < 0) continue;  // EINTR: re-check everything
    if (fds.back().revents & POLLIN) clock_waker.drain();
    // A readable extra descriptor ends the wait, unless `ready` is there to
    // judge (it is asked again at the top of the loop and drains it).
    for (std::size_t i = objects.size(); i + 1 < fds.size(); ++i)
      if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && !ready)
        return WAIT_OBJECT_0 + static_cast<DWORD>(objects.size());
  }
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeout_ms) {
  return WaitForHandlesOrFds(std::span<const HANDLE>(&handle, 1), false, timeout_ms, {}, nullptr);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms) {
  if (count == 0 || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  return WaitForHandlesOrFds(std::span<const HANDLE>(handles, count), wait_all != FALSE, timeout_ms, {}, nullptr);
}

void Sleep(DWORD ms) {
  if (ms == 0) {
    // Sleep(0) only yields. Any other length waits on no handles, so only the timeout ends it.
    std::this_thread::yield();
    return;
  }
  WaitForHandlesOrFds({}, false, ms, {}, nullptr);
}

}  // namespace plat
