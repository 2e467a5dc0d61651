// Packs a mapped GStreamer I420 picture into a VideoFrameI420: the three
// planes row by row without their strides. The frame's time stays for the
// caller, who knows which clock it belongs to.
#pragma once

#include <gst/video/video.h>

#include "outside/tvrecorder/tv_source.h"

namespace tvrec {

VideoFrameI420 PackI420(const GstVideoInfo& info, const GstVideoFrame& mapped);

}  // namespace tvrec
