// The sheet of a CD disc image: a cue sheet (.cue) or a cdrdao table of
// contents (.toc), read by a strict parser of our own. libcdio's image
// readers end the process or divide by zero on some sheets, and read many
// others otherwise than they are meant (a data file not named after the
// sheet, a byte-order mark, loose digit counts, long lines, several data
// files), so libcdio is never handed a user's sheet: it reads a cue sheet
// this parser writes for an image it accepted, and only images whose audio
// libcdio reads from where the sheet puts it are accepted.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wmhost {

enum class CdSheetKind { Cue, Toc };

struct CdImageTrack {
  int number = 0;
  bool audio = true;
  std::string mode;          // as the sheet writes it: "AUDIO", "MODE1/2048", "MODE2_RAW"
  std::string cueMode;       // the same in a cue sheet's words: "AUDIO", "MODE1/2048", "MODE2/2352"
  unsigned sectorSize = 0;   // bytes per sector in the data file
  std::string file;          // the data file, relative names resolved against the sheet's folder
  std::uint64_t offset = 0;  // of the track's first byte in `file`
  unsigned startSector = 0;  // from the first track's start
  unsigned sectors = 0;
  std::string title;
  std::string performer;
};

struct CdImageSheet {
  CdSheetKind kind = CdSheetKind::Cue;
  std::string title;
  std::string performer;
  std::vector<CdImageTrack> tracks;  // all in one data file
};

// The size of a readable regular file, or nothing.
using CdFileSize = std::function<std::optional<std::uint64_t>(const std::string& path)>;

// Parses a sheet's text; data file names are resolved against `folder` and
// measured with `sizeOf`. Empty, with the reason, when the sheet holds
// anything outside the supported set, its tracks do not fit their file, or
// its audio does not lie where libcdio reads it: all tracks in one file, an
// audio track starting at its start sector times 2352 bytes, and a last
// audio track running to the file's end.
std::optional<CdImageSheet> ParseCdImageSheet(std::string_view text, CdSheetKind kind, const std::string& folder,
                                              const CdFileSize& sizeOf, std::string* error = nullptr);

// The sheet kind a path names by its extension (".cue", ".toc", any case).
std::optional<CdSheetKind> CdSheetKindOf(const std::string& path);

// Reads and parses a sheet file (a regular file of at most 1 MiB).
std::optional<CdImageSheet> ReadCdImageSheet(const std::string& path, std::string* error = nullptr);

// The sheet as libcdio is given it: a cue sheet of the tracks' modes and
// start sectors over the data file `dataFileName`. libcdio reads the data
// from the file named as the sheet with ".bin" for ".cue", whatever the
// sheet says, so the caller puts the sheet beside such a name.
std::string FormatReaderSheet(const CdImageSheet& sheet, const std::string& dataFileName);

}  // namespace wmhost
