// The Movie controller: entering and leaving the Movie module, opening and
// closing a disc on the DVD engine (with its resume point) in the drive the
// system core finds, and the transport: play, pause, stop, chapters and fast
// scan.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "corebridge/core/config.h"
#include "corebridge/core/movie_config.h"
#include "corebridge/core/music_config.h"
#include "corebridge/core/registry_key.h"
#include "corebridge/modules/movie/movie_controller.h"
#include "platform/registry/registry.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/core/wait_pumping.h"
#include "platform/com/hresult.h"
#include "platform/sys/drive_table.h"
#include "platform/sys/event.h"
#include "platform/sys/system_events.h"
#include "platform/win/message.h"

using plat::FAILED;
using plat::HRESULT;
using plat::SUCCEEDED;

namespace {

// Registry key under HKEY_CURRENT_USER. MovieCloseDisc creates one subkey per disc id beneath it
// when it saves a resume point, and HasDvdResumeState only tests whether that subkey exists.
constexpr const char* kResumeStateKey = "Software\\Kestrovia\\Marivel\\MyMovie\\ResumeState";
// The speed value that GetPlaySpeed reports for normal play. MovieScan compares against it to tell
// MOVIE_PLAYING from MOVIE_SCANNING.
constexpr int kNormalSpeed = 10000;
// Forward steps rise and then end at normal speed. The first press gives index 0 (15000); the
// seventh reaches index 6 (10000), which MovieScan plays as normal play.
constexpr int kForwardSpeeds[] = {15000, 20000, 40000, 80000, 160000, 320000, 10000};
// The first rewind press sends Rewind(10000). The last entry, 0, makes MovieScan call Play instead
// of Rewind.
constexpr int kRewindSpeeds[] = {10000, 15000, 20000, 40000, 80000, 160000, 320000, 0};
// Index of each table's last entry, 6 for forward and 7 for rewind; MovieScan starts a table again
// after it.
constexpr int kForwardLast = static_cast<int>(std::size(kForwardSpeeds)) - 1;
constexpr int kRewindLast = static_cast<int>(std::size(kRewindSpeeds)) - 1;

// Remote-control modes and modules of the playback notices.
constexpr int kModePlayEntry = 0;
constexpr int kModePlay = 1;
constexpr int kModePause = 2;
constexpr int kModeStop = 3;
constexpr int kModeFastForward = 4;
constexpr int kModeRewind = 5;
constexpr int kModePrevious = 6;
constexpr int kModeNext = 7;
// Module value for the entry and stop notices. The play, pause, chapter and scan notices pass
// MovieRemoteDiscModule() instead.
constexpr int kModuleMovie = 6;

// Disc type of a drive's media kind: video CD kinds give 1..3, DVD kinds 4.
int DiscTypeOfKind(int kind) {
  // Media kind 1 (an audio CD, which MovieOnDeviceChange hands to the Music module) and any
  // unknown kind give disc type 0, meaning there is nothing to play.
  switch (kind) {
    case 2:
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    case 6:
    case 7: return 4;
    default: return 0;
  }
}

// The id becomes lowercase hex without leading zeros. For example, id 6699 (0x1a2b) gives the key
// path followed by "\1a2b". Sixteen hex digits at most fit the 32-byte buffer.
std::string ResumeSubKey(std::uint64_t id) {
  char name[32];
  std::snprintf(name, sizeof name, "%" PRIx64, id);
  return std::string(kResumeStateKey) + "\\" + name;
}

}  // namespace

// --- Helpers -------------------------------------------------------------------

CMovieConfig& CMovieController::MovieState() const { return *m_pConfig->m_pMovie; }

// The engine is looked up again on every call. A null result means there is no engine, and every
// caller checks for it.
plat::ComPtr<IDiscRunner> CMovieController::MovieEngine() const { return CoreService<IDiscRunner>(); }

// The query interface stays empty when there is no engine or the engine does not provide it.
// Callers treat an empty result as a failure.
plat::ComPtr<IDiscRunnerQueries> CMovieController::MovieEngineQueries() const {
  plat::ComPtr<IDiscRunnerQueries> queries;
  if (auto dvd = MovieEngine()) {
    dvd->QueryInterface(IID_IDiscRunnerQueries, reinterpret_cast<void**>(queries.ReleaseAndGetAddressOf()));
  }
  return queries;
}

// Each page wrapper returns 0 when no page is attached, and otherwise returns the page's own
// result.
int CMovieController::MoviePageRedraw(int flag) { return m_pMoviePage ? m_pMoviePage->OnRedraw(flag) : 0; }
int CMovieController::MoviePageShow() { return m_pMoviePage ? m_pMoviePage->ShowPage() : 0; }
int CMovieController::MovieRefreshDriveList() { return m_pMoviePage ? m_pMoviePage->RefreshDriveList() : 0; }

// Shows the page only on a real change, so repeated calls with the same state do not call ShowPage
// again.
void CMovieController::MovieSetPageShown(int state) {
  CMovieConfig& movie = MovieState();
  if (movie.m_nMoviePageState == state) return;
  movie.m_nMoviePageState = state;
  MoviePageShow();
}

// Only vendor id 1 receives remote-control notices; for other vendors the call does nothing.
void CMovieController::MovieRemoteNotice(int mode, int lParam, const char* text) {
  if (m_system.VendorId() == 1) m_system.PostHotkeyControllerMode(mode, lParam, text);
}

// Video CDs (disc types 1..3) are module 2 for the remote, everything else 1.
int CMovieController::MovieRemoteDiscModule() const {
  // Disc types 1..3 give 2, and types 0 and 4 give 1.
  const int type = MovieState().m_nDiscType;
  return type >= 1 && type <= 3 ? 2 : 1;
}

// Falls back to the key itself, so "CHAPTER" is shown as it stands when there is no callback or no
// entry.
std::string CMovieController::MovieString(const std::string& key) const {
  std::string text;
  if (!m_pUICallback || !m_pUICallback->LookupString(key, text)) return key;
  return text;
}

void CMovieController::MovieApplyPowerScheme() {
  // m_bPlaybackPower records that the open disc changed the display setting, so the restore below
  // undoes it once and only after an open.
  m_bPlaybackPower = 1;
  if (m_pUICallback) m_pUICallback->KeepDisplayOn(0);
}

void CMovieController::MovieRestorePowerScheme() {
  if (!m_bPlaybackPower) return;
  m_bPlaybackPower = 0;
  if (m_pUICallback) m_pUICallback->KeepDisplayOn(1);
}

int CMovieController::MoviePageRefresh() {
  RunStep("MoviePageRefresh");
  return MoviePageRedraw(0);
}

// Media kind of the selected drive (0 when the list does not hold it).
static int SelectedDriveKind(const CMovieConfig& movie) {
  // A negative position, or one past the end of the list, gives kind 0 and therefore disc type 0.
  const int pos = movie.m_nDriveListPos;
  if (pos < 0 || pos >= static_cast<int>(movie.m_arrDrives.size())) return 0;
  return movie.m_arrDrives[static_cast<std::size_t>(pos)].nMediaKind;
}

// Returns 0 when the enumerator is missing or has no disc id. Otherwise it returns 1 exactly when
// the disc's subkey exists.
int CMovieController::HasDvdResumeState(int drive) {
  auto drives = CoreService<IDriveEnumerator>();
  if (!drives) return 0;
  std::uint64_t id = 0;
  if (FAILED(drives->GetDiscId(drive, &id))) return 0;
  CRegistryKey key(plat::HKEY_CURRENT_USER);
  // Creates the parent key when it does not exist yet, before the disc's subkey is tested.
  if (!key.Open(plat::HKEY_CURRENT_USER, kResumeStateKey, true)) key.Create(plat::HKEY_CURRENT_USER, kResumeStateKey);
  key.Close();
  CRegistryKey disc(plat::HKEY_CURRENT_USER);
  return disc.Open(plat::HKEY_CURRENT_USER, ResumeSubKey(id), true) ? 1 : 0;
}

// --- Entering and leaving ----------------------------------------------------------

int CMovieController::OnMovieEntry(std::intptr_t drive, std::intptr_t forced) {
  RunStep("OnMovieEntry");
  if (!m_pConfig) return 0;
  m_system.EnsureDvdAudioOutputCaps();
  CMovieConfig& movie = MovieState();
  // Entering the module again while it is active does nothing and reports success.
  if (m_pConfig->m_nActiveModule == MODULE_MOVIE) return 1;
  // Another active module is left through home first.
  if (m_pConfig->m_nActiveModule != MODULE_NONE) m_system.OnHome(0, 0);
  // A second entry while a disc is opening is refused.
  if (movie.m_nPlayState == MOVIE_OPENING) return 0;
  // The play state stays MOVIE_OPENING until one of the paths below replaces it.
  movie.m_nPlayState = MOVIE_OPENING;
  if (m_pMoviePage) m_pMoviePage->EnterModule();
  m_pConfig->m_nActiveModule = MODULE_MOVIE;
  m_system.FindDiscDrive(static_cast<int>(drive), 1);
  movie.m_nDiscType = DiscTypeOfKind(SelectedDriveKind(movie));
  EnumDvdLocales();
  m_coreAudioSink.OnMixerChange();
  // With fewer than two drives, or when forced, the disc is opened at once. With several drives
  // the drive choice page (0) is shown instead.
  if (movie.m_arrDrives.size() < 2 || forced) {
    if (movie.m_nDiscType == 0) {
      // No playable disc shows page 2 and reports the page's result.
      movie.m_nMoviePageState = 2;
      movie.m_nPlayState = MOVIE_NO_DISC;
      return MoviePageShow();
    }
    MovieRemoteNotice(kModePlayEntry, kModuleMovie, "CINEMA MODE");
    // A failed open closes without saving, resets the state and returns 0 without showing a page.
    if (!MovieOpenDisc(1)) {
      MovieCloseDisc(0);
      movie.m_nPlayState = MOVIE_NO_DISC;
      return 0;
    }
    // After a successful open the state is MOVIE_STOPPED, so OnMoviePlay does not open the disc a
    // second time.
    OnMoviePlay(1, forced);
    return m_pUICallback ? m_pUICallback->NotifyCaptionBar(1) : 1;
  }
  movie.m_nMoviePageState = 0;
  movie.m_nPlayState = MOVIE_NO_DISC;
  MoviePageShow();
  MovieRefreshDriveList();
  return m_pUICallback ? m_pUICallback->NotifyCaptionBar(1) : 1;
}

int CMovieController::MovieStopModule(std::intptr_t reshow, std::intptr_t) {
  // Returns 1 even with no config. Leaving the module turns the video desktop off and closes the
  // disc with its resume point saved.
  RunStep(reshow ? "MovieStopModule(1)" : "MovieStopModule(0)");
  if (!m_pConfig) return 1;
  CMovieConfig& movie = MovieState();
  if (movie.m_bVideoDesktopOn) OnMovieVideoDesktop(0, 0);
  if (movie.m_nPlayState != MOVIE_NO_DISC) MovieCloseDisc(1);
  const int previous = movie.m_nMoviePageState;
  // The next entry starts from the playback page state. The page is shown again only when it was
  // on page 10 or 12 and reshow is nonzero.
  movie.m_nMoviePageState = 3;
  if ((previous == 10 || previous == 12) && reshow) MoviePageShow();
  if (m_pUICallback) m_pUICallback->SetCaptionBarVisible(0, 0);
  m_pConfig->m_nActiveModule = MODULE_NONE;
  return 1;
}

// --- Opening and closing ---------------------------------------------------------------

int CMovieController::MovieSetDxva(int on) {
  // Returns 1 only when the query interface exists and the setting succeeded.
  auto queries = MovieEngineQueries();
  return queries && SUCCEEDED(queries->SetHardwareDecoding(on)) ? 1 : 0;
}

int CMovieController::MoviePrepareDisc(int resume) {
  CMovieConfig& movie = MovieState();
  // Refused (0) while a disc is already opening. OnMoviePlay then clears the menu flags.
  if (movie.m_nPlayState == MOVIE_OPENING) return 0;
  movie.m_nPlayState = MOVIE_OPENING;
  // The pending drive index is used once and reset to 0. A value of 0 or below passes 0 to
  // FindDiscDrive.
  const int pending = movie.m_nPendingDriveIndex;
  movie.m_nPendingDriveIndex = 0;
  m_system.FindDiscDrive(pending > 0 ? pending : 0, 1);
  movie.m_nDiscType = DiscTypeOfKind(SelectedDriveKind(movie));
  // Both an empty drive and a failed open return 1, with the state set to MOVIE_NO_DISC.
  if (movie.m_nDiscType == 0) {
    movie.m_nPlayState = MOVIE_NO_DISC;
    return 1;
  }
  if (!MovieOpenDisc(resume)) {
    MovieCloseDisc(0);
    movie.m_nPlayState = MOVIE_NO_DISC;
    MoviePageShow();
  }
  return 1;
}

int CMovieController::MovieOpenDisc(int resume) {
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  CMovieConfig& movie = MovieState();
  // A disc already open is closed first, without saving its resume point.
  if (m_bDiscOpen) MovieCloseDisc(0);
  const char* root = movie.m_strDriveRoot.c_str();
  HRESULT hr = plat::E_FAIL;
  if (movie.m_nDiscType == 4) {
    // On a DVD, hardware decoding is turned off before opening when the colour profile is 1 or the
    // wide-screen mode is 3 (WIDEFILL). For other discs it is always turned off.
    if (movie.m_nColorProfile == 1 || m_pConfig->m_nWideScreenMode == 3) MovieSetDxva(0);
    // DvdOp51 is used only when resume is asked for and the disc has a saved resume subkey;
    // otherwise the disc is opened with Open.
    hr = resume && HasDvdResumeState(movie.m_nDriveLetterIndex) ? dvd->DvdOp51(root) : dvd->Open(root);
  } else {
    MovieSetDxva(0);
    hr = dvd->Open(root);
  }
  // The stored setting is applied again whether or not the open succeeded.
  if (movie.m_bUseDxva) MovieSetDxva(1);
  // On failure the play state is left as it was, and the callers reset it.
  if (FAILED(hr)) return 0;

  dvd->SetNotifyTarget(&m_dvdSink);
  int osdValue = 0;
  // The engine's OSD value is passed on to the UI.
  dvd->DvdOp88(&osdValue);
  if (m_pUICallback) m_pUICallback->SetOsdOption(osdValue);
  plat::HWND owner = nullptr;
  plat::RECT rect{};
  // Without a page, the owner window stays null and the rectangle stays all zero.
  if (m_pMoviePage) m_pMoviePage->GetVideoWindow(&owner, &rect);
  dvd->SetOwnerWindow(owner);
  // The picture's window joins the page on top of its siblings; the caption
  // and playback bars go back above it, or it would take their clicks.
  if (m_pUICallback) m_pUICallback->SetBarsTopmost(1);
  const HRESULT placed =
      dvd->UpdateVideoPosition(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 1.0f);
  if (m_pUICallback) m_pUICallback->SetDisplayRect(rect);
  if (FAILED(placed)) {
    // Nothing stays open on the engine while the play state says nothing is.
    dvd->Close();
    return 0;
  }
  // The state becomes MOVIE_STOPPED only after both the open and the placement have succeeded, and
  // m_bDiscOpen then makes the next open close this disc first.
  movie.m_bLevelRequestPending = 0;
  movie.m_nPlayState = MOVIE_STOPPED;
  m_bDiscOpen = 1;
  MovieApplyPowerScheme();
  return 1;
}

int CMovieController::MovieCloseDisc(int saveResume) {
  // Cleared before the engine check, so the flag is down even when the engine holds nothing.
  m_bDiscOpen = 0;
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  int engineState = 0;
  dvd->GetPlayState(&engineState);
  // With no disc bound or open on the engine, nothing else changes, including the power setting
  // and the menu flags.
  if (engineState == kDiscUnbound || engineState == kDiscClosed) return 0;
  dvd->ShowVideo(plat::FALSE);
  MovieRestorePowerScheme();
  CMovieConfig& movie = MovieState();
  HRESULT hr = plat::E_FAIL;
  std::uint64_t id = 0;
  auto drives = CoreService<IDriveEnumerator>();
  // Saving creates the disc's subkey before CloseWithRecord. That subkey is what HasDvdResumeState
  // later finds. Without a disc id the disc is closed plainly.
  if (saveResume && drives && SUCCEEDED(drives->GetDiscId(movie.m_nDriveLetterIndex, &id))) {
    CRegistryKey key(plat::HKEY_CURRENT_USER);
    key.Create(plat::HKEY_CURRENT_USER, ResumeSubKey(id));
    hr = dvd->CloseWithRecord();
  } else {
    hr = dvd->Close();
  }
  if (SUCCEEDED(hr)) {
    // The menu flags are copied from the caps before the caps are cleared, for MovieShowMenu to
    // read after the close.
    movie.m_bHasRootMenu = (movie.m_dwDiscCaps & MOVIE_CAP_MENU_DVD) ? 1 : 0;
    movie.m_bHasTitleMenu = (movie.m_dwDiscCaps & 0x800) ? 1 : 0;
    movie.m_dwDiscCaps = 0;
    movie.m_nPlayState = MOVIE_NO_DISC;
    movie.m_nSubtitleChosen = 0;
    movie.m_nAudioChosen = 0;
    movie.m_bSubtitleDefaultPicked = 0;
    movie.m_bAudioDefaultPicked = 0;
    movie.m_nChapterNumber = 0;
  }
  return 0;
}

// --- Transport ----------------------------------------------------------------------------

int CMovieController::OnMoviePlay(std::intptr_t resume, std::intptr_t) {
  RunStep("OnMoviePlay");
  if (!m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  // With no disc open, the playback page (3) is shown and the disc is prepared, with resume passed
  // on.
  if (movie.m_nPlayState == MOVIE_NO_DISC) {
    MovieSetPageShown(3);
    if (!MoviePrepareDisc(static_cast<int>(resume))) {
      movie.m_bHasRootMenu = 0;
      movie.m_bHasTitleMenu = 0;
      return 0;
    }
  }
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  const int before = movie.m_nPlayState;
  bool shown = true;
  HRESULT hr = plat::E_FAIL;
  // Paused or scanning only restarts play. Anything else is a fresh start, which runs the region
  // check and the subtitle and audio choice below.
  if (before == MOVIE_PAUSED || before == MOVIE_SCANNING) {
    hr = dvd->Play();
  } else {
    hr = dvd->Play();
    // The flag is cleared before the pump, so only an event that arrives during it counts.
    movie.m_bRegionEventSeen = 0;
    // One message, as the engine's first events arrive.
    PumpOneMessage(100);
    // A region event during the pump leaves the play state unchanged. OnMovieApplyRegionCode
    // starts play once the region is answered.
    if (movie.m_bRegionEventSeen) return MoviePageRedraw(1);
    // Without resume, or on a disc that is not a DVD, subtitle and audio count as chosen.
    if (!resume || movie.m_nDiscType != 4) {
      movie.m_nSubtitleChosen = 1;
      movie.m_nAudioChosen = 1;
    } else if (auto queries = MovieEngineQueries(); queries && HasDvdResumeState(movie.m_nDriveLetterIndex)) {
      // When the engine applied the resume, a track that was picked by default is marked as not
      // chosen. When it did not, both flags keep their old values.
      if (queries->GetResumeApplied() == plat::S_OK) {
        movie.m_nSubtitleChosen = movie.m_bSubtitleDefaultPicked ? 0 : 1;
        movie.m_nAudioChosen = movie.m_bAudioDefaultPicked ? 0 : 1;
      }
    } else {
      movie.m_nSubtitleChosen = 1;
      movie.m_nAudioChosen = 1;
    }
    MovieApplyVideoSettings();
    // A failed ShowVideo keeps the state from becoming MOVIE_PLAYING, but the redraw and the
    // notice still go out.
    if (FAILED(dvd->ShowVideo(plat::TRUE))) {
      shown = false;
    } else if (m_pUICallback) {
      m_pUICallback->HideCursor();
    }
  }
  if (shown && SUCCEEDED(hr)) {
    // Both scan steps are reset, so the next fast forward or rewind starts at the first entry of
    // its table.
    movie.m_nFastForwardStep = -1;
    movie.m_nRewindStep = -1;
    if (before == MOVIE_SCANNING) {
      m_system.ShowStatusText(kNormalSpeed);
    } else {
      m_system.SetNamedItemState("PLAY", 1);
    }
    movie.m_nPlayState = MOVIE_PLAYING;
    if (m_pUICallback) m_pUICallback->SuspendPowerSaving();
  }
  MoviePageRedraw(1);
  MovieRemoteNotice(kModePlay, MovieRemoteDiscModule(), "PLAY MODE");
  return 1;
}

int CMovieController::OnMoviePause(std::intptr_t, std::intptr_t) {
  RunStep("OnMoviePause");
  if (!m_pConfig) return 0;
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  CMovieConfig& movie = MovieState();
  // Scanning is returned to normal speed first, so the pause applies to normal play.
  if (movie.m_nPlayState == MOVIE_SCANNING) dvd->Play();
  if (SUCCEEDED(dvd->Pause())) {
    // A successful Pause toggles between paused and playing. Other states, such as stopped, keep
    // their value.
    if (movie.m_nPlayState == MOVIE_PAUSED) {
      movie.m_nPlayState = MOVIE_PLAYING;
      m_system.SetNamedItemState("PLAY", 1);
    } else if (movie.m_nPlayState == MOVIE_PLAYING || movie.m_nPlayState == MOVIE_SCANNING) {
      movie.m_nPlayState = MOVIE_PAUSED;
      if (m_pConfig->m_bPauseNoticeText) {
        m_system.ShowNamedItem("PAUSE");
      } else {
        m_system.SetNamedItemState("PAUSE", 1);
      }
    }
  }
  MoviePageRedraw(1);
  MovieRemoteNotice(kModePause, MovieRemoteDiscModule(), "PAUSE MODE");
  return 1;
}

int CMovieController::OnMoviePlayPause(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  const int state = MovieState().m_nPlayState;
  // Paused or scanning goes to play, playing goes to pause, and any other state returns 0.
  if (state == MOVIE_PAUSED || state == MOVIE_SCANNING) return OnMoviePlay(0, 0);
  if (state == MOVIE_PLAYING) return OnMoviePause(0, 0);
  return 0;
}

int CMovieController::OnMoviePausePlay(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  const int state = MovieState().m_nPlayState;
  if (state == MOVIE_PAUSED) return OnMoviePlay(0, 0);
  // Differs from OnMoviePlayPause only for scanning, which pauses here.
  if (state == MOVIE_PLAYING || state == MOVIE_SCANNING) return OnMoviePause(0, 0);
  return 0;
}

int CMovieController::OnMovieStop(std::intptr_t, std::intptr_t) {
  RunStep("OnMovieStop");
  if (!m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  // Closes with the resume point saved and moves to the drive list page (4). The drive is then
  // looked up again by its current index.
  MovieCloseDisc(1);
  movie.m_nMoviePageState = 4;
  if (m_pUICallback) {
    m_pUICallback->HideOsd();
    m_pUICallback->SetPlaybackBarVisible(0, 0);
    m_pUICallback->RestorePowerSaving();
  }
  MoviePageShow();
  m_system.FindDiscDrive(movie.m_nDriveLetterIndex, 1);
  MovieRefreshDriveList();
  MoviePageRedraw(1);
  MovieRemoteNotice(kModeStop, kModuleMovie, "STOP");
  return 1;
}

void CMovieController::MovieShowChapter(int chapter) {
  CMovieConfig& movie = MovieState();
  movie.m_nChapterNumber = chapter;
  char text[300];
  // With no string entry the text reads, for example, "CHAPTER 5". Longer text is cut to fit the
  // 300-byte buffer.
  std::snprintf(text, sizeof text, "%s %d", MovieString("CHAPTER").c_str(), chapter);
  m_system.SetNamedItemState(text, 0);
}

int CMovieController::MovieChapterSkip(bool next) {
  if (!m_pConfig) return 0;
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  CMovieConfig& movie = MovieState();
  // A paused disc is played first so that the skip goes through.
  if (movie.m_nPlayState == MOVIE_PAUSED) dvd->Play();
  const HRESULT hr = next ? dvd->NextChapter() : dvd->PrevChapter();
  // Only S_OK moves to playing and shows the chapter. Any other failure changes no state but still
  // redraws and sends the notice.
  if (hr == plat::S_OK) {
    movie.m_nFastForwardStep = -1;
    movie.m_nRewindStep = -1;
    movie.m_nPlayState = MOVIE_PLAYING;
    int chapter = 0;
    if (auto queries = MovieEngineQueries(); queries && SUCCEEDED(queries->GetChapter(&chapter))) {
      MovieShowChapter(chapter);
    }
  } else if (hr == plat::S_FALSE) {
    // No further chapter: a DVD stops, other discs go on playing.
    if (movie.m_nDiscType == 4) {
      OnMovieStop(0, 0);
    } else {
      movie.m_nPlayState = MOVIE_PLAYING;
      movie.m_nFastForwardStep = -1;
      movie.m_nRewindStep = -1;
      if (m_pUICallback) m_pUICallback->HideOsd();
    }
  }
  MoviePageRedraw(0);
  MovieRemoteNotice(next ? kModeNext : kModePrevious, MovieRemoteDiscModule(),
                    next ? "NEXTCHAPTER MODE" : "PRECHAPTER MODE");
  return 1;
}

int CMovieController::OnMoviePreChapter(std::intptr_t, std::intptr_t) {
  RunStep("OnMoviePreChapter");
  return MovieChapterSkip(false);
}

int CMovieController::OnMovieNextChapter(std::intptr_t, std::intptr_t) {
  RunStep("OnMovieNextChapter");
  return MovieChapterSkip(true);
}

int CMovieController::MovieScan(bool forward) {
  if (!m_pConfig) return 0;
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  CMovieConfig& movie = MovieState();
  // step is the pressed direction's index into its table, and other is the opposite direction's
  // index. Both are -1 while not scanning.
  int& step = forward ? movie.m_nFastForwardStep : movie.m_nRewindStep;
  int& other = forward ? movie.m_nRewindStep : movie.m_nFastForwardStep;
  // Pressing scan while paused resumes play and starts the table from its first entry.
  if (movie.m_nPlayState == MOVIE_PAUSED) {
    dvd->Play();
    step = -1;
  }
  const int last = forward ? kForwardLast : kRewindLast;
  if (step < -1 || step >= last) step = -1;  // after the last entry (or from a stray value) the table starts again
  // Resetting the other direction makes a change of direction start that direction's table at its
  // first entry.
  other = -1;
  ++step;
  // Forward from -1: the first press is index 0 (15000). After index 5 (320000) comes index 6
  // (10000), which plays normally. The next press goes past the last entry and starts over at
  // 15000.
  const int speed = forward ? kForwardSpeeds[step] : kRewindSpeeds[step];
  HRESULT hr = plat::E_FAIL;
  if (forward) {
    hr = speed == kNormalSpeed ? dvd->Play() : dvd->FastForward(speed);
  } else {
    hr = speed == 0 ? dvd->Play() : dvd->Rewind(speed);
  }
  if (SUCCEEDED(hr)) {
    int actual = kNormalSpeed;
    dvd->GetPlaySpeed(&actual);
    // The state comes from the speed the engine reports, which stays at normal speed if the engine
    // does not fill it in.
    movie.m_nPlayState = actual == kNormalSpeed ? MOVIE_PLAYING : MOVIE_SCANNING;
    m_system.ShowStatusText(actual);
  }
  MoviePageRedraw(0);
  const int state = movie.m_nPlayState;
  // Normal play reports play, and rewind scanning reports rewind. Every other case, forward
  // scanning included, reports fast forward.
  int mode = kModeFastForward;
  if (state == MOVIE_PLAYING) mode = kModePlay;
  else if (!forward && state == MOVIE_SCANNING) mode = kModeRewind;
  MovieRemoteNotice(mode, MovieRemoteDiscModule(), forward ? "FASTFORWARD or PLAY MODE" : "REWIND or PLAY MODE");
  return 1;
}

int CMovieController::OnMovieFastForeward(std::intptr_t, std::intptr_t) {
  RunStep("OnMovieFastForeward");
  return MovieScan(true);
}

int CMovieController::OnMovieRewind(std::intptr_t, std::intptr_t) {
  RunStep("OnMovieRewind");
  return MovieScan(false);
}

int CMovieController::OnMovieEject(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  auto drives = CoreService<IDriveEnumerator>();
  if (!drives) return 0;
  CMovieConfig& movie = MovieState();
  const int drive = movie.m_nDriveLetterIndex;
  int door = 0;
  drives->GetDoorState(drive, &door);
  // The door toggles. Opening it also clears both menu flags, because the disc is about to leave.
  if (door == kDoorOpen) {
    drives->MoveDoor(drive, kDoorMoveClose);
  } else {
    drives->MoveDoor(drive, kDoorMoveOpen);
    movie.m_bHasRootMenu = 0;
    movie.m_bHasTitleMenu = 0;
  }
  return MoviePageRedraw(1);
}

// --- Devices and power ----------------------------------------------------------------

int CMovieController::MovieOnDeviceChange(int event, int drive) {
  RunStep(("MovieOnDeviceChange " + std::to_string(event) + " " + std::to_string(drive)).c_str());
  if (!m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  // For the selected drive the core searches again from scratch. With no disc open, the drive that
  // raised the event is tried instead.
  const bool selected = drive == movie.m_nDriveLetterIndex;
  if (selected) {
    m_system.FindDiscDrive(0, 0);
  } else if (movie.m_nPlayState == MOVIE_NO_DISC) {
    m_system.FindDiscDrive(drive, 1);
  }
  if (event == static_cast<int>(plat::DBT_DEVICEARRIVAL)) {
    // The list holds video discs only: an audio CD is asked of its drive.
    int arrived = 0;
    // Kind 1 is an audio CD. It is passed to the Music module and leaves the movie disc type as it
    // was.
    m_system.GetDriveMediaKind(drive, arrived);
    if (arrived == 1) {
      // The Music entry plays the CD of the drive that raised this.
      m_pConfig->m_pMusic->m_bAudioCdArrived = 1;
      m_pConfig->m_pMusic->m_nCurrentDrive = drive;
    } else {
      movie.m_nDiscType = DiscTypeOfKind(SelectedDriveKind(movie));
    }
    // Play starts by itself only for a known disc type, when no open is already under way, when
    // the arriving drive is the selected one and when m_bSuppress is off.
    if (movie.m_nDiscType != 0 && movie.m_nPlayState != MOVIE_OPENING && drive == movie.m_nDriveLetterIndex &&
        !m_pConfig->m_bSuppress) {
      MovieSetPageShown(3);
      if (MoviePrepareDisc(1)) {
        if (m_pMoviePage) m_pMoviePage->EnterModule();
        OnMoviePlay(1, 0);
      }
    }
  } else if (event == static_cast<int>(plat::DBT_DEVICEREMOVECOMPLETE) && selected) {
    // Removing the selected drive closes any open disc with its resume point saved, and moves to
    // the drive list page (4).
    if (movie.m_nPlayState != MOVIE_NO_DISC) {
      movie.m_nMoviePageState = 4;
      MovieCloseDisc(1);
      MovieRemoteNotice(kModeStop, kModuleMovie, "STOP");
      if (m_pUICallback) m_pUICallback->HideOsd();
      MoviePageShow();
      MovieRefreshDriveList();
    }
    // The menu flags and disc type are cleared even when no disc was open.
    movie.m_bHasRootMenu = 0;
    movie.m_bHasTitleMenu = 0;
    movie.m_nDiscType = 0;
  }
  return MoviePageRedraw(1);
}

int CMovieController::MovieEngineReapplyOnPowerApply() {
  RunStep("MovieEngineReapplyOnPowerApply");
  // Both power handlers only apply the colour profile again, and return 0 when there is no engine.
  if (!MovieEngine()) return 0;
  MovieApplyColorProfile();
  return 1;
}

int CMovieController::MovieEngineReapplyOnPowerRestore() {
  RunStep("MovieEngineReapplyOnPowerRestore");
  if (!MovieEngine()) return 0;
  MovieApplyColorProfile();
  return 1;
}
