// The Music controller: entering and leaving the Music module, the page
// history, the player it plays through, going back, choosing a source on the
// device page, and the entry points the Radio, Record and Burning modules use.
#include <string>

#include "corebridge/core/audio_profile.h"
#include "corebridge/core/config.h"
#include "corebridge/core/music_config.h"
#include "corebridge/core/music_sources.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/music/music_controller.h"
#include "corebridge/modules/music/music_pages.h"
#include "interfaces/cdtomp3.h"
#include "interfaces/cdtowma.h"
#include "platform/com/automation.h"
#include "platform/sys/drive_table.h"

using namespace music;

// --- Small helpers -----------------------------------------------------------

int CMusicController::MusicCurrentPage() const {
  // Starts at 0, so the result is also 0 when there is no music config. The value is the top of
  // the page history as read by PeekMusicPage; its success flag is not looked at here.
  int page = 0;
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  m_pConfig->m_pMusic->PeekMusicPage(page);
  return page;
}

// Without a music config nothing is pushed or shown.
void CMusicController::MusicShowPage(int page) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return;
  // The page is pushed before ShowPage runs, so MusicCurrentPage already reports the new page
  // while the page draws. nMusicSourceView mirrors the same number for the states block.
  m_pConfig->m_pMusic->PushMusicPage(page);
  if (m_pStates) m_pStates->nMusicSourceView = page;
  if (m_pMusicPage) m_pMusicPage->ShowPage();
}

// Gives 0 when no music page is attached.
int CMusicController::MusicRedraw(int flag) { return m_pMusicPage ? m_pMusicPage->Redraw(flag) : 0; }

void CMusicController::MusicRemoteNotice(int mode, const char* text) {
  // Only when VendorId() is 1. The module id sent depends on m_bPlayFromCd: the CD module while a
  // CD plays, the music module otherwise.
  if (m_system.VendorId() != 1 || !m_pConfig || !m_pConfig->m_pMusic) return;
  m_system.PostHotkeyControllerMode(mode, m_pConfig->m_pMusic->m_bPlayFromCd ? kRemoteCdModule : kRemoteMusicModule, text);
}

void CMusicController::MusicOsd(const char* key) { MusicShowModeText(key, 0); }

// Obtains the player on first use and hands it the player sink; later uses
// only initialise it again. The modes and the visualizations are read once.
int CMusicController::MusicEnsurePlayer() {
  // The player is obtained once and kept in m_pWMPlayer. The callback is set before it is stored,
  // so a stored player always has the sink.
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  if (!m_pWMPlayer) {
    auto player = CoreService<IWMPlayer>();
    if (!player) return 0;
    player->SetCallback(m_system.WMPlayerEventSink());
    m_pWMPlayer = std::move(player);
  }
  // Initialize runs on every call, not only the first. A failure gives 0 but keeps the stored
  // player.
  if (plat::FAILED(m_pWMPlayer->Initialize())) return 0;
  // m_bPlayerPrepared limits the visualization list and the loop and shuffle modes to the first
  // successful call for this config.
  if (!music.m_bPlayerPrepared) {
    music.m_arrVisualEffects.clear();
    plat::UINT count = 0;
    if (plat::SUCCEEDED(m_pWMPlayer->GetVisualizationCount(&count))) {
      for (plat::UINT i = 0; i < count; ++i) {
        plat::BSTR name = nullptr;
        plat::BSTR id = nullptr;
        // A visualization whose name cannot be read is skipped. The list index can then differ
        // from nId, the player's own index; this is why OnMusicEntry matches by nId.
        if (plat::FAILED(m_pWMPlayer->GetVisualizationName(static_cast<int>(i), &name, &id))) continue;
        MusicVisualEffect effect;
        effect.bSelected = 1;
        effect.strLongName = plat::BstrToUtf8(name);
        effect.strId = plat::BstrToUtf8(id);
        effect.nId = i;
        // Both strings are freed after they are converted, so each loop round releases what
        // GetVisualizationName returned.
        plat::SysFreeString(name);
        plat::SysFreeString(id);
        music.m_arrVisualEffects.push_back(std::move(effect));
      }
    }
    // "loop" follows m_bRepeatAll and "shuffle" follows m_bShuffle as stored in the config.
    m_pWMPlayer->SetMode(plat::Bstr("loop").get(), music.m_bRepeatAll ? plat::VARIANT_TRUE : plat::VARIANT_FALSE);
    m_pWMPlayer->SetMode(plat::Bstr("shuffle").get(), music.m_bShuffle ? plat::VARIANT_TRUE : plat::VARIANT_FALSE);
    music.m_bPlayerPrepared = 1;
  }
  return 1;
}

int CMusicController::MusicStopPlayback() {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // The state becomes MUSIC_STOPPED even when there is no player to stop.
  if (m_pWMPlayer) m_pWMPlayer->Stop();
  music.m_nMusicState = MUSIC_STOPPED;
  return 1;
}

// --- Entry and exit ----------------------------------------------------------

int CMusicController::OnMusicEntry(std::intptr_t, std::intptr_t) {
  RunStep("OnMusicEntry");
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  // Entering Music while it is already active does nothing and reports success.
  if (m_pConfig->m_nActiveModule == MODULE_MUSIC) return 1;
  // Another active module is left through OnHome before Music takes over.
  if (m_pConfig->m_nActiveModule != MODULE_NONE) m_system.OnHome(0, 0);
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // If the player cannot be made ready, the module is not marked active and gives 0.
  if (!MusicEnsurePlayer()) return 0;
  music.m_bPlayFromCd = 0;
  MusicRemoteNotice(kRemoteModeEntry, "MUSIC MODE");
  m_pConfig->m_nActiveModule = MODULE_MUSIC;
  if (m_pMusicPage) m_pMusicPage->EnterModule();

  if (auto mp3 = CoreService<ICdToMp3>()) mp3->SetEventSink(m_system.Mp3RipperSink());
  if (auto wma = CoreService<ICdToWma>()) wma->SetEventSink(m_system.WmaRipperSink());

  plat::UINT current = 0;
  // If the index query fails, m_nVisualizationSel keeps its old value. If it succeeds, the value
  // is -1 unless an entry's nId matches. Example: entries with nId 0 and 2 (1 was skipped) and
  // current 2 give 1.
  if (plat::SUCCEEDED(m_pWMPlayer->GetCurVisualizationIndex(&current))) {
    music.m_nVisualizationSel = -1;
    for (std::size_t i = 0; i < music.m_arrVisualEffects.size(); ++i) {
      if (music.m_arrVisualEffects[i].nId == current) music.m_nVisualizationSel = static_cast<int>(i);
    }
  }

  // The profile list is created on first entry and reused afterwards. The device names are rebuilt
  // on every entry.
  if (!music.m_pMixerProfiles1) music.m_pMixerProfiles1 = std::make_unique<CAudioProfileList>();
  music.m_arrMixerDevices.clear();
  if (m_system.EnumMixerDevices(*music.m_pMixerProfiles1)) {
    for (const CAudioProfile& device : music.m_pMixerProfiles1->m_profiles) music.m_arrMixerDevices.push_back(device.m_strName);
  }
  // Index -1 means no mixer device. Otherwise the first device is chosen.
  music.m_nMixerDeviceIndex = music.m_arrMixerDevices.empty() ? -1 : 0;
  MusicReadMixerSources();

  // Each entry starts a fresh history holding only the device page.
  music.m_arrPageHistory.clear();
  music.PushMusicPage(kDevicePage);
  if (m_pStates) m_pStates->nMusicSourceView = kDevicePage;
  // The drive string comes from the drive number; m_nCurrentDrive 4 gives "E:". The arrival flag
  // is cleared whether or not the CD loads.
  if (music.m_bAudioCdArrived) {
    music.m_strCurrentDrive = std::string(1, static_cast<char>('A' + music.m_nCurrentDrive)) + ":";
    if (MusicLoadAudioCd(music.m_strCurrentDrive)) OnMusicPlay(0, 0);
    music.m_bAudioCdArrived = 0;
  } else if (m_pConfig->m_bStartFromCd && m_pConfig->m_nStartDriveIndex >= 0 && m_pConfig->m_nStartDriveIndex < 26) {
    // Started to play the audio CD of a drive ("CD E" on the command line).
    const std::string drive = std::string(1, static_cast<char>('A' + m_pConfig->m_nStartDriveIndex)) + ":";
    // The index was bounded to 0–25 above, so the letter stays within A–Z. Only on a successful
    // load does the browse folder become the drive and playback start.
    if (MusicLoadAudioCd(drive)) {
      music.m_strBrowseFolder = drive;
      OnMusicPlay(0, 0);
    }
  }
  if (m_pMusicPage) {
    m_pMusicPage->ShowPage();
    m_pMusicPage->RefreshListPanel();
  }
  m_coreAudioSink.OnMixerChange();
  if (m_pUICallback) m_pUICallback->NotifyCaptionBar(1);
  // The worker starts only in lounge state 4 and when none is running yet.
  if (m_pConfig->m_nLoungeState == 4 && !m_musicWorker) MusicWorkerStart();
  return 1;
}

int CMusicController::MusicStopModule(std::intptr_t, std::intptr_t) {
  RunStep("MusicStopModule");
  if (!m_pConfig) return 0;
  // The browsing fill stops first, so no timer step runs while the module is torn down.
  MusicStopBrowsingFill();
  if (CMusicConfig* music = m_pConfig->m_pMusic.get()) {
    // The worker is joined under the same lounge state that starts it on entry.
    if (m_pConfig->m_nLoungeState == 4) MusicWorkerJoin();
    if (music->m_bMediaSearchActive) {
      if (m_pWMPlayer) m_pWMPlayer->StopSearch();
      music->m_bMediaSearchActive = 0;
    }
    // Playback is stopped and the OSD hidden only when something is not already stopped.
    if (music->m_nMusicState != MUSIC_STOPPED) {
      MusicStopPlayback();
      if (m_pUICallback) m_pUICallback->HideOsd();
    }
    if (music->m_bRipping) CleanupIncompleteRip();
    music->m_nRipIndex = -1;
  }
  // The module becomes inactive even without a music config.
  m_pConfig->m_nActiveModule = MODULE_NONE;
  return 1;
}

// --- Going back --------------------------------------------------------------

int CMusicController::OnMusicBack(std::intptr_t, std::intptr_t) {
  RunStep("OnMusicBack");
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // Any back step forgets the current item.
  music.m_nCurrentItem = -1;
  // Leaving the capture page ends its recording.
  if (MusicCurrentPage() == kCapturePage) MusicStopRecording();
  // While a search runs, back only ends the search. Ending it pops the search page when that page
  // is on top.
  if (music.m_bMediaSearchActive) return OnMusicStopMediaSearch(0, 0);
  if (music.m_bRipping) CleanupIncompleteRip();
  music.m_nRipIndex = -1;

  int left = 0;
  // `left` is the page being left. What remains on the history decides what is shown next.
  music.PopMusicPage(left);
  const int vendor = m_system.VendorId();
  // Leaving the visualization hands the player window back to the page's display window. The owner
  // is null when there is no page. The window is also given a zero position and size.
  if (left == kVisualizationPage) {
    if (m_pWMPlayer) {
      plat::HWND owner = nullptr;
      plat::RECT rect{};
      if (m_pMusicPage) m_pMusicPage->GetDisplayWindow(&owner, &rect);
      m_pWMPlayer->SetParent(owner);
      m_pWMPlayer->SetWindowPos(0, 0, 0, 0);
    }
    if (m_pUICallback) {
      m_pUICallback->HideOsd();
      m_pUICallback->NotifyPlaybackBar(0);
    }
  } else if (left == kRipPageA && vendor == 4) {
    music.m_bRipSelectAll = 1;  // "Music Select All" turns it to 0 and applies it
    OnMusicSelectAll(0, 0);
  }

  // In copy mode the remaining page is shown again as it is, without rebuilding its list.
  const bool copyMode = music.m_bCopyToDriveMode || music.m_bCopyToFolderMode;
  int page = 0;
  // False when the pop emptied the history. Music then either returns to the module that opened it
  // or goes home.
  const bool pageRemains = music.PeekMusicPage(page);
  if (m_pStates) m_pStates->nMusicSourceView = page;
  if (pageRemains) {
    if (!copyMode) {
      // Leaving the visualization settings steps the effect forward by one.
      if (left == kVisualizationSettingsPage) MusicStepEffect(1);
      // Going back from a folder to the device page forgets the drive. A CD page whose disc no
      // longer loads is skipped by going back once more.
      if (page == kDevicePage && left == kFolderPage) music.m_strCurrentDrive.clear();
      else if (page == kFolderPage) OnMusicFilebrowsingComplete(0, 0);
      else if (page == kAlbumsPage) MusicBuildAlbumList();
      else if (page == kArtistsPage) MusicBuildNamedList("Artist", music.m_vecArtists);
      else if (page == kGenresPage) MusicBuildNamedList("Genre", music.m_vecGenres);
      else if (page == kPlaylistsPage) MusicBuildPlaylistList();
      else if (page >= kAlbumTracksPage && page <= kPlaylistTracksPage) MusicLoadRemembered(page, music.m_nRememberedItem);
      else if (page == kCdPage && !MusicLoadAudioCd(music.m_strCurrentDrive)) return OnMusicBack(0, 0);
      // Leaving a list is no stop: the music plays on until the module is
      // left or another track is chosen.
    }
    if (m_pMusicPage) {
      m_pMusicPage->ShowPage();
      m_pMusicPage->RefreshListPanel();
    }
    MusicRedraw(0);
    return 1;
  }

  // Music was opened by another module: no page is left to show.
  if (music.m_bFromOtherModule) {
    // The module that opened Music gets control back through its action.
    music.m_bFromOtherModule = 0;
    const std::string action = music.m_strBackAction;
    if (!action.empty()) m_system.ExecuteAction(action.c_str(), 0, 0);
    return 1;
  }
  // With VendorId() 2, playback continues after going home; with any other vendor, it is stopped.
  if (vendor != 2 && music.m_nMusicState != MUSIC_STOPPED) MusicStopPlayback();
  m_system.OnHome(0, 0);
  return 1;
}

// --- Source selection on the device page -------------------------------------

// The folder page on `folder`, over the device page.
int CMusicController::MusicBrowseSource(const std::string& folder) {
  // The history becomes the device page with the folder page on top. Because of this,
  // OnReturnFromSettings does not push the folder page again.
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  music.m_strBrowseFolder = folder;
  music.m_strCurrentDrive = folder;
  music.m_arrPageHistory.clear();
  music.PushMusicPage(kDevicePage);
  music.PushMusicPage(kFolderPage);
  if (m_pStates) m_pStates->nMusicSourceView = kFolderPage;
  if (m_pMusicPage) m_pMusicPage->OpenBrowserFolder();
  // OnReturnFromSettings makes the browsing playlist the player's list and starts filling it.
  return OnReturnFromSettings(0, 0);
}

// Row n of the device page: the source list the page draws its rows from.
int CMusicController::MusicSelectSource(int item) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  const int flags = m_system.AppFlags();
  const std::vector<MusicSource> sources = MusicSources(*m_pConfig, flags);
  // Row 0 and any negative row open the default folder, so sources[0] is never looked up.
  if (item <= 0) return MusicBrowseSource(music.m_strDefaultFolder);
  // Rows past the end give 0 when flag 0x20 is set and 1 otherwise. Example: with three sources,
  // row 3 lands here.
  if (item >= static_cast<int>(sources.size())) return flags & 0x20 ? 0 : 1;
  const MusicSource& source = sources[static_cast<std::size_t>(item)];
  switch (source.kind) {
    case MusicSource::MediaLibrary: return OnMusicMediaLibrary(0, 0);
    case MusicSource::AudioCd: return MusicOpenDisc(source.path);
    default: return MusicBrowseSource(source.path);
  }
}

// --- Entry points of the other modules ---------------------------------------

int CMusicController::MusicOpenFromOtherModule(const std::string& folder, const std::string& backAction) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // Both copy modes are cleared here. The copy entry points set theirs after this call returns.
  music.m_strBackAction = backAction;
  music.m_bFromOtherModule = 1;
  music.m_bCopyToDriveMode = 0;
  music.m_bCopyToFolderMode = 0;
  // Only the folder page goes on the history, with no device page under it. Back from it therefore
  // empties the history and reaches the back action.
  music.m_arrPageHistory.clear();
  if (m_pMusicPage) m_pMusicPage->EnterModule();
  // EnterModule runs before the player check.
  if (!MusicEnsurePlayer()) return 0;
  m_pConfig->m_nActiveModule = MODULE_MUSIC;
  music.m_strBrowseFolder = folder;
  music.m_strCurrentDrive = folder;
  music.PushMusicPage(kFolderPage);
  if (m_pStates) m_pStates->nMusicSourceView = kFolderPage;
  if (m_pMusicPage) {
    m_pMusicPage->OpenBrowserFolder();
    m_pMusicPage->RefreshListPanel();
  }
  return 1;
}

// Music opened by the record hub on a drive root to pick files to copy;
// "Music Copy" hands them back through `backAction`.
int CMusicController::MusicEnterCopyToDrive(const std::string& path, const std::string& backAction) {
  RunStep(("MusicEnterCopyToDrive " + path + " " + backAction).c_str());
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  std::string folder = path;
  // A path on a known volume is widened to that volume's root. Without a volume, or with an empty
  // root, the path is used as given.
  if (const auto volume = plat::FindVolume(path); volume && !volume->root.empty()) folder = volume->root;
  if (!MusicOpenFromOtherModule(folder, backAction)) return 0;
  // Set after MusicOpenFromOtherModule, because that call clears it.
  m_pConfig->m_pMusic->m_bCopyToDriveMode = 1;
  return 1;
}

// Music opened by burning to pick the files to burn to `path`: the music
// folder is browsed in copy mode, and "Music Copy" hands the choice back
// through `backAction`. A drive of the list of all drives is no target.
int CMusicController::MusicEnterCopyToFolder(const std::string& path, const std::string& backAction) {
  RunStep(("MusicEnterCopyToFolder " + path + " " + backAction).c_str());
  // An empty target is refused, and so is the root of any optical drive in the list.
  if (!m_pConfig || !m_pConfig->m_pMusic || path.empty()) return 0;
  for (const CDriveEntry& drive : m_pConfig->m_vecOpticalDrives)
    if (drive.strRoot == path) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  const std::string folder = music.m_strDefaultFolder;
  if (!MusicOpenFromOtherModule(folder, backAction)) return 0;
  music.m_bCopyToFolderMode = 1;
  music.m_wszCopyTarget = path;
  // The browse folder is the default music folder. The target path is kept apart in
  // m_wszCopyTarget.
  return OnReturnFromSettings(0, 0);
}
