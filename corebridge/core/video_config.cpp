/*
 * Loads and saves the Video section through CXmlSettings, answers the Video keys from the live
 * view and capture state, sorts the recent or folder list, and builds snapshot name patterns. A
 * sort copies each path into an entry together with its m_recentValues value and its
 * m_videoThumbnails bitmap, sorts the entries stably, then refills all three vectors from them.
 * This keeps the three aligned index by index. Snapshot names and the Previous/Next answers use
 * whichever list and index the play source view selects.
 */
#include "corebridge/core/video_config.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "corebridge/core/section_text.h"
#include "corebridge/core/settings_fields.h"
#include "corebridge/core/xml_settings.h"
#include "platform/gdi/objects.h"

namespace {

// The text with every '%' doubled, so that a printf-style fill of a pattern
// built from it gives the text back unchanged.
std::string EscapePercent(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    // The '%' is copied first and then doubled, so "50%" becomes "50%%", which a printf-style fill
    // turns back into "50%".
    if (c == '%') out += '%';
  }
  return out;
}

// A list entry with its companion value and thumbnail, kept together while
// sorting.
template <typename Key>
struct SortEntry {
  // The file name for a name sort, the last-write time for a date sort.
  Key key;
  std::string path;
  // Taken from m_recentValues at the same index, or 0 when that vector is shorter than the list.
  int value;
  plat::HBITMAP thumbnail;
};

}  // namespace

CVideoConfig::CVideoConfig(CConfig* root) : m_pConfig(root) {}

int CVideoConfig::VideoConfigLoad(CXmlSettings& xml) {
  // A failed read empties the recent list instead of keeping the one already in memory.
  if (!xml.XmlGetStringArray("RECENT_FILES", m_recentFiles, kSection)) m_recentFiles.clear();
  xml.XmlGetString("SNAPSHOT_FOLDER", m_strSnapshotFolder, kSection);
  // The current folder follows the default folder only when that key was read.
  if (xml.XmlGetString("DEFAULT_FOLDER", m_strDefaultFolder, kSection)) m_strCurrentFolder = m_strDefaultFolder;
  xml.XmlGetString("CAPTURED_FOLDER", m_strCapturedFolder, kSection);

  int value = 0;
  // Any nonzero stored value loads as by-date, and a missing key loads as by-name; for example, a
  // stored 5 gives VIDEO_SORT_BY_DATE.
  m_nSortMode = (xml.XmlGetInt("SORT_MODE", value, kSection) && value != 0) ? VIDEO_SORT_BY_DATE : VIDEO_SORT_BY_NAME;
  // Any stored value other than 1 loads as 2, so 0 or 7 give 2, while a missing key gives 1; the
  // same rule holds for the 16:9 mode.
  m_nScreenMode4x3 = (xml.XmlGetInt("SCREEN_MODE_4X3", value, kSection) && value != 1) ? 2 : 1;
  m_nScreenMode16x9 = (xml.XmlGetInt("SCREEN_MODE_16X9", value, kSection) && value != 1) ? 2 : 1;
  xml.XmlGetString("VIDEO_BROWSEFOLDER", m_strBrowseFolder, kSection);
  settings_fields::ReadInt(xml, "DVPROFILEINDEX", m_nDVProfileIndex, kSection, settings_fields::kIndexOrNone);
  return 1;
}

int CVideoConfig::VideoConfigSave(CXmlSettings& xml) {
  // An empty recent list writes no RECENT_FILES key at all.
  if (!m_recentFiles.empty()) xml.XmlSetStringArray("RECENT_FILES", m_recentFiles, kSection);
  xml.XmlSetString("SNAPSHOT_FOLDER", m_strSnapshotFolder, kSection);
  xml.XmlSetString("DEFAULT_FOLDER", m_strDefaultFolder, kSection);
  xml.XmlSetString("CAPTURED_FOLDER", m_strCapturedFolder, kSection);
  xml.XmlSetInt("SORT_MODE", m_nSortMode, kSection);
  xml.XmlSetInt("SCREEN_MODE_4X3", m_nScreenMode4x3, kSection);
  xml.XmlSetInt("SCREEN_MODE_16X9", m_nScreenMode16x9, kSection);
  xml.XmlSetString("VIDEO_BROWSEFOLDER", m_strBrowseFolder, kSection);
  xml.XmlSetInt("DVPROFILEINDEX", m_nDVProfileIndex, kSection);
  return 1;
}

// Only the sort and screen modes are reset; the folders, the lists and m_bListDirty stay as they
// are.
int CVideoConfig::ResetVideoDefaults() {
  m_nSortMode = VIDEO_SORT_BY_NAME;
  m_nScreenMode4x3 = 1;
  m_nScreenMode16x9 = 1;
  return 1;
}

void CVideoConfig::SetVideoSortMode(int mode) {
  m_nSortMode = mode;
  // Only flags the list; no sort runs here.
  m_bListDirty = 1;
}

std::vector<std::string>& CVideoConfig::ListBeingSorted() {
  // Every view other than the recent view, the edit view included, sorts the folder list.
  return m_nView == VIDEO_VIEW_RECENT ? m_recentFiles : m_folderFiles;
}

void CVideoConfig::SortVideoFiles() {
  // A sort mode other than these two leaves the list untouched.
  if (m_nSortMode == VIDEO_SORT_BY_NAME) SortByName(ListBeingSorted());
  if (m_nSortMode == VIDEO_SORT_BY_DATE) SortByDate(ListBeingSorted());
}

void CVideoConfig::SortByName(std::vector<std::string>& list) {
  std::vector<SortEntry<std::string>> entries;
  entries.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The thumbnail is taken out of m_videoThumbnails, so that Refill's cleanup loop frees only
    // bitmaps that no entry carries.
    entries.push_back({section_text::FileNameOf(list[i]), list[i], i < m_recentValues.size() ? m_recentValues[i] : 0,
                       TakeThumbnail(i)});
  }
  // Stable, so names that compare equal without case keep their earlier order.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return section_text::CompareNoCase(a.key, b.key) < 0;
  });
  Refill(list, entries);
}

void CVideoConfig::SortByDate(std::vector<std::string>& list) {
  std::vector<SortEntry<std::int64_t>> entries;
  entries.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The path's own time; a symbolic link is never followed, and a path
    // with nothing behind it any more leaves the list.
    const std::optional<std::int64_t> time = section_text::LastWriteTimeOf(list[i]);
    plat::HBITMAP thumbnail = TakeThumbnail(i);
    if (!time) {
      // The file left the list; its thumbnail goes with it.
      if (thumbnail) plat::DeleteObject(thumbnail);
      continue;
    }
    entries.push_back({*time, list[i], i < m_recentValues.size() ? m_recentValues[i] : 0, thumbnail});
  }
  // Ascending times put the oldest file first.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  Refill(list, entries);
}

plat::HBITMAP CVideoConfig::TakeThumbnail(std::size_t index) {
  if (index >= m_videoThumbnails.size()) return nullptr;
  // Leaving null behind keeps Refill from freeing a bitmap that has moved into an entry.
  return std::exchange(m_videoThumbnails[index], nullptr);
}

template <typename Entries>
void CVideoConfig::Refill(std::vector<std::string>& list, Entries& entries) {
  // Thumbnails past the end of the list belong to no file any more.
  for (plat::HBITMAP left : m_videoThumbnails) {
    if (left) plat::DeleteObject(left);
  }
  list.clear();
  m_recentValues.clear();
  m_videoThumbnails.clear();
  for (auto& e : entries) {
    list.push_back(std::move(e.path));
    m_recentValues.push_back(e.value);
    m_videoThumbnails.push_back(e.thumbnail);
  }
}

std::string CVideoConfig::MakeVideoSnapshotName() const {
  const std::vector<std::string>& list = PlaySourceList();
  const int index = PlaySourceIndex();
  // With no valid current entry, for example an index of -1 or an empty list, the result is an
  // empty string.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
  const std::string name = section_text::FileStemOf(list[static_cast<std::size_t>(index)]);
  // For example, folder "D:/Snaps" and file stem "clip" give "D:/Snaps/clip(%d)%s", which is later
  // filled with a counter and an extension.
  return EscapePercent(m_strSnapshotFolder) + "/" + EscapePercent(name) + "(%d)%s";
}

const std::vector<std::string>& CVideoConfig::PlaySourceList() const {
  if (m_nPlaySourceView == VIDEO_VIEW_RECENT) return m_recentFiles;
  if (m_nPlaySourceView == VIDEO_VIEW_EDIT) return m_arrEditList;
  return m_folderFiles;
}

int CVideoConfig::PlaySourceIndex() const {
  if (m_nPlaySourceView == VIDEO_VIEW_RECENT) return m_nRecentIndex;
  if (m_nPlaySourceView == VIDEO_VIEW_EDIT) return m_nEditIndex;
  return m_nFolderIndex;
}

int CVideoConfig::CaptureAnswer(int refusedTransportState) const {
  // Webcam, composite and S-Video inputs (2 to 4) always answer 0.
  if (m_nCaptureSource >= VIDEO_SOURCE_WEBCAM && m_nCaptureSource <= VIDEO_SOURCE_SVIDEO) return 0;
  // Refused when stopped or when there is no source; with a DV source, also when the device state
  // is 1, when the transport is in the refused state, or while a capture runs.
  const bool refused =
      m_nTransportState == 1 || m_nCaptureSource == VIDEO_SOURCE_NONE ||
      (m_nCaptureSource == VIDEO_SOURCE_DV &&
       (m_nDVDeviceState == 1 || m_nTransportState == refusedTransportState || m_bCapturing != 0));
  return refused ? 0 : 1;
}

int CVideoConfig::VideoKeyPlay(int& shown, int& enabled) const {
  shown = 1;
  if (m_nView != VIDEO_VIEW_CAPTURE) {
    enabled = m_nTransportState != 1 ? 1 : 0;
    return 1;
  }
  // In the capture view, the key starts out on only for a DV source.
  bool on = !(m_nCaptureSource >= VIDEO_SOURCE_WEBCAM && m_nCaptureSource <= VIDEO_SOURCE_SVIDEO);
  if (m_nTransportState == 1 || m_nCaptureSource == VIDEO_SOURCE_NONE ||
      (m_nCaptureSource == VIDEO_SOURCE_DV && m_nDVDeviceState == 1 && m_bCapturing == 0)) {
    on = false;
  }
  if (m_bCaptureBusy != 0) on = false;
  enabled = on ? 1 : 0;
  return 1;
}

int CVideoConfig::VideoKeyPrevious(int& shown, int& enabled) const {
  shown = 1;
  // Enabled only when the current index is past the first entry, so an index of -1 or 0 disables
  // the key.
  enabled = (m_nView != VIDEO_VIEW_CAPTURE && PlaySourceIndex() > 0) ? 1 : 0;
  return 1;
}

int CVideoConfig::VideoKeyNext(int& shown, int& enabled) const {
  shown = 1;
  // Computed as signed, so an empty list gives -1 and any index stays disabled; for example, with
  // 3 files, last is 2 and index 2 disables Next.
  const long long last = static_cast<long long>(PlaySourceList().size()) - 1;
  enabled = (m_nView != VIDEO_VIEW_CAPTURE && PlaySourceIndex() < last) ? 1 : 0;
  return 1;
}

int CVideoConfig::VideoKeyFastForward(int& shown, int& enabled) const {
  shown = 1;
  // Fast forward refuses transport state 5 in the capture view; elsewhere it uses m_bKeyAnswer4.
  enabled = m_nView == VIDEO_VIEW_CAPTURE ? CaptureAnswer(5) : m_bKeyAnswer4;
  return 1;
}

int CVideoConfig::VideoKeyRewind(int& shown, int& enabled) const {
  shown = 1;
  // Rewind refuses transport state 4 in the capture view; elsewhere it uses m_bKeyAnswer5.
  enabled = m_nView == VIDEO_VIEW_CAPTURE ? CaptureAnswer(4) : m_bKeyAnswer5;
  return 1;
}
