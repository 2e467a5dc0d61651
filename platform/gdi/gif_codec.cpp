/*
 * Reads and writes GIF data held in memory through giflib, reached via the table that
 * LoadGifLibrary fills; the library must be loaded (OpenGif or EncodeGif does it) before Gif() is
 * called. ReadGifInfo and DecodeGif feed the bytes to the library through a MemoryReader, walk the
 * records up to the first image descriptor while skipping extensions, and check the size against
 * the file length. DecodeGif keeps the transparent index and any wanted comments, then expands
 * only that first frame into a transparent canvas. EncodeGif builds one palette, exact or
 * quantised, marks pixels with alpha under half as index 255, and writes one frame into a vector.
 */
#include "platform/gdi/gif_codec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/gdi/codec_libraries.h"

namespace plat::gdi {

namespace {

// This returns nullopt, so a function returning any std::optional can return Refuse(...) directly.
std::nullopt_t Refuse(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return std::nullopt;
}

// The library's table, asked for only once a GIF is being read or written,
// when it has been loaded.
const GifLibrary& Gif() { return *LoadGifLibrary(); }

// pos never exceeds size, because each read takes at most what remains.
struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

// At the end of the data this returns fewer bytes than asked for, down to 0, which is how the
// library learns the data is truncated.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int wanted) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  // The guard stops a negative count from turning into a huge size_t.
  if (wanted <= 0) return 0;
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(wanted), reader->size - reader->pos);
  std::memcpy(out, reader->data + reader->pos, n);
  reader->pos += n;
  return static_cast<int>(n);
}

struct GifCloser {
  // The close code is dropped because a deleter has no way to report it.
  void operator()(GifFileType* gif) const {
    int error = 0;
    Gif().DGifCloseFile(gif, &error);
  }
};
using GifReader = std::unique_ptr<GifFileType, GifCloser>;

GifReader OpenGif(MemoryReader* reader, std::string* error) {
  // The signature is checked before the library is loaded, so input that is not a GIF never maps
  // giflib.
  if (reader->size < 6 || (std::memcmp(reader->data, "GIF87a", 6) != 0 && std::memcmp(reader->data, "GIF89a", 6) != 0)) {
    if (error) *error = "not a GIF file";
    return nullptr;
  }
  if (!LoadGifLibrary(error)) return nullptr;
  int code = 0;
  GifReader gif(Gif().DGifOpen(reader, &ReadFromMemory, &code));
  // On failure, DGifOpen's code is turned into giflib's own message.
  if (!gif && error) *error = std::string("not a readable GIF: ") + Gif().GifErrorString(code);
  return gif;
}

// Largest picture a file of `size` bytes can describe: an LZW code of at
// least one byte expands to at most 4096 pixels.
bool PlausibleSize(std::int64_t width, std::int64_t height, std::size_t size) {
  // Widths and heights of zero or below are refused before the product is taken.
  if (width <= 0 || height <= 0) return false;
  const std::int64_t pixels = width * height;
  // For example, a 1000-byte file allows 4,194,304 + 4,096,000 = 8,290,304 pixels. The fixed 2^22
  // floor lets a small file describe a large blank screen, and MaxSurfacePixels caps every file.
  return pixels <= MaxSurfacePixels && pixels <= (std::int64_t{1} << 22) + static_cast<std::int64_t>(size) * 4096;
}

// Skips an extension's remaining sub-blocks.
bool SkipExtension(GifFileType* gif, GifByteType* block) {
  // The library sets block to null after the last sub-block, which ends the loop.
  while (block) {
    if (Gif().DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

}  // namespace

std::optional<GifInfo> ReadGifInfo(std::span<const std::uint8_t> data, std::string* error) {
  MemoryReader reader{data.data(), data.size(), 0};
  GifReader gif = OpenGif(&reader, error);
  if (!gif) return std::nullopt;
  GifInfo info;
  info.width = gif->SWidth;
  info.height = gif->SHeight;
  // This is 0 without a global table, and it is refused below unless the first frame brings its
  // own table.
  info.bits_per_pixel = gif->SColorMap ? gif->SColorMap->BitsPerPixel : 0;
  // The first image descriptor may carry its own table and a larger size.
  GifRecordType type = UNDEFINED_RECORD_TYPE;
  while (Gif().DGifGetRecordType(gif.get(), &type) != GIF_ERROR && type != TERMINATE_RECORD_TYPE) {
    if (type == EXTENSION_RECORD_TYPE) {
      int function = 0;
      GifByteType* block = nullptr;
      // A broken extension breaks the walk and is reported as a GIF without an image.
      if (Gif().DGifGetExtension(gif.get(), &function, &block) == GIF_ERROR || !SkipExtension(gif.get(), block)) break;
      continue;
    }
    if (type == IMAGE_DESC_RECORD_TYPE) {
      if (Gif().DGifGetImageDesc(gif.get()) == GIF_ERROR) break;
      // A frame placed past the screen widens the result: a 100-wide screen with a 50-wide frame
      // at Left 80 reports a width of 130, the same canvas DecodeGif builds.
      info.width = std::max(info.width, gif->Image.Left + gif->Image.Width);
      info.height = std::max(info.height, gif->Image.Top + gif->Image.Height);
      if (gif->Image.ColorMap) info.bits_per_pixel = gif->Image.ColorMap->BitsPerPixel;
      // Only the first frame is checked; later frames are never read.
      if (!PlausibleSize(info.width, info.height, data.size())) return Refuse(error, "GIF dimensions out of range");
      if (info.bits_per_pixel == 0) return Refuse(error, "GIF without colour table");
      return info;
    }
    // Any other record type ends the walk.
    break;
  }
  return Refuse(error, "GIF without an image");
}

std::optional<Surface> DecodeGif(std::span<const std::uint8_t> data, std::string* error,
                                 std::vector<std::string>* comments) {
  MemoryReader reader{data.data(), data.size(), 0};
  GifReader gif = OpenGif(&reader, error);
  if (!gif) return std::nullopt;
  // A graphics control extension before the image sets this, and a later one overwrites an earlier
  // one.
  int transparent = NO_TRANSPARENT_COLOR;
  GifRecordType type = UNDEFINED_RECORD_TYPE;
  while (true) {
    if (Gif().DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return Refuse(error, "truncated GIF");
    if (type == TERMINATE_RECORD_TYPE) return Refuse(error, "GIF without an image");
    if (type == EXTENSION_RECORD_TYPE) {
      int function = 0;
      GifByteType* block = nullptr;
      if (Gif().DGifGetExtension(gif.get(), &function, &block) == GIF_ERROR) return Refuse(error, "truncated GIF");
      // block[0] is the sub-block length, and a graphics control block needs at least 4 bytes.
      if (function == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock gcb;
        if (Gif().DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
      }
      if (function == COMMENT_EXT_FUNC_CODE && comments) {
        std::string text;
        while (block) {
          // block + 1 skips the length byte, and the sub-blocks are joined in order into one
          // comment.
          text.append(reinterpret_cast<const char*>(block + 1), block[0]);
          if (Gif().DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return Refuse(error, "truncated GIF");
        }
        comments->push_back(std::move(text));
      } else if (!SkipExtension(gif.get(), block)) {
        return Refuse(error, "truncated GIF");
      }
      continue;
    }
    if (type == IMAGE_DESC_RECORD_TYPE) break;
    return Refuse(error, "malformed GIF");
  }
  if (Gif().DGifGetImageDesc(gif.get()) == GIF_ERROR) return Refuse(error, "malformed GIF image header");
  const GifImageDesc desc = gif->Image;
  // The frame's own table wins over the global one.
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  if (!map || map->ColorCount <= 0) return Refuse(error, "GIF without colour table");
  // Negative offsets are refused because Left and Top index straight into canvas rows.
  if (desc.Width <= 0 || desc.Height <= 0 || desc.Left < 0 || desc.Top < 0) return Refuse(error, "GIF frame out of range");
  // The canvas is the screen size widened to hold the frame, so put_row never writes past the
  // surface.
  const std::int64_t width = std::max<std::int64_t>(gif->SWidth, std::int64_t{desc.Left} + desc.Width);
  const std::int64_t height = std::max<std::int64_t>(gif->SHeight, std::int64_t{desc.Top} + desc.Height);
  if (!PlausibleSize(width, height, data.size())) return Refuse(error, "GIF dimensions out of range");

  // Outside the first frame the canvas stays transparent.
  Surface out(static_cast<int>(width), static_cast<int>(height), 0u);
  std::uint32_t palette[256];
  // Every byte value gets an entry, so any index in the data is valid; entries past the table are
  // opaque black.
  for (int i = 0; i < 256; ++i) {
    const GifColorType c = i < map->ColorCount ? map->Colors[i] : GifColorType{0, 0, 0};
    // Alpha goes in the top byte, the same layout EncodeGif reads with >> 24.
    palette[i] = 0xFF000000u | (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
  }
  // Only the alpha is cleared, so the transparent index keeps its colour bits; an index outside 0
  // to 255 is ignored.
  if (transparent >= 0 && transparent < 256) palette[transparent] &= 0x00FFFFFFu;

  std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
  auto put_row = [&](int y) {
    std::uint32_t* row = out.row(desc.Top + y) + desc.Left;
    for (int x = 0; x < desc.Width; ++x) row[x] = palette[line[static_cast<std::size_t>(x)]];
  };
  if (desc.Interlace) {
    // Interlaced data comes in four passes: rows 0, 8, 16 and so on, then 4, 12, then 2, 6, 10,
    // then every odd row. A 5-row frame arrives as rows 0, 4, 2, 1, 3.
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int y = kStart[pass]; y < desc.Height; y += kStep[pass]) {
        if (Gif().DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR) return Refuse(error, "truncated GIF data");
        put_row(y);
      }
    }
  } else {
    for (int y = 0; y < desc.Height; ++y) {
      if (Gif().DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR) return Refuse(error, "truncated GIF data");
      put_row(y);
    }
  }
  return out;
}

namespace {

// Every byte is appended, so the writer always reports a full write.
int WriteToVector(GifFileType* gif, const GifByteType* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + size);
  return size;
}

}  // namespace

std::vector<std::uint8_t> EncodeGif(const Surface& surface, const std::vector<std::string>& comments,
                                    std::string* error) {
  // GIF stores its sizes in 16 bits, which is why the limit is 0xFFFF.
  if (surface.empty() || surface.width() > 0xFFFF || surface.height() > 0xFFFF) {
    if (error) *error = surface.empty() ? "empty image" : "image too large for GIF";
    return {};
  }
  if (!LoadGifLibrary(error)) return {};
  const std::size_t count = static_cast<std::size_t>(surface.width()) * static_cast<std::size_t>(surface.height());
  std::vector<GifByteType> red(count), green(count), blue(count), indices(count);
  bool has_transparency = false;
  for (int y = 0; y < surface.height(); ++y) {
    const std::uint32_t* row = surface.row(y);
    for (int x = 0; x < surface.width(); ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * surface.width() + x;
      red[i] = (row[x] >> 16) & 0xFF;
      green[i] = (row[x] >> 8) & 0xFF;
      blue[i] = row[x] & 0xFF;
      // Alpha under 128 counts as transparent; the same test picks the pixels that get index 255
      // below.
      if ((row[x] >> 24) < 128) has_transparency = true;
    }
  }
  GifColorType colours[256] = {};
  const int transparent_index = 255;
  // A picture of few colours keeps them exactly; others are quantised (the
  // quantiser works in powers of two; with transparency it gets 128 colours
  // so index 255 stays free).
  const int limit = has_transparency ? 255 : 256;
  int used = 0;
  {
    std::unordered_map<std::uint32_t, int> exact;
    // The loop stops once used passes limit. The quantiser then rewrites every index, including
    // those already set here.
    for (std::size_t i = 0; i < count && used <= limit; ++i) {
      const std::uint32_t key = (std::uint32_t{red[i]} << 16) | (std::uint32_t{green[i]} << 8) | blue[i];
      // A new colour takes the next free index, so used counts the distinct colours seen so far.
      auto [it, added] = exact.try_emplace(key, used);
      if (added && ++used <= limit) colours[it->second] = GifColorType{red[i], green[i], blue[i]};
      indices[i] = static_cast<GifByteType>(it->second & 0xFF);
    }
  }
  // map_size is passed by pointer: the quantiser reads it as the wanted palette size and fills
  // colours and indices.
  if (used > limit) {
    int map_size = has_transparency ? 128 : 256;
    if (Gif().GifQuantizeBuffer(static_cast<unsigned>(surface.width()), static_cast<unsigned>(surface.height()),
                          &map_size, red.data(), green.data(), blue.data(), indices.data(), colours) == GIF_ERROR) {
      if (error) *error = "GIF colour quantisation failed";
      return {};
    }
  }
  // This runs after palette building, so transparency overrides whatever colour index a pixel got.
  if (has_transparency) {
    for (int y = 0; y < surface.height(); ++y) {
      const std::uint32_t* row = surface.row(y);
      for (int x = 0; x < surface.width(); ++x)
        if ((row[x] >> 24) < 128) indices[static_cast<std::size_t>(y) * surface.width() + x] = transparent_index;
    }
  }

  std::vector<std::uint8_t> out;
  int code = 0;
  // &out becomes the handle's UserData, which WriteToVector appends to.
  GifFileType* gif = Gif().EGifOpen(&out, &WriteToVector, &code);
  if (!gif) {
    if (error) *error = std::string("GIF writer failed: ") + Gif().GifErrorString(code);
    return {};
  }
  // The flag selects GIF89a, which the graphics control and comment extensions need.
  Gif().EGifSetGifVersion(gif, true);
  // The map always has 256 entries, and unused ones stay zero-initialised black.
  ColorMapObject* map = Gif().GifMakeMapObject(256, colours);
  bool ok = map && Gif().EGifPutScreenDesc(gif, surface.width(), surface.height(), 8, 0, map) == GIF_OK;
  if (map) Gif().GifFreeMapObject(map);  // the writer keeps its own copy
  if (ok && has_transparency) {
    // The block has no disposal, no user-input wait, a delay of 0 and index 255 as transparent.
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, transparent_index};
    GifByteType bytes[4];
    Gif().EGifGCBToExtension(&gcb, bytes);
    ok = Gif().EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, bytes) == GIF_OK;
  }
  // Comments go before the image, in sub-blocks of at most 255 bytes.
  for (const std::string& comment : comments) {
    if (!ok) break;
    ok = Gif().EGifPutExtensionLeader(gif, COMMENT_EXT_FUNC_CODE) == GIF_OK;
    // A 600-byte comment goes out as blocks of 255, 255 and 90 bytes; an empty one writes only the
    // leader and trailer.
    for (std::size_t pos = 0; ok && pos < comment.size(); pos += 255) {
      const std::size_t n = std::min<std::size_t>(255, comment.size() - pos);
      ok = Gif().EGifPutExtensionBlock(gif, static_cast<int>(n), comment.data() + pos) == GIF_OK;
    }
    ok = ok && Gif().EGifPutExtensionTrailer(gif) == GIF_OK;
  }
  // One frame covers the whole screen at 0,0, is not interlaced and has no local table, so the
  // global map applies.
  ok = ok && Gif().EGifPutImageDesc(gif, 0, 0, surface.width(), surface.height(), false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < surface.height(); ++y)
    ok = Gif().EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * surface.width(), surface.width()) == GIF_OK;
  // The close runs even after a failure, so the handle is freed; the final bytes reach out only
  // here.
  if (Gif().EGifCloseFile(gif, &code) == GIF_ERROR) ok = false;
  if (!ok) {
    if (error) *error = "GIF writer failed";
    // Partial output is dropped, so callers see either a whole file or nothing.
    return {};
  }
  return out;
}

}  // namespace plat::gdi
