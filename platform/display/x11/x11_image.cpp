#include "platform/display/x11/x11_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xutil.h>

#include <cstdlib>

#include "platform/display/x11/x11_errors.h"

namespace plat::display {

namespace {

bool LittleEndianHost() {
  const std::uint32_t probe = 1;
  return *reinterpret_cast<const unsigned char*>(&probe) == 1;
}

// The shared image, or null when the server cannot share memory with us
// (a remote display, another machine's or container's memory).
XImage* CreateShared(Display* display, Visual* visual, int depth, int width, int height, XShmSegmentInfo& segment) {
  if (!XShmQueryExtension(display) || ImageByteOrder(display) != (LittleEndianHost() ? LSBFirst : MSBFirst))
    return nullptr;
  XImage* image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment,
                                  static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!image) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
  segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment.shmid >= 0) {
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    if (segment.shmaddr == reinterpret_cast<char*>(-1)) segment.shmaddr = nullptr;
  }
  bool attached = false;
  if (segment.shmaddr) {
    segment.readOnly = False;
    XErrorTrap trap(display);
    attached = XShmAttach(display, &segment) && trap.caught() == 0;
  }
  // Marked for removal at once: the segment goes with the last process
  // detached from it, even when this one is killed.
  if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
  if (!attached) {
    if (segment.shmaddr) shmdt(segment.shmaddr);
    segment = XShmSegmentInfo{};
    XDestroyImage(image);
    return nullptr;
  }
  image->data = segment.shmaddr;
  return image;
}

XImage* CreatePlain(Display* display, Visual* visual, int depth, int width, int height) {
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  // XDestroyImage frees the pixels with free().
  char* data = static_cast<char*>(std::calloc(bytes, 1));
  if (!data) return nullptr;
  XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, data,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
  if (!image) {
    std::free(data);
    return nullptr;
  }
  // Our pixels are in the host's order; Xlib swaps them for a server of
  // the other order as it sends them.
  image->byte_order = LittleEndianHost() ? LSBFirst : MSBFirst;
  return image;
}

}  // namespace

bool HoldsOurPixels(Display* display, Visual* visual, int depth) {
  if (!visual || visual->c_class != TrueColor || (depth != 24 && depth != 32)) return false;
  if (visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) return false;
  // Pixels of that depth must be 32 bits wide in the server's images.
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool ok = false;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == depth) ok = formats[i].bits_per_pixel == 32;
  if (formats) XFree(formats);
  return ok;
}

std::unique_ptr<X11Image> X11Image::Create(Display* display, Visual* visual, int depth, int width, int height,
                                           bool try_shared, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "an empty window has no image";
    return nullptr;
  }
  std::unique_ptr<X11Image> made(new X11Image);
  made->display_ = display;
  if (try_shared) made->image_ = CreateShared(display, visual, depth, width, height, made->segment_);
  made->shared_ = made->image_ != nullptr;
  if (!made->image_) made->image_ = CreatePlain(display, visual, depth, width, height);
  if (!made->image_ || made->image_->bits_per_pixel != 32) {
    if (error) *error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " image";
    return nullptr;
  }
  return made;
}

X11Image::~X11Image() {
  if (!image_) return;
  if (shared_) {
    wait_until_read();
    XShmDetach(display_, &segment_);
    XDestroyImage(image_);  // the structure only: the pixels are the segment's
    XSync(display_, False);  // the server lets go before we do
    shmdt(segment_.shmaddr);
  } else {
    XDestroyImage(image_);
  }
}

void X11Image::show(Window window, GC gc, const std::vector<XRectangle>& rects, int to_y) {
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const XRectangle& r = rects[i];
    if (shared_) {
      // Only the last put asks for word when it is read: the server reads
      // the puts in order.
      const bool last = i + 1 == rects.size();
      if (last) last_serial_ = NextRequest(display_);
      XShmPutImage(display_, window, gc, image_, r.x, r.y, r.x, r.y + to_y, r.width, r.height, last ? True : False);
      if (last) being_read_ = true;
    } else {
      XPutImage(display_, window, gc, image_, r.x, r.y, r.x, r.y + to_y, r.width, r.height);
    }
  }
  XFlush(display_);
}

void X11Image::read_by_server(unsigned long serial) {
  if (being_read_ && serial >= last_serial_) being_read_ = false;
}

void X11Image::wait_until_read() {
  if (!being_read_) return;
  // The server handles requests in order: once it answered a later one,
  // it has read the image.
  XSync(display_, False);
  being_read_ = false;
}

}  // namespace plat::display
