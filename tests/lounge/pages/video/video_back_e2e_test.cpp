// The way back from every Video page, as a person takes it: each page is
// opened from the home page with the keyboard and the pages' own menus, then
// Escape, and in a second round the caption bar's Back, leads one page back
// at each press until the home page shows again. The program says which page
// it shows (the describe step); the home page is also known by its picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/lounge/app/crawl_session.h"
#include "tests/lounge/app/home_check.h"
#include "tests/lounge/app/lounge_program.h"

namespace {

using namespace app_test;

constexpr int kWidth = 1280, kHeight = 720;
// How long a press may take to show its page; a press that leads nowhere
// waits this long before the case fails.
constexpr int kPageBoundMs = 30'000;
constexpr const char* kHome = "(home)";
constexpr const char* kDevices = "Video\\SelectDevice";
constexpr const char* kMyVideos = "Video\\MyVideos";

struct Road {
  const char* name;               // the case's name
  const char* page;               // the page reached
  std::vector<std::string> open;  // from the device selection: "key NAME" or a menu action's name
  std::vector<std::string> back;  // the page after each press of Back, up to the home page
};

const Road kRoads[] = {
    {"RecentVideos", "Video\\RecentVideos", {"Video Recent Videos"}, {kDevices, kHome}},
    {"BurnChoice", "Video\\BurnVideos\\SelectVideos", {"key Return", "Video Burn Video"}, {kMyVideos, kDevices, kHome}},
    {"Archive", "Video\\Archive\\Browse", {"Video Archive"}, {kDevices, kHome}},
    {"ArchiveMark",
     "Video\\Archive\\Mark",
     {"Video Archive", "Video Mark Page"},
     {"Video\\Archive\\Browse", kDevices, kHome}},
    {"SettingsFromDevices", "Video\\Setting\\GeneralSetting", {"Video General Setting"}, {kDevices, kHome}},
    {"SettingsFromFolder",
     "Video\\Setting\\GeneralSetting",
     {"key Return", "Video General Setting"},
     {kMyVideos, kDevices, kHome}},
    {"FolderChoice",
     "Video\\Setting\\SelectFolder",
     {"Video General Setting", "Video Set Default Folder"},
     {"Video\\Setting\\GeneralSetting", kDevices, kHome}},
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

bool Shows(const DescribedScreen& s, const std::string& page) {
  return page == kHome ? s.home : !s.home && s.active.layout == page;
}

class VideoBackVisit : public LoungeProgramTest, public ::testing::WithParamInterface<Road> {
 protected:
  void SetUp() override {
    LoungeProgramTest::SetUp();
    // The device selection's first cell, opened by Return.
    std::filesystem::create_directories(dir_ + "/home/My Videos");
  }

  // Waits for `page`; false (saying what shows instead) when it does not come.
  static bool Reach(CrawlSession& session, const std::string& page) {
    if (session.Await([&](const DescribedScreen& s) { return Shows(s, page); }, kPageBoundMs)) return true;
    ADD_FAILURE() << "waited for " << page << ", the program shows "
                  << (session.Now().home ? std::string(kHome) : session.Now().active.layout);
    return false;
  }

  // A picture of the screen as it is now.
  std::optional<plat::Surface> Picture(CrawlSession& session, const std::string& name) {
    const std::string file = dir_ + "/" + name + ".png";
    if (!session.Do({"shot " + file})) return std::nullopt;
    return ReadPng(file);
  }

  // From the home page to the road's page, then back home by Escape or the
  // caption's Back; false when a page did not come.
  static bool Walk(CrawlSession& session, const Road& road, bool caption) {
    // The focus to the Video tile with the arrows (it may rest on another
    // tile, as the home page keeps the last one entered), then Return.
    for (int i = 0; i < 10 && session.Now().active.focus.name != "Video Entry"; ++i)
      if (!session.Key("Right")) return false;
    if (session.Now().active.focus.name != "Video Entry") {
      ADD_FAILURE() << "the home page's focus never reached Video";
      return false;
    }
    if (!session.Key("Return")) return false;
    if (!Reach(session, kDevices)) return false;
    for (const std::string& step : road.open) {
      const std::string before = session.Now().active.layout;
      if (step.rfind("key ", 0) == 0) {
        if (!session.Do({step})) return false;
      } else {
        const DescribedElement* pill = session.Now().active.Find("action", step);
        if (!pill || !pill->shown) {
          ADD_FAILURE() << before << " offers no " << step;
          return false;
        }
        if (!session.Click(pill->rect.midX(), pill->rect.midY())) return false;
      }
      if (!session.Await([&](const DescribedScreen& s) { return s.active.layout != before; }, kPageBoundMs)) {
        ADD_FAILURE() << step << " on " << before << " opened nothing";
        return false;
      }
    }
    if (!Reach(session, road.page)) return false;
    for (std::size_t press = 0; press < road.back.size(); ++press) {
      const std::string& next = road.back[press];
      SCOPED_TRACE(std::string(caption ? "caption Back" : "Escape") + " from " + session.Now().active.layout);
      if (caption) {
        const DescribedElement* back = session.Now().caption.Find("button", "Back");
        if (!session.Now().captionShown || !back || !back->shown) {
          ADD_FAILURE() << "no caption Back on " << session.Now().active.layout;
          return false;
        }
        // A person looks at each page before pressing again; the presses
        // here follow at once, so they land on alternate sides of the
        // button, never taken together as a double click.
        const DescribedRect& r = back->rect;
        const int x = press % 2 ? r.left + (r.right - r.left) / 4 : r.right - (r.right - r.left) / 4;
        if (!session.Click(x, r.midY())) return false;
      } else if (!session.Key("Escape")) {
        return false;
      }
      if (!Reach(session, next)) return false;
    }
    return true;
  }
};

TEST_P(VideoBackVisit, EscapeAndTheCaptionsBackLeadHome) {
  const Road& road = GetParam();
  CrawlSession session(*this, kWidth, kHeight);
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(session.Await([](const DescribedScreen& s) { return s.home; }, kPageBoundMs));
  const auto home = Picture(session, "home");
  ASSERT_TRUE(home.has_value());
  for (const bool caption : {false, true}) {
    if (!Walk(session, road, caption)) break;
    // Home again, drawn as the program drew it at its start.
    const auto again = Picture(session, caption ? "home-by-caption" : "home-by-escape");
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(HomeShownLike(*home, *again)) << (caption ? "caption Back" : "Escape");
  }
  EXPECT_EQ(session.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, VideoBackVisit, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

}  // namespace
