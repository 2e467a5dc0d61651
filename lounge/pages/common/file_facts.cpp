/*
 * Reads a directory entry's kind and its write and birth times with statx, and can read many names
 * of one open folder at once on up to four threads. ReadFileFactsOfNames sizes its result before
 * any thread starts and gives each thread its own index range. No two threads write the same slot,
 * and the vector never grows while they run.
 */
#include "lounge/pages/common/file_facts.h"

#include <sys/stat.h>

#include <algorithm>
#include <thread>

#include "platform/sys/processors.h"

namespace file_list {
namespace {

// Converts statx's seconds and nanoseconds with plat::FileTimeFromUnix.
plat::FILETIME ToFileTime(const struct statx_timestamp& t) { return plat::FileTimeFromUnix(t.tv_sec, t.tv_nsec); }

}  // namespace

FileFacts ReadFileFacts(int folderFd, const char* name, bool follow) {
  FileFacts facts;
  struct statx sx {};
  const int flags = AT_STATX_SYNC_AS_STAT | (follow ? 0 : AT_SYMLINK_NOFOLLOW);
  // When statx fails (for example on a name removed since it was listed), the default facts come
  // back, with kind Missing.
  if (statx(folderFd, name, flags, STATX_TYPE | STATX_MTIME | STATX_BTIME, &sx) != 0) return facts;
  const mode_t type = sx.stx_mode & S_IFMT;
  facts.kind = type == S_IFDIR   ? FileKind::Folder
               : type == S_IFREG ? FileKind::File
               : type == S_IFLNK ? FileKind::Link
                                 : FileKind::Other;
  facts.lastWriteTime = ToFileTime(sx.stx_mtime);
  // The birth time is used only when statx sets STATX_BTIME in stx_mask; otherwise creationTime
  // repeats the write time.
  facts.creationTime = (sx.stx_mask & STATX_BTIME) ? ToFileTime(sx.stx_btime) : facts.lastWriteTime;
  return facts;
}

std::vector<FileFacts> ReadFileFactsOfNames(int folderFd, const std::vector<std::string>& names) {
  // Below a few thousand names a thread costs more than it saves.
  constexpr std::size_t kNamesPerThread = 2048;
  constexpr int kMostThreads = 4;
  std::vector<FileFacts> facts(names.size());
  const auto readRange = [&](std::size_t begin, std::size_t end) {
    // Every call here passes follow=false, so a link reports itself and not its target.
    for (std::size_t i = begin; i < end; ++i) facts[i] = ReadFileFacts(folderFd, names[i].c_str(), false);
  };
  const int wanted = static_cast<int>(names.size() / kNamesPerThread);
  // With 10000 names: wanted is 4 and at most 4 threads run, so share is 2500. The helpers read
  // 2500..5000, 5000..7500 and 7500..10000, and this thread reads 0..2500. Under 4096 names, or
  // for an empty list, wanted is 0 or 1 and the clamp leaves one thread.
  const int threads = std::clamp(std::min(wanted, plat::UsableProcessorCount()), 1, kMostThreads);
  const std::size_t share = (names.size() + threads - 1) / threads;
  {
    std::vector<std::jthread> helpers;
    for (int t = 1; t < threads; ++t) {
      const std::size_t begin = std::min(names.size(), share * t);
      helpers.emplace_back(readRange, begin, std::min(names.size(), begin + share));
    }
    // The calling thread reads the first share itself instead of waiting.
    readRange(0, std::min(names.size(), share));
  }  // the helpers are joined here
  return facts;
}

}  // namespace file_list
