/*
 * Drives the UI system's schedule tick by hand against a settable clock. Each test writes schedule
 * items to the settings folder, then sets the clock to each given time and calls ScheduleTick once
 * per time. It compares the controller steps gathered in steps_ with the expected list. Seen
 * through the ticks, a 20:00 radio item opens its module at 19:58:00, prepares the recording at
 * 20:00 and records once its duration has run. The thread fixture instead runs the system's own
 * timer at a 20 ms period and pumps window messages until a step arrives.
 */
#include <chrono>
#include <thread>

#include "tests/corebridge/bridge/bridge_test_support.h"

namespace bridge_test {
namespace {

using settings_test::At;

class ScheduleTimerTest : public BridgeTest {
 protected:
  // Writes the schedules to "Schedule.sys", which every tick reads.
  void Schedule(std::initializer_list<CScheduleItem> items) {
    // The list is built on the test's clock_, so it reads the same settable time as the ticks that
    // follow.
    CScheduleList list(clock_);
    for (const auto& item : items) list.Add(item);
    // An ASSERT inside this void helper returns from the helper only, so a failed save does not by
    // itself stop the calling test.
    ASSERT_TRUE(list.LoadSave(Config().m_strSettingsFolder, 0));
  }
  // Every item begins on 2 March 2026 at the given hour and minute. Its duration is in minutes, so
  // Item(SCHEDULE_RADIO, 20, 0, 60) runs from 20:00 to 21:00. Only radio items get a frequency
  // set.
  static CScheduleItem Item(int type, int hour, int minute, int durationMinutes, int repeat = SPECIFICDAY) {
    CScheduleItem item(type);
    item.SetRepeatMode(repeat);
    item.SetBeginDate(At(2026, 3, 2, hour, minute, 0));
    item.SetDuration(durationMinutes);
    if (type == SCHEDULE_RADIO) item.SetRadioFrequency(101100);
    return item;
  }
  // Ticks once at each time and returns the controller steps.
  std::vector<std::string> TickAt(std::initializer_list<plat::SYSTEMTIME> times) {
    // Cleared first, so the returned vector holds only the steps of this call's ticks.
    steps_.clear();
    for (const auto& t : times) {
      // The clock is moved before each tick, so each ScheduleTick sees exactly one of the given
      // times.
      clock_.Set(t);
      system_->ScheduleTick();
    }
    return steps_;
  }
};

TEST_F(ScheduleTimerTest, RadioScheduleOpensTheModuleStartsAndStopsOnce) {
  Start();
  Schedule({Item(SCHEDULE_RADIO, 20, 0, 60)});
  // 19:57:59 is one second short of the two-minute mark, so the module is not opened yet.
  EXPECT_TRUE(TickAt({At(2026, 3, 2, 19, 57, 59)}).empty());
  EXPECT_EQ(TickAt({At(2026, 3, 2, 19, 58, 0)}), std::vector<std::string>{"RadioStart"});
  // A tick that comes twice in the same second opens nothing again.
  EXPECT_TRUE(TickAt({At(2026, 3, 2, 19, 58, 0)}).empty());
  // "0 or 1 second before" spans two ticks: the recording starts once.
  EXPECT_EQ(TickAt({At(2026, 3, 2, 19, 59, 58), At(2026, 3, 2, 19, 59, 59), At(2026, 3, 2, 20, 0, 0)}),
            std::vector<std::string>{"RadioPrepareRecording"});
  // Halfway through the hour-long recording no step is due.
  EXPECT_TRUE(TickAt({At(2026, 3, 2, 20, 30, 0)}).empty());
  // The end is 20:00 plus 60 minutes, which is 21:00. As with the start, the record step comes
  // once across the three ticks around it.
  EXPECT_EQ(TickAt({At(2026, 3, 2, 20, 59, 58), At(2026, 3, 2, 20, 59, 59), At(2026, 3, 2, 21, 0, 0)}),
            std::vector<std::string>{"RadioScheduleRecord"});
}

TEST_F(ScheduleTimerTest, DailyScheduleStartsAgainTheNextDay) {
  Start();
  // EVERYDAY repeats the 30-minute item at the same time on later dates as well.
  Schedule({Item(SCHEDULE_RADIO, 20, 0, 30, EVERYDAY)});
  EXPECT_EQ(TickAt({At(2026, 3, 2, 19, 59, 59), At(2026, 3, 2, 20, 0, 0)}),
            std::vector<std::string>{"RadioPrepareRecording"});
  // 3 March: the same 20:00 start prepares the recording again.
  EXPECT_EQ(TickAt({At(2026, 3, 3, 19, 59, 59), At(2026, 3, 3, 20, 0, 0)}),
            std::vector<std::string>{"RadioPrepareRecording"});
}

TEST_F(ScheduleTimerTest, TvScheduleOpensItsModuleThenRecordsOnce) {
  Start();
  Schedule({Item(SCHEDULE_TV, 21, 0, 30)});
  // The TV item starts at 21:00, so its module opens at 20:58.
  EXPECT_EQ(TickAt({At(2026, 3, 2, 20, 58, 0)}), std::vector<std::string>{"TVStart"});
  // 21:29:57 is three seconds before the 30-minute end, which is still short of the ticks that
  // produced the radio record step.
  EXPECT_EQ(TickAt({At(2026, 3, 2, 20, 59, 59), At(2026, 3, 2, 21, 0, 0), At(2026, 3, 2, 21, 29, 57)}),
            std::vector<std::string>{"TVPrepareRecording"});
}

TEST_F(ScheduleTimerTest, ExpiredAndLateSchedules) {
  Start();
  // 10:00 plus 30 minutes ended before the 12:00 tick, so that tick does nothing.
  Schedule({Item(SCHEDULE_RADIO, 10, 0, 30)});  // earlier today: expired
  EXPECT_TRUE(TickAt({At(2026, 3, 2, 12, 0, 0)}).empty());
  // A late tick past the two-minute mark skips the module start only.
  Schedule({Item(SCHEDULE_RADIO, 20, 0, 60)});
  // 19:58:30 is past the 19:58:00 mark, so no "RadioStart" appears, but 20:00 still prepares the
  // recording.
  EXPECT_EQ(TickAt({At(2026, 3, 2, 19, 58, 30), At(2026, 3, 2, 20, 0, 0)}),
            std::vector<std::string>{"RadioPrepareRecording"});
}

TEST_F(ScheduleTimerTest, RadioModulePollsEveryTick) {
  Start();
  // With the radio module active, each tick polls it: two ticks give two "RadioCommand" steps.
  Config().m_nActiveModule = MODULE_RADIO;
  EXPECT_EQ(TickAt({At(2026, 3, 2, 12, 0, 0), At(2026, 3, 2, 12, 0, 1)}),
            (std::vector<std::string>{"RadioCommand", "RadioCommand"}));
}

class ScheduleTimerThreadTest : public ScheduleTimerTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp runs, so the 20 ms period is in place for the setup and for the
    // Start that follows.
    timerPeriodMs_ = 20;
    ScheduleTimerTest::SetUp();
  }
};

TEST_F(ScheduleTimerThreadTest, TicksReachTheUiThroughTheHiddenWindow) {
  Start();
  Config().m_nActiveModule = MODULE_RADIO;
  // The 10-second bound only limits the wait on a slow machine; a step normally arrives after a
  // few periods.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (steps_.empty() && std::chrono::steady_clock::now() < deadline) {
    // Steps reach steps_ only when the hidden window's messages are dispatched, so each pass pumps
    // before sleeping.
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_FALSE(steps_.empty());
  EXPECT_EQ(steps_.front(), "RadioCommand");
  // Once Stop has run, the pump drains anything already queued, and steps_ is cleared so that only
  // later arrivals count.
  system_->Stop();  // the timer is gone: nothing more arrives
  Pump();
  steps_.clear();
  // 60 ms is three 20 ms periods: a live timer would have queued at least one tick by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  Pump();
  EXPECT_TRUE(steps_.empty());
}

}  // namespace
}  // namespace bridge_test
