// How many processors this program may run on: its affinity, not the
// machine's count (a program pinned to two of eight processors that starts
// eight workers only has them crowd each other).
#pragma once

namespace plat {

int UsableProcessorCount();

}  // namespace plat
