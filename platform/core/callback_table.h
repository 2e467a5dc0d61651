// Callbacks registered under ids, for notices that any thread may raise.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace plat {

// Callbacks kept under the ids they were added with (ids count from 1 and
// are never reused). A notice takes a copy of them all and calls it outside
// the lock, since a callback may add or remove callbacks itself.
template <class Callback>
class CallbackTable {
 public:
  using Id = std::uint64_t;

  Id Add(Callback callback) {
    std::lock_guard lock(mutex_);
    const Id id = next_++;
    byId_.emplace(id, std::move(callback));
    return id;
  }

  void Remove(Id id) {
    std::lock_guard lock(mutex_);
    byId_.erase(id);
  }

  // The callbacks in the order they were added.
  std::vector<Callback> Snapshot() const {
    std::lock_guard lock(mutex_);
    std::vector<Callback> callbacks;
    callbacks.reserve(byId_.size());
    for (const auto& [id, callback] : byId_) callbacks.push_back(callback);
    return callbacks;
  }

 private:
  mutable std::mutex mutex_;
  Id next_ = 1;
  std::map<Id, Callback> byId_;
};

}  // namespace plat
