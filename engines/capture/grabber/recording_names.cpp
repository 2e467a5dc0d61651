/*
 * Builds the file names recordings are saved under. RecordingBaseName formats a name from the
 * input kind and the current time, then passes it through SafePathComponent. UniqueRecordingName
 * and UniqueNamedRecording then search a folder for a free variant by probing the injected
 * `exists` callback on paths built by JoinPath. The two differ only in the first number they try.
 */
#include "engines/capture/grabber/recording_names.h"

#include <cstdio>

namespace grabber {

namespace {

// The limit is in bytes, not characters, so multibyte names keep fewer characters.
constexpr std::size_t kMaxComponentBytes = 200;

std::string Numbered(const std::string& name, int n) { return name + "(" + std::to_string(n) + ")"; }

// `name` when no file `name``extension` is in `folder`, else the first of
// "name(first)", "name(first + 1)", ... that is free.
std::string FirstFreeName(const std::string& folder, const std::string& name, const std::string& extension,
                          const FileExists& exists, int first) {
  if (!exists(JoinPath(folder, name + extension))) return name;
  // The loop has no upper bound and ends only when `exists` reports a free path. For example, with
  // "a.ts" and "a(1).ts" taken and first = 1, the result is "a(2)".
  for (int n = first;; ++n) {
    const std::string candidate = Numbered(name, n);
    if (!exists(JoinPath(folder, candidate + extension))) return candidate;
  }
}

}  // namespace

std::string SafePathComponent(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    out.push_back(c == '/' || c == '\\' || u < 0x20 || u == 0x7f ? '_' : c);
  }
  // Example: a three-byte character at bytes 199 to 201 puts a continuation byte at 200. The cut
  // backs up to 199, so the whole character is dropped.
  if (out.size() > kMaxComponentBytes) {
    std::size_t cut = kMaxComponentBytes;
    // Never split a UTF-8 sequence: back up over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  // Names that would mean "here" or "parent", or nothing at all, become "_".
  if (out.empty() || out == "." || out == "..") return "_";
  return out;
}

std::string RecordingBaseName(int inputKind, std::string_view channelName, std::string_view month,
                              const std::tm& now) {
  char text[512];
  const int day = now.tm_mday;
  // std::tm counts months from 0 and years from 1900, so these are corrected for display.
  const int mon = now.tm_mon + 1;
  const int year = now.tm_year + 1900;
  switch (inputKind) {
    case 0: {
      const std::string channel(channelName);
      const std::string abbreviation(month);
      // Kind 0 has no year. Channel "ABC", month text "Jan", day 5 at 09:07 gives "ABC_Jan050907".
      // Longer texts are cut at 511 bytes here before SafePathComponent trims them to 200.
      std::snprintf(text, sizeof text, "%s_%s%02d%02d%02d", channel.c_str(), abbreviation.c_str(), day, now.tm_hour,
                    now.tm_min);
      break;
    }
    case 1:
      std::snprintf(text, sizeof text, "COMP_%02d%02d%4d_%02d%02d", day, mon, year, now.tm_hour, now.tm_min);
      break;
    case 2:
      std::snprintf(text, sizeof text, "SVID_%02d%02d%4d_%02d%02d", day, mon, year, now.tm_hour, now.tm_min);
      break;
    case 3:
      std::snprintf(text, sizeof text, "WCAM_%02d%02d%4d_%02d%02d", day, mon, year, now.tm_hour, now.tm_min);
      break;
    default:
      std::snprintf(text, sizeof text, "%02d%02d%4d_%02d%02d", day, mon, year, now.tm_hour, now.tm_min);
      break;
  }
  return SafePathComponent(text);
}

std::string UniqueRecordingName(const std::string& folder, const std::string& name, const std::string& extension,
                                const FileExists& exists) {
  // Numbering starts at "(1)" here and at "(0)" in UniqueNamedRecording.
  return FirstFreeName(folder, name, extension, exists, 1);
}

std::string UniqueNamedRecording(const std::string& folder, const std::string& name, const std::string& extension,
                                 const FileExists& exists) {
  return FirstFreeName(folder, name, extension, exists, 0);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  // Backslashes become '/' and trailing slashes are dropped, except for a lone "/". For example,
  // "C:\rec\" joined with "x" gives "C:/rec/x", "/" gives "/x", and an empty folder gives "x".
  std::string out(folder);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  if (out.empty()) return std::string(name);
  if (out != "/") out += '/';
  out += name;
  return out;
}

}  // namespace grabber
