// A folder laid out like the parts of sysfs the TV device lookups read:
// class devices (v4l/video0, sound/card1, ...) linked to their PCI card.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

namespace plat::tv {

struct ClassDevice {
  const char* node;  // "v4l/video0"
  const char* card;  // its card's folder below devices/pci0
};

// Makes each node below `root` a class device of its card.
inline void AddClassDevices(const std::filesystem::path& root, std::initializer_list<ClassDevice> devices) {
  namespace fs = std::filesystem;
  for (const ClassDevice& d : devices) {
    const fs::path card = root / "devices/pci0" / d.card;
    fs::create_directories(card);
    fs::create_directories(root / d.node);
    fs::create_directory_symlink(card, root / d.node / "device");
  }
}

}  // namespace plat::tv
