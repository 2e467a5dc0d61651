// The lounge program end to end on the headless display, each run with its
// own home, settings folder, runtime folder and registry hives (the machine
// hive copied from the build, so that the component servers are found):
// the home-page picture of a plain headless start, a second start that ends
// at once while the first runs on, SIGTERM as a clean close that saves the
// settings, and scripted input (with the describe step a driver reads).
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/lounge/app/crawl_session.h"
#include "tests/lounge/app/lounge_program.h"

namespace {

namespace fs = std::filesystem;
using app_test::ChildProcess;
using app_test::kStartMs;

using LoungeRunTest = app_test::LoungeProgramTest;

TEST_F(LoungeRunTest, HeadlessStartPicturesTheHomePageAndEnds) {
  ChildProcess lounge = Lounge({"--headless=1024x768"});
  ASSERT_TRUE(lounge.Started());
  const std::string line = lounge.ReadLine(kStartMs);
  const std::string prefix = "home page written to ";
  ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
  EXPECT_EQ(lounge.Wait(kStartMs), 0);
  const std::string picture = line.substr(prefix.size());
  auto screen = ReadPng(picture);
  ASSERT_TRUE(screen.has_value()) << picture;
  EXPECT_EQ(screen->width(), 1024);
  EXPECT_EQ(screen->height(), 768);
  fs::remove(picture);
  // Stopping the system core saved the settings.
  EXPECT_TRUE(fs::exists(ConfigFile()));
}

// The shared libraries of a running process whose file names start with
// one of `prefixes`.
std::vector<std::string> MappedLibrariesStartingWith(pid_t pid, const std::vector<std::string>& prefixes) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> found;
  for (std::string line; std::getline(maps, line);) {
    const auto slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string name = fs::path(line.substr(slash)).filename().string();
    for (const std::string& prefix : prefixes)
      if (name.rfind(prefix, 0) == 0) found.insert(name);
  }
  return {found.begin(), found.end()};
}

// FFmpeg, the camera and scanner libraries, TagLib and SDL are loaded by the
// parts that use them: a headless home page maps none of them.
TEST_F(LoungeRunTest, HeadlessHomePageLoadsNoMediaDeviceOrSdlLibraries) {
  const std::string shot = dir_ + "/home.png";
  ChildProcess lounge = Lounge({"--headless=1024x768", "--script", WriteScript("shot " + shot + "\nwait 600000\nclose\n")});
  ASSERT_TRUE(lounge.Started());
  for (int i = 0; i < kStartMs / 50 && lounge.Running() && !fs::exists(shot); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(shot)) << "the home page was never pictured";
  EXPECT_EQ(MappedLibrariesStartingWith(lounge.Pid(), {"libavcodec", "libavformat", "libswscale", "libsane",
                                                       "libgphoto2", "libtag", "libSDL2"}),
            std::vector<std::string>{});
  ASSERT_EQ(::kill(lounge.Pid(), SIGTERM), 0);
  EXPECT_EQ(lounge.Wait(kStartMs), 0);
}

TEST_F(LoungeRunTest, SecondStartEndsAtOnceAndSigtermClosesTheFirstCleanly) {
  ChildProcess first = Lounge({"--headless=800x600", "--script", WriteScript("wait 600000\nclose\n")});
  ASSERT_TRUE(WaitUntilRunning(first));

  ChildProcess second = Lounge({"--headless=800x600"});
  EXPECT_EQ(second.Wait(kStartMs), 0);
  EXPECT_EQ(second.ReadLine(100), "");  // it pictured nothing: it never started
  EXPECT_TRUE(first.Running());
  EXPECT_FALSE(fs::exists(ConfigFile()));

  ASSERT_EQ(::kill(first.Pid(), SIGTERM), 0);
  EXPECT_EQ(first.Wait(kStartMs), 0);
  EXPECT_TRUE(fs::exists(ConfigFile()));
}

bool StatusBlocksSigterm(const std::filesystem::path& status) {
  std::ifstream in(status);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("SigBlk:", 0) != 0) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (SIGTERM - 1)) & 1;
  }
  return false;
}

// Whether the program's first act, blocking the close signals, is done.
// Before it only the kernel and the dynamic loader run, and a signal there
// ends a program that has not yet done anything. The main thread unblocks
// them once its loop runs; threads started meanwhile keep the block.
bool BlocksSigterm(pid_t pid) {
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    if (StatusBlocksSigterm(task.path() / "status")) return true;
  }
  return false;
}

// SIGTERM at any moment of the start-up closes the program the clean way:
// before the frame exists the start-up ends, after it the frame closes and
// the settings are saved whole.
TEST_F(LoungeRunTest, SigtermWhileStartingEndsCleanly) {
  // A first run writes the settings that the later runs read and save back.
  {
    ChildProcess first = Lounge({"--headless=640x480", "--script", WriteScript("close\n")});
    ASSERT_EQ(first.Wait(kStartMs), 0);
  }
  const std::string saved = ReadConfig();
  ASSERT_NE(saved.find("</"), std::string::npos) << saved;
  const std::string script = WriteScript("wait 600000\nclose\n");
  for (int delayMs : {0, 1, 2, 5, 10, 20, 40, 76, 120, 200, 300}) {
    SCOPED_TRACE("SIGTERM after " + std::to_string(delayMs) + " ms");
    ChildProcess lounge = Lounge({"--headless=640x480", "--script", script});
    ASSERT_TRUE(lounge.Started());
    // The delay counts from the program's first act: blocking the signals.
    bool blocked = false;
    for (int i = 0; i < 100'000 && !(blocked = BlocksSigterm(lounge.Pid())); ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ASSERT_TRUE(blocked) << "the program never blocked SIGTERM";
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ASSERT_EQ(::kill(lounge.Pid(), SIGTERM), 0);
    EXPECT_EQ(lounge.Wait(kStartMs), 0);
    // Read and saved back unchanged, or never touched: whole either way.
    EXPECT_EQ(ReadConfig(), saved);
  }
}

TEST_F(LoungeRunTest, ScriptDrivesTheProgramAndClosesIt) {
  const std::string shot = dir_ + "/after-keys.png";
  ChildProcess lounge =
      Lounge({"--headless=800x600", "--script", WriteScript("# a short visit\nwait 200\nkey Right\nkey Return\n"
                                                            "wait 100\nkey Escape\nclick 400 300\nshot " +
                                                            shot + "\nclose\n")});
  EXPECT_EQ(lounge.Wait(kStartMs), 0);
  auto screen = ReadPng(shot);
  ASSERT_TRUE(screen.has_value());
  EXPECT_EQ(screen->width(), 800);
  EXPECT_TRUE(fs::exists(ConfigFile()));
}

// The describe step, turn by turn: what the screen shows in words, the
// texts among it following the focus as the page redraws a part of itself.
TEST_F(LoungeRunTest, DescribeStepsTellWhatTheScreenShowsTurnByTurn) {
  app_test::CrawlSession session(*this, 1280, 720);
  ASSERT_TRUE(session.Started());
  const auto text = [&](const std::string& element) {
    for (const app_test::DescribedText& t : session.Now().texts)
      if (t.window == "page" && t.element == element) return t.text;
    return std::string("(none)");
  };
  const app_test::DescribedScreen& home = session.Now();
  EXPECT_TRUE(home.home);
  EXPECT_EQ(home.page, "root");
  EXPECT_EQ(home.width, 1280);
  EXPECT_EQ(home.active.focus.name, "Movie Entry");
  EXPECT_EQ(text("Module Name"), "Movies");
  EXPECT_FALSE(home.captionShown);
  const std::string homeHash = home.hash;

  // The focus moves, and with it the caption under the module's picture.
  ASSERT_TRUE(session.Key("right"));
  EXPECT_EQ(session.Now().active.focus.name, "Music Entry");
  EXPECT_EQ(text("Module Name"), "Music");
  EXPECT_NE(session.Now().hash, homeHash);

  // Music's first page, with the caption bar and its Back button.
  ASSERT_TRUE(session.Key("return"));
  ASSERT_TRUE(session.Await([](const app_test::DescribedScreen& s) { return s.page == "music"; }, kStartMs));
  EXPECT_FALSE(session.Now().home);
  EXPECT_TRUE(session.Now().captionShown);
  const app_test::DescribedElement* back = session.Now().caption.Find("button", "Back");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->shown);
  EXPECT_EQ(session.Close(), 0);
}

// A machine without a radio tuner: "Radio Entry" leaves the home page as it
// is, without the caption bar of the radio page it does not show, and says
// why; the home page goes on taking the keys.
TEST_F(LoungeRunTest, RadioWithoutATunerStaysHomeAndSaysWhy) {
  app_test::CrawlSession session(*this, 1280, 720);
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(session.Key("down"));
  ASSERT_EQ(session.Now().active.focus.name, "Radio Entry");
  ASSERT_TRUE(session.Key("return"));
  ASSERT_TRUE(session.Await([](const app_test::DescribedScreen& s) { return s.osdShown; }, kStartMs));
  EXPECT_NE(session.Now().osdText.find("No radio tuner was found."), std::string::npos) << session.Now().osdText;
  EXPECT_TRUE(session.Now().home);
  EXPECT_FALSE(session.Now().captionShown);
  ASSERT_TRUE(session.Key("right"));
  EXPECT_EQ(session.Now().active.focus.name, "Burning Entry");
  EXPECT_FALSE(session.Now().captionShown);
  // The notice goes by itself, as every notice does.
  EXPECT_TRUE(session.Await([](const app_test::DescribedScreen& s) { return !s.osdShown; }, kStartMs));
  EXPECT_EQ(session.Close(), 0);
}

TEST_F(LoungeRunTest, BadScriptOrOptionIsRefusedBeforeStarting) {
  ChildProcess badScript = Lounge({"--headless", "--script", WriteScript("wait 10\nwiggle\n")});
  EXPECT_EQ(badScript.Wait(kStartMs), 2);
  ChildProcess badOption = Lounge({"--frobnicate"});
  EXPECT_EQ(badOption.Wait(kStartMs), 2);
  EXPECT_FALSE(fs::exists(ConfigFile()));
}

}  // namespace
