// The home page on the headless display with the default skin: layout and
// focus, the highlighted entry's icon and caption, the clock at a fixed time,
// the keys of vendors 1 and 4, the entries' states, the actions it handles
// itself, the web entry and the outside burning program.
#include "lounge/pages/home/root_page.h"

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corebridge/core/config.h"
#include "tests/lounge/shell/fake_shell_frame.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/string_table.h"
#include "platform/display/display.h"
#include "platform/display/headless.h"
#include "platform/gdi/gdi.h"
#include "platform/registry/registry.h"
#include "platform/sys/clock.h"
#include "platform/sys/debug_output.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/platform/registry/temp_registry.h"
#include "tests/support/machine_registry.h"
#include "tests/support/page_screen.h"

namespace {

using plat::RECT;

// 1280 by 720 is 16:9, which is why a page shown without a vendor takes the wide "ROOT1280X800"
// layout in the first test.
constexpr int kScreenW = 1280, kScreenH = 720;

// The messages the frame window got that the test looks for.
std::vector<plat::UINT> g_frameMessages;

// Delivers pending window messages through PageScreen, so that paints, the frame's timer and the
// frame hook have run before a check reads pixels or the fake frame's calls.
void Pump() { test_support::PageScreen::PumpMessages(10000, true); }

// Takes the place of the page's program launcher: each Start appends its argument vector to the
// fixture's list and reports success, so tests see what would have been started without starting
// anything.
class RecordingLauncher : public IProgramLauncher {
 public:
  // The list belongs to the fixture and must outlive the page that owns this launcher. `launched`
  // is declared after `page` and so would be destroyed first, which is why TearDown drops the page
  // explicitly.
  explicit RecordingLauncher(std::vector<std::vector<std::string>>* started) : m_started(started) {}
  bool Start(const std::vector<std::string>& argv) override {
    m_started->push_back(argv);
    return true;
  }

 private:
  std::vector<std::vector<std::string>>* m_started;
};

using test_support::SetMachineDword;
using test_support::SetMachineString;

// Machine-hive keys the page reads. The product key holds WebLink, Language, Vendor and KVJ;
// BuildInfo holds Ver and Build.
constexpr const char* kProductKey = "SoftWare\\Kestrovia\\Marivel";
constexpr const char* kBuildInfoKey = "SoftWare\\Kestrovia\\Marivel\\BuildInfo";

// A headless screen with a full-screen frame window, the default skin and its
// string table, a manual clock and empty registry hives.
class RootPageTest : public ::testing::Test {
 protected:
  // The manual clock is installed before any page exists, so the clock text is drawn from
  // test-controlled time from the first paint on.
  void SetUp() override {
    clock = std::make_shared<plat::ManualClock>();
    plat::SetClock(clock);
    // The hook captures nothing, so it records into the global list. It claims only
    // WM_NCLBUTTONDOWN by returning true; every other message falls through to the window's normal
    // handling.
    screen.hook = [](plat::UINT msg, plat::WPARAM, plat::LPARAM) {
      if (msg != plat::WM_NCLBUTTONDOWN) return false;
      g_frameMessages.push_back(msg);
      return true;
    };
    std::string error;
    // If the headless display or frame window cannot start, the ASSERT ends SetUp and the test
    // body does not run.
    started = screen.Start(&error, plat::SIZE{kScreenW, kScreenH});
    ASSERT_TRUE(started) << error;
    frame.window = screen.window;
    ASSERT_TRUE(frame.window);
    frame.config = &config;
    // The list is global and outlives each fixture, so it is emptied per test.
    g_frameMessages.clear();
    // The last drawn entry is static state of CRootPage, shared by every page and test. Forgetting
    // it makes each test's first paint draw the focused entry's icon instead of skipping it as
    // unchanged.
    CRootPage::ForgetLastDrawnEntry();
  }
  // The page goes before the screen stops, and the clock is reset so that later tests do not read
  // this fixture's manual clock.
  void TearDown() override {
    Drop();
    screen.Stop();
    plat::SetClock(nullptr);
  }

  // Destroys the page (the frame forgets it first).
  void Drop() {
    // Unrouting comes first so that no message reaches a page being destroyed. Clearing `active`
    // leaves the fake frame without a pointer to the freed page.
    screen.Unroute();
    frame.active = nullptr;
    page.reset();
  }
  // Makes the page for `vendor` and shows it.
  void Show(int vendor) {
    // The vendor is set before the page is made and shown, so every Show starts from the options
    // as they stand at that moment.
    frame.options.vendorId = vendor;
    page = std::make_unique<CRootPage>(frame);
    // The launcher and the web-link query are swapped in before ShowPage. The query records the
    // store number it was called with. When queryResult is zero or more it also writes queryBuild
    // back; the default -1 reports failure and leaves the build untouched.
    page->SetLauncher(std::make_unique<RecordingLauncher>(&launched));
    page->SetWebLinkQuery([this](int store, std::string& build) {
      queries.push_back(store);
      if (queryResult >= 0) build = queryBuild;
      return queryResult;
    });
    screen.Route(page.get());
    // A shown page answers 1. Settle then pumps and composes so that the first paint is on the
    // headless surface.
    ASSERT_EQ(page->ShowPage(), 1);
    Settle();
  }
  void Settle() {
    Pump();
    // Composes the window contents onto the headless surface that Pixels reads.
    plat::display::ComposeNow();
  }
  // Returns -1, with a non-fatal failure naming the list, when the layout lacks it.
  int ListIndex(const char* name) {
    int l = -1;
    EXPECT_TRUE(page->Layout()->FindList(name, l)) << name;
    return l;
  }
  int ActionIndex(const char* list, const char* name) {
    int j = -1;
    EXPECT_TRUE(page->Layout()->FindListAction(name, j, ListIndex(list))) << name;
    return j;
  }
  // "<list>/<action>" of the focused entry.
  std::string Focused() {
    // Answers "none" when SplitEntry fails or the focused entry is not an action.
    int kind = 0, index = 0;
    if (!page->SplitEntry(page->FocusedList(), page->FocusedEntry(), &kind, &index) || kind != ENTRY_ACTION)
      return "none";
    std::string list, action;
    page->Layout()->GetListName(list, page->FocusedList());
    page->Layout()->GetListActionName(action, index, page->FocusedList());
    return list + "/" + action;
  }
  // Returns an empty rectangle, with a failure naming the text, when the page has no such text.
  RECT TextRect(const char* name) {
    RECT r{};
    EXPECT_TRUE(page->GetTextScreenRectByName(name, &r)) << name;
    return r;
  }
  // Composes first, then samples every second pixel in each direction, masked to RGB. A 100 by 40
  // rectangle gives 50 × 20 = 1000 values. Comparisons are exact, so any changed sample makes two
  // reads differ.
  std::vector<std::uint32_t> Pixels(const RECT& r) {
    plat::display::ComposeNow();
    std::vector<std::uint32_t> out;
    for (int y = r.top; y < r.bottom; y += 2)
      for (int x = r.left; x < r.right; x += 2) out.push_back(plat::display::CurrentHeadless()->pixel(x, y) & 0xFFFFFF);
    return out;
  }
  // Paints straight onto the frame window, bypassing the page. If a later read still shows black,
  // the page did not redraw that area.
  void FillScreenBlack(const RECT& r) {
    plat::HDC dc = plat::GetDC(frame.window);
    plat::FillRect(dc, &r, static_cast<plat::HBRUSH>(plat::GetStockObject(plat::BLACK_BRUSH)));
    plat::ReleaseDC(frame.window, dc);
  }
  // Sends the key through the page's IModulePage interface, settles, and returns the handler's
  // result.
  int Key(plat::UINT vk) {
    IModulePage& modulePage = *page;
    const int r = modulePage.OnKeyDown(vk, 1, 0);
    Settle();
    return r;
  }
  // Shown and enabled are preset to 1, so afterwards they show only what the page changed; the
  // checked state is discarded.
  int ActionState(const char* list, const char* name, int* shown, int* enabled) {
    int checked = 0;
    *shown = 1, *enabled = 1;
    return page->QueryListActionState(ListIndex(list), ActionIndex(list, name), shown, enabled, &checked);
  }

  // The temporary registry is declared first, so it is destroyed after everything that might read
  // it.
  marivel_test::TempRegistry registry;
  std::shared_ptr<plat::ManualClock> clock;
  bool started = false;
  CConfig config;
  pages::FakeShellFrame frame;
  test_support::PageScreen screen;
  std::unique_ptr<CRootPage> page;
  std::vector<std::vector<std::string>> launched;
  std::vector<int> queries;
  // The default of -1 makes the web-link query fail unless a test sets a result.
  int queryResult = -1;
  std::string queryBuild;
};

TEST_F(RootPageTest, ShowPageLoadsTheLayoutFocusesTheFirstEntryAndRunsTheClockWhileLoaded) {
  Show(VENDOR_NONE);
  EXPECT_EQ(frame.active, page.get());
  // A 16:9 screen without a vendor takes the wide layout.
  EXPECT_EQ(page->CurrentPath(), "ROOT1280X800");
  EXPECT_EQ(Focused(), "Root Module List/Movie Entry");
  EXPECT_EQ(frame.Count("SetCaptionBarVisible 0 0"), 1);
  EXPECT_EQ(frame.Count("SetPlaybackBarVisible 0 0"), 1);
  // While the page is shown, its clock timer id is the root clock timer.
  EXPECT_EQ(page->ClockTimer(), ROOT_CLOCK_TIMER);
  // The first paint shows the focused entry's icon: what a highlight of the
  // entry draws there, over another entry's icon as well.
  const RECT module = TextRect("Module");
  // The icon as the first paint drew it for the focused Movie Entry. Highlighting Music changes
  // it, and highlighting Movie again must restore exactly these pixels.
  const auto firstIcon = Pixels(module);
  const int list = ListIndex(ROOT_MODULE_LIST);
  page->HighlightListAction(ActionIndex(ROOT_MODULE_LIST, "Music Entry"), list);
  EXPECT_NE(Pixels(module), firstIcon);
  page->HighlightListAction(ActionIndex(ROOT_MODULE_LIST, "Movie Entry"), list);
  EXPECT_EQ(Pixels(module), firstIcon);

  IModulePage& modulePage = *page;
  // Deactivating clears the clock timer. A timer id other than the clock's is left unhandled, with
  // 0.
  modulePage.Deactivate();
  EXPECT_EQ(page->ClockTimer(), 0u);
  EXPECT_EQ(page->OnTimer(ROOT_CLOCK_TIMER + 1), 0);
}

TEST_F(RootPageTest, VendorTwoShowsTheCaptionBarAndFocusesEntryZero) {
  // This vendor takes the "Root" layout rather than the wide one, and shows the caption bar once.
  Show(VENDOR_DEZAD);
  EXPECT_EQ(page->CurrentPath(), "Root");
  EXPECT_EQ(frame.Count("SetCaptionBarVisible 1 0"), 1);
  EXPECT_EQ(Focused(), "Root Module List/Movie Entry");
}

TEST_F(RootPageTest, ArrowKeysMoveTheFocusAndTheModuleIconAndCaptionFollowOnce) {
  Show(VENDOR_RORIDO);
  const RECT module = TextRect("Module"), caption = TextRect("Module Name");
  const auto movieIcon = Pixels(module), movieCaption = Pixels(caption);

  Key(plat::VK_RIGHT);
  EXPECT_EQ(Focused(), "Root Module List/Music Entry");
  // The static record names the entry whose icon and caption were drawn last.
  EXPECT_EQ(CRootPage::LastDrawnEntry(), "Music Entry");
  EXPECT_NE(Pixels(module), movieIcon);
  EXPECT_NE(Pixels(caption), movieCaption);

  Key(plat::VK_LEFT);
  EXPECT_EQ(Focused(), "Root Module List/Movie Entry");
  EXPECT_EQ(Pixels(module), movieIcon);
  EXPECT_EQ(Pixels(caption), movieCaption);

  // The same entry again is not drawn again...
  FillScreenBlack(module);
  const auto black = Pixels(module);
  // Highlighting the entry already drawn draws nothing, so the black fill survives.
  page->HighlightListAction(ActionIndex(ROOT_MODULE_LIST, "Movie Entry"), ListIndex(ROOT_MODULE_LIST));
  EXPECT_EQ(Pixels(module), black);
  // ...until a cleared highlight forgets it.
  page->HighlightListAction(-1, ListIndex(ROOT_MODULE_LIST));
  EXPECT_EQ(CRootPage::LastDrawnEntry(), "");
  page->HighlightListAction(ActionIndex(ROOT_MODULE_LIST, "Movie Entry"), ListIndex(ROOT_MODULE_LIST));
  EXPECT_EQ(Pixels(module), movieIcon);
}

TEST_F(RootPageTest, ShownAgainTheIconAndCaptionNameTheFocusedEntry) {
  Show(VENDOR_RORIDO);
  const RECT module = TextRect("Module"), caption = TextRect("Module Name");
  Key(plat::VK_RIGHT);
  const auto musicIcon = Pixels(module), musicCaption = Pixels(caption);
  // Back from a module: the page is shown anew with the focus on its first
  // entry, which its paint draws.
  ASSERT_EQ(page->ShowPage(), 1);
  Settle();
  ASSERT_EQ(Focused(), "Root Module List/Movie Entry");
  ASSERT_NE(Pixels(module), musicIcon);
  Key(plat::VK_RIGHT);
  EXPECT_EQ(Focused(), "Root Module List/Music Entry");
  EXPECT_EQ(Pixels(module), musicIcon);
  EXPECT_EQ(Pixels(caption), musicCaption);
}

TEST_F(RootPageTest, VendorKeysMoveBetweenTheListsTheirOwnWay) {
  struct Case {
    int vendor;
    const char* start;
    plat::UINT key;
    const char* expected;
  };
  // "M/" and "A/" in the cases are shorthands for the two list names. For example, "A/Help"
  // becomes the accessory list's name, a slash and "Help".
  const std::string m = std::string(ROOT_MODULE_LIST) + "/", a = std::string(ROOT_ACCESSARY_LIST) + "/";
  // Rows whose expected entry equals their start, such as Music Entry with Left for vendor 1,
  // check that the key leaves the focus where it was.
  const Case cases[] = {
      {VENDOR_VADU, "Setting Entry", plat::VK_LEFT, "A/Help"},
      {VENDOR_VADU, "Music Entry", plat::VK_LEFT, "M/Music Entry"},
      {VENDOR_VADU, "Movie Entry", plat::VK_RIGHT, "M/Movie Entry"},
      {VENDOR_VADU, "Help", plat::VK_RIGHT, "M/Setting Entry"},
      {VENDOR_VADU, "Help", plat::VK_UP, "M/Setting Entry"},
      {VENDOR_VADU, "To PC", plat::VK_UP, "A/To PC"},
      {VENDOR_VADU, "To PC", plat::VK_DOWN, "A/To PC"},
      {VENDOR_VADU, "Setting Entry", plat::VK_DOWN, "A/Help"},
      {VENDOR_RORIDO, "TV Entry", plat::VK_UP, "M/Setting Entry"},
      {VENDOR_RORIDO, "Setting Entry", plat::VK_DOWN, "M/TV Entry"},
      {VENDOR_RORIDO, "Movie Entry", plat::VK_RIGHT, "M/Music Entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.vendor) + " " + c.start + " key " + std::to_string(c.key));
    // Each case shows a fresh page and drops it at the end, so no case inherits another's focus or
    // highlight.
    Show(c.vendor);
    ASSERT_TRUE(page->SetFocusButton(c.start));
    Key(c.key);
    std::string expected = c.expected;
    // Replaces the two-character shorthand with the full list name and its slash.
    expected.replace(0, 2, expected[0] == 'M' ? m : a);
    EXPECT_EQ(Focused(), expected);
    // The record holds just the entry name, the part after the slash.
    EXPECT_EQ(CRootPage::LastDrawnEntry(), expected.substr(expected.find('/') + 1));
    // The other list's highlight is checked only when the focus actually moved.
    if (c.vendor == VENDOR_VADU && expected != m + c.start && expected != a + c.start) {
      // Vendor 1 clears every other highlight: only the new entry is lit.
      const int other = page->FocusedList() == ListIndex(ROOT_MODULE_LIST) ? ListIndex(ROOT_ACCESSARY_LIST)
                                                                          : ListIndex(ROOT_MODULE_LIST);
      EXPECT_EQ(page->ListState(other)->highlightedListAction, -1);
    }
    Drop();
  }
}

TEST_F(RootPageTest, ActionsAreRoutedToTheFrameAndTheSystemCore) {
  struct Case {
    const char* action;
    std::vector<std::string> calls;
    bool executed;
  };
  // `calls` are the fake frame's recorded calls. `executed` marks actions that are also passed to
  // the frame with two zero arguments, in which case the frame's result becomes OnAction's. The
  // others are handled on the page alone.
  const Case cases[] = {
      {"Close", {"QuitApplication"}, true},
      {"To PC", {"QuitApplication"}, true},
      {"Minimize", {"MinimizeFrame"}, false},
      {"Maximize", {"Maximize"}, true},
      {"Setting Entry", {"ShowSettingPage"}, true},
      {"Help", {"OpenHelp"}, false},
      {"Help Entry", {"OpenHelp"}, false},
      {"TV Entry", {"SetOsdOwner 0"}, true},
      {"Movie Entry", {}, true},
      {"Burning Entry", {}, true},  // only vendor 1 starts an outside program
  };
  Show(VENDOR_NONE);
  // An unusual value, so a result of 7 can only have come from the frame.
  frame.actionResult = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    frame.calls.clear();
    frame.executed.clear();
    const int result = page->OnAction(c.action);
    EXPECT_EQ(frame.calls, c.calls);
    if (c.executed) {
      ASSERT_EQ(frame.executed.size(), 1u);
      EXPECT_EQ(frame.executed[0].name, c.action);
      EXPECT_EQ(frame.executed[0].a, 0);
      EXPECT_EQ(frame.executed[0].b, 0);
      EXPECT_EQ(result, 7);
    } else {
      EXPECT_TRUE(frame.executed.empty());
    }
  }
  // No case started an outside program for a page without a vendor.
  EXPECT_TRUE(launched.empty());
}

TEST_F(RootPageTest, EntryStatesFollowTheFeatureWordsAndTheVendor) {
  struct Case {
    int vendor, root, tv, radio;
    bool burnerKey;
    int tvShown, tvEnabled, radioShown, radioEnabled, burnShown, burnEnabled;
  };
  // The feature words -1 and 0 set every bit or none. With none, TV and Radio are hidden and
  // disabled, while Burning is hidden yet still enabled.
  const Case cases[] = {
      {VENDOR_NONE, -1, -1, -1, false, 1, 1, 1, 1, 1, 1},
      {VENDOR_NONE, 0, 0, 0, false, 0, 0, 0, 0, 0, 1},
      {VENDOR_NONE, 0b101, 0b10, 0b01, false, 1, 1, 0, 0, 1, 1},
      {VENDOR_RORIDO, 0b010, 0b01, 0b10, false, 0, 0, 1, 1, 0, 1},
      {VENDOR_VADU, 0, -1, -1, false, 0, 1, 0, 1, 1, 0},  // vendor 1: burning shown, enabled by its program
      {VENDOR_VADU, 0, -1, -1, true, 0, 1, 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    frame.options.rootFeatures = c.root;
    frame.options.tvFeatures = c.tv;
    frame.options.radioFeatures = c.radio;
    // The burner key exists only in the rows with `burnerKey`. For vendor 1, whether Burning is
    // enabled follows whether its Dir value is found.
    frame.options.burnerKeyPath = c.burnerKey ? "Software\\Burner" : "Software\\NoBurner";
    frame.options.burnerDirValue = "Dir";
    // Only the last row writes the key, so earlier rows in the loop never see it.
    if (c.burnerKey) SetMachineString("Software\\Burner", "Dir", "/opt/burner");
    Show(c.vendor);
    int shown = 0, enabled = 0;
    ActionState(ROOT_MODULE_LIST, "TV Entry", &shown, &enabled);
    EXPECT_EQ(shown, c.tvShown);
    EXPECT_EQ(enabled, c.tvEnabled);
    ActionState(ROOT_MODULE_LIST, "Radio Entry", &shown, &enabled);
    EXPECT_EQ(shown, c.radioShown);
    EXPECT_EQ(enabled, c.radioEnabled);
    ActionState(ROOT_MODULE_LIST, "Burning Entry", &shown, &enabled);
    EXPECT_EQ(shown, c.burnShown);
    EXPECT_EQ(enabled, c.burnEnabled);
    Drop();
  }
}

TEST_F(RootPageTest, WebEntriesFollowTheInstalledBuildAndTheStoredStatus) {
  Show(VENDOR_NONE);
  int web = 0, updated = 0, enabled = 0;
  // Without BuildInfo neither entry is touched: both stay shown.
  ActionState(ROOT_MODULE_LIST, "Web Entry", &web, &enabled);
  ActionState(ROOT_MODULE_LIST, "Updated Web Entry", &updated, &enabled);
  EXPECT_EQ(web, 1);
  EXPECT_EQ(updated, 1);

  struct Case {
    const char* installed;
    int status, content;
    const char* server;
    bool current;
  };
  // With v2.0 installed, status 3 and server 1.9 keep the plain entry. Status 2, or server 2.1,
  // switch to the updated one. A doubled v still matches 2.1, and an empty server build keeps the
  // plain entry.
  const Case cases[] = {
      {"v2.0", 3, 3, "1.9", true},   {"v2.0", 4, 3, "2.0", true}, {"vv2.1", 3, 3, "2.1", true},
      {"v2.0", 2, 3, "1.9", false},  {"v2.0", 3, 3, "2.1", false},
      {"2.0", 3, 3, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.installed) + " " + c.server);
    // The page is not shown again: each state query reads the registry and the frame options
    // afresh.
    SetMachineString(kBuildInfoKey, "Build", c.installed);
    frame.options.webLinkStatus = c.status;
    frame.options.webLinkResult = c.content;
    frame.options.webLinkBuild = c.server;
    ActionState(ROOT_MODULE_LIST, "Web Entry", &web, &enabled);
    ActionState(ROOT_MODULE_LIST, "Updated Web Entry", &updated, &enabled);
    EXPECT_EQ(web, c.current ? 1 : 0);
    EXPECT_EQ(updated, c.current ? 0 : 1);
  }
}

TEST_F(RootPageTest, ClockIsDrawnFromThePlatformClockWithoutTouchingTheProcessLocale) {
  // Saved so that the end of the test can show the process locale was left as it was.
  const std::string localeBefore = std::setlocale(LC_ALL, nullptr);
  // Set before Show, so the first paint draws this exact time.
  clock->set_wall(plat::Clock::WallTime{std::chrono::seconds{1'800'000'000}});
  Show(VENDOR_VADU);
  const RECT time = TextRect("Time");
  const auto first = Pixels(time);
  // Vendor 1 draws the time in white.
  EXPECT_NE(std::find(first.begin(), first.end(), 0xFFFFFFu), first.end());

  // The same time draws the same text; an hour later another.
  FillScreenBlack(time);
  // The clock timer is handled, with 1, by redrawing. The same time gives the same pixels, painted
  // over the black fill.
  EXPECT_EQ(page->OnTimer(ROOT_CLOCK_TIMER), 1);
  EXPECT_EQ(Pixels(time), first);
  // Pumping lets the frame's own timer deliver the tick, rather than the test calling OnTimer
  // directly.
  clock->advance(3'600'000);
  Pump();  // the frame timer fires on the frame window
  plat::display::ComposeNow();
  EXPECT_NE(Pixels(time), first);
  // Back at the first time, nothing of the other one is left under it.
  clock->set_wall(plat::Clock::WallTime{std::chrono::seconds{1'800'000'000}});
  EXPECT_EQ(page->OnTimer(ROOT_CLOCK_TIMER), 1);
  EXPECT_EQ(Pixels(time), first);

  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), localeBefore);
  EXPECT_TRUE(std::locale() == std::locale::classic());
}

TEST(RootPageClockText, FormatsDateTimeOrBothInTheGivenLocale) {
  std::tm t{};
  // tm_mon counts from zero and tm_year from 1900. So month 11 prints as 12 and year 126 as 26 in
  // the classic locale's date, and DateAndTime joins date and time with a space.
  t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 10, t.tm_hour = 14, t.tm_min = 5, t.tm_sec = 9, t.tm_wday = 4;
  EXPECT_EQ(FormatClockText(t, std::locale::classic(), ClockPart::Date), "12/10/26");
  EXPECT_EQ(FormatClockText(t, std::locale::classic(), ClockPart::Time), "14:05:09");
  EXPECT_EQ(FormatClockText(t, std::locale::classic(), ClockPart::DateAndTime), "12/10/26 14:05:09");
}

TEST_F(RootPageTest, WebEntryOpensTheCheckedUrlAndTakesTheQueryResult) {
  // Eight conversions. The expected address below shows what fills each: Ver for v, Language for
  // l, the stored status 5 for s, Vendor for vd, the Build without its leading v for the two after
  // b, and the KVJ dword for k.
  SetMachineString(kProductKey, "WebLink", "https://example.invalid/?p=%s&v=%s&l=%s&s=%d&vd=%s&b=%s%s&k=%u");
  SetMachineString(kProductKey, "Language", "en");
  SetMachineString(kProductKey, "Vendor", "Vadu");
  SetMachineDword(kProductKey, "KVJ", 7);
  SetMachineString(kBuildInfoKey, "Ver", "3.0");
  SetMachineString(kBuildInfoKey, "Build", "v1210");
  Show(VENDOR_NONE);
  frame.options.webLinkStatus = 5;
  frame.options.webLinkResult = 5;
  // The query reports 6 with build 1200. These go into the frame options after the address was
  // built with the earlier status 5.
  queryResult = 6;
  queryBuild = "1200";

  // The page handles the web entry itself: it returns 1 and passes nothing to the frame.
  EXPECT_EQ(page->OnAction("Web Entry"), 1);
  EXPECT_EQ(queries, std::vector<int>{1});  // the query stores its status
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open",
                                                   "https://example.invalid/?p=MRV&v=3.0&l=en&s=5&vd=Vadu&b=1210&k=7"}));
  EXPECT_TRUE(frame.executed.empty());
  EXPECT_EQ(frame.options.webLinkStatus, 6);
  EXPECT_EQ(frame.options.webLinkResult, 6);
  EXPECT_EQ(frame.options.webLinkBuild, "1200");
  // Acting on the entry also moves the focus onto it.
  EXPECT_EQ(Focused(), "Root Module List/Web Entry");

  // A format that asks for more than it is given, or for other conversions,
  // is refused and nothing is opened.
  std::string notice;
  plat::SetDebugOutputListener([&](const std::string& text) { notice += text; });
  // One %n, nine conversions, one %p, and a lone %d. Each is refused: no address is built, the
  // action still answers 1, and nothing is launched.
  for (const char* bad : {"https://x/?%s%n", "https://x/?%s%s%s%s%s%s%s%u%s", "https://x/?%p", "https://x/?%d"}) {
    SCOPED_TRACE(bad);
    SetMachineString(kProductKey, "WebLink", bad);
    EXPECT_FALSE(page->BuildWebEntryUrl(0).has_value());
    launched.clear();
    EXPECT_EQ(page->OnAction("Updated Web Entry"), 1);
    EXPECT_TRUE(launched.empty());
  }
  // The refusals are reported on the debug output, naming the WebLink value.
  EXPECT_NE(notice.find("WebLink"), std::string::npos);
  // Only web addresses are handed to the opener.
  SetMachineString(kProductKey, "WebLink", "file:///etc/passwd?%s");
  launched.clear();
  page->OnAction("Web Entry");
  EXPECT_TRUE(launched.empty());
  // The listener captures the local `notice` by reference, so it must be removed before the test
  // returns.
  plat::SetDebugOutputListener(nullptr);
}

TEST_F(RootPageTest, WebEntryDoesNothingWithoutTheProductKey) {
  Show(VENDOR_NONE);
  queryResult = 6;
  // Without the product key the action answers 0, the query is never called, and the stored status
  // keeps its -1.
  EXPECT_EQ(page->OnAction("Web Entry"), 0);
  EXPECT_TRUE(queries.empty());
  EXPECT_TRUE(launched.empty());
  EXPECT_EQ(frame.options.webLinkStatus, -1);
}

TEST_F(RootPageTest, VendorOneBurningEntryStartsTheOutsideProgramWithAnArgumentVector) {
  SetMachineString("Software\\Burner", "Dir", "/opt/burner");
  frame.options.burnerKeyPath = "Software\\Burner";
  frame.options.burnerDirValue = "Dir";
  frame.options.burnerExe = "burn";
  // The parameter is split on white space: the double space yields no empty argument, and the
  // semicolon stays inside "disc;rm".
  frame.options.burnerParam = "-mode  disc;rm";
  config.m_bDebugNotices = 1;
  std::string notice;
  plat::SetDebugOutputListener([&](const std::string& text) { notice += text; });
  Show(VENDOR_VADU);
  EXPECT_EQ(page->OnAction("Burning Entry"), 1);
  // Removed before the ASSERT below, so a failing assertion cannot leave the listener pointing at
  // the local `notice`.
  plat::SetDebugOutputListener(nullptr);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"/opt/burner/burn", "-mode", "disc;rm"}));
  // Starting the program also minimises the frame once, instead of passing the action to the
  // frame.
  EXPECT_EQ(frame.Count("MinimizeFrame"), 1);
  EXPECT_TRUE(frame.executed.empty());
  EXPECT_EQ(notice, "BURNWE MODE");
}

TEST_F(RootPageTest, DoubleClickOnTheBackgroundMaximisesAndRestoresAndAPressDragsTheFrame) {
  Show(VENDOR_NONE);
  // A point near the top middle, away from every entry.
  const plat::POINT empty{kScreenW / 2, 8};
  IModulePage& modulePage = *page;
  modulePage.OnDoubleClick(empty.x, empty.y);
  EXPECT_TRUE(frame.maximized);
  modulePage.OnDoubleClick(empty.x, empty.y);
  EXPECT_FALSE(frame.maximized);

  // A press on the background keeps the mouse marked as pressed and starts a frame drag. After
  // pumping, the drag shows up as the one WM_NCLBUTTONDOWN the hook records.
  modulePage.OnButtonDown(empty.x, empty.y);
  EXPECT_EQ(page->MousePressed(), 1);
  Pump();
  EXPECT_EQ(g_frameMessages, std::vector<plat::UINT>{plat::WM_NCLBUTTONDOWN});
  modulePage.OnButtonUp(empty.x, empty.y);
  EXPECT_EQ(page->MousePressed(), 0);

  // A double click on an entry does not resize the frame.
  RECT movie{};
  ASSERT_TRUE(page->GetListActionScreenRect(ActionIndex(ROOT_MODULE_LIST, "Movie Entry"), ListIndex(ROOT_MODULE_LIST),
                                            &movie));
  modulePage.OnDoubleClick((movie.left + movie.right) / 2, (movie.top + movie.bottom) / 2);
  EXPECT_FALSE(frame.maximized);
  // Only the first background double click called Maximize; the restore and the double click on
  // the entry did not.
  EXPECT_EQ(frame.Count("Maximize"), 1);
}

// A tile clicked again soon after the first click, as when its module is
// left for home at once: the second press comes as a double click and opens
// the module again at its release, as the first did.
TEST_F(RootPageTest, ATileClickedAgainSoonAfterItsFirstClickOpensAgain) {
  Show(VENDOR_NONE);
  RECT burning{};
  ASSERT_TRUE(page->GetListActionScreenRect(ActionIndex(ROOT_MODULE_LIST, "Burning Entry"),
                                            ListIndex(ROOT_MODULE_LIST), &burning));
  const int x = (burning.left + burning.right) / 2, y = (burning.top + burning.bottom) / 2;
  IModulePage& modulePage = *page;
  // Counts how many times the Burning Entry action reached the frame.
  const auto opened = [&] {
    int n = 0;
    for (const auto& e : frame.executed) n += e.name == "Burning Entry";
    return n;
  };
  modulePage.OnButtonDown(x, y);
  modulePage.OnButtonUp(x, y);
  ASSERT_EQ(opened(), 1);
  // The second press arrives as a double click. It must not act at once, and it must not maximise
  // the frame.
  modulePage.OnDoubleClick(x, y);
  EXPECT_EQ(opened(), 1) << "acted at the press";
  modulePage.OnButtonUp(x, y);
  EXPECT_EQ(opened(), 2) << "the second click only focused the tile";
  EXPECT_FALSE(frame.maximized);
}

TEST_F(RootPageTest, PressingTheFocusedWebEntryShowsTheCheckIconUntilRelease) {
  Show(VENDOR_NONE);
  RECT web{};
  ASSERT_TRUE(
      page->GetListActionScreenRect(ActionIndex(ROOT_MODULE_LIST, "Web Entry"), ListIndex(ROOT_MODULE_LIST), &web));
  const int x = (web.left + web.right) / 2, y = (web.top + web.bottom) / 2;
  IModulePage& modulePage = *page;
  // Moving onto the entry focuses it, and the paint draws its icon.
  modulePage.OnMouseMove(x, y);
  Settle();
  EXPECT_EQ(CRootPage::LastDrawnEntry(), "Web Entry");
  const RECT module = TextRect("Module");
  const auto plain = Pixels(module);
  modulePage.OnButtonDown(x, y);
  // A press on the entry stops the frame's press repeat once and swaps in the pressed icon.
  EXPECT_EQ(frame.Count("StopPressRepeat"), 1);
  EXPECT_NE(Pixels(module), plain);
  // Released far outside the entry: no action runs and the plain icon comes back.
  modulePage.OnButtonUp(x + 10000, y);  // released elsewhere: no action
  EXPECT_EQ(Pixels(module), plain);
}

}  // namespace

namespace {

TEST(RootPageLauncher, RefusesAnEmptyVectorAndReportsAProgramThatCannotStart) {
  // The real launcher, not the recording one: an empty vector, an empty program name and a program
  // that cannot start each yield false.
  SpawnLauncher launcher;
  EXPECT_FALSE(launcher.Start({}));
  EXPECT_FALSE(launcher.Start({""}));
  EXPECT_FALSE(launcher.Start({"/nonexistent/marivel-burner", "--x"}));
}

}  // namespace
