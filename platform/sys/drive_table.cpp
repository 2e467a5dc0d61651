/*
 * Builds the lettered drive table and answers the drive queries from it. Each GetVolumes call asks
 * the installed VolumeSource for a fresh scan, and a SystemVolumeSource is created on first use.
 * The system source adds the registry's virtual drives first, then the root file system as C:,
 * optical devices from sysfs, other user mounts and network mounts, each taking the next free
 * letter from D:. FindVolume resolves a letter or a mount path against that scan, and the query
 * functions below are built on it. Nothing is cached, so every query rereads the registry and the
 * mounts table.
 */
#include "platform/sys/drive_table.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>

#include "platform/registry/declared_devices.h"

namespace plat {
namespace {

constexpr const char* kVirtualDrivesKey = "SoftWare\\Kestrovia\\Marivel\\VirtualDrives";

// Decodes the mounts table's three-digit octal escapes: "\040" gives 0*64 + 4*8 + 0 = 32, a space.
// A backslash is decoded only when three digits follow it; otherwise it is copied as is.
std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::isdigit(static_cast<unsigned char>(field[i + 1])) && std::isdigit(static_cast<unsigned char>(field[i + 2])) &&
        std::isdigit(static_cast<unsigned char>(field[i + 3]))) {
      out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
      i += 3;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

std::string ReadFirstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// A virtual drive as its declaration gives it.
struct VirtualDriveDeclaration {
  char letter = 0;
  std::string path;
  std::string type;  // "cdrom", "removable", else a fixed drive
  std::string label;
  bool writer = false;
  DWORD capacityMB = 0;
};

// Every virtual drive whose declaration is named by one letter.
std::vector<VirtualDriveDeclaration> ReadVirtualDriveDeclarations() {
  std::vector<VirtualDriveDeclaration> declared;
  ForEachDeclaredDevice(kVirtualDrivesKey, [&](const std::string& name, const DeclarationKey& key) {
    // Lower-case key names count too, so "d" declares D:. Names longer than one character are
    // skipped.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'Z' || name.size() != 1) return;
    // Absent values become empty text and zero, so a declaration without "Type" is a fixed drive
    // and one without "Writer" is not a writer.
    declared.push_back({letter, key.Text("Path").value_or(""), key.Text("Type").value_or(""),
                        key.Text("Label").value_or(""), key.Dword("Writer").value_or(0) != 0,
                        key.Dword("Capacity").value_or(0)});
  });
  return declared;
}

bool IsOpticalDevice(const std::string& device) { return device.rfind("/dev/sr", 0) == 0; }

// Only /dev block devices mounted at the root or below /media, /run/media or /mnt count; loop
// devices are left out, so loop-mounted images get no letter.
bool IsUserMount(const MountEntry& m) {
  if (m.device.rfind("/dev/", 0) != 0) return false;
  if (m.device.rfind("/dev/loop", 0) == 0) return false;
  return m.mountPoint == "/" || m.mountPoint.rfind("/media/", 0) == 0 || m.mountPoint.rfind("/run/media/", 0) == 0 ||
         m.mountPoint.rfind("/mnt/", 0) == 0 || m.mountPoint == "/mnt";
}

// A network file system mounted where users mount things: a network drive.
bool IsNetworkMount(const MountEntry& m) {
  static constexpr const char* kNetworkTypes[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "davfs",
                                                  "fuse.davfs2", "9p", "afs", "ceph", "glusterfs", "fuse.glusterfs"};
  if (std::none_of(std::begin(kNetworkTypes), std::end(kNetworkTypes), [&](const char* t) { return m.fsType == t; }))
    return false;
  return m.mountPoint.rfind("/media/", 0) == 0 || m.mountPoint.rfind("/run/media/", 0) == 0 ||
         m.mountPoint.rfind("/mnt/", 0) == 0 || m.mountPoint == "/mnt";
}

bool IsRemovableBlock(const std::string& sysBlock, const std::string& device) {
  // /dev/sdb1 -> /sys/block/sdb/removable
  std::string name = device.substr(5);
  while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
  // NVMe partitions end in p<n>: nvme0n1p2 loses its 2 in the loop above and then its p here,
  // leaving nvme0n1.
  if (name.size() > 1 && name.back() == 'p' && name.rfind("nvme", 0) == 0) name.pop_back();
  // A missing file reads as empty text, so such a device counts as fixed.
  return ReadFirstLine(std::filesystem::path(sysBlock) / name / "removable") == "1";
}

// Guards only the choice of source. GetVolumes copies the shared_ptr and scans outside the lock,
// so a source replaced during a scan stays alive until that scan ends.
std::mutex g_mutex;
std::shared_ptr<VolumeSource> g_source;

// Returns 0 when every letter from `from` to Z is taken; callers then stop adding volumes of that
// kind.
char NextFreeLetter(const std::vector<VolumeInfo>& used, char from) {
  for (char c = from; c <= 'Z'; ++c) {
    if (std::none_of(used.begin(), used.end(), [c](const VolumeInfo& v) { return v.letter == c; })) return c;
  }
  return 0;
}

}  // namespace

// A line needs at least three whitespace-separated fields, or it is skipped. Escapes are decoded
// after splitting, so "\040" in a path stays inside its field.
std::vector<MountEntry> ParseMounts(const std::string& text) {
  std::vector<MountEntry> entries;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    MountEntry entry;
    if (fields >> entry.device >> entry.mountPoint >> entry.fsType) {
      entry.device = Unescape(entry.device);
      entry.mountPoint = Unescape(entry.mountPoint);
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

std::vector<VolumeInfo> ReadVirtualDrives() {
  std::vector<VolumeInfo> drives;
  for (const VirtualDriveDeclaration& d : ReadVirtualDriveDeclarations()) {
    VolumeInfo v;
    v.letter = d.letter;
    v.isVirtual = true;
    v.label = d.label;
    v.type = d.type == "cdrom" ? DRIVE_CDROM : d.type == "removable" ? DRIVE_REMOVABLE : DRIVE_FIXED;
    std::error_code ec;
    // The order of the checks decides: an existing regular file is an image, even for a writer; a
    // cdrom writer without one is a blank disc whatever its path names; only then does a folder
    // become the root. Errors go to ec and count as false.
    if (std::filesystem::is_regular_file(d.path, ec)) {
      v.image = d.path;  // a disc image: no browsable root of its own
    } else if (d.writer && v.type == DRIVE_CDROM) {
      // A writer's path is the image it writes: none yet is a blank disc.
      v.blank = true;
    } else if (std::filesystem::is_directory(d.path, ec)) {
      v.root = d.path;
    }
    // A folder that is not there (yet) is a drive without a medium, as an
    // empty card slot: it arrives when the folder appears.
    drives.push_back(std::move(v));
  }
  return drives;
}

std::vector<VirtualWriter> ReadVirtualWriters() {
  std::vector<VirtualWriter> writers;
  for (const VirtualDriveDeclaration& d : ReadVirtualDriveDeclarations()) {
    // A writer declared without a path is left out here, though ReadVirtualDrives shows it as a
    // blank disc.
    if (d.writer && d.type == "cdrom" && !d.path.empty())
      writers.push_back({d.letter, d.path, d.label, d.capacityMB});
  }
  std::sort(writers.begin(), writers.end(), [](const VirtualWriter& a, const VirtualWriter& b) { return a.letter < b.letter; });
  return writers;
}

SystemVolumeSource::SystemVolumeSource(std::string mounts, std::string sysBlock)
    : mounts_(std::move(mounts)), sysBlock_(std::move(sysBlock)) {}

std::vector<VolumeInfo> SystemVolumeSource::Scan() const {
  // Virtual drives go in first, so their declared letters are taken before any letter is handed
  // out below, and a declared C: keeps the root file system from being added.
  std::vector<VolumeInfo> volumes = ReadVirtualDrives();
  // If the mounts file cannot be read, the text is empty, and only virtual drives and optical
  // devices are listed.
  std::ifstream in(mounts_);
  std::stringstream text;
  text << in.rdbuf();
  const std::vector<MountEntry> mounts = ParseMounts(text.str());
  auto mountOf = [&](const std::string& device) -> const MountEntry* {
    for (const auto& m : mounts) {
      if (m.device == device) return &m;
    }
    return nullptr;
  };
  // The root file system is C:.
  for (const auto& m : mounts) {
    // The first "/" entry that comes from a /dev block device becomes C:, unless C: is already
    // taken; later "/" entries are ignored.
    if (m.mountPoint == "/" && IsUserMount(m)) {
      if (std::none_of(volumes.begin(), volumes.end(), [](const VolumeInfo& v) { return v.letter == 'C'; })) {
        volumes.push_back({'C', DRIVE_FIXED, "/", {}, m.device, {}, false});
      }
      break;
    }
  }
  // Optical drives from D: on, with or without a medium.
  std::error_code ec;
  std::vector<std::string> optical;
  for (const auto& entry : std::filesystem::directory_iterator(sysBlock_, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("sr", 0) == 0) optical.push_back("/dev/" + name);
  }
  // Sorting by name keeps letters stable from scan to scan: with C: taken and no virtual D: or E:,
  // sr0 gets D: and sr1 gets E:. A drive with no mount gets an empty root, which means no medium.
  std::sort(optical.begin(), optical.end());
  for (const auto& device : optical) {
    const char letter = NextFreeLetter(volumes, 'D');
    if (!letter) break;
    const MountEntry* m = mountOf(device);
    volumes.push_back({letter, DRIVE_CDROM, m ? m->mountPoint : std::string{}, {}, device, {}, false});
  }
  // Other mounted block devices.
  for (const auto& m : mounts) {
    // Optical devices were lettered above whether or not they are mounted, so their mounts are
    // skipped here, as is the root.
    if (!IsUserMount(m) || m.mountPoint == "/" || IsOpticalDevice(m.device)) continue;
    // A mount point that is already a volume's root gets no second letter, for example a virtual
    // drive declared on that folder.
    if (std::any_of(volumes.begin(), volumes.end(), [&](const VolumeInfo& v) { return v.root == m.mountPoint; })) continue;
    const char letter = NextFreeLetter(volumes, 'D');
    if (!letter) break;
    const UINT type = IsRemovableBlock(sysBlock_, m.device) ? DRIVE_REMOVABLE : DRIVE_FIXED;
    std::string label = std::filesystem::path(m.mountPoint).filename().string();
    volumes.push_back({letter, type, m.mountPoint, label, m.device, {}, false});
  }
  // Network drives.
  for (const auto& m : mounts) {
    if (!IsNetworkMount(m)) continue;
    if (std::any_of(volumes.begin(), volumes.end(), [&](const VolumeInfo& v) { return v.root == m.mountPoint; })) continue;
    const char letter = NextFreeLetter(volumes, 'D');
    if (!letter) break;
    std::string label = std::filesystem::path(m.mountPoint).filename().string();
    volumes.push_back({letter, DRIVE_REMOTE, m.mountPoint, label, {}, {}, false});
  }
  std::sort(volumes.begin(), volumes.end(), [](const VolumeInfo& a, const VolumeInfo& b) { return a.letter < b.letter; });
  return volumes;
}

void SetVolumeSource(std::shared_ptr<VolumeSource> source) {
  std::lock_guard lock(g_mutex);
  g_source = std::move(source);
}

std::vector<VolumeInfo> GetVolumes() {
  std::shared_ptr<VolumeSource> source;
  {
    std::lock_guard lock(g_mutex);
    if (!g_source) g_source = std::make_shared<SystemVolumeSource>();
    source = g_source;
  }
  return source->Scan();
}

std::optional<VolumeInfo> FindVolume(const std::string& root) {
  if (root.empty()) return std::nullopt;
  const std::vector<VolumeInfo> volumes = GetVolumes();
  // The letter forms are "d", "D:" and "D:\". Anything else, such as "/media/usb", is compared as
  // a mount path, and one trailing slash is allowed: "/mnt/data/" finds the volume rooted at
  // "/mnt/data".
  const bool letterForm = std::isalpha(static_cast<unsigned char>(root[0])) &&
                          (root.size() == 1 || (root[1] == ':' && (root.size() == 2 || (root.size() == 3 && root[2] == '\\'))));
  for (const auto& v : volumes) {
    if (letterForm) {
      // In letter form, a drive without a medium is found too, because only its letter is
      // compared.
      if (v.letter == std::toupper(static_cast<unsigned char>(root[0]))) return v;
    } else if (!v.root.empty() && (v.root == root || v.root + "/" == root)) {
      return v;
    }
  }
  return std::nullopt;
}

DWORD GetLogicalDrives() {
  DWORD mask = 0;
  for (const auto& v : GetVolumes()) {
    if (v.letter >= 'A' && v.letter <= 'Z') mask |= 1u << (v.letter - 'A');
  }
  return mask;
}

UINT GetDriveTypeA(const char* root) {
  if (!root) return DRIVE_NO_ROOT_DIR;
  const auto v = FindVolume(root);
  return v ? v->type : DRIVE_NO_ROOT_DIR;
}

BOOL GetVolumeInformationA(const char* root, char* label, DWORD labelSize) {
  if (!root) return FALSE;
  const auto v = FindVolume(root);
  if (!v) return FALSE;
  if (label && labelSize > 0) {
    // The label is cut to labelSize - 1 bytes and terminated: a size of 4 with the label "BACKUP"
    // gives "BAC".
    const size_t n = std::min<size_t>(v->label.size(), labelSize - 1);
    std::memcpy(label, v->label.data(), n);
    label[n] = 0;
  }
  return TRUE;
}

BOOL GetDiskFreeSpaceExA(const char* path, ULONGLONG* freeToCaller, ULONGLONG* total, ULONGLONG* totalFree) {
  if (!path) return FALSE;
  std::string where = path;
  // Only texts of three characters or fewer, such as "D", "D:" or "D:\", are replaced by the
  // volume's mount point; longer paths go to statvfs unchanged.
  if (const auto v = FindVolume(where); v && !v->root.empty() && where.size() <= 3) where = v->root;
  struct statvfs st {};
  if (::statvfs(where.c_str(), &st) != 0) return FALSE;
  // f_bavail counts the blocks free to unprivileged users, while f_bfree also counts the reserved
  // ones. Both are in f_frsize units and are widened before the multiply.
  if (freeToCaller) *freeToCaller = static_cast<ULONGLONG>(st.f_bavail) * st.f_frsize;
  if (total) *total = static_cast<ULONGLONG>(st.f_blocks) * st.f_frsize;
  if (totalFree) *totalFree = static_cast<ULONGLONG>(st.f_bfree) * st.f_frsize;
  return TRUE;
}

}  // namespace plat
