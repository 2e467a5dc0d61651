// CPhotoPage: the controller's events, the browsers' sink, actions, keys and
// mouse. Drawing is in photo_page_draw.cpp, texts in photo_page_texts.cpp,
// the drive selector in photo_drive_list.cpp.
#include "lounge/pages/photo/photo_page.h"

#include <algorithm>
#include <utility>

#include "corebridge/core/config.h"
#include "corebridge/core/photo_config.h"
#include "corebridge/core/photo_views.h"
#include "lounge/pages/common/file_paths.h"
#include "lounge/pages/common/shell_files.h"
#include "lounge/shell/action_state_photo.h"
#include "lounge/shell/app_services.h"
#include "lounge/skin/skin_text.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/skin/page_element_index.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace {

// These are skin list names. ListIndex looks them up, and ListNameOf orders them by source id.
constexpr const char* kThumbnailBrowser = "Photo Thumbnail Browser";
constexpr const char* kMusicBrowser = "Photo BG Music Browser";
constexpr const char* kDriveSelector = "Photo Multi Drive Selector";
constexpr const char* kAcquireBrowser = "Photo Acquire Image Browser";
constexpr const char* kFolderSelectBrowser = "Photo Folder Select Browser";
constexpr const char* kDriveSelectorPath = "Photo\\PhotoDriveSelector";
constexpr const char* kPlaybackBarPath = "FloatingBar\\PlaybackBar\\PhotoPlaybackBar";

// The hand-over views of the record and burning hubs: the user marks the
// pictures to copy or burn there.
bool IsHandOverView(int state) { return state == photo::kViewRecordFolder || state == photo::kViewRecordBrowse; }

// This is a single spot for the template argument used by OnFolderAdded and OnFileAdded.
PhotoRecord RecordOf(const FileListEntry& entry) { return RecordOfEntry<PhotoRecord>(entry); }

// Compares in int, so a negative index or an empty list gives false.
template <class Record>
bool InList(const std::vector<Record>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size());
}

}  // namespace

// Only vendors 1, 2 and 4 change anything; every other vendor keeps PhotoLayoutParams' defaults.
PhotoLayoutParams PhotoLayoutFor(int vendor) {
  PhotoLayoutParams p;
  switch (vendor) {
    case 1:
      p.showUpLevel = 0;
      p.frameMarginXDivisor = 8;
      p.frameMarginYDivisor = 5;
      break;
    case 2:
      p.frameMarginXDivisor = 15;
      p.frameMarginYDivisor = 15;
      break;
    case 4:
      p.showUpLevel = 0;
      p.mosaicRows = 3;
      p.mosaicColumns = 3;
      p.frameMarginXDivisor = 50;
      p.frameMarginYDivisor = 30;
      p.folderThumbWidth = 800;
      break;
    default:
      break;
  }
  return p;
}

// x and y divide the width and height. Under the default case, w 800, h 600, x 8, y 5 gives {100,
// 360, 700, 480}. A divisor of zero or less returns the whole area instead of dividing by it.
plat::RECT PhotoMosaicArea(int vendor, int w, int h, int x, int y) {
  if (x <= 0 || y <= 0) return plat::RECT{0, 0, w, h};
  if (vendor == 4) return plat::RECT{w / x, h / y, w - w / x, h - h / y};
  if (vendor == 2) return plat::RECT{(w / x) * 2, h / y, w - w / x, h - h / y};
  return plat::RECT{w / x, (h / y) * 3, w - w / x, h - h / y};
}

// The browsers take source ids 0, 1, 3 and 4, matching BrowserOf; 2 is the drive selector, which
// has no browser.
CPhotoPage::CPhotoPage(IShellFrame& frame)
    : CShellPage(frame),
      m_params(PhotoLayoutFor(frame.Options().vendorId)),
      m_photoBrowser(kPhotoFilter, this, this, 0),
      m_musicBrowser(kPhotoMusicFilter, this, this, 1),
      m_acquireBrowser(kPhotoFilter, this, this, 3),
      m_folderBrowser("||", this, this, 4),
      m_lister([this](PhotoFolderListed listed) { OnPhotoFolderListed(std::move(listed)); }) {
  for (CFileListSource* browser : {&m_photoBrowser, &m_musicBrowser, &m_acquireBrowser, &m_folderBrowser})
    browser->SetShowUpLevel(m_params.showUpLevel);
}

CPhotoPage::~CPhotoPage() = default;

// Config and Photo are null without a host, and every caller checks for that.
CConfig* CPhotoPage::Config() const { return Host() ? Host()->GetConfig() : nullptr; }
CPhotoConfig* CPhotoPage::Photo() const {
  CConfig* config = Config();
  return config ? config->m_pPhoto.get() : nullptr;
}
IUISystem* CPhotoPage::System() const { return Frame().UISystem(); }
int CPhotoPage::Vendor() const { return Frame().Options().vendorId; }
// Send returns 0 when there is no host, the same answer as a refused action.
int CPhotoPage::Send(const std::string& name, long a, long b) {
  return Host() ? Host()->ExecuteAction(name, a, b) : 0;
}

// Source 2 and unknown ids return null, so callers must check the result or exclude 2 first.
CFileListSource* CPhotoPage::BrowserOf(int source) {
  switch (source) {
    case 0: return &m_photoBrowser;
    case 1: return &m_musicBrowser;
    case 3: return &m_acquireBrowser;
    case 4: return &m_folderBrowser;
    default: return nullptr;
  }
}

// The array is indexed by source id; out-of-range ids get an empty name, which no list matches.
const char* CPhotoPage::ListNameOf(int source) {
  static const char* const kNames[] = {kThumbnailBrowser, kMusicBrowser, kDriveSelector, kAcquireBrowser,
                                       kFolderSelectBrowser};
  return source >= 0 && source < 5 ? kNames[source] : "";
}

int CPhotoPage::ListIndex(const char* name) const {
  int list = -1;
  return Layout() && Layout()->FindList(name, list) ? list : -1;
}

std::string CPhotoPage::ListNameAt(int list) const {
  std::string name;
  if (!Layout() || !Layout()->GetListName(name, list)) name.clear();
  return name;
}

bool CPhotoPage::IsFullScreenDisplay() {
  const CPhotoConfig* photo = Photo();
  if (!photo) return false;
  return photo->m_nFullScreen != 0 || (Vendor() == 1 && photo->m_nPhotoState == photo::kViewFullScreen);
}

// ---- IPhotoPageEvents ----

int CPhotoPage::ShowPage(const char* path) { return path ? LoadLayout(path) : 0; }

// The highlighted photo is saved from the old layout's focus before the new layout replaces the
// lists. It stays 0 unless the focus is on a file entry of the thumbnail list.
int CPhotoPage::LoadLayout(const std::string& path) {
  if (CPhotoConfig* photo = Photo()) {
    // The highlighted photo: the focused file entry of the thumbnail list.
    int highlighted = 0;
    const int list = FocusedList();
    int kind = 0, slot = 0, item = 0, entryKind = 0, index = 0;
    if (list >= 0 && list == ListIndex(kThumbnailBrowser) && SplitEntry(list, FocusedEntry(), &kind, &slot) &&
        kind == ENTRY_ITEM && ElementIndex().RowToItem(list, slot, &item) &&
        m_photoBrowser.GetEntryByIndex(item, entryKind, index) && entryKind == FILE_LIST_FILE)
      highlighted = index;
    photo->m_nHighlightedPhoto = highlighted;
  }
  int top = 0;
  // The thumbnail list's top goes back into the browser, so the position survives the layout
  // change.
  if (ElementIndex().GetTopIndexByName(kThumbnailBrowser, &top)) m_photoBrowser.SetPosition(top);
  m_highlightWaits.clear();
  const int loaded = CSkinPage::LoadLayout(path);
  // The archive link is pressed only after a successful load of the drive selector page.
  if (loaded && path == kDriveSelectorPath) {
    const int list = ListIndex("Photo Multi Drive Select List");
    int link = -1;
    // The archive link is pressed: marked, and its action sent, so the
    // controller browses the archive from here.
    if (list >= 0 && Layout()->FindListLink("Photo Archive", link, list)) {
      SetListLinkChecked(link, 1, list);
      OnAction("Photo Archive");
    }
  }
  return loaded;
}

// An unknown view gives an empty path, which ReloadPage treats as reloading the current page.
std::string CPhotoPage::PagePathOfView(int view) {
  switch (view) {
    case 0: case 3: case 17: case 24: case 25: case 26: case 27: case 28: case 29:
      return "Photo\\PhotoBrowser";
    case 2: return "Photo\\PhotoFullScreenDisplay";
    case 4: return "Photo\\PhotoEditingView";
    case 5: return "Photo\\PhotoImageAcquisitionBrowser";
    case 6: return "Photo\\PhotoSetting";
    case 7: return "Photo\\PhotoBGMusicBrowser";
    // The archive is the drive selector with its archive link pressed.
    case 20: case 23: return kDriveSelectorPath;
    case 21: case 22: return "Photo\\PhotoFolderSelect";
    case 30: case 31: return "Photo\\PhotoRecordBrowser";
    case 32: return "Photo\\PhotoEditMultiFile";
    default: return {};
  }
}

void CPhotoPage::RestoreFocus() {
  const auto saved = m_savedFocus.find(CurrentPath());
  if (saved != m_savedFocus.end() && Layout() && saved->second.first >= 0 && saved->second.second >= 0 &&
      saved->second.first < static_cast<int>(Layout()->Lists().size()))
    SetFocus(saved->second.first, saved->second.second);
  const CPhotoConfig* photo = Photo();
  if (Vendor() == 0 && photo && photo->m_nPhotoState == photo::kViewDriveSelector) SetFocus(0, 0);
}

// Going back to a page keeps the history in front of it. For example, with history A, B, C and
// target B, the last index holding B is 1, so two entries are trimmed, leaving A. When the target
// is not in the history, nothing is trimmed.
int CPhotoPage::ReloadPage() {
  // The page of the view the controller went back to: the current page
  // again, or an earlier page of the history (the pages after it are
  // forgotten, as going back forgets them).
  const CPhotoConfig* photo = Photo();
  const std::string target = photo ? PagePathOfView(photo->m_nPhotoState) : std::string();
  int loaded = 0;
  if (target.empty() || target == CurrentPath()) {
    loaded = ReloadLayout();
  } else {
    const std::vector<std::string>& history = History();
    std::size_t keep = history.size();
    for (std::size_t i = history.size(); i-- > 0;) {
      if (history[i] == target) {
        keep = i;
        break;
      }
    }
    TrimPageHistory(static_cast<int>(history.size() - keep));
    const std::size_t kept = History().size();
    loaded = LoadLayout(target);
    // LoadLayout may push the page being left onto the history; trimming back to the kept size
    // removes what it added.
    TrimPageHistory(static_cast<int>(History().size() - kept));
  }
  // The restored focus comes first, so the last shown photo, when there is one, takes the focus
  // over it.
  RestoreFocus();
  FocusPhotoShownLast();
  return loaded;
}

void CPhotoPage::FocusPhotoShownLast() {
  CPhotoConfig* photo = Photo();
  if (!photo) return;
  // The value is reset to -1 as it is read, so it steers the focus only once.
  const int index = std::exchange(photo->m_nLastShownPhoto, -1);
  const int list = ListIndex(kThumbnailBrowser);
  int slots = 0;
  if (list < 0 || !InList(photo->m_vecPhotos, index) || !Layout()->GetListItemCount(slots, list) || slots <= 0) return;
  // The item counts the way-up row, then the folders, then the photo. With the way-up shown and
  // usable, 4 folders and photo 10, the item is 15.
  const int item = (m_photoBrowser.GetShowUpLevel() && m_photoBrowser.CanGoUp() ? 1 : 0) +
                   m_photoBrowser.GetFolderCount() + index;
  // The list as the controller shows it next: the browser's entries from
  // its kept top, moved to the row of the photo when that is out of sight.
  ElementIndex().SetItemCountByName(kThumbnailBrowser, m_photoBrowser.GetEntryCount());
  int columns = 1;
  ElementIndex().GetColumnCount(list, &columns);
  columns = std::max(1, columns);
  int top = m_photoBrowser.GetPosition();
  // An item out of sight moves the top to the start of its row: item 15 with 4 columns gives top
  // 12.
  if (item < top || item >= top + slots) top = item - item % columns;
  ElementIndex().SetTopIndexByName(kThumbnailBrowser, top);
  // The top is read back as the element index kept it, so the browser's position matches the list.
  if (ElementIndex().GetTopIndexByName(kThumbnailBrowser, &top)) m_photoBrowser.SetPosition(top);
  int row = -1;
  if (ElementIndex().ItemToRow(list, item, &row) && row >= 0) SetFocus(list, EntryOf(list, ENTRY_ITEM, row));
}

int CPhotoPage::PopHistory(int count) {
  TrimPageHistory(count);
  return 1;
}

int CPhotoPage::ClearHistory() {
  ClearPageHistory();
  return 1;
}

int CPhotoPage::EnterModule(const char* path) {
  // This is cleared on each entry, so OnModuleExit acts once per visit.
  m_exited = false;
  // Vendor 4 has no playback or caption bars; every bar call below is skipped for it.
  const bool bars = Vendor() != 4;
  if (bars) Frame().SetPlaybackBarPath(kPlaybackBarPath);
  Frame().SetActivePage(this);
  CreateBackBuffer();
  // Without a path, the module opens on the drive selector.
  LoadLayout(path ? path : kDriveSelectorPath);
  Redraw(0);
  if (bars) Frame().Services().NotifyPlaybackBar(1);
  return 1;
}

int CPhotoPage::Redraw(int flag) {
  if (Vendor() != 4 && Host() && Host()->HasPlaybackBar()) Frame().Services().NotifyPlaybackBar(flag);
  return CSkinPage::Redraw(flag);
}

int CPhotoPage::OpenPhotoFolder(const char* folder, const char* root) {
  m_photoBrowser.SetRootFolder(root ? root : "");
  // The folder as the browser keeps it, and the path it lists.
  const std::string shown = file_list::ResolveDrivePath(folder ? folder : "");
  // The listed path has trailing slashes cut, while shown keeps the form the browser displays.
  const std::string path = file_list::ResolveDrivePath(file_list::CutTrailingSlashes(shown));
  if (path.empty() || file_list::IsDriveForm(path)) {
    // The drive list, or a drive without a medium: nothing to wait for.
    m_lister.Cancel();
    return m_photoBrowser.OpenFolder(shown);
  }
  // A folder of many thousand pictures is read away from the page: the
  // browser shows it empty until its listing comes.
  if (m_lister.Request(shown, path, kPhotoFilter, m_photoBrowser.GetSortMode())) return 1;
  CFileListSource::Listing waiting;
  waiting.folder = shown;
  // The browser opens the folder with an empty listing until the worker's listing arrives.
  m_photoBrowser.OpenFolder(shown, std::move(waiting));
  return 1;
}

void CPhotoPage::OnPhotoFolderListed(PhotoFolderListed listed) {
  // The records made with the listing take the place of the ones the
  // browser's reset drops (OnListReset), so that the browser's entries and
  // the records are one list again before the controller sorts them.
  m_listedFolders = std::move(listed.folders);
  m_listedPhotos = std::move(listed.photos);
  // The flag is on only during OpenFolder. OnListReset then installs the listed records, and
  // OnFolderAdded and OnFileAdded skip making their own.
  m_installingListing = true;
  m_photoBrowser.OpenFolder(listed.folder, std::move(listed.listing));
  m_installingListing = false;
  // Cleared so that later adds, made one by one, do not find leftover listed records.
  m_listedFolders.clear();
  m_listedPhotos.clear();
  // The list from its top, as the controller shows a folder it opened.
  RefreshBrowserList(0, 1);
}

int CPhotoPage::OpenMusicFolder(const char* folder) {
  if (!Photo()) return 0;
  const std::string path = folder ? folder : "";
  m_musicBrowser.SetRootFolder(path);
  return m_musicBrowser.OpenFolder(path);
}

int CPhotoPage::ResetAcquireBrowser() {
  m_acquireBrowser.Clear();
  return RefreshBrowserList(3, 1);
}

// Cancelled so that a listing still on its way does not replace the file list loaded here.
int CPhotoPage::LoadPhotoFileList(const std::vector<std::string>& files) {
  m_lister.Cancel();
  return m_photoBrowser.LoadFileList(files);
}

int CPhotoPage::OpenFolderSelectFolder(const char* folder, const char* root) {
  m_folderBrowser.SetRootFolder(root ? root : "");
  return m_folderBrowser.OpenFolder(folder ? folder : "");
}

int CPhotoPage::RefreshBrowserList(int source, int resetTop) {
  // The range check comes first because source 2 has no browser and is counted from DriveEntries
  // instead.
  if (!Photo() || source < 0 || source > 4) return 0;
  const char* name = ListNameOf(source);
  const int count = source == 2 ? static_cast<int>(DriveEntries().size()) : BrowserOf(source)->GetEntryCount();
  ElementIndex().SetItemCountByName(name, count);
  // Only the photo and music lists get a top here: 0 when resetTop is set, else the browser's kept
  // position.
  if (source == 0 || source == 1) {
    const int top = resetTop ? 0 : BrowserOf(source)->GetPosition();
    ElementIndex().SetTopIndexByName(name, top);
  }
  // The list shows its new entries with the next paint.
  CSkinPage::Redraw(0);
  return 1;
}

int CPhotoPage::AddBrowserFile(const char* path, int source) {
  CFileListSource* browser = BrowserOf(source);
  if (!browser || !path) return 0;
  // A photo listing still on its way would reset the browser and lose the added file, so it is
  // cancelled.
  if (source == 0) m_lister.Cancel();
  browser->AddFile(path);
  return RefreshBrowserList(source, 0);
}

int CPhotoPage::GetBrowserFolder(std::string& folder, int source, int requireFiles) {
  folder.clear();
  CFileListSource* browser = BrowserOf(source);
  if (!browser) return 0;
  // With requireFiles set, a folder holding no files counts as no folder.
  if (requireFiles && browser->GetFileCount() == 0) return 0;
  folder = browser->GetCurrentFolder();
  return folder.empty() ? 0 : 1;
}

int CPhotoPage::CollectFiles(const char* folder, const char* filter, std::vector<std::string>& files, int flag) {
  if (!folder) return 0;
  return CollectFilesRecursive(folder, filter ? filter : "", files, flag);
}

std::string CPhotoPage::AcquireProgressText(int percent) {
  // 42 gives "42  %". Any value outside 0 to 100 other than -1 and -2 gives an empty text.
  if (percent >= 0 && percent <= 100) return std::to_string(percent) + "  %";
  if (percent == -1) return UIStringOrEmpty("PREPARING");
  if (percent == -2) return UIStringOrEmpty("FAILED");
  return {};
}

int CPhotoPage::ShowAcquireProgress(int percent) {
  const CPhotoConfig* photo = Photo();
  // Returns 0 outside the acquire view. When the element is missing it still returns 1 and keeps
  // the text.
  if (!photo || photo->m_nPhotoState != photo::kViewAcquire) return 0;
  m_lastAcquireText = AcquireProgressText(percent);
  plat::RECT rect;
  if (!GetTextScreenRectByName("Photo Acquiring Percentage", &rect)) return 1;
  // The old value goes with the back buffer's picture of the element.
  DrawTextAt(m_lastAcquireText, rect.left, rect.top, rect.right, rect.bottom, ALIGN_CENTER, 0xFFFFFF,
             SKIN_FIT_ELLIPSIS);
  return 1;
}

plat::HWND CPhotoPage::GetDisplayWindow() { return Owner(); }

// ---- IFileBrowserSink ----

int CPhotoPage::OnListReset(int sourceId) {
  m_highlightWaits.clear();
  if (sourceId == 0) {
    // The folder list follows the photo browser's folders: its thumbnails go
    // with it.
    if (CPhotoConfig* photo = Photo()) {
      for (PhotoRecord& record : photo->m_vecFolders) {
        if (record.hThumbnail) plat::DeleteObject(record.hThumbnail);
        record.hThumbnail = nullptr;
      }
      photo->m_vecFolders.clear();
    }
  }
  // Each source sends its own kill action; the folder-select source (4) and unknown ids send
  // nothing and return 0.
  if (sourceId == 3) return Send("Photo Kill Photo Files");
  if (sourceId == 1) return Send("Photo Kill BGMusic Files");
  if (sourceId != 0) return 0;
  const int killed = Send("Photo Kill Photo Files");
  // The listed records go in only after the kill action was sent and only while a listing is being
  // installed; they get the same marks as records added one by one.
  if (CPhotoConfig* photo = Photo(); photo && m_installingListing) {
    // A listing made away from the page brings its records: marked as a
    // record added one by one would be.
    for (PhotoRecord& record : m_listedFolders) record.bChecked = FolderMark();
    for (PhotoRecord& record : m_listedPhotos) record.bChecked = PhotoMark(*photo);
    photo->m_vecFolders = std::move(m_listedFolders);
    photo->m_vecPhotos = std::move(m_listedPhotos);
  }
  return killed;
}

// Vendor 4 starts folders unmarked; the others start them marked.
int CPhotoPage::FolderMark() const { return Vendor() == 4 ? 0 : 1; }

int CPhotoPage::PhotoMark(const CPhotoConfig& photo) const {
  // Pictures to hand over start unmarked: the user picks them.
  if (IsHandOverView(photo.m_nPhotoState)) return 0;
  // Vendor 4 marks new photos only in the multi-edit view; other vendors mark them outside the
  // hand-over views.
  if (Vendor() == 4) return photo.m_nPhotoState == photo::kViewMultiEdit ? 1 : 0;
  return 1;
}

int CPhotoPage::OnFolderAdded(int sourceId, const FileListEntry& entry) {
  CPhotoConfig* photo = Photo();
  if (sourceId != 0 || !photo) return 0;
  // The record already came in through OnListReset; adding another would give the folder two
  // records.
  if (m_installingListing) return 1;  // its record came with the listing
  PhotoRecord record = RecordOf(entry);
  record.bChecked = FolderMark();
  photo->m_vecFolders.push_back(std::move(record));
  return 1;
}

int CPhotoPage::OnFileAdded(int sourceId, const FileListEntry& entry) {
  CPhotoConfig* photo = Photo();
  if (!photo) return 0;
  if (sourceId == 0 && m_installingListing) return 1;  // its record came with the listing
  if (sourceId == 0 || sourceId == 3) {
    PhotoRecord record = RecordOf(entry);
    record.bChecked = PhotoMark(*photo);
    photo->m_vecPhotos.push_back(std::move(record));
    return 1;
  }
  if (sourceId == 1) {
    // Music records are kept only for the music browser (source 1); other sources get 0.
    photo->m_vecMusic.push_back(PhotoMusicRecord(RecordOf(entry)));
    return 1;
  }
  return 0;
}

int CPhotoPage::OnFolderChanged(int sourceId, int entryCount, int listTop) {
  CPhotoConfig* photo = Photo();
  if (!photo || sourceId < 0 || sourceId > 4) return 0;
  const char* name = ListNameOf(sourceId);
  ElementIndex().SetItemCountByName(name, entryCount);
  ElementIndex().SetTopIndexByName(name, listTop);
  if (sourceId == 0) {
    // The chosen sort is sent again for each newly opened folder; sort kind 0 leaves the listing
    // order.
    if (photo->m_nPhotoSortKind == 1) Send("Photo Sort By Name");
    else if (photo->m_nPhotoSortKind == 2) Send("Photo Sort By Date");
    photo->m_strCurrentFolder = m_photoBrowser.GetCurrentFolder();
  } else if (sourceId == 1) {
    Send("Photo Update BGMusic Explore Item");
  }
  return 1;
}

int CPhotoPage::GetUpLevelIcon(int sourceId, std::string& path) {
  // Only the background-music browser (source 1) has its own.
  return VendorUpLevelIcon(sourceId == 1 ? Vendor() : 0, "sub-files-music-up.bmp", path);
}

int CPhotoPage::OnFileActivated(int sourceId, int fileIndex) {
  CPhotoConfig* photo = Photo();
  if (!photo) return 0;
  if (sourceId == 1) {
    // An index outside the music records sets the track type to 0; both cases then return through
    // "Photo Return".
    if (InList(photo->m_vecMusic, fileIndex)) {
      photo->m_nBgMusicType = 6;
      photo->m_chosenMusic = photo->m_vecMusic[static_cast<std::size_t>(fileIndex)];
      photo->m_chosenMusic.hThumbnail = nullptr;  // the list keeps its own
      // A shortcut plays its target when one is known, else its own path.
      photo->m_wszBgTrackPath = photo->m_chosenMusic.bShortcut && !photo->m_chosenMusic.strTargetPath.empty()
                                    ? photo->m_chosenMusic.strTargetPath
                                    : photo->m_chosenMusic.strPath;
      photo->m_wszBgTrackName = photo->m_chosenMusic.strName;
      // The chosen track's tags replace those of the one chosen before.
      photo->m_wszBgTrackAlbum = photo->m_chosenMusic.strAlbum;
      photo->m_wszBgTrackArtist = photo->m_chosenMusic.strArtist;
      photo->m_wszBgTrackGenre = photo->m_chosenMusic.strGenre;
      photo->m_wszBgTrackCollectionId = photo->m_chosenMusic.strCollectionId;
      photo->m_wszBgTrackDurationText = photo->m_chosenMusic.strDurationText;
      photo->m_dBgTrackDuration = photo->m_chosenMusic.dDuration;
    } else {
      photo->m_nBgMusicType = 0;
    }
    return Send("Photo Return");
  }
  // Only the photo browser's files open pictures; other sources and bad indices return 0.
  if (sourceId != 0 || !InList(photo->m_vecPhotos, fileIndex)) return 0;
  const int state = photo->m_nPhotoState;
  if (state == photo::kViewBurnBrowser || IsHandOverView(state)) {
    PhotoRecord& record = photo->m_vecPhotos[static_cast<std::size_t>(fileIndex)];
    // In the burn and hand-over views, activating a photo toggles its mark instead of opening it.
    record.bChecked = record.bChecked ? 0 : 1;
    Redraw(1);
    return 1;
  }
  // Views 23 to 29 open a photo like the browser view does.
  if (state == photo::kViewBrowser || (state >= 23 && state <= 29)) {
    photo->m_nCurrentPhoto = fileIndex;
    LoadLayout("Photo\\PhotoFullScreenDisplay");
    const int sent = Send("Photo Fullscreen");
    // Full screen starts with the playback bar notified and the caption bar hidden; a mouse move
    // shows them again.
    Frame().Services().NotifyPlaybackBar(1);
    Frame().Services().SetCaptionBarVisible(0, 0);
    return sent;
  }
  if (state == photo::kViewEditBrowser) {
    photo->m_nCurrentPhoto = fileIndex;
    LoadLayout("Photo\\PhotoEditingView");
    return Send("Photo Edit View");
  }
  // Other views ignore the activation but report it handled.
  return 1;
}

int CPhotoPage::GetListTop(int sourceId, int& top) {
  // Only the photo, music and folder-select lists answer; top is left untouched on failure.
  if (sourceId != 0 && sourceId != 1 && sourceId != 4) return 0;
  int value = 0;
  if (!ElementIndex().GetTopIndexByName(ListNameOf(sourceId), &value)) return 0;
  top = value;
  return 1;
}

int CPhotoPage::SetListTop(int sourceId, int row) {
  // Requiring a browser refuses source 2 and unknown ids.
  if (!BrowserOf(sourceId)) return 0;
  return ElementIndex().SetTopIndexByName(ListNameOf(sourceId), row);
}

int CPhotoPage::ScrollListUp(int sourceId, int rows) {
  // Scrolling needs a valid source id, since ListNameOf only names ids 0 to 4.
  if (sourceId < 0 || sourceId > 4) return 0;
  ElementIndex().ScrollUpByName(ListNameOf(sourceId), rows);
  return Redraw(0);
}

int CPhotoPage::ScrollListDown(int sourceId, int rows) {
  if (sourceId < 0 || sourceId > 4) return 0;
  ElementIndex().ScrollDownByName(ListNameOf(sourceId), rows);
  return Redraw(0);
}

int CPhotoPage::OnSelectionChanged(int sourceId, int displayIndex) {
  const int list = ListIndex(ListNameOf(sourceId));
  // Selection changes of a list without the focus are ignored.
  if (list < 0 || list != FocusedList()) return 0;
  int row = -1;
  int valid = 0;
  if (ElementIndex().ItemToRow(list, displayIndex, &row) && ElementIndex().IsRowValid(list, row, &valid) && valid) {
    const int entry = EntryOf(list, ENTRY_ITEM, row);
    // Returns 1 only when the focus moved onto the item itself.
    if (entry >= 0 && QueryEntryShownEnabled(list, entry)) {
      SetFocus(list, entry);
      return 1;
    }
  }
  // The entry is not on a usable row: the focus goes to a valid entry.
  if (!QueryEntryShownEnabled(list, FocusedEntry())) {
    const int first = FirstFocusableEntry(list);
    if (first >= 0) SetFocus(list, first);
  }
  return 0;
}

// ---- IModulePage ----

int CPhotoPage::OnResize() {
  CShellPage::OnResize();
  if (IsFullScreenDisplay()) {
    if (Vendor() != 4) {
      Frame().Services().SetCaptionBarVisible(0, 0);
      Frame().Services().SetPlaybackBarVisible(0, 0);
    }
    // The cursor timer stops; the next mouse move starts it again.
    plat::KillTimer(Owner(), kPhotoCursorTimer);
  }
  const CPhotoConfig* photo = Photo();
  if (photo && photo->m_nPhotoState == photo::kViewSlideShow) Send("Photo Slideshow Resize");
  return 1;
}

int CPhotoPage::OnMouseMove(int x, int y) {
  if (Vendor() == 4) return 0;
  if (IsFullScreenDisplay()) {
    Frame().Services().SetCaptionBarVisible(1, 0);
    Frame().Services().SetPlaybackBarVisible(1, 0);
    // Each move re-arms the same timer id, so the bars hide 4000 ms after the last move.
    if (Owner()) plat::SetTimer(Owner(), kPhotoCursorTimer, 4000, nullptr);
  }
  const int moved = CShellPage::OnMouseMove(x, y);
  DrawEntryTexts();
  return moved;
}

int CPhotoPage::OnButtonDown(int x, int y) { return CShellPage::OnButtonDown(x, y); }

int CPhotoPage::OnButtonUp(int x, int y) {
  if (Vendor() == 4) return 0;
  const CPhotoConfig* photo = Photo();
  // Outside vendor 1, a click in the full-screen view sends "Photo Fullscreen" instead of reaching
  // the page's elements.
  if (Vendor() != 1 && photo && photo->m_nPhotoState == photo::kViewFullScreen) return Send("Photo Fullscreen");
  return CShellPage::OnButtonUp(x, y);
}

int CPhotoPage::OnKeyDown(plat::UINT vk, plat::UINT repeat, plat::UINT flags) {
  const int handled = CShellPage::OnKeyDown(vk, repeat, flags);
  DrawEntryTexts();
  return handled;
}

int CPhotoPage::OnTimer(plat::UINT_PTR id) {
  if (id != kPhotoCursorTimer) return 0;
  // Killed first, so the timer fires once per arming.
  plat::KillTimer(Owner(), kPhotoCursorTimer);
  plat::POINT cursor{};
  plat::RECT client{};
  plat::GetCursorPos(&cursor);
  plat::ScreenToClient(Owner(), &cursor);
  plat::GetClientRect(Owner(), &client);
  const bool inside = cursor.x >= client.left && cursor.x < client.right && cursor.y >= client.top &&
                      cursor.y < client.bottom;
  // The cursor hides only inside the client area and off the bars.
  if (inside && !Frame().IsCursorOverBars()) Frame().Services().HideCursor();
  // The bars slide away wherever the cursor is.
  if (Vendor() != 4) {
    Frame().Services().SetCaptionBarVisible(0, 1);
    Frame().Services().SetPlaybackBarVisible(0, 1);
  }
  return 1;
}

int CPhotoPage::OnMouseWheel(plat::UINT, int delta, int x, int y) {
  const CPhotoConfig* photo = Photo();
  if (!photo) return 0;
  const plat::POINT point{x, y};
  const auto inside = [&point](const plat::RECT& r) {
    return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
  };
  plat::RECT display{};
  const bool overDisplay =
      GetStillImageScreenRectByName("Photo DisplayWnd Image Position", &display) && inside(display);
  if (photo->m_nPhotoState == photo::kViewFullScreen || overDisplay) {
    // A negative delta means the next image. When the controller refuses, the wheel falls through
    // to list scrolling.
    if (Send(delta < 0 ? "Photo NextImage" : "Photo PreviousImage")) return 1;
  }
  // The first listed list under the point takes the wheel, and the result says whether it could
  // scroll; the acquire browser is not among them.
  for (const char* name : {kThumbnailBrowser, kMusicBrowser, kDriveSelector, kFolderSelectBrowser}) {
    plat::RECT rect{};
    const int list = ListIndex(name);
    if (list < 0 || !GetListScreenRect(list, &rect) || !inside(rect)) continue;
    int can = 0;
    const int step = 1;
    if (delta < 0) {
      if (ElementIndex().CanScrollDown(list, &can) && can) ElementIndex().ScrollDown(list, step);
    } else if (ElementIndex().CanScrollUp(list, &can) && can) {
      ElementIndex().ScrollUp(list, step);
    }
    if (can) Redraw(1);
    return can;
  }
  return 0;
}

int CPhotoPage::OnModuleExit() {
  // A second exit (the Home handler after the module left) does nothing.
  if (m_exited) return 0;
  m_exited = true;
  m_lister.Cancel();
  return Send("Photo Exit");
}

// ---- CSkinPage ----

int CPhotoPage::OnLeave() {
  // The focus is kept per page path, and RestoreFocus reads it back when that page loads again.
  if (!CurrentPath().empty()) m_savedFocus[CurrentPath()] = {FocusedList(), FocusedEntry()};
  const int left = CSkinPage::OnLeave();
  if (Vendor() != 4) {
    Frame().Services().SetCaptionBarVisible(1, 0);
    Frame().Services().SetPlaybackBarVisible(0, 0);
  }
  if (Owner()) plat::KillTimer(Owner(), kPhotoCursorTimer);
  return left;
}

int CPhotoPage::QueryButtonState(const std::string& action, int* shown, int* enabled, int* checked) {
  // Frame buttons are answered first, even when there is no photo configuration.
  if (QueryFrameButtonState(action, shown)) return 1;
  const CPhotoConfig* photo = Photo();
  if (!photo || !shown || !enabled || !checked) return 0;
  return QueryPhotoActionState(*photo, action, *shown, *enabled, *checked);
}

int CPhotoPage::QueryListShown(const std::string& name, int* shown) {
  const CPhotoConfig* photo = Photo();
  // The multi-edit view hides every list whatever its name.
  if (photo && shown && photo->m_nPhotoState == photo::kViewMultiEdit) {
    *shown = 0;
    return 1;
  }
  (void)name;
  return 0;
}

int CPhotoPage::QueryListActionState(int list, int action, int* shown, int* enabled, int* checked) {
  std::string name;
  if (!Layout() || !Layout()->GetListActionName(name, action, list) || !enabled) return 0;
  // The comma expression sets enabled and returns 1.
  if (name == "UpLevel") return *enabled = m_photoBrowser.CanGoUp() ? 1 : 0, 1;
  if (name == "BG Music UpLevel") return *enabled = m_musicBrowser.CanGoUp() ? 1 : 0, 1;
  // Vendor 2's editor entry is enabled only when an editor path is configured.
  if (name == "Photo Acquire Edit App" && Vendor() == 2)
    return *enabled = Frame().Options().photoProgramPath.empty() ? 0 : 1, 1;
  const CPhotoConfig* photo = Photo();
  if (!photo || !shown || !checked) return 0;
  const int answered = QueryPhotoActionState(*photo, name, *shown, *enabled, *checked);
  // The browser in its edit mode shows its Edit entry checked.
  if (name == "Photo Edit Browser") {
    *checked = photo->m_nPhotoState == photo::kViewEditBrowser ? 1 : 0;
    return 1;
  }
  return answered;
}

void CPhotoPage::FocusFirstPhotoToEdit() {
  // Edit is a mode of the browser: the next photo opened goes to the editing
  // view. The focus moves onto the first photo shown and the Edit entry
  // shows checked, so the person sees what Edit did and opens the photo
  // with the next press.
  const int list = ListIndex(kThumbnailBrowser);
  int count = 0;
  if (list < 0 || !ElementIndex().GetItemCount(list, &count)) return;
  // The loop stops at the first file item even when its row is out of sight, so the focus stays
  // where it was then.
  for (int item = 0; item < count; ++item) {
    int kind = 0, index = 0, row = -1, valid = 0;
    if (!m_photoBrowser.GetEntryByIndex(item, kind, index) || kind != FILE_LIST_FILE) continue;
    if (ElementIndex().ItemToRow(list, item, &row) && ElementIndex().IsRowValid(list, row, &valid) && valid) {
      const int entry = EntryOf(list, ENTRY_ITEM, row);
      if (entry >= 0 && QueryEntryShownEnabled(list, entry)) SetFocus(list, entry);
    }
    break;
  }
  CSkinPage::Redraw(1);
  DrawEntryTexts();
}

int CPhotoPage::QueryListLinkState(int list, int link, int* shown, int* enabled, int* checked) {
  std::string name;
  const CPhotoConfig* photo = Photo();
  if (!photo || !Layout() || !Layout()->GetListLinkName(name, link, list) || !shown || !enabled || !checked) return 0;
  return QueryPhotoActionState(*photo, name, *shown, *enabled, *checked);
}

int CPhotoPage::OnListItemAction(int list, int item) {
  const int done = CSkinPage::OnListItemAction(list, item);
  const std::string name = ListNameAt(list);
  int data = -1;
  // An item that maps to no data leaves the base handler's result.
  if (!ElementIndex().RowToItem(list, item, &data)) return done;
  if (name == kThumbnailBrowser) {
    m_lister.Cancel();
    m_photoBrowser.ActivateEntry(data);
  } else if (name == kMusicBrowser) {
    m_musicBrowser.ActivateEntry(data);
  } else if (name == kFolderSelectBrowser) {
    m_folderBrowser.ActivateEntry(data);
  } else if (name == kAcquireBrowser) {
    m_acquireBrowser.ActivateEntry(data);
  } else if (name == kDriveSelector) {
    // The drive selector's result is the controller's answer for the drive, and it skips the
    // redraw of entry texts.
    return OpenDriveEntry(data);
  } else {
    return done;
  }
  DrawEntryTexts();
  return 1;
}

std::string CPhotoPage::FocusedRightArrow() {
  // Only vendor 1 treats these setting arrows as keys.
  if (Vendor() != 1) return {};
  const std::string name = FocusedListActionName();
  const bool arrow = name == "Photo PictureDurationRight" || name == "Photo Transition Effect Right" ||
                     name == "Photo Play BG Music Right";
  return arrow ? name : std::string();
}

int CPhotoPage::OnKeyLeft(int flag) {
  // Left on a setting's right arrow goes back out of the setting.
  if (!FocusedRightArrow().empty()) {
    CSkinPage::Redraw(1);
    return PressSettingReturn();
  }
  return CSkinPage::OnKeyLeft(flag);
}

// Presses "Photo Return" of the settings list as a click would: drawn
// pressed, the click sound, then its action.
int CPhotoPage::PressSettingReturn() {
  const int list = ListIndex("Photo Setting View");
  int action = -1;
  // Without the settings list or its return action, the action is sent directly instead.
  if (list < 0 || !Layout()->FindListAction("Photo Return", action, list)) return OnAction("Photo Return");
  const std::string path = CurrentPath();
  SetListActionChecked(action, 1, list);
  const int result = PageList(list, action);
  // The press is undrawn only if the same page and list are still shown, since PageList may load
  // another layout where this action index means something else.
  if (CurrentPath() == path && ListIndex("Photo Setting View") == list) SetListActionChecked(action, 0, list);
  return result;
}

int CPhotoPage::OnKeyRight(int flag) {
  if (const std::string arrow = FocusedRightArrow(); !arrow.empty()) return OnAction(arrow);
  return CSkinPage::OnKeyRight(flag);
}

int CPhotoPage::OnKeyUp(int flag) {
  const int list = FocusedList();
  int kind = 0, slot = 0, can = 0;
  if (list >= 0 && list == ListIndex(kThumbnailBrowser) && SplitEntry(list, FocusedEntry(), &kind, &slot) &&
      kind == ENTRY_ITEM) {
    int columns = 1;
    ElementIndex().GetColumnCount(list, &columns);
    // On the first row, Up scrolls by one row of columns instead of moving the focus out; 4
    // columns and slot 2 scroll 4 items.
    if (slot < std::max(1, columns) && ElementIndex().CanScrollUp(list, &can) && can) {
      ElementIndex().ScrollUp(list, std::max(1, columns));
      Redraw(1);
      return 1;
    }
  }
  return CSkinPage::OnKeyUp(flag);
}

int CPhotoPage::OnKeyDown(int flag) {
  const int list = FocusedList();
  const std::string name = ListNameAt(list);
  int kind = 0, slot = 0, can = 0, slots = 0;
  if ((name == kThumbnailBrowser || name == kMusicBrowser || name == kDriveSelector) &&
      SplitEntry(list, FocusedEntry(), &kind, &slot) && kind == ENTRY_ITEM && Layout()->GetListItemCount(slots, list)) {
    int columns = 1;
    ElementIndex().GetColumnCount(list, &columns);
    columns = std::max(1, columns);
    // On the last row, Down scrolls by one row. With 12 slots and 4 columns, slot 9 is at least 8
    // and scrolls 4 items.
    if (slot >= slots - columns && ElementIndex().CanScrollDown(list, &can) && can) {
      ElementIndex().ScrollDown(list, columns);
      // The focus stays on a row that holds an entry.
      int valid = 0;
      while (slot > 0 && !(ElementIndex().IsRowValid(list, slot, &valid) && valid)) --slot;
      SetFocus(list, EntryOf(list, ENTRY_ITEM, slot));
      Redraw(1);
      return 1;
    }
  }
  return CSkinPage::OnKeyDown(flag);
}

int CPhotoPage::PressFocusedEntry() {
  CPhotoConfig* photo = Photo();
  const bool handOver = photo && IsHandOverView(photo->m_nPhotoState);
  if (Vendor() == 4 || handOver) {
    // The select key on a picture toggles its mark; in the hand-over views
    // folders and the way up are still pressed as usual.
    const int list = FocusedList();
    int kind = 0, slot = 0, item = 0, entryKind = 0, index = 0;
    const bool onPicture = photo && list >= 0 && list == ListIndex(kThumbnailBrowser) &&
                           SplitEntry(list, FocusedEntry(), &kind, &slot) && kind == ENTRY_ITEM &&
                           ElementIndex().RowToItem(list, slot, &item) &&
                           m_photoBrowser.GetEntryByIndex(item, entryKind, index) && entryKind == FILE_LIST_FILE &&
                           InList(photo->m_vecPhotos, index);
    if (onPicture) {
      PhotoRecord& record = photo->m_vecPhotos[static_cast<std::size_t>(index)];
      record.bChecked = record.bChecked ? 0 : 1;
      Redraw(1);
      return 1;
    }
    // Vendor 4 presses nothing but pictures; off a picture it returns 0.
    if (!handOver) return 0;
    return CSkinPage::PressFocusedEntry();
  }
  // In the full-screen view the select key leaves full screen through the controller.
  if (photo && photo->m_nPhotoState == photo::kViewFullScreen) return Send("Photo Fullscreen");
  return CSkinPage::PressFocusedEntry();
}

int CPhotoPage::OnAction(const std::string& name) {
  if (name == "UpLevel") {
    // A folder still being listed would replace the level gone up to, so it is cancelled.
    m_lister.Cancel();
    m_photoBrowser.GoUp();
  }
  if (name == "BG Music UpLevel") m_musicBrowser.GoUp();
  if (name == "Photo Acquire Edit App" && Vendor() == 2) {
    return HandOverTo(Frame().Options().photoProgramPath, "Photo editor");
  }
  // Close quits the application and is still sent to the controller.
  if (name == "Close") Frame().Services().QuitApplication();
  // The follow-up steps run only when the controller accepted the action.
  if (!Send(name)) return 0;
  if (name == "Photo Edit Browser") FocusFirstPhotoToEdit();
  if (name == "Photo Sort By Name" || name == "Photo Sort By Date") {
    const int list = FocusedList();
    int action = -1;
    const std::string pressed = name + " Pressed";
    const std::string other =
        name == "Photo Sort By Name" ? "Photo Sort By Date Pressed" : "Photo Sort By Name Pressed";
    if (list >= 0 && Layout()) {
      // The pressed sort action is drawn checked and the other one unchecked, so only one shows
      // pressed.
      if (Layout()->FindListAction(pressed, action, list)) SetListActionChecked(action, 1, list);
      if (Layout()->FindListAction(other, action, list)) SetListActionChecked(action, 0, list);
    }
  }
  return 1;
}
