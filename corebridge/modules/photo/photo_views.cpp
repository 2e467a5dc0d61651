// The Photo controller's views and their history, browsing drives, folders
// and devices, moving through photos, sorting, deleting, and the hand-over
// to the record and burning pages.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "corebridge/core/config.h"
#include "corebridge/core/music_config.h"
#include "corebridge/core/record_config.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/photo/photo_internal.h"
#include "interfaces/chosen_files.h"
#include "interfaces/core_object.h"
#include "platform/gdi/objects.h"
#include "platform/sys/drive_table.h"

using namespace photo;
namespace fs = std::filesystem;

namespace {

bool FolderExists(const std::string& folder) {
  std::error_code ec;
  // An empty name is never a folder. The error_code overload reports failure as false instead of
  // throwing.
  return !folder.empty() && fs::is_directory(folder, ec);
}

std::string WithoutTrailingSeparator(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// The names compared as their lower-case forms, without making them.
bool NameLess(const PhotoRecord& a, const PhotoRecord& b) {
  // Bytes go to std::tolower as unsigned char. Names that differ only in case compare equal, so
  // the stable sort keeps their existing order.
  return std::lexicographical_compare(a.strName.begin(), a.strName.end(), b.strName.begin(), b.strName.end(),
                                      [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

bool TimeLess(const PhotoRecord& a, const PhotoRecord& b) { return a.ftLastWrite < b.ftLastWrite; }

// A list already in order (as a folder's listing comes) is left as it is:
// the sort is stable, so it would not move anything.
void SortPhotos(std::vector<PhotoRecord>& photos, int mode) {
  // Kinds other than 1 (name) and 2 (last write time) leave the list untouched.
  if (mode != 1 && mode != 2) return;
  const auto less = mode == 1 ? NameLess : TimeLess;
  if (!std::is_sorted(photos.begin(), photos.end(), less)) std::stable_sort(photos.begin(), photos.end(), less);
}

// A configured reader root ("K:\") as the folder to browse: the volume's
// mount point, or the text itself when it names a folder.
std::optional<std::string> ReaderFolder(const std::string& root) {
  if (root.empty()) return std::nullopt;
  if (const auto volume = plat::FindVolume(root)) {
    // A volume found with an unknown type, no root directory or an empty mount point yields no
    // folder.
    if (volume->type == plat::DRIVE_UNKNOWN || volume->type == plat::DRIVE_NO_ROOT_DIR || volume->root.empty()) {
      return std::nullopt;
    }
    return volume->root;
  }
  // When no volume matches, the drive type of the text itself decides.
  const plat::UINT type = plat::GetDriveTypeA(root.c_str());
  if (type == plat::DRIVE_UNKNOWN || type == plat::DRIVE_NO_ROOT_DIR) return std::nullopt;
  return root;
}

}  // namespace

namespace photo {
// The volume holding `path`: the one whose mount point is its longest leading
// folder. None for a path outside every volume.
std::optional<plat::VolumeInfo> VolumeOf(const std::string& path) {
  std::optional<plat::VolumeInfo> best;
  for (const auto& volume : plat::GetVolumes()) {
    // Trailing separators are stripped so "/media/usb/" and "/media/usb" compare alike, while "/"
    // stays "/".
    const std::string root = WithoutTrailingSeparator(volume.root);
    if (root.empty()) continue;
    // With volumes "/" and "/media/usb", "/media/usb/a.jpg" lies in both and the longer root wins.
    // "/media/usbx/a.jpg" is not in "/media/usb", because the character after the root must be
    // '/'. Root "/" takes any longer path that starts with '/'.
    const bool inside = path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                                         (root == "/" || path[root.size()] == '/'));
    if (inside && (!best || root.size() > WithoutTrailingSeparator(best->root).size())) best = volume;
  }
  return best;
}

}  // namespace photo

// --- Views and history ---------------------------------------------------------

int CPhotoController::PhotoGoToView(int view, int refresh) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  // The current view is pushed only when the view changes, so going to the same view twice adds no
  // history entry.
  if (view != photo.m_nPhotoState) photo.m_vecViewHistory.push_back(photo.m_nPhotoState);
  photo.m_nPhotoState = view;
  if (refresh) PhotoRefreshView();
  return 1;
}

int CPhotoController::PhotoReturn(int refresh) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  DeletePhotoTempFiles();
  // The photo shown in full screen or edit is remembered before the view is popped.
  const bool showingOne = photo.m_nPhotoState == kViewFullScreen || photo.m_nPhotoState == kViewEdit;
  const int shown = showingOne ? photo.m_nCurrentPhoto : -1;
  // With an empty history the view stays as it is.
  if (!photo.m_vecViewHistory.empty()) {
    photo.m_nPhotoState = photo.m_vecViewHistory.back();
    photo.m_vecViewHistory.pop_back();
  }
  const int view = photo.m_nPhotoState;
  // A folder view whose folder has gone falls back to the drive selector, which clears all
  // history, instead of reloading a missing folder.
  if ((view == kViewBrowser || (view >= kViewArchive && view <= kViewSecureDigital)) &&
      !FolderExists(photo.m_strCurrentFolder)) {
    return PhotoShowDriveSelector();
  }
  photo.m_nCurrentPhoto = -1;
  if (!m_pPhotoPage) return 1;
  // The browser brings its focus back to the photo shown last, wherever the
  // user stepped to.
  photo.m_nLastShownPhoto = shown;
  m_pPhotoPage->ReloadPage();
  // Reset right after the reload, so only this ReloadPage sees the remembered photo.
  photo.m_nLastShownPhoto = -1;
  // The drive selector always refreshes its drive list with 0. Other views are refreshed fully
  // when `refresh` is set, else only their photo list.
  if (view == kViewDriveSelector) {
    m_pPhotoPage->RefreshBrowserList(kSourceDrives, 0);
  } else if (refresh) {
    PhotoRefreshView();
  } else {
    m_pPhotoPage->RefreshBrowserList(kSourcePhotos, 0);
  }
  return 1;
}

int CPhotoController::PhotoRefreshView() {
  if (!m_pConfig || !m_pConfig->m_pPhoto || !m_pPhotoPage) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  const int view = photo.m_nPhotoState;
  if (IsFolderView(view)) {
    // Without a root, the current folder serves as its own root.
    const std::string root = photo.m_strRootFolder.empty() ? photo.m_strCurrentFolder : photo.m_strRootFolder;
    m_pPhotoPage->OpenPhotoFolder(photo.m_strCurrentFolder.c_str(), root.c_str());
    // The list is sorted after the folder is opened, by the kind stored by the last sort action.
    SortPhotos(photo.m_vecPhotos, photo.m_nPhotoSortKind);
    m_pPhotoPage->RefreshBrowserList(kSourcePhotos, 1);
  } else if (view == kViewAcquire) {
    m_pPhotoPage->ResetAcquireBrowser();
  } else if (view == kViewMusicBrowser) {
    m_pPhotoPage->OpenMusicFolder(photo.m_strMusicFolder.c_str());
  } else if (view == kViewDriveSelector) {
    m_pPhotoPage->RefreshBrowserList(kSourceDrives, 1);
  } else if (view == kViewAcquireFolder || view == kViewBrowseFolder) {
    const std::string& folder = view == kViewAcquireFolder ? photo.m_strAcquiredImageFolder : photo.m_strBrowseFolder;
    m_pPhotoPage->OpenFolderSelectFolder(folder.c_str(), m_pConfig->m_strPicturesFolder.c_str());
    m_pPhotoPage->RefreshBrowserList(kSourceFolders, 1);
  } else if (view == kViewMultiEdit) {
    // The multi-edit view lists the saved paths instead of a folder's content.
    m_pPhotoPage->LoadPhotoFileList(photo.m_arrMultiEdit);
    m_pPhotoPage->RefreshBrowserList(kSourcePhotos, 1);
  }
  return 1;
}

int CPhotoController::PhotoShowDriveSelector() {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  // Both the view history and the page's history are cleared, so the selector becomes the bottom
  // of Back.
  photo.m_vecViewHistory.clear();
  photo.m_nPhotoState = kViewDriveSelector;
  if (m_pPhotoPage) {
    m_pPhotoPage->ClearHistory();
    m_pPhotoPage->ShowPage("Photo\\PhotoDriveSelector");
    m_pPhotoPage->RefreshBrowserList(kSourceDrives, 0);
  }
  DeletePhotoTempFiles();
  return 1;
}

int CPhotoController::DeletePhotoTempFiles() {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  m_pConfig->m_pPhoto->DeleteTempFiles();
  return 1;
}

int CPhotoController::DestroyPhotoCaches() {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  for (auto* list : {&photo.m_vecPhotos, &photo.m_vecFolders}) {
    for (PhotoRecord& record : *list) {
      // Handles are nulled after deletion, so a second call deletes nothing twice.
      if (record.hThumbnail) plat::DeleteObject(record.hThumbnail);
      record.hThumbnail = nullptr;
    }
  }
  return 1;
}

int CPhotoController::PhotoSendToRecord(const std::string& folder) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  // The back action is cleared on every entry; the two-argument overload sets it again afterwards.
  photo.m_strBackAction.clear();
  // Unlike OnPhotoEntry, this entry neither leaves another active module nor returns early when
  // Photo is already active.
  m_pConfig->m_nActiveModule = MODULE_PHOTO;
  if (!InitPhotoEngines()) {
    m_system.OnHome(0, 0);
    return 0;
  }
  if (m_pPhotoPage) m_pPhotoPage->EnterModule("Photo\\PhotoRecordBrowser");
  // A given folder opens in the record folder view. An empty one opens the browse folder in the
  // record browse view. The view is set directly, with no history entry.
  if (!folder.empty()) {
    photo.m_strCurrentFolder = photo.m_strRootFolder = folder;
    photo.m_nPhotoState = kViewRecordFolder;
  } else {
    photo.m_strCurrentFolder = photo.m_strRootFolder = photo.m_strBrowseFolder;
    photo.m_nPhotoState = kViewRecordBrowse;
  }
  PhotoRefreshView();
  return 1;
}

// The record and burning hubs' hand-over: Photo opens on the volume and
// keeps the hub's action, which later takes the chosen photos (or nothing)
// back to the side of the hub that sent the user here.
int CPhotoController::PhotoSendToRecord(const std::string& path, const std::string& backAction) {
  const int entered = PhotoSendToRecord(path);
  // Set only after the first overload has cleared it, and only when entering succeeded.
  if (entered) m_pConfig->m_pPhoto->m_strBackAction = backAction;
  return entered;
}

// --- Back and the return actions ----------------------------------------------------

int CPhotoController::PhotoBack(std::intptr_t, std::intptr_t) {
  RunStep("PhotoBack");
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  switch (photo.m_nPhotoState) {
    case kViewSlideShow: return PhotoStopSlideShow(0, 0);
    case kViewFullScreen: return OnPhotoFullscreen(0, 0);
    case kViewEdit:
      if (ValidIndex(photo.m_vecPhotos, photo.m_nCurrentPhoto)) ApplyPhotoEdit(photo.m_nCurrentPhoto);
      return PhotoReturn(0);
    case kViewMusicBrowser: return OnPhotoBgMusicBrowserReturn(0, 0);
    // The drive selector is the module's first page, also with its archive
    // link pressed (the page presses it each time it shows the selector):
    // Back leaves the module.
    case kViewDriveSelector:
    case kViewArchive: return m_system.OnHome(0, 0);
    case kViewAcquireFolder: return OnPhotoFolderSelectReturn(0, 0);
    case kViewRecordFolder:
    case kViewRecordBrowse: {
      // Back to the hub with nothing chosen.
      if (m_pConfig->m_pRecord) m_pConfig->m_pRecord->m_arrFiles.clear();
      // The back action is taken out before PhotoStopModule marks no module active. When there is
      // one, the hub runs it with arguments 0, 0. When there is none, the module follows the view:
      // record folder goes to record, record browse to burning.
      const std::string back = std::exchange(photo.m_strBackAction, {});
      PhotoStopModule(0, 0);
      if (!back.empty()) {
        m_system.ExecuteAction(back.c_str(), 0, 0);
        return 1;
      }
      m_pConfig->m_nActiveModule = photo.m_nPhotoState == kViewRecordFolder ? MODULE_RECORD : MODULE_BURNING;
      if (m_pRecordPage) m_pRecordPage->ShowRecordPage();
      return 1;
    }
    // The multi-edit view goes back with a full refresh of the view it returns to.
    case kViewMultiEdit: return PhotoReturn(1);
    default: return PhotoReturn(0);
  }
}

int CPhotoController::OnPhotoReturn(std::intptr_t, std::intptr_t) { return PhotoReturn(0); }

int CPhotoController::OnPhotoBgMusicBrowserReturn(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  std::string folder;
  // A chosen folder becomes the music path with type 7. With none, the type drops to 0, which
  // PlaySlideShow treats as no music.
  if (m_pPhotoPage && m_pPhotoPage->GetBrowserFolder(folder, kSourceMusic, 1)) {
    photo.m_nBgMusicType = 7;
    photo.m_szBgMusicPath = folder;
  } else {
    photo.m_nBgMusicType = 0;
  }
  return PhotoReturn(0);
}

int CPhotoController::OnPhotoFolderSelectReturn(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  std::string folder;
  // Without a chosen folder the setting keeps its value.
  if (m_pPhotoPage && m_pPhotoPage->GetBrowserFolder(folder, kSourceFolders, 0)) {
    m_pConfig->m_pPhoto->m_strAcquiredImageFolder = folder;
  }
  return PhotoReturn(0);
}

int CPhotoController::OnPhotoBrowseFolderSelectionReturn(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  std::string folder;
  if (m_pPhotoPage && m_pPhotoPage->GetBrowserFolder(folder, kSourceFolders, 0)) {
    m_pConfig->m_pPhoto->m_strBrowseFolder = folder;
  }
  return PhotoReturn(0);
}

int CPhotoController::OnPhotoMenuEditReturn(std::intptr_t, std::intptr_t) { return PhotoReturn(1); }

// --- Going to views -------------------------------------------------------------------

int CPhotoController::OnPhotoEditBrowser(std::intptr_t, std::intptr_t) { return PhotoGoToView(kViewEditBrowser, 0); }
int CPhotoController::OnPhotoEditView(std::intptr_t, std::intptr_t) { return PhotoGoToView(kViewEdit, 0); }
int CPhotoController::OnPhotoBurnningBrowser(std::intptr_t, std::intptr_t) { return PhotoGoToView(kViewBurnBrowser, 0); }
int CPhotoController::OnPhotoBurnningPreview(std::intptr_t, std::intptr_t) { return PhotoGoToView(kViewBurnPreview, 0); }
int CPhotoController::OnPhotoSetting(std::intptr_t, std::intptr_t) { return PhotoGoToView(kViewSettings, 0); }
int CPhotoController::OnPhotoBgMusicBrowserSelection(std::intptr_t, std::intptr_t) {
  return PhotoGoToView(kViewMusicBrowser, 1);
}
int CPhotoController::OnPhotoAcquireImageFolderSelection(std::intptr_t, std::intptr_t) {
  return PhotoGoToView(kViewAcquireFolder, 1);
}
int CPhotoController::OnPhotoBrowseFolderSelection(std::intptr_t, std::intptr_t) {
  return PhotoGoToView(kViewBrowseFolder, 1);
}

int CPhotoController::OnPhotoFullscreen(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  // Full screen toggles: a second call applies edits to the shown photo and goes back.
  if (photo.m_nPhotoState == kViewFullScreen) {
    if (m_pUICallback) m_pUICallback->HideOsd();
    if (ValidIndex(photo.m_vecPhotos, photo.m_nCurrentPhoto)) ApplyPhotoEdit(photo.m_nCurrentPhoto);
    return PhotoReturn(0);
  }
  // Entering with no valid current photo picks the first checked one; with none checked it fails.
  if (!ValidIndex(photo.m_vecPhotos, photo.m_nCurrentPhoto)) {
    const auto checked = std::find_if(photo.m_vecPhotos.begin(), photo.m_vecPhotos.end(),
                                      [](const PhotoRecord& r) { return r.bChecked != 0; });
    if (checked == photo.m_vecPhotos.end()) return 0;
    photo.m_nCurrentPhoto = static_cast<int>(checked - photo.m_vecPhotos.begin());
  }
  return PhotoGoToView(kViewFullScreen, 0);
}

int CPhotoController::OnPhotoBrowser(std::intptr_t entry, std::intptr_t kind) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  // While already browsing, the call does nothing.
  if (photo.m_nPhotoState == kViewBrowser) return 0;
  const auto at = [entry](const auto& list) -> std::optional<std::string> {
    if (entry < 0 || entry >= static_cast<std::intptr_t>(list.size())) return std::nullopt;
    return list[static_cast<std::size_t>(entry)].strFirst;
  };
  std::optional<std::string> folder;
  // `kind` chooses the source. 0 is an optical drive's root by index; 1, 4 and 5 are the first
  // string of an entry in the matching drive list; 3 is the browse folder. Other kinds and
  // out-of-range entries give nothing and fail.
  switch (kind) {
    case 0:
      if (entry >= 0 && entry < static_cast<std::intptr_t>(m_pConfig->m_vecOpticalDrives.size())) {
        folder = m_pConfig->m_vecOpticalDrives[static_cast<std::size_t>(entry)].strRoot;
      }
      break;
    case 1: folder = at(m_pConfig->m_vecDriveList2); break;
    case 3: folder = photo.m_strBrowseFolder; break;
    case 4: folder = at(m_pConfig->m_vecDriveList3); break;
    case 5: folder = at(m_pConfig->m_vecDriveList4); break;
    default: break;
  }
  if (!folder || folder->empty()) return 0;
  // Trailing separators are removed, so the current and root folders compare alike.
  photo.m_strCurrentFolder = photo.m_strRootFolder = WithoutTrailingSeparator(*folder);
  return PhotoGoToView(kViewBrowser, 1);
}

int CPhotoController::OnPhotoArchive(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  if (photo.m_nPhotoState == kViewArchive) return 0;
  // The archive view browses the configured browse folder without a refresh.
  photo.m_strCurrentFolder = photo.m_strRootFolder = photo.m_strBrowseFolder;
  return PhotoGoToView(kViewArchive, 0);
}

int CPhotoController::OnPhotoCdDvdDevice(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  if (photo.m_nPhotoState == kViewCdDvd) return 0;
  // Drive root slot 1 is the one checked as an optical drive.
  const std::string& root = m_pConfig->m_szDriveRoots[1];
  const auto volume = plat::FindVolume(root);
  if (!volume || volume->type != plat::DRIVE_CDROM || volume->root.empty()) return 0;
  auto drives = CoreService<IDriveEnumerator>();
  if (!drives) return 0;
  int drive = -1;
  // Without a number from the enumerator, the drive letter gives it: 'D' becomes 3.
  if (plat::FAILED(drives->GetDriveNumber(root.c_str(), &drive))) drive = volume->letter - 'A';
  int kind = 0;
  int disc = DISC_NONE;
  // Failed queries leave kind 0 and DISC_NONE, which the check below refuses.
  drives->GetDriveKind(drive, &kind);
  drives->GetDiscKind(drive, &disc);
  // A disc with files (pictures) on it.
  if (kind != 8 && disc != DISC_DATA) return 0;
  if (m_pPhotoPage) m_pPhotoPage->ShowPage("Photo\\PhotoBrowser");
  photo.m_strCurrentFolder = photo.m_strRootFolder = volume->root;
  return PhotoGoToView(kViewCdDvd, 0);
}

// Reader slot `slot` (1 USB .. 5 Secure Digital): its configured root
// follows the optical one, and its view follows the CD/DVD view.
static int ShowReaderDevice(CUISystem& system, CConfig& config, int slot) {
  CPhotoConfig& photo = *config.m_pPhoto;
  // Slot 1 gives view kViewCdDvd + 1 and drive root slot 2; slot 5 gives kViewCdDvd + 5 and root
  // slot 6.
  const int view = kViewCdDvd + slot;
  if (photo.m_nPhotoState == view) return 0;
  const auto folder = ReaderFolder(config.m_szDriveRoots[static_cast<std::size_t>(slot + 1)]);
  if (!folder) {
    // An unusable reader reloads the page and fails without changing folders.
    if (system.PhotoPageCallback()) system.PhotoPageCallback()->ReloadPage();
    return 0;
  }
  photo.m_strCurrentFolder = photo.m_strRootFolder = *folder;
  return system.Photo().PhotoGoToView(view, 0);
}

int CPhotoController::OnPhotoUsbDevice(std::intptr_t, std::intptr_t) {
  return m_pConfig && m_pConfig->m_pPhoto ? ShowReaderDevice(m_system, *m_pConfig, 1) : 0;
}
int CPhotoController::OnPhotoSmartMediaDevice(std::intptr_t, std::intptr_t) {
  return m_pConfig && m_pConfig->m_pPhoto ? ShowReaderDevice(m_system, *m_pConfig, 2) : 0;
}
int CPhotoController::OnPhotoMemoryStickDevice(std::intptr_t, std::intptr_t) {
  return m_pConfig && m_pConfig->m_pPhoto ? ShowReaderDevice(m_system, *m_pConfig, 3) : 0;
}
int CPhotoController::OnPhotoCompactFlashDevice(std::intptr_t, std::intptr_t) {
  return m_pConfig && m_pConfig->m_pPhoto ? ShowReaderDevice(m_system, *m_pConfig, 4) : 0;
}
int CPhotoController::OnPhotoSecureDigitalDevice(std::intptr_t, std::intptr_t) {
  return m_pConfig && m_pConfig->m_pPhoto ? ShowReaderDevice(m_system, *m_pConfig, 5) : 0;
}

// --- Moving through photos ---------------------------------------------------------------

namespace {

// The record after (or before) `from`: any record and wrapping when `any`,
// else the next checked one, stopping at the ends. -1 when there is none.
int StepPhoto(const std::vector<PhotoRecord>& photos, int from, int direction, bool any) {
  const int count = static_cast<int>(photos.size());
  if (count == 0) return -1;
  // With `any`, from -1 stepping forward gives 0, and from 0 stepping back through 5 records gives
  // 4. Without `any`, the scan starts at from + direction, so from -1 forward finds the first
  // checked record.
  if (any) return ((from + direction) % count + count) % count;
  for (int i = from + direction; i >= 0 && i < count; i += direction) {
    if (photos[static_cast<std::size_t>(i)].bChecked) return i;
  }
  return -1;
}

}  // namespace

static int MovePhoto(CUISystem& system, CPhotoConfig& photo, int direction) {
  // Moving is refused while any slide show exists.
  if (system.Photo().SlideShowState() != kShowNone) return 0;
  const bool any = system.VendorId() == 4;
  const int target = StepPhoto(photo.m_vecPhotos, photo.m_nCurrentPhoto, direction, any);
  // A target equal to the current photo, such as a single photo with wrapping, counts as no move.
  if (target < 0 || target == photo.m_nCurrentPhoto) return 0;
  const int view = photo.m_nPhotoState;
  // Edits of the photo being left are applied before the index changes.
  if ((view == kViewEdit || view == kViewFullScreen) && ValidIndex(photo.m_vecPhotos, photo.m_nCurrentPhoto)) {
    system.Photo().ApplyPhotoEdit(photo.m_nCurrentPhoto);
  }
  // The picture text shows only in full screen and only without wrapping, which means on vendors
  // other than 4.
  if (view == kViewFullScreen && !any) system.SetNamedItemState(direction < 0 ? "PREVIOUSPICTURE" : "NEXTPICTURE", 1);
  photo.m_nCurrentPhoto = target;
  system.Photo().PhotoRedraw(0);
  system.Photo().PhotoNotifyMode(direction < 0 ? kModePrevious : kModeNext);
  return 1;
}

int CPhotoController::OnPhotoPreviousImage(std::intptr_t, std::intptr_t) {
  RunStep("OnPhotoPreviousImage");
  return m_pConfig && m_pConfig->m_pPhoto ? MovePhoto(m_system, *m_pConfig->m_pPhoto, -1) : 0;
}

int CPhotoController::OnPhotoNextImage(std::intptr_t, std::intptr_t) {
  RunStep("OnPhotoNextImage");
  return m_pConfig && m_pConfig->m_pPhoto ? MovePhoto(m_system, *m_pConfig->m_pPhoto, 1) : 0;
}

// --- Lists ---------------------------------------------------------------------------------

int CPhotoController::OnPhotoClearRecentPicture(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  m_pConfig->m_pPhoto->m_arrMultiEdit.clear();
  PhotoRefreshView();
  return 1;
}

int CPhotoController::OnPhotoSortByName(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  SortPhotos(m_pConfig->m_pPhoto->m_vecPhotos, 1);
  // The kind is stored so PhotoRefreshView sorts the next folder the same way.
  m_pConfig->m_pPhoto->m_nPhotoSortKind = 1;
  PhotoRedraw(0);
  return 1;
}

int CPhotoController::OnPhotoSortByDate(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  SortPhotos(m_pConfig->m_pPhoto->m_vecPhotos, 2);
  m_pConfig->m_pPhoto->m_nPhotoSortKind = 2;
  PhotoRedraw(0);
  return 1;
}

namespace {

// Removes the record's file entry; a symbolic link goes, never what it points
// to. Refused on optical drives.
bool DeletePhotoFile(const PhotoRecord& record) {
  const std::string& path = record.strPath;
  if (path.empty()) return false;
  // Paths on an optical volume are refused before the file system is touched.
  if (const auto volume = VolumeOf(path); volume && volume->type == plat::DRIVE_CDROM) return false;
  std::error_code ec;
  // fs::remove returns false when nothing existed at the path, so a missing file also counts as a
  // failure.
  return fs::remove(path, ec) && !ec;
}

}  // namespace

int CPhotoController::OnPhotoDeleteFile(std::intptr_t index, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  const auto& photos = m_pConfig->m_pPhoto->m_vecPhotos;
  // Only the file is removed; this method leaves the record in m_vecPhotos.
  if (index < 0 || index >= static_cast<std::intptr_t>(photos.size())) return 0;
  return DeletePhotoFile(photos[static_cast<std::size_t>(index)]) ? 1 : 0;
}

int CPhotoController::OnPhotoDeleteAllFile(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  if (photo.CountCheckedPhotos() == 0) return 0;
  // Failures are ignored, and PhotoReturn(1) then refreshes the view it goes back to.
  for (const PhotoRecord& record : photo.m_vecPhotos) {
    if (record.bChecked) DeletePhotoFile(record);
  }
  return PhotoReturn(1);
}

namespace {
std::vector<std::string> CheckedPaths(const std::vector<PhotoRecord>& photos) {
  std::vector<std::string> paths;
  for (const PhotoRecord& record : photos) {
    if (record.bChecked) paths.push_back(RecordPath(record));
  }
  return paths;
}
}  // namespace

int CPhotoController::OnPhotoMenuEdit(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  // The list is a snapshot of the checked paths taken now; the multi-edit view loads it when it
  // refreshes.
  photo.m_arrMultiEdit = CheckedPaths(photo.m_vecPhotos);
  if (m_pPhotoPage) m_pPhotoPage->ShowPage("Photo\\PhotoEditMultiFile");
  return PhotoGoToView(kViewMultiEdit, 1);
}

int CPhotoController::OnPhotoFileView(std::intptr_t a, std::intptr_t b) { return OnPhotoMenuEdit(a, b); }

namespace {
// Shown when the hand-over is asked to send pictures and none is marked.
constexpr const char* kNothingMarkedText = "PHOTO_NOTHING_MARKED";
}  // namespace

int CPhotoController::OnPhotoRecord(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto || !m_pConfig->m_pRecord) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  // The hubs' hand-over pages send their marked pictures for every vendor;
  // elsewhere only vendor 4 offers it.
  const bool handOver = photo.m_nPhotoState == kViewRecordFolder || photo.m_nPhotoState == kViewRecordBrowse;
  if (!handOver && m_system.VendorId() != 4) return 0;
  const bool burning = photo.m_nPhotoState == kViewRecordBrowse;
  // Checked photos from m_vecRecordPhotos come first, followed by those of the current list.
  std::vector<std::string> files = CheckedPaths(photo.m_vecRecordPhotos);
  const std::vector<std::string> more = CheckedPaths(photo.m_vecPhotos);
  files.insert(files.end(), more.begin(), more.end());
  // Outside the hand-over, an empty list still goes on to the record page.
  if (files.empty() && handOver) {
    // Nothing to copy or burn: say what is missing and stay.
    m_system.SetNamedItemState(kNothingMarkedText, 1);
    return 0;
  }
  // Copied before PhotoStopModule runs the module's teardown, so the values sent are the ones seen
  // here.
  const std::string browse = photo.m_strBrowseFolder;
  const std::string extensions = photo.m_strImageExtensions;
  const std::string back = std::exchange(photo.m_strBackAction, {});
  PhotoStopModule(0, 0);
  if (!back.empty()) {
    // The hub that sent the user here takes the photos back, on its own side.
    ChosenFiles chosen;
    chosen.files = std::move(files);
    chosen.filter = extensions;
    chosen.folder = browse;
    // `chosen` lives in this stack frame, so the pointer passed is valid only during the
    // ExecuteAction call.
    m_system.ExecuteAction(back.c_str(), 1, reinterpret_cast<std::intptr_t>(&chosen));
    return 1;
  }
  CRecordConfig& record = *m_pConfig->m_pRecord;
  record.m_arrFiles = std::move(files);
  record.m_strTargetPath = browse;
  record.m_strFilter = extensions;
  // The record browse view sends to burning; any other view sends to record.
  m_pConfig->m_nActiveModule = burning ? MODULE_BURNING : MODULE_RECORD;
  if (m_pRecordPage) m_pRecordPage->ShowRecordPage();
  return 1;
}

int CPhotoController::OnPhotoDestroyPhotoCaches(std::intptr_t, std::intptr_t) { return DestroyPhotoCaches(); }

int CPhotoController::OnPhotoKillPhotoFiles(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  // Thumbnails are freed before the lists are cleared, so their handles are not lost.
  DestroyPhotoCaches();
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  photo.m_nCurrentPhoto = -1;
  photo.m_vecPhotos.clear();
  photo.m_vecRecordPhotos.clear();
  return 1;
}

// --- Device changes ----------------------------------------------------------------------

int CPhotoController::PhotoOnDeviceChange(int event, int drive) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  // On event 0x8000, a drive the enumerator reports as kind 1 flags the music settings for a
  // rescan.
  if (event == 0x8000) {
    int kind = 0;
    if (auto drives = CoreService<IDriveEnumerator>(); drives && plat::SUCCEEDED(drives->GetDriveKind(drive, &kind)) &&
                                                       kind == 1 && m_pConfig->m_pMusic) {
      m_pConfig->m_pMusic->m_bRescan = 1;
    }
  }
  for (auto [folder, fallback] : {std::pair{&photo.m_strBrowseFolder, &m_pConfig->m_strPicturesFolder},
                                  std::pair{&photo.m_strMusicFolder, &m_pConfig->m_strMusicFolder}}) {
    std::error_code ec;
    // A configured folder that is missing is created. If that fails it falls back to the pictures
    // or music folder; an empty setting stays empty.
    if (!folder->empty() && !FolderExists(*folder) && !fs::create_directories(*folder, ec)) *folder = *fallback;
  }
  const int view = photo.m_nPhotoState;
  // Views from kViewBrowser to kViewEdit, from kViewBurnBrowser to 19, and the device views count
  // as browsing a folder.
  const bool browsing = (view >= kViewBrowser && view <= kViewEdit) || (view >= kViewBurnBrowser && view <= 19) ||
                        (view >= kViewArchive && view <= kViewSecureDigital);
  // A browsed folder that has vanished, such as one on a removed card, stops any show and resets
  // to the drive selector.
  if (browsing && !FolderExists(photo.m_strCurrentFolder)) {
    if (SlideShowState() != kShowNone) StopSlideShow();
    return PhotoShowDriveSelector();
  }
  // The drive selector refreshes its drive list with flag 1 after any change; other views are left
  // as they are.
  if (view == kViewDriveSelector && m_pPhotoPage) m_pPhotoPage->RefreshBrowserList(kSourceDrives, 1);
  return 1;
}
