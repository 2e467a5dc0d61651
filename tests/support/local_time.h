// A local time built from its parts, for tests that schedule or show dates.
#pragma once

#include "platform/core/system_time.h"

namespace test_support {

// The time at the minute given; seconds, milliseconds and the day of the
// week are 0.
inline plat::SYSTEMTIME At(int year, int month, int day, int hour, int minute) {
  plat::SYSTEMTIME t{};
  t.wYear = static_cast<plat::WORD>(year);
  t.wMonth = static_cast<plat::WORD>(month);
  t.wDay = static_cast<plat::WORD>(day);
  t.wHour = static_cast<plat::WORD>(hour);
  t.wMinute = static_cast<plat::WORD>(minute);
  return t;
}

}  // namespace test_support
