/*
 * Reads MPEG Layer III frame headers and builds a seek-header frame. That frame copies the first
 * audio frame's format, leaves its side information zeroed, and then holds a tag, flags, frame and
 * byte counts and a 100-entry table. Mp3SeekTable records the offsets of frames as they are
 * written and thins itself to a bounded size. toc turns those offsets into the table once the
 * total byte count is known.
 */
#include "platform/media/mp3_frames.h"

#include <algorithm>

namespace plat::media {

namespace {

// Indexed by bitrateIndex, which ParseMp3FrameHeader never lets be 0 or 15; MPEG-1 uses the first
// table and every other version the second.
constexpr std::array<int, 15> kMpeg1Kbps{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 15> kMpeg2Kbps{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr std::array<int, 3> kMpeg1Rates{44100, 48000, 32000};

// Tag, flags, frames, bytes and the table: what follows the side information.
constexpr std::size_t kSeekFieldBytes = 4 + 4 + 4 + 4 + 100;
// All three are always set together in the built header.
constexpr std::uint32_t kFlagFrames = 1, kFlagBytes = 2, kFlagToc = 4;

// Most significant byte first.
void PutBigEndian32(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 24);
  at[1] = static_cast<std::uint8_t>(value >> 16);
  at[2] = static_cast<std::uint8_t>(value >> 8);
  at[3] = static_cast<std::uint8_t>(value);
}

}  // namespace

int Mp3FrameHeader::bitrateKbps() const {
  return (version == 1 ? kMpeg1Kbps : kMpeg2Kbps)[static_cast<std::size_t>(bitrateIndex)];
}

int Mp3FrameHeader::sampleRate() const {
  const int rate = kMpeg1Rates[static_cast<std::size_t>(sampleRateIndex)];
  // Version 2 halves the rate and version 25 quarters it: index 0 gives 44100, 22050 or 11025.
  return version == 1 ? rate : version == 2 ? rate / 2 : rate / 4;
}

int Mp3FrameHeader::samplesPerFrame() const { return version == 1 ? 1152 : 576; }

std::size_t Mp3FrameHeader::bytes() const {
  const int perSecond = samplesPerFrame() / 8;  // 144 for MPEG-1, 72 otherwise
  // E.g. MPEG-1 at 128 kbps and 44100 Hz: 144 * 128000 / 44100 = 417 bytes, 418 with padding.
  return static_cast<std::size_t>(perSecond * bitrateKbps() * 1000 / sampleRate() + (padding ? 1 : 0));
}

std::size_t Mp3FrameHeader::sideInfoBytes() const {
  // Channel mode 3 is treated as mono, which has less side information.
  const bool mono = channelMode == 3;
  if (version == 1) return mono ? 17 : 32;
  return mono ? 9 : 17;
}

std::optional<Mp3FrameHeader> ParseMp3FrameHeader(const std::uint8_t* b) {
  // Needs at least four readable bytes at `b`; the first 11 bits must all be set.
  if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return std::nullopt;
  const int versionBits = (b[1] >> 3) & 3;
  const int layerBits = (b[1] >> 1) & 3;
  Mp3FrameHeader h;
  h.bitrateIndex = b[2] >> 4;
  h.sampleRateIndex = (b[2] >> 2) & 3;
  // Only Layer III is accepted; version bits 1 and bitrate indices 0 and 15 are rejected, as is
  // rate index 3.
  if (versionBits == 1 || layerBits != 1 || h.bitrateIndex == 0 || h.bitrateIndex == 15 || h.sampleRateIndex == 3)
    return std::nullopt;
  h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
  h.padding = (b[2] >> 1) & 1;
  h.channelMode = b[3] >> 6;
  h.modeBits = b[3] & 0x3F;
  return h;
}

std::vector<std::uint8_t> MakeMp3SeekHeaderFrame(const Mp3FrameHeader& first, const Mp3SeekFields& fields) {
  Mp3FrameHeader frame = first;
  // Without padding the size is the plain frame size.
  frame.padding = false;
  const std::size_t needed = 4 + frame.sideInfoBytes() + kSeekFieldBytes;
  if (frame.bytes() < needed) {
    // Raises the bitrate until the fields fit, e.g. MPEG-2 mono at 22050 Hz needs 4 + 9 + 116 =
    // 129 bytes: index 4 gives 104 and index 5 gives 130, so it stops at 5.
    for (frame.bitrateIndex = 1; frame.bitrateIndex < 14 && frame.bytes() < needed; ++frame.bitrateIndex) {
    }
  }
  // Even index 14 may be too small, so the buffer is never shorter than what is written into it.
  std::vector<std::uint8_t> out(std::max(frame.bytes(), needed), 0);
  const int versionBits = frame.version == 1 ? 3 : frame.version == 2 ? 2 : 0;
  out[0] = 0xFF;
  // Layer III, no CRC.
  out[1] = static_cast<std::uint8_t>(0xE0 | versionBits << 3 | 1 << 1 | 1);
  out[2] = static_cast<std::uint8_t>(frame.bitrateIndex << 4 | frame.sampleRateIndex << 2);
  // The mode extension is meaningless in a frame without audio.
  out[3] = static_cast<std::uint8_t>(frame.channelMode << 6 | (frame.modeBits & 0x0F));
  // The side information between the header and the fields stays zero.
  std::uint8_t* at = out.data() + 4 + frame.sideInfoBytes();
  const char* tag = fields.constantBitrate ? "Info" : "Xing";
  std::copy(tag, tag + 4, at);
  PutBigEndian32(at + 4, kFlagFrames | kFlagBytes | kFlagToc);
  PutBigEndian32(at + 8, fields.frames);
  PutBigEndian32(at + 12, fields.bytes);
  std::copy(fields.toc.begin(), fields.toc.end(), at + 16);
  return out;
}

void Mp3SeekTable::addFrame(std::uint64_t offset) {
  // Records every step_-th frame, so entry i holds the offset of frame i * step_.
  if (frames_ % step_ == 0) {
    offsets_.push_back(offset);
    if (offsets_.size() == kMaxEntries) {
      // Every second entry goes; the rest stand for frames twice as far apart.
      for (std::size_t i = 0; i < kMaxEntries / 2; ++i) offsets_[i] = offsets_[2 * i];
      offsets_.resize(kMaxEntries / 2);
      step_ *= 2;
    }
  }
  ++frames_;
}

std::array<std::uint8_t, 100> Mp3SeekTable::toc(std::uint64_t totalBytes) const {
  std::array<std::uint8_t, 100> table{};
  // With nothing recorded or a zero total, the table stays all zero, which also avoids a division
  // by zero.
  if (offsets_.empty() || totalBytes == 0) return table;
  for (std::size_t percent = 0; percent < table.size(); ++percent) {
    const std::uint64_t frame = percent * frames_ / 100;
    // Clamped to the last entry for frames recorded after it.
    const std::size_t entry = std::min<std::size_t>(static_cast<std::size_t>(frame / step_), offsets_.size() - 1);
    // The offset as a fraction of the file in 256ths, e.g. offset 5000 of 10000 bytes gives 128;
    // capped at 255.
    const std::uint64_t scaled = offsets_[entry] * 256 / totalBytes;
    table[percent] = static_cast<std::uint8_t>(std::min<std::uint64_t>(scaled, 255));
  }
  return table;
}

}  // namespace plat::media
