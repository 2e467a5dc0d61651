// The X backend on a real X server: Xvfb is started on a display number it
// picks itself, with and without MIT-SHM (the path of a remote display).
// The frame is shown, moved, maximised and full-screened, what it composes
// is read back from the server by another client, and a real X client
// (xdotool) types, clicks and scrolls into it. Every wait polls for what is
// checked within a generous bound; the server is stopped at the end.
#include "platform/display/x11/x11_backend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/display/sdl/sdl_frame_util.h"
#include "tests/platform/display/sdl/xvfb_server.h"

// After the platform's names: the X headers define macros of their own.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x11test {
namespace {

using namespace plat;
using namespace plat::display;
using sdltest::Log;
using sdltest::Of;

constexpr COLORREF kMark = RGB(250, 20, 10);
constexpr RECT kMarkRect{10, 20, 30, 40};  // client coordinates
constexpr int kWaitMs = 20'000;

// The frame of the SDL tests with a block of the mark's colour painted on.
LRESULT MarkedFrameProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH brush = CreateSolidBrush(kMark);
    FillRect(dc, &kMarkRect, brush);
    DeleteObject(brush);
    EndPaint(h, &ps);
    return 0;
  }
  return sdltest::FrameProc(h, msg, w, l);
}

// Runs our message loop until `done` holds or the time is up.
bool Until(const std::function<bool()>& done, int ms = kWaitMs) { return test_support::PumpFor(ms, done); }

long Rgb(COLORREF c) { return static_cast<long>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); }

// Another client of the server: what the user (or a window manager) sees.
class Observer {
 public:
  explicit Observer(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}
  ~Observer() {
    if (display_) XCloseDisplay(display_);
  }
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;
  Display* get() const { return display_; }
  Window root() const { return DefaultRootWindow(display_); }
  Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

  // The colour the screen shows at (x, y) as 0xRRGGBB; -1 when unreadable.
  long pixel(int x, int y) const {
    XImage* image = XGetImage(display_, root(), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return -1;
    const long colour = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return colour;
  }
  // The window's place on the screen.
  RECT geometry(Window window) const {
    Window child = 0, parent = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(display_, window, &parent, &x, &y, &w, &h, &border, &depth)) return RECT{};
    XTranslateCoordinates(display_, window, root(), 0, 0, &x, &y, &child);
    return RECT{x, y, x + static_cast<LONG>(w), y + static_cast<LONG>(h)};
  }
  // A text property's bytes and type.
  std::string text(Window window, Atom property, Atom* type_out) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(display_, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 8)
      out.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    if (type_out) *type_out = type;
    return out;
  }
  // Client messages sent to the root window (as a window manager gets
  // them) since the last call, once root's substructure is watched.
  void watch_root() {
    XSelectInput(display_, root(), SubstructureNotifyMask);
    XSync(display_, False);
  }
  std::vector<XClientMessageEvent> messages() {
    std::vector<XClientMessageEvent> out;
    while (XPending(display_)) {
      XEvent e;
      XNextEvent(display_, &e);
      if (e.type == ClientMessage) out.push_back(e.xclient);
    }
    return out;
  }

 private:
  Display* display_;
};

class X11OnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sdltest::FindProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    ASSERT_TRUE(sdltest::FindProgram("xdotool")) << "xdotool is missing (package xdotool)";
  }
  // Starts the server (without MIT-SHM unless `shared`) and the backend on
  // it, and makes the frame (not shown yet).
  void Start(bool shared) {
    std::string error;
    const std::vector<std::string> extra =
        shared ? std::vector<std::string>{} : std::vector<std::string>{"-extension", "MIT-SHM"};
    ASSERT_TRUE(xvfb.start(&error, "1024x768x24", extra)) << error;
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    observer = std::make_unique<Observer>(xvfb.display());
    ASSERT_TRUE(observer->get());
    observer->watch_root();

    RegisterX11Backend();
    test_support::RegisterTestClass("X11TestFrame", MarkedFrameProc);
    Log().clear();
    DisplayOptions options;
    options.backend = "x11";
    ASSERT_TRUE(StartDisplay(options, &error)) << error;
    backend = dynamic_cast<X11Backend*>(CurrentBackend());
    ASSERT_TRUE(backend);
    title = "Marivel Xvfb " + std::to_string(getpid());
    frame = CreateWindowEx(0, "X11TestFrame", title.c_str(), WS_POPUP, 100, 80, 400, 300, nullptr, nullptr, nullptr,
                           nullptr);
    ASSERT_TRUE(frame);
  }
  void TearDown() override {
    if (!backend) return;
    if (frame && IsWindow(frame)) DestroyWindow(frame);
    sdltest::Pump();
    for (UINT vk = 1; vk < 256; ++vk)
      if (GetAsyncKeyState(static_cast<int>(vk)) < 0) InjectKeyUp(vk);
    sdltest::Pump();
    StopDisplay();
    observer.reset();
  }
  bool Shows(int x, int y, COLORREF colour) {
    return Until([&] { return observer->pixel(x, y) == Rgb(colour); });
  }
  bool XDoTool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    sdltest::Child tool(args);
    return tool.wait(std::chrono::seconds(20), sdltest::Pump) == 0;
  }
  // Shows the frame and gives it the keyboard.
  void ShowAndFocus() {
    ShowWindow(frame, SW_SHOW);
    ASSERT_TRUE(Until([&] { return backend->shown(); }));
    sdltest::Child search({"xdotool", "search", "--sync", "--onlyvisible", "--name", title});
    ASSERT_EQ(search.wait(std::chrono::seconds(20), sdltest::Pump), 0) << "xdotool did not find the window";
    ASSERT_EQ(search.output().substr(0, search.output().find('\n')), std::to_string(backend->window()));
    ASSERT_TRUE(XDoTool({"windowfocus", "--sync", std::to_string(backend->window())}));
  }
  // The messages the window manager was sent about our window's state.
  bool AskedState(long add, const char* state) {
    const Atom wanted = observer->atom(state), netState = observer->atom("_NET_WM_STATE");
    bool seen = false;
    Until([&] {
      for (const XClientMessageEvent& m : observer->messages())
        seen = seen || (m.window == backend->window() && m.message_type == netState && m.data.l[0] == add &&
                        (static_cast<Atom>(m.data.l[1]) == wanted || static_cast<Atom>(m.data.l[2]) == wanted));
      return seen;
    });
    return seen;
  }

  sdltest::Xvfb xvfb;
  std::unique_ptr<Observer> observer;
  X11Backend* backend = nullptr;
  HWND frame = nullptr;
  std::string title;
};

class X11PixelsOnXvfb : public X11OnXvfb, public ::testing::WithParamInterface<bool> {};

TEST_P(X11PixelsOnXvfb, TheServerShowsWhatIsComposedWhereverTheFrameGoes) {
  const bool shared = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(shared));
  ShowWindow(frame, SW_SHOW);
  // The frame's pixels, read back from the server by another client.
  EXPECT_TRUE(Shows(100 + 15, 80 + 25, kMark));
  EXPECT_TRUE(Shows(100 + 10, 80 + 20, kMark));
  EXPECT_TRUE(Shows(100 + 30, 80 + 40, sdltest::kFrameColor));
  EXPECT_TRUE(Shows(100 + 399, 80 + 299, sdltest::kFrameColor));
  EXPECT_EQ(observer->geometry(backend->window()), (RECT{100, 80, 500, 380}));
  EXPECT_EQ(backend->shares_memory(), shared);

  // A change is shown where it was drawn.
  HDC dc = GetDC(frame);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  const RECT spot{200, 150, 210, 160};
  FillRect(dc, &spot, blue);
  DeleteObject(blue);
  ReleaseDC(frame, dc);
  EXPECT_TRUE(Shows(100 + 205, 80 + 155, RGB(0, 0, 255)));
  EXPECT_EQ(observer->pixel(100 + 15, 80 + 25), Rgb(kMark));

  // Moved, the window follows and shows the frame whole.
  MoveWindow(frame, 300, 200, 400, 300, TRUE);
  EXPECT_TRUE(Until([&] { return observer->geometry(backend->window()) == RECT{300, 200, 700, 500}; }));
  EXPECT_TRUE(Shows(300 + 15, 200 + 25, kMark));
  EXPECT_TRUE(Shows(300 + 399, 200 + 299, sdltest::kFrameColor));

  // Maximised, it covers the screen.
  ShowWindow(frame, SW_MAXIMIZE);
  EXPECT_TRUE(Until([&] { return observer->geometry(backend->window()) == RECT{0, 0, 1024, 768}; }));
  EXPECT_TRUE(Shows(15, 25, kMark));
  EXPECT_TRUE(Shows(1023, 767, sdltest::kFrameColor));
  // A change across many rows: every band of it is shown.
  dc = GetDC(frame);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT column{600, 3, 610, 760};
  FillRect(dc, &column, red);
  DeleteObject(red);
  ReleaseDC(frame, dc);
  for (const LONG y : {3, 127, 128, 300, 640, 759}) EXPECT_TRUE(Shows(605, y, RGB(255, 0, 0))) << "row " << y;
  EXPECT_TRUE(Shows(605, 762, sdltest::kFrameColor));

  // Pixels another window covered are drawn again when it goes.
  Display* d = observer->get();
  XSetWindowAttributes cover{};
  cover.background_pixel = 0x00FF00;
  cover.override_redirect = True;
  const Window over = XCreateWindow(d, observer->root(), 0, 0, 200, 200, 0, CopyFromParent, InputOutput,
                                    CopyFromParent, CWBackPixel | CWOverrideRedirect, &cover);
  XMapRaised(d, over);
  XSync(d, False);
  EXPECT_TRUE(Shows(15, 25, RGB(0, 255, 0)));
  XDestroyWindow(d, over);
  XSync(d, False);
  EXPECT_TRUE(Shows(15, 25, kMark));
  EXPECT_TRUE(Shows(150, 150, sdltest::kFrameColor));

  // A window manager's resize: the image follows the window's size.
  XResizeWindow(d, backend->window(), 500, 400);
  XSync(d, False);
  EXPECT_TRUE(Until([&] { return backend->image_width() == 500; }));
  EXPECT_TRUE(Shows(15, 25, kMark));
  EXPECT_TRUE(Shows(499, 399, sdltest::kFrameColor));
}

TEST_F(X11OnXvfb, KeysTextClicksAndTheWheelFromAnXClientBecomeMessages) {
  ASSERT_NO_FATAL_FAILURE(Start(true));
  ASSERT_NO_FATAL_FAILURE(ShowAndFocus());
  // "plusminus" is on a key of its own that has no virtual key.
  ASSERT_TRUE(XDoTool({"mousemove", "300", "200", "key", "k", "shift+a", "Right", "XF86AudioPlay", "plusminus",
                       "click", "1", "click", "5", "click", "4"}));
  EXPECT_TRUE(Until([] { return Of(WM_MOUSEWHEEL).size() == 2 && Of(WM_CHAR).size() == 3; }));

  std::vector<WPARAM> keys;
  for (const auto& m : Of(WM_KEYDOWN)) keys.push_back(m.wParam);
  EXPECT_EQ(keys, (std::vector<WPARAM>{'K', VK_SHIFT, 'A', VK_RIGHT}));
  std::vector<WPARAM> chars;
  for (const auto& m : Of(WM_CHAR)) chars.push_back(m.wParam);
  // The letters come from their keys; "±", which no virtual key makes, as
  // the text the press typed.
  EXPECT_EQ(chars, (std::vector<WPARAM>{'k', 'A', 0xB1}));
  ASSERT_EQ(Of(WM_APPCOMMAND).size(), 1u);
  EXPECT_EQ(GET_APPCOMMAND_LPARAM(Of(WM_APPCOMMAND)[0].lParam), APPCOMMAND_MEDIA_PLAY_PAUSE);
  ASSERT_EQ(Of(WM_LBUTTONDOWN).size(), 1u);
  EXPECT_EQ(Of(WM_LBUTTONDOWN)[0].lParam, MAKELPARAM(200, 120));  // client coordinates
  EXPECT_EQ(Of(WM_LBUTTONUP).size(), 1u);
  ASSERT_EQ(Of(WM_MOUSEWHEEL).size(), 2u);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(Of(WM_MOUSEWHEEL)[0].wParam), -WHEEL_DELTA);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(Of(WM_MOUSEWHEEL)[1].wParam), WHEEL_DELTA);
  EXPECT_TRUE(Until([] { return GetAsyncKeyState('A') >= 0 && GetAsyncKeyState(VK_SHIFT) >= 0; }));

  // A held key repeats as presses alone; one release ends it.
  const std::size_t downs = Of(WM_KEYDOWN).size(), ups = Of(WM_KEYUP).size();
  ASSERT_TRUE(XDoTool({"keydown", "Down"}));
  EXPECT_TRUE(Until([&] { return Of(WM_KEYDOWN).size() >= downs + 3; }));
  ASSERT_TRUE(XDoTool({"keyup", "Down"}));
  EXPECT_TRUE(Until([] { return GetAsyncKeyState(VK_DOWN) >= 0; }));
  for (std::size_t i = downs; i < Of(WM_KEYDOWN).size(); ++i) EXPECT_EQ(Of(WM_KEYDOWN)[i].wParam, VK_DOWN);
  ASSERT_EQ(Of(WM_KEYUP).size(), ups + 1);
  EXPECT_EQ(Of(WM_KEYUP).back().wParam, VK_DOWN);

  // A key held while the keyboard goes elsewhere is released.
  ASSERT_TRUE(XDoTool({"keydown", "Left"}));
  EXPECT_TRUE(Until([] { return GetAsyncKeyState(VK_LEFT) < 0; }));
  XSetInputFocus(observer->get(), None, RevertToNone, CurrentTime);
  XSync(observer->get(), False);
  EXPECT_TRUE(Until([] { return GetAsyncKeyState(VK_LEFT) >= 0; }));
  ASSERT_TRUE(XDoTool({"keyup", "Left"}));

  // The window manager's close asks the frame to close.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = backend->window();
  close.xclient.message_type = observer->atom("WM_PROTOCOLS");
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(observer->atom("WM_DELETE_WINDOW"));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(observer->get(), backend->window(), False, NoEventMask, &close);
  XSync(observer->get(), False);
  EXPECT_TRUE(Until([] { return Of(WM_CLOSE).size() == 1; }));
  EXPECT_TRUE(IsWindow(frame));
}

TEST_F(X11OnXvfb, TitleAndWindowStatesReachTheWindowManager) {
  ASSERT_NO_FATAL_FAILURE(Start(true));
  ShowWindow(frame, SW_SHOW);
  ASSERT_TRUE(Until([&] { return backend->shown(); }));
  const Window window = backend->window();
  const Atom utf8 = observer->atom("UTF8_STRING"), netName = observer->atom("_NET_WM_NAME");
  struct TitleCase {
    std::string title;
    std::string wm_name;
    Atom wm_name_type;
  };
  const TitleCase titles[] = {
      {"Marivel Caf\xC3\xA9", "Marivel Caf\xE9", XA_STRING},               // Latin-1 fits the old name
      {"Marivel \xE2\x80\x93 Film", "Marivel \xE2\x80\x93 Film", utf8},  // it does not
  };
  for (const TitleCase& c : titles) {
    SetWindowText(frame, c.title.c_str());
    Atom type = 0;
    EXPECT_TRUE(Until([&] { return observer->text(window, netName, &type) == c.title; })) << c.title;
    EXPECT_EQ(type, utf8);
    EXPECT_EQ(observer->text(window, XA_WM_NAME, &type), c.wm_name);
    EXPECT_EQ(type, c.wm_name_type);
  }

  ShowWindow(frame, SW_MAXIMIZE);
  EXPECT_TRUE(AskedState(1, "_NET_WM_STATE_MAXIMIZED_VERT"));
  EXPECT_TRUE(Until([&] { return observer->geometry(window) == RECT{0, 0, 1024, 768}; }));
  ShowWindow(frame, SW_RESTORE);
  EXPECT_TRUE(AskedState(0, "_NET_WM_STATE_MAXIMIZED_HORZ"));
  EXPECT_TRUE(Until([&] { return observer->geometry(window) == RECT{100, 80, 500, 380}; }));

  backend->set_full_screen(true);
  EXPECT_TRUE(AskedState(1, "_NET_WM_STATE_FULLSCREEN"));
  EXPECT_TRUE(Until([&] { return observer->geometry(window) == RECT{0, 0, 1024, 768}; }));
  // The window shows the whole screen, the frame where it stands in it.
  EXPECT_TRUE(Shows(100 + 15, 80 + 25, kMark));
  EXPECT_TRUE(Shows(1023, 767, RGB(0, 0, 0)));
  backend->set_full_screen(false);
  EXPECT_TRUE(AskedState(0, "_NET_WM_STATE_FULLSCREEN"));
  EXPECT_TRUE(Until([&] { return observer->geometry(window) == RECT{100, 80, 500, 380}; }));

  // Minimised: the window manager is asked to iconify the window.
  ShowWindow(frame, SW_MINIMIZE);
  const Atom changeState = observer->atom("WM_CHANGE_STATE");
  bool iconify = false;
  Until([&] {
    for (const XClientMessageEvent& m : observer->messages())
      iconify = iconify || (m.window == window && m.message_type == changeState && m.data.l[0] == IconicState);
    return iconify;
  });
  EXPECT_TRUE(iconify);
}

// With MIT-SHM, and without it as on a remote display.
INSTANTIATE_TEST_SUITE_P(Server, X11PixelsOnXvfb, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Shared") : std::string("Plain");
                         });

}  // namespace
}  // namespace x11test
