// CMusicPage: the page's events, its browsers' sink, actions, timers and
// input. Drawing is in music_page_draw.cpp.
#include "lounge/pages/music/music_page.h"

#include <algorithm>

#include "corebridge/core/config.h"
#include "corebridge/core/music_config.h"
#include "corebridge/core/registry_key.h"
#include "lounge/pages/common/file_paths.h"
#include "lounge/pages/music/music_file_delete.h"
#include "lounge/pages/music/music_page_paths.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/pages/common/shell_files.h"
#include "lounge/shell/action_state_music.h"
#include "lounge/skin/page_element_index.h"
#include "platform/registry/registry.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace {

// The list panel is looked up by this name in the current layout on each use, not cached, since
// layouts are reloaded.
constexpr const char* kPanel = "Music List Panel";
constexpr const char* kControlPanel = "Music Control Panel";
// The playback bar path EnterModule hands the frame.
constexpr const char* kPlaybackBar = "FloatingBar\\PlaybackBar\\MusicPlaybackBar";
constexpr const char* kMusicKey = "SOFTWARE\\Kestrovia\\Marivel\\Music";
// The same extension filter is used by the music browser, the lister and CollectFilesRecursive.
constexpr const char* kMusicFilter = "|.cda|.mp3|.wma|.wav||";
// With no extensions, the folder browser lists folders only.
constexpr const char* kFoldersOnlyFilter = "||";

// Opening the key or reading the value can fail; either way MUSIC_DEFAULT_ROLLBACK_MS is used. The
// value is a SetTimer period in milliseconds.
plat::UINT ReadRollbackPeriod() {
  CRegistryKey key(plat::HKEY_LOCAL_MACHINE);
  plat::DWORD value = 0;
  if (key.Open(plat::HKEY_LOCAL_MACHINE, kMusicKey, true) && key.QueryDword("RollbackTimerElapse", value))
    return static_cast<plat::UINT>(value);
  return MUSIC_DEFAULT_ROLLBACK_MS;
}

MusicItem ItemOf(const FileListEntry& entry) { return RecordOfEntry<MusicItem>(entry); }

// The twin of a toggle button, pressed after the action succeeded so that the
// focus stays on the same place.
const char* TwinOf(const std::string& name) {
  if (name == "Music Shuffle") return "Music Shuffle Focus";
  if (name == "Music Shuffle Focus") return "Music Shuffle";
  if (name == "Music Repeat All") return "Music Repeat All Focus";
  if (name == "Music Repeat All Focus") return "Music Repeat All";
  // Any other name has no twin, and SwapTwinButton then does nothing.
  return nullptr;
}

}  // namespace

// The rollback period is read once, so a later registry change takes effect only on a new page.
CMusicPage::CMusicPage(IShellFrame& frame) : CShellPage(frame), m_rollbackPeriod(ReadRollbackPeriod()) {
  // The music browser fills the folders page with folders and music files; the folder browser
  // serves the folder selector with folders only.
  m_musicBrowser = std::make_unique<CFileListSource>(kMusicFilter, this, this, 0);
  m_folderBrowser = std::make_unique<CFileListSource>(kFoldersOnlyFilter, this, this, 0);
  const int vendor = frame.Options().vendorId;
  // Vendors 1 and 4 hide the up-level row; ListItemCount and ShowListPanelItem leave it out for
  // them, and LoadLayout applies this again.
  if (vendor == 1 || vendor == 4) m_musicBrowser->SetShowUpLevel(0);
  // The callback runs on this thread, the one the lister was made on, and forwards to
  // OnFolderListed.
  m_lister = std::make_unique<CMusicFolderLister>(
      [this](const std::string& folder, CFileListSource::Listing listing) { OnFolderListed(folder, std::move(listing)); });
}

CMusicPage::~CMusicPage() = default;

// Without a host, Config and Music return null, and most methods then do nothing and return 0.
CConfig* CMusicPage::Config() const { return Host() ? Host()->GetConfig() : nullptr; }

CMusicConfig* CMusicPage::Music() const {
  CConfig* config = Config();
  return config ? config->m_pMusic.get() : nullptr;
}

int CMusicPage::VendorId() const { return Frame().Options().vendorId; }

int CMusicPage::ActiveModule() const {
  CConfig* config = Config();
  return config ? config->m_nActiveModule : MODULE_NONE;
}

int CMusicPage::MusicPageId() const {
  const CMusicConfig* music = Music();
  int page = 0;
  // A failed PeekMusicPage gives id 0, which ListItemCount counts as empty.
  return music && music->PeekMusicPage(page) ? page : 0;
}

bool CMusicPage::IsBrowsingPage() const {
  const int id = MusicPageId();
  // Both pages show the music browser's rows; the sink callbacks and OnFolderListed ignore events
  // on any other page.
  return id == MUSIC_PAGE_LIBRARY || id == MUSIC_PAGE_FOLDERS;
}

int CMusicPage::PanelList() const {
  int list = -1;
  // -1 without a layout or when the panel is absent; callers treat a negative value as no panel.
  return Layout() && Layout()->FindList(kPanel, list) ? list : -1;
}

// Without a host this returns 0, which OnAction counts as success because it only tests for a
// negative result.
int CMusicPage::Send(const std::string& name, long a, long b) { return Host() ? Host()->ExecuteAction(name, a, b) : 0; }

void CMusicPage::KillTimer(plat::UINT_PTR& id) {
  // The slot is zeroed even when no timer ran, so callers can kill unconditionally before
  // StartTimer.
  if (id) plat::KillTimer(Owner(), id);
  id = 0;
}

void CMusicPage::StartTimer(plat::UINT_PTR& slot, plat::UINT_PTR id, plat::UINT ms) {
  if (!Owner()) return;
  // SetTimer returns 0 on failure, leaving the slot zero, so a later KillTimer skips it.
  slot = plat::SetTimer(Owner(), id, ms, nullptr);
}

// ---- IMusicPageEvents ----

int CMusicPage::EnterModule() {
  // Returns 1 even without a frame window, doing nothing.
  if (!Frame().FrameWindow()) return 1;
  Frame().ShowCaptionBar();
  Frame().SetPlaybackBarPath(kPlaybackBar);
  Frame().SetActivePage(this);
  FitBackBufferToOwner();
  // Only the devices page is repainted on entry.
  if (MusicPageId() == MUSIC_PAGE_DEVICES) Redraw(1);
  return 1;
}

int CMusicPage::ShowPage() {
  // The layout path depends on page id, vendor and module; an empty path means none exists for
  // that combination, and ShowPage returns 0.
  const std::string path = MusicPagePath(MusicPageId(), VendorId(), ActiveModule());
  if (path.empty()) return 0;
  return LoadLayout(path);
}

int CMusicPage::ListItemCount() {
  CMusicConfig* music = Music();
  if (!music) return 0;
  const int vendor = VendorId();
  auto size = [](const auto& v) { return static_cast<int>(v.size()); };
  switch (const int id = MusicPageId()) {
    // Folder records plus file records, plus one up-level row when the browser can go up and the
    // vendor is not 1 or 4. Example: 3 folders, 10 files, can go up, vendor 0 gives 14.
    case 1: case 6:
      return size(music->m_vecCurrentList) + size(music->m_vecPlayList) +
             (m_musicBrowser->CanGoUp() && vendor != 1 && vendor != 4 ? 1 : 0);
    case 2: case 13: case 15: case 16: case 17: case 18: case 19: case 23: case 29:
      return size(music->m_vecLibraryTracks);
    case 3:
      return size(music->m_arrDeletedFiles);
    case 4:
      // Vendor 4 takes the config's device count; others count DeviceRows.
      return vendor == 4 ? music->m_nDeviceCount : size(DeviceRows());
    case 9: return size(music->m_vecAlbums);
    case 10: return size(music->m_vecArtists);
    case 11: return size(music->m_vecGenres);
    case 12: return size(music->m_vecPlaylists);
    case 20: return std::max(0, size(music->m_arrVisualEffects));
    case 22:
      // The folder selector counts its own browser's entries, and its up-level row counts for
      // every vendor.
      return m_folderBrowser->GetFolderCount() + m_folderBrowser->GetFileCount() + (m_folderBrowser->CanGoUp() ? 1 : 0);
    case 25: case 26:
      return size(music->m_vecRipJobs);
    default:
      (void)id;
      return 0;
  }
}

int CMusicPage::RefreshListPanel() {
  // Fails with 0 when there is no music config or no panel, leaving the count untouched.
  if (!Music() || PanelList() < 0) return 0;
  ElementIndex().SetItemCountByName(kPanel, ListItemCount());
  // A refreshed panel shows from its first row.
  ElementIndex().SetTopIndexByName(kPanel, 0);
  // The rows may be others now (a device came or went): the focused one is
  // named again.
  RefreshHighlight();
  return 1;
}

int CMusicPage::OnMouseActivity() {
  // Only the visualization display reacts, and only to a real move, so a stationary cursor stays
  // hidden.
  if (MusicPageId() != MUSIC_PAGE_VISUALIZATION_DISPLAY || !Frame().HasMouseMoved()) return 0;
  Frame().Services().SetPlaybackBarVisible(1, 0);
  Frame().Services().SetCaptionBarVisible(1, 0);
  // ShowCursor keeps a display counter; it is raised until it reaches zero, however often the
  // cursor was hidden. The 100-call cap ensures the loop ends. Example: a counter of -3 takes
  // three calls.
  for (int i = 0; i < 100 && plat::ShowCursor(plat::TRUE) < 0; ++i) {
  }
  plat::SetCursor(plat::LoadCursor(nullptr, plat::IDC_ARROW));
  KillTimer(m_cursorTimer);
  // Killing first restarts the four-second countdown on each move; when it fires, OnTimer hides
  // the cursor and bars again.
  StartTimer(m_cursorTimer, MUSIC_CURSOR_TIMER, 4000);
  return 1;
}

int CMusicPage::GetDisplayWindow(plat::HWND* window, plat::RECT* rect) {
  const plat::HWND frame = Frame().FrameWindow();
  if (window) *window = frame;
  if (rect) plat::GetClientRect(frame, rect);
  // Out-params are written with the null window too, but the result is 0 then.
  return frame ? 1 : 0;
}

int CMusicPage::Redraw(int flag) {
  // A rip or the player may ask for a redraw after the page was left (the
  // home page shows): the states are brought up to date, but only the page
  // shown paints, or this page would take the window's back buffer back and
  // paint itself under the page shown.
  if (flag && Frame().ActivePage() != static_cast<IModulePage*>(this)) flag = 0;
  const int result = CSkinPage::Redraw(flag);
  // The control panel's play button follows the play state.
  const CMusicConfig* music = Music();
  // The play button is swapped only when the focus already sits on one of its two names, so focus
  // elsewhere is never moved.
  const int list = FocusedList();
  int kind = 0, index = 0;
  std::string name;
  if (music && Layout() && SplitEntry(list, FocusedEntry(), &kind, &index) &&
      Layout()->GetListActionName(name, index, list) &&
      (name == "Music Play On Control Panel" || name == "Music Play On Control Panel Focus")) {
    // Stopped shows the plain name, any other state the Focus name; pressing the other twin moves
    // the highlight onto the matching one.
    const char* shown = music->m_nMusicState == MUSIC_STOPPED ? "Music Play On Control Panel"
                                                               : "Music Play On Control Panel Focus";
    if (name != shown) PressListActionByName(shown, kControlPanel);
  }
  return result;
}

int CMusicPage::FindPlayingItem() const {
  const CMusicConfig* music = Music();
  // Returns -1 when no media URL is set; a track matches only when its URL text is exactly equal.
  if (!music || music->m_wstrMediaUrl.empty()) return -1;
  for (std::size_t i = 0; i < music->m_vecLibraryTracks.size(); ++i)
    if (music->m_vecLibraryTracks[i].strTexts[CMusicConfig::kTrackUrlText] == music->m_wstrMediaUrl)
      return static_cast<int>(i);
  return -1;
}

int CMusicPage::ShowListPanelItem() {
  CMusicConfig* music = Music();
  const int list = PanelList();
  const int found = FindPlayingItem();
  if (!music || list < 0 || found < 0) return 0;
  music->m_nCurrentItem = found;
  // On the folders page, rows before the tracks are the up-level row (if shown) and the folder
  // records. Example: up-level shown, 5 folders, found 2 gives row 8.
  int row = found;
  if (MusicPageId() == MUSIC_PAGE_FOLDERS) {
    if (music->m_bBrowserCanGoUp && VendorId() != 1 && VendorId() != 4) ++row;
    row += static_cast<int>(music->m_vecCurrentList.size());
  }
  // EnsureVisible may scroll, so the top is read afterwards; row - top is the on-screen slot given
  // to EntryOf.
  ElementIndex().EnsureVisible(list, row);
  int top = 0;
  ElementIndex().GetTopIndex(list, &top);
  // The focus moves only if the panel already had it.
  if (FocusedList() == list && row - top >= 0) SetFocus(list, EntryOf(list, 0, row - top));
  UpdateHighlight(false);
  Redraw(1);
  return 1;
}

int CMusicPage::OpenBrowserFolder() {
  CMusicConfig* music = Music();
  CConfig* config = Config();
  if (!music || !config) return 0;
  switch (MusicPageId()) {
    case MUSIC_PAGE_FOLDERS:
      // The root is set to the current drive and the trail cleared, so going up past the start
      // walks parent folders. The listing arrives later, so 1 is returned before it does.
      m_musicBrowser->SetRootFolder(music->m_strCurrentDrive);
      m_folderTrail.clear();
      ListFolder(music->m_strBrowseFolder, 0, {}, false);
      return 1;
    case MUSIC_PAGE_FOLDER_SELECTOR:
      m_folderBrowser->SetRootFolder(std::string());
      // The folder selector opens synchronously and returns the browser's result.
      return m_folderBrowser->OpenFolder(music->m_strDefaultFolder);
    default:
      return 0;
  }
}

int CMusicPage::SortBrowser() {
  const CMusicConfig* music = Music();
  if (!music) return 1;
  // Mode 1 sorts by name, mode 2 by time; any other mode leaves the order.
  if (music->m_nSortMode == 1) m_musicBrowser->SortByName();
  if (music->m_nSortMode == 2) m_musicBrowser->SortByTime();
  return 1;
}

int CMusicPage::GetBrowserFolder(std::string* folder, int filesRequired) {
  const std::string& current = m_folderBrowser->GetCurrentFolder();
  // 0 when the folder browser has no current folder.
  if (current.empty()) return 0;
  if (filesRequired) {
    // The folder browser lists folders only: look for a music file in it.
    std::vector<std::string> files;
    // The search is recursive, so a music file in any subfolder qualifies.
    CollectFilesRecursive(current, kMusicFilter, files, 0);
    if (files.empty()) return 0;
  }
  if (folder) *folder = current;
  return 1;
}

int CMusicPage::InvalidateFrame() {
  // The whole client area is invalidated with erase, so the next paint redraws everything.
  return plat::InvalidateRect(Frame().FrameWindow(), nullptr, plat::TRUE) ? 1 : 0;
}

int CMusicPage::PressListActionByName(const char* action, const char* list) {
  if (!action || !list || !Layout()) return 0;
  int l = -1, a = -1;
  // Both the list and the action on it must be found, or nothing is pressed.
  if (!Layout()->FindList(list, l) || !Layout()->FindListAction(action, a, l)) return 0;
  if (HighlightListAction(a, l)) return 1;
  // The entry may have been hidden by states the last action changed.
  CSkinPage::Redraw(0);
  // The second attempt's result is returned as is.
  return HighlightListAction(a, l);
}

// ---- the folder page's listings ----

void CMusicPage::ListFolder(const std::string& folder, int listTop, const std::string& leftFolder, bool entered) {
  // The listing arrives later, so these are kept for OnFolderListed; a newer call overwrites them,
  // just as the lister answers only the latest request.
  m_listedTop = listTop;
  m_listedLeft = leftFolder;
  m_listedEntered = entered;
  // Trailing slashes are cut before the drive path is resolved, so the drive form is recognised
  // with or without them.
  const std::string path = file_list::ResolveDrivePath(file_list::CutTrailingSlashes(folder));
  if (path.empty() || file_list::IsDriveForm(path)) {
    // The list of drives, or a drive without a medium: nothing to read.
    m_lister->Cancel();
    m_musicBrowser->OpenFolder(folder);
    return;
  }
  // The browser's sort mode is read now, so the listing arrives already sorted.
  m_lister->Request(path, kMusicFilter, m_musicBrowser->GetSortMode());
}

void CMusicPage::OnFolderListed(const std::string& folder, CFileListSource::Listing listing) {
  // A listing that arrives after the folder page was left is not wanted.
  if (!IsBrowsingPage()) return;
  if (CMusicConfig* music = Music()) {
    // The records the browser hands over, one by one, in room made at once.
    music->m_vecCurrentList.reserve(listing.folders.size());
    music->m_vecPlayList.reserve(listing.files.size());
  }
  m_musicBrowser->OpenFolder(folder, std::move(listing));
  const int list = PanelList();
  if (list < 0) return;
  const int count = ListItemCount();
  // The remembered top is kept only if it lies within the new row count. Example: top 30 with 20
  // rows becomes 0.
  const int top = m_listedTop > 0 && m_listedTop < count ? m_listedTop : 0;
  ElementIndex().SetTopIndexByName(kPanel, top);
  if (!m_listedEntered && m_listedLeft.empty()) {
    UpdateHighlight(false);  // other rows under the same focus
    CSkinPage::Redraw(0);
    return;  // a folder opened afresh keeps the focus its page gave it
  }
  int display = -1;
  if (!m_listedLeft.empty()) {
    // Back up: the folder just left (a link for its target) is focused.
    const std::string left = file_list::NormaliseFolder(m_listedLeft);
    for (int i = 0; i < m_musicBrowser->GetFolderCount(); ++i) {
      const FileListEntry* entry = m_musicBrowser->GetFolderEntry(i);
      // A shortcut is compared by its target, the folder EnterBrowserFolder entered through it.
      if (file_list::NormaliseFolder(entry->isShortcut ? entry->targetPath : entry->path) != left) continue;
      // The folder index is shifted by one when the up-level row is shown. Example: the left
      // folder at index 4 with the up-level row gives display 5.
      display = i + (m_musicBrowser->CanGoUp() && m_musicBrowser->GetShowUpLevel() ? 1 : 0);
      break;
    }
  }
  // display stays -1 after entering a folder or when the left folder is gone. OnSelectionChanged
  // then focuses whatever row ItemToRow maps it to, or nothing.
  OnSelectionChanged(0, display);
  UpdateHighlight(false);
  CSkinPage::Redraw(0);
}

void CMusicPage::EnterBrowserFolder(int folderIndex) {
  const FileListEntry* entry = m_musicBrowser->GetFolderEntry(folderIndex);
  // Ignored while a listing is pending, so the trail never runs ahead of the folder shown.
  if (!entry || FolderListingPending()) return;
  int top = 0;
  GetListTop(0, top);
  // The current folder and scroll top are pushed so going up returns to the same spot.
  m_folderTrail.push_back({m_musicBrowser->GetCurrentFolder(), top});
  ListFolder(entry->isShortcut ? entry->targetPath : entry->path, 0, {}, true);
}

int CMusicPage::GoUpBrowserFolder() {
  // Returns 0 while a listing is pending, or when there is neither a trail entry nor a parent.
  if (FolderListingPending() || (m_folderTrail.empty() && !m_musicBrowser->CanGoUp())) return 0;
  const std::string left = m_musicBrowser->GetCurrentFolder();
  if (!m_folderTrail.empty()) {
    // The record is copied before pop_back, which would destroy it.
    const FolderHistoryRecord back = m_folderTrail.back();
    m_folderTrail.pop_back();
    // Returns to the remembered scroll top and passes the folder just left so it gets the focus.
    ListFolder(back.folder, back.listTop, left, false);
    return 1;
  }
  const std::string normal = file_list::NormaliseFolder(left);
  // Above a volume's root lies the list of drives, shown at once.
  if (file_list::IsDriveForm(normal) || file_list::IsVolumeRoot(normal)) return m_musicBrowser->GoUp();
  // Beyond the trail, the parent is listed. Example: in D:\Music\Rock with an empty trail,
  // D:\Music is listed with Rock focused.
  ListFolder(file_list::ParentFolder(normal), 0, left, false);
  return 1;
}

// ---- IFileBrowserSink ----

int CMusicPage::OnListReset(int) {
  CMusicConfig* music = Music();
  if (!music || !IsBrowsingPage()) return 0;
  // The deleted-files list is cleared too, since its paths belong to the folder being replaced.
  music->m_vecCurrentList.clear();
  music->m_vecPlayList.clear();
  music->m_arrDeletedFiles.clear();
  const int vendor = VendorId();
  // Playback is stopped when the list is replaced, except for vendors 2 and 3.
  if (music->m_nMusicState != MUSIC_STOPPED && vendor != 2 && vendor != 3) OnAction("Music Stop");
  return 1;
}

int CMusicPage::OnFolderAdded(int, const FileListEntry& entry) {
  CMusicConfig* music = Music();
  if (!music || !IsBrowsingPage()) return 0;
  // Rows follow callback order; the browser's index argument is ignored.
  music->m_vecCurrentList.push_back(ItemOf(entry));
  return 1;
}

int CMusicPage::OnFileAdded(int, const FileListEntry& entry) {
  CMusicConfig* music = Music();
  if (!music || !IsBrowsingPage()) return 0;
  music->m_vecPlayList.push_back(ItemOf(entry));
  return 1;
}

int CMusicPage::OnFolderChanged(int, int entryCount, int listTop) {
  CMusicConfig* music = Music();
  if (!music) return 0;
  if (IsBrowsingPage()) {
    // The config mirrors the browser; ShowListPanelItem reads m_bBrowserCanGoUp and
    // OpenBrowserFolder reads m_strBrowseFolder.
    music->m_bBrowserCanGoUp = m_musicBrowser->CanGoUp() ? 1 : 0;
    music->m_strBrowseFolder = m_musicBrowser->GetCurrentFolder();
    ElementIndex().SetItemCountByName(kPanel, entryCount);
    ElementIndex().SetTopIndexByName(kPanel, listTop);
    OnAction("Music_Filebrowsing_Complete");
    return 1;
  }
  // The folder selector only updates the panel's count and top.
  if (MusicPageId() == MUSIC_PAGE_FOLDER_SELECTOR) {
    ElementIndex().SetItemCountByName(kPanel, entryCount);
    ElementIndex().SetTopIndexByName(kPanel, listTop);
    return 1;
  }
  return 0;
}

int CMusicPage::GetUpLevelIcon(int, std::string& path) {
  // The icon file is looked up per vendor under this name.
  return VendorUpLevelIcon(VendorId(), "sub-files-music-up.bmp", path);
}

int CMusicPage::OnFileActivated(int, int fileIndex) {
  // The file index is sent before it becomes the current item.
  Send("Music ClickList", fileIndex, 0);
  if (CMusicConfig* music = Music()) music->m_nCurrentItem = fileIndex;
  return 1;
}

// The list argument is ignored; both always address the panel.
int CMusicPage::GetListTop(int, int& top) { return ElementIndex().GetTopIndexByName(kPanel, &top); }

int CMusicPage::SetListTop(int, int row) { return ElementIndex().SetTopIndexByName(kPanel, row); }

int CMusicPage::OnSelectionChanged(int, int displayIndex) {
  const int list = PanelList();
  if (list < 0) return 0;
  int row = 0;
  // The display index is mapped to an on-screen row; if the mapping fails or is negative, the
  // focus is cleared.
  if (ElementIndex().ItemToRow(list, displayIndex, &row) && row >= 0) {
    HighlightListItem(row, list);
  } else {
    SetFocus(list, -1);
  }
  return 1;
}

// ---- actions ----

void CMusicPage::SwapTwinButton(const std::string& name) {
  const char* twin = TwinOf(name);
  if (!twin || !Layout()) return;
  std::string list;
  // The twin is pressed in the list that has the focus, by that list's name.
  if (FocusedList() >= 0 && Layout()->GetListName(list, FocusedList())) PressListActionByName(twin, list.c_str());
}

int CMusicPage::OnAction(const std::string& name) {
  CMusicConfig* music = Music();
  // Going up is handled here and never sent to the host.
  if (name == "UpOneLevel") return GoUpBrowserFolder();
  if (name == "Music Delete Files") {
    if (music) {
      // The chosen paths are deleted and flagged, then the page goes back; that Send's result is
      // returned.
      DeleteChosenMusicPaths(music->m_arrDeletedFiles);
      music->m_bFilesDeleted = 1;
    }
    return Send("Music Back", 0, 0);
  }
  if (name == "Music Play" && music && music->m_nMusicState == MUSIC_STOPPED) {
    // A focused row other than the current item is played instead.
    const int list = PanelList();
    int kind = 0, slot = 0, item = -1;
    // Only an item entry of the focused panel counts, mapped to its data row; it must differ from
    // the current item.
    if (list >= 0 && FocusedList() == list && SplitEntry(list, FocusedEntry(), &kind, &slot) && kind == ENTRY_ITEM &&
        ElementIndex().RowToItem(list, slot, &item) && item >= 0 && item != music->m_nCurrentItem)
      return Send("Music ClickList", item, 0);
  }
  // Close quits the application but is still sent to the host below.
  if (name == "Close") Frame().Services().QuitApplication();
  const int result = Send(name, 0, 0);
  // Only a negative result is failure; 0 counts as success.
  const bool ok = result >= 0;
  const int id = MusicPageId();
  // On vendor 0's pages 10 and 12, every action ends by scrolling to the remembered item and
  // acting on it again, which also sends ClickList for it.
  if (VendorId() == 0 && (id == 10 || id == 12) && music) {
    const int list = PanelList();
    if (list >= 0) {
      ElementIndex().EnsureVisible(list, music->m_nRememberedItem);
      int row = 0;
      if (ElementIndex().ItemToRow(list, music->m_nRememberedItem, &row) && row >= 0) OnListItemAction(list, row);
    }
  }
  if (name == "Music Stop") PressListActionByName("Music Play On Control Panel Focus", kControlPanel);
  // For vendor 2, stopping a search presses the action at index 1 of the focused list.
  if (VendorId() == 2 && name == "Music stop Media Search" && Layout() && FocusedList() >= 0) {
    std::string list;
    std::string action;
    if (Layout()->GetListName(list, FocusedList()) && Layout()->GetListActionName(action, 1, FocusedList()))
      PressListActionByName(action.c_str(), list.c_str());
  }
  // Toggles swap to their twin only when the action succeeded.
  if (ok) SwapTwinButton(name);
  return ok ? 1 : 0;
}

int CMusicPage::OnListItemAction(int list, int item) {
  // The base class always handles the click first, even outside the panel.
  CSkinPage::OnListItemAction(list, item);
  CMusicConfig* music = Music();
  if (!music || list != PanelList()) return 0;
  int row = -1;
  // item is the on-screen slot; RowToItem turns it into a data row.
  if (!ElementIndex().RowToItem(list, item, &row) || row < 0) return 0;
  switch (const int id = MusicPageId()) {
    // Page 6 clears the current item and branches on the entry kind; entering a folder is
    // asynchronous. It returns without sending ClickList.
    case 6: {
      music->m_nCurrentItem = -1;
      int kind = 0, index = 0;
      if (!m_musicBrowser->GetEntryByIndex(row, kind, index)) return 1;
      if (kind == FILE_LIST_UP_LEVEL) GoUpBrowserFolder();
      else if (kind == FILE_LIST_FOLDER) EnterBrowserFolder(index);
      else m_musicBrowser->ActivateEntry(row);
      return 1;
    }
    case 13: case 15: case 16: case 18: case 19:
      music->m_nCurrentItem = row;
      break;
    case 9: case 10: case 11: case 12:
      // Page id, list and row are pushed onto the config's list positions, and the current item is
      // cleared.
      music->PushMusicListPosition(id, list, row);
      music->m_nCurrentItem = -1;
      break;
    case 20:
      if (row >= static_cast<int>(music->m_arrVisualEffects.size())) return 0;
      // XOR flips the mark between 0 and 1. Example: 1 becomes 0.
      music->m_arrVisualEffects[static_cast<std::size_t>(row)].bSelected ^= 1;
      Frame().Services().NotifyPlaybackBar(0);
      RefreshListItem(item, list);  // the row shows its new mark
      break;
    case 22:
      music->m_nCurrentItem = row;
      m_folderBrowser->ActivateEntry(row);
      break;
    case 23:
      // Rows past the track list are refused with 0 and nothing is sent.
      if (row >= static_cast<int>(music->m_vecLibraryTracks.size())) return 0;
      music->m_vecLibraryTracks[static_cast<std::size_t>(row)].bChecked ^= 1;
      RefreshListItem(item, list);
      break;
    default:
      break;
  }
  // Every case that reaches here sends ClickList with the data row, not the slot.
  Send("Music ClickList", row, 0);
  return 1;
}

int CMusicPage::OnListItemDoubleClick(int list, int item) {
  const int id = MusicPageId();
  // Only the visualizations and rip selection pages treat a panel double-click as an action;
  // elsewhere the base class handles it.
  if (list != PanelList() || (id != MUSIC_PAGE_VISUALIZATIONS && id != MUSIC_PAGE_RIP_SELECTION))
    return CSkinPage::OnListItemDoubleClick(list, item);
  return OnListItemAction(list, item);
}

// ---- timers and input ----

void CMusicPage::RestartRollbackTimer() {
  CMusicConfig* music = Music();
  // The timer is always killed, and restarted only while playing with the playing track found in
  // the library.
  KillTimer(m_rollbackTimer);
  if (!music || music->m_nMusicState == MUSIC_STOPPED) return;
  const int found = FindPlayingItem();
  if (found < 0) return;
  music->m_nCurrentItem = found;
  // When it fires, OnTimer scrolls the panel back to the playing item.
  StartTimer(m_rollbackTimer, MUSIC_ROLLBACK_TIMER, m_rollbackPeriod);
}

int CMusicPage::OnTimer(plat::UINT_PTR id) {
  switch (id) {
    case MUSIC_ROLLBACK_TIMER:
      // Each timer is one-shot: it is killed as soon as it fires.
      KillTimer(m_rollbackTimer);
      return ShowListPanelItem();
    case MUSIC_ALBUM_ART_TIMER:
      KillTimer(m_albumArtTimer);
      DrawAlbumArt();
      return 1;
    case MUSIC_CURSOR_TIMER: {
      KillTimer(m_cursorTimer);
      plat::POINT point{};
      plat::GetCursorPos(&point);
      plat::ScreenToClient(Owner(), &point);
      plat::RECT client{};
      plat::GetClientRect(Owner(), &client);
      // A cursor outside the client area is left shown; right and bottom edges count as outside.
      if (point.x < client.left || point.x >= client.right || point.y < client.top || point.y >= client.bottom) return 1;
      Frame().Services().HideCursor();
      // The bars are hidden only on the visualization display; the cursor is hidden on any page.
      if (MusicPageId() == MUSIC_PAGE_VISUALIZATION_DISPLAY) {
        Frame().Services().SetCaptionBarVisible(0, 0);
        Frame().Services().SetPlaybackBarVisible(0, 0);
      }
      return 1;
    }
    default:
      return 0;
  }
}

int CMusicPage::OnResize() {
  CShellPage::OnResize();
  if (MusicPageId() == MUSIC_PAGE_VISUALIZATION_DISPLAY) {
    Frame().Services().SetPlaybackBarVisible(0, 0);
    Frame().Services().SetCaptionBarVisible(0, 0);
  }
  // The cursor timer is killed, so no pending hide follows the resize; the result of the Music
  // Resize action is returned.
  KillTimer(m_cursorTimer);
  return OnAction("Music Resize");
}

bool CMusicPage::IsIgnoredRippingClick(int x, int y) {
  const int list = PanelList();
  // Only clicks on the ripping page's panel are filtered; everywhere else this is false.
  if (MusicPageId() != MUSIC_PAGE_RIPPING || list < 0 || HitTestList(plat::POINT{x, y}) != list) return false;
  // On the ripping page only the item icons of the list take clicks.
  int hitList = -1;
  const int item = HitTestListItem(plat::POINT{x, y}, &hitList);
  plat::RECT icon{};
  // The click is kept only inside the icon of an item in the panel, with the icon's right and
  // bottom edges exclusive.
  return item < 0 || hitList != list || !GetListItemIconScreenRect(item, list, &icon) || x < icon.left ||
         x >= icon.right || y < icon.top || y >= icon.bottom;
}

int CMusicPage::OnButtonDown(int x, int y) {
  if (IsIgnoredRippingClick(x, y)) return 0;
  const CMusicConfig* music = Music();
  // While playing, a click shows the playback bar and, after the base handling, restarts the
  // rollback timer.
  const bool playing = music && music->m_nMusicState != MUSIC_STOPPED;
  if (playing) Frame().Services().SetPlaybackBarVisible(1, 0);
  const int result = CShellPage::OnButtonDown(x, y);
  if (playing) RestartRollbackTimer();
  return result;
}

int CMusicPage::OnButtonUp(int x, int y) { return IsIgnoredRippingClick(x, y) ? 0 : CShellPage::OnButtonUp(x, y); }

int CMusicPage::OnKeyDown(plat::UINT vk, plat::UINT repeat, plat::UINT flags) {
  const int result = CShellPage::OnKeyDown(vk, repeat, flags);
  // The highlighted item's texts follow the focus the key moved.
  if (ActiveModule() == MODULE_MUSIC) OnListEntryHook();
  const CMusicConfig* music = Music();
  // A key press while playing restarts the rollback countdown, as a click does.
  if (music && music->m_nMusicState != MUSIC_STOPPED) RestartRollbackTimer();
  return result;
}

int CMusicPage::FocusedPanelRow() {
  const int list = PanelList();
  int kind = 0, slot = 0, row = -1;
  // -1 unless the panel has the focus on an item entry; otherwise the data row.
  if (list < 0 || FocusedList() != list) return -1;
  if (!SplitEntry(list, FocusedEntry(), &kind, &slot) || kind != ENTRY_ITEM) return -1;
  return ElementIndex().RowToItem(list, slot, &row) && row >= 0 ? row : -1;
}

int CMusicPage::OnKeyLeft(int flag) {
  // Only vendor 4 goes up with Left, and only on the folders page; the key is consumed on every
  // page.
  if (VendorId() != 4) return CSkinPage::OnKeyLeft(flag);
  if (MusicPageId() == MUSIC_PAGE_FOLDERS) GoUpBrowserFolder();
  return 1;
}

int CMusicPage::OnKeyRight(int flag) {
  if (VendorId() != 4) return CSkinPage::OnKeyRight(flag);
  const int id = MusicPageId();
  // Right does nothing on vendor 4's ripping page.
  if (id == MUSIC_PAGE_RIPPING) return 1;
  if (id != MUSIC_PAGE_FOLDERS) return CSkinPage::OnKeyRight(flag);
  int kind = 0, index = 0;
  const int row = FocusedPanelRow();
  // Only folder rows are entered; file and up-level rows ignore Right, but the key is still
  // consumed.
  if (row >= 0 && m_musicBrowser->GetEntryByIndex(row, kind, index) && kind == FILE_LIST_FOLDER)
    EnterBrowserFolder(index);
  return 1;
}

int CMusicPage::OnKeyDown(int flag) {
  if (VendorId() == 4 && MusicPageId() == MUSIC_PAGE_RIPPING) {
    int count = 0;
    ElementIndex().GetItemCountByName(kPanel, &count);
    const int row = FocusedPanelRow();
    // On the last row, Down is swallowed instead of leaving the list. Example: 12 rows, row 11
    // gives 11 + 1 >= 12.
    if (row >= 0 && row + 1 >= count) return 1;
  }
  return CSkinPage::OnKeyDown(flag);
}

int CMusicPage::PressFocusedEntry() {
  const int id = MusicPageId();
  const int row = FocusedPanelRow();
  // Vendor 4's folders and CD tracks pages tag the focused row; other cases keep the default
  // press.
  if (VendorId() != 4 || row < 0 || (id != MUSIC_PAGE_FOLDERS && id != MUSIC_PAGE_CD_TRACKS_2))
    return CSkinPage::PressFocusedEntry();
  int kind = 0, index = 0;
  if (id == MUSIC_PAGE_FOLDERS && m_musicBrowser->GetEntryByIndex(row, kind, index)) {
    // index counts within its kind (folders or files), not the row.
    if (kind == FILE_LIST_FOLDER) return Send("Music TagFolders", index, 0);
    if (kind == FILE_LIST_FILE) return Send("Music TagFiles", index, 0);
    return CSkinPage::PressFocusedEntry();
  }
  // The CD tracks page sends the data row itself.
  return Send("Music TagFiles", row, 0);
}

int CMusicPage::OnMouseWheel(plat::UINT, int delta, int x, int y) {
  const int list = PanelList();
  // The wheel scrolls one row per event whatever the delta's size; 0 is returned when the cursor
  // is off the panel or it cannot scroll.
  if (list < 0 || HitTestList(plat::POINT{x, y}) != list) return 0;
  int can = 0;
  if (delta > 0 && ElementIndex().CanScrollUp(list, &can) && can) {
    ElementIndex().ScrollUp(list, 1);
  } else if (delta < 0 && ElementIndex().CanScrollDown(list, &can) && can) {
    ElementIndex().ScrollDown(list, 1);
  } else {
    return 0;
  }
  CSkinPage::Redraw(0);
  return 1;
}

int CMusicPage::LoadLayout(const std::string& path) {
  // Both timers are killed, since they act on the layout about to be replaced.
  KillTimer(m_cursorTimer);
  KillTimer(m_albumArtTimer);
  // The same page loaded again (a browsed folder's list refreshed) keeps the
  // scroll position the browser gave it.
  int top = 0;
  // The scroll top is kept only when the same path reloads and reading it succeeds.
  if (path != CurrentPath() || !ElementIndex().GetTopIndexByName(kPanel, &top)) top = 0;
  const int loaded = CSkinPage::LoadLayout(path);
  // A fresh layout counts no rows, so the base put the focus past the list
  // panel. The panel is counted now and, when it has rows, the first
  // focusable list gets the focus as the base would have given it.
  if (loaded && Music() && PanelList() >= 0) {
    const int count = ListItemCount();
    ElementIndex().SetItemCountByName(kPanel, count);
    // A kept top beyond the new count falls back to 0.
    ElementIndex().SetTopIndexByName(kPanel, top > 0 && top < count ? top : 0);
    if (const int list = FirstFocusableList(); list >= 0) SetFocus(list, FirstFocusableEntry(list));
  }
  // The focused row is named from the first paint on, not only once the
  // focus moves. Its cover is asked for once the focus moves: looking it up
  // in the library would hold a folder of many files' first page.
  if (loaded) UpdateHighlight(false);
  const int vendor = VendorId();
  // The up-level row is hidden again after every load for vendors 1 and 4.
  if (vendor == 1 || vendor == 4) m_musicBrowser->SetShowUpLevel(0);
  if (ActiveModule() == MODULE_MUSIC) Frame().Services().SetCaptionBarVisible(1, 0);
  return loaded;
}

int CMusicPage::OnLeave() {
  KillTimer(m_cursorTimer);
  KillTimer(m_albumArtTimer);
  return CSkinPage::OnLeave();
}

// ---- state queries ----

int CMusicPage::QueryButtonState(const std::string& action, int* shown, int* enabled, int* checked) {
  // When the frame answers for this action, its answer stands and 0 is returned.
  if (QueryFrameButtonState(action, shown)) return 0;
  if (action == "Music Settings") {
    if (shown) *shown = ActiveModule() == MODULE_MUSIC ? 1 : 0;
    return 0;
  }
  return CShellPage::QueryButtonState(action, shown, enabled, checked);
}

int CMusicPage::QueryListActionState(int list, int action, int* shown, int* enabled, int* checked) {
  std::string name;
  const CMusicConfig* music = Music();
  if (!Layout() || !Layout()->GetListActionName(name, action, list)) return 0;
  // A non-negative result marks a scroll action; shown and enabled both follow whether it can
  // scroll.
  if (const int can = PageActionCanScroll(name, list); can >= 0) {
    if (shown) *shown = can;
    if (enabled) *enabled = can;
    return 0;
  }
  // Browsing by album, artist or song is always disabled.
  if (name == "Music Browse By Album" || name == "Music Browse By Artist" || name == "Music Browse By Song") {
    if (enabled) *enabled = 0;
    return 0;
  }
  if (name == "Music Settings") {
    if (shown) *shown = ActiveModule() == MODULE_MUSIC ? 1 : 0;
    return 0;
  }
  if (name == "Music Copy") {
    // Copy hands the marked files to the module that opened Music to copy or
    // burn them: entered from the home page there is none to hand them to.
    if (shown) *shown = music && (music->m_bCopyToDriveMode || music->m_bCopyToFolderMode) ? 1 : 0;
    return 0;
  }
  // The remaining actions need a music config and all three out-params.
  if (!music || !shown || !enabled || !checked) return 0;
  const int answer = QueryMusicActionState(*music, name, *shown, *enabled, *checked);
  // For vendor 1, Rip Now is disabled while anything plays, whatever the shared query said.
  if (name == "Music Rip Now" && VendorId() == 1 && music->m_nMusicState != MUSIC_STOPPED) *enabled = 0;
  return answer;
}

int CMusicPage::QueryListItemState(int list, int item, int* shown, int* enabled, int* checked) {
  if (list != PanelList()) return 0;
  int valid = 0;
  // shown follows whether the slot holds a valid row; enabled is left unchanged except below.
  ElementIndex().IsRowValid(list, item, &valid);
  if (shown) *shown = valid;
  const int id = MusicPageId();
  // On vendor 4's devices page, slots 2 and 3 are disabled.
  if (id == MUSIC_PAGE_DEVICES && VendorId() == 4 && (item == 2 || item == 3) && enabled) *enabled = 0;
  // On pages 15 to 19, the row of the playing track is checked; other rows keep the checked value
  // given.
  if (id >= 15 && id <= 19 && checked) {
    int row = -1;
    const int playing = FindPlayingItem();
    if (playing >= 0 && ElementIndex().RowToItem(list, item, &row) && row == playing) *checked = 1;
  }
  return 0;
}

int CMusicPage::QueryTextShown(const std::string& name, int* shown) {
  const bool radio = ActiveModule() == MODULE_RADIO;
  // The two titles exclude each other: the radio module shows the radio title.
  if (name == "Music TrackPage Title" && shown) *shown = radio ? 0 : 1;
  if (name == "Radio TrackPage Title" && shown) *shown = radio ? 1 : 0;
  return 0;
}

int CMusicPage::QueryStillImageShown(const std::string& name, int* shown) {
  if (name == "Music Album Border" && shown) {
    const bool radio = ActiveModule() == MODULE_RADIO;
    *shown = !radio && (VendorId() != 2 || MusicPageId() == MUSIC_PAGE_ALBUM_TRACKS) ? 1 : 0;
  }
  return 0;
}

// Tooltips are never shown here.
int CMusicPage::ShowTooltip(int) { return 0; }
