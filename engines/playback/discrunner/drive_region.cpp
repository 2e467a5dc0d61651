/*
 * Reads and changes a DVD drive's region and the number of region changes it has left. Virtual
 * drives keep both values as DWORDs under a registry key for each drive letter. Physical drives
 * are asked through the Linux DVD_AUTH ioctl on their device node, by a RegionDevice that is
 * created on first use and can be swapped with SetRegionDevice. WriteDriveRegion always reads
 * first, so an unchanged region succeeds and a drive with no changes left is refused before any
 * write.
 */
#include "engines/playback/discrunner/drive_region.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "platform/registry/registry.h"
#include "platform/sys/unique_fd.h"

namespace discrunner {
namespace {

// The key for one drive is this prefix followed by its letter; see VirtualKey.
constexpr const char* kVirtualDrivesKey = "SoftWare\\Kestrovia\\Marivel\\VirtualDrives\\";
// Changes left that are assumed when a virtual drive's key has no RegionChanges value.
constexpr plat::DWORD kDefaultChanges = 5;

// Guards g_device, which Device() fills on first use and SetRegionDevice replaces.
std::mutex g_mutex;
std::shared_ptr<RegionDevice> g_device;

// Hands out a shared_ptr copy, so a device in use stays alive if SetRegionDevice swaps it
// meanwhile.
std::shared_ptr<RegionDevice> Device() {
  std::lock_guard lock(g_mutex);
  if (!g_device) g_device = std::make_shared<KernelRegionDevice>();
  return g_device;
}

// Fails on a query error or on a value of another type. value is written only on success, so a
// caller's default survives a failed read.
bool ReadDword(plat::HKEY key, const char* name, plat::DWORD& value) {
  plat::DWORD type = 0;
  plat::DWORD data = 0;
  plat::DWORD size = sizeof data;
  if (plat::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<plat::BYTE*>(&data), &size) !=
          plat::ERROR_SUCCESS ||
      type != plat::REG_DWORD) {
    return false;
  }
  value = data;
  return true;
}

bool WriteDword(plat::HKEY key, const char* name, plat::DWORD value) {
  return plat::RegSetValueExA(key, name, 0, plat::REG_DWORD, reinterpret_cast<const plat::BYTE*>(&value),
                              sizeof value) == plat::ERROR_SUCCESS;
}

std::string VirtualKey(char letter) { return std::string(kVirtualDrivesKey) + letter; }

std::optional<DriveRegion> ReadVirtual(char letter) {
  plat::HKEY key = nullptr;
  if (plat::RegOpenKeyExA(plat::HKEY_LOCAL_MACHINE, VirtualKey(letter).c_str(), 0, plat::KEY_READ, &key) !=
      plat::ERROR_SUCCESS) {
    return std::nullopt;
  }
  plat::DWORD region = 0;
  plat::DWORD changes = kDefaultChanges;
  // A missing region, or one above 8, reads as 0, the same result as RegionFromRefusedMask gives
  // when no single region is found.
  if (!ReadDword(key, "Region", region) || region > 8) region = 0;
  // A failed read leaves kDefaultChanges in place.
  ReadDword(key, "RegionChanges", changes);
  plat::RegCloseKey(key);
  // changes is held to 255 before the cast to int, so a large DWORD cannot come out negative.
  return DriveRegion{static_cast<int>(region), static_cast<int>(std::min<plat::DWORD>(changes, 255))};
}

// Needs write access to the drive's key; a missing key fails without writing anything.
bool WriteVirtual(char letter, int region, int changesLeft) {
  plat::HKEY key = nullptr;
  if (plat::RegOpenKeyExA(plat::HKEY_LOCAL_MACHINE, VirtualKey(letter).c_str(), 0, plat::KEY_ALL_ACCESS, &key) !=
      plat::ERROR_SUCCESS) {
    return false;
  }
  // The change is spent first: a drive whose count cannot be lowered keeps
  // its region.
  const bool ok = WriteDword(key, "RegionChanges", static_cast<plat::DWORD>(changesLeft)) &&
                  WriteDword(key, "Region", static_cast<plat::DWORD>(region));
  plat::RegCloseKey(key);
  return ok;
}

}  // namespace

// The mask has a bit set for each refused region, with bit 0 standing for region 1. The result is
// the one region whose bit is clear, or 0 when no bit or more than one bit is clear. Example: 0xFD
// leaves only bit 1 clear and gives region 2; 0xFC leaves bits 0 and 1 clear and gives 0.
int RegionFromRefusedMask(unsigned mask) {
  int found = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (mask & (1u << bit)) continue;
    if (found) return 0;
    found = bit + 1;
  }
  return found;
}

// The node is open only for this call, and UniqueFd closes it on every return. A failed open or
// ioctl gives no value.
std::optional<DriveRegion> KernelRegionDevice::Read(const std::string& device) {
  const plat::UniqueFd fd = plat::OpenDeviceNode(device);
  if (fd.get() < 0) return std::nullopt;
  dvd_authinfo info{};
  info.type = DVD_LU_SEND_RPC_STATE;
  if (::ioctl(fd.get(), DVD_AUTH, &info) != 0) return std::nullopt;
  return DriveRegion{RegionFromRefusedMask(info.lrpcs.region_mask), info.lrpcs.ucca};
}

bool KernelRegionDevice::Write(const std::string& device, int region) {
  if (region < 1 || region > 8) return false;
  const plat::UniqueFd fd = plat::OpenDeviceNode(device);
  if (fd.get() < 0) return false;
  dvd_authinfo info{};
  info.type = DVD_HOST_SEND_RPC_STATE;
  // The host sends the inverse of a one-bit mask, the same form Read decodes: region 3 gives ~0x04
  // & 0xFF = 0xFB, which refuses every region except 3.
  info.hrpcs.pdrc = static_cast<__u8>(~(1u << (region - 1)) & 0xFF);
  return ::ioctl(fd.get(), DVD_AUTH, &info) == 0;
}

void SetRegionDevice(std::shared_ptr<RegionDevice> device) {
  std::lock_guard lock(g_mutex);
  g_device = std::move(device);
}

// Virtual volumes are read from the registry by letter. A physical volume without a device path
// has nothing to ask.
std::optional<DriveRegion> ReadDriveRegion(const plat::VolumeInfo& volume) {
  if (volume.isVirtual) return ReadVirtual(volume.letter);
  if (volume.device.empty()) return std::nullopt;
  return Device()->Read(volume.device);
}

bool WriteDriveRegion(const plat::VolumeInfo& volume, int region) {
  if (region < 1 || region > 8) return false;
  const auto current = ReadDriveRegion(volume);
  if (!current) return false;
  if (current->region == region) return true;
  if (current->changesLeft <= 0) return false;
  // Only the virtual path stores a lowered count; the physical path sends the region alone.
  if (volume.isVirtual) return WriteVirtual(volume.letter, region, current->changesLeft - 1);
  return Device()->Write(volume.device, region);
}

}  // namespace discrunner
