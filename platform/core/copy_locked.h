// Reading one field that other threads write under a mutex.
#pragma once

#include <mutex>

namespace plat {

// A copy of `value` taken while `mutex` is held.
template <class Mutex, class T>
T CopyLocked(Mutex& mutex, const T& value) {
  std::lock_guard lock(mutex);
  return value;
}

}  // namespace plat
