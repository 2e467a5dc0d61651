// The Movie (DVD) module's action names with their ids and handlers, and the
// small handlers: disc menus and their keys, number keys, resume and
// restart, the video desktop, placing the video, the region and parental
// answers, and the way back out of the module's pages.
#include "corebridge/core/config.h"
#include "corebridge/core/movie_config.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/movie/movie_controller.h"
#include "platform/com/hresult.h"

using plat::FAILED;
using plat::SUCCEEDED;

namespace {
constexpr int kDvd = 4;

// The handler of a settings selector's arrow.
template <void (CMovieController::*Step)(bool), bool kLeft>
constexpr ActionHandler kSelector = kToController<&CMovieController::OnMovieSelector<Step, kLeft>>;
}  // namespace

// Returns the module's action table: each row pairs an action name with its id, 12 through 99 in
// order, and a handler. Rows made with kToControllerWith name a method plus a fixed number, so
// several names can share one method: "Movie Setting" and "Movie Video Setting" both reach
// MovieOpenSettingsPage with 7.
std::span<const ActionRegistration> CMovieController::Actions() {
  // The table is a function-local static, so the span returned below stays valid after the call,
  // and the table is built only once, on the first call.
  static const ActionRegistration kActions[] = {
      {"Movie Play", 12, kToController<&CMovieController::OnMoviePlay>},
      {"Movie Pause", 13, kToController<&CMovieController::OnMoviePause>},
      {"Movie Play Pause", 14, kToController<&CMovieController::OnMoviePlayPause>},
      {"Movie Pause Play", 15, kToController<&CMovieController::OnMoviePausePlay>},
      {"Movie Stop", 16, kToController<&CMovieController::OnMovieStop>},
      {"Movie PreChapter", 17, kToController<&CMovieController::OnMoviePreChapter>},
      {"Movie NextChapter", 18, kToController<&CMovieController::OnMovieNextChapter>},
      {"Movie FastForeward", 19, kToController<&CMovieController::OnMovieFastForeward>},
      {"Movie Rewind", 20, kToController<&CMovieController::OnMovieRewind>},
      {"Movie FW_MainMenu", 21, kToController<&CMovieController::OnMovieFWMainMenu>},
      {"Movie Subtitle", 22, kToController<&CMovieController::OnMovieSubtitle>},
      {"Movie Language", 23, kToController<&CMovieController::OnMovieLanguage>},
      {"Movie Angle", 24, kToController<&CMovieController::OnMovieAngle>},
      {"Movie VideoDesktop", 25, kToController<&CMovieController::OnMovieVideoDesktop>},
      {"Movie ClosedCaption", 26, kToController<&CMovieController::OnMovieClosedCaption>},
      {"Movie Snapshot", 27, kToController<&CMovieController::OnMovieSnapshot>},
      {"Movie Resume", 28, kToController<&CMovieController::OnMovieResume>},
      {"Movie Restart", 29, kToController<&CMovieController::OnMovieRestart>},
      {"Movie RootMenu", 30, kToController<&CMovieController::OnMovieRootMenu>},
      {"Movie MainMenu", 31, kToController<&CMovieController::OnMovieMainMenu>},
      {"Movie Eject", 32, kToController<&CMovieController::OnMovieEject>},
      {"Movie Setting", 33, kToControllerWith<&CMovieController::MovieOpenSettingsPage, 7>},
      {"Movie Setting Entry", 34, kToController<&CMovieController::OnMovieSettingEntry>},
      {"Movie Setting Return", 35, kToController<&CMovieController::OnMovieSettingReturn>},
      {"Movie Video Setting", 36, kToControllerWith<&CMovieController::MovieOpenSettingsPage, 7>},
      {"Movie Audio Setting", 37, kToControllerWith<&CMovieController::MovieOpenSettingsPage, 8>},
      {"Movie Language Setting", 38, kToControllerWith<&CMovieController::MovieOpenSettingsPage, 9>},
      {"Movie ParentalControl Setting", 39, kToController<&CMovieController::OnMovieParentalControlSetting>},
      {"Movie Back", 40, kToController<&CMovieController::OnMovieBack>},
      {"Movie Apply RegionCode", 41, kToController<&CMovieController::OnMovieApplyRegionCode>},
      {"Movie GoSettingPage", 42, kToController<&CMovieController::OnMovieGoSettingPage>},
      {"Movie NotSupportDTS", 43, kToController<&CMovieController::OnMovieNotSupportDTS>},
      {"Movie MenuUp", 44, kToController<&CMovieController::OnMovieMenuUp>},
      {"Movie MenuDown", 45, kToController<&CMovieController::OnMovieMenuDown>},
      {"Movie MenuLeft", 46, kToController<&CMovieController::OnMovieMenuLeft>},
      {"Movie MenuRight", 47, kToController<&CMovieController::OnMovieMenuRight>},
      {"Movie MenuEnter", 48, kToController<&CMovieController::OnMovieMenuEnter>},
      {"Movie Key_1", 49, kToController<&CMovieController::OnMovieKey1>},
      {"Movie Key_2", 50, kToController<&CMovieController::OnMovieKey2>},
      {"Movie Key_3", 51, kToController<&CMovieController::OnMovieKey3>},
      {"Movie Key_4", 52, kToController<&CMovieController::OnMovieKey4>},
      {"Movie Key_5", 53, kToController<&CMovieController::OnMovieKey5>},
      {"Movie Key_6", 54, kToController<&CMovieController::OnMovieKey6>},
      {"Movie Key_7", 55, kToController<&CMovieController::OnMovieKey7>},
      {"Movie Key_8", 56, kToController<&CMovieController::OnMovieKey8>},
      {"Movie Key_9", 57, kToController<&CMovieController::OnMovieKey9>},
      {"Movie Key_0", 58, kToController<&CMovieController::OnMovieKey0>},
      {"Movie GoUp", 59, kToController<&CMovieController::OnMovieGoUp>},
      {"Movie SnapshotFolder Enter", 60, kToController<&CMovieController::OnMovieSnapshotFolderEnter>},
      {"Movie ScreenRatio Left", 61, kToController<&CMovieController::OnMovieScreenRatioLeft>},
      {"Movie ScreenRatio Right", 62, kToController<&CMovieController::OnMovieScreenRatioLeft>},
      {"Movie WideScreenMode Left", 63, kSelector<&CMovieController::MovieSelectWideScreen, true>},
      {"Movie WideScreenMode Right", 64, kSelector<&CMovieController::MovieSelectWideScreen, false>},
      {"Movie ColorProfile Left", 65, kSelector<&CMovieController::MovieStepColorProfile, true>},
      {"Movie ColorProfile Right", 66, kSelector<&CMovieController::MovieStepColorProfile, false>},
      {"Movie EnableDXVA Left", 67, kToController<&CMovieController::OnMovieEnableDXVALeft>},
      {"Movie EnableDXVA Right", 68, kToController<&CMovieController::OnMovieEnableDXVALeft>},
      {"Movie AudioOutput Left", 69, kSelector<&CMovieController::MovieStepSpeaker, true>},
      {"Movie AudioOutput Right", 70, kSelector<&CMovieController::MovieStepSpeaker, false>},
      {"Movie AudioProfile Left", 71, kSelector<&CMovieController::MovieStepAudioProfile, true>},
      {"Movie AudioProfile Right", 72, kSelector<&CMovieController::MovieStepAudioProfile, false>},
      {"Movie AudioChannelExpander Left", 73, kSelector<&CMovieController::MovieStepChannelExpander, true>},
      {"Movie AudioChannelExpander Right", 74, kSelector<&CMovieController::MovieStepChannelExpander, false>},
      {"Movie SelectClosedCaption Left", 75, kSelector<&CMovieController::MovieStepClosedCaption, true>},
      {"Movie SelectClosedCaption Right", 76, kSelector<&CMovieController::MovieStepClosedCaption, false>},
      {"Movie SelectSubtitle Left", 77, kSelector<&CMovieController::MovieStepSubtitle, true>},
      {"Movie SelectSubtitle Right", 78, kSelector<&CMovieController::MovieStepSubtitle, false>},
      {"Movie SelectLanguage Left", 79, kSelector<&CMovieController::MovieStepLanguage, true>},
      {"Movie SelectLanguage Right", 80, kSelector<&CMovieController::MovieStepLanguage, false>},
      {"Movie SelectPLCLevel Left", 81, kToController<&CMovieController::OnMovieSelectPLCLevelLeft>},
      {"Movie SelectPLCLevel Right", 82, kToController<&CMovieController::OnMovieSelectPLCLevelRight>},
      {"Movie ChangePINNumber Enter", 83, kToController<&CMovieController::OnMovieChangePINNumberEnter>},
      {"Movie RemovePINNumber Enter", 84, kToControllerWith<&CMovieController::MovieShowPage, 15>},
      {"Movie Allow DiscPlay", 85, kToControllerWith<&CMovieController::MovieShowPage, 13>},
      {"Movie Deny DiscPlay", 86, kToControllerWith<&CMovieController::MovieShowPage, 4>},
      {"Movie RestoreVideoSetting Enter", 87, kToController<&CMovieController::OnMovieRestoreVideoSettingEnter>},
      {"Movie RestoreAudioSetting Enter", 88, kToController<&CMovieController::OnMovieRestoreAudioSettingEnter>},
      {"Movie RestoreLanguageSetting Enter", 89, kToController<&CMovieController::OnMovieRestoreLanguageSettingEnter>},
      {"Movie RestoreDefaultsSetting Enter", 90, kToController<&CMovieController::OnMovieRestoreDefaultsSettingEnter>},
      {"Movie PassWordError OK", 91, kToController<&CMovieController::OnMoviePassWordErrorOK>},
      {"Movie RemovePIN Yes", 92, kToController<&CMovieController::OnMovieRemovePINYes>},
      {"Movie RemovePIN NO", 93, kToControllerWith<&CMovieController::MovieShowPage, 11>},
      {"Movie Resize", 94, kToController<&CMovieController::OnMovieResize>},
      {"Movie ApplyWIDEFILLSetting", 95, kToController<&CMovieController::OnMovieApplyWideFillSetting>},
      {"Movie AcceptPLCChange", 96, kToController<&CMovieController::OnMovieAcceptPLCChange>},
      {"Movie AudioOutputSelection", 97, kToController<&CMovieController::OnMovieAudioOutputSelection>},
      {"Movie VIVEXSelection", 98, kToController<&CMovieController::OnMovieVIVEXSelection>},
      {"Movie Update Audio Profiles", 99, kToController<&CMovieController::OnMovieUpdateAudioProfiles>},
  };
  // The array converts to a span over all 88 rows.
  return kActions;
}

// --- Disc menus -----------------------------------------------------------------------

int CMovieController::OnMovieFWMainMenu(std::intptr_t, std::intptr_t) {
  // Handlers return 0 when there is no config or no engine, and 1 once they have acted. A 1 does
  // not mean the engine was sent anything.
  if (!m_pConfig) return 0;
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  const CMovieConfig& movie = MovieState();
  // On a DVD the root menu (3) is asked for only when the disc reports MOVIE_CAP_MENU_DVD. Other
  // discs get DvdOp84 only with MOVIE_CAP_MENU_OTHER. Without the bit the handler still returns 1.
  if (movie.m_nDiscType == kDvd) {
    if (movie.m_dwDiscCaps & MOVIE_CAP_MENU_DVD) dvd->ShowMenu(3);
  } else if (movie.m_dwDiscCaps & MOVIE_CAP_MENU_OTHER) {
    dvd->DvdOp84();
  }
  return 1;
}

// Plays on (from the resume point) and calls the root (3) or title (2) menu
// the closed disc offered.
int CMovieController::MovieShowMenu(int rootMenu) {
  // The availability flags are not read from the open disc. MovieCloseDisc copies them from the
  // disc caps just before it clears the caps, so this works after a disc has been closed.
  if (!m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  // A reference to whichever flag belongs to the asked-for menu, so that clearing it at the end
  // spends only that menu's flag.
  int& available = rootMenu ? movie.m_bHasRootMenu : movie.m_bHasTitleMenu;
  if (!available) return 0;
  // Marks subtitle and audio as chosen before resuming. OnMoviePlay overwrites both when it starts
  // a fresh play, but not when it only unpauses.
  movie.m_nSubtitleChosen = 1;
  movie.m_nAudioChosen = 1;
  // Resuming through OnMoviePlay reopens a closed disc with its resume point (resume 1), so the
  // engine holds the disc before the menu call below.
  OnMovieResume(0, 0);
  if (auto dvd = MovieEngine()) {
    if (movie.m_nDiscType == kDvd) {
      dvd->ShowMenu(rootMenu ? 3 : 2);
    } else {
      dvd->DvdOp84();
    }
  }
  // The menu is offered once per close. MovieCloseDisc sets the flag again, and ejecting or
  // removing the disc clears it.
  available = 0;
  return 1;
}

// Argument 1 picks the root menu (engine code 3); 0 picks the title menu (code 2).
int CMovieController::OnMovieRootMenu(std::intptr_t, std::intptr_t) { return MovieShowMenu(1); }
int CMovieController::OnMovieMainMenu(std::intptr_t, std::intptr_t) { return MovieShowMenu(0); }

// Plays from the resume point (resume 1), then redraws without the flag. The result is
// OnMoviePlay's, not the redraw's.
int CMovieController::OnMovieResume(std::intptr_t, std::intptr_t b) {
  const int result = OnMoviePlay(1, b);
  MoviePageRedraw(0);
  return result;
}

// Resume 0: a closed disc is opened with a plain Open rather than from its saved state. A fresh
// play marks subtitle and audio as chosen.
int CMovieController::OnMovieRestart(std::intptr_t, std::intptr_t b) {
  const int result = OnMoviePlay(0, b);
  MoviePageRedraw(0);
  return result;
}

// Sends a navigation code, 1..5 for up, down, left, right and enter (see the callers below). The
// code goes out only when the disc reports MOVIE_CAP_MENU_NAVIGATION, but 1 is returned either
// way.
int CMovieController::MovieMenuNavigate(int code) {
  if (!m_pConfig) return 0;
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  if (MovieState().m_dwDiscCaps & MOVIE_CAP_MENU_NAVIGATION) dvd->MenuNavigate(code);
  return 1;
}

int CMovieController::OnMovieMenuUp(std::intptr_t, std::intptr_t) { return MovieMenuNavigate(1); }
int CMovieController::OnMovieMenuDown(std::intptr_t, std::intptr_t) { return MovieMenuNavigate(2); }
int CMovieController::OnMovieMenuLeft(std::intptr_t, std::intptr_t) { return MovieMenuNavigate(3); }
int CMovieController::OnMovieMenuRight(std::intptr_t, std::intptr_t) { return MovieMenuNavigate(4); }
int CMovieController::OnMovieMenuEnter(std::intptr_t, std::intptr_t) { return MovieMenuNavigate(5); }

// Number keys choose a chapter, a menu button or a title; video CDs of the
// first kind have no number entry.
int CMovieController::MovieDigitKey(int digit) {
  // Digits reach the engine only for disc types 2, 3 and 4. Type 1 and an empty drive (0) get only
  // the redraw.
  if (!m_pConfig) return 0;
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  const int type = MovieState().m_nDiscType;
  if (type == 2 || type == 3 || type == kDvd) dvd->EnterDigit(digit);
  MoviePageRedraw(0);
  return 1;
}

// Each key passes its own digit, and Key_0 passes 0, so MovieDigitKey sees 0..9.
int CMovieController::OnMovieKey1(std::intptr_t, std::intptr_t) { return MovieDigitKey(1); }
int CMovieController::OnMovieKey2(std::intptr_t, std::intptr_t) { return MovieDigitKey(2); }
int CMovieController::OnMovieKey3(std::intptr_t, std::intptr_t) { return MovieDigitKey(3); }
int CMovieController::OnMovieKey4(std::intptr_t, std::intptr_t) { return MovieDigitKey(4); }
int CMovieController::OnMovieKey5(std::intptr_t, std::intptr_t) { return MovieDigitKey(5); }
int CMovieController::OnMovieKey6(std::intptr_t, std::intptr_t) { return MovieDigitKey(6); }
int CMovieController::OnMovieKey7(std::intptr_t, std::intptr_t) { return MovieDigitKey(7); }
int CMovieController::OnMovieKey8(std::intptr_t, std::intptr_t) { return MovieDigitKey(8); }
int CMovieController::OnMovieKey9(std::intptr_t, std::intptr_t) { return MovieDigitKey(9); }
int CMovieController::OnMovieKey0(std::intptr_t, std::intptr_t) { return MovieDigitKey(0); }

// Only redraws the page; no engine or state change is made.
int CMovieController::OnMovieGoUp(std::intptr_t, std::intptr_t) {
  MoviePageRedraw(0);
  return 1;
}

int CMovieController::OnMovieSnapshotFolderEnter(std::intptr_t, std::intptr_t) {
  MoviePageRedraw(0);
  return 1;
}

// --- Video desktop and placement ---------------------------------------------------------

int CMovieController::OnMovieVideoDesktop(std::intptr_t, std::intptr_t) {
  // Toggles on m_bVideoDesktopOn. Switching on minimises the frame, stores the result of
  // DesktopGetState in m_bDesktopSaved, shows the desktop in the colour that call filled in, and
  // puts the engine full screen. Switching off restores both.
  if (!m_pConfig) return 0;
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  CMovieConfig& movie = MovieState();
  if (movie.m_bVideoDesktopOn) {
    // The frame window is passed when a UI callback exists, and null otherwise.
    m_pDesktop->DesktopRestore(m_pUICallback ? m_pUICallback->GetFrameWnd() : nullptr);
    dvd->RestoreWindow();
    movie.m_bVideoDesktopOn = 0;
  } else {
    if (m_pUICallback) m_pUICallback->MinimizeFrame();
    plat::COLORREF colour = 0;
    movie.m_bDesktopSaved = m_pDesktop->DesktopGetState(colour);
    m_pDesktop->DesktopShow(colour);
    dvd->SetFullScreen();
    movie.m_bVideoDesktopOn = 1;
  }
  // With no disc or a stopped disc the video is hidden in both directions of the toggle, so no
  // picture stays on the desktop.
  if (movie.m_nPlayState == MOVIE_NO_DISC || movie.m_nPlayState == MOVIE_STOPPED) dvd->ShowVideo(plat::FALSE);
  return MoviePageRedraw(0);
}

// Places the picture only while the engine holds a disc and the page state is 3, the state
// OnMoviePlay sets before opening a disc. Otherwise the handler only redraws.
int CMovieController::OnMovieResize(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  CMovieConfig& movie = MovieState();
  int engineState = 0;
  dvd->GetPlayState(&engineState);
  if (engineState != kDiscUnbound && engineState != kDiscClosed && movie.m_nMoviePageState == 3) {
    plat::HWND owner = nullptr;
    plat::RECT rect{};
    // A failed window query returns 0 and skips the redraw below.
    if (!m_pMoviePage || !m_pMoviePage->GetVideoWindow(&owner, &rect)) return 0;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // A zero width or height, as from a collapsed window, leaves the engine's last placement in
    // force.
    if (width != 0 && height != 0) {
      dvd->UpdateVideoPosition(rect.left, rect.top, width, height, 1.0f);
      // Placing the picture in the page while the video desktop is on would leave both active, so
      // the toggle switches the desktop off.
      if (movie.m_bVideoDesktopOn) OnMovieVideoDesktop(0, 0);
    }
    if (m_pUICallback) m_pUICallback->NotifyCaptionBar(1);
  }
  // Flag 1 is used here, as in the other handlers that change the video.
  MoviePageRedraw(1);
  return 1;
}

// The page sends its frame's maximised flag after every resize while the
// wide-screen mode is WIDEFILL: the open disc's picture is stretched over
// the whole window only while the window is maximised.
int CMovieController::OnMovieApplyWideFillSetting(std::intptr_t maximized, std::intptr_t) {
  if (!m_pConfig) return 0;
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  int engineState = 0;
  dvd->GetPlayState(&engineState);
  // Mode 3 is WIDEFILL, as the comment above implies. With no disc or another mode, the call is
  // still reported handled (1) and nothing changes.
  if (engineState == kDiscUnbound || engineState == kDiscClosed || m_pConfig->m_nWideScreenMode != 3) return 1;
  // Any nonzero value counts as maximised. For example, 0 gives FALSE and leaves the normal
  // picture rectangle.
  dvd->SetVideoRect(maximized ? plat::TRUE : plat::FALSE);
  return 1;
}

// --- Region and parental answers -------------------------------------------------------------

int CMovieController::OnMovieApplyRegionCode(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  CMovieConfig& movie = MovieState();
  // The playback page is shown before the answer is tried. A refusal then moves on to page 4
  // below.
  movie.m_nMoviePageState = 3;
  MoviePageShow();
  const int region = movie.m_nDiscRegion;
  bool applied = false;
  // Only regions 1..8 make a record. Any other stored value leaves applied false, so the disc is
  // closed.
  if (region >= 1 && region <= 8) {
    // The second byte has every bit set except the region's own bit. Region 2: 1 << 1 = 0x02, and
    // 0x02 ^ 0xFF = 0xFD. Region 8: 0x80 ^ 0xFF = 0x7F.
    const std::uint8_t record[2] = {static_cast<std::uint8_t>(region),
                                    static_cast<std::uint8_t>((1u << (region - 1)) ^ 0xFF)};
    // The drive keeps the new region; a drive that refuses it (no change
    // left) does not play the disc.
    auto queries = MovieEngineQueries();
    // The && chain sets the drive region only after the engine has accepted the record. A missing
    // queries interface counts as a refusal.
    applied = SUCCEEDED(dvd->SetRegionCode(record)) && queries &&
              SUCCEEDED(queries->SetDriveRegion(movie.m_strDriveRoot.c_str(), region));
  }
  if (!applied) {
    // Closes without saving a resume point, then returns to the drive list page (4) and refreshes
    // it, as OnMovieGoSettingPage does.
    MovieCloseDisc(0);
    movie.m_nMoviePageState = 4;
    MoviePageShow();
    MovieRefreshDriveList();
  } else {
    // Playback starts directly on the engine rather than through OnMoviePlay, so the state is set
    // to MOVIE_PLAYING here and the playback bar is notified.
    dvd->Play();
    MovieApplyVideoSettings();
    dvd->ShowVideo(plat::TRUE);
    movie.m_nPlayState = MOVIE_PLAYING;
    if (m_pUICallback) m_pUICallback->NotifyPlaybackBar(1);
  }
  MoviePageRedraw(0);
  return 1;
}

int CMovieController::OnMovieAcceptPLCChange(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  // Accepts the level change the engine raised and shows the video again. The result is that of
  // the redraw.
  dvd->AcceptParentalLevelChange(0xFF01);
  dvd->ShowVideo(plat::TRUE);
  return MoviePageRedraw(1);
}

int CMovieController::OnMovieNotSupportDTS(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  // Acts only while page state 5 is shown. In any other state the answer is reported handled and
  // nothing changes.
  if (movie.m_nMoviePageState != 5) return 1;
  movie.m_nMoviePageState = 3;
  MoviePageShow();
  // Returns to the playback page (3) and resumes play from the resume point before showing the
  // video.
  OnMoviePlay(1, 0);
  if (auto dvd = MovieEngine()) dvd->ShowVideo(plat::TRUE);
  return 1;
}

// --- Leaving pages ----------------------------------------------------------------------------

int CMovieController::OnMovieBack(std::intptr_t, std::intptr_t) {
  // From the playback page (3) the way out depends on the vendor id. Ids 1 and 2 stop the disc,
  // which also lands on page 4. Ids 0 and 3 go home. Other ids do nothing.
  RunStep("OnMovieBack");
  if (!m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  const int page = movie.m_nMoviePageState;
  if (page == 3) {
    switch (m_system.VendorId()) {
      case 1:
      case 2: OnMovieStop(0, 0); break;
      case 0:
      case 3: m_system.OnHome(0, 0); break;
      default: break;
    }
  } else if ((page >= 6 && page <= 9) || page == 11) {
    movie.m_nMoviePageState = 4;
    MoviePageShow();
    MovieRefreshDriveList();
  } else {
    m_system.OnHome(0, 0);
  }
  return 1;
}

int CMovieController::OnMovieGoSettingPage(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  // Any open disc is closed without saving its resume point before the drive list page (4) is
  // shown.
  if (movie.m_nPlayState != MOVIE_NO_DISC) MovieCloseDisc(0);
  movie.m_nMoviePageState = 4;
  MoviePageShow();
  MovieRefreshDriveList();
  return 1;
}
