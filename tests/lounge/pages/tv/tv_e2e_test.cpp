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
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/lounge/app/lounge_program.h"
#include "tests/lounge/app/screen_checks.h"
#include "tests/lounge/app/screen_regions.h"
#include "tests/lounge/app/visit_layout.h"
#include "tests/lounge/app/visit_steps.h"

namespace {

namespace fs = std::filesystem;
constexpr int kW = 1280, kH = 720;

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
    } stations[] = {{"A", 175250, 0, 440, "Alpha"}, {"B", 189250, 4, 880, "Bravo"}, {"C", 471250, 6, 660, "Charlie"}};
    for (const auto& s : stations) {
      char hex[3][16];
      std::snprintf(hex[0], sizeof hex[0], "%08x", s.kHz);
      std::snprintf(hex[1], sizeof hex[1], "%08x", s.pattern);
      std::snprintf(hex[2], sizeof hex[2], "%08x", s.tone);
      reg << "\n[HKEY_LOCAL_MACHINE\\SoftWare\\Kestrovia\\Marivel\\VirtualTuner\\Stations\\" << s.key << "]\n"
          << "\"Frequency\"=dword:" << hex[0] << "\n\"Pattern\"=dword:" << hex[1] << "\n\"Tone\"=dword:" << hex[2]
          << "\n\"Name\"=\"" << s.name << "\"\n";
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
