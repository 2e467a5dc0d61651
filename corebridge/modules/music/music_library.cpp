// The Music controller's library and folder browsing: the album, artist,
// genre and playlist lists, the track list shown, clicks on the lists, the
// media search, sorting and the folder's browsing playlist.
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <strings.h>

#include "corebridge/core/config.h"
#include "corebridge/core/hidden_window.h"
#include "corebridge/core/music_config.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/music/music_controller.h"
#include "corebridge/modules/music/music_album_art.h"
#include "corebridge/modules/music/music_pages.h"
#include "corebridge/modules/music/music_search_roots.h"
#include "interfaces/chosen_files.h"
#include "platform/com/automation.h"
#include "platform/sys/drive_table.h"
#include "platform/win/message.h"

using namespace music;

namespace {

// The track record's attribute names, made once.
plat::BSTR TrackAttributeName(int a) {
  // The seven names are built once, on the first call, and live until the program ends. Callers
  // pass indices 0 to 6.
  static const std::array<plat::Bstr, 7> kNames = [] {
    std::array<plat::Bstr, 7> names;
    for (int i = 0; i < 7; ++i) names[static_cast<std::size_t>(i)] = plat::Bstr(kTrackAttributes[i]);
    return names;
  }();
  return kNames[static_cast<std::size_t>(a)].get();
}

// The n-th item of a player collection as UTF-8; empty when it has none.
std::string CollectionItem(IWMPlayer& player, plat::IUnknown* collection, long index) {
  plat::Bstr value;
  // A failed read gives an empty string rather than dropping the item. This keeps positions
  // aligned between collections read one after another.
  if (plat::FAILED(player.GetMusicCollectionItem(collection, index, value.out()))) return {};
  return value.utf8();
}

// Reads a whole collection ("Album", "Artist", ...); false when the player
// has none.
bool ReadCollection(IWMPlayer& player, const char* attribute, std::vector<std::string>& items) {
  plat::ComPtr<plat::IUnknown> collection;
  plat::UINT count = 0;
  // On failure the caller's vector is left as it was, because it is cleared only after the
  // collection is obtained.
  if (plat::FAILED(player.GetMusicCollection(plat::Bstr(attribute).get(), collection.ReleaseAndGetAddressOf(), &count))) {
    return false;
  }
  items.clear();
  for (plat::UINT i = 0; i < count; ++i) items.push_back(CollectionItem(player, collection.Get(), static_cast<long>(i)));
  return true;
}

}  // namespace

// --- The library lists -------------------------------------------------------

int CMusicController::MusicBuildAlbumList() {
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  std::vector<std::string> albums;
  std::vector<std::string> ids;
  // Both collections must be read, or the old album list stays.
  if (!ReadCollection(*m_pWMPlayer.Get(), "Album", albums) || !ReadCollection(*m_pWMPlayer.Get(), "AlbumID", ids)) {
    return 0;
  }
  music.m_vecAlbums.clear();
  for (std::size_t i = 0; i < albums.size(); ++i) {
    const std::string& name = albums[i];
    // Names and identifiers are paired by position. A missing identifier falls back to the name.
    const std::string id = i < ids.size() ? ids[i] : name;
    MusicRecord record;
    // An identifier longer than the name tells apart albums of one name.
    record.strTexts[0] = id.size() > name.size() ? name + " (" + id.substr(name.size()) + ")" : name;
    // Text 1 is what LoadAlbum receives when the album is opened; text 2 keeps the plain name.
    record.strTexts[1] = id;
    record.strTexts[2] = name;
    record.bChecked = 1;
    music.m_vecAlbums.push_back(std::move(record));
  }
  return 1;
}

int CMusicController::MusicBuildNamedList(const char* attribute, std::vector<MusicRecord>& list) {
  if (!m_pWMPlayer) return 0;
  std::vector<std::string> names;
  if (!ReadCollection(*m_pWMPlayer.Get(), attribute, names)) return 0;
  list.clear();
  for (const std::string& name : names) {
    MusicRecord record;
    record.strTexts[0] = name;
    // Text 1 is what LoadArtist or LoadGenre receives from MusicLoadRemembered.
    record.strTexts[1] = name;
    record.bChecked = 1;
    list.push_back(std::move(record));
  }
  return 1;
}

int CMusicController::MusicBuildPlaylistList() {
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // The player's playlists are refreshed before they are counted.
  m_pWMPlayer->UpdatePlaylistArray();
  int count = 0;
  if (plat::FAILED(m_pWMPlayer->GetPlaylistCount(&count))) return 0;
  music.m_vecPlaylists.clear();
  for (int i = 0; i < count; ++i) {
    plat::Bstr name;
    if (plat::FAILED(m_pWMPlayer->GetPlaylistName(i, name.out()))) continue;
    // Playlists that cannot be read, or have no name, are left out. Text 1 keeps the player's
    // index as a number, so the numbers can have gaps.
    if (name.utf8().empty()) continue;
    MusicRecord record;
    record.strTexts[0] = name.utf8();
    record.strTexts[1] = std::to_string(i);
    record.bChecked = 1;
    music.m_vecPlaylists.push_back(std::move(record));
  }
  return 1;
}

// The player's current list as track records; on the genre page only audio.
int CMusicController::MusicReadTrackList(int from) {
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  int count = 0;
  if (plat::FAILED(m_pWMPlayer->GetCurListItemCount(&count))) return 0;
  // On the genre tracks page, only items whose MediaType reads "audio" become records. A failed
  // read leaves the type empty, so that item is skipped.
  const bool audioOnly = MusicCurrentPage() == kGenreTracksPage;
  if (from <= 0) music.m_vecLibraryTracks.clear();
  else if (static_cast<std::size_t>(from) < music.m_vecLibraryTracks.size()) music.m_vecLibraryTracks.resize(static_cast<std::size_t>(from));
  for (int i = std::max(from, 0); i < count; ++i) {
    if (audioOnly) {
      plat::Bstr type;
      m_pWMPlayer->GetCurListItemInfo(i, plat::Bstr("MediaType").get(), type.out());
      if (type.utf8() != "audio") continue;
    }
    MusicRecord record;
    for (int a = 0; a < 7; ++a) {
      plat::Bstr value;
      // A failed attribute read leaves that text empty.
      m_pWMPlayer->GetTrackInfo(i, plat::Bstr(kTrackAttributes[a]).get(), value.out());
      record.strTexts[a] = value.utf8();
    }
    record.bChecked = 1;
    music.m_vecLibraryTracks.push_back(std::move(record));
  }
  return 1;
}

// Loads the album, artist, genre or playlist at `item` of the list the track
// page belongs to, sorted as chosen, and reads its tracks.
int CMusicController::MusicLoadRemembered(int page, int item) {
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  const std::vector<MusicRecord>* list = nullptr;
  switch (page) {
    case kAlbumTracksPage: list = &music.m_vecAlbums; break;
    case kArtistTracksPage: list = &music.m_vecArtists; break;
    case kGenreTracksPage: list = &music.m_vecGenres; break;
    case kPlaylistTracksPage: list = &music.m_vecPlaylists; break;
    default: return 0;
  }
  // The item must lie within the list that matches the page.
  if (item < 0 || static_cast<std::size_t>(item) >= list->size()) return 0;
  const MusicRecord& record = (*list)[static_cast<std::size_t>(item)];
  plat::HRESULT hr = plat::S_OK;
  switch (page) {
    case kAlbumTracksPage: hr = m_pWMPlayer->LoadAlbum(plat::Bstr(record.strTexts[1]).get()); break;
    case kArtistTracksPage: hr = m_pWMPlayer->LoadArtist(plat::Bstr(record.strTexts[1]).get()); break;
    case kGenreTracksPage: hr = m_pWMPlayer->LoadGenre(plat::Bstr(record.strTexts[1]).get()); break;
    default:
      // The same playlist is not loaded again. hr stays S_OK, so its tracks are still sorted and
      // re-read. m_nLoadedPlaylist changes only after a successful load.
      if (music.m_nLoadedPlaylist != item) {
        hr = m_pWMPlayer->LoadPlaylist(plat::Bstr(record.strTexts[0]).get());
        if (plat::SUCCEEDED(hr)) music.m_nLoadedPlaylist = item;
      }
      break;
  }
  if (plat::FAILED(hr)) return 0;
  // An album comes from the library in track order, which is how it is
  // played and read; the other collections sort as chosen.
  if (music.m_nSortMode == 2) m_pWMPlayer->SortByDate();
  else if (page != kAlbumTracksPage) m_pWMPlayer->SortByName();
  return MusicReadTrackList(0);
}

int CMusicController::OnMusicAlbum(std::intptr_t, std::intptr_t) {
  // The albums page is shown only when the album list was built.
  if (!m_pConfig || !m_pConfig->m_pMusic || !MusicBuildAlbumList()) return 0;
  MusicShowPage(kAlbumsPage);
  return 1;
}

int CMusicController::OnMusicArtist(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic || !MusicBuildNamedList("Artist", m_pConfig->m_pMusic->m_vecArtists)) return 0;
  MusicShowPage(kArtistsPage);
  return 1;
}

int CMusicController::OnMusicGenre(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic || !MusicBuildNamedList("Genre", m_pConfig->m_pMusic->m_vecGenres)) return 0;
  MusicShowPage(kGenresPage);
  return 1;
}

int CMusicController::OnMusicPlaylist(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic || !MusicBuildPlaylistList()) return 0;
  MusicShowPage(kPlaylistsPage);
  return 1;
}

int CMusicController::OnMusicMediaLibrary(std::intptr_t, std::intptr_t) {
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return 0;
  int count = 0;
  // If the count call fails, count stays 0. The library is then treated as empty and a search
  // starts. m_bLibraryEmpty later sends the end of that search to the albums.
  m_pWMPlayer->GetAllAudioFileCount(&count);
  if (count < 1) {
    m_pConfig->m_pMusic->m_bLibraryEmpty = 1;
    return OnMusicStartMediaSearch(0, 0);
  }
  m_pConfig->m_pMusic->m_bLibraryEmpty = 0;
  return OnMusicAlbum(0, 0);
}

// --- Clicks on the lists -----------------------------------------------------

int CMusicController::OnMusicClickList(std::intptr_t itemArg, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  const int item = static_cast<int>(itemArg);
  const int page = MusicCurrentPage();
  // The device page is handled before the player check, because choosing a source needs no player.
  if (page == kDevicePage) return MusicSelectSource(item);
  if (!m_pWMPlayer) return 0;
  if (page == kFileEditPage || page == kFolderPage) {
    if (item < 0 || static_cast<std::size_t>(item) >= music.m_vecPlayList.size()) return 0;
    // The browsing playlist must already hold the first item + 1 files before RunItem can play
    // that item. Example: item 0 needs 1 file.
    if (!MusicBrowsingPlaylistReady(static_cast<std::size_t>(item) + 1)) return 0;
  } else if (page == kSongsPage || (page >= kAlbumTracksPage && page <= kCdPage)) {
    if (item < 0 || static_cast<std::size_t>(item) >= music.m_vecLibraryTracks.size()) return 0;
  } else if (page >= kAlbumsPage && page <= kPlaylistsPage) {
    // This relies on the list pages and the track pages lying in the same order. Albums map to
    // album tracks, playlists to playlist tracks.
    const int tracksPage = page - kAlbumsPage + kAlbumTracksPage;
    music.m_nRememberedItem = item;
    // The page is pushed before loading, so MusicReadTrackList sees the tracks page, for example
    // to filter genre tracks. The page is popped again if loading fails.
    music.PushMusicPage(tracksPage);
    if (!MusicLoadRemembered(tracksPage, item)) {
      int dropped = 0;
      music.PopMusicPage(dropped);
      return 0;
    }
    if (m_pStates) m_pStates->nMusicSourceView = tracksPage;
    if (m_pMusicPage) m_pMusicPage->ShowPage();
    MusicRedraw(0);
    return 1;
  } else {
    return 0;
  }
  // Plays item n of the list shown.
  music.m_bPlayFromCd = page == kCdPage;
  // A failed RunItem leaves the play state and current item unchanged.
  if (plat::FAILED(m_pWMPlayer->RunItem(item))) return 0;
  music.m_nMusicState = MUSIC_PLAYING;
  music.m_nCurrentItem = item;
  MusicOsd("PLAY");
  MusicRemoteNotice(kRemoteModePlay, "PLAY MODE");
  if (m_pMusicPage) m_pMusicPage->ShowPage();
  MusicRedraw(0);
  return 1;
}

int CMusicController::OnMusicMenu(std::intptr_t, std::intptr_t) {
  // Each of these pages switches to its partner page. Any other page gives 0.
  switch (MusicCurrentPage()) {
    case kTrackPage: MusicShowPage(kFolderPage); return 1;
    case kCdRecordPage: MusicShowPage(kCdPage); return 1;
    case kFolderPage: MusicShowPage(kFileEditPage); return 1;
    case kRipPageA: MusicShowPage(kRipPageB); return 1;
    default: return 0;
  }
}

int CMusicController::OnMusicSettings(std::intptr_t, std::intptr_t) {
  MusicShowPage(kSettingsPage);
  MusicRedraw(0);
  return 1;
}

// --- Folder browsing ---------------------------------------------------------

// --- The folder's browsing playlist ---------------------------------------

// The player's browsing playlist is made from the folder's files a few at a
// time, between the user's keys and the page's paints: reading the tags of a
// folder of many thousand files at once would hold the page for seconds.
// Each step adds files (and reads their track records) for a few
// milliseconds, then waits for the hidden window's next timer tick.
namespace {
// A step's time; the first is shorter, as it adds to the work of showing
// the folder. A small folder is whole after it.
constexpr auto kFillStep = std::chrono::milliseconds(6);
// A step's length in milliseconds; the first step is shorter.
constexpr auto kFirstFillStep = std::chrono::milliseconds(3);
}  // namespace

void CMusicController::MusicStartBrowsingFill(bool addWavToLibrary) {
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return;
  // The files of the folder before go first, as the files are added: a few
  // at a time too, for letting go of thousands takes its time as well.
  int before = 0;
  // The player's old file list becomes `stale`, and it is dropped before any new file is appended.
  // A failed count leaves 0, so nothing is dropped.
  m_pWMPlayer->GetCurFileListItemCount(&before);
  // Room for every record at once: growing a list of thousands moves them all.
  m_pConfig->m_pMusic->m_vecLibraryTracks.clear();
  // Record i is built from file i, so the records end up in the same order as m_vecPlayList.
  m_pConfig->m_pMusic->m_vecLibraryTracks.reserve(m_pConfig->m_pMusic->m_vecPlayList.size());
  m_browsingFill = BrowsingFill{true, addWavToLibrary, 0, static_cast<std::size_t>(std::max(before, 0))};
  // A count of 0 makes the deadline the only limit.
  MusicFillBrowsingPlaylist(0, std::chrono::steady_clock::now() + kFirstFillStep);
}

void CMusicController::MusicStopBrowsingFill() {
  // Clearing `running` stops the steps that follow; killing the timer stops the next tick.
  m_browsingFill.running = false;
  if (m_pHiddenWindow && m_pHiddenWindow->Handle()) plat::KillTimer(m_pHiddenWindow->Handle(), kMusicFillTimer);
}

bool CMusicController::MusicFillBrowsingPlaylist(std::size_t count, std::chrono::steady_clock::time_point until) {
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic || !m_browsingFill.running) return false;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  const std::size_t files = music.m_vecPlayList.size();
  // Emptied without making it the player's list: what plays goes on.
  constexpr std::size_t kDropsAtOnce = 256;
  // Each round drops up to 256 items and passes the number still left. Example: 600 stale drop to
  // 344, then 88, then 0. A positive count keeps dropping past the deadline.
  while (m_browsingFill.stale > 0 && (count > 0 || std::chrono::steady_clock::now() < until)) {
    m_browsingFill.stale -= std::min(m_browsingFill.stale, kDropsAtOnce);
    m_pWMPlayer->CleanFileBrowsingPrevPlaylist(static_cast<long>(m_browsingFill.stale));
  }
  // Appending starts only once every stale item is gone. It goes on until `next` reaches count,
  // or, past count, until the deadline.
  while (m_browsingFill.stale == 0 && m_browsingFill.next < files &&
         (m_browsingFill.next < count || std::chrono::steady_clock::now() < until)) {
    const std::string& path = music.m_vecPlayList[m_browsingFill.next].strPath;
    const plat::Bstr file(path);
    m_pWMPlayer->AppendFileToFileBrowsingPlaylist(file.get());
    // The size check guards the four-character substr. The comparison is made on lowercase text,
    // so ".WAV" matches.
    if (m_browsingFill.addWav && path.size() > 4) {
      std::string extension = path.substr(path.size() - 4);
      std::transform(extension.begin(), extension.end(), extension.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (extension == ".wav") m_pWMPlayer->AddFileToMediaLibrary(file.get());
    }
    MusicRecord record;
    for (int a = 0; a < 7; ++a) {
      plat::Bstr value;
      // Information is read at position `next`. This matches the file just appended, because the
      // old items were all dropped first.
      m_pWMPlayer->GetCurFileListItemInfo(static_cast<int>(m_browsingFill.next), TrackAttributeName(a), value.out());
      record.strTexts[a] = value.utf8();
    }
    record.bChecked = 1;
    music.m_vecLibraryTracks.push_back(std::move(record));
    ++m_browsingFill.next;
  }
  const bool more = m_browsingFill.stale > 0 || m_browsingFill.next < files;
  if (!more) m_browsingFill.running = false;
  if (more && m_pHiddenWindow && m_pHiddenWindow->Handle()) {
    // A zero-length timer asks for the next step as soon as the window's timer fires.
    // MusicBrowsingFillStep runs it.
    plat::SetTimer(m_pHiddenWindow->Handle(), kMusicFillTimer, 0, nullptr);
  }
  // True once the first min(count, files) files are in. With a count of 0 this is always true.
  return m_browsingFill.next >= std::min(count, files);
}

void CMusicController::MusicBrowsingFillStep() {
  // The timer is killed first; the fill sets it again when work remains.
  if (m_pHiddenWindow && m_pHiddenWindow->Handle()) plat::KillTimer(m_pHiddenWindow->Handle(), kMusicFillTimer);
  MusicFillBrowsingPlaylist(0, std::chrono::steady_clock::now() + kFillStep);
}

// The browsing playlist holds the folder's first `count` files and is the
// player's list: what playing item `count - 1` needs.
bool CMusicController::MusicBrowsingPlaylistReady(std::size_t count) {
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return false;
  int filled = 0;
  m_pWMPlayer->GetCurFileListItemCount(&filled);
  // A stopped fill whose player count differs from the folder's file count is restarted. The
  // restart does not add .wav files to the library.
  if (!m_browsingFill.running && static_cast<std::size_t>(filled) != m_pConfig->m_pMusic->m_vecPlayList.size()) {
    MusicStartBrowsingFill(false);
  }
  // A deadline of now makes `count` alone bound this fill.
  if (m_browsingFill.running && !MusicFillBrowsingPlaylist(count, std::chrono::steady_clock::now())) return false;
  // Only after the needed files are in does the browsing playlist become the player's list.
  return plat::SUCCEEDED(m_pWMPlayer->LoadPlaylistFromFileBrowsing());
}

int CMusicController::OnMusicFilebrowsingComplete(std::intptr_t, std::intptr_t) {
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // Only here does the fill add .wav files to the media library. An empty folder starts no fill.
  if (!music.m_vecPlayList.empty()) MusicStartBrowsingFill(true);
  if (m_pMusicPage) m_pMusicPage->ShowPage();
  MusicRedraw(0);
  return 1;
}

int CMusicController::OnReturnFromSettings(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // The folder page is not pushed twice when it is already on top.
  if (MusicCurrentPage() != kFolderPage) music.PushMusicPage(kFolderPage);
  if (m_pStates) m_pStates->nMusicSourceView = kFolderPage;
  // The browsing playlist becomes the player's list; it is emptied and
  // filled again a few files at a time.
  if (m_pConfig->m_nLoungeState != 3 && m_pWMPlayer) m_pWMPlayer->LoadPlaylistFromFileBrowsing();
  MusicStartBrowsingFill(false);
  if (m_pMusicPage) m_pMusicPage->ShowPage();
  MusicRedraw(0);
  return 1;
}

// --- Sorting -----------------------------------------------------------------

int CMusicController::MusicSort(int mode) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // The mode is kept even on pages that do not sort, so track lists loaded later follow it.
  music.m_nSortMode = mode;
  const int page = MusicCurrentPage();
  if (page == kFolderPage) {
    // Whole records move, so a name never ends up with another file's time.
    auto byName = [](const MusicItem& a, const MusicItem& b) {
      // The comparison ignores case; the stable sort keeps equal names in their current order.
      return strcasecmp(a.strName.c_str(), b.strName.c_str()) < 0;
    };
    auto byDate = [](const MusicItem& a, const MusicItem& b) { return a.ftLastWrite < b.ftLastWrite; };
    // Both folder lists are sorted. The browsing fill is then restarted, because the records must
    // follow the new file order.
    for (auto* list : {&music.m_vecPlayList, &music.m_vecCurrentList}) {
      if (mode == 2) std::stable_sort(list->begin(), list->end(), byDate);
      else std::stable_sort(list->begin(), list->end(), byName);
    }
    if (m_pMusicPage) m_pMusicPage->SortBrowser();
    MusicStartBrowsingFill(false);
    MusicRedraw(1);
    return 1;
  }
  // Library track pages are sorted by the player and then read again from the start.
  if (page >= kAlbumTracksPage && page <= kPlaylistTracksPage && !music.m_vecLibraryTracks.empty() && m_pWMPlayer) {
    if (mode == 2) m_pWMPlayer->SortByDate();
    else m_pWMPlayer->SortByName();
    MusicReadTrackList(0);
    MusicRedraw(1);
  }
  return 1;
}

int CMusicController::OnMusicSortByName(std::intptr_t, std::intptr_t) { return MusicSort(1); }
int CMusicController::OnMusicSortByDate(std::intptr_t, std::intptr_t) { return MusicSort(2); }

// --- Browse modes ------------------------------------------------------------

int CMusicController::OnMusicBrowseByPath(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  m_pConfig->m_pMusic->m_nBrowseMode = 0;
  m_pConfig->m_pMusic->m_strBrowseFolder = m_pConfig->m_pMusic->m_strDefaultFolder;
  if (m_pMusicPage) m_pMusicPage->ShowPage();
  return 1;
}

int CMusicController::OnMusicBrowseByAlbum(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  m_pConfig->m_pMusic->m_nBrowseMode = 1;
  MusicBuildAlbumList();
  if (m_pMusicPage) m_pMusicPage->ShowPage();
  return 1;
}

int CMusicController::OnMusicBrowseByArtist(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  m_pConfig->m_pMusic->m_nBrowseMode = 2;
  MusicBuildNamedList("Artist", m_pConfig->m_pMusic->m_vecArtists);
  if (m_pMusicPage) m_pMusicPage->ShowPage();
  return 1;
}

int CMusicController::OnMusicBrowseBySong(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  m_pConfig->m_pMusic->m_nBrowseMode = 3;
  if (m_pMusicPage) m_pMusicPage->ShowPage();
  return 1;
}

// --- Media search ------------------------------------------------------------

int CMusicController::OnMusicStartMediaSearch(std::intptr_t, std::intptr_t) {
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // The search roots are built from the current volumes and the configured music folder.
  const std::string roots = MediaSearchRoots(plat::GetVolumes(), m_pConfig->m_strMusicFolder);
  music.m_nSearchProgress = 0;
  music.m_nSearchedFiles = 0;
  music.m_bMediaSearchActive = 1;
  MusicShowPage(kSearchPage);
  if (plat::FAILED(m_pWMPlayer->StartSearch(roots.c_str()))) return 0;
  return 1;
}

int CMusicController::OnMusicStopMediaSearch(std::intptr_t, std::intptr_t) {
  RunStep("OnMusicStopMediaSearch");
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  if (m_pWMPlayer) m_pWMPlayer->StopSearch();
  music.m_bMediaSearchActive = 0;
  // Back is taken only when the search page is on top.
  if (MusicCurrentPage() == kSearchPage) OnMusicBack(0, 0);
  // A search started because the library was empty ends on the albums page.
  if (music.m_bLibraryEmpty) {
    music.m_bLibraryEmpty = 0;
    return OnMusicAlbum(0, 0);
  }
  return 1;
}

int CMusicController::OnMusicCloseSearch(std::intptr_t a, std::intptr_t b) { return OnMusicStopMediaSearch(a, b); }
int CMusicController::OnMusicRefreshMediaLibrary(std::intptr_t, std::intptr_t) { return OnMusicStartMediaSearch(0, 0); }

// --- Album art ---------------------------------------------------------------

int CMusicController::OnMusicAlbumArtPath(std::intptr_t entry, std::intptr_t) {
  RunStep(("OnMusicAlbumArtPath " + std::to_string(entry)).c_str());
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  const int page = MusicCurrentPage();
  std::string album;
  const auto index = static_cast<std::size_t>(entry);
  // A negative entry is refused before `index` is used.
  if (entry < 0) return 0;
  if (page == kAlbumsPage) {
    if (index >= music.m_vecAlbums.size()) return 0;
    album = music.m_vecAlbums[index].strTexts[1];
  } else if (page == kFolderPage || page == kCdPage) {
    if (index >= music.m_vecLibraryTracks.size()) return 0;
    // The track's album name is replaced by the first identifier whose album name matches. If none
    // matches, the name itself is asked for.
    album = music.m_vecLibraryTracks[index].strTexts[kTrackAlbum];
    std::vector<std::string> albums;
    std::vector<std::string> ids;
    if (ReadCollection(*m_pWMPlayer.Get(), "Album", albums) && ReadCollection(*m_pWMPlayer.Get(), "AlbumID", ids)) {
      for (std::size_t i = 0; i < albums.size() && i < ids.size(); ++i) {
        if (albums[i] == album) {
          album = ids[i];
          break;
        }
      }
    }
  } else {
    return 0;
  }
  // The last album's picture never stands for an album without one.
  music.m_strAlbumArtPath.clear();
  plat::Bstr path;
  // Success returns 1 even when FindAlbumArtFile finds no file and the path stays empty.
  if (plat::SUCCEEDED(m_pWMPlayer->GetAlbumArtPath(plat::Bstr(album).get(), path.out()))) {
    music.m_strAlbumArtPath = FindAlbumArtFile(path.utf8());
    return 1;
  }
  // A browsed file the library does not know still shows its folder's picture.
  if (page == kFolderPage && index < music.m_vecPlayList.size()) {
    music.m_strAlbumArtPath =
        FindFolderPicture(std::filesystem::path(music.m_vecPlayList[index].strPath).parent_path().string());
  }
  return 0;
}

// --- Selection and deletion --------------------------------------------------

int CMusicController::OnMusicSelectAll(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // Each call flips the flag and applies the new value to every track.
  music.m_bRipSelectAll = music.m_bRipSelectAll ? 0 : 1;
  for (MusicRecord& track : music.m_vecLibraryTracks) track.bChecked = music.m_bRipSelectAll;
  MusicRedraw(0);
  return 1;
}

int CMusicController::OnMusicTagFiles(std::intptr_t itemArg, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  const int page = MusicCurrentPage();
  if (itemArg < 0) return 0;
  const auto item = static_cast<std::size_t>(itemArg);
  if (page == kFolderPage) {
    if (item >= music.m_vecPlayList.size()) return 0;
    music.m_vecPlayList[item].bChecked ^= 1;
  } else if (page == kCdPage && m_system.VendorId() == 4) {
    if (item >= music.m_vecLibraryTracks.size()) return 0;
    music.m_vecLibraryTracks[item].bChecked ^= 1;
  } else {
    return 0;
  }
  MusicRedraw(0);
  return 1;
}

int CMusicController::OnMusicTagFolders(std::intptr_t itemArg, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // Off the folder page, the item is treated as a file.
  if (MusicCurrentPage() != kFolderPage) return OnMusicTagFiles(itemArg, 0);
  if (itemArg < 0 || static_cast<std::size_t>(itemArg) >= music.m_vecCurrentList.size()) return 0;
  music.m_vecCurrentList[static_cast<std::size_t>(itemArg)].bChecked ^= 1;
  MusicRedraw(0);
  return 1;
}

int CMusicController::OnMusicDeleteFiles(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // The browsing playlist is emptied only when files were deleted. Back is taken in every case.
  if (!music.m_arrDeletedFiles.empty()) {
    if (m_pWMPlayer) m_pWMPlayer->CleanFileBrowsingPlaylist();
    music.m_bFilesDeleted = 1;
  }
  return OnMusicBack(0, 0);
}


// --- Copy ----------------------------------------------------------------------

// Hands the chosen files to the module that opened Music for copying: the
// record hub or burning, through the back action it left (1, the files).
int CMusicController::OnMusicCopy(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // Without a back action there is no module to hand the files to.
  if (music.m_strBackAction.empty()) return 0;
  ChosenFiles chosen;
  chosen.filter = "|.mp3|.wma|.wav|";
  const int page = MusicCurrentPage();
  if (page == kFolderPage || page == kFileEditPage) {
    for (const MusicItem& entry : music.m_vecPlayList) {
      if (entry.bChecked) chosen.files.push_back(entry.strPath);
    }
    // The choice is named after the browsed folder, or after the album of the first library track.
    chosen.name = music.m_strBrowseFolder;
  } else {
    for (const MusicRecord& track : music.m_vecLibraryTracks) {
      if (track.bChecked && !track.strTexts[kTrackUrl].empty()) chosen.files.push_back(track.strTexts[kTrackUrl]);
    }
    if (!music.m_vecLibraryTracks.empty()) chosen.name = music.m_vecLibraryTracks.front().strTexts[kTrackAlbum];
  }
  if (chosen.files.empty()) {
    // Nothing to copy or burn: say what is missing and stay.
    m_system.SetNamedItemState("MUSIC_NOTHING_MARKED", 1);
    return 0;
  }
  // The action is copied before the flags are cleared. `chosen` is passed by address, so it lives
  // only for the duration of ExecuteAction.
  const std::string action = music.m_strBackAction;
  music.m_bCopyToDriveMode = 0;
  music.m_bCopyToFolderMode = 0;
  music.m_bFromOtherModule = 0;
  m_system.ExecuteAction(action.c_str(), 1, reinterpret_cast<std::intptr_t>(&chosen));
  return 1;
}
