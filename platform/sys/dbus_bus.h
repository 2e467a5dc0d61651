// A client connection to a D-Bus bus: the system's or the session's, or the
// bus at a given address (a test's private bus). Method calls on it give up
// after the timeout the caller names, so a stuck service cannot hold the
// caller for the library's default 25 s.
#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

struct BusDeleter {
  void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using BusPtr = std::unique_ptr<sd_bus, BusDeleter>;

enum class BusKind { System, User };

// Opens `address`, or the `kind` of bus when it is empty; null when that fails.
BusPtr OpenBus(const std::string& address, BusKind kind, std::uint64_t callTimeoutUsec);

}  // namespace plat
