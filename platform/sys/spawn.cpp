#include "platform/sys/spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace plat {
namespace {

// Starts argv[0], found on the PATH, with `actions` (may be null); the
// posix_spawnp result. The program keeps its close signals blocked on most
// threads; a child starts with none blocked, as if started from a shell.
int Spawn(const std::vector<std::string>& argv, const posix_spawn_file_actions_t* actions, pid_t* pid) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  const int rc = ::posix_spawnp(pid, args[0], actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return rc;
}

// Starts argv[0], found on the PATH, with standard input empty and the
// output and error going to `outputFd`, as a child that the kernel kills
// when the calling thread (which waits for it) or the whole process dies.
// 0 or the errno of the failed start.
int SpawnTiedToCaller(const std::vector<std::string>& argv, int outputFd, pid_t* pid) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The child reports a failed start through this pipe (closed on exec).
  int startFds[2] = {-1, -1};
  if (::pipe2(startFds, O_CLOEXEC) != 0) return errno;
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(startFds[0]);
    ::close(startFds[1]);
    return error;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here to the exec.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    int error = 0;
    if (::getppid() != parent) ::_exit(127);  // the caller is gone already
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0 || ::dup2(input, 0) < 0 || ::dup2(outputFd, 1) < 0 || ::dup2(outputFd, 2) < 0) {
      error = errno;
    } else {
      ::execvp(args[0], args.data());
      error = errno;
    }
    (void)!::write(startFds[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(startFds[1]);
  int error = 0;
  ssize_t n = 0;
  do {
    n = ::read(startFds[0], &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  ::close(startFds[0]);
  if (n == static_cast<ssize_t>(sizeof error) && error != 0) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return error;
  }
  *pid = child;
  return 0;
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv, std::string* error) {
  if (argv.empty() || argv.front().empty()) {
    if (error) *error = "no program to start";
    return false;
  }
  pid_t pid = 0;
  const int rc = Spawn(argv, nullptr, &pid);
  if (rc != 0) {
    if (error) *error = argv.front() + ": " + std::strerror(rc);
    return false;
  }
  // The child is not waited for by the caller; someone must collect its exit
  // status or it stays behind as a zombie.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

int RunAndWait(const std::vector<std::string>& argv, std::string* output, const std::atomic<bool>* cancel) {
  if (argv.empty() || argv.front().empty()) return -1;
  int pipeFds[2] = {-1, -1};
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  pid_t pid = 0;
  const int rc = SpawnTiedToCaller(argv, pipeFds[1], &pid);
  ::close(pipeFds[1]);
  if (rc != 0) {
    ::close(pipeFds[0]);
    if (output) *output = argv.front() + ": " + std::strerror(rc);
    return -1;
  }
  // Read the child's output until it closes it, looking at the cancel flag
  // between reads so that a cancel ends a long run promptly.
  bool killed = false;
  char buffer[4096];
  for (;;) {
    if (cancel && cancel->load() && !killed) {
      ::kill(pid, SIGKILL);
      killed = true;
    }
    pollfd fd{pipeFds[0], POLLIN, 0};
    const int ready = ::poll(&fd, 1, 100);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Keep the last 64 KiB: enough to tell why a tool failed.
    if (output) {
      output->append(buffer, static_cast<std::size_t>(n));
      if (output->size() > 65536) output->erase(0, output->size() - 65536);
    }
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (killed || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool OpenWithDesktop(const std::string& target, std::string* error) {
  return SpawnDetached({"xdg-open", target}, error);
}

}  // namespace plat
