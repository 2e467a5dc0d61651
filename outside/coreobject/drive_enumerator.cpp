/*
 * Answers drive, disc and capture-device questions from a snapshot of the system's volumes taken
 * at construction and at each Refresh. Most methods take a drive number 0..25 that Find turns into
 * a letter A..Z and looks up in that snapshot; GetDriveRoot alone takes a position in the list.
 * Optical drives are read through the Linux CD-ROM ioctls on their device node. Virtual drives
 * keep their tray state in virtualDoors_, which MediumFolder consults so that an open virtual tray
 * hides its disc. Capture names and DVD identifiers are read from the file system on each call,
 * not cached.
 */
#include "outside/coreobject/drive_enumerator.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "outside/coreobject/service_text.h"
#include "platform/media/declared_audio_inputs.h"
#include "platform/sys/unique_fd.h"

using plat::E_FAIL;
using plat::HRESULT;
using plat::S_OK;
using plat::VolumeInfo;

namespace {

std::string LetterRoot(char letter) { return std::string{letter, ':', '\\'}; }

// A volume without a mount path falls back to its letter form.
std::string RootText(const VolumeInfo& v) { return v.root.empty() ? LetterRoot(v.letter) : v.root; }

std::string DisplayName(const VolumeInfo& v) {
  // A labelled volume reads e.g. "Backup (E:)"; an unlabelled one shows its root instead.
  return v.label.empty() ? RootText(v) : v.label + " (" + std::string{v.letter, ':'} + ")";
}

// Looks only at the folder itself and its direct children, matching the name case-insensitively;
// an unreadable folder yields no entries through ec rather than throwing, and an empty result
// means no DVD video folder.
std::string FindVideoTs(const std::string& folder) {
  std::error_code ec;
  std::string own = std::filesystem::path(folder).filename().string();
  std::transform(own.begin(), own.end(), own.begin(), [](unsigned char c) { return std::toupper(c); });
  if (own == "VIDEO_TS") return folder;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    if (name == "VIDEO_TS" && entry.is_directory(ec)) return entry.path().string();
  }
  return {};
}

}  // namespace

// Identifies a DVD by its .IFO files alone. The files are sorted by path so directory order cannot
// change the result, then each upper-cased name and its bytes go through a 64-bit FNV-1a hash. A
// folder with no .IFO files gives 0, which GetDiscId treats as no id.
std::uint64_t DvdDiscId(const std::string& videoTs) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(videoTs, ec)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    if (ext == ".IFO" && entry.is_regular_file(ec)) files.push_back(entry.path());
  }
  if (files.empty()) return 0;
  std::sort(files.begin(), files.end());
  std::uint64_t hash = 0xcbf29ce484222325ull;
  auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 0x100000001b3ull;
  };
  for (const auto& file : files) {
    std::string name = file.filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    for (unsigned char c : name) mix(c);
    std::ifstream in(file, std::ios::binary);
    char buffer[4096];
    // The condition also holds for the short final read, so the last partial block of each file is
    // hashed too.
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
      for (std::streamsize i = 0; i < in.gcount(); ++i) mix(static_cast<unsigned char>(buffer[i]));
    }
  }
  return hash;
}

CDriveEnumerator::CDriveEnumerator() { Refresh(); }

// Replaces the snapshot wholesale, so positions handed out earlier by GetDriveRoot or the list
// entries may name other volumes afterwards.
HRESULT CDriveEnumerator::Refresh() {
  volumes_ = plat::GetVolumes();
  return S_OK;
}

const VolumeInfo* CDriveEnumerator::Find(int drive) const {
  // Drive numbers outside the 26 letters find nothing; inside, e.g. 2 looks for C.
  if (drive < 0 || drive > 25) return nullptr;
  const char letter = static_cast<char>('A' + drive);
  for (const auto& v : volumes_) {
    if (v.letter == letter) return &v;
  }
  return nullptr;
}

HRESULT CDriveEnumerator::GetDriveCount(int* count) {
  if (!count) return E_FAIL;
  *count = static_cast<int>(volumes_.size());
  return S_OK;
}

HRESULT CDriveEnumerator::GetDriveLabel(int drive, char** buffer) {
  const VolumeInfo* v = Find(drive);
  return v ? CopyServiceText(v->label, buffer) : E_FAIL;
}

HRESULT CDriveEnumerator::GetDriveNumber(const char* root, int* drive) {
  if (!root || !drive) return E_FAIL;
  const std::string text = root;
  for (const auto& v : volumes_) {
    // Accepts the root in any of its forms, e.g. "E:\", "E:" or the mount path, and returns the
    // letter's number, so "E:" gives 4.
    if (text == RootText(v) || text == LetterRoot(v.letter) || text == std::string{v.letter, ':'} ||
        (!v.root.empty() && text == v.root)) {
      *drive = v.letter - 'A';
      return S_OK;
    }
  }
  return E_FAIL;
}

HRESULT CDriveEnumerator::GetDriveRoot(int index, char** buffer) {
  // Unlike the drive-number methods, index is a position in the snapshot.
  if (index < 0 || index >= static_cast<int>(volumes_.size())) return E_FAIL;
  return CopyServiceText(RootText(volumes_[index]), buffer);
}

HRESULT CDriveEnumerator::GetDriveMountPath(int drive, char** buffer) {
  const VolumeInfo* v = Find(drive);
  // Only mounted volumes have a mount path; the others fail.
  return v && !v->root.empty() ? CopyServiceText(v->root, buffer) : E_FAIL;
}

HRESULT CDriveEnumerator::GetDriveKind(int drive, int* kind) {
  if (!kind) return E_FAIL;
  const VolumeInfo* v = Find(drive);
  if (!v) {
    *kind = DRIVE_KIND_NONE;
    return E_FAIL;
  }
  switch (v->type) {
    case plat::DRIVE_CDROM: *kind = DRIVE_KIND_OPTICAL; break;
    case plat::DRIVE_REMOVABLE: *kind = DRIVE_KIND_REMOVABLE; break;
    // Anything else counts as fixed unless it is virtual, in which case it is reported as a
    // folder.
    default: *kind = v->isVirtual ? DRIVE_KIND_FOLDER : DRIVE_KIND_FIXED; break;
  }
  return S_OK;
}

HRESULT CDriveEnumerator::GetDoorState(int drive, int* state) {
  const VolumeInfo* v = Find(drive);
  if (!state || !v || v->type != plat::DRIVE_CDROM) return E_FAIL;
  // Virtual drives have no device node: their tray state lives only in virtualDoors_, and asking
  // before any MoveDoor adds a value-initialised entry for the letter.
  if (v->isVirtual) {
    *state = virtualDoors_[v->letter];
    return S_OK;
  }
  const plat::UniqueFd device = plat::OpenDeviceNode(v->device);
  if (device.get() < 0) return E_FAIL;
  // Every status other than tray-open, including no disc and not ready, reads as closed.
  const int status = ::ioctl(device.get(), CDROM_DRIVE_STATUS, CDSL_CURRENT);
  if (status < 0) return E_FAIL;
  *state = status == CDS_TRAY_OPEN ? kDoorOpen : kDoorClosed;
  return S_OK;
}

HRESULT CDriveEnumerator::MoveDoor(int drive, int move) {
  const VolumeInfo* v = Find(drive);
  if (!v || v->type != plat::DRIVE_CDROM || (move != kDoorMoveOpen && move != kDoorMoveClose)) return E_FAIL;
  if (v->isVirtual) {
    // Only the recorded state changes; GetDoorState and MediumFolder read it back.
    virtualDoors_[v->letter] = move == kDoorMoveOpen ? kDoorOpen : kDoorClosed;
    return S_OK;
  }
  const plat::UniqueFd device = plat::OpenDeviceNode(v->device);
  if (device.get() < 0) return E_FAIL;
  const int result = ::ioctl(device.get(), move == kDoorMoveOpen ? CDROMEJECT : CDROMCLOSETRAY, 0);
  return result < 0 ? E_FAIL : S_OK;
}

// The lists the system keeps beside its list of all drives (which gives
// the optical drives) and its list of removable drives: list 3 the hard
// disks, list 4 the network drives, list 5 the other devices (RAM disks).
// So each drive is in one of them by its type, and no optical or removable
// drive is in any. Each entry gives the name shown, then the root: the
// system keeps the second first, so its entries read root, then name.
HRESULT CDriveEnumerator::ListEntry(int list, int index, char** first, char** second) {
  if (index < 0) return E_FAIL;
  int seen = 0;
  for (const auto& v : volumes_) {
    const bool member = (list == 3 && v.type == plat::DRIVE_FIXED) || (list == 4 && v.type == plat::DRIVE_REMOTE) ||
                        (list == 5 && v.type == plat::DRIVE_RAMDISK);
    if (!member) continue;
    // index counts list members only, e.g. index 1 of list 3 is the second fixed drive in snapshot
    // order.
    if (seen++ == index) {
      // Both outputs are filled, but only the root copy's result is returned.
      CopyServiceText(DisplayName(v), first);
      return CopyServiceText(RootText(v), second);
    }
  }
  return E_FAIL;
}

HRESULT CDriveEnumerator::GetList3Entry(int index, char** first, char** second) {
  return ListEntry(3, index, first, second);
}
HRESULT CDriveEnumerator::GetList4Entry(int index, char** first, char** second) {
  return ListEntry(4, index, first, second);
}
HRESULT CDriveEnumerator::GetList5Entry(int index, char** first, char** second) {
  return ListEntry(5, index, first, second);
}

HRESULT CDriveEnumerator::GetDriveDevice(int drive, char** buffer) {
  const VolumeInfo* v = Find(drive);
  return v && !v->device.empty() ? CopyServiceText(v->device, buffer) : E_FAIL;
}

HRESULT CDriveEnumerator::IsDriveReady(int drive, int* ready) {
  const VolumeInfo* v = Find(drive);
  if (!v || !ready) return E_FAIL;
  *ready = (!v->root.empty() || !v->image.empty()) ? 1 : 0;
  return S_OK;
}

HRESULT CDriveEnumerator::GetFreeSpace(int drive, std::uint64_t* bytes) {
  const VolumeInfo* v = Find(drive);
  if (!v || v->root.empty() || !bytes) return E_FAIL;
  plat::ULONGLONG available = 0;
  // Asks only for the bytes available to the caller, leaving the total and free-total outputs
  // null.
  if (!plat::GetDiskFreeSpaceExA(v->root.c_str(), &available, nullptr, nullptr)) return E_FAIL;
  *bytes = available;
  return S_OK;
}

HRESULT CDriveEnumerator::GetTotalSpace(int drive, std::uint64_t* bytes) {
  const VolumeInfo* v = Find(drive);
  if (!v || v->root.empty() || !bytes) return E_FAIL;
  plat::ULONGLONG total = 0;
  // Same call, but only the total size is requested.
  if (!plat::GetDiskFreeSpaceExA(v->root.c_str(), nullptr, &total, nullptr)) return E_FAIL;
  *bytes = total;
  return S_OK;
}

namespace {

// The ALSA cards that can capture, by the name the capture devices carry
// ("alsa.card_name"): "<n> [id ]: driver - name" lines of the card list,
// kept when the card has a capture device. Read from the files rather than
// through a device monitor, which starts sound-server clients.
std::vector<std::string> CaptureCards(const std::string& root = "/proc/asound") {
  std::vector<std::string> names;
  std::ifstream cards(root + "/cards");
  std::string line;
  while (std::getline(cards, line)) {
    int number = -1;
    // Lines that do not open with a card number and a bracket, such as a card's description lines,
    // are skipped.
    if (std::sscanf(line.c_str(), "%d [", &number) != 1 || number < 0) continue;
    const std::size_t dash = line.find(" - ");
    if (dash == std::string::npos) continue;
    bool capture = false;
    std::error_code ec;
    const std::string card = root + "/card" + std::to_string(number);
    for (std::filesystem::directory_iterator it(card, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      // A capture PCM device's entry ends in 'c', e.g. pcm0c, so one such entry marks the whole
      // card.
      if (name.rfind("pcm", 0) == 0 && name.back() == 'c') capture = true;
    }
    // Keeps the text after " - ", the card's name part of the line.
    if (capture) names.push_back(line.substr(dash + 3));
  }
  return names;
}

}  // namespace

// The name of the index-th audio input a recording can read from, as the
// rippers' FindCaptureFilter matches it: the declared virtual inputs and the
// virtual radio first, then the sound cards that capture.
HRESULT CDriveEnumerator::GetCaptureDeviceName(int index, char** buffer) {
  if (index < 0) return E_FAIL;
  // Built afresh on each call, so an index only means something against the list as it stands at
  // that moment.
  std::vector<std::string> names = plat::media::VirtualAudioInputNames();
  for (std::string& card : CaptureCards()) names.push_back(std::move(card));
  if (index >= static_cast<int>(names.size())) return E_FAIL;
  return CopyServiceText(names[index], buffer);
}

HRESULT CDriveEnumerator::GetDriveMask(plat::DWORD* mask) {
  if (!mask) return E_FAIL;
  *mask = 0;
  // One bit per letter, bit 0 for A: drives C and D give binary 1100, i.e. 12.
  for (const auto& v : volumes_) *mask |= 1u << (v.letter - 'A');
  return S_OK;
}

HRESULT CDriveEnumerator::SetPhotoNotifySink(IPhotoNotifySink* sink) {
  photoSink_ = sink;
  return S_OK;
}

HRESULT CDriveEnumerator::ReleasePhotoNotifySink() {
  photoSink_ = nullptr;
  return S_OK;
}

HRESULT CDriveEnumerator::GetVolumeSerial(int drive, plat::DWORD* serial) {
  const VolumeInfo* v = Find(drive);
  if (!v || !serial) return E_FAIL;
  plat::DWORD hash = 2166136261u;
  // A 32-bit FNV-1a hash of label and mount path rather than a hardware serial, so it changes when
  // either changes and is equal for two volumes sharing both.
  for (unsigned char c : v->label + v->root) hash = (hash ^ c) * 16777619u;
  *serial = hash;
  return S_OK;
}

// Empty means no readable disc: an open virtual tray, or a drive that is not mounted.
std::string CDriveEnumerator::MediumFolder(const VolumeInfo& v) const {
  if (v.type == plat::DRIVE_CDROM && v.isVirtual && virtualDoors_.count(v.letter) &&
      virtualDoors_.at(v.letter) == kDoorOpen) {
    return {};  // an open tray holds no disc
  }
  return v.root;
}

HRESULT CDriveEnumerator::GetDiscKind(int drive, int* kind) {
  const VolumeInfo* v = Find(drive);
  if (!v || !kind) return E_FAIL;
  *kind = DISC_NONE;
  // Non-optical drives succeed with DISC_NONE.
  if (v->type != plat::DRIVE_CDROM) return S_OK;
  const std::string folder = MediumFolder(*v);
  // A mounted disc is classified by its files alone: a VIDEO_TS folder makes it a video DVD,
  // anything else data.
  if (!folder.empty()) {
    *kind = FindVideoTs(folder).empty() ? DISC_DATA : DISC_VIDEO_DVD;
    return S_OK;
  }
  if (!v->image.empty()) {
    *kind = DISC_DATA;
    return S_OK;
  }
  // Virtual drives, drives without a device node and devices that cannot be opened all stop at
  // DISC_NONE with success.
  if (v->isVirtual || v->device.empty()) return S_OK;
  const plat::UniqueFd device = plat::OpenDeviceNode(v->device);
  if (device.get() < 0) return S_OK;
  const int status = ::ioctl(device.get(), CDROM_DISC_STATUS, 0);
  // Audio and mixed discs both count as audio CDs; any other status, such as no disc, leaves
  // DISC_NONE.
  if (status == CDS_AUDIO || status == CDS_MIXED) *kind = DISC_AUDIO_CD;
  else if (status == CDS_DATA_1 || status == CDS_DATA_2 || status == CDS_XA_2_1 || status == CDS_XA_2_2) *kind = DISC_DATA;
  return S_OK;
}

HRESULT CDriveEnumerator::GetDiscId(int drive, std::uint64_t* id) {
  const VolumeInfo* v = Find(drive);
  if (!v || !id) return E_FAIL;
  const std::string folder = MediumFolder(*v);
  // Only mounted discs with a VIDEO_TS folder holding .IFO files get an id; a data disc or an open
  // virtual tray fails.
  if (folder.empty()) return E_FAIL;
  const std::string videoTs = FindVideoTs(folder);
  const std::uint64_t disc = videoTs.empty() ? 0 : DvdDiscId(videoTs);
  if (!disc) return E_FAIL;
  *id = disc;
  return S_OK;
}
