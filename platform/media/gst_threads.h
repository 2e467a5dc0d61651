// How every part that starts GStreamer has GLib's shared thread pool keep
// the streaming threads it hands out.
#pragma once

#include <glib.h>

namespace plat::media {

// Streaming threads come from GLib's shared thread pool. Left to its
// defaults, the pool ends all but two idle threads as soon as their task is
// done and the others after 15 s idle, at any moment: also while the process
// exits and its exit handlers tear down the libraries and the leak checker's
// state those threads use. Kept parked instead, every pool thread is either
// at work or waiting until the process ends, and none ends on its own.
// Called right after GStreamer is initialised (threads parked meanwhile are
// told the new limits too).
inline void KeepStreamingThreadsParked() {
  g_thread_pool_set_max_idle_time(0);
  g_thread_pool_set_max_unused_threads(-1);
}

}  // namespace plat::media
