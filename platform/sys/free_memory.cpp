/*
 * Asks glibc's malloc_trim to hand free heap pages back to the kernel.
 */
#include "platform/sys/free_memory.h"

#include <malloc.h>

namespace plat {

void ReturnFreeMemoryToTheSystem() { ::malloc_trim(0); }

}  // namespace plat
