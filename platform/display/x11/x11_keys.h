// X key symbols in the platform's terms: virtual-key numbers for ordinary
// keys, application commands for media keys, and the character a key
// symbol stands for when no input method turns it into text.
#pragma once

#include <string>

#include "platform/core/types.h"

namespace plat::display {

// The virtual key for a key press, 0 when there is none. `keysym` is the
// key's unshifted symbol in the current layout (its meaning) and decides;
// `keycode` is the server's key number (the key's position, evdev numbering
// plus 8) and names letters and digits of layouts without Latin ones there.
// Keypad keys give their digit whatever Num Lock says.
UINT VirtualKeyFromX(unsigned long keysym, unsigned keycode);

// The application command (APPCOMMAND_...) of a media key symbol, 0 for
// others.
int AppCommandFromX(unsigned long keysym);

// The UTF-8 text a key symbol types (Latin-1 and Unicode symbols), empty for
// symbols that type nothing (functions, modifiers, control characters).
std::string TextFromKeySym(unsigned long keysym);

}  // namespace plat::display
