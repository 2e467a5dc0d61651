// Gives the allocator's free memory back to the system: the start-up's
// passing allocations (layouts read, strings built, GStreamer's registry
// read on a worker) leave free pages inside the heap that would otherwise
// stay resident for the program's life.
#pragma once

namespace plat {

void ReturnFreeMemoryToTheSystem();

}  // namespace plat
