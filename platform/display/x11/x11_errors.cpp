/*
 * Routes Xlib protocol errors through one process-wide handler that looks the failing connection
 * up in a mutex-guarded map. Registered connections either record their first error for an open
 * trap or print it, and other connections fall through to the previous handler. Traps are counted
 * per connection and sync it when they open, are queried and close.
 */
#include "platform/display/x11/x11_errors.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/display/x11/x_connection_lost.h"

namespace plat::display {

namespace {

struct Connection {
  int traps = 0;        // traps open now
  int first_error = 0;  // the first error caught by them
};

std::mutex g_mutex;
std::map<Display*, Connection>& Connections() {
  static std::map<Display*, Connection> connections;
  return connections;
}
XErrorHandler g_previous = nullptr;

int OnError(Display* display, XErrorEvent* event) {
  {
    std::lock_guard lock(g_mutex);
    auto it = Connections().find(display);
    if (it != Connections().end()) {
      // Nested traps share one slot, so only the first error since the outermost trap opened is
      // kept.
      if (it->second.traps > 0) {
        if (!it->second.first_error) it->second.first_error = event->error_code;
      } else {
        std::fprintf(stderr, "X error %d (request %d.%d)\n", event->error_code, event->request_code,
                     event->minor_code);
      }
      return 0;
    }
  }
  return g_previous ? g_previous(display, event) : 0;
}

}  // namespace

void HandleXErrors(Display* display) {
  static std::once_flag installed;
  std::call_once(installed, [] {
    g_previous = XSetErrorHandler(&OnError);
    EndProgramWhenXConnectionIsLost();
  });
  std::lock_guard lock(g_mutex);
  // Registering again replaces the entry, clearing its trap count and error.
  Connections()[display] = Connection{};
}

void ForgetXErrors(Display* display) {
  std::lock_guard lock(g_mutex);
  Connections().erase(display);
}

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
  // Errors of earlier requests are not this trap's.
  XSync(display_, False);
  // The lock is taken only after syncing, because the sync can run OnError, which takes the same
  // non-recursive mutex.
  std::lock_guard lock(g_mutex);
  Connection& c = Connections()[display_];
  if (c.traps++ == 0) c.first_error = 0;
}

XErrorTrap::~XErrorTrap() {
  XSync(display_, False);
  std::lock_guard lock(g_mutex);
  auto it = Connections().find(display_);
  if (it != Connections().end() && it->second.traps > 0) --it->second.traps;
}

int XErrorTrap::caught() {
  XSync(display_, False);
  std::lock_guard lock(g_mutex);
  auto it = Connections().find(display_);
  return it == Connections().end() ? 0 : it->second.first_error;
}

}  // namespace plat::display
