/*
 * Opens the user or system bus when no address is given, or else a new client bus on that address
 * that negotiates descriptor passing. Any failing step returns null, and BusPtr frees the
 * half-made bus.
 */
#include "platform/sys/dbus_bus.h"

namespace plat {

BusPtr OpenBus(const std::string& address, BusKind kind, std::uint64_t callTimeoutUsec) {
  sd_bus* raw = nullptr;
  if (address.empty()) {
    if ((kind == BusKind::User ? sd_bus_open_user(&raw) : sd_bus_open_system(&raw)) < 0) return nullptr;
    BusPtr bus(raw);
    sd_bus_set_method_call_timeout(bus.get(), callTimeoutUsec);
    return bus;
  }
  if (sd_bus_new(&raw) < 0) return nullptr;
  BusPtr bus(raw);
  if (sd_bus_set_address(raw, address.c_str()) < 0 || sd_bus_set_bus_client(raw, 1) < 0 ||
      sd_bus_negotiate_fds(raw, 1) < 0 || sd_bus_start(raw) < 0) {
    return nullptr;
  }
  sd_bus_set_method_call_timeout(bus.get(), callTimeoutUsec);
  return bus;
}

}  // namespace plat
