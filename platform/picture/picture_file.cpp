/*
 * Decodes BMP, PNG, GIF and JPEG data into an upright surface, and encodes a surface back into one
 * of those formats. Loading runs ReadPictureFile, then ProbePicture for the header, then
 * DecodeProbedPicture, which dispatches to the codec, reads metadata when asked and applies the
 * Exif turn. JPEGs go through CheckedJpegScale, which picks the DCT scale, checks the pixel limit
 * against the scaled size and refuses files without their end marker; OpenUprightJpegRows shares
 * that check for row-by-row reading. Encoding writes the resolution into each format's own field:
 * the JPEG options, a PNG pHYs chunk, or the BMP header.
 */
#include "platform/picture/picture_file.h"

#include <cmath>

#include "platform/picture/pixel_ops.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/gif_codec.h"
#include "platform/gdi/jpeg_codec.h"
#include "platform/gdi/png_codec.h"

namespace picture {

namespace {

// Sets the reason when a slot is given and yields nullopt, so each refusal is a single return
// statement.
std::nullopt_t Refuse(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return std::nullopt;
}

// An inch is 0.0254 m; 96 dpi gives 3779.5, rounded to 3780.
std::uint32_t PixelsPerMetre(int dpi) { return static_cast<std::uint32_t>(std::lround(dpi / 0.0254)); }

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The decoder fills a cut-off scan with grey and only warns; a file without
// its end marker is refused instead. Data after the marker is allowed.
// The marker is looked for after the first scan starts, past any thumbnail.
bool HasEndOfImage(std::span<const std::uint8_t> data) {
  // The segment list ends at the start-of-scan segment, so when the last segment is not 0xDA the
  // scan was never reached or the headers were malformed.
  const std::vector<JpegSegment> segments = ReadJpegSegments(data);
  if (segments.empty() || segments.back().code != 0xDA) return false;
  const std::size_t scan = static_cast<std::size_t>(segments.back().payload.data() - data.data());
  // Searches backward from the end, so trailing data costs only its own length; the start-of-scan
  // payload bounds the search, so an end marker inside an earlier segment is not taken.
  for (std::size_t i = data.size(); i >= scan + 2; --i)
    if (data[i - 2] == 0xFF && data[i - 1] == 0xD9) return true;
  return false;
}

}  // namespace

int JpegScaleFor(int stored_width, int stored_height, int min_width, int min_height) {
  if (min_width <= 0 || min_height <= 0) return 1;
  // Tries the largest reduction first, with sizes rounded up. Example: 4000x3000 wanting 800x600:
  // 1/8 gives 500x375, too small; 1/4 gives 1000x750, so the result is 4.
  for (int d : {8, 4, 2}) {
    if ((stored_width + d - 1) / d >= min_width && (stored_height + d - 1) / d >= min_height) return d;
  }
  return 1;
}

namespace {

// The DCT scale a JPEG is decoded at for the options, or nullopt with the
// reason when it is refused.
std::optional<int> CheckedJpegScale(std::span<const std::uint8_t> data, const PictureInfo& info,
                                    const LoadOptions& options, std::string* error) {
  // The wanted size is upright but the scale applies to the stored size, so for a turn that swaps
  // sides the wanted width and height swap too.
  const bool swap = SwapsSides(TurnForOrientation(info.orientation));
  const int d = JpegScaleFor(info.width, info.height, swap ? options.min_height : options.min_width,
                             swap ? options.min_width : options.min_height);
  // The limit is on the scaled size, which is why DecodeProbedPicture leaves JPEGs out of its own
  // full-size check: a large photo can still load at 1/8.
  if ((std::int64_t{info.width} + d - 1) / d * ((std::int64_t{info.height} + d - 1) / d) > plat::MaxSurfacePixels)
    return Refuse(error, "picture too large");
  if (!HasEndOfImage(data)) return Refuse(error, "truncated JPEG file");
  return d;
}

}  // namespace

std::optional<plat::gdi::JpegRowReader> OpenUprightJpegRows(std::span<const std::uint8_t> data,
                                                            const PictureInfo& info, const LoadOptions& options,
                                                            std::string* error) {
  // No turn is applied to the rows, so only a picture whose orientation needs none is accepted.
  if (info.format != kFormatJpeg || TurnForOrientation(info.orientation) != Turn::None)
    return Refuse(error, "not an upright JPEG picture");
  const std::optional<int> d = CheckedJpegScale(data, info, options, error);
  if (!d) return std::nullopt;
  return plat::gdi::JpegRowReader::Open(data, {*d}, error);
}

std::optional<Picture> DecodePicture(std::span<const std::uint8_t> data, const LoadOptions& options,
                                     std::string* error) {
  const std::optional<PictureInfo> info = ProbePicture(data, error);
  if (!info) return std::nullopt;
  return DecodeProbedPicture(data, *info, options, error);
}

std::optional<Picture> DecodeProbedPicture(std::span<const std::uint8_t> data, const PictureInfo& info,
                                           const LoadOptions& options, std::string* error) {
  if (std::int64_t{info.width} * info.height > plat::MaxSurfacePixels && info.format != kFormatJpeg)
    return Refuse(error, "picture too large");
  Picture picture;
  picture.info = info;
  std::optional<plat::Surface> pixels;
  switch (info.format) {
    case kFormatBmp: pixels = plat::gdi::DecodeBmp(data, error); break;
    case kFormatPng:
      pixels = plat::gdi::DecodePng(data, error);
      if (options.metadata) picture.metadata = ReadPngMetadata(data);
      break;
    case kFormatGif:
      pixels = plat::gdi::DecodeGif(data, error, options.metadata ? &picture.metadata.comments : nullptr);
      break;
    case kFormatJpeg: {
      const std::optional<int> d = CheckedJpegScale(data, info, options, error);
      if (!d) return std::nullopt;
      pixels = plat::gdi::DecodeJpeg(data, {*d}, error);
      if (options.metadata) picture.metadata = ReadJpegMetadata(data);
      break;
    }
    default: break;
  }
  // A reason the decoder already wrote is kept; otherwise the generic one is set. An unknown
  // format also arrives here, with no pixels.
  if (!pixels || pixels->empty()) return error && !error->empty() ? std::nullopt : Refuse(error, "decoding failed");
  const Turn upright = TurnForOrientation(info.orientation);
  // ApplyTurn builds a new surface; pixels that are already upright are moved rather than copied.
  picture.pixels = upright == Turn::None ? std::move(*pixels) : ApplyTurn(*pixels, upright);
  return picture;
}

std::optional<Picture> LoadPictureFile(const std::string& path, const LoadOptions& options, std::string* error) {
  std::optional<PictureBytes> bytes = ReadPictureFile(path, error);
  if (!bytes) return std::nullopt;
  return DecodePicture(*bytes, options, error);
}

std::vector<std::uint8_t> EncodePicture(const plat::Surface& pixels, const SaveOptions& options,
                                        std::string* error) {
  // Used when options.metadata is null, so every encoder reads an empty set of metadata.
  static const PictureMetadata kNone;
  const PictureMetadata& meta = options.metadata ? *options.metadata : kNone;
  switch (options.format) {
    case kFormatJpeg: {
      plat::gdi::JpegEncodeOptions jpeg{options.jpeg_quality, 1, options.x_dpi, options.y_dpi};
      plat::gdi::JpegKeep keep{options.h_sampling, options.v_sampling, JpegMarkersFor(meta)};
      return plat::gdi::EncodeJpeg(pixels, jpeg, error, keep);
    }
    case kFormatPng: {
      std::vector<plat::gdi::PngChunk> chunks;
      // pHYs holds the pixels per unit for x and y as big-endian 32-bit numbers, then a unit byte.
      std::vector<std::uint8_t> phys;
      PutBe32(phys, PixelsPerMetre(options.x_dpi));
      PutBe32(phys, PixelsPerMetre(options.y_dpi));
      phys.push_back(1);  // unit: metre
      chunks.push_back({"pHYs", std::move(phys)});
      for (auto& chunk : PngChunksFor(meta)) chunks.push_back(std::move(chunk));
      return plat::gdi::EncodePng(pixels, options.keep_alpha, error, chunks);
    }
    case kFormatBmp: {
      // Any bit count other than 32 writes 24-bit pixels.
      std::vector<std::uint8_t> out = plat::gdi::EncodeBmp(pixels, options.bmp_bits == 32 ? 32 : 24);
      // 54 bytes is the 14-byte file header plus the 40-byte info header whose resolution fields
      // are patched below; anything shorter means nothing was encoded.
      if (out.size() < 54) {
        if (error) *error = "empty image";
        return {};
      }
      // Offsets 38 and 42 are the horizontal and vertical pixels-per-metre fields of the info
      // header, written little-endian.
      for (auto [at, dpi] : {std::pair{38, options.x_dpi}, std::pair{42, options.y_dpi}}) {
        const std::uint32_t v = PixelsPerMetre(dpi);
        for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(v >> (8 * i));
      }
      return out;
    }
    case kFormatGif: return plat::gdi::EncodeGif(pixels, meta.comments, error);
    default:
      if (error) *error = "this picture format cannot be written";
      return {};
  }
}

}  // namespace picture
