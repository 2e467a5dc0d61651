// Drives for the fake volume source: a folder mounted as a drive, and a
// virtual optical drive holding a disc image.
#pragma once

#include <string>
#include <utility>

#include "platform/sys/drive_table.h"

namespace test_support {

inline plat::VolumeInfo MountedVolume(char letter, plat::UINT type, std::string root, bool isVirtual = false) {
  plat::VolumeInfo volume;
  volume.letter = letter;
  volume.type = type;
  volume.root = std::move(root);
  volume.isVirtual = isVirtual;
  return volume;
}

// A drive mounted at `root` whose volume is named `label`.
inline plat::VolumeInfo LabelledVolume(char letter, plat::UINT type, std::string root, std::string label) {
  plat::VolumeInfo volume = MountedVolume(letter, type, std::move(root));
  volume.label = std::move(label);
  return volume;
}

inline plat::VolumeInfo VirtualDisc(char letter, std::string image) {
  plat::VolumeInfo disc;
  disc.letter = letter;
  disc.type = plat::DRIVE_CDROM;
  disc.isVirtual = true;
  disc.image = std::move(image);
  return disc;
}

}  // namespace test_support
