// GStreamer initialisation, once per process, and small helpers for making
// and owning elements.
#pragma once

#include <gst/gst.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

namespace plat::media {

// Initialises GStreamer once; false (with the reason) when it cannot be.
bool InitializeGStreamer(std::string* error = nullptr);

// Begins InitializeGStreamer on a worker thread and returns at once; `done`
// (if any) is called on the worker when it has finished. Loading the plugin
// registry takes tens of milliseconds the first time in a process; begun
// once the program has shown itself, it is over before a module first builds
// a pipeline. A call of InitializeGStreamer made meanwhile waits for the same
// work. The returned thread joins when destroyed (the work is bounded).
std::jthread StartGStreamerInBackground(std::function<void()> done = {});

// True when an element factory of that name is installed.
bool HasElement(const char* factory);

// Whether every one of `elements` was made. When one was not, those that
// were are released, floating or not, and the answer is false.
template <class Elements>
bool AllElementsMade(const Elements& elements) {
  bool all = true;
  for (GstElement* element : elements) all = all && element;
  if (all) return true;
  for (GstElement* element : elements) {
    if (element) gst_object_unref(gst_object_ref_sink(element));
  }
  return false;
}
inline bool AllElementsMade(std::initializer_list<GstElement*> elements) {
  return AllElementsMade<std::initializer_list<GstElement*>>(elements);
}

// Gives `bin` a pad named `name` that stands for the static pad of that
// name of `inner`, an element in the bin.
inline void AddGhostPad(GstElement* bin, GstElement* inner, const char* name) {
  GstPad* pad = gst_element_get_static_pad(inner, name);
  gst_element_add_pad(bin, gst_ghost_pad_new(name, pad));
  gst_object_unref(pad);
}

struct GstObjectUnref {
  void operator()(void* object) const { if (object) gst_object_unref(object); }
};
template <class T>
using GstPtr = std::unique_ptr<T, GstObjectUnref>;

}  // namespace plat::media
