// The video capture end to end: the lounge program on the headless display
// with a virtual camcorder in its hive, driven by a script from the home page
// to the capture page, the camcorder's tape shown in the video region, pause
// and play with their notices, and a capture of about three seconds that
// lands in the captured folder as a DV AVI. A second visit records from the
// virtual web camera declared in the hive, through the TV recorder.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/lounge/app/lounge_program.h"
#include "tests/lounge/app/sandbox_camcorder.h"
#include "tests/lounge/app/screen_checks.h"
#include "tests/lounge/app/screen_regions.h"
#include "tests/lounge/app/visit_layout.h"
#include "tests/lounge/app/visit_steps.h"

namespace {

namespace fs = std::filesystem;
using namespace app_test;

// Video\SelectDevice and Video\CaptureVideos layouts: where the script clicks
// (the centre of a pill or button) and where the shots are looked at.
constexpr Box kCaptureVideoPill{120, 316, 420, 84};
constexpr Box kCaptureDvPill{120, 220, 420, 84};
constexpr Box kCaptureWebcamPill{120, 316, 420, 84};
constexpr Box kStartCapturingPill{120, 604, 420, 84};
constexpr Box kStopCapturingPill{120, 604, 420, 84};  // where Start was: they take turns
constexpr Box kPlayButton{1000, 900, 88, 88};
constexpr Box kPauseButton{1096, 900, 88, 88};
constexpr Box kCaptureSettingsPill{120, 700, 500, 84};
// Video\Setting\CaptureSetting: the disc type's right arrow, the type it
// shows, and the page's plain ground between the rows and the folder.
constexpr Box kDiscTypeRight{1516, 230, 64, 64};
inline const Box kDiscTypeText = AtVisit({1076, 240, 428, 44});
inline const Box kSettingsGround = AtVisit({640, 420, 960, 100});
inline const Box kVideoRegion = AtVisit({640, 220, 960, 540});
inline const Box kCaptureToHD = AtVisit({640, 780, 960, 44});
inline const Box kControlButtons = AtVisit({1000, 900, 480, 88});
// The notice sits at the top right of the picture, below the caption bar:
// its text on a black plate, which the tape's bars never show there.
inline const Box kNoticeBand = AtVisit({1120, 220, 480, 300});

// The mean of each colour channel (blue, green, red) and how far the box is
// from one flat colour.
struct Colours {
  std::array<double, 3> mean{};
  double spread = 0;
};
Colours Measure(const plat::Surface& s, Box box) {
  Colours c;
  long n = 0;
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.left + box.width; ++x, ++n)
      for (int k = 0; k < 3; ++k) c.mean[static_cast<std::size_t>(k)] += (s.pixel(x, y) >> (8 * k)) & 0xFF;
  for (double& v : c.mean) v /= n ? static_cast<double>(n) : 1.0;
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.left + box.width; ++x)
      for (int k = 0; k < 3; ++k) {
        const double d = ((s.pixel(x, y) >> (8 * k)) & 0xFF) - c.mean[static_cast<std::size_t>(k)];
        c.spread += d * d;
      }
  c.spread = std::sqrt(c.spread / (n ? static_cast<double>(n) * 3 : 1.0));
  return c;
}

// The tape's colour bars in the video region: bright and far from even.
bool ShowsTheTapesBars(const plat::Surface& s) {
  const Colours bars = Measure(s, kVideoRegion);
  return bars.mean[0] + bars.mean[1] + bars.mean[2] > 200.0 && bars.spread > 40.0;
}

// Pixels of the notice's plate: near black.
long DarkPixels(const plat::Surface& s, Box box) {
  long n = 0;
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.left + box.width; ++x) n += Brightest(s.pixel(x, y)) < 40 ? 1 : 0;
  return n;
}

std::string Probe(const std::string& file, const std::string& entries) {
  const std::string command = "ffprobe -v error -select_streams v:0 -show_entries " + entries +
                              " -of default=noprint_wrappers=1:nokey=1 '" + file + "'";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

class CaptureVisitTest : public LoungeProgramTest {
 protected:
  void SetUp() override {
    LoungeProgramTest::SetUp();
    tape_ = dir_ + "/tape.dv";
    // The long tape: every check may take seconds on a busy machine, and the
    // tape must still be playing at the last one.
    ASSERT_NO_FATAL_FAILURE(DeclareCamcorderOnTestTape(*this, tape_, TestTape::kPalLong));
    captured_ = dir_ + "/captured";
    videos_ = dir_ + "/videos";
    fs::create_directories(videos_);
    ASSERT_TRUE(WriteVisitConfig(*this, {{"DEFAULT_FOLDER", videos_}, {"CAPTURED_FOLDER", captured_}}));
  }
  // Runs the script on a screen of `width` x `height`; each "check NAME" is
  // answered once its picture meets `ready[NAME]` and kept in `shots`.
  int RunChecked(std::string script, const std::string& tag, const std::map<std::string, ScreenReady>& ready,
                 std::map<std::string, plat::Surface>& shots, int width = kVisitScreenW, int height = kVisitScreenH) {
    std::map<std::string, std::string> pictures;
    for (std::size_t at = 0; (at = script.find("check ", at)) != std::string::npos;) {
      const std::size_t end = script.find('\n', at);
      const std::string name = script.substr(at + 6, end - at - 6);
      const std::string file = dir_ + "/" + tag + "-" + name + ".png";
      script.replace(at + 6, end - at - 6, file);
      pictures[file] = name;
      at += 6 + file.size();
    }
    ChildProcess lounge = Lounge({"--headless=" + std::to_string(width) + "x" + std::to_string(height), "--script",
                                  WriteScript(script, tag + ".txt")});
    return DriveChecks(lounge, pictures, ready, shots);
  }
  // Home, the Video device page and the capture page; capturing and stopped
  // by the capture's notice under the picture.
  static std::map<std::string, ScreenReady> CaptureRoute() {
    return {
        {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
        // The device page, "My Videos" focused.
        {"select", [](const plat::Surface& s) { return BrightShare(s, AtVisit({660, 390, 240, 36})) > 0.6; }},
        // The capture page: its "Back" pill at the bottom of the menu.
        {"devices", [](const plat::Surface& s) { return BrightShare(s, AtVisit({204, 817, 150, 39})) > 0.05; }},
        {"capturing", [](const plat::Surface& s) { return BrightShare(s, kCaptureToHD, 120) > 0.01; }},
        {"stopped", [](const plat::Surface& s) { return BrightShare(s, kCaptureToHD, 120) < 0.001; }},
    };
  }
  // The camcorder's captures in the captured folder.
  std::vector<fs::path> CapturedDvFiles() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(captured_))
      if (entry.path().filename().string().rfind("DV_", 0) == 0) files.push_back(entry.path());
    return files;
  }

  std::string tape_, captured_, videos_;
};

TEST_F(CaptureVisitTest, DvTapeShownPausedPlayedAndCapturedToAFile) {
  // Home: "Video Entry" is the fourth tile of the first row. Each click
  // waits for the page or the tape's state it is meant for; the capture runs
  // about three seconds once it shows, then Stop.
  std::map<std::string, plat::Surface> shots;
  auto ready = CaptureRoute();
  ready["live"] = [](const plat::Surface& s) {
    return ShowsTheTapesBars(s) && BrightShare(s, kControlButtons, 120) > 0.02 && DarkPixels(s, kNoticeBand) < 20;
  };
  ready["paused"] = [](const plat::Surface& s) { return DarkPixels(s, kNoticeBand) > 400; };
  // Playing again: the notice, over a picture that moved on or a new text.
  ready["played"] = [&](const plat::Surface& s) {
    return DarkPixels(s, kNoticeBand) > 400 && DifferingPixels(shots["paused"], s, kVideoRegion) > 100;
  };
  // When the picture first showed the tape playing again (before Start was
  // clicked) and first showed the capture stopped (after Stop took effect):
  // the capture lies between the two, however long the machine took.
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> playedAt, stoppedAt;
  auto stamped = [](ScreenReady check, std::optional<Clock::time_point>& at) {
    return [check = std::move(check), &at](const plat::Surface& s) {
      const bool shows = check(s);
      if (shows && !at) at = Clock::now();
      return shows;
    };
  };
  ready["played"] = stamped(ready["played"], playedAt);
  ready["stopped"] = stamped(ready["stopped"], stoppedAt);
  const std::string script =
      "check home\nkey Right\nkey Right\nkey Right\nkey Return\ncheck select\n" + ClickOnLayout(kCaptureVideoPill) +
      "check devices\n" + ClickOnLayout(kCaptureDvPill) + "check live\n" + ClickOnLayout(kPauseButton) +
      "check paused\n" + ClickOnLayout(kPlayButton) + "check played\n" + ClickOnLayout(kStartCapturingPill) +
      "check capturing\nwait 3000\n" + ClickOnLayout(kStopCapturingPill) + "check stopped\nclose\n";
  EXPECT_EQ(RunChecked(script, "dv", ready, shots), 0);

  for (const char* name : {"live", "paused", "played", "capturing"}) ASSERT_TRUE(shots.count(name)) << name;
  const plat::Surface* liveShot = &shots["live"];
  const plat::Surface* pausedShot = &shots["paused"];
  const plat::Surface* playedShot = &shots["played"];
  const plat::Surface* capturingShot = &shots["capturing"];
  // The tape's colour bars fill the video region: bright and far from flat.
  const Colours bars = Measure(*liveShot, kVideoRegion);
  EXPECT_GT(bars.mean[0] + bars.mean[1] + bars.mean[2], 200.0);
  EXPECT_GT(bars.spread, 40.0);
  // The camcorder plays: its transport buttons are drawn under the picture.
  EXPECT_GT(BrightShare(*liveShot, kControlButtons, 120), 0.02);
  // Pause and play each show their notice over the picture.
  EXPECT_LT(DarkPixels(*liveShot, kNoticeBand), 20);
  EXPECT_GT(DarkPixels(*pausedShot, kNoticeBand), 400);
  EXPECT_GT(DarkPixels(*playedShot, kNoticeBand), 400);
  // Capturing: the notice with its running time under the picture.
  EXPECT_GT(BrightShare(*capturingShot, kCaptureToHD, 120), 0.01);
  EXPECT_LT(BrightShare(*liveShot, kCaptureToHD, 120), 0.001);

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(captured_))
    if (entry.path().filename().string().rfind("DV_", 0) == 0 && entry.path().string().ends_with(".0000.avi"))
      files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(Probe(files[0].string(), "stream=codec_name"), "dvvideo");
  const double seconds = std::atof(Probe(files[0].string(), "format=duration").c_str());
  EXPECT_GT(seconds, 2.0) << files[0];
  // Stop ended the capture: the file holds no more than passed between the
  // two pictures (a capture left running until the close would).
  ASSERT_TRUE(playedAt && stoppedAt);
  EXPECT_LE(seconds, std::chrono::duration<double>(*stoppedAt - *playedAt).count()) << files[0];
}

// The same with the keyboard alone: Space pauses the tape and plays it
// again, R on the paused tape plays it and captures what plays, and S stops
// only the capture: the tape plays on and capturing can start again.
TEST_F(CaptureVisitTest, DvTapeByKeysCapturesWhatPlaysAndStopsOnlyTheCapture) {
  std::map<std::string, plat::Surface> shots;
  auto ready = CaptureRoute();
  // The tape's picture left of the notice (its time code runs there while
  // the tape plays) changed since the picture `since`.
  const Box tape = AtVisit({640, 220, 460, 540});
  const auto moved = [&, tape](const char* since) {
    return [&, tape, since](const plat::Surface& s) { return DifferingPixels(shots[since], s, tape) > 100; };
  };
  ready["live"] = [](const plat::Surface& s) { return ShowsTheTapesBars(s) && DarkPixels(s, kNoticeBand) < 20; };
  ready["paused"] = [](const plat::Surface& s) { return DarkPixels(s, kNoticeBand) > 400; };
  ready["played"] = moved("paused");
  ready["paused2"] = [&](const plat::Surface& s) { return DarkPixels(s, kNoticeBand) > 400 && moved("played")(s); };
  // R on the paused tape: the capture's notice, over a tape that plays.
  ready["capturing"] = [&](const plat::Surface& s) {
    return BrightShare(s, kCaptureToHD, 120) > 0.01 && moved("paused2")(s);
  };
  // S: the capture's notice goes, its pill offers to start again.
  ready["stopped"] = [](const plat::Surface& s) {
    return BrightShare(s, kCaptureToHD, 120) < 0.001 && BrightShare(s, AtVisit(kStartCapturingPill)) > 0.02;
  };
  ready["playson"] = moved("stopped");
  // Home, "Video Entry", the menu's "Capture video", the first input (DV).
  const std::string script =
      "check home\nkey Right\nkey Right\nkey Right\nkey Return\ncheck select\nkey Left\nkey Down\nkey Return\n"
      "check devices\nkey Return\ncheck live\nkey Space\ncheck paused\nkey Space\ncheck played\nkey Space\n"
      "check paused2\nkey R\ncheck capturing\nwait 3000\nkey S\ncheck stopped\ncheck playson\nclose\n";
  EXPECT_EQ(RunChecked(script, "dv-keys", ready, shots), 0);
  for (const char* name : {"live", "paused", "played", "paused2", "capturing", "stopped", "playson"}) {
    ASSERT_TRUE(shots.count(name)) << name;
    EXPECT_TRUE(ready[name](shots[name])) << name << " never showed what it must";
  }
  // What played went to the file: no empty capture.
  const std::vector<fs::path> files = CapturedDvFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_GT(fs::file_size(files[0]), 0u) << files[0];
  EXPECT_EQ(Probe(files[0].string(), "stream=codec_name"), "dvvideo");
  EXPECT_GT(std::atof(Probe(files[0].string(), "format=duration").c_str()), 2.0) << files[0];
}

// The capture page's Settings, with the tape's picture live: the settings
// page shows whole, no picture left over it, and its disc type arrow
// changes the type it shows.
TEST_F(CaptureVisitTest, CaptureSettingsShowWithoutTheTapesPicture) {
  std::map<std::string, plat::Surface> shots;
  auto ready = CaptureRoute();
  ready["live"] = ShowsTheTapesBars;
  // The settings page: its "Return" pill heads the menu, and the rows'
  // plain ground lies where the tape's colour bars were.
  ready["settings"] = [](const plat::Surface& s) {
    return BrightShare(s, AtVisit({204, 241, 150, 42})) > 0.05 && Measure(s, kSettingsGround).spread < 20.0;
  };
  ready["stepped"] = ChangedSince(shots, "settings", kDiscTypeText, 50);
  const std::string script = "check home\nkey Right\nkey Right\nkey Right\nkey Return\ncheck select\n" +
                             ClickOnLayout(kCaptureVideoPill) + "check devices\n" + ClickOnLayout(kCaptureDvPill) +
                             "check live\n" + ClickOnLayout(kCaptureSettingsPill) + "check settings\n" +
                             ClickOnLayout(kDiscTypeRight) + "check stepped\nclose\n";
  EXPECT_EQ(RunChecked(script, "settings", ready, shots), 0);
  for (const char* name : {"live", "settings", "stepped"}) {
    ASSERT_TRUE(shots.count(name)) << name;
    EXPECT_TRUE(ready[name](shots[name])) << name << " never showed what it must";
  }
}

// Settings pressed while the tape is being captured: the capture keeps its
// page, Stop there ends it, and the file holds what was captured up to the
// stop, whole and playable.
TEST_F(CaptureVisitTest, SettingsDuringACaptureLeaveItOnItsPageUntilStopped) {
  std::map<std::string, plat::Surface> shots;
  auto ready = CaptureRoute();
  ready["live"] = ShowsTheTapesBars;
  // Stopped on the capture page: the capture's notice gone, Start offered.
  ready["stopped"] = [](const plat::Surface& s) {
    return BrightShare(s, kCaptureToHD, 120) < 0.001 && BrightShare(s, AtVisit(kStartCapturingPill)) > 0.02;
  };
  // The capture lies between the live picture (before Start) and the stop.
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> liveAt, stoppedAt;
  for (auto [name, at] : {std::pair{"live", &liveAt}, std::pair{"stopped", &stoppedAt}})
    ready[name] = [check = ready[name], at](const plat::Surface& s) {
      const bool shows = check(s);
      if (shows && !*at) *at = Clock::now();
      return shows;
    };
  const std::string script =
      "check home\nkey Right\nkey Right\nkey Right\nkey Return\ncheck select\n" + ClickOnLayout(kCaptureVideoPill) +
      "check devices\n" + ClickOnLayout(kCaptureDvPill) + "check live\n" + ClickOnLayout(kStartCapturingPill) +
      "check capturing\nwait 1500\n" + ClickOnLayout(kCaptureSettingsPill) + "wait 1500\n" +
      ClickOnLayout(kStopCapturingPill) + "check stopped\nclose\n";
  EXPECT_EQ(RunChecked(script, "settings-capturing", ready, shots), 0);
  for (const char* name : {"live", "capturing", "stopped"}) {
    ASSERT_TRUE(shots.count(name)) << name;
    EXPECT_TRUE(ready[name](shots[name])) << name << " never showed what it must";
  }

  const std::vector<fs::path> files = CapturedDvFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(Probe(files[0].string(), "stream=codec_name"), "dvvideo");
  const double seconds = std::atof(Probe(files[0].string(), "format=duration").c_str());
  EXPECT_GT(seconds, 2.0) << files[0];
  ASSERT_TRUE(liveAt && stoppedAt);
  EXPECT_LE(seconds, std::chrono::duration<double>(*stoppedAt - *liveAt).count()) << files[0];
}

// The machine's web camera (a virtual one declared in the hive) is offered
// on the capture page; its picture shows in the video region and a capture
// lands in the captured folder.
TEST_F(CaptureVisitTest, WebCameraShownAndCapturedToAFile) {
  ASSERT_TRUE(DeclareVirtualWebcam());
  const std::string live = dir_ + "/cam-live.png", capturing = dir_ + "/cam-capturing.png";
  const std::string script = "wait 1000\nkey Right\nkey Right\nkey Right\nkey Return\nwait 1000\n" +
                             ClickOnLayout(kCaptureVideoPill) + "wait 1500\n" + ClickOnLayout(kCaptureWebcamPill) +
                             "wait 2500\nshot " + live + "\n" + ClickOnLayout(kStartCapturingPill) +
                             "wait 3000\nshot " + capturing + "\n" + ClickOnLayout(kStopCapturingPill) +
                             "wait 2000\nclose\n";
  ChildProcess lounge = Lounge({"--headless=" + std::to_string(kVisitScreenW) + "x" + std::to_string(kVisitScreenH),
                                "--script", WriteScript(script, "webcam.txt")});
  EXPECT_EQ(lounge.Wait(kStartMs), 0);

  auto liveShot = ReadPng(live);
  auto capturingShot = ReadPng(capturing);
  ASSERT_TRUE(liveShot && capturingShot);
  // The camera's test picture fills the video region: bright and far from flat.
  const Colours picture = Measure(*liveShot, kVideoRegion);
  EXPECT_GT(picture.mean[0] + picture.mean[1] + picture.mean[2], 200.0);
  EXPECT_GT(picture.spread, 40.0);

  std::vector<fs::path> files;
  if (fs::exists(captured_))
    for (const auto& entry : fs::recursive_directory_iterator(captured_))
      if (entry.is_regular_file() && entry.file_size() > 0) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u) << "no capture in " << captured_;
  // Recorded by the TV recorder from the camera, not from the camcorder.
  const std::string codec = Probe(files[0].string(), "stream=codec_name");
  EXPECT_FALSE(codec.empty()) << files[0];
  EXPECT_NE(codec, "dvvideo") << files[0];
  EXPECT_NE(files[0].filename().string().rfind("DV_", 0), 0u) << files[0];
}

// The web camera by keys on a full-HD screen, where the engine's own picture
// size (640 x 480) is smaller than the video region: the camera's picture
// fills the region before, during and after a capture, the capture has the
// camera's 640 x 480 frames, and Escape leads back to the device page the
// capture page was opened from.
TEST_F(CaptureVisitTest, WebCameraFillsItsFrameAroundACaptureOf640x480AndEscapeLeadsBack) {
  ASSERT_TRUE(
      AddToMachineHive("\n[HKEY_LOCAL_MACHINE\\SoftWare\\Kestrovia\\Marivel\\VirtualWebcam]\n"
                       "\"Name\"=\"Sandbox Webcam\"\n\"Pattern\"=dword:00000000\n"));
  constexpr int kW = 1920, kH = 1080;
  const auto at = [](Box layout) { return OnScreen(layout, kW, kH); };
  // The camera's test picture reaches each corner of the video region: none
  // of them shows the region's dark frame.
  const auto fills = [at](const plat::Surface& s) {
    for (const Box corner : {Box{650, 230, 80, 60}, Box{1510, 230, 80, 60}, Box{650, 690, 80, 60},
                             Box{1510, 690, 80, 60}}) {
      const Rgb c = MeanColour(s, at(corner));
      if (std::max({c.r, c.g, c.b}) < 60) return false;
    }
    return true;
  };
  const Box toHD = at({640, 780, 960, 44});
  std::map<std::string, plat::Surface> shots;
  const std::map<std::string, ScreenReady> ready{
      {"home", [&](const plat::Surface& s) { return BrightShare(s, at({640, 230, 216, 250})) > 0.3; }},
      // The device page, "My Videos" focused.
      {"select", [&](const plat::Surface& s) { return BrightShare(s, at({660, 390, 240, 36})) > 0.6; }},
      // The capture page: its "Back" pill at the bottom of the menu.
      {"devices", [&](const plat::Surface& s) { return BrightShare(s, at({204, 817, 150, 39})) > 0.05; }},
      {"live", fills},
      {"capturing", [&](const plat::Surface& s) { return BrightShare(s, toHD, 120) > 0.01 && fills(s); }},
      {"stopped", [&](const plat::Surface& s) { return BrightShare(s, toHD, 120) < 0.001 && fills(s); }},
      // Back on the device page, "My Videos" focused, no picture left over it.
      {"back",
       [&](const plat::Surface& s) {
         return BrightShare(s, at({660, 390, 240, 36})) > 0.6 && BrightShare(s, at({1240, 400, 340, 100})) < 0.05;
       }},
  };
  // Home, "Video Entry", the menu's "Capture video", the second input (the
  // camera; the camcorder is the first).
  const std::string script =
      "check home\nkey Right\nkey Right\nkey Right\nkey Return\ncheck select\nkey Left\nkey Down\nkey Return\n"
      "check devices\nkey Down\nkey Return\ncheck live\nkey R\ncheck capturing\nwait 3000\nkey S\ncheck stopped\n"
      "key Escape\ncheck back\nclose\n";
  EXPECT_EQ(RunChecked(script, "webcam-keys", ready, shots, kW, kH), 0);
  for (const char* name : {"live", "capturing", "stopped", "back"}) {
    ASSERT_TRUE(shots.count(name)) << name;
    EXPECT_TRUE(ready.at(name)(shots[name])) << name << " never showed what it must";
  }
  std::vector<fs::path> files;
  if (fs::exists(captured_))
    for (const auto& entry : fs::recursive_directory_iterator(captured_))
      if (entry.is_regular_file()) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u) << "no capture in " << captured_;
  EXPECT_GT(fs::file_size(files[0]), 0u) << files[0];
  // Named and framed as the camera's.
  EXPECT_EQ(files[0].filename().string().rfind("WCAM_", 0), 0u) << files[0];
  EXPECT_EQ(Probe(files[0].string(), "stream=width,height"), "640\n480") << files[0];
}

}  // namespace
