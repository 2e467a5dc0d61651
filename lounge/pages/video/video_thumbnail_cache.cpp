/*
 * Stores video thumbnails as PNG files under a root folder, with one subfolder per hash of the
 * video's folder. Each entry is named by the hash of the file name plus the file's modification
 * time in nanoseconds and its size. Read decodes the current entry, Store replaces the same file's
 * older entries with one written atomically, and Delete removes them all. A video whose time or
 * size changed maps to a new name, so its old picture is never read.
 */
#include "lounge/pages/video/video_thumbnail_cache.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "lounge/pages/video/video_lists.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/png_codec.h"
#include "platform/sys/atomic_file.h"

namespace fs = std::filesystem;

namespace {

// Returns the 64-bit hash as exactly 16 lowercase hex digits, zero-padded; the 17th byte holds
// snprintf's terminator.
std::string Hex64(std::string_view text) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
  return out;
}

// The entry names of a file: "<hash of its name>-" is the prefix every entry
// of that name shares; the full name adds the time and size it was made for.
struct EntryNames {
  std::string folder;
  std::string prefix;
  std::string current;  // empty when the file is not there
};

// current stays empty when stat fails or the path is not a regular file, which makes Read and
// Store do nothing. Example: a file modified at 2 s and 5 ns with 300 bytes gives
// "<prefix>2000000005-300.png".
EntryNames NamesOf(const std::string& root, const std::string& path) {
  EntryNames names;
  names.folder = root + "/" + Hex64(video_lists::GetFolderOfPath(path));
  names.prefix = Hex64(video_lists::GetFileNameOfPath(path)) + "-";
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    const long long ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    names.current = names.prefix + std::to_string(ns) + "-" + std::to_string(static_cast<long long>(st.st_size)) +
                    ".png";
  }
  return names;
}

// Every name starting with the prefix is another time and size of the same file name in that
// folder. All but keep are removed, and an empty keep removes every one. A missing folder ends the
// loop at once.
void RemoveEntries(const EntryNames& names, const std::string& keep) {
  std::error_code ec;
  for (fs::directory_iterator it(names.folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(names.prefix, 0) == 0 && name != keep) fs::remove(it->path(), ec);
  }
}

}  // namespace

CVideoThumbnailCache::CVideoThumbnailCache(std::string root) : m_root(root.empty() ? DefaultRoot() : std::move(root)) {}

std::string CVideoThumbnailCache::DefaultRoot() {
  std::string base;
  // XDG_CACHE_HOME counts only when it is an absolute path; otherwise HOME/.cache is used, and
  // /tmp when HOME is unset or empty.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.cache";
  } else {
    base = "/tmp";
  }
  return base + "/Marivel/VideoThumbnails";
}

plat::HBITMAP CVideoThumbnailCache::Read(const std::string& path) const {
  const EntryNames names = NamesOf(m_root, path);
  if (names.current.empty()) return nullptr;
  std::ifstream in(names.folder + "/" + names.current, std::ios::binary);
  if (!in) return nullptr;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::optional<plat::Surface> surface = plat::gdi::DecodePng(bytes);
  if (!surface || surface->width() <= 0 || surface->height() <= 0) return nullptr;
  return plat::CreateBitmapFromSurface(std::make_shared<plat::Surface>(std::move(*surface)), true);
}

bool CVideoThumbnailCache::IsUsable(plat::HBITMAP bitmap) {
  const plat::SurfacePtr surface = plat::GetBitmapSurface(bitmap);
  if (!surface) return true;
  // A bitmap with no surface passes; otherwise one side must exceed 96 pixels, so 96x54 is
  // rejected and 160x90 kept.
  return surface->width() > 96 || surface->height() > 96;
}

void CVideoThumbnailCache::Delete(const std::string& path) const { RemoveEntries(NamesOf(m_root, path), {}); }

void CVideoThumbnailCache::Store(const std::string& path, plat::HBITMAP bitmap) const {
  const EntryNames names = NamesOf(m_root, path);
  const plat::SurfacePtr surface = plat::GetBitmapSurface(bitmap);
  if (names.current.empty() || !surface) return;
  const std::vector<std::uint8_t> png = plat::gdi::EncodePng(*surface, false, nullptr, {}, plat::gdi::PngEffort::Fastest);
  if (png.empty()) return;
  std::error_code ec;
  fs::create_directories(names.folder, ec);
  if (ec) {
    ReportStoreFailure("cannot make \"" + names.folder + "\": " + plat::WriteFailureCause(ec.value()));
    return;
  }
  // Older entries of this file are removed only after the folder exists and before the write, so
  // only the new entry remains once the write succeeds.
  RemoveEntries(names, names.current);
  const plat::AtomicWriteResult saved = plat::WriteFileAtomically(
      names.folder + "/" + names.current, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  if (!saved) ReportStoreFailure(saved.what);
}

void CVideoThumbnailCache::ReportStoreFailure(const std::string& what) {
  // A full or read-only disk fails every thumbnail alike: said once.
  static std::atomic<bool> reported{false};
  // exchange returns the previous flag, so only the first failure in the process is printed, even
  // when threads race.
  if (reported.exchange(true)) return;
  std::fprintf(stderr, "video thumbnails: %s\n", what.c_str());
}
