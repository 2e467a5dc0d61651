/*
 * Copies a mapped I420 picture into one packed buffer with no row padding: full-size Y, then U,
 * then V, each chroma plane half the width and height, rounded up.
 */
#include "outside/tvrecorder/i420_copy.h"

#include <cstring>

namespace tvrec {

VideoFrameI420 PackI420(const GstVideoInfo& info, const GstVideoFrame& mapped) {
  VideoFrameI420 frame;
  frame.width = GST_VIDEO_INFO_WIDTH(&info);
  frame.height = GST_VIDEO_INFO_HEIGHT(&info);
  // Chroma covers two by two pixels, rounded up: a 5x3 picture has 3x2 chroma planes, so the
  // buffer holds 15 + 2*6 = 27 bytes.
  const int cw = (frame.width + 1) / 2;
  const int ch = (frame.height + 1) / 2;
  frame.data.resize(static_cast<std::size_t>(frame.width) * frame.height + 2u * cw * ch);
  std::uint8_t* out = frame.data.data();
  for (int plane = 0; plane < 3; ++plane) {
    const int w = plane == 0 ? frame.width : cw;
    const int h = plane == 0 ? frame.height : ch;
    const auto* in = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped, plane));
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&mapped, plane);
    // Each row takes w bytes from its strided source row, so padding past w is dropped.
    for (int y = 0; y < h; ++y) std::memcpy(out + static_cast<std::size_t>(y) * w, in + static_cast<std::size_t>(y) * stride, w);
    out += static_cast<std::size_t>(w) * h;
  }
  return frame;
}

}  // namespace tvrec
