// GStreamer as the program initialises it: the streaming threads a pipeline
// used stay parked in GLib's shared pool once it ends, rather than ending
// later at a moment of the pool's choosing (such as the process's exit).
#include "platform/media/gstreamer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Runs `description` to its end and tears it down.
void RunToEnd(const char* description) {
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description, &error);
  ASSERT_TRUE(pipeline) << (error ? error->message : "no pipeline");
  ASSERT_NE(gst_element_set_state(pipeline, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* end = gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND,
                                               static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  ASSERT_TRUE(end) << "the pipeline ends";
  EXPECT_EQ(GST_MESSAGE_TYPE(end), GST_MESSAGE_EOS);
  gst_message_unref(end);
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
}

TEST(GStreamerThreads, APipelinesStreamingThreadsStayParkedAfterItEnds) {
  ASSERT_TRUE(plat::media::InitializeGStreamer());
  // The source and each queue run a streaming thread of their own: five,
  // more than the two idle threads GLib's pool keeps by default.
  constexpr unsigned kStreamingThreads = 5;
  RunToEnd("fakesrc num-buffers=200 ! queue ! queue ! queue ! queue ! fakesink");
  // A thread waits briefly for its pool's next task before it parks.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (g_thread_pool_get_num_unused_threads() < kStreamingThreads && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_GE(g_thread_pool_get_num_unused_threads(), kStreamingThreads) << "every streaming thread is parked";
}

}  // namespace
