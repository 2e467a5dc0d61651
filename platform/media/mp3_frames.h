// MPEG audio Layer III frames as a seek header needs them: the 4-byte frame
// header, a frame's length, and the header frame that leads a file with the
// stream's frame count, byte count and a table of contents ("Xing" for a
// variable bit rate, "Info" for a constant one).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace plat::media {

struct Mp3FrameHeader {
  int version = 0;          // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
  int bitrateIndex = 0;     // 1..14
  int sampleRateIndex = 0;  // 0..2
  bool padding = false;
  int channelMode = 0;      // 3 mono
  std::uint8_t modeBits = 0;  // the fourth byte's low six bits (extension, copyright, original, emphasis)

  int bitrateKbps() const;
  int sampleRate() const;
  int samplesPerFrame() const;
  // The whole frame in bytes, header included.
  std::size_t bytes() const;
  // Side information after the header (no CRC).
  std::size_t sideInfoBytes() const;
};

// A Layer III frame header with a fixed bit rate (free format is not one),
// or nothing.
std::optional<Mp3FrameHeader> ParseMp3FrameHeader(const std::uint8_t* bytes);

// The seek header's fields.
struct Mp3SeekFields {
  bool constantBitrate = true;  // "Info" rather than "Xing"
  std::uint32_t frames = 0;     // audio frames, the header frame not counted
  std::uint32_t bytes = 0;      // from the header frame's first byte to the stream's end
  std::array<std::uint8_t, 100> toc{};  // byte position of each per cent of the length, in 256ths
};

// The header frame for a stream whose first frame is `first`: the same
// version, sample rate and channel mode, the first frame's bit rate when
// the fields fit in such a frame (a constant-rate stream keeps its frame
// size), else the lowest that fits. Its length never depends on `fields`.
std::vector<std::uint8_t> MakeMp3SeekHeaderFrame(const Mp3FrameHeader& first, const Mp3SeekFields& fields);

// The byte offsets of a stream's frames, kept for the table of contents in
// bounded memory: every frame until the table is full, then every second,
// fourth... frame.
class Mp3SeekTable {
 public:
  void addFrame(std::uint64_t offset);
  std::uint64_t frames() const { return frames_; }
  // Per cent i holds the offset of the frame i per cent into the stream, as
  // a 256th of `totalBytes`.
  std::array<std::uint8_t, 100> toc(std::uint64_t totalBytes) const;

 private:
  static constexpr std::size_t kMaxEntries = 4096;
  std::vector<std::uint64_t> offsets_;  // offset of frame i * step_
  std::uint64_t step_ = 1;
  std::uint64_t frames_ = 0;
};

}  // namespace plat::media
