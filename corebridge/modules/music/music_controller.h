// The Music controller: music files and audio CDs through the media player
// host, the media library and its browsing, the visualisation and the music
// settings, CD ripping, the music worker, and the events of the player and
// the rippers. CUISystem owns it and hands it the Music actions.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "corebridge/core/action_table.h"
#include "corebridge/core/module_controller.h"
#include "interfaces/event_sinks.h"
#include "interfaces/wmhost/wmplayer.h"

struct MusicRecord;
struct MusicWorkerState;

class CMusicController final : public CModuleController {
 public:
  explicit CMusicController(CUISystem& system) : CModuleController(system) {}

  // The Music actions after "Music Entry".
  static std::span<const ActionRegistration> Actions();

  int OnMusicEntry(std::intptr_t a, std::intptr_t b);
  int OnMusicStop(std::intptr_t a, std::intptr_t b);
  int OnMusicPlayPause(std::intptr_t a, std::intptr_t b);
  int OnMusicPreviousTrack(std::intptr_t a, std::intptr_t b);
  int OnMusicNextTrack(std::intptr_t a, std::intptr_t b);
  int OnMusicFastforward(std::intptr_t a, std::intptr_t b);
  int OnMusicRewind(std::intptr_t a, std::intptr_t b);
  int OnMusicBack(std::intptr_t a, std::intptr_t b);
  int OnMusicStopRipping(std::intptr_t a, std::intptr_t b);
  int OnMusicStopMediaSearch(std::intptr_t a, std::intptr_t b);
  int MusicStopModule(std::intptr_t a, std::intptr_t b);
  int MusicOnDeviceChange(int event, int drive);
  int MusicLoadAudioCd(const std::string& drive);
  int OnMusicAlbumArtPath(std::intptr_t entry, std::intptr_t b);
  int OnMusicNextEffect(std::intptr_t a, std::intptr_t b);
  int OnMusicPreviousEffect(std::intptr_t a, std::intptr_t b);
  // Ends a rip that did not reach the end of its track: marks the entry at
  // m_nRipIndex "Incomplete" and removes its output file.
  int CleanupIncompleteRip();
  // 1 for a URL the Music module plays; otherwise stops playback and gives 0.
  int IsPlayableMediaFile(const std::string& url);
  int MusicShowModeText(const char* key, int lasting);
  int MusicPlaySelected();
  int MusicShowSongInfo();
  // Library, browsing and transport (corebridge/modules/music_*.cpp).
  int OnMusicMenu(std::intptr_t a, std::intptr_t b);
  int OnReturnFromSettings(std::intptr_t a, std::intptr_t b);
  int OnMusicMediaLibrary(std::intptr_t a, std::intptr_t b);
  int OnMusicAlbum(std::intptr_t a, std::intptr_t b);
  int OnMusicArtist(std::intptr_t a, std::intptr_t b);
  int OnMusicGenre(std::intptr_t a, std::intptr_t b);
  int OnMusicPlaylist(std::intptr_t a, std::intptr_t b);
  int OnMusicSettings(std::intptr_t a, std::intptr_t b);
  int OnMusicClickList(std::intptr_t item, std::intptr_t b);
  int OnMusicFilebrowsingComplete(std::intptr_t a, std::intptr_t b);
  int OnMusicPlay(std::intptr_t a, std::intptr_t b);
  int OnMusicPause(std::intptr_t a, std::intptr_t b);
  int OnMusicPausePlay(std::intptr_t a, std::intptr_t b);
  int OnMusicShuffle(std::intptr_t a, std::intptr_t b);
  int OnMusicRepeatAll(std::intptr_t a, std::intptr_t b);
  int OnMusicSortByName(std::intptr_t a, std::intptr_t b);
  int OnMusicSortByDate(std::intptr_t a, std::intptr_t b);
  int OnMusicMixerDeviceLeft(std::intptr_t step, std::intptr_t b);
  int OnMusicMixerDeviceRight(std::intptr_t step, std::intptr_t b);
  int OnMusicMixerSourceLeft(std::intptr_t step, std::intptr_t b);
  int OnMusicMixerSourceRight(std::intptr_t step, std::intptr_t b);
  int OnReturnFromVisualization(std::intptr_t a, std::intptr_t b);
  int OnMusicVisualization(std::intptr_t a, std::intptr_t b);
  int OnMusicSelectVisualizationEnter(std::intptr_t a, std::intptr_t b);
  int OnMusicResize(std::intptr_t a, std::intptr_t b);
  int OnMusicShowSongInformationLeft(std::intptr_t a, std::intptr_t b);
  int OnMusicVisualizationPlusSelection(std::intptr_t a, std::intptr_t b);
  int OnMusicSelectDefaultFolder(std::intptr_t a, std::intptr_t b);
  int OnMusicSelectDefaultFolderReturn(std::intptr_t a, std::intptr_t b);
  int OnMusicDefualtSettingEnter(std::intptr_t a, std::intptr_t b);
  int OnMusicStartMediaSearch(std::intptr_t a, std::intptr_t b);
  int OnMusicCloseSearch(std::intptr_t a, std::intptr_t b);
  int OnMusicRefreshMediaLibrary(std::intptr_t a, std::intptr_t b);
  int OnMusicBrowseByPath(std::intptr_t a, std::intptr_t b);
  int OnMusicBrowseByAlbum(std::intptr_t a, std::intptr_t b);
  int OnMusicBrowseByArtist(std::intptr_t a, std::intptr_t b);
  int OnMusicBrowseBySong(std::intptr_t a, std::intptr_t b);
  int OnMusicSelectAll(std::intptr_t a, std::intptr_t b);
  int OnMusicTagFiles(std::intptr_t item, std::intptr_t b);
  int OnMusicTagFolders(std::intptr_t item, std::intptr_t b);
  int OnMusicDeleteFiles(std::intptr_t a, std::intptr_t b);
  int OnMusicCopy(std::intptr_t a, std::intptr_t b);
  // Audio CDs and ripping (music_rip.cpp).
  int OnMusicRipCD(std::intptr_t a, std::intptr_t b);
  int OnMusicRippingFormatLeft(std::intptr_t a, std::intptr_t b);
  int OnMusicRipNow(std::intptr_t a, std::intptr_t b);
  int OnMusicResumeRipping(std::intptr_t a, std::intptr_t b);
  int MusicRipRun();
  int MusicRipTrack(const MusicRecord& job);
  // The file path of a player CD URL ("wmpcd://n/m"); empty when none.
  std::string CdTrackPath(const std::string& url) const;
  std::string TrackSourcePath(int index);
  // Entry points of the other modules.
  int MusicOpenFromOtherModule(const std::string& folder, const std::string& backAction);
  int MusicEnterCopyToDrive(const std::string& path, const std::string& backAction);
  int MusicEnterCopyToFolder(const std::string& backAction);
  // The music worker (music_worker.cpp).
  int MusicWorkerStart();
  int MusicWorkerJoin();
  void MusicWorkerDeliver();

  IWMPlayerEventSink* WMPlayerEventSink() { return &m_wmPlayerSink; }
  IRipperEventSink* WmaRipperSink() { return &m_wmaRipperSink; }
  IRipperEventSink* Mp3RipperSink() { return &m_mp3RipperSink; }

 // The player made ready; other modules reach it through CUISystem.
  int MusicEnsurePlayer();

 private:
  // Helpers (music_controller.cpp).
  int MusicCurrentPage() const;
  void MusicShowPage(int page);
  int MusicRedraw(int flag);
  void MusicRemoteNotice(int mode, const char* text);
  void MusicOsd(const char* key);
  int MusicStopPlayback();
  int MusicStopRecording();
  int MusicStepMixerDevice(std::intptr_t step);
  int MusicStepMixerSource(std::intptr_t step);
  void MusicReadMixerSources();
  int MusicSelectSource(int item);
  int MusicBuildAlbumList();
  int MusicBuildNamedList(const char* attribute, std::vector<MusicRecord>& list);
  int MusicBuildPlaylistList();
  int MusicReadTrackList(int from);
  int MusicLoadRemembered(int page, int item);
  int MusicRebuildBrowsingPlaylist(bool addWavToLibrary);
  int MusicSort(int mode);
  int MusicStepEffect(int direction);

  // The player's events (engine_sinks.cpp).
  class WMPlayerSink final : public IWMPlayerEventSink {
   public:
    explicit WMPlayerSink(CUISystem& owner) : owner_(owner) {}
    plat::HRESULT OnMediaChange() override;
    int OnPlaying() override;
    int OnPaused() override;
    int OnStopped() override;
    int OnMediaEnded() override;
    int OnReady() override;
    int OnMouseMove() override;
    int OnClick() override;
    int OnKeyDown(int keyCode, int shiftState) override;
    int OnSearchProgress() override;
    int OnPosition(double seconds) override;

   private:
    CUISystem& owner_;
  };
  // The rippers' progress and end of each track, one table per ripper
  // (ripper_sink.cpp).
  class RipperSinkTable final : public IRipperEventSink {
   public:
    enum class Ripper { Mp3, Wma };
    RipperSinkTable(CUISystem& owner, Ripper ripper) : owner_(owner), ripper_(ripper) {}
    int OnProgress(float fraction) override;
    int OnFinished() override;
    int OnAborted() override;

   private:
    // Stops and releases this table's ripper; reads its position and length
    // first. False when the position could not be read.
    bool StopRipper(std::int64_t& position, std::int64_t& duration, bool& present);
    CUISystem& owner_;
    Ripper ripper_;
    // Set when OnProgress asked the ripper to stop: the OnFinished that
    // follows is then no completion of the track.
    bool stopRequested_ = false;
  };
  WMPlayerSink m_wmPlayerSink{m_system};
  RipperSinkTable m_mp3RipperSink{m_system, RipperSinkTable::Ripper::Mp3};
  RipperSinkTable m_wmaRipperSink{m_system, RipperSinkTable::Ripper::Wma};
  // The music worker's shared state while one runs (music_worker.cpp).
  std::shared_ptr<MusicWorkerState> m_musicWorker;
};
