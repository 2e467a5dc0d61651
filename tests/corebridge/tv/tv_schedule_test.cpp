// TV schedules on the scripted TV engine: the schedule page's fields, OK into
// the schedule file (and back after a restart), the refusals, and the
// schedule tick recording a TV schedule on its channel at its time.
#include <algorithm>
#include <functional>

#include "corebridge/core/schedule_list.h"
#include "tests/corebridge/tv/tv_test_support.h"

namespace tv_test {
namespace {

using settings_test::At;

class TvScheduleTest : public TvTest {
 protected:
  // The TV open on a new schedule at 12:00 on 2 March 2026.
  void OpenNewSchedule() {
    ASSERT_EQ(Enter(), 1);
    ASSERT_EQ(Run("TV Schedule Page"), 1);
    ASSERT_EQ(Run("TV SetSchedule Page"), 1);
  }
  // The schedules as a fresh program would read them from the file.
  std::vector<CScheduleItem> StoredSchedules() {
    CScheduleList list(clock_);
    list.LoadSave(Config().m_strSettingsFolder, 1);
    std::vector<CScheduleItem> items;
    CScheduleItem item;
    for (int i = 0; list.GetAt(i, item, 0); ++i) items.push_back(item);
    return items;
  }
  void RunTimes(const char* action, int times) {
    for (int i = 0; i < times; ++i) ASSERT_EQ(Run(action), 1) << action;
  }
  std::vector<std::string> TickAt(const plat::SYSTEMTIME& t) {
    steps_.clear();
    clock_.Set(t);
    system_->ScheduleTick();
    return steps_;
  }
  static CScheduleItem TvItem(int hour, int minute, int minutes, int channel, const char* profile) {
    CScheduleItem item(SCHEDULE_TV);
    item.SetRepeatMode(SPECIFICDAY);
    item.SetBeginDate(At(2026, 3, 2, hour, minute, 0));
    item.SetDuration(minutes);
    item.SetTvChannel(channel);
    item.SetTvProfile(profile);
    item.SetRecFileName("Charlie");
    return item;
  }
};

TEST_F(TvScheduleTest, FieldsStepAndWrap) {
  OpenNewSchedule();
  const TVScheduleDraft& d = TV().m_scheduleDraft;
  // A new schedule: the current channel, once, at the next minute, 30 minutes.
  EXPECT_EQ(d.channelIndex, 0);
  EXPECT_EQ(d.repeatMode, SPECIFICDAY);
  EXPECT_EQ(d.startHour, 12);
  EXPECT_EQ(d.startMinute, 1);
  EXPECT_EQ(d.lengthHours * 60 + d.lengthMinutes, 30);
  struct Case {
    const char* action;
    int times;
    std::function<int()> field;
    int expected;
  } cases[] = {
      {"TV Schedule Channel Left", 1, [&] { return d.channelIndex; }, 2},  // wraps to the last of three
      {"TV Schedule Channel Right", 2, [&] { return d.channelIndex; }, 1},
      {"TV Schedule RepeatMode Right", 1, [&] { return d.repeatMode; }, EVERYDAY},
      {"TV Schedule RepeatMode Left", 2, [&] { return d.repeatMode; }, MONDAYTOSATURDAY},
      {"TV Schedule Quality Left", 1, [&] { return d.profileIndex; }, 2},
      {"TV Schedule StartMinute Left", 2, [&] { return d.startMinute; }, 59},
      // The hour stays in its half of the day; AM/PM crosses it.
      {"TV Schedule StartHour Left", 1, [&] { return d.startHour; }, 23},
      {"TV Schedule StartHour Right", 1, [&] { return d.startHour; }, 12},
      {"TV Schedule StartAPM Left", 1, [&] { return d.startHour; }, 0},
      {"TV Schedule StopHour Left", 1, [&] { return d.lengthHours; }, 23},
      {"TV Schedule StopMinute Right", 31, [&] { return d.lengthMinutes; }, 1},
  };
  for (const Case& c : cases) {
    RunTimes(c.action, c.times);
    EXPECT_EQ(c.field(), c.expected) << c.action;
  }
  // The date never goes before today.
  const std::int64_t today = d.day;
  RunTimes("TV Schedule Date Left", 1);
  EXPECT_EQ(d.day, today);
  RunTimes("TV Schedule Date Right", 2);
  EXPECT_EQ(d.day, today + 2 * 86400);
  // Outside the schedule page the fields do not move.
  ASSERT_EQ(Run("TV Cancel Schedule"), 1);
  EXPECT_EQ(TV().m_nPageType, 4);
  EXPECT_EQ(Run("TV Schedule Channel Left"), 0);
}

TEST_F(TvScheduleTest, OkStoresTheScheduleInTheFileForTheNextStart) {
  OpenNewSchedule();
  RunTimes("TV Schedule Channel Right", 2);  // the third channel, 21 "Charlie"
  RunTimes("TV Schedule Quality Right", 1);  // "DVD LP"
  RunTimes("TV Schedule StartHour Right", 8);  // 20:01
  RunTimes("TV Schedule StopHour Right", 1);  // 1 h 30 min
  page_.calls.clear();
  ASSERT_EQ(Run("TV Confirm Schedule"), 1);
  EXPECT_TRUE(page_.Saw("ShowPage TV\\Schedule"));
  EXPECT_EQ(TV().m_nPageType, 4);

  const std::vector<CScheduleItem> stored = StoredSchedules();
  ASSERT_EQ(stored.size(), 1u);
  const CScheduleItem& s = stored[0];
  EXPECT_EQ(s.GetType(), SCHEDULE_TV);
  EXPECT_EQ(s.GetTvChannel(), 21);
  EXPECT_EQ(s.GetTvProfile(), "DVD LP");
  EXPECT_EQ(s.GetRecFileName(), "Charlie");
  EXPECT_EQ(s.GetRepeatMode(), SPECIFICDAY);
  EXPECT_EQ(s.GetDuration(), 90);
  const plat::SYSTEMTIME begin = s.GetBeginDate();
  EXPECT_EQ(std::vector<int>({begin.wYear, begin.wMonth, begin.wDay, begin.wHour, begin.wMinute}),
            std::vector<int>({2026, 3, 2, 20, 1}));
}

TEST_F(TvScheduleTest, OkRefusesWhatCannotBeRecorded) {
  CScheduleList existing(clock_);
  existing.Add(TvItem(13, 0, 60, 7, ""));
  ASSERT_TRUE(existing.LoadSave(Config().m_strSettingsFolder, 0));
  struct Case {
    const char* why;
    std::function<void()> set;
    const char* message;
  } cases[] = {
      {"no length", [&] { RunTimes("TV Schedule StopMinute Left", 30); }, "TVSCHEDULE_NOLENGTH"},
      {"passed", [&] { RunTimes("TV Schedule StartAPM Right", 1); }, "TVSCHEDULE_PASSED"},  // 00:01
      {"overlaps", [&] { RunTimes("TV Schedule StartHour Right", 1); }, "CONFLICTWITHSCHEDULE"},
  };
  for (const Case& c : cases) {
    OpenNewSchedule();
    c.set();
    EXPECT_EQ(Run("TV Confirm Schedule"), 0) << c.why;
    EXPECT_EQ(TV().m_strScheduleMessage, c.message) << c.why;
    EXPECT_EQ(TV().m_nPageType, 5) << c.why;
    EXPECT_EQ(StoredSchedules().size(), 1u) << c.why;
    TV().m_nPageType = 1;
    Run("Back");
  }
}

TEST_F(TvScheduleTest, TheTickOpensTheTvThenRecordsTheChannelWithItsQualityUntilTheEnd) {
  CScheduleList list(clock_);
  list.Add(TvItem(20, 0, 30, 21, "DVD LP"));
  ASSERT_TRUE(list.LoadSave(Config().m_strSettingsFolder, 0));

  // Two minutes before: the TV opens on its main menu, nothing records.
  EXPECT_EQ(TickAt(At(2026, 3, 2, 19, 58, 0)), std::vector<std::string>{"TVStart"});
  EXPECT_EQ(Config().m_nActiveModule, MODULE_TV);
  EXPECT_EQ(TV().m_nPageType, 2);
  EXPECT_FALSE(Engine().Saw("25 1"));
  EXPECT_EQ(TV().m_strCurrentProfileName, "DVD SP");

  Engine().calls.clear();
  EXPECT_EQ(TickAt(At(2026, 3, 2, 19, 59, 59)), std::vector<std::string>{"TVPrepareRecording"});
  EXPECT_TRUE(TickAt(At(2026, 3, 2, 20, 0, 0)).empty());  // once
  EXPECT_EQ(TV().m_nTVMode, 3);
  // Tuned to the channel, recorded with the schedule's quality, the chosen
  // quality kept for the recordings after it.
  const auto tuned = std::find(Engine().calls.begin(), Engine().calls.end(), "14 21");
  const auto quality = std::find(Engine().calls.begin(), Engine().calls.end(), "44 DVD LP");
  const auto recorded = std::find(Engine().calls.begin(), Engine().calls.end(), "25 1");
  ASSERT_NE(recorded, Engine().calls.end());
  EXPECT_LT(tuned, recorded);
  EXPECT_LT(quality, recorded);
  EXPECT_EQ(TV().m_strCurrentProfileName, "DVD SP");
  EXPECT_EQ(Engine().profile, "DVD SP");

  EXPECT_TRUE(TickAt(At(2026, 3, 2, 20, 29, 58)).empty());
  EXPECT_EQ(TickAt(At(2026, 3, 2, 20, 30, 0)), std::vector<std::string>{"TVScheduleStop"});
  EXPECT_TRUE(Engine().Saw("25 0"));
  EXPECT_EQ(TV().m_nTVMode, 2);
}

TEST_F(TvScheduleTest, AProgramStartedDuringTheScheduleRecordsItsRest) {
  CScheduleList list(clock_);
  list.Add(TvItem(20, 0, 30, 7, ""));
  ASSERT_TRUE(list.LoadSave(Config().m_strSettingsFolder, 0));
  EXPECT_EQ(TickAt(At(2026, 3, 2, 20, 10, 0)), std::vector<std::string>{"TVPrepareRecording"});
  EXPECT_EQ(Config().m_nActiveModule, MODULE_TV);
  EXPECT_EQ(TV().m_nTVMode, 3);
  EXPECT_TRUE(Engine().Saw("14 7"));
  // A recording the user stops is not started again by the next tick.
  ASSERT_EQ(Run("TV Stop"), 1);
  EXPECT_TRUE(TickAt(At(2026, 3, 2, 20, 10, 1)).empty());
  EXPECT_EQ(TV().m_nTVMode, 2);
}

}  // namespace
}  // namespace tv_test
