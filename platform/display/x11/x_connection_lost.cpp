/*
 * Installs an Xlib I/O error handler that writes one fixed line to standard error and leaves
 * through _exit(1), running no destructors or exit handlers.
 */
#include "platform/display/x11/x_connection_lost.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace plat::display {
namespace {

int OnConnectionLost(Display*) {
  static constexpr char kMessage[] = "lounge: the X server closed the connection\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  ::_exit(1);
}

}  // namespace

void EndProgramWhenXConnectionIsLost() { XSetIOErrorHandler(&OnConnectionLost); }

}  // namespace plat::display
