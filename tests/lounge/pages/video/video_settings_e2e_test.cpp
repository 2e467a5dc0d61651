// The Video settings page as a person meets it on a 16:9 screen: the page
// opens on the 4:3 display type with its letter-box text, and the
// screen-size arrow switches the texts to the 16:9 type. Default settings
// brings back the screen mode an arrow changed.
#include <gtest/gtest.h>

#include <string>

#include "tests/lounge/app/visit_script.h"

namespace {

using namespace app_test;

constexpr const char* kGeneralSetting = "Video/Setting/GeneralSetting";
constexpr const char* kVideoBackground = "/Layout/Img/Video/video_bg.bmp";

class VideoSettingsVisit : public ScriptedVisit {};

TEST_F(VideoSettingsVisit, TheScreenSizeArrowChangesTheShownDisplayType) {
  const auto size = LayoutElementOf(kGeneralSetting, "Video ScreenSize Option");
  const auto mode = LayoutElementOf(kGeneralSetting, "Video ScreenMode Option");
  const auto right = LayoutElementOf(kGeneralSetting, "Video ScreenSize Right");
  const auto settings = LayoutElementOf("Video/SelectDevice", "Video General Setting");
  ASSERT_TRUE(size && mode && right && settings);
  const std::string background = std::string(MARIVEL_TEST_BIN_DIR) + kVideoBackground;
  const auto shows = [&](const VisitElement& e, const char* key) {
    return [&, key](const plat::Surface& s) { return TextMatches(s, e.box, background, Word(key), e.align, e.colour); };
  };

  // "Video Entry" is the fourth tile of the home page's first row. Each
  // click waits for the page it is meant for.
  const std::map<std::string, ScreenReady> ready{
      {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
      // The device page, "My Videos" focused.
      {"select", [](const plat::Surface& s) { return BrightShare(s, AtVisit({660, 390, 240, 36})) > 0.6; }},
      {"before",
       [&](const plat::Surface& s) { return shows(*size, "SCREENRATIO43")(s) && shows(*mode, "LETTERBOX")(s); }},
      {"after",
       [&](const plat::Surface& s) { return shows(*size, "SCREENRATIO169")(s) && shows(*mode, "ORIGINAL")(s); }},
  };
  const int status = RunVisit("video-settings",
                              "poll home\nkey Right\nkey Right\nkey Right\nkey Return\npoll select\n" +
                                  ClickOn(settings->box) + "poll before\n" + ClickOn(right->box) + "poll after\nclose\n",
                              {}, ready);
  EXPECT_EQ(status, 0);
  // The configured 4:3 display type, whatever the window's shape.
  EXPECT_NE(Polled("before", shows(*size, "SCREENRATIO43")), nullptr);
  EXPECT_NE(Polled("before", shows(*mode, "LETTERBOX")), nullptr);
  // The arrow steps to 16:9: both texts follow.
  EXPECT_NE(Polled("after", shows(*size, "SCREENRATIO169")), nullptr);
  EXPECT_NE(Polled("after", shows(*mode, "ORIGINAL")), nullptr);
}

TEST_F(VideoSettingsVisit, DefaultSettingsBringBackTheScreenModeAnArrowChanged) {
  const auto mode = LayoutElementOf(kGeneralSetting, "Video ScreenMode Option");
  const auto right = LayoutElementOf(kGeneralSetting, "Video ScreenMode Right");
  const auto defaults = LayoutElementOf(kGeneralSetting, "Video DefaultSetting Enter");
  const auto settings = LayoutElementOf("Video/SelectDevice", "Video General Setting");
  ASSERT_TRUE(mode && right && defaults && settings);
  const std::string background = std::string(MARIVEL_TEST_BIN_DIR) + kVideoBackground;
  const auto shows = [&](const char* key) {
    return [&, key](const plat::Surface& s) {
      return TextMatches(s, mode->box, background, Word(key), mode->align, mode->colour);
    };
  };
  // The 4:3 display type of a fresh machine shows its default letter box;
  // the arrow steps to pan and scan, Default settings steps back.
  const std::map<std::string, ScreenReady> ready{
      {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
      {"select", [](const plat::Surface& s) { return BrightShare(s, AtVisit({660, 390, 240, 36})) > 0.6; }},
      {"before", shows("LETTERBOX")},
      {"changed", shows("PANSCAN")},
      {"restored", shows("LETTERBOX")},
  };
  const int status = RunVisit("video-defaults",
                              "poll home\nkey Right\nkey Right\nkey Right\nkey Return\npoll select\n" +
                                  ClickOn(settings->box) + "poll before\n" + ClickOn(right->box) + "poll changed\n" +
                                  ClickOn(defaults->box) + "poll restored\nclose\n",
                              {}, ready);
  EXPECT_EQ(status, 0);
  EXPECT_NE(Polled("changed", shows("PANSCAN")), nullptr);
  EXPECT_NE(Polled("restored", shows("LETTERBOX")), nullptr);
}

}  // namespace
