/*
 * Reads the orientation through libexif, and edits the block's bytes in place through TiffView,
 * which reads and writes 16- and 32-bit values in the block's own byte order ("II" little-endian,
 * "MM" big-endian). Both editing functions first check that byte order mark and the magic 42. They
 * only overwrite existing bytes and never resize the block, so every other tag keeps its offset.
 */
#include "engines/picture/picture_core/exif_block.h"

#include <libexif/exif-data.h>

#include <memory>

namespace picture {

namespace {

// Deleter for the unique_ptr, so the libexif data is released on every return path.
struct ExifDataRelease {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};

// A TIFF header and its first directory, checked against the block's size.
struct TiffView {
  std::span<std::uint8_t> bytes;
  bool little = true;

  // For example, the header bytes 2A 00 read as 42 when little-endian, and 00 2A read as 42 when
  // big-endian. The offsets are not checked here, so callers must check them first.
  std::uint32_t Get16(std::size_t at) const {
    return little ? bytes[at] | (bytes[at + 1] << 8) : (bytes[at] << 8) | bytes[at + 1];
  }
  std::uint32_t Get32(std::size_t at) const {
    return little ? Get16(at) | (Get16(at + 2) << 16) : (Get16(at) << 16) | Get16(at + 2);
  }
  // Little-endian puts the low byte at `at` and big-endian puts it at `at + 1`. Put32 builds on
  // this by ordering its two halves the same way.
  void Put16(std::size_t at, std::uint32_t v) {
    bytes[at + (little ? 0 : 1)] = static_cast<std::uint8_t>(v & 0xFF);
    bytes[at + (little ? 1 : 0)] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  }
  void Put32(std::size_t at, std::uint32_t v) {
    if (little) {
      Put16(at, v & 0xFFFF);
      Put16(at + 2, v >> 16);
    } else {
      Put16(at, v >> 16);
      Put16(at + 2, v & 0xFFFF);
    }
  }
};

}  // namespace

// libexif parses the block only with its "Exif\0\0" prefix, so the prefix is put back first. A
// block shorter than a TIFF header (8 bytes) or above 0xFFFFFF bytes gives 1.
int ReadExifOrientation(std::span<const std::uint8_t> tiff) {
  if (tiff.size() < 8 || tiff.size() > 0xFFFFFF) return 1;
  std::vector<std::uint8_t> block(std::begin(kExifPrefix), std::end(kExifPrefix));
  block.insert(block.end(), tiff.begin(), tiff.end());
  std::unique_ptr<ExifData, ExifDataRelease> data(
      exif_data_new_from_data(block.data(), static_cast<unsigned>(block.size())));
  if (!data) return 1;
  ExifEntry* entry = exif_data_get_entry(data.get(), EXIF_TAG_ORIENTATION);
  // The value is read only when it is a SHORT that actually holds two bytes.
  if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2) return 1;
  const int value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
  return value >= 1 && value <= 8 ? value : 1;
}

// An IFD entry is 12 bytes: tag (2), type (2), count (4) and value (4). The entries are followed
// by the 4-byte offset of the next IFD, where the thumbnail directory hangs.
bool NormaliseExif(std::span<std::uint8_t> tiff, bool drop_thumbnail) {
  if (tiff.size() < 8) return false;
  TiffView view{tiff, tiff[0] == 'I'};
  if (!((tiff[0] == 'I' && tiff[1] == 'I') || (tiff[0] == 'M' && tiff[1] == 'M')) || view.Get16(2) != 42)
    return false;
  const std::uint64_t ifd = view.Get32(4);
  if (ifd + 2 > tiff.size()) return false;
  const std::uint32_t count = view.Get16(ifd);
  const std::uint64_t end = ifd + 2 + std::uint64_t{count} * 12;
  // For example, ifd=8 and count=10 give end=130, so the block needs at least 134 bytes to hold
  // the next-IFD link.
  if (end + 4 > tiff.size()) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = ifd + 2 + std::size_t{i} * 12;
    // Orientation: SHORT (type 3), one value, held in the entry itself.
    if (view.Get16(entry) == 0x0112 && view.Get16(entry + 2) == 3 && view.Get32(entry + 4) == 1)
      view.Put16(entry + 8, 1);
  }
  // A zero next-IFD offset leaves IFD0 as the only directory, so readers find no thumbnail. The
  // thumbnail's bytes still stay in the block.
  if (drop_thumbnail) view.Put32(end, 0);
  return true;
}

// Follows the Exif sub-IFD pointer (tag 0x8769) in IFD0, then rewrites PixelXDimension (0xA002)
// and PixelYDimension (0xA003) there. A block without that pointer is left unchanged.
void SetExifPixelDimensions(std::span<std::uint8_t> tiff, std::uint32_t width, std::uint32_t height) {
  if (tiff.size() < 8) return;
  TiffView view{tiff, tiff[0] == 'I'};
  if (!((tiff[0] == 'I' && tiff[1] == 'I') || (tiff[0] == 'M' && tiff[1] == 'M')) || view.Get16(2) != 42) return;
  // The entries of the directory at `ifd` that lie wholly inside the block.
  const auto entries = [&](std::uint64_t ifd, auto&& visit) {
    // Stops at the first entry that would cross the block's end, or when `visit` returns false.
    if (ifd + 2 > tiff.size()) return;
    const std::uint32_t count = view.Get16(ifd);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint64_t entry = ifd + 2 + std::uint64_t{i} * 12;
      if (entry + 12 > tiff.size()) return;
      if (!visit(static_cast<std::size_t>(entry))) return;
    }
  };
  std::uint64_t exif_ifd = 0;
  entries(view.Get32(4), [&](std::size_t entry) {
    if (view.Get16(entry) != 0x8769) return true;
    exif_ifd = view.Get32(entry + 8);
    return false;
  });
  if (exif_ifd == 0) return;
  entries(exif_ifd, [&](std::size_t entry) {
    const std::uint32_t tag = view.Get16(entry);
    if (tag == 0xA002 || tag == 0xA003) {
      // Type 4 with count 1 keeps the value in the entry's own 4-byte field, so the tag can be
      // retyped in place whatever its old type.
      view.Put16(entry + 2, 4);  // LONG
      view.Put32(entry + 4, 1);
      view.Put32(entry + 8, tag == 0xA002 ? width : height);
    }
    return true;
  });
}

}  // namespace picture
