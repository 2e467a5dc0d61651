// The Movie controller: entering and leaving the Movie module, opening a
// disc on the DVD engine, the transport, disc menus, streams, snapshots, the
// settings pages, parental control and region handling, and the DVD engine's
// events while a disc plays. CUISystem owns it and hands it the Movie actions.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "corebridge/core/action_table.h"
#include "corebridge/core/module_controller.h"
#include "interfaces/discrunner.h"

class CMovieConfig;

class CMovieController final : public CModuleController {
 public:
  using CModuleController::CModuleController;

  // The Movie actions after "Movie Entry".
  static std::span<const ActionRegistration> Actions();

  // Entering, leaving, the disc and the transport (movie_controller.cpp).
  int OnMovieEntry(std::intptr_t drive, std::intptr_t forced);
  int OnMoviePlay(std::intptr_t resume, std::intptr_t arg);
  ActionFunction OnMoviePause;
  ActionFunction OnMoviePlayPause;
  ActionFunction OnMoviePausePlay;
  ActionFunction OnMovieStop;
  ActionFunction OnMoviePreChapter;
  ActionFunction OnMovieNextChapter;
  ActionFunction OnMovieFastForeward;
  ActionFunction OnMovieRewind;
  ActionFunction OnMovieEject;
  ActionFunction MovieStopModule;  // `a`: whether the page may be shown again
  int MoviePrepareDisc(int resume);
  int MovieOpenDisc(int resume);
  int MovieCloseDisc(int saveResume);
  int HasDvdResumeState(int drive);
  int MovieSetDxva(int on);
  int MovieOnDeviceChange(int event, int drive);
  int MoviePageRefresh();
  int MovieEngineReapplyOnPowerApply();
  int MovieEngineReapplyOnPowerRestore();
  // Disc menus, streams, snapshots, the settings pages (movie_settings.cpp,
  // movie_streams.cpp, movie_snapshot.cpp).
  ActionFunction OnMovieLanguage;
  ActionFunction OnMovieSubtitle;
  ActionFunction OnMovieAngle;
  ActionFunction OnMovieClosedCaption;
  ActionFunction OnMovieFWMainMenu;
  ActionFunction OnMovieRootMenu;
  ActionFunction OnMovieMainMenu;
  ActionFunction OnMovieResume;
  ActionFunction OnMovieRestart;
  ActionFunction OnMovieMenuUp;
  ActionFunction OnMovieMenuDown;
  ActionFunction OnMovieMenuLeft;
  ActionFunction OnMovieMenuRight;
  ActionFunction OnMovieMenuEnter;
  ActionFunction OnMovieKey1;
  ActionFunction OnMovieKey2;
  ActionFunction OnMovieKey3;
  ActionFunction OnMovieKey4;
  ActionFunction OnMovieKey5;
  ActionFunction OnMovieKey6;
  ActionFunction OnMovieKey7;
  ActionFunction OnMovieKey8;
  ActionFunction OnMovieKey9;
  ActionFunction OnMovieKey0;
  ActionFunction OnMovieVideoDesktop;
  ActionFunction OnMovieSnapshot;
  ActionFunction OnMovieGoUp;
  ActionFunction OnMovieSnapshotFolderEnter;
  ActionFunction OnMovieSettingEntry;
  ActionFunction OnMovieSettingReturn;
  ActionFunction OnMovieParentalControlSetting;
  ActionFunction OnMovieBack;
  ActionFunction OnMovieGoSettingPage;
  ActionFunction OnMovieNotSupportDTS;
  ActionFunction OnMovieApplyRegionCode;
  ActionFunction OnMovieAcceptPLCChange;
  ActionFunction OnMovieResize;
  ActionFunction OnMovieApplyWideFillSetting;
  ActionFunction OnMovieScreenRatioLeft;
  ActionFunction OnMovieEnableDXVALeft;
  // A selector's arrow on the settings pages: steps the setting
  // (`Stepper`) to the left or the right and redraws the page.
  template <void (CMovieController::*Stepper)(bool left), bool kLeft>
  int OnMovieSelector(std::intptr_t, std::intptr_t) {
    if (!m_pConfig) return 0;
    (this->*Stepper)(kLeft);
    return MoviePageRedraw(1);
  }
  ActionFunction OnMovieSelectPLCLevelLeft;
  ActionFunction OnMovieSelectPLCLevelRight;
  ActionFunction OnMovieRestoreVideoSettingEnter;
  ActionFunction OnMovieRestoreAudioSettingEnter;
  ActionFunction OnMovieRestoreLanguageSettingEnter;
  ActionFunction OnMovieRestoreDefaultsSettingEnter;
  ActionFunction OnMovieChangePINNumberEnter;
  ActionFunction OnMoviePassWordErrorOK;
  ActionFunction OnMovieRemovePINYes;
  ActionFunction OnMovieUpdateAudioProfiles;
  ActionFunction OnMovieAudioOutputSelection;
  ActionFunction OnMovieVIVEXSelection;
  int MovieApplyVideoSettings();
  int MovieSelectDefaultAudio();
  int MovieSelectDefaultSubtitle();
  int EnumDvdLocales();
  // The DVD event reactions (movie_events.cpp).
  int RegionAdminCheck();
  IDvdEventSink* MovieDvdEventSink() { return &m_movieDvdEvents; }
  int MovieDiscOpen() const { return m_bDiscOpen; }

 private:
  // Helpers.
  CMovieConfig& MovieState() const;
  plat::ComPtr<IDiscRunner> MovieEngine() const;
  plat::ComPtr<IDiscRunnerQueries> MovieEngineQueries() const;
  int MoviePageRedraw(int flag);
  int MoviePageShow();
  // A playback handler's frame: runs `step` with the engine and the section
  // when a DVD is open, then redraws the page; 0 without configuration or
  // engine (movie_streams.cpp).
  template <class Step>
  int MovieStepOnDvd(Step step);
  // Opens settings page `page` (video 7, audio 8, language 9) and redraws.
  int MovieOpenSettingsPage(int page);
  // Shows page `page` (the parental PIN pages and the disc-play answers).
  int MovieShowPage(int page);
  // Sets the page state, showing the page when it changed.
  void MovieSetPageShown(int state);
  int MovieRefreshDriveList();
  // The playback mode notice for the remote-control window (vendor 1 only).
  void MovieRemoteNotice(int mode, int lParam, const char* text);
  int MovieRemoteDiscModule() const;
  std::string MovieString(const std::string& key) const;
  void MovieShowChapter(int chapter);
  int MovieChapterSkip(bool next);
  int MovieScan(bool forward);
  int MovieDigitKey(int digit);
  int MovieMenuNavigate(int code);
  int MovieShowMenu(int rootMenu);
  int MovieApplyColorProfile();
  int MovieApplyAudioProfile(IDiscRunner& dvd);
  void MovieApplyPowerScheme();
  void MovieRestorePowerScheme();
  void MovieRebuildAudioNames(IDiscRunner& dvd);
  void MovieRebuildSubtitleNames(IDiscRunner& dvd);
  void MovieSelectWideScreen(bool left);
  void MovieStepColorProfile(bool left);
  void MovieStepSpeaker(bool left);
  void MovieStepAudioProfile(bool left);
  void MovieStepChannelExpander(bool left);
  void MovieStepSubtitle(bool left);
  void MovieStepClosedCaption(bool left);
  void MovieStepLanguage(bool left);
  void MovieStepParentalLevel(bool left);
  // Reactions of the DVD event table that run as the controller.
  void MovieOnChapterChange(int chapter);
  void MovieOnRegionMismatch(int discRegionMask);
  void MovieOnParentalRequest(int level);
  void MovieOnParentalBlock();
  void MovieOnDiscClosed();
  void MovieOnAudioNotSupported();

  int m_bDiscOpen = 0;        // a disc is open on the DVD engine
  int m_bPlaybackPower = 0;   // the playback power scheme is in force

  // The Movie controller's reactions to the DVD engine's events (movie_events.cpp).
  class MovieDvdEvents final : public IDvdEventSink {
   public:
    explicit MovieDvdEvents(CUISystem& owner) : owner_(owner) {}
    void OnDomainChange(std::int32_t value) override;
    void OnTitleChange(std::int32_t value) override;
    void OnChapterStart(std::int32_t chapter) override;
    void OnAudioChange(std::int32_t count) override;
    void OnSubtitleChange(std::int32_t count) override;
    void OnAngleChange(std::int32_t count) override;
    void OnButtonChange(std::int32_t count) override;
    void OnTimeChange(const std::uint32_t*, const std::uint32_t*) override {}
    void OnValidOperationsChange(std::uint32_t prohibited) override;
    void OnInvalidRegion(std::int32_t discRegionMask) override;
    void Reserved10() override {}
    void OnParentalLevelChange(std::int32_t level) override;
    void OnParentalLevelTooLow() override;
    void OnDiscEjected() override;
    void OnDiscInserted() override {}
    void OnComplete() override;
    void OnStopped() override;
    void OnLibraryNotice() override;
    void OnRateChange(std::int32_t speed) override;

   private:
    CUISystem& owner_;
  };
  MovieDvdEvents m_movieDvdEvents{m_system};
};
