// Media that a script generates for the tests, built on first use.
#pragma once

#include <cstdlib>
#include <string>

namespace test_support {

// Runs `script dir`, which makes the media under `dir` unless they are there
// already (under a lock, so parallel tests build them once); true when the
// media are ready.
inline bool BuildFixtures(const char* script, const char* dir) {
  const std::string command = std::string(script) + " " + dir;
  return std::system(command.c_str()) == 0;
}

}  // namespace test_support
