// CPhotoPage: the texts of its pages: the headers and the current photo, the
// slide-show settings, the drive and reader texts, and the texts of the
// highlighted entry of each browser.
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "corebridge/core/config.h"
#include "corebridge/core/photo_config.h"
#include "lounge/pages/common/file_paths.h"
#include "lounge/pages/common/shell_files.h"
#include "lounge/pages/common/user_locale.h"
#include "lounge/pages/photo/photo_page.h"
#include "lounge/shell/app_services.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/skin/layout_reader.h"
#include "lounge/skin/page_element_index.h"
#include "lounge/skin/skin_text.h"
#include "lounge/skin/string_table.h"
#include "platform/sys/drive_table.h"

namespace {

// Turns a zero-based position into the one-based "n / total" text, so position 2 of 7 gives "3 /
// 7". A zero or negative count gives an empty string, and an empty text is drawn as nothing. The
// 32-byte buffer is more than two full ints and the separator need.
std::string CountText(int position, int count) {
  if (count <= 0) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%d / %d", position + 1, count);
  return text;
}

// Asks the shell for the name to show for a path. The result starts empty, so a path the call
// writes nothing for gives an empty text.
std::string DisplayName(const std::string& path) {
  std::string shown;
  GetShellDisplayName(path, shown);
  return shown;
}

// Texts the page draws itself on its pages.
constexpr const char* kOwnTexts[] = {
    "Photo Browser Header Text", "Photo Music Browser Header Text", "Photo Current File Name",
    "Photo Current File Time",   "Photo Current Item Count",        "Photo Acquire Device",
    "Photo Acquiring Percentage"};

// The texts of the highlighted entry: list, then its texts.
struct EntryTexts {
  // The layout name of the list whose focus decides this row's texts. A null time field means that
  // list has no date text.
  const char* list;
  const char* name;
  const char* time;
  const char* count;
};
// TextFor, DrawTextElement and DrawEntryTexts all walk this table. A browser text missing from it
// is never drawn by this page: it falls back to the base drawing instead.
constexpr EntryTexts kEntryTexts[] = {
    {"Photo Thumbnail Browser", "Photo File Name", "Photo File Time", "Photo Browser Item Count"},
    {"Photo Acquire Image Browser", "Photo Acquire File Name", "Photo Acquire File Time", "Photo Acquire Item Count"},
    {"Photo Folder Select Browser", "Photo Folder Select Name", "Photo Folder Select Time",
     "Photo Folder Select Item Count"},
    {"Photo BG Music Browser", "Photo BGMusic Folder", nullptr, "Photo BGMusic Browser Item Count"},
    {"Photo Multi Drive Selector", "Photo Drive Name", nullptr, "Photo Drive Item Count"},
};

// The texts of the highlighted file of the music browser, from its record.
constexpr const char* kMusicListName = "Photo BG Music Browser";
// Artist and album are not in kEntryTexts because they come from the music record behind the
// highlighted file, not from the browser entry.
constexpr const char* kTrackArtist = "Photo Track Artist";
constexpr const char* kTrackAlbum = "Photo Track Album";

}  // namespace

// Walks from the focused entry to the photo config's music record. The music list must hold the
// focus, and the focused entry must be an item row. That row must map to a browser item, and the
// item must be a file whose index lies inside m_vecMusic. Any failed step gives null, so the
// artist and album texts stay empty.
const PhotoMusicRecord* CPhotoPage::HighlightedMusic() {
  CPhotoConfig* photo = Photo();
  const int list = ListIndex(kMusicListName);
  int kind = 0, slot = 0, item = 0, entryKind = 0, index = 0;
  if (!photo || list < 0 || list != FocusedList() || !SplitEntry(list, FocusedEntry(), &kind, &slot) ||
      kind != ENTRY_ITEM || !ElementIndex().RowToItem(list, slot, &item) ||
      !m_musicBrowser.GetEntryByIndex(item, entryKind, index) || entryKind != FILE_LIST_FILE ||
      index < 0 || index >= static_cast<int>(photo->m_vecMusic.size()))
    return nullptr;
  return &photo->m_vecMusic[static_cast<std::size_t>(index)];
}

std::string CPhotoPage::DateText(std::uint64_t ticks) {
  // Ticks before the Unix epoch cannot become a time_t here, so they give an empty text rather
  // than a wrapped value.
  if (ticks < plat::FILETIME_UNIX_EPOCH) return {};
  // The offset counts 100 ns units, so dividing by 10,000,000 gives whole seconds. For example,
  // 15,000,000 ticks past the epoch is 1 second, and the half second is dropped.
  const std::time_t when = static_cast<std::time_t>((ticks - plat::FILETIME_UNIX_EPOCH) / 10000000ULL);
  std::tm local{};
  // localtime_r fills this local struct, so no shared static buffer is used. A failed conversion
  // gives no text.
  if (!localtime_r(&when, &local)) return {};
  std::ostringstream out;
  // The "%x" format writes the date in the order of the imbued user locale, not the C locale.
  out.imbue(UserLocale());
  out << std::put_time(&local, "%x");
  return out.str();
}

// Checks the fixed single names first, then the highlighted-entry table, then the current-photo
// texts. A missing photo config or an unknown name gives an empty string, which the draw code
// treats as nothing to draw.
std::string CPhotoPage::TextFor(const std::string& name) {
  CPhotoConfig* photo = Photo();
  if (!photo) return {};
  if (name == "Photo Browser Header Text") return DisplayName(m_photoBrowser.GetCurrentFolder());
  if (name == "Photo Music Browser Header Text") return DisplayName(m_musicBrowser.GetCurrentFolder());
  if (name == "Photo Acquiring Percentage") return m_lastAcquireText;
  if (name == "Photo Acquire Device") {
    // Any device index outside m_vecDevices, including a negative one, gives no text.
    const int device = photo->m_nSelectedDevice;
    if (device < 0 || device >= static_cast<int>(photo->m_vecDevices.size())) return {};
    return photo->m_vecDevices[static_cast<std::size_t>(device)].strName;
  }
  if (name == kTrackArtist || name == kTrackAlbum) {
    const PhotoMusicRecord* music = HighlightedMusic();
    if (!music) return {};
    return name == kTrackArtist ? music->strArtist : music->strAlbum;
  }
  // The texts of the highlighted entry.
  for (const EntryTexts& texts : kEntryTexts) {
    const bool isName = name == texts.name;
    // The null time field is tested first because comparing a std::string with a null char pointer
    // is undefined.
    const bool isTime = texts.time && name == texts.time;
    const bool isCount = name == texts.count;
    if (!isName && !isTime && !isCount) continue;
    const int list = ListIndex(texts.list);
    int kind = 0, slot = 0, item = 0;
    // A matched text shows only while its own list holds the focus and the focused entry is an
    // item row. Otherwise the empty text is returned at once, and later rows are not tried.
    if (list < 0 || list != FocusedList() || !SplitEntry(list, FocusedEntry(), &kind, &slot) || kind != ENTRY_ITEM ||
        !ElementIndex().RowToItem(list, slot, &item))
      return {};
    // The total starts at 0, so if it is never written the count text comes out empty. Item 0 of
    // 12 reads "1 / 12".
    int total = 0;
    ElementIndex().GetItemCount(list, &total);
    if (isCount) return CountText(item, total);
    if (std::string(texts.list) == "Photo Multi Drive Selector") {
      // The drive selector has no file browser. Its name comes from DriveEntries by position, and
      // a row past the end of that vector gives an empty text. Its time field is null, so isTime
      // is never true here.
      const std::vector<PhotoDriveEntry> drives = DriveEntries();
      return item < static_cast<int>(drives.size()) ? drives[static_cast<std::size_t>(item)].text : "";
    }
    // Any list not named in this chain falls to the folder browser. In the table, the only such
    // list is the folder select list, since the drive selector returned above.
    CFileListSource* browser = texts.list == std::string("Photo Thumbnail Browser")       ? &m_photoBrowser
                               : texts.list == std::string("Photo Acquire Image Browser") ? &m_acquireBrowser
                               : texts.list == std::string("Photo BG Music Browser")      ? &m_musicBrowser
                                                                                          : &m_folderBrowser;
    int entryKind = 0, index = 0;
    if (!browser->GetEntryByIndex(item, entryKind, index)) return {};
    // The up-level row has no file behind it. Its name is the UI string for going up, and its time
    // text is empty.
    if (entryKind == FILE_LIST_UP_LEVEL) return isName ? UIStringOrEmpty("UPONELEVEL") : "";
    // A file of the music browser shows its artist and album instead.
    if (isName && entryKind == FILE_LIST_FILE && browser == &m_musicBrowser) return {};
    // The entry kind picks which of the browser's two tables the index refers to. Every kind other
    // than folder reads the file table.
    const FileListEntry* entry =
        entryKind == FILE_LIST_FOLDER ? browser->GetFolderEntry(index) : browser->GetFileEntry(index);
    if (!entry) return {};
    if (isTime) return DateText(plat::FileTimeToTicks(entry->lastWriteTime));
    // A shortcut with a known target shows the target's name; otherwise the entry's own path is
    // shown.
    return DisplayName(entry->isShortcut && !entry->targetPath.empty() ? entry->targetPath : entry->path);
  }
  // Only the current-photo texts reach this point. A current index outside m_vecPhotos gives no
  // text for any of them.
  const int current = photo->m_nCurrentPhoto;
  const int count = static_cast<int>(photo->m_vecPhotos.size());
  if (name == "Photo Current Item Count") return current >= 0 && current < count ? CountText(current, count) : "";
  if (current < 0 || current >= count) return {};
  const PhotoRecord& record = photo->m_vecPhotos[static_cast<std::size_t>(current)];
  if (name == "Photo Current File Name") return record.strName;
  if (name == "Photo Current File Time") return DateText(record.ftLastWrite);

  return {};
}

std::string CPhotoPage::ListTextFor(const std::string& name) {
  CPhotoConfig* photo = Photo();
  CConfig* config = Config();
  // Both configs must exist, even for names that use only one of them.
  if (!photo || !config) return {};
  if (name == "Photo Text Effect Type") {
    static const char* const kKeys[] = {"WIPE", "SLIDE", "PAGE", "FADE", "RANDOM", "NONE"};
    const int effect = photo->m_nTransition;
    // m_nTransition indexes kKeys directly, so 0 to 5 give WIPE through NONE in that order. Any
    // other value draws nothing.
    return effect >= 0 && effect < 6 ? UIStringOrEmpty(kKeys[effect]) : "";
  }
  if (name == "Photo PictureDuration") {
    std::string unit;
    const std::string number = std::to_string(photo->m_nSlideDuration);
    // The unit is added only when the "SEC" string is found. A duration of 5 gives "5", a space
    // and the unit, or just "5" without it.
    return LookupUIString("SEC", unit) ? number + " " + unit : number;
  }
  if (name == "Photo Is Play Music") return UIStringOrEmpty(photo->m_bPlayBgMusic ? "YES" : "NO");
  if (name == "Photo Text BG Music") {
    // Each music type shows a different config field. Type 5 draws nothing, and any type without a
    // case, such as 0, shows the no-music text.
    switch (photo->m_nBgMusicType) {
      case 1: return photo->m_wszBgAlbumName;
      case 2: return photo->m_wszBgArtist;
      case 3: return photo->m_wszBgPlaylistName;
      case 4: return photo->m_wszBgCdName;
      case 6: return photo->m_wszBgTrackName;
      case 5: return {};
      case 7: return DisplayName(photo->m_szBgMusicPath);
      default: return UIStringOrEmpty("NOBGMUSIC");
    }
  }
  if (name == "Photo CDDVD Title Text") {
    const std::string& root = config->m_szDriveRoots[1];
    int kind = 0;
    // Clearing bit 0x20 upper-cases an ASCII letter, so roots starting with "d" and "D" both give
    // 3. The letter must fall in A to Z before the frame is asked about that drive.
    const int letter = root.empty() ? -1 : (root[0] & ~0x20) - 'A';
    // The root's display name shows only for a CD-ROM drive for which GetDriveInfo returns 0.
    // Every other case, including an empty root, shows the no-disc text.
    if (!root.empty() && plat::GetDriveTypeA(root.c_str()) == plat::DRIVE_CDROM && letter >= 0 && letter < 26 &&
        Frame().GetDriveInfo(letter, &kind) == 0)
      return DisplayName(root);
    return UIStringOrEmpty("NODISCS");
  }
  static const char* const kReaders[] = {"Photo USB Device Title Text", "Photo Smart Media Title Text",
                                         "Photo Memory Stick Title Text", "Photo Compact Flash Title Text",
                                         "Photo Secure Digital Title Text"};
  // Reader slot numbers start at 2, so the USB text asks for slot 2 and the secure digital text
  // asks for slot 6.
  for (int slot = 0; slot < 5; ++slot)
    if (name == kReaders[slot]) return ReaderSlotText(slot + 2);
  if (name == "Photo Text Acquired Image Folder") return DisplayName(photo->m_strAcquiredImageFolder);
  if (name == "Photo Text Browse Folder") return DisplayName(photo->m_strBrowseFolder);
  return {};
}

// Draws the page's own texts, the highlighted-entry texts and the track texts. Every other
// element, and an index with no layout text, goes to CSkinPage. An empty text still returns 1, so
// the base drawing is skipped for that element.
int CPhotoPage::DrawTextElement(int i, plat::HDC dc, const plat::RECT& rect, plat::COLORREF colour) {
  const LayoutText* found = TextElementAt(i);
  if (!found) return CSkinPage::DrawTextElement(i, dc, rect, colour);
  const LayoutText& element = *found;
  bool own = false;
  for (const char* t : kOwnTexts) own = own || element.name == t;
  bool entryText = false;
  for (const EntryTexts& t : kEntryTexts)
    entryText = entryText || element.name == t.name || (t.time && element.name == t.time) || element.name == t.count;
  entryText = entryText || element.name == kTrackArtist || element.name == kTrackAlbum;
  if (!own && !entryText) return CSkinPage::DrawTextElement(i, dc, rect, colour);
  const std::string text = TextFor(element.name);
  if (text.empty()) return 1;
  // Entry texts and two of the current-photo texts are forced to white. The rest use the colour
  // passed in.
  const bool white = entryText || element.name == "Photo Current File Time" ||
                     element.name == "Photo Acquiring Percentage";
  const int align = element.name == "Photo Current File Time" ? 3 : element.align;
  const std::string face = UIStringOrEmpty(element.font);
  // The current photo's texts lie on the photo itself: a dark outline keeps
  // them readable on bright pictures.
  if (element.name.rfind("Photo Current ", 0) == 0) {
    // Offsets of -2, 0 and +2 on each axis, minus the centre, give eight black copies around the
    // text before the main copy is drawn on top.
    constexpr int kOutline = 2;
    for (int dy = -kOutline; dy <= kOutline; dy += kOutline)
      for (int dx = -kOutline; dx <= kOutline; dx += kOutline)
        if (dx || dy)
          DrawSkinText(dc, rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy, face, text, align,
                       0x000000, SKIN_FIT_ELLIPSIS);
  }
  DrawSkinText(dc, rect.left, rect.top, rect.right, rect.bottom, face, text, align, white ? 0xFFFFFF : colour,
               SKIN_FIT_ELLIPSIS);
  return 1;
}

// Follows the same scheme for list texts: only names in kOwnListTexts are drawn here, and an empty
// value still counts as handled. Text is shrunk to fit, where the plain texts are cut with an
// ellipsis.
int CPhotoPage::DrawListText(int text, plat::HDC dc, const plat::RECT& rect, int list, plat::COLORREF colour) {
  const LayoutText* found = ListTextElementAt(text, list);
  if (!found) return CSkinPage::DrawListText(text, dc, rect, list, colour);
  const LayoutText& element = *found;
  static const char* const kOwnListTexts[] = {
      "Photo Text Effect Type",        "Photo PictureDuration",          "Photo Is Play Music",
      "Photo Text BG Music",           "Photo CDDVD Title Text",         "Photo USB Device Title Text",
      "Photo Smart Media Title Text",  "Photo Memory Stick Title Text",  "Photo Compact Flash Title Text",
      "Photo Secure Digital Title Text", "Photo Text Acquired Image Folder", "Photo Text Browse Folder"};
  bool own = false;
  // This list must match the names ListTextFor answers. A name missing here is never drawn by this
  // page.
  for (const char* t : kOwnListTexts) own = own || element.name == t;
  if (!own) return CSkinPage::DrawListText(text, dc, rect, list, colour);
  const std::string value = ListTextFor(element.name);
  if (value.empty()) return 1;
  DrawSkinText(dc, rect.left, rect.top, rect.right, rect.bottom, UIStringOrEmpty(element.font), value, element.align,
               colour, SKIN_FIT_SHRINK);
  return 1;
}

void CPhotoPage::DrawWhiteText(const std::string& element, const std::string& text) {
  const CLayoutReader* layout = Layout();
  int i = -1;
  plat::RECT rect;
  // Draws one layout text found by name, in white. A missing layout, an unknown name or no screen
  // rectangle draws nothing.
  if (!layout || !layout->FindText(element, i) || !GetTextScreenRect(i, &rect)) return;
  // In the element's own font and alignment, as the full paint draws it, so
  // that the text stands in one place whichever drew it last.
  const LayoutText& layoutText = layout->Texts()[static_cast<std::size_t>(i)];
  DrawTextWithFont(text, rect, layoutText.font, layoutText.align, 0xFFFFFF, SKIN_FIT_ELLIPSIS);
}

void CPhotoPage::DrawEntryTexts() {
  // Works only after the page has painted and has a layout. It redraws the texts of the focused
  // list alone.
  if (!IsPainted() || !Layout()) return;
  // Vendor 4 shows the highlighted thumbnail large, with its name.
  if (Vendor() == 4 && FocusedList() >= 0 && FocusedList() == ListIndex("Photo Thumbnail Browser")) {
    DrawHighlightItem(FocusedList(), FocusedEntry());
    DrawWhiteText("Photo Currently Highlight Archive Item Text", TextFor("Photo File Name"));
  }
  for (const EntryTexts& texts : kEntryTexts) {
    // Both the missing list and the unfocused state could be -1, so a negative focus is ruled out
    // to keep them from matching.
    if (ListIndex(texts.list) != FocusedList() || FocusedList() < 0) continue;
    // The null time of the drive and music rows is skipped, so only rows that have a date draw
    // one.
    for (const char* element : {texts.name, texts.time, texts.count})
      if (element) DrawWhiteText(element, TextFor(element));
    if (texts.list == std::string(kMusicListName)) {
      for (const char* element : {kTrackArtist, kTrackAlbum}) DrawWhiteText(element, TextFor(element));
    }
  }
}
