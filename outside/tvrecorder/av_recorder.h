// Encodes live frames and sound into a file in-process with libavcodec and
// libavformat: MPEG-2 video and MPEG-1 layer II sound in a DVD program
// stream (MPEG-1 video in a VCD stream for VCD sizes), or MPEG-4 video
// (FourCC DX50) and PCM sound in AVI. Frames of another size are scaled.
// Calls may come from different streaming threads; they are serialised.
// The encoder lives in a library of its own (av_recorder_module.h), loaded
// with the first recording or time shift: the recorder's start, the profile
// store and the preview do not map FFmpeg's codec and format libraries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "interfaces/tvrecorder.h"
#include "outside/tvrecorder/tv_source.h"

namespace tvrec {

struct EncodeSettings {
  bool avi = false;               // MPEG-4 + PCM in AVI, else MPEG program stream
  int width = 720;
  int height = 576;
  int fpsNum = 25;
  int fpsDen = 1;
  int videoBitRate = 6000000;
  int audioBitRate = 224000;      // bits per second (MPEG only)
  int gopLength = 15;
};

// A block's settings; the frame rate comes from the source.
EncodeSettings SettingsFromBlock(const EncoderBlock& block, const SourceFormat& source);

class AvRecorder {
 public:
  virtual ~AvRecorder() = default;

  // Opens `path` (replacing nothing: an existing file is refused).
  virtual bool Open(const std::string& path, const EncodeSettings& settings, std::string* error) = 0;
  virtual void AddVideo(const VideoFrameI420& frame) = 0;
  virtual void AddAudio(const AudioChunk& chunk) = 0;
  // Flushes the encoders and completes the file; safe to call twice.
  virtual bool Close() = 0;

  virtual std::int64_t bytesWritten() const = 0;
  virtual double secondsWritten() const = 0;
};

// A new recorder, the encoder's library loaded with the first one. Null with
// the reason in `error` when that library cannot be loaded (said once on
// standard error too): the recording then fails as any other that cannot
// start.
std::unique_ptr<AvRecorder> CreateAvRecorder(std::string* error = nullptr);

}  // namespace tvrec
