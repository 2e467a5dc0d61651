// The PNG, GIF and zlib libraries, opened the first time a picture needs
// one (platform/sys/system_library.h): a process that never meets such a
// picture (a JPEG thumbnail, the program at its start) does not map and
// relocate them. Each table is filled once per process and kept for its
// life; thread-safe.
#pragma once

#include <gif_lib.h>
#include <png.h>
#include <zlib.h>

#include <string>

namespace plat::gdi {

struct PngLibrary {
  decltype(&::png_image_begin_read_from_memory) png_image_begin_read_from_memory;
  decltype(&::png_image_finish_read) png_image_finish_read;
  decltype(&::png_image_free) png_image_free;
  decltype(&::png_image_write_to_memory) png_image_write_to_memory;
};

struct GifLibrary {
  decltype(&::DGifOpen) DGifOpen;
  decltype(&::DGifCloseFile) DGifCloseFile;
  decltype(&::DGifGetRecordType) DGifGetRecordType;
  decltype(&::DGifGetExtension) DGifGetExtension;
  decltype(&::DGifGetExtensionNext) DGifGetExtensionNext;
  decltype(&::DGifGetImageDesc) DGifGetImageDesc;
  decltype(&::DGifExtensionToGCB) DGifExtensionToGCB;
  decltype(&::DGifGetLine) DGifGetLine;
  decltype(&::GifErrorString) GifErrorString;
  decltype(&::GifQuantizeBuffer) GifQuantizeBuffer;
  decltype(&::GifMakeMapObject) GifMakeMapObject;
  decltype(&::GifFreeMapObject) GifFreeMapObject;
  decltype(&::EGifOpen) EGifOpen;
  decltype(&::EGifSetGifVersion) EGifSetGifVersion;
  decltype(&::EGifPutScreenDesc) EGifPutScreenDesc;
  decltype(&::EGifGCBToExtension) EGifGCBToExtension;
  decltype(&::EGifPutExtension) EGifPutExtension;
  decltype(&::EGifPutExtensionLeader) EGifPutExtensionLeader;
  decltype(&::EGifPutExtensionBlock) EGifPutExtensionBlock;
  decltype(&::EGifPutExtensionTrailer) EGifPutExtensionTrailer;
  decltype(&::EGifPutImageDesc) EGifPutImageDesc;
  decltype(&::EGifPutLine) EGifPutLine;
  decltype(&::EGifCloseFile) EGifCloseFile;
};

struct ZlibLibrary {
  decltype(&::inflateInit_) inflateInit_;
  decltype(&::inflate) inflate;
  decltype(&::inflateEnd) inflateEnd;
  decltype(&::compressBound) compressBound;
  decltype(&::compress) compress;
  decltype(&::crc32) crc32;
};

// The loaded library, or null with why it could not be loaded in `error`.
const PngLibrary* LoadPngLibrary(std::string* error = nullptr);
const GifLibrary* LoadGifLibrary(std::string* error = nullptr);
const ZlibLibrary* LoadZlibLibrary(std::string* error = nullptr);

}  // namespace plat::gdi
