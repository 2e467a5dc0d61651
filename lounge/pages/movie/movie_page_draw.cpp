// The Movie page's drawing: the option values of the settings pages, the
// region numbers, the parental-lock notice and the drive selector's tiles.
#include <iterator>
#include <list>

#include "corebridge/core/config.h"
#include "corebridge/core/movie_config.h"
#include "lounge/pages/common/shell_files.h"
#include "lounge/pages/movie/movie_page.h"
#include "lounge/shell/app_services.h"
#include "platform/core/checked_format.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/skin/layout_reader.h"
#include "lounge/skin/page_element_index.h"
#include "lounge/skin/skin_bitmaps.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/skin_text.h"

namespace {

// Only lists with this name are drawn as drive tiles by DrawListItemText; every other list goes to
// the base page.
constexpr const char* kDriveList = "Movie Multi Drive Selector List";
// The drive texts are drawn in this colour whatever colour the skin engine passes in.
constexpr plat::COLORREF kWhite = 0x00FFFFFF;

// The string-table key of `value` in a 1-based table; nullptr outside it.
template <std::size_t N>
const char* KeyAt(const char* const (&keys)[N], long value) {
  // The tables are 1-based. For example, with kModes a value of 3 gives "WIDEFILL", while 0 or 4
  // gives nullptr and so no text.
  return value >= 1 && value <= static_cast<long>(N) ? keys[value - 1] : nullptr;
}

// A null key gives an empty string, so a setting outside its table draws nothing instead of
// failing.
std::string Word(const char* key) { return key ? UIStringOrEmpty(key) : std::string(); }

// Walks with std::advance so that a std::list works as well as a vector. An index outside the
// container gives 0, which no KeyAt table or audio-output case accepts, so the option then shows
// no text.
template <typename Container>
long ValueAt(const Container& values, int index) {
  if (index < 0 || index >= static_cast<int>(values.size())) return 0;
  auto it = values.begin();
  std::advance(it, index);
  return static_cast<long>(*it);
}

// Like ValueAt, but for text: an index outside the list gives an empty string, which lets callers
// fall back to other text.
std::string TextAt(const std::list<std::string>& values, int index) {
  if (index < 0 || index >= static_cast<int>(values.size())) return {};
  auto it = values.begin();
  std::advance(it, index);
  return *it;
}

// This function never picks frame 1 (focused); DrawListItemText chooses it itself when the tile
// holds the page focus.
int DriveItemState(int code) {
  // The icon strip's frames: 0 normal, 1 focused, 2 pressed or highlighted, 3 disabled.
  switch (code) {
    case STATE_DISABLED: return 3;
    case STATE_PRESSED:
    case STATE_HIGHLIGHTED: return 2;
    default: return 0;
  }
}

}  // namespace

// Only the levels listed here have a rating word. Any other value gives nullptr, which Word turns
// into empty text.
const char* MovieRatingKey(int rating) {
  switch (rating) {
    case 1: return "MOVIERATE_G";
    case 3: return "MOVIERATE_PG";
    case 4: return "MOVIERATE_PG13";
    case 5: return "MOVIERATE_R";
    case 7: return "MOVIERATE_NC17";
    case 15: return "MOVIERATE_NONE";
    default: return nullptr;
  }
}

// Returns nullopt for names it does not know, or when either configuration is missing. A known
// option with nothing to show gives an empty string, and DrawListText relies on that difference to
// keep the base page from drawing the element.
std::optional<std::string> CMoviePage::OptionText(const std::string& name) {
  CConfig* config = Config();
  CMovieConfig* movie = Movie();
  if (!config || !movie) return std::nullopt;
  static constexpr const char* kVideoTo[] = {"VIDEOTO43", "WIDESCREENVIDEOTO"};
  static constexpr const char* kRatios[] = {"SCREENRATIO43", "WIDESCREEN"};
  static constexpr const char* kModes[] = {"LETTERBOX", "PANSCAN", "WIDEFILL"};
  static constexpr const char* kColours[] = {"VIVEX", "ORIGINAL", "VIVID", "BRIGHT", "THEATER"};
  static constexpr const char* kProfiles[] = {"STEREO", "DBSURROUND", "DBVIRTUALSPK", "TRUSURROUNDXTSPK", "DS3D",
                                              "DBHP",   "TRUSURROUNDXTHP", "EARSPACE", "NONE"};
  static constexpr const char* kExpanders[] = {"ROOMSIM", "DOLBYPROLOGICDECODER", "NOTSUPPORT"};
  static constexpr const char* kCaptions[] = {"OFF", "NORMAL", "REVERSE"};
  // Both screen-ratio names read m_nScreenRatio but look the value up in different tables.
  if (name == "Widescreen Video To") return Word(KeyAt(kVideoTo, config->m_nScreenRatio));
  if (name == "Movie ScreenRatio Option") return Word(KeyAt(kRatios, config->m_nScreenRatio));
  if (name == "Movie WideScreenMode Option") return Word(KeyAt(kModes, config->m_nWideScreenMode));
  if (name == "Movie ColorProfile Option") return Word(KeyAt(kColours, movie->m_nColorProfile));
  if (name == "Movie EnableDXVA Option") return Word(movie->m_bUseDxva ? "YES" : "NO");
  if (name == "Movie AudioOutput Option") {
    // The speaker choice is the value stored at the selected index, not the index itself. For
    // example, a value of 3 draws "4 " followed by the SPK word; a bad index gives 0 and so empty
    // text.
    const long output = ValueAt(movie->m_arrSpeakers, movie->m_nAudioSpeakerIdx);
    const std::string speakers = Word("SPK");
    switch (output) {
      case 1: return "2 " + speakers;
      case 3: return "4 " + speakers;
      case 4: return "6 " + speakers;
      case 2: return Word("SPDIF");
      case 5: return Word("HEADPHONE");
      default: return std::string();
    }
  }
  // Same chain as the audio output: ValueAt gives 0 for a bad index, KeyAt gives nullptr for 0,
  // and the option shows nothing.
  if (name == "Movie AudioProfile Option")
    return Word(KeyAt(kProfiles, ValueAt(movie->m_arrAudioProfiles, movie->m_nAudioProfileIdx)));
  if (name == "Movie AudioChannelExpander Option")
    return Word(KeyAt(kExpanders, ValueAt(movie->m_arrChannelExpanders, movie->m_nAudioChannelExpanderIdx)));
  // When the profile list has no text at the index, the subtitle text kept in the configuration is
  // shown instead.
  if (name == "Movie Subtitle Option") {
    const std::string text = TextAt(movie->m_listSubtitleProfiles, movie->m_nSubtitleProfileIdx);
    return text.empty() ? movie->m_strSubtitleText : text;
  }
  if (name == "Movie Language Option") {
    const std::string text = TextAt(movie->m_listLanguageProfiles, movie->m_nLanguageProfileIdx);
    return text.empty() ? movie->m_strAudioText : text;
  }
  // A value of 1, 2 or 3 picks OFF, NORMAL or REVERSE; any other value draws nothing.
  if (name == "Movie ClosedCaption Option") return Word(KeyAt(kCaptions, movie->m_bClosedCaptionOn));
  // The level is shown only once a parental password is stored.
  if (name == "Movie ParentalControl Level Option")
    return movie->m_strParentalPassword.empty() ? std::string() : Word(MovieRatingKey(movie->m_nRating));
  // Both names show the same count of region changes left.
  if (name == "Movie Region RemainTimes" || name == "Movie Region RemainedTimes")
    return std::to_string(movie->m_nRegionChangesLeft);
  if (name == "Movie Current RegionCode") return std::to_string(movie->m_nSystemRegion);
  if (name == "Movie New RegionCode") return std::to_string(movie->m_nDiscRegion);
  return std::nullopt;
}

int CMoviePage::DrawTextElement(int i, plat::HDC dc, const plat::RECT& rect, plat::COLORREF colour) {
  std::string name;
  CMovieConfig* movie = Movie();
  if (!movie || !Layout() || !Layout()->GetTextName(name, i)) return CShellPage::DrawTextElement(i, dc, rect, colour);
  if (name == "Program Info" && movie->m_bLevelRequestPending) {
    // If the format string fails the check, value_or leaves an empty notice instead of a malformed
    // one.
    const std::string text =
        CheckedFormat(UIStringOrEmpty("PROGRAMINFO"), {Word(MovieRatingKey(movie->m_nDiscRating))}).value_or("");
    DrawSkinTextDefaultFont(dc, rect.left, rect.top, rect.right, rect.bottom, text, ALIGN_MULTIPLELINE, colour,
                            SKIN_FIT_ELLIPSIS);
    return 1;
  }
  if (name != "Movie Drive Name" && name != "Movie Drive Item Count")
    return CShellPage::DrawTextElement(i, dc, rect, colour);
  // Both texts name the drive the page describes now, never one remembered
  // from an earlier visit of the page.
  const int drive = DescribedDrive();
  // Recorded before the -1 test, so a drawing that showed no drive also records none.
  m_drawnDrive = drive;
  if (drive < 0) return 1;
  std::string text;
  int align = ALIGN_CENTER;
  if (name == "Movie Drive Name") {
    GetShellDisplayName(movie->m_arrDrives[static_cast<std::size_t>(drive)].strRoot, text);
    // Under vendor 1 the drive name is aligned left; otherwise both texts are centred.
    align = Frame().Services().GetVendorId() == 1 ? ALIGN_LEFT : ALIGN_CENTER;
  } else {
    // The drive number is 1-based. For example, index 1 of 3 drives reads "2 / 3".
    text = std::to_string(drive + 1) + " / " + std::to_string(movie->m_arrDrives.size());
  }
  DrawSkinTextDefaultFont(dc, rect.left, rect.top, rect.right, rect.bottom, text, align, kWhite, SKIN_FIT_ELLIPSIS);
  return 1;
}

int CMoviePage::DrawListText(int text, plat::HDC dc, const plat::RECT& rect, int list, plat::COLORREF colour) {
  std::string name;
  if (Layout() && Layout()->GetListTextName(name, text, list)) {
    if (std::optional<std::string> value = OptionText(name)) {
      // The value is drawn with the layout element's own font and alignment. An empty value draws
      // nothing but still returns 1, so the base page never draws that element.
      const LayoutText& element =
          Layout()->Lists()[static_cast<std::size_t>(list)].texts[static_cast<std::size_t>(text)];
      if (!value->empty())
        DrawSkinText(dc, rect.left, rect.top, rect.right, rect.bottom, UIStringOrEmpty(element.font), *value,
                     element.align, colour, SKIN_FIT_ELLIPSIS);
      return 1;
    }
  }
  return CShellPage::DrawListText(text, dc, rect, list, colour);
}

std::string CMoviePage::SkinFile(const char* name) {
  std::string application;
  // The name is appended to the application's skin path, converted to a POSIX path, and then
  // resolved.
  m_files.MakeSkinPath(application);
  return ResolveSkinPath(application + SkinNameToPosix(name));
}

int CMoviePage::DrawListItemText(int list, int item, plat::HDC dc, plat::COLORREF colour, int state) {
  std::string listName;
  if (!Layout() || !Layout()->GetListName(listName, list) || listName != kDriveList)
    return CShellPage::DrawListItemText(list, item, dc, colour, state);
  CMovieConfig* movie = Movie();
  int index = -1;
  // A row that maps to no drive, or to an index past the drive array, draws nothing and returns 0.
  if (!movie || !ElementIndex().RowToItem(list, item, &index) || index < 0 ||
      index >= static_cast<int>(movie->m_arrDrives.size()))
    return 0;
  const MovieDriveEntry& drive = movie->m_arrDrives[static_cast<std::size_t>(index)];
  plat::RECT tile{};
  if (!GetListItemScreenRect(item, list, &tile)) return 0;
  // Media kinds 2 to 5 get the VCD icon and 6 to 7 the DVD icon. Any other kind gets no icon, but
  // its label is still drawn.
  const char* icon = drive.nMediaKind >= 2 && drive.nMediaKind <= 5   ? "Layout\\Img\\Common\\sub-cdromvcd.BMP"
                     : drive.nMediaKind >= 6 && drive.nMediaKind <= 7 ? "Layout\\Img\\Common\\sub-cdromdvd.BMP"
                                                                     : nullptr;
  if (icon) {
    // The icon sits centred in the tile's upper part, at its own size scaled like the tile.
    const int size = (tile.right - tile.left) * 2 / 5;
    const int left = (tile.left + tile.right - size) / 2;
    const int top = tile.top + (tile.bottom - tile.top) / 8;
    // The focused frame is used only when this tile holds the page focus and is otherwise in its
    // normal state; a pressed, highlighted or disabled state keeps its own frame.
    const int frame = FocusedList() == list && FocusedEntry() == EntryOf(list, ENTRY_ITEM, item) && state == 0
                          ? 1
                          : DriveItemState(state);
    DrawStateImage(SkinFile(icon), frame, dc, plat::RECT{left, top, left + size, top + size});
  }
  plat::RECT text{};
  // With no text area, the icon alone is drawn and the call still succeeds.
  if (!GetListItemTextScreenRect(item, list, &text)) return 1;
  std::string label;
  GetShellDisplayName(drive.strRoot, label);
  // "Now playing" is added only in page state 4 and only to the drive whose root matches the drive
  // in use.
  if (movie->m_nMoviePageState == 4 && drive.strRoot == movie->m_strDriveRoot)
    label += "\n\n" + UIStringOrEmpty("NOWPLAYING");
  // The label's lines share the text area: the font shrinks until they fit,
  // so the name (and "now playing" below it) shows whole at every size.
  DrawSkinTextDefaultFont(dc, text.left, text.top, text.right, text.bottom, label, ALIGN_MULTIPLELINECENTERTOP, colour,
                          SKIN_FIT_SHRINK);
  return 1;
}
