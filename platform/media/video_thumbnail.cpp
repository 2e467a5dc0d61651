#include "platform/media/video_thumbnail.h"

#include <memory>

#include "platform/gdi/bitmap.h"
#include "platform/media/video_thumbnail_module.h"
#include "platform/sys/program_module.h"

namespace plat::media {
namespace {

struct ThumbnailLibrary {
  ExtractVideoThumbnailFn extract = nullptr;
  std::string error;  // why there are no thumbnails; empty when there are
};

ThumbnailLibrary LoadThumbnailLibrary() {
  ThumbnailLibrary library;
  if (!LoadProgramFunctions(kVideoThumbnailModule, &library.error, ModuleEntry{library.extract, kVideoThumbnailEntry}))
    library.error = "video thumbnails are unavailable: " + library.error;
  return library;
}

// Loaded with the first thumbnail, once per process; thread-safe.
const ThumbnailLibrary& Library() {
  static const ThumbnailLibrary library = LoadThumbnailLibrary();
  return library;
}

}  // namespace

std::optional<Surface> ExtractVideoThumbnail(const std::string& path, const std::atomic<bool>* stop,
                                             std::string* reason, const VideoThumbnailLimits& limits) {
  const ThumbnailLibrary& library = Library();
  if (!library.extract) {
    if (reason) *reason = library.error;
    return std::nullopt;
  }
  Surface picture;
  if (!library.extract(path, stop, reason, limits, &picture)) return std::nullopt;
  return picture;
}

HBITMAP ExtractVideoThumbnailBitmap(const std::string& path, const std::atomic<bool>* stop, std::string* reason,
                                    const VideoThumbnailLimits& limits) {
  std::optional<Surface> surface = ExtractVideoThumbnail(path, stop, reason, limits);
  if (!surface) return nullptr;
  return CreateBitmapFromSurface(std::make_shared<Surface>(std::move(*surface)), true);
}

}  // namespace plat::media
