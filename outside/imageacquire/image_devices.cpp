#include "outside/imageacquire/image_devices.h"
#include "outside/imageacquire/library_allocations.h"
#include "outside/imageacquire/resident_drivers.h"
#include "outside/imageacquire/usb_interfaces.h"

// The platform header goes first: the C libraries define TRUE and FALSE as macros.
#include "platform/registry/declared_devices.h"

#include <gphoto2/gphoto2-camera.h>
#include <gphoto2/gphoto2-port-info-list.h>
#include <sane/sane.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>

namespace imageacquire {

std::vector<ImageDevice> ReadVirtualImageDevices() {
  std::vector<ImageDevice> devices;
  plat::ForEachDeclaredDevice(kVirtualImageDevicesKey, [&](const std::string& name, const plat::DeclarationKey& sub) {
    const std::string kind = sub.Text("Kind").value_or("");
    ImageDevice device;
    device.name = name;
    if (kind == "camera") {
      const std::string folder = sub.Text("Path").value_or("");
      if (!folder.empty()) {
        device.identifier = "disk:" + folder;
        device.model = kFolderCameraModel;
        device.type = 3;
      }
    } else if (kind == "scanner") {
      device.identifier = sub.Text("Device").value_or("");
      device.type = 1;
    }
    if (device.type != 0 && !device.identifier.empty()) devices.push_back(std::move(device));
  });
  return devices;
}

std::vector<ImageDevice> DetectCameras() {
  std::vector<ImageDevice> devices;
  // No interface a detectable camera speaks through: libgphoto2 is not
  // asked (its search loads every camera driver it has). When the device
  // list cannot be read it is asked all the same.
  if (const auto classes = UsbInterfaceClasses(); classes && !CameraMayBeAmong(*classes)) return devices;
  LibraryAllocationsIgnored scope;
  GPContext* context = gp_context_new();
  CameraList* list = nullptr;
  if (gp_list_new(&list) == GP_OK) {
    const bool detected = gp_camera_autodetect(list, context) >= GP_OK;
    KeepLoadedDriversResident();
    if (detected) {
      for (int i = 0; i < gp_list_count(list); ++i) {
        const char* model = nullptr;
        const char* port = nullptr;
        gp_list_get_name(list, i, &model);
        gp_list_get_value(list, i, &port);
        if (!model || !port) continue;
        // The folder driver answers for every mounted disk: those are drives, not cameras.
        if (std::string(port).rfind("disk:", 0) == 0) continue;
        devices.push_back(ImageDevice{model, port, model, 2});
      }
    }
    gp_list_free(list);
  }
  gp_context_unref(context);
  return devices;
}

void PrepareSaneConfiguration() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (getenv("SANE_CONFIG_DIR")) return;  // the user's own choice stands
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec) / ("marivel-sane-" + std::to_string(::getuid()));
    std::filesystem::create_directories(dir, ec);
    std::ofstream(dir / "dll.conf") << "test\n";
    // A trailing separator keeps the system's folders after ours.
    setenv("SANE_CONFIG_DIR", (dir.string() + ":").c_str(), 0);
  });
}

std::mutex& SaneInUse() {
  static std::mutex inUse;
  return inUse;
}

std::vector<ImageDevice> DetectScanners() {
  static std::mutex lastMutex;
  static std::vector<ImageDevice> last;
  // A scan running (a device came or went meanwhile): its SANE is not
  // torn down under it, and the scanners are those listed before.
  std::unique_lock sane(SaneInUse(), std::try_to_lock);
  if (!sane.owns_lock()) {
    std::lock_guard lock(lastMutex);
    return last;
  }
  std::vector<ImageDevice> devices;
  LibraryAllocationsIgnored scope;
  PrepareSaneConfiguration();
  SANE_Int version = 0;
  if (sane_init(&version, nullptr) != SANE_STATUS_GOOD) return devices;
  const SANE_Device** list = nullptr;
  // Local devices only: a network search can take seconds.
  const bool listed = sane_get_devices(&list, SANE_TRUE) == SANE_STATUS_GOOD;
  KeepLoadedDriversResident();
  if (listed && list) {
    for (int i = 0; list[i]; ++i) {
      const std::string device = list[i]->name ? list[i]->name : "";
      // The test backend's own devices are offered only when declared.
      if (device.empty() || device.rfind("test:", 0) == 0) continue;
      const std::string name = std::string(list[i]->vendor ? list[i]->vendor : "") + " " +
                               (list[i]->model ? list[i]->model : "");
      devices.push_back(ImageDevice{name, device, {}, 1});
    }
  }
  sane_exit();
  std::lock_guard lock(lastMutex);
  last = devices;
  return devices;
}

}  // namespace imageacquire
