/*
 * Checks how injected input reaches windows through the WinTest fixture's Make, Pump, recorder rec
 * and manual clock. Each test creates windows, injects mouse or keyboard events, pumps, and reads
 * back what rec logged per window and message. Covered are hit testing through z-order, regions,
 * disabled and hidden windows, and mouse capture. Leave tracking, double-click thresholds, key
 * state, characters and bubbling of wheel and app commands to the parent are checked too. So are
 * caption and border drags and the cursor counter.
 */
#include <gtest/gtest.h>

#include "platform/win/keys.h"
#include "platform/win/system.h"
#include "tests/platform/win/win_test_util.h"

namespace wintest {
namespace {

class InputTest : public WinTest {
 protected:
  // Clears the log, clicks, and returns the window that got the first button-down, or the double
  // click when the click was counted as one; nullptr if nobody got either.
  HWND ClickTarget(int x, int y) {
    rec.clear();
    InjectClick(x, y);
    Pump();
    auto downs = rec.of(WM_LBUTTONDOWN);
    auto dbl = rec.of(WM_LBUTTONDBLCLK);
    if (!downs.empty()) return downs[0].hwnd;
    if (!dbl.empty()) return dbl[0].hwnd;
    return nullptr;
  }
};

TEST_F(InputTest, MouseGoesToTheWindowUnderTheCursorThroughZOrderRegionsAndState) {
  HWND back = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 400});
  // Clicking a window raises it: the front one is topmost to stay in front.
  HWND front = Make(WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 300}, nullptr, "Recorder", "", WS_EX_TOPMOST);
  // Child coordinates are relative to front's client area, which starts at screen 100.
  HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, front);  // screen 110..160
  Pump();
  EXPECT_EQ(ClickTarget(50, 50), back);
  EXPECT_EQ(ClickTarget(200, 200), front);
  EXPECT_EQ(ClickTarget(120, 120), child);
  // Client coordinates of the child.
  ASSERT_FALSE(rec.of(child, WM_LBUTTONUP).empty());
  // Screen 120 minus the child's origin at 110 gives client (10, 10).
  EXPECT_EQ(rec.of(child, WM_LBUTTONUP)[0].lParam, MAKELPARAM(10, 10));

  // A hole in the front window's region lets the click through.
  Region shape = Region(RECT{0, 0, 200, 200}).subtracted(Region(RECT{80, 80, 120, 120}));
  // Region coordinates are window-relative. The hole 80..120 lies at screen 180..220, so (200,
  // 200) falls through to back, while (170, 170) is still inside front.
  SetWindowRegion(front, &shape, TRUE);
  EXPECT_EQ(ClickTarget(200, 200), back);
  EXPECT_EQ(ClickTarget(170, 170), front);

  // A disabled child gives its input to its parent; hidden windows none.
  EnableWindow(child, FALSE);
  EXPECT_EQ(ClickTarget(120, 120), front);
  ShowWindow(child, SW_HIDE);
  EnableWindow(child, TRUE);
  // Hidden, the child is skipped even after being enabled again, so front gets the click.
  EXPECT_EQ(ClickTarget(120, 120), front);
  ShowWindow(front, SW_HIDE);
  EXPECT_EQ(ClickTarget(120, 120), back);
  // A disabled top-level window swallows the click.
  EnableWindow(back, FALSE);
  // No window gets the button-down, so ClickTarget returns nullptr.
  EXPECT_EQ(ClickTarget(120, 120), nullptr);
  EnableWindow(back, TRUE);
  EXPECT_EQ(WindowFromPoint(POINT{120, 120}), back);
  EXPECT_EQ(WindowFromPoint(POINT{700, 500}), nullptr);
}

TEST_F(InputTest, CaptureReceivesEverythingInItsClientCoordinates) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND b = Make(WS_POPUP | WS_VISIBLE, RECT{200, 200, 300, 300});
  Pump();
  SetCapture(a);
  rec.clear();
  InjectMouseMove(250, 250);
  InjectMouseButton(0, true, 250, 250);
  Pump();
  ASSERT_EQ(rec.of(a, WM_MOUSEMOVE).size(), 1u);
  // a sits at the screen origin, so its client coordinates equal the screen point (250, 250).
  EXPECT_EQ(rec.of(a, WM_MOUSEMOVE)[0].lParam, MAKELPARAM(250, 250));
  ASSERT_EQ(rec.of(a, WM_LBUTTONDOWN).size(), 1u);
  EXPECT_EQ(rec.of(a, WM_LBUTTONDOWN)[0].wParam & MK_LBUTTON, MK_LBUTTON);
  EXPECT_TRUE(rec.of(b, WM_MOUSEMOVE).empty());
  ReleaseCapture();
  InjectMouseButton(0, false, 250, 250);
  Pump();
  // Once capture is released, the button-up goes to b, which lies under the cursor.
  EXPECT_EQ(rec.of(b, WM_LBUTTONUP).size(), 1u);
  // Negative client coordinates survive the packing.
  SetCapture(b);
  rec.clear();
  InjectMouseMove(10, 10);
  Pump();
  ASSERT_EQ(rec.of(b, WM_MOUSEMOVE).size(), 1u);
  // b starts at x = 200, so screen x 10 becomes client -190; GET_X_LPARAM sign-extends the packed
  // 16 bits.
  EXPECT_EQ(GET_X_LPARAM(rec.of(b, WM_MOUSEMOVE)[0].lParam), -190);
  ReleaseCapture();
}

TEST_F(InputTest, MouseLeaveComesOnceWhenTheCursorLeavesATrackedWindow) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND b = Make(WS_POPUP | WS_VISIBLE, RECT{100, 0, 200, 100});
  InjectMouseMove(50, 50);
  Pump();
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = a;
  tme.dwHoverTime = 1;
  ASSERT_TRUE(TrackMouseEvent(&tme));
  rec.clear();
  InjectMouseMove(60, 50);
  Pump();
  // The cursor stays inside a, so no leave yet.
  EXPECT_TRUE(rec.of(WM_MOUSELEAVE).empty());
  InjectMouseMove(150, 50);
  InjectMouseMove(160, 50);
  Pump();
  // Two moves outside a still give only one WM_MOUSELEAVE.
  ASSERT_EQ(rec.of(WM_MOUSELEAVE).size(), 1u);
  EXPECT_EQ(rec.of(WM_MOUSELEAVE)[0].hwnd, a);
  // Tracking a window the cursor is not over reports the leave at once.
  tme.hwndTrack = a;
  rec.clear();
  // The cursor is at (160, 50), over b, so tracking a reports the leave at once.
  TrackMouseEvent(&tme);
  Pump();
  EXPECT_EQ(rec.of(a, WM_MOUSELEAVE).size(), 1u);
  // Cancelled tracking reports nothing.
  tme.hwndTrack = b;
  TrackMouseEvent(&tme);
  tme.dwFlags = TME_LEAVE | TME_CANCEL;
  TrackMouseEvent(&tme);
  rec.clear();
  InjectMouseMove(50, 50);
  Pump();
  // Moving from b to a would have reported a leave for b if tracking were still on.
  EXPECT_TRUE(rec.of(WM_MOUSELEAVE).empty());
}

TEST_F(InputTest, DoubleClicksForClassesThatAskWithinTimeAndDistance) {
  HWND dbl = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, "RecorderDbl");
  HWND plain = Make(WS_POPUP | WS_VISIBLE, RECT{200, 0, 300, 100});
  Pump();
  struct Case {
    HWND target;
    int x;
    int second_dx;
    std::uint64_t gap_ms;
    bool expect_dbl;
  };
  // The table sets the limits: up to 500 ms and 2 pixels apart is a double click, while 501 ms or
  // 3 pixels is not.
  const Case cases[] = {
      {dbl, 50, 0, 100, true},   // quick, same spot
      {dbl, 50, 2, 500, true},   // at the limits
      {dbl, 50, 0, 501, false},  // too slow
      {dbl, 50, 3, 100, false},  // too far
      {plain, 250, 0, 100, false},  // class without CS_DBLCLKS
  };
  for (const Case& c : cases) {
    // Moving the clock 5000 ms ahead keeps a case's first click from pairing with the previous
    // case's last click.
    clock->advance(5000);  // forget earlier clicks
    rec.clear();
    InjectClick(c.x, 50);
    Pump();
    clock->advance(c.gap_ms);
    InjectClick(c.x + c.second_dx, 50);
    Pump();
    EXPECT_EQ(rec.of(c.target, WM_LBUTTONDBLCLK).size(), c.expect_dbl ? 1u : 0u) << c.x << " " << c.gap_ms;
    // A double click replaces the second button-down, giving 1 down and 1 double click; otherwise
    // there are 2 downs.
    EXPECT_EQ(rec.of(c.target, WM_LBUTTONDOWN).size(), c.expect_dbl ? 1u : 2u);
  }
  // A third quick click is a plain press again.
  clock->advance(5000);
  rec.clear();
  InjectClick(50, 50);
  InjectClick(50, 50);
  InjectClick(50, 50);
  Pump();
  EXPECT_EQ(rec.of(dbl, WM_LBUTTONDBLCLK).size(), 1u);
  // After a double click the count starts again, so the third click is a plain button-down: 2
  // downs and 1 double click.
  EXPECT_EQ(rec.of(dbl, WM_LBUTTONDOWN).size(), 2u);
}

TEST_F(InputTest, KeysGoToTheFocusWithStateAndCharacters) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND edit = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, top);
  SetFocus(edit);
  Pump();
  rec.clear();
  InjectKeyDown(VK_SHIFT);
  Pump();
  // A negative result means the high bit is set, that is, the key is down.
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  InjectKey('A');
  InjectKeyUp(VK_SHIFT);
  InjectKey('B');
  InjectKey(VK_OEM_PERIOD);
  InjectKey(VK_LEFT);
  Pump();
  std::string chars;
  for (auto& l : rec.of(edit, WM_CHAR)) chars += static_cast<char>(l.wParam);
  // Shift is held only for 'A', so 'B' stays lower case. VK_OEM_PERIOD gives '.', and VK_LEFT
  // gives no character.
  EXPECT_EQ(chars, "Ab.");
  ASSERT_FALSE(rec.of(edit, WM_KEYDOWN).empty());
  std::vector<WPARAM> downs;
  for (auto& l : rec.of(edit, WM_KEYDOWN)) downs.push_back(l.wParam);
  EXPECT_EQ(downs, (std::vector<WPARAM>{VK_SHIFT, 'A', 'B', VK_OEM_PERIOD, VK_LEFT}));
  EXPECT_FALSE(GetKeyState(VK_SHIFT) < 0);

  // Caps Lock toggles; Alt makes system keys.
  InjectKey(VK_CAPITAL);
  Pump();
  // The low bit of GetKeyState is the toggle state, which flips on each Caps Lock press.
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  rec.clear();
  InjectKey('Q');
  InjectKeyDown(VK_MENU);
  InjectKey(VK_F4 + 1);
  InjectKeyUp(VK_MENU);
  Pump();
  // With Caps Lock on, 'Q' comes out upper case without Shift.
  EXPECT_EQ(rec.of(edit, WM_CHAR).at(0).wParam, static_cast<WPARAM>('Q'));
  EXPECT_FALSE(rec.of(edit, WM_SYSKEYDOWN).empty());
  InjectKey(VK_CAPITAL);
  Pump();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);

  // Text input arrives as characters, UTF-8 decoded.
  rec.clear();
  // Two UTF-8 bytes make up 'é', yet it arrives as one WM_CHAR with U+00E9, followed by '1'.
  InjectText("é1");
  Pump();
  ASSERT_EQ(rec.of(edit, WM_CHAR).size(), 2u);
  EXPECT_EQ(rec.of(edit, WM_CHAR)[0].wParam, 0xE9u);
}

TEST_F(InputTest, WheelAndAppCommandsReachTheFocusAndBubbleUp) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, top);
  SetFocus(child);
  rec.clear();
  InjectWheel(-120, 40, 30);
  InjectAppCommand(APPCOMMAND_MEDIA_NEXTTRACK);
  InjectKey(VK_MEDIA_PLAY_PAUSE);
  Pump();
  ASSERT_EQ(rec.of(child, WM_MOUSEWHEEL).size(), 1u);
  const Logged wheel = rec.of(child, WM_MOUSEWHEEL)[0];
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel.wParam), -120);
  EXPECT_EQ(wheel.lParam, MAKELPARAM(40, 30));
  // Unhandled by the child, both travel to the parent.
  EXPECT_EQ(rec.of(top, WM_MOUSEWHEEL).size(), 1u);
  auto cmds = rec.of(top, WM_APPCOMMAND);
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(GET_APPCOMMAND_LPARAM(cmds[0].lParam), APPCOMMAND_MEDIA_NEXTTRACK);
  EXPECT_EQ(GET_APPCOMMAND_LPARAM(cmds[1].lParam), APPCOMMAND_MEDIA_PLAY_PAUSE);
  // The command sits in the low 12 bits of lParam's high word; GET_APPCOMMAND_LPARAM strips the
  // device bits above it.
  EXPECT_EQ((cmds[1].lParam >> 16) & 0xFFF, APPCOMMAND_MEDIA_PLAY_PAUSE);
}

// Presses the left button at one point, moves to the other, lets go there.
void Drag(int fromX, int fromY, int toX, int toY) {
  InjectMouseButton(0, true, fromX, fromY);
  InjectMouseMove(toX, toY);
  InjectMouseButton(0, false, toX, toY);
  Pump();
}

TEST_F(InputTest, CaptionDragMovesAndBorderDragSizesTheTopLevelWindow) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400});
  HWND bar = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 30}, frame);
  Pump();
  // The bar says "caption", the frame's edges say "border".
  rec.hooks[WM_NCHITTEST] = [&](HWND h, WPARAM, LPARAM lp) -> LRESULT {
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ScreenToClient(h, &p);
    if (h == bar) return HTCAPTION;
    if (h == frame && p.x >= 392) return HTRIGHT;
    return HTCLIENT;
  };
  // The press lands on the bar, and the moves add up to +50, +50. The frame moves from (100, 100)
  // to (150, 150) and keeps its 400x300 size.
  InjectMouseButton(0, true, 200, 110);
  InjectMouseMove(230, 150);
  InjectMouseMove(250, 160);
  InjectMouseButton(0, false, 250, 160);
  Pump();
  RECT r;
  GetWindowRect(frame, &r);
  EXPECT_EQ(r, (RECT{150, 150, 550, 450}));
  EXPECT_EQ(rec.of(frame, WM_ENTERSIZEMOVE).size(), 1u);
  EXPECT_EQ(rec.of(frame, WM_EXITSIZEMOVE).size(), 1u);

  // Sizing by the right edge, with WM_SIZING keeping a 4:3 shape.
  rec.hooks[WM_SIZING] = [](HWND, WPARAM edge, LPARAM lp) -> LRESULT {
    auto* rc = reinterpret_cast<RECT*>(lp);
    EXPECT_EQ(edge, WMSZ_RIGHT);
    // The height becomes 3/4 of the proposed width.
    rc->bottom = rc->top + (rc->right - rc->left) * 3 / 4;
    return TRUE;
  };
  rec.clear();
  // x = 545 is client column 395 of the frame at 150, inside the HTRIGHT band. The drag widens it
  // to 500, and the hook makes the height 375, so bottom = 150 + 375 = 525.
  Drag(545, 300, 645, 300);
  GetWindowRect(frame, &r);
  EXPECT_EQ(r, (RECT{150, 150, 650, 525}));
  EXPECT_EQ(rec.of(frame, WM_SIZE).back().lParam, MAKELPARAM(500, 375));

  // A maximised window does not move.
  ShowWindow(frame, SW_MAXIMIZE);
  // Maximised, the frame fills the 800x600 screen, and a drag on its caption leaves it there.
  Drag(200, 10, 300, 100);
  GetWindowRect(frame, &r);
  EXPECT_EQ(r, (RECT{0, 0, 800, 600}));
  // A double click on the caption restores it.
  clock->advance(5000);
  InjectClick(200, 10);
  InjectClick(200, 10);
  Pump();
  EXPECT_FALSE(IsZoomed(frame));
}

TEST_F(InputTest, CursorCounterAndShapes) {
  // ShowCursor returns the counter after its change, so start is the value before this call; FALSE
  // then brings it back to start.
  const int start = ShowCursor(TRUE) - 1;
  EXPECT_EQ(ShowCursor(FALSE), start);
  // The cursor is hidden once the counter drops below 0, and the second loop raises it back to 0
  // or above.
  while (ShowCursor(FALSE) >= 0) {
  }
  EXPECT_FALSE(IsCursorShown());
  while (ShowCursor(TRUE) < 0) {
  }
  HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  ASSERT_TRUE(hand);
  EXPECT_EQ(CursorShapeId(hand), 32649);
  EXPECT_EQ(CursorShapeId(LoadCursor(nullptr, IDC_WAIT)), 32514);
  SetCursor(hand);
  // SetCursor returns the previous cursor. A null cursor hides the pointer even though the counter
  // allows it to show.
  EXPECT_EQ(SetCursor(nullptr), hand);
  EXPECT_FALSE(IsCursorShown());
  SetCursor(arrow);
  EXPECT_TRUE(IsCursorShown());
  // An unknown cursor id gives nullptr.
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
  SetCursorPos(20, 30);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p, (POINT{20, 30}));
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
}

}  // namespace
}  // namespace wintest
