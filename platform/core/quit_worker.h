// Ending a worker thread that sleeps on a condition variable until asked to quit.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace plat {

// Sets `quit` under `mutex` (so the worker cannot miss it between its check
// and its wait), wakes the worker and waits for it to end.
inline void QuitWorker(std::mutex& mutex, bool& quit, std::condition_variable& wake, std::thread& worker) {
  {
    std::lock_guard lock(mutex);
    quit = true;
  }
  wake.notify_all();
  if (worker.joinable()) worker.join();
}

}  // namespace plat
