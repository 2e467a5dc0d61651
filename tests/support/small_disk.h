// A disk of its own for a test, so that a full or read-only disk is met for
// real: a small tmpfs mounted on a folder. The mount lives in a mount
// namespace private to the test's thread (and the processes and threads it
// starts afterwards), so nothing outside the test sees it, and it goes when
// the test process ends at the latest. Mounting needs the super-user's
// rights; without them Mount says false and the test skips that case.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cstddef>
#include <string>

namespace test_support {

class SmallDisk {
 public:
  SmallDisk() = default;
  ~SmallDisk() { Unmount(); }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Mounts an empty disk of `bytes` (rounded up to whole pages) on the
  // existing folder `folder`. False when mounting is not allowed here.
  bool Mount(const std::string& folder, std::size_t bytes) {
    if (!PrivateNamespace()) return false;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount("marivel-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) return false;
    folder_ = folder;
    return true;
  }

  // From now on every write to the disk fails as on a read-only disk.
  bool MakeReadOnly() {
    return !folder_.empty() &&
           ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
  }

  void Unmount() {
    if (!folder_.empty()) ::umount2(folder_.c_str(), MNT_DETACH);
    folder_.clear();
  }

 private:
  // Once per thread: a mount namespace of its own whose mounts do not
  // propagate back to the machine's.
  static bool PrivateNamespace() {
    thread_local const bool made =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return made;
  }

  std::string folder_;
};

}  // namespace test_support
