/*
 * CScheduleItem keeps one recording schedule (type, status, repeat mode, begin and record dates,
 * duration, file name, priority, title, plus a radio frequency or a TV channel and profile) and
 * answers timing questions about it. Times are turned into civil_time seconds, and days are
 * numbered Sunday 1 to Saturday 7. GetNextStart finds the next occurrence from the repeat mode.
 * IsExpired and IsRunning rest on it and on OccursOnDay, and SecondsToStart, SecondsToEnd and
 * ConflictsWith build on those. PackDate and UnpackDate carry a SYSTEMTIME as four 32-bit words.
 */
#include "corebridge/core/schedule_item.h"

#include <limits>
#include <optional>

#include "corebridge/core/civil_time.h"

namespace {

using civil_time::kSecondsPerDay;

// Day numbers are SYSTEMTIME's wDayOfWeek plus one, so Sunday is 1 and Monday is 2.
constexpr int kSunday = 1;
constexpr int kFriday = 6;
constexpr int kSaturday = 7;

// The weekday a weekly repeat mode stands for (Sunday 1 ... Saturday 7).
int WeeklyDay(int mode) { return mode == EVERYSUNDAY ? kSunday : mode; }
// WeeklyDay takes the value of a weekly mode other than EVERYSUNDAY as its own day number, so the
// day checks depend on those values. This range check depends on the modes' numeric order.
bool IsWeekly(int mode) { return mode >= EVERYMONDAY && mode <= EVERYSUNDAY; }

std::int64_t NowSeconds(const plat::SYSTEMTIME& now) {
  // The clock always gives a valid time; a broken one counts as the epoch.
  return civil_time::ToSeconds(now).value_or(0);
}

// Converts to SYSTEMTIME only to read the weekday, shifted from 0-based to 1-based.
int DayOfWeekAt(std::int64_t seconds) {
  const plat::SYSTEMTIME t = civil_time::FromSeconds(seconds);
  return t.wDayOfWeek + 1;
}

// Clamps into the range of the 32-bit result: negative values become 0 and values above 4294967295
// become that maximum.
std::uint32_t ClampSeconds(std::int64_t seconds) {
  if (seconds < 0) return 0;
  if (seconds > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(seconds);
}

// Compares the calendar date only; the time of day and the weekday field are ignored.
bool SameDate(const plat::SYSTEMTIME& a, const plat::SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

}  // namespace

CScheduleItem::CScheduleItem(int type) : m_nType(type) {}

CScheduleItem::~CScheduleItem() = default;

// Reuses operator= so the copy follows the same type-dependent rules.
CScheduleItem::CScheduleItem(const CScheduleItem& other) { *this = other; }

CScheduleItem& CScheduleItem::operator=(const CScheduleItem& other) {
  // The type is copied first, so the checks below use the source's type; fields of the other type
  // keep whatever values this item already had.
  m_nType = other.m_nType;
  m_nStatus = other.m_nStatus;
  m_nRepeatMode = other.m_nRepeatMode;
  m_beginDate = other.m_beginDate;
  m_recordDate = other.m_recordDate;
  m_nDurationMinutes = other.m_nDurationMinutes;
  m_nEnable = other.m_nEnable;
  m_strRecFileName = other.m_strRecFileName;
  m_nPriority = other.m_nPriority;
  m_strTitle = other.m_strTitle;
  if (m_nType == SCHEDULE_RADIO) m_nRadioFrequency = other.m_nRadioFrequency;
  if (m_nType == SCHEDULE_TV) {
    m_nTvChannel = other.m_nTvChannel;
    m_strTvProfile = other.m_strTvProfile;
  }
  return *this;
}

int CScheduleItem::SetTvChannel(int channel) {
  if (m_nType != SCHEDULE_TV) return 0;
  m_nTvChannel = channel;
  return 1;
}

int CScheduleItem::SetTvProfile(const std::string& name) {
  if (m_nType != SCHEDULE_TV) return 0;
  m_strTvProfile = name;
  return 1;
}

int CScheduleItem::SetStatus(int status) {
  m_nStatus = status;
  return 1;
}

int CScheduleItem::SetRepeatMode(int mode) {
  m_nRepeatMode = mode;
  return 1;
}

int CScheduleItem::SetBeginDate(const plat::SYSTEMTIME& date) {
  m_beginDate = date;
  return 1;
}

int CScheduleItem::SetBeginDate(std::uint32_t ym, std::uint32_t wd, std::uint32_t hm, std::uint32_t sm) {
  return SetBeginDate(UnpackDate(ym, wd, hm, sm));
}

int CScheduleItem::SetRecordDate(const plat::SYSTEMTIME& date) {
  m_recordDate = date;
  return 1;
}

int CScheduleItem::SetRecordDate(std::uint32_t ym, std::uint32_t wd, std::uint32_t hm, std::uint32_t sm) {
  return SetRecordDate(UnpackDate(ym, wd, hm, sm));
}

int CScheduleItem::SetDuration(int minutes) {
  // A zero duration is refused and leaves the old value; any other value, even a negative one, is
  // stored.
  if (minutes == 0) return 0;
  m_nDurationMinutes = minutes;
  return 1;
}

int CScheduleItem::SetEnable(int enable) {
  m_nEnable = enable;
  return 1;
}

int CScheduleItem::SetRecFileName(const std::string& name) {
  m_strRecFileName = name;
  return 1;
}

int CScheduleItem::SetPriority(int priority) {
  m_nPriority = priority;
  return 1;
}

int CScheduleItem::SetTitle(const std::string& title) {
  m_strTitle = title;
  return 1;
}

int CScheduleItem::SetRadioFrequency(int frequency) {
  if (m_nType != SCHEDULE_RADIO) return 0;
  m_nRadioFrequency = frequency;
  return 1;
}

// Each word holds two 16-bit fields, low then high; for example hour 14 and minute 30 give
// words[2] = 14 | 30 << 16 = 1966094.
void CScheduleItem::PackDate(const plat::SYSTEMTIME& d, std::uint32_t words[4]) {
  words[0] = d.wYear | (static_cast<std::uint32_t>(d.wMonth) << 16);
  words[1] = d.wDayOfWeek | (static_cast<std::uint32_t>(d.wDay) << 16);
  words[2] = d.wHour | (static_cast<std::uint32_t>(d.wMinute) << 16);
  words[3] = d.wSecond | (static_cast<std::uint32_t>(d.wMilliseconds) << 16);
}

// The inverse of PackDate. Each half is cut to 16 bits and nothing is range-checked, so a date
// that does not exist passes through.
plat::SYSTEMTIME CScheduleItem::UnpackDate(std::uint32_t ym, std::uint32_t wd, std::uint32_t hm, std::uint32_t sm) {
  plat::SYSTEMTIME d;
  d.wYear = static_cast<plat::WORD>(ym & 0xFFFF);
  d.wMonth = static_cast<plat::WORD>(ym >> 16);
  d.wDayOfWeek = static_cast<plat::WORD>(wd & 0xFFFF);
  d.wDay = static_cast<plat::WORD>(wd >> 16);
  d.wHour = static_cast<plat::WORD>(hm & 0xFFFF);
  d.wMinute = static_cast<plat::WORD>(hm >> 16);
  d.wSecond = static_cast<plat::WORD>(sm & 0xFFFF);
  d.wMilliseconds = static_cast<plat::WORD>(sm >> 16);
  return d;
}

// Seconds since midnight of the begin time; for example 20:15:00 gives 72900. The begin date's day
// is ignored here.
std::int64_t CScheduleItem::BeginTimeOfDay() const {
  return std::int64_t{m_beginDate.wHour} * 3600 + std::int64_t{m_beginDate.wMinute} * 60 + m_beginDate.wSecond;
}

plat::SYSTEMTIME CScheduleItem::GetNextStart(const plat::SYSTEMTIME& now) const {
  // A one-off schedule starts exactly at its begin date, even when that is already past.
  if (m_nRepeatMode == SPECIFICDAY) return m_beginDate;
  const std::int64_t nowS = NowSeconds(now);
  // Starts at today's midnight and moves forward to the first day the mode allows; only after that
  // is the begin time added.
  const std::int64_t today = civil_time::StartOfDay(nowS);
  const int d = DayOfWeekAt(today);

  std::int64_t day = today;
  if (IsWeekly(m_nRepeatMode)) {
    // Days until the weekly day; for a Wednesday schedule (4) on a Friday (6): ((4 - 6) % 7 + 7) %
    // 7 = 5 days ahead.
    day += ((WeeklyDay(m_nRepeatMode) - d) % 7 + 7) % 7 * kSecondsPerDay;
  } else if (m_nRepeatMode == MONDAYTOFRIDAY) {
    // A weekend day moves to Monday: Saturday by 2 days, Sunday by 1.
    if (d == kSaturday) day += 2 * kSecondsPerDay;
    if (d == kSunday) day += kSecondsPerDay;
  } else if (m_nRepeatMode == MONDAYTOSATURDAY) {
    if (d == kSunday) day += kSecondsPerDay;
  }
  std::int64_t candidate = day + BeginTimeOfDay();

  // A start can only be behind now when no day was skipped, so the candidate falls on today and
  // moves to the next allowed day.
  if (candidate < nowS) {
    const int cd = DayOfWeekAt(candidate);
    if (m_nRepeatMode == EVERYDAY) {
      candidate += kSecondsPerDay;
    } else if (IsWeekly(m_nRepeatMode)) {
      candidate += 7 * kSecondsPerDay;
    } else if (m_nRepeatMode == MONDAYTOFRIDAY) {
      // After a Friday the next weekday is 3 days on; for Monday to Saturday, after a Saturday it
      // is 2 days on.
      candidate += (cd == kFriday ? 3 : 1) * kSecondsPerDay;
    } else if (m_nRepeatMode == MONDAYTOSATURDAY) {
      candidate += (cd == kSaturday ? 2 : 1) * kSecondsPerDay;
    }
  }
  return civil_time::FromSeconds(candidate);
}

bool CScheduleItem::IsExpired(const plat::SYSTEMTIME& now) const {
  // Repeating schedules never expire; only a one-off schedule whose begin is before now does.
  if (m_nRepeatMode != SPECIFICDAY) return false;
  // A date that is no date can never come: it counts as past.
  const std::optional<std::int64_t> begin = civil_time::ToSeconds(m_beginDate);
  // At exactly the begin second the schedule is not yet expired.
  return !begin || *begin < NowSeconds(now);
}

// d is the 1-based weekday of the day being tested; the day's date matters only for one-off
// schedules. Modes that are not known occur on no day.
bool CScheduleItem::OccursOnDay(int d, const plat::SYSTEMTIME& day) const {
  switch (m_nRepeatMode) {
    case EVERYDAY:
      return true;
    case MONDAYTOFRIDAY:
      return d >= 2 && d <= kFriday;
    case MONDAYTOSATURDAY:
      return d != kSunday;
    case SPECIFICDAY:
      return SameDate(day, m_beginDate);
    default:
      return IsWeekly(m_nRepeatMode) && d == WeeklyDay(m_nRepeatMode);
  }
}

bool CScheduleItem::IsRunning(const plat::SYSTEMTIME& now) const {
  const std::int64_t nowS = NowSeconds(now);
  const std::int64_t today = civil_time::StartOfDay(nowS);
  // Only an occurrence that starts today is tested, so a start on an earlier day is not seen here.
  if (!OccursOnDay(DayOfWeekAt(today), civil_time::FromSeconds(today))) return false;
  const std::int64_t start = today + BeginTimeOfDay();
  const std::int64_t end = start + std::int64_t{m_nDurationMinutes} * 60;
  // Both bounds are strict: at the exact start second and at the exact end second the schedule is
  // not running.
  return start < nowS && nowS < end;
}

int CScheduleItem::SecondsToStart(const plat::SYSTEMTIME& now, std::uint32_t& seconds) const {
  // On every early return seconds is left unchanged.
  if (IsExpired(now) || IsRunning(now)) return 0;
  const std::optional<std::int64_t> next = civil_time::ToSeconds(GetNextStart(now));
  if (!next) return 0;
  // For example, an everyday schedule beginning at 10:30, asked at 10:00, gives 1800 seconds.
  const std::int64_t diff = *next - NowSeconds(now);
  // Only a repeat mode outside 1..11 can start before now ("today at the
  // begin time"); such a start is behind us and not due.
  if (diff < 0) return 0;
  seconds = ClampSeconds(diff);
  return 1;
}

int CScheduleItem::SecondsToEnd(const plat::SYSTEMTIME& now, std::uint32_t& seconds) const {
  if (!IsRunning(now)) return 0;
  const std::int64_t nowS = NowSeconds(now);
  // Rebuilt from today's begin time, which IsRunning just confirmed; for example a 10:00 start for
  // 90 minutes, asked at 11:00, gives 1800.
  const std::int64_t end = civil_time::StartOfDay(nowS) + BeginTimeOfDay() + std::int64_t{m_nDurationMinutes} * 60;
  seconds = ClampSeconds(end - nowS);
  return 1;
}

// Two schedules conflict when some day can hold both and their time-of-day intervals touch or
// overlap. Only begin times and durations are compared, never the date of each occurrence.
bool CScheduleItem::ConflictsWith(const CScheduleItem& other, const plat::SYSTEMTIME& now) const {
  const int m = m_nRepeatMode;
  const int o = other.m_nRepeatMode;
  // Day of the week of the other's next start (0 when that is no date).
  const plat::SYSTEMTIME otherNext = other.GetNextStart(now);
  // D is needed only when the other item is one-off; 0 marks a next start that is no valid date
  // and matches no weekday.
  const int D = civil_time::IsValid(otherNext)
                    ? civil_time::DayOfWeekFromSunday1(otherNext.wYear, otherNext.wMonth, otherNext.wDay)
                    : 0;

  bool dayOverlap = false;
  // An everyday schedule shares a day with any other mode.
  if (m == EVERYDAY) {
    dayOverlap = true;
  } else if (IsWeekly(m)) {
    dayOverlap = o == EVERYDAY || o == m || (o == MONDAYTOFRIDAY && m >= EVERYMONDAY && m <= EVERYFRIDAY) ||
                 (o == MONDAYTOSATURDAY && m >= EVERYMONDAY && m <= EVERYSATURDAY) ||
                 (o == SPECIFICDAY && D == WeeklyDay(m));
  } else if (m == MONDAYTOFRIDAY) {
    dayOverlap = (o >= EVERYDAY && o <= EVERYFRIDAY) || o == MONDAYTOFRIDAY || o == MONDAYTOSATURDAY ||
                 (o == SPECIFICDAY && D != kSaturday && D != kSunday && D != 0);
  } else if (m == MONDAYTOSATURDAY) {
    dayOverlap = (o >= EVERYDAY && o <= EVERYSATURDAY) || o == MONDAYTOFRIDAY || o == MONDAYTOSATURDAY ||
                 (o == SPECIFICDAY && D != kSunday && D != 0);
  } else if (m == SPECIFICDAY) {
    // A one-off item uses its own next start, that is its begin date, and the weekday W of that
    // date.
    const plat::SYSTEMTIME mine = GetNextStart(now);
    if (o == EVERYDAY) {
      dayOverlap = true;
    } else if (o == SPECIFICDAY && SameDate(mine, otherNext)) {
      dayOverlap = true;
    } else if (civil_time::IsValid(mine)) {
      const int W = civil_time::DayOfWeekFromSunday1(mine.wYear, mine.wMonth, mine.wDay);
      // A Sunday date matches only EVERYSUNDAY; Saturday also matches MONDAYTOSATURDAY; a weekday
      // also matches any weekly mode whose value equals W.
      if (W == kSunday) {
        dayOverlap = o == EVERYSUNDAY;
      } else if (W == kSaturday) {
        dayOverlap = o == EVERYSATURDAY || o == MONDAYTOSATURDAY;
      } else {
        dayOverlap = o == W || o == MONDAYTOFRIDAY || o == MONDAYTOSATURDAY;
      }
    }
  }
  // No shared day means no conflict, whatever the times.
  if (!dayOverlap) return false;

  // Both begin times on one common day; the later must start after the
  // earlier one's end to be free.
  const std::int64_t mineTime = BeginTimeOfDay();
  const std::int64_t otherTime = other.BeginTimeOfDay();
  // On equal begin times this item counts as the earlier one, and its duration is used.
  const bool otherFirst = otherTime < mineTime;
  const CScheduleItem& a = otherFirst ? other : *this;
  const std::int64_t aTime = otherFirst ? otherTime : mineTime;
  const std::int64_t bTime = otherFirst ? mineTime : otherTime;
  // Touching counts as a conflict: 20:00 for 60 minutes and a 21:00 start give 75600 <= 72000 +
  // 3600.
  return bTime <= aTime + std::int64_t{a.m_nDurationMinutes} * 60;
}
