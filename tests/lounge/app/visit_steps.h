// A visit's steps as the lounge program's script, and the run of it in a
// sandbox: "shot NAME" and "check NAME" lines become pictures the test gets
// back by name.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/lounge/app/lounge_sandbox.h"
#include "tests/lounge/app/screen_checks.h"
#include "tests/lounge/app/visit_layout.h"

namespace app_test {

// A visit's steps made into the program's script: "shot NAME" takes a
// picture as the screen is, "check NAME" holds the program until its picture
// shows what the test awaits; both pictures land as <dir>/<tag>-NAME.png.
struct VisitScript {
  std::string text;
  std::vector<std::string> shots;             // the shots' names, in order
  std::map<std::string, std::string> checks;  // a check's file -> its name
  std::string dir, tag;

  std::string File(const std::string& name) const { return dir + "/" + tag + "-" + name + ".png"; }
};

inline VisitScript MakeVisitScript(const std::string& steps, const std::string& dir, const std::string& tag) {
  VisitScript script;
  script.dir = dir;
  script.tag = tag;
  std::istringstream lines(steps);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("shot ", 0) == 0) {
      script.shots.push_back(line.substr(5));
      line = "shot " + script.File(script.shots.back());
    } else if (line.rfind("check ", 0) == 0) {
      const std::string name = line.substr(6);
      script.checks[script.File(name)] = name;
      line = "check " + script.File(name);
    }
    script.text += line + "\n";
  }
  return script;
}

// Reads the pictures of `script`'s shots into `shots` by name (those that
// were taken); MARIVEL_KEEP_SHOTS names a folder to keep copies in.
inline void ReadVisitShots(const VisitScript& script, std::map<std::string, plat::Surface>& shots) {
  for (const std::string& name : script.shots) {
    const std::string file = script.File(name);
    if (const char* keep = std::getenv("MARIVEL_KEEP_SHOTS")) {
      std::error_code ec;
      std::filesystem::copy_file(file, std::string(keep) + "/" + script.tag + "-" + name + ".png",
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
    if (auto picture = LoungeSandbox::ReadPng(file)) shots[name] = std::move(*picture);
  }
}

// How a visit runs: the program's screen, its extra environment and
// arguments, and the conditions its checks wait for (by name).
struct VisitRun {
  int width = kVisitScreenW;
  int height = kVisitScreenH;
  std::vector<std::string> extraEnv;
  std::vector<std::string> extraArgs;
  std::map<std::string, ScreenReady> ready;
  std::map<std::string, int> boundsMs;  // checks that may wait longer than kCheckBoundMs
  std::string scriptName;  // the script's file without ".txt" (none: the tag)
};

// Starts the program in `sandbox` on the script.
inline ChildProcess StartVisit(const LoungeSandbox& sandbox, const VisitScript& script, const VisitRun& run = {}) {
  const std::string file = (run.scriptName.empty() ? script.tag : run.scriptName) + ".txt";
  std::vector<std::string> args = {"--headless=" + std::to_string(run.width) + "x" + std::to_string(run.height),
                                   "--script", sandbox.WriteScript(script.text, file)};
  args.insert(args.end(), run.extraArgs.begin(), run.extraArgs.end());
  return sandbox.Lounge(args, run.extraEnv);
}

// Runs the program on `script` to its end, answering the checks; every
// picture lands in `shots` by name. Returns the exit status.
inline int RunVisitScript(const LoungeSandbox& sandbox, const VisitScript& script,
                          std::map<std::string, plat::Surface>& shots, const VisitRun& run = {}) {
  ChildProcess lounge = StartVisit(sandbox, script, run);
  const int status = DriveChecks(lounge, script.checks, run.ready, shots, run.boundsMs);
  ReadVisitShots(script, shots);
  return status;
}

// The same for `steps`, whose pictures are named <tag>-NAME.png.
inline int RunVisitSteps(const LoungeSandbox& sandbox, const std::string& steps, const std::string& tag,
                         std::map<std::string, plat::Surface>& shots, const VisitRun& run = {}) {
  return RunVisitScript(sandbox, MakeVisitScript(steps, sandbox.dir(), tag), shots, run);
}

// Writes the program's Config.xml in `sandbox`: the defaults, with each of
// `values` (a key and its value, in order) in place of the default's value.
// False when the defaults hold no such key.
inline bool WriteVisitConfig(const LoungeSandbox& sandbox,
                             const std::vector<std::pair<std::string, std::string>>& values) {
  std::ifstream defaults(std::string(MARIVEL_TEST_SOURCE_DIR) + "/tests/corebridge/core/golden/config_defaults.xml");
  std::stringstream text;
  text << defaults.rdbuf();
  std::string config = text.str();
  for (const auto& [key, value] : values) {
    const std::string from = "<" + key + " value=\"";
    const auto at = config.find(from);
    if (at == std::string::npos) return false;
    const auto end = config.find('"', at + from.size());
    config.replace(at + from.size(), end - at - from.size(), value);
  }
  std::filesystem::create_directories(sandbox.dir() + "/data/Marivel");
  std::ofstream(sandbox.ConfigFile()) << config;
  return true;
}

}  // namespace app_test
