// logind, UPower and the screen saver as far as the program uses them, faked
// on a test's private bus and served on their own thread. logind answers
// GetSessionByPID with kSession and Inhibit with the write end of a new
// pipe, whose read end it keeps (closed with the fake): it hangs up once
// every copy of the write end is closed. The screen saver's Inhibit answers
// the cookie 7. Calls() lists the inhibits as "logind what|who|why|mode",
// "saver inhibit who|why" and "saver uninhibit cookie"; Emit sends signals
// from the fake's thread.
#pragma once

#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bus_service.h"

namespace test_support {

class FakeLoginServices {
 public:
  static constexpr const char* kSession = "/org/freedesktop/login1/session/_31";

  explicit FakeLoginServices(const std::string& address)
      : service_(address, {"org.freedesktop.login1", "org.freedesktop.UPower", "org.freedesktop.ScreenSaver"},
                 [this](sd_bus* bus) {
                   return sd_bus_add_object(bus, nullptr, "/org/freedesktop/login1", &OnCall, this) >= 0 &&
                          sd_bus_add_object(bus, nullptr, "/org/freedesktop/ScreenSaver", &OnCall, this) >= 0;
                 }) {}
  ~FakeLoginServices() {
    service_.Stop();
    for (int fd : holds_) close(fd);
  }
  FakeLoginServices(const FakeLoginServices&) = delete;
  FakeLoginServices& operator=(const FakeLoginServices&) = delete;

  bool Ok() const { return service_.Ok(); }

  // Runs `emit` on the fake's thread with its bus.
  void Emit(std::function<void(sd_bus*)> emit) { service_.Post(std::move(emit)); }

  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // The read end of the last logind hold handed out; -1 before any.
  int LastHold() {
    std::lock_guard lock(mutex_);
    return holds_.empty() ? -1 : holds_.back();
  }

 private:
  static int OnCall(sd_bus_message* m, void* self, sd_bus_error*) {
    auto& fake = *static_cast<FakeLoginServices*>(self);
    const char* manager = "org.freedesktop.login1.Manager";
    if (sd_bus_message_is_method_call(m, manager, "GetSessionByPID")) {
      return sd_bus_reply_method_return(m, "o", kSession);
    }
    if (sd_bus_message_is_method_call(m, manager, "Inhibit")) {
      const char *what = nullptr, *who = nullptr, *why = nullptr, *mode = nullptr;
      if (sd_bus_message_read(m, "ssss", &what, &who, &why, &mode) < 0) return -EINVAL;
      int ends[2];
      if (pipe2(ends, O_CLOEXEC) != 0) return -errno;
      {
        std::lock_guard lock(fake.mutex_);
        fake.calls_.push_back(std::string("logind ") + what + "|" + who + "|" + why + "|" + mode);
        fake.holds_.push_back(ends[0]);
      }
      const int r = sd_bus_reply_method_return(m, "h", ends[1]);
      close(ends[1]);
      return r;
    }
    if (sd_bus_message_is_method_call(m, "org.freedesktop.ScreenSaver", "Inhibit")) {
      const char *who = nullptr, *why = nullptr;
      if (sd_bus_message_read(m, "ss", &who, &why) < 0) return -EINVAL;
      std::lock_guard lock(fake.mutex_);
      fake.calls_.push_back(std::string("saver inhibit ") + who + "|" + why);
      return sd_bus_reply_method_return(m, "u", 7u);
    }
    if (sd_bus_message_is_method_call(m, "org.freedesktop.ScreenSaver", "UnInhibit")) {
      std::uint32_t cookie = 0;
      if (sd_bus_message_read(m, "u", &cookie) < 0) return -EINVAL;
      std::lock_guard lock(fake.mutex_);
      fake.calls_.push_back("saver uninhibit " + std::to_string(cookie));
      return sd_bus_reply_method_return(m, "");
    }
    return 0;
  }

  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<int> holds_;
  BusService service_;
};

}  // namespace test_support
