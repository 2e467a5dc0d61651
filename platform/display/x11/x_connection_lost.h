// What the program does when its X server goes away (the session ended, the
// connection broke): it ends at once. Xlib's own handler calls exit(), whose
// destructors free X resources on the dead connection while the call that
// failed still holds Xlib's lock, so the program would hang there for good,
// and a hung program keeps a new start from showing (only one runs at a
// time). Used by both display backends that speak to an X server.
#pragma once

namespace plat::display {

void EndProgramWhenXConnectionIsLost();

}  // namespace plat::display
