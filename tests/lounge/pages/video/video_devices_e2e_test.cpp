// The Video device grid as a person meets it: the user's own videos folder
// (XDG_VIDEOS_DIR) is offered beside the program's "My Videos", opening it
// shows its clip, and the empty "My Videos" says it holds no video. With the
// keyboard alone: a folder opens with its first clip in focus, Return plays
// it, the texts under the grid name the focused clip as the focus moves, and
// the way back focuses the folder left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/lounge/app/visit_script.h"

namespace {

using namespace app_test;

// The middle of the picture of the grid's first cell (layout pixels: the
// cell at (640, 220), its picture in the upper 168 pixels).
const Box kFirstPicture = AtVisit({640 + 12 + 88, 220 + 10 + 54, 80, 60});

// The label strip under grid cell `i`'s picture (4 columns of 300 x 240
// from (640, 220)): lit when the cell has the focus (a light plate).
Box CellLabel(int i) { return AtVisit({640 + (i % 4) * 300 + 12, 220 + (i / 4) * 240 + 172, 256, 36}); }
bool Focused(const plat::Surface& s, int i) { return BrightShare(s, CellLabel(i)) > 0.6; }
// The one focused cell of the first eight, or -1.
int FocusedCell(const plat::Surface& s) {
  int found = -1;
  for (int i = 0; i < 8; ++i) {
    if (!Focused(s, i)) continue;
    if (found >= 0) return -1;
    found = i;
  }
  return found;
}

bool Reddish(const plat::Surface& s, Box box) {
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.left + box.width; ++x, ++n) {
      const std::uint32_t p = s.pixel(x, y);
      b += p & 0xFF, g += (p >> 8) & 0xFF, r += (p >> 16) & 0xFF;
    }
  return n && r / n > 150 && g / n < 90 && b / n < 90;
}

class VideoDevicesVisit : public ScriptedVisit {
 protected:
  void SetUp() override {
    ScriptedVisit::SetUp();
    ASSERT_EQ(std::system((std::string(MARIVEL_VIDEO_CLIPS_SCRIPT) + " " + MARIVEL_VIDEO_CLIPS_DIR).c_str()), 0);
    const std::string films = dir_ + "/home/Films";
    std::filesystem::create_directories(films);
    std::filesystem::copy_file(std::string(MARIVEL_VIDEO_CLIPS_DIR) + "/red.mpg", films + "/red.mpg");
    std::ofstream(dir_ + "/config/user-dirs.dirs") << "XDG_VIDEOS_DIR=\"$HOME/Films\"\n";
  }
};

TEST_F(VideoDevicesVisit, TheUsersVideosFolderIsOfferedAndAnEmptyFolderSaysSo) {
  const auto empty = LayoutElementOf("Video/MyVideos", "Video Empty Folder Text");
  ASSERT_TRUE(empty);
  const std::string background = std::string(MARIVEL_TEST_BIN_DIR) + "/Layout/Img/Video/video_bg.bmp";
  // "Video Entry" is the fourth tile of the home page's first row; the first
  // cell is the program's "My Videos", the second the user's folder.
  // Each key waits for the page it is meant for, however slow the machine.
  const std::string steps = "poll home\nkey Right\nkey Right\nkey Right\nkey Return\npoll devices\nkey Return\n"
                            "poll empty\nkey Escape\npoll back\nkey Right\nkey Return\npoll films\nclose\n";
  const auto emptySaysSo = [&](const plat::Surface& s) {
    return TextMatches(s, empty->box, background, Word("VIDEO_NO_VIDEOS"), empty->align, empty->colour);
  };
  const auto redFilm = [](const plat::Surface& s) { return Reddish(s, kFirstPicture); };
  // The second cell's label, under its picture.
  const Box label = AtVisit({940 + 12, 220 + 172, 256, 36});
  const auto labelled = [&](const plat::Surface& s) { return BrightShare(s, label, 140) > 0.01 && !emptySaysSo(s); };
  EXPECT_EQ(RunVisit("video-devices", steps, {"XDG_CACHE_HOME=" + dir_ + "/cache"},
                     {{"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
                      {"devices", labelled},
                      {"empty", emptySaysSo},
                      {"back", labelled},
                      {"films", redFilm}}),
            0);
  EXPECT_NE(Polled("empty", emptySaysSo), nullptr);
  // The second cell names the user's folder, centred under its picture.
  ASSERT_TRUE(shots_.count("devices#0"));
  int first = -1, last = -1;
  for (int x = label.left; x < label.left + label.width; ++x)
    for (int y = label.top; y < label.top + label.height; ++y)
      if (Brightest(shots_["devices#0"].pixel(x, y)) >= 140) {
        if (first < 0) first = x;
        last = x;
      }
  ASSERT_GE(first, 0) << "no label";
  EXPECT_NEAR(first - label.left, label.left + label.width - 1 - last, 8) << "the label is not centred";
  // The user's folder: its clip, red, in the first cell.
  EXPECT_NE(Polled("films", redFilm), nullptr);
}

}  // namespace

namespace {

TEST_F(VideoDevicesVisit, AFolderOpensOnItsFirstClipAndItsTextsFollowTheFocus) {
  const std::string films = dir_ + "/home/Films";
  for (const char* clip : {"green.avi", "blue.wmv"})
    std::filesystem::copy_file(std::string(MARIVEL_VIDEO_CLIPS_DIR) + "/" + clip, films + "/" + clip);
  const auto name = LayoutElementOf("Video/MyVideos", "Video File Name");
  const auto count = LayoutElementOf("Video/MyVideos", "Video Browser Item Count");
  ASSERT_TRUE(name && count);
  const std::string background = std::string(MARIVEL_TEST_BIN_DIR) + "/Layout/Img/Video/video_bg.bmp";
  const auto says = [&](const VisitElement& e, const std::string& text) {
    return [&, text](const plat::Surface& s) { return TextMatches(s, e.box, background, text, e.align, e.colour); };
  };
  // The grid of Films in name order (blue, green, red) with cell `i` in
  // focus and both texts naming it.
  const auto onClip = [&](int i, const char* file) {
    return [&, i, file](const plat::Surface& s) {
      return FocusedCell(s) == i && says(*name, file)(s) && says(*count, std::to_string(i + 1) + " / 3")(s);
    };
  };
  const auto blueFills = [](const plat::Surface& s) {
    const Rgb c = MeanColour(s, AtVisit({160, 120, 1600, 840}));
    return c.b > 150 && c.r < 90 && c.g < 90;
  };
  // The device page with the first device ("My Videos") or the second (the
  // user's Films) in focus.
  const auto device = [](int i) { return [i](const plat::Surface& s) { return FocusedCell(s) == i; }; };
  // Home, Video, the second device; Return on the clip in focus, which plays
  // to its end (a key meant to stop it could come after its end on a slow
  // machine, and act on the grid); two cells right, and back to the
  // devices. Each key waits for the page it is meant for.
  const std::string steps =
      "poll home\nkey Right\nkey Right\nkey Right\nkey Return\npoll devices\nkey Right\nkey Return\npoll first\n"
      "key Return\npoll playing\npoll back\nkey Right\nkey Right\npoll third\nkey Escape\npoll left\nclose\n";
  EXPECT_EQ(RunVisit("video-focus", steps, {"XDG_CACHE_HOME=" + dir_ + "/cache"},
                     {{"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
                      {"devices", device(0)},
                      {"first", onClip(0, "blue.wmv")},
                      {"playing", blueFills},
                      {"back", onClip(0, "blue.wmv")},
                      {"third", onClip(2, "red.mpg")},
                      {"left", device(1)}}),
            0);
  // A folder opened from the devices shows its first clip in focus, named
  // with its place below the grid; Return plays that clip.
  EXPECT_NE(Polled("first", onClip(0, "blue.wmv")), nullptr);
  EXPECT_NE(Polled("playing", blueFills), nullptr);
  // Moved two cells right, the texts name the clip now in focus.
  EXPECT_NE(Polled("third", onClip(2, "red.mpg")), nullptr);
  // Back on the devices, the folder just left has the focus.
  EXPECT_NE(Polled("left", device(1)), nullptr);
}

}  // namespace
