#include "outside/authoring/work_folder.h"

#include <filesystem>

#include "platform/sys/work_folders.h"

namespace authoring {

JobFolder::JobFolder(const std::string& workFolder) {
  std::error_code ec;
  std::filesystem::create_directories(workFolder, ec);
  // What jobs of killed processes left here goes first: it may hold
  // gigabytes of a video disc.
  plat::RemoveStaleWorkFoldersIn(workFolder);
  const std::filesystem::path path = std::filesystem::path(workFolder) / plat::NewWorkFolderName();
  std::filesystem::remove_all(path, ec);
  if (std::filesystem::create_directory(path, ec)) path_ = path.string();
}

JobFolder::~JobFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::int64_t JobFolder::FreeBytes() const {
  std::error_code ec;
  const auto space = std::filesystem::space(path_, ec);
  return ec ? -1 : static_cast<std::int64_t>(space.available);
}

}  // namespace authoring
