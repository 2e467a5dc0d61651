// Items handed from any thread to the thread of a window. The first item put
// into an empty queue posts a wake-up message to the window: one message
// covers everything queued until that thread has drained the queue.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/win/message.h"

namespace plat {

template <class T>
class WindowQueue {
 public:
  // Queues `item`; wakes `window` (when there is one) with `message`.
  void Push(HWND window, UINT message, T item) {
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      wake = items_.empty();
      items_.push_back(std::move(item));
    }
    if (wake && window) PostMessage(window, message, 0, 0);
  }

  // The oldest item; nothing once the queue is drained.
  std::optional<T> Pop() {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    std::optional<T> item(std::move(items_.front()));
    items_.pop_front();
    return item;
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    items_.clear();
  }

 private:
  std::mutex mutex_;
  std::deque<T> items_;
};

}  // namespace plat
