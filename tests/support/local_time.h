// A local time built from its parts, for tests that schedule or show dates.
#pragma once

#include "platform/core/system_time.h"

namespace test_support {

// The time at the second given; milliseconds and the day of the week are 0,
// as nothing reads them.
inline plat::SYSTEMTIME At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  plat::SYSTEMTIME t{};
  t.wYear = static_cast<plat::WORD>(year);
  t.wMonth = static_cast<plat::WORD>(month);
  t.wDay = static_cast<plat::WORD>(day);
  t.wHour = static_cast<plat::WORD>(hour);
  t.wMinute = static_cast<plat::WORD>(minute);
  t.wSecond = static_cast<plat::WORD>(second);
  return t;
}

}  // namespace test_support
