/*
 * Fills the PNG, GIF and zlib function tables from the system's shared libraries on first request.
 * Each loader keeps a function-local static built by an immediately called lambda, so C++ runs the
 * loading once even when several threads make the first call together. Every later call only asks
 * the kept result through Get, which yields the table or null with the reason in `error`. The
 * three loaders share no state, and asking for one library never opens another.
 */
#include "platform/gdi/codec_libraries.h"

#include "platform/gdi/codec_sonames.h"
#include "platform/sys/system_library.h"

namespace plat::gdi {

const PngLibrary* LoadPngLibrary(std::string* error) {
  // The lambda starts from a value-initialised table, so every pointer is null until
  // LoadSystemLibrary resolves it. The entry list names the same four functions as the fields of
  // PngLibrary, and a field added there needs its entry here too.
  static const plat::LoadedSystemLibrary<PngLibrary> png = [] {
    PngLibrary t{};
    return plat::LoadSystemLibrary(
        MARIVEL_PNG_SONAME, t,
        {MARIVEL_SYSTEM_ENTRY(t, png_image_begin_read_from_memory), MARIVEL_SYSTEM_ENTRY(t, png_image_finish_read),
         MARIVEL_SYSTEM_ENTRY(t, png_image_free), MARIVEL_SYSTEM_ENTRY(t, png_image_write_to_memory)});
  }();
  // Get reports into the caller's `error`, so each caller gets its own message.
  return png.Get(error);
}

const GifLibrary* LoadGifLibrary(std::string* error) {
  // Lists both the reading (DGif) and writing (EGif) functions and the shared helpers: 23 entries
  // for GifLibrary's 23 fields, because gif_codec.cpp decodes and encodes through this one table.
  static const plat::LoadedSystemLibrary<GifLibrary> gif = [] {
    GifLibrary t{};
    return plat::LoadSystemLibrary(MARIVEL_GIF_SONAME, t,
                                   {MARIVEL_SYSTEM_ENTRY(t, DGifOpen),
                                    MARIVEL_SYSTEM_ENTRY(t, DGifCloseFile),
                                    MARIVEL_SYSTEM_ENTRY(t, DGifGetRecordType),
                                    MARIVEL_SYSTEM_ENTRY(t, DGifGetExtension),
                                    MARIVEL_SYSTEM_ENTRY(t, DGifGetExtensionNext),
                                    MARIVEL_SYSTEM_ENTRY(t, DGifGetImageDesc),
                                    MARIVEL_SYSTEM_ENTRY(t, DGifExtensionToGCB),
                                    MARIVEL_SYSTEM_ENTRY(t, DGifGetLine),
                                    MARIVEL_SYSTEM_ENTRY(t, GifErrorString),
                                    MARIVEL_SYSTEM_ENTRY(t, GifQuantizeBuffer),
                                    MARIVEL_SYSTEM_ENTRY(t, GifMakeMapObject),
                                    MARIVEL_SYSTEM_ENTRY(t, GifFreeMapObject),
                                    MARIVEL_SYSTEM_ENTRY(t, EGifOpen),
                                    MARIVEL_SYSTEM_ENTRY(t, EGifSetGifVersion),
                                    MARIVEL_SYSTEM_ENTRY(t, EGifPutScreenDesc),
                                    MARIVEL_SYSTEM_ENTRY(t, EGifGCBToExtension),
                                    MARIVEL_SYSTEM_ENTRY(t, EGifPutExtension),
                                    MARIVEL_SYSTEM_ENTRY(t, EGifPutExtensionLeader),
                                    MARIVEL_SYSTEM_ENTRY(t, EGifPutExtensionBlock),
                                    MARIVEL_SYSTEM_ENTRY(t, EGifPutExtensionTrailer),
                                    MARIVEL_SYSTEM_ENTRY(t, EGifPutImageDesc),
                                    MARIVEL_SYSTEM_ENTRY(t, EGifPutLine),
                                    MARIVEL_SYSTEM_ENTRY(t, EGifCloseFile)});
  }();
  return gif.Get(error);
}

const ZlibLibrary* LoadZlibLibrary(std::string* error) {
  static const plat::LoadedSystemLibrary<ZlibLibrary> zlib = [] {
    ZlibLibrary t{};
    // inflateInit_ is the exported symbol behind zlib's inflateInit macro, so code calling through
    // this table passes the zlib version and stream size itself.
    return plat::LoadSystemLibrary(
        MARIVEL_ZLIB_SONAME, t,
        {MARIVEL_SYSTEM_ENTRY(t, inflateInit_), MARIVEL_SYSTEM_ENTRY(t, inflate), MARIVEL_SYSTEM_ENTRY(t, inflateEnd),
         MARIVEL_SYSTEM_ENTRY(t, compressBound), MARIVEL_SYSTEM_ENTRY(t, compress), MARIVEL_SYSTEM_ENTRY(t, crc32)});
  }();
  return zlib.Get(error);
}

}  // namespace plat::gdi
