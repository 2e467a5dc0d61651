/*
 * Keeps the recording schedules and the history of recordings made as two lists, reads and writes
 * them in one XML settings file, and answers the scheduler's questions about them. Every
 * index-based call counts only items of the requested type, with 0 counting all, so index 1 among
 * radio items may be entry 5 of the vector. Loading and saving go through ReadSection and
 * WriteSection, which store each field as a parallel array under its kKeys name, one entry per
 * item. Sorting by next start, conflicts, the next due schedule and the running one all read now
 * from the clock given at construction and leave day and time arithmetic to CScheduleItem.
 */
#include "corebridge/core/schedule_list.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "corebridge/core/civil_time.h"
#include "corebridge/core/settings_numbers.h"
#include "corebridge/core/xml_settings.h"

namespace {

// Section of the file holding the schedules still to run.
constexpr const char* kScheduleSection = "SCHEDULECONFIG";
// Section holding recordings already made, pruned by age on load.
constexpr const char* kHistorySection = "HISTORYCONFIG";
// History entries whose record date is more than 30 days before now are dropped on load.
constexpr std::int64_t kHistoryKeepSeconds = 30 * civil_time::kSecondsPerDay;

// The arrays of a section, in the order they are written: the sixteen of
// every schedule, then the channel and profile of TV schedules (written only
// beside a TV schedule; files without them load with none).
enum Field {
  // Each value indexes both kKeys and SectionArrays, so this order must match kKeys entry for
  // entry.
  kType,
  kStatus,
  kRepeatMode,
  kBeginYM,
  kBeginWD,
  kBeginHM,
  kBeginSM,
  kRecordYM,
  kRecordWD,
  kRecordHM,
  kRecordSM,
  kDuration,
  kEnable,
  kRecFileName,
  kPriority,
  kRadioFrequency,
  kTvChannel,
  kTvProfile,
  kFieldCount
};

// Same order as Field; a key moved here without moving its Field reads and writes the wrong
// column.
constexpr std::array<const char*, kFieldCount> kKeys = {
    "SCH_TYPE",          "SCH_STATUS",        "SCH_REPEATMODE",    "SCH_BEGINDATE_YM",
    "SCH_BEGINDATE_WD",  "SCH_BEGINDATE_HM",  "SCH_BEGINDATE_SM",  "SCH_RECORDDATE_YM",
    "SCH_RECORDDATE_WD", "SCH_RECORDDATE_HM", "SCH_RECORDDATE_SM", "SCH_DURATION",
    "SCH_ENABLE",        "SCH_RECFILENAME",   "SCH_PRIORITY",      "SCH_RADIOFREQUENCY",
    "SCH_TVCHANNEL",     "SCH_TVPROFILE"};

// One section's arrays as read: the raw entry texts, or nothing when the
// array key is absent.
using SectionArrays = std::array<std::optional<std::vector<std::string>>, kFieldCount>;

// Entry `i` of a numeric array; nothing when the array is absent or the entry
// holds no number (then the item keeps its default).
std::optional<std::int32_t> NumberAt(const SectionArrays& arrays, Field field, std::size_t i) {
  // Each column is indexed by the item's position, so item i takes entry i of every present array.
  const auto& entries = arrays[field];
  if (!entries || i >= entries->size()) return std::nullopt;
  bool hasDigits = false;
  // The parser reports whether the text had any digits; an entry without digits counts as absent
  // rather than as 0.
  const std::int32_t v = settings_numbers::ParseInt32((*entries)[i], &hasDigits);
  if (!hasDigits) return std::nullopt;
  return v;
}

// A date from four word entries; nothing unless all four are numbers and the
// time of day is a time of day.
std::optional<plat::SYSTEMTIME> DateAt(const SectionArrays& arrays, Field first, std::size_t i) {
  // Words 0 to 3 come from four consecutive Field values, which is why the four date keys of each
  // date sit together in the enum.
  std::uint32_t words[4];
  for (int k = 0; k < 4; ++k) {
    const auto v = NumberAt(arrays, static_cast<Field>(first + k), i);
    if (!v) return std::nullopt;
    // A negative number in the file wraps to a large unsigned word before unpacking.
    words[k] = static_cast<std::uint32_t>(*v);
  }
  const plat::SYSTEMTIME d = CScheduleItem::UnpackDate(words[0], words[1], words[2], words[3]);
  // Only the time of day is checked; month and day pass as unpacked.
  if (d.wHour > 23 || d.wMinute > 59 || d.wSecond > 59) return std::nullopt;
  return d;
}

CScheduleItem ItemAt(const SectionArrays& arrays, std::size_t i) {
  // The type is fixed first because SetRadioFrequency, SetTvChannel and SetTvProfile refuse unless
  // the type matches, so a radio item ignores TV entries and the reverse.
  CScheduleItem item(NumberAt(arrays, kType, i).value_or(0));
  if (auto v = NumberAt(arrays, kStatus, i)) item.SetStatus(*v);
  if (auto v = NumberAt(arrays, kRepeatMode, i)) item.SetRepeatMode(*v);
  if (auto d = DateAt(arrays, kBeginYM, i)) item.SetBeginDate(*d);
  if (auto d = DateAt(arrays, kRecordYM, i)) item.SetRecordDate(*d);
  // Minutes; a negative length is no recording anyone set.
  if (auto v = NumberAt(arrays, kDuration, i); v && *v > 0) item.SetDuration(*v);
  if (auto v = NumberAt(arrays, kEnable, i)) item.SetEnable(*v);
  // File names are kept as raw text, so an empty entry still sets an empty name.
  if (arrays[kRecFileName] && i < arrays[kRecFileName]->size()) item.SetRecFileName((*arrays[kRecFileName])[i]);
  if (auto v = NumberAt(arrays, kPriority, i)) item.SetPriority(*v);
  if (auto v = NumberAt(arrays, kRadioFrequency, i)) item.SetRadioFrequency(*v);
  if (auto v = NumberAt(arrays, kTvChannel, i)) item.SetTvChannel(*v);
  if (arrays[kTvProfile] && i < arrays[kTvProfile]->size()) item.SetTvProfile((*arrays[kTvProfile])[i]);
  return item;
}

}  // namespace

// Only a pointer is kept, so the clock must outlive the list.
CScheduleList::CScheduleList(const ILocalClock& clock) : m_pClock(&clock) {}

CScheduleList::~CScheduleList() = default;

int CScheduleList::CountOf(const std::vector<CScheduleItem>& items, int typeFilter) {
  // A filter of 0 means every type.
  if (typeFilter == 0) return static_cast<int>(items.size());
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [&](const CScheduleItem& s) { return s.GetType() == typeFilter; }));
}

// Maps the index-th item of the filtered view to its vector position. Example: types {1, 2, 1},
// filter 1, index 1 skips the TV item and returns 2. A negative or too large index gives -1.
int CScheduleList::FindIndex(const std::vector<CScheduleItem>& items, int index, int typeFilter) {
  if (index < 0) return -1;
  int seen = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (typeFilter != 0 && items[i].GetType() != typeFilter) continue;
    if (seen++ == index) return static_cast<int>(i);
  }
  return -1;
}

int CScheduleList::Count(int typeFilter) const { return CountOf(m_arrSchedules, typeFilter); }

int CScheduleList::CountHistory(int typeFilter) const { return CountOf(m_arrHistory, typeFilter); }

// Copies the item out; changing the copy leaves the list unchanged until SetAt.
int CScheduleList::GetAt(int index, CScheduleItem& out, int typeFilter) const {
  const int i = FindIndex(m_arrSchedules, index, typeFilter);
  if (i < 0) return 0;
  out = m_arrSchedules[static_cast<std::size_t>(i)];
  return 1;
}

int CScheduleList::GetHistoryAt(int index, CScheduleItem& out, int typeFilter) const {
  const int i = FindIndex(m_arrHistory, index, typeFilter);
  if (i < 0) return 0;
  out = m_arrHistory[static_cast<std::size_t>(i)];
  return 1;
}

// Replaces the whole entry, type included, so an item may leave the filtered view it was found in.
int CScheduleList::SetAt(int index, const CScheduleItem& item, int typeFilter) {
  const int i = FindIndex(m_arrSchedules, index, typeFilter);
  if (i < 0) return 0;
  m_arrSchedules[static_cast<std::size_t>(i)] = item;
  return 1;
}

// Appends with no conflict or duplicate check; callers check with CountConflicts first if they
// need to.
int CScheduleList::Add(const CScheduleItem& item) {
  m_arrSchedules.push_back(item);
  return 1;
}

int CScheduleList::AddHistory(const CScheduleItem& item) {
  m_arrHistory.push_back(item);
  return 1;
}

// Erasing shifts later items down, so indices from earlier calls no longer point at the same
// items.
int CScheduleList::Remove(int index, int typeFilter) {
  const int i = FindIndex(m_arrSchedules, index, typeFilter);
  if (i < 0) return 0;
  m_arrSchedules.erase(m_arrSchedules.begin() + i);
  return 1;
}

int CScheduleList::Sort(int mode) {
  // An empty list returns 0 and leaves the stored mode unchanged.
  if (m_arrSchedules.empty()) return 0;
  // The mode is stored even when it is neither 1 nor 2, in which case nothing is reordered.
  m_nSortMode = mode;
  if (mode == 1) {
    // Stable sort keeps list order among equal keys; TV items all have frequency 0 and so come
    // first, in their original order.
    std::stable_sort(m_arrSchedules.begin(), m_arrSchedules.end(),
                     [](const CScheduleItem& a, const CScheduleItem& b) {
                       return a.GetRadioFrequency() < b.GetRadioFrequency();
                     });
  } else if (mode == 2) {
    const plat::SYSTEMTIME now = m_pClock->Now();
    auto key = [&](const CScheduleItem& s) {
      // A next start that does not convert to seconds takes the smallest key, so such schedules
      // sort to the front.
      return civil_time::ToSeconds(s.GetNextStart(now)).value_or(std::numeric_limits<std::int64_t>::min());
    };
    std::stable_sort(m_arrSchedules.begin(), m_arrSchedules.end(),
                     [&](const CScheduleItem& a, const CScheduleItem& b) { return key(a) < key(b); });
  }
  return 1;
}

// With index -1 no conflict ever matches, so the walk returns the total. With index n it stops at
// the n-th conflict (counting from 0), sets found and returns n. If there are fewer conflicts,
// found stays untouched.
int CScheduleList::WalkConflicts(const std::vector<CScheduleItem>& items, const CScheduleItem& candidate,
                                 int typeFilter, int index, const CScheduleItem** found) const {
  const plat::SYSTEMTIME now = m_pClock->Now();
  int conflicts = 0;
  for (const CScheduleItem& s : items) {
    if (typeFilter != 0 && s.GetType() != typeFilter) continue;
    if (!candidate.ConflictsWith(s, now)) continue;
    if (conflicts == index) {
      if (found) *found = &s;
      return conflicts;
    }
    ++conflicts;
  }
  return conflicts;
}

int CScheduleList::CountConflicts(const CScheduleItem& candidate, int typeFilter) const {
  return WalkConflicts(m_arrSchedules, candidate, typeFilter, -1, nullptr);
}

int CScheduleList::CountHistoryConflicts(const CScheduleItem& candidate, int typeFilter) const {
  return WalkConflicts(m_arrHistory, candidate, typeFilter, -1, nullptr);
}

int CScheduleList::GetConflict(int index, const CScheduleItem& candidate, CScheduleItem& out, int typeFilter) const {
  if (index < 0) return 0;
  const CScheduleItem* found = nullptr;
  WalkConflicts(m_arrSchedules, candidate, typeFilter, index, &found);
  if (!found) return 0;
  out = *found;
  return 1;
}

int CScheduleList::GetHistoryConflict(int index, const CScheduleItem& candidate, CScheduleItem& out,
                                      int typeFilter) const {
  if (index < 0) return 0;
  const CScheduleItem* found = nullptr;
  WalkConflicts(m_arrHistory, candidate, typeFilter, index, &found);
  if (!found) return 0;
  out = *found;
  return 1;
}

// Keeps the schedule with the fewest seconds to its start. Strict less-than lets the earlier list
// entry win a tie. Expired and running schedules are refused by SecondsToStart and skipped.
int CScheduleList::FindNextDue(CScheduleItem& out, std::uint32_t& secondsToStart, int typeFilter) const {
  const plat::SYSTEMTIME now = m_pClock->Now();
  const CScheduleItem* best = nullptr;
  std::uint32_t bestSeconds = 0;
  for (const CScheduleItem& s : m_arrSchedules) {
    if (typeFilter != 0 && s.GetType() != typeFilter) continue;
    std::uint32_t seconds = 0;
    if (!s.SecondsToStart(now, seconds)) continue;
    if (!best || seconds < bestSeconds) {
      best = &s;
      bestSeconds = seconds;
    }
  }
  if (!best) return 0;
  out = *best;
  secondsToStart = bestSeconds;
  return 1;
}

// Returns the first running schedule in list order, not the one ending soonest.
int CScheduleList::FindRunning(CScheduleItem& out, std::uint32_t& secondsToEnd, int typeFilter) const {
  const plat::SYSTEMTIME now = m_pClock->Now();
  for (const CScheduleItem& s : m_arrSchedules) {
    if (typeFilter != 0 && s.GetType() != typeFilter) continue;
    if (!s.IsRunning(now)) continue;
    out = s;
    s.SecondsToEnd(now, secondsToEnd);
    return 1;
  }
  return 0;
}

std::vector<CScheduleItem> CScheduleList::ReadSection(const CXmlSettings& xml, const char* section) {
  SectionArrays arrays;
  for (int f = 0; f < kFieldCount; ++f) {
    std::vector<std::string> entries;
    if (xml.XmlGetStringArray(kKeys[static_cast<std::size_t>(f)], entries, section)) arrays[f] = std::move(entries);
  }
  std::vector<CScheduleItem> items;
  // Without a type array there are no items, whatever else the section holds.
  if (!arrays[kType]) return items;
  // Arrays of unequal length: only the items every present array describes.
  std::size_t count = arrays[kType]->size();
  for (const auto& entries : arrays) {
    if (entries) count = std::min(count, entries->size());
  }
  items.reserve(count);
  for (std::size_t i = 0; i < count; ++i) items.push_back(ItemAt(arrays, i));
  return items;
}

void CScheduleList::WriteSection(CXmlSettings& xml, const char* section, const std::vector<CScheduleItem>& items) {
  std::array<std::vector<std::uint32_t>, kFieldCount> numbers;
  std::vector<int> enable;
  std::vector<std::string> fileNames;
  std::vector<std::string> profiles;
  // Every column gains one entry per item, which keeps the arrays the same length for ReadSection.
  for (auto& column : numbers) column.reserve(items.size());
  for (const CScheduleItem& s : items) {
    numbers[kType].push_back(static_cast<std::uint32_t>(s.GetType()));
    numbers[kStatus].push_back(static_cast<std::uint32_t>(s.GetStatus()));
    numbers[kRepeatMode].push_back(static_cast<std::uint32_t>(s.GetRepeatMode()));
    std::uint32_t words[4];
    CScheduleItem::PackDate(s.GetBeginDate(), words);
    for (int k = 0; k < 4; ++k) numbers[kBeginYM + k].push_back(words[k]);
    CScheduleItem::PackDate(s.GetRecordDate(), words);
    for (int k = 0; k < 4; ++k) numbers[kRecordYM + k].push_back(words[k]);
    numbers[kDuration].push_back(static_cast<std::uint32_t>(s.GetDuration()));
    enable.push_back(s.GetEnable());
    fileNames.push_back(s.GetRecFileName());
    numbers[kPriority].push_back(static_cast<std::uint32_t>(s.GetPriority()));
    // Non-radio items write 0 here because the getter returns 0 for them, and non-TV items write 0
    // and an empty profile in the TV columns.
    numbers[kRadioFrequency].push_back(static_cast<std::uint32_t>(s.GetRadioFrequency()));
    numbers[kTvChannel].push_back(static_cast<std::uint32_t>(s.GetTvChannel()));
    profiles.push_back(s.GetTvProfile());
  }
  // The TV arrays go only into a section that holds a TV schedule: a file of
  // radio schedules stays as it always was.
  const bool tv = std::any_of(items.begin(), items.end(), [](const CScheduleItem& s) { return s.GetType() == SCHEDULE_TV; });
  for (int f = 0; f < kFieldCount; ++f) {
    const char* key = kKeys[static_cast<std::size_t>(f)];
    if ((f == kTvChannel || f == kTvProfile) && !tv) continue;
    if (f == kEnable) {
      // Enable is written as booleans, so any value other than 0 and 1 is not kept as it was.
      xml.XmlSetBooleanArray(key, enable, section);
    } else if (f == kRecFileName) {
      xml.XmlSetStringArray(key, fileNames, section);
    } else if (f == kTvProfile) {
      xml.XmlSetStringArray(key, profiles, section);
    } else {
      xml.XmlSetUIntArray(key, numbers[static_cast<std::size_t>(f)], section);
    }
  }
}

int CScheduleList::LoadSave(const std::string& folder, int load) {
  // A load value of 0 saves and any other value loads.
  const std::string path = folder + "/" + kFileName;
  CXmlSettings xml;
  if (!load) {
    xml.XmlSettingsOpen();
    WriteSection(xml, kScheduleSection, m_arrSchedules);
    WriteSection(xml, kHistorySection, m_arrHistory);
    // Both sections are written in full each time, so the file holds exactly the lists in memory.
    return xml.XmlSettingsSave(path);
  }

  // A failed read returns 0 before anything is cleared, so the lists in memory stay as they were.
  if (!xml.XmlSettingsLoadFile(path)) return 0;
  const plat::SYSTEMTIME now = m_pClock->Now();
  const std::int64_t nowSeconds = civil_time::ToSeconds(now).value_or(0);
  m_arrSchedules.clear();
  m_arrHistory.clear();
  for (CScheduleItem& s : ReadSection(xml, kScheduleSection)) {
    // A specific-day schedule past its start but still within its minutes is kept.
    if (s.IsExpired(now) && !s.IsRunning(now)) continue;
    m_arrSchedules.push_back(std::move(s));
  }
  for (CScheduleItem& s : ReadSection(xml, kHistorySection)) {
    // A record date that is no date is as good as ancient.
    const std::optional<std::int64_t> recorded = civil_time::ToSeconds(s.GetRecordDate());
    // Example: a recording made 31 days before now is dropped and one made 29 days before now is
    // kept.
    if (!recorded || nowSeconds - *recorded > kHistoryKeepSeconds) continue;
    m_arrHistory.push_back(std::move(s));
  }
  return 1;
}
