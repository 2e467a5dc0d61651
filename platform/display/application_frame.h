// The application's frame as a backend addresses it: the first visible
// top-level window that has no owner and is no tool window, the window the
// display shows. Messages from the window system (close, activation, keys
// meant for the application) go to it.
#pragma once

#include "platform/win/win_types.h"

namespace plat::display {

HWND FindApplicationFrame();

}  // namespace plat::display
