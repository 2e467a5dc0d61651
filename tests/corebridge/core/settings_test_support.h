// Test support for the settings code: a temporary folder that holds its own
// home, XDG folders and registry hives for the lifetime of the object, a
// clock fixed at a chosen time, file helpers and golden-file comparison.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/local_time.h"
#include "tests/support/temp_environment.h"

#include "corebridge/core/local_clock.h"

namespace settings_test {

using test_support::ReadFile;
using test_support::WriteFile;

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// A temporary home, XDG folders and registry hives for one test.
class TempEnvironment : public test_support::TempEnvironment {
 public:
  TempEnvironment() : test_support::TempEnvironment("settings") {}
};

class FixedClock final : public ILocalClock {
 public:
  explicit FixedClock(plat::SYSTEMTIME now) : now_(now) {}
  plat::SYSTEMTIME Now() const override { return now_; }
  void Set(plat::SYSTEMTIME now) { now_ = now; }

 private:
  plat::SYSTEMTIME now_;
};

using test_support::At;

// Compares a file with golden/<name> beside these tests. With
// MARIVEL_UPDATE_GOLDEN set the golden file is rewritten instead.
inline void ExpectMatchesGolden(const std::string& actualPath, const std::string& name) {
  const std::string golden = std::string(SETTINGS_GOLDEN_DIR) + "/" + name;
  const std::string actual = ReadFile(actualPath);
  if (::getenv("MARIVEL_UPDATE_GOLDEN")) {
    WriteFile(golden, actual);
    return;
  }
  ASSERT_TRUE(Exists(golden)) << golden;
  EXPECT_EQ(actual, ReadFile(golden)) << "differs from " << golden;
}

}  // namespace settings_test
