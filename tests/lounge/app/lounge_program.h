// A test fixture that runs the lounge program of this build in a sandbox of
// its own (see lounge_sandbox.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/lounge/app/lounge_sandbox.h"

namespace app_test {

// Runs `script` to fill the fixture folder `folder` (the script keeps what
// it made while it is unchanged): the folder, or empty when it failed.
inline std::string MadeFixture(const std::string& script, const std::string& folder) {
  return std::system((script + " " + folder).c_str()) == 0 ? folder : std::string();
}

class LoungeProgramTest : public ::testing::Test, public LoungeSandbox {
 protected:
  LoungeProgramTest() : LoungeSandbox(LOUNGE_PROGRAM, MARIVEL_TEST_BIN_DIR) {}
  void SetUp() override { ASSERT_TRUE(ok()) << "cannot make the sandbox in " << dir_; }
};

}  // namespace app_test
