// The test DVD, made once by its script (and cached by the script's hash).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/built_fixtures.h"

namespace tovelax_test {

// The folder holding the test DVD; empty when the script failed.
inline const std::filesystem::path& FixtureDir() {
  static const std::filesystem::path dir = test_support::BuildFixtures(TOVELAX_FIXTURE_SCRIPT, TOVELAX_FIXTURE_DIR)
                                               ? std::filesystem::path(TOVELAX_FIXTURE_DIR)
                                               : std::filesystem::path();
  return dir;
}

}  // namespace tovelax_test
