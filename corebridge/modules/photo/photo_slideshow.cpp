// The Photo controller's slide show: entering and leaving the module,
// starting the show on the slide-show renderer with the configured picture
// duration and transitions, play, pause, stop, scanning and stepping, the
// settings that shape the show, and the renderer's events.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "corebridge/core/config.h"
#include "corebridge/core/display_probe.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/photo/photo_internal.h"
#include "interfaces/slidedraw.h"

using namespace photo;

namespace {

// Names posted by PhotoNotifyMode, indexed by mode. Entries 8 and 9 hold no name, so those two
// modes post a null name, as does any mode outside 0 to 11.
constexpr std::array<const char*, 12> kModeNames = {
    "ALBUM MODE", "PLAY MODE", "PAUSE MODE", "STOP MODE", "FF MODE", "RW MODE",
    "PREVIOUS MODE", "NEXT MODE", nullptr, nullptr, "ROTATELEFT MODE", "ROTATERIGHT MODE"};

// Transition effects by transition mode, slide i taking entry i mod 5.
constexpr int kWipe[] = {88, 79, 96, 81, 78};
constexpr int kSlide[] = {47, 17, 18, 35, 22};
constexpr int kPage[] = {34, 49, 51, 50, 10};
// Random mode draws any of these 16 entries with std::rand. SlideShowStart seeds it on every
// start, so two shows of the same photos differ in their effects.
constexpr int kRandom[] = {0, 88, 79, 96, 81, 78, 47, 17, 18, 35, 22, 34, 49, 51, 50, 10};
constexpr int kCrossfade = 34;

// Maps a transition mode and an accepted slide's number to an effect. Modes 0 to 2 repeat a
// five-entry cycle, so slide 7 takes entry 2. Mode 3 gives one effect to every slide and mode 4
// draws at random. Mode 5, which the settings can reach and the defaults set, gives 0, as does any
// other value.
int EffectFor(int mode, int slide) {
  switch (mode) {
    case 0: return kWipe[slide % 5];
    case 1: return kSlide[slide % 5];
    case 2: return kPage[slide % 5];
    case 3: return kCrossfade;
    case 4: return kRandom[std::rand() % 16];
    default: return 0;
  }
}

// Picture durations offered, in seconds.
constexpr int kDurationsFiveKey[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30, 45, 60};
constexpr int kDurations[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 25, 30, 40, 50, 60};

// Returns the entry one step before or after `current` in `values`, wrapping at both ends. It
// returns 3 when `current` is not in the list.
template <std::size_t N>
int StepDuration(const int (&values)[N], int current, int direction) {
  const auto it = std::find(std::begin(values), std::end(values), current);
  // A duration missing from this list resets to 3. For example, 12 from the long list is not in
  // vendor 1's list, so the next step under vendor 1 gives 3.
  if (it == std::end(values)) return 3;
  const auto index = static_cast<int>(it - std::begin(values));
  const int n = static_cast<int>(N);
  // Adding n keeps the index non-negative for direction -1. With kDurations, 60 stepped right
  // gives (18 + 1 + 19) % 19 = 0, which is 2. Stepping 2 left gives index 18, which is 60.
  return values[(index + direction + n) % n];
}

// The picture duration a step from `current`; vendor 1 offers the shorter list.
int NextDuration(int vendor, int current, int direction) {
  return vendor == 1 ? StepDuration(kDurationsFiveKey, current, direction)
                     : StepDuration(kDurations, current, direction);
}

// Shows a state text: as a lasting status when the configuration keeps that
// kind of text on screen, else as a passing OSD text.
void ShowStateText(CUISystem& system, const char* key) {
  const CConfig* config = system.Config();
  const std::string text = key;
  // Only PAUSE and the two scan keys can be lasting. Any other key, such as NEXTSLIDE, always
  // shows as passing text, and so does every key when there is no configuration.
  const bool scan = text == "FASTFORWARD" || text == "REWIND";
  const bool lasting = config && ((text == "PAUSE" && config->m_bPauseNoticeText) || (scan && config->m_bKeepScanOsd));
  if (lasting) {
    system.ShowNamedItem(text);
  } else {
    system.SetNamedItemState(text, 1);
  }
}

}  // namespace

// --- Small services ----------------------------------------------------------

void CPhotoController::SetSlideShowState(int state) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return;
  // Both states take the same value. SlideShowState reads back only the page state.
  m_pConfig->m_pPhoto->m_nPhotoPageState = state;
  m_pConfig->m_pPhoto->m_nSlideShowState = state;
}

int CPhotoController::SlideShowState() const {
  // With no configuration the show counts as absent, so callers take their no-show paths.
  return m_pConfig && m_pConfig->m_pPhoto ? m_pConfig->m_pPhoto->m_nPhotoPageState : kShowNone;
}

void CPhotoController::PhotoNotifyMode(int mode) {
  // Only vendor 1 is told of mode changes; every other vendor returns here without posting.
  if (m_system.VendorId() != 1) return;
  const char* name = mode >= 0 && mode < static_cast<int>(kModeNames.size()) ? kModeNames[mode] : nullptr;
  m_system.PostHotkeyControllerMode(mode, kPhotoModule, name);
}

int CPhotoController::PhotoRedraw(int flag) { return m_pPhotoPage ? m_pPhotoPage->Redraw(flag) : 0; }

// --- Entering and leaving ------------------------------------------------------

int CPhotoController::OnPhotoEntry(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  // Entering while Photo is already active does nothing and reports success.
  if (m_pConfig->m_nActiveModule == MODULE_PHOTO) return 1;
  // Another active module is left through OnHome before Photo takes over.
  if (m_pConfig->m_nActiveModule != MODULE_NONE) m_system.OnHome(0, 0);
  // The module is marked active before the engines start, so each failure below leaves through
  // OnHome.
  m_pConfig->m_nActiveModule = MODULE_PHOTO;
  if (!InitPhotoEngines()) {
    m_system.OnHome(0, 0);
    return 0;
  }
  if (m_pPhotoPage) m_pPhotoPage->EnterModule(nullptr);
  PhotoGoToView(kViewDriveSelector, 1);
  // A player is created only when the controller holds none, so later entries reuse the one it
  // already holds. Its callback is set before Initialize.
  if (!m_pWMPlayer) {
    auto player = CoreService<IWMPlayer>();
    if (!player) {
      m_system.OnHome(0, 0);
      return 0;
    }
    player->SetCallback(m_system.WMPlayerEventSink());
    player->Initialize();
    m_pWMPlayer = std::move(player);
  }
  m_coreAudioSink.OnMixerChange();
  PhotoNotifyMode(kModeAlbum);
  if (m_pUICallback) m_pUICallback->NotifyCaptionBar(1);
  return 1;
}

int CPhotoController::PhotoStopModule(std::intptr_t, std::intptr_t) {
  RunStep("PhotoStopModule");
  if (!m_pConfig) return 0;
  // The shown photo's edits are applied first, then any show is stopped, acquiring ends and
  // temporary files go.
  if (CPhotoConfig* photo = m_pConfig->m_pPhoto.get()) {
    if (ValidIndex(photo->m_vecPhotos, photo->m_nCurrentPhoto)) ApplyPhotoEdit(photo->m_nCurrentPhoto);
    if (SlideShowState() != kShowNone) StopSlideShow();
    EndPhotoAcquire();
    m_pAcquireSession.Reset();
    DeletePhotoTempFiles();
  }
  if (m_pPhotoPage) m_pPhotoPage->NoOperation();
  // The active module is cleared whenever the configuration exists, even when it has no photo
  // settings.
  m_pConfig->m_nActiveModule = MODULE_NONE;
  return 1;
}

// --- Starting, pausing, stopping -------------------------------------------------

int CPhotoController::SlideShowStart() {
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  auto show = CoreService<ISlideDraw>();
  if (!show) return 0;
  // The PLAY text shows as soon as any photo is checked, before it is known whether the show
  // starts.
  if (photo.CountCheckedPhotos() > 0) m_system.SetNamedItemState("PLAY", 1);
  // A show that already exists, paused or scanning, is resumed with Run instead of being rebuilt.
  // Play takes this path after pause, fast forward or rewind.
  if (SlideShowState() != kShowNone) {
    show->Run();
    SetSlideShowState(kShowPlaying);
    return 1;
  }
  // The probe is made on first use and kept. Display capabilities 4 and 5 hold the overlay; each
  // failure below and StopSlideShow release it.
  if (!m_pDisplayProbe) m_pDisplayProbe = std::make_unique<CDisplayProbe>();
  const int capability = m_pDisplayProbe->DisplayCapability(0);
  if (capability == 4 || capability == 5) m_pDisplayProbe->HoldDisplayOverlay(1);

  const int duration = photo.m_nSlideDuration;
  // Transitions take a third of the picture duration, clamped to 1–3 seconds: 2 s gives 0 and so
  // 1, 8 s gives 2, and 10 s or more gives 3. The value is stored because StepSlide computes slide
  // starts from it.
  photo.m_nTransitionSeconds = std::clamp(duration / 3, 1, 3);
  show->BuildGraph();
  show->SetOwnerWindow(m_pPhotoPage ? m_pPhotoPage->GetDisplayWindow() : nullptr);
  show->SetNotifyTarget(SlideShowSink());
  // Slides keep the photos' proportions on the square pixels of the screen.
  show->SetAspectFactor(1.0f);
  show->ClearSlides();
  // Durations are widened to 64 bits before they are multiplied into kSecond units, so the product
  // is not computed in int.
  show->SetSlideDuration(static_cast<std::int64_t>(duration) * kSecond);
  show->SetTransitionDuration(static_cast<std::int64_t>(photo.m_nTransitionSeconds) * kSecond);

  std::srand(static_cast<unsigned>(std::time(nullptr)));
  const int count = static_cast<int>(photo.m_vecPhotos.size());
  // The show starts at m_nSlideStart when that indexes a photo, else at the first photo, and wraps
  // round. With 5 photos and start 3 the order is 3, 4, 0, 1, 2, and unchecked photos are skipped.
  const int start = ValidIndex(photo.m_vecPhotos, photo.m_nSlideStart) ? photo.m_nSlideStart : 0;
  int added = 0;
  for (int n = 0; n < count; ++n) {
    const PhotoRecord& record = photo.m_vecPhotos[static_cast<std::size_t>((start + n) % count)];
    if (!record.bChecked) continue;
    std::string path = RecordPath(record);
    // An edited copy, when one is recorded for the path, is shown in place of the original file.
    if (const auto copy = photo.m_mapEditedCopies.find(path); copy != photo.m_mapEditedCopies.end()) {
      path = copy->second;
    }
    // A slide the renderer refused is not in its list: only accepted ones count.
    if (plat::FAILED(show->AddSlide(path.c_str()))) continue;
    // The effect follows the number of accepted slides, so a refused slide leaves no gap in the
    // five-entry cycle.
    show->SetSlideTransition(added, EffectFor(photo.m_nTransition, added));
    ++added;
  }
  // When no slide was accepted, the graph is torn down, the overlay released and the state reset,
  // so no half-built show remains.
  if (added == 0) {
    show->TearDown();
    m_pDisplayProbe->HoldDisplayOverlay(0);
    SetSlideShowState(kShowNone);
    return 0;
  }
  show->FitToWindow();
  show->ShowVideo(1);
  if (m_pUICallback) m_pUICallback->HideCursor();
  // A Run that fails unwinds the same way as an empty show.
  if (plat::FAILED(show->Run())) {
    show->TearDown();
    m_pDisplayProbe->HoldDisplayOverlay(0);
    SetSlideShowState(kShowNone);
    return 0;
  }
  SetSlideShowState(kShowPlaying);
  return 1;
}

int CPhotoController::PlaySlideShow() {
  // Power saving and music are touched only once the show has started. The configuration is
  // non-null here because SlideShowStart returns 0 without it.
  if (!SlideShowStart()) return 0;
  if (m_pUICallback) m_pUICallback->SuspendPowerSaving();
  const CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  // Music needs both the switch on and a nonzero type. The defaults set type 0, so nothing plays
  // until OnPhotoBgMusicBrowserReturn records a chosen folder.
  if (photo.m_bPlayBgMusic && photo.m_nBgMusicType != 0) StartBackgroundMusic();
  return 1;
}

int CPhotoController::PauseSlideShow() {
  const int state = SlideShowState();
  // Pausing with no show or while paused fails. Music is left to the caller,
  // OnPhotoSlideshowPause.
  if (state == kShowNone || state == kShowPaused) return 0;
  auto show = CoreService<ISlideDraw>();
  if (!show) return 0;
  // While scanning the renderer's stream already stands still: its Pause
  // ends the stepping and answers that nothing was playing. The show is
  // paused all the same.
  const plat::HRESULT hr = show->Pause();
  if (plat::FAILED(hr) && state != kShowFastForward && state != kShowRewind) return 0;
  SetSlideShowState(kShowPaused);
  ShowStateText(m_system, "PAUSE");
  return 1;
}

// Always ends with no show: a renderer that refuses to stop is torn down all
// the same, so a later start builds a fresh graph instead of running a dead one.
int CPhotoController::StopSlideShow() {
  if (m_pDisplayProbe) m_pDisplayProbe->HoldDisplayOverlay(0);
  if (auto show = CoreService<ISlideDraw>()) {
    // The renderer is stopped and rewound to 0 before its graph is torn down. When the service is
    // unavailable these calls are skipped, but the state is still reset.
    show->Stop();
    show->SetCurrentPosition(0);
    show->TearDown();
    show->ShowVideo(0);
  }
  SetSlideShowState(kShowNone);
  if (m_pUICallback) m_pUICallback->HideOsd();
  // Music in any state but stopped is stopped, paused music included.
  if (m_pConfig && m_pConfig->m_pPhoto && m_pConfig->m_pPhoto->m_nMusicState != kMusicStopped) StopBackgroundMusic();
  if (m_pUICallback) m_pUICallback->RestorePowerSaving();
  return 1;
}

// Seeks to a whole second; only inside the show.
int CPhotoController::SeekSlideShow(std::int64_t seconds) {
  auto show = CoreService<ISlideDraw>();
  if (!show) return 0;
  std::int64_t duration = 0;
  if (plat::FAILED(show->GetDuration(&duration))) return 0;
  const std::int64_t target = seconds * kSecond;
  // The target must lie in [0, duration). With a 30-second show, seconds 30 is rejected and the
  // show is left as it was; this is what stops stepping past either end.
  if (target < 0 || target >= duration) return 0;
  const int state = SlideShowState();
  // A scan is paused before the seek and restarted afterwards at the same rate of 2, so the
  // renderer matches the state SlideShowState still reports.
  if (state == kShowFastForward || state == kShowRewind) show->Pause();
  if (plat::FAILED(show->SetCurrentPosition(target))) return 0;
  switch (state) {
    // A paused show is run and paused again, which leaves it paused at the new position. A playing
    // show simply continues.
    case kShowPaused:
      show->Run();
      show->Pause();
      break;
    case kShowFastForward: show->FastForward(2.0f); break;
    case kShowRewind: show->Rewind(2.0f); break;
    default: break;
  }
  return 1;
}

// --- Actions ----------------------------------------------------------------------

int CPhotoController::OnPhotoSlideshowPlay(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto || !CoreService<ISlideDraw>()) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  // Play fails while the show is already playing. From paused or scanning it resumes through
  // SlideShowStart.
  if (SlideShowState() == kShowPlaying) return 0;
  const int previous = photo.m_nPhotoState;
  const std::size_t depth = photo.m_vecViewHistory.size();
  // From full screen the page switches to the photo display (except on vendor 4) and its page
  // history drops one entry; no view is pushed. From other views the current view is pushed once,
  // and slide show is never pushed on itself.
  if (photo.m_nPhotoState == kViewFullScreen) {
    if (m_pPhotoPage) {
      if (m_system.VendorId() != 4) m_pPhotoPage->ShowPage("Photo\\PhotoDisplay");
      m_pPhotoPage->PopHistory(1);
    }
  } else if (photo.m_nPhotoState != kViewSlideShow) {
    photo.m_vecViewHistory.push_back(photo.m_nPhotoState);
  }
  photo.m_nPhotoState = kViewSlideShow;
  if (!PlaySlideShow()) {
    // Nothing plays: the view the user was in stays, so keys do not steer a
    // show that is not there.
    photo.m_nPhotoState = previous;
    // Shrinking to the recorded depth undoes only the push made above; min keeps a history that
    // became shorter from growing.
    photo.m_vecViewHistory.resize(std::min(depth, photo.m_vecViewHistory.size()));
    return 0;
  }
  // If the playback bar answers false, 0 is returned even though the show is already playing.
  if (!m_pUICallback || !m_pUICallback->NotifyPlaybackBar(1)) return 0;
  PhotoNotifyMode(kModePlay);
  return 1;
}

int CPhotoController::PhotoStopSlideShow(std::intptr_t, std::intptr_t) {
  RunStep("PhotoStopSlideShow");
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  // From full screen the toggle in OnPhotoFullscreen leaves the view. Otherwise the show is
  // stopped and the view before it is restored from the history.
  if (m_pConfig->m_pPhoto->m_nPhotoState == kViewFullScreen) {
    OnPhotoFullscreen(0, 0);
  } else {
    StopSlideShow();
    PhotoReturn(0);
  }
  PhotoNotifyMode(kModeStop);
  return 1;
}

int CPhotoController::OnPhotoSlideshowPause(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pPhoto || !CoreService<ISlideDraw>()) return 0;
  CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  const int state = SlideShowState();
  if (state == kShowNone || state == kShowPaused) return 0;
  // With background music on, pausing needs music that is not stopped. Playing music is paused
  // first, and if that fails the show keeps playing; music that is already paused passes.
  if (photo.m_bPlayBgMusic && photo.m_nBgMusicType != 0) {
    if (photo.m_nMusicState == kMusicStopped) return 0;
    if (photo.m_nMusicState == kMusicPlaying && !PauseBackgroundMusic()) return 0;
  }
  if (!PauseSlideShow()) return 0;
  if (!m_pUICallback || !m_pUICallback->NotifyPlaybackBar(1)) return 0;
  PhotoNotifyMode(kModePause);
  return 1;
}

int CPhotoController::OnPhotoSlideshowFastforward(std::intptr_t, std::intptr_t) {
  return WindSlideShow("OnPhotoSlideshowFastforward", true);
}
int CPhotoController::OnPhotoSlideshowRewind(std::intptr_t, std::intptr_t) {
  return WindSlideShow("OnPhotoSlideshowRewind", false);
}

// Shared by fast forward (true) and rewind (false). Both scan at a rate of 2, and both need an
// existing show.
int CPhotoController::WindSlideShow(const char* step, bool forward) {
  RunStep(step);
  auto show = CoreService<ISlideDraw>();
  if (!m_pConfig || !m_pConfig->m_pPhoto || !show || SlideShowState() == kShowNone) return 0;
  if (plat::FAILED(forward ? show->FastForward(2.0f) : show->Rewind(2.0f))) return 0;
  SetSlideShowState(forward ? kShowFastForward : kShowRewind);
  ShowStateText(m_system, forward ? "FASTFORWARD" : "REWIND");
  if (!m_pUICallback || !m_pUICallback->NotifyPlaybackBar(1)) return 0;
  PhotoNotifyMode(forward ? kModeFastForward : kModeRewind);
  return 1;
}

namespace {

// The whole seconds of the next or the previous slide's start, or -1 when
// the period is not positive (a show without duration has no slides to step).
std::int64_t StepTarget(std::int64_t position, int duration, int transition, bool next) {
  const std::int64_t period = static_cast<std::int64_t>(duration) + transition;
  if (period <= 0) return -1;
  // Positions come in kSecond units and are cut down to whole seconds.
  const std::int64_t p = position / kSecond;
  // With 5-second slides and 1-second transitions the period is 6. At 14 s, into is 2, so next
  // gives 18. Previous gives 6, because 2 < 5 means the current slide started at 12. At 17 s,
  // inside the transition, previous gives 12; at 3 s it gives -6.
  const std::int64_t into = p % period;
  if (next) return p + period - into;
  std::int64_t target = p - into;
  if (into < duration) target -= period;
  return target;
}

}  // namespace

int CPhotoController::OnPhotoSlideshowNextSlide(std::intptr_t, std::intptr_t) {
  return StepSlide("OnPhotoSlideshowNextSlide", true);
}
int CPhotoController::OnPhotoSlideshowPreviousSlide(std::intptr_t, std::intptr_t) {
  return StepSlide("OnPhotoSlideshowPreviousSlide", false);
}

int CPhotoController::StepSlide(const char* step, bool next) {
  RunStep(step);
  auto show = CoreService<ISlideDraw>();
  if (!m_pConfig || !m_pConfig->m_pPhoto || !show) return 0;
  const CPhotoConfig& photo = *m_pConfig->m_pPhoto;
  std::int64_t position = 0;
  if (plat::FAILED(show->GetCurrentPosition(&position))) return 0;
  // Uses the transition seconds stored by the last start, so the step matches the show as it was
  // built.
  const std::int64_t target = StepTarget(position, photo.m_nSlideDuration, photo.m_nTransitionSeconds, next);
  // A negative target fails here. A target at or past the end fails in SeekSlideShow, so stepping
  // stops at both ends.
  if (target < 0 || !SeekSlideShow(target)) return 0;
  ShowStateText(m_system, next ? "NEXTSLIDE" : "PREVIOUSSLIDE");
  if (!m_pUICallback || !m_pUICallback->NotifyPlaybackBar(1)) return 0;
  PhotoNotifyMode(next ? kModeNext : kModePrevious);
  return 1;
}

int CPhotoController::OnPhotoSlideshowPlayPause(std::intptr_t, std::intptr_t) {
  RunStep("OnPhotoSlideshowPlayPause");
  const int state = SlideShowState();
  if (state == kShowPlaying) return OnPhotoSlideshowPause(0, 0);
  // From playing this pauses. From any state numbered kShowPaused through kShowRewind it plays, so
  // here a scan ends in playback, whereas OnPhotoSlideshowPausePlay pauses a scan.
  if (state >= kShowPaused && state <= kShowRewind) return OnPhotoSlideshowPlay(0, 0);
  return 0;
}

int CPhotoController::OnPhotoSlideshowPausePlay(std::intptr_t, std::intptr_t) {
  const int state = SlideShowState();
  if (state == kShowPaused) return OnPhotoSlideshowPlay(0, 0);
  if (state == kShowPlaying || state == kShowFastForward || state == kShowRewind) return OnPhotoSlideshowPause(0, 0);
  return 0;
}

int CPhotoController::OnPhotoSlideshowResize(std::intptr_t, std::intptr_t) {
  auto show = CoreService<ISlideDraw>();
  if (!m_pConfig || !m_pConfig->m_pPhoto || !show || SlideShowState() == kShowNone) return 0;
  // Refits the existing show to its window; with no show there is nothing to fit and 0 is
  // returned.
  return plat::SUCCEEDED(show->FitToWindow()) ? 1 : 0;
}

// --- Settings -------------------------------------------------------------------------

template <class Change>
int CPhotoController::PhotoChangeSetting(Change change) {
  // Each setting change redraws with flag 1 and reports success. Without photo settings nothing
  // changes.
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  change(*m_pConfig->m_pPhoto);
  PhotoRedraw(1);
  return 1;
}

int CPhotoController::OnPhotoPictureDurationLeft(std::intptr_t, std::intptr_t) {
  return PhotoChangeSetting([&](CPhotoConfig& photo) {
    // Steps down with wrapping: 2 seconds stepped left becomes the list's last entry, 60.
    photo.m_nSlideDuration = NextDuration(m_system.VendorId(), photo.m_nSlideDuration, -1);
  });
}

int CPhotoController::OnPhotoPictureDurationRight(std::intptr_t, std::intptr_t) {
  return PhotoChangeSetting([&](CPhotoConfig& photo) {
    photo.m_nSlideDuration = NextDuration(m_system.VendorId(), photo.m_nSlideDuration, 1);
  });
}

// The six transitions go round in both directions.
int CPhotoController::OnPhotoTransitionEffectLeft(std::intptr_t, std::intptr_t) {
  // `m_nTransition % 6` lies in -5..5, so adding 5 or 7 keeps the sum non-negative and the result
  // always falls in 0..5. Left from 0 gives 5, and right from 5 gives 0.
  return PhotoChangeSetting([](CPhotoConfig& photo) { photo.m_nTransition = ((photo.m_nTransition % 6) + 5) % 6; });
}

int CPhotoController::OnPhotoTransitionEffectRight(std::intptr_t, std::intptr_t) {
  return PhotoChangeSetting([](CPhotoConfig& photo) { photo.m_nTransition = ((photo.m_nTransition % 6) + 7) % 6; });
}

int CPhotoController::OnPhotoPlayBgMusicLeft(std::intptr_t, std::intptr_t) {
  return PhotoChangeSetting([](CPhotoConfig& photo) { photo.m_bPlayBgMusic = photo.m_bPlayBgMusic ? 0 : 1; });
}

// Both directions toggle the same switch.
int CPhotoController::OnPhotoPlayBgMusicRight(std::intptr_t a, std::intptr_t b) { return OnPhotoPlayBgMusicLeft(a, b); }

int CPhotoController::OnPhotoLoadDefaultSetting(std::intptr_t, std::intptr_t) {
  return PhotoChangeSetting([&](CPhotoConfig& photo) {
    // The defaults are 3-second pictures and transition 5, which EffectFor maps to 0. Music is
    // switched on but with type 0, so none plays yet, and browsing starts at the pictures folder.
    photo.m_nSlideDuration = 3;
    photo.m_nTransition = 5;
    photo.m_bPlayBgMusic = 1;
    photo.m_nBgMusicType = 0;
    photo.m_strBrowseFolder = m_pConfig->m_strPicturesFolder;
  });
}

// --- Display changes and the renderer's events ---------------------------------------

int CPhotoController::PhotoOnDisplayChange() {
  RunStep("PhotoOnDisplayChange");
  if (!m_pConfig || !m_pConfig->m_pPhoto) return 0;
  // Thumbnail handles of photos and folders are freed before any view is redrawn.
  DestroyPhotoCaches();
  const int view = m_pConfig->m_pPhoto->m_nPhotoState;
  if (view == kViewBrowser || view == kViewFullScreen || view == kViewEditBrowser || view == kViewEdit ||
      view == kViewBurnBrowser) {
    PhotoRedraw(0);
  } else if (view == kViewSlideShow && SlideShowState() != kShowNone) {
    // A running slide show only has its aspect factor set again; views not listed here are left as
    // they are.
    if (auto show = CoreService<ISlideDraw>()) show->SetAspectFactor(1.0f);
  }
  return 1;
}

int CPhotoController::SlideShowSinkTable::OnShowEnded() {
  // The pending flag is cleared before stopping. The stop then takes the same path as the user's
  // Stop, returning to the previous view.
  owner_.m_pStates->bSlideShowPending = 0;
  owner_.PhotoStopSlideShow(0, 0);
  return 1;
}

// Rewinding into the start resumes normal play: with a show in place, SlideShowStart only runs it
// again and sets the playing state.
int CPhotoController::SlideShowSinkTable::OnRewindAtStart() { return owner_.OnPhotoSlideshowPlay(0, 0); }
