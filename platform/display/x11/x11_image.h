// The window's pixels, kept in the compositor's format (32 bits, blue in the
// lowest byte) so that the screen is composed straight into them: an image
// in memory shared with the X server (MIT-SHM) or, where the server cannot
// reach our memory (a remote display), a plain image whose pixels travel
// over the connection.
//
// A shared image is read by the server after the request that shows it has
// left: wait_until_read() before drawing into it again, so that no pixel the
// server is still copying is overwritten.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::display {

class X11Image {
 public:
  // An image of `width` x `height` for `visual` (which must hold our pixel
  // format); in shared memory when `try_shared` and the server can attach
  // it. Null with `error` when no image can be made.
  static std::unique_ptr<X11Image> Create(Display* display, Visual* visual, int depth, int width, int height,
                                          bool try_shared, std::string* error);
  ~X11Image();
  X11Image(const X11Image&) = delete;
  X11Image& operator=(const X11Image&) = delete;

  int width() const { return image_->width; }
  int height() const { return image_->height; }
  std::uint32_t* pixels() const { return reinterpret_cast<std::uint32_t*>(image_->data); }
  // Pixels from one row to the next.
  std::ptrdiff_t pitch() const { return image_->bytes_per_line / 4; }
  bool shared() const { return shared_; }

  // Shows `rects` (image coordinates) in `window`, `to_y` rows further down.
  void show(Window window, GC gc, const std::vector<XRectangle>& rects, int to_y = 0);
  // The server told that it has read the image (a completion event with
  // this request serial).
  void read_by_server(unsigned long serial);
  // Blocks until the server has read what show() sent: one round trip when
  // a shared image is still being read, nothing otherwise.
  void wait_until_read();
  bool being_read() const { return being_read_; }

 private:
  X11Image() = default;
  Display* display_ = nullptr;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool shared_ = false;
  bool being_read_ = false;
  unsigned long last_serial_ = 0;  // the last shared put's request
};

// Whether `visual` at `depth` keeps pixels as we do: true colour, red, green
// and blue in bytes 2, 1 and 0 of 32-bit little-endian pixels.
bool HoldsOurPixels(Display* display, Visual* visual, int depth);

}  // namespace plat::display
