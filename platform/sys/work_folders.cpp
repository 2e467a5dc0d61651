#include "platform/sys/work_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <vector>

#include "platform/sys/atomic_file.h"

namespace plat {
namespace {

constexpr std::string_view kWorkFolderPrefix = "job-";

// Whether a process with this id runs (one that we may not signal runs too).
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// A leftover's writer is gone: not this process, not one that runs.
bool WriterGone(pid_t writer) { return writer != 0 && writer != ::getpid() && !ProcessRuns(writer); }

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An entry of a folder: its name and what the listing says it is.
struct FolderEntry {
  std::string name;
  unsigned char type = DT_UNKNOWN;
};

// The entries of a folder open as `dirFd` (which the listing takes over).
std::vector<FolderEntry> EntriesIn(int dirFd) {
  std::vector<FolderEntry> entries;
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return entries;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..") entries.push_back({std::string(name), entry->d_type});
  }
  ::closedir(dir);
  return entries;
}

int RemoveBelow(int dirFd, dev_t device, int depthLeft) {
  const int listFd = ::dup(dirFd);
  if (listFd < 0) return 0;
  int removed = 0;
  for (const FolderEntry& entry : EntriesIn(listFd)) {
    // A media folder holds many files: only leftovers' names and folders
    // are looked at more closely.
    const pid_t writer = LeftoverWriter(entry.name);
    if (entry.type == DT_REG && writer == 0) continue;
    if (entry.type != DT_REG && entry.type != DT_DIR && entry.type != DT_UNKNOWN) continue;
    struct stat st {};
    if (::fstatat(dirFd, entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode)) {
      if (WriterGone(writer) && ::unlinkat(dirFd, entry.name.c_str(), 0) == 0) ++removed;
      continue;
    }
    // Sub-folders of the same file system only: a mounted disk below is not
    // the program's to clean.
    if (!S_ISDIR(st.st_mode) || depthLeft <= 0 || st.st_dev != device) continue;
    const int sub = ::openat(dirFd, entry.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    removed += RemoveBelow(sub, device, depthLeft - 1);
    ::close(sub);
  }
  return removed;
}

}  // namespace

std::string NewWorkFolderName() {
  static std::atomic<unsigned> counter{0};
  return std::string(kWorkFolderPrefix) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

pid_t WorkFolderOwner(std::string_view name) {
  // "job-<pid>-<n>"
  if (!name.starts_with(kWorkFolderPrefix)) return 0;
  name.remove_prefix(kWorkFolderPrefix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash)) || !AllDigits(name.substr(dash + 1)))
    return 0;
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + dash, pid);
  return ec == std::errc{} && end == name.data() + dash ? pid : 0;
}

int RemoveStaleWorkFoldersIn(const std::string& parent) {
  const int dirFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  int removed = 0;
  for (const FolderEntry& entry : EntriesIn(dirFd)) {
    const std::string& name = entry.name;
    const pid_t folderOwner = WorkFolderOwner(name);
    const pid_t writer = folderOwner ? folderOwner : LeftoverWriter(name);
    if (!WriterGone(writer)) continue;
    std::error_code ec;
    // remove_all does not follow a link: a link by such a name goes alone.
    if (std::filesystem::remove_all(std::filesystem::path(parent) / name, ec) > 0 && !ec) ++removed;
  }
  return removed;
}

int RemoveStaleTemporaryFilesBelow(const std::string& folder, int maxDepth) {
  const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  struct stat st {};
  int removed = 0;
  if (::fstat(dirFd, &st) == 0) removed = RemoveBelow(dirFd, st.st_dev, maxDepth);
  ::close(dirFd);
  return removed;
}

}  // namespace plat
