// X protocol errors on the backend's connection. Xlib's own handler ends
// the process on any error; ours keeps the program running: an error inside
// a trap is recorded for the code that set it (a request that may fail, such
// as attaching shared memory the server cannot reach), one outside a trap is
// reported on standard error. Errors on other connections of the process go
// to the handler that was there before.
#pragma once

#include <X11/Xlib.h>

namespace plat::display {

// Makes `display`'s errors ours (for the life of the connection); call
// ForgetXErrors before closing it.
void HandleXErrors(Display* display);
void ForgetXErrors(Display* display);

// Records the errors of the requests made on `display` while it lives.
class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;
  // Waits until the server has answered every request made so far; the
  // first error's code, 0 when there was none.
  int caught();

 private:
  Display* display_;
};

}  // namespace plat::display
