/*
 * Finds the virtual camcorders declared in the registry, each backed by a tape file, and watches
 * those files' folders with inotify. A tape's kind comes from its first bytes: 2 for a transport
 * stream, 1 otherwise. TapeWatcher's thread polls the inotify descriptor together with an eventfd.
 * It calls the change callback when a watched tape name is created, deleted, moved or closed after
 * writing. The destructor writes the eventfd so the thread returns before it is joined and the
 * descriptors are closed.
 */
#include "outside/dvdevice/virtual_camcorders.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "outside/dvdevice/tape.h"
#include "platform/registry/declared_devices.h"

namespace dvdev {

using namespace plat;

// Kind 2 needs the 0x47 sync byte at offset 0 and again one 188-byte packet later. A file that
// cannot be opened, or is shorter than 189 bytes, counts as kind 1.
int TapeKind(const std::string& path) {
  const int fd = OpenTapeFile(path);
  if (fd < 0) return 1;
  unsigned char head[189] = {};
  const ssize_t got = pread(fd, head, sizeof head, 0);
  close(fd);
  return got == static_cast<ssize_t>(sizeof head) && head[0] == 0x47 && head[188] == 0x47 ? 2 : 1;
}

std::vector<VirtualCamcorder> ReadVirtualCamcorders(bool presentOnly) {
  std::vector<VirtualCamcorder> out;
  ForEachDeclaredDevice(kVirtualCamcordersKey, [&](const std::string&, const DeclarationKey& key) {
    VirtualCamcorder cam;
    cam.tape = key.Text("Tape").value_or("");
    cam.name = key.Text("Name").value_or("");
    // An entry without a Tape path is skipped. A declared tape whose file is missing is kept as
    // kind 1 unless presentOnly is set.
    if (cam.tape.empty()) return;
    std::error_code ec;
    const bool present = std::filesystem::is_regular_file(cam.tape, ec);
    if (presentOnly && !present) return;
    cam.kind = present ? TapeKind(cam.tape) : 1;
    if (cam.name.empty()) cam.name = cam.kind == 2 ? "Virtual MPEG2 (Marivel)" : "Virtual DV (Marivel)";
    out.push_back(std::move(cam));
  });
  return out;
}

TapeWatcher::TapeWatcher(const std::vector<std::string>& tapes, std::function<void()> changed)
    : changed_(std::move(changed)) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // If either descriptor cannot be made, no watch is added and no thread starts. The destructor
  // then has nothing to join.
  if (fd_ < 0 || stopFd_ < 0) return;
  std::set<std::string> folders;
  for (const auto& tape : tapes) {
    const std::filesystem::path path(tape);
    // Folders go through a set so each is watched once. Names are kept without their folder, so a
    // name matches in any watched folder.
    folders.insert(path.parent_path().string());
    names_.insert(path.filename().string());
  }
  for (const auto& folder : folders) {
    // A bare file name has an empty parent, which means the current directory.
    inotify_add_watch(fd_, folder.empty() ? "." : folder.c_str(),
                      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  thread_ = std::thread([this] { Run(); });
}

TapeWatcher::~TapeWatcher() {
  if (stopFd_ >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(stopFd_, &one, sizeof one);
  }
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) close(fd_);
  if (stopFd_ >= 0) close(stopFd_);
}

void TapeWatcher::Run() {
  for (;;) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    // An infinite timeout, and an interrupted or failed poll is simply retried.
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    // Only changes of a tape's own name are news: a tape's folder may be a
    // busy one (/dev, where files close all the time), and reacting to
    // every change there would rescan without end.
    alignas(inotify_event) char buffer[4096];
    bool any = false;
    // The descriptor is non-blocking, so reading stops once the queue is empty. Each event is its
    // header plus len bytes of name, which sets the step to the next one.
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && names_.count(event->name) > 0) any = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    // The callback runs at most once per wakeup, however many events matched, and it runs on this
    // thread.
    if (any && changed_) changed_();
  }
}

}  // namespace dvdev
