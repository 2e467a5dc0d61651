// Linked into every test executable. A case that runs far longer than any
// case takes on a loaded machine has hung, and CTest's time limit would kill
// its process without a word: before that, the stacks of all its threads are
// printed (through gdb) and the process ends, so the run's log shows where it
// hung.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

extern char** environ;

namespace {

// With gdb's own time, below the shortest CTest limit of a group (one case:
// 300 s).
constexpr std::chrono::seconds kCaseLimit{240};
constexpr std::chrono::seconds kGdbLimit{45};

void PrintStacks() {
  // gdb attaches from a child process: Yama's restricted mode lets only
  // the process it names trace it.
  ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  const std::string pid = std::to_string(::getpid());
  const char* argv[] = {"gdb", "-p", pid.c_str(), "-batch", "-nx", "-ex", "set pagination off",
                        "-ex", "thread apply all bt", nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, "gdb", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    std::fprintf(stderr, "(gdb is not installed: no stacks)\n");
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + kGdbLimit;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      std::fprintf(stderr, "(gdb took too long: the stacks are cut short)\n");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// Watches the running case from a thread of its own. Made once and never
// destroyed: a child that a case forks and that ends through exit() holds a
// copy of it whose thread does not exist there, and destroying its
// condition (which that thread waited on) would wait forever.
class Watchdog {
 public:
  static Watchdog& Instance() {
    static Watchdog* const dog = new Watchdog;
    return *dog;
  }

  void Arm(std::string name) {
    {
      std::lock_guard lock(mutex_);
      name_ = std::move(name);
      deadline_ = std::chrono::steady_clock::now() + kCaseLimit;
    }
    changed_.notify_all();
  }
  void Disarm() {
    {
      std::lock_guard lock(mutex_);
      deadline_.reset();
    }
    changed_.notify_all();
  }

 private:
  Watchdog() { std::thread([this] { Watch(); }).detach(); }

  void Watch() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!deadline_) {
        changed_.wait(lock);
        continue;
      }
      const auto deadline = *deadline_;
      if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && deadline_ == deadline) {
        std::fprintf(stderr, "\n%s has run for %lld s: it hangs. The stacks of its threads:\n", name_.c_str(),
                     static_cast<long long>(kCaseLimit.count()));
        std::fflush(stderr);
        PrintStacks();
        std::fprintf(stderr, "%s hung: the process ends here\n", name_.c_str());
        std::fflush(stderr);
        std::_Exit(1);
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  std::string name_;
};

class HangReporter : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& info) override {
    Watchdog::Instance().Arm(std::string(info.test_suite_name()) + "." + info.name());
  }
  void OnTestEnd(const testing::TestInfo&) override { Watchdog::Instance().Disarm(); }
};

// GoogleTest owns its listeners and deletes them at the process's end.
const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new HangReporter);
  return true;
}();

}  // namespace
