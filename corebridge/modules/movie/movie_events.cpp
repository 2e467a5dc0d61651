// The Movie controller's reactions to the DVD engine's events: navigation
// and title state, chapter starts, stream counts, the disc's permitted
// operations, a refused region, parental requests and blocks, the end of
// playback, an audio format the engine cannot play and speed changes.
#include "corebridge/core/config.h"
#include "corebridge/core/movie_config.h"
#include "corebridge/core/registry_key.h"
#include "corebridge/modules/movie/movie_controller.h"
#include "platform/registry/registry.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/core/wait_pumping.h"
#include "platform/com/hresult.h"
#include "platform/win/message.h"

using plat::SUCCEEDED;

namespace {

// Registry path that RegionAdminCheck uses only as a probe: it is created and then deleted along
// with its whole tree, so a successful probe leaves nothing behind.
constexpr const char* kRegionKey = "Software\\Kestrovia\\Marivel\\MyMovie\\Region";

// UserOpFlags bits and the prohibited-operation bits of the engine that
// clear them.
constexpr struct {
  // `flag` is the m_dwDiscCaps bit, and `prohibited` is the bit of the engine's prohibited mask
  // that clears it. For example, a mask with 1u << 6 set clears 0x010.
  std::uint32_t flag;
  std::uint32_t prohibited;
} kUserOps[] = {
    {0x001, 1u << 22},  // angle change
    {0x002, 1u << 21},  // subtitle change
    {0x004, 1u << 20},  // audio change
    {0x008, 1u << 11},  // root menu
    {0x010, 1u << 6},   // previous chapter
    {0x020, 1u << 7},   // next chapter
    {0x040, 1u << 8},   // forward scan
    {0x080, 1u << 9},   // backward scan
    {0x200, 1u << 1},   // chapter play
    {0x400, 1u << 4},   // return from a sub-menu
    {0x800, 1u << 10},  // title menu
};

// Levels a disc asks for that the settings do not offer take the next lower one.
int OfferedLevel(int level) {
  // Maps levels 2 to 1, 6 to 5 and 8 to 7, so a request lands on one of the levels the settings
  // selector cycles through. Levels 1, 3, 4, 5, 7 and any other value such as 15 pass through
  // unchanged.
  switch (level) {
    case 2: return 1;
    case 6: return 5;
    case 8: return 7;
    default: return level;
  }
}

}  // namespace

// Tests for write access to HKEY_LOCAL_MACHINE and returns 1 only when the key can be created. A 0
// sends a region mismatch to page 18 instead of the region-change page.
int CMovieController::RegionAdminCheck() {
  CRegistryKey key(plat::HKEY_LOCAL_MACHINE);
  if (!key.Create(plat::HKEY_LOCAL_MACHINE, kRegionKey)) return 0;
  key.Close();
  CRegistryKey remove(plat::HKEY_LOCAL_MACHINE);
  remove.DeleteTree(plat::HKEY_LOCAL_MACHINE, kRegionKey);
  return 1;
}

void CMovieController::MovieOnRegionMismatch(int discRegionMask) {
  CMovieConfig& movie = MovieState();
  movie.m_bRegionEventSeen = 1;
  // Ends the one-message wait of a playback start in progress.
  plat::PostThreadMessage(plat::GetCurrentThreadId(), plat::WM_USER, 0, 0);
  if (m_pUICallback) m_pUICallback->HideOsd();
  // The disc's region is the first clear bit among the low six bits of the mask, plus one. For
  // example, mask 0x3D has bit 1 clear, giving region 2. A mask with all six bits set gives 7.
  int discRegion = 7;
  for (int bit = 0; bit < 6; ++bit) {
    if (!(discRegionMask & (1 << bit))) {
      discRegion = bit + 1;
      break;
    }
  }
  auto dvd = MovieEngine();
  auto queries = MovieEngineQueries();
  int region = 0, changesLeft = 0;
  // `known` holds only when the queries interface exists and GetDriveRegion succeeds for the drive
  // root; otherwise region and changesLeft stay 0.
  const bool known =
      queries && SUCCEEDED(queries->GetDriveRegion(movie.m_strDriveRoot.c_str(), &region, &changesLeft));
  // The region-change path needs the engine, a known drive region and registry write access. It
  // stops playback, hides the video, and records the system region, the disc region and the
  // changes left for the page.
  if (dvd && known && RegionAdminCheck()) {
    dvd->Stop();
    dvd->ShowVideo(plat::FALSE);
    movie.m_nPlayState = MOVIE_STOPPED;
    if (m_pUICallback) m_pUICallback->SetPlaybackBarVisible(0, 0);
    movie.m_nSystemRegion = region;
    movie.m_nDiscRegion = discRegion;
    movie.m_nRegionChangesLeft = changesLeft;
    // Vendor 2 with exactly five changes left applies the region code at once instead of showing
    // page 19.
    if (m_system.VendorId() == 2 && changesLeft == 5) {
      OnMovieApplyRegionCode(0, 0);
    } else {
      movie.m_nMoviePageState = 19;
      MoviePageShow();
    }
    return;
  }
  // Fallback: closes any open disc without saving resume state and shows page 18.
  if (movie.m_nPlayState != MOVIE_NO_DISC) MovieCloseDisc(0);
  movie.m_nMoviePageState = 18;
  MoviePageShow();
}

// With no parental password set, the change is accepted straight away. Otherwise the request is
// marked pending with its level mapped through OfferedLevel, the video is hidden and PIN page 13
// is shown.
void CMovieController::MovieOnParentalRequest(int level) {
  CMovieConfig& movie = MovieState();
  if (movie.m_strParentalPassword.empty()) {
    OnMovieAcceptPLCChange(0, 0);
    return;
  }
  movie.m_bLevelRequestPending = 1;
  movie.m_nRequestedLevel = OfferedLevel(level);
  movie.m_nMoviePageState = 13;
  if (auto dvd = MovieEngine()) dvd->ShowVideo(plat::FALSE);
  MoviePageShow();
}

// The level comes from the engine's title level, and stays 0 without an engine. The disc is closed
// with saveResume 1 before page 17 is shown.
void CMovieController::MovieOnParentalBlock() {
  CMovieConfig& movie = MovieState();
  int level = 0;
  if (auto dvd = MovieEngine()) dvd->GetTitleParentalLevel(&level);
  movie.m_bLevelRequestPending = 1;
  movie.m_nRequestedLevel = OfferedLevel(level);
  MovieCloseDisc(1);
  movie.m_nMoviePageState = 17;
  MoviePageShow();
}

// Does nothing when no disc is open. Otherwise it closes without saving resume state and shows
// page 2.
void CMovieController::MovieOnDiscClosed() {
  CMovieConfig& movie = MovieState();
  if (movie.m_nPlayState == MOVIE_NO_DISC) return;
  MovieCloseDisc(0);
  movie.m_nMoviePageState = 2;
  MoviePageShow();
}

// The 500 ms message-pumping wait runs before the page-5 test. Repeated notices therefore pause
// and show the page only once, but each one still waits.
void CMovieController::MovieOnAudioNotSupported() {
  WaitPumpingMessages(500);
  CMovieConfig& movie = MovieState();
  if (movie.m_nMoviePageState == 5) return;
  OnMoviePause(0, 0);
  if (auto dvd = MovieEngine()) dvd->ShowVideo(plat::FALSE);
  movie.m_nMoviePageState = 5;
  MoviePageShow();
}

// --- The event table ---------------------------------------------------------------------

void CMovieController::MovieDvdEvents::OnDomainChange(std::int32_t value) {
  // Acts only while Movie is the active module. Each domain change resets both scan steps to -1.
  if (!owner_.m_pConfig || owner_.m_pConfig->m_nActiveModule != MODULE_MOVIE) return;
  CMovieConfig& movie = owner_.Movie().MovieState();
  movie.m_nNavigationState = value;
  movie.m_nFastForwardStep = -1;
  movie.m_nRewindStep = -1;
  owner_.Movie().MoviePageRedraw(0);
}

void CMovieController::MovieDvdEvents::OnTitleChange(std::int32_t value) {
  if (!owner_.m_pConfig) return;
  owner_.Movie().MovieState().m_nTitleState = value;
  owner_.Movie().MoviePageRedraw(0);
}

void CMovieController::MovieDvdEvents::OnChapterStart(std::int32_t chapter) {
  if (owner_.m_pConfig) owner_.Movie().MovieOnChapterChange(chapter);
}

namespace {
// Always stores the count, but notifies the playback bar only when the value changed and a frame
// service exists, so a repeated count is silent.
void UpdateCount(int& field, int count, IFrameServices* frame) {
  const bool changed = field != count;
  field = count;
  if (changed && frame) frame->NotifyPlaybackBar(0);
}
}  // namespace

void CMovieController::MovieDvdEvents::OnAudioChange(std::int32_t count) {
  if (owner_.m_pConfig) UpdateCount(owner_.Movie().MovieState().m_nAudioStreams, count, owner_.m_pUICallback);
}

void CMovieController::MovieDvdEvents::OnSubtitleChange(std::int32_t count) {
  if (owner_.m_pConfig) UpdateCount(owner_.Movie().MovieState().m_nSubtitleStreams, count, owner_.m_pUICallback);
}

void CMovieController::MovieDvdEvents::OnAngleChange(std::int32_t count) {
  if (owner_.m_pConfig) UpdateCount(owner_.Movie().MovieState().m_nAngles, count, owner_.m_pUICallback);
}

void CMovieController::MovieDvdEvents::OnButtonChange(std::int32_t count) {
  if (!owner_.m_pConfig) return;
  std::uint32_t& caps = owner_.Movie().MovieState().m_dwDiscCaps;
  // Any count of 1 or more enables menu navigation; 0 or a negative count disables it.
  if (count >= 1) {
    caps |= MOVIE_CAP_MENU_NAVIGATION;
  } else {
    caps &= ~static_cast<std::uint32_t>(MOVIE_CAP_MENU_NAVIGATION);
  }
  owner_.Movie().MoviePageRedraw(0);
}

// Each of the eleven kUserOps flags is set or cleared from its prohibited bit, and caps bits
// outside the table are untouched. For example, a mask of only 1u << 22 clears 0x001 and sets the
// other ten flags.
void CMovieController::MovieDvdEvents::OnValidOperationsChange(std::uint32_t prohibited) {
  if (!owner_.m_pConfig) return;
  std::uint32_t& caps = owner_.Movie().MovieState().m_dwDiscCaps;
  for (const auto& op : kUserOps) {
    if (prohibited & op.prohibited) {
      caps &= ~op.flag;
    } else {
      caps |= op.flag;
    }
  }
  owner_.Movie().MoviePageRedraw(0);
}

void CMovieController::MovieDvdEvents::OnInvalidRegion(std::int32_t discRegionMask) {
  if (owner_.m_pConfig) owner_.Movie().MovieOnRegionMismatch(discRegionMask);
}

void CMovieController::MovieDvdEvents::OnParentalLevelChange(std::int32_t level) {
  if (owner_.m_pConfig) owner_.Movie().MovieOnParentalRequest(level);
}

void CMovieController::MovieDvdEvents::OnParentalLevelTooLow() {
  if (owner_.m_pConfig) owner_.Movie().MovieOnParentalBlock();
}

// The engine reports a disc that left its drive as an eject: the open disc is gone.
void CMovieController::MovieDvdEvents::OnDiscEjected() {
  if (owner_.m_pConfig) owner_.Movie().MovieOnDiscClosed();
}

// Completion and stop both go straight to OnMovieStop, with no m_pConfig test here.
void CMovieController::MovieDvdEvents::OnComplete() { owner_.Movie().OnMovieStop(0, 0); }
void CMovieController::MovieDvdEvents::OnStopped() { owner_.Movie().OnMovieStop(0, 0); }

void CMovieController::MovieDvdEvents::OnLibraryNotice() {
  if (owner_.m_pConfig) owner_.Movie().MovieOnAudioNotSupported();
}

// Ignored while paused. Only a speed of exactly 10000 sets MOVIE_PLAYING; other speeds show their
// status text and leave the play state as it is.
void CMovieController::MovieDvdEvents::OnRateChange(std::int32_t speed) {
  if (!owner_.m_pConfig) return;
  CMovieConfig& movie = owner_.Movie().MovieState();
  if (movie.m_nPlayState == MOVIE_PAUSED) return;
  owner_.ShowStatusText(speed);
  if (speed == 10000) movie.m_nPlayState = MOVIE_PLAYING;
  owner_.Movie().MoviePageRedraw(0);
}
