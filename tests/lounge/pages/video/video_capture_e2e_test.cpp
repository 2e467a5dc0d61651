// The camcorder page as a person uses it: the chosen "DV camcorder" stays in
// the menu, marked as the choice; the labels are whole; Space pauses the
// tape; R starts a capture and a click at the same place stops it, as S
// does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "lounge/skin/gdi_handles.h"
#include "lounge/skin/skin_text.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "tests/lounge/app/sandbox_camcorder.h"
#include "tests/lounge/app/visit_script.h"

namespace {

using namespace app_test;

// The last column with a bright pixel in the box, -1 none.
int LastBright(const plat::Surface& s, Box box) {
  for (int x = box.left + box.width - 1; x >= box.left; --x)
    for (int y = box.top; y < box.top + box.height; ++y)
      if (Brightest(s.pixel(x, y)) >= 140) return x;
  return -1;
}

// Where `text` ends when drawn whole from the box's left edge.
int WholeTextEnd(Box box, const std::string& text) {
  const Box wide{box.left, box.top, 1200, box.height};
  MemoryDC dc;
  const BitmapPtr bitmap(plat::CreateCompatibleBitmap(dc.get(), wide.left + wide.width, wide.top + wide.height));
  if (!dc || !bitmap || !dc.SelectBitmap(bitmap.get())) return -1;
  DrawSkinTextDefaultFont(dc.get(), wide.left, wide.top, wide.left + wide.width, wide.top + wide.height, text,
                          ALIGN_LEFT, 0xFFFFFF, SKIN_FIT_ELLIPSIS);
  const plat::SurfacePtr drawn = plat::GetBitmapSurface(bitmap.get());
  return drawn ? LastBright(*drawn, wide) : -1;
}

// Pixels of a notice's plate over the picture: near black.
long NoticePlate(const plat::Surface& s) {
  const Box band = AtVisit({1120, 220, 480, 300});
  long n = 0;
  for (int y = band.top; y < band.top + band.height; ++y)
    for (int x = band.left; x < band.left + band.width; ++x) n += Brightest(s.pixel(x, y)) < 40 ? 1 : 0;
  return n;
}

class CameraPageVisit : public ScriptedVisit {
 protected:
  void SetUp() override {
    ScriptedVisit::SetUp();
    ASSERT_NO_FATAL_FAILURE(DeclareCamcorderOnTestTape(*this, dir_ + "/tape.dv"));
  }
};

TEST_F(CameraPageVisit, TheChoiceStaysTheLabelsAreWholeAndTheKeysWork) {
  const char* page = "Video/CaptureVideos";
  const auto captureVideo = LayoutElementOf("Video/SelectDevice", "Video Capture Video");
  const auto dv = LayoutElementOf(page, "Video Capture DV");
  const auto start = LayoutElementOf(page, "Video Start Capturing");
  const auto toHD = LayoutElementOf(page, "Video Capture To HD");
  const auto play = LayoutElementOf(page, "Video Capture Play");
  ASSERT_TRUE(captureVideo && dv && start && toHD && play);
  // The label boxes of the first (DV) and fifth (start capturing) rows.
  const auto labelOf = [](int row) { return AtVisit({204, 220 + row * 96 + 21, 388, 42}); };
  const auto capturing = [&](const plat::Surface& s) { return BrightShare(s, toHD->box, 120) > 0.01; };
  const auto idle = [&](const plat::Surface& s) { return BrightShare(s, toHD->box, 120) < 0.001; };
  const Box videoRegion = AtVisit({640, 220, 960, 540});
  // Each key and click waits for the page, or the tape's state, it is meant for.
  const std::map<std::string, ScreenReady> ready{
      {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
      // The device page, "My Videos" focused.
      {"select", [](const plat::Surface& s) { return BrightShare(s, AtVisit({660, 390, 240, 36})) > 0.6; }},
      // The camcorder page: its "Back" pill at the bottom of the menu.
      {"devices", [](const plat::Surface& s) { return BrightShare(s, AtVisit({204, 817, 150, 39})) > 0.05; }},
      // The tape plays, and "Start capturing" is offered.
      {"chosen",
       [&](const plat::Surface& s) {
         return BrightShare(s, videoRegion) > 0.3 && BrightShare(s, labelOf(4)) > 0.05;
       }},
      {"paused", [](const plat::Surface& s) { return NoticePlate(s) > 400; }},
      // Playing again: the picture moves on from the paused one.
      {"playing", [&](const plat::Surface& s) { return DifferingPixels(shots_["paused#0"], s, videoRegion) > 100; }},
      {"capturing", capturing},
      {"clicked", idle},
      {"resumed", [&](const plat::Surface& s) { return DifferingPixels(shots_["clicked#0"], s, videoRegion) > 100; }},
      {"again", capturing},
      {"stopped", idle},
  };
  const std::string steps = "poll home\nkey Right\nkey Right\nkey Right\nkey Return\npoll select\n" +
                            ClickOn(captureVideo->box) + "poll devices\n" + ClickOn(dv->box) + "poll chosen\n" +
                            "key Space\npoll paused\nkey Space\npoll playing\nkey R\npoll capturing\n" +
                            ClickOn(start->box) + "poll clicked\n" + ClickOn(play->box) +
                            "poll resumed\nkey R\npoll again\nkey S\npoll stopped\nclose\n";
  EXPECT_EQ(RunVisit("camera", steps, {}, ready), 0);
  ASSERT_TRUE(shots_.count("chosen#0"));
  const plat::Surface& chosen = shots_["chosen#0"];
  EXPECT_GT(BrightShare(chosen, labelOf(0)), 0.05) << "the chosen DV camcorder's label";
  EXPECT_NEAR(LastBright(chosen, labelOf(4)), WholeTextEnd(labelOf(4), Word("VIDEO_START_CAPTURE")), 3);
  // Space pauses the tape: the pause notice over the picture.
  EXPECT_NE(Polled("paused", [](const plat::Surface& s) { return NoticePlate(s) > 400; }), nullptr);
  // R captures; Stop takes Start's place, so a click there stops; with the
  // tape playing again, R and S capture and stop.
  EXPECT_NE(Polled("capturing", capturing), nullptr);
  EXPECT_NE(Polled("clicked", idle), nullptr);
  EXPECT_NE(Polled("again", capturing), nullptr);
  EXPECT_NE(Polled("stopped", idle), nullptr);
}

}  // namespace
