// Pages keep their proportions on screens of every shape: the lounge program
// on the headless display at 1280x720, 1280x800, 1920x1080 and 3840x2160,
// one run per size with the virtual radio and two virtual DVD drives. Each
// run shows the home page, the Movie drive selector (two drives) and the
// Radio main page. From the layouts: no element lies outside its page, every
// element keeps its shape on the screen, no label is wider than its
// rectangle, and nothing of the Radio page lies where the playback bar
// covers it. On the pictures: what each page must show, in its place, and
// black bands beside a page only where the screen's shape differs from it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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

namespace {

namespace fs = std::filesystem;
using namespace app_test;

struct ScreenSize {
  int width, height;
};

// The home page on wide screens (vendor 0), the drive selector and the radio.
constexpr const char* kHomePage = "ROOT1280X800";
constexpr const char* kMoviePage = "Movie\\DEVICESELECTION";
constexpr const char* kRadioPage = "Radio\\MainPage";
// Where the playback bar lies over the 1920x1080 pages while it shows.
constexpr int kPlaybackBarTop = 900;

fs::path MadeFixture(const char* script, const char* dir) {
  const std::string command = std::string(script) + " " + dir;
  return std::system(command.c_str()) == 0 ? fs::path(dir) : fs::path();
}

// One element of a layout: what it is and its layout rectangle.
struct SizedElement {
  std::string what;
  plat::RECT rect;
  const LayoutText* text = nullptr;  // set for texts and list texts
};

bool HasArea(const plat::RECT& r) { return r.right > r.left && r.bottom > r.top; }

std::vector<SizedElement> ElementsOf(const CLayoutReader& layout) {
  std::vector<SizedElement> out;
  for (const LayoutButton& b : layout.Buttons()) out.push_back({"button " + b.action, b.rect});
  for (const LayoutLink& l : layout.Links()) out.push_back({"link " + l.name, l.rect});
  for (const LayoutText& t : layout.Texts()) out.push_back({"text " + t.name, t.rect, &t});
  for (const LayoutImage& i : layout.StillImages()) out.push_back({"still image " + i.name, i.rect});
  for (const LayoutImage& i : layout.ProgressBars()) out.push_back({"progress " + i.name, i.rect});
  for (const LayoutIndicator& i : layout.Indicators()) out.push_back({"indicator " + i.name, i.rect});
  for (const CLayoutList& list : layout.Lists()) {
    out.push_back({"list " + list.name, list.rect});
    for (const LayoutListItem& item : list.items) {
      out.push_back({list.name + ": item " + item.name, item.rect});
      for (const plat::RECT& part : {item.textRect, item.iconRect, item.checkRect})
        if (HasArea(part)) out.push_back({list.name + ": part of item " + item.name, part});
    }
    for (const LayoutImage& a : list.actions) out.push_back({list.name + ": action " + a.name, a.rect});
    for (const LayoutIndicator& l : list.links) out.push_back({list.name + ": link " + l.name, l.rect});
    for (const LayoutText& t : list.texts) out.push_back({list.name + ": text " + t.name, t.rect, &t});
    for (const LayoutImage& i : list.images) out.push_back({list.name + ": image " + i.name, i.rect});
  }
  return out;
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
    std::ofstream hive(dir_ + "/registry/machine.reg", std::ios::app);
    for (const auto& [letter, disc] : {std::pair{'D', menuDisc / "dvd"}, std::pair{'E', blueDisc / "dvd"}})
      hive << "\n[HKEY_LOCAL_MACHINE\\SoftWare\\Kestrovia\\Marivel\\VirtualDrives\\" << letter << "]\n"
           << "\"Path\"=\"" << disc.string() << "\"\n\"Type\"=\"cdrom\"\n";
    ASSERT_TRUE(hive);
    // The checks read the installed skin's layouts, fonts and strings.
    SetSkinBaseFolder(MARIVEL_TEST_BIN_DIR);
    strings_ = std::make_unique<CStringTable>(fs::path(MARIVEL_TEST_BIN_DIR));
    SetUIStringTable(strings_.get());
    for (const char* page : {kHomePage, kMoviePage, kRadioPage}) {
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
  for (const char* page : {kHomePage, kMoviePage, kRadioPage}) {
    SCOPED_TRACE(page);
    int width = 0, height = 0;
    ASSERT_TRUE(Layout(page).GetPageSize(width, height));
    const plat::RECT area = PageArea(page);
    // The page on the screen has the page's shape (to a pixel).
    EXPECT_LE(std::abs(static_cast<long>(area.right - area.left) * height -
                       static_cast<long>(area.bottom - area.top) * width),
              std::max(width, height))
        << "the page is stretched";
    for (const SizedElement& e : ElementsOf(Layout(page))) {
      SCOPED_TRACE(e.what);
      const plat::RECT& r = e.rect;
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height) << "outside its page";
      const plat::RECT s = OnThisScreen(page, r);
      EXPECT_TRUE(s.left >= 0 && s.top >= 0 && s.right <= screen.width && s.bottom <= screen.height)
          << "outside the screen";
      // Each element keeps its shape: width and height scaled alike, to
      // the pixel that truncation takes.
      const long lw = r.right - r.left, lh = r.bottom - r.top, sw = s.right - s.left, sh = s.bottom - s.top;
      if (s != wholeScreen) {
        EXPECT_LE(std::abs(sw * lh - sh * lw), lw + lh) << "stretched";
      }
      // A label (a text that is a string-table key, on one line, drawn at its
      // rectangle's height) fits its rectangle.
      std::string label;
      if (e.text && !e.text->dynamicFit && e.text->align <= ALIGN_CENTER && LookupUIString(e.text->name, label) &&
          !label.empty()) {
        plat::RECT measured{};
        MeasureSkinText(measured, dc.get(), s.left, s.top, s.right, s.bottom, UIStringOrEmpty(e.text->font), label,
                        e.text->align);
        EXPECT_LE(measured.right - measured.left, sw) << "the label \"" << label << "\" is cut";
      }
      // The playback bar covers the bottom of the Radio pages while it shows.
      if (std::string(page) == kRadioPage) {
        EXPECT_LE(r.bottom, kPlaybackBarTop) << "under the playback bar";
      }
    }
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
  const std::map<std::string, ScreenReady> ready = {
      {"home", home},
      {"movie",
       [&](const plat::Surface& s) { return BrightShare(s, label1, 140) > 0.005 && BrightShare(s, label2, 140) > 0.005; }},
      {"back", home},
      {"radio", [&](const plat::Surface& s) { return BrightShare(s, BoxOn(kRadioPage, frequency), 140) > 0.02; }},
  };
  // "Radio Entry" lies below "Movie Entry".
  EXPECT_EQ(Run("check home\nkey Return\ncheck movie\nkey Escape\ncheck back\nkey Down\nkey Return\ncheck radio\n"
                "close\n",
                ready),
            0);
  ASSERT_EQ(shots_.size(), 4u);
  for (const auto& [name, shot] : shots_) {
    ASSERT_EQ(shot.width(), screen.width) << name;
    ASSERT_EQ(shot.height(), screen.height) << name;
  }

  // Black bands beside a page only where the screen's shape differs from
  // it (the home page has no bars over it); the page's background reaches
  // the page's edges.
  const plat::RECT homeArea = PageArea(kHomePage);
  if (homeArea.top > 0) {
    EXPECT_TRUE(AllBlack(shots_["home"], {0, 0, screen.width, homeArea.top})) << "the band above";
    EXPECT_TRUE(AllBlack(shots_["home"], {0, homeArea.bottom, screen.width, screen.height - homeArea.bottom}))
        << "the band below";
  }
  for (const auto& [name, page] : std::map<std::string, const char*>{
           {"home", kHomePage}, {"movie", kMoviePage}, {"radio", kRadioPage}}) {
    SCOPED_TRACE(name);
    const plat::RECT area = PageArea(page);
    // The left edge of the page, half-way down, shows the page's colour.
    EXPECT_NE(shots_.at(name).pixel(area.left, (area.top + area.bottom) / 2) & 0xFFFFFFu, 0u) << "the page's edge";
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
