// The entries that parts without GStreamer of their own reach through the
// loader (media_module.h).
#include "platform/media/gstreamer.h"
#include "platform/media/media_module.h"

extern "C" MARIVEL_MEDIA_EXPORT void MarivelStartGStreamerInBackground(std::function<void()> done, std::jthread* out) {
  *out = plat::media::StartGStreamerInBackground(std::move(done));
}
