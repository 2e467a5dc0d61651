// CPhotoPage: thumbnails and folder mosaics (made lazily through the UI
// system's photo drawing), the highlighted photo, the list rows and the
// display image.
#include <algorithm>

#include "corebridge/core/config.h"
#include "corebridge/core/photo_config.h"
#include "corebridge/core/photo_views.h"
#include "interfaces/ui_system.h"
#include "lounge/pages/common/file_paths.h"
#include "lounge/pages/common/shell_files.h"
#include "lounge/pages/photo/photo_page.h"
#include "lounge/shell/app_services.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/skin/gdi_handles.h"
#include "lounge/skin/page_element_index.h"
#include "lounge/skin/skin_bitmaps.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/skin_text.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace {

constexpr const char* kThumbnailBrowser = "Photo Thumbnail Browser";
constexpr const char* kHighlightImage = "Photo Currently Highlight Archive Item Image";
constexpr const char* kStandIn = "Layout\\Img\\Common\\photo-unreadable.bmp";

// Views whose thumbnails carry the mark box: burning, and the record and
// burning hubs' hand-over.
bool ShowsMarks(int state) {
  // These three views get the mark box over photo thumbnails, both in DrawArchiveItem and in
  // DrawFileIcon; vendor 4 also draws it on photos that are checked.
  return state == photo::kViewBurnBrowser || state == photo::kViewRecordFolder || state == photo::kViewRecordBrowse;
}

std::string SkinFile(const char* relative) { return ResolveSkinPath(file_list::ApplicationFile(relative)); }

template <class Record>
bool InList(const std::vector<Record>& list, int index) {
  // Records are indexed by int from list callbacks, so negative or past-the-end indexes are
  // rejected before any vector access.
  return index >= 0 && index < static_cast<int>(list.size());
}

void FillBlack(plat::HDC dc, const plat::RECT& rect) {
  plat::FillRect(dc, &rect, static_cast<plat::HBRUSH>(plat::GetStockObject(plat::BLACK_BRUSH)));
}

// A device context for the window, released on destruction.
class WindowDC {
 public:
  // A null window gives a null DC, which callers test with get() before drawing anything.
  explicit WindowDC(plat::HWND window) : window_(window), dc_(window ? plat::GetDC(window) : nullptr) {}
  ~WindowDC() {
    if (dc_) plat::ReleaseDC(window_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  plat::HDC get() const { return dc_; }

 private:
  plat::HWND window_;
  plat::HDC dc_;
};

// Replaces the record's thumbnail with a new bitmap of the size given.
plat::HBITMAP ReplaceThumbnail(PhotoRecord& record, plat::HDC like, int width, int height) {
  // The old bitmap is deleted first, so a record never leaks a handle when a thumbnail is rebuilt;
  // a failed create leaves hThumbnail null.
  if (record.hThumbnail) plat::DeleteObject(record.hThumbnail);
  record.hThumbnail = plat::CreateCompatibleBitmap(like, width, height);
  return record.hThumbnail;
}

// A picture whose thumbnail is not made yet: keeps `icon` as the place to
// draw it and asks the page's owner to make it (`photos` 1 for the photo
// list, 0 for the folder list); 0 for an empty place.
int PendThumbnail(plat::HWND owner, PhotoRecord& record, const plat::RECT& icon, int index, int photos) {
  // An empty or inverted rectangle posts nothing, so DrawArchiveItem never gets a zero-size
  // target.
  if (icon.right - icon.left <= 0 || icon.bottom - icon.top <= 0) return 0;
  record.rcPending = icon;
  // The message carries the record index in wParam and the list in lParam (1 photos, 0 folders),
  // which DrawArchiveItem receives as (index, list).
  plat::PostMessage(owner, kPhotoDrawArchiveItem, static_cast<plat::WPARAM>(index), photos);
  return 1;
}

}  // namespace

void CPhotoPage::ShowThumbnail(plat::HBITMAP bitmap, const plat::RECT& rect) {
  // Into the back buffer, and from there onto the window.
  RefreshArea(true, rect, -1, [&](plat::HDC dc) { DrawFittedBitmap(bitmap, dc, rect); });
}

void CPhotoPage::DrawStandIn(plat::HDC dc, const plat::RECT& rect) {
  if (plat::HBITMAP picture = LoadSharedBitmapFile(SkinFile(kStandIn))) {
    DrawFittedBitmap(picture, dc, rect);
    plat::DeleteObject(picture);
  }
}

void CPhotoPage::MakeFolderThumbnail(int index, PhotoRecord& record, int width, int height) {
  IUISystem* system = System();
  WindowDC window(Owner());
  // Without an owner window there is no DC to base the bitmaps on, so the record keeps no
  // thumbnail and the row stays pending.
  if (!window.get()) return;
  const PhotoLayoutParams& p = m_params;
  // The mosaic is placed inside the frame picture's margins, which come from the vendor's
  // divisors.
  const plat::RECT area = PhotoMosaicArea(Vendor(), width, height, p.frameMarginXDivisor, p.frameMarginYDivisor);
  // The frame picture stretched to the thumbnail's size is the background
  // the mosaic is drawn on.
  std::string framePath = SkinFile("Layout\\Img\\Common\\sub-files.bmp");
  // Vendor 4 uses the picture of the layout's highlight still image as the frame, when the layout
  // has one.
  if (Vendor() == 4 && Layout()) {
    int still = -1;
    if (Layout()->FindStillImage(kHighlightImage, still))
      framePath = Layout()->StillImages()[static_cast<std::size_t>(still)].image;
  }
  BitmapPtr frame(LoadDibSectionFile(framePath));
  // If the frame picture fails to load, background stays null and the fallback below leaves the
  // new bitmap undrawn.
  BitmapPtr background(frame ? StretchBitmap(frame.get(), plat::SIZE{width, height}) : nullptr);
  const plat::HRESULT hr =
      system ? system->DrawFolderPreview(index, window.get(), 0, 0, width, height, area.left, area.top, area.right,
                                         area.bottom, p.mosaicRows, p.mosaicColumns, p.mosaicImagePercent,
                                         background.get())
             : plat::E_FAIL;
  // The call counts as done only when it succeeded and the record now holds a thumbnail; otherwise
  // a fresh bitmap is built here.
  if (plat::SUCCEEDED(hr) && record.hThumbnail) return;
  // Without the drawing service the folder shows its frame picture alone.
  if (!ReplaceThumbnail(record, window.get(), width, height)) return;
  MemoryDC dc;
  if (!dc.SelectBitmap(record.hThumbnail)) return;
  // The stretched frame fills the whole thumbnail, so a folder without a mosaic still gets a
  // picture of the right size.
  if (background) DrawBitmap(background.get(), dc.get(), plat::RECT{0, 0, width, height});
}

void CPhotoPage::MakePhotoThumbnail(int index, PhotoRecord& record, int width, int height) {
  IUISystem* system = System();
  WindowDC window(Owner());
  if (!window.get()) return;
  const plat::HRESULT hr =
      system ? system->RenderPhotoToBitmap(index, window.get(), 0, 0, width, height, nullptr) : plat::E_FAIL;
  // As for folders, success needs both the result and a thumbnail on the record before the
  // fallback is skipped.
  if (plat::SUCCEEDED(hr) && record.hThumbnail) return;
  // An unreadable picture gets the stand-in; the half-made bitmap goes.
  if (!ReplaceThumbnail(record, window.get(), width, height)) return;
  MemoryDC dc;
  if (!dc.SelectBitmap(record.hThumbnail)) return;
  FillBlack(dc.get(), plat::RECT{0, 0, width, height});
  DrawStandIn(dc.get(), plat::RECT{0, 0, width, height});
}

int CPhotoPage::DrawArchiveItem(int index, int list) {
  CPhotoConfig* photo = Photo();
  // Only lists 0 (folders) and 1 (photos) exist, matching the lParam that PendThumbnail posts.
  if (!photo || (list != 0 && list != 1)) return 0;
  std::vector<PhotoRecord>& records = list == 0 ? photo->m_vecFolders : photo->m_vecPhotos;
  if (!InList(records, index)) return 0;
  PhotoRecord& record = records[static_cast<std::size_t>(index)];
  // The rectangle saved when the row was drawn; vendor 4 draws outside the multi-edit view into
  // the highlight still image's rectangle instead.
  plat::RECT rect = record.rcPending;
  if (Vendor() == 4 && photo->m_nPhotoState != photo::kViewMultiEdit) {
    GetStillImageScreenRectByName(kHighlightImage, &rect);
  }
  const int rw = rect.right - rect.left;
  const int rh = rect.bottom - rect.top;
  if (rw <= 0 || rh <= 0) return 0;
  const int width = m_params.folderThumbWidth;
  // The height keeps the target's aspect ratio at a fixed width: a 160x120 rectangle with width
  // 320 gives 320*120/160 = 240, and a 400x1 rectangle gives 0, which max lifts to 1.
  const int height = std::max(1, width * rh / rw);
  if (!record.hThumbnail) {
    if (list == 0) MakeFolderThumbnail(index, record, width, height);
    else MakePhotoThumbnail(index, record, width, height);
  }
  if (!record.hThumbnail) return 0;
  // Vendor 4's folder thumbnails are only made here, not drawn; DrawFolderIcon also draws nothing
  // for them.
  if (list == 0 && Vendor() == 4) return 1;
  ShowThumbnail(record.hThumbnail, rect);
  // The mark box is drawn after the thumbnail so that it sits on top of it, at the rectangle's
  // top-left corner.
  if (list == 1 && ShowsMarks(photo->m_nPhotoState)) {
    RefreshArea(true, rect, -1, [&](plat::HDC dc) {
      m_photoBrowser.DrawBurnCheckBox(dc, rect.left, rect.top, record.bChecked ? 1 : 0);
    });
  }
  return 1;
}

int CPhotoPage::DrawHighlightItem(int list, int entry) {
  CPhotoConfig* photo = Photo();
  // The multi-edit view has no highlight image to fill, and without a layout the still image
  // cannot be found.
  if (!photo || photo->m_nPhotoState == photo::kViewMultiEdit || !Layout()) return 0;
  int kind = 0, slot = 0, item = 0, entryKind = 0, index = 0;
  // The entry must be an item row of the thumbnail browser; its row slot is mapped to the
  // browser's item and then to a folder or file index.
  if (list != ListIndex(kThumbnailBrowser) || !SplitEntry(list, entry, &kind, &slot) || kind != ENTRY_ITEM ||
      !ElementIndex().RowToItem(list, slot, &item) || !m_photoBrowser.GetEntryByIndex(item, entryKind, index))
    return 0;
  // Folder entries index m_vecFolders and file entries m_vecPhotos; any other kind, such as the
  // up-level entry, draws nothing.
  std::vector<PhotoRecord>* records = entryKind == FILE_LIST_FOLDER ? &photo->m_vecFolders
                                      : entryKind == FILE_LIST_FILE ? &photo->m_vecPhotos
                                                                    : nullptr;
  if (!records || !InList(*records, index)) return 0;
  plat::RECT rect{};
  if (!GetStillImageScreenRectByName(kHighlightImage, &rect)) return 0;
  const PhotoRecord& record = (*records)[static_cast<std::size_t>(index)];
  if (!record.hThumbnail) {
    // The thumbnail is made when its row is drawn: wait while the entry is
    // still highlighted, and not for ever.
    int& waits = m_highlightWaits[{list, entry}];
    if (waits < kPhotoHighlightRetries && FocusedList() == list && FocusedEntry() == entry) {
      ++waits;
      plat::PostMessage(Owner(), kPhotoDrawHighlightItem, static_cast<plat::WPARAM>(list),
                        static_cast<plat::LPARAM>(entry));
      return 0;
    }
    if (waits >= kPhotoHighlightRetries) RefreshArea(true, rect, -1, [&](plat::HDC dc) { DrawStandIn(dc, rect); });
    return 0;
  }
  // The count is dropped once the thumbnail exists, so a later highlight of the entry starts again
  // from zero.
  m_highlightWaits.erase({list, entry});
  ShowThumbnail(record.hThumbnail, rect);
  return 1;
}

// ---- the browsers' drawing ----

int CPhotoPage::DrawFolderIcon(int sourceId, int folderIndex, const plat::RECT& icon, plat::HDC dc, int) {
  // Vendor 2 draws the music browser's folders with one fixed picture.
  if (sourceId == 1 && Vendor() == 2)
    return DrawBitmapFile(SkinFile("Layout\\Img\\Common\\sub-files-music.bmp"), dc, icon) ? 1 : 0;
  CPhotoConfig* photo = Photo();
  if (sourceId != 0 || !photo || !InList(photo->m_vecFolders, folderIndex)) return 0;
  PhotoRecord& record = photo->m_vecFolders[static_cast<std::size_t>(folderIndex)];
  // Without a thumbnail nothing is drawn now; the posted message makes it, and it is shown later
  // into this rectangle.
  if (!record.hThumbnail) return PendThumbnail(Owner(), record, icon, folderIndex, 0);
  // Vendor 4 shows folder pictures only through the highlight image, so its folder rows stay
  // without an icon.
  if (Vendor() == 4) return 0;
  DrawFittedBitmap(record.hThumbnail, dc, icon);
  return 1;
}

int CPhotoPage::DrawFileIcon(int sourceId, int fileIndex, const plat::RECT& icon, plat::HDC dc, int) {
  CPhotoConfig* photo = Photo();
  if (!photo) return 0;
  if (sourceId == 1) {
    if (!InList(photo->m_vecMusic, fileIndex)) return 0;
    if (Vendor() == 1) {
      const PhotoRecord& music = photo->m_vecMusic[static_cast<std::size_t>(fileIndex)];
      // Vendor 1 shows the shell icon, taken from a shortcut's target rather than from the
      // shortcut itself.
      return DrawShellIcon(music.bShortcut ? music.strTargetPath : music.strPath, dc, icon.left, icon.top, icon.right,
                           icon.bottom, 1);
    }
    return DrawBitmapFile(SkinFile("Layout\\Img\\Common\\music-s.BMP"), dc, icon) ? 1 : 0;
  }
  if ((sourceId != 0 && sourceId != 3) || !InList(photo->m_vecPhotos, fileIndex)) return 0;
  PhotoRecord& record = photo->m_vecPhotos[static_cast<std::size_t>(fileIndex)];
  if (!record.hThumbnail) return PendThumbnail(Owner(), record, icon, fileIndex, 1);
  DrawFittedBitmap(record.hThumbnail, dc, icon);
  // Vendor 4 marks checked photos in every view; the other vendors mark photos only in the views
  // that ShowsMarks names.
  if (ShowsMarks(photo->m_nPhotoState) || (Vendor() == 4 && record.bChecked))
    m_photoBrowser.DrawBurnCheckBox(dc, icon.left, icon.top, record.bChecked ? 1 : 0);
  return 1;
}

int CPhotoPage::DrawFileText(int sourceId, int fileIndex, const plat::RECT& text, plat::HDC dc,
                             plat::COLORREF colour) {
  CPhotoConfig* photo = Photo();
  if (!photo) return 0;
  if (sourceId == 0 || sourceId == 3) {
    if (!InList(photo->m_vecPhotos, fileIndex)) return 0;
    const PhotoRecord& record = photo->m_vecPhotos[static_cast<std::size_t>(fileIndex)];
    // The title is the file name without its last extension ("holiday.jpg" gives "holiday"), and a
    // name starting with a dot, such as ".hidden", stays whole.
    std::string title(file_list::FileNamePart(record.strName.empty() ? record.strPath : record.strName));
    if (const auto dot = title.rfind('.'); dot != std::string::npos && dot > 0) title.resize(dot);
    DrawSkinTextDefaultFont(dc, text.left, text.top, text.right, text.bottom, title, ALIGN_CENTER, colour,
                            SKIN_FIT_ELLIPSIS);
    return 1;
  }
  if (sourceId == 1) {
    if (!InList(photo->m_vecMusic, fileIndex)) return 0;
    const PhotoMusicRecord& music = photo->m_vecMusic[static_cast<std::size_t>(fileIndex)];
    std::string name;
    GetShellDisplayName(music.bShortcut ? music.strTargetPath : music.strPath, name);
    DrawSkinTextDefaultFont(dc, text.left, text.top, text.right, text.bottom, name, ALIGN_LEFT, colour,
                            SKIN_FIT_ELLIPSIS);
    // The length in the row's "Duration Field": the list texts are laid out
    // on the first row, so the field keeps its place beside "Name Field".
    plat::RECT nameField{}, durationField{};
    // A negative duration draws no length.
    if (music.dDuration >= 0 &&
        GetListTextScreenRectByName("Name Field", "Photo BG Music Browser", &nameField) &&
        GetListTextScreenRectByName("Duration Field", "Photo BG Music Browser", &durationField)) {
      // The field's offset from the name field on the first row is added to this row's text
      // rectangle: if the name sits at x 10 and the duration at x 300, the length starts 290
      // pixels right of this row's text.
      const int dx = durationField.left - nameField.left, dy = durationField.top - nameField.top;
      DrawSkinTextDefaultFont(dc, text.left + dx, text.top + dy,
                              text.left + dx + (durationField.right - durationField.left),
                              text.top + dy + (durationField.bottom - durationField.top),
                              FormatDuration(music.dDuration), ALIGN_RIGHT, colour, SKIN_FIT_ELLIPSIS);
    }
    return 1;
  }
  return 0;
}

// ---- the page's elements ----

int CPhotoPage::DrawStillImage(int i, plat::HDC dc, const plat::RECT& rect) {
  const CLayoutReader* layout = Layout();
  // Every still image other than the display window is left to the base page.
  if (!layout || i < 0 || i >= static_cast<int>(layout->StillImages().size()) ||
      layout->StillImages()[static_cast<std::size_t>(i)].name != "Photo DisplayWnd Image")
    return CSkinPage::DrawStillImage(i, dc, rect);
  // The area is blackened first, so the bars around a letterboxed picture, or a missing photo,
  // show black.
  FillBlack(dc, rect);
  const CPhotoConfig* photo = Photo();
  IUISystem* system = System();
  if (!photo || !system || !InList(photo->m_vecPhotos, photo->m_nCurrentPhoto)) return 0;
  // The whole picture, letterboxed.
  return plat::SUCCEEDED(system->DrawPhotoThumbnail(photo->m_nCurrentPhoto, dc, rect.left, rect.top, rect.right,
                                                    rect.bottom, 0, 0))
             ? 1
             : 0;
}

int CPhotoPage::DrawListItem(int item, plat::HDC dc, const plat::RECT& rect, int list) {
  // The base page draws the tile's background and focus state first; the code below draws the icon
  // and caption over it.
  const int drawn = CSkinPage::DrawListItem(item, dc, rect, list);
  const CLayoutReader* layout = Layout();
  if (!layout || list < 0 || list >= static_cast<int>(layout->Lists().size())) return drawn;
  const CLayoutList& layoutList = layout->Lists()[static_cast<std::size_t>(list)];
  if (item < 0 || item >= static_cast<int>(layoutList.items.size())) return drawn;
  const std::string name = ListNameAt(list);
  CFileListSource* browser = nullptr;
  if (name == "Photo Thumbnail Browser") browser = &m_photoBrowser;
  else if (name == "Photo BG Music Browser") browser = &m_musicBrowser;
  else if (name == "Photo Acquire Image Browser") browser = &m_acquireBrowser;
  else if (name == "Photo Folder Select Browser") browser = &m_folderBrowser;
  else if (name != "Photo Multi Drive Selector") return drawn;
  int data = -1;
  // The layout row is mapped to the browser's or drive list's data index; an unmapped row keeps
  // only the base drawing.
  if (!ElementIndex().RowToItem(list, item, &data) || data < 0) return drawn;
  plat::RECT text{};
  const bool hasText = GetListItemTextScreenRect(item, list, &text) && text.right > text.left;
  const int h = rect.bottom - rect.top;
  // Without a text rectangle from the layout, the caption takes the bottom fifth of the tile: a
  // 200-high tile at top 0 gets text from y 160 to 196, inset 8 on each side.
  if (!hasText) text = plat::RECT{rect.left + 8, rect.bottom - h / 5, rect.right - 8, rect.bottom - 4};
  // The icon fills the tile above the caption with a 10-pixel margin and 6 pixels of gap (bottom
  // 154 in the example above); the max stops it from inverting when the caption starts near the
  // top.
  const plat::RECT icon{rect.left + 10, rect.top + 10, rect.right - 10, std::max(rect.top + 10, text.top - 6)};
  // The caption takes its entry's state colour, so that it stands out on the
  // focus highlight as on a plain tile.
  const plat::COLORREF caption = GetSchemeColor(ListItemStateCode(item, list));
  if (!browser) {
    const std::vector<PhotoDriveEntry> entries = DriveEntries();
    // The drive list is rebuilt on each draw, so a row beyond the current entries draws nothing
    // more.
    if (data >= static_cast<int>(entries.size())) return drawn;
    const PhotoDriveEntry& entry = entries[static_cast<std::size_t>(data)];
    if (plat::HBITMAP picture = LoadSharedBitmapFile(SkinFile(entry.icon.c_str()))) {
      DrawFittedBitmap(picture, dc, icon);
      plat::DeleteObject(picture);
    }
    DrawSkinTextDefaultFont(dc, text.left, text.top, text.right, text.bottom, entry.text, ALIGN_CENTER, caption,
                            SKIN_FIT_ELLIPSIS);
    return 1;
  }
  // The browser draws the entry, which calls back into DrawFolderIcon, DrawFileIcon and
  // DrawFileText with these rectangles and this caption colour.
  browser->DrawEntry(FileListDrawRecord{.index = data, .icon = icon, .text = text, .dc = dc, .textColour = caption});
  return 1;
}
