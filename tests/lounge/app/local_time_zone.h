// A time zone for the lounge program's environment in which its clock reads
// a chosen time of day as it starts. What some pages do depends on the time
// of day: a new schedule starts at the next whole minute or hour, and its
// minute's arrows wrap within the hour, so near an hour's end the same keys
// make a start that has passed. A visit run in such a zone meets no hour's
// end, noon or midnight within the minutes it lasts, whenever it runs.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

namespace app_test {

// "TZ=..." with which the local clock reads `hour`:`minute` now.
inline std::string ZoneWhereTheClockNowReads(int hour, int minute) {
  constexpr long kDay = 24 * 3600;
  const long utc = static_cast<long>(std::time(nullptr) % kDay);
  // A POSIX zone's offset is what is added to local time to give UTC.
  const long offset = utc - (hour * 3600L + minute * 60L);
  const long size = offset < 0 ? -offset : offset;
  char zone[48];
  std::snprintf(zone, sizeof zone, "TZ=VISIT%c%ld:%02ld:%02ld", offset < 0 ? '-' : '+', size / 3600, size / 60 % 60,
                size % 60);
  return zone;
}

}  // namespace app_test
