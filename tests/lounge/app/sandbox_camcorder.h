// The sandbox's camcorder for the visits that capture: it plays the sandbox's
// own copy of the DV components' PAL test tape. The tapes are built once
// (cached by their script's hash); a test using this takes the
// lounge_dv_tapes definitions.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/lounge/app/lounge_program.h"

namespace app_test {

// The PAL tapes: 10 s, and 40 s for visits that must not meet the tape's end.
enum class TestTape { kPal, kPalLong };

// Copies a PAL tape to `tape` and declares the sandbox's camcorder on it;
// a fatal failure when the tapes could not be made.
inline void DeclareCamcorderOnTestTape(const LoungeSandbox& sandbox, const std::string& tape,
                                       TestTape which = TestTape::kPal) {
  static const std::string tapes = MadeFixture(DV_TAPES_SCRIPT, DV_TAPES_DIR);
  ASSERT_FALSE(tapes.empty()) << "the tapes could not be made";
  std::filesystem::copy_file(tapes + (which == TestTape::kPalLong ? "/pal-long.dv" : "/pal.dv"), tape);
  sandbox.DeclareVirtualCamcorder(tape);
}

}  // namespace app_test
