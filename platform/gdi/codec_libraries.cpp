#include "platform/gdi/codec_libraries.h"

#include <dlfcn.h>

#include <optional>

#include "platform/gdi/codec_sonames.h"

namespace plat::gdi {

void* OpenLibrary(const char* soname, std::initializer_list<EntryPoint> entries, std::string* error) {
  void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    if (error) *error = std::string(soname) + " cannot be loaded: " + (why ? why : "unknown reason");
    return nullptr;
  }
  for (const EntryPoint& entry : entries) {
    *entry.slot = ::dlsym(handle, entry.name);
    if (!*entry.slot) {
      if (error) *error = std::string(soname) + " lacks " + entry.name;
      ::dlclose(handle);
      return nullptr;
    }
  }
  return handle;
}

namespace {

// A table and why it is missing, made once per process.
template <class Table>
struct Loaded {
  std::optional<Table> table;
  std::string error;

  const Table* Get(std::string* why) const {
    if (!table && why) *why = error;
    return table ? &*table : nullptr;
  }
};

// POSIX lets a function pointer be filled through a void pointer's slot,
// which is how dlsym is meant to be used.
#define MARIVEL_ENTRY(table, name) \
  EntryPoint { #name, reinterpret_cast<void**>(&(table).name) }

}  // namespace

// The libraries are kept open for good: their functions may be called from
// any thread for the rest of the process.
const PngLibrary* LoadPngLibrary(std::string* error) {
  static const Loaded<PngLibrary> png = [] {
    Loaded<PngLibrary> loaded;
    PngLibrary t{};
    if (OpenLibrary(MARIVEL_PNG_SONAME,
                    {MARIVEL_ENTRY(t, png_image_begin_read_from_memory), MARIVEL_ENTRY(t, png_image_finish_read),
                     MARIVEL_ENTRY(t, png_image_free), MARIVEL_ENTRY(t, png_image_write_to_memory)},
                    &loaded.error))
      loaded.table = t;
    return loaded;
  }();
  return png.Get(error);
}

const GifLibrary* LoadGifLibrary(std::string* error) {
  static const Loaded<GifLibrary> gif = [] {
    Loaded<GifLibrary> loaded;
    GifLibrary t{};
    if (OpenLibrary(MARIVEL_GIF_SONAME,
                    {MARIVEL_ENTRY(t, DGifOpen),
                     MARIVEL_ENTRY(t, DGifCloseFile),
                     MARIVEL_ENTRY(t, DGifGetRecordType),
                     MARIVEL_ENTRY(t, DGifGetExtension),
                     MARIVEL_ENTRY(t, DGifGetExtensionNext),
                     MARIVEL_ENTRY(t, DGifGetImageDesc),
                     MARIVEL_ENTRY(t, DGifExtensionToGCB),
                     MARIVEL_ENTRY(t, DGifGetLine),
                     MARIVEL_ENTRY(t, GifErrorString),
                     MARIVEL_ENTRY(t, GifQuantizeBuffer),
                     MARIVEL_ENTRY(t, GifMakeMapObject),
                     MARIVEL_ENTRY(t, GifFreeMapObject),
                     MARIVEL_ENTRY(t, EGifOpen),
                     MARIVEL_ENTRY(t, EGifSetGifVersion),
                     MARIVEL_ENTRY(t, EGifPutScreenDesc),
                     MARIVEL_ENTRY(t, EGifGCBToExtension),
                     MARIVEL_ENTRY(t, EGifPutExtension),
                     MARIVEL_ENTRY(t, EGifPutExtensionLeader),
                     MARIVEL_ENTRY(t, EGifPutExtensionBlock),
                     MARIVEL_ENTRY(t, EGifPutExtensionTrailer),
                     MARIVEL_ENTRY(t, EGifPutImageDesc),
                     MARIVEL_ENTRY(t, EGifPutLine),
                     MARIVEL_ENTRY(t, EGifCloseFile)},
                    &loaded.error))
      loaded.table = t;
    return loaded;
  }();
  return gif.Get(error);
}

const ZlibLibrary* LoadZlibLibrary(std::string* error) {
  static const Loaded<ZlibLibrary> zlib = [] {
    Loaded<ZlibLibrary> loaded;
    ZlibLibrary t{};
    if (OpenLibrary(MARIVEL_ZLIB_SONAME,
                    {MARIVEL_ENTRY(t, inflateInit_), MARIVEL_ENTRY(t, inflate), MARIVEL_ENTRY(t, inflateEnd),
                     MARIVEL_ENTRY(t, compressBound), MARIVEL_ENTRY(t, compress), MARIVEL_ENTRY(t, crc32)},
                    &loaded.error))
      loaded.table = t;
    return loaded;
  }();
  return zlib.Get(error);
}

#undef MARIVEL_ENTRY

}  // namespace plat::gdi
