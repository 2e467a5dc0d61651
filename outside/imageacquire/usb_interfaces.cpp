/*
 * Lists the interface classes of the USB devices attached, through libudev, and tests whether any
 * of them could be a camera libgphoto2 would find. Each udev object is held by a unique_ptr whose
 * deleter UdevUnref picks the matching unref function by overload, so every early return releases
 * what was created.
 */
#include "outside/imageacquire/usb_interfaces.h"

#include <libudev.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace imageacquire {

namespace {

struct UdevUnref {
  void operator()(udev* u) const { udev_unref(u); }
  void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
  void operator()(udev_device* d) const { udev_device_unref(d); }
};

constexpr int kStillImageClass = 0x06;
constexpr int kVendorSpecificClass = 0xFF;

}  // namespace

// nullopt only when udev or the enumeration cannot be set up; a device that disappears during the
// walk is skipped. Only nodes of devtype "usb_interface" are counted, and their bInterfaceClass is
// hex text, so "ff" becomes 255 and "06" becomes 6.
std::optional<std::vector<int>> UsbInterfaceClasses() {
  const std::unique_ptr<udev, UdevUnref> u(udev_new());
  if (!u) return std::nullopt;
  const std::unique_ptr<udev_enumerate, UdevUnref> found(udev_enumerate_new(u.get()));
  if (!found || udev_enumerate_add_match_subsystem(found.get(), "usb") < 0 ||
      udev_enumerate_scan_devices(found.get()) < 0)
    return std::nullopt;
  std::vector<int> classes;
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(found.get())) {
    const std::unique_ptr<udev_device, UdevUnref> device(
        udev_device_new_from_syspath(u.get(), udev_list_entry_get_name(entry)));
    if (!device) continue;
    const char* type = udev_device_get_devtype(device.get());
    const char* interfaceClass = udev_device_get_sysattr_value(device.get(), "bInterfaceClass");
    if (type && std::string_view(type) == "usb_interface" && interfaceClass)
      classes.push_back(static_cast<int>(std::strtol(interfaceClass, nullptr, 16)));
  }
  return classes;
}

// An empty list gives false, so with no interfaces at all the camera search is skipped.
bool CameraMayBeAmong(const std::vector<int>& interfaceClasses) {
  return std::any_of(interfaceClasses.begin(), interfaceClasses.end(),
                     [](int c) { return c == kStillImageClass || c == kVendorSpecificClass; });
}

}  // namespace imageacquire
