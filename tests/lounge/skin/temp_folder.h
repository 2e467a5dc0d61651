// A fresh folder below the system's temporary folder, removed with its
// contents when the object goes; and a helper to write files into it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/support/temp_folder.h"

class TempFolder {
 public:
  // `prefix` starts the folder's name.
  explicit TempFolder(const std::string& prefix = "marivel-skin") : folder_(prefix), path_(folder_.path()) {
    if (path_.empty()) throw std::runtime_error("mkdtemp failed");
  }

  const std::filesystem::path& path() const { return path_; }

  // Writes `content` to the relative path, creating folders on the way.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view content) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return file;
  }

 private:
  test_support::TempFolder folder_;
  std::filesystem::path path_;
};
