/*
 * Reads a picture's format, size and bit depth from its header bytes without decoding pixels, and
 * for JPEGs also the sampling, an estimated quality and the Exif orientation. It also reads a
 * whole file into memory for probing and decoding. ProbePicture sniffs the format and hands off to
 * one probe per format; the JPEG probe walks the marker segments from ReadJpegSegments.
 * ReadPictureFile fills a PictureBytes, whose buffer is heap memory for small files and an
 * anonymous mapping with its pages present up front for larger ones; the Release deleter carries
 * the size, so it frees each kind the way it was obtained.
 */
#include "platform/picture/picture_info.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/picture/exif_block.h"
#include "platform/gdi/gif_codec.h"
#include "platform/gdi/image_format.h"
#include "platform/gdi/surface.h"

namespace picture {

namespace {

std::nullopt_t Refuse(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return std::nullopt;
}

// Readers for little- and big-endian numbers at an offset; callers check the length first.
std::uint32_t Le16(std::span<const std::uint8_t> d, std::size_t at) { return d[at] | (d[at + 1] << 8); }
std::uint32_t Le32(std::span<const std::uint8_t> d, std::size_t at) { return Le16(d, at) | (Le16(d, at + 2) << 16); }
std::uint32_t Be16(std::span<const std::uint8_t> d, std::size_t at) { return (d[at] << 8) | d[at + 1]; }
std::uint32_t Be32(std::span<const std::uint8_t> d, std::size_t at) { return (Be16(d, at) << 16) | Be16(d, at + 2); }

// Zero, negative and out-of-int-range sizes are refused, since the fields are stored as int.
bool SizeInRange(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= 0x7FFFFFFF && height <= 0x7FFFFFFF;
}

std::optional<PictureInfo> ProbeBmp(std::span<const std::uint8_t> d, std::string* error) {
  if (d.size() < 26) return Refuse(error, "truncated bitmap header");
  PictureInfo info;
  info.format = kFormatBmp;
  // The info header's size, at offset 14 past the file header, gives its layout: a 12-byte header
  // has 16-bit unsigned width and height, one of 40 bytes or more has signed 32-bit ones.
  const std::uint32_t header = Le32(d, 14);
  std::int64_t width = 0, height = 0;
  if (header == 12) {
    width = Le16(d, 18);
    height = Le16(d, 20);
    info.bits_per_pixel = static_cast<int>(Le16(d, 24));
  } else {
    if (header < 40 || d.size() < 30) return Refuse(error, "truncated bitmap header");
    width = static_cast<std::int32_t>(Le32(d, 18));
    height = static_cast<std::int32_t>(Le32(d, 22));
    // A negative height marks rows stored top down; the size is its absolute value.
    if (height < 0) height = -height;
    info.bits_per_pixel = static_cast<int>(Le16(d, 28));
  }
  if (!SizeInRange(width, height)) return Refuse(error, "bitmap dimensions out of range");
  info.width = static_cast<int>(width);
  info.height = static_cast<int>(height);
  return info;
}

std::optional<PictureInfo> ProbePng(std::span<const std::uint8_t> d, std::string* error) {
  // After the 8-byte signature come the first chunk's length and type; IHDR must come first,
  // holding width, height, bit depth (byte 24) and colour type (byte 25).
  if (d.size() < 33 || std::memcmp(d.data() + 12, "IHDR", 4) != 0) return Refuse(error, "truncated PNG header");
  PictureInfo info;
  info.format = kFormatPng;
  const std::int64_t width = Be32(d, 16), height = Be32(d, 20);
  if (!SizeInRange(width, height)) return Refuse(error, "PNG dimensions out of range");
  info.width = static_cast<int>(width);
  info.height = static_cast<int>(height);
  // Channels per colour type: 0 grey, 2 RGB, 3 palette index, 4 grey with alpha, 6 RGBA; 1 and 5
  // are not types. Example: 8-bit RGBA gives 8 * 4 = 32 bits.
  static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  const int type = d[25];
  if (type > 6 || kChannels[type] == 0) return Refuse(error, "PNG colour type unknown");
  info.bits_per_pixel = d[24] * kChannels[type];
  return info;
}

// The frame markers run from 0xC0 to 0xCF, except 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC
// (arithmetic conditioning).
bool IsStartOfFrame(int code) {
  return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

std::optional<PictureInfo> ProbeJpeg(std::span<const std::uint8_t> d, std::string* error) {
  const std::vector<JpegSegment> segments = ReadJpegSegments(d);
  PictureInfo info;
  info.format = kFormatJpeg;
  bool have_frame = false;
  for (const JpegSegment& s : segments) {
    const auto p = s.payload;
    // Only the first frame header counts; later ones cannot change the reported size.
    if (IsStartOfFrame(s.code) && !have_frame) {
      if (p.size() < 6) return Refuse(error, "truncated JPEG frame header");
      // The payload is precision, height, width and component count, then three bytes per
      // component; byte 7 holds the first component's sampling factors, horizontal in the high
      // nibble.
      const int components = p[5];
      if (components < 1 || p.size() < 6 + static_cast<std::size_t>(components) * 3)
        return Refuse(error, "truncated JPEG frame header");
      info.height = static_cast<int>(Be16(p, 1));
      info.width = static_cast<int>(Be16(p, 3));
      info.bits_per_pixel = p[0] * components;
      info.h_sampling = p[7] >> 4;
      info.v_sampling = p[7] & 0x0F;
      have_frame = true;
    } else if (s.code == 0xDB && info.jpeg_quality == 0) {
      // The first table with id 0 is the luminance table.
      std::size_t at = 0;
      // One DQT segment may hold several tables, each a precision/id byte followed by 64 entries
      // of one or two bytes.
      while (at < p.size()) {
        const int precision = p[at] >> 4, id = p[at] & 0x0F;
        const std::size_t length = precision ? 128 : 64;
        if (at + 1 + length > p.size()) break;
        if (id == 0) {
          int table[64];
          for (int i = 0; i < 64; ++i)
            table[i] = precision ? static_cast<int>(Be16(p, at + 1 + 2 * i)) : p[at + 1 + i];
          // The estimate uses only the sum, so the entries' zigzag order does not matter; once set
          // from a full table it is 1 to 100, so later tables are skipped.
          info.jpeg_quality = EstimateJpegQuality(table);
          break;
        }
        at += 1 + length;
      }
    } else if (s.code == 0xE1 && p.size() > 6 && std::memcmp(p.data(), kExifPrefix, 6) == 0) {
      // Each Exif block found overwrites the orientation, so the last one counts.
      info.orientation = ReadExifOrientation(p.subspan(6));
    }
  }
  if (!have_frame) return Refuse(error, "JPEG without frame header");
  if (!SizeInRange(info.width, info.height)) return Refuse(error, "JPEG dimensions out of range");
  return info;
}

// The IJG standard luminance quantisation table.
constexpr int kStandardLuminance[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,  14, 13, 16, 24,  40, 57,
    69, 56, 14, 17, 22,  29,  51,  87,  80, 62, 18, 22, 37,  56,  68,  109, 103, 77, 24, 35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

}  // namespace

std::vector<JpegSegment> ReadJpegSegments(std::span<const std::uint8_t> d) {
  std::vector<JpegSegment> out;
  // Data not starting with the start-of-image marker, or malformed anywhere along the way, gives
  // an empty list rather than a partial one.
  if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return {};
  std::size_t at = 2;
  while (at + 1 < d.size()) {
    if (d[at] != 0xFF) return {};
    const int code = d[at + 1];
    if (code == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    at += 2;
    // The temporary and restart markers stand alone, without a length.
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;
    if (code == 0xD9) break;
    if (at + 2 > d.size()) return {};
    // The length counts its own two bytes but not the marker; the payload is what follows them.
    const std::size_t length = Be16(d, at);
    if (length < 2 || at + length > d.size()) return {};
    // Payloads are views into d and must not outlive it.
    out.push_back(JpegSegment{code, d.subspan(at + 2, length - 2)});
    at += length;
    // Entropy-coded data follows the start of scan without segment lengths, so the walk ends
    // there.
    if (code == 0xDA) break;
  }
  return out;
}

int EstimateJpegQuality(std::span<const int> table) {
  if (table.size() < 64) return 0;
  std::int64_t actual = 0;
  for (int i = 0; i < 64; ++i) actual += table[i];
  int best = 0;
  std::int64_t best_diff = -1;
  for (int q = 1; q <= 100; ++q) {
    // The IJG quality scaling: 50 keeps the standard table, 75 halves it (scale 50), 25 doubles it
    // (scale 200); each entry is clamped to 1..255.
    const int scale = q < 50 ? 5000 / q : 200 - 2 * q;
    std::int64_t sum = 0;
    for (int v : kStandardLuminance) {
      int scaled = (v * scale + 50) / 100;
      sum += scaled < 1 ? 1 : (scaled > 255 ? 255 : scaled);
    }
    const std::int64_t diff = sum > actual ? sum - actual : actual - sum;
    // Strict less-than keeps the lowest quality among equal distances.
    if (best_diff < 0 || diff < best_diff) {
      best_diff = diff;
      best = q;
    }
  }
  return best;
}

std::optional<PictureInfo> ProbePicture(std::span<const std::uint8_t> data, std::string* error) {
  switch (plat::gdi::SniffImageFormat(data)) {
    case plat::gdi::ImageFormat::Bmp: return ProbeBmp(data, error);
    case plat::gdi::ImageFormat::Png: return ProbePng(data, error);
    case plat::gdi::ImageFormat::Jpeg: return ProbeJpeg(data, error);
    case plat::gdi::ImageFormat::Gif: {
      const auto gif = plat::gdi::ReadGifInfo(data, error);
      if (!gif) return std::nullopt;
      PictureInfo info;
      info.format = kFormatGif;
      info.width = gif->width;
      info.height = gif->height;
      info.bits_per_pixel = gif->bits_per_pixel;
      return info;
    }
    case plat::gdi::ImageFormat::Unknown: break;
  }
  return Refuse(error, "not a BMP, JPEG, PNG or GIF picture");
}

namespace {
// From this size on the buffer is mapped with all its pages at once, which
// spares a page fault per 4 KiB as the read fills it.
constexpr std::size_t kPopulatedFrom = 256 * 1024;
// From this size on it also lies on huge pages: filling a few of 2 MiB costs
// a fraction of filling hundreds of 4 KiB ones (for a 7 MB photo about 2 ms
// instead of 15 to 30 ms on a busy machine).
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
constexpr std::size_t kHugeFrom = kHugePage;

// Sizes of 2 MiB and more round up to whole huge pages, e.g. 7,000,000 bytes to four pages,
// 8,388,608 bytes; Release must unmap this same length.
std::size_t MappedLength(std::size_t size) {
  return size >= kHugeFrom ? (size + kHugePage - 1) / kHugePage * kHugePage : size;
}

// Anonymous memory for `size` bytes, its pages present. Large sizes are
// aligned to a huge page and offered huge pages; when the system gives
// none, the pages are ordinary ones, present all the same.
void* MapPopulated(std::size_t size) {
  if (size < kHugeFrom)
    return ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  const std::size_t length = MappedLength(size);
  // One extra huge page leaves room for a 2 MiB-aligned start inside the mapping; the unaligned
  // head and the tail past length are then unmapped, leaving exactly length bytes.
  void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return MAP_FAILED;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  if (const std::size_t tail = start + length + kHugePage - (aligned + length); tail > 0)
    ::munmap(reinterpret_cast<void*>(aligned + length), tail);
  void* bytes = reinterpret_cast<void*>(aligned);
  ::madvise(bytes, length, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
  // Older kernels refuse it; their pages then come as the read touches them.
  ::madvise(bytes, length, MADV_POPULATE_WRITE);
#endif
  return bytes;
}
}  // namespace

// A zero size keeps a null buffer; the deleter gets the size here so it can tell which kind of
// allocation it frees.
PictureBytes::PictureBytes(std::size_t size) : bytes_(nullptr, Release{size}), size_(size) {
  if (size >= kPopulatedFrom) {
    void* mapped = MapPopulated(size);
    // A mapping failure surfaces as std::bad_alloc, like a failed new[].
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    bytes_.reset(static_cast<std::uint8_t*>(mapped));
  } else if (size > 0) {
    bytes_.reset(new std::uint8_t[size]);
  }
}

void PictureBytes::Release::operator()(std::uint8_t* bytes) const {
  if (size >= kPopulatedFrom) ::munmap(bytes, MappedLength(size));
  else delete[] bytes;
}

std::optional<PictureBytes> ReadPictureFile(const std::string& path, std::string* error) {
  struct File {
    int fd;
    ~File() {
      if (fd >= 0) ::close(fd);
    }
  } const file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  const int fd = file.fd;
  if (fd < 0) return Refuse(error, "cannot open " + path);
  // Opened without waiting and checked before reading: only a regular file
  // is a picture; a named pipe or a device would block or never end.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Refuse(error, "not a regular file: " + path);
  // The limit is checked before allocating, so an oversized file never reserves memory.
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > plat::gdi::MaxImageFileBytes)
    return Refuse(error, "file too large: " + path);
  PictureBytes bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    // Only the size fstat reported is read; a file that grew in the meantime is cut off at that
    // size.
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Refuse(error, "cannot read " + path);  // an error, or the file shrank meanwhile
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

}  // namespace picture
