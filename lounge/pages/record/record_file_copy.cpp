#include "lounge/pages/record/record_file_copy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/sys/atomic_file.h"

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // The result of close(2); 0 when already closed.
  int Close() {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

FileCopyOutcome Failed(int error) { return FileCopyOutcome{FileCopyResult::kFailed, error}; }

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The name the partial file is made from: the target's, cut short enough
// that the partial name's additions still fit in a file name.
std::string PartialStem(const std::string& target) {
  constexpr std::size_t kLongestStem = 200;
  const std::size_t slash = target.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (target.size() - nameStart <= kLongestStem) return target;
  return target.substr(0, nameStart + kLongestStem);
}

// Gives the finished partial file its final name, never over a file that
// took that name meanwhile. 0 or the errno.
int PublishUnderFinalName(const std::string& partial, const std::string& target) {
  if (::renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the no-replace rename: a hard link refuses an
  // existing name as well.
  if (::link(partial.c_str(), target.c_str()) == 0) {
    ::unlink(partial.c_str());
    return 0;
  }
  if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  // Neither (FAT): the name is checked just before the rename.
  if (Exists(target)) return EEXIST;
  return ::rename(partial.c_str(), target.c_str()) == 0 ? 0 : errno;
}

}  // namespace

FileCopyOutcome CopyFileWithProgress(const std::string& source, const std::string& target,
                                     const FileCopyProgress& progress, const std::atomic<int>& cancel) {
  if (cancel.load()) return FileCopyOutcome{FileCopyResult::kCancelled, 0};
  FileDescriptor in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!in.valid()) return Failed(errno);
  struct stat info {};
  if (::fstat(in.get(), &info) != 0) return Failed(errno);
  if (!S_ISREG(info.st_mode)) return Failed(EINVAL);

  // Nothing the user has is overwritten: an existing target (a link
  // included) fails the copy before anything is written.
  if (Exists(target)) return Failed(EEXIST);
  // The data goes to a partial name beside the target and takes the final
  // name only once it is complete: a killed copy leaves no torn file under
  // the final name, only a partial one that the next start removes.
  const std::string partial = plat::PartialFileName(PartialStem(target));
  FileDescriptor out(::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!out.valid()) return Failed(errno);

  // From here on the partial file is ours: every way out but success
  // removes it.
  auto discard = [&](FileCopyOutcome outcome) {
    out.Close();
    ::unlink(partial.c_str());
    return outcome;
  };

  const std::uint64_t total = static_cast<std::uint64_t>(info.st_size);
  std::uint64_t copied = 0;
  if (progress) progress(total, copied);
  std::vector<char> buffer(kFileCopyChunkBytes);
  for (;;) {
    if (cancel.load()) return discard(FileCopyOutcome{FileCopyResult::kCancelled, 0});
    const ssize_t n = ReadSome(in.get(), buffer.data(), buffer.size());
    if (n < 0) return discard(Failed(errno));
    if (n == 0) break;
    if (!WriteAll(out.get(), buffer.data(), static_cast<std::size_t>(n))) return discard(Failed(errno));
    copied += static_cast<std::uint64_t>(n);
    if (progress) progress(total, copied);
  }
  if (cancel.load()) return discard(FileCopyOutcome{FileCopyResult::kCancelled, 0});

  const struct timespec times[2] = {info.st_atim, info.st_mtim};
  ::futimens(out.get(), times);  // a file system without times still gets the data
  // On the disk before it takes its name, so that a crash never leaves an
  // empty file under the final name either.
  if (::fsync(out.get()) != 0 && errno != EINVAL) return discard(Failed(errno));
  if (out.Close() != 0) {
    const int error = errno;
    ::unlink(partial.c_str());
    return Failed(error);
  }
  if (const int error = PublishUnderFinalName(partial, target); error != 0) {
    ::unlink(partial.c_str());
    return Failed(error);
  }
  return FileCopyOutcome{FileCopyResult::kCopied, 0};
}

std::int32_t SizeInKiB(std::uint64_t bytes) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes >> 10));
}

bool PassesExtensionFilter(const std::string& fileName, const std::string& filter) {
  if (filter.empty()) return true;
  const std::size_t dot = fileName.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return filter.find("|" + extension + "|") != std::string::npos;
}
