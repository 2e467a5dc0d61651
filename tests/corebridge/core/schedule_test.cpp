// Recording schedules: occurrence rules at fixed times, conflicts, the list
// operations and the schedule file.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corebridge/core/civil_time.h"
#include "corebridge/core/schedule_list.h"
#include "settings_test_support.h"

namespace {

using plat::SYSTEMTIME;
using settings_test::At;
using settings_test::ExpectMatchesGolden;
using settings_test::FixedClock;
using settings_test::ReadFile;
using settings_test::TempEnvironment;
using settings_test::WriteFile;

// March 2026: the 2nd is a Monday, the 6th a Friday, 7th Saturday, 8th Sunday.
constexpr int kMon = 2, kTue = 3, kWed = 4, kFri = 6, kSat = 7, kSun = 8;

// Starts from a fresh item of `type` and sets the repeat mode, begin date and duration in minutes.
// Most cases below build their items through this helper or Daily, so an item made this way is a
// one-hour radio schedule.
CScheduleItem Schedule(int mode, SYSTEMTIME begin, int minutes = 60, int type = SCHEDULE_RADIO) {
  CScheduleItem item(type);
  item.SetRepeatMode(mode);
  item.SetBeginDate(begin);
  item.SetDuration(minutes);
  return item;
}

// A schedule that repeats at a time of day (its date part is not used).
CScheduleItem Daily(int mode, int hour, int minute, int minutes = 60, int type = SCHEDULE_RADIO) {
  // The 2000-01-01 date only fills the date fields. For the repeating modes, the cases below show
  // that the hour and minute alone place each occurrence.
  return Schedule(mode, At(2000, 1, 1, hour, minute), minutes, type);
}

// Prints the date and time at a fixed width so that a failed EXPECT_EQ shows both values readably.
// The seconds are kept so the strict-bound cases can be told apart. The day of the week and the
// milliseconds are left out, so two times that differ only in those fields compare equal here.
std::string Text(const SYSTEMTIME& t) {
  char s[40];
  std::snprintf(s, sizeof s, "%04d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond);
  return s;
}

// DayOfWeekFromSunday1 numbers Sunday as 1 and Monday as 2. So 2000-02-29 giving 3 makes that leap
// day a Tuesday.
TEST(CivilTime, DaysOfTheWeekAndRoundTrips) {
  EXPECT_EQ(civil_time::DayOfWeekFromSunday1(2026, 3, 2), 2);  // Monday
  EXPECT_EQ(civil_time::DayOfWeekFromSunday1(2026, 3, 8), 1);  // Sunday
  EXPECT_EQ(civil_time::DayOfWeekFromSunday1(2000, 2, 29), 3);
  // Each time must survive ToSeconds followed by FromSeconds unchanged. The list covers the epoch,
  // the last second of a day, a leap day, and the earliest and latest times the conversion
  // accepts.
  for (const SYSTEMTIME t : {At(1970, 1, 1), At(2026, 3, 7, 23, 59, 59), At(2028, 2, 29, 12), At(1601, 1, 1),
                             At(9999, 12, 31, 23, 59, 59)}) {
    const auto seconds = civil_time::ToSeconds(t);
    ASSERT_TRUE(seconds);
    EXPECT_EQ(Text(civil_time::FromSeconds(*seconds)), Text(t));
  }
  // FromSeconds fills wDayOfWeek counting Sunday as 0, one less than DayOfWeekFromSunday1 gives
  // for the same day.
  EXPECT_EQ(civil_time::FromSeconds(*civil_time::ToSeconds(At(2026, 3, 8))).wDayOfWeek, 0);  // file convention
  // ToSeconds returns an empty result, rather than a clamped time, for each of these: an all-zero
  // time, February 29 in a non-leap year, month 13, April 31 and hour 24.
  for (const SYSTEMTIME t : {SYSTEMTIME{}, At(2026, 2, 29), At(2026, 13, 1), At(2026, 4, 31), At(2026, 1, 1, 24)})
    EXPECT_FALSE(civil_time::ToSeconds(t)) << Text(t);
}

// GetNextStart returns the first occurrence at or after `now`. The same second still counts as
// today: at 07:00:00 the answer is 07:00 today, while at 07:00:01 it moves to the next matching
// day. Year ends and leap days roll over correctly. Mode 0 and the unknown mode 12 return today's
// time even when it has already passed.
TEST(ScheduleItem, NextStartPerRepeatMode) {
  struct Case {
    int mode;
    int hour, minute;
    SYSTEMTIME now;
    SYSTEMTIME expected;
  } cases[] = {
      {EVERYDAY, 7, 0, At(2026, 3, kMon, 6, 59), At(2026, 3, kMon, 7, 0)},
      {EVERYDAY, 7, 0, At(2026, 3, kMon, 7, 0, 0), At(2026, 3, kMon, 7, 0)},
      {EVERYDAY, 7, 0, At(2026, 3, kMon, 7, 0, 1), At(2026, 3, kTue, 7, 0)},
      {EVERYDAY, 7, 0, At(2026, 12, 31, 8, 0), At(2027, 1, 1, 7, 0)},
      {EVERYDAY, 22, 0, At(2028, 2, 28, 23, 0), At(2028, 2, 29, 22, 0)},
      {EVERYMONDAY, 7, 0, At(2026, 3, kMon, 6, 0), At(2026, 3, kMon, 7, 0)},
      {EVERYMONDAY, 7, 0, At(2026, 3, kMon, 8, 0), At(2026, 3, 9, 7, 0)},
      {EVERYMONDAY, 7, 0, At(2026, 3, kSun, 8, 0), At(2026, 3, 9, 7, 0)},
      {EVERYWEDNESDAY, 7, 0, At(2026, 3, kMon, 8, 0), At(2026, 3, kWed, 7, 0)},
      {EVERYSATURDAY, 7, 0, At(2026, 3, kSun, 12, 0), At(2026, 3, 14, 7, 0)},
      {EVERYSUNDAY, 10, 0, At(2026, 3, kMon, 12, 0), At(2026, 3, kSun, 10, 0)},
      {EVERYSUNDAY, 10, 0, At(2026, 3, kSun, 9, 0), At(2026, 3, kSun, 10, 0)},
      {MONDAYTOFRIDAY, 7, 0, At(2026, 3, kTue, 8, 0), At(2026, 3, kWed, 7, 0)},
      {MONDAYTOFRIDAY, 7, 0, At(2026, 3, kFri, 6, 0), At(2026, 3, kFri, 7, 0)},
      {MONDAYTOFRIDAY, 7, 0, At(2026, 3, kFri, 8, 0), At(2026, 3, 9, 7, 0)},
      {MONDAYTOFRIDAY, 7, 0, At(2026, 3, kSat, 6, 0), At(2026, 3, 9, 7, 0)},
      {MONDAYTOFRIDAY, 7, 0, At(2026, 3, kSun, 23, 0), At(2026, 3, 9, 7, 0)},
      {MONDAYTOSATURDAY, 7, 0, At(2026, 3, kFri, 8, 0), At(2026, 3, kSat, 7, 0)},
      {MONDAYTOSATURDAY, 7, 0, At(2026, 3, kSat, 8, 0), At(2026, 3, 9, 7, 0)},
      {MONDAYTOSATURDAY, 7, 0, At(2026, 3, kSun, 6, 0), At(2026, 3, 9, 7, 0)},
      {0, 7, 0, At(2026, 3, kMon, 8, 0), At(2026, 3, kMon, 7, 0)},   // no occurrence: today
      {12, 7, 0, At(2026, 3, kMon, 6, 0), At(2026, 3, kMon, 7, 0)},  // unknown mode: today
  };
  // Each rule is built with Daily, so only the case's hour and minute reach the item.
  for (const Case& c : cases) {
    const CScheduleItem item = Daily(c.mode, c.hour, c.minute);
    EXPECT_EQ(Text(item.GetNextStart(c.now)), Text(c.expected)) << "mode " << c.mode << " at " << Text(c.now);
  }
  // A SPECIFICDAY item answers with its own begin date, whether `now` is before it or after it.
  const CScheduleItem once = Schedule(SPECIFICDAY, At(2026, 4, 1, 9, 30));
  EXPECT_EQ(Text(once.GetNextStart(At(2026, 3, kMon))), "2026-04-01 09:30:00");
  EXPECT_EQ(Text(once.GetNextStart(At(2026, 5, 1))), "2026-04-01 09:30:00");  // passed: unchanged
}

// IsRunning holds only strictly between the start and start plus duration. At exactly 20:00:00 and
// 21:00:00 it is false. SecondsToEnd is end minus now: at 20:00:01 that is 21:00:00 - 20:00:01 =
// 3599. A 23:30 run lasting 60 minutes crosses midnight, but at Tuesday 00:10 only Tuesday's own
// 23:30 occurrence is checked, so it reads as not running.
TEST(ScheduleItem, RunningUsesStrictBoundsOnTheDaysItOccurs) {
  struct Case {
    CScheduleItem item;
    SYSTEMTIME now;
    bool running;
    std::uint32_t secondsToEnd;
  } cases[] = {
      {Daily(EVERYDAY, 20, 0), At(2026, 3, kMon, 20, 0, 0), false, 0},
      {Daily(EVERYDAY, 20, 0), At(2026, 3, kMon, 20, 0, 1), true, 3599},
      {Daily(EVERYDAY, 20, 0), At(2026, 3, kMon, 20, 59, 59), true, 1},
      {Daily(EVERYDAY, 20, 0), At(2026, 3, kMon, 21, 0, 0), false, 0},
      {Daily(EVERYDAY, 23, 30), At(2026, 3, kMon, 23, 45), true, 45 * 60},
      {Daily(EVERYDAY, 23, 30), At(2026, 3, kTue, 0, 10), false, 0},  // looks at the new day's 23:30
      {Daily(EVERYMONDAY, 20, 0), At(2026, 3, kMon, 20, 30), true, 1800},
      {Daily(EVERYMONDAY, 20, 0), At(2026, 3, kTue, 20, 30), false, 0},
      {Daily(EVERYSUNDAY, 20, 0), At(2026, 3, kSun, 20, 30), true, 1800},
      {Daily(MONDAYTOFRIDAY, 20, 0), At(2026, 3, kFri, 20, 30), true, 1800},
      {Daily(MONDAYTOFRIDAY, 20, 0), At(2026, 3, kSat, 20, 30), false, 0},
      {Daily(MONDAYTOSATURDAY, 20, 0), At(2026, 3, kSat, 20, 30), true, 1800},
      {Daily(MONDAYTOSATURDAY, 20, 0), At(2026, 3, kSun, 20, 30), false, 0},
      {Schedule(SPECIFICDAY, At(2026, 3, kMon, 20, 0)), At(2026, 3, kMon, 20, 30), true, 1800},
      {Schedule(SPECIFICDAY, At(2026, 3, kMon, 20, 0)), At(2026, 3, kTue, 20, 30), false, 0},
      {Daily(0, 20, 0), At(2026, 3, kMon, 20, 30), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.item.GetRepeatMode()) + " at " + Text(c.now));
    EXPECT_EQ(c.item.IsRunning(c.now), c.running);
    // The out-parameter starts at 12345 so the check can prove that SecondsToEnd leaves it
    // untouched whenever it returns 0.
    std::uint32_t seconds = 12345;
    EXPECT_EQ(c.item.SecondsToEnd(c.now, seconds), c.running ? 1 : 0);
    EXPECT_EQ(seconds, c.running ? c.secondsToEnd : 12345u);
  }
}

// A one-off item expires only after its begin second has passed. A repeating item never expires,
// and a one-off with an all-zero date counts as expired at once. SecondsToStart returns 1 and the
// wait in seconds only while the start is still now or ahead. At 19:58:00 the wait is 20:00 -
// 19:58 = 120 seconds, and at the start itself it is 0.
TEST(ScheduleItem, ExpiryAndSecondsToStart) {
  const CScheduleItem once = Schedule(SPECIFICDAY, At(2026, 3, kMon, 20, 0));
  EXPECT_FALSE(once.IsExpired(At(2026, 3, kMon, 20, 0, 0)));
  EXPECT_TRUE(once.IsExpired(At(2026, 3, kMon, 20, 0, 1)));
  EXPECT_FALSE(Daily(EVERYDAY, 20, 0).IsExpired(At(2030, 1, 1)));
  EXPECT_TRUE(Schedule(SPECIFICDAY, SYSTEMTIME{}).IsExpired(At(2026, 3, kMon)));  // no date at all

  std::uint32_t seconds = 0;
  EXPECT_EQ(once.SecondsToStart(At(2026, 3, kMon, 19, 58, 0), seconds), 1);
  EXPECT_EQ(seconds, 120u);
  EXPECT_EQ(once.SecondsToStart(At(2026, 3, kMon, 20, 0, 0), seconds), 1);
  EXPECT_EQ(seconds, 0u);
  EXPECT_EQ(once.SecondsToStart(At(2026, 3, kMon, 20, 10), seconds), 0);  // running (and expired)
  EXPECT_EQ(once.SecondsToStart(At(2026, 3, kTue), seconds), 0);          // expired
  // A daily 07:00 item at 06:59 starts in 60 seconds. At 07:30 it is inside its run, so
  // SecondsToStart refuses.
  EXPECT_EQ(Daily(EVERYDAY, 7, 0).SecondsToStart(At(2026, 3, kMon, 6, 59), seconds), 1);
  EXPECT_EQ(seconds, 60u);
  EXPECT_EQ(Daily(EVERYDAY, 7, 0).SecondsToStart(At(2026, 3, kMon, 7, 30), seconds), 0);  // running
  // Mode 0 places its start at today's 07:00, which is behind 08:00, so there is nothing to wait
  // for.
  EXPECT_EQ(Daily(0, 7, 0).SecondsToStart(At(2026, 3, kMon, 8, 0), seconds), 0);  // behind us
}

// Two items conflict when their sets of weekdays meet and their times of day overlap as closed
// intervals. Touching ends count: 10:00-11:00 against 11:00-12:00 conflicts, while a start at
// 11:01 does not. A SPECIFICDAY item contributes its date's weekday, for example 2026-03-09 is a
// Monday and 2026-03-15 a Sunday. Two dates conflict only when they are the same date. Mode 0
// conflicts with nothing. Times are not wrapped past midnight.
TEST(ScheduleItem, ConflictsByDayAndTime) {
  const SYSTEMTIME now = At(2026, 3, kMon, 1, 0);
  struct Case {
    const char* what;
    CScheduleItem candidate;
    CScheduleItem other;
    bool conflict;
  } cases[] = {
      {"start at the other's end", Daily(EVERYDAY, 11, 0), Daily(EVERYDAY, 10, 0), true},
      {"end at the other's start", Daily(EVERYDAY, 10, 0), Daily(EVERYDAY, 11, 0), true},
      {"one minute after the end", Daily(EVERYDAY, 11, 1), Daily(EVERYDAY, 10, 0), false},
      {"inside", Daily(EVERYDAY, 10, 30, 5), Daily(EVERYDAY, 10, 0), true},
      {"past midnight is not compared", Daily(EVERYDAY, 23, 30, 60), Daily(EVERYDAY, 0, 10, 30), false},
      {"monday vs tuesday", Daily(EVERYMONDAY, 10, 0), Daily(EVERYTUESDAY, 10, 0), false},
      {"monday vs every day", Daily(EVERYMONDAY, 10, 0), Daily(EVERYDAY, 10, 0), true},
      {"monday vs mon-fri", Daily(EVERYMONDAY, 10, 0), Daily(MONDAYTOFRIDAY, 10, 0), true},
      {"saturday vs mon-fri", Daily(EVERYSATURDAY, 10, 0), Daily(MONDAYTOFRIDAY, 10, 0), false},
      {"saturday vs mon-sat", Daily(EVERYSATURDAY, 10, 0), Daily(MONDAYTOSATURDAY, 10, 0), true},
      {"sunday vs mon-sat", Daily(EVERYSUNDAY, 10, 0), Daily(MONDAYTOSATURDAY, 10, 0), false},
      {"monday vs a monday date", Daily(EVERYMONDAY, 10, 0), Schedule(SPECIFICDAY, At(2026, 3, 9, 10, 0)), true},
      {"monday vs a tuesday date", Daily(EVERYMONDAY, 10, 0), Schedule(SPECIFICDAY, At(2026, 3, 10, 10, 0)), false},
      {"sunday vs a sunday date", Daily(EVERYSUNDAY, 10, 0), Schedule(SPECIFICDAY, At(2026, 3, 8, 10, 0)), true},
      {"mon-fri vs tuesday", Daily(MONDAYTOFRIDAY, 10, 0), Daily(EVERYTUESDAY, 10, 0), true},
      {"mon-fri vs saturday", Daily(MONDAYTOFRIDAY, 10, 0), Daily(EVERYSATURDAY, 10, 0), false},
      {"mon-fri vs sunday", Daily(MONDAYTOFRIDAY, 10, 0), Daily(EVERYSUNDAY, 10, 0), false},
      {"mon-fri vs a wednesday date", Daily(MONDAYTOFRIDAY, 10, 0), Schedule(SPECIFICDAY, At(2026, 3, 11, 10)), true},
      {"mon-fri vs a saturday date", Daily(MONDAYTOFRIDAY, 10, 0), Schedule(SPECIFICDAY, At(2026, 3, 14, 10)), false},
      {"mon-sat vs saturday", Daily(MONDAYTOSATURDAY, 10, 0), Daily(EVERYSATURDAY, 10, 0), true},
      {"mon-sat vs sunday", Daily(MONDAYTOSATURDAY, 10, 0), Daily(EVERYSUNDAY, 10, 0), false},
      {"mon-sat vs a sunday date", Daily(MONDAYTOSATURDAY, 10, 0), Schedule(SPECIFICDAY, At(2026, 3, 15, 10)), false},
      {"mon-sat vs a saturday date", Daily(MONDAYTOSATURDAY, 10, 0), Schedule(SPECIFICDAY, At(2026, 3, 14, 10)), true},
      {"sunday date vs every sunday", Schedule(SPECIFICDAY, At(2026, 3, 15, 10)), Daily(EVERYSUNDAY, 10, 0), true},
      {"sunday date vs mon-sat", Schedule(SPECIFICDAY, At(2026, 3, 15, 10)), Daily(MONDAYTOSATURDAY, 10, 0), false},
      {"saturday date vs mon-sat", Schedule(SPECIFICDAY, At(2026, 3, 14, 10)), Daily(MONDAYTOSATURDAY, 10, 0), true},
      {"saturday date vs mon-fri", Schedule(SPECIFICDAY, At(2026, 3, 14, 10)), Daily(MONDAYTOFRIDAY, 10, 0), false},
      {"wednesday date vs wednesday", Schedule(SPECIFICDAY, At(2026, 3, 11, 10)), Daily(EVERYWEDNESDAY, 10, 0), true},
      {"wednesday date vs thursday", Schedule(SPECIFICDAY, At(2026, 3, 11, 10)), Daily(EVERYTHURSDAY, 10, 0), false},
      {"wednesday date vs mon-fri", Schedule(SPECIFICDAY, At(2026, 3, 11, 10)), Daily(MONDAYTOFRIDAY, 10, 0), true},
      {"date vs every day", Schedule(SPECIFICDAY, At(2026, 3, 11, 10)), Daily(EVERYDAY, 10, 30), true},
      {"same date", Schedule(SPECIFICDAY, At(2026, 3, 11, 10)), Schedule(SPECIFICDAY, At(2026, 3, 11, 11)), true},
      {"other date", Schedule(SPECIFICDAY, At(2026, 3, 11, 10)), Schedule(SPECIFICDAY, At(2026, 3, 18, 10)), false},
      {"no repeat mode", Daily(0, 10, 0), Daily(EVERYDAY, 10, 0), false},
  };
  // The case's `what` text is printed with any failure so the failing pairing can be found.
  for (const Case& c : cases) EXPECT_EQ(c.candidate.ConflictsWith(c.other, now), c.conflict) << c.what;
}

// SetRadioFrequency stores the value and returns 1 only on radio items. A TV item refuses it and
// keeps 0. Assigning from the TV item therefore leaves the target at frequency 0, not the
// 101700000 it held before.
TEST(ScheduleItem, CopyTakesTheFrequencyOnlyFromRadioSchedules) {
  CScheduleItem radio(SCHEDULE_RADIO);
  EXPECT_EQ(radio.SetRadioFrequency(101700000), 1);
  CScheduleItem tv(SCHEDULE_TV);
  EXPECT_EQ(tv.SetRadioFrequency(5), 0);
  EXPECT_EQ(tv.GetRadioFrequency(), 0);

  CScheduleItem target(SCHEDULE_RADIO);
  target.SetRadioFrequency(88000000);
  target = radio;
  EXPECT_EQ(target.GetRadioFrequency(), 101700000);
  target = tv;
  EXPECT_EQ(target.GetType(), SCHEDULE_TV);
  EXPECT_EQ(target.GetRadioFrequency(), 0);

  // A default-built item has type 0, is enabled and has priority INT_MAX. SetDuration refuses 0
  // and keeps the last accepted value: after setting 30, setting 0 still leaves 30.
  CScheduleItem fresh;
  EXPECT_EQ(fresh.GetType(), 0);
  EXPECT_EQ(fresh.GetEnable(), 1);
  EXPECT_EQ(fresh.GetPriority(), INT_MAX);
  EXPECT_EQ(fresh.SetDuration(0), 0);
  EXPECT_EQ(fresh.GetDuration(), 0);
  EXPECT_EQ(fresh.SetDuration(30), 1);
  EXPECT_EQ(fresh.SetDuration(0), 0);
  EXPECT_EQ(fresh.GetDuration(), 30);
}

// PackDate puts two 16-bit fields into each of the four words, with the first field in the low
// half. The words are year|month, dayOfWeek|day, hour|minute and second|milliseconds. For example,
// words[0] = 2026 + 3 * 65536 = 198634. UnpackDate reverses this exactly, including the day of the
// week and the milliseconds.
TEST(ScheduleItem, DatesPackIntoFourWordsLowHalfFirst) {
  SYSTEMTIME t = At(2026, 3, 9, 20, 15, 30);
  t.wDayOfWeek = 1;
  t.wMilliseconds = 250;
  std::uint32_t words[4];
  CScheduleItem::PackDate(t, words);
  EXPECT_EQ(words[0], 2026u + 3u * 65536u);
  EXPECT_EQ(words[1], 1u + 9u * 65536u);
  EXPECT_EQ(words[2], 20u + 15u * 65536u);
  EXPECT_EQ(words[3], 30u + 250u * 65536u);
  EXPECT_EQ(CScheduleItem::UnpackDate(words[0], words[1], words[2], words[3]), t);
}

// Every list test sees Monday 2026-03-02 12:00 as "now". clock_ is declared before list_, so it is
// already built when list_ is constructed with it, because members are initialized in declaration
// order. env_ supplies the temporary directory for Schedule.sys.
class ScheduleListTest : public ::testing::Test {
 protected:
  FixedClock clock_{At(2026, 3, kMon, 12, 0)};
  CScheduleList list_{clock_};
  TempEnvironment env_;

  // Loads a schedule file whose section holds the arrays `arrays`.
  void LoadArrays(const std::string& arrays) {
    // LoadSave with 1 reads the file, and with 0 (later tests) writes it. An ASSERT inside this
    // helper only returns from the helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    WriteFile(env_.path("Schedule.sys"), "<MRVConfig><SCHEDULECONFIG>" + arrays + "</SCHEDULECONFIG></MRVConfig>");
    ASSERT_EQ(list_.LoadSave(env_.dir(), 1), 1);
  }
  // The result of GetAt is ignored, so an index out of range yields a default item instead of a
  // failure.
  CScheduleItem ItemAt(int index) {
    CScheduleItem item;
    list_.GetAt(index, item);
    return item;
  }
};

// With a type filter, the index counts only items of that type. GetAt(1, out, SCHEDULE_TV) is the
// second TV item, the 03:00 one. SetAt(0, ..., SCHEDULE_RADIO) replaces the first radio item,
// which sits at list position 1. Remove(0, SCHEDULE_TV) drops the 01:00 TV item and leaves the
// other two in order. Indices -1, 5 and 7 are refused with 0.
TEST_F(ScheduleListTest, IndexingByTypeFilter) {
  list_.Add(Daily(EVERYDAY, 1, 0, 10, SCHEDULE_TV));
  list_.Add(Daily(EVERYDAY, 2, 0, 10, SCHEDULE_RADIO));
  list_.Add(Daily(EVERYDAY, 3, 0, 10, SCHEDULE_TV));
  EXPECT_EQ(list_.Count(), 3);
  EXPECT_EQ(list_.Count(SCHEDULE_TV), 2);
  EXPECT_EQ(list_.Count(SCHEDULE_RADIO), 1);
  CScheduleItem out;
  ASSERT_EQ(list_.GetAt(1, out, SCHEDULE_TV), 1);
  EXPECT_EQ(out.GetBeginDate().wHour, 3);
  EXPECT_EQ(list_.GetAt(2, out, SCHEDULE_TV), 0);
  EXPECT_EQ(list_.GetAt(-1, out), 0);
  EXPECT_EQ(list_.SetAt(0, Daily(EVERYDAY, 9, 0, 10, SCHEDULE_RADIO), SCHEDULE_RADIO), 1);
  ASSERT_EQ(list_.GetAt(1, out), 1);
  EXPECT_EQ(out.GetBeginDate().wHour, 9);
  EXPECT_EQ(list_.SetAt(5, out), 0);
  EXPECT_EQ(list_.Remove(0, SCHEDULE_TV), 1);
  EXPECT_EQ(list_.Remove(7), 0);
  ASSERT_EQ(list_.Count(), 2);
  list_.GetAt(0, out);
  EXPECT_EQ(out.GetBeginDate().wHour, 9);  // order kept
  list_.GetAt(1, out);
  EXPECT_EQ(out.GetBeginDate().wHour, 3);
  // The history is a separate list that takes the same type filters. It holds one TV entry, so a
  // radio-filtered lookup at index 0 finds nothing.
  list_.AddHistory(out);
  EXPECT_EQ(list_.CountHistory(SCHEDULE_TV), 1);
  EXPECT_EQ(list_.GetHistoryAt(0, out, SCHEDULE_RADIO), 0);
}

// Sort(1) orders items by radio frequency from low to high, and TV items count as 0. That gives
// the TV item at 18:00, then 88000000 at 13:00, then 101700000 at 08:00. Sorting an empty list
// returns 0.
TEST_F(ScheduleListTest, SortByFrequencyAndByNextStart) {
  EXPECT_EQ(list_.Sort(1), 0);  // empty
  CScheduleItem fm(SCHEDULE_RADIO);
  fm.SetRepeatMode(EVERYDAY);
  fm.SetBeginDate(At(2000, 1, 1, 8));
  fm.SetRadioFrequency(101700000);
  // The copy keeps the radio type and EVERYDAY mode, and only its time and frequency are changed.
  CScheduleItem low = fm;
  low.SetBeginDate(At(2000, 1, 1, 13));
  low.SetRadioFrequency(88000000);
  list_.Add(fm);
  list_.Add(Daily(EVERYDAY, 18, 0, 30, SCHEDULE_TV));
  list_.Add(low);
  ASSERT_EQ(list_.Sort(1), 1);
  EXPECT_EQ(list_.GetSortMode(), 1);
  std::vector<int> hours;
  CScheduleItem out;
  for (int i = 0; list_.GetAt(i, out); ++i) hours.push_back(out.GetBeginDate().wHour);
  EXPECT_EQ(hours, (std::vector<int>{18, 13, 8}));  // TV counts as 0
  // By next start at 12:00: 13:00 today, 18:00 today, 08:00 tomorrow.
  ASSERT_EQ(list_.Sort(2), 1);
  hours.clear();
  for (int i = 0; list_.GetAt(i, out); ++i) hours.push_back(out.GetBeginDate().wHour);
  EXPECT_EQ(hours, (std::vector<int>{13, 18, 8}));
  ASSERT_EQ(list_.Sort(6), 1);  // other modes are only remembered
  EXPECT_EQ(list_.GetSortMode(), 6);
}

// FindNextDue skips expired and running items and returns the smallest SecondsToStart. On a tie,
// the item earlier in the list wins: both 12:30 items are 1800 seconds away, and the 60-minute TV
// item is listed first. Filtering to radio picks the 5-minute item, because EVERYDAY ignores its
// 1999 date and 12:30 comes before 14:00. FindRunning reports the 11:30 item, which ends at 12:30,
// 1800 seconds after 12:00.
TEST_F(ScheduleListTest, NextDueAndRunning) {
  uint32_t seconds = 0;
  CScheduleItem out;
  // An empty list has nothing due and returns 0.
  EXPECT_EQ(list_.FindNextDue(out, seconds), 0);
  list_.Add(Schedule(SPECIFICDAY, At(2026, 3, 1, 13, 0)));      // expired
  list_.Add(Daily(EVERYDAY, 11, 30, 60, SCHEDULE_TV));           // running
  list_.Add(Daily(EVERYDAY, 14, 0, 60, SCHEDULE_RADIO));         // in 2 h
  list_.Add(Daily(EVERYDAY, 12, 30, 60, SCHEDULE_TV));           // in 30 min
  list_.Add(Schedule(EVERYDAY, At(1999, 9, 9, 12, 30), 5));      // same second, later in the list
  ASSERT_EQ(list_.FindNextDue(out, seconds), 1);
  EXPECT_EQ(seconds, 1800u);
  EXPECT_EQ(out.GetType(), SCHEDULE_TV);
  EXPECT_EQ(out.GetDuration(), 60);
  ASSERT_EQ(list_.FindNextDue(out, seconds, SCHEDULE_RADIO), 1);
  EXPECT_EQ(seconds, 1800u);
  EXPECT_EQ(out.GetDuration(), 5);
  ASSERT_EQ(list_.FindRunning(out, seconds), 1);
  EXPECT_EQ(out.GetBeginDate().wHour, 11);
  EXPECT_EQ(seconds, 1800u);
  EXPECT_EQ(list_.FindRunning(out, seconds, SCHEDULE_RADIO), 0);
}

// The candidate is itself in the list, and its listed copy is counted like any other item. So
// 10:00 conflicts with its own copy and with the 10:30 TV item, but not with 15:00, which makes 2.
// Filtering to radio leaves only the copy.
TEST_F(ScheduleListTest, CountConflictsCountsListedEqualsToo) {
  const CScheduleItem candidate = Daily(EVERYDAY, 10, 0, 60, SCHEDULE_RADIO);
  list_.Add(candidate);
  list_.Add(Daily(EVERYDAY, 10, 30, 60, SCHEDULE_TV));
  list_.Add(Daily(EVERYDAY, 15, 0, 60, SCHEDULE_RADIO));
  EXPECT_EQ(list_.CountConflicts(candidate), 2);
  EXPECT_EQ(list_.CountConflicts(candidate, SCHEDULE_RADIO), 1);
}

// GetConflict returns the index-th item, in list order, among those of the given type that
// conflict with the candidate. Type 0 takes all types. The 09:30 item lasting 45 minutes ends at
// 10:15 and so overlaps 10:00. An index past the last match, or a negative one, returns 0.
TEST_F(ScheduleListTest, GetConflictWalksTheConflictsInListOrder) {
  const CScheduleItem candidate = Daily(EVERYDAY, 10, 0, 60, SCHEDULE_RADIO);
  list_.Add(Daily(EVERYDAY, 10, 30, 60, SCHEDULE_TV));     // conflict, TV
  list_.Add(Daily(EVERYDAY, 15, 0, 60, SCHEDULE_RADIO));   // no conflict
  list_.Add(Daily(EVERYDAY, 9, 30, 45, SCHEDULE_RADIO));   // conflict, radio
  list_.Add(Daily(EVERYDAY, 10, 50, 20, SCHEDULE_RADIO));  // conflict, radio
  CScheduleItem out;
  struct Case {
    int index, type, found, hour, minute;
  };
  for (const Case& c : {Case{0, 0, 1, 10, 30}, Case{1, 0, 1, 9, 30}, Case{2, 0, 1, 10, 50}, Case{3, 0, 0, 0, 0},
                        Case{0, SCHEDULE_RADIO, 1, 9, 30}, Case{1, SCHEDULE_RADIO, 1, 10, 50},
                        Case{2, SCHEDULE_RADIO, 0, 0, 0}, Case{0, SCHEDULE_TV, 1, 10, 30}, Case{-1, 0, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << " type " << c.type);
    // `got` starts out as a TV item, so a found radio match shows that GetConflict overwrote it.
    CScheduleItem got(SCHEDULE_TV);
    ASSERT_EQ(list_.GetConflict(c.index, candidate, got, c.type), c.found);
    if (c.found) {
      EXPECT_EQ(got.GetBeginDate().wHour, c.hour);
      EXPECT_EQ(got.GetBeginDate().wMinute, c.minute);
    }
  }
  // The counting twin agrees: index == count is the first refused.
  EXPECT_EQ(list_.CountConflicts(candidate, SCHEDULE_RADIO), 2);
  // Three items conflict in all, so index 3 is the first one GetConflict refuses.
  EXPECT_EQ(list_.GetConflict(list_.CountConflicts(candidate), candidate, out), 0);

  // The history has the same shape; an empty one refuses index 0.
  EXPECT_EQ(list_.GetHistoryConflict(0, candidate, out), 0);
  // Against the 10:00 candidate, the 15:00 history entry does not conflict and the 10:15
  // ten-minute entry does, so the count is 1.
  list_.AddHistory(Daily(EVERYDAY, 15, 0, 60, SCHEDULE_RADIO));
  list_.AddHistory(Daily(EVERYDAY, 10, 15, 10, SCHEDULE_RADIO));
  EXPECT_EQ(list_.CountHistoryConflicts(candidate), 1);
  ASSERT_EQ(list_.GetHistoryConflict(0, candidate, out, SCHEDULE_RADIO), 1);
  EXPECT_EQ(out.GetBeginDate().wMinute, 15);
  EXPECT_EQ(list_.GetHistoryConflict(0, candidate, out, SCHEDULE_TV), 0);
}

// Two schedules and one history entry with every field set.
void FillSample(CScheduleList& list) {
  // The four words give year 2026 and month 3, day of week 1 and day 2, then 07:30, then seconds
  // and milliseconds of 0. That is Monday 2026-03-02 07:30.
  CScheduleItem radio(SCHEDULE_RADIO);
  radio.SetStatus(0);
  radio.SetRepeatMode(MONDAYTOFRIDAY);
  radio.SetBeginDate(2026 + 3 * 65536, 1 + 2 * 65536, 7 + 30 * 65536, 0);
  radio.SetDuration(45);
  // The round-trip test below expects this name, with its spaces and ampersand, and the non-ASCII
  // TV name to come back unchanged from the file.
  radio.SetRecFileName("/home/user/My Radio/Morning & News.mp3");
  radio.SetPriority(3);
  radio.SetTitle("My Schedule");
  radio.SetRadioFrequency(101700000);
  list.Add(radio);
  CScheduleItem tv(SCHEDULE_TV);
  tv.SetRepeatMode(SPECIFICDAY);
  SYSTEMTIME begin = At(2026, 3, 20, 21, 15);
  begin.wDayOfWeek = 5;
  tv.SetBeginDate(begin);
  tv.SetDuration(90);
  tv.SetEnable(0);
  tv.SetRecFileName("Film «Nacht».mpg");
  list.Add(tv);
  CScheduleItem done(SCHEDULE_RADIO);
  done.SetStatus(4);
  done.SetRepeatMode(EVERYDAY);
  done.SetBeginDate(At(2026, 2, 20, 6));
  SYSTEMTIME recorded = At(2026, 2, 25, 6, 0, 1);
  recorded.wDayOfWeek = 3;
  recorded.wMilliseconds = 500;
  done.SetRecordDate(recorded);
  done.SetDuration(30);
  done.SetRecFileName("/home/user/My Radio/20260225.mp3");
  done.SetRadioFrequency(88000000);
  list.AddHistory(done);
}

// Compares every field the round-trip test checks after loading. The title is left out.
void ExpectSameItem(const CScheduleItem& a, const CScheduleItem& b) {
  EXPECT_EQ(a.GetType(), b.GetType());
  EXPECT_EQ(a.GetStatus(), b.GetStatus());
  EXPECT_EQ(a.GetRepeatMode(), b.GetRepeatMode());
  EXPECT_EQ(a.GetBeginDate(), b.GetBeginDate());
  EXPECT_EQ(a.GetRecordDate(), b.GetRecordDate());
  EXPECT_EQ(a.GetDuration(), b.GetDuration());
  EXPECT_EQ(a.GetEnable(), b.GetEnable());
  EXPECT_EQ(a.GetRecFileName(), b.GetRecFileName());
  EXPECT_EQ(a.GetPriority(), b.GetPriority());
  EXPECT_EQ(a.GetRadioFrequency(), b.GetRadioFrequency());
}

// Saving an empty list must produce a file identical to the schedule_empty.sys golden file.
TEST_F(ScheduleListTest, EmptyFileHoldsAllSixteenKeysPerSection) {
  ASSERT_EQ(list_.LoadSave(env_.dir(), 0), 1);
  ExpectMatchesGolden(env_.path("Schedule.sys"), "schedule_empty.sys");
}

// The saved file must match its golden copy, and a second list must then load it back. Nothing is
// dropped on load at 2026-03-02 12:00. The weekday item repeats, the TV date of March 20 is still
// ahead, and the history entry from February 25 is only 5 days old.
TEST_F(ScheduleListTest, TwoSchedulesAndOneHistoryEntryRoundTrip) {
  FillSample(list_);
  ASSERT_EQ(list_.LoadSave(env_.dir(), 0), 1);
  ExpectMatchesGolden(env_.path("Schedule.sys"), "schedule_two_and_history.sys");

  CScheduleList loaded(clock_);
  ASSERT_EQ(loaded.LoadSave(env_.dir(), 1), 1);
  ASSERT_EQ(loaded.Count(), 2);
  ASSERT_EQ(loaded.CountHistory(), 1);
  CScheduleItem a, b;
  for (int i = 0; i < 2; ++i) {
    list_.GetAt(i, a);
    loaded.GetAt(i, b);
    ExpectSameItem(a, b);
  }
  list_.GetHistoryAt(0, a);
  loaded.GetHistoryAt(0, b);
  ExpectSameItem(a, b);
  EXPECT_EQ(b.GetTitle(), "");  // titles are not kept in the file
}

// The writer's clock is March 1, and the reader loads at March 31 12:00. At that time 11:00 plus
// 30 minutes has ended, so that item goes. 11:45 runs until 12:15 and stays, 13:00 stays, and the
// zero date goes. For history the cutoff is March 1 12:00:00. So 11:59:59 is dropped, 12:00:00 and
// March 2 stay, and the zero record date is dropped.
TEST_F(ScheduleListTest, LoadDropsPassedOneOffsAndOldHistory) {
  FixedClock writeClock(At(2026, 3, 1));
  CScheduleList writer(writeClock);
  writer.Add(Schedule(SPECIFICDAY, At(2026, 3, 31, 11, 0), 30));   // passed at load time
  writer.Add(Schedule(SPECIFICDAY, At(2026, 3, 31, 11, 45), 30));  // running at load time
  writer.Add(Schedule(SPECIFICDAY, At(2026, 3, 31, 13, 0), 30));   // still to come
  writer.Add(Schedule(SPECIFICDAY, SYSTEMTIME{}, 30));              // no date: never comes
  for (const SYSTEMTIME recorded : {At(2026, 3, 1, 11, 59, 59), At(2026, 3, 1, 12, 0, 0), At(2026, 3, 2, 12, 0),
                                    SYSTEMTIME{}}) {
    CScheduleItem done(SCHEDULE_RADIO);
    done.SetRecordDate(recorded);
    writer.AddHistory(done);
  }
  ASSERT_EQ(writer.LoadSave(env_.dir(), 0), 1);

  clock_.Set(At(2026, 3, 31, 12, 0));
  ASSERT_EQ(list_.LoadSave(env_.dir(), 1), 1);
  ASSERT_EQ(list_.Count(), 2);
  CScheduleItem out;
  list_.GetAt(0, out);
  EXPECT_EQ(out.GetBeginDate().wMinute, 45);
  list_.GetAt(1, out);
  EXPECT_EQ(out.GetBeginDate().wHour, 13);
  // More than 30 days old goes; exactly 30 days and less stay.
  ASSERT_EQ(list_.CountHistory(), 2);
  list_.GetHistoryAt(0, out);
  EXPECT_EQ(out.GetRecordDate(), At(2026, 3, 1, 12, 0, 0));
}

// With no file, LoadSave returns 0 and the list keeps its item. A truncated file also returns 0
// and leaves both lists untouched, and afterwards a file named Schedule.sys.bad exists beside it.
TEST_F(ScheduleListTest, MissingOrBrokenFileLeavesTheListsAlone) {
  list_.Add(Daily(EVERYDAY, 10, 0));
  list_.AddHistory(Daily(EVERYDAY, 10, 0));
  EXPECT_EQ(list_.LoadSave(env_.dir(), 1), 0);
  EXPECT_EQ(list_.Count(), 1);
  WriteFile(env_.path("Schedule.sys"), "<MRVConfig><SCHEDULECONFIG>");
  EXPECT_EQ(list_.LoadSave(env_.dir(), 1), 0);
  EXPECT_EQ(list_.Count(), 1);
  EXPECT_EQ(list_.CountHistory(), 1);
  EXPECT_TRUE(settings_test::Exists(env_.path("Schedule.sys.bad")));
}

TEST_F(ScheduleListTest, UnequalArraysAndMalformedEntries) {
  // Three types but only two durations: two items. The second item's
  // status, priority and begin time are malformed and take the defaults;
  // the frequency array is absent altogether.
  const std::string arrays =
      "<SCH_TYPE><e value=\"1\"/><e value=\"1\"/><e value=\"2\"/></SCH_TYPE>"
      "<SCH_STATUS><e value=\"3\"/><e value=\"x\"/><e value=\"3\"/></SCH_STATUS>"
      "<SCH_REPEATMODE><e value=\"1\"/><e value=\"2\"/><e value=\"1\"/></SCH_REPEATMODE>"
      "<SCH_BEGINDATE_YM><e value=\"0\"/><e value=\"0\"/><e value=\"0\"/></SCH_BEGINDATE_YM>"
      "<SCH_BEGINDATE_WD><e value=\"0\"/><e value=\"0\"/><e value=\"0\"/></SCH_BEGINDATE_WD>"
      "<SCH_BEGINDATE_HM><e value=\"1966090\"/><e value=\"99\"/><e value=\"0\"/></SCH_BEGINDATE_HM>"
      "<SCH_BEGINDATE_SM><e value=\"0\"/><e/><e value=\"0\"/></SCH_BEGINDATE_SM>"
      "<SCH_DURATION><e value=\"15\"/><e value=\"20\"/></SCH_DURATION>"
      "<SCH_ENABLE><e value=\"0\"/><e value=\"\"/><e value=\"0\"/></SCH_ENABLE>"
      "<SCH_RECFILENAME><e value=\"a.mp3\"/><e/><e value=\"c\"/></SCH_RECFILENAME>"
      "<SCH_PRIORITY><e value=\"5\"/><e value=\"high\"/><e value=\"5\"/></SCH_PRIORITY>";
  // Stops this test at once if the file failed to load inside the helper.
  ASSERT_NO_FATAL_FAILURE(LoadArrays(arrays));
  EXPECT_EQ(list_.CountHistory(), 0);
  ASSERT_EQ(list_.Count(), 2);
  const CScheduleItem first = ItemAt(0), second = ItemAt(1);
  EXPECT_EQ(first.GetStatus(), 3);
  EXPECT_EQ(first.GetBeginDate().wHour, 10);
  EXPECT_EQ(first.GetBeginDate().wMinute, 30);
  EXPECT_EQ(first.GetDuration(), 15);
  EXPECT_EQ(first.GetEnable(), 0);
  EXPECT_EQ(first.GetRecFileName(), "a.mp3");
  EXPECT_EQ(first.GetPriority(), 5);
  EXPECT_EQ(first.GetRadioFrequency(), 0);
  EXPECT_EQ(second.GetStatus(), 0);
  // The value 2 in SCH_REPEATMODE loads as EVERYMONDAY, and it is kept even though other fields of
  // this item were malformed.
  EXPECT_EQ(second.GetRepeatMode(), EVERYMONDAY);
  EXPECT_EQ(second.GetBeginDate(), SYSTEMTIME{});
  EXPECT_EQ(second.GetDuration(), 20);
  EXPECT_EQ(second.GetEnable(), 1);
  EXPECT_EQ(second.GetRecFileName(), "");
  EXPECT_EQ(second.GetPriority(), INT_MAX);
}

// A duration of -30 is replaced by the default. The expected value comes from a fresh type-1 item,
// so the test follows whatever default the constructor sets.
TEST_F(ScheduleListTest, NegativeDurationTakesTheDefault) {
  const std::string arrays =
      "<SCH_TYPE><e value=\"1\"/><e value=\"1\"/></SCH_TYPE>"
      "<SCH_REPEATMODE><e value=\"1\"/><e value=\"1\"/></SCH_REPEATMODE>"
      "<SCH_DURATION><e value=\"-30\"/><e value=\"45\"/></SCH_DURATION>";
  ASSERT_NO_FATAL_FAILURE(LoadArrays(arrays));
  ASSERT_EQ(list_.Count(), 2);
  const CScheduleItem first = ItemAt(0), second = ItemAt(1);
  EXPECT_EQ(first.GetDuration(), CScheduleItem(1).GetDuration());
  EXPECT_EQ(second.GetDuration(), 45);
}

}  // namespace
