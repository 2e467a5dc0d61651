#include "platform/display/x11/x11_backend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/display/application_frame.h"
#include "platform/display/x11/x11_keys.h"
#include "platform/win/display_link.h"
#include "platform/win/window.h"

// After the platform's names: the X headers define macros of their own.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>

#include "platform/display/x11/x11_errors.h"
#include "platform/display/x11/x11_image.h"

namespace plat::display {

namespace {

// The atoms the backend uses, interned together at start.
enum AtomIndex {
  kWmProtocols,
  kWmDeleteWindow,
  kWmState,
  kNetWmName,
  kUtf8String,
  kNetWmState,
  kNetWmStateFullscreen,
  kNetWmStateMaximizedVert,
  kNetWmStateMaximizedHorz,
  kMotifWmHints,
  kNetWmPid,
  kAtomCount
};
constexpr std::array<const char*, kAtomCount> kAtomNames = {
    "WM_PROTOCOLS",        "WM_DELETE_WINDOW",         "WM_STATE",
    "_NET_WM_NAME",        "UTF8_STRING",              "_NET_WM_STATE",
    "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_MOTIF_WM_HINTS",     "_NET_WM_PID"};

constexpr long kEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | FocusChangeMask | ExposureMask | StructureNotifyMask |
                            PropertyChangeMask;

unsigned FontCursorFor(int shape) {
  switch (shape) {
    case 32513: return XC_xterm;
    case 32514: return XC_watch;
    case 32515: return XC_crosshair;
    case 32642: return XC_bottom_right_corner;
    case 32643: return XC_bottom_left_corner;
    case 32644: return XC_sb_h_double_arrow;
    case 32645: return XC_sb_v_double_arrow;
    case 32646: return XC_fleur;
    case 32649: return XC_hand2;
    default: return XC_left_ptr;
  }
}

// The title as Latin-1 (WM_NAME's STRING), when every character has one.
bool ToLatin1(const std::string& utf8, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      *out += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
      *out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      return false;
    }
  }
  return true;
}

bool Printable(const std::string& text) {
  if (text.empty()) return false;
  const unsigned char first = static_cast<unsigned char>(text[0]);
  return first >= 0x20 && first != 0x7F;
}

RawInput Input(RawInput::Kind kind) {
  RawInput in;
  in.kind = kind;
  return in;
}

}  // namespace

void RegisterX11Backend() {
  RegisterBackendFactory("x11", [](const DisplayOptions& options, std::string* error) -> std::unique_ptr<Backend> {
    return X11Backend::Create(options, error);
  });
}

std::unique_ptr<X11Backend> X11Backend::Create(const DisplayOptions&, std::string* error) {
  std::unique_ptr<X11Backend> b(new X11Backend);
  if (!b->open(error)) return nullptr;
  return b;
}

bool X11Backend::open(std::string* error) {
  // Frames and cursors change from other threads than the display's.
  XInitThreads();
  display_ = XOpenDisplay(nullptr);
  if (!display_) {
    const char* name = std::getenv("DISPLAY");
    if (error) *error = std::string("cannot open the X display \"") + (name ? name : "") + "\"";
    return false;
  }
  HandleXErrors(display_);
  screen_number_ = DefaultScreen(display_);
  root_ = RootWindow(display_, screen_number_);
  Visual* visual = DefaultVisual(display_, screen_number_);
  const int depth = DefaultDepth(display_, screen_number_);
  if (!HoldsOurPixels(display_, visual, depth)) {
    if (error) *error = "the X screen does not keep 32-bit true-colour pixels";
    return false;
  }
  screen_ = SIZE{DisplayWidth(display_, screen_number_), DisplayHeight(display_, screen_number_)};

  atoms_.assign(kAtomCount, 0);
  std::array<Atom, kAtomCount> atoms{};
  XInternAtoms(display_, const_cast<char**>(kAtomNames.data()), kAtomCount, False, atoms.data());
  std::copy(atoms.begin(), atoms.end(), atoms_.begin());

  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;  // no flash of a background before our pixels
  attributes.bit_gravity = NorthWestGravity;
  attributes.event_mask = kEventMask;
  window_size_ = SIZE{640, 480};
  window_ = XCreateWindow(display_, root_, 0, 0, 640, 480, 0, depth, InputOutput, visual,
                          CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
  if (!window_) {
    if (error) *error = "cannot make the X window";
    return false;
  }
  // The screen's own size changes come as the root window's.
  XSelectInput(display_, root_, StructureNotifyMask);

  Atom deleteWindow = atoms_[kWmDeleteWindow];
  XSetWMProtocols(display_, window_, &deleteWindow, 1);
  // Borderless: the frame draws its own caption.
  const long motifHints[5] = {2 /* decorations given */, 0, 0 /* none */, 0, 0};
  XChangeProperty(display_, window_, atoms_[kMotifWmHints], atoms_[kMotifWmHints], 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motifHints), 5);
  const long pid = static_cast<long>(::getpid());
  XChangeProperty(display_, window_, atoms_[kNetWmPid], XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XClassHint classHint{const_cast<char*>("lounge"), const_cast<char*>("Marivel")};
  XSetClassHint(display_, window_, &classHint);
  XWMHints wmHints{};
  wmHints.flags = InputHint | StateHint;
  wmHints.input = True;
  wmHints.initial_state = NormalState;
  XSetWMHints(display_, window_, &wmHints);

  gc_ = XCreateGC(display_, window_, 0, nullptr);
  int major = 0, minor = 0;
  Bool pixmaps = False;
  int opcode = 0, event = 0, error_base = 0;
  if (XQueryExtension(display_, "MIT-SHM", &opcode, &event, &error_base) &&
      XShmQueryVersion(display_, &major, &minor, &pixmaps))
    shm_completion_ = XShmGetEventBase(display_) + ShmCompletion;
  else
    try_shared_ = false;
  // A held key repeats as presses alone, not as release-press pairs.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(display_, True, &detectable);

  // Text comes through the input method where there is one (composed and
  // dead keys), else from the key's symbol.
  if (XSupportsLocale()) {
    XSetLocaleModifiers("");
    input_method_ = XOpenIM(display_, nullptr, nullptr, nullptr);
  }
  if (input_method_) {
    input_context_ = XCreateIC(input_method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                               window_, XNFocusWindow, window_, nullptr);
    long filtered = 0;
    if (input_context_ && !XGetICValues(input_context_, XNFilterEvents, &filtered, nullptr))
      XSelectInput(display_, window_, kEventMask | filtered);
  }
  set_title_locked("Marivel");
  // The arrow until the program names a shape: a window without a cursor of
  // its own shows the root window's, an X on many servers.
  cursors_[32512] = XCreateFontCursor(display_, XC_left_ptr);
  XDefineCursor(display_, window_, cursors_[32512]);

  // The display thread wakes when the server says something.
  watch_ = std::make_shared<Watch>();
  watch_->backend = this;
  watch_->thread = std::this_thread::get_id();
  std::lock_guard watchLock(watch_->mutex);
  watch_->id = WatchFd(ConnectionNumber(display_), POLLIN, [watch = watch_](int, short) {
    std::lock_guard lock(watch->mutex);
    if (watch->backend)
      watch->backend->pump_input();
    else
      UnwatchFd(watch->id);
  });
  XFlush(display_);
  return true;
}

X11Backend::~X11Backend() {
  if (watch_) {
    std::lock_guard lock(watch_->mutex);
    watch_->backend = nullptr;
    if (watch_->thread == std::this_thread::get_id()) UnwatchFd(watch_->id);
  }
  if (!display_) return;
  for (auto& band : bands_) band.reset();
  for (auto& [shape, cursor] : cursors_) XFreeCursor(display_, cursor);
  if (blank_cursor_) XFreeCursor(display_, blank_cursor_);
  if (input_context_) XDestroyIC(input_context_);
  if (input_method_) XCloseIM(input_method_);
  if (gc_) XFreeGC(display_, gc_);
  if (window_) XDestroyWindow(display_, window_);
  XSync(display_, False);
  ForgetXErrors(display_);
  XCloseDisplay(display_);
}

SIZE X11Backend::screen_size() const {
  std::lock_guard lock(mutex_);
  return screen_;
}

RECT X11Backend::view_locked() const {
  if (full_screen_ || state_ == State::Maximised) return RECT{0, 0, screen_.cx, screen_.cy};
  return frame_rect_;
}

RECT X11Backend::view() const {
  std::lock_guard lock(mutex_);
  return view_locked();
}

bool X11Backend::shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

bool X11Backend::full_screen() const {
  std::lock_guard lock(mutex_);
  return full_screen_;
}

bool X11Backend::shares_memory() const { return bands_[0] && bands_[0]->shared(); }

int X11Backend::image_width() const { return bands_[0] ? bands_[0]->width() : 0; }

void X11Backend::flush_locked() {
  XFlush(display_);
  // Replies read on the way may have brought events that the wait on the
  // descriptor will no longer see.
  if (XEventsQueued(display_, QueuedAfterReading) > 0) WakeDisplayThread();
}

void X11Backend::present(const Surface& screen, const Region& dirty) {
  Region left = dirty.intersected(Region(RECT{0, 0, screen.width(), screen.height()}));
  PixelView target;
  while (begin_in_place(left, target)) {
    const Region drawn = left.intersected(Region(target.area));
    for (const RECT& r : drawn.rects())
      for (LONG y = r.top; y < r.bottom; ++y)
        std::memcpy(target.at(r.left, y), screen.row(y) + r.left, sizeof(std::uint32_t) * (r.right - r.left));
    end_in_place(drawn);
    left = left.subtracted(Region(target.area));
  }
}

bool X11Backend::begin_in_place(Region& damage, PixelView& target) {
  std::lock_guard lock(mutex_);
  drawing_ = false;
  if (!shown_ || state_ == State::Minimised) {
    drawn_view_ = RECT{};
    return false;
  }
  const RECT v = view_locked();
  if (v.right <= v.left || v.bottom <= v.top) return false;
  const int band_rows = std::min<int>(kBandRows, window_size_.cy);
  if (!bands_[0] || bands_[0]->width() != window_size_.cx || bands_[0]->height() != band_rows) {
    for (auto& band : bands_) band.reset();
    for (auto& band : bands_) {
      std::string error;
      band = X11Image::Create(display_, DefaultVisual(display_, screen_number_), DefaultDepth(display_, screen_number_),
                              window_size_.cx, band_rows, try_shared_, &error);
      if (!band) {
        for (auto& made : bands_) made.reset();
        return false;
      }
      // A server that cannot share our memory is not asked again.
      try_shared_ = band->shared();
    }
  }
  // The screen's part the window shows.
  const RECT held{std::max<LONG>(v.left, 0), std::max<LONG>(v.top, 0),
                  std::min<LONG>({v.right, v.left + window_size_.cx, screen_.cx}),
                  std::min<LONG>({v.bottom, v.top + window_size_.cy, screen_.cy})};
  if (held.right <= held.left || held.bottom <= held.top) return false;
  // All of it is drawn when the view is new (moved, resized, exposed).
  if (drawn_view_ != v) damage = Region(held);
  drawn_view_ = v;
  const Region wanted = damage.intersected(Region(held));
  if (wanted.empty()) return false;
  // The band from the damage's first row down.
  const LONG top = wanted.bounds().top;
  X11Image& band = *bands_[next_band_];
  if (band.being_read()) {
    band.wait_until_read();
    flush_locked();
  }
  drawing_view_ = v;
  drawing_top_ = top;
  drawing_ = true;
  target.pitch = band.pitch();
  target.area = RECT{held.left, top, held.right, std::min<LONG>(held.bottom, top + band.height())};
  target.pixels = band.pixels() + (held.left - v.left);
  return true;
}

void X11Backend::end_in_place(const Region& drawn) {
  std::lock_guard lock(mutex_);
  if (!drawing_ || !bands_[next_band_]) return;
  drawing_ = false;
  X11Image& band = *bands_[next_band_];
  std::vector<XRectangle> rects;
  for (const RECT& r : drawn.rects()) {
    // Band coordinates: the band's first row is the screen's drawing_top_.
    const LONG left = std::max<LONG>(r.left - drawing_view_.left, 0);
    const LONG top = std::max<LONG>(r.top - drawing_top_, 0);
    const LONG right = std::min<LONG>(r.right - drawing_view_.left, band.width());
    const LONG bottom = std::min<LONG>(r.bottom - drawing_top_, band.height());
    if (right <= left || bottom <= top) continue;
    rects.push_back(XRectangle{static_cast<short>(left), static_cast<short>(top),
                               static_cast<unsigned short>(right - left), static_cast<unsigned short>(bottom - top)});
  }
  if (rects.empty()) return;
  band.show(window_, gc_, rects, static_cast<int>(drawing_top_ - drawing_view_.top));
  flush_locked();
  // The next band is drawn in the other image while the server reads this one.
  next_band_ = 1 - next_band_;
}

void X11Backend::show_locked() {
  if (shown_) return;
  shown_ = true;
  write_wm_state_locked();
  XMapRaised(display_, window_);
}

void X11Backend::move_resize_locked(const RECT& rect) {
  const int w = std::max<int>(1, rect.right - rect.left);
  const int h = std::max<int>(1, rect.bottom - rect.top);
  // The place is the program's own choice: a window manager keeps it.
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.x = rect.left;
  hints.y = rect.top;
  hints.width = w;
  hints.height = h;
  XSetWMNormalHints(display_, window_, &hints);
  last_configure_serial_ = NextRequest(display_);
  XMoveResizeWindow(display_, window_, rect.left, rect.top, static_cast<unsigned>(w), static_cast<unsigned>(h));
  window_size_ = SIZE{w, h};
}

void X11Backend::apply_geometry_locked() {
  if (full_screen_ || state_ == State::Minimised) return;
  move_resize_locked(state_ == State::Maximised ? RECT{0, 0, screen_.cx, screen_.cy} : frame_rect_);
}

// What the window manager is to know before the window is mapped.
void X11Backend::write_wm_state_locked() {
  std::vector<Atom> states;
  if (full_screen_) states.push_back(atoms_[kNetWmStateFullscreen]);
  if (state_ == State::Maximised) {
    states.push_back(atoms_[kNetWmStateMaximizedVert]);
    states.push_back(atoms_[kNetWmStateMaximizedHorz]);
  }
  XChangeProperty(display_, window_, atoms_[kNetWmState], XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
}

// Asks the window manager to change a mapped window's state.
void X11Backend::ask_wm_state_locked(bool on, unsigned long first, unsigned long second) {
  if (!shown_) {
    write_wm_state_locked();
    return;
  }
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window_;
  e.xclient.message_type = atoms_[kNetWmState];
  e.xclient.format = 32;
  e.xclient.data.l[0] = on ? 1 : 0;  // add or remove
  e.xclient.data.l[1] = static_cast<long>(first);
  e.xclient.data.l[2] = static_cast<long>(second);
  e.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void X11Backend::set_title(const std::string& title) {
  std::lock_guard lock(mutex_);
  set_title_locked(title);
  flush_locked();
}

void X11Backend::set_title_locked(const std::string& title) {
  title_ = title;
  XChangeProperty(display_, window_, atoms_[kNetWmName], atoms_[kUtf8String], 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  // WM_NAME for window managers that read no other: Latin-1 where it can be.
  std::string latin1;
  const bool plain = ToLatin1(title, &latin1);
  const std::string& name = plain ? latin1 : title;
  XChangeProperty(display_, window_, XA_WM_NAME, plain ? XA_STRING : atoms_[kUtf8String], 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
}

void X11Backend::set_full_screen(bool on) {
  RECT shows{};
  {
    std::lock_guard lock(mutex_);
    if (!set_full_screen_locked(on)) return;
    shows = view_locked();
  }
  // The frame itself did not change: the view it now shows is drawn anew.
  AddScreenDamage(shows);
}

bool X11Backend::set_full_screen_locked(bool on) {
  if (full_screen_ == on) return false;
  full_screen_ = on;
  ask_wm_state_locked(on, atoms_[kNetWmStateFullscreen], 0);
  if (on) {
    // Without a window manager the window itself covers the screen.
    move_resize_locked(RECT{0, 0, screen_.cx, screen_.cy});
    XRaiseWindow(display_, window_);
  } else {
    apply_geometry_locked();
  }
  flush_locked();
  return true;
}

void X11Backend::maximise() {
  std::lock_guard lock(mutex_);
  state_ = State::Maximised;
  const bool wasShown = shown_;
  show_locked();
  // Without a window manager "maximised" means nothing to the server, so
  // the window is also placed over the whole screen.
  if (!full_screen_) move_resize_locked(RECT{0, 0, screen_.cx, screen_.cy});
  if (wasShown) ask_wm_state_locked(true, atoms_[kNetWmStateMaximizedVert], atoms_[kNetWmStateMaximizedHorz]);
  flush_locked();
}

void X11Backend::minimise() {
  std::lock_guard lock(mutex_);
  state_ = State::Minimised;
  show_locked();
  XIconifyWindow(display_, window_, screen_number_);
  flush_locked();
}

void X11Backend::restore() {
  std::lock_guard lock(mutex_);
  const State before = state_;
  state_ = State::Restored;
  const bool wasShown = shown_;
  show_locked();
  if (before == State::Minimised) XMapRaised(display_, window_);  // out of the icon
  if (wasShown && before == State::Maximised)
    ask_wm_state_locked(false, atoms_[kNetWmStateMaximizedVert], atoms_[kNetWmStateMaximizedHorz]);
  apply_geometry_locked();
  flush_locked();
}

void X11Backend::frame_moved(const RECT& rect) {
  std::lock_guard lock(mutex_);
  frame_rect_ = rect;
  if (state_ == State::Restored) apply_geometry_locked();
  flush_locked();
}

void X11Backend::cursor_changed(int shape_id, bool visible) {
  std::lock_guard lock(mutex_);
  Cursor cursor = 0;
  if (!visible || shape_id == 0) {
    if (!blank_cursor_) {
      // A cursor of one transparent pixel.
      const char bits = 0;
      const Pixmap blank = XCreateBitmapFromData(display_, window_, &bits, 1, 1);
      XColor black{};
      blank_cursor_ = XCreatePixmapCursor(display_, blank, blank, &black, &black, 0, 0);
      XFreePixmap(display_, blank);
    }
    cursor = blank_cursor_;
  } else {
    unsigned long& made = cursors_[shape_id];
    if (!made) made = XCreateFontCursor(display_, FontCursorFor(shape_id));
    cursor = made;
  }
  XDefineCursor(display_, window_, cursor);
  flush_locked();
}

void X11Backend::pump_input() {
  std::vector<Outcome> outcomes;
  {
    std::lock_guard lock(mutex_);
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      // The input method takes the key presses it composes.
      if (XFilterEvent(&event, None)) continue;
      handle_locked(event, outcomes);
    }
  }
  carry_out(outcomes);
}

void X11Backend::carry_out(std::vector<Outcome>& outcomes) {
  for (Outcome& o : outcomes) {
    if (auto* input = std::get_if<RawInput>(&o)) {
      SubmitRawInput(std::move(*input));
    } else if (auto* post = std::get_if<PostToFrame>(&o)) {
      if (HWND frame = FindApplicationFrame()) PostMessage(frame, post->msg, post->wParam, 0);
    } else if (auto* again = std::get_if<DrawAgain>(&o)) {
      AddScreenDamage(again->area);
    } else {
      ScreenSizeChanged();
    }
  }
}

// Event positions are relative to the window, which shows the view. While a
// button is held on a restored window, a caption drag may have moved the
// view since the server placed an event against the window, so the event's
// place on the screen is taken instead: read against the new place, a move
// queued before it would count twice and the frame would run ahead of the
// pointer.
POINT X11Backend::to_screen_locked(int x, int y, int root_x, int root_y) const {
  if (buttons_held_ > 0 && !full_screen_ && state_ == State::Restored) return POINT{root_x, root_y};
  const RECT v = view_locked();
  return POINT{v.left + x, v.top + y};
}

void X11Backend::release_keys_locked(std::vector<Outcome>& out) {
  for (UINT vk : keys_down_) {
    RawInput up = Input(RawInput::Kind::KeyUp);
    up.vk = vk;
    out.emplace_back(std::move(up));
  }
  keys_down_.clear();
  codes_down_.clear();
}

void X11Backend::key_locked(XEvent& event, std::vector<Outcome>& out) {
  XKeyEvent& k = event.xkey;
  const bool down = event.type == KeyPress;
  // The key's meaning in the layout without modifiers decides the key.
  const KeySym sym = XLookupKeysym(&k, 0);
  const bool repeat = down && codes_down_.count(k.keycode) > 0;
  if (down)
    codes_down_.insert(k.keycode);
  else
    codes_down_.erase(k.keycode);

  if (const int command = AppCommandFromX(sym)) {
    // Volume keys repeat while held; the others act once per press.
    const bool repeats = command == APPCOMMAND_VOLUME_UP || command == APPCOMMAND_VOLUME_DOWN;
    if (down && (!repeat || repeats)) {
      RawInput in = Input(RawInput::Kind::AppCommand);
      in.app_command = command;
      out.emplace_back(std::move(in));
    }
    return;
  }
  const UINT vk = VirtualKeyFromX(sym, k.keycode);
  if (!down) {
    if (vk && keys_down_.erase(vk)) {
      RawInput up = Input(RawInput::Kind::KeyUp);
      up.vk = vk;
      out.emplace_back(std::move(up));
    }
    return;
  }
  // What the press types, with its modifiers.
  std::string text;
  KeySym typed = NoSymbol;
  if (input_context_) {
    std::array<char, 64> buffer{};
    Status status = 0;
    int n = Xutf8LookupString(input_context_, &k, buffer.data(), static_cast<int>(buffer.size()), &typed, &status);
    if (status == XBufferOverflow) {
      std::string longer(static_cast<std::size_t>(n), '\0');
      n = Xutf8LookupString(input_context_, &k, longer.data(), n, &typed, &status);
      if (status == XLookupChars || status == XLookupBoth) text = longer.substr(0, static_cast<std::size_t>(n));
    } else if (status == XLookupChars || status == XLookupBoth) {
      text.assign(buffer.data(), static_cast<std::size_t>(n));
    }
  } else {
    std::array<char, 32> buffer{};
    XLookupString(&k, buffer.data(), static_cast<int>(buffer.size()), &typed, nullptr);
    text = TextFromKeySym(typed);
  }
  if (!vk) {
    // No key for the platform, but maybe text (composed characters).
    if (Printable(text)) {
      RawInput in = Input(RawInput::Kind::Text);
      in.text = std::move(text);
      out.emplace_back(std::move(in));
    }
    return;
  }
  // The message loop's TranslateMessage makes this key's character from
  // its virtual key; the text of the same press is then left out so it is
  // not typed twice. Text that no key translation makes (composed
  // characters, input methods, other layouts' symbols) passes as WM_CHAR.
  const bool shift = k.state & ShiftMask, caps = k.state & LockMask;
  const bool ctrl = (k.state & ControlMask) && !(k.state & Mod1Mask);
  const UINT ch = CharFromVirtualKey(vk, shift, caps, ctrl);
  const bool translated = ch >= 0x20 && ch != 0x7F;
  keys_down_.insert(vk);
  RawInput in = Input(RawInput::Kind::KeyDown);
  in.vk = vk;
  out.emplace_back(std::move(in));
  if (!translated && Printable(text)) {
    RawInput typedText = Input(RawInput::Kind::Text);
    typedText.text = std::move(text);
    out.emplace_back(std::move(typedText));
  }
}

void X11Backend::handle_locked(XEvent& e, std::vector<Outcome>& out) {
  switch (e.type) {
    case KeyPress:
    case KeyRelease: key_locked(e, out); break;
    case MotionNotify: {
      last_point_ = to_screen_locked(e.xmotion.x, e.xmotion.y, e.xmotion.x_root, e.xmotion.y_root);
      RawInput in = Input(RawInput::Kind::MouseMove);
      in.point = last_point_;
      out.emplace_back(std::move(in));
      break;
    }
    case ButtonPress:
    case ButtonRelease: {
      const bool down = e.type == ButtonPress;
      const unsigned b = e.xbutton.button;
      if (b == 4 || b == 5) {
        // The wheel: a press per step; sideways steps (6, 7) move nothing.
        if (!down) break;
        last_point_ = to_screen_locked(e.xbutton.x, e.xbutton.y, e.xbutton.x_root, e.xbutton.y_root);
        RawInput in = Input(RawInput::Kind::Wheel);
        in.wheel_delta = (b == 4 ? 1 : -1) * WHEEL_DELTA;
        in.point = last_point_;
        out.emplace_back(std::move(in));
        break;
      }
      const int button = b == Button1 ? 0 : b == Button3 ? 1 : b == Button2 ? 2 : -1;
      if (button < 0) break;
      // Placed before the count changes: a release while its button still
      // counts as held, a first press against the window as it stands.
      last_point_ = to_screen_locked(e.xbutton.x, e.xbutton.y, e.xbutton.x_root, e.xbutton.y_root);
      buttons_held_ = down ? buttons_held_ + 1 : std::max(0, buttons_held_ - 1);
      RawInput in = Input(down ? RawInput::Kind::ButtonDown : RawInput::Kind::ButtonUp);
      in.button = button;
      in.point = last_point_;
      out.emplace_back(std::move(in));
      break;
    }
    case LeaveNotify:
      // The pointer left the frame: windows tracking it get WM_MOUSELEAVE.
      if (e.xcrossing.mode == NotifyNormal && e.xcrossing.detail != NotifyInferior && buttons_held_ == 0) {
        const RECT v = view_locked();
        RawInput in = Input(RawInput::Kind::MouseMove);
        in.point = POINT{v.left - 1, v.top - 1};
        out.emplace_back(std::move(in));
      }
      break;
    case MappingNotify:
      // Another layout: key numbers mean other symbols from now on.
      if (e.xmapping.request != MappingPointer) XRefreshKeyboardMapping(&e.xmapping);
      break;
    case FocusIn:
      if (input_context_) XSetICFocus(input_context_);
      break;
    case FocusOut:
      if (e.xfocus.detail == NotifyInferior || e.xfocus.detail == NotifyPointer) break;
      if (input_context_) XUnsetICFocus(input_context_);
      // Keys still held are released: their releases go elsewhere.
      release_keys_locked(out);
      buttons_held_ = 0;
      break;
    case Expose:
      if (e.xexpose.count == 0) {
        drawn_view_ = RECT{};
        out.emplace_back(DrawAgain{view_locked()});
      }
      break;
    case ConfigureNotify:
      if (e.xconfigure.window == root_) {
        const SIZE size{e.xconfigure.width, e.xconfigure.height};
        if (size.cx > 0 && size.cy > 0 && (size.cx != screen_.cx || size.cy != screen_.cy)) {
          screen_ = size;
          out.emplace_back(NewScreenSize{});
        }
      } else if (e.xconfigure.window == window_ && e.xconfigure.serial >= last_configure_serial_) {
        // Sizes from before our last request are stale.
        const SIZE size{e.xconfigure.width, e.xconfigure.height};
        if (size.cx != window_size_.cx || size.cy != window_size_.cy) {
          window_size_ = size;
          drawn_view_ = RECT{};
          out.emplace_back(DrawAgain{view_locked()});
        }
      }
      break;
    case ClientMessage:
      if (e.xclient.message_type == atoms_[kWmProtocols] &&
          static_cast<Atom>(e.xclient.data.l[0]) == atoms_[kWmDeleteWindow])
        out.emplace_back(PostToFrame{WM_CLOSE, 0});
      break;
    case PropertyNotify:
      // The window manager minimised or restored the window itself.
      if (e.xproperty.atom == atoms_[kWmState] && e.xproperty.state == PropertyNewValue) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window_, atoms_[kWmState], 0, 2, False, atoms_[kWmState], &type, &format,
                               &count, &after, &data) == Success &&
            data && format == 32 && count >= 1) {
          const long wmState = reinterpret_cast<long*>(data)[0];
          if (wmState == IconicState && state_ != State::Minimised)
            out.emplace_back(PostToFrame{WM_SYSCOMMAND, SC_MINIMIZE});
          else if (wmState == NormalState && state_ == State::Minimised)
            out.emplace_back(PostToFrame{WM_SYSCOMMAND, SC_RESTORE});
        }
        if (data) XFree(data);
      }
      break;
    default:
      if (e.type == shm_completion_)
        for (auto& band : bands_)
          if (band) band->read_by_server(e.xany.serial);
      break;
  }
}

}  // namespace plat::display

// The entry the program's loader looks up (x11_module.h).
extern "C" __attribute__((visibility("default"))) void MarivelCreateX11Backend(
    const plat::display::DisplayOptions& options, std::string* error, std::unique_ptr<plat::display::Backend>* out) {
  *out = plat::display::X11Backend::Create(options, error);
}
