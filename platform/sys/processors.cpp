/*
 * Counts processors in the calling thread's affinity mask, falling back to the hardware count,
 * never returning less than one.
 */
#include "platform/sys/processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace plat {

int UsableProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int count = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                                   : static_cast<int>(std::thread::hardware_concurrency());
  return std::max(count, 1);
}

}  // namespace plat
