// The test DVD, made once by its script (and cached by the script's hash).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/built_fixtures.h"

namespace tovelax_test {

// A title of the disc, in whole seconds: its length and where its second
// (last) chapter starts. video.mpg beside the disc is title 1's clip.
struct DiscTitle {
  int seconds;
  int secondChapterAt;
};

// The disc's titles as make_test_dvd.sh makes them (keep the two in step).
// Title 1 is short, for tests that play it to its end; title 2 lasts long
// enough that a test stepping through it never sees it end, however busy
// the machine.
inline constexpr DiscTitle kTitle1{6, 3};
inline constexpr DiscTitle kTitle2{40, 10};

// The folder holding the test DVD; empty when the script failed.
inline const std::filesystem::path& FixtureDir() {
  static const std::filesystem::path dir = test_support::BuildFixtures(TOVELAX_FIXTURE_SCRIPT, TOVELAX_FIXTURE_DIR)
                                               ? std::filesystem::path(TOVELAX_FIXTURE_DIR)
                                               : std::filesystem::path();
  return dir;
}

}  // namespace tovelax_test
