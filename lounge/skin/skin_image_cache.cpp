#include "lounge/skin/skin_image_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "lounge/skin/skin_file_stamp.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/skin_report.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/bmp_stretch.h"
#include "platform/gdi/image_loader.h"
#include "platform/gdi/objects.h"

namespace {

struct CachedImage {
  std::string file;  // the path as found on disk
  SkinFileStamp stamp;
  plat::SurfacePtr pixels;
  std::size_t bytes = 0;
  std::uint64_t used = 0;
};

class ImageCache {
 public:
  plat::SurfacePtr Get(const std::string& name) { return Find(name, -1, 1).pixels; }

  // The image, or when it is too large to keep, its frame `frame` of
  // `frames` side by side (kept as long as it is small enough).
  SkinImagePart Find(const std::string& name, int frame, int frames) {
    if (name.empty()) return {};
    // Pages name shared images through their own folders ("../../Img/..."):
    // one entry per file, whatever the way to it.
    const std::string path = std::filesystem::path(name).lexically_normal().string();
    std::lock_guard<std::mutex> guard(lock_);
    ++clock_;
    if (plat::SurfacePtr whole = Lookup(path)) return {whole, true};
    const std::string key = frame < 0 ? std::string() : path + "#" + std::to_string(frame) + "/" + std::to_string(frames);
    if (!key.empty())
      if (plat::SurfacePtr part = Lookup(key)) return {part, false};
    return Decode(path, key, frame, frames);
  }

  bool Holds(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock_);
    return images_.count(path) != 0;
  }

  std::size_t Bytes() {
    std::lock_guard<std::mutex> guard(lock_);
    return bytes_;
  }

  void Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    images_.clear();
    bytes_ = 0;
  }

 private:
  using Map = std::unordered_map<std::string, CachedImage>;

  void Forget(Map::iterator it) {
    bytes_ -= it->second.bytes;
    images_.erase(it);
  }

  // The entry under `key`, when its file has not changed since.
  plat::SurfacePtr Lookup(const std::string& key) {
    auto it = images_.find(key);
    if (it == images_.end()) return nullptr;
    CachedImage& cached = it->second;
    const std::optional<SkinFileStamp> now = StampSkinFile(cached.file);
    if (now && *now == cached.stamp) {
      cached.used = clock_;
      return cached.pixels;
    }
    Forget(it);
    return nullptr;
  }

  SkinImagePart Decode(const std::string& path, const std::string& frameKey, int frame, int frames) {
    const std::string file = ResolveSkinPath(path);
    // A missing file is not handed to the decoder at all.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
      ReportSkinProblem("image", file, ec ? ec.message() : "not a regular file");
      return {};
    }
    const std::optional<SkinFileStamp> stamp = StampSkinFile(file);
    const plat::HBITMAP bitmap = plat::LoadImageBitmap(file, 0, 0, plat::LR_LOADFROMFILE | plat::LR_CREATEDIBSECTION);
    plat::SurfacePtr pixels = bitmap ? plat::GetBitmapSurface(bitmap) : nullptr;
    if (bitmap) plat::DeleteObject(bitmap);
    if (!pixels) {
      ReportSkinProblem("image", file, "cannot be read as a picture");
      return {};
    }
    SkinImagePart part{pixels, true};
    std::string key = path;
    if (BytesOf(*pixels) > kSkinImageCacheLargestBytes && !frameKey.empty()) {
      // A strip of state frames too large to keep (a grid cell's, a menu
      // entry's): the frame drawn is kept instead, so a page of twelve cells
      // does not decode the strip twelve times.
      part = {CutFrame(*pixels, frame, frames), false};
      key = frameKey;
      if (!part.pixels) return part;
    }
    const std::size_t bytes = BytesOf(*part.pixels);
    if (!stamp || bytes > kSkinImageCacheLargestBytes) return part;
    // A file changed while it was read, or so recently that a change within
    // the same clock tick would not show, is decoded again next time.
    if (const std::optional<SkinFileStamp> after = StampSkinFile(file); !after || !(*after == *stamp)) return part;
    if (!SkinFileSettled(*stamp)) return part;
    while (bytes_ + bytes > kSkinImageCacheBytes && !images_.empty()) {
      auto oldest = images_.begin();
      for (auto it = images_.begin(); it != images_.end(); ++it)
        if (it->second.used < oldest->second.used) oldest = it;
      Forget(oldest);
    }
    images_[key] = CachedImage{file, *stamp, part.pixels, bytes, clock_};
    bytes_ += bytes;
    return part;
  }

  static std::size_t BytesOf(const plat::Surface& pixels) {
    return static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(pixels.height()) * 4;
  }

  // The columns of frame `frame` of `frames`, cut as SkinFrameColumns says.
  static plat::SurfacePtr CutFrame(const plat::Surface& whole, int frame, int frames) {
    const auto [x, width] = SkinFrameColumns(whole.width(), frame, frames);
    if (width <= 0) return nullptr;
    auto part = std::make_shared<plat::Surface>(width, whole.height());
    for (int y = 0; y < whole.height(); ++y)
      std::copy_n(whole.row(y) + x, width, part->row(y));
    return part;
  }

  std::mutex lock_;
  Map images_;
  std::size_t bytes_ = 0;
  std::uint64_t clock_ = 0;
};

// Never destroyed: pages may still draw while the program's statics go.
ImageCache& Cache() {
  static ImageCache* cache = new ImageCache;
  return *cache;
}

}  // namespace

plat::SurfacePtr SharedSkinImage(const std::string& path) { return Cache().Get(path); }

std::pair<int, int> SkinFrameColumns(int width, int frame, int frames) {
  if (frames <= 0) return {0, 0};
  frame = std::clamp(frame, 0, frames - 1);
  return {frame * width / frames, width / frames};
}

SkinImagePart SharedSkinImageFrame(const std::string& path, int frame, int frames) {
  return Cache().Find(path, std::clamp(frame, 0, std::max(frames, 1) - 1), frames);
}

bool DrawLargeSkinBitmap(const std::string& path, plat::HDC dc, const plat::RECT& rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (path.empty() || width <= 0 || height <= 0) return false;
  const std::string normal = std::filesystem::path(path).lexically_normal().string();
  if (Cache().Holds(normal)) return false;
  // Read a few rows at a time as they are drawn: a mapping of the file
  // would cost a page fault for every few pages of it at every draw.
  struct File {
    int fd;
    ~File() {
      if (fd >= 0) ::close(fd);
    }
  } const file{::open(ResolveSkinPath(normal).c_str(), O_RDONLY | O_CLOEXEC)};
  const std::optional<plat::gdi::BmpRowReader> rows = plat::gdi::BmpRowReader::OpenFile(file.fd);
  if (!rows) return false;
  const std::size_t bytes = static_cast<std::size_t>(rows->width()) * static_cast<std::size_t>(rows->height()) * 4;
  if (bytes <= kSkinImageCacheLargestBytes) return false;
  return plat::gdi::StretchBmpRows(dc, rect.left, rect.top, width, height, *rows);
}

std::size_t SkinImageCacheBytes() { return Cache().Bytes(); }

void ClearSkinImageCache() { Cache().Clear(); }
