/*
 * Turns the text of a cue sheet or a cdrdao table of contents into a CdImageSheet, or into a
 * reason for refusing it. The text is first split into lines of tokens. Then parseCue or parseToc
 * walks those lines one statement at a time, building track drafts that are copied into the sheet
 * only when the whole text passes. checkReaderLayout then refuses any layout whose audio libcdio
 * would read from another place. ReadCdImageSheet loads a sheet file and measures data files with
 * stat, and FormatReaderSheet writes the small cue sheet that libcdio is given for an accepted
 * image.
 */
#include "engines/playback/wmhost/library/cd_image_sheet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>

namespace wmhost {
namespace {

namespace fs = std::filesystem;

// The cap of 1 MiB on sheet text is checked by both ParseCdImageSheet and ReadCdImageSheet before
// any tokenizing.
constexpr std::size_t kMaxSheetBytes = 1 << 20;
// This is the highest track number a cue sheet may use and the most TRACK statements a TOC may
// hold.
constexpr int kMaxTracks = 99;
constexpr unsigned kFramesPerSecond = 75;
// This is one hundred minutes of sectors: 100 * 60 * 75 = 450000. No track's end sector may pass
// it.
constexpr unsigned kMaxSectors = 100u * 60 * kFramesPerSecond;
// This is the fixed bytes-per-sector figure that checkReaderLayout uses to predict where libcdio
// looks for audio.
constexpr unsigned kAudioSectorBytes = 2352;

// The quoted flag keeps a string apart from a bare word with the same text. A keyword must be
// unquoted, and `""` yields an empty quoted token.
struct Token {
  std::string text;
  bool quoted = false;
};
using Line = std::vector<Token>;

// `name` is matched against the sheet's own spelling, and `cueName` is what FormatReaderSheet
// writes. `sectorSize` is the bytes each sector takes in the data file, which the parsers use to
// turn sector counts into byte offsets.
struct ModeInfo {
  std::string_view name;
  std::string_view cueName;
  bool audio;
  unsigned sectorSize;
};

// The modes libcdio's readers handle; the others (cdrdao's "MODE2",
// "MODE2_FORM1", "MODE2_FORM2", the cue sheet's "CDG", "CDI/...") crash or
// end them.
constexpr std::array<ModeInfo, 5> kCueModes{{{"AUDIO", "AUDIO", true, 2352},
                                             {"MODE1/2048", "MODE1/2048", false, 2048},
                                             {"MODE1/2352", "MODE1/2352", false, 2352},
                                             {"MODE2/2336", "MODE2/2336", false, 2336},
                                             {"MODE2/2352", "MODE2/2352", false, 2352}}};
// This table uses cdrdao spellings for the same five modes and maps each to its cue name. For
// example, MODE1_RAW becomes MODE1/2352 with 2352 bytes a sector.
constexpr std::array<ModeInfo, 5> kTocModes{{{"AUDIO", "AUDIO", true, 2352},
                                             {"MODE1", "MODE1/2048", false, 2048},
                                             {"MODE1_RAW", "MODE1/2352", false, 2352},
                                             {"MODE2_FORM_MIX", "MODE2/2336", false, 2336},
                                             {"MODE2_RAW", "MODE2/2352", false, 2352}}};

// This is an exact, case-sensitive linear search. The returned pointer points into the constexpr
// table, so it stays valid after the call.
template <std::size_t N>
const ModeInfo* findMode(const std::array<ModeInfo, N>& modes, std::string_view name) {
  for (const ModeInfo& mode : modes) {
    if (mode.name == name) return &mode;
  }
  return nullptr;
}

bool fail(std::string* error, int line, const std::string& why) {
  if (error) *error = (line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + why;
  return false;
}

// Splits the text into lines of tokens. Control characters, unterminated
// quotes and (in a TOC, whose reader takes no escapes) backslashes inside
// quotes are refused; "//" comments of a TOC are dropped.
bool tokenize(std::string_view text, CdSheetKind kind, std::vector<Line>* lines, std::string* error) {
  Line current;
  int lineNumber = 1;
  std::size_t at = 0;
  // Every line break pushes a line, even an empty one. This keeps each entry's index plus one
  // equal to its source line, and the parsers build their messages from that.
  auto endLine = [&] {
    lines->push_back(std::move(current));
    current.clear();
    ++lineNumber;
  };
  // Blanks and tabs only separate tokens. In a TOC, "//" at the start of a token skips to the
  // line's end but leaves the break itself to close the line.
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\n') {
      endLine();
      ++at;
    } else if (c == '\r') {
      endLine();
      // CRLF counts as one line break, and a lone CR also ends a line.
      at += (at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1;
    } else if (c == ' ' || c == '\t') {
      ++at;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      return fail(error, lineNumber, "control character");
    } else if (kind == CdSheetKind::Toc && c == '/' && at + 1 < text.size() && text[at + 1] == '/') {
      while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
    } else if (c == '"') {
      // Strings have no escapes, so the next quote ends the string. If a line break comes before
      // it, the string counts as unterminated even when a later line holds a quote.
      const std::size_t close = text.find('"', at + 1);
      const std::size_t eol = text.find_first_of("\r\n", at + 1);
      if (close == std::string_view::npos || (eol != std::string_view::npos && eol < close))
        return fail(error, lineNumber, "unterminated string");
      // The token keeps the text between the quotes, without the quotes themselves.
      Token token{std::string(text.substr(at + 1, close - at - 1)), true};
      for (char inner : token.text) {
        if (static_cast<unsigned char>(inner) < 0x20 || inner == 0x7f || (kind == CdSheetKind::Toc && inner == '\\'))
          return fail(error, lineNumber, "unsupported character in a string");
      }
      current.push_back(std::move(token));
      // The next token may follow the closing quote with no blank, so `"a"b` gives two tokens.
      at = close + 1;
    } else {
      // A bare word ends at a blank, a line break, a quote or a control byte. `FILE"x"` therefore
      // splits into FILE and a quoted x, while `a//b` stays one word even in a TOC.
      const std::size_t start = at;
      while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\n' && text[at] != '\r' &&
             text[at] != '"' && static_cast<unsigned char>(text[at]) >= 0x20 && text[at] != 0x7f)
        ++at;
      current.push_back(Token{std::string(text.substr(start, at - start)), false});
    }
  }
  // A last line without a trailing break is kept only when it holds tokens.
  if (!current.empty()) lines->push_back(std::move(current));
  return true;
}

// The length limit of nine digits comes before from_chars. Signs and blanks are refused, and
// leading zeros are accepted, so "07" gives 7. A value above `max` gives nothing.
std::optional<unsigned> parseNumber(std::string_view text, unsigned max) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value > max) return std::nullopt;
  return value;
}

// "mm:ss:ff" as frames.
std::optional<unsigned> parseMsf(std::string_view text) {
  const std::size_t first = text.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = text.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto minutes = parseNumber(text.substr(0, first), 99);
  const auto seconds = parseNumber(text.substr(first + 1, second - first - 1), 59);
  const auto frames = parseNumber(text.substr(second + 1), kFramesPerSecond - 1);
  if (!minutes || !seconds || !frames) return std::nullopt;
  return (*minutes * 60 + *seconds) * kFramesPerSecond + *frames;
}

// A catalog must be exactly 13 decimal digits. Whether the token is quoted is checked by the
// callers.
bool isCatalog(const Token& token) {
  return token.text.size() == 13 && std::all_of(token.text.begin(), token.text.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c));
         });
}

// An ISRC must be exactly 12 ASCII letters or digits, in either case.
bool isIsrc(const Token& token) {
  return token.text.size() == 12 && std::all_of(token.text.begin(), token.text.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c));
         });
}

// A relative name is joined to the folder, or to "." when the folder is empty, and then normalized
// lexically without touching the file system. For example, folder "/m/cd" with "../x.bin" gives
// "/m/x.bin". An absolute name is returned as written.
std::string resolve(const std::string& folder, const std::string& name) {
  const fs::path path(name);
  return path.is_relative() ? (fs::path(folder.empty() ? "." : folder) / path).lexically_normal().string() : name;
}

// ---- cue sheets ---------------------------------------------------------

struct CueTrackDraft {
  // `index1` holds the frames of INDEX 01. `lastIndex` starts at -1, so INDEX 00 may come first.
  CdImageTrack track;
  std::optional<unsigned> index1;
  int lastIndex = -1;
};

// The sheet must have exactly one BINARY FILE, written before any TRACK. Tracks must be numbered
// consecutively. Only title and performer text is kept, and every other accepted statement is
// checked and then dropped.
bool parseCue(const std::vector<Line>& lines, const std::string& folder, const CdFileSize& sizeOf, CdImageSheet* sheet,
              std::string* error) {
  std::string file;
  std::uint64_t fileSize = 0;
  std::vector<CueTrackDraft> drafts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const int number = static_cast<int>(i) + 1;
    if (line.empty()) continue;
    const std::string& keyword = line[0].text;
    // A quoted first token is refused so that a string can never act as a keyword.
    if (line[0].quoted) return fail(error, number, "a string where a keyword belongs");
    const std::size_t args = line.size() - 1;
    // The draft is the most recent TRACK. It is null before the first TRACK, and that decides
    // whether TITLE or PERFORMER belongs to the disc or to the track.
    CueTrackDraft* draft = drafts.empty() ? nullptr : &drafts.back();
    // A REM line is skipped whole, whatever follows it.
    if (keyword == "REM") continue;
    if (keyword == "TITLE" || keyword == "PERFORMER" || keyword == "SONGWRITER" || keyword == "COMPOSER" ||
        keyword == "ARRANGER" || keyword == "MESSAGE") {
      // SONGWRITER, COMPOSER, ARRANGER and MESSAGE are held to one argument but stored nowhere.
      if (args != 1) return fail(error, number, keyword + " takes one text");
      std::string* target = nullptr;
      if (keyword == "TITLE") target = draft ? &draft->track.title : &sheet->title;
      if (keyword == "PERFORMER") target = draft ? &draft->track.performer : &sheet->performer;
      if (target) *target = line[1].text;
    } else if (keyword == "CATALOG") {
      // CATALOG is allowed only before the first TRACK.
      if (draft || args != 1 || !isCatalog(line[1])) return fail(error, number, "bad CATALOG");
    } else if (keyword == "FILE") {
      // The size is measured as soon as FILE is read. fileSize is needed later to give the last
      // track its length.
      if (!file.empty()) return fail(error, number, "more than one data file");
      if (args != 2 || line[1].text.empty() || line[2].text != "BINARY")
        return fail(error, number, "only a BINARY data file is supported");
      file = resolve(folder, line[1].text);
      const auto size = sizeOf(file);
      if (!size) return fail(error, number, "data file \"" + line[1].text + "\" is missing or not a regular file");
      fileSize = *size;
    } else if (keyword == "TRACK") {
      if (file.empty()) return fail(error, number, "TRACK before FILE");
      // The track number must be exactly two characters, so "1" is refused and "01" accepted.
      if (args != 2 || line[1].quoted || line[1].text.size() != 2) return fail(error, number, "bad TRACK");
      const auto trackNumber = parseNumber(line[1].text, kMaxTracks);
      // The first track may have any number from 01 to 99, and each later track must be one more
      // than the one before. For example, 03 followed by 05 is refused.
      const int expected = drafts.empty() ? -1 : drafts.back().track.number + 1;
      if (!trackNumber || *trackNumber == 0 || (expected > 0 && static_cast<int>(*trackNumber) != expected))
        return fail(error, number, "track numbers must run from 01 to 99 in order");
      const ModeInfo* mode = findMode(kCueModes, line[2].text);
      if (!mode) return fail(error, number, "unsupported track mode " + line[2].text);
      CueTrackDraft next;
      next.track.number = static_cast<int>(*trackNumber);
      next.track.audio = mode->audio;
      next.track.mode = std::string(mode->name);
      next.track.cueMode = std::string(mode->cueName);
      next.track.sectorSize = mode->sectorSize;
      next.track.file = file;
      drafts.push_back(std::move(next));
    } else if (keyword == "INDEX") {
      if (!draft || args != 2) return fail(error, number, "bad INDEX");
      // Index numbers must rise strictly, and any index above 01 needs INDEX 01 before it. Only
      // the frames of INDEX 01 are kept, so an INDEX 00 pregap has no effect on the layout.
      const auto index = parseNumber(line[1].text, 99);
      const auto frames = parseMsf(line[2].text);
      if (!index || !frames || static_cast<int>(*index) <= draft->lastIndex || (*index > 1 && !draft->index1))
        return fail(error, number, "bad INDEX");
      draft->lastIndex = static_cast<int>(*index);
      if (*index == 1) draft->index1 = *frames;
    } else if (keyword == "PREGAP" || keyword == "POSTGAP") {
      // PREGAP and POSTGAP must parse as mm:ss:ff but are not stored and do not move any track.
      if (!draft || args != 1 || !parseMsf(line[1].text)) return fail(error, number, "bad " + keyword);
    } else if (keyword == "FLAGS") {
      if (!draft || args == 0) return fail(error, number, "bad FLAGS");
      for (std::size_t a = 1; a < line.size(); ++a) {
        const std::string& flag = line[a].text;
        if (flag != "DCP" && flag != "4CH" && flag != "PRE" && flag != "SCMS") return fail(error, number, "bad FLAGS");
      }
    } else if (keyword == "ISRC") {
      if (!draft || args != 1 || !isIsrc(line[1])) return fail(error, number, "bad ISRC");
    } else {
      return fail(error, number, "unsupported statement " + keyword);
    }
  }
  // At this point every track has its mode and file. Only the positions remain to be derived.
  if (drafts.empty()) return fail(error, 0, "no tracks");
  // Track i runs from its INDEX 01 to the next track's, in its own sector
  // size; the last one to the end of the data file.
  std::uint64_t offset = 0;
  // For example, take a MODE1/2048 track at 00:00:00 and an AUDIO track at 00:02:00 (150 frames).
  // The first track gets 150 sectors, and the second gets offset 150 * 2048 = 307200 and start
  // sector 150. checkReaderLayout later refuses that second track because it expects 150 * 2352 =
  // 352800.
  for (std::size_t i = 0; i < drafts.size(); ++i) {
    CueTrackDraft& draft = drafts[i];
    if (!draft.index1) return fail(error, 0, "track " + std::to_string(draft.track.number) + " has no INDEX 01");
    if (i == 0) {
      // The first track's INDEX 01, taken in its own sector size, skips that many bytes at the
      // head of the file.
      offset = std::uint64_t{*draft.index1} * draft.track.sectorSize;
    } else {
      CueTrackDraft& previous = drafts[i - 1];
      // INDEX 01 values must rise strictly, so every track except the last gets at least one
      // sector.
      if (*draft.index1 <= *previous.index1) return fail(error, 0, "tracks overlap");
      previous.track.sectors = *draft.index1 - *previous.index1;
      offset += std::uint64_t{previous.track.sectors} * previous.track.sectorSize;
    }
    draft.track.offset = offset;
    draft.track.startSector = *draft.index1;
  }
  CdImageTrack& last = drafts.back().track;
  // The last track needs at least one whole sector after its offset. Bytes past the last whole
  // sector are ignored.
  if (offset >= fileSize || (fileSize - offset) / last.sectorSize == 0)
    return fail(error, 0, "the tracks do not fit in the data file");
  // The end sector of the last track, counted from the disc's start, may not pass 450000.
  if ((fileSize - offset) / last.sectorSize + last.startSector > kMaxSectors) return fail(error, 0, "longer than a disc");
  last.sectors = static_cast<unsigned>((fileSize - offset) / last.sectorSize);
  for (CueTrackDraft& draft : drafts) sheet->tracks.push_back(std::move(draft.track));
  return true;
}

// ---- cdrdao tables ------------------------------------------------------

constexpr std::array<std::string_view, 12> kCdTextFields{"TITLE",    "PERFORMER", "SONGWRITER", "COMPOSER",
                                                         "ARRANGER", "MESSAGE",   "DISC_ID",    "GENRE",
                                                         "TOC_INFO1", "TOC_INFO2", "UPC_EAN",   "ISRC"};

// This matches "KEY {" or, when numbered, "KEY n {" with n from 0 to 7. The brace must be its own
// unquoted token on the same line.
bool isOpenBlock(const Line& line, std::string_view keyword, bool numbered) {
  if (line.size() != (numbered ? 3u : 2u) || line[0].quoted || line[0].text != keyword) return false;
  if (numbered && (line[1].quoted || !parseNumber(line[1].text, 7))) return false;
  return !line.back().quoted && line.back().text == "{";
}

bool isClose(const Line& line) { return line.size() == 1 && !line[0].quoted && line[0].text == "}"; }

// A CD_TEXT block, one statement a line: LANGUAGE_MAP { n : CODE ... } and
// LANGUAGE n { FIELD "text" ... }. Language 0's title and performer are
// kept. `i` is on the opening line and ends on the closing one.
bool parseCdText(const std::vector<Line>& lines, std::size_t* i, std::string* title, std::string* performer,
                 std::string* error) {
  // The opening line's number is used for every "unclosed CD_TEXT" message.
  const int opened = static_cast<int>(*i) + 1;
  // The loop advances the caller's index, so the outer loop in parseToc resumes after the closing
  // brace.
  for (++*i; *i < lines.size(); ++*i) {
    const Line& line = lines[*i];
    const int number = static_cast<int>(*i) + 1;
    if (line.empty()) continue;
    if (isClose(line)) return true;
    if (isOpenBlock(line, "LANGUAGE_MAP", false)) {
      // Entries of the form "n : CODE" are checked and then discarded.
      for (++*i;; ++*i) {
        if (*i >= lines.size()) return fail(error, opened, "unclosed CD_TEXT");
        const Line& entry = lines[*i];
        if (entry.empty()) continue;
        if (isClose(entry)) break;
        if (entry.size() != 3 || entry[0].quoted || !parseNumber(entry[0].text, 7) || entry[1].text != ":" ||
            entry[2].quoted || entry[2].text.empty())
          return fail(error, static_cast<int>(*i) + 1, "bad LANGUAGE_MAP entry");
      }
    } else if (isOpenBlock(line, "LANGUAGE", true)) {
      // Only a language written exactly as "0" supplies the title and performer.
      const bool first = line[1].text == "0";
      for (++*i;; ++*i) {
        if (*i >= lines.size()) return fail(error, opened, "unclosed CD_TEXT");
        const Line& field = lines[*i];
        if (field.empty()) continue;
        if (isClose(field)) break;
        // The field name must be one of the twelve in kCdTextFields, and its value must be quoted.
        if (field.size() != 2 || field[0].quoted || !field[1].quoted ||
            std::find(kCdTextFields.begin(), kCdTextFields.end(), field[0].text) == kCdTextFields.end())
          return fail(error, static_cast<int>(*i) + 1, "bad CD_TEXT field");
        // A later TITLE or PERFORMER in language 0 overwrites an earlier one.
        if (first && field[0].text == "TITLE") *title = field[1].text;
        if (first && field[0].text == "PERFORMER") *performer = field[1].text;
      }
    } else {
      return fail(error, number, "bad CD_TEXT statement");
    }
  }
  return fail(error, opened, "unclosed CD_TEXT");
}

// A start or length in "mm:ss:ff", in sectors of the track; a start may also
// be "0". libcdio reads no other forms (sample counts, "#" byte offsets).
std::optional<std::uint64_t> parseTocBytes(const Token& token, unsigned sectorSize, bool start) {
  if (token.quoted) return std::nullopt;
  // For example, "00:02:00" with 2352-byte sectors gives 150 * 2352 = 352800 bytes. A bare "0" is
  // accepted only as a start.
  if (start && token.text == "0") return 0;
  if (const auto frames = parseMsf(token.text)) return std::uint64_t{*frames} * sectorSize;
  return std::nullopt;
}

bool parseToc(const std::vector<Line>& lines, const std::string& folder, const CdFileSize& sizeOf, CdImageSheet* sheet,
              std::string* error) {
  struct Draft {
    CdImageTrack track;
    // hasData is set once the track's FILE, AUDIOFILE or DATAFILE statement has been accepted.
    bool hasData = false;
  };
  std::vector<Draft> drafts;
  // For each file, this records the byte just past the last data statement that used it. A
  // DATAFILE, which takes no start, continues from there, so successive DATAFILEs in one file are
  // laid end to end.
  std::vector<std::pair<std::string, std::uint64_t>> positions;  // where the next DATAFILE continues
  // Start sectors add up in statement order, whatever the byte offsets are.
  unsigned nextSector = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const int number = static_cast<int>(i) + 1;
    if (line.empty()) continue;
    if (line[0].quoted) return fail(error, number, "a string where a keyword belongs");
    const std::string& keyword = line[0].text;
    const std::size_t args = line.size() - 1;
    Draft* draft = drafts.empty() ? nullptr : &drafts.back();
    if (keyword == "CD_DA" || keyword == "CD_ROM" || keyword == "CD_ROM_XA") {
      if (draft || args != 0) return fail(error, number, "bad " + keyword);
    } else if (keyword == "CATALOG") {
      // A TOC catalog must be quoted, unlike in a cue sheet.
      if (draft || args != 1 || !line[1].quoted || !isCatalog(line[1])) return fail(error, number, "bad CATALOG");
    } else if (keyword == "CD_TEXT") {
      // A CD_TEXT block before any TRACK names the disc, and one after a TRACK names that track.
      if (!isOpenBlock(line, "CD_TEXT", false)) return fail(error, number, "bad CD_TEXT");
      std::string* title = draft ? &draft->track.title : &sheet->title;
      std::string* performer = draft ? &draft->track.performer : &sheet->performer;
      if (!parseCdText(lines, &i, title, performer, error)) return false;
    } else if (keyword == "TRACK") {
      if (args != 1 || line[1].quoted) return fail(error, number, "bad TRACK");
      const ModeInfo* mode = findMode(kTocModes, line[1].text);
      if (!mode) return fail(error, number, "unsupported track mode " + line[1].text);
      // Every earlier track must have its data before the next TRACK is opened. The last track is
      // checked after the loop.
      if (draft && !draft->hasData) return fail(error, number, "track without data");
      if (drafts.size() == kMaxTracks) return fail(error, number, "more than 99 tracks");
      Draft next;
      // Tracks are numbered by their order in the sheet, starting at 1.
      next.track.number = static_cast<int>(drafts.size()) + 1;
      next.track.audio = mode->audio;
      next.track.mode = std::string(mode->name);
      next.track.cueMode = std::string(mode->cueName);
      next.track.sectorSize = mode->sectorSize;
      drafts.push_back(std::move(next));
    } else if (keyword == "COPY" || keyword == "PRE_EMPHASIS" || keyword == "TWO_CHANNEL_AUDIO" ||
               keyword == "FOUR_CHANNEL_AUDIO") {
      if (!draft || args != 0) return fail(error, number, "bad " + keyword);
    } else if (keyword == "NO") {
      if (!draft || args != 1 || (line[1].text != "COPY" && line[1].text != "PRE_EMPHASIS"))
        return fail(error, number, "bad NO");
    } else if (keyword == "ISRC") {
      if (!draft || args != 1 || !line[1].quoted || !isIsrc(line[1])) return fail(error, number, "bad ISRC");
    } else if (keyword == "FILE" || keyword == "AUDIOFILE" || keyword == "DATAFILE") {
      if (!draft || draft->hasData) return fail(error, number, "one data file statement per track");
      CdImageTrack& track = draft->track;
      // FILE and AUDIOFILE need a start and are allowed only for audio tracks. DATAFILE takes only
      // an optional length.
      const bool sampled = keyword != "DATAFILE";
      if (sampled && !track.audio) return fail(error, number, keyword + " belongs to audio tracks");
      const std::size_t fixed = sampled ? 2 : 1;  // name [start]
      if (args < fixed || args > fixed + 1 || !line[1].quoted || line[1].text.empty())
        return fail(error, number, "bad " + keyword);
      track.file = resolve(folder, line[1].text);
      const auto size = sizeOf(track.file);
      if (!size) return fail(error, number, "data file \"" + line[1].text + "\" is missing or not a regular file");
      // A sampled statement's explicit start replaces the continuation point. A DATAFILE starts
      // there, or at byte 0 for a file not seen before.
      auto known = std::find_if(positions.begin(), positions.end(), [&](const auto& p) { return p.first == track.file; });
      std::uint64_t start = known == positions.end() ? 0 : known->second;
      if (sampled) {
        const auto given = parseTocBytes(line[2], track.sectorSize, true);
        if (!given) return fail(error, number, "bad start");
        start = *given;
      }
      // The start must lie inside the file, so that the default length is at least one byte.
      if (start >= *size) return fail(error, number, "the track starts past the end of its file");
      std::uint64_t length = *size - start;
      if (args == fixed + 1) {
        const auto given = parseTocBytes(line[fixed + 1], track.sectorSize, false);
        // A length that is given must be nonzero and must fit between the start and the file's
        // end.
        if (!given || *given == 0 || *given > length) return fail(error, number, "bad length");
        length = *given;
      }
      // A partial sector is dropped. For example, 5000 bytes of 2352-byte sectors give 2 sectors
      // and leave 296 bytes unused.
      const std::uint64_t sectors = length / track.sectorSize;
      if (sectors == 0 || sectors > kMaxSectors) return fail(error, number, "bad length");
      track.offset = start;
      track.sectors = static_cast<unsigned>(sectors);
      track.startSector = nextSector;
      nextSector += track.sectors;
      // The end is counted in whole sectors, so the next DATAFILE in the same file begins right
      // after them.
      const std::uint64_t end = start + sectors * track.sectorSize;
      if (known == positions.end()) positions.emplace_back(track.file, end);
      else known->second = end;
      draft->hasData = true;
    } else {
      return fail(error, number, "unsupported statement " + keyword);
    }
  }
  if (drafts.empty()) return fail(error, 0, "no tracks");
  // The TRACK check covers only earlier tracks, so the last one is checked here.
  if (!drafts.back().hasData) return fail(error, 0, "track without data");
  // There are at most 99 tracks of at most 450000 sectors each, so the sum cannot overflow an
  // unsigned value.
  if (nextSector > kMaxSectors) return fail(error, 0, "longer than a disc");
  for (Draft& draft : drafts) sheet->tracks.push_back(std::move(draft.track));
  return true;
}

// libcdio reads an image's audio sectors from one data file at 2352 bytes a
// sector counted from the file's start, a track ending where the next one
// starts and the last at the file's end. Audio laid out otherwise would be
// read from the wrong place (after data sectors of another size, from a
// second file, past a track's own end): such a sheet is refused.
bool checkReaderLayout(const CdImageSheet& sheet, const CdFileSize& sizeOf, std::string* error) {
  // A successful parse always leaves at least one track, so front() is safe here.
  const std::string& file = sheet.tracks.front().file;
  for (const CdImageTrack& track : sheet.tracks) {
    if (track.file != file) return fail(error, 0, "the tracks' data lie in more than one file");
  }
  for (const CdImageTrack& track : sheet.tracks) {
    // For example, an audio track at start sector 150 must begin at byte 150 * 2352 = 352800.
    if (track.audio && track.offset != std::uint64_t{track.startSector} * kAudioSectorBytes)
      return fail(error, 0,
                  "audio track " + std::to_string(track.number) +
                      " does not lie where a CD reader looks for it (data sectors of another size or a gap before "
                      "it)");
  }
  const CdImageTrack& last = sheet.tracks.back();
  const auto size = sizeOf(file);
  // A last audio track must end exactly at the file's whole-sector count, and an unmeasurable file
  // is refused. A last data track is not checked.
  if (last.audio && (!size || *size / kAudioSectorBytes != std::uint64_t{last.startSector} + last.sectors))
    return fail(error, 0, "the last track ends before its data file does");
  return true;
}

// stat follows symbolic links. The file must also be readable by this process.
std::optional<std::uint64_t> regularFileSize(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(path.c_str(), R_OK) != 0)
    return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace

std::optional<CdImageSheet> ParseCdImageSheet(std::string_view text, CdSheetKind kind, const std::string& folder,
                                              const CdFileSize& sizeOf, std::string* error) {
  if (text.size() > kMaxSheetBytes) {
    fail(error, 0, "sheet too large");
    return std::nullopt;
  }
  // A byte-order mark is the one non-text prefix editors write.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Line> lines;
  if (!tokenize(text, kind, &lines, error)) return std::nullopt;
  CdImageSheet sheet;
  sheet.kind = kind;
  // The kind alone chooses the grammar. A TOC parsed as a cue sheet fails on its first statement
  // that has no cue meaning.
  const bool ok = kind == CdSheetKind::Cue ? parseCue(lines, folder, sizeOf, &sheet, error)
                                           : parseToc(lines, folder, sizeOf, &sheet, error);
  // The layout check runs only after a successful parse, which guarantees at least one track.
  if (!ok || !checkReaderLayout(sheet, sizeOf, error)) return std::nullopt;
  return sheet;
}

std::optional<CdSheetKind> CdSheetKindOf(const std::string& path) {
  // Only the last extension counts, compared in lower case. "Disc.CUE" is a cue sheet, and
  // "disc.cue.bak" is neither kind.
  std::string extension = fs::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".cue") return CdSheetKind::Cue;
  if (extension == ".toc") return CdSheetKind::Toc;
  return std::nullopt;
}

std::optional<CdImageSheet> ReadCdImageSheet(const std::string& path, std::string* error) {
  const auto kind = CdSheetKindOf(path);
  if (!kind) {
    fail(error, 0, "not a .cue or .toc sheet");
    return std::nullopt;
  }
  // Opened without blocking and checked before reading: a FIFO or a device
  // named like a sheet is refused, not waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    fail(error, 0, "cannot open");
    return std::nullopt;
  }
  struct stat info {};
  std::string text;
  // The size is checked against the limit before any read. At most st_size bytes are read even if
  // the file has grown since.
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) <= kMaxSheetBytes;
  if (ok) {
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // Short reads are repeated. End of file or an error stops the loop, and the text keeps only
    // the bytes already read.
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
  }
  ::close(fd);
  if (!ok) {
    fail(error, 0, "not a regular file of at most 1 MiB");
    return std::nullopt;
  }
  // A bare file name gives an empty folder, which resolve treats as ".".
  const std::string folder = fs::path(path).parent_path().string();
  return ParseCdImageSheet(text, *kind, folder, regularFileSize, error);
}

std::string FormatReaderSheet(const CdImageSheet& sheet, const std::string& dataFileName) {
  // Two digits for every number, one statement a line, nothing libcdio
  // does not need: no text, no gaps, no flags. The tracks are numbered from
  // 01 whatever the sheet says: libcdio numbers the disc from the first
  // track's number and answers nothing sound for the numbers below it.
  std::string text = "FILE \"" + dataFileName + "\" BINARY\n";
  // Numbers are counted here rather than taken from the tracks, so the first track is always 01.
  int number = 0;
  for (const CdImageTrack& track : sheet.tracks) {
    // The start sector is written as mm:ss:ff. For example, 4653 gives 4653 / 75 = 62 seconds,
    // that is 01:02, and 4653 % 75 = 3 frames, so "01:02:03".
    const unsigned start = track.startSector;
    char line[96];
    std::snprintf(line, sizeof line, "  TRACK %02d %s\n    INDEX 01 %02u:%02u:%02u\n", ++number,
                  track.cueMode.c_str(), start / kFramesPerSecond / 60, start / kFramesPerSecond % 60,
                  start % kFramesPerSecond);
    text += line;
  }
  return text;
}

}  // namespace wmhost
