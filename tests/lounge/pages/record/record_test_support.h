// Shared by the record page and copy worker tests: a temporary folder tree
// with files of chosen sizes, a drive table of chosen volumes, and a capture
// of the debug output.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sys/debug_output.h"
#include "platform/sys/drive_table.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_volumes.h"

namespace record_test {

namespace fs = std::filesystem;

class TempTree {
 public:
  TempTree() {
    if (root_.empty()) throw std::runtime_error("mkdtemp failed");
  }

  const fs::path& root() const { return root_; }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

  // A file of `size` bytes whose content depends on its name and offset.
  std::string File(const std::string& relative, std::size_t size) const {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>((i * 31 + relative.size()) & 0xFF));
    return file.string();
  }
  // A file of `size` bytes that takes no disk space (all holes).
  std::string SparseFile(const std::string& relative, off_t size) const {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::ftruncate(fd, size) != 0) throw std::runtime_error("sparse file");
    ::close(fd);
    return file.string();
  }
  std::string Folder(const std::string& relative) const {
    fs::create_directories(root_ / relative);
    return (root_ / relative).string();
  }

 private:
  test_support::TempFolder folder_{"marivel-record"};
  fs::path root_{folder_.path()};
};

// The whole file in one read (a byte-wise stream read costs seconds on the
// megabytes the copy tests compare, round after round).
inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

// Files below `folder`, as relative paths, sorted.
inline std::vector<std::string> ListTree(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files.push_back(fs::relative(it->path(), folder).string());
  std::sort(files.begin(), files.end());
  return files;
}

// Installs a drive table of the given volumes for the test's length.
class VolumeTable {
 public:
  explicit VolumeTable(std::vector<plat::VolumeInfo> volumes) {
    auto source = std::make_shared<plat::FakeVolumeSource>();
    source->volumes = std::move(volumes);
    plat::SetVolumeSource(source);
  }
  ~VolumeTable() { plat::SetVolumeSource(nullptr); }
  VolumeTable(const VolumeTable&) = delete;
  VolumeTable& operator=(const VolumeTable&) = delete;
};

inline plat::VolumeInfo Volume(char letter, plat::UINT type, const std::string& root, const std::string& label) {
  return test_support::LabelledVolume(letter, type, root, label);
}

// Sets an environment variable for the object's length, then puts the old
// value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Collects the debug output lines (from any thread) for the test's length.
class DebugLog {
 public:
  DebugLog() {
    plat::SetDebugOutputListener([this](const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~DebugLog() { plat::SetDebugOutputListener(nullptr); }
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  int CountContaining(const std::string& text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const std::string& line : lines_) n += line.find(text) != std::string::npos;
    return n;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace record_test
