// The same visit on a real X server: the lounge program shows its window on
// Xvfb through the backend it picks by default (its own X one) and through
// SDL (MARIVEL_DISPLAY=sdl), a real X client (xdotool) presses the keys and
// clicks, and the test reads the X screen itself to see what was drawn.
// Skipped only when Xvfb is not installed; every wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/lounge/app/lounge_program.h"
#include "tests/lounge/app/screen_regions.h"
#include "tests/lounge/app/visit_layout.h"
#include "tests/lounge/app/x_screen.h"
#include "tests/platform/display/sdl/xvfb_server.h"

namespace {

using namespace app_test;  // the visit's screen and layout rectangles

// How long the program is given to show what a key or click set off.
constexpr auto kReactTime = std::chrono::seconds(30);

// Reads the X screen until `seen` holds for it; the last picture either way.
bool WaitFor(const std::string& display, const std::function<bool(const plat::Surface&)>& seen, plat::Surface& last,
             std::chrono::seconds limit = kReactTime) {
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    if (auto screen = app_test::ReadXScreen(display, kVisitScreenW, kVisitScreenH)) {
      last = std::move(*screen);
      if (seen(last)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

// Whether the process maps a shared library whose file name holds `part`.
bool MapsLibrary(int pid, const std::string& part) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// The display backend named to the program (empty: its default) and the
// library that shows it is the one in use.
struct BackendCase {
  std::string named;
  std::string library;
};

class LoungeOnXvfbTest : public app_test::LoungeProgramTest, public ::testing::WithParamInterface<BackendCase> {
 protected:
  // Runs xdotool with `args` on the server; whether it succeeded. Its
  // output is kept in output_.
  bool XDoTool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    sdltest::Child tool(args);
    const auto status = tool.wait(std::chrono::seconds(20));
    output_ = tool.output();
    return status == 0;
  }
  bool Click(Box box) {
    return XDoTool({"mousemove", std::to_string(box.left + box.width / 2), std::to_string(box.top + box.height / 2),
                    "click", "1"});
  }

  std::string display_;
  std::string output_;
};

TEST_P(LoungeOnXvfbTest, KeysAndClicksFromAnXClientChangeTheOsdTimeAndCloseButtonEnds) {
  if (!sdltest::FindProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
  ASSERT_TRUE(sdltest::FindProgram("xdotool")) << "xdotool is missing (package xdotool)";
  sdltest::Xvfb xvfb;
  std::string error;
  ASSERT_TRUE(xvfb.start(&error, std::to_string(kVisitScreenW) + "x" + std::to_string(kVisitScreenH) + "x24")) << error;
  display_ = xvfb.display();
  // xdotool runs with this process's environment.
  ::setenv("DISPLAY", display_.c_str(), 1);
  ASSERT_TRUE(app_test::ReadXScreen(display_, kVisitScreenW, kVisitScreenH).has_value()) << "cannot read the X screen";

  // The pointer starts in the middle of the screen, over an entry it would
  // highlight; it waits in a corner where nothing is.
  ASSERT_TRUE(XDoTool({"mousemove", std::to_string(kVisitScreenW - 4), std::to_string(kVisitScreenH - 4)}));

  // SDL's software renderer: no GL driver is needed on the virtual server.
  std::vector<std::string> env{"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software"};
  if (!GetParam().named.empty()) env.push_back("MARIVEL_DISPLAY=" + GetParam().named);
  ChildProcess lounge = Lounge({}, env);
  ASSERT_TRUE(WaitUntilRunning(lounge));
  ASSERT_TRUE(XDoTool({"search", "--sync", "--onlyvisible", "--name", "Marivel"})) << "the window never showed";
  EXPECT_TRUE(MapsLibrary(lounge.Pid(), GetParam().library)) << "not shown through " << GetParam().library;
  const std::string window = output_.substr(0, output_.find('\n'));
  ASSERT_TRUE(XDoTool({"windowfocus", window}));

  // The home page fills the screen with the first entry highlighted. A
  // frame reaches the server a band of rows at a time, so a picture read
  // while one is shown may hold the new highlight's top over the old one's
  // foot: each wait is for the whole change, both entries at once.
  plat::Surface home, now;
  const auto highlighted = [](Box lit, Box unlit) {
    return [lit, unlit](const plat::Surface& s) { return BrightShare(s, lit) > 0.5 && BrightShare(s, unlit) < 0.4; };
  };
  ASSERT_TRUE(WaitFor(display_, highlighted(kMovieEntry, kMusicEntry), home, std::chrono::seconds(kStartMs / 1000)));

  ASSERT_TRUE(XDoTool({"key", "Right"}));
  EXPECT_TRUE(WaitFor(display_, highlighted(kMusicEntry, kMovieEntry), now))
      << "Music " << BrightShare(now, kMusicEntry) << ", Movie " << BrightShare(now, kMovieEntry);

  ASSERT_TRUE(XDoTool({"key", "Left", "Down", "Right", "Right", "Right"}));
  EXPECT_TRUE(WaitFor(display_, [](const plat::Surface& s) { return BrightShare(s, kSettingEntry) > 0.5; }, now));
  ASSERT_TRUE(XDoTool({"key", "Return"}));
  // The setting page under the caption bar.
  plat::Surface setting;
  ASSERT_TRUE(WaitFor(display_,
      [&](const plat::Surface& s) {
        return DifferingPixels(home, s, kCaptionArea) > kCaptionArea.width * kCaptionArea.height / 4 &&
               BrightShare(s, kOsdOption) > 0.02;
      },
      setting));

  ASSERT_TRUE(Click(kOsdLeft));
  EXPECT_TRUE(
      WaitFor(display_, [&](const plat::Surface& s) { return DifferingPixels(setting, s, kOsdOption) > 20; }, now));

  ASSERT_TRUE(XDoTool({"key", "Escape"}));
  EXPECT_TRUE(WaitFor(display_,
      [&](const plat::Surface& s) {
        return DifferingPixels(home, s, kCaptionArea) == 0 && BrightShare(s, kMovieEntry) > 0.5;
      },
      now));

  // The home page's close button ends the program, which saves the choice.
  ASSERT_TRUE(Click(kCloseButton));
  EXPECT_EQ(lounge.Wait(kStartMs), 0);
  EXPECT_NE(ReadConfig().find("<OSDDURATIONCONFIG value=\"1\"/>"), std::string::npos) << ReadConfig();
}

// The X server ends under the program (the session closed): the program
// ends too, instead of hanging on the lost connection, where it would keep a
// new start from showing (only one runs at a time).
TEST_P(LoungeOnXvfbTest, TheProgramEndsWhenItsXServerGoesAway) {
  if (!sdltest::FindProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
  sdltest::Xvfb xvfb;
  std::string error;
  ASSERT_TRUE(xvfb.start(&error, std::to_string(kVisitScreenW) + "x" + std::to_string(kVisitScreenH) + "x24")) << error;
  display_ = xvfb.display();
  ::setenv("DISPLAY", display_.c_str(), 1);
  // The pointer waits in a corner, away from the entries it would highlight.
  ASSERT_TRUE(XDoTool({"mousemove", std::to_string(kVisitScreenW - 4), std::to_string(kVisitScreenH - 4)}));
  std::vector<std::string> env{"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software"};
  if (!GetParam().named.empty()) env.push_back("MARIVEL_DISPLAY=" + GetParam().named);
  ChildProcess lounge = Lounge({}, env);
  ASSERT_TRUE(WaitUntilRunning(lounge));
  plat::Surface home;
  ASSERT_TRUE(WaitFor(display_, [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.5; }, home,
                      std::chrono::seconds(kStartMs / 1000)));
  xvfb.stop();
  EXPECT_NE(lounge.Wait(kStartMs), -1) << "the program still runs without its X server";
}

INSTANTIATE_TEST_SUITE_P(Backends, LoungeOnXvfbTest,
                         ::testing::Values(BackendCase{"", "libplat_display_x11.so"}, BackendCase{"sdl", "libSDL2"}),
                         [](const ::testing::TestParamInfo<BackendCase>& info) {
                           return info.param.named.empty() ? std::string("Default") : info.param.named;
                         });

}  // namespace
