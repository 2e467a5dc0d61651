// The live notice sources: logind and UPower signals on a private bus with a
// fake logind, the sleep hold, an absent bus, and volume changes from
// synthetic block-device events over a fake drive table.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <linux/input.h>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/logind_events.h"
#include "platform/sys/power_events.h"
#include "platform/sys/power_status.h"
#include "platform/sys/remote_keys.h"
#include "platform/sys/volume_events.h"
#include "platform/win/message.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
#include "tests/support/fake_login_services.h"
#include "tests/support/private_bus.h"

// Turns system signals into window messages and checks what reaches a subscribed window.
// NoticeProc records power, session and device messages into g_notices, and the NoticeTest fixture
// pumps the queue against deadlines until enough have come. The logind and UPower tests run
// against a private bus where FakeLoginServices emits signals and records inhibitor calls. The
// volume tracker is driven step by step over a drive table that the test rewrites. Remote keys
// come from input_event records written into a pipe, and the power poller reacts to a status the
// test flips. The global volume and power sources are installed per test and reset to nullptr
// afterwards.
extern char** environ;

namespace {

using namespace plat;

using test_support::PrivateBus;

using test_support::FakeLoginServices;
// The session path that the source treats as its own; Lock or Unlock on any other session path
// must give no notice.
constexpr const char* kSession = FakeLoginServices::kSession;

// One recorded message. unitMask is filled only for WM_DEVICECHANGE and is 0 for the other kinds.
struct Notice {
  UINT msg;
  WPARAM wParam;
  DWORD unitMask;
};
// Filled by NoticeProc on the pumping thread and cleared in SetUp; tests compare its size and
// order with what they expect.
std::vector<Notice> g_notices;

// The volume record behind lParam is read before FreeDeviceRecord releases it, so unitMask has to
// be copied first.
LRESULT NoticeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_POWERBROADCAST || msg == WM_WTSSESSION_CHANGE) g_notices.push_back({msg, wParam, 0});
  if (msg == WM_DEVICECHANGE) {
    g_notices.push_back({msg, wParam, reinterpret_cast<DEV_BROADCAST_VOLUME*>(lParam)->dbcv_unitmask});
    FreeDeviceRecord(lParam);
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A window subscribed to the notices, and a bounded message pump.
class NoticeTest : public ::testing::Test {
 protected:
  // g_notices is cleared before the window exists, so nothing from an earlier test counts. The
  // window has zero size because it only receives messages.
  void SetUp() override {
    g_notices.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = NoticeProc;
    wc.lpszClassName = "SysEventsNoticeTest";
    RegisterClass(&wc);
    window_ = CreateWindowEx(0, "SysEventsNoticeTest", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    SystemEvents().Subscribe(window_);
  }
  // Unsubscribing first means the event sources stop targeting the handle before DestroyWindow
  // invalidates it.
  void TearDown() override {
    SystemEvents().Unsubscribe(window_);
    DestroyWindow(window_);
  }

  // Pumps until `count` notices arrived or twenty seconds passed.
  void PumpUntil(std::size_t count) {
    // The twenty-second cap stops a lost notice from hanging the run; the size checks after it
    // then fail instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (g_notices.size() < count && std::chrono::steady_clock::now() < deadline) {
      // Sleeps up to 50 ms or until input is queued, then drains the queue so NoticeProc runs for
      // each posted notice.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
  }
  // Gives stray notices a moment to arrive.
  void PumpFor(int ms) {
    // Runs for the whole period whatever has arrived, so a notice that must not come still has
    // time to show up and fail a size check.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
  }

  HWND window_ = nullptr;
};

// PrepareForSleep with true is expected to become PBT_APMSUSPEND and with false
// PBT_APMRESUMEAUTOMATIC.
void EmitSleep(FakeLoginServices& fake, bool starting) {
  fake.Emit([starting](sd_bus* bus) {
    sd_bus_emit_signal(bus, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", "b",
                       starting ? 1 : 0);
  });
}

// The signal has an empty signature and no arguments; member is Lock or Unlock, and path picks
// which session it claims to come from.
void EmitSession(FakeLoginServices& fake, const char* path, const char* member) {
  fake.Emit([path, member](sd_bus* bus) { sd_bus_emit_signal(bus, path, "org.freedesktop.login1.Session", member, ""); });
}

TEST_F(NoticeTest, LogindAndUPowerSignalsBecomeTheSystemMessages) {
  PrivateBus bus;
  // A machine without dbus-daemon gives an empty address; the test skips there rather than fails.
  if (bus.Address().empty()) GTEST_SKIP() << "no dbus-daemon";
  FakeLoginServices fake(bus.Address());
  ASSERT_TRUE(fake.Ok());
  // The source is pointed at the private bus, so only the signals emitted by fake reach it.
  LogindEventSource source(bus.Address());
  source.Start();
  ASSERT_TRUE(source.Connected());
  EXPECT_TRUE(source.UPowerPresent());

  EmitSleep(fake, true);
  EmitSleep(fake, false);
  // Another session's lock is not ours.
  EmitSession(fake, "/org/freedesktop/login1/session/_99", "Lock");
  // Only these two session signals, sent on kSession, count: the expected list has one lock and
  // one unlock.
  EmitSession(fake, kSession, "Lock");
  EmitSession(fake, kSession, "Unlock");
  // The lid is not the power source; OnBattery, changed or invalidated, is.
  fake.Emit([](sd_bus* b) {
    // In each signal, the number before the pairs counts the changed properties and the final
    // number counts invalidated names. The first signal changes only LidIsClosed and must give
    // nothing. The second changes OnBattery together with the lid, and the third lists OnBattery
    // as invalidated with no values. Each of the last two gives one PBT_APMPOWERSTATUSCHANGE.
    const char* props = "org.freedesktop.DBus.Properties";
    sd_bus_emit_signal(b, "/org/freedesktop/UPower", props, "PropertiesChanged", "sa{sv}as", "org.freedesktop.UPower",
                       1, "LidIsClosed", "b", 1, 0);
    sd_bus_emit_signal(b, "/org/freedesktop/UPower", props, "PropertiesChanged", "sa{sv}as", "org.freedesktop.UPower",
                       2, "LidIsClosed", "b", 0, "OnBattery", "b", 1, 0);
    sd_bus_emit_signal(b, "/org/freedesktop/UPower", props, "PropertiesChanged", "sa{sv}as", "org.freedesktop.UPower",
                       0, 1, "OnBattery");
  });
  // Six notices are expected. The extra 100 ms would catch a seventh, for example from the other
  // session's lock or the lid-only change.
  PumpUntil(6);
  PumpFor(100);

  // Order matters: the notices must arrive in the order the signals were emitted.
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_POWERBROADCAST, PBT_APMSUSPEND},       {WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC},
      {WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK},  {WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK},
      {WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE}, {WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE},
  };
  ASSERT_EQ(g_notices.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(g_notices[i].msg, expected[i].first) << i;
    EXPECT_EQ(g_notices[i].wParam, expected[i].second) << i;
  }

  // Stopped, the source hears nothing more.
  source.Stop();
  // This signal comes after Stop, so the count must stay at six.
  EmitSleep(fake, true);
  PumpFor(150);
  EXPECT_EQ(g_notices.size(), expected.size());
}

TEST(SleepInhibitorTest, HoldsLogindsBlockInhibitorUntilReleased) {
  PrivateBus bus;
  if (bus.Address().empty()) GTEST_SKIP() << "no dbus-daemon";
  FakeLoginServices fake(bus.Address());
  ASSERT_TRUE(fake.Ok());
  {
    LogindSleepInhibitor inhibitor(bus.Address());
    // The fake records each inhibitor call as one string ending in the reason and the mode; the
    // check below expects mode block and the first reason.
    ASSERT_TRUE(inhibitor.Acquire("keeps playing"));
    EXPECT_TRUE(inhibitor.Held());
    // A second Acquire while held succeeds without a new call; the single recorded call in the
    // next check proves there was no second hold.
    EXPECT_TRUE(inhibitor.Acquire("again"));  // one hold, not two
    ASSERT_EQ(fake.Calls(), std::vector<std::string>{"logind sleep|Marivel|keeps playing|block"});

    // While held, the hold's far end stays open.
    pollfd p{fake.LastHold(), POLLIN, 0};
    // With a zero timeout, poll returning 0 means the fake's end of the hold sees neither data nor
    // hang-up while the inhibitor keeps its descriptor.
    EXPECT_EQ(poll(&p, 1, 0), 0);
    inhibitor.Release();
    EXPECT_FALSE(inhibitor.Held());
    // Release closes the inhibitor's descriptor, so within two seconds the fake's end reports
    // POLLHUP.
    ASSERT_EQ(poll(&p, 1, 2000), 1);
    EXPECT_TRUE(p.revents & POLLHUP);
  }
}

TEST_F(NoticeTest, AbsentBusMeansNoEventsAndNoHold) {
  // No socket exists at this path, so every connection attempt fails.
  const std::string nowhere = "unix:path=/nonexistent/marivel-test-bus";
  LogindEventSource source(nowhere);
  source.Start();
  EXPECT_FALSE(source.Connected());
  EXPECT_FALSE(source.UPowerPresent());
  // Stop, and Release further down, are called on objects that never connected and must do
  // nothing.
  source.Stop();
  LogindSleepInhibitor inhibitor(nowhere);
  EXPECT_FALSE(inhibitor.Acquire("no bus"));
  EXPECT_FALSE(inhibitor.Held());
  inhibitor.Release();
  PumpFor(50);
  EXPECT_TRUE(g_notices.empty());
}

// Builds one drive-table row from a letter, a drive type, a device path and a mount root.
VolumeInfo Volume(char letter, UINT type, std::string device, std::string root) {
  VolumeInfo v;
  v.letter = letter;
  v.type = type;
  v.device = std::move(device);
  v.root = std::move(root);
  return v;
}

TEST(VolumeChangeTrackerTest, BlockEventsBecomeChangesOfTheirDrive) {
  auto table = std::make_shared<FakeVolumeSource>();
  table->volumes = {Volume('C', DRIVE_FIXED, "/dev/sda1", "/"), Volume('D', DRIVE_CDROM, "/dev/sr0", "")};
  // The tracker reads drives through this global source; it is reset at the end so later tests do
  // not see this table.
  SetVolumeSource(table);
  VolumeChangeTracker tracker;
  // Unit masks use bit n for drive letter 'A' + n: D is bit 3 (8), E bit 4 (16), and F below is
  // bit 5 (32).
  constexpr DWORD D = 1u << 3, E = 1u << 4;
  const VolumeChange arrivalD{DBT_DEVICEARRIVAL, D}, removalD{DBT_DEVICEREMOVECOMPLETE, D};
  const VolumeChange arrivalE{DBT_DEVICEARRIVAL, E}, removalE{DBT_DEVICEREMOVECOMPLETE, E};

  // A step with an empty event ({}) carries no kernel event, yet the tracker still compares the
  // new table with the one it saw before.
  struct Step {
    const char* what;
    std::vector<VolumeInfo> table;  // the drive table after the event
    BlockDeviceEvent event;
    std::vector<VolumeChange> expected;
  };
  const VolumeInfo c = Volume('C', DRIVE_FIXED, "/dev/sda1", "/");
  const VolumeInfo d = Volume('D', DRIVE_CDROM, "/dev/sr0", "");
  const VolumeInfo dMounted = Volume('D', DRIVE_CDROM, "/dev/sr0", "/media/disc");
  const VolumeInfo e = Volume('E', DRIVE_REMOVABLE, "/dev/sdb1", "/media/stick");
  const VolumeInfo eUnmounted = Volume('E', DRIVE_REMOVABLE, "/dev/sdb1", "");
  const VolumeInfo fEmpty = Volume('F', DRIVE_REMOVABLE, "", "");
  const VolumeInfo fCard = Volume('F', DRIVE_REMOVABLE, "", "/home/ann/card");
  constexpr DWORD F = 1u << 5;
  const VolumeChange arrivalF{DBT_DEVICEARRIVAL, F}, removalF{DBT_DEVICEREMOVECOMPLETE, F};
  // Steps build on each other because the tracker remembers the last table. Mounting the disc
  // gives no second arrival, since D already arrived. Removing sr0 while E is also gone reports
  // both removals, D before E. F has no device at all and is reported only from table changes.
  const std::vector<Step> steps = {
      {"disc inserted", {c, d}, {"change", "/dev/sr0", true}, {arrivalD}},
      {"disc mounted: no second arrival", {c, dMounted}, {}, {}},
      {"disc ejected", {c, d}, {"change", "/dev/sr0", false}, {removalD}},
      {"stick added, not mounted yet", {c, d}, {"add", "/dev/sdb1", false}, {}},
      {"stick mounted", {c, d, e}, {}, {arrivalE}},
      {"unrelated device", {c, d, e}, {"change", "/dev/loop3", false}, {}},
      {"stick unmounted", {c, d, eUnmounted}, {}, {removalE}},
      {"stick pulled with the drive", {c}, {"remove", "/dev/sr0", false}, {removalD, removalE}},
      {"drive back", {c, d}, {"add", "/dev/sr0", false}, {arrivalD}},
      // A declared card slot whose folder comes and goes, with no kernel event.
      {"card slot declared", {c, d, fEmpty}, {}, {arrivalF}},
      {"card folder appears", {c, d, fCard}, {}, {arrivalF}},
      {"card folder goes", {c, d, fEmpty}, {}, {removalF}},
  };
  for (const Step& step : steps) {
    table->volumes = step.table;
    // step.what names the failing step in the report.
    EXPECT_EQ(tracker.OnEvent(step.event), step.expected) << step.what;
  }
  SetVolumeSource(nullptr);
}

// Start is called twice on purpose and must not fail. With an empty drive table, nothing may be
// posted.
TEST_F(NoticeTest, UdevWatcherStartsAndStopsQuietly) {
  auto table = std::make_shared<FakeVolumeSource>();
  SetVolumeSource(table);
  UdevVolumeWatcher watcher;
  watcher.Start();
  watcher.Start();
  PumpFor(50);
  watcher.Stop();
  SetVolumeSource(nullptr);
  EXPECT_TRUE(g_notices.empty());
}

}  // namespace

namespace {

// Mapped kernel keys give the codes listed here; keys with no remote meaning give std::nullopt.
TEST(RemoteKeysTest, KernelKeysMapToTheRemotesCodes) {
  const std::vector<std::pair<unsigned, std::optional<DWORD>>> cases = {
      {KEY_BACK, 1},      {KEY_EXIT, 7},         {KEY_HOMEPAGE, 0x10060000}, {KEY_VOLUMEDOWN, 9},
      {KEY_VOLUMEUP, 10}, {KEY_NEXTSONG, 11},    {KEY_PREVIOUSSONG, 12},     {KEY_STOPCD, 13},
      {KEY_PLAYPAUSE, 14}, {KEY_FASTFORWARD, 49}, {KEY_REWIND, 50},          {KEY_RECORD, 48},
      {KEY_A, std::nullopt}, {KEY_ENTER, std::nullopt},
  };
  for (const auto& [key, code] : cases) EXPECT_EQ(RemoteKeyCode(key), code) << key;

  // Capability tables indexed by key code, so each needs KEY_MAX + 1 entries.
  std::vector<bool> remote(KEY_MAX + 1), keyboard(KEY_MAX + 1), mouse(KEY_MAX + 1);
  remote[KEY_PLAYPAUSE] = remote[KEY_UP] = true;
  keyboard[KEY_PLAYPAUSE] = keyboard[KEY_A] = keyboard[KEY_Z] = true;
  mouse[BTN_LEFT] = true;
  // A media key plus arrows with no letters counts as a remote. The keyboard has play/pause too
  // but also letters, so it is rejected, as are the mouse and an empty table.
  EXPECT_TRUE(IsRemoteKeyDevice(remote));
  EXPECT_FALSE(IsRemoteKeyDevice(keyboard));  // the display backend has it
  EXPECT_FALSE(IsRemoteKeyDevice(mouse));
  EXPECT_FALSE(IsRemoteKeyDevice({}));
}

input_event KeyEvent(unsigned short type, unsigned short code, int value) {
  input_event e{};
  e.type = type;
  e.code = code;
  e.value = value;
  return e;
}

TEST_F(NoticeTest, RemoteKeyPressesReachTheSinkOnThisThread) {
  // Nothing exists at this path, so the reader starts with no devices until Attach hands it one.
  RemoteKeyReader reader("/nonexistent/input");
  std::vector<DWORD> codes;
  const auto thread = std::this_thread::get_id();
  bool otherThread = false;
  // The callback records each code and notes whether any call came from another thread. The wait
  // loop below only calls MsgWaitForMultipleObjects, so the callbacks are expected to run during
  // that wait on this thread.
  reader.Start([&](DWORD code) {
    codes.push_back(code);
    otherThread = otherThread || std::this_thread::get_id() != thread;
  });
  EXPECT_EQ(reader.DeviceCount(), 0u);  // no devices: idle

  int ends[2];
  // The read end is attached as a device in non-blocking mode; whatever is written to the other
  // end arrives as its events.
  ASSERT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
  reader.Attach(ends[0]);
  // Value 1 is a press, 2 a repeat and 0 a release, and EV_SYN is not a key. KEY_ENTER has no
  // remote code. That leaves only the PLAYPAUSE press (14) and the STOPCD press (13).
  const input_event events[] = {
      KeyEvent(EV_KEY, KEY_PLAYPAUSE, 1), KeyEvent(EV_SYN, 0, 0),          KeyEvent(EV_KEY, KEY_PLAYPAUSE, 2),
      KeyEvent(EV_KEY, KEY_PLAYPAUSE, 0), KeyEvent(EV_KEY, KEY_ENTER, 1), KeyEvent(EV_KEY, KEY_STOPCD, 1),
  };
  // The whole array goes in one write, so the reader sees all six records together.
  ASSERT_EQ(write(ends[1], events, sizeof(events)), static_cast<ssize_t>(sizeof(events)));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (codes.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  EXPECT_EQ(codes, (std::vector<DWORD>{14, 13}));  // presses only, mapped keys only
  EXPECT_FALSE(otherThread);

  // The device goes away: it is dropped, not polled forever.
  close(ends[1]);
  // Closing the write end gives end-of-file on the read end; the reader should then drop the
  // device, which the count shows within twenty seconds.
  const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (reader.DeviceCount() != 0 && std::chrono::steady_clock::now() < gone)
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  EXPECT_EQ(reader.DeviceCount(), 0u);
  reader.Stop();
}

}  // namespace

namespace {

TEST_F(NoticeTest, PolledPowerSuppliesPostALineChangeOnce) {
  auto power = std::make_shared<FakePowerSource>();
  power->status_.ACLineStatus = AC_LINE_ONLINE;
  SetPowerSource(power);
  PowerSupplyPoller poller(10);
  poller.Start();
  PumpFor(60);
  // The AC status has not changed since Start, so no notice may come.
  EXPECT_TRUE(g_notices.empty());  // no change, no notice
  power->status_.ACLineStatus = AC_LINE_OFFLINE;
  // Going offline must post one PBT_APMPOWERSTATUSCHANGE. The following 60 ms lets later polls
  // run, and they must not repeat it.
  PumpUntil(1);
  PumpFor(60);
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(g_notices[0].msg, WM_POWERBROADCAST);
  EXPECT_EQ(g_notices[0].wParam, PBT_APMPOWERSTATUSCHANGE);
  poller.Stop();
  // The poller is stopped, so this change must post nothing.
  power->status_.ACLineStatus = AC_LINE_ONLINE;
  PumpFor(60);
  EXPECT_EQ(g_notices.size(), 1u);
  SetPowerSource(nullptr);
}

}  // namespace
