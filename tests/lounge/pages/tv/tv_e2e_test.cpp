// The TV module end to end: the lounge program on the headless display with
// the virtual tuner of three stations, driven by a script from the home page:
// TV Entry shows the first station live, the settings' auto-scan (reached by
// clicks through the main menu) lists the three stations, the digit 7 tunes
// the second, R and S record it, and the recording is a program stream of a
// few seconds. At full HD on a machine whose processors are all busy, the
// picture still comes, keys are still answered, and SIGTERM closes the
// program.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lounge/skin/page_fit.h"
#include "tests/lounge/app/local_time_zone.h"
#include "tests/lounge/app/lounge_program.h"
#include "tests/lounge/app/screen_checks.h"
#include "tests/lounge/app/screen_regions.h"
#include "tests/lounge/app/visit_layout.h"
#include "tests/lounge/app/visit_steps.h"

namespace {

namespace fs = std::filesystem;
constexpr int kW = 1280, kH = 720;
// The size the skin's pages are laid out for.
constexpr int kLayoutW = 1920, kLayoutH = 1080;

// The mean blue, green and red of a box of a picture.
std::array<double, 3> Mean(const plat::Surface& s, int left, int top, int right, int bottom) {
  std::array<double, 3> sum{};
  long n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x, ++n)
      for (int c = 0; c < 3; ++c) sum[static_cast<std::size_t>(c)] += (s.pixel(x, y) >> (8 * c)) & 0xFF;
  for (double& v : sum) v /= n ? static_cast<double>(n) : 1.0;
  return sum;
}

// The white pixels of a box of a picture (channel names are drawn white).
int White(const plat::Surface& s, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += (s.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
  return n;
}

// How far the most contrasting pixel of a box stands out from the box's most
// common colour (the plate under a text), as the ratio of their relative
// luminances (the text at its full colour inside the anti-aliased glyphs).
double TextContrast(const plat::Surface& s, app_test::Box box) {
  const auto luminance = [](std::uint32_t bgra) {
    const auto channel = [](std::uint32_t v) {
      const double c = v / 255.0;
      return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((bgra >> 16) & 0xFF) + 0.7152 * channel((bgra >> 8) & 0xFF) + 0.0722 * channel(bgra & 0xFF);
  };
  std::map<std::uint32_t, int> counts;
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.left + box.width; ++x) ++counts[s.pixel(x, y) & 0xFFFFFF];
  if (counts.empty()) return 0;
  const auto plate = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
  const double under = luminance(plate->first);
  double best = 1.0;
  for (const auto& [colour, n] : counts) {
    const double l = luminance(colour);
    best = std::max(best, (std::max(l, under) + 0.05) / (std::min(l, under) + 0.05));
  }
  return best;
}

// Pixels of a box in a pure colour (0xRRGGBB), each channel within 60.
int PixelsOf(const plat::Surface& s, app_test::Box box, std::uint32_t rgb) {
  int n = 0;
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.left + box.width; ++x) {
      const std::uint32_t p = s.pixel(x, y);
      bool near = true;
      for (int c = 0; c < 3; ++c) near = near && std::abs(int((p >> (8 * c)) & 0xFF) - int((rgb >> (8 * c)) & 0xFF)) < 60;
      n += near;
    }
  return n;
}

// A point of the 1920x1080 skin on the 1280x720 screen.
std::string At(int x, int y) { return std::to_string(x * kW / 1920) + " " + std::to_string(y * kH / 1080); }

class TvVisitTest : public app_test::LoungeProgramTest {
 protected:
  void SetUp() override {
    app_test::LoungeProgramTest::SetUp();
    // TV offered, the virtual tuner preferred, stations on E5 (bars), E7
    // (red) and E21 (blue).
    std::ofstream reg(dir_ + "/registry/machine.reg", std::ios::app);
    reg << "\n[HKEY_LOCAL_MACHINE\\SoftWare\\Kestrovia\\Marivel]\n"
           "\"RootFeatureset\"=dword:00000007\n\"TVFeatureset\"=dword:00000002\n"
           "\n[HKEY_LOCAL_MACHINE\\SoftWare\\Kestrovia\\Marivel\\VirtualTuner]\n\"Prefer\"=dword:00000001\n";
    const struct {
      const char* key;
      int kHz, pattern, tone;
      const char* name;
      int teletext;
    } stations[] = {{"A", 175250, 0, 440, "Alpha", 1}, {"B", 189250, 4, 880, "Bravo", 0}, {"C", 471250, 6, 660, "Charlie", 0}};
    for (const auto& s : stations) {
      char hex[3][16];
      std::snprintf(hex[0], sizeof hex[0], "%08x", s.kHz);
      std::snprintf(hex[1], sizeof hex[1], "%08x", s.pattern);
      std::snprintf(hex[2], sizeof hex[2], "%08x", s.tone);
      reg << "\n[HKEY_LOCAL_MACHINE\\SoftWare\\Kestrovia\\Marivel\\VirtualTuner\\Stations\\" << s.key << "]\n"
          << "\"Frequency\"=dword:" << hex[0] << "\n\"Pattern\"=dword:" << hex[1] << "\n\"Tone\"=dword:" << hex[2]
          << "\n\"Teletext\"=dword:0000000" << s.teletext << "\n\"Name\"=\"" << s.name << "\"\n";
    }
    // Germany (129), the antenna band, recordings in a folder of the test.
    recordings_ = dir_ + "/recordings";
    fs::create_directories(recordings_);
    ASSERT_TRUE(app_test::WriteVisitConfig(
        *this, {{"COUNTRY_INDEX", "129"}, {"VIDEO_SOURCE", "1"}, {"WORKING_FOLDER", recordings_}, {"CHANNEL", "5"}}));
  }
  std::string recordings_;
};

TEST_F(TvVisitTest, LiveScanChannelDigitAndRecording) {
  // Each key and click waits for the page it is meant for; the recording
  // runs until its file holds a fair amount of the picture.
  const auto shows = [](const plat::Surface& s, auto colour) { return colour(Mean(s, 200, 300, 1080, 600)); };
  const auto bars = [](const std::array<double, 3>& m) { return m[0] + m[1] + m[2] > 200.0; };
  const auto red = [](const std::array<double, 3>& m) { return m[2] > 150.0 && m[0] < 80.0; };
  // The picture fills the screen, down to its bottom edge.
  const auto live = [&](const plat::Surface& s) {
    return shows(s, bars) && BrightShare(s, app_test::Box{0, 640, 1280, 80}, 60) > 0.2;
  };
  // The main menu: the picture in a frame, the page dark below it, the menu's
  // first link at the left.
  const auto menu = [](const plat::Surface& s) {
    return BrightShare(s, app_test::Box{0, 640, 1280, 80}, 60) < 0.05 &&
           BrightShare(s, app_test::Box{136, 160, 180, 30}) > 0.05 && BrightShare(s, app_test::Box{466, 146, 725, 270}) > 0.3;
  };
  // The signal settings: the "Search channels" link, no picture.
  const auto signal = [](const plat::Surface& s) {
    return BrightShare(s, app_test::Box{440, 520, 190, 28}) > 0.05 && BrightShare(s, app_test::Box{466, 146, 725, 300}) < 0.3;
  };
  // The channel list: a name in each of the first three rows, the fourth empty.
  const auto channels = [](const plat::Surface& s) {
    const int rowTop[] = {300, 380, 460, 540};
    for (int row = 0; row < 4; ++row) {
      const int top = rowTop[row] * kH / 1080, bottom = (rowTop[row] + 72) * kH / 1080;
      const int white = White(s, 120 * kW / 1920, top, 900 * kW / 1920, bottom);
      if (row < 3 ? white <= 30 : white != 0) return false;
    }
    return true;
  };
  const auto recorded = [&] {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(recordings_, ec))
      if (entry.path().string().ends_with(".0000.mpg") && entry.file_size(ec) > 100000u) return true;
    return false;
  };
  const std::map<std::string, app_test::ScreenReady> ready{
      {"home", [](const plat::Surface& s) { return app_test::BrightShare(s, app_test::kMovieEntry) > 0.3; }},
      {"live", live},
      {"menu", menu},
      {"signal", signal},
      {"scan", channels},
      {"back1", signal},
      {"back2", menu},
      {"back3", live},
      {"ch", [&](const plat::Surface& s) { return shows(s, red); }},
      {"recording", [&](const plat::Surface&) { return recorded(); }},
  };
  // From the first home entry, four to the right is "TV Entry". Return over
  // the picture opens the main menu; its "TV SignalSetting Page" link and
  // then the "TV AutoScan Page" link start the scan, which ends on the
  // channel list. Three times Back returns to the picture.
  std::string script = "check home\nkey Right\nkey Right\nkey Right\nkey Right\nkey Return\ncheck live\n"
                       "key Return\ncheck menu\nclick " + At(330, 678) + "\ncheck signal\nclick " + At(790, 802) +
                       "\ncheck scan\nkey Escape\ncheck back1\nkey Escape\ncheck back2\nkey Escape\ncheck back3\n"
                       "key 7\ncheck ch\nkey R\ncheck recording\nkey S\nwait 2000\nclose\n";
  std::map<std::string, std::string> pictures;
  for (std::size_t at = 0; (at = script.find("check ", at)) != std::string::npos;) {
    const std::size_t end = script.find('\n', at);
    const std::string name = script.substr(at + 6, end - at - 6);
    const std::string file = dir_ + "/tv-" + name + ".png";
    script.replace(at + 6, end - at - 6, file);
    pictures[file] = name;
    at += 6 + file.size();
  }
  std::map<std::string, plat::Surface> shotsTaken;
  app_test::ChildProcess lounge = Lounge({"--headless=" + std::to_string(kW) + "x" + std::to_string(kH), "--script",
                                WriteScript(script, "tv.txt")});
  EXPECT_EQ(app_test::DriveChecks(lounge, pictures, ready, shotsTaken), 0);
  for (const char* name : {"live", "scan", "ch"}) ASSERT_TRUE(shotsTaken.count(name)) << name;

  // The channel list: a name in each of the first three rows, the fourth empty.
  EXPECT_TRUE(channels(shotsTaken["scan"]));
  // The live picture fills the page: the first station's colour bars, then
  // the second station's red.
  EXPECT_TRUE(shows(shotsTaken["live"], bars));
  EXPECT_TRUE(shows(shotsTaken["ch"], red));

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(recordings_))
    if (entry.path().string().ends_with(".0000.mpg")) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_GT(fs::file_size(files[0]), 100000u);
  EXPECT_EQ(files[0].filename().string().rfind("Bravo", 0), 0u) << files[0];
}

// A viewer's evening from the home page, with keys and clicks: the settings
// show the recording quality; the channel list reads in every row; the menu
// offers the first station's teletext; the empty guide says so and Escape
// leaves it; a recording keeps the picture running under its mark and the
// picture fills the screen again after it; the time shift pauses and plays
// on; a recording scheduled a minute ahead is listed and made.
TEST_F(TvVisitTest, SettingsListMenuGuideRecordingTimeShiftAndSchedule) {
  const auto box = [](int x, int y, int w, int h) {
    return app_test::Box{x * kW / 1920, y * kH / 1080, w * kW / 1920, h * kH / 1080};
  };
  const app_test::Box clockCorner{960, 540, 320, 180};  // the virtual picture's clock and snow
  std::map<std::string, plat::Surface> shots;
  const auto recordings = [&] {
    int n = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(recordings_, ec))
      n += entry.path().string().ends_with(".0000.mpg") && entry.file_size(ec) > 50000u;
    return n;
  };
  const auto fills = [&](const plat::Surface& s) {
    return app_test::BrightShare(s, app_test::Box{0, 640, 1280, 80}, 60) > 0.2 &&
           app_test::BrightShare(s, app_test::Box{700, 200, 560, 300}, 60) > 0.3;
  };
  const auto mark = [&](const plat::Surface& s) { return PixelsOf(s, app_test::Box{914, 30, 366, 110}, 0x00FF00) > 40; };
  const auto menu = [](const plat::Surface& s) {
    return app_test::BrightShare(s, app_test::Box{0, 640, 1280, 80}, 60) < 0.05 &&
           app_test::BrightShare(s, app_test::Box{466, 146, 725, 270}) > 0.3;
  };
  const std::map<std::string, app_test::ScreenReady> ready{
      {"home", [](const plat::Surface& s) { return app_test::BrightShare(s, app_test::kMovieEntry) > 0.3; }},
      {"live0", fills},
      {"signal", [&](const plat::Surface& s) { return app_test::BrightShare(s, box(940, 450, 760, 64)) > 0.03; }},
      // The channel list: a name in each of the first three rows, the fourth empty.
      {"scan",
       [&](const plat::Surface& s) {
         for (const int top : {310, 390, 470})
           if (app_test::BrightShare(s, box(140, top, 740, 52), 200) < 0.01) return false;
         return app_test::BrightShare(s, box(140, 550, 740, 52), 200) == 0.0;
       }},
      // Rename is not offered: its pill stays disabled, focused too.
      {"rename", [&](const plat::Surface& s) { return app_test::BrightShare(s, box(1420, 412, 60, 60), 60) > 0.0; }},
      {"back1", [&](const plat::Surface& s) { return app_test::BrightShare(s, box(940, 450, 760, 64)) > 0.03; }},
      {"menu", [&](const plat::Surface& s) { return menu(s) && app_test::BrightShare(s, box(204, 449, 308, 42), 200) > 0.05; }},
      {"guide", [&](const plat::Surface& s) { return app_test::BrightShare(s, box(120, 240, 1680, 200)) > 0.02; }},
      {"menu2", menu},
      {"live", fills},
      {"rec1", [&](const plat::Surface& s) { return mark(s) && recordings() >= 1; }},
      {"rec2", [&](const plat::Surface& s) { return mark(s) && app_test::DifferingPixels(shots["rec1"], s, clockCorner) > 500; }},
      {"stopped", [&](const plat::Surface& s) { return fills(s) && !mark(s); }},
      {"paused", fills},
      {"play1", fills},
      {"play2", [&](const plat::Surface& s) { return fills(s) && app_test::DifferingPixels(shots["play1"], s, clockCorner) > 500; }},
      {"menu3", menu},
      {"schedules", [&](const plat::Surface& s) { return app_test::BrightShare(s, box(120, 340, 1680, 140)) > 0.02; }},
      {"newschedule", [&](const plat::Surface& s) { return app_test::BrightShare(s, box(936, 260, 268, 44), 200) > 0.05; }},
      {"scheduled", [&](const plat::Surface& s) { return app_test::BrightShare(s, box(150, 342, 1620, 44), 200) > 0.02; }},
      {"schedrec", [&](const plat::Surface&) { return recordings() >= 2; }},
  };
  // Clicks on the menu links and the schedule page's arrows; the rest keys.
  std::string setLength;
  for (int i = 0; i < 29; ++i) setLength += "click " + At(1212, 702) + "\n";  // length 30 -> 1 minute
  std::string script =
      "check home\nkey Right\nkey Right\nkey Right\nkey Right\nkey Return\ncheck live0\n"
      "key Return\nclick " + At(330, 678) + "\ncheck signal\nclick " + At(790, 802) + "\ncheck scan\n"
      "click " + At(1610, 446) + "\ncheck rename\nkey Escape\ncheck back1\nkey Escape\ncheck menu\n"
      "click " + At(330, 574) + "\ncheck guide\nkey Escape\ncheck menu2\n"
      "key Escape\ncheck live\nkey R\ncheck rec1\ncheck rec2\nkey S\ncheck stopped\n"
      "key space\ncheck paused\nkey space\ncheck play1\ncheck play2\nkey S\n"
      "key Return\ncheck menu3\nclick " + At(330, 366) + "\ncheck schedules\nclick " + At(330, 262) +
      "\ncheck newschedule\nclick " + At(1452, 618) + "\n" + setLength + "click " + At(330, 902) + "\ncheck scheduled\ncheck schedrec\n"
      "close\n";
  std::map<std::string, std::string> pictures;
  for (std::size_t at = 0; (at = script.find("check ", at)) != std::string::npos;) {
    const std::size_t end = script.find('\n', at);
    const std::string name = script.substr(at + 6, end - at - 6);
    const std::string file = dir_ + "/tv-" + name + ".png";
    script.replace(at + 6, end - at - 6, file);
    pictures[file] = name;
    at += 6 + file.size();
  }
  // The program's clock reads 10:05 as it starts. The new schedule starts at
  // the next whole minute and its minute's Right wraps within the hour: in an
  // hour's second-last minute the click would make a start that has passed.
  app_test::ChildProcess lounge =
      Lounge({"--headless=" + std::to_string(kW) + "x" + std::to_string(kH), "--script",
              WriteScript(script, "tv-evening.txt")},
             {app_test::ZoneWhereTheClockNowReads(10, 5)});
  // The scheduled recording starts a minute or two after OK.
  EXPECT_EQ(app_test::DriveChecks(lounge, pictures, ready, shots, {{"schedrec", 300'000}}), 0);
  for (const auto& [file, name] : pictures) {
    ASSERT_TRUE(shots.count(name)) << name;
    if (name != "home" && name != "schedrec") {
      EXPECT_TRUE(ready.at(name)(shots[name])) << name;
    }
  }
  // Every text of the channel list's focused first row and of a row at rest
  // stands out from its plate.
  for (const auto& [what, where] : {std::pair{"focused name", box(140, 310, 740, 52)},
                                    std::pair{"focused action", box(900, 314, 400, 44)},
                                    std::pair{"resting name", box(140, 390, 740, 52)},
                                    std::pair{"resting action", box(900, 394, 400, 44)}})
    EXPECT_GE(TextContrast(shots["scan"], where), 4.5) << what;
  // The label of the focused, disabled Rename pill reads on its plate.
  EXPECT_GE(TextContrast(shots["rename"], box(1484, 425, 308, 42)), 4.5);
  // The picture ran on under the recording's mark.
  EXPECT_GT(app_test::DifferingPixels(shots["rec1"], shots["rec2"], clockCorner), 500);
  // The schedule is in the schedule file with its channel, for the next start.
  std::ifstream file(dir_ + "/data/Marivel/Schedule.sys");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("SCH_TVCHANNEL"), std::string::npos) << text.str();
  EXPECT_GE(recordings(), 2);
}

// A tuner whose only station lies above the band: no channel can be stored.
class TvNoStationVisitTest : public app_test::LoungeProgramTest {
 protected:
  void SetUp() override {
    app_test::LoungeProgramTest::SetUp();
    std::ofstream reg(dir_ + "/registry/machine.reg", std::ios::app);
    reg << "\n[HKEY_LOCAL_MACHINE\\SoftWare\\Kestrovia\\Marivel]\n"
           "\"RootFeatureset\"=dword:00000007\n\"TVFeatureset\"=dword:00000002\n"
           "\n[HKEY_LOCAL_MACHINE\\SoftWare\\Kestrovia\\Marivel\\VirtualTuner]\n\"Prefer\"=dword:00000001\n"
           "\n[HKEY_LOCAL_MACHINE\\SoftWare\\Kestrovia\\Marivel\\VirtualTuner\\Stations\\A]\n"
           "\"Frequency\"=dword:000dbba0\n\"Name\"=\"Nowhere\"\n";
    ASSERT_TRUE(app_test::WriteVisitConfig(*this, {{"COUNTRY_INDEX", "129"}, {"VIDEO_SOURCE", "1"}}));
  }
};

// The message's rectangle in the TV\\Preview layout.
constexpr app_test::Box kNoChannelMessage{160, 440, 1600, 200};

// Bright pixels of a picture outside `box`, and on its outermost rows and
// columns: a text that spills over its rectangle leaves glyphs outside it,
// one cut by the rectangle leaves parts of them on its edges.
std::pair<int, int> BrightOutsideAndOnEdges(const plat::Surface& s, app_test::Box box) {
  int outside = 0, edges = 0;
  const int right = box.left + box.width - 1, bottom = box.top + box.height - 1;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      if (app_test::Brightest(s.pixel(x, y)) < 140) continue;
      const bool in = x >= box.left && x <= right && y >= box.top && y <= bottom;
      outside += !in;
      edges += in && (x == box.left || x == right || y == box.top || y == bottom);
    }
  return {outside, edges};
}

// Before any channel is stored the live page says that none is and where to
// search, over no snow and with no channel name, its text whole inside its
// rectangle at every screen size; Escape goes home.
TEST_F(TvNoStationVisitTest, TheLivePageSaysHowToFindChannels) {
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}, std::pair{1280, 800}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const plat::RECT client{0, 0, w, h};
    const auto onScreen = [&](app_test::Box b) {
      const plat::RECT r =
          ScaleLayoutRect({b.left, b.top, b.left + b.width, b.top + b.height}, kLayoutW, kLayoutH, client);
      return app_test::Box{r.left, r.top, r.right - r.left, r.bottom - r.top};
    };
    const app_test::Box message = onScreen(kNoChannelMessage);
    const std::map<std::string, app_test::ScreenReady> ready{
        {"home", [&](const plat::Surface& s) { return app_test::BrightShare(s, onScreen({640, 230, 216, 250})) > 0.3; }},
        {"nochannel",
         [&](const plat::Surface& s) {
           return app_test::BrightShare(s, message) > 0.02 &&
                  app_test::BrightShare(s, onScreen({0, 0, 1920, 300}), 60) < 0.005 &&
                  app_test::BrightShare(s, onScreen({0, 820, 1920, 260}), 60) < 0.005;
         }},
        {"back", [&](const plat::Surface& s) { return app_test::BrightShare(s, onScreen({640, 230, 216, 250})) > 0.3; }},
    };
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    const std::string home = dir_ + "/home-" + size + ".png", shown = dir_ + "/nochannel-" + size + ".png",
                      back = dir_ + "/back-" + size + ".png";
    const std::string script = "check " + home + "\nkey Right\nkey Right\nkey Right\nkey Right\nkey Return\ncheck " +
                               shown + "\nkey Escape\ncheck " + back + "\nclose\n";
    std::map<std::string, plat::Surface> shots;
    app_test::ChildProcess lounge =
        Lounge({"--headless=" + size, "--script", WriteScript(script, "tv-nochannel-" + size + ".txt")});
    EXPECT_EQ(app_test::DriveChecks(lounge, {{home, "home"}, {shown, "nochannel"}, {back, "back"}}, ready, shots), 0);
    ASSERT_TRUE(shots.count("nochannel") && shots.count("back"));
    EXPECT_TRUE(ready.at("nochannel")(shots["nochannel"]));
    // The text is whole inside its rectangle: nothing of it outside, no
    // glyph cut by the rectangle's edges.
    const auto [outside, edges] = BrightOutsideAndOnEdges(shots["nochannel"], message);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(edges, 0);
    EXPECT_TRUE(ready.at("back")(shots["back"]));
  }
}

// Busy loops on every processor this process may run on, for as long as the
// object lives: a program started meanwhile competes for each of them.
class BusyProcessors {
 public:
  BusyProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int count = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 2;
    for (int i = 0; i < count; ++i)
      threads_.emplace_back([this] {
        volatile unsigned spin = 0;
        while (!stop_.load(std::memory_order_relaxed)) spin = spin + 1;
      });
  }
  ~BusyProcessors() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
  }
  BusyProcessors(const BusyProcessors&) = delete;
  BusyProcessors& operator=(const BusyProcessors&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// The live picture at 1920 x 1080 while every processor is busy: TV Entry
// shows the first station's bars, the digit 7 is answered with the second
// station's red, and SIGTERM then closes the program cleanly. Each key waits
// for the picture it is meant for, however slow the machine.
TEST_F(TvVisitTest, FullHdOnABusyMachineShowsThePictureAnswersKeysAndStopsOnSigterm) {
  constexpr int kFullW = 1920, kFullH = 1080;
  const auto meanOf = [](const plat::Surface& s) { return Mean(s, 300, 450, 1620, 900); };
  const std::map<std::string, app_test::ScreenReady> ready{
      {"home",
       [](const plat::Surface& s) {
         return app_test::BrightShare(s, app_test::OnScreen({640, 230, 216, 250}, kFullW, kFullH)) > 0.3;
       }},
      // TV Entry shows the first station's bars; the digit 7 the second's red.
      {"live",
       [&](const plat::Surface& s) {
         const auto m = meanOf(s);
         return m[0] + m[1] + m[2] > 200.0;
       }},
      {"tuned",
       [&](const plat::Surface& s) {
         const auto m = meanOf(s);
         return m[2] > 150.0 && m[0] < 80.0;
       }},
  };
  const std::string live = dir_ + "/live.png", tuned = dir_ + "/tuned.png";
  const std::string script = "check " + dir_ + "/home.png\nkey Right\nkey Right\nkey Right\nkey Right\nkey Return\n"
                             "check " + live + "\nkey 7\ncheck " + tuned + "\nwait 600000\nclose\n";
  std::map<std::string, plat::Surface> shots;
  int status = -1;
  {
    BusyProcessors busy;
    app_test::ChildProcess lounge = Lounge({"--headless=" + std::to_string(kFullW) + "x" + std::to_string(kFullH),
                                            "--script", WriteScript(script, "tv-full-hd.txt")});
    // Once the red is seen, the live picture still running: a close request.
    std::atomic<bool> done{false};
    std::thread closer([&] {
      while (!done && !fs::exists(tuned + ".ok")) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!done) ::kill(lounge.Pid(), SIGTERM);
    });
    status = app_test::DriveChecks(lounge, {{dir_ + "/home.png", "home"}, {live, "live"}, {tuned, "tuned"}}, ready, shots);
    done = true;
    closer.join();
  }
  EXPECT_EQ(status, 0) << "the program did not close on SIGTERM";
  ASSERT_TRUE(shots.count("live") && shots.count("tuned")) << "the script did not get through its pictures";
  ASSERT_EQ(shots["live"].width(), kFullW);
  const auto bars = meanOf(shots["live"]);
  EXPECT_GT(bars[0] + bars[1] + bars[2], 200.0) << "no live picture";
  const auto red = meanOf(shots["tuned"]);
  EXPECT_TRUE(red[2] > 150.0 && red[0] < 80.0) << "the digit was not answered with the second station";
}

}  // namespace
