// A service faked on a test's private bus (see private_bus.h), served on a
// thread of its own: it connects to the bus, takes its well-known names,
// lets `setup` add its objects and dispatches the calls to them until it is
// stopped. Work handed to Post runs on that thread with the bus.
#pragma once

#include <systemd/sd-bus.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

class BusService {
 public:
  using Setup = std::function<bool(sd_bus*)>;

  BusService(const std::string& address, std::initializer_list<const char*> names, const Setup& setup) {
    ok_ = sd_bus_new(&bus_) >= 0 && sd_bus_set_address(bus_, address.c_str()) >= 0 &&
          sd_bus_set_bus_client(bus_, 1) >= 0 && sd_bus_negotiate_fds(bus_, 1) >= 0 && sd_bus_start(bus_) >= 0;
    for (const char* name : names) ok_ = ok_ && sd_bus_request_name(bus_, name, 0) >= 0;
    ok_ = ok_ && setup(bus_);
    if (ok_) thread_ = std::thread([this] { Run(); });
  }
  ~BusService() {
    Stop();
    sd_bus_flush_close_unref(bus_);
  }
  BusService(const BusService&) = delete;
  BusService& operator=(const BusService&) = delete;

  bool Ok() const { return ok_; }

  // Ends the serving; no call reaches the objects afterwards.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  void Post(std::function<void(sd_bus*)> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
  }

 private:
  void Run() {
    while (!stop_) {
      std::vector<std::function<void(sd_bus*)>> work;
      {
        std::lock_guard lock(mutex_);
        work.swap(pending_);
      }
      for (auto& job : work) job(bus_);
      while (sd_bus_process(bus_, nullptr) > 0) {
      }
      sd_bus_wait(bus_, 20'000);
    }
  }

  sd_bus* bus_ = nullptr;
  bool ok_ = false;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::function<void(sd_bus*)>> pending_;
  std::thread thread_;
};

}  // namespace test_support
