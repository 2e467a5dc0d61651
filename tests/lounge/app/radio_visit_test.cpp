// The Radio module end to end: the lounge program on the headless display
// with the virtual radio of three stations (88.0 MHz without RDS, 98.5 MHz
// "MARIVEL" with a 440 Hz tone, 104.2 MHz) and the in-memory sound card.
// From the home page "Radio Entry" shows the main page on the saved
// 100.70 MHz with no signal; B seeks down to 98.5 MHz, whose RDS name and
// full signal show; R, and R again, record three seconds into "My Radio" of
// the documents folder; the recorded radio page lists the file. With the AM
// band the radio tunes in kHz by its own step; on the outside component's
// road its presets are the favourites, edited on their page and written
// back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lounge/shell/app_services.h"
#include "lounge/skin/gdi_handles.h"
#include "lounge/skin/layout_records.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/skin_text.h"
#include "lounge/skin/string_table.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/xml/document.h"
#include "tests/engines/capture/radiodeck/media_probe.h"
#include "tests/lounge/app/lounge_program.h"
#include "tests/lounge/app/screen_checks.h"
#include "tests/lounge/app/screen_regions.h"
#include "tests/lounge/app/visit_layout.h"
#include "tests/lounge/app/visit_radio.h"
#include "tests/lounge/app/visit_script.h"
#include "tests/lounge/app/visit_steps.h"

namespace {

namespace fs = std::filesystem;
using namespace app_test;

// The element `name` of the installed Radio layout of `page` ("MainPage" ...).
std::optional<VisitElement> LayoutElement(const std::string& page, const std::string& name) {
  return LayoutElementOf("Radio/" + page, name);
}

// A length as the recorded radio rows draw it: "MM:SS".
std::string MinutesAndSeconds(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

// How far (0..1) across the box the signal bar is lit: the share of its
// width up to the last column with a bright pixel. The bar's segments have
// gaps between them, so this reads the level where a bright share would not.
double LitExtent(const plat::Surface& s, Box box, int threshold = 90) {
  for (int x = box.left + box.width - 1; x >= box.left; --x) {
    for (int y = box.top; y < box.top + box.height; ++y)
      if (Brightest(s.pixel(x, y)) >= threshold) return static_cast<double>(x - box.left + 1) / box.width;
  }
  return 0.0;
}

// The last column (screen x) with a pixel of `threshold` or brighter in the
// box, -1 none.
int LastBrightColumn(const plat::Surface& s, Box box, int threshold = 140) {
  for (int x = box.left + box.width - 1; x >= box.left; --x) {
    for (int y = box.top; y < box.top + box.height; ++y)
      if (Brightest(s.pixel(x, y)) >= threshold) return x;
  }
  return -1;
}

// Where `text` ends when the skin draws it left-aligned with FONT1 in the
// box (white on black), -1 when it cannot be drawn.
int TextEnd(Box box, const std::string& text) {
  MemoryDC dc;
  const BitmapPtr bitmap(plat::CreateCompatibleBitmap(dc.get(), box.left + box.width, box.top + box.height));
  if (!dc || !bitmap || !dc.SelectBitmap(bitmap.get())) return -1;
  DrawSkinTextDefaultFont(dc.get(), box.left, box.top, box.left + box.width, box.top + box.height, text, ALIGN_LEFT,
                          0xFFFFFF, SKIN_FIT_ELLIPSIS);
  const plat::SurfacePtr drawn = plat::GetBitmapSurface(bitmap.get());
  return drawn ? LastBrightColumn(*drawn, box) : -1;
}

// Whether the bright pixels of `box` in the shot are those of `text` drawn
// by the skin with FONT1 and `align` in the box (white on black): at most
// 3 % of the box differs. The rows' places are scaled from the layout, so
// the text may lie one pixel higher or lower than the box says.
long BrightTextDifference(const plat::Surface& shot, Box box, const std::string& text, int align) {
  MemoryDC dc;
  const BitmapPtr bitmap(plat::CreateCompatibleBitmap(dc.get(), box.left + box.width, box.top + box.height + 1));
  if (!dc || !bitmap || !dc.SelectBitmap(bitmap.get())) return -1;
  DrawSkinTextDefaultFont(dc.get(), box.left, box.top, box.left + box.width, box.top + box.height, text, align,
                          0xFFFFFF, SKIN_FIT_ELLIPSIS);
  const plat::SurfacePtr drawn = plat::GetBitmapSurface(bitmap.get());
  if (!drawn || box.top < 1 || box.left + box.width > shot.width() || box.top + box.height + 1 > shot.height())
    return -1;
  long fewest = -1;
  for (int dy = -1; dy <= 1; ++dy) {
    long differing = 0;
    for (int y = box.top; y < box.top + box.height; ++y)
      for (int x = box.left; x < box.left + box.width; ++x)
        if ((Brightest(shot.pixel(x, y + dy)) >= 140) != (Brightest(drawn->pixel(x, y)) >= 140)) ++differing;
    if (fewest < 0 || differing < fewest) fewest = differing;
  }
  return fewest;
}

bool BrightTextMatches(const plat::Surface& shot, Box box, const std::string& text, int align) {
  const long differing = BrightTextDifference(shot, box, text, align);
  return differing >= 0 && differing <= static_cast<long>(0.03 * box.width * box.height);
}

// The recording time "00:00:0N" the box shows (the closest of the ten, when
// it matches at all); empty when it shows none.
std::string ShownRecordTime(const plat::Surface& shot, Box box) {
  std::string best;
  long fewest = -1;
  for (int n = 0; n <= 9; ++n) {
    const std::string text = "00:00:0" + std::to_string(n);
    const long differing = BrightTextDifference(shot, box, text, ALIGN_CENTER);
    if (differing >= 0 && (fewest < 0 || differing < fewest)) {
      fewest = differing;
      best = text;
    }
  }
  return BrightTextMatches(shot, box, best, ALIGN_CENTER) ? best : std::string();
}

// The box of the list_text `element` in the row `row` (from 0) of the
// recorded radio page's list: its place in the first row, moved down by the
// rows' pitch.
Box RecordedRowPart(const char* element, int row) {
  const auto first = LayoutElement("RecordedRadioPage", element);
  static const int pitch = [] {
    const auto one = LayoutElement("RecordedRadioPage", "Radio Row 1");
    const auto two = LayoutElement("RecordedRadioPage", "Radio Row 2");
    return one && two ? two->box.top - one->box.top : 0;
  }();
  const Box box = first ? first->box : Box{};
  return {box.left, box.top + pitch * row, box.width, box.height};
}

// The title's box in the row `row`.
Box RecordedRow(int row) { return RecordedRowPart("Radio Title Position", row); }

// Relative luminance of a screen pixel (0x00RRGGBB).
double Luminance(std::uint32_t pixel) {
  const auto channel = [](unsigned value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((pixel >> 16) & 0xFF) + 0.7152 * channel((pixel >> 8) & 0xFF) +
         0.0722 * channel(pixel & 0xFF);
}

double Contrast(std::uint32_t a, std::uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How a text reads on the plate under it, in `box`: the plate is the colour
// most of the box's pixels have; of the pixels that differ from it (the
// text and its smoothed edges), the share that stands out by 3:1 or more.
// A text drawn once in a colour that reads has most of its pixels solid;
// light on light, or a light text under a dark one, has few. -1 when the
// box holds no text.
double SolidInkShare(const plat::Surface& s, Box box) {
  std::map<std::uint32_t, long> counts;
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.left + box.width; ++x) ++counts[s.pixel(x, y) & 0xFFFFFF];
  if (counts.empty()) return -1;
  const std::uint32_t plate =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
          ->first;
  long ink = 0, solid = 0;
  for (const auto& [colour, n] : counts) {
    if (colour == plate || Contrast(colour, plate) < 1.05) continue;
    ink += n;
    if (Contrast(colour, plate) >= 3.0) solid += n;
  }
  return ink < 20 ? -1 : static_cast<double>(solid) / static_cast<double>(ink);
}

class RadioVisitTest : public LoungeProgramTest {
 protected:
  explicit RadioVisitTest(bool withAm = false) : withAm_(withAm) {}
  void SetUp() override {
    LoungeProgramTest::SetUp();
    DeclareVisitRadio(dir_ + "/registry/machine.reg", withAm_);
    // The documents folder, where "My Radio" is made.
    documents_ = dir_ + "/home/Documents";
    fs::create_directories(documents_);
    std::ofstream(dir_ + "/config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
    // Recordings in MP3.
    ASSERT_TRUE(WriteVisitConfig(*this, {{"RADIO_RECORDFORMAT", "1"}}));

    // The text checks draw with the skin's FONT1.
    SetSkinBaseFolder(MARIVEL_TEST_BIN_DIR);
    strings_ = std::make_unique<CStringTable>(fs::path(MARIVEL_TEST_BIN_DIR));
    SetUIStringTable(strings_.get());
  }
  void TearDown() override {
    SetUIStringTable(nullptr);
    SetSkinBaseFolder({});
  }

  // Runs the steps; "shot NAME" lines become pictures in `shots`, and each
  // "check NAME" holds the program until its picture meets `ready[NAME]`.
  int Run(const std::string& steps, std::map<std::string, plat::Surface>& shots,
          const std::map<std::string, ScreenReady>& ready = {}) {
    VisitRun run;
    run.ready = ready;
    run.extraEnv = {"MARIVEL_MIXER=memory"};
    return RunVisitSteps(*this, steps, "radio", shots, run);
  }

  bool withAm_ = false;
  std::string documents_;
  std::unique_ptr<CStringTable> strings_;
};

TEST_F(RadioVisitTest, TuneSeekRecordAndListTheRecording) {
  const auto frequency = LayoutElement("MainPage", "Radio Frequency Text");
  const auto station = LayoutElement("MainPage", "RadioTxt TopStationName Text");
  const auto signal = LayoutElement("MainPage", "Radio SignalLevel Position");
  const auto recorded = LayoutElement("MainPage", "Radio RecordedRadio Page");
  ASSERT_TRUE(frequency && station && signal && recorded);
  ASSERT_GT(RecordedRow(1).top, RecordedRow(0).top + RecordedRow(0).height / 2);
  const std::string background = std::string(MARIVEL_TEST_BIN_DIR) + "/Layout/Img/Radio/radio_bg.bmp";
  const int clickX = recorded->box.left + recorded->box.width / 2, clickY = recorded->box.top + recorded->box.height / 2;

  // The bar's volume slider and its "Vol Up" button, where the bar lies at
  // the bottom of the screen.
  const Box slider = AtVisit({1536, 900 + 70, 120, 16});
  const Box up = AtVisit({1666, 900 + 34, 88, 88});
  // Below the bar's frequency, the time the recording has run.
  const Box recordTime = AtVisit({980, 900 + 128, 240, 40});
  const std::string volumeUp = ClickOn(up);

  std::map<std::string, plat::Surface> shots;
  // "Radio Entry" lies below the first entry of the home page.
  const std::string steps = "check home\nkey Down\nkey Return\ncheck main\n"
                            "key B\ncheck rds\n" + volumeUp + volumeUp + volumeUp + volumeUp + volumeUp +
                            "check volume\n"
                            "key R\ncheck recording\nkey R\ncheck stopped\n"
                            "click " + std::to_string(clickX) + " " + std::to_string(clickY) + "\ncheck list\n"
                            "close\n";
  // The list is ready once the recording's row shows its length.
  const Box length = RecordedRowPart("Radio Duration Position", 1);
  ASSERT_GT(length.width, 0);
  constexpr double kDigit = 0.01;
  const std::map<std::string, ScreenReady> ready = {
      {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
      {"main",
       [&](const plat::Surface& s) {
         return TextMatches(s, frequency->box, background, "100.70 MHz", frequency->align, frequency->colour, kDigit);
       }},
      {"rds",
       [&](const plat::Surface& s) {
         return TextMatches(s, frequency->box, background, "98.50 MHz", frequency->align, frequency->colour, kDigit) &&
                TextMatches(s, station->box, background, "MARIVEL", station->align, 0xFFFFFF) &&
                LitExtent(s, signal->box) >= 0.9;
       }},
      {"list", [&](const plat::Surface& s) { return BrightShare(s, length, 140) > 0.02; }},
      {"volume", [&](const plat::Surface& s) { return LitExtent(s, slider, 140) > 0.45; }},
      {"recording", [&](const plat::Surface& s) { return ShownRecordTime(s, recordTime) >= "00:00:03"; }},
      // R again stops the recording: the bar counts no more.
      {"stopped", [&](const plat::Surface& s) { return BrightShare(s, recordTime, 140) < 0.002; }}};
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(Run(steps, shots, ready), 0);
  const double ranSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  ASSERT_EQ(shots.size(), 7u);

  // 1. The main page on the saved frequency, no station there: an empty bar.
  // The frequency box is wide: one other digit differs in less than 3 % of
  // it, so the frequency is held to 1 %.
  const plat::Surface& main = shots["main"];
  EXPECT_TRUE(TextMatches(main, frequency->box, background, "100.70 MHz", frequency->align, frequency->colour, kDigit));
  EXPECT_EQ(LitExtent(main, signal->box), 0.0);

  // 2. The seek down stops on 98.5 MHz: its RDS name and a full bar.
  const plat::Surface& rds = shots["rds"];
  EXPECT_TRUE(TextMatches(rds, frequency->box, background, "98.50 MHz", frequency->align, frequency->colour, kDigit));
  EXPECT_FALSE(TextMatches(rds, frequency->box, background, "98.55 MHz", frequency->align, frequency->colour, kDigit));
  // (RDS texts are drawn white.)
  EXPECT_TRUE(TextMatches(rds, station->box, background, "MARIVEL", station->align, 0xFFFFFF));
  EXPECT_GE(LitExtent(rds, signal->box), 0.9);

  // Five steps up from silence: the slider is filled to half and its filled
  // part ends rounded, its last column lower than its body.
  const plat::Surface& volume = shots["volume"];
  EXPECT_NEAR(LitExtent(volume, slider, 140), 0.5, 0.06);
  auto litRows = [&](int x) {
    int lit = 0;
    for (int y = slider.top - 1; y <= slider.top + slider.height; ++y) lit += Brightest(volume.pixel(x, y)) >= 140;
    return lit;
  };
  const int fillEnd = slider.left + static_cast<int>(LitExtent(volume, slider, 140) * slider.width) - 1;
  EXPECT_LT(litRows(fillEnd), litRows(slider.left + slider.width / 4)) << "the filled part's right end";
  EXPECT_GT(litRows(slider.left + slider.width / 4), slider.height / 2) << "the filled part's body";

  // No recording time before the recording; while it runs, the bar counts it.
  EXPECT_LT(BrightShare(rds, recordTime, 140), 0.002);
  EXPECT_GE(ShownRecordTime(shots["recording"], recordTime), "00:00:03");
  EXPECT_LT(BrightShare(shots["stopped"], recordTime, 140), 0.002) << "a second R stops the recording";

  // 3. One recording of the station, about three seconds of its tone.
  const std::string folder = documents_ + "/My Radio";
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u) << folder;
  const std::string name = files[0].filename().string();
  EXPECT_EQ(name.rfind("FM09850_", 0), 0u) << name;
  EXPECT_TRUE(name.ends_with(".mp3")) << name;
  const radio_test::FileFacts facts = radio_test::Discover(files[0].string());
  ASSERT_TRUE(facts.ok);
  // It ran for at least about the three seconds the bar counted (the encoder
  // starts a little late), and no longer than the program ran: a busy machine
  // answers the check later, so the recording may run on for a while.
  EXPECT_GE(facts.seconds, 2.0);
  EXPECT_LT(facts.seconds, ranSeconds);
  EXPECT_EQ(radio_test::DominantTone(radio_test::DecodeSamples(files[0].string()), 48000, {440, 1000, 1500}), 440);

  // 4. The recorded radio page: the up-level row, the file without its
  // extension, then empty rows.
  const plat::Surface& list = shots["list"];
  EXPECT_GT(BrightShare(list, RecordedRow(0), 140), 0.02) << "the up-level row";
  EXPECT_GT(BrightShare(list, RecordedRow(1), 140), 0.02) << "the recording's row";
  // The recording's row ends where its name without ".mp3" ends.
  const std::string title = name.substr(0, name.size() - 4);
  const int end = LastBrightColumn(list, RecordedRow(1));
  EXPECT_NEAR(end, TextEnd(RecordedRow(1), title), 3) << title;
  EXPECT_GT(TextEnd(RecordedRow(1), name), end + 10);
  for (int row = 2; row < 10; ++row) EXPECT_LT(BrightShare(list, RecordedRow(row), 140), 0.002) << "row " << row;
  // Beside it, its length as the file's header gives it: whole seconds, so
  // one either side of the measured length.
  const auto lengthText = LayoutElement("RecordedRadioPage", "Radio Duration Position");
  bool lengthShown = false;
  for (int seconds = static_cast<int>(facts.seconds) - 1; seconds <= static_cast<int>(facts.seconds) + 1; ++seconds)
    lengthShown = lengthShown || BrightTextMatches(list, length, MinutesAndSeconds(seconds), lengthText->align);
  // Another length would not match.
  EXPECT_FALSE(BrightTextMatches(list, length, "00:58", lengthText->align));
  EXPECT_TRUE(lengthShown) << "the recording's length, about " << facts.seconds << " s";

  // The station is kept.
  EXPECT_NE(ReadConfig().find("<RADIO_CURFMFREQUENCY value=\"98500000\"/>"), std::string::npos);
}

// The page that adds a station by its frequency gives the keyboard to its
// edit box; Escape still leads home from there, as from every page.
TEST_F(RadioVisitTest, EscapeLeadsHomeFromThePageThatAddsAStation) {
  const auto settings = LayoutElement("MainPage", "Radio Setting Page");
  const auto frequencies = LayoutElement("SettingPage", "Radio FrequencySetting Page");
  const auto add = LayoutElement("FrequencySettingPage", "Radio AddStation Page");
  const auto title = LayoutElement("AddStationPage", "RADIO_ADDSTATION");
  const auto frequency = LayoutElement("MainPage", "Radio Frequency Text");
  ASSERT_TRUE(settings && frequencies && add && title && frequency);
  const std::string background = std::string(MARIVEL_TEST_BIN_DIR) + "/Layout/Img/Radio/radio_bg.bmp";
  const auto home = [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; };
  std::map<std::string, plat::Surface> shots;
  const std::string steps = "check home\nkey Down\nkey Return\ncheck main\n" + ClickOn(settings->box) +
                            "check settings\n" + ClickOn(frequencies->box) + "check frequencies\n" +
                            ClickOn(add->box) + "check add\nkey Escape\ncheck left\nclose\n";
  const std::map<std::string, ScreenReady> ready = {
      {"home", home},
      {"main",
       [&](const plat::Surface& s) {
         return TextMatches(s, frequency->box, background, "100.70 MHz", frequency->align, frequency->colour, 0.01);
       }},
      {"settings", ChangedSince(shots, "main", title->box, 200)},
      {"frequencies", ChangedSince(shots, "settings", title->box, 200)},
      {"add", ChangedSince(shots, "frequencies", title->box, 200)},
      {"left", home}};
  EXPECT_EQ(Run(steps, shots, ready), 0);
  ASSERT_EQ(shots.size(), 6u);
  EXPECT_FALSE(home(shots["add"]));
  EXPECT_TRUE(home(shots["left"])) << "Escape on the page that adds a station";
}

// The fine-tuning buttons move the frequency by the step they show, FM's
// 0.05 MHz: up once from the saved 100.70 MHz, then down twice.
TEST_F(RadioVisitTest, FineTuningMovesByTheStepItShows) {
  const auto frequency = LayoutElement("MainPage", "Radio Frequency Text");
  const auto up = LayoutElement("MainPage", "Radio Finetune Up");
  const auto down = LayoutElement("MainPage", "Radio Finetune Down");
  ASSERT_TRUE(frequency && up && down);
  const std::string background = std::string(MARIVEL_TEST_BIN_DIR) + "/Layout/Img/Radio/radio_bg.bmp";
  const auto shows = [&](const std::string& text) {
    return [&, text](const plat::Surface& s) {
      return TextMatches(s, frequency->box, background, text, frequency->align, frequency->colour, 0.01);
    };
  };
  std::map<std::string, plat::Surface> shots;
  const std::string steps = "check home\nkey Down\nkey Return\ncheck main\n" + ClickOn(up->box) + "check up\n" +
                            ClickOn(down->box) + ClickOn(down->box) + "check down\nclose\n";
  const std::map<std::string, ScreenReady> ready = {
      {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
      // The buttons are offered once the radio's start is over (drawn
      // disabled they have no light pixel).
      {"main", [&](const plat::Surface& s) { return shows("100.70 MHz")(s) && BrightShare(s, up->box, 140) > 0.02; }},
      {"up", shows("100.75 MHz")},
      {"down", shows("100.65 MHz")}};
  EXPECT_EQ(Run(steps, shots, ready), 0);
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_TRUE(shows("100.75 MHz")(shots["up"]));
  EXPECT_TRUE(shows("100.65 MHz")(shots["down"]));
  EXPECT_NE(ReadConfig().find("<RADIO_CURFMFREQUENCY value=\"100650000\"/>"), std::string::npos);
}

class RadioAmVisitTest : public RadioVisitTest {
 protected:
  RadioAmVisitTest() : RadioVisitTest(true) {}
};

TEST_F(RadioAmVisitTest, TheAmPillTunesAmInKilohertzByItsOwnStep) {
  const auto frequency = LayoutElement("MainPage", "Radio Frequency Text");
  const auto signal = LayoutElement("MainPage", "Radio SignalLevel Position");
  const auto fineUp = LayoutElement("MainPage", "Radio Finetune Up Text");
  const auto amPill = LayoutElement("MainPage", "Radio Choose AM");
  const auto amLabel = LayoutElement("MainPage", "RADIO_AM");
  ASSERT_TRUE(frequency && signal && fineUp && amPill && amLabel);
  const std::string background = std::string(MARIVEL_TEST_BIN_DIR) + "/Layout/Img/Radio/radio_bg.bmp";
  const auto shows = [&](const std::string& text) {
    return [&, text](const plat::Surface& s) {
      return TextMatches(s, frequency->box, background, text, frequency->align, frequency->colour, 0.01);
    };
  };
  std::map<std::string, plat::Surface> shots;
  // The AM pill clicked, then F seeks up from the band's foot (522 kHz) in
  // 9 kHz steps to the station on 999 kHz. A band switch holds the radio's
  // keys for a fifth of a second while the sound settles: F comes after it.
  const std::string steps = "check home\nkey Down\nkey Return\ncheck main\n" + ClickOn(amPill->box) +
                            "check am\nwait 500\nkey F\ncheck found\nclose\n";
  const std::map<std::string, ScreenReady> ready = {
      {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
      {"main", shows("100.70 MHz")},
      {"am", shows("522 kHz")},
      {"found", [&](const plat::Surface& s) { return shows("999 kHz")(s) && LitExtent(s, signal->box) >= 0.9; }}};
  EXPECT_EQ(Run(steps, shots, ready), 0);
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_TRUE(shows("100.70 MHz")(shots["main"]));
  EXPECT_TRUE(shows("522 kHz")(shots["am"])) << "AM shows in kHz";
  EXPECT_FALSE(shows("100.70 MHz")(shots["am"]));
  // The fine-tuning step is the AM one.
  EXPECT_TRUE(TextMatches(shots["am"], fineUp->box, background, "+9kHz", fineUp->align, fineUp->colour));
  EXPECT_TRUE(shows("999 kHz")(shots["found"]));
  EXPECT_GE(LitExtent(shots["found"], signal->box), 0.9);
  // The focused AM pill's label reads on its light plate.
  EXPECT_GT(SolidInkShare(shots["am"], amLabel->box), 0.5);
  // The band and the AM station are kept.
  EXPECT_NE(ReadConfig().find("<RADIO_CURBAND value=\"1\"/>"), std::string::npos);
  EXPECT_NE(ReadConfig().find("<RADIO_CURAMFREQUENCY value=\"999000000\"/>"), std::string::npos);
}

// The outside radio component's road (vendor "RuvE"): its presets file lies
// in the "Radio" folder beside the program, which the test fills and puts
// back as it was.
class RadioComponentVisitTest : public RadioVisitTest {
 protected:
  RadioComponentVisitTest() : RadioVisitTest(true) {}
  void SetUp() override {
    RadioVisitTest::SetUp();
    std::ofstream(dir_ + "/registry/machine.reg", std::ios::app)
        << "\n[HKEY_LOCAL_MACHINE\\SoftWare\\Kestrovia\\Marivel]\n\"Vendor\"=\"RuvE\"\n";
    fs::create_directories(PresetsFolder());
    std::error_code ec;
    if (fs::exists(PresetsFile())) fs::copy_file(PresetsFile(), dir_ + "/presets.kept", ec);
    // Two FM presets, 98.5 and 100.0 MHz.
    std::ofstream presets(PresetsFile());
    presets << "Marivel radio presets 1\n98.5\n100\n";
    for (int i = 2; i < 20; ++i) presets << "0\n";
  }
  void TearDown() override {
    std::error_code ec;
    if (fs::exists(dir_ + "/presets.kept")) fs::copy_file(dir_ + "/presets.kept", PresetsFile(),
                                                          fs::copy_options::overwrite_existing, ec);
    else fs::remove(PresetsFile(), ec);
    RadioVisitTest::TearDown();
  }
  static std::string PresetsFolder() { return std::string(MARIVEL_TEST_BIN_DIR) + "/Radio"; }
  static std::string PresetsFile() { return PresetsFolder() + "/RadioPresets.txt"; }
  static std::vector<std::string> PresetLines() {
    std::ifstream in(PresetsFile());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(RadioComponentVisitTest, ThePresetsAreTheFavouritesEditedThereAndBackLeadsToTheRadioPage) {
  const auto frequency = LayoutElement("MainPage", "Radio Frequency Text");
  const auto favourites = LayoutElement("MainPage", "Radio FavoriteStation Page");
  const auto row1 = LayoutElement("FavoriteStationPage", "Radio Row 1");
  const auto row2 = LayoutElement("FavoriteStationPage", "Radio Row 2");
  const auto remove = LayoutElement("FavoriteStationPage", "Radio Delete");
  // The first row's frequency and name.
  const auto rowFrequency = LayoutElement("FavoriteStationPage", "Radio Station Frequency Position");
  const auto rowName = LayoutElement("FavoriteStationPage", "Radio Station Name Position");
  ASSERT_TRUE(frequency && favourites && row1 && row2 && remove && rowFrequency && rowName);
  const std::string background = std::string(MARIVEL_TEST_BIN_DIR) + "/Layout/Img/Radio/radio_bg.bmp";
  const auto onMain = [&](const plat::Surface& s) {
    return TextMatches(s, frequency->box, background, "100.70 MHz", frequency->align, frequency->colour, 0.01);
  };
  const auto rowShown = [](const plat::Surface& s, const VisitElement& row) { return BrightShare(s, row.box, 140) > 0.02; };
  std::map<std::string, plat::Surface> shots;
  // The favourites page lists both presets; Return chooses the focused
  // first one, Delete removes it; Back lets go of the choice, and Back again
  // leads to the Radio page.
  const std::string steps = "check home\nkey Down\nkey Return\ncheck main\n" + ClickOn(favourites->box) +
                            "check favourites\nkey Return\ncheck chosen\n" + ClickOn(remove->box) +
                            "check deleted\nkey Back\nkey Back\ncheck back\nclose\n";
  const std::map<std::string, ScreenReady> ready = {
      {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
      {"main", onMain},
      {"favourites", [&](const plat::Surface& s) { return !onMain(s) && rowShown(s, *row2); }},
      {"chosen", ChangedSince(shots, "favourites", remove->box, 200)},
      {"deleted", [&](const plat::Surface& s) { return !rowShown(s, *row2); }},
      {"back", onMain}};
  EXPECT_EQ(Run(steps, shots, ready), 0);
  ASSERT_EQ(shots.size(), 6u);

  // The two presets stand on the favourites page, the first focused and
  // readable on its light plate.
  EXPECT_TRUE(rowShown(shots["favourites"], *row1));
  EXPECT_TRUE(rowShown(shots["favourites"], *row2));
  EXPECT_GT(SolidInkShare(shots["favourites"], rowFrequency->box), 0.5) << "the focused row's frequency";
  EXPECT_GT(SolidInkShare(shots["favourites"], rowName->box), 0.5) << "the focused row's name";
  // Chosen, Delete is offered: its pill changes from the disabled look.
  EXPECT_GT(DifferingPixels(shots["favourites"], shots["chosen"], remove->box), 200);
  // Deleted: one row left.
  EXPECT_TRUE(rowShown(shots["deleted"], *row1));
  EXPECT_FALSE(rowShown(shots["deleted"], *row2));
  // Back: the Radio page, not the radio settings.
  EXPECT_TRUE(onMain(shots["back"]));

  // The presets file holds the one left, 100 MHz, in the first place.
  const std::vector<std::string> lines = PresetLines();
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[1], "100");
  EXPECT_EQ(lines[2], "0");
}

}  // namespace
