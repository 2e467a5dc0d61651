// The idle hold: the backend is asked once for any number of holders, and
// the bus backend takes and gives back the screen saver's cookie and logind's
// idle inhibitor on a private bus; an absent bus holds nothing.
#include "platform/sys/idle_inhibitor.h"
#include "tests/support/fake_login_services.h"
#include "tests/support/private_bus.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace plat;

// Records each backend call in a log the test owns, which must outlive the backend; Acquire always
// succeeds.
class CountingBackend final : public IdleInhibitBackend {
 public:
  explicit CountingBackend(std::vector<std::string>& log) : log_(log) {}
  bool Acquire(const std::string& why) override {
    log_.push_back("acquire " + why);
    return true;
  }
  void Release() override { log_.push_back("release"); }

 private:
  std::vector<std::string>& log_;
};

// Only the change from zero holders to one acquires and only the change from one to zero releases;
// a Drop with nothing held is ignored, and the destructor gives back a hold still open.
TEST(IdleInhibitorTest, FirstHolderTakesAndLastGivesBack) {
  std::vector<std::string> log;
  {
    IdleInhibitor inhibitor(std::make_unique<CountingBackend>(log), "watching");
    inhibitor.Drop();  // nothing held: ignored
    inhibitor.Hold();
    inhibitor.Hold();
    inhibitor.Drop();
    // Two holds and one drop give a single acquire, and the hold is still open.
    EXPECT_EQ(log, std::vector<std::string>{"acquire watching"});
    inhibitor.Drop();
    inhibitor.Drop();
    EXPECT_EQ(inhibitor.Holders(), 0);
    inhibitor.Hold();  // held again at the end: given back by the destructor
  }
  EXPECT_EQ(log, (std::vector<std::string>{"acquire watching", "release", "acquire watching", "release"}));
}

using test_support::PrivateBus;

using test_support::FakeLoginServices;

TEST(BusIdleInhibitTest, TakesAndGivesBackBothHolds) {
  PrivateBus bus;
  if (bus.Address().empty()) GTEST_SKIP() << "no dbus-daemon";
  // One private bus serves both addresses, and the fake answers as both the screen saver and
  // logind there.
  FakeLoginServices fake(bus.Address());
  ASSERT_TRUE(fake.Ok());
  BusIdleInhibitBackend backend(bus.Address(), bus.Address());
  ASSERT_TRUE(backend.Acquire("watching a film"));
  EXPECT_TRUE(backend.ScreenSaverHeld());
  EXPECT_TRUE(backend.LogindHeld());
  EXPECT_EQ(fake.Calls(), (std::vector<std::string>{"saver inhibit Marivel|watching a film",
                                                    "logind idle|Marivel|watching a film|block"}));
  // The fake keeps its end of the logind hold; while the backend keeps its end open, a poll with
  // no wait reports nothing.
  pollfd p{fake.LastHold(), POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 0);

  backend.Release();
  EXPECT_FALSE(backend.ScreenSaverHeld());
  EXPECT_FALSE(backend.LogindHeld());
  EXPECT_EQ(fake.Calls().back(), "saver uninhibit 7");
  // Release closes the backend's end, so the fake's end sees a hang-up within two seconds.
  ASSERT_EQ(poll(&p, 1, 2000), 1);
  EXPECT_TRUE(p.revents & POLLHUP);
}

TEST(BusIdleInhibitTest, AbsentBusesHoldNothing) {
  const std::string nowhere = "unix:path=/nonexistent/marivel-idle-test-bus";
  // Neither address leads to a socket, so Acquire fails, nothing is held, and Release with nothing
  // held must do no harm.
  BusIdleInhibitBackend backend(nowhere, nowhere);
  EXPECT_FALSE(backend.Acquire("nothing"));
  EXPECT_FALSE(backend.ScreenSaverHeld());
  EXPECT_FALSE(backend.LogindHeld());
  backend.Release();
}

TEST(BusIdleInhibitTest, BusWithoutTheServicesHoldsNothing) {
  PrivateBus bus;
  if (bus.Address().empty()) GTEST_SKIP() << "no dbus-daemon";
  // The bus runs but no service answers on it, so Acquire fails.
  BusIdleInhibitBackend backend(bus.Address(), bus.Address());
  EXPECT_FALSE(backend.Acquire("nothing"));
  backend.Release();
}

}  // namespace
