// A private D-Bus daemon for one test, so services can be faked on a bus of
// the test's own; killed at the end. Address() is empty when dbus-daemon
// could not be started.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "tests/support/output_pipe_spawn.h"

extern char** environ;

namespace test_support {

class PrivateBus {
 public:
  PrivateBus() {
    const SpawnedWithOutput daemon =
        SpawnWithOutputPipe({"dbus-daemon", "--session", "--nofork", "--print-address"}, environ,
                            ProgramLookup::kSearchPath, ChildErrors::kDiscarded);
    pid_ = daemon.pid;
    if (daemon.out < 0) return;
    // The daemon prints its address once it listens; wait a bounded time.
    pollfd p{daemon.out, POLLIN, 0};
    char buffer[512];
    std::size_t used = 0;
    while (pid_ > 0 && address_.empty() && poll(&p, 1, 5000) > 0) {
      const ssize_t n = read(daemon.out, buffer + used, sizeof(buffer) - 1 - used);
      if (n <= 0) break;
      used += static_cast<std::size_t>(n);
      const std::string text(buffer, used);
      if (auto end = text.find('\n'); end != std::string::npos) address_ = text.substr(0, end);
    }
    close(daemon.out);
  }
  ~PrivateBus() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  const std::string& Address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

}  // namespace test_support
