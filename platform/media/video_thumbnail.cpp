/*
 * Gives the program video thumbnails without linking FFmpeg into it. The extraction function is
 * looked up in a separately loaded module on first use, and both entry points forward to it; the
 * bitmap one also converts the resulting surface.
 */
#include "platform/media/video_thumbnail.h"

#include <memory>

#include "platform/gdi/bitmap.h"
#include "platform/media/video_thumbnail_module.h"
#include "platform/sys/program_module.h"

namespace plat::media {
namespace {

using ThumbnailLibrary = ProgramFunctions<ExtractVideoThumbnailFn>;

// Loaded with the first thumbnail, once per process; thread-safe.
const ThumbnailLibrary& Library() {
  // This is a function-local static, so the load is tried once; a failed load stays failed for the
  // life of the process, and its message is kept in library.error.
  static const ThumbnailLibrary library = LoadProgramFunctionSet<ExtractVideoThumbnailFn>(
      kVideoThumbnailModule, {kVideoThumbnailEntry}, "video thumbnails are unavailable", MissingModule::kQuiet);
  return library;
}

}  // namespace

std::optional<Surface> ExtractVideoThumbnail(const std::string& path, const std::atomic<bool>* stop,
                                             std::string* reason, const VideoThumbnailLimits& limits) {
  const ThumbnailLibrary& library = Library();
  const ExtractVideoThumbnailFn extract = std::get<0>(library.functions);
  if (!extract) {
    if (reason) *reason = library.error;
    return std::nullopt;
  }
  Surface picture;
  // On failure the module fills in its own reason; the loader's message is used only when the
  // entry is missing.
  if (!extract(path, stop, reason, limits, &picture)) return std::nullopt;
  return picture;
}

HBITMAP ExtractVideoThumbnailBitmap(const std::string& path, const std::atomic<bool>* stop, std::string* reason,
                                    const VideoThumbnailLimits& limits) {
  std::optional<Surface> surface = ExtractVideoThumbnail(path, stop, reason, limits);
  if (!surface) return nullptr;
  return CreateBitmapFromSurface(std::make_shared<Surface>(std::move(*surface)), true);
}

}  // namespace plat::media
