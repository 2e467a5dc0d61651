// A home of a test's own: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and
// MARIVEL_REGISTRY_DIR pointed at sub-folders of a scratch folder, for code
// that keeps its settings and registry there.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace test_support {

// Makes the sub-folders of `dir` and points the variables at them.
inline void UseScratchHome(const std::string& dir) {
  for (const char* sub : {"home", "registry", "config", "data"}) std::filesystem::create_directories(dir + "/" + sub);
  ::setenv("HOME", (dir + "/home").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
  ::setenv("MARIVEL_REGISTRY_DIR", (dir + "/registry").c_str(), 1);
}

}  // namespace test_support
