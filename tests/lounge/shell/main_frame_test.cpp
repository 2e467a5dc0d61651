// The main frame on the headless display: creation, message routing to the
// active page, borders and sizing, press repeat at fixed clock times, the
// caption bar's slide, OSD placement, closing, the system messages passed on
// and the frame services.
#include <gtest/gtest.h>

#include "frame_fixture.h"
#include "lounge/shell/osd_window.h"
#include "lounge/shell/playback_bar.h"
#include "lounge/shell/running_marker.h"
#include "platform/com/rot.h"
#include "platform/registry/registry.h"
#include "platform/win/keys.h"
#include "tests/platform/registry/temp_registry.h"

namespace frametest {
namespace {

using Log = std::vector<std::string>;

// Packs client coordinates the way mouse messages carry them: each is cut to 16 bits, with x in
// the low word.
plat::LPARAM Point(int x, int y) { return plat::MAKELPARAM(static_cast<plat::WORD>(x), static_cast<plat::WORD>(y)); }

// Each test starts from FrameEnvironment's headless display, and env.Start builds the frame.
// Vendor options are set on env before Start so the frame is built under them. The remote-mode
// test changes the vendor after Start as well, and PostRemoteMode follows the change.
class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(env.started); }
  plat::LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return plat::SendMessage(env.Window(), msg, w, l); }
  // Converts a child's screen rectangle into the frame's client coordinates and keeps its width
  // and height. Bar and OSD positions can then be compared with the 800x500 client area the tests
  // assume.
  RECT WindowRectInFrame(HWND child) {
    RECT r{};
    plat::GetWindowRect(child, &r);
    POINT corner{r.left, r.top};
    plat::ScreenToClient(env.Window(), &corner);
    return RECT{corner.x, corner.y, corner.x + (r.right - r.left), corner.y + (r.bottom - r.top)};
  }

  // The text the on-screen display holds.
  std::string OsdText() { return env.frame->Osd() ? env.frame->Osd()->Text() : std::string(); }
  // Returns the table's text for key, so a test can compare OSD wording without spelling it out.
  static std::string UIText(const std::string& key) {
    std::string text;
    LookupUIString(key, text);
    return text;
  }

  FrameEnvironment env;
};

// ---- creation and pages ----

TEST_F(MainFrameTest, CreationLoadsTheHomeLayoutAndCreatesEveryPageOnTheWindow) {
  ASSERT_TRUE(env.Start({"Authoring"}));
  // A 1280x720 screen is wide: "ROOT1280X800" first, then "Root".
  EXPECT_EQ(env.Take("Root.LoadLayout"), (Log{"Root.LoadLayout ROOT1280X800", "Root.LoadLayout Root"}));
  // Collects every log entry ending in ".Create", in order. This fixes the creation order: the
  // root page first, then the module pages, and the setting page last.
  Log created;
  for (const std::string& entry : env.log)
    if (entry.size() > 7 && entry.compare(entry.size() - 7, 7, ".Create") == 0) created.push_back(entry);
  EXPECT_EQ(created, (Log{"Root.Create", "Movie.Create", "Music.Create", "Photo.Create", "Video.Create",
                          "Radio.Create", "Record.Create", "TV.Create", "Setting.Create"}));
  // Every page was created with the frame window as its owner.
  for (const auto& [name, page] : env.pages) EXPECT_EQ(page->ownerAtCreate, env.Window()) << name;
  EXPECT_EQ(env.frame->ActivePage(), static_cast<IModulePage*>(&env.Page("Root")));
  EXPECT_EQ(env.frame->GetFrameWnd(), env.Window());
  ASSERT_NE(env.frame->Osd(), nullptr);
  EXPECT_TRUE(plat::IsWindow(env.frame->Osd()->Window()));
}

// The running marker sits in the running object table under its class moniker's display name. It
// answers Notify and refuses other interfaces, setting the out pointer to null as COM requires.
TEST_F(MainFrameTest, RegistersTheRunningMarkerWhileTheWindowExists) {
  ASSERT_TRUE(env.Start());
  const std::string name = plat::ClassMonikerDisplayName(CLSID_MarivelRunning);
  plat::IUnknown* object = nullptr;
  ASSERT_EQ(plat::RotGetObject(name, &object), plat::S_OK);
  IMarivelRunning* marker = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IMarivelRunning, reinterpret_cast<void**>(&marker)), plat::S_OK);
  EXPECT_EQ(marker->Notify(1, 2, 3, 4), 1);
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(object->QueryInterface(CLSID_UISystem, &other), plat::E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  marker->Release();
  object->Release();

  // After DestroyWindow the frame clears its handle and each page is destroyed once. The marker is
  // then gone from the table, so the lookup fails.
  env.log.clear();
  plat::DestroyWindow(env.Window());
  EXPECT_EQ(env.frame->Window(), nullptr);
  EXPECT_EQ(env.Take("Root.Destroy").size(), 1u);
  EXPECT_EQ(env.Take("Setting.Destroy").size(), 1u);
  object = nullptr;
  EXPECT_NE(plat::RotGetObject(name, &object), plat::S_OK);
}

// Switching pages deactivates the old page. Switching to nullptr also ends its module; after that,
// messages reach no page and QueryActivePage answers 0.
TEST_F(MainFrameTest, SetActivePageDeactivatesThePreviousPageAndRoutesToTheNewOne) {
  ASSERT_TRUE(env.Start());
  env.log.clear();
  env.frame->SetActivePage(&env.Page("Movie"));
  EXPECT_EQ(env.Take(), (Log{"Root.Deactivate"}));
  Send(plat::WM_LBUTTONDBLCLK, 0, Point(30, 40));
  EXPECT_EQ(env.Take(), (Log{"Movie.OnDoubleClick 30 40"}));
  EXPECT_FALSE(env.frame->IsRootPageActive());

  env.frame->SetActivePage(nullptr);
  EXPECT_EQ(env.Take(), (Log{"Movie.Deactivate", "Movie.OnModuleExit"}));
  Send(plat::WM_LBUTTONDBLCLK, 0, Point(30, 40));
  EXPECT_EQ(env.frame->QueryActivePage(), 0);
  EXPECT_TRUE(env.Take().empty());
}

// Each step sets m_nActiveModule first and then switches pages. OnModuleExit follows Deactivate
// only when a module is left. For example, Movie to Setting while the root still says MODULE_MOVIE
// gives only Movie.Deactivate. Photo to Setting with the root on MODULE_SETTING also ends Photo.
// Setting to Record gives no exit, because the page being left is the setting page.
TEST_F(MainFrameTest, AModulePageHearsOnceWhenItsModuleIsLeft) {
  ASSERT_TRUE(env.Start());
  CConfig& config = env.system.config;
  struct Step {
    const char* page;  // null: shut-down
    int module;        // the configuration root's active module by then
    Log expected;
  };
  const Step steps[] = {
      {"Movie", MODULE_MOVIE, {"Root.Deactivate"}},
      // The module opens the setting page and goes on behind it.
      {"Setting", MODULE_MOVIE, {"Movie.Deactivate"}},
      {"Movie", MODULE_MOVIE, {"Setting.Deactivate"}},
      {"Movie", MODULE_MOVIE, {"Movie.Deactivate"}},
      // Home: the module is left before the home page shows.
      {"Root", MODULE_NONE, {"Movie.Deactivate", "Movie.OnModuleExit"}},
      {"Root", MODULE_NONE, {"Root.Deactivate"}},
      // Another module's page, whatever the root says yet.
      {"Music", MODULE_MOVIE, {"Root.Deactivate"}},
      {"Photo", MODULE_MUSIC, {"Music.Deactivate", "Music.OnModuleExit"}},
      // Back out of the module to a page it did not open.
      {"Setting", MODULE_SETTING, {"Photo.Deactivate", "Photo.OnModuleExit"}},
      {"Record", MODULE_BURNING, {"Setting.Deactivate"}},
      {nullptr, MODULE_BURNING, {"Record.Deactivate", "Record.OnModuleExit"}},
  };
  env.log.clear();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.page ? step.page : "shut-down");
    config.m_nActiveModule = step.module;
    env.frame->SetActivePage(step.page ? &env.Page(step.page) : nullptr);
    EXPECT_EQ(env.Take(), step.expected);
  }
}

// ---- message routing ----

TEST_F(MainFrameTest, RoutesWindowMessagesToTheActivePage) {
  ASSERT_TRUE(env.Start());
  env.log.clear();
  RecordingPage& root = env.Page("Root");

  // The messages are sent straight to the frame procedure. A left button down reaches the page
  // twice, as OnButtonDown and OnMouseDown. The F5 key-down shows the repeat count 1 and the scan
  // code 0x3F = 63, both taken from lParam.
  Send(plat::WM_LBUTTONDOWN, 0, Point(30, 40));
  Send(plat::WM_LBUTTONUP, 0, Point(31, 41));
  Send(plat::WM_LBUTTONDBLCLK, 0, Point(32, 42));
  Send(plat::WM_KEYDOWN, 0x74, 0x003F0001);  // F5
  // The wheel delta is read from the high word of wParam as a signed value, -120. The low word, 4,
  // is passed on with it unchanged.
  Send(plat::WM_MOUSEWHEEL, plat::MAKEWPARAM(4, static_cast<plat::WORD>(-120)), Point(300, 200));
  Send(plat::WM_TIMER, 77);
  Send(plat::WM_SHOWWINDOW, 1);
  Send(plat::WM_MOUSELEAVE);
  EXPECT_EQ(env.Take("Root."), (Log{"Root.OnButtonDown 30 40", "Root.OnMouseDown 30 40", "Root.OnButtonUp 31 41", "Root.OnDoubleClick 32 42",
                                    "Root.OnKeyDown 116 1 63", "Root.OnMouseWheel 4 -120 300 200", "Root.OnTimer 77",
                                    "Root.OnShowWindow", "Root.OnMouseLeave"}));

  // WM_ERASEBKGND is answered 1 without reaching the page. The page's OnPaint comes only through
  // the update of an invalidated window.
  EXPECT_EQ(Send(plat::WM_ERASEBKGND), 1);
  plat::InvalidateRect(env.Window(), nullptr, plat::FALSE);
  plat::UpdateWindow(env.Window());
  EXPECT_EQ(env.Take("Root."), (Log{"Root.OnPaint"}));

  root.queryResult = 5;
  EXPECT_EQ(env.frame->QueryActivePage(), 5);
  EXPECT_EQ(env.Take("Root."), (Log{"Root.Query"}));

  // Resizing: the display rectangle becomes the client rectangle before the
  // page hears of it.
  plat::SetWindowPos(env.Window(), nullptr, 0, 0, 640, 400, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
  // The page hears of the resize once, and DisplayRect then matches the new 640x400 client area.
  EXPECT_EQ(env.Take("Root."), (Log{"Root.OnResize"}));
  const RECT display = env.frame->DisplayRect();
  EXPECT_EQ(display.right - display.left, 640);
  EXPECT_EQ(display.bottom - display.top, 400);
}

TEST_F(MainFrameTest, MouseMovesReachThePageOnceAndLeavingIsTracked) {
  ASSERT_TRUE(env.Start());
  env.log.clear();
  // The cursor is moved to a client point converted to screen coordinates, so the page should see
  // (200,150) again.
  const POINT at = env.Screen({200, 150});
  plat::InjectMouseMove(at.x, at.y);
  Pump();
  // The hit test and the move itself both see the cursor; only one of them
  // finds it moved.
  EXPECT_EQ(env.Take("Root.OnMouseMove"), (Log{"Root.OnMouseMove 200 150"}));
  // HasMouseMoved reads 0 after both sightings, because the second found the cursor where the
  // first had left it.
  EXPECT_EQ(env.frame->HasMouseMoved(), 0);

  // Leaving the frame for the screen's corner.
  plat::InjectMouseMove(2, 2);
  Pump();
  // Exactly one OnMouseLeave arrives for leaving the frame.
  EXPECT_EQ(env.Take("Root.OnMouseLeave").size(), 1u);
}

TEST_F(MainFrameTest, HitTestGivesBordersWhileWindowedAndThePageAnswerOtherwise) {
  ASSERT_TRUE(env.Start());
  RecordingPage& root = env.Page("Root");
  root.hitTestResult = static_cast<int>(plat::HTCAPTION);
  // While the frame is windowed, points within a few pixels of the 800x500 client edge give resize
  // borders, for example (797,300) gives HTRIGHT. Inside the edge, the page's hitTestResult
  // decides. Once maximised the borders go, and even (2,2) is asked of the page.
  auto hit = [&](POINT client) {
    const POINT s = env.Screen(client);
    return Send(plat::WM_NCHITTEST, 0, Point(s.x, s.y));
  };
  EXPECT_EQ(hit({2, 2}), plat::HTTOPLEFT);
  EXPECT_EQ(hit({797, 300}), plat::HTRIGHT);
  EXPECT_EQ(hit({400, 498}), plat::HTBOTTOM);
  EXPECT_EQ(hit({400, 250}), plat::HTCAPTION);
  env.log.clear();
  env.frame->Maximize();
  Pump();
  EXPECT_EQ(hit({2, 2}), plat::HTCAPTION);
  EXPECT_EQ(env.Take("Root.HitTest"), (Log{"Root.HitTest 2 2"}));
  EXPECT_TRUE(env.frame->IsMaximized());
  env.frame->Restore();
  EXPECT_FALSE(env.frame->IsMaximized());
}

// VENDOR_VADU has a minimum width. A 300-wide drag on the right edge grows to 944 with the left
// edge held. The height follows the screen aspect: 944 × 9 / 16 = 531.
TEST_F(MainFrameTest, SizingSnapsToTheVendorMinimumAndTheScreenAspect) {
  env.options.vendorId = VENDOR_VADU;
  ASSERT_TRUE(env.Start());
  RECT r{100, 100, 400, 300};
  EXPECT_EQ(Send(plat::WM_SIZING, plat::WMSZ_RIGHT, reinterpret_cast<LPARAM>(&r)), 1);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right - r.left, 944);
  // 944 at 16:9.
  EXPECT_NEAR(r.bottom - r.top, 531, 1);
}

// With no caption or playback bar, Return reaches the page unchanged: key 13, repeat 1, scan code
// 0.
TEST_F(MainFrameTest, KeysRedrawNothingWithoutBarsAndReachThePage) {
  ASSERT_TRUE(env.Start());
  env.log.clear();
  Send(plat::WM_KEYDOWN, plat::VK_RETURN, 1);
  EXPECT_EQ(env.Take("Root."), (Log{"Root.OnKeyDown 13 1 0"}));
}

// ---- press repeat ----

TEST_F(MainFrameTest, AClickHeldStillRepeatsEvery300MsAfterOneSecond) {
  // The clock is manual, so repeats happen only inside Advance. A press at t=0 waits 1000 ms, then
  // repeats every 300 ms, at 1300, 1600 and 1900. Each repeat is a release followed by a new press
  // at the same point.
  ASSERT_TRUE(env.Start());
  const POINT at = env.Screen({300, 200});
  plat::InjectMouseMove(at.x, at.y);
  Pump();
  env.log.clear();
  plat::InjectMouseButton(0, true, at.x, at.y);
  Pump();
  EXPECT_EQ(env.Take("Root.OnButton"), (Log{"Root.OnButtonDown 300 200"}));
  EXPECT_EQ(env.Take("Root.OnMouseDown"), (Log{"Root.OnMouseDown 300 200"}));

  env.Advance(999);
  env.Advance(1);  // the delay runs out: the first repeat is due 300 ms later
  env.Advance(299);
  // At 1299 ms nothing has fired yet; the first repeat lands at exactly 1300.
  EXPECT_TRUE(env.Take("Root.OnButton").empty());
  env.Advance(1);
  EXPECT_EQ(env.Take("Root.OnButton"), (Log{"Root.OnButtonUp 300 200", "Root.OnButtonDown 300 200"}));
  env.Advance(300);
  EXPECT_EQ(env.Take("Root.OnButton"), (Log{"Root.OnButtonUp 300 200", "Root.OnButtonDown 300 200"}));

  // A page that refuses the release stops that repeat, not the next.
  env.Page("Root").buttonUpResult = 0;
  // At 1900 ms the page answers 0 to the release, so that repeat ends after OnButtonUp without a
  // new OnButtonDown. The flag is set back afterwards so the real release below is handled
  // normally.
  env.Advance(300);
  EXPECT_EQ(env.Take("Root.OnButton"), (Log{"Root.OnButtonUp 300 200"}));
  env.Page("Root").buttonUpResult = 1;

  // The real release gives a last OnButtonUp and stops the repeat, so 1500 ms more bring nothing.
  plat::InjectMouseButton(0, false, at.x, at.y);
  Pump();
  EXPECT_EQ(env.Take("Root.OnButton"), (Log{"Root.OnButtonUp 300 200"}));
  env.Advance(1500);
  EXPECT_TRUE(env.Take("Root.OnButton").empty());
  // Repeats are no new presses.
  EXPECT_TRUE(env.Take("Root.OnMouseDown").empty());
}

// Two cases give no repeat. With VENDOR_NONE the cursor moves 5 pixels right after the press; with
// VENDOR_DEZAD the press stays still. Either way 2000 ms pass with no OnButton entry. Each vendor
// gets its own FrameEnvironment, so the option is set before that frame starts.
TEST(MainFramePressRepeat, MovingBeforeTheFirstSecondOrVendor2MeansNoRepeat) {
  for (int vendor : {VENDOR_NONE, VENDOR_DEZAD}) {
    SCOPED_TRACE(vendor);
    FrameEnvironment local;
    ASSERT_TRUE(local.started);
    local.options.vendorId = vendor;
    ASSERT_TRUE(local.Start());
    const POINT at = local.Screen({300, 200});
    plat::InjectMouseMove(at.x, at.y);
    Pump();
    plat::InjectMouseButton(0, true, at.x, at.y);
    Pump();
    if (vendor == VENDOR_NONE) {
      plat::InjectMouseMove(at.x + 5, at.y);
      Pump();
    }
    local.log.clear();
    local.Advance(1000);
    local.Advance(1000);
    EXPECT_TRUE(local.Take("Root.OnButton").empty());
    // The button is released before the environment is destroyed, so no press is held into the
    // next iteration.
    plat::InjectMouseButton(0, false, at.x, at.y);
    Pump();
  }
}

// ---- caption bar ----

TEST_F(MainFrameTest, CaptionBarSlidesInAndOutInTenthsOnTheFrameTimers) {
  // Position runs from 1, with the bar's top at -height above the frame, to 0, fully in. An
  // animated show starts at 1 and each 50 ms tick takes off a tenth, so after tick t the top is at
  // -height × (10 - t) / 10, truncated to an int.
  ASSERT_TRUE(env.Start());
  ASSERT_EQ(env.frame->SetCaptionBarVisible(1, 1), 1);
  CCaptionBar* bar = env.frame->CaptionBar();
  ASSERT_NE(bar, nullptr);
  const int height = bar->Height();
  ASSERT_GT(height, 0);
  EXPECT_TRUE(plat::IsWindowVisible(bar->Window()));
  EXPECT_FLOAT_EQ(bar->Position(), 1.0f);
  // A second animated show while sliding in changes nothing.
  EXPECT_EQ(env.frame->SetCaptionBarVisible(1, 1), 1);

  for (int tick = 1; tick <= 10; ++tick) {
    env.Advance(50);
    const float expected = static_cast<float>(10 - tick) / 10.0f;
    EXPECT_FLOAT_EQ(bar->Position(), expected) << tick;
    EXPECT_EQ(WindowRectInFrame(bar->Window()).top, -static_cast<int>(static_cast<float>(height) * expected)) << tick;
  }
  // After ten ticks the bar rests at 0 and further time changes nothing. It spans the full
  // 800-pixel client width.
  env.Advance(500);
  EXPECT_FLOAT_EQ(bar->Position(), 0.0f);
  EXPECT_EQ(WindowRectInFrame(bar->Window()).right, 800);

  // Away from the bar, an animated hide slides it out in 100 ms steps.
  plat::InjectMouseMove(env.Screen({400, 400}).x, env.Screen({400, 400}).y);
  Pump();
  // The cursor was moved off the bar first, because an animated hide under the cursor is refused.
  // Hiding steps every 100 ms: 0.1 after 100 ms, still 0.1 at 150 ms, and 1.0 after ten steps,
  // with the top at -height.
  ASSERT_EQ(env.frame->SetCaptionBarVisible(0, 1), 1);
  env.Advance(100);
  EXPECT_FLOAT_EQ(bar->Position(), 0.1f);
  env.Advance(50);
  EXPECT_FLOAT_EQ(bar->Position(), 0.1f);
  for (int tick = 2; tick <= 10; ++tick) env.Advance(100);
  EXPECT_FLOAT_EQ(bar->Position(), 1.0f);
  EXPECT_EQ(WindowRectInFrame(bar->Window()).top, -height);
}

// SetCaptionBarVisible still answers 1 when the animated hide is refused, but the bar stays at 0
// through 2000 ms.
TEST_F(MainFrameTest, AnimatedHideIsRefusedUnderTheCursorAndPlainHideIsNot) {
  ASSERT_TRUE(env.Start());
  ASSERT_EQ(env.frame->SetCaptionBarVisible(1, 0), 1);
  CCaptionBar* bar = env.frame->CaptionBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->Position(), 0.0f);
  EXPECT_TRUE(env.frame->IsCaptionBarShown());

  const POINT over = env.Screen({400, bar->Height() / 2});
  plat::InjectMouseMove(over.x, over.y);
  Pump();
  ASSERT_TRUE(env.frame->IsCursorOverCaptionBar());
  EXPECT_EQ(env.frame->SetCaptionBarVisible(0, 1), 1);
  env.Advance(2000);
  EXPECT_FLOAT_EQ(bar->Position(), 0.0f);

  // Over the playback bar's region it is refused too.
  ASSERT_EQ(env.frame->ShowPlaybackBar("FloatingBar\\PlaybackBar\\MoviePlaybackBar"), 1);
  ASSERT_EQ(env.frame->SetPlaybackBarVisible(1, 0), 1);
  CPlaybackBar* playback = env.frame->PlaybackBar();
  ASSERT_NE(playback, nullptr);
  RECT pr{};
  plat::GetWindowRect(playback->Window(), &pr);
  bool refused = false;
  // Only points the frame reports as over the playback bar count, so the row through the bar's
  // middle is scanned in 8-pixel steps until one is found.
  for (int x = pr.left + 2; x < pr.right && !refused; x += 8) {
    plat::InjectMouseMove(x, (pr.top + pr.bottom) / 2);
    Pump();
    if (!env.frame->IsCursorOverPlaybackBar()) continue;
    EXPECT_EQ(env.frame->SetCaptionBarVisible(0, 1), 1);
    env.Advance(2000);
    EXPECT_FLOAT_EQ(bar->Position(), 0.0f);
    refused = true;
  }
  EXPECT_TRUE(refused) << "no point of the playback bar's region was found";

  // Without animation it goes at once, wherever the cursor is.
  EXPECT_EQ(env.frame->SetCaptionBarVisible(0, 0), 1);
  EXPECT_FLOAT_EQ(bar->Position(), 1.0f);
  EXPECT_FALSE(env.frame->IsCaptionBarShown());
}

// SetPlaybackBarVisible answers 0 until ShowPlaybackBar has made a bar. After that, ten 50 ms
// frame ticks slide the bar fully in. Changing the path keeps the same bar object.
TEST_F(MainFrameTest, PlaybackBarSlideTimersGoToTheBar) {
  ASSERT_TRUE(env.Start());
  EXPECT_EQ(env.frame->SetPlaybackBarVisible(1, 1), 0);  // no bar yet
  ASSERT_EQ(env.frame->ShowPlaybackBar("FloatingBar\\PlaybackBar\\MusicPlaybackBar"), 1);
  ASSERT_EQ(env.frame->SetPlaybackBarVisible(1, 1), 1);
  CPlaybackBar* bar = env.frame->PlaybackBar();
  for (int tick = 0; tick < 10; ++tick) env.Advance(50);
  EXPECT_FLOAT_EQ(bar->Position(), 0.0f);
  EXPECT_TRUE(env.frame->HasPlaybackBar());
  EXPECT_EQ(env.frame->SetPlaybackBarPath("FloatingBar\\PlaybackBar\\MoviePlaybackBar"), 1);
  EXPECT_EQ(bar->CurrentPath(), "FloatingBar\\PlaybackBar\\MoviePlaybackBar");
  EXPECT_EQ(env.frame->PlaybackBar(), bar);
}

// With VENDOR_RORIDO every bar service answers 0 and no bar object is made, not even by
// ShowCaptionBar or ShowPlaybackBar.
TEST_F(MainFrameTest, Vendor4NeverCreatesABarAndEveryBarServiceAnswers0) {
  env.options.vendorId = VENDOR_RORIDO;
  ASSERT_TRUE(env.Start());
  CMainFrame& f = *env.frame;
  EXPECT_EQ(f.ShowCaptionBar(), 0);
  EXPECT_EQ(f.SetCaptionBarVisible(1, 0), 0);
  EXPECT_EQ(f.SetCaptionBarVisible(1, 1), 0);
  EXPECT_EQ(f.NotifyCaptionBar(1), 0);
  EXPECT_EQ(f.ShowPlaybackBar("FloatingBar\\PlaybackBar\\MoviePlaybackBar"), 0);
  EXPECT_EQ(f.SetPlaybackBarPath("FloatingBar\\PlaybackBar\\MoviePlaybackBar"), 0);
  EXPECT_EQ(f.SetPlaybackBarVisible(1, 0), 0);
  EXPECT_EQ(f.NotifyPlaybackBar(1), 0);
  EXPECT_EQ(f.SetBarsTopmost(1), 0);
  EXPECT_EQ(f.HideCaptionBar(), 0);
  EXPECT_EQ(f.HidePlaybackBar(), 0);
  EXPECT_EQ(f.CaptionBar(), nullptr);
  EXPECT_EQ(f.PlaybackBar(), nullptr);
  EXPECT_FALSE(f.HasPlaybackBar());
}

// NotifyCaptionBar answers 0 before a caption bar exists. SetBarsTopmost needs both bars and
// answers 0 while only the caption bar exists. After the resize to 600x380 the caption bar keeps
// its 0.5 position, with its top at -height × 0.5. The playback bar sits on the bottom edge, and
// both bars are 600 wide.
TEST_F(MainFrameTest, BarsKeepTheirPositionAcrossAResizeAndTopmostNeedsBothBars) {
  ASSERT_TRUE(env.Start());
  EXPECT_EQ(env.frame->NotifyCaptionBar(0), 0);
  ASSERT_EQ(env.frame->ShowCaptionBar(), 1);
  EXPECT_EQ(env.frame->SetBarsTopmost(1), 0);  // no playback bar
  ASSERT_EQ(env.frame->ShowPlaybackBar("FloatingBar\\PlaybackBar\\MoviePlaybackBar"), 1);
  EXPECT_EQ(env.frame->SetBarsTopmost(1), 1);
  env.frame->SetCaptionBarPosition(0.5f);
  env.frame->SetPlaybackBarVisible(1, 0);
  plat::SetWindowPos(env.Window(), nullptr, 0, 0, 600, 380, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
  Pump();
  CCaptionBar* caption = env.frame->CaptionBar();
  const RECT c = WindowRectInFrame(caption->Window());
  EXPECT_EQ(c.right - c.left, 600);
  EXPECT_EQ(c.top, -static_cast<int>(static_cast<float>(caption->Height()) * 0.5f));
  const RECT p = WindowRectInFrame(env.frame->PlaybackBar()->Window());
  EXPECT_EQ(p.bottom, 380);
  EXPECT_EQ(p.right - p.left, 600);
}

// ---- OSD ----

TEST_F(MainFrameTest, OsdIsPlacedWithinTheDisplayRectOrTheClientRectWhenEmpty) {
  // The expected OSD place comes from COsdWnd::PlaceWithin, given an area, a top offset and the
  // measured text size. A display rectangle set on the frame is that area, and an empty RECT{}
  // falls back to the 800x500 client rectangle.
  ASSERT_TRUE(env.Start());
  COsdWnd* osd = env.frame->Osd();
  ASSERT_NE(osd, nullptr);
  const RECT display{100, 50, 700, 450};
  env.frame->SetDisplayRect(display);
  ASSERT_EQ(env.frame->ShowOsdText("Volume 10"), 1);
  const plat::SIZE size = osd->MeasureText();
  ASSERT_GT(size.cx, 0);
  RECT expected = COsdWnd::PlaceWithin(display, 0, size.cx, size.cy);
  RECT placed = WindowRectInFrame(osd->Window());
  EXPECT_TRUE(osd->IsVisible());
  EXPECT_EQ(placed.left, expected.left);
  EXPECT_EQ(placed.top, expected.top);
  EXPECT_EQ(placed.right, expected.right);

  env.frame->SetDisplayRect(RECT{});
  ASSERT_EQ(env.frame->ShowOsdText("Volume 10"), 1);
  expected = COsdWnd::PlaceWithin(RECT{0, 0, 800, 500}, 0, size.cx, size.cy);
  placed = WindowRectInFrame(osd->Window());
  EXPECT_EQ(placed.left, expected.left);
  EXPECT_EQ(placed.top, expected.top);

  // Below the caption bar when it is taller than a fourteenth of the height,
  // and moved with the frame while shown.
  ASSERT_EQ(env.frame->ShowCaptionBar(), 1);
  // The frame grows to 1000x560 while the OSD is shown, and the OSD is placed again with the
  // caption bar's height as the top offset.
  plat::SetWindowPos(env.Window(), nullptr, 0, 0, 1000, 560, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
  Pump();
  EXPECT_TRUE(osd->IsVisible());
  expected = COsdWnd::PlaceWithin(RECT{0, 0, 1000, 560}, env.frame->CaptionBar()->Height(), size.cx, size.cy);
  placed = WindowRectInFrame(osd->Window());
  EXPECT_EQ(placed.left, expected.left);
  EXPECT_EQ(placed.top, expected.top);

  // HideOsd answers 1. ShowOsdText with an empty string answers 0 and leaves the OSD hidden.
  EXPECT_EQ(env.frame->HideOsd(), 1);
  EXPECT_FALSE(osd->IsVisible());
  EXPECT_EQ(env.frame->ShowOsdText(""), 0);
  EXPECT_FALSE(osd->IsVisible());
}

// SetOsdOption sets the background colour, and SetOsdOption2 sets the value GetOsdOption reads
// back. The string id used here is shown as its own text. Owner 0 hides the OSD and keeps later
// text hidden until owner 1 is set again. The wide-text call marks the OSD wide.
TEST_F(MainFrameTest, OsdServicesSetItsOptionsAndAClearedOwnerKeepsItHidden) {
  ASSERT_TRUE(env.Start());
  COsdWnd* osd = env.frame->Osd();
  EXPECT_EQ(env.frame->SetOsdOption(0x123456), 1);
  EXPECT_EQ(osd->BackColour(), 0x123456u);
  EXPECT_EQ(env.frame->SetOsdOption2(3500), 1);
  EXPECT_EQ(env.frame->GetOsdOption(), 3500);
  ASSERT_EQ(env.frame->ShowOsdStringId("NO SUCH KEY 42"), 1);
  EXPECT_EQ(osd->Text(), "NO SUCH KEY 42");
  EXPECT_EQ(env.frame->SetOsdOwner(0), 1);
  EXPECT_FALSE(osd->IsVisible());
  env.frame->ShowOsdText("Mute");
  EXPECT_FALSE(osd->IsVisible());
  env.frame->SetOsdOwner(1);
  ASSERT_EQ(env.frame->ShowOsdTextW(u"Mute"), 1);
  EXPECT_TRUE(osd->IsVisible());
  EXPECT_TRUE(osd->IsWide());
}

// With SetOsdOption2(2000) the OSD hides 2000 ms after the last text. Pause at 500 ms moves the
// hide to 2500, and the resize in between does not hide it. At 2400 ms the OSD is still up; at
// 2500 it hides, and the system core hears OSD_HIDE_ACTION once, never again.
TEST_F(MainFrameTest, OsdHidesOnItsOwnOnceAndAResizeIsNoHide) {
  ASSERT_TRUE(env.Start());
  env.frame->SetOsdOption2(2000);
  ASSERT_EQ(env.frame->ShowOsdText("Play"), 1);
  env.Advance(500);
  ASSERT_EQ(env.frame->ShowOsdText("Pause"), 1);  // replaces the text: no hide for the system core
  plat::SetWindowPos(env.Window(), nullptr, 0, 0, 700, 450, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
  env.Advance(1900);
  EXPECT_TRUE(env.frame->Osd()->IsVisible());
  EXPECT_EQ(env.system.Count(OSD_HIDE_ACTION), 0);
  env.Advance(100);
  EXPECT_FALSE(env.frame->Osd()->IsVisible());
  EXPECT_EQ(env.system.Count(OSD_HIDE_ACTION), 1);
  env.Advance(5000);
  EXPECT_EQ(env.system.Count(OSD_HIDE_ACTION), 1);
}

// ---- closing and the system core ----

TEST_F(MainFrameTest, CloseHidesTheFrameRunsHomeAsksToQuitAndKeepsTheWindow) {
  // WM_CLOSE keeps the window. It hides the frame, runs Home once and leaves a quit request, which
  // TakeQuit consumes.
  ASSERT_TRUE(env.Start());
  Send(plat::WM_CLOSE);
  EXPECT_TRUE(plat::IsWindow(env.Window()));
  EXPECT_FALSE(plat::IsWindowVisible(env.Window()));
  EXPECT_EQ(env.system.Count("Home"), 1);
  EXPECT_TRUE(TakeQuit());

  // The end of the session does the same; a cancelled end does nothing.
  plat::ShowWindow(env.Window(), plat::SW_SHOW);
  // WM_ENDSESSION with wParam 0 changes nothing. With 1 it acts like WM_CLOSE.
  Send(plat::WM_ENDSESSION, 0);
  EXPECT_TRUE(plat::IsWindowVisible(env.Window()));
  EXPECT_FALSE(TakeQuit());
  Send(plat::WM_ENDSESSION, 1);
  EXPECT_FALSE(plat::IsWindowVisible(env.Window()));
  EXPECT_EQ(env.system.Count("Home"), 2);
  EXPECT_TRUE(TakeQuit());

  // Closing from the caption bar's service: one quit request, not two.
  EXPECT_EQ(env.frame->QuitApplication(), 1);
  EXPECT_EQ(env.system.Count("Home"), 3);
  EXPECT_TRUE(TakeQuit());
  // The second TakeQuit finds nothing, so QuitApplication left exactly one request.
  EXPECT_FALSE(TakeQuit());
  EXPECT_TRUE(plat::IsWindow(env.Window()));

  // WM_FRAME_QUIT leaves a quit request as well.
  Send(WM_FRAME_QUIT);
  EXPECT_TRUE(TakeQuit());
}

TEST_F(MainFrameTest, OnlyTheFourSystemNoticesGoToTheSystemCore) {
  ASSERT_TRUE(env.Start());
  env.system.systemMessages.clear();
  const UINT others[] = {plat::WM_KEYDOWN, plat::WM_TIMER, plat::WM_MOUSEMOVE, plat::WM_USER + 5, plat::WM_ACTIVATEAPP};
  for (UINT msg : others) Send(msg, 999, 0);
  const UINT notices[] = {plat::WM_DISPLAYCHANGE, plat::WM_POWERBROADCAST, plat::WM_DEVICECHANGE,
                          plat::WM_WTSSESSION_CHANGE};
  // The five other messages are not forwarded. Each of the four notices goes to the core with the
  // frame's handle and both parameters, and with the core's default answer the message returns 0.
  for (UINT msg : notices) EXPECT_EQ(Send(msg, 7, 8), 0);
  ASSERT_EQ(env.system.systemMessages.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(env.system.systemMessages[i].window, env.Window());
    EXPECT_EQ(env.system.systemMessages[i].msg, notices[i]);
    EXPECT_EQ(env.system.systemMessages[i].wParam, 7u);
    EXPECT_EQ(env.system.systemMessages[i].lParam, 8);
  }
  // An answer other than "not handled" is the message's result.
  env.system.systemMessageResult = 0x1234;
  EXPECT_EQ(Send(plat::WM_POWERBROADCAST, 4, 0), 0x1234);

  // With no system core bound, a notice is answered 0 and recorded nowhere.
  env.frame->BindSystem(nullptr);
  env.system.systemMessages.clear();
  EXPECT_EQ(Send(plat::WM_DEVICECHANGE, 1, 0), 0);
  EXPECT_TRUE(env.system.systemMessages.empty());
}

TEST_F(MainFrameTest, ApplicationCommandsAndTheRemoteWindowReachTheHotKeys) {
  ASSERT_TRUE(env.Start());
  // The command is taken from the high word of lParam without its top four bits, so 0x800E gives
  // 0x00E. The frame answers 1 when the hot-key handler succeeds and 0 when it returns E_FAIL.
  EXPECT_EQ(Send(plat::WM_APPCOMMAND, 0, plat::MAKELPARAM(0, 0x800E)), 1);
  ASSERT_EQ(env.system.hotkeys, (std::vector<std::intptr_t>{0x00E}));
  EXPECT_EQ(env.system.hotkeyWindow, reinterpret_cast<std::intptr_t>(env.Window()));
  env.system.hotkeyResult = plat::E_FAIL;
  EXPECT_EQ(Send(plat::WM_APPCOMMAND, 0, plat::MAKELPARAM(0, 8)), 0);
  env.system.hotkeyResult = plat::S_OK;

  env.system.hotkeys.clear();
  // The three remote notices give just two hot keys, 10 and 9, in that order.
  EXPECT_EQ(Send(WM_REMOTE_KEY_NOTICE, 5, 1), 1);
  EXPECT_EQ(Send(WM_REMOTE_KEY_NOTICE, 6, 1), 1);
  Send(WM_REMOTE_KEY_NOTICE, 6, 0);
  EXPECT_EQ(env.system.hotkeys, (std::vector<std::intptr_t>{10, 9}));

  // "Home" only away from the home screen; an iconic frame comes back.
  Send(WM_REMOTE_KEY_NOTICE, 3, 0);
  // Notice 3 runs nothing on the home screen. With a module active and the frame minimised, it
  // runs Home once and brings the frame back from the icon.
  EXPECT_EQ(env.system.Count("Home"), 0);
  env.system.config.m_nActiveModule = MODULE_MOVIE;
  env.frame->MinimizeFrame();
  ASSERT_TRUE(plat::IsIconic(env.Window()));
  Send(WM_REMOTE_KEY_NOTICE, 3, 0);
  EXPECT_EQ(env.system.Count("Home"), 1);
  EXPECT_FALSE(plat::IsIconic(env.Window()));
}

// WM_FRAME_EDIT_KEY reaches only a module page, so the home page hears nothing. On the radio page
// it becomes OnRenameEditKey, and the navigate message becomes OnListEntryHook.
TEST_F(MainFrameTest, EditBoxKeysGoToTheActiveModulePageOnly) {
  ASSERT_TRUE(env.Start());
  env.log.clear();
  Send(WM_FRAME_EDIT_KEY, reinterpret_cast<WPARAM>(env.Window()), 13);
  EXPECT_TRUE(env.Take().empty());  // the home page is no module page
  env.frame->SetActivePage(&env.Page("Radio"));
  env.log.clear();
  Send(WM_FRAME_EDIT_KEY, reinterpret_cast<WPARAM>(env.Window()), 13);
  Send(WM_FRAME_EDIT_NAVIGATE_KEY, 0, plat::VK_UP);
  EXPECT_EQ(env.Take(), (Log{"Radio.OnRenameEditKey 1 13", "Radio.OnListEntryHook"}));
}

// HideCursor hides the cursor and leaves no cursor shape. The next mouse move shows it again, with
// shape 32512.
TEST_F(MainFrameTest, HiddenCursorComesBackWhenTheMouseMoves) {
  ASSERT_TRUE(env.Start());
  EXPECT_EQ(env.frame->HideCursor(), 1);
  EXPECT_FALSE(plat::IsCursorShown());
  EXPECT_EQ(plat::GetCursor(), nullptr);
  const POINT at = env.Screen({250, 250});
  plat::InjectMouseMove(at.x, at.y);
  Pump();
  EXPECT_TRUE(plat::IsCursorShown());
  EXPECT_EQ(plat::CursorShapeId(plat::GetCursor()), 32512);
}

// Maximising clears WS_DLGFRAME and WS_THICKFRAME from the style, and SC_RESTORE sets both again.
TEST_F(MainFrameTest, MaximizeDropsTheFrameBordersAndRestoreGivesThemBack) {
  ASSERT_TRUE(env.Start());
  const auto frameBits = static_cast<plat::LONG_PTR>(plat::WS_DLGFRAME | plat::WS_THICKFRAME);
  env.frame->Maximize();
  EXPECT_TRUE(plat::IsZoomed(env.Window()));
  EXPECT_EQ(plat::GetWindowLongPtr(env.Window(), plat::GWL_STYLE) & frameBits, 0);
  Send(plat::WM_SYSCOMMAND, plat::SC_RESTORE);
  EXPECT_FALSE(plat::IsZoomed(env.Window()));
  EXPECT_EQ(plat::GetWindowLongPtr(env.Window(), plat::GWL_STYLE) & frameBits, frameBits);
}

// HideBarsOnKey takes both shown bars down without a slide: both positions go straight to 1.
TEST_F(MainFrameTest, AKeyDuringTheBarHideTimeTakesTheShownBarsDownAtOnce) {
  ASSERT_TRUE(env.Start());
  ASSERT_EQ(env.frame->SetCaptionBarVisible(1, 0), 1);
  ASSERT_EQ(env.frame->ShowPlaybackBar("FloatingBar\\PlaybackBar\\MoviePlaybackBar"), 1);
  ASSERT_EQ(env.frame->SetPlaybackBarVisible(1, 0), 1);
  env.frame->HideBarsOnKey();
  EXPECT_FALSE(env.frame->IsCaptionBarShown());
  EXPECT_FALSE(env.frame->IsPlaybackBarShown());
  EXPECT_FLOAT_EQ(env.frame->CaptionBar()->Position(), 1.0f);
  EXPECT_FLOAT_EQ(env.frame->PlaybackBar()->Position(), 1.0f);
}

// A function-local static, so RemoteProc, a plain function with no captures, can still record
// messages.
std::vector<SystemMessage>& RemoteLog() {
  static std::vector<SystemMessage> log;
  return log;
}

// Logs messages at or above WM_USER that reach the window registered below under
// REMOTE_KEY_WINDOW_CLASS.
plat::LRESULT RemoteProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg >= plat::WM_USER) RemoteLog().push_back({h, msg, w, l});
  return plat::DefWindowProc(h, msg, w, l);
}

// PostRemoteMode answers 0 until a window with REMOTE_KEY_WINDOW_CLASS and REMOTE_KEY_WINDOW_TITLE
// exists, and again once the vendor is switched to VENDOR_NONE after Start. The two posts arrive
// only after Pump: modes 1 and 0 carry wParam 8 and 9.
TEST_F(MainFrameTest, RemoteModeIsPostedToTheRemoteWindowForVendor1Only) {
  env.options.vendorId = VENDOR_VADU;
  ASSERT_TRUE(env.Start());
  EXPECT_EQ(env.frame->PostRemoteMode(1), 0);  // no remote window
  plat::WNDCLASS wc;
  wc.lpfnWndProc = &RemoteProc;
  wc.lpszClassName = REMOTE_KEY_WINDOW_CLASS;
  plat::RegisterClass(&wc);
  HWND remote = plat::CreateWindowEx(0, REMOTE_KEY_WINDOW_CLASS, REMOTE_KEY_WINDOW_TITLE, plat::WS_POPUP, 0, 0, 1, 1,
                                     nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(remote, nullptr);
  RemoteLog().clear();
  EXPECT_EQ(env.frame->PostRemoteMode(1), 1);
  EXPECT_EQ(env.frame->PostRemoteMode(0), 1);
  env.options.vendorId = VENDOR_NONE;
  EXPECT_EQ(env.frame->PostRemoteMode(1), 0);
  Pump();
  ASSERT_EQ(RemoteLog().size(), 2u);
  EXPECT_EQ(RemoteLog()[0].msg, WM_REMOTE_KEY_MODE);
  EXPECT_EQ(RemoteLog()[0].wParam, 8u);
  EXPECT_EQ(RemoteLog()[1].wParam, 9u);
  plat::DestroyWindow(remote);
}

// The drawer gets the photo item messages only while the photo page is active. The one sent under
// the root page is dropped.
TEST_F(MainFrameTest, PhotoItemMessagesReachTheDrawerOnlyWhileThePhotoPageIsActive) {
  ASSERT_TRUE(env.Start());
  std::vector<SystemMessage> drawn;
  env.frame->SetPhotoItemDrawer([&](UINT msg, WPARAM w, LPARAM l) { drawn.push_back({nullptr, msg, w, l}); });
  Send(WM_PHOTO_DRAW_ARCHIVE_ITEM, 1, 2);
  EXPECT_TRUE(drawn.empty());
  env.frame->SetActivePage(&env.Page("Photo"));
  Send(WM_PHOTO_DRAW_ARCHIVE_ITEM, 1, 2);
  Send(WM_PHOTO_DRAW_HIGHLIGHT_ITEM, 3, 4);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].msg, WM_PHOTO_DRAW_HIGHLIGHT_ITEM);
  EXPECT_EQ(drawn[1].lParam, 4);
}

// Each power service goes to the power control in call order, with its argument. The frame returns
// what the control returns, 7 for every call here.
TEST_F(MainFrameTest, PowerServicesReachThePowerControl) {
  ASSERT_TRUE(env.Start());
  CMainFrame& f = *env.frame;
  EXPECT_EQ(f.SuspendPowerSaving(), 7);
  EXPECT_EQ(f.RestorePowerSaving(), 7);
  EXPECT_EQ(f.KeepDisplayOn(0), 7);
  EXPECT_EQ(f.EnableScreenSaver(1), 7);
  EXPECT_EQ(f.EnableMonitorPowerOff(0), 7);
  EXPECT_EQ(env.power.calls, (Log{"SuspendPowerSaving", "RestorePowerSaving", "KeepDisplayOn 0", "EnableScreenSaver 1",
                                  "EnableMonitorPowerOff 0"}));
}

// Host queries are answered from the bound system core and the options. ExecuteAction passes its
// name and arguments through. After BindSystem(nullptr) the config is null, actions answer 0 and
// GetDriveInfo fails with E_FAIL.
TEST_F(MainFrameTest, HostServicesGoThroughTheSystemCore) {
  env.options.vendorId = VENDOR_RUVE;
  env.options.generalFeatures = 0x103;
  ASSERT_TRUE(env.Start());
  CMainFrame& f = *env.frame;
  EXPECT_EQ(f.GetConfig(), &env.system.config);
  EXPECT_EQ(f.ExecuteAction("Music Entry", 2, 3), 1);
  ASSERT_EQ(env.system.executed.back().name, "Music Entry");
  EXPECT_EQ(env.system.executed.back().a, 2);
  EXPECT_EQ(f.GetVendorId(), VENDOR_RUVE);
  EXPECT_EQ(f.GetAppFlags(), 0x103);
  EXPECT_EQ(f.MainFrame(), env.Window());
  f.BindSystem(nullptr);
  EXPECT_EQ(f.GetConfig(), nullptr);
  EXPECT_EQ(f.ExecuteAction("Home", 0, 0), 0);
  int kind = 0;
  EXPECT_EQ(f.GetDriveInfo(3, &kind), plat::E_FAIL);
}

TEST_F(MainFrameTest, HelpOpensTheRegisteredFileBesideTheProgram) {
  // TempRegistry is made before Start and lives for the whole test. With no HelpFile value,
  // OpenHelp answers 0, launches nothing and shows the NOHELPINSTALLED text.
  marivel_test::TempRegistry registry;
  ASSERT_TRUE(env.Start());
  std::vector<std::string> opened;
  env.frame->SetHelpLauncher([&](const std::string& path) {
    opened.push_back(path);
    return true;
  });
  // Nothing registered: the screen says that no help is installed.
  EXPECT_EQ(env.frame->OpenHelp(), 0);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(OsdText(), UIText("NOHELPINSTALLED"));

  plat::HKEY key = nullptr;
  ASSERT_EQ(plat::RegCreateKeyExA(plat::HKEY_LOCAL_MACHINE, "SoftWare\\Kestrovia\\Marivel", 0, nullptr, 0,
                                  plat::KEY_ALL_ACCESS, nullptr, &key, nullptr),
            plat::ERROR_SUCCESS);
  const std::string file = "Help\\Guide.html";
  // The value is written with its terminating zero, size + 1 bytes, as REG_SZ data is stored.
  plat::RegSetValueExA(key, "HelpFile", 0, plat::REG_SZ, reinterpret_cast<const plat::BYTE*>(file.c_str()),
                       static_cast<plat::DWORD>(file.size() + 1));
  plat::RegCloseKey(key);
  EXPECT_EQ(env.frame->OpenHelp(), 1);
  ASSERT_EQ(opened.size(), 1u);
  // The relative path is joined to the program folder, with its backslash turned into a forward
  // slash.
  EXPECT_EQ(opened[0], ExecutableFolder().string() + "/Help/Guide.html");

  // A help file that will not open says so too.
  env.frame->SetHelpLauncher([](const std::string&) { return false; });
  // When the launcher reports failure, OpenHelp answers 0 and the OSD shows the HELPNOTOPENED
  // text.
  EXPECT_EQ(env.frame->OpenHelp(), 0);
  EXPECT_EQ(OsdText(), UIText("HELPNOTOPENED"));
}

}  // namespace
}  // namespace frametest
