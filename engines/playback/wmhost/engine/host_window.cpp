/*
 * Holds the state the engine keeps while initialised. Create opens the media library, builds the
 * event sink and the container window, and makes the player, which starts on an empty
 * file-browsing playlist. Destroy takes these down in roughly the reverse order, stopping any
 * search first. Lists come from the library, from single files described by their tags, or from an
 * audio CD's table of contents; CD playlists are cached per device and also fill cdDrives_, which
 * the player's default CD-device lookup reads by drive number. A media search runs on a worker
 * thread with its own library connection and hands progress to the callback through the engine
 * thread.
 */
#include "engines/playback/wmhost/engine/host_window.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engines/playback/wmhost/engine/wm_player.h"
#include "engines/playback/wmhost/library/tag_reader.h"
#include "platform/sys/drive_table.h"

namespace {

namespace fs = std::filesystem;

// True only for a regular file; a directory, a missing path or a failing stat all give false, so
// CleanList's rebuild drops such items.
bool IsExistingFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "D:" or "D:\\" (any separator after the colon), else nothing.
bool IsDriveLetter(const std::string& drive) {
  // Accepts two or three characters: a letter, a colon and, optionally, a backslash or slash. "d:"
  // and "D:/" pass; "D", "D:x" and "D:\\x" fail.
  return drive.size() >= 2 && drive.size() <= 3 && std::isalpha(static_cast<unsigned char>(drive[0])) &&
         drive[1] == ':' && (drive.size() == 2 || drive[2] == '\\' || drive[2] == '/');
}

// A path stands for itself; a drive letter is the volume's device, or its
// disc image for a virtual drive.
std::string DefaultCdDevice(const std::string& drive) {
  // A string starting with '/' is taken as a device path and returned unchanged; an empty string
  // falls through to the drive check and yields empty.
  if (!drive.empty() && drive.front() == '/') return drive;
  if (!IsDriveLetter(drive)) return {};
  // Only the letter and colon are looked up, so a trailing separator does not change the match.
  const std::optional<plat::VolumeInfo> volume = plat::FindVolume(drive.substr(0, 2));
  if (!volume) return {};
  // A virtual drive that has an image gives the image; a virtual drive without one, or a physical
  // drive, gives its device.
  return volume->isVirtual && !volume->image.empty() ? volume->image : volume->device;
}

// The drive number of "wmpcd://n/m" for a drive letter: its place among the
// optical volumes in letter order; -1 when it is none of them.
int OpticalDriveNumber(const std::string& drive) {
  // Callers check IsDriveLetter first, so drive[0] exists. The letter is upper-cased, so "d:" and
  // "D:" give the same number.
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
  int number = 0;
  // Counts CD-ROM volumes in the order GetVolumes returns them. Example: with optical volumes E
  // and G, "G:" gives 1 and "F:" gives -1.
  for (const plat::VolumeInfo& volume : plat::GetVolumes()) {
    if (volume.type != plat::DRIVE_CDROM) continue;
    if (volume.letter == letter) return number;
    ++number;
  }
  return -1;
}

}  // namespace

CWMPHostWindow::CWMPHostWindow(wmhost::EngineThread& thread, const WMPlayerSetup& setup)
    : thread(thread), setup(setup) {}

CWMPHostWindow::~CWMPHostWindow() { Destroy(); }

bool CWMPHostWindow::Create(std::string* error) {
  // An empty configured path falls back to the default library location.
  libraryPath = setup.libraryPath.empty() ? wmhost::DefaultLibraryPath() : setup.libraryPath;
  library = wmhost::MediaLibrary::Open(libraryPath, error);
  if (!library) return false;
  // The sink's lambdas and the CD lookup hold only a weak reference, so once this object is gone
  // they answer 0, false or an empty device instead of keeping it alive. weak_from_this is empty
  // unless a shared_ptr owns the object; CWMPlayer::Initialize creates it that way.
  std::weak_ptr<CWMPHostWindow> weak = weak_from_this();
  container = CWMPContainerWindow::Create();
  sink = std::make_unique<CWMPEventSink>(
      thread,
      [weak] {
        auto self = weak.lock();
        return self && self->player ? self->player->position() : 0.0;
      },
      [weak] {
        auto self = weak.lock();
        // The sink reads this flag; it is false while Create, RunItem and Destroy switch or close
        // the player's playlist, which silences the events those steps would raise.
        return self && self->ready;
      });
  sink->SetCallback(callback);
  if (container) container->SetEventSink(sink.get());
  wmhost::PlayerOptions options = setup.player;
  // A cdDevice resolver given in the setup wins. Otherwise drive number n maps to cdDrives_[n],
  // which CdPlaylist fills, and an unread or out-of-range number gives an empty string.
  if (!options.cdDevice) {
    options.cdDevice = [weak](int drive) {
      auto self = weak.lock();
      if (!self || drive < 0 || static_cast<std::size_t>(drive) >= self->cdDrives_.size()) return std::string();
      return self->cdDrives_[static_cast<std::size_t>(drive)];
    };
  }
  // The player's constructor may throw; its text becomes the error and Create returns false,
  // leaving the library and sink for Destroy to release.
  try {
    player = std::make_unique<wmhost::MediaPlayer>(thread, *sink, std::move(options));
  } catch (const std::exception& failure) {
    if (error) *error = failure.what();
    return false;
  }
  // The player starts on the (empty) file-browsing playlist; taking it up is
  // no news for the system.
  fileBrowsing = std::make_shared<wmhost::Playlist>("File Browsing");
  ready = false;
  player->setCurrentPlaylist(fileBrowsing);
  ready = true;
  return true;
}

// Order matters. The search stops before the lists go, and the player is silenced, unhooked from
// the frame sink and closed before it is freed. The container drops its sink pointer before the
// sink is destroyed. A second call finds everything null.
void CWMPHostWindow::Destroy() {
  StopSearch();
  search_.reset();
  list.reset();
  if (fileBrowsing) {
    while (fileBrowsing->count() > 0) fileBrowsing->removeItem(fileBrowsing->count() - 1);
    fileBrowsing.reset();
  }
  if (player) {
    ready = false;  // closing reports nothing
    player->setFrameSink(nullptr);
    player->close();
    player.reset();
  }
  if (container) container->SetEventSink(nullptr);
  container.reset();
  sink.reset();
  library.reset();
}

void CWMPHostWindow::SetParent(plat::HWND parent) {
  if (!container) return;
  container->SetParent(parent);
  if (player) player->setFrameSink(parent ? container.get() : nullptr);
}

void CWMPHostWindow::SetWindowPosition(long left, long top, long width, long height) {
  if (container) container->SetPosition(left, top, width, height);
}

void CWMPHostWindow::SetCallback(IWMPlayerEventSink* newCallback) {
  // Also kept here so that the sink Create makes later receives it.
  callback = newCallback;
  if (sink) sink->SetCallback(newCallback);
}

void CWMPHostWindow::CleanList(wmhost::Playlist& list, bool rebuild) {
  // Walks backwards, so removing item i does not shift the indices still to be visited. Example:
  // durations {3, 0, 0} remove index 2, then index 1, leaving one item.
  for (std::size_t i = list.count(); i-- > 0;) {
    if (list.item(i)->duration() <= 0) list.removeItem(i);
  }
  if (!rebuild) return;
  // Rebuild copies the survivors aside, clears the list and appends them again, dropping items
  // whose source is not a regular file.
  std::vector<wmhost::MediaItemPtr> kept;
  for (const auto& item : list.items()) {
    if (item->duration() > 0 && IsExistingFile(item->sourceUrl())) kept.push_back(item);
  }
  list.clear();
  for (auto& item : kept) list.appendItem(std::move(item));
}

bool CWMPHostWindow::LoadPlaylistArray() {
  if (!library) return false;
  // Replaces any cached array. The playlist calls load only while playlists is unset, so this is
  // how they see library changes.
  playlists = library->playlists();
  return true;
}

// A file the library knows is returned as the library holds it. A new item gets the file's stem as
// its name and "audio" as its type, and readable tags then override these. Example: "/m/a b.mp3"
// without tags is named "a b" and gets no duration set.
wmhost::MediaItemPtr CWMPHostWindow::NewMedia(const std::string& file) {
  if (library) {
    if (auto known = library->item(file)) return known;
  }
  auto item = std::make_shared<wmhost::MediaItem>(file);
  item->setItemInfo(wmhost::kAttrName, fs::path(file).stem().string());
  item->setItemInfo(wmhost::kAttrMediaType, "audio");
  if (auto tags = wmhost::ReadAudioTags(file)) {
    if (!tags->title.empty()) item->setItemInfo(wmhost::kAttrName, tags->title);
    item->setItemInfo(wmhost::kAttrAuthor, tags->artist);
    item->setItemInfo(wmhost::kAttrAlbum, tags->album);
    // The album text doubles as the album id, which LoadAlbum and GetAlbumArtPath use for their
    // lookups.
    item->setItemInfo(wmhost::kAttrAlbumId, tags->album);
    item->setItemInfo(wmhost::kAttrGenre, tags->genre);
    // A year of 0 is treated as absent.
    if (tags->year) item->setItemInfo(wmhost::kAttrReleaseDate, std::to_string(tags->year));
    item->setDuration(tags->duration);
  }
  return item;
}

wmhost::PlaylistPtr CWMPHostWindow::CdPlaylist(const std::string& drive, bool refresh) {
  // A resolver in the setup replaces the default drive-letter and path handling entirely.
  const std::string device = setup.cdDevice ? setup.cdDevice(drive) : DefaultCdDevice(drive);
  if (device.empty()) {
    cdFailure = "no disc in " + drive;
    return nullptr;
  }
  // Without refresh, a playlist cached for the same device is returned without reading the disc,
  // and cdFailure keeps its last value.
  if (!refresh) {
    if (auto known = cdPlaylists_.find(device); known != cdPlaylists_.end()) return known->second;
  }
  // A refresh or a first read drops the cached entry first, so a failed read leaves nothing cached
  // for the device.
  cdPlaylists_.erase(device);
  std::string why;
  const auto toc = wmhost::ReadCdTableOfContents(device, &why);
  // Success clears cdFailure; failure stores the reader's reason.
  cdFailure = toc ? std::string() : why;
  if (!toc) return nullptr;
  std::size_t driveIndex = 0;
  // An optical drive letter fixes its slot by its place among the optical drives, and cdDrives_
  // grows with empty slots as needed. A path or a non-optical letter reuses the slot that already
  // holds the same reader device, or appends one. Example: "G:" as the second optical drive writes
  // cdDrives_[1], so the URLs built below use drive 1.
  const int optical = IsDriveLetter(drive) ? OpticalDriveNumber(drive) : -1;
  if (optical >= 0) {
    driveIndex = static_cast<std::size_t>(optical);
    if (cdDrives_.size() <= driveIndex) cdDrives_.resize(driveIndex + 1);
    cdDrives_[driveIndex] = toc->readerDevice;
  } else {
    while (driveIndex < cdDrives_.size() && cdDrives_[driveIndex] != toc->readerDevice) ++driveIndex;
    if (driveIndex == cdDrives_.size()) cdDrives_.push_back(toc->readerDevice);
  }

  auto playlist = std::make_shared<wmhost::Playlist>(toc->title.empty() ? "Audio CD" : toc->title);
  // Only audio tracks are listed, numbered from 0 without gaps, so a data track in between leaves
  // no hole in the URLs. A missing title becomes "Track " plus the disc's track number, and a
  // missing performer becomes the disc's.
  int trackIndex = 0;
  for (const wmhost::CdTrack& track : toc->tracks) {
    if (!track.audio) continue;
    auto item = std::make_shared<wmhost::MediaItem>(wmhost::CdTrackUrl(static_cast<int>(driveIndex), trackIndex++));
    item->setItemInfo(wmhost::kAttrName, track.title.empty() ? "Track " + std::to_string(track.number) : track.title);
    item->setItemInfo(wmhost::kAttrAuthor, track.performer.empty() ? toc->performer : track.performer);
    item->setItemInfo(wmhost::kAttrAlbum, toc->title);
    item->setItemInfo(wmhost::kAttrAlbumId, toc->title);
    item->setItemInfo(wmhost::kAttrMediaType, "audio");
    item->setDuration(track.seconds);
    playlist->appendItem(std::move(item));
  }
  cdPlaylists_[device] = playlist;
  return playlist;
}

void CWMPHostWindow::StartSearch(const std::string& roots) {
  // The search object is made once and reused. Any run is stopped, and the worker's previous
  // library released, before progress restarts.
  if (!search_) search_ = std::make_unique<wmhost::MediaFileSearch>();
  search_->stop();
  searchLibrary_.reset();
  progress.start(setup.clock());
  lastReportMs_ = 0;
  // The lambda captures this directly, so the search must stop before this object goes; Destroy
  // does that first.
  search_->start(roots, wmhost::MediaFileSearch::kAudioExtensions, wmhost::MediaFileSearch::kPlaylistExtensions,
                 wmhost::kSearchPhaseWalk | wmhost::kSearchPhaseList,
                 [this](unsigned code, std::size_t index, const std::string& path) {
                   OnSearchNotification(code, index, path);
                 });
}

void CWMPHostWindow::StopSearch() {
  if (search_) search_->stop();
  searchLibrary_.reset();
  progress.reset();
}

// Runs on the search's worker thread: only the worker's own library
// connection and the atomic counters are touched here; the callback is
// reached through the engine's thread.
void CWMPHostWindow::OnSearchNotification(unsigned code, std::size_t index, const std::string& path) {
  switch (code) {
    case wmhost::kSearchEnteringFolder:
      // Entering a folder reports only when the progress update returns true.
      if (progress.update(setup.clock())) PostSearchProgress();
      break;
    case wmhost::kSearchFileFound:
      // The count grows while the walk goes on.
      progress.fileFound();
      progress.update(setup.clock());
      PostSearchProgress();
      break;
    case wmhost::kSearchListStarted: {
      progress.beginList(static_cast<std::uint32_t>(index));
      std::string error;
      // The listing phase opens its own connection on the worker thread. If that fails, the reason
      // goes to stderr and every listed file then counts as not added.
      searchLibrary_ = wmhost::MediaLibrary::Open(libraryPath, &error);
      if (!searchLibrary_) std::fprintf(stderr, "wmhost: media search: %s\n", error.c_str());
      break;
    }
    case wmhost::kSearchListedFile: {
      const bool added = searchLibrary_ && searchLibrary_->addFile(path);
      progress.fileHandled(added);
      progress.update(setup.clock());
      PostSearchProgress();
      break;
    }
    case wmhost::kSearchListEnded:
      // The worker's connection closes before the final report.
      searchLibrary_.reset();
      // Complete also when nothing was found, so that a follower leaves its
      // search state.
      progress.finish();
      progress.update(setup.clock());
      PostSearchProgress(true);
      break;
    default:
      break;
  }
}

void CWMPHostWindow::PostSearchProgress(bool last) {
  // A report for every file would keep the UI thread's queue from ever
  // emptying (each report is a redraw there, and the next is posted while
  // it draws), and its timers would wait for the search's end. The figures
  // move on ten times a second; the end is always told.
  constexpr std::uint64_t kReportEveryMs = 100;
  const std::uint64_t now = setup.clock();
  const std::uint64_t lastReport = lastReportMs_.load();
  // A zero lastReportMs_ means nothing has been reported yet, so the first report always goes; a
  // clock reading of 0 is stored as 1 to keep that meaning. Example: after a report at 1000 ms,
  // one at 1050 ms is dropped and one at 1100 ms goes.
  if (!last && lastReport != 0 && now - lastReport < kReportEveryMs) return;
  lastReportMs_ = now == 0 ? 1 : now;
  // One report in flight at a time; it reads the newest counters when it runs.
  if (progressPosted_.exchange(true)) return;
  std::weak_ptr<CWMPHostWindow> weak = weak_from_this();
  // The task clears the flag before calling back, so a report posted during the callback is
  // accepted. The weak reference makes the task do nothing once the host is gone.
  thread.Post([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->progressPosted_ = false;
    if (self->callback) self->callback->OnSearchProgress();
  });
}
