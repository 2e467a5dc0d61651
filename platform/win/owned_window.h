// Windows that one object owns: the window keeps a pointer to its owner
// (GWLP_USERDATA), through which the class's window procedure finds it.
// Engines use them as hidden windows that carry their notices to the thread
// that made them; outside components as the child windows they draw in.
#pragma once

#include "platform/win/win_types.h"

namespace plat {

// Registers `className` with `proc` and `style`. True when the class is there
// to use: registered now or, by another owner, before.
bool RegisterSharedWindowClass(const char* className, WNDPROC proc, UINT style = 0);

// A window of `className` (also its title) that points to `owner`; null when
// it cannot be created. Without a parent it is a popup of no size.
HWND CreateOwnedWindow(const char* className, void* owner, DWORD style = WS_POPUP, HWND parent = nullptr,
                       const RECT& place = {});

// Forgets the owner, so that late messages find none, and destroys the
// window; `window` becomes null. Nothing when it is null already.
void DestroyOwnedWindow(HWND& window);
// The same, then unregisters the window's class `className`: refused while
// another owner's window still uses it.
void DestroyOwnedWindow(HWND& window, const char* className);

}  // namespace plat
