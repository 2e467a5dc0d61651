/*
 * Reads and edits a TIFF-structured Exif block in place, given as the bytes that follow its
 * prefix. It reads the orientation of the first directory, can reset that orientation to upright
 * and unlink the next directory, and rewrites the pixel sizes in the Exif sub-directory. Each
 * function first checks the byte-order mark ("II" little, "MM" big) and the magic 42, and returns
 * the default or leaves the block alone when they fail. TiffView gives the two editing functions
 * byte-order-aware reads and writes over a mutable span; the reader uses its own lambdas over a
 * const span.
 */
#include "platform/picture/exif_block.h"

namespace picture {

namespace {

// A TIFF header and its first directory, checked against the block's size.
struct TiffView {
  // The whole block; every offset counts from its first byte, the TIFF header.
  std::span<std::uint8_t> bytes;
  // True for "II" byte order.
  bool little = true;

  std::uint32_t Get16(std::size_t at) const {
    return little ? bytes[at] | (bytes[at + 1] << 8) : (bytes[at] << 8) | bytes[at + 1];
  }
  std::uint32_t Get32(std::size_t at) const {
    return little ? Get16(at) | (Get16(at + 2) << 16) : (Get16(at) << 16) | Get16(at + 2);
  }
  // Writes the low 16 bits of v in the block's byte order, e.g. 0x0112 as 12 01 when little and 01
  // 12 when big.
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

// Yields 1 (upright) for a block too short or with a bad header, for a directory running past the
// block, for no orientation entry, and for a value outside 1..8.
int ReadExifOrientation(std::span<const std::uint8_t> tiff) {
  // Read straight from the first directory, the main picture's, where the
  // orientation is written back too (NormaliseExif); a thumbnail's own
  // directory does not turn the picture.
  if (tiff.size() < 8) return 1;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
  const auto get16 = [&](std::size_t at) -> std::uint32_t {
    return little ? tiff[at] | (tiff[at + 1] << 8) : (tiff[at] << 8) | tiff[at + 1];
  };
  const auto get32 = [&](std::size_t at) {
    return little ? get16(at) | (get16(at + 2) << 16) : (get16(at) << 16) | get16(at + 2);
  };
  if (get16(2) != 42) return 1;
  const std::uint64_t ifd = get32(4);
  // An offset below 8 would point back into the header itself.
  if (ifd < 8 || ifd + 2 > tiff.size()) return 1;
  const std::uint32_t count = get16(static_cast<std::size_t>(ifd));
  for (std::uint32_t i = 0; i < count; ++i) {
    // Entries are 12 bytes: tag, type, count, then four bytes holding the value or its offset; the
    // sum is in 64 bits so a large count cannot wrap.
    const std::uint64_t entry = ifd + 2 + std::uint64_t{i} * 12;
    if (entry + 12 > tiff.size()) return 1;
    const auto at = static_cast<std::size_t>(entry);
    if (get16(at) != 0x0112) continue;
    // SHORT (type 3), at least one value, the first held in the entry.
    if (get16(at + 2) != 3 || get32(at + 4) < 1) return 1;
    // A SHORT sits in the first two bytes of the value field in either byte order, so reading at
    // at+8 is right for both.
    const std::uint32_t value = get16(at + 8);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

bool NormaliseExif(std::span<std::uint8_t> tiff, bool drop_thumbnail) {
  if (tiff.size() < 8) return false;
  TiffView view{tiff, tiff[0] == 'I'};
  if (!((tiff[0] == 'I' && tiff[1] == 'I') || (tiff[0] == 'M' && tiff[1] == 'M')) || view.Get16(2) != 42)
    return false;
  const std::uint64_t ifd = view.Get32(4);
  if (ifd + 2 > tiff.size()) return false;
  const std::uint32_t count = view.Get16(ifd);
  // end is where the four-byte offset of the next directory (the thumbnail's, when present) lies
  // after the last entry; it must fit in the block too.
  const std::uint64_t end = ifd + 2 + std::uint64_t{count} * 12;
  if (end + 4 > tiff.size()) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = ifd + 2 + std::size_t{i} * 12;
    // Orientation: SHORT (type 3), one value, held in the entry itself.
    if (view.Get16(entry) == 0x0112 && view.Get16(entry + 2) == 3 && view.Get32(entry + 4) == 1)
      view.Put16(entry + 8, 1);
  }
  // Zeroing that offset ends the chain after the first directory, so readers no longer reach the
  // thumbnail; its bytes stay in the block.
  if (drop_thumbnail) view.Put32(end, 0);
  return true;
}

void SetExifPixelDimensions(std::span<std::uint8_t> tiff, std::uint32_t width, std::uint32_t height) {
  if (tiff.size() < 8) return;
  TiffView view{tiff, tiff[0] == 'I'};
  if (!((tiff[0] == 'I' && tiff[1] == 'I') || (tiff[0] == 'M' && tiff[1] == 'M')) || view.Get16(2) != 42) return;
  // The entries of the directory at `ifd` that lie wholly inside the block.
  const auto entries = [&](std::uint64_t ifd, auto&& visit) {
    if (ifd + 2 > tiff.size()) return;
    const std::uint32_t count = view.Get16(ifd);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint64_t entry = ifd + 2 + std::uint64_t{i} * 12;
      if (entry + 12 > tiff.size()) return;
      if (!visit(static_cast<std::size_t>(entry))) return;
    }
  };
  // 0x8769 is the tag pointing to the Exif sub-directory; 0 remains when there is none, and then
  // nothing is written.
  std::uint64_t exif_ifd = 0;
  entries(view.Get32(4), [&](std::size_t entry) {
    if (view.Get16(entry) != 0x8769) return true;
    exif_ifd = view.Get32(entry + 8);
    // Returning false stops the walk at the first pointer found.
    return false;
  });
  if (exif_ifd == 0) return;
  entries(exif_ifd, [&](std::size_t entry) {
    const std::uint32_t tag = view.Get16(entry);
    if (tag == 0xA002 || tag == 0xA003) {
      // Each size entry is rewritten whole as one LONG held in the entry, whatever type it had, so
      // a width above 65535 fits.
      view.Put16(entry + 2, 4);  // LONG
      view.Put32(entry + 4, 1);
      view.Put32(entry + 8, tag == 0xA002 ? width : height);
    }
    return true;
  });
}

}  // namespace picture
