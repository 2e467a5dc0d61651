// SYSTEMTIME: a calendar date and time of day in eight 16-bit fields, the
// form in which schedules keep their dates. Day of week counts from 0 for
// Sunday.
#pragma once

#include <ctime>
#include <optional>

#include "platform/core/types.h"

namespace plat {

struct SYSTEMTIME {
  WORD wYear = 0;
  WORD wMonth = 0;
  WORD wDayOfWeek = 0;
  WORD wDay = 0;
  WORD wHour = 0;
  WORD wMinute = 0;
  WORD wSecond = 0;
  WORD wMilliseconds = 0;
  friend bool operator==(const SYSTEMTIME&, const SYSTEMTIME&) = default;
};

// The local date and time at `at` (no milliseconds); a leap second reads as
// the last ordinary second of its minute. Empty when `at` has no local form.
inline std::optional<SYSTEMTIME> LocalSystemTime(std::time_t at) {
  std::tm tm{};
  if (!::localtime_r(&at, &tm)) return std::nullopt;
  SYSTEMTIME t;
  t.wYear = static_cast<WORD>(tm.tm_year + 1900);
  t.wMonth = static_cast<WORD>(tm.tm_mon + 1);
  t.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  t.wDay = static_cast<WORD>(tm.tm_mday);
  t.wHour = static_cast<WORD>(tm.tm_hour);
  t.wMinute = static_cast<WORD>(tm.tm_min);
  t.wSecond = static_cast<WORD>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
  return t;
}

// The local time of day at `at`, each part where asked for.
inline void LocalTimeOfDay(std::time_t at, int* hour, int* minute, int* second) {
  std::tm tm{};
  ::localtime_r(&at, &tm);
  if (hour) *hour = tm.tm_hour;
  if (minute) *minute = tm.tm_min;
  if (second) *second = tm.tm_sec;
}

}  // namespace plat
