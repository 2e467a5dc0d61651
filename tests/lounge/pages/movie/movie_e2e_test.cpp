// A disc played end to end: the lounge program on the headless display, the
// test DVD declared as virtual drive D: in the run's machine hive, driven by
// a script and checked on its pictures. "Movie Entry" plays the disc, whose
// first-play goes to its menu (dark green, the selected button outlined in
// yellow); Return on the first button plays title 1 (a red strip over a test
// pattern); M opens the disc menu again; Right outlines the second button and
// Return plays title 2 (a blue strip); N goes to its second chapter (a magenta
// band under the strip); Escape goes home with
// "Movie Entry" in focus; closing ends cleanly and leaves the resume
// bookmark. A second visit declares two drives with different discs and
// chooses each on the drive selector, the drive's name and place naming the
// tile in focus. A third stops the disc and walks the settings pages from the
// pop-up menu: each category, a new parental PIN, a wrong PIN and the right
// one, and the settings kept in Config.xml across a restart. A fourth plays
// on from the pop-up menu and goes home by the caption bar's Back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "lounge/skin/skin_text.h"
#include "tests/lounge/app/home_check.h"
#include "tests/lounge/app/screen_checks.h"
#include "tests/lounge/app/screen_regions.h"
#include "tests/lounge/app/visit_layout.h"
#include "tests/lounge/app/visit_script.h"
#include "tests/lounge/app/visit_steps.h"
#include "tests/outside/tovelax/test_dvd.h"

namespace {

namespace fs = std::filesystem;
using namespace app_test;

constexpr int kW = 1280, kH = 720;

// A second disc with no menu: its only title, a blue strip, plays at once.
const fs::path& BlueDiscDir() {
  static const fs::path dir = [] {
    const std::string command = std::string(BLUE_DVD_FIXTURE_SCRIPT) + " " + BLUE_DVD_FIXTURE_DIR;
    if (std::system(command.c_str()) != 0) return fs::path();
    return fs::path(BLUE_DVD_FIXTURE_DIR);
  }();
  return dir;
}

using tovelax_test::FixtureDir;

// Share of the pixels in `box` for which `wanted(red, green, blue)` holds.
template <typename Predicate>
double Share(const plat::Surface& s, Box box, Predicate wanted) {
  long n = 0, total = 0;
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.left + box.width; ++x) {
      const std::uint32_t p = s.pixel(x, y);
      n += wanted(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF));
      ++total;
    }
  return total ? static_cast<double>(n) / total : 0.0;
}

bool Reddish(int r, int g, int b) { return r > 180 && g < 90 && b < 90; }
bool Bluish(int r, int g, int b) { return b > 180 && r < 90 && g < 90; }
bool Greenish(int r, int g, int b) { return g > r + 50 && g > b + 50 && g < 200; }
bool Yellowish(int r, int g, int b) { return r > 180 && g > 180 && b < 100; }
bool Magentaish(int r, int g, int b) { return r > 180 && b > 180 && g < 90; }

// The 4:3 picture is pillar-boxed in the 16:9 frame: x 160 to 1120. Its top
// strip (60 of 576 lines) and the test pattern below it.
const Box kStrip{200, 16, 880, 40};
const Box kPattern{200, 120, 880, 380};
// The strip's lines below the caption bar, which lies over the top of the
// picture while the pointer rests on it (the headless pointer starts at the
// top left, on the bar).
const Box kStripBelowBar{200, 66, 880, 8};
// The band titles show from their second chapter on (lines 60 to 119).
const Box kChapterBand{200, 85, 880, 55};
// The top edges of the menu's button outlines (x 100..299 and 420..619,
// lines 200..203 of the picture).
const Box kButton1Edge{300, 251, 250, 3};
const Box kButton2Edge{727, 251, 250, 3};
// The end of the OSD's text at the top right, over the right bar, just below
// the caption bar (64 pixels high at this width).
const Box kOsdOverBar{1125, 66, 90, 30};

class MovieVisitTest : public ScriptedVisit {
 protected:
  void SetUp() override {
    ScriptedVisit::SetUp();
    ASSERT_FALSE(FixtureDir().empty()) << "the test DVD could not be generated";
    // The disc as virtual drive D: of this run's machine.
    DeclareDrive('D', FixtureDir() / "dvd", "GREEN_DVD");
  }

  void DeclareDrive(char letter, const fs::path& disc, const std::string& label) {
    ASSERT_TRUE(DeclareVirtualDrive(letter, disc.string(), "cdrom", "\"Label\"=\"" + label + "\"\n"));
  }

  // Runs the steps; each "check NAME" is answered once its picture meets
  // `ready[NAME]` and kept in `shots`.
  int Run(const std::string& steps, const std::map<std::string, ScreenReady>& ready,
          std::map<std::string, plat::Surface>& shots, const std::string& tag = "movie") {
    const VisitScript script = MakeVisitScript(steps, dir_, tag);
    VisitRun run;
    run.width = kW;
    run.height = kH;
    run.ready = ready;
    const int status = RunVisitScript(*this, script, shots, run);
    for (const auto& [file, name] : script.checks) EXPECT_TRUE(shots.count(name)) << "no picture " << name;
    return status;
  }
};

TEST_F(MovieVisitTest, MenuTitlesHomeAndClose) {
  // Each step waits until the screen shows its outcome before the next key.
  const auto menu = [](const plat::Surface& s) {
    return Share(s, kPattern, Greenish) > 0.9 && Share(s, kButton1Edge, Yellowish) > 0.8;
  };
  const std::map<std::string, ScreenReady> ready{
      {"start", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.5; }},
      {"menu", menu},
      {"title1", [](const plat::Surface& s) { return Share(s, kStrip, Reddish) > 0.9; }},
      {"menu2", menu},
      {"right", [](const plat::Surface& s) { return Share(s, kButton2Edge, Yellowish) > 0.8; }},
      // Title 2 with the OSD of the steps before it gone.
      {"title2",
       [](const plat::Surface& s) { return Share(s, kStrip, Bluish) > 0.9 && BrightShare(s, kOsdOverBar) == 0.0; }},
      {"chapter",
       [](const plat::Surface& s) {
         return Share(s, kChapterBand, Magentaish) > 0.9 && BrightShare(s, kOsdOverBar) > 0.1;
       }},
      // The home page drawn whole: the movie's picture gone from the entries.
      {"home",
       [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.5 && BrightShare(s, kMusicEntry) < 0.4; }},
  };
  std::map<std::string, plat::Surface> shots;
  const int status = Run(
      "check start\nkey Return\ncheck menu\n"
      "key Return\ncheck title1\n"
      "key M\ncheck menu2\n"
      "key Right\ncheck right\nkey Return\ncheck title2\n"
      "key N\ncheck chapter\n"
      "key Escape\ncheck home\nclose\n",
      ready, shots);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(shots.size(), 8u);
  for (const auto& [name, shot] : shots) {
    ASSERT_EQ(shot.width(), kW) << name;
    ASSERT_EQ(shot.height(), kH) << name;
  }

  // The disc's menu fills the picture; the pillar-box bars stay black.
  for (const char* menu : {"menu", "menu2"}) {
    EXPECT_GT(Share(shots[menu], kPattern, Greenish), 0.9) << menu;
    EXPECT_EQ(BrightShare(shots[menu], Box{0, 200, 150, 300}), 0.0) << menu;
  }

  // The selected button is outlined in yellow: the first on each menu, the
  // second after Right.
  for (const char* menu : {"menu", "menu2"}) {
    EXPECT_GT(Share(shots[menu], kButton1Edge, Yellowish), 0.8) << menu;
    EXPECT_LT(Share(shots[menu], kButton2Edge, Yellowish), 0.1) << menu;
  }
  EXPECT_GT(Share(shots["right"], kButton2Edge, Yellowish), 0.8);
  EXPECT_LT(Share(shots["right"], kButton1Edge, Yellowish), 0.1);
  EXPECT_GT(Share(shots["right"], kPattern, Greenish), 0.9);

  // Title 1: the red strip over the test pattern.
  EXPECT_GT(Share(shots["title1"], kStrip, Reddish), 0.9);
  EXPECT_LT(Share(shots["title1"], kPattern, Reddish), 0.5);
  EXPECT_LT(Share(shots["title1"], kPattern, Greenish), 0.5);
  EXPECT_GT(DifferingPixels(shots["menu"], shots["title1"], kPattern), kPattern.width * kPattern.height / 2);

  // Title 2, chosen on the menu: the blue strip, in its first chapter.
  EXPECT_GT(Share(shots["title2"], kStrip, Bluish), 0.9);
  EXPECT_LT(Share(shots["title2"], kStrip, Reddish), 0.1);
  EXPECT_LT(Share(shots["title2"], kChapterBand, Magentaish), 0.3);  // the pattern's magenta bar

  // N: the next chapter of title 2 (the magenta band under the blue strip),
  // long before playing on would have reached it.
  EXPECT_GT(Share(shots["chapter"], kStrip, Bluish), 0.9);
  EXPECT_GT(Share(shots["chapter"], kChapterBand, Magentaish), 0.9);
  // and the OSD tells the chapter, its text reaching over the black bar.
  EXPECT_GT(BrightShare(shots["chapter"], kOsdOverBar), 0.1);
  EXPECT_EQ(BrightShare(shots["title2"], kOsdOverBar), 0.0);

  // Escape: the home page with "Movie Entry" in focus.
  EXPECT_GT(BrightShare(shots["home"], kMovieEntry), 0.5);
  EXPECT_LT(BrightShare(shots["home"], kMusicEntry), 0.4);

  // Leaving the disc kept its resume point: title 2 still played (it lasts
  // long enough that no busy machine gets through the checks to its end,
  // when the disc would go back to its menu and leave none).
  EXPECT_TRUE(fs::exists(dir_ + "/data/Marivel/ar.cbk"));
}

// Two drives with different discs: "Movie Entry" shows the drive selector,
// and each choice plays the disc in the drive chosen, not the first listed.
class MovieTwoDrivesVisitTest : public MovieVisitTest {
 protected:
  void SetUp() override {
    MovieVisitTest::SetUp();
    ASSERT_FALSE(BlueDiscDir().empty()) << "the second test DVD could not be generated";
    DeclareDrive('E', BlueDiscDir() / "dvd", "BLUE_DVD");
  }
};

// Where the drive selector and the pop-up menu name a drive: its name and
// its place among the drives, drawn white and centred on the page's
// background.
struct DriveTexts {
  Box name, count;
  std::string background;
};

DriveTexts DriveTextsOf(const std::string& page, const char* background) {
  const auto name = LayoutElementOf(page, "Movie Drive Name");
  const auto count = LayoutElementOf(page, "Movie Drive Item Count");
  return {name ? name->box : Box{}, count ? count->box : Box{},
          std::string(MARIVEL_TEST_BIN_DIR) + "/Layout/Img/Movie/" + background};
}

bool NamesDrive(const plat::Surface& s, const DriveTexts& texts, const std::string& name, const std::string& place) {
  constexpr plat::COLORREF kWhite = 0xFFFFFF;
  return TextMatches(s, texts.name, texts.background, name, ALIGN_CENTER, kWhite, 0.03, SKIN_FIT_ELLIPSIS) &&
         TextMatches(s, texts.count, texts.background, place, ALIGN_CENTER, kWhite, 0.03, SKIN_FIT_ELLIPSIS);
}

// The drive tiles of the selector: D: first, E: beside it.
const Box kDriveTileD = AtVisit({200, 360, 320, 320});
const Box kDriveTileE = AtVisit({540, 360, 320, 320});

TEST_F(MovieTwoDrivesVisitTest, EachChoicePlaysItsOwnDiscAndTheTextsNameTheFocusedDrive) {
  std::map<std::string, plat::Surface> shots;
  const DriveTexts selectorTexts = DriveTextsOf("Movie/DEVICESELECTION", "movie_page_bg.bmp");
  const DriveTexts popupTexts = DriveTextsOf("Movie/POPUP", "movie_bg.bmp");
  // Each step waits until the screen shows its outcome: the selector until
  // both drives' labels are drawn and the texts below name the drive in
  // focus, the second drive until it has the focus.
  const auto home = [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.5; };
  const auto labels = [](const plat::Surface& s) {
    return BrightShare(s, AtVisit({210, 560, 300, 110})) > 0.005 && BrightShare(s, AtVisit({550, 560, 300, 110})) > 0.005;
  };
  const auto namesD = [&](const DriveTexts& texts) {
    return [&texts](const plat::Surface& s) { return NamesDrive(s, texts, "GREEN_DVD (D:)", "1 / 2"); };
  };
  const std::map<std::string, ScreenReady> ready{
      {"start", home},
      {"selector", [&](const plat::Surface& s) { return labels(s) && namesD(selectorTexts)(s); }},
      {"right",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["selector"], s, kDriveTileE) > 1000 &&
                NamesDrive(s, selectorTexts, "BLUE_DVD (E:)", "2 / 2");
       }},
      {"e", [](const plat::Surface& s) { return Share(s, kStripBelowBar, Bluish) > 0.9; }},
      {"home", home},
      // Back on the selector after E: played: the focus is on D: again, and
      // so are the texts.
      {"selector2", [&](const plat::Surface& s) { return labels(s) && namesD(selectorTexts)(s); }},
      {"d", [](const plat::Surface& s) { return Share(s, kPattern, Greenish) > 0.9; }},
      // Stopped: the pop-up menu names the drive whose disc it stopped.
      {"popup", namesD(popupTexts)},
  };
  const int status = Run(
      "check start\nkey Return\ncheck selector\n"
      "key Right\ncheck right\nkey Return\ncheck e\n"
      "key Escape\ncheck home\nkey Return\ncheck selector2\n"
      "key Return\ncheck d\nkey S\ncheck popup\nclose\n",
      ready, shots);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(shots.size(), 8u);

  // The selector, on entering and again from home: no picture yet, D: in
  // focus and named.
  for (const char* selector : {"selector", "selector2"}) {
    EXPECT_LT(Share(shots[selector], kPattern, Greenish), 0.1) << selector;
    EXPECT_LT(Share(shots[selector], kStrip, Bluish), 0.1) << selector;
    EXPECT_TRUE(NamesDrive(shots[selector], selectorTexts, "GREEN_DVD (D:)", "1 / 2")) << selector;
  }
  EXPECT_EQ(DifferingPixels(shots["selector"], shots["selector2"], kDriveTileD), 0);
  EXPECT_EQ(DifferingPixels(shots["selector"], shots["selector2"], kDriveTileE), 0);
  // Right: the focus frame and the texts move to E: together.
  EXPECT_GT(DifferingPixels(shots["selector"], shots["right"], kDriveTileD), 1000);
  EXPECT_TRUE(NamesDrive(shots["right"], selectorTexts, "BLUE_DVD (E:)", "2 / 2"));
  // E: holds the disc without a menu: its blue title plays.
  EXPECT_GT(Share(shots["e"], kStripBelowBar, Bluish), 0.9);
  EXPECT_LT(Share(shots["e"], kPattern, Greenish), 0.1);
  // D: holds the disc whose first-play is its green menu.
  EXPECT_GT(Share(shots["d"], kPattern, Greenish), 0.9);
  EXPECT_LT(Share(shots["d"], kStripBelowBar, Bluish), 0.1);
  EXPECT_TRUE(NamesDrive(shots["popup"], popupTexts, "GREEN_DVD (D:)", "1 / 2"));
}

// The first entry of the pop-up menu and of the settings pages, and the
// middle of the pages beside the entries.
const Box kFirstEntry = AtVisit({120, 240, 420, 84});
const Box kPanel = AtVisit({700, 300, 1000, 500});

// The settings pages of the stopped disc, reached from the pop-up menu with
// the keys and the pointer as a person would.
class MovieSettingsVisitTest : public MovieVisitTest {
 protected:
  // A text of `page` (its layout path written with slashes) that shows
  // `text` as the page draws it, or nothing but the background when `text`
  // is empty.
  ScreenReady Shows(const std::string& page, const std::string& element, const std::string& text) {
    const auto found = LayoutElementOf(page, element);
    EXPECT_TRUE(found) << page << " " << element;
    const VisitElement e = found.value_or(VisitElement{});
    const std::string background = Background(page == kPopUp ? "movie_bg.bmp" : "movie_page_bg.bmp");
    return [=](const plat::Surface& s) {
      return TextMatches(s, e.box, background, text, e.align, e.colour);
    };
  }
  static std::string Background(const char* file) {
    return std::string(MARIVEL_TEST_BIN_DIR) + "/Layout/Img/Movie/" + file;
  }
  // The same with the string-table text of `key`.
  ScreenReady ShowsWord(const std::string& page, const std::string& element, const std::string& key) {
    return Shows(page, element, Word(key));
  }
  static ScreenReady Both(ScreenReady a, ScreenReady b) {
    return [a, b](const plat::Surface& s) { return a(s) && b(s); };
  }
  // "click" on the middle of `element` of `page`.
  std::string ClickOnElement(const std::string& page, const std::string& element) {
    const auto found = LayoutElementOf(page, element);
    EXPECT_TRUE(found) << page << " " << element;
    return found ? ClickOn(found->box) : std::string();
  }

  static constexpr const char* kPopUp = "Movie/POPUP";
  static constexpr const char* kSetting = "Movie/SETTING";
  static constexpr const char* kVideo = "Movie/SETTING/VIDEOSETTING";
  static constexpr const char* kAudio = "Movie/SETTING/AUDIOSETTING";
  static constexpr const char* kLanguage = "Movie/SETTING/LANGUAGESETTING";
  static constexpr const char* kNewPin = "Movie/SETTING/PLCSETTING/PLCEnterPIN";
  static constexpr const char* kLevel = "Movie/SETTING/PLCSETTING/PLCSelLevel";
  static constexpr const char* kPinCheck = "Movie/SETTING/PLCSETTING/PLCEnterConfirmPIN";
  static constexpr const char* kPinError = "Movie/SETTING/PLCSETTING/PLCErrorPINMsg";

  // The pages a check tells apart. The pop-up menu and the settings pages
  // open with their first entry in focus, drawn light; only the pop-up menu
  // has the panel of its own background beside the entries, and only the
  // categories page has no option rows.
  static bool FirstEntryFocused(const plat::Surface& s) { return BrightShare(s, kFirstEntry) > 0.3; }
  ScreenReady PopUpShown() {
    return [](const plat::Surface& s) {
      return FirstEntryFocused(s) && TextMatches(s, kPanel, Background("movie_bg.bmp"), "", ALIGN_LEFT, 0);
    };
  }
  ScreenReady SettingShown() {
    return Both(
        [](const plat::Surface& s) {
          return FirstEntryFocused(s) && TextMatches(s, kPanel, Background("movie_page_bg.bmp"), "", ALIGN_LEFT, 0);
        },
        Shows(kVideo, "SCREENRATIO", ""));
  }
  ScreenReady VideoShown() { return ShowsWord(kVideo, "SCREENRATIO", "SCREENRATIO"); }
  ScreenReady ColourShown(const char* key) {
    return Both(VideoShown(), ShowsWord(kVideo, "Movie ColorProfile Option", key));
  }
};

// The caption bar's Back button.
const Box kCaptionBack = AtVisit({100, 12, 72, 72});

TEST_F(MovieSettingsVisitTest, EveryPageFromThePopUpMenuAndTheSettingsKeptAcrossARestart) {
  std::map<std::string, plat::Surface> shots;
  const auto started = [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.5; };
  const auto playing = [](const plat::Surface& s) { return Share(s, kPattern, Greenish) > 0.9; };
  const ScreenReady newPin = Both(ShowsWord(kNewPin, "INPUTPIN", "INPUTPIN"), ShowsWord(kNewPin, "CONFIRMPIN", "CONFIRMPIN"));
  const ScreenReady level = ShowsWord(kLevel, "PARENTALLEVEL", "PARENTALLEVEL");
  // The PIN check: its question. The error page: its message where the PIN
  // pages have none, and neither the question nor a PIN field.
  const ScreenReady pinCheck = ShowsWord(kPinCheck, "ENTERPIN", "ENTERPIN");
  const auto message = LayoutElementOf(kPinError, "PINERROR");
  ASSERT_TRUE(message);
  const ScreenReady pinError = Both(Both(Shows(kPinCheck, "ENTERPIN", ""), Shows(kPinCheck, "INPUTPIN", "")),
                                    [box = message->box](const plat::Surface& s) { return BrightShare(s, box) > 0.02; });
  const std::map<std::string, ScreenReady> ready{
      {"start", started},
      {"playing", playing},
      {"popup", PopUpShown()},
      {"setting", SettingShown()},
      {"video", ColourShown("VIVID")},
      {"colour", ColourShown("BRIGHT")},
      {"audio", ShowsWord(kAudio, "AUDIOOUTPUT", "AUDIOOUTPUT")},
      {"language", ShowsWord(kLanguage, "SUBTITLE", "SUBTITLE")},
      {"newpin", newPin},
      {"level", Both(level, ShowsWord(kLevel, "Movie ParentalControl Level Option", "MOVIERATE_NONE"))},
      {"levelg", Both(level, ShowsWord(kLevel, "Movie ParentalControl Level Option", "MOVIERATE_G"))},
      {"video2", ColourShown("BRIGHT")},
      {"pincheck", pinCheck},
      {"pinerror", pinError},
      {"pincheck2", pinCheck},
      {"level2", Both(level, ShowsWord(kLevel, "Movie ParentalControl Level Option", "MOVIERATE_G"))},
      {"popup2", PopUpShown()},
      {"resumed", playing},
      {"home", [&](const plat::Surface& s) { return HomeShownLike(shots["start"], s); }},
  };
  // Settings is the fifth entry of the pop-up menu (Resume in focus); the
  // disc menus may be unavailable, and Eject is, so four steps down reach it.
  const std::string toSettings = "key Down\nkey Down\nkey Down\nkey Down\nkey Return\n";
  const int status = Run(
      "check start\nkey Return\ncheck playing\nkey S\ncheck popup\n" + toSettings +
          "check setting\nkey Return\ncheck video\n" + ClickOnElement(kVideo, "Movie ColorProfile Right") +
          "check colour\n" + ClickOnElement(kVideo, "Movie Audio Setting") + "check audio\n" +
          ClickOnElement(kAudio, "Movie Language Setting") + "check language\n" +
          ClickOnElement(kLanguage, "Movie ParentalControl Setting") +
          // A new PIN, typed twice.
          "check newpin\nkey 1\nkey 2\nkey 3\nkey 4\nkey 1\nkey 2\nkey 3\nkey 4\ncheck level\n" +
          ClickOnElement(kLevel, "Movie SelectPLCLevel Right") + "check levelg\n" +
          // With a PIN stored the parental settings ask for it: a wrong one,
          // OK back to the question, the right one.
          ClickOnElement(kLevel, "Movie Video Setting") + "check video2\n" +
          ClickOnElement(kVideo, "Movie ParentalControl Setting") +
          "check pincheck\nkey 9\nkey 9\nkey 9\nkey 9\ncheck pinerror\nkey Return\ncheck pincheck2\n"
          "key 1\nkey 2\nkey 3\nkey 4\ncheck level2\n"
          // Escape leaves the settings for the pop-up menu, Resume plays on,
          // Escape goes home.
          "key Escape\ncheck popup2\nkey Return\ncheck resumed\nkey Escape\ncheck home\nclose\n",
      ready, shots);
  EXPECT_EQ(status, 0);
  for (const auto& [name, condition] : ready) {
    ASSERT_TRUE(shots.count(name)) << name;
    EXPECT_TRUE(condition(shots[name])) << name;
  }
  // The wrong PIN changed nothing; the settings were written as the program ended.
  const std::string config = ReadConfig();
  EXPECT_NE(config.find("<MOVIE_COLORPROFILE value=\"4\"/>"), std::string::npos) << config;
  EXPECT_NE(config.find("<MOVIE_PCPASSWORD value=\"1234\"/>"), std::string::npos) << config;
  EXPECT_NE(config.find("<MOVIE_RATING value=\"1\"/>"), std::string::npos) << config;

  // After a restart a double click on Settings opens them (its second press
  // finds no entry where it lands), the picture settings show the colour
  // profile chosen and the parental settings ask for the PIN kept. The
  // caption bar's Back leaves the settings for the pop-up menu; Escape on the
  // PIN question, typed into its field, goes home.
  const std::string settingsEntry = ClickOnElement(kPopUp, "Movie Setting Entry");
  std::map<std::string, plat::Surface> again;
  const std::map<std::string, ScreenReady> readyAgain{
      {"start", started},
      {"playing", playing},
      {"popup", PopUpShown()},
      {"setting", SettingShown()},
      {"video", ColourShown("BRIGHT")},
      {"popup2", PopUpShown()},
      {"setting2", SettingShown()},
      {"pincheck", pinCheck},
      {"home", [&](const plat::Surface& s) { return HomeShownLike(again["start"], s); }},
  };
  const int statusAgain =
      Run("check start\nkey Return\ncheck playing\nkey S\ncheck popup\n" + settingsEntry + settingsEntry +
              "check setting\nkey Return\ncheck video\n" + ClickOn(kCaptionBack) + "check popup2\n" + toSettings +
              "check setting2\n" + ClickOnElement(kSetting, "Movie ParentalControl Setting") +
              "check pincheck\nkey Escape\ncheck home\nclose\n",
          readyAgain, again, "restarted");
  EXPECT_EQ(statusAgain, 0);
  for (const auto& [name, condition] : readyAgain) {
    ASSERT_TRUE(again.count(name)) << name;
    EXPECT_TRUE(condition(again[name])) << name;
  }
  EXPECT_NE(ReadConfig().find("<MOVIE_PCPASSWORD value=\"1234\"/>"), std::string::npos);
}

TEST_F(MovieSettingsVisitTest, TheCaptionsBackWhileTheDiscPlaysGoesHome) {
  // Resume on the pop-up menu plays on with the caption bar up; the
  // picture fills the page under the bar, and a click on the bar's Back
  // reaches the bar and brings the home page back as the program first drew it.
  std::map<std::string, plat::Surface> shots;
  const auto playing = [](const plat::Surface& s) { return Share(s, kPattern, Greenish) > 0.9; };
  const std::map<std::string, ScreenReady> ready{
      {"start", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.5; }},
      {"playing", playing},
      {"popup", PopUpShown()},
      {"resumed", playing},
      {"home", [&](const plat::Surface& s) { return HomeShownLike(shots["start"], s); }},
  };
  const int status =
      Run("check start\nkey Return\ncheck playing\nkey S\ncheck popup\nkey Return\ncheck resumed\n" +
              ClickOn(kCaptionBack) + "check home\nclose\n",
          ready, shots, "back");
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(shots.count("home"));
  // Playing on, the bar is drawn over the picture as it was over the menu.
  EXPECT_EQ(DifferingPixels(shots["popup"], shots["resumed"], kCaptionBack), 0);
  EXPECT_TRUE(HomeShownLike(shots["start"], shots["home"]));
}

}  // namespace
