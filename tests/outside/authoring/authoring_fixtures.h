// The media the authoring tests burn, made once by their script (which
// keeps them between runs).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace authoring_test {

// The path of fixture `name`; a failed script fails the asking test.
inline std::string Fixture(const std::string& name) {
  static const bool built = [] {
    const std::string command = std::string(AUTHORING_FIXTURE_SCRIPT) + " " + AUTHORING_FIXTURE_DIR;
    return std::system(command.c_str()) == 0;
  }();
  EXPECT_TRUE(built);
  return std::string(AUTHORING_FIXTURE_DIR) + "/" + name;
}

}  // namespace authoring_test
