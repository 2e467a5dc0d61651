// The playback bar window on the headless display with a manual clock: its
// slide ticks and the refused slide out under the cursor, the press repeat at
// fixed times, the volume buttons' partial repaint and the tooltip text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corebridge/core/config.h"
#include "corebridge/core/radio_config.h"
#include "lounge/shell/app_services.h"
#include "lounge/shell/playback_bar.h"
#include "platform/sys/clock.h"
#include "platform/win/controls/controls.h"
#include "tests/corebridge/core/sections_test_support.h"
#include "tests/lounge/skin/skin_page_fixture.h"

namespace {

using namespace skinpage;

// The bar is 60 pixels tall on a 400 by 300 screen, so fully shown its top is 300 - 60 = 240 and
// fully hidden its top is 300, just below the frame.
constexpr int kScreenW = 400, kScreenH = 300, kBarH = 60;
// Element numbers painted into each button strip; ElementOf on a screen pixel reads them back, so
// a test can tell which bitmap was drawn at a point.
constexpr int kPlay = 1, kMute = 2, kUnmute = 3, kUp = 4;
// Colour of the solid background bitmap; Ink counts every pixel that differs from it as drawn
// content.
constexpr std::uint32_t kBarBackground = 0xFF303030u;

// FrameProc is a plain window procedure with no fixture instance, so it reaches the bar through
// this static; SetUp sets it after Create and TearDown clears it before the bar is destroyed, so a
// late timer never reaches a freed bar.
CPlaybackBar*& BarUnderTest() {
  static CPlaybackBar* bar = nullptr;
  return bar;
}

// Client points of every left press the frame itself received, used to prove that a tooltip click
// falls through to the frame.
std::vector<POINT>& FrameClicks() {
  static std::vector<POINT> clicks;
  return clicks;
}

// The frame's part: its slide timers go to the bar; it notes its clicks.
plat::LRESULT FrameProc(HWND h, plat::UINT msg, plat::WPARAM w, plat::LPARAM l) {
  // The low and high words of lParam are cast through short so that negative coordinates keep
  // their sign.
  if (msg == plat::WM_LBUTTONDOWN)
    FrameClicks().push_back(POINT{static_cast<short>(l & 0xFFFF), static_cast<short>((l >> 16) & 0xFFFF)});
  // Only a timer that OnSlideTimer claims is swallowed; any other id, or any timer while no bar
  // exists, goes to default handling.
  if (msg == plat::WM_TIMER && BarUnderTest() && BarUnderTest()->OnSlideTimer(static_cast<plat::UINT_PTR>(w)))
    return 0;
  return plat::DefWindowProc(h, msg, w, l);
}

// Each button is 30 by 20 at y = 10 within the bar, so left 10 covers x 10 to 40 and, once the bar
// is shown, screen y 250 to 270.
std::string Button(const std::string& action, const std::string& image, int left) {
  return "<action value=\"" + action + "\">" + Img(image) + Pos(left, 10, 30, 20) + "</action>";
}

// Installs the manual clock before the display starts.
struct ClockInstaller {
  // The clock is the fixture's first member, so it is installed before PageEnvironment starts the
  // display and removed only after the display is destroyed.
  ClockInstaller() : clock(std::make_shared<plat::ManualClock>()) { plat::SetClock(clock); }
  ~ClockInstaller() { plat::SetClock(nullptr); }
  std::shared_ptr<plat::ManualClock> clock;
};

class PlaybackBarTest : public ::testing::Test {
 protected:
  PlaybackBarTest() : env(plat::SIZE{kScreenW, kScreenH}) {}

  void SetUp() override {
    ASSERT_TRUE(env.started);
    const std::string folder = "Layout/XML/FloatingBar/PlaybackBar/Music/";
    WriteSolid(env.skin, folder + "bg.bmp", kBarBackground, kScreenW, kBarH);
    WriteStrip(env.skin, folder + "play.bmp", kPlay);
    WriteStrip(env.skin, folder + "mute.bmp", kMute);
    WriteStrip(env.skin, folder + "unmute.bmp", kUnmute);
    WriteStrip(env.skin, folder + "up.bmp", kUp);
    // Vol Mute and Vol Unmute share left 50, so one screen spot shows whichever of the two the
    // mute state selects; the two texts sit at x 150 and 260 for the frequency and time tests.
    WriteLayout(env.skin, "FloatingBar\\PlaybackBar\\Music", kScreenW, kBarH,
                Button("Music Play", "play.bmp", 10) + Button("Vol Mute", "mute.bmp", 50) +
                    Button("Vol Unmute", "unmute.bmp", 50) + Button("Vol Up", "up.bmp", 90) +
                    "<text value=\"Radio Frequency Text\">" + Pos(150, 10, 100, 30) + "</text>" +
                    "<text value=\"Movie Time\">" + Pos(260, 10, 130, 30) + "</text>");
    // Only Music Play gets a string-table entry, so Vol Up has no tooltip text.
    env.strings.texts["Music Play"] = "Play music";

    plat::WNDCLASS wc;
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = "PlaybackBarTestFrame";
    plat::RegisterClass(&wc);
    // The frame is a visible popup at the origin covering the whole screen, so its client
    // coordinates equal screen coordinates.
    frame = plat::CreateWindowEx(0, "PlaybackBarTestFrame", "", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0, kScreenW,
                                 kScreenH, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(frame);
    bar = CPlaybackBar::Create(frame, &host, "FloatingBar\\PlaybackBar\\Music", 0);
    ASSERT_TRUE(bar);
    BarUnderTest() = bar.get();
    // Parking the cursor in the top right corner keeps it off the bar, so no hover or tooltip is
    // active when a test starts.
    plat::InjectMouseMove(kScreenW - 5, 5);  // away from the bar
    env.Settle();
  }
  void TearDown() override {
    // Releasing the button clears any press a test left held, so no repeat timer outlives the
    // test.
    plat::InjectMouseButton(0, false, kScreenW - 5, 5);
    BarUnderTest() = nullptr;
    bar.reset();
    if (plat::IsWindow(frame)) plat::DestroyWindow(frame);
    env.Settle();
  }

  // Settle after the clock moves, so every timer that fell due is delivered before the test reads
  // state.
  void Advance(std::uint64_t ms) {
    clock.clock->advance(ms);
    env.Settle();
  }
  // Time passing in 10 ms steps, so every timer falls due at its own time.
  void Elapse(std::uint64_t ms) {
    // A duration that is not a multiple of 10 is rounded up to the next full step.
    for (std::uint64_t t = 0; t < ms; t += 10) Advance(10);
  }
  int BarTop() const {
    RECT r{};
    plat::GetWindowRect(bar->Window(), &r);
    return r.top;
  }
  // Pixels of the screen rectangle that are not the bar's background.
  int Ink(int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += env.Screen(x, y) != kBarBackground;
    return n;
  }
  // Maps a slide fraction to the bar's top: 0 gives 240 (shown), 1 gives 300 (hidden), and 0.5
  // gives 300 + 30 - 60 = 270.
  static int TopAt(float fraction) { return kScreenH + static_cast<int>(kBarH * fraction) - kBarH; }

  ClockInstaller clock;
  sections_test::TempEnvironment sections;
  PageEnvironment env;
  RecordingHost host;
  HWND frame = nullptr;
  std::unique_ptr<CPlaybackBar> bar;
};

TEST_F(PlaybackBarTest, CreatedHiddenBelowTheFrame) {
  EXPECT_FALSE(plat::IsWindowVisible(bar->Window()));
  EXPECT_EQ(bar->Position(), 1.0f);
  EXPECT_EQ(BarTop(), kScreenH);
  EXPECT_EQ(plat::GetParent(bar->Window()), frame);
}

TEST_F(PlaybackBarTest, ANewLayoutStartsBelowTheFrameAndShowsAgain) {
  // A second argument of 0 shows the bar at once, with no slide ticks.
  bar->SetVisible(1, 0, false);
  ASSERT_EQ(BarTop(), kScreenH - kBarH);
  // Reloading a layout resets the bar to hidden below the frame, even though it was shown before.
  ASSERT_EQ(bar->LoadLayout("FloatingBar\\PlaybackBar\\Music"), 1);
  EXPECT_FALSE(plat::IsWindowVisible(bar->Window()));
  EXPECT_EQ(bar->Position(), 1.0f);
  bar->SetVisible(1, 0, false);
  EXPECT_TRUE(plat::IsWindowVisible(bar->Window()));
  EXPECT_EQ(BarTop(), kScreenH - kBarH);
}

TEST_F(PlaybackBarTest, SlidesInInFiftyAndOutInHundredMillisecondTicks) {
  ASSERT_EQ(bar->SetVisible(1, 1, false), 1);
  EXPECT_TRUE(plat::IsWindowVisible(bar->Window()));
  EXPECT_TRUE(bar->IsSlidingIn());
  EXPECT_EQ(bar->SetVisible(1, 1, false), 1);  // already sliding in: nothing restarts
  // The bar's tops as they change over twelve ticks of `tickMs`: each read
  // a millisecond before the tick's end and at its end.
  const auto topsOverTicks = [&](int tickMs) {
    std::vector<int> tops;
    for (int tick = 0; tick < 12; ++tick) {
      Advance(tickMs - 1);
      const int before = BarTop();
      Advance(1);
      if (BarTop() != before) tops.push_back(BarTop());
    }
    return tops;
  };
  // Sliding in takes ten steps of one tenth each, one per 50 ms tick; the twelve ticks (600 ms)
  // leave two idle ticks at the end.
  const std::vector<int> expectedIn{TopAt(0.9f), TopAt(0.8f), TopAt(0.7f), TopAt(0.6f), TopAt(0.5f),
                                    TopAt(0.4f), TopAt(0.3f), TopAt(0.2f), TopAt(0.1f), TopAt(0.0f)};
  EXPECT_EQ(topsOverTicks(50), expectedIn);
  EXPECT_EQ(bar->Position(), 0.0f);
  EXPECT_FALSE(bar->IsSlidingIn());

  // Sliding out uses 100 ms ticks and goes the other way, from fraction 0.1 up to 1.0.
  ASSERT_EQ(bar->SetVisible(0, 1, false), 1);
  const std::vector<int> expectedOut{TopAt(0.1f), TopAt(0.2f), TopAt(0.3f), TopAt(0.4f), TopAt(0.5f),
                                     TopAt(0.6f), TopAt(0.7f), TopAt(0.8f), TopAt(0.9f), TopAt(1.0f)};
  EXPECT_EQ(topsOverTicks(100), expectedOut);
  EXPECT_EQ(bar->Position(), 1.0f);
}

TEST_F(PlaybackBarTest, AnimatedHideIsRefusedUnderTheCursor) {
  bar->SetVisible(1, 0, false);
  EXPECT_EQ(bar->Position(), 0.0f);
  EXPECT_EQ(BarTop(), kScreenH - kBarH);
  EXPECT_TRUE(plat::IsWindowVisible(bar->Window()));

  // y = 290 lies inside the shown bar (240 to 300), so the bar reports that it contains the
  // cursor.
  plat::InjectMouseMove(200, kScreenH - 10);
  env.Settle();
  EXPECT_TRUE(bar->ContainsCursor());
  bar->SetVisible(0, 1, false);
  Elapse(2000);
  EXPECT_EQ(bar->Position(), 0.0f);

  // Over the caption bar (as the frame tells) it stays too.
  plat::InjectMouseMove(200, 5);
  env.Settle();
  EXPECT_FALSE(bar->ContainsCursor());
  // A third argument of true also refuses the animated hide, even though the cursor is off the
  // bar.
  bar->SetVisible(0, 1, true);
  Elapse(2000);
  EXPECT_EQ(bar->Position(), 0.0f);

  bar->SetVisible(0, 1, false);
  Elapse(2000);
  EXPECT_EQ(bar->Position(), 1.0f);

  // Without animation it goes at once, cursor or not.
  bar->SetVisible(1, 0, false);
  plat::InjectMouseMove(200, kScreenH - 10);
  env.Settle();
  // A hide with no animation ignores the cursor and puts the bar straight at top 300, invisible.
  bar->SetVisible(0, 0, false);
  EXPECT_FALSE(plat::IsWindowVisible(bar->Window()));
  EXPECT_EQ(bar->Position(), 1.0f);
  EXPECT_EQ(BarTop(), kScreenH);
}

TEST_F(PlaybackBarTest, KeysReachThePageKeyHandling) {
  // While the page's bar-hide timer runs, a key takes the bars down.
  bar->SetVisible(1, 0, false);
  // With the page's bar-hide timer set, a key press sent to the bar reaches the host as one
  // hideBars request.
  bar->SetBarHideTimer(1);
  plat::SendMessage(bar->Window(), plat::WM_KEYDOWN, plat::VK_RIGHT, 0);
  EXPECT_EQ(host.hideBars, 1);
}

TEST_F(PlaybackBarTest, HeldButtonRepeatsAfterOneSecondEveryThreeHundredMilliseconds) {
  bar->SetVisible(1, 0, false);
  // Point (25, 260) lies inside Music Play, which spans x 10 to 40 and screen y 250 to 270.
  const int x = 25, y = kScreenH - kBarH + 20;
  plat::InjectMouseMove(x, y);
  plat::InjectMouseButton(0, true, x, y);
  env.Settle();
  EXPECT_TRUE(bar->IsPressed());
  EXPECT_TRUE(host.executed.empty());
  Advance(999);
  EXPECT_TRUE(host.executed.empty());
  // The press arms a one second delay; only when it ends does a 300 ms repeat start, so the first
  // run comes at 1300 ms and the second at 1600 ms.
  Advance(1);    // 1000 ms: the repeat timer starts
  Advance(299);
  EXPECT_TRUE(host.executed.empty());
  Advance(1);    // 1300 ms
  EXPECT_EQ(host.executed, std::vector<std::string>{"Music Play"});
  Advance(300);  // 1600 ms
  EXPECT_EQ(host.executed.size(), 2u);
  // Release runs the action a third time, and after that no repeat follows.
  plat::InjectMouseButton(0, false, x, y);  // the release runs it once more
  env.Settle();
  EXPECT_FALSE(bar->IsPressed());
  EXPECT_EQ(host.executed.size(), 3u);
  Advance(2000);
  EXPECT_EQ(host.executed.size(), 3u);
}

TEST_F(PlaybackBarTest, ClickReleasedEarlyDoesNotRepeat) {
  bar->SetVisible(1, 0, false);
  const int x = 25, y = kScreenH - kBarH + 20;
  plat::InjectMouseMove(x, y);
  // Press and release arrive together, so the one second delay never ends and only the release
  // runs the action.
  plat::InjectClick(x, y);
  env.Settle();
  EXPECT_EQ(host.executed, std::vector<std::string>{"Music Play"});
  Advance(3000);
  EXPECT_EQ(host.executed.size(), 1u);
}

TEST_F(PlaybackBarTest, TooltipShowsTheLookedUpTextAboveTheButton) {
  std::vector<bool> frameSaw;
  // The hook reports to the frame whether the cursor is over a button; the test expects true over
  // Play and false over the empty bar.
  bar->SetFrameMouseHook([&](bool overButton) { frameSaw.push_back(overButton); });
  bar->SetVisible(1, 0, false);
  plat::InjectMouseMove(25, kScreenH - kBarH + 20);
  env.Settle();
  ASSERT_FALSE(frameSaw.empty());
  EXPECT_TRUE(frameSaw.back());
  EXPECT_EQ(bar->TooltipText(), "Play music");
  ASSERT_TRUE(bar->Tooltip());
  EXPECT_TRUE(plat::IsWindowVisible(bar->Tooltip()));
  char text[32] = {};
  plat::TOOLINFO query;
  query.hwnd = bar->Window();
  query.uId = reinterpret_cast<plat::UINT_PTR>(bar->Window());
  query.lpszText = text;
  plat::SendMessage(bar->Tooltip(), plat::TTM_GETTEXT, sizeof text, reinterpret_cast<plat::LPARAM>(&query));
  EXPECT_STREQ(text, "Play music");
  RECT tip{};
  plat::GetWindowRect(bar->Tooltip(), &tip);
  // The tooltip's bottom edge sits on the button's top, 240 + 10 = 250, and its left edge matches
  // the button's left edge, 10.
  EXPECT_EQ(tip.bottom, kScreenH - kBarH + 10);  // its bottom on the button's top
  EXPECT_EQ(tip.left, 10);

  // A button without a text and the empty bar hide it.
  plat::InjectMouseMove(105, kScreenH - kBarH + 20);
  env.Settle();
  EXPECT_EQ(bar->TooltipText(), "");
  EXPECT_FALSE(plat::IsWindowVisible(bar->Tooltip()));
  plat::InjectMouseMove(25, kScreenH - kBarH + 20);
  env.Settle();
  EXPECT_TRUE(plat::IsWindowVisible(bar->Tooltip()));
  // Point (300, 290) lies on no element, so the tooltip hides and the hook reports false.
  plat::InjectMouseMove(300, kScreenH - kBarH + 50);
  env.Settle();
  EXPECT_FALSE(plat::IsWindowVisible(bar->Tooltip()));
  EXPECT_FALSE(frameSaw.back());
}

TEST_F(PlaybackBarTest, TooltipPassesAClickToTheWindowBelowAndGoesOnItsTimer) {
  bar->SetVisible(1, 0, false);
  plat::InjectMouseMove(25, kScreenH - kBarH + 20);
  env.Settle();
  ASSERT_TRUE(plat::IsWindowVisible(bar->Tooltip()));
  RECT tip{};
  plat::GetWindowRect(bar->Tooltip(), &tip);
  FrameClicks().clear();
  // The frame spans the screen from the origin, so the click point it records must equal the
  // screen point exactly.
  const POINT inside{tip.left + 3, tip.top + 3};
  plat::InjectClick(inside.x, inside.y);
  env.Settle();
  EXPECT_FALSE(plat::IsWindowVisible(bar->Tooltip()));
  ASSERT_EQ(FrameClicks().size(), 1u);
  EXPECT_EQ(FrameClicks()[0].x, inside.x);
  EXPECT_EQ(FrameClicks()[0].y, inside.y);

  // Leaving the button and coming back shows the tooltip again after the click hid it.
  plat::InjectMouseMove(300, kScreenH - kBarH + 50);
  plat::InjectMouseMove(25, kScreenH - kBarH + 20);
  env.Settle();
  ASSERT_TRUE(plat::IsWindowVisible(bar->Tooltip()));
  // The test arms the tooltip's hide timer itself; the tooltip hides at exactly 500 ms and not at
  // 499.
  plat::SetTimer(bar->Tooltip(), kPlaybackTooltipHideTimer, 500, nullptr);
  Advance(499);
  EXPECT_TRUE(plat::IsWindowVisible(bar->Tooltip()));
  Advance(1);
  EXPECT_FALSE(plat::IsWindowVisible(bar->Tooltip()));
}

TEST_F(PlaybackBarTest, MuteToggledElsewhereRepaintsOnlyTheChangedVolumeButtons) {
  CConfig root;
  root.m_nActiveModule = MODULE_MUSIC;
  root.m_fCurVolume = 0.5f;
  host.config = &root;
  bar->SetVisible(1, 0, false);
  bar->Redraw(1);
  // The return value counts volume buttons whose state differs from the cache; the first call has
  // nothing cached, so all three differ, and an unchanged config then gives 0.
  EXPECT_EQ(bar->RefreshVolumeButtons(), 3);  // first call fills the cache
  EXPECT_EQ(bar->RefreshVolumeButtons(), 0);
  env.Settle();
  const int y = kScreenH - kBarH + 20;
  // x = 60 lies in the spot shared by Vol Mute and Vol Unmute, so the element drawn there shows
  // the mute state.
  EXPECT_EQ(ElementOf(env.Screen(60, y)), kMute);

  root.m_bCurMute = 1;
  EXPECT_EQ(bar->RefreshVolumeButtons(), 2);  // mute and unmute; "Vol Up" is unchanged
  env.Settle();
  EXPECT_EQ(ElementOf(env.Screen(60, y)), kUnmute);
  root.m_fCurVolume = 1.0f;
  // Full volume changes only Vol Up's state, so exactly one button repaints.
  EXPECT_EQ(bar->RefreshVolumeButtons(), 1);
  env.Settle();
  EXPECT_EQ(StateOf(env.Screen(100, y)), 3);  // "Vol Up" drawn disabled
  host.config = nullptr;
}

TEST_F(PlaybackBarTest, WithoutTheCoreEveryButtonIsNotKnown) {
  // The test checks only the sum after the calls, not which of the three values changed.
  int shown = 1, enabled = 1, checked = 0;
  EXPECT_EQ(bar->QueryButtonState("Music Play", &shown, &enabled, &checked), 0);
  EXPECT_EQ(bar->QueryButtonState("Vol Mute", &shown, &enabled, &checked), 0);
  EXPECT_EQ(shown + enabled + checked, 2);
  EXPECT_EQ(bar->OnAction("Music Play"), 1);
  EXPECT_EQ(host.executed, std::vector<std::string>{"Music Play"});
}

TEST_F(PlaybackBarTest, TipAreasOnlyWhereThePageHasNoElement) {
  EXPECT_EQ(bar->HitTestTipArea(POINT{200, 30}), -1);
  // The call returns 1 even over the Play button, but the hit test at (20, 20) below shows that no
  // area was added there.
  EXPECT_EQ(bar->AddTipArea(RECT{10, 10, 40, 30}, "over Play"), 1);  // a button is there: not added
  EXPECT_EQ(bar->AddTipArea(RECT{200, 20, 260, 40}, "free"), 1);
  EXPECT_EQ(bar->AddTipArea(RECT{250, 20, 300, 40}, "second"), 1);
  EXPECT_EQ(bar->HitTestTipArea(POINT{20, 20}), -1);
  // x = 255 falls in both free areas (200 to 260 and 250 to 300); the earlier area wins, so the
  // index is 0.
  EXPECT_EQ(bar->HitTestTipArea(POINT{255, 30}), 0);  // the first that contains it
  EXPECT_EQ(bar->HitTestTipArea(POINT{290, 30}), 1);
  // The right edge at x = 300 is exclusive, so no area contains the point.
  EXPECT_EQ(bar->HitTestTipArea(POINT{300, 30}), -1);
}

TEST_F(PlaybackBarTest, DrawsTheFrequencyOfTheCurrentBand) {
  CConfig root;
  host.config = &root;
  root.m_pRadio->m_nCurBand = RADIO_BAND_FM;
  bar->SetVisible(1, 0, false);
  bar->Redraw(1);
  env.Settle();
  const int top = kScreenH - kBarH + 10;
  // The frequency text box spans x 150 to 250 and screen y 250 to 280.
  EXPECT_GT(Ink(150, top, 250, top + 30), 0);
  root.m_pRadio->m_nCurBand = 0;  // no band: the page's own text, absent from the string table
  bar->Redraw(1);
  env.Settle();
  EXPECT_EQ(Ink(150, top, 250, top + 30), 0);
  host.config = nullptr;
}

TEST_F(PlaybackBarTest, Vendor1DrawsThePlayTimeEverySecond) {
  CConfig root;
  root.m_nActiveModule = MODULE_MOVIE;
  host.config = &root;
  bar.reset();
  // The bar is rebuilt because the vendor is only passed at creation; the raw pointer is updated
  // so the frame's timers reach the new bar.
  bar = CPlaybackBar::Create(frame, &host, "FloatingBar\\PlaybackBar\\Music", VENDOR_VADU);
  BarUnderTest() = bar.get();
  EXPECT_EQ(bar->PlayTimeText(), "00:00:00 / 00:00:00");  // no source: the failed query's text
  bool known = false;
  bar->SetPlayTimeSource([&](double& first, double& second) {
    // 65 seconds formats as 00:01:05 and 3600 seconds as 01:00:00, but only once the source
    // reports success.
    first = 65, second = 3600;
    return known;
  });
  EXPECT_EQ(bar->PlayTimeText(), "00:00:00 / 00:00:00");
  known = true;
  EXPECT_EQ(bar->PlayTimeText(), "00:01:05 / 01:00:00");

  bar->SetVisible(1, 0, false);
  env.Settle();
  const int top = kScreenH - kBarH + 10;
  EXPECT_GT(Ink(260, top, 390, top + 30), 0);
  root.m_nActiveModule = MODULE_MUSIC;  // Music shows no time
  bar->Redraw(1);
  // Advancing a full second lets the per-second redraw run with the Music module active, which
  // clears the time area.
  Advance(1000);
  EXPECT_EQ(Ink(260, top, 390, top + 30), 0);
  host.config = nullptr;
}

}  // namespace
