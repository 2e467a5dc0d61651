// The samples a GStreamer app sink announces through its signals.
#pragma once

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

namespace tvrec {

// Pulls the sample that the sink's "new-sample" signal (with `preroll`,
// "new-preroll") announced, hands it to `use` and lets it go. Returns what
// the signal's handler answers: the stream goes on either way.
template <class Use>
int UseAppSinkSample(GstElement* sink, bool preroll, Use&& use) {
  GstAppSink* appSink = GST_APP_SINK(sink);
  GstSample* sample = preroll ? gst_app_sink_pull_preroll(appSink) : gst_app_sink_pull_sample(appSink);
  if (!sample) return GST_FLOW_OK;
  use(sample);
  gst_sample_unref(sample);
  return GST_FLOW_OK;
}

}  // namespace tvrec
