// Reading what other threads write under a mutex.
#pragma once

#include <mutex>

namespace plat {

// A copy of `value` taken while `mutex` is held.
template <class Mutex, class T>
T CopyLocked(Mutex& mutex, const T& value) {
  std::lock_guard lock(mutex);
  return value;
}

// A copy of what `map` holds at `key`, or an empty value when it holds
// nothing there, looked up while `mutex` is held.
template <class Mutex, class Map, class Key>
typename Map::mapped_type FindLocked(Mutex& mutex, const Map& map, const Key& key) {
  std::lock_guard lock(mutex);
  const auto it = map.find(key);
  return it == map.end() ? typename Map::mapped_type{} : it->second;
}

}  // namespace plat
