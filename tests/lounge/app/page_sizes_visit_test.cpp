// Pages keep their proportions on screens of every shape: the lounge program
// on the headless display at 1280x720, 1280x800, 1920x1080 and 3840x2160,
// one run per size with the virtual radio, the virtual tuner, two virtual DVD
// drives and music, picture and video folders. Each run shows the home page
// and every module's main page from it, and home again after each: the Movie
// drive selector (two drives), the Music sources, the Photo drive selector,
// the Video device choice, the settings, the record hub's choice of media
// and its devices, the Radio main page and the TV main menu beside the live
// picture (Escape leads back to the picture, then home). From the layouts: no element lies outside its page, every
// element keeps its shape on the screen, no label is wider than its
// rectangle, and nothing of the Radio page lies where the playback bar
// covers it. On the pictures: what each page must show, in its place, and
// black bands beside a page only where the screen's shape differs from it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lounge/shell/app_services.h"
#include "lounge/skin/gdi_handles.h"
#include "lounge/skin/layout_reader.h"
#include "lounge/skin/layout_records.h"
#include "lounge/skin/page_fit.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/skin_text.h"
#include "lounge/skin/string_table.h"
#include "tests/lounge/app/lounge_program.h"
#include "tests/lounge/app/screen_checks.h"
#include "tests/lounge/app/screen_regions.h"
#include "tests/lounge/app/visit_radio.h"
#include "tests/lounge/app/visit_script.h"
#include "tests/skin/page_size_checks.h"

namespace {

namespace fs = std::filesystem;
using namespace app_test;

using skin_test::ScreenSize;

// The home page on wide screens (vendor 0), the drive selector and the radio.
constexpr const char* kHomePage = "ROOT1280X800";
constexpr const char* kMoviePage = "Movie\\DEVICESELECTION";
constexpr const char* kRadioPage = "Radio\\MainPage";
// Where the playback bar lies over the 1920x1080 pages while it shows.
constexpr int kPlaybackBarTop = 900;

// A module's page: the home entry that leads to it and the texts it must
// show, drawn light in their places. When the entry opens another page
// first, the visit waits for that and goes on from it: from the TV's live
// picture over the whole screen with Return (Escape leads back to the
// picture, and again home), from a page of the skin by clicking one of its
// list actions. Escape leads home.
struct ModulePage {
  enum class Via { Entry, LivePicture, Page };
  const char* shot;
  const char* layout;
  const char* entry;
  std::vector<const char*> texts;
  Via via = Via::Entry;
  // With Via::Page: the page the entry opens, its texts, and what is clicked.
  const char* viaLayout = nullptr;
  std::vector<const char*> viaTexts = {};
  const char* viaList = nullptr;
  const char* viaAction = nullptr;
};

// The pages the visit opens besides the Movie drive selector and the radio,
// which have checks of their own. The last one is opened after the radio.
const std::vector<ModulePage> kModulePages = {
    {"music", "Music\\MusicDevice", "Music Entry", {"Music Row 1", "Music Row 2"}},
    {"photo", "Photo\\PhotoDriveSelector", "Photo Entry", {"Photo Multi Drive Selector 1", "PHOTO_ARCHIVE", "SETTINGS"}},
    {"video", "Video\\SelectDevice", "Video Entry",
     {"Video Device Browser 1", "Video Device Browser 2", "VIDEO_RECENT", "HOME"}},
    {"setting", "Setting\\SettingMain", "Setting Entry",
     {"LANGUAGE", "Setting System Language", "SCREENRATIO", "Setting ScreenRatio"}},
    {"record", "Record\\RecordMain", "Burning Entry", {"LIST_ITEM1", "LIST_ITEM2", "LIST_ITEM3"}},
    {"record-devices", "Record\\RecordDevice", "Burning Entry",
     {"Module Text", "Record CDDVD Title Text", "Record USB Device Title Text", "RETURN"}, ModulePage::Via::Page,
     "Record\\RecordMain", {"LIST_ITEM1", "LIST_ITEM2", "LIST_ITEM3"}, "Record Media List", "Record Audio"},
    {"tv", "TV\\MainMenu", "TV Entry", {"TVWALL", "LIVETV"}, ModulePage::Via::LivePicture},
};

fs::path MadeFixture(const char* script, const char* dir) {
  const std::string command = std::string(script) + " " + dir;
  return std::system(command.c_str()) == 0 ? fs::path(dir) : fs::path();
}

// The rectangle a text of the layout is drawn in, by the text's name: a text
// of the page or of a list, or the text part of a list item.
std::optional<plat::RECT> TextRectOf(const CLayoutReader& layout, const std::string& name) {
  for (const LayoutText& t : layout.Texts())
    if (t.name == name) return t.rect;
  for (const CLayoutList& list : layout.Lists()) {
    for (const LayoutText& t : list.texts)
      if (t.name == name) return t.rect;
    for (const LayoutListItem& item : list.items)
      if (item.name == name) return item.textRect;
  }
  return std::nullopt;
}

Box BoxOf(const plat::RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// Share of the box's pixels that differ from `reference` by more than a few
// levels: what is drawn there besides the plain page.
double DrawnShare(const plat::Surface& s, Box box, std::uint32_t reference) {
  long drawn = 0, all = 0;
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.left + box.width; ++x, ++all)
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((s.pixel(x, y) >> shift) & 0xFF) -
                     static_cast<int>((reference >> shift) & 0xFF)) > 24) {
          ++drawn;
          break;
        }
  return all ? static_cast<double>(drawn) / static_cast<double>(all) : 0.0;
}

// Whether every pixel of the box is black.
bool AllBlack(const plat::Surface& s, Box box) {
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.left + box.width; ++x)
      if ((s.pixel(x, y) & 0xFFFFFFu) != 0) return false;
  return true;
}

// The extent of what is drawn in the box besides `reference` (the colour
// under it): how many rows and columns it spans, and whether it reaches the
// box's left and right edges.
struct Extent {
  int rows = 0, columns = 0;
  bool touchesLeft = false, touchesRight = false;
};
Extent DrawnExtent(const plat::Surface& s, Box box, std::uint32_t reference) {
  int top = -1, bottom = -1, left = -1, right = -1;
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.left + box.width; ++x)
      if (DrawnShare(s, {x, y, 1, 1}, reference) > 0) {
        if (top < 0) top = y;
        bottom = y;
        if (left < 0 || x < left) left = x;
        if (x > right) right = x;
      }
  if (top < 0) return {};
  return {bottom - top + 1, right - left + 1, left <= box.left + 1, right >= box.left + box.width - 2};
}

class PageSizesVisitTest : public LoungeProgramTest, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  void SetUp() override {
    LoungeProgramTest::SetUp();
    DeclareVisitRadio(dir_ + "/registry/machine.reg");
    const fs::path menuDisc = MadeFixture(TOVELAX_FIXTURE_SCRIPT, TOVELAX_FIXTURE_DIR);
    const fs::path blueDisc = MadeFixture(BLUE_DVD_FIXTURE_SCRIPT, BLUE_DVD_FIXTURE_DIR);
    ASSERT_FALSE(menuDisc.empty() || blueDisc.empty()) << "the test DVDs could not be made";
    ASSERT_TRUE(DeclareVirtualDrive('D', (menuDisc / "dvd").string(), "cdrom"));
    ASSERT_TRUE(DeclareVirtualDrive('E', (blueDisc / "dvd").string(), "cdrom"));
    // The virtual tuner, preferred, with one station on E5 (colour bars) that
    // the TV tunes to; on the home page the TV, the radio and the burning hub
    // offered (bits 0 to 2), and burning available (bit 4), without which
    // the hub's entry is refused.
    ASSERT_TRUE(DeclareVirtualTuner());
    ASSERT_TRUE(AddToMachineHive("\n[HKEY_LOCAL_MACHINE\\SoftWare\\Kestrovia\\Marivel]\n"
                                 "\"RootFeatureset\"=dword:00000017\n\"TVFeatureset\"=dword:00000002\n"));
    // Folders of music, pictures and videos of their own (empty): the pages
    // list them besides the drives.
    for (const char* folder : {"Music", "Pictures", "Videos"}) fs::create_directories(dir_ + "/home/" + folder);
    std::ofstream(dir_ + "/config/user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Music\"\n"
                                                    << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"
                                                    << "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n";
    // Germany, the antenna band, the first station.
    ASSERT_TRUE(WriteVisitConfig(*this, {{"COUNTRY_INDEX", "129"}, {"VIDEO_SOURCE", "1"}, {"CHANNEL", "5"}}));
    // The checks read the installed skin's layouts, fonts and strings.
    SetSkinBaseFolder(MARIVEL_TEST_BIN_DIR);
    strings_ = std::make_unique<CStringTable>(fs::path(MARIVEL_TEST_BIN_DIR));
    SetUIStringTable(strings_.get());
    std::vector<const char*> pages = {kHomePage, kMoviePage, kRadioPage};
    for (const ModulePage& module : kModulePages) {
      pages.push_back(module.layout);
      if (module.viaLayout) pages.push_back(module.viaLayout);
    }
    for (const char* page : pages) {
      if (layouts_.count(page)) continue;
      auto layout = std::make_unique<CLayoutReader>(page);
      ASSERT_EQ(layout->LoadAll(), 1) << page;
      layouts_[page] = std::move(layout);
    }
  }
  void TearDown() override {
    SetUIStringTable(nullptr);
    SetSkinBaseFolder({});
  }

  const CLayoutReader& Layout(const char* page) { return *layouts_.at(page); }
  // A layout rectangle of `page` on this run's screen, as the program places it.
  plat::RECT OnThisScreen(const char* page, const plat::RECT& rect) {
    int width = 0, height = 0;
    Layout(page).GetPageSize(width, height);
    return ScaleLayoutRect(rect, width, height, plat::RECT{0, 0, GetParam().width, GetParam().height});
  }
  Box BoxOn(const char* page, const plat::RECT& rect) { return BoxOf(OnThisScreen(page, rect)); }
  plat::RECT PageArea(const char* page) {
    int width = 0, height = 0;
    Layout(page).GetPageSize(width, height);
    return FittedPageRect(width, height, plat::RECT{0, 0, GetParam().width, GetParam().height});
  }
  plat::RECT Element(const char* page, const std::string& list, const std::string& action) {
    for (const CLayoutList& l : Layout(page).Lists())
      if (l.name == list)
        for (const LayoutImage& a : l.actions)
          if (a.name == action) return a.rect;
    ADD_FAILURE() << "no " << action << " in " << list << " of " << page;
    return {};
  }

  // Runs the visit; each "check NAME" is answered once its picture meets
  // `ready[NAME]`.
  int Run(const std::string& steps, const std::map<std::string, ScreenReady>& ready) {
    std::string script;
    std::map<std::string, std::string> pictures;
    std::istringstream lines(steps);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("check ", 0) == 0) {
        const std::string name = line.substr(6);
        line = "check " + dir_ + "/sizes-" + name + ".png";
        pictures[line.substr(6)] = name;
      }
      script += line + "\n";
    }
    const ScreenSize size = GetParam();
    ChildProcess lounge = Lounge({"--headless=" + std::to_string(size.width) + "x" + std::to_string(size.height),
                                  "--script", WriteScript(script, "sizes.txt")},
                                 {"MARIVEL_MIXER=memory"});
    return DriveChecks(lounge, pictures, ready, shots_);
  }

  std::map<std::string, std::unique_ptr<CLayoutReader>> layouts_;
  std::map<std::string, plat::Surface> shots_;
  std::unique_ptr<CStringTable> strings_;
};

TEST_P(PageSizesVisitTest, PagesKeepTheirProportions) {
  const ScreenSize screen = GetParam();
  const plat::RECT wholeScreen{0, 0, screen.width, screen.height};

  // From the layouts, for each page at this size.
  MemoryDC dc;
  ASSERT_TRUE(dc);
  for (const auto& entry : layouts_) {
    SCOPED_TRACE(entry.first);
    const bool radio = entry.first == kRadioPage;
    skin_test::ExpectLayoutFitsClient(*entry.second, wholeScreen, dc.get(), [radio](const skin_test::SizedElement& e) {
      // The playback bar covers the bottom of the Radio pages while it shows.
      if (radio) {
        EXPECT_LE(e.rect.bottom, kPlaybackBarTop) << "under the playback bar";
      }
    });
  }

  // On the screen. The Movie entry has the focus at start; the drive
  // selector shows two tiles; the radio's main page its frequency.
  const plat::RECT movieEntry = Element(kHomePage, "Root Module List", "Movie Entry");
  const CLayoutList* drives = nullptr;
  for (const CLayoutList& l : Layout(kMoviePage).Lists())
    if (l.name == "Movie Multi Drive Selector List") drives = &l;
  ASSERT_TRUE(drives && drives->items.size() >= 2);
  int frequencyIndex = -1, radioArea = -1;
  ASSERT_TRUE(Layout(kRadioPage).FindList("Radio Display Area", radioArea));
  ASSERT_TRUE(Layout(kRadioPage).FindListText("Radio Frequency Text", frequencyIndex, radioArea));
  plat::RECT frequency{};
  ASSERT_TRUE(Layout(kRadioPage).GetListTextRect(frequency, frequencyIndex, radioArea));
  const Box label1 = BoxOn(kMoviePage, drives->items[0].textRect);
  const Box label2 = BoxOn(kMoviePage, drives->items[1].textRect);
  const auto home = [&](const plat::Surface& s) { return BrightShare(s, BoxOn(kHomePage, movieEntry)) > 0.3; };
  // The home page again, whichever entry has the focus: every entry's name
  // is written, and the page's margins are dark (no picture over them).
  std::vector<Box> entryNames;
  for (const CLayoutList& l : Layout(kHomePage).Lists())
    if (l.name == "Root Module List")
      for (const LayoutText& t : l.texts) entryNames.push_back(BoxOn(kHomePage, t.rect));
  ASSERT_FALSE(entryNames.empty());
  const auto dark = [](const plat::Surface& s, Box box) { return BrightShare(s, box, 100) == 0.0; };
  const std::vector<Box> homeMargins = {BoxOn(kHomePage, {20, 580, 60, 620}), BoxOn(kHomePage, {1860, 580, 1900, 620}),
                                        BoxOn(kHomePage, {940, 800, 980, 840})};
  const auto homeAgain = [entryNames, homeMargins, dark](const plat::Surface& s) {
    for (const Box& name : entryNames)
      if (BrightShare(s, name, 140) <= 0.01) return false;
    for (const Box& margin : homeMargins)
      if (!dark(s, margin)) return false;
    return true;
  };
  // A module page's texts, each written light in its place.
  const auto textsShown = [this](const char* page, const std::vector<const char*>& texts) {
    std::vector<std::pair<std::string, Box>> boxes;
    for (const char* text : texts) {
      const std::optional<plat::RECT> rect = TextRectOf(Layout(page), text);
      EXPECT_TRUE(rect) << "no " << text << " in " << page;
      if (rect) boxes.emplace_back(text, BoxOn(page, *rect));
    }
    return boxes;
  };
  // A page's texts written and its left margin dark (no picture over it).
  const auto pageShown = [this, dark](const char* page, std::vector<std::pair<std::string, Box>> texts) {
    const Box margin = BoxOn(page, {20, 580, 60, 620});
    return [texts = std::move(texts), margin, dark](const plat::Surface& s) {
      for (const auto& [name, box] : texts)
        if (BrightShare(s, box, 100) <= 0.01) return false;
      return dark(s, margin);
    };
  };
  // The live picture down to the screen's bottom edge.
  const auto livePicture = [screen](const plat::Surface& s) {
    return BrightShare(s, {0, screen.height * 8 / 9, screen.width, screen.height / 9}, 60) > 0.2;
  };
  std::map<std::string, ScreenReady> ready = {
      {"home", home},
      {"movie",
       [&](const plat::Surface& s) { return BrightShare(s, label1, 140) > 0.005 && BrightShare(s, label2, 140) > 0.005; }},
      {"back", home},
      {"radio", [&](const plat::Surface& s) { return BrightShare(s, BoxOn(kRadioPage, frequency), 140) > 0.02; }},
  };
  // From the home page each module's entry is clicked where it shows at
  // this size, and its page left for home again; the radio comes before the
  // last module. Each step waits for what the screen shows.
  const auto click = [&](const char* entry) {
    return ClickOn(BoxOn(kHomePage, Element(kHomePage, "Root Module List", entry)));
  };
  std::string steps = "check home\nkey Return\ncheck movie\nkey Escape\ncheck back\n";
  std::map<std::string, std::vector<std::pair<std::string, Box>>> moduleTexts;
  for (const ModulePage& module : kModulePages) {
    const std::string shot = module.shot;
    moduleTexts[shot] = textsShown(module.layout, module.texts);
    if (&module == &kModulePages.back()) steps += click("Radio Entry") + "check radio\nkey Escape\ncheck home-radio\n";
    steps += click(module.entry);
    switch (module.via) {
      case ModulePage::Via::Entry: break;
      case ModulePage::Via::LivePicture:
        steps += "check " + shot + "-opened\nkey Return\n";
        ready[shot + "-opened"] = livePicture;
        break;
      case ModulePage::Via::Page:
        steps += "check " + shot + "-opened\n" +
                 ClickOn(BoxOn(module.viaLayout, Element(module.viaLayout, module.viaList, module.viaAction)));
        ready[shot + "-opened"] = pageShown(module.viaLayout, textsShown(module.viaLayout, module.viaTexts));
        break;
    }
    steps += "check " + shot + "\n";
    ready[shot] = pageShown(module.layout, moduleTexts[shot]);
    if (module.via == ModulePage::Via::LivePicture) {
      steps += "key Escape\ncheck " + shot + "-back\n";
      ready[shot + "-back"] = livePicture;
    }
    steps += "key Escape\ncheck home-" + shot + "\n";
    ready["home-" + shot] = homeAgain;
  }
  ready["home-radio"] = homeAgain;
  steps += "close\n";
  EXPECT_EQ(Run(steps, ready), 0);
  ASSERT_EQ(shots_.size(), ready.size());
  for (const auto& [name, shot] : shots_) {
    ASSERT_EQ(shot.width(), screen.width) << name;
    ASSERT_EQ(shot.height(), screen.height) << name;
  }
  // A picture that never met its condition is kept when the wait ends: each
  // step, the ways home among them, showed what it must.
  for (const auto& [name, shot] : shots_) EXPECT_TRUE(ready.at(name)(shot)) << "the step \"" << name << "\"";

  // Black bands beside a page only where the screen's shape differs from
  // it (the home page has no bars over it); the page's background reaches
  // the page's edges.
  const plat::RECT homeArea = PageArea(kHomePage);
  if (homeArea.top > 0) {
    EXPECT_TRUE(AllBlack(shots_["home"], {0, 0, screen.width, homeArea.top})) << "the band above";
    EXPECT_TRUE(AllBlack(shots_["home"], {0, homeArea.bottom, screen.width, screen.height - homeArea.bottom}))
        << "the band below";
  }
  std::map<std::string, const char*> pages = {{"home", kHomePage}, {"movie", kMoviePage}, {"radio", kRadioPage}};
  for (const ModulePage& module : kModulePages) pages[module.shot] = module.layout;
  for (const auto& [name, page] : pages) {
    SCOPED_TRACE(name);
    const plat::RECT area = PageArea(page);
    // The left edge of the page, half-way down, shows the page's colour.
    EXPECT_NE(shots_.at(name).pixel(area.left, (area.top + area.bottom) / 2) & 0xFFFFFFu, 0u) << "the page's edge";
  }

  // Each module's main page: its texts written in their places, and below
  // the page, where no bar lies, a black band.
  for (const ModulePage& module : kModulePages) {
    SCOPED_TRACE(module.shot);
    const plat::Surface& shot = shots_.at(module.shot);
    for (const auto& [text, box] : moduleTexts.at(module.shot))
      EXPECT_GT(BrightShare(shot, box, 100), 0.01) << "no " << text;
    EXPECT_TRUE(dark(shot, BoxOn(module.layout, {20, 580, 60, 620}))) << "something over the page's margin";
    const plat::RECT area = PageArea(module.layout);
    if (area.bottom < screen.height) {
      EXPECT_TRUE(AllBlack(shot, {0, area.bottom, screen.width, screen.height - area.bottom})) << "the band below";
    }
  }

  // Home: the Movie entry in focus, in its place.
  EXPECT_GT(BrightShare(shots_["home"], BoxOn(kHomePage, movieEntry)), 0.3);

  // The drive selector: both tiles drawn square, each with its disc icon
  // and its label whole and of the size of text (not of the label area): a
  // line or two high. Below the page, where no bar lies, the band is black.
  const plat::Surface& movie = shots_["movie"];
  const plat::RECT movieArea = PageArea(kMoviePage);
  if (movieArea.bottom < screen.height) {
    EXPECT_TRUE(AllBlack(movie, {0, movieArea.bottom, screen.width, screen.height - movieArea.bottom}))
        << "the band below";
  }
  const Box margin = BoxOn(kMoviePage, {40, 600, 41, 601});
  const std::uint32_t moviePage = movie.pixel(margin.left, margin.top);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("drive tile " + std::to_string(i + 1));
    const Box tile = BoxOn(kMoviePage, drives->items[static_cast<std::size_t>(i)].rect);
    const Extent drawn =
        DrawnExtent(movie, {tile.left - tile.width / 20, tile.top - tile.height / 20, tile.width * 11 / 10,
                            tile.height * 11 / 10},
                    moviePage);
    EXPECT_NEAR(drawn.rows, drawn.columns, 3) << "a stretched tile";
    const std::uint32_t plate = movie.pixel(tile.left + tile.width / 10, tile.top + tile.height * 3 / 10);
    const int size = tile.width * 2 / 5;
    EXPECT_GT(DrawnShare(movie, {tile.left + (tile.width - size) / 2, tile.top + tile.height / 8, size, size}, plate),
              0.1)
        << "no icon";
    // The label's area, clear of the tile's rounded corners.
    const Box area = i == 0 ? label1 : label2;
    const Box label{area.left + area.width / 20, area.top, area.width * 9 / 10, area.height * 4 / 5};
    const Extent text = DrawnExtent(movie, label, plate);
    EXPECT_GT(text.rows, 0) << "no label";
    EXPECT_LE(text.rows, label.height * 2 / 3) << "an oversized label";
    EXPECT_FALSE(text.touchesLeft && text.touchesRight) << "a label cut at both ends";
  }

  // The radio's main page: its left half shows the control panel (the
  // station list is empty), the right half the frequency.
  const plat::Surface& radio = shots_["radio"];
  const Box radioMargin = BoxOn(kRadioPage, {40, 600, 41, 601});
  const std::uint32_t radioPage = radio.pixel(radioMargin.left, radioMargin.top);
  EXPECT_GT(DrawnShare(radio, BoxOn(kRadioPage, {120, 240, 880, 880}), radioPage), 0.1) << "the left half is empty";
  EXPECT_GT(BrightShare(radio, BoxOn(kRadioPage, frequency), 140), 0.02) << "no frequency";
}

INSTANTIATE_TEST_SUITE_P(Screens, PageSizesVisitTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1280, 800}, ScreenSize{1920, 1080},
                                           ScreenSize{3840, 2160}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                           return "At" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
