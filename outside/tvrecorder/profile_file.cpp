/*
 * Parses profile text line by line into ProfileEntry records. A "[Record]" or "[Replay]" header
 * starts an entry from DefaultProfileEntry, and each later Key=Value line sets the entry's name or
 * one field of its encoder block. Any malformed line fails the whole parse.
 */
#include "outside/tvrecorder/profile_file.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace tvrec {

namespace {

// Strips spaces, tabs and carriage returns from both ends, so CRLF lines parse like LF ones.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool ParseInt(std::string_view text, std::int32_t& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Only a string that is wholly a number passes: "12x" and "" both fail, because from_chars must
  // use every character.
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloat(std::string_view text, float& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

template <std::size_t N>
bool CopyField(char (&field)[N], std::string_view text) {
  // Keeps one byte for the terminator: a field of N bytes takes at most N-1 characters, and the
  // rest is zeroed.
  if (text.size() >= N) return false;
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size());
  return true;
}

bool SetKey(ProfileEntry& e, std::string_view key, std::string_view value) {
  EncoderBlock& b = e.block;
  // The name must not be empty, but Gop is copied as text and may be.
  if (key == "Name") return !value.empty() && CopyField(e.name, value);
  if (key == "Gop") return CopyField(b.gop, value);
  if (key == "FrameRate") return ParseFloat(value, b.frameRate) && b.frameRate > 0;
  std::int32_t* field = nullptr;
  if (key == "Format") field = &b.format;
  else if (key == "VideoBitRate") field = &b.videoBitRate;
  else if (key == "Width") field = &b.width;
  else if (key == "Height") field = &b.height;
  else if (key == "AudioBitRate") field = &b.audioBitRate;
  // An unknown key leaves field null and fails the parse; numeric keys must not be negative.
  if (!field) return false;
  return ParseInt(value, *field) && *field >= 0;
}

}  // namespace

std::optional<std::vector<ProfileEntry>> ParseProfileFile(std::string_view text) {
  std::vector<ProfileEntry> entries;
  bool open = false;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view line = Trim(text.substr(0, eol));
    // A last line with no newline takes up the rest of the text.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      // A new header closes the previous entry, which must have been given a Name.
      if (open && entries.back().name[0] == '\0') return std::nullopt;
      if (line != "[Record]" && line != "[Replay]") return std::nullopt;
      // Drops the brackets: "[Record]" gives "Record".
      const std::string kind(line.substr(1, line.size() - 2));
      entries.push_back(DefaultProfileEntry(kind.c_str(), "", false));
      open = true;
      continue;
    }
    const std::size_t eq = line.find('=');
    // A key line before any header, or one without '=', is malformed.
    if (!open || eq == std::string_view::npos) return std::nullopt;
    if (!SetKey(entries.back(), Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)))) return std::nullopt;
  }
  // A text of only comments and blank lines gives an empty vector, not nullopt.
  if (open && entries.back().name[0] == '\0') return std::nullopt;
  return entries;
}

}  // namespace tvrec
