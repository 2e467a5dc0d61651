// The Music controller's transport (play, pause, stop, tracks, scanning,
// shuffle and repeat), the visualization view and the music settings.
#include <cstring>
#include <string>

#include "corebridge/core/audio_profile.h"
#include "corebridge/core/config.h"
#include "corebridge/core/music_config.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/music/music_controller.h"
#include "corebridge/modules/music/music_pages.h"
#include "interfaces/cdtomp3.h"
#include "interfaces/cdtowma.h"
#include "interfaces/core_object.h"
#include "platform/com/automation.h"

using namespace music;

namespace {

// Pages on which a fresh start of playback is refused. Resuming a paused or scanning player is
// decided before this test, so it works on any page.
bool IsMusicPlaybackRefusedPage(int page) {
  return page == 0 || page == kSettingsPage || page == kVisualizationSettingsPage || page == kSearchPage ||
         page == kDevicePage;
}

}  // namespace

// --- Play and pause ----------------------------------------------------------

int CMusicController::OnMusicPlay(std::intptr_t, std::intptr_t) {
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  const int state = music.m_nMusicState;
  // Play while already playing succeeds without touching the player, so a repeated Play key is
  // harmless.
  if (state == MUSIC_PLAYING) return 1;
  // A paused or scanning player resumes in place. The rate is set back to 1.0 before Run so a
  // fast-forward or rewind does not go on at scan speed. A failed Run leaves m_nMusicState as it
  // was.
  if (state == MUSIC_PAUSED || state == MUSIC_FAST_FORWARD || state == MUSIC_REWIND) {
    m_pWMPlayer->PutRate(1.0);
    if (plat::FAILED(m_pWMPlayer->Run())) return 0;
    music.m_nMusicState = MUSIC_PLAYING;
    if (m_pUICallback) m_pUICallback->NotifyPlaybackBar(0);
    MusicRedraw(0);
    MusicOsd("PLAY");
    return 1;
  }
  // A fresh start plays what the current page lists.
  int page = MusicCurrentPage();
  if (IsMusicPlaybackRefusedPage(page)) return 0;
  // On the list pages, from albums through playlists, the chosen entry is opened first. That may
  // change the page, so the page is read again for the CD test below.
  if (page >= kAlbumsPage && page <= kPlaylistsPage) {
    if (!OnMusicClickList(0, 0)) return 0;
    page = MusicCurrentPage();
  } else if (page == kFolderPage) {
    // The folder page needs a filled play list that MusicBrowsingPlaylistReady accepts.
    if (music.m_vecPlayList.empty() || !MusicBrowsingPlaylistReady(1)) return 0;
  }
  // MusicOnDeviceChange reads this flag, together with m_strCurrentDrive, to stop playback when
  // the disc it plays from is removed.
  music.m_bPlayFromCd = page == kCdPage;
  MusicRemoteNotice(kRemoteModePlay, "PLAY MODE");
  // Playback always starts at item 0, and m_nCurrentItem is set to match only once the player
  // accepts it.
  if (plat::FAILED(m_pWMPlayer->RunItem(0))) return 0;
  music.m_nMusicState = MUSIC_PLAYING;
  music.m_nCurrentItem = 0;
  MusicOsd("PLAY");
  MusicRedraw(0);
  return 1;
}

// No state check is made here: the player's Pause result alone decides, and only a failed Pause
// leaves m_nMusicState unchanged.
int CMusicController::OnMusicPause(std::intptr_t, std::intptr_t) {
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return 0;
  if (plat::FAILED(m_pWMPlayer->Pause())) return 0;
  m_pConfig->m_pMusic->m_nMusicState = MUSIC_PAUSED;
  MusicRemoteNotice(kRemoteModePause, "PAUSE MODE");
  MusicOsd("PAUSE");
  MusicRedraw(0);
  return 1;
}

int CMusicController::OnMusicStop(std::intptr_t, std::intptr_t) {
  RunStep("OnMusicStop");
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  const int page = MusicCurrentPage();
  // On the capture page Stop ends the recording rather than playback.
  if (page == kCapturePage) {
    MusicStopRecording();
    MusicRedraw(1);
    MusicRemoteNotice(kRemoteModeStop, "STOP MODE");
    return 1;
  }
  MusicStopPlayback();
  // The device page gets no redraw after a stop.
  if (page != kDevicePage) MusicRedraw(1);
  MusicRemoteNotice(kRemoteModeStop, "STOP MODE");
  return 1;
}

// The capture page records through the ripper of the recording format (WAV
// and MP3 share the MP3 ripper): it is stopped and let go, which closes the
// file it writes. A ripper that records nothing takes both calls harmlessly.
int CMusicController::MusicStopRecording() {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  // Recording format 2 uses the WMA ripper and every other value the MP3 one. Each branch returns
  // 0 when its ripper service is missing.
  if (m_pConfig->m_pMusic->m_nRecordingFormat == 2) {
    plat::ComPtr<ICdToWma> ripper = CoreService<ICdToWma>();
    if (!ripper) return 0;
    ripper->Stop();
    ripper->Uninitialize();
    return 1;
  }
  plat::ComPtr<ICdToMp3> ripper = CoreService<ICdToMp3>();
  if (!ripper) return 0;
  ripper->Stop();
  ripper->Uninitialize();
  return 1;
}

int CMusicController::OnMusicPlayPause(std::intptr_t, std::intptr_t) {
  RunStep("OnMusicPlayPause");
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  if (music.m_nMusicState == MUSIC_PLAYING) return OnMusicPause(0, 0);
  int first = 0;
  int second = 1;
  // second starts at 1, so play goes ahead unless MusicQueryPlayPause sets it to 0.
  music.MusicQueryPlayPause(first, second);
  if (!second) return 0;
  return OnMusicPlay(0, 0);
}

int CMusicController::OnMusicPausePlay(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  // Paused resumes. Stopped does nothing, so this key never starts playback. Playing, fast-forward
  // and rewind all pause.
  const int state = m_pConfig->m_pMusic->m_nMusicState;
  if (state == MUSIC_PAUSED) return OnMusicPlay(0, 0);
  if (state == MUSIC_STOPPED) return 0;
  return OnMusicPause(0, 0);
}

// --- Tracks and scanning -----------------------------------------------------

int CMusicController::OnMusicPreviousTrack(std::intptr_t, std::intptr_t) {
  return MusicStepTrack("OnMusicPreviousTrack", false);
}
int CMusicController::OnMusicNextTrack(std::intptr_t, std::intptr_t) { return MusicStepTrack("OnMusicNextTrack", true); }

// Shared by the previous and next actions. A stopped player refuses, and the mode notice is sent
// only after the player moved.
int CMusicController::MusicStepTrack(const char* step, bool next) {
  RunStep(step);
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return 0;
  if (m_pConfig->m_pMusic->m_nMusicState == MUSIC_STOPPED) return 0;
  if (plat::FAILED(next ? m_pWMPlayer->NextTrack() : m_pWMPlayer->PreviousTrack())) return 0;
  if (next)
    MusicRemoteNotice(kRemoteModeNext, "NEXTTRACK MODE");
  else
    MusicRemoteNotice(kRemoteModePrevious, "PRETRACK MODE");
  // The track OSD is left out on the visualization page.
  if (MusicCurrentPage() != kVisualizationPage) MusicOsd(next ? "NEXTTRACK" : "PREVIOUSTRACK");
  return 1;
}

int CMusicController::OnMusicFastforward(std::intptr_t, std::intptr_t) {
  RunStep("OnMusicFastforward");
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // IsFFAvailable must return exactly S_OK, so S_FALSE, though a success code, counts as
  // unavailable.
  if (music.m_nMusicState == MUSIC_STOPPED || m_pWMPlayer->IsFFAvailable() != plat::S_OK) return 0;
  // A paused player is run first, and the result of that Run is not checked before the scan
  // starts.
  if (music.m_nMusicState == MUSIC_PAUSED) m_pWMPlayer->Run();
  if (plat::FAILED(m_pWMPlayer->FastForward())) return 0;
  music.m_nMusicState = MUSIC_FAST_FORWARD;
  MusicOsd("FASTFORWARD");
  MusicRemoteNotice(kRemoteModeFastForward, nullptr);
  return 1;
}

int CMusicController::OnMusicRewind(std::intptr_t, std::intptr_t) {
  RunStep("OnMusicRewind");
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  if (music.m_nMusicState == MUSIC_STOPPED) return 0;
  // m_nMusicState becomes MUSIC_REWIND only when BackwardScan succeeds.
  if (plat::FAILED(m_pWMPlayer->BackwardScan())) return 0;
  music.m_nMusicState = MUSIC_REWIND;
  MusicOsd("REWIND");
  MusicRemoteNotice(kRemoteModeRewind, nullptr);
  return 1;
}

// --- Modes -------------------------------------------------------------------

namespace {
// The flag is flipped before SetMode, and SetMode's result is not checked, so the flag holds the
// requested mode. Only a missing player returns 0, with the flag untouched.
int ToggleMode(CUISystem& system, IWMPlayer* player, int& flag, const char* mode) {
  if (!player) return 0;
  flag = flag ? 0 : 1;
  player->SetMode(plat::Bstr(mode).get(), flag ? plat::VARIANT_TRUE : plat::VARIANT_FALSE);
  (void)system;
  return 1;
}
}  // namespace

int CMusicController::OnMusicShuffle(std::intptr_t, std::intptr_t) {
  return m_pConfig && m_pConfig->m_pMusic ? MusicToggleMode(m_pConfig->m_pMusic->m_bShuffle, "shuffle") : 0;
}

int CMusicController::OnMusicRepeatAll(std::intptr_t, std::intptr_t) {
  // Repeat-all is the player's "loop" mode.
  return m_pConfig && m_pConfig->m_pMusic ? MusicToggleMode(m_pConfig->m_pMusic->m_bRepeatAll, "loop") : 0;
}

int CMusicController::MusicToggleMode(int& flag, const char* mode) {
  if (!ToggleMode(m_system, m_pWMPlayer.Get(), flag, mode)) return 0;
  MusicRedraw(0);
  const int vendor = m_system.VendorId();
  // The playback bar is notified for every vendor id but 1 and 2.
  if (vendor != 1 && vendor != 2 && m_pUICallback) m_pUICallback->NotifyPlaybackBar(1);
  return 1;
}

// --- Visualizations ----------------------------------------------------------

// Moves to the next (or previous) enabled visualization, cyclically; with
// none enabled it gives up after one turn of the list.
int CMusicController::MusicStepEffect(int direction) {
  // The search starts after the current selection, so the current effect is checked last. For
  // example, with 4 effects, selection 0 and direction -1: ((0 - 1) % 4 + 4) % 4 = 3. A selection
  // of -1 stepping forward starts at 0.
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  const int count = static_cast<int>(music.m_arrVisualEffects.size());
  if (count == 0) return 0;
  int index = music.m_nVisualizationSel;
  for (int step = 0; step < count; ++step) {
    index = ((index + direction) % count + count) % count;
    const MusicVisualEffect& effect = music.m_arrVisualEffects[static_cast<std::size_t>(index)];
    if (!effect.bSelected) continue;
    music.m_nVisualizationSel = index;
    // The player is given the effect's nId, not its place in the list.
    if (m_pWMPlayer) m_pWMPlayer->SetCurVisualizationIndex(effect.nId);
    return 1;
  }
  return 0;
}

int CMusicController::OnMusicNextEffect(std::intptr_t, std::intptr_t) {
  RunStep("OnMusicNextEffect");
  if (MusicCurrentPage() != kVisualizationPage) return 0;
  return MusicStepEffect(1);
}

int CMusicController::OnMusicPreviousEffect(std::intptr_t, std::intptr_t) {
  RunStep("OnMusicPreviousEffect");
  if (MusicCurrentPage() != kVisualizationPage) return 0;
  return MusicStepEffect(-1);
}

// This forwards to OnMusicNextEffect, so it acts only on the visualization page and moves to the
// next enabled effect.
int CMusicController::OnReturnFromVisualization(std::intptr_t a, std::intptr_t b) { return OnMusicNextEffect(a, b); }

int CMusicController::OnMusicVisualization(std::intptr_t, std::intptr_t) {
  if (!m_pWMPlayer || !m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // Entering the view again redoes nothing.
  if (MusicCurrentPage() == kVisualizationPage) return 1;
  MusicShowPage(kVisualizationPage);
  if (m_pUICallback) m_pUICallback->NotifyPlaybackBar(0);
  plat::HWND window = nullptr;
  plat::RECT rect{};
  if (m_pMusicPage) m_pMusicPage->GetDisplayWindow(&window, &rect);
  // The player's window moves into the page's display window at that window's rectangle. With no
  // music page the owner is null and the size is 0; MusicPlaySelected does the reverse.
  m_pWMPlayer->SetParent(window);
  m_pWMPlayer->SetWindowPos(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  // The kept choice when it is enabled, else the next enabled one.
  const int kept = music.m_nVisualizationSel;
  if (kept >= 0 && static_cast<std::size_t>(kept) < music.m_arrVisualEffects.size() &&
      music.m_arrVisualEffects[static_cast<std::size_t>(kept)].bSelected) {
    m_pWMPlayer->SetCurVisualizationIndex(music.m_arrVisualEffects[static_cast<std::size_t>(kept)].nId);
  } else {
    MusicStepEffect(1);
  }
  if (music.m_bWithSongInfo) MusicShowSongInfo();
  // The cursor is hidden for the full-window view.
  if (m_pUICallback) m_pUICallback->HideCursor();
  return 1;
}

int CMusicController::OnMusicSelectVisualizationEnter(std::intptr_t, std::intptr_t) {
  MusicShowPage(kVisualizationSettingsPage);
  return 1;
}

int CMusicController::OnMusicResize(std::intptr_t, std::intptr_t) {
  // Only the size and position follow the page; the parent set on entry stays.
  if (!m_pWMPlayer || MusicCurrentPage() != kVisualizationPage) return 0;
  plat::HWND window = nullptr;
  plat::RECT rect{};
  if (m_pMusicPage) m_pMusicPage->GetDisplayWindow(&window, &rect);
  m_pWMPlayer->SetWindowPos(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  return 1;
}

int CMusicController::OnMusicShowSongInformationLeft(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  // The XOR flips between 0 and 1 as long as the flag holds one of them.
  m_pConfig->m_pMusic->m_bWithSongInfo ^= 1;
  MusicRedraw(0);
  return 1;
}

int CMusicController::OnMusicVisualizationPlusSelection(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  if (music.m_nMusicState == MUSIC_STOPPED) return 0;
  // allowed starts at 0, so each query must set it for anything to happen. On the visualization
  // page it gates a step to the next effect; elsewhere it gates opening the view.
  int allowed = 0;
  if (MusicCurrentPage() == kVisualizationPage) {
    music.MusicQueryVisualizationPlus(allowed);
    return allowed ? MusicStepEffect(1) : 0;
  }
  music.GetVisualizationSelection(allowed);
  return allowed ? OnMusicVisualization(0, 0) : 0;
}

// --- Settings ----------------------------------------------------------------

int CMusicController::OnMusicSelectDefaultFolder(std::intptr_t, std::intptr_t) {
  MusicShowPage(kFolderSelectPage);
  return 1;
}

int CMusicController::OnMusicSelectDefaultFolderReturn(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  std::string folder;
  // An empty or failed browser answer keeps the old default folder.
  if (m_pMusicPage && m_pMusicPage->GetBrowserFolder(&folder, 0) && !folder.empty()) music.m_strDefaultFolder = folder;
  int left = 0;
  // The folder-select page is popped only when it is on top. The source view then records the page
  // now showing.
  if (MusicCurrentPage() == kFolderSelectPage) music.PopMusicPage(left);
  if (m_pStates) m_pStates->nMusicSourceView = MusicCurrentPage();
  if (m_pMusicPage) {
    m_pMusicPage->ShowPage();
    m_pMusicPage->OpenBrowserFolder();
  }
  MusicRedraw(0);
  return 1;
}

int CMusicController::OnMusicDefualtSettingEnter(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  music.m_bWithSongInfo = 1;
  // Format 1 is ".mp3" in the rip extension table. Every library track is checked again, and the
  // folder returns to the configured music folder.
  music.m_nRippingFormat = 1;
  music.m_nRecordingFormat = 1;
  music.m_bRipSelectAll = 1;
  for (MusicRecord& track : music.m_vecLibraryTracks) track.bChecked = 1;
  music.m_strDefaultFolder = m_pConfig->m_strMusicFolder;
  MusicRedraw(0);
  return 1;
}

// --- Mixer device and line of the capture page --------------------------------

namespace {
// A recording line's record: its name in 64 bytes, then whether it is the
// recording source, as a 32-bit value.
constexpr std::size_t kLineSelectedAt = 64;
bool LineSelected(const AudioProfileWideItem& line) {
  // Any nonzero byte of the four counts as selected.
  return line[kLineSelectedAt] | line[kLineSelectedAt + 1] | line[kLineSelectedAt + 2] | line[kLineSelectedAt + 3];
}
void SetLineSelected(AudioProfileWideItem& line, bool selected) {
  // The first byte holds 1 or 0 and the other three are cleared, so LineSelected reads back the
  // same truth value.
  line[kLineSelectedAt] = selected ? 1 : 0;
  line[kLineSelectedAt + 1] = line[kLineSelectedAt + 2] = line[kLineSelectedAt + 3] = 0;
}

// Moves an index by `step` with wrap; nothing on an empty list.
bool StepIndex(int& index, std::intptr_t step, std::size_t size) {
  // Wraps both ways. For example, with size 3, index 0 and step -1: ((-1 % 3) + 3) % 3 = 2.
  if (size == 0) return false;
  const long long n = static_cast<long long>(size);
  index = static_cast<int>((((index + step) % n) + n) % n);
  return true;
}
}  // namespace

// The page sends its steps with no argument: "Left" then steps back and
// "Right" forward (an argument, when given, is the step).
int CMusicController::OnMusicMixerDeviceLeft(std::intptr_t step, std::intptr_t) {
  // A zero argument means the page sent no step, so the key's own direction is used.
  return MusicStepMixerDevice(step ? step : -1);
}
int CMusicController::OnMusicMixerDeviceRight(std::intptr_t step, std::intptr_t) {
  return MusicStepMixerDevice(step ? step : 1);
}
int CMusicController::OnMusicMixerSourceLeft(std::intptr_t step, std::intptr_t) {
  return MusicStepMixerSource(step ? step : -1);
}
int CMusicController::OnMusicMixerSourceRight(std::intptr_t step, std::intptr_t) {
  return MusicStepMixerSource(step ? step : 1);
}

int CMusicController::MusicStepMixerDevice(std::intptr_t step) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  if (!StepIndex(music.m_nMixerDeviceIndex, step, music.m_arrMixerDevices.size())) return 0;
  // A new device rebuilds the source list, which also resets the source index.
  MusicReadMixerSources();
  MusicRedraw(0);
  return 1;
}

// The line chosen becomes the device's recording source: what the sound
// card records from then on.
int CMusicController::MusicStepMixerSource(std::intptr_t step) {
  if (!m_pConfig || !m_pConfig->m_pMusic) return 0;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // The index moves even when the device refuses the line. The profile's line flags change only
  // when both audio calls succeed, so they keep matching what the device records from.
  if (!StepIndex(music.m_nMixerSourceIndex, step, music.m_arrMixerSources.size())) return 0;
  CAudioProfile* profile = MusicMixerProfile();
  auto audio = CoreService<ICoreAudio>();
  if (profile && audio && plat::SUCCEEDED(audio->SelectDeviceByName(profile->m_strName.c_str())) &&
      plat::SUCCEEDED(audio->SelectRecordingSource(music.m_nMixerSourceIndex))) {
    for (std::size_t i = 0; i < profile->m_wideItems.size(); ++i)
      SetLineSelected(profile->m_wideItems[i], static_cast<int>(i) == music.m_nMixerSourceIndex);
  }
  MusicRedraw(0);
  return 1;
}

CAudioProfile* CMusicController::MusicMixerProfile() {
  // Null when there are no profiles or the device index is out of range, for example -1.
  if (!m_pConfig || !m_pConfig->m_pMusic || !m_pConfig->m_pMusic->m_pMixerProfiles1) return nullptr;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  const int device = music.m_nMixerDeviceIndex;
  auto& profiles = music.m_pMixerProfiles1->m_profiles;
  return device >= 0 && static_cast<std::size_t>(device) < profiles.size() ? &profiles[static_cast<std::size_t>(device)]
                                                                            : nullptr;
}

// The recording lines of the selected mixer device become the source list;
// the line the device records from is selected (else the first, -1 when
// it has none).
void CMusicController::MusicReadMixerSources() {
  if (!m_pConfig || !m_pConfig->m_pMusic) return;
  CMusicConfig& music = *m_pConfig->m_pMusic;
  // The list is rebuilt from scratch and the index reset, so no earlier choice carries over to
  // another device.
  music.m_arrMixerSources.clear();
  music.m_nMixerSourceIndex = -1;
  if (const CAudioProfile* profile = MusicMixerProfile()) {
    for (const AudioProfileWideItem& line : profile->m_wideItems) {
      // Only the first selected line is taken, even if several carry the flag.
      if (music.m_nMixerSourceIndex < 0 && LineSelected(line))
        music.m_nMixerSourceIndex = static_cast<int>(music.m_arrMixerSources.size());
      music.m_arrMixerSources.push_back(LineInText(line));
    }
  }
  if (music.m_nMixerSourceIndex < 0 && !music.m_arrMixerSources.empty()) music.m_nMixerSourceIndex = 0;
}
