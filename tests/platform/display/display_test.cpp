/*
 * Exercises the display layer from option parsing upward: hand-built layers through the
 * Compositor, windows composed on a headless backend, device-context painting, backends registered
 * by name, waiting for an idle display from another thread, and the choice of a default backend
 * from DISPLAY. The HeadlessTest fixture gives each test a manual clock, a 320x240 headless
 * display and a "Plain" window class whose procedure records left-button clicks in a static list.
 * Windows made through the fixture are destroyed, and their messages pumped, before the display
 * stops. Pump dispatches only what is already queued, so tests call it after each change before
 * reading pixels from the backend.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "platform/display/compositor.h"
#include "platform/gdi/gdi.h"
#include "platform/display/display.h"
#include "platform/display/png_writer.h"
#include "platform/sys/clock.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/system.h"
#include "platform/win/window.h"
#include "tests/support/test_window.h"
#include "tests/support/headless_window.h"

namespace {

using namespace plat;
using namespace plat::display;

// Packed 32-bit pixel values, each with top byte 0xFF; kBlack is also what uncovered screen shows
// in these tests.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kGrey = 0xFF808080u;

TEST(DisplayOptions, SwitchesAndEnvironment) {
  struct Case {
    std::vector<std::string> args;
    const char* env;
    bool ok;
    std::string backend;
    SIZE size;
    std::vector<std::string> left;
  };
  // A switch beats the environment (800x600 over 640x480), consumed switches leave args while
  // others such as "CD E" stay, the default size is 1920x1080, and sizes of 12x9, axb and
  // 100000x100000 are refused.
  const Case cases[] = {
      {{"Movie"}, nullptr, true, "", {1920, 1080}, {"Movie"}},
      {{"--headless"}, nullptr, true, "headless", {1920, 1080}, {}},
      {{"--headless=1280x720", "CD E"}, nullptr, true, "headless", {1280, 720}, {"CD E"}},
      {{}, "headless", true, "headless", {1920, 1080}, {}},
      {{}, "headless=640x480", true, "headless", {640, 480}, {}},
      {{"--headless=800x600"}, "headless=640x480", true, "headless", {800, 600}, {}},
      {{}, "sdl", true, "sdl", {1920, 1080}, {}},
      {{"--headless=12x9"}, nullptr, false, "", {}, {}},
      {{"--headless=axb"}, nullptr, false, "", {}, {}},
      {{"--headless=100000x100000"}, nullptr, false, "", {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    DisplayOptions o;
    std::string error;
    // args is a copy because parsing removes what it consumes; a failure is labelled with the
    // first argument.
    ASSERT_EQ(ParseDisplayOptions(args, c.env, &o, &error), c.ok) << (c.args.empty() ? "" : c.args[0]);
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(o.backend, c.backend);
    EXPECT_EQ(o.size, c.size);
    EXPECT_EQ(args, c.left);
  }
}

// A compositor test without windows: layers made by hand.
TEST(Compositor, CopiesEachLayerWhereItIsVisibleAndFillsTheRest) {
  Compositor c(SIZE{40, 30});
  auto red = std::make_shared<Surface>(20, 20, kRed);
  auto green = std::make_shared<Surface>(10, 10, kGreen);
  std::vector<CompositeLayer> layers;
  // Red's region has green's square cut out, so green shows from 15 to 24 and red from 5 to 14;
  // regions stop before their right and bottom edges, so (25,25) is background.
  layers.push_back({nullptr, green, POINT{15, 15}, Region(RECT{15, 15, 25, 25})});
  layers.push_back({nullptr, red, POINT{5, 5}, Region(RECT{5, 5, 25, 25}).subtracted(Region(RECT{15, 15, 25, 25}))});
  // A layer claiming more than its surface holds is clamped, not overrun.
  auto tiny = std::make_shared<Surface>(2, 2, kBlue);
  // The tiny layer's region is 10x30 but its surface is 2x2: screen (31,1) is surface pixel (1,1),
  // while (35,1) lies beyond the surface and stays black.
  layers.push_back({nullptr, tiny, POINT{30, 0}, Region(RECT{30, 0, 40, 30})});
  c.compose(layers, Region(RECT{0, 0, 40, 30}));
  EXPECT_EQ(c.screen().pixel(0, 0), kBlack);
  EXPECT_EQ(c.screen().pixel(5, 5), kRed);
  EXPECT_EQ(c.screen().pixel(14, 14), kRed);
  EXPECT_EQ(c.screen().pixel(15, 15), kGreen);
  EXPECT_EQ(c.screen().pixel(24, 24), kGreen);
  EXPECT_EQ(c.screen().pixel(25, 25), kBlack);
  EXPECT_EQ(c.screen().pixel(31, 1), kBlue);
  EXPECT_EQ(c.screen().pixel(35, 1), kBlack);
  // Only the damaged area is redrawn.
  red->set_pixel(0, 0, kWhite);
  red->set_pixel(1, 1, kWhite);
  c.compose(layers, Region(RECT{5, 5, 6, 6}));
  EXPECT_EQ(c.screen().pixel(5, 5), kWhite);
  EXPECT_EQ(c.screen().pixel(6, 6), kRed);
}

// Drawing into a backend's own screen image: the compositor keeps none, and
// only the damaged part of the target is touched.
TEST(Compositor, ComposesIntoAScreenImageItIsHanded) {
  // With false as the third argument, the compositor keeps no screen image of its own, as the
  // empty screen() shows, while size() still reports 40x30.
  Compositor c(SIZE{40, 30}, 0xFF000000u, false);
  EXPECT_TRUE(c.screen().empty());
  EXPECT_EQ(c.size().cx, 40);
  Surface target(40, 30, kWhite);
  auto red = std::make_shared<Surface>(20, 20, kRed);
  std::vector<CompositeLayer> layers;
  layers.push_back({nullptr, red, POINT{0, 0}, Region(RECT{0, 0, 20, 20})});
  // The damage is 30x10 at the origin: (25,5) is inside it but outside red, so it is filled black,
  // while (5,15) and (35,5) lie outside and keep the target's white.
  c.compose_into(target, layers, Region(RECT{0, 0, 30, 10}));
  EXPECT_EQ(target.pixel(0, 0), kRed);
  EXPECT_EQ(target.pixel(25, 5), kBlack);   // uncovered, in the damage
  EXPECT_EQ(target.pixel(5, 15), kWhite);   // outside the damage
  EXPECT_EQ(target.pixel(35, 5), kWhite);
}

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test runs on a manual clock, which TearDown removes again.
    SetClock(std::make_shared<ManualClock>());
    std::string error;
    ASSERT_TRUE(test_support::StartHeadlessDisplay(SIZE{320, 240}, &error)) << error;
    headless = CurrentHeadless();
    ASSERT_TRUE(headless);
    // The procedure cannot capture the fixture, so clicks is a static list that is cleared for
    // every test.
    test_support::RegisterTestClass("Plain", [](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
      if (msg == WM_LBUTTONDOWN) clicks.push_back(h);
      return DefWindowProc(h, msg, w, l);
    });
    clicks.clear();
  }
  void TearDown() override {
    // Windows go before the display; pumping after destroying them dispatches what their
    // destruction queued while the display still runs.
    for (HWND h : windows) DestroyWindow(h);
    Pump();
    StopDisplay();
    SetClock(nullptr);
  }
  static void Pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  HWND Make(DWORD style, RECT r, HWND parent, std::uint32_t colour, DWORD ex = 0) {
    HWND h = CreateWindowEx(ex, "Plain", "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                            nullptr, nullptr, nullptr);
    // Fill marks the window drawn, so a newly made window shows after the next Pump.
    Fill(h, colour);
    windows.push_back(h);
    return h;
  }
  static void Fill(HWND h, std::uint32_t colour) {
    SurfacePtr s = GetWindowSurface(h);
    std::fill(s->data(), s->data() + static_cast<std::size_t>(s->width()) * s->height(), colour);
    // The whole surface was filled, so no rectangle is passed when marking it drawn.
    MarkWindowDrawn(h, nullptr);
  }
  // Reads from the headless backend's screen image, not from any window surface.
  std::uint32_t At(int x, int y) { return headless->pixel(x, y); }

  HeadlessBackend* headless = nullptr;
  std::vector<HWND> windows;
  static inline std::vector<HWND> clicks;
};

TEST_F(HeadlessTest, ComposesWindowsBySiblingsChildrenRegionsAndTopmost) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 320, 240}, nullptr, kGrey);
  HWND bar = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{0, 200, 320, 240}, frame, kBlue);
  HWND osd = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{250, 180, 310, 220}, frame, kGreen);
  HWND tip = Make(WS_POPUP | WS_VISIBLE, RECT{100, 100, 140, 120}, nullptr, kWhite, WS_EX_TOPMOST);
  Pump();
  EXPECT_EQ(At(10, 10), kGrey);
  EXPECT_EQ(At(10, 210), kBlue);
  EXPECT_EQ(At(260, 210), kGreen);  // the later child is in front of the bar
  EXPECT_EQ(At(110, 110), kWhite);
  // The bar's region leaves a notch at its left end: the frame shows there.
  Region shape = Region(RECT{0, 0, 320, 40}).subtracted(Region(RECT{0, 0, 20, 20}));
  // The notch is in the bar's own coordinates: the bar starts at y 200, so screen (5,205) falls in
  // the notch and shows grey, while (25,205) is past it.
  SetWindowRegion(bar, &shape, TRUE);
  Pump();
  EXPECT_EQ(At(5, 205), kGrey);
  EXPECT_EQ(At(25, 205), kBlue);
  // Bring the bar forward; hide the tooltip; the frame keeps the top-level
  // below the topmost popup even when activated.
  SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowWindow(tip, SW_HIDE);
  Pump();
  // With the bar raised above the OSD, (260,210) belongs to the bar, and with the tooltip hidden,
  // (110,110) shows the frame's grey.
  EXPECT_EQ(At(260, 210), kBlue);
  EXPECT_EQ(At(110, 110), kGrey);
  ShowWindow(tip, SW_SHOWNA);
  // SW_SHOWNA shows the tooltip without activating it; activating the frame afterwards still
  // leaves the topmost tooltip in front.
  SetForegroundWindow(frame);
  Pump();
  EXPECT_EQ(At(110, 110), kWhite);
  // Children are clipped to their parent.
  MoveWindow(osd, 300, 180, 60, 40, TRUE);
  Pump();
  // The OSD now spans x 300 to 360 while the frame ends at 320; (305,190) lies inside both and
  // stays green.
  EXPECT_EQ(At(305, 190), kGreen);
  // Moving a window uncovers what lay below it.
  MoveWindow(tip, 0, 0, 40, 20, TRUE);
  Pump();
  EXPECT_EQ(At(110, 110), kGrey);
  EXPECT_EQ(At(5, 5), kWhite);
  // A minimised frame is not shown; what is left is background.
  ShowWindow(frame, SW_MINIMIZE);
  Pump();
  EXPECT_EQ(At(10, 100), kBlack);
  EXPECT_EQ(headless->frame_state(), HeadlessBackend::FrameState::Minimised);
}

TEST_F(HeadlessTest, DrawingReachesTheScreenAfterMarkingAndScreenshotsArePng) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, RECT{10, 10, 110, 60}, nullptr, kRed);
  Pump();
  EXPECT_EQ(At(10, 10), kRed);
  const int before = headless->presents();
  Pump();
  EXPECT_EQ(headless->presents(), before);  // nothing changed, nothing presented
  SurfacePtr s = GetWindowSurface(w);
  s->set_pixel(5, 5, kGreen);
  RECT changed{5, 5, 6, 6};
  // The window sits at (10,10), so surface pixel (5,5) is screen (15,15); marking just that pixel
  // is enough for it to show.
  MarkWindowDrawn(w, &changed);
  Pump();
  EXPECT_EQ(At(15, 15), kGreen);

  // The process id in the file name keeps concurrent runs from sharing one file.
  const auto path = std::filesystem::temp_directory_path() / ("marivel_shot_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(headless->screenshot(path.string()));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_stdio(&image, f));
  // Asking libpng for RGB output gives three bytes per pixel; PNG_IMAGE_SIZE reads this format, so
  // it must be set before the buffer is sized.
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows are packed with no padding, so pixel (x,y) starts at byte
  // (y*320+x)*3.
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  std::fclose(f);
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 240u);
  auto px = [&](int x, int y) { return &rgb[(static_cast<std::size_t>(y) * 320 + x) * 3]; };
  EXPECT_EQ(px(15, 15)[1], 255);  // green
  EXPECT_EQ(px(15, 15)[0], 0);
  EXPECT_EQ(px(20, 20)[0], 255);  // red
  // (200,200) is outside the window, so the background there has red channel 0.
  EXPECT_EQ(px(200, 200)[0], 0);
  std::filesystem::remove(path);
  // An empty surface and a path in a missing directory both make writing fail.
  EXPECT_FALSE(WritePng(Surface(), path.string()));
  EXPECT_FALSE(headless->screenshot("/nonexistent-dir/x.png"));
}

TEST_F(HeadlessTest, TheFrameReportsItsStateAndTitleToTheBackend) {
  HWND frame = Make(WS_POPUP, RECT{40, 30, 280, 210}, nullptr, kGrey);
  SetWindowText(frame, "Marivel");
  ShowWindow(frame, SW_SHOW);
  Pump();
  EXPECT_EQ(headless->title(), "Marivel");
  // The backend reports the frame rectangle in screen coordinates, as given at creation.
  EXPECT_EQ(headless->frame_rect(), (RECT{40, 30, 280, 210}));
  ShowWindow(frame, SW_MAXIMIZE);
  EXPECT_EQ(headless->frame_state(), HeadlessBackend::FrameState::Maximised);
  // GetSystemMetrics(0) is SM_CXSCREEN, here the 320-pixel headless width.
  EXPECT_EQ(GetSystemMetrics(0), 320);
  ShowWindow(frame, SW_RESTORE);
  EXPECT_EQ(headless->frame_state(), HeadlessBackend::FrameState::Restored);
  SetCursor(LoadCursor(nullptr, IDC_HAND));
  // The backend reports the id of the hand cursor set just before.
  EXPECT_EQ(headless->cursor_shape(), 32649);
  // ShowCursor returns the display counter: hiding until it goes negative hides the cursor
  // whatever earlier calls left, and the second loop brings it back to zero or more for later
  // tests.
  while (ShowCursor(FALSE) >= 0) {
  }
  EXPECT_FALSE(headless->cursor_visible());
  while (ShowCursor(TRUE) < 0) {
  }
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(HeadlessTest, InjectedInputFromAnotherThreadIsDelivered) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, kGrey);
  // The click is injected from another thread that is joined before any message is read, so only
  // the GetMessage loop below delivers it.
  std::thread tester([] { InjectClick(50, 50); });
  tester.join();
  MSG m;
  while (clicks.empty() && GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
  // The loop stops at the first click; exactly one is expected, sent to the window under (50,50).
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], w);
}

}  // namespace

namespace {

// Painting through device contexts, seen on the screen.
LRESULT PaintingProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  // The colour comes from GWLP_USERDATA, so a test changes the paint colour with SetWindowLongPtr
  // followed by an invalidation.
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT all;
    GetClientRect(h, &all);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(h, GWLP_USERDATA)));
    FillRect(dc, &all, brush);  // clipped to the update region
    DeleteObject(brush);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, msg, w, l);
}

TEST_F(HeadlessTest, PaintingThroughDeviceContextsIsClippedToTheUpdateRegion) {
  WNDCLASS wc;
  wc.lpfnWndProc = PaintingProc;
  wc.lpszClassName = "Painting";
  RegisterClass(&wc);
  HWND w = CreateWindowEx(0, "Painting", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  windows.push_back(w);
  SetWindowLongPtr(w, GWLP_USERDATA, RGB(255, 0, 0));
  ShowWindow(w, SW_SHOW);
  Pump();
  EXPECT_EQ(At(50, 50), kRed);
  SetWindowLongPtr(w, GWLP_USERDATA, RGB(0, 0, 255));
  RECT part{10, 10, 20, 20};
  // FALSE asks for no erase; only the square (10,10)-(20,20) is invalid, so filling the whole
  // client rect turns just that square blue and (25,25) keeps red.
  InvalidateRect(w, &part, FALSE);
  Pump();
  EXPECT_EQ(At(15, 15), kBlue);
  EXPECT_EQ(At(25, 25), kRed);

  // GetDC draws anywhere in the client area; what is drawn shows after release.
  HDC dc = GetDC(w);
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  RECT r{50, 50, 60, 60};
  FillRect(dc, &r, green);
  DeleteObject(green);
  ReleaseDC(w, dc);
  Pump();
  EXPECT_EQ(At(55, 55), kGreen);

  // A class background brush erases before the paint.
  WNDCLASS bg;
  // The class uses DefWindowProc only, so the white at (220,20) comes from the background brush
  // alone.
  bg.lpfnWndProc = DefWindowProc;
  bg.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
  bg.lpszClassName = "WhiteBackground";
  RegisterClass(&bg);
  HWND white = CreateWindowEx(0, "WhiteBackground", "", WS_POPUP | WS_VISIBLE, 200, 0, 50, 50, nullptr, nullptr,
                              nullptr, nullptr);
  windows.push_back(white);
  Pump();
  EXPECT_EQ(At(220, 20), kWhite);

  // The platform's region form: the window takes the region object.
  HRGN rgn = CreateRectRgn(0, 0, 10, 10);
  // Once SetWindowRgn succeeds, the window owns rgn, and GetRgnBox on the old handle returns 0.
  EXPECT_TRUE(SetWindowRgn(white, rgn, TRUE));
  RECT box;
  EXPECT_EQ(GetRgnBox(rgn, &box), 0);  // gone
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn copies the window's region into a region the caller made, here the 10x10 box.
  EXPECT_NE(GetWindowRgn(white, copy), 0);
  GetRgnBox(copy, &box);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
  DeleteObject(copy);
  Pump();
  // The region is in window coordinates, so the window at (200,0) keeps only x 200 to 210 and y 0
  // to 10; (220,20) falls to the black background and (205,5) stays white.
  EXPECT_EQ(At(220, 20), kBlack);
  EXPECT_EQ(At(205, 5), kWhite);
}

}  // namespace

namespace {

// A backend registered by name, whose screen can change size.
class ResizableBackend final : public Backend {
 public:
  std::string name() const override { return "resizable"; }
  SIZE screen_size() const override { return size; }
  // Records the size of the screen image it is handed, which shows the size ComposeNow composed
  // at.
  void present(const Surface& screen, const Region&) override { last = SIZE{screen.width(), screen.height()}; }
  SIZE size{200, 100};
  SIZE last{};
};

TEST(DisplayBackends, RegisteredBackendsStartByNameAndReportSizeChanges) {
  ResizableBackend* backend = nullptr;
  // The factory hands the backend's ownership back but keeps a raw pointer, so the test can change
  // the screen size later.
  RegisterBackendFactory("resizable", [&](const DisplayOptions&, std::string*) {
    auto b = std::make_unique<ResizableBackend>();
    backend = b.get();
    return b;
  });
  DisplayOptions o;
  o.backend = "nonesuch";
  std::string error;
  EXPECT_FALSE(StartDisplay(o, &error));
  EXPECT_NE(error.find("nonesuch"), std::string::npos);
  o.backend = "resizable";
  ASSERT_TRUE(StartDisplay(o, &error)) << error;
  EXPECT_FALSE(StartDisplay(o, &error));  // one display at a time
  EXPECT_EQ(CurrentHeadless(), nullptr);

  // Static because the window procedure is a captureless lambda.
  static std::vector<LPARAM> changes;
  changes.clear();
  HWND h = test_support::CreateTestWindow(
      "DisplayChangeListener",
      [](HWND window, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == WM_DISPLAYCHANGE) changes.push_back(l);
        return DefWindowProc(window, msg, w, l);
      },
      WS_POPUP, 1, 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 200);
  backend->size = SIZE{640, 360};
  // After the backend's size changes, ScreenSizeChanged updates the metrics and sends
  // WM_DISPLAYCHANGE once, with 640 in the low word of lParam and 360 in the high word.
  ScreenSizeChanged();
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 360);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], MAKELPARAM(640, 360));
  ComposeNow();
  EXPECT_EQ(backend->last, (SIZE{640, 360}));
  DestroyWindow(h);
  StopDisplay();
  EXPECT_EQ(CurrentBackend(), nullptr);
}

}  // namespace

namespace {

TEST(DisplayIdle, AnotherThreadWaitsUntilInjectedInputIsHandledAndShown) {
  static std::atomic<int> clicks;
  clicks = 0;
  std::atomic<HWND> window{nullptr};
  std::atomic<DWORD> ui_thread{0};
  EXPECT_FALSE(WaitForDisplayIdle(10));  // no display yet
  std::thread ui([&] {
    std::string error;
    ASSERT_TRUE(test_support::StartHeadlessDisplay(SIZE{200, 200}, &error));
    WNDCLASS wc;
    wc.lpfnWndProc = [](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
      if (msg == WM_LBUTTONDOWN) {
        ++clicks;
        // The click turns the window white.
        SurfacePtr s = GetWindowSurface(h);
        std::fill(s->data(), s->data() + static_cast<std::size_t>(s->width()) * s->height(), kWhite);
        MarkWindowDrawn(h, nullptr);
      }
      return DefWindowProc(h, msg, w, l);
    };
    wc.lpszClassName = "IdleProbe";
    RegisterClass(&wc);
    window = CreateWindowEx(0, "IdleProbe", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                            nullptr);
    // The thread id is published last, after the window exists, so the waiting loop below ends
    // only once the window is there.
    ui_thread = GetCurrentThreadId();
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
    DestroyWindow(window);
    StopDisplay();
  });
  while (!ui_thread) std::this_thread::yield();
  ASSERT_TRUE(WaitForDisplayIdle(10'000));
  EXPECT_EQ(CurrentHeadless()->pixel(50, 50), kBlack);
  for (int i = 0; i < 3; ++i) {
    InjectClick(50, 50);
    // Each wait must cover the click's handling, so the count matches right after it.
    ASSERT_TRUE(WaitForDisplayIdle(10'000));
    EXPECT_EQ(clicks, i + 1);
  }
  EXPECT_EQ(CurrentHeadless()->pixel(50, 50), kWhite);
  // WM_QUIT makes GetMessage return 0, which ends the loop, so the thread destroys its window and
  // stops the display.
  PostThreadMessage(ui_thread, WM_QUIT, 0, 0);
  ui.join();
}

}  // namespace

namespace {

using namespace plat;
using namespace plat::display;

// A backend that stands in for a real one in the choice of the default:
// it starts or refuses as the case says and names itself.
class NamedBackend final : public Backend {
 public:
  explicit NamedBackend(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }
  SIZE screen_size() const override { return SIZE{64, 48}; }
  void present(const Surface&, const Region&) override {}

 private:
  std::string name_;
};

TEST(DisplayBackends, WithoutANameTheXBackendComesFirstOnAnXServerAndSdlServesTheRest) {
  static std::vector<std::string> tried;
  static bool xStarts = true;
  for (const char* name : {"x11", "sdl"}) {
    // Registered under x11 and sdl, each factory records that it was tried; the x11 one fails with
    // an error while xStarts is false.
    RegisterBackendFactory(name, [name](const DisplayOptions&, std::string* error) -> std::unique_ptr<Backend> {
      tried.push_back(name);
      if (std::string(name) == "x11" && !xStarts) {
        *error = "cannot open the X display";
        return nullptr;
      }
      return std::make_unique<NamedBackend>(name);
    });
  }
  struct Case {
    const char* display;  // $DISPLAY, null: unset
    std::string named;    // the backend asked for, empty: the default
    bool x_starts;
    std::string started;  // empty: none
    std::vector<std::string> tried;
  };
  // With DISPLAY set and no name, x11 is tried first and SDL takes over if x11 fails; an unset or
  // empty DISPLAY goes straight to SDL; a named backend is the only one tried; headless starts
  // without either factory.
  const Case cases[] = {
      {":5", "", true, "x11", {"x11"}},
      {":5", "", false, "sdl", {"x11", "sdl"}},  // no X server there: SDL tries
      {nullptr, "", true, "sdl", {"sdl"}},       // Wayland and the rest
      {"", "", true, "sdl", {"sdl"}},
      {":5", "sdl", true, "sdl", {"sdl"}},       // asked for by name
      {":5", "x11", false, "", {"x11"}},         // no fallback for a named one
      {":5", "headless", true, "headless", {}},
  };
  const char* before = std::getenv("DISPLAY");
  // getenv's pointer can be invalidated by setenv, so the value is copied before the loop changes
  // DISPLAY.
  const std::string saved = before ? before : "";
  for (const Case& c : cases) {
    if (c.display)
      setenv("DISPLAY", c.display, 1);
    else
      unsetenv("DISPLAY");
    tried.clear();
    xStarts = c.x_starts;
    DisplayOptions o;
    o.backend = c.named;
    o.size = SIZE{64, 48};
    std::string error;
    const bool started = StartDisplay(o, &error);
    const std::string label = std::string(c.display ? c.display : "(unset)") + " " + c.named;
    EXPECT_EQ(started, !c.started.empty()) << label << ": " << error;
    if (started) {
      EXPECT_EQ(CurrentBackend()->name(), c.started) << label;
    } else {
      // The only failing case is x11 by name, so the error must be that factory's message.
      EXPECT_NE(error.find("cannot open the X display"), std::string::npos) << label;
    }
    EXPECT_EQ(tried, c.tried) << label;
    // Stopped after every case, including the one that never started, so each case begins with no
    // display.
    StopDisplay();
  }
  // DISPLAY is set back, or left unset, as it was found.
  if (before)
    setenv("DISPLAY", saved.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace
