// Disc authoring end to end on the headless display: a sandbox with a
// virtual writer D: and the Video visit's clips. Home -> Video -> My Videos
// -> "Video Burn Video" -> "Video Burn" asks for the clips (the script
// answers the file dialog with two of them), the Authoring page shows the
// job, "Authoring Burn" authors a video DVD and writes it to the writer's
// image. A second run plays that image in Movie: its first title is the red
// clip.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "tests/lounge/app/lounge_program.h"
#include "tests/lounge/app/screen_checks.h"
#include "tests/lounge/app/screen_regions.h"
#include "tests/lounge/app/visit_layout.h"
#include "tests/lounge/app/visit_steps.h"
#include "tests/outside/authoring/iso_reader.h"

namespace {

using namespace app_test;
namespace fs = std::filesystem;
// The Video pages' menu column and the device selector's first cell; the
// pills the visit clicks (layout pixels).
inline const Box kVideoMenu = AtVisit({120, 220, 420, 480});
inline const Box kFirstCell = AtVisit({640, 220, 280, 220});
constexpr Box kBurnVideoPill{120, 604, 420, 84};
constexpr Box kVideoBurnPill{120, 220, 420, 84};
constexpr Box kAuthoringBurnPill{120, 950, 320, 84};
// The burn may take this long once Authoring Burn is clicked.
constexpr int kBurnBoundMs = 4 * 60 * 1000;

std::string AuthoringClips() {
  static const std::string dir = MadeFixture(MARIVEL_VIDEO_CLIPS_SCRIPT, MARIVEL_VIDEO_CLIPS_DIR);
  return dir;
}

// Whether the image holds a DVD-Video disc's navigation file.
bool HoldsVideoTs(const std::string& image) {
  const authoring_test::IsoContents disc = authoring_test::ReadIso(image);
  if (!disc.ok) return false;
  for (const auto& [name, bytes] : disc.files)
    if (name.find("VIDEO_TS.IFO") != std::string::npos) return true;
  return false;
}

class AuthoringVisitTest : public LoungeProgramTest {
 protected:
  void SetUp() override {
    LoungeProgramTest::SetUp();
    ASSERT_FALSE(AuthoringClips().empty()) << "the clips could not be made";
    image_ = dir() + "/writer/disc.iso";
    fs::create_directories(dir() + "/writer");
    fs::create_directories(dir() + "/home/Videos");
    ASSERT_TRUE(DeclareVirtualDrive('D', image_, "cdrom", "\"Writer\"=dword:00000001\n"));
  }

  // Runs the program on `steps` to its end; each "check NAME" holds it
  // until its picture meets `ready[NAME]` and lands in `shots`. Returns the
  // exit status.
  int Run(const std::string& steps, const std::map<std::string, ScreenReady>& ready,
          std::map<std::string, plat::Surface>& shots, const std::string& tag, std::map<std::string, int> boundsMs = {}) {
    VisitRun run;
    run.extraEnv = {"XDG_CACHE_HOME=" + dir() + "/cache"};
    run.ready = ready;
    run.boundsMs = std::move(boundsMs);
    return RunVisitSteps(*this, steps, tag, shots, run);
  }

  std::string image_;
};

TEST_F(AuthoringVisitTest, TwoClipsBecomeAVideoDvdOnTheWriterThatMoviePlays) {
  const std::string clips = AuthoringClips();
  std::map<std::string, plat::Surface> shots;
  // Each step waits until the screen shows its outcome; each page is told
  // from the one before it. The burn runs on until the writer holds the disc.
  const auto home = [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; };
  const std::map<std::string, ScreenReady> ready{
      {"home", home},
      // The device selector: its menu in place of the home page's tiles,
      // the first cell in focus.
      {"devices",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["home"], s, kVideoMenu) > kVideoMenu.width * kVideoMenu.height / 10 &&
                BrightShare(s, kVideoMenu, 60) > 0.02 && BrightShare(s, kFirstCell) > 0.3;
       }},
      {"videos", [&](const plat::Surface& s) { return DifferingPixels(shots["devices"], s, kVideoMenu) > 1000; }},
      {"select", [&](const plat::Surface& s) { return DifferingPixels(shots["videos"], s, kVideoMenu) > 1000; }},
      // The Authoring page replaced the burn selection.
      {"authoring",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["select"], s, AtVisit({120, 220, 960, 540})) > 1000;
       }},
      {"burnt", [&](const plat::Surface&) { return HoldsVideoTs(image_); }},
  };
  // Video Entry is the fourth tile of the home page; Return on the device
  // selector's first cell opens My Videos.
  const std::string steps =
      "check home\nkey Right\nkey Right\nkey Right\nkey Return\ncheck devices\n"
      "key Return\ncheck videos\n" +
      ClickOnLayout(kBurnVideoPill) + "check select\nchoose " + clips + "/red.mpg " + clips + "/green.avi\n" +
      ClickOnLayout(kVideoBurnPill) + "check authoring\n" + ClickOnLayout(kAuthoringBurnPill) + "check burnt\nclose\n";
  EXPECT_EQ(Run(steps, ready, shots, "author", {{"burnt", kBurnBoundMs}}), 0);
  for (const auto& [name, condition] : ready) EXPECT_TRUE(shots.count(name)) << "no picture " << name;
  ASSERT_TRUE(HoldsVideoTs(image_)) << "no video DVD on the writer at " << image_;
  if (shots.count("select") && shots.count("authoring")) {
    // The Authoring page replaced the burn selection.
    EXPECT_GT(DifferingPixels(shots["select"], shots["authoring"], AtVisit({120, 220, 960, 540})), 1000);
  }

  // The disc plays in Movie: its first title is the red clip.
  shots.clear();
  const Box centre{kVisitScreenW / 2 - 100, kVisitScreenH / 2 - 80, 200, 160};
  const auto redShare = [&](const plat::Surface& s) {
    long red = 0, total = 0;
    for (int y = centre.top; y < centre.top + centre.height; ++y)
      for (int x = centre.left; x < centre.left + centre.width; ++x, ++total) {
        const std::uint32_t p = s.pixel(x, y);
        red += ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
      }
    return static_cast<double>(red) / static_cast<double>(total);
  };
  const std::map<std::string, ScreenReady> plays{
      {"home", home},
      {"movie", [&](const plat::Surface& s) { return redShare(s) > 0.9; }},
  };
  EXPECT_EQ(Run("check home\nkey Return\ncheck movie\nclose\n", plays, shots, "movie"), 0);
  ASSERT_TRUE(shots.count("movie"));
  EXPECT_GT(redShare(shots["movie"]), 0.9) << "the red clip does not play";
}

}  // namespace
