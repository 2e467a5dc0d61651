// Disc authoring end to end on the headless display: a sandbox with a
// virtual writer D: and the Video visit's clips. Home -> Video -> My Videos
// -> "Video Burn Video" -> "Video Burn" asks for the clips (the script
// answers the file dialog with two of them), the Authoring page shows the
// job (the blank writer's free space, the first clip in the preview,
// "Next picture" the second), "Authoring Burn" authors a video DVD and
// writes it to the writer's image, and the page says it was written, with
// nothing left to stop. A second run plays that image in Movie: its first
// title is the red clip.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "lounge/shell/app_services.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/skin_text.h"
#include "lounge/skin/string_table.h"
#include "tests/lounge/app/lounge_program.h"
#include "tests/lounge/app/screen_checks.h"
#include "tests/lounge/app/screen_regions.h"
#include "tests/lounge/app/visit_layout.h"
#include "tests/lounge/app/visit_script.h"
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
constexpr Box kNextPicturePill{1270, 950, 420, 84};
// The preview area and the stop pill's label on the Authoring page.
inline const Box kPreviewArea = AtVisit({120, 220, 960, 540});
inline const Box kStopLabel = AtVisit({554, 971, 308, 42});
// The burn may take this long once Authoring Burn is clicked.
constexpr int kBurnBoundMs = 4 * 60 * 1000;

std::string AuthoringClips() {
  static const std::string dir = MadeFixture(MARIVEL_VIDEO_CLIPS_SCRIPT, MARIVEL_VIDEO_CLIPS_DIR);
  return dir;
}

// Share of the box's pixels that are plainly of one primary colour
// (channel 2 red, 1 green, 0 blue).
double PrimaryShare(const plat::Surface& s, Box box, int channel) {
  long plain = 0, all = 0;
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.left + box.width; ++x, ++all) {
      const std::uint32_t p = s.pixel(x, y);
      bool match = true;
      for (int c = 0; c < 3; ++c) {
        const int value = static_cast<int>((p >> (8 * c)) & 0xFF);
        match = match && (c == channel ? value > 180 : value < 80);
      }
      plain += match;
    }
  return all ? static_cast<double>(plain) / static_cast<double>(all) : 0.0;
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
    // The texts are drawn as the program draws them: the installed skin's
    // font and strings.
    SetSkinBaseFolder(MARIVEL_TEST_BIN_DIR);
    strings_ = std::make_unique<CStringTable>(fs::path(MARIVEL_TEST_BIN_DIR));
    SetUIStringTable(strings_.get());
    space_ = LayoutElementOf("Authoring/Preview", "Authoring DiscRemains");
    progress_ = LayoutElementOf("Authoring/Preview", "Authoring BurningProgress Info");
    ASSERT_TRUE(space_ && progress_);
  }
  void TearDown() override {
    SetUIStringTable(nullptr);
    SetSkinBaseFolder({});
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

  // Home -> Video -> My Videos -> "Video Burn Video" -> "Video Burn" with
  // `chosen` answering the file dialog: the Authoring page ("authoring").
  // Video Entry is the fourth tile of the home page; Return on the device
  // selector's first cell opens My Videos.
  static std::string ToTheAuthoringPage(const std::string& chosen) {
    return "check home\nkey Right\nkey Right\nkey Right\nkey Return\ncheck devices\n"
           "key Return\ncheck videos\n" +
           ClickOnLayout(kBurnVideoPill) + "check select\nchoose " + chosen + "\n" + ClickOnLayout(kVideoBurnPill) +
           "check authoring\n";
  }
  // What the pages on the way show; each is told from the one before it.
  // The Authoring page is known by `authoring`.
  static std::map<std::string, ScreenReady> ReadyOnTheWay(std::map<std::string, plat::Surface>& shots,
                                                          ScreenReady authoring) {
    return {
        {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
        // The device selector: its menu in place of the home page's tiles,
        // the first cell in focus.
        {"devices",
         [&](const plat::Surface& s) {
           return DifferingPixels(shots["home"], s, kVideoMenu) > kVideoMenu.width * kVideoMenu.height / 10 &&
                  BrightShare(s, kVideoMenu, 60) > 0.02 && BrightShare(s, kFirstCell) > 0.3;
         }},
        {"videos", [&](const plat::Surface& s) { return DifferingPixels(shots["devices"], s, kVideoMenu) > 1000; }},
        {"select", [&](const plat::Surface& s) { return DifferingPixels(shots["videos"], s, kVideoMenu) > 1000; }},
        {"authoring", std::move(authoring)},
    };
  }

  // The disc's free space reads `megabytes` MB.
  bool FreeSpaceReads(const plat::Surface& s, int megabytes) const {
    return TextMatches(s, space_->box, Background(), std::to_string(megabytes) + " " + UIStringOrEmpty("MB"),
                       space_->align, space_->colour);
  }
  // The progress line reads `lead` + " DVD -- hh:mm:ss", whatever the time.
  bool ProgressLineReads(const plat::Surface& s, const std::string& lead) const {
    const std::string text = lead + " " + UIStringOrEmpty("DVD") + " -- ";
    return TextMatchesBeside(s, progress_->box, Background(), text + "00:00:00", text + "88:88:88", progress_->align,
                             progress_->colour, 0.01, SKIN_FIT_SHRINK);
  }
  // The progress line reads `text` as it stands (shrunk to fit, as the page
  // draws a long one).
  bool ProgressLineIs(const plat::Surface& s, const std::string& text) const {
    return TextMatches(s, progress_->box, Background(), text, progress_->align, progress_->colour, 0.01,
                       SKIN_FIT_SHRINK);
  }
  // The stop pill's label in its disabled colour (dim), not its bright one.
  static bool StopDisabled(const plat::Surface& s) { return BrightShare(s, kStopLabel, 200) < 0.005; }
  // The preview shows a picture of one primary colour (2 red, 1 green).
  static ScreenReady PreviewShows(int channel) {
    return [channel](const plat::Surface& s) { return PrimaryShare(s, kPreviewArea, channel) > 0.3; };
  }
  static std::string Background() {
    return std::string(MARIVEL_TEST_BIN_DIR) + "/Layout/Img/Authoring/authoring_bg.bmp";
  }

  std::string image_;
  std::unique_ptr<CStringTable> strings_;
  std::optional<VisitElement> space_;
  std::optional<VisitElement> progress_;
};

TEST_F(AuthoringVisitTest, TwoClipsBecomeAVideoDvdOnTheWriterThatMoviePlays) {
  const std::string clips = AuthoringClips();
  std::map<std::string, plat::Surface> shots;
  // The Authoring page: a blank DVD's whole capacity free, the first
  // chosen clip (red) in the preview, nothing to stop yet.
  std::map<std::string, ScreenReady> ready = ReadyOnTheWay(
      shots, [&](const plat::Surface& s) { return FreeSpaceReads(s, 4489) && PreviewShows(2)(s); });
  // "Next picture": the second clip (green).
  ready["next"] = PreviewShows(1);
  // Burnt: the writer holds the disc, the page says so and there is nothing
  // left to stop; the preview still shows a clip. The burn may run long.
  ready["burnt"] = [&](const plat::Surface& s) {
    return HoldsVideoTs(image_) && ProgressLineReads(s, UIStringOrEmpty("BURNEDTO")) && StopDisabled(s) &&
           (PreviewShows(1)(s) || PreviewShows(2)(s));
  };
  const std::string steps = ToTheAuthoringPage(clips + "/red.mpg " + clips + "/green.avi") +
                            ClickOnLayout(kNextPicturePill) + "check next\n" + ClickOnLayout(kAuthoringBurnPill) +
                            "check burnt\nclose\n";
  EXPECT_EQ(Run(steps, ready, shots, "author", {{"burnt", kBurnBoundMs}}), 0);
  for (const auto& [name, condition] : ready) EXPECT_TRUE(shots.count(name)) << "no picture " << name;
  ASSERT_TRUE(HoldsVideoTs(image_)) << "no video DVD on the writer at " << image_;
  if (shots.count("select") && shots.count("authoring")) {
    // The Authoring page replaced the burn selection.
    EXPECT_GT(DifferingPixels(shots["select"], shots["authoring"], kPreviewArea), 1000);
  }
  if (shots.count("authoring")) {
    EXPECT_TRUE(FreeSpaceReads(shots["authoring"], 4489)) << "the blank disc's free space is not shown";
    EXPECT_TRUE(PreviewShows(2)(shots["authoring"])) << "the first clip is not in the preview";
    EXPECT_TRUE(StopDisabled(shots["authoring"])) << "nothing runs, yet Stop is enabled";
  }
  if (shots.count("next")) {
    EXPECT_TRUE(PreviewShows(1)(shots["next"])) << "Next picture did not show the second clip";
  }
  if (shots.count("burnt")) {
    EXPECT_TRUE(ProgressLineReads(shots["burnt"], UIStringOrEmpty("BURNEDTO")))
        << "the page does not say the disc was written";
    EXPECT_FALSE(ProgressLineReads(shots["burnt"], UIStringOrEmpty("BURNINGTO")))
        << "the check cannot tell the end from the burn under way";
    EXPECT_TRUE(StopDisabled(shots["burnt"])) << "Stop is still enabled after the burn";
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
      {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
      {"movie", [&](const plat::Surface& s) { return redShare(s) > 0.9; }},
  };
  EXPECT_EQ(Run("check home\nkey Return\ncheck movie\nclose\n", plays, shots, "movie"), 0);
  ASSERT_TRUE(shots.count("movie"));
  EXPECT_GT(redShare(shots["movie"]), 0.9) << "the red clip does not play";
}

// A writer whose disc is far too small for the clip: the burn fails, and the
// page says so and why, with nothing left to stop and no disc written.
TEST_F(AuthoringVisitTest, ABurnThatFailsSaysWhy) {
  ASSERT_TRUE(DeclareVirtualDrive('D', image_, "cdrom", "\"Writer\"=dword:00000001\n\"Capacity\"=dword:00000001\n"));
  const std::string clips = AuthoringClips();
  const std::string failed = UIStringOrEmpty("BURN_FAILED") + " (" + UIStringOrEmpty("BURN_DISC_FULL") + ")";
  std::map<std::string, plat::Surface> shots;
  // The disc's 1 MB free.
  std::map<std::string, ScreenReady> ready = ReadyOnTheWay(shots, [&](const plat::Surface& s) {
    return FreeSpaceReads(s, 1) && PreviewShows(2)(s);
  });
  ready["failed"] = [&](const plat::Surface& s) { return ProgressLineIs(s, failed) && StopDisabled(s); };
  const std::string steps =
      ToTheAuthoringPage(clips + "/red.mpg") + ClickOnLayout(kAuthoringBurnPill) + "check failed\nclose\n";
  EXPECT_EQ(Run(steps, ready, shots, "fail", {{"failed", kBurnBoundMs}}), 0);
  ASSERT_TRUE(shots.count("failed")) << "no picture of the end";
  EXPECT_TRUE(ProgressLineIs(shots["failed"], failed)) << "the page does not say why the burn failed";
  EXPECT_FALSE(ProgressLineIs(shots["failed"], UIStringOrEmpty("BURN_FAILED")))
      << "the check cannot tell the text with its cause from the text alone";
  EXPECT_TRUE(StopDisabled(shots["failed"])) << "Stop is still enabled after the burn";
  EXPECT_FALSE(fs::exists(image_)) << "a failed burn writes no disc";
}

}  // namespace
