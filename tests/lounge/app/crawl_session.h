// A lounge program driven one turn at a time by what it says its screen
// shows: its script is a single describe step, and each answer (FILE.ok)
// holds the next steps and the next describe. A turn costs a few
// milliseconds, so a driver can afford one for every key.
#pragma once

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/lounge/app/described_screen.h"
#include "tests/lounge/app/lounge_sandbox.h"

namespace app_test {

class CrawlSession {
 public:
  // Starts the program in `sandbox` on a `width` x `height` headless screen
  // with `extraEnv`; Started() tells whether its first description came.
  CrawlSession(const LoungeSandbox& sandbox, int width, int height, const std::vector<std::string>& extraEnv = {})
      : dir_(FreshDir(sandbox.dir() + "/crawl")),
        child_(sandbox.Lounge({"--headless=" + std::to_string(width) + "x" + std::to_string(height), "--script",
                               WriteFirstScript(sandbox, dir_)},
                              extraEnv)) {
    started_ = Read(kStartMs);
  }
  ~CrawlSession() {
    // A close for a program still holding; it is killed anyway if it hangs.
    if (child_.Running()) Answer("close\n");
  }
  CrawlSession(const CrawlSession&) = delete;
  CrawlSession& operator=(const CrawlSession&) = delete;

  bool Started() const { return started_; }
  // Whether the program is still there (it may have crashed).
  bool Alive() { return child_.Running(); }
  const DescribedScreen& Now() const { return now_; }
  int Turns() const { return turn_; }
  // Time spent waiting out bounds: what the dead presses cost.
  int WaitedOutMs() const { return waitedOutMs_; }

  // Runs `steps` (script lines), then reads the screen they left; false
  // when no description came (the program ended or hung).
  bool Do(const std::vector<std::string>& steps) {
    std::string text;
    for (const std::string& s : steps) text += s + "\n";
    ++turn_;
    text += "describe " + File(turn_) + "\n";
    Answer(text, turn_ - 1);
    const bool read = Read(kStartMs);
    // MARIVEL_CRAWL_TRACE shows each turn: the steps and where they led.
    if (std::getenv("MARIVEL_CRAWL_TRACE"))
      std::fprintf(stderr, "crawl %d: %s-> %s %s %d %s\n", turn_, Line(steps).c_str(), now_.active.layout.c_str(),
                   now_.active.focus.kind.c_str(), now_.active.focus.index, now_.active.focus.name.c_str());
    return read;
  }
  bool Key(const std::string& key) { return Do({"key " + key}); }
  bool Click(int x, int y) { return Do({"click " + std::to_string(x) + " " + std::to_string(y)}); }

  // Reads the screen again until `ready` holds of it or `boundMs` passed;
  // whether it held. The screen as last read stays in Now().
  bool Await(const std::function<bool(const DescribedScreen&)>& ready, int boundMs) {
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::milliseconds(boundMs);
    while (!ready(now_)) {
      if (std::chrono::steady_clock::now() >= deadline) {
        waitedOutMs_ += static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
        return false;
      }
      std::error_code ec;
      std::filesystem::remove(File(turn_), ec);
      if (!Read(kStartMs)) return false;
    }
    return true;
  }

  // Asks the program to close and waits for its exit code (-1: it did not
  // end in time).
  int Close() {
    Answer("close\n");
    const int code = child_.Wait(kStartMs);
    return code;
  }

 private:
  // A folder of its own for each run of the program in the sandbox.
  static std::string FreshDir(const std::string& base) {
    for (int n = 0;; ++n) {
      const std::string dir = base + "-" + std::to_string(n);
      if (std::filesystem::create_directories(dir)) return dir;
    }
  }
  static std::string FileIn(const std::string& dir, int turn) {
    return dir + "/screen-" + std::to_string(turn) + ".txt";
  }
  std::string File(int turn) const { return FileIn(dir_, turn); }
  static std::string WriteFirstScript(const LoungeSandbox& sandbox, const std::string& dir) {
    std::filesystem::create_directories(dir);
    return sandbox.WriteScript("describe " + FileIn(dir, 0) + "\n", "crawl.txt");
  }

  // Writes the answer to the describe of `turn` (the current one by
  // default) whole, so the program never reads half of it.
  void Answer(const std::string& steps, int turn = -1) {
    const std::string ok = File(turn < 0 ? turn_ : turn) + ".ok";
    {
      std::ofstream out(ok + ".part");
      out << steps;
    }
    std::error_code ec;
    std::filesystem::rename(ok + ".part", ok, ec);
  }

  static std::string Line(const std::vector<std::string>& steps) {
    std::string line;
    for (const std::string& s : steps) line += s + "; ";
    return line;
  }

  // Waits for the description of this turn and reads it.
  bool Read(int boundMs) {
    const std::string file = File(turn_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    std::error_code ec;
    while (!std::filesystem::exists(file, ec)) {
      if (!child_.Running() || std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    now_ = ReadDescription(text.str());
    now_.turn = turn_;
    return true;
  }

  std::string dir_;
  ChildProcess child_;
  DescribedScreen now_;
  int turn_ = 0;
  int waitedOutMs_ = 0;
  bool started_ = false;
};

}  // namespace app_test
