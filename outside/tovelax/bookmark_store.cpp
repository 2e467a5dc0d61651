/*
 * Keeps DVD bookmarks, at most one per disc, in a text file: a header naming the format and its
 * version, one line per bookmark with a 32-digit hex disc id and eight decimal numbers, then "end"
 * with the entry count. Every operation reads the whole file through Load and Parse; Put and
 * Remove write the whole list back through Format and an atomic write. A file that does not parse
 * is refused as a whole, and Put keeps it aside before starting a new list. ToBookmark and
 * ToRecord convert between a bookmark and a resume record.
 */
#include "outside/tovelax/bookmark_store.h"


#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/sys/atomic_file.h"
#include "platform/sys/kept_aside.h"

namespace tovelax {
namespace {

constexpr const char* kHeader = "tovelax-bookmarks";
// Load stops reading and refuses the file once more than 1 MiB has been read.
constexpr std::size_t kMaxFileSize = 1 << 20;

// Each byte becomes two lowercase hex digits, high nibble first: 0x3a gives "3a".
std::string HexId(const DiscId& id) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t byte : id) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

// Needs exactly 32 hex digits, two per byte; each pair must be consumed in full, so a sign or any
// non-hex character makes the whole id fail.
bool ParseHexId(const std::string& text, DiscId* id) {
  if (text.size() != 32) return false;
  for (std::size_t i = 0; i < 16; ++i) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, value, 16);
    if (ec != std::errc() || end != text.data() + 2 * i + 2) return false;
    (*id)[i] = static_cast<std::uint8_t>(value);
  }
  return true;
}

// Rejects empty text, a sign, trailing characters and values beyond the uint32 range, which
// from_chars reports as an error.
bool ParseNumber(const std::string& text, std::uint32_t* value) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Splits on any run of whitespace, so extra spaces or tabs between fields do not matter.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}


}  // namespace

std::optional<std::vector<Bookmark>> BookmarkStore::Parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  const auto header = SplitWords(line);
  // The version must match kVersion exactly as decimal text; a file of any other version is
  // refused.
  if (header.size() != 2 || header[0] != kHeader || header[1] != std::to_string(kVersion))
    return std::nullopt;
  std::vector<Bookmark> entries;
  bool ended = false;
  while (std::getline(in, line)) {
    const auto words = SplitWords(line);
    // After the end line only blank lines may follow; anything else refuses the file.
    if (ended) {
      if (!words.empty()) return std::nullopt;  // nothing may follow the end line
      continue;
    }
    if (words.size() == 2 && words[0] == "end") {
      std::uint32_t count = 0;
      // The count on the end line must equal the entries read, which catches lines lost from the
      // middle of the file.
      if (!ParseNumber(words[1], &count) || count != entries.size()) return std::nullopt;
      ended = true;
      continue;
    }
    // Each entry line has exactly nine words; a file with more than kMaxEntries entries is
    // refused.
    if (words.size() != 9 || entries.size() >= kMaxEntries) return std::nullopt;
    Bookmark mark;
    std::uint32_t* fields[] = {&mark.title, &mark.chapter, &mark.time, &mark.sector,
                               &mark.audioStream, &mark.subtitleStream, &mark.subtitleOn, &mark.angle};
    if (!ParseHexId(words[0], &mark.disc)) return std::nullopt;
    for (std::size_t i = 0; i < 8; ++i)
      if (!ParseNumber(words[i + 1], fields[i])) return std::nullopt;
    // Range checks: title 1 to 99, chapter up to 999, audio stream up to 7, subtitle stream up to
    // 31, subtitleOn 0 or 1, angle 1 to 9. A title of 0 refuses the file. Time and sector are
    // taken as they are.
    if (mark.title < 1 || mark.title > 99 || mark.chapter > 999 || mark.audioStream > 7 ||
        mark.subtitleStream > 31 || mark.subtitleOn > 1 || mark.angle < 1 || mark.angle > 9)
      return std::nullopt;
    entries.push_back(mark);
  }
  // Without the end line a cut-off file would read as a shorter list; it is refused instead.
  if (!ended) return std::nullopt;  // a cut-off file is refused
  return entries;
}

// Writes what Parse reads back; since Parse refuses more than kMaxEntries entries, Put trims the
// list before it gets here.
std::string BookmarkStore::Format(const std::vector<Bookmark>& entries) {
  std::string text = std::string(kHeader) + " " + std::to_string(kVersion) + "\n";
  for (const Bookmark& m : entries) {
    text += HexId(m.disc);
    for (std::uint32_t v : {m.title, m.chapter, m.time, m.sector, m.audioStream, m.subtitleStream,
                            m.subtitleOn, m.angle})
      text += " " + std::to_string(v);
    text += "\n";
  }
  text += "end " + std::to_string(entries.size()) + "\n";
  return text;
}

// Clears `entries` first, so any result but kOk leaves an empty list. kMissing means the file
// could not be opened, for any reason.
BookmarkStore::LoadResult BookmarkStore::Load(std::vector<Bookmark>* entries) const {
  entries->clear();
  std::ifstream in(path_, std::ios::binary);
  if (!in) return LoadResult::kMissing;
  std::string text;
  char chunk[4096];
  // Reads in 4 KiB chunks; the last, partial chunk fails the read but still has a non-zero gcount,
  // so its bytes are kept. The size is checked after each chunk, so a huge file stops early.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileSize) return LoadResult::kRefused;
  }
  auto parsed = Parse(text);
  if (!parsed) return LoadResult::kRefused;
  *entries = std::move(*parsed);
  return LoadResult::kOk;
}

// A missing or refused file gives nullopt, the same as a disc without a bookmark.
std::optional<Bookmark> BookmarkStore::Find(const DiscId& disc) const {
  std::vector<Bookmark> entries;
  if (Load(&entries) != LoadResult::kOk) return std::nullopt;
  for (const Bookmark& m : entries)
    if (m.disc == disc) return m;
  return std::nullopt;
}

// A missing file starts an empty list. A refused file is kept aside first; if that fails, Put
// fails so the unreadable file is not overwritten.
bool BookmarkStore::Put(const Bookmark& mark) {
  std::vector<Bookmark> entries;
  if (Load(&entries) == LoadResult::kRefused) {
    if (!plat::KeepAside(path_)) return false;
    entries.clear();
  }
  // The disc's old entry is removed and the new one goes to the front, so the list runs from the
  // most recent; trimming to kMaxEntries drops the oldest from the end.
  std::erase_if(entries, [&](const Bookmark& m) { return m.disc == mark.disc; });
  entries.insert(entries.begin(), mark);
  if (entries.size() > kMaxEntries) entries.resize(kMaxEntries);
  return Save(entries);
}

// Works only on a file that loads; when no entry matches, nothing is written and the result is
// true.
bool BookmarkStore::Remove(const DiscId& disc) {
  std::vector<Bookmark> entries;
  if (Load(&entries) != LoadResult::kOk) return false;
  const auto removed = std::erase_if(entries, [&](const Bookmark& m) { return m.disc == disc; });
  return removed == 0 || Save(entries);
}

// With no path there is nowhere to write. The file is replaced whole with mode 0644, or not at
// all.
bool BookmarkStore::Save(const std::vector<Bookmark>& entries) const {
  if (path_.empty()) return false;
  return static_cast<bool>(plat::WriteFileAtomically(path_, Format(entries), 0644));
}

namespace {

// The place on the disc and the streams chosen there, which a bookmark and
// a resume record both hold under the same names.
template <typename From, typename To>
void CopyPosition(const From& from, To& to) {
  to.title = from.title;
  to.chapter = from.chapter;
  to.time = from.time;
  to.sector = from.sector;
  to.audioStream = from.audioStream;
  to.subtitleStream = from.subtitleStream;
  to.subtitleOn = from.subtitleOn;
  to.angle = from.angle;
}

}  // namespace

// The disc id is copied as 16 raw bytes; CopyPosition carries the eight position and stream fields
// by name.
Bookmark ToBookmark(const ResumeRecord& r) {
  Bookmark m;
  std::memcpy(m.disc.data(), r.discId, 16);
  CopyPosition(r, m);
  return m;
}

ResumeRecord ToRecord(const Bookmark& m) {
  ResumeRecord r;
  // A record made from a bookmark is always marked valid.
  r.valid = 1;
  std::memcpy(r.discId, m.disc.data(), 16);
  CopyPosition(m, r);
  return r;
}

}  // namespace tovelax
