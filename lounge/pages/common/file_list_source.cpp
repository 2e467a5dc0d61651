/*
 * Keeps the folders and files of one folder, or the lettered volumes, and tells an optional sink
 * of every change. ListContents builds a Listing: ListVolumes or ListFolder, then a sort by
 * m_sortMode. Show swaps that Listing into m_folders and m_files and reports each entry through
 * NotifyEntries. OpenWith, EnterWith and GoUpWith change m_currentFolder. m_history is a stack of
 * the folders left, each with its list top, and UpFolder prefers it to the parent folder.
 * GetEntryByIndex maps a display index onto the up-level row, the folders and then the files.
 */
#include "lounge/pages/common/file_list_source.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "lounge/pages/common/file_facts.h"
#include "lounge/pages/common/file_paths.h"
#include "lounge/shell/module_page.h"
#include "lounge/shell/shell_frame.h"
#include "platform/sys/drive_table.h"

using file_list::FileKind;

namespace {

// Deleter for the unique_ptr in ListFolder, so the DIR is closed on every return.
struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// Case-insensitive by name, then by the exact bytes so that the order of
// names differing only in case is the same on every listing.
bool NameLess(const FileListEntry& a, const FileListEntry& b) {
  const int order = strcasecmp(a.name.c_str(), b.name.c_str());
  // "README" and "readme" tie under strcasecmp; the byte compare then puts "README" first, since
  // 'R' (0x52) is below 'r' (0x72).
  return order != 0 ? order < 0 : a.name < b.name;
}

bool TimeLess(const FileListEntry& a, const FileListEntry& b) {
  // Only the last write time is compared. Callers use stable_sort, so entries with equal times
  // keep the order they had.
  return plat::CompareFileTime(a.lastWriteTime, b.lastWriteTime) < 0;
}

// The folder a folder entry leads to: a link's target, a drive's root.
std::string FolderOf(const FileListEntry& entry) {
  // Normalised so that GoUpWith can compare it with the normalised folder it just left.
  return file_list::NormaliseFolder(entry.isShortcut ? entry.targetPath : entry.path);
}

}  // namespace

CFileListSource::CFileListSource(std::string currentFolder, std::string filter, CShellPage* ownerPage,
                                 IFileBrowserSink* sink, int sourceId)
    : m_ownerPage(ownerPage),
      m_sink(sink),
      m_currentFolder(std::move(currentFolder)),
      m_filter(std::move(filter)),
      m_sourceId(sourceId) {}

// Starts with an empty current folder, which ListContents resolves before listing.
CFileListSource::CFileListSource(std::string filter, CShellPage* ownerPage, IFileBrowserSink* sink, int sourceId)
    : CFileListSource(std::string(), std::move(filter), ownerPage, sink, sourceId) {}

CFileListSource::~CFileListSource() = default;

int CFileListSource::Clear() {
  m_currentFolder.clear();
  m_rootFolder.clear();
  m_history.clear();
  m_folders.clear();
  m_files.clear();
  m_position = 0;
  // The sink is told the list is empty. m_selectedIndex is left as it was.
  if (m_sink) m_sink->OnListReset(m_sourceId);
  return 1;
}

int CFileListSource::AddFile(const std::string& path) {
  FileListEntry entry;
  const file_list::FileFacts facts = file_list::ReadFileFacts(path, false);
  // ReadFileFacts was called with follow=false, so a symbolic link shows up here as Link and not
  // as its target's kind.
  if (facts.kind == FileKind::Link) {
    // Only the target is known of a linked file; a linked folder is no file.
    ShortcutTarget target;
    // A link that does not resolve, or whose target is a folder, adds nothing and returns 0. For a
    // link only the target fields are filled; path and name stay empty.
    if (!ResolveShortcut(path, m_filter, target) || target.isFolder) return 0;
    entry.targetPath = std::move(target.path);
    entry.targetName = std::move(target.name);
    entry.targetCreationTime = target.creationTime;
    entry.targetLastWriteTime = target.lastWriteTime;
    entry.isShortcut = 1;
  } else {
    const std::string name(file_list::FileNamePart(path));
    // A missing path, a folder or a special file fails the kind test before the filter is asked.
    if (facts.kind != FileKind::File || !PassesFilter(m_filter, name, false)) return 0;
    entry.path = path;
    entry.name = name;
    entry.creationTime = facts.creationTime;
    entry.lastWriteTime = facts.lastWriteTime;
  }
  m_files.push_back(std::move(entry));
  // Sent after push_back, so the sink sees the entry at its final place, m_files.back().
  if (m_sink) m_sink->OnFileAdded(m_sourceId, m_files.back());
  return 1;
}

// Without a prepared listing, Show lists the folder itself.
int CFileListSource::OpenFolder(const std::string& path) { return OpenWith(path, std::nullopt); }
int CFileListSource::OpenFolder(const std::string& path, Listing listing) { return OpenWith(path, std::move(listing)); }

int CFileListSource::OpenWith(const std::string& path, std::optional<Listing> listing) {
  m_currentFolder = file_list::ResolveDrivePath(path);
  // History is cleared first, so afterwards CanGoUp depends only on the root bound.
  m_history.clear();
  Show(std::move(listing));
  // Reports a count and list top of 0, whatever Show listed.
  if (m_sink) m_sink->OnFolderChanged(m_sourceId, 0, 0);
  return 1;
}

int CFileListSource::SetRootFolder(const std::string& path) {
  const bool unbounded = m_ownerPage && m_ownerPage->Frame().Options().openFolderUpperbound;
  // With the option set, the bound is empty and GoUp is limited only by the drive list.
  m_rootFolder = unbounded ? std::string() : file_list::ResolveDrivePath(path);
  return 1;
}

// Unlike AddFile, no filter test is made on plain files. A link keeps its own path, name and times
// besides the target fields.
int CFileListSource::LoadFileList(const std::vector<std::string>& paths) {
  m_history.clear();
  m_folders.clear();
  m_files.clear();
  if (m_sink) m_sink->OnListReset(m_sourceId);
  for (const std::string& path : paths) {
    const file_list::FileFacts facts = file_list::ReadFileFacts(path, false);
    // A Missing kind (no such path), a folder or a special file is skipped without notice.
    if (facts.kind != FileKind::File && facts.kind != FileKind::Link) continue;
    FileListEntry entry;
    entry.path = path;
    entry.name = std::string(file_list::FileNamePart(path));
    entry.creationTime = facts.creationTime;
    entry.lastWriteTime = facts.lastWriteTime;
    if (facts.kind == FileKind::Link) {
      ShortcutTarget target;
      // An unresolved link, or a link to a folder, is skipped like a missing path.
      if (!ResolveShortcut(path, m_filter, target) || target.isFolder) continue;
      entry.targetPath = std::move(target.path);
      entry.targetName = std::move(target.name);
      entry.targetCreationTime = target.creationTime;
      entry.targetLastWriteTime = target.lastWriteTime;
      entry.isShortcut = 1;
    }
    m_files.push_back(std::move(entry));
    if (m_sink) m_sink->OnFileAdded(m_sourceId, m_files.back());
  }
  return 1;
}

const FileListEntry* CFileListSource::GetFolderEntry(int index) const {
  // Null outside 0..GetFolderCount()-1, so -1 and GetFolderCount() both give null.
  return index >= 0 && index < GetFolderCount() ? &m_folders[static_cast<size_t>(index)] : nullptr;
}

const FileListEntry* CFileListSource::GetFileEntry(int index) const {
  return index >= 0 && index < GetFileCount() ? &m_files[static_cast<size_t>(index)] : nullptr;
}

int CFileListSource::GetEntryCount() const {
  // The up-level row counts only when it is shown and there is somewhere to go up to.
  return GetFolderCount() + GetFileCount() + (m_showUpLevel && CanGoUp() ? 1 : 0);
}

// With the up-level row, 3 folders and 5 files the count is 9. Display 0 is the up row. Display 2
// becomes 1, which is folder 1. Display 5 becomes 4, which is file 4-3=1.
int CFileListSource::GetEntryByIndex(int displayIndex, int& kind, int& index) const {
  if (displayIndex < 0 || displayIndex >= GetEntryCount()) return 0;
  if (m_showUpLevel && CanGoUp()) {
    if (displayIndex == 0) {
      kind = FILE_LIST_UP_LEVEL;
      index = 0;
      return 1;
    }
    --displayIndex;
  }
  if (displayIndex < GetFolderCount()) {
    kind = FILE_LIST_FOLDER;
    index = displayIndex;
  } else {
    kind = FILE_LIST_FILE;
    index = displayIndex - GetFolderCount();
  }
  return 1;
}

// The root is compared as a folder, not as text: "/media/x/", "/media/x" and
// "/media/x/sub/.." are the same bound.
bool CFileListSource::CanGoUp() const {
  // Any history means there is a folder to return to, whatever the root bound says.
  if (!m_history.empty()) return true;
  // An empty current folder is the drive list, which has nothing above it.
  if (m_currentFolder.empty()) return false;
  return file_list::NormaliseFolder(m_currentFolder) != file_list::NormaliseFolder(m_rootFolder);
}

int CFileListSource::SetPosition(int position) {
  // Only negative positions are refused; there is no upper limit.
  if (position < 0) return 0;
  m_position = position;
  return 1;
}

int CFileListSource::ActivateEntry(int displayIndex) {
  int kind = 0;
  int index = 0;
  // An index out of range does nothing. Every path returns 0.
  if (!GetEntryByIndex(displayIndex, kind, index)) return 0;
  if (kind == FILE_LIST_UP_LEVEL) {
    GoUp();
  } else if (kind == FILE_LIST_FOLDER) {
    EnterFolder(index);
  } else if (m_sink) {
    m_sink->OnFileActivated(m_sourceId, index);
  }
  return 0;
}

CFileListSource::Listing CFileListSource::ListContents(const std::string& folder, const std::string& filter,
                                                       int sortMode) {
  Listing listing;
  listing.folder = folder;
  // Trailing slashes are cut before the drive form is resolved. A folder that resolves to empty is
  // the drive list.
  const std::string resolved = file_list::ResolveDrivePath(file_list::CutTrailingSlashes(folder));
  if (resolved.empty()) {
    // A drive form, or a folder that opendir refuses, returns early with listed false and both
    // lists empty.
    ListVolumes(listing);
  } else if (file_list::IsDriveForm(resolved) || !ListFolder(resolved, filter, listing)) {
    // A drive left in drive form has no medium: nothing to list (and no
    // folder of that name below the working folder is meant).
    return listing;
  }
  // Any other sort mode keeps the order in which the entries were read.
  if (sortMode == FILE_LIST_SORT_NAME) {
    std::sort(listing.folders.begin(), listing.folders.end(), NameLess);
    std::sort(listing.files.begin(), listing.files.end(), NameLess);
  } else if (sortMode == FILE_LIST_SORT_TIME) {
    std::stable_sort(listing.folders.begin(), listing.folders.end(), TimeLess);
    std::stable_sort(listing.files.begin(), listing.files.end(), TimeLess);
  }
  // Set only on the two successful paths, so Show can tell an empty folder from an unreadable one.
  listing.listed = true;
  return listing;
}

// The history stays, so GoUp still returns the way the user came.
int CFileListSource::Rescan() { return Show(std::nullopt); }

int CFileListSource::Show(std::optional<Listing> listing) {
  m_folders.clear();
  m_files.clear();
  // The lists and the sink are emptied before any listing. A failed listing therefore leaves both
  // empty.
  if (m_sink) m_sink->OnListReset(m_sourceId);
  // A prepared listing is used only when its folder equals m_currentFolder as text. Otherwise the
  // folder is listed here, on the calling thread.
  if (!listing || listing->folder != m_currentFolder) listing = ListContents(m_currentFolder, m_filter, m_sortMode);
  m_folders = std::move(listing->folders);
  m_files = std::move(listing->files);
  // A failed listing sends no entries and returns 0.
  if (!listing->listed) return 0;
  NotifyEntries();
  return 1;
}

void CFileListSource::ListVolumes(Listing& listing) {
  for (const plat::VolumeInfo& volume : plat::GetVolumes()) {
    FileListEntry entry;
    // Each volume becomes a folder entry such as "C:", with the same text as name and path and no
    // times.
    entry.path = std::string{volume.letter, ':'};
    entry.name = entry.path;
    listing.folders.push_back(std::move(entry));
  }
}

int CFileListSource::ListFolder(const std::string& folder, const std::string& filter, Listing& listing) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) return 0;
  // statx reads the names relative to this descriptor. It stays valid until dir is closed on
  // return, after all facts are read.
  const int fd = dirfd(dir.get());
  std::vector<std::string> names;
  while (const dirent* d = readdir(dir.get())) {
    std::string name(d->d_name);
    // IsHiddenName drops every name that starts with a dot.
    if (file_list::IsHiddenName(name)) continue;  // also "." and ".."
    // Files outside the filter need no further look.
    if (d->d_type == DT_REG && !PassesFilter(filter, name)) continue;
    // Only entries reported as DT_REG are filtered here. Names of type DT_UNKNOWN, links and
    // folders wait for statx.
    names.push_back(std::move(name));
  }
  // The facts come back in the order of names, so index i pairs each name with its facts.
  const std::vector<file_list::FileFacts> factsOfNames = file_list::ReadFileFactsOfNames(fd, names);
  // Most names are files: room for them all at once (a folder of many
  // thousand would otherwise move its entries a dozen times).
  listing.files.reserve(listing.files.size() + names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const file_list::FileFacts& facts = factsOfNames[i];
    FileListEntry entry;
    entry.path = file_list::JoinPath(folder, name);
    entry.name = name;
    entry.creationTime = facts.creationTime;
    entry.lastWriteTime = facts.lastWriteTime;
    switch (facts.kind) {
      case FileKind::Folder:
        listing.folders.push_back(std::move(entry));
        break;
      case FileKind::File:
        // The filter is applied again for regular files whose d_type was not DT_REG.
        if (PassesFilter(filter, name)) listing.files.push_back(std::move(entry));
        break;
      case FileKind::Link: {
        // Listed under the link's own name, opened at its target; dangling
        // links and links to files outside the filter are left out.
        ShortcutTarget target;
        // A dangling link, or one whose target fails the filter, is dropped. A resolved link goes
        // to the folders or the files by its target's kind.
        if (!ResolveShortcut(entry.path, filter, target)) break;
        entry.targetPath = std::move(target.path);
        entry.targetName = std::move(target.name);
        entry.targetCreationTime = target.creationTime;
        entry.targetLastWriteTime = target.lastWriteTime;
        entry.isShortcut = 1;
        (target.isFolder ? listing.folders : listing.files).push_back(std::move(entry));
        break;
      }
      // Missing covers names removed between readdir and statx.
      default:  // devices, fifos, sockets, vanished names
        break;
    }
  }
  // Returns 1 even when every name was dropped.
  return 1;
}

// Folders are sent before files, the order of the display index.
void CFileListSource::NotifyEntries() {
  if (!m_sink) return;
  for (const FileListEntry& entry : m_folders) m_sink->OnFolderAdded(m_sourceId, entry);
  for (const FileListEntry& entry : m_files) m_sink->OnFileAdded(m_sourceId, entry);
}

// Reorders in place only; m_sortMode and the sink are left as they are, so the next listing sorts
// by m_sortMode again.
void CFileListSource::SortByName() {
  std::sort(m_folders.begin(), m_folders.end(), NameLess);
  std::sort(m_files.begin(), m_files.end(), NameLess);
}

void CFileListSource::SortByTime() {
  std::stable_sort(m_folders.begin(), m_folders.end(), TimeLess);
  std::stable_sort(m_files.begin(), m_files.end(), TimeLess);
}

std::string CFileListSource::FolderOfEntry(int folderIndex) const {
  const FileListEntry* entry = GetFolderEntry(folderIndex);
  if (!entry) return {};
  // A shortcut leads to its target. The path is trimmed and resolved as ListContents does, so the
  // folder entered matches what ListContents would list. An invalid index gives an empty string.
  return file_list::ResolveDrivePath(file_list::CutTrailingSlashes(entry->isShortcut ? entry->targetPath : entry->path));
}

std::string CFileListSource::UpFolder() const {
  // A folder on the history stack wins over the parent folder.
  if (!m_history.empty()) return m_history.back().folder;
  const std::string left = file_list::NormaliseFolder(m_currentFolder);
  // Above a volume's root (or "/", or a drive without medium) lies the
  // drive list; elsewhere the parent folder.
  const bool top = file_list::IsDriveForm(left) || file_list::IsVolumeRoot(left);
  return top ? std::string() : file_list::ParentFolder(left);
}

int CFileListSource::EnterFolder(int folderIndex) { return EnterWith(folderIndex, std::nullopt); }
int CFileListSource::EnterFolder(int folderIndex, Listing listing) { return EnterWith(folderIndex, std::move(listing)); }

int CFileListSource::EnterWith(int folderIndex, std::optional<Listing> listing) {
  if (!GetFolderEntry(folderIndex)) return 0;
  // The sink's list top is saved with the folder being left, so GoUp can scroll back to it.
  FolderHistoryRecord record{m_currentFolder, 0};
  if (m_sink) m_sink->GetListTop(m_sourceId, record.listTop);
  const std::string next = FolderOfEntry(folderIndex);
  m_history.push_back(std::move(record));
  // Only changed after the record is pushed, so the record holds the folder being left.
  m_currentFolder = next;
  Show(std::move(listing));
  // Reported after Show, so the count includes the new entries. A new folder starts unselected.
  if (m_sink) m_sink->OnFolderChanged(m_sourceId, GetEntryCount(), 0);
  m_selectedIndex = -1;
  if (m_sink) m_sink->OnSelectionChanged(m_sourceId, -1);
  return 1;
}

int CFileListSource::GoUp() { return GoUpWith(std::nullopt); }
int CFileListSource::GoUp(Listing listing) { return GoUpWith(std::move(listing)); }

int CFileListSource::GoUpWith(std::optional<Listing> listing) {
  if (!CanGoUp()) return 0;
  // Taken before m_currentFolder changes, to find and focus the folder just left.
  const std::string left = file_list::NormaliseFolder(m_currentFolder);
  int listTop = 0;
  // UpFolder must run before pop_back, since it reads the folder at the top of the history.
  // Without any history the list top stays 0.
  m_currentFolder = UpFolder();
  if (!m_history.empty()) {
    listTop = m_history.back().listTop;
    m_history.pop_back();
  }
  Show(std::move(listing));
  if (m_sink) m_sink->OnFolderChanged(m_sourceId, GetEntryCount(), listTop);
  // Focus the entry of the folder just left (a drive for its root, a link
  // for its target), when it is listed here.
  for (size_t i = 0; i < m_folders.size(); ++i) {
    if (FolderOf(m_folders[i]) != left) continue;
    // A display index: a match at i=2 with the up row shown selects 3.
    m_selectedIndex = static_cast<int>(i) + (CanGoUp() && m_showUpLevel ? 1 : 0);
    if (m_sink) m_sink->OnSelectionChanged(m_sourceId, m_selectedIndex);
    break;
  }
  return 1;
}
