// The Music controller: music files and audio CDs through the media player
// host, the media library and its browsing, the visualisation and the music
// settings, CD ripping, the music worker, and the events of the player and
// the rippers. CUISystem owns it and hands it the Music actions.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "corebridge/core/action_table.h"
#include "corebridge/core/module_controller.h"
#include "interfaces/event_sinks.h"
#include "interfaces/wmhost/wmplayer.h"

class CAudioProfile;
struct MusicRecord;
struct MusicWorkerState;

class CMusicController final : public CModuleController {
 public:
  using CModuleController::CModuleController;

  // The Music actions after "Music Entry".
  static std::span<const ActionRegistration> Actions();

  ActionFunction OnMusicEntry;
  ActionFunction OnMusicStop;
  ActionFunction OnMusicPlayPause;
  ActionFunction OnMusicPreviousTrack;
  ActionFunction OnMusicNextTrack;
  ActionFunction OnMusicFastforward;
  ActionFunction OnMusicRewind;
  ActionFunction OnMusicBack;
  ActionFunction OnMusicStopRipping;
  ActionFunction OnMusicStopMediaSearch;
  ActionFunction MusicStopModule;
  int MusicOnDeviceChange(int event, int drive);
  int MusicLoadAudioCd(const std::string& drive);
  ActionFunction OnMusicAlbumArtPath;  // `a` is the entry
  ActionFunction OnMusicNextEffect;
  ActionFunction OnMusicPreviousEffect;
  // Ends a rip that did not reach the end of its track: marks the entry at
  // m_nRipIndex "Incomplete" and removes its output file.
  int CleanupIncompleteRip();
  // 1 for a URL the Music module plays; otherwise stops playback and gives 0.
  int IsPlayableMediaFile(const std::string& url);
  int MusicShowModeText(const char* key, int lasting);
  int MusicPlaySelected();
  int MusicShowSongInfo();
  // Library, browsing and transport (corebridge/modules/music_*.cpp).
  ActionFunction OnMusicMenu;
  ActionFunction OnReturnFromSettings;
  ActionFunction OnMusicMediaLibrary;
  ActionFunction OnMusicAlbum;
  ActionFunction OnMusicArtist;
  ActionFunction OnMusicGenre;
  ActionFunction OnMusicPlaylist;
  ActionFunction OnMusicSettings;
  ActionFunction OnMusicClickList;  // `a` is the item clicked
  ActionFunction OnMusicFilebrowsingComplete;
  ActionFunction OnMusicPlay;
  ActionFunction OnMusicPause;
  ActionFunction OnMusicPausePlay;
  ActionFunction OnMusicShuffle;
  ActionFunction OnMusicRepeatAll;
  ActionFunction OnMusicSortByName;
  ActionFunction OnMusicSortByDate;
  // The mixer device and source choices; `a` is the step.
  ActionFunction OnMusicMixerDeviceLeft;
  ActionFunction OnMusicMixerDeviceRight;
  ActionFunction OnMusicMixerSourceLeft;
  ActionFunction OnMusicMixerSourceRight;
  ActionFunction OnReturnFromVisualization;
  ActionFunction OnMusicVisualization;
  ActionFunction OnMusicSelectVisualizationEnter;
  ActionFunction OnMusicResize;
  ActionFunction OnMusicShowSongInformationLeft;
  ActionFunction OnMusicVisualizationPlusSelection;
  ActionFunction OnMusicSelectDefaultFolder;
  ActionFunction OnMusicSelectDefaultFolderReturn;
  ActionFunction OnMusicDefualtSettingEnter;
  ActionFunction OnMusicStartMediaSearch;
  ActionFunction OnMusicCloseSearch;
  ActionFunction OnMusicRefreshMediaLibrary;
  ActionFunction OnMusicBrowseByPath;
  ActionFunction OnMusicBrowseByAlbum;
  ActionFunction OnMusicBrowseByArtist;
  ActionFunction OnMusicBrowseBySong;
  ActionFunction OnMusicSelectAll;
  // Tagging a file or a folder of the list; `a` is the item.
  ActionFunction OnMusicTagFiles;
  ActionFunction OnMusicTagFolders;
  ActionFunction OnMusicDeleteFiles;
  ActionFunction OnMusicCopy;
  // Audio CDs and ripping (music_rip.cpp).
  ActionFunction OnMusicRipCD;
  ActionFunction OnMusicRippingFormatLeft;
  ActionFunction OnMusicRipNow;
  ActionFunction OnMusicResumeRipping;
  int MusicRipRun();
  int MusicRipTrack(const MusicRecord& job);
  // The file path of a player CD URL ("wmpcd://n/m"); empty when none.
  std::string CdTrackPath(const std::string& url) const;
  std::string TrackSourcePath(int index);
  // Entry points of the other modules.
  int MusicOpenFromOtherModule(const std::string& folder, const std::string& backAction);
  int MusicEnterCopyToDrive(const std::string& path, const std::string& backAction);
  int MusicEnterCopyToFolder(const std::string& path, const std::string& backAction);
  // The music worker (music_worker.cpp).
  int MusicWorkerStart();
  int MusicWorkerJoin();
  void MusicWorkerDeliver();
  // The hidden window's timer for the next step of the browsing playlist.
  void MusicBrowsingFillStep();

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
  // Skips to the next or the previous track and tells the remote and the OSD.
  int MusicStepTrack(const char* step, bool next);
  // Flips the player's mode `mode` (shuffle, loop), kept in `flag`.
  int MusicToggleMode(int& flag, const char* mode);
  int MusicStopPlayback();
  int MusicStopRecording();
  int MusicStepMixerDevice(std::intptr_t step);
  int MusicStepMixerSource(std::intptr_t step);
  void MusicReadMixerSources();
  // The profile of the mixer device chosen on the settings page; null when
  // none is.
  CAudioProfile* MusicMixerProfile();
  int MusicSelectSource(int item);
  int MusicBrowseSource(const std::string& folder);
  // An optical drive's row: its audio CD, the folders of a disc that holds
  // music files, or a notice of why there is nothing to play.
  int MusicOpenDisc(const std::string& root);
  // Tells the user why something cannot be done: the text of `key`, and
  // the cause after it when there is one.
  void MusicNotice(const char* key, const std::string& cause = {});
  // Why the player could not read the disc it was last asked for; empty
  // when it does not say.
  std::string MusicDiscFailure();
  // Why the disc of the drive `path` lies on cannot be read now; empty
  // when it can.
  std::string MusicDiscReadFailure(const std::string& path);
  int MusicBuildAlbumList();
  int MusicBuildNamedList(const char* attribute, std::vector<MusicRecord>& list);
  int MusicBuildPlaylistList();
  int MusicReadTrackList(int from);
  int MusicLoadRemembered(int page, int item);
  // The folder's browsing playlist (music_library.cpp): started afresh
  // from the folder's files, stopped, filled for a while (or up to `count`
  // files), one timed step of it, and made ready to play its first `count`.
  void MusicStartBrowsingFill(bool addWavToLibrary);
  void MusicStopBrowsingFill();
  bool MusicFillBrowsingPlaylist(std::size_t count, std::chrono::steady_clock::time_point until);
  bool MusicBrowsingPlaylistReady(std::size_t count);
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
  struct BrowsingFill {
    bool running = false;
    bool addWav = false;     // .wav files also go into the media library
    std::size_t next = 0;    // the folder's next file to add
    std::size_t stale = 0;   // files of the folder before still to let go
  };
  BrowsingFill m_browsingFill;
  // The music worker's shared state while one runs (music_worker.cpp).
  std::shared_ptr<MusicWorkerState> m_musicWorker;
};
