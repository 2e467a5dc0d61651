/*
 * Builds the rows of the music device list, one for each source that MusicSources gives for the
 * configuration and app flags, each with a display name and an icon path. The volume table is read
 * once per call and shared by every drive-name lookup. Lettered drives are named by their volume
 * label, or by a word for the drive kind, followed by the letter. Under vendor 2 the rows that
 * would show the folder, network or hard-disk icon show the music-folder icon instead.
 */
#include "lounge/pages/music/music_device_rows.h"

#include <cctype>

#include "corebridge/core/config.h"
#include "corebridge/core/music_sources.h"
#include "lounge/pages/common/shell_files.h"
#include "lounge/shell/app_services.h"
#include "platform/sys/drive_table.h"

namespace {

constexpr const char* kFolderIcon = "Layout\\Img\\Common\\sub-files.bmp";
constexpr const char* kMusicFolderIcon = "Layout\\Img\\Common\\sub-files-music.bmp";

// A source whose name cannot be found still gets a visible row label.
std::string NameOr(const std::string& name) { return name.empty() ? "???" : name; }

std::string DisplayNameOf(const std::string& path) {
  // An empty path skips the shell lookup and gives an empty name, which NameOr then replaces.
  if (path.empty()) return {};
  std::string name;
  GetShellDisplayName(path, name);
  return name;
}

// The volume whose root the drive lists give: its mount point, or "X:\"
// for a drive whose medium has no folder of its own.
const plat::VolumeInfo* VolumeOf(const std::vector<plat::VolumeInfo>& volumes, const std::string& root) {
  // A lettered root is matched by its letter alone, ignoring case, so "e:\" finds volume 'E'. A
  // lettered root with no matching volume gives nullptr and is never compared by mount point.
  if (root.size() >= 2 && root[1] == ':' && std::isalpha(static_cast<unsigned char>(root[0]))) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(root[0])));
    for (const plat::VolumeInfo& volume : volumes)
      if (volume.letter == letter) return &volume;
    return nullptr;
  }
  for (const plat::VolumeInfo& volume : volumes)
    if (!volume.root.empty() && (volume.root == root || volume.root + "/" == root)) return &volume;
  return nullptr;
}

const char* KindWordKey(plat::UINT type) {
  switch (type) {
    case plat::DRIVE_CDROM: return "MUSIC_DRIVE_DISC";
    case plat::DRIVE_REMOVABLE: return "MUSIC_DRIVE_REMOVABLE";
    case plat::DRIVE_REMOTE: return "MUSIC_DRIVE_NETWORK";
    // Every type not listed here, fixed disks included, gets the hard-disk word.
    default: return "HARDDISK";
  }
}

// A drive as people know it: its label and letter ("SAMPLE_CD (E:)"), or,
// without a label, its kind and letter ("Hard disk (G:)"). A root that is
// no lettered drive keeps the text the drive list gave, else its folder's
// name.
std::string DriveName(const std::vector<plat::VolumeInfo>& volumes, const MusicSource& source) {
  const plat::VolumeInfo* volume = VolumeOf(volumes, source.path);
  // With no matching volume, the label given by the drive list is used, and only when it is empty
  // is the folder's display name used.
  if (!volume) return source.label.empty() ? DisplayNameOf(source.path) : source.label;
  const std::string letter{volume->letter, ':'};
  if (!volume->label.empty()) return volume->label + " (" + letter + ")";
  const std::string kind = UIStringOrEmpty(KindWordKey(volume->type));
  // When the kind word has no text in the string table, the letter alone ("G:") is the name.
  return kind.empty() ? letter : kind + " (" + letter + ")";
}

}  // namespace

std::vector<MusicDeviceRow> MusicDeviceRows(const CConfig& config, int appFlags, int vendorId) {
  const bool musicIcons = vendorId == 2;
  // The icon passed in is kept unless the vendor is 2, in which case the music-folder icon
  // replaces it.
  auto icon = [&](const char* own) { return std::string(musicIcons ? kMusicFolderIcon : own); };
  const std::vector<plat::VolumeInfo> volumes = plat::GetVolumes();
  std::vector<MusicDeviceRow> rows;
  for (const MusicSource& source : MusicSources(config, appFlags)) {
    // Every row starts with the folder icon; only the cases below replace it.
    MusicDeviceRow row{source.kind, source.path, {}, icon(kFolderIcon)};
    switch (source.kind) {
      case MusicSource::DefaultFolder: row.name = NameOr(DisplayNameOf(source.path)); break;
      case MusicSource::MediaLibrary: row.name = NameOr(UIStringOrEmpty("MUSIC_MEDIA_LIBRARY")); break;
      case MusicSource::Network:
        row.name = NameOr(DriveName(volumes, source));
        row.icon = icon("Layout\\Img\\Common\\remote_drive.bmp");
        break;
      case MusicSource::AudioCd:
        row.name = NameOr(DriveName(volumes, source));
        // The audio CD icon is set directly, so vendor 2 does not change it.
        row.icon = "Layout\\Img\\Common\\sub-cdromaudio.BMP";
        break;
      case MusicSource::Removable:
      // Removable drives and devices keep the folder icon, or the music-folder icon under vendor
      // 2.
      case MusicSource::Device: row.name = NameOr(DriveName(volumes, source)); break;
      case MusicSource::HardDisk:
        row.name = NameOr(DriveName(volumes, source));
        row.icon = icon("Layout\\Img\\Common\\hard_disk.bmp");
        break;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}
