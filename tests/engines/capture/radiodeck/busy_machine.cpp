/*
 * Slows parts of a running GStreamer pipeline by adding buffer probes that sleep on the streaming
 * thread that carries each buffer. The tuner stall probes the sink pad of the first tee the
 * pipeline yields and drops itself after one buffer. The encoder slowdown probes the src pad of
 * the first queue inside the bin named "recording" and stays for every buffer. The sleep length
 * rides along as the probe's user-data pointer.
 */
#include "tests/engines/capture/radiodeck/busy_machine.h"

#include <gst/gst.h>

#include <chrono>
#include <thread>

namespace radio_test {
namespace {

// Only a GST_ITERATOR_OK result yields an element, so done, resync or error all give nullptr. The
// element comes back as a new reference (g_value_dup_object) that the caller must unref.
GstElement* FirstByFactory(GstElement* bin, const char* factory) {
  GstIterator* it = gst_bin_iterate_all_by_element_factory_name(GST_BIN(bin), factory);
  GstElement* found = nullptr;
  GValue item = G_VALUE_INIT;
  if (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
    found = GST_ELEMENT(g_value_dup_object(&item));
    g_value_reset(&item);
  }
  gst_iterator_free(it);
  return found;
}

// Returning GST_PAD_PROBE_REMOVE uninstalls the probe after this one buffer. GST_PAD_PROBE_OK
// keeps it for every buffer that follows.
GstPadProbeReturn Sleep(GstPadProbeInfo*, gpointer ms, GstPadProbeReturn then) {
  std::this_thread::sleep_for(std::chrono::milliseconds(GPOINTER_TO_INT(ms)));
  return then;
}

// `ms` is packed into the pointer itself, so no destroy notify is needed.
void ProbeBuffers(GstElement* element, const char* pad, GstPadProbeCallback probe, int ms) {
  GstPad* p = gst_element_get_static_pad(element, pad);
  gst_pad_add_probe(p, GST_PAD_PROBE_TYPE_BUFFER, probe, GINT_TO_POINTER(ms), nullptr);
  gst_object_unref(p);
}

}  // namespace

void StallTunerAudioOnce(GstElement* pipeline, int ms) {
  GstElement* tee = FirstByFactory(pipeline, "tee");
  ProbeBuffers(
      tee, "sink", [](GstPad*, GstPadProbeInfo* info, gpointer d) { return Sleep(info, d, GST_PAD_PROBE_REMOVE); },
      ms);
  gst_object_unref(tee);
}

void SlowRecordingEncoder(GstElement* pipeline, int ms) {
  GstElement* branch = gst_bin_get_by_name(GST_BIN(pipeline), "recording");
  GstElement* queue = FirstByFactory(branch, "queue");
  ProbeBuffers(
      queue, "src", [](GstPad*, GstPadProbeInfo* info, gpointer d) { return Sleep(info, d, GST_PAD_PROBE_OK); }, ms);
  gst_object_unref(queue);
  gst_object_unref(branch);
}

}  // namespace radio_test
