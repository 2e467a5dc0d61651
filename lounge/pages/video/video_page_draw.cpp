// CVideoPage: the texts of its pages (header, the highlighted entry, the
// setting and information lists, the capture targets).
#include <filesystem>
#include <locale>

#include "corebridge/core/config.h"
#include "corebridge/core/video_config.h"
#include "lounge/pages/common/shell_files.h"
#include "lounge/pages/common/user_locale.h"
#include "lounge/pages/video/video_lists.h"
#include "lounge/pages/video/video_page.h"
#include "lounge/shell/action_state_video.h"
#include "lounge/shell/app_options.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/skin/page_element_index.h"
#include "lounge/skin/layout_reader.h"
#include "lounge/skin/skin_text.h"
#include "lounge/skin/string_table.h"
#include "platform/sys/drive_table.h"

namespace {

constexpr const char* kThumbnailBrowserList = "Video Thumbnail Browser";

// Maps a disc format name as stored in the Video section to its string-table key, for example "DVD
// Normal" to "DVD_NORMAL"; an unknown or empty name gives an empty key, which ListTextFor turns
// into an empty row instead of a lookup.
std::string DiscFormatKey(const std::string& format) {
  static const std::pair<const char*, const char*> kFormats[] = {
      {"VCD", "VCD"},       {"SVCD", "SVCD"},     {"DVD Normal", "DVD_NORMAL"}, {"DVD Best", "DVD_BEST"},
      {"DVD HQ", "DVD_HQ"}, {"DVD SP", "DVD_SP"}, {"DVD LP", "DVD_LP"}};
  for (const auto& [name, key] : kFormats) {
    if (format == name) return key;
  }
  return {};
}

}  // namespace

// Returns empty without a Video section, and for any name it does not handle, so DrawTextElement
// then draws nothing for that element.
std::string CVideoPage::TextFor(const std::string& name) {
  CVideoConfig* video = Video();
  if (!video) return {};
  if (name == "VIDEO_VIDEOHEADER" || name == "Video Browser Header Text") {
    if (video->m_nView == VIDEO_VIEW_DEVICES) return UIStringOrEmpty("VIDEO_DEVICES");
    std::string shown;
    // A folder being opened is named while it is listed.
    GetShellDisplayName(m_pending.kind == PendingKind::kOpen ? m_pending.folder : m_browser.GetCurrentFolder(), shown);
    return shown;
  }
  if (name == "Video Empty Folder Text") return FolderHasNoVideos() ? UIStringOrEmpty("VIDEO_NO_VIDEOS") : std::string();
  // The position shown is the highlighted entry clamped to the count: with 12 entries and entry 15
  // highlighted, min(15, 11) + 1 gives "12 / 12"; an entry of -1 gives "0 / 12".
  if (name == "Video Browser Item Count") {
    const int count = video->m_nView == VIDEO_VIEW_DEVICES ? static_cast<int>(m_devices.size()) : m_itemCount;
    if (count <= 0) return {};
    return std::to_string(std::min(HighlightedEntry(), count - 1) + 1) + " / " + std::to_string(count);
  }
  // Fetched once: the file indexes the browser reports point into this list, whatever state it
  // belongs to.
  const std::vector<std::string>& list = StateList();
  if (name == "Video File Name" || name == "Video File Time") {
    int kind = 0;
    int index = 0;
    // The display index is resolved to an entry kind and an index within that kind; an unknown
    // index yields no text.
    if (!m_browser.GetEntryByIndex(HighlightedEntry(), kind, index)) return {};
    if (kind == FILE_LIST_UP_LEVEL) return name == "Video File Name" ? UIStringOrEmpty("UPONELEVEL") : std::string();
    // Folder entries and file indexes outside the state's list show no name or time.
    if (kind != FILE_LIST_FILE || index < 0 || index >= static_cast<int>(list.size())) return {};
    const std::string& path = list[static_cast<std::size_t>(index)];
    return name == "Video File Name" ? video_lists::GetFileNameOfPath(path)
                                     : video_lists::GetFileDateText(path, UserLocale());
  }
  // Once the controller has passed a tick, the time follows the notice after one space, such as
  // the HD notice followed by " 00:01:05".
  const auto withTime = [this](const char* key) {
    const std::string text = UIStringOrEmpty(key);
    return m_strCaptureTime.empty() ? text : text + " " + m_strCaptureTime;
  };
  // Each notice shows only while capturing and only for its own target: 0 is the hard disk, 1 the
  // DVD.
  if (name == "Video Capture To HD" && video->m_bCapturing && video->m_nCaptureTarget == 0)
    return withTime("CAPTURING_TO_HD");
  if (name == "Video Capture To DVD" && video->m_bCapturing && video->m_nCaptureTarget == 1)
    return withTime("CAPTURING_TO_DVD");
  return {};
}

// Both the Video section and the configuration are needed; without either, every row is empty.
std::string CVideoPage::ListTextFor(const std::string& name) {
  CVideoConfig* video = Video();
  CConfig* config = Config();
  if (!video || !config) return {};
  // The display type the user steps with the arrows, not the window's shape.
  const bool narrow = config->m_nDisplayMode == 1;
  if (name == "Video ScreenSize Option") return UIStringOrEmpty(narrow ? "SCREENRATIO43" : "SCREENRATIO169");
  if (name == "Video ScreenMode Option") {
    if (narrow) return UIStringOrEmpty(video->m_nScreenMode4x3 == 1 ? "LETTERBOX" : "PANSCAN");
    return UIStringOrEmpty(video->m_nScreenMode16x9 == 1 ? "ORIGINAL" : "STRETCH");
  }
  // This row names the type opposite the current one: display mode 1 shows DISPLAY_TYPE_16X9, any
  // other mode DISPLAY_TYPE_4X3.
  if (name == "Video Screen Mode") return UIStringOrEmpty(narrow ? "DISPLAY_TYPE_16X9" : "DISPLAY_TYPE_4X3");
  if (name == "Video Snapshot Folder") return video->m_strSnapshotFolder;
  if (name == "Video Default Folder") return video->m_strDefaultFolder;
  if (name == "Video Captured Folder") {
    // Vendor 2 keeps its captured folder in the authoring field and shows its shell display name;
    // other vendors show the stored path as it is.
    if (Vendor() != 2) return video->m_strCapturedFolder;
    std::string shown;
    GetShellDisplayName(video->m_strAuthoringCapturedFolder, shown);
    return shown;
  }
  if (name == "Video Capturing Disc Type Option") {
    if (video->m_nCaptureTarget == 0) return UIStringOrEmpty("HARDDISK");
    if (video->m_nCaptureTarget == 1) return UIStringOrEmpty("DVD");
    return {};
  }
  if (name == "Video Capturing Disc Format Option") {
    // Other vendors capture with a recording profile, and the arrows step
    // through those: the row names the one chosen.
    if (Vendor() != 2 && !video->m_strProfileName.empty()) return video->m_strProfileName;
    // Vendor 2 reads the authoring disc format; a format with no key leaves the row empty.
    const std::string key = DiscFormatKey(Vendor() == 2 ? video->m_strAuthoringDiscFormat : video->m_strDiscFormat);
    return key.empty() ? std::string() : UIStringOrEmpty(key);
  }
  if (name == "Video Archive Information") return UIStringOrEmpty("VIDEO_EXISTING_CLIPS");
  if (name == "Video CD/DVD Information") {
    // The CD slot's drive, when it is an optical drive with a disc.
    std::string root = config->m_szDriveRoots[1];
    // GetDriveTypeA expects a root path ending in a backslash, so "D:" becomes "D:\".
    if (!root.empty() && root.back() != '\\') root += '\\';
    // Only an upper-case drive letter passes; a lower-case root, an empty slot or a non-optical
    // drive falls through to NODISCS.
    if (root.size() >= 2 && root[0] >= 'A' && root[0] <= 'Z' && plat::GetDriveTypeA(root.c_str()) == plat::DRIVE_CDROM) {
      int kind = 0;
      // The drive is passed by number, with 'A' as 0; a non-zero return from GetDriveInfo also
      // ends in NODISCS.
      if (Frame().GetDriveInfo(root[0] - 'A', &kind) == 0) {
        std::string shown;
        GetShellDisplayName(root.substr(0, 2), shown);
        // Kind 6 puts the DVD-video label before the drive name; any other kind shows the bare
        // name of the first two characters, such as "D:".
        return kind == 6 ? UIStringOrEmpty("VIDEO_DVD_VIDEO") + ": " + shown : shown;
      }
    }
    return UIStringOrEmpty("NODISCS");
  }
  if (name == "Video DV Information" || name == "Video Composite Information" || name == "Video SVideo Information")
    return UIStringOrEmpty("VIDEO_NOT_AVAILABLE");
  return {};
}

// Elements not found, and those not in the list below, are left to the skin page; for the page's
// own texts, an empty text still returns 1, so nothing is drawn in their place.
int CVideoPage::DrawTextElement(int i, plat::HDC dc, const plat::RECT& rect, plat::COLORREF colour) {
  const LayoutText* found = TextElementAt(i);
  if (!found) return CSkinPage::DrawTextElement(i, dc, rect, colour);
  const LayoutText& element = *found;
  static const char* const kOwnTexts[] = {"VIDEO_VIDEOHEADER",  "Video Browser Header Text", "Video Browser Item Count",
                                          "Video File Name",    "Video File Time",           "Video Capture To HD",
                                          "Video Capture To DVD", "Video Empty Folder Text"};
  bool own = false;
  for (const char* t : kOwnTexts) own = own || element.name == t;
  if (!own) return CSkinPage::DrawTextElement(i, dc, rect, colour);
  const std::string text = TextFor(element.name);
  if (text.empty()) return 1;
  // Long texts are cut with an ellipsis to fit the element's rectangle.
  DrawSkinText(dc, rect.left, rect.top, rect.right, rect.bottom, UIStringOrEmpty(element.font), text, element.align,
               colour, SKIN_FIT_ELLIPSIS);
  return 1;
}

int CVideoPage::DrawListText(int text, plat::HDC dc, const plat::RECT& rect, int list, plat::COLORREF colour) {
  // The shared list-text drawer asks ListTextFor for each row's value.
  return DrawListTextValue(text, dc, rect, list, colour, [this](const std::string& name) { return ListTextFor(name); });
}

// Handles only the highlight image in the edit view; every other image and view goes to the skin
// page's drawing alone.
int CVideoPage::DrawStillImage(int i, plat::HDC dc, const plat::RECT& rect) {
  const CLayoutReader* layout = Layout();
  CVideoConfig* video = Video();
  if (!layout || !video || video->m_nView != VIDEO_VIEW_EDIT || i < 0 ||
      i >= static_cast<int>(layout->StillImages().size()) ||
      layout->StillImages()[static_cast<std::size_t>(i)].name != "Video Highlight Item Image")
    return CSkinPage::DrawStillImage(i, dc, rect);
  // The grid's picture, then the first nine chosen videos in its cells.
  CSkinPage::DrawStillImage(i, dc, rect);
  const std::vector<std::string>& chosen = video->m_selectedFiles;
  // At most nine chosen videos are drawn; the same number serves as both entry and index for
  // ThumbnailOf.
  for (std::size_t n = 0; n < chosen.size() && n < 9; ++n) {
    const int index = static_cast<int>(n);
    // A thumbnail not yet made leaves its cell empty; video 5 goes to column 5 % 3 = 2, row 5 / 3
    // = 1.
    if (plat::HBITMAP bitmap = ThumbnailOf(index, index, chosen[n]))
      DrawFittedBitmap(bitmap, dc, video_lists::HighlightGridCell(rect, index % 3, index / 3), PixelAspect());
  }
  return 1;
}

// The checks run in order, and the first match returns, so a scroll action never reaches the
// vendor or Video section rules below.
int CVideoPage::QueryListActionState(int list, int action, int* shown, int* enabled, int* checked) {
  std::string name;
  if (!Layout() || !Layout()->GetListActionName(name, action, list) || !shown || !enabled || !checked) return 0;
  // A negative result means the action is not a scroll action.
  if (const int can = PageActionCanScroll(name, list); can >= 0) {
    *enabled = can ? 1 : 0;
    return 1;
  }
  if (name == "UpLevel") {
    *shown = *enabled = m_browser.CanGoUp() ? 1 : 0;
    return 1;
  }
  // Edit opens the chosen videos: nothing to open before one is chosen.
  if (name == "Video Edit Page") {
    const CVideoConfig* video = Video();
    *enabled = video && video->m_bEditList ? 1 : 0;
    return 1;
  }
  const int vendor = Vendor();
  // Vendor 4 hides the DV, composite and S-Video inputs outright.
  if (vendor == 4 && (name == "Video DV" || name == "Video Composite In" || name == "Video SVideo In")) {
    *shown = 0;
    return 1;
  }
  if (vendor == 2 && name == "Video Acquire Tamsel") {
    // The error_code overload of is_regular_file keeps a missing or unreadable path from throwing;
    // it simply hides the entry.
    std::error_code ec;
    const std::string& program = Frame().Options().videoProgramPath;
    *shown = !program.empty() && std::filesystem::is_regular_file(program, ec) ? 1 : 0;
    return 1;
  }
  // The menu, capture and camcorder entries follow the Video section; every
  // other entry keeps its preset state.
  if (CVideoConfig* video = Video()) QueryVideoActionState(*video, name, *shown, *enabled, *checked);
  return 1;
}

// True only in the folder view, once any opening listing has finished, with neither videos nor
// folder previews.
bool CVideoPage::FolderHasNoVideos() {
  const CVideoConfig* video = Video();
  // Not known of a folder still being listed.
  return video && video->m_nView == VIDEO_VIEW_FOLDER && m_pending.kind != PendingKind::kOpen && StateList().empty() &&
         m_previews.empty();
}

int CVideoPage::QueryListItemState(int list, int item, int* shown, int*, int*) {
  // A cell of the grids past their entries shows nothing and never takes the
  // focus, so the focus is always on an entry the texts over and under the
  // grid can name. A folder without videos says so in their place; an
  // up-level cell stays.
  int grid = -1, devices = -1;
  // Returns 0 on every path; the only change it makes is clearing *shown.
  if (!shown || !Layout()) return 0;
  Layout()->FindList(kThumbnailBrowserList, grid);
  Layout()->FindList("Video Device Browser", devices);
  if (list < 0 || (list != grid && list != devices)) return 0;
  int valid = 1;
  // A row the element index cannot judge, or judges valid, keeps the state it came with.
  if (ElementIndex().IsRowValid(list, item, &valid) && !valid) *shown = 0;
  return 0;
}

// Only images named with the 4X3 or 16X9 prefix are decided here; any other image returns 1 with
// *shown untouched.
int CVideoPage::QueryListImageShown(int list, int image, int* shown) {
  std::string name;
  CVideoConfig* video = Video();
  CConfig* config = Config();
  if (!video || !config || !shown || !Layout() || !Layout()->GetListImageName(name, image, list)) return 0;
  // The previews of the screen mode: those of the chosen display type by
  // their queries, the other type's hidden.
  const bool narrow = config->m_nDisplayMode == 1;
  const bool of43 = name.rfind("Video 4X3 Srceen", 0) == 0;
  const bool of169 = name.rfind("Video 16X9 Srceen", 0) == 0;
  if (!of43 && !of169) return 1;
  // With display mode 1, the 16X9 images are hidden; with any other mode, the 4X3 ones are.
  if (of43 != narrow) {
    *shown = 0;
    return 1;
  }
  int enabled = 1, checked = 0;
  // Only the shown state is taken from the Video section; the enabled and checked results are
  // dropped.
  QueryVideoActionState(*video, name, *shown, enabled, checked);
  return 1;
}

// A list text's visibility follows the action named as its dependency; a text whose dependency
// names no action returns 0.
int CVideoPage::QueryListTextShown(int list, int text, int* shown) {
  const CLayoutReader* layout = Layout();
  if (!layout || !shown || list < 0 || list >= static_cast<int>(layout->Lists().size())) return 0;
  const CLayoutList& entries = layout->Lists()[static_cast<std::size_t>(list)];
  if (text < 0 || text >= static_cast<int>(entries.texts.size())) return 0;
  // A label goes with the entry it names: hidden when that entry is.
  int action = -1;
  if (!layout->FindListAction(entries.texts[static_cast<std::size_t>(text)].dependency, action, list)) return 0;
  int actionShown = 1, enabled = 1, checked = 0;
  // This goes through the page's own action query, so the vendor and folder rules above also hide
  // the label; a query that leaves the state alone keeps it shown.
  QueryListActionState(list, action, &actionShown, &enabled, &checked);
  *shown = actionShown;
  return 1;
}

// Only the two capture notices are decided here, by the Video section's capture state; any other
// name returns 0.
int CVideoPage::QueryTextShown(const std::string& name, int* shown) {
  CVideoConfig* video = Video();
  if (!video || !shown) return 0;
  int enabled = 1, checked = 0;
  if (name == "Video Capture To HD") return QueryVideoCaptureToHDState(*video, *shown, enabled, checked);
  if (name == "Video Capture To DVD") return QueryVideoCaptureToDVDState(*video, *shown, enabled, checked);
  return 0;
}
