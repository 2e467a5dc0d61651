/*
 * Corrects the object count in an ASF file's header object by walking the objects inside it. The
 * header starts with its GUID, its size and the count; each object after it starts with a GUID and
 * its own size, so stepping by sizes from byte 30 up to the header size counts them. Only the four
 * count bytes are ever written, and only when the walk ends exactly at the header's end and the
 * count differs.
 */
#include "engines/rip/asf_header.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace rip {

namespace {

// {75B22630-668E-11CF-A6D9-00AA0062CE6C}, as stored.
constexpr std::array<std::uint8_t, 16> kHeaderGuid{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                                   0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr std::uint64_t kHeaderBytes = 30;  // GUID, size, count, two reserved bytes
constexpr std::uint64_t kObjectHeadBytes = 24;  // GUID, size
// Headers over 16 MiB are refused, which bounds the walk.
constexpr std::uint64_t kMaxHeaderBytes = 16 << 20;

// Reads count bytes as a little-endian number, e.g. {0x1E, 0x00} gives 30.
std::uint64_t Little(const std::uint8_t* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

}  // namespace

bool RepairAsfHeaderObjectCount(const std::string& path) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  std::array<std::uint8_t, kHeaderBytes> head{};
  if (!file.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  if (std::memcmp(head.data(), kHeaderGuid.data(), kHeaderGuid.size()) != 0) return false;
  const std::uint64_t headerSize = Little(head.data() + 16, 8);
  // The count is 32 bits at offset 24, after the 16-byte GUID and the 8-byte size.
  const auto declared = static_cast<std::uint32_t>(Little(head.data() + 24, 4));
  if (headerSize < kHeaderBytes || headerSize > kMaxHeaderBytes) return false;
  std::uint32_t counted = 0;
  std::uint64_t at = kHeaderBytes;
  while (at < headerSize) {
    std::array<std::uint8_t, kObjectHeadBytes> object{};
    file.seekg(static_cast<std::streamoff>(at));
    if (!file.read(reinterpret_cast<char*>(object.data()), object.size())) return false;
    const std::uint64_t size = Little(object.data() + 16, 8);
    // An object smaller than its own head, or one running past the header's end, fails the repair,
    // so a broken header is never rewritten.
    if (size < kObjectHeadBytes || size > headerSize - at) return false;
    at += size;
    ++counted;
  }
  if (counted == declared) return true;
  const std::array<std::uint8_t, 4> count{static_cast<std::uint8_t>(counted), static_cast<std::uint8_t>(counted >> 8),
                                          static_cast<std::uint8_t>(counted >> 16),
                                          static_cast<std::uint8_t>(counted >> 24)};
  // Written back little-endian at offset 24; the explicit seek is needed because the walk moved
  // the stream.
  file.seekp(24);
  file.write(reinterpret_cast<const char*>(count.data()), count.size());
  return static_cast<bool>(file.flush());
}

}  // namespace rip
