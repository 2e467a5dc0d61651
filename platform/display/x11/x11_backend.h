// The X backend: the main frame is a real, borderless X window that shows
// the frame's part of the composed screen; every other window is composed
// into it by us. The screen is composed straight into the window's image
// (shared with the server where it can be). Keyboard, text, mouse, wheel,
// media-key and window events become raw input (plat::SubmitRawInput) on
// the display thread, which wakes on the connection's descriptor. Screen
// coordinates are those of the X screen.
//
// It needs libX11 and libXext (MIT-SHM) only; the program loads it on first
// use (x11_module.h). A server whose pixels are not 32-bit true colour is
// refused, so that the display falls back to another backend.
//
// Tests drive it like a user would: a real X client (xdotool) under Xvfb.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/display.h"
#include "platform/win/input.h"
#include "platform/win/message.h"

// Xlib's types, without its macros in every file that sees the backend.
struct _XDisplay;
struct _XIM;
struct _XIC;
struct _XGC;
union _XEvent;

namespace plat::display {

class X11Image;

void RegisterX11Backend();

class X11Backend final : public Backend {
 public:
  // Opens the display (DISPLAY) and makes the (unmapped) window; null with
  // `error` when there is no X server to open or it cannot show our pixels.
  static std::unique_ptr<X11Backend> Create(const DisplayOptions& options, std::string* error);
  ~X11Backend() override;
  X11Backend(const X11Backend&) = delete;
  X11Backend& operator=(const X11Backend&) = delete;

  std::string name() const override { return "x11"; }
  SIZE screen_size() const override;
  void present(const Surface& screen, const Region& dirty) override;
  bool composes_in_place() const override { return true; }
  bool begin_in_place(Region& damage, PixelView& target) override;
  void end_in_place(const Region& drawn) override;
  void pump_input() override;
  // The loop wakes on the connection's descriptor.
  int max_wait_ms() const override { return -1; }

  void set_title(const std::string& title) override;
  void set_full_screen(bool on) override;
  void maximise() override;
  void minimise() override;
  void restore() override;
  void frame_moved(const RECT& rect) override;
  void cursor_changed(int shape_id, bool visible) override;

  // The X window (an XID) and the server's name for it.
  unsigned long window() const { return window_; }
  // The part of the screen the window shows (screen coordinates).
  RECT view() const;
  bool shown() const;
  bool full_screen() const;
  // Whether the window's image is in memory shared with the server.
  bool shares_memory() const;
  // The width of the images the window's pixels are drawn in (0 before the
  // first frame): the window's width.
  int image_width() const;

 private:
  enum class State { Restored, Maximised, Minimised };
  // What an X event sets off outside the backend: raw input, a message to
  // the frame, a part of the screen to draw again, a new screen size. They
  // are carried out once the backend's lock is let go, as they reach into
  // the window system.
  struct PostToFrame {
    UINT msg;
    WPARAM wParam;
  };
  struct DrawAgain {
    RECT area;
  };
  struct NewScreenSize {};
  using Outcome = std::variant<RawInput, PostToFrame, DrawAgain, NewScreenSize>;

  X11Backend() = default;
  bool open(std::string* error);
  void show_locked();
  void set_title_locked(const std::string& title);
  bool set_full_screen_locked(bool on);
  void apply_geometry_locked();
  void move_resize_locked(const RECT& rect);
  void write_wm_state_locked();
  void ask_wm_state_locked(bool on, unsigned long first, unsigned long second);
  void handle_locked(_XEvent& event, std::vector<Outcome>& out);
  void key_locked(_XEvent& event, std::vector<Outcome>& out);
  POINT to_screen_locked(int x, int y, int root_x, int root_y) const;
  RECT view_locked() const;
  void release_keys_locked(std::vector<Outcome>& out);
  // Flushes requests and, when replies brought events with them, has the
  // display thread look at them (its wait only sees the descriptor).
  void flush_locked();
  static void carry_out(std::vector<Outcome>& outcomes);

  mutable std::mutex mutex_;
  _XDisplay* display_ = nullptr;
  int screen_number_ = 0;
  unsigned long root_ = 0;
  unsigned long window_ = 0;
  _XGC* gc_ = nullptr;
  _XIM* input_method_ = nullptr;
  _XIC* input_context_ = nullptr;
  // The wait on the connection, on the display thread's loop: the backend
  // may end on another thread, when the watch lets itself go at its next
  // call instead.
  struct Watch {
    std::mutex mutex;
    X11Backend* backend = nullptr;
    FdWatchId id = 0;
    std::thread::id thread;
  };
  std::shared_ptr<Watch> watch_;
  int shm_completion_ = -1;  // the event type of a shared put's completion
  bool try_shared_ = true;
  SIZE screen_{};
  SIZE window_size_{};  // the window's size as the server last told it
  RECT frame_rect_{};
  State state_ = State::Restored;
  bool shown_ = false;
  bool full_screen_ = false;
  std::string title_;

  // The window's pixels are composed a band of rows at a time into one of
  // two band-high images, shown as each is drawn, the server reading one
  // while the next is drawn into the other: two bands cost a quarter of a
  // window-sized image, which would hold a copy of what the server already
  // shows. Rows of a band.
  static constexpr int kBandRows = 128;
  // Display thread only: the images, the view last drawn, and between
  // begin_in_place and end_in_place the view and the screen row the band's
  // first row shows.
  std::array<std::unique_ptr<X11Image>, 2> bands_;
  int next_band_ = 0;
  RECT drawn_view_{};
  RECT drawing_view_{};
  LONG drawing_top_ = 0;
  bool drawing_ = false;

  std::vector<unsigned long> atoms_;  // interned at start, see x11_backend.cpp
  unsigned long last_configure_serial_ = 0;  // our last move or resize request

  std::set<UINT> keys_down_;
  std::set<unsigned> codes_down_;  // server key numbers held (repeats come as presses)
  int buttons_held_ = 0;
  POINT last_point_{};
  std::map<int, unsigned long> cursors_;  // shape id -> X cursor
  unsigned long blank_cursor_ = 0;
};

}  // namespace plat::display
