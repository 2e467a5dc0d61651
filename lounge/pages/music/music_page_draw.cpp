// CMusicPage: the rows of "Music List Panel", the texts, the highlighted
// item's information, the album art and the current time.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "corebridge/core/config.h"
#include "corebridge/core/music_config.h"
#include "lounge/pages/common/file_paths.h"
#include "lounge/pages/common/shell_files.h"
#include "lounge/pages/music/music_page.h"
#include "lounge/pages/music/music_page_paths.h"
#include "lounge/shell/app_services.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/skin/gdi_handles.h"
#include "lounge/skin/page_element_index.h"
#include "lounge/skin/skin_bitmaps.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/skin_text.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/image_loader.h"
#include "platform/sys/drive_table.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace {

// The white in which the folder page's "item index" text is drawn, and the current time's colour
// when the layout gives the time text no colour.
constexpr const char* kPanel = "Music List Panel";
constexpr plat::COLORREF kWhite = 0x00FFFFFF;

// An empty path gives an empty name without asking the shell; any other path gets the shell's
// display name for it.
std::string DisplayName(const std::string& path) {
  std::string name;
  if (!path.empty()) GetShellDisplayName(path, name);
  return name;
}

// Records and effects with an empty title are shown and named as "Unknown", both in the panel rows
// and in the highlight name.
std::string OrUnknown(const std::string& text) { return text.empty() ? "Unknown" : text; }

// A skin picture's name: its file name without the folders and the extension.
std::string PictureName(const std::string& skinFile) {
  // Example: "Layout\\Img\\Music\\st_play.BMP" has its last backslash before "st_play.BMP", so the
  // name is "st_play". A file without a dot gets npos from find_last_of, and substr keeps the
  // whole file name.
  const std::size_t slash = skinFile.find_last_of("\\/");
  const std::string file = slash == std::string::npos ? skinFile : skinFile.substr(slash + 1);
  return file.substr(0, file.find_last_of('.'));
}

// Every row text of this file goes through here: the page's default font, clipped to the rectangle
// and ended with an ellipsis when it does not fit.
void Text(plat::HDC dc, const plat::RECT& r, const std::string& text, int align, plat::COLORREF colour) {
  DrawSkinTextDefaultFont(dc, r.left, r.top, r.right, r.bottom, text, align, colour, SKIN_FIT_ELLIPSIS);
}

// The records a track-style page lists.
const std::vector<MusicRecord>* RecordsOf(const CMusicConfig& music, int id) {
  // Pages 25 and 26 share the rip jobs, and the track pages listed last share m_vecLibraryTracks,
  // so on all of them a data row indexes the same vector. Any other id gets nullptr, and
  // DrawPanelRow then draws nothing for the row.
  switch (id) {
    case 9: return &music.m_vecAlbums;
    case 10: return &music.m_vecArtists;
    case 11: return &music.m_vecGenres;
    case 12: return &music.m_vecPlaylists;
    case 25: case 26: return &music.m_vecRipJobs;
    case 2: case 13: case 15: case 16: case 17: case 18: case 19: case 23: case 29: return &music.m_vecLibraryTracks;
    default: return nullptr;
  }
}

// The duration column of a record: the track records keep it in their
// sixth text; the other lists show none.
std::string DurationOf(const MusicRecord& record, int id) {
  if (id == 25 || id == 26) return record.strTexts[CMusicConfig::kRipStatusText];
  if (id >= 9 && id <= 12) return {};
  return record.strTexts[4];
}

// A rip status with its cause ("Incomplete: no space left on the disk") is
// wider than the status column: it takes the room it needs from the title,
// which keeps at least half of its width.
void WidenForStatus(plat::HDC dc, plat::RECT& title, plat::RECT& status, const std::string& text) {
  // The face is needed only to measure the status at the width it will be drawn with.
  std::string face;
  LookupUIString("FONT1", face);
  plat::RECT measured{};
  MeasureSkinText(measured, dc, status.left, status.top, status.right, status.bottom, face, text, ALIGN_RIGHT);
  const plat::LONG needed = measured.right - measured.left;
  // A status that fits its column leaves both rectangles unchanged.
  if (needed <= status.right - status.left) return;
  // Example: title 0..200 and status 210..260 give a gap of 10. A text 120 wide sets status.left
  // to max(0+100+10, 260-120) = 140 and title.right to min(200, 130) = 130. A text 200 wide is
  // held at status.left 110, so the title keeps 0..100, half its width.
  const plat::LONG gap = status.left - title.right;
  status.left = std::max<plat::LONG>(title.left + (title.right - title.left) / 2 + gap, status.right - needed);
  title.right = std::min<plat::LONG>(title.right, status.left - gap);
}

}  // namespace

// ---- device rows ----

std::vector<MusicDeviceRow> CMusicPage::DeviceRows() {
  // Without a configuration there are no rows, so the devices page draws and names nothing.
  const CConfig* config = Config();
  if (!config) return {};
  return MusicDeviceRows(*config, Frame().Services().GetAppFlags(), VendorId());
}

// ---- row drawing ----

bool CMusicPage::PanelTextRect(const std::string& name, int slot, plat::RECT* rect) {
  // This fails when the panel, the list text or either row rectangle is missing. Callers then skip
  // that part of the row, or the whole row when the title is missing.
  const int list = PanelList();
  int text = -1;
  plat::RECT first{}, row0{}, rowN{};
  if (list < 0 || !Layout()->FindListText(name, text, list) || !GetListTextScreenRect(text, list, &first) ||
      !GetListItemScreenRect(0, list, &row0) || !GetListItemScreenRect(slot, list, &rowN))
    return false;
  // The list texts are laid out in the first row; other rows move them.
  const int dx = rowN.left - row0.left;
  // Example: row 0 at top 100 and slot 3 at top 190 give dy 90, so a text laid out at top 105 is
  // drawn at 195 in slot 3.
  const int dy = rowN.top - row0.top;
  *rect = plat::RECT{first.left + dx, first.top + dy, first.right + dx, first.bottom + dy};
  return true;
}

// The file is looked up below the skin path the music browser makes, so the icons follow the
// browser's skin folder.
void CMusicPage::DrawRowIcon(const std::string& skinFile, plat::HDC dc, const plat::RECT& rect) {
  std::string path;
  m_musicBrowser->MakeSkinPath(path);
  DrawBitmapFile(ResolveSkinPath(JoinSkinFile(path, skinFile)), dc, rect);
}

int CMusicPage::DrawListItemText(int list, int item, plat::HDC dc, plat::COLORREF colour, int state) {
  // Only "Music List Panel" is drawn here; every other list keeps the skin page's drawing.
  if (list != PanelList()) return CSkinPage::DrawListItemText(list, item, dc, colour, state);
  int row = -1;
  // The list item is a visible slot; RowToItem turns it into the data row. A slot without a data
  // row draws nothing and reports 0.
  if (!ElementIndex().RowToItem(list, item, &row) || row < 0) return 0;
  DrawPanelRow(item, row, dc, colour, state);
  return 1;
}

// The page id picks the data a row shows: the file list sources, the deleted files, the devices,
// the visual effects or the records of RecordsOf. A row past the end of its data draws nothing.
void CMusicPage::DrawPanelRow(int slot, int row, plat::HDC dc, plat::COLORREF colour, int state) {
  CMusicConfig* music = Music();
  if (!music) return;
  const int id = MusicPageId();
  const int vendor = VendorId();
  plat::RECT check{};
  GetListItemCheckScreenRect(slot, PanelList(), &check);
  // A row without a check place, whose rectangle is empty, gets no mark and no play icon.
  const bool hasCheck = check.right > check.left;
  // The row's mark in its check place, noted for the screen description.
  auto drawMark = [&](const char* icon) {
    DrawRowIcon(icon, dc, check);
    NoteListItemMark(slot, PanelList(), PictureName(icon));
  };
  auto playIcon = [&](int currentRow) {
    // Only the item whose index equals m_nCurrentItem gets an icon, and only while playing, paused
    // or fast-forwarding; any other state draws none.
    if (!hasCheck || currentRow != music->m_nCurrentItem) return;
    const char* icon = music->m_nMusicState == MUSIC_PLAYING  ? "Layout\\Img\\Music\\st_play.BMP"
                       : music->m_nMusicState == MUSIC_PAUSED ? "Layout\\Img\\Music\\st_pause.BMP"
                       : music->m_nMusicState == MUSIC_FAST_FORWARD ? "Layout\\Img\\Music\\st_FF.BMP"
                                                                     : nullptr;
    if (icon) drawMark(icon);
  };

  // Pages 1, 6 and 22 are drawn by a file list source: page 22 by the folder browser, the others
  // by the music browser.
  if (id == 1 || id == 6 || id == 22) {
    plat::RECT icon{}, text{};
    if (!PanelTextRect("Music_MyMusic_Icon", slot, &icon) || !PanelTextRect("Music_MyMusic_Title", slot, &text)) return;
    CFileListSource& browser = id == 22 ? *m_folderBrowser : *m_musicBrowser;
    browser.DrawEntry(FileListDrawRecord{.index = row,
                                         .icon = icon,
                                         .text = text,
                                         .dc = dc,
                                         .textColour = colour,
                                         .secondColour = colour,
                                         .rowState = state});
    // The play icon compares m_nCurrentItem with the entry's index among the files, not with the
    // row, so up-level and folder rows never carry it. The folder browser's page shows none.
    if (id != 22) {
      int kind = 0, index = 0;
      if (browser.GetEntryByIndex(row, kind, index) && kind == FILE_LIST_FILE) playIcon(index);
    }
    return;
  }
  // A missing title place skips the row; a missing icon place skips only the icon.
  if (id == 3) {
    plat::RECT icon{}, text{};
    if (row >= static_cast<int>(music->m_arrDeletedFiles.size()) || !PanelTextRect("Music_MyMusic_Title", slot, &text))
      return;
    const std::string& path = music->m_arrDeletedFiles[static_cast<std::size_t>(row)];
    // The icon is chosen by asking the file system on each draw: a path that is a directory gets
    // the folder icon, anything else (a deleted file as well) the music icon.
    if (PanelTextRect("Music_MyMusic_Icon", slot, &icon))
      DrawRowIcon(std::filesystem::is_directory(path) ? "Layout\\Img\\Common\\sub-files.bmp"
                                                      : "Layout\\Img\\Common\\music-s.BMP",
                  dc, icon);
    Text(dc, text, DisplayName(path), ALIGN_LEFT, colour);
    return;
  }
  if (id == MUSIC_PAGE_DEVICES) {
    // The device rows are built again on each draw, so a row always shows the devices as they are
    // now.
    const std::vector<MusicDeviceRow> rows = DeviceRows();
    plat::RECT icon{}, text{};
    if (row >= static_cast<int>(rows.size()) || !PanelTextRect("Music_MyMusic_Title", slot, &text)) return;
    const MusicDeviceRow& device = rows[static_cast<std::size_t>(row)];
    if (PanelTextRect("Music_MyMusic_Icon", slot, &icon)) DrawRowIcon(device.icon, dc, icon);
    Text(dc, text, device.name, ALIGN_LEFT, colour);
    return;
  }
  plat::RECT title{}, duration{};
  if (!PanelTextRect("Music_Title", slot, &title)) return;
  // A missing duration place leaves an empty rectangle, into which the duration or status text is
  // drawn.
  PanelTextRect("Music_Duration", slot, &duration);
  if (id == MUSIC_PAGE_VISUALIZATIONS) {
    if (row >= static_cast<int>(music->m_arrVisualEffects.size())) return;
    const MusicVisualEffect& effect = music->m_arrVisualEffects[static_cast<std::size_t>(row)];
    // The mark shows whether the effect is selected: checked or unchecked.
    if (hasCheck)
      drawMark(effect.bSelected ? "Layout\\Img\\Music\\st_check.BMP" : "Layout\\Img\\Music\\st_uncheck.BMP");
    Text(dc, title, OrUnknown(effect.strLongName), ALIGN_LEFT, colour);
    return;
  }
  const std::vector<MusicRecord>* records = RecordsOf(*music, id);
  if (!records || row >= static_cast<int>(records->size())) return;
  const MusicRecord& record = (*records)[static_cast<std::size_t>(row)];
  const std::string status = DurationOf(record, id);
  // Only the rip pages let a long status eat into the title; the title is then drawn in the
  // narrowed rectangle.
  if (id == 25 || id == 26) WidenForStatus(dc, title, duration, status);
  Text(dc, title, OrUnknown(record.strTexts[0]), ALIGN_LEFT, colour);
  Text(dc, duration, status, ALIGN_RIGHT, colour);
  // For vendor 4 on pages 2 and 19 only checked tracks are marked; an unchecked track gets no
  // mark.
  if (vendor == 4 && hasCheck && record.bChecked && (id == 2 || id == 19)) drawMark("Layout\\Img\\Music\\st_check.BMP");
  // The rip choice marks each track to rip or to leave.
  if (hasCheck && id == MUSIC_PAGE_RIP_SELECTION)
    drawMark(record.bChecked ? "Layout\\Img\\Music\\st_check.BMP" : "Layout\\Img\\Music\\st_uncheck.BMP");
  // On these pages the data row itself is compared with m_nCurrentItem.
  if (id == 2 || (id >= 13 && id <= 19)) playIcon(row);
  // Each drawn row starts the 300 ms timer again, so the album art is drawn once, 300 ms after the
  // last row of the album's page is drawn.
  if (id == MUSIC_PAGE_ALBUM_TRACKS) {
    KillTimer(m_albumArtTimer);
    StartTimer(m_albumArtTimer, MUSIC_ALBUM_ART_TIMER, 300);
  }
}

// ---- browser sink drawing ----

int CMusicPage::DrawFolderIcon(int, int, const plat::RECT& icon, plat::HDC dc, int) {
  // Vendors 2 and 4 each get their own folder picture; every other vendor gets the common one.
  const int vendor = VendorId();
  DrawRowIcon(vendor == 2   ? "Layout\\Img\\Common\\sub-files-music.bmp"
              : vendor == 4 ? "Layout\\Img\\Music\\folder.bmp"
                            : "Layout\\Img\\Common\\sub-files.bmp",
              dc, icon);
  return 1;
}

int CMusicPage::DrawFileText(int, int fileIndex, const plat::RECT& text, plat::HDC dc, plat::COLORREF colour) {
  const CMusicConfig* music = Music();
  // fileIndex indexes the music state's play list; an index outside it draws nothing and reports
  // 0.
  if (!music || fileIndex < 0 || fileIndex >= static_cast<int>(music->m_vecPlayList.size())) return 0;
  // A file is no volume's root: its name is its display name.
  const std::string& path = music->m_vecPlayList[static_cast<std::size_t>(fileIndex)].strPath;
  Text(dc, text, std::string(file_list::FileNamePart(path)), ALIGN_LEFT, colour);
  return 1;
}

int CMusicPage::DrawFolderText(int, int folderIndex, const plat::RECT& text, plat::HDC dc, plat::COLORREF colour) {
  std::string path;
  // On the folder selector the names come from the folder browser's entries; on other pages from
  // the folders of the music state's current list.
  if (MusicPageId() == MUSIC_PAGE_FOLDER_SELECTOR) {
    const FileListEntry* entry = m_folderBrowser->GetFolderEntry(folderIndex);
    if (!entry) return 0;
    path = entry->path;
  } else {
    const CMusicConfig* music = Music();
    if (!music || folderIndex < 0 || folderIndex >= static_cast<int>(music->m_vecCurrentList.size())) return 0;
    path = music->m_vecCurrentList[static_cast<std::size_t>(folderIndex)].strPath;
  }
  Text(dc, text, DisplayName(path), ALIGN_LEFT, colour);
  return 1;
}

int CMusicPage::DrawFileIcon(int, int fileIndex, const plat::RECT& icon, plat::HDC dc, int) {
  // Vendor 1 draws the shell's own icon for the file and reports what that call returns; the other
  // vendors draw the skin's music icon.
  if (VendorId() == 1) {
    const CMusicConfig* music = Music();
    if (!music || fileIndex < 0 || fileIndex >= static_cast<int>(music->m_vecPlayList.size())) return 0;
    return DrawShellIcon(music->m_vecPlayList[static_cast<std::size_t>(fileIndex)].strPath, dc, icon.left, icon.top,
                         icon.right, icon.bottom, 1);
  }
  DrawRowIcon("Layout\\Img\\Common\\music-s.BMP", dc, icon);
  return 1;
}

// ---- texts ----

std::string CMusicPage::TextFor(const std::string& name) {
  // Without the music state or the configuration every name gives an empty text, and the skin
  // draws its own. Otherwise the names are tried in turn, and an unknown name also gives empty.
  const CMusicConfig* music = Music();
  const CConfig* config = Config();
  if (!music || !config) return {};
  const int id = MusicPageId();
  if (name == "Music TrackPage Title") return UIStringOrEmpty("MUSIC");
  if (name == "Radio TrackPage Title") return UIStringOrEmpty("RADIO");
  if (name == "Music Highlight Item Name") return m_highlightName;
  // The album's own name wins, then the list type's UI string, then the browsed folder's display
  // name on the pages that browse folders.
  if (name == "Music List Type") {
    // An album's own page is titled with the album's name.
    if (id == MUSIC_PAGE_ALBUM_TRACKS && music->m_nRememberedItem >= 0 &&
        static_cast<std::size_t>(music->m_nRememberedItem) < music->m_vecAlbums.size()) {
      // The third text of an album record holds the name; an empty one falls through to the list
      // type key.
      const std::string& album = music->m_vecAlbums[static_cast<std::size_t>(music->m_nRememberedItem)].strTexts[2];
      if (!album.empty()) return album;
    }
    if (const std::string key = MusicListTypeKey(id); !key.empty()) return UIStringOrEmpty(key);
    if (id == MUSIC_PAGE_CD_TRACKS_2) return DisplayName(music->m_strBrowseFolder);
    if (id == 1 || id == 6) return DisplayName(m_musicBrowser->GetCurrentFolder());
    return {};
  }
  // These three name the highlighted data row, not the item playing, and only on pages 13 and 15
  // to 19. Anywhere else, or with no highlight, they are empty.
  if (name == "Music Current Activated Track" || name == "Music Artist on Title Bar" ||
      name == "Music Album on Title Bar") {
    const int row = m_highlightRow;
    if (!(id == 13 || (id >= 15 && id <= 19)) || row < 0 || row >= static_cast<int>(music->m_vecLibraryTracks.size()))
      return {};
    const MusicRecord& record = music->m_vecLibraryTracks[static_cast<std::size_t>(row)];
    if (name == "Music Current Activated Track") return record.strTexts[0];
    return name == "Music Artist on Title Bar" ? record.strTexts[1] : record.strTexts[2];
  }
  // 64 bytes hold any unsigned count or percentage written below.
  char buffer[64];
  if (name == "Music Searched File") {
    std::snprintf(buffer, sizeof buffer, "%u", static_cast<unsigned>(music->m_nSearchedFiles));
    return buffer;
  }
  if (name == "Music Searched Progress") {
    std::snprintf(buffer, sizeof buffer, "%d%%", music->m_nSearchProgress);
    return buffer;
  }
  if (name == "Music Burn Progress") {
    // Zero or a negative progress shows no text, so nothing is shown before burning starts.
    if (music->m_nBurnProgress <= 0) return {};
    std::snprintf(buffer, sizeof buffer, "%d%%", music->m_nBurnProgress);
    return buffer;
  }
  if (name == "Music Track Info With Visualization") return UIStringOrEmpty(music->m_bWithSongInfo ? "YES" : "NO");
  if (name == "Music Ripping Format") {
    // Format 0 is WAV, 1 MP3, 2 WMA; any other value shows nothing.
    static const char* const kFormats[] = {"WAV", "MP3", "WMA"};
    return music->m_nRippingFormat >= 0 && music->m_nRippingFormat < 3 ? kFormats[music->m_nRippingFormat] : "";
  }
  if (name == "Music Mixer Device") {
    const int i = music->m_nMixerDeviceIndex;
    if (i < 0 || i >= static_cast<int>(music->m_arrMixerDevices.size())) return "No Device";
    return music->m_arrMixerDevices[static_cast<std::size_t>(i)];
  }
  if (name == "Music Mixer Source") {
    const int device = music->m_nMixerDeviceIndex;
    // A source can only be named for a valid device: without one the text is "No Source", with one
    // but no valid source it is "No Input Source".
    if (device < 0 || device >= static_cast<int>(music->m_arrMixerDevices.size())) return "No Source";
    const int i = music->m_nMixerSourceIndex;
    if (i < 0 || i >= static_cast<int>(music->m_arrMixerSources.size())) return "No Input Source";
    return music->m_arrMixerSources[static_cast<std::size_t>(i)];
  }
  if (name == "Music default Folder") return DisplayName(music->m_strDefaultFolder);
  if (name == "Music Current Time display")
    return music->m_dPlayPosition > 0.01 ? FormatDuration(music->m_dPlayPosition) : std::string();
  // Each card's status text is tied to its slot in the configuration's drive roots; slot 1 is the
  // disc drive below.
  struct {
    const char* text;
    int slot;
  } static const kStatus[] = {{"Music USB Status Text", 2},           {"Music Smart Media Status Text", 3},
                              {"Music Memory Stick Status Text", 4},  {"Music Compact Flash Status Text", 5},
                              {"Music Secure Digital Status Text", 6}};
  for (const auto& status : kStatus) {
    if (name != status.text) continue;
    // The root is copied so the backslash GetDriveTypeA needs can be added: "E:" is asked as
    // "E:\\", then named by its first two characters, "E:".
    std::string root = config->m_szDriveRoots[static_cast<std::size_t>(status.slot)];
    if (root.empty()) return UIStringOrEmpty("NOMEDIA");
    if (root.back() != '\\') root += '\\';
    const plat::UINT type = plat::GetDriveTypeA(root.c_str());
    // An unknown drive type or a missing root reads as no media.
    if (type == plat::DRIVE_UNKNOWN || type == plat::DRIVE_NO_ROOT_DIR) return UIStringOrEmpty("NOMEDIA");
    return DisplayName(root.substr(0, 2));
  }
  if (name == "Music CDDVD Status Text") {
    std::string root = config->m_szDriveRoots[1];
    if (!root.empty() && root.back() != '\\') root += '\\';
    int kind = 0;
    if (!root.empty() && plat::GetDriveTypeA(root.c_str()) == plat::DRIVE_CDROM) {
      // Only an upper-case letter gives a drive number, "D:\\" giving 3; any other first character
      // is sent as -1.
      const int drive = root[0] >= 'A' && root[0] <= 'Z' ? root[0] - 'A' : -1;
      const plat::HRESULT answer = Frame().GetDriveInfo(drive, &kind);
      // Only an answer of 0 names the drive; every other answer, or a drive that is not a CD
      // drive, shows NODISCS.
      if (answer == 0) return DisplayName(root.substr(0, 2));
    }
    return UIStringOrEmpty("NODISCS");
  }
  return {};
}

int CMusicPage::DrawTextElement(int i, plat::HDC dc, const plat::RECT& rect, plat::COLORREF colour) {
  // The element's value is found by its name through TextFor.
  return DrawTextElementValue(i, dc, rect, colour, [this](const std::string& name) { return TextFor(name); });
}

int CMusicPage::DrawListText(int text, plat::HDC dc, const plat::RECT& rect, int list, plat::COLORREF colour) {
  const CLayoutReader* layout = Layout();
  // The panel, an unknown list and a missing layout keep the skin page's drawing.
  if (!layout || list == PanelList() || list < 0 || list >= static_cast<int>(layout->Lists().size()))
    return CSkinPage::DrawListText(text, dc, rect, list, colour);
  const CLayoutList& owner = layout->Lists()[static_cast<std::size_t>(list)];
  if (text < 0 || text >= static_cast<int>(owner.texts.size())) return 0;
  const LayoutText& element = owner.texts[static_cast<std::size_t>(text)];
  // The text element's name picks the value, which is drawn with the element's own font and
  // alignment; an empty value leaves the skin's text.
  const std::string value = TextFor(element.name);
  if (value.empty()) return CSkinPage::DrawListText(text, dc, rect, list, colour);
  DrawSkinText(dc, rect.left, rect.top, rect.right, rect.bottom, UIStringOrEmpty(element.font), value, element.align,
               colour, SKIN_FIT_ELLIPSIS);
  return 1;
}

int CMusicPage::DrawTexts(plat::HDC dc) {
  // After all texts are drawn the album-art timer starts again, so the cover is drawn 300 ms after
  // the last text.
  const int result = CSkinPage::DrawTexts(dc);
  KillTimer(m_albumArtTimer);
  StartTimer(m_albumArtTimer, MUSIC_ALBUM_ART_TIMER, 300);
  return result;
}

int CMusicPage::UpdateListIndexText(int list, int row) {
  if (list == PanelList()) {
    // Every move of the panel's highlight (keys, the pointer, the page's own
    // moves) names the row it lands on, before the focus itself is moved.
    const int before = m_highlightRow;
    // The album art is not asked for here, and the texts are drawn again only when the named data
    // row changes.
    UpdateHighlightOfSlot(row, false);
    if (m_highlightRow != before) DrawHighlightTexts();
  }
  // Only the folder page's panel gets its own index text; every other list and page gets the skin
  // page's.
  if (list != PanelList() || MusicPageId() != MUSIC_PAGE_FOLDERS) return CSkinPage::UpdateListIndexText(list, row);
  // On the folder page only the files count.
  const CMusicConfig* music = Music();
  int text = -1, item = -1;
  plat::RECT rect{};
  if (!music || !Layout()->FindListText("item index", text, list) || !GetListTextScreenRect(text, list, &rect)) return 0;
  // The folders come before the files, and so does the up-level row where one is shown; vendors 1
  // and 4 show none. Example: 3 folders with an up-level row give 4 skipped rows, so data row 6
  // reads "3 / N", N being the play list's size.
  const int skipped = static_cast<int>(music->m_vecCurrentList.size()) +
                      (music->m_bBrowserCanGoUp && VendorId() != 1 && VendorId() != 4 ? 1 : 0);
  std::string value;
  // A folder row, an up-level row or no row writes an empty text, clearing the index that was
  // shown.
  if (row >= 0 && ElementIndex().RowToItem(list, row, &item) && item >= skipped) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d / %d", item - skipped + 1, static_cast<int>(music->m_vecPlayList.size()));
    value = buffer;
  }
  DrawTextAt(value, rect.left, rect.top, rect.right, rect.bottom, ALIGN_CENTER, kWhite, SKIN_FIT_ELLIPSIS);
  return 0;
}

// ---- highlighted item ----

void CMusicPage::UpdateHighlight(bool askAlbumArt) {
  const int list = PanelList();
  int kind = 0, slot = -1;
  // The highlight follows only an item entry of the focused panel; any other focus passes slot -1,
  // which clears the name.
  const bool onRow = list >= 0 && FocusedList() == list && SplitEntry(list, FocusedEntry(), &kind, &slot) &&
                     kind == ENTRY_ITEM;
  UpdateHighlightOfSlot(onRow ? slot : -1, askAlbumArt);
}

void CMusicPage::UpdateHighlightOfSlot(int slot, bool askAlbumArt) {
  CMusicConfig* music = Music();
  const int list = PanelList();
  // Both are cleared first, so any failed step below leaves no name and row -1.
  m_highlightName.clear();
  m_highlightRow = -1;
  int row = -1;
  if (!music || list < 0 || slot < 0 || !ElementIndex().RowToItem(list, slot, &row) || row < 0) return;
  // The row is kept even on pages whose case sets no name, as the title bar texts read it.
  m_highlightRow = row;
  const int id = MusicPageId();
  auto recordName = [&](const std::vector<MusicRecord>& records) {
    return row < static_cast<int>(records.size()) ? records[static_cast<std::size_t>(row)].strTexts[0] : std::string();
  };
  switch (id) {
    case MUSIC_PAGE_DEVICES: {
      const std::vector<MusicDeviceRow> rows = DeviceRows();
      if (row < static_cast<int>(rows.size())) m_highlightName = rows[static_cast<std::size_t>(row)].name;
      break;
    }
    case MUSIC_PAGE_FOLDERS: {
      int entryKind = 0, index = 0;
      if (!m_musicBrowser->GetEntryByIndex(row, entryKind, index)) break;
      if (entryKind == FILE_LIST_UP_LEVEL) {
        m_highlightName = UIStringOrEmpty("UPONELEVEL");
      } else if (entryKind == FILE_LIST_FOLDER) {
        if (const FileListEntry* entry = m_musicBrowser->GetFolderEntry(index)) m_highlightName = DisplayName(entry->path);
      } else if (const FileListEntry* entry = m_musicBrowser->GetFileEntry(index)) {
        m_highlightName = DisplayName(entry->path);
        // The cover is asked for only while music is stopped, so the art of a playing track stays;
        // the file's index among the browser's files is sent.
        if (askAlbumArt && music->m_nMusicState == MUSIC_STOPPED) Send("Music Album Art Path", index, 0);
      }
      break;
    }
    case MUSIC_PAGE_ALBUMS:
      // The same holds on the albums page, which sends the album's data row.
      if (askAlbumArt && music->m_nMusicState == MUSIC_STOPPED) Send("Music Album Art Path", row, 0);
      m_highlightName = OrUnknown(recordName(music->m_vecAlbums));
      break;
    case 10: m_highlightName = OrUnknown(recordName(music->m_vecArtists)); break;
    case 11: m_highlightName = OrUnknown(recordName(music->m_vecGenres)); break;
    case 12: m_highlightName = OrUnknown(recordName(music->m_vecPlaylists)); break;
    case MUSIC_PAGE_FOLDER_SELECTOR: {
      int entryKind = 0, index = 0;
      if (m_folderBrowser->GetEntryByIndex(row, entryKind, index) && entryKind == FILE_LIST_FOLDER)
        if (const FileListEntry* entry = m_folderBrowser->GetFolderEntry(index)) m_highlightName = DisplayName(entry->path);
      break;
    }
    default:
      break;
  }
}

int CMusicPage::OnListEntryHook() {
  // Unlike a move through UpdateListIndexText, a new list entry also asks for the album art, and
  // the cover is drawn again 300 ms later.
  UpdateHighlight();
  DrawHighlightTexts();
  KillTimer(m_albumArtTimer);
  StartTimer(m_albumArtTimer, MUSIC_ALBUM_ART_TIMER, 300);
  return CSkinPage::OnListEntryHook();
}

void CMusicPage::RefreshHighlight() {
  // The album art is not asked for again when the page itself moves the focus.
  UpdateHighlight(false);
  DrawHighlightTexts();
}

// The texts that follow the focus are drawn again, in the back buffer too:
// a later paint of the page copies them from there.
void CMusicPage::DrawHighlightTexts() {
  // Before the page has first been painted there is nothing to draw over.
  if (!IsPainted()) return;
  for (const char* name : {"Music Highlight Item Name", "Music Current Activated Track", "Music Artist on Title Bar",
                           "Music Album on Title Bar"}) {
    int text = -1;
    plat::RECT rect{};
    plat::COLORREF colour = 0;
    // A text missing from the layout, or without a place or colour, is skipped and the others are
    // still drawn.
    if (!Layout() || !Layout()->FindText(name, text) || !GetTextScreenRect(text, &rect) || !GetTextColour(text, &colour))
      continue;
    DrawTextAtPlace(rect, [&](plat::HDC dc) { DrawTextElement(text, dc, rect, colour); });
  }
}

// ---- album art and time ----

int CMusicPage::DrawStillImage(int i, plat::HDC dc, const plat::RECT& rect) {
  const CLayoutReader* layout = Layout();
  const CMusicConfig* music = Music();
  // Every other picture, the radio module, a hidden cover or an empty album-art path keeps the
  // skin's picture.
  if (!layout || !music || ActiveModule() == MODULE_RADIO || i < 0 ||
      i >= static_cast<int>(layout->StillImages().size()) ||
      layout->StillImages()[static_cast<std::size_t>(i)].name != "Music Album Cover" || !StillImageShown(i) ||
      music->m_strAlbumArtPath.empty())
    return CSkinPage::DrawStillImage(i, dc, rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  std::error_code error;
  const std::string& path = music->m_strAlbumArtPath;
  // The error_code form reports a missing or unreadable file instead of throwing, and such a file
  // gets the skin's picture.
  const auto stamp = std::filesystem::last_write_time(path, error);
  if (error || width <= 0 || height <= 0) return CSkinPage::DrawStillImage(i, dc, rect);
  // Example: a 200 by 150 cover gives "path\n200x150\n" followed by the file time, so a new size
  // or a rewritten file loads again and any other paint reuses the bitmap.
  const std::string key = path + '\n' + std::to_string(width) + 'x' + std::to_string(height) + '\n' +
                          std::to_string(stamp.time_since_epoch().count());
  if (key != m_albumArtKey) {
    // The key is kept even when loading fails, so an unreadable file is not loaded again until its
    // path, size or time changes.
    m_albumArt.reset(plat::LoadImageBitmap(path, width, height, plat::LR_LOADFROMFILE));
    m_albumArtKey = key;
  }
  // A file that is not a picture leaves the skin's cover in place.
  if (!m_albumArt) return CSkinPage::DrawStillImage(i, dc, rect);
  return DrawBitmap(m_albumArt.get(), dc, rect);
}

void CMusicPage::DrawAlbumArt() {
  // The cover and its border are painted again: the paint draws the picture
  // of the album-art path the controller left, over anything the list drew.
  if (ActiveModule() == MODULE_RADIO || !Layout()) return;
  // Both rectangles are invalidated without erasing, and the frame's next paint draws them through
  // DrawStillImage.
  for (const char* name : {"Music Album Border", "Music Album Cover"}) {
    plat::RECT rect{};
    if (GetStillImageScreenRectByName(name, &rect)) plat::InvalidateRect(Owner(), &rect, plat::FALSE);
  }
}

int CMusicPage::DrawCurrentTime(double seconds) {
  plat::RECT rect{};
  // Without the time text's place or an owner window nothing is drawn and 0 is returned.
  if (!GetTextScreenRectByName("Music Current Time display", &rect) || !Owner()) return 0;
  // The time is drawn straight on the window, outside a paint: the area's picture is drawn first
  // to cover the time drawn before.
  plat::HDC dc = plat::GetDC(Owner());
  if (!dc) return 0;
  plat::RECT area{};
  if (GetStillImageScreenRectByName("Music Current Time display Area", &area)) {
    int i = -1;
    if (Layout()->FindStillImage("Music Current Time display Area", i)) DrawStillImage(i, dc, area);
  }
  plat::COLORREF colour = kWhite;
  int text = -1;
  // The layout's colour for the time text is used when it has one; otherwise white.
  if (Layout()->FindText("Music Current Time display", text)) GetTextColour(text, &colour);
  Text(dc, rect, seconds > 0.01 ? FormatDuration(seconds) : std::string(), ALIGN_CENTER, colour);
  // The window's DC is released on the one path that got it.
  plat::ReleaseDC(Owner(), dc);
  return 1;
}
