// The action table's construction and the handlers of the system words:
// "Home", "Back", "On Hide OSD", the names without effect, and the stop of
// the active module.
#include <cstdio>

#include "corebridge/core/config.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/authoring/authoring_controller.h"
#include "corebridge/modules/capture/capture_controller.h"
#include "corebridge/modules/movie/movie_controller.h"
#include "corebridge/modules/music/music_controller.h"
#include "corebridge/modules/photo/photo_controller.h"
#include "corebridge/modules/radio/radio_controller.h"
#include "corebridge/modules/record/record_hub_controller.h"
#include "corebridge/modules/tv/tv_controller.h"
#include "corebridge/modules/video/video_controller.h"
#include "platform/sys/debug_output.h"

// Rebuilds the name-to-handler table. Clear runs first, so the table holds only what this call
// registers. Ids 0 to 8 are the module entries and 9 to 11 the system words. Each controller's own
// lists follow, then the volume words with ids 505 to 509.
void CUISystem::BuildActionTable() {
  m_actions.Clear();
  // The entries of the modules and the system words come first.
  m_actions.Register("Movie Entry", 0, &CUISystem::ToController<&CMovieController::OnMovieEntry>);
  m_actions.Register("Music Entry", 1, kToController<&CMusicController::OnMusicEntry>);
  m_actions.Register("Photo Entry", 2, kToController<&CPhotoController::OnPhotoEntry>);
  m_actions.Register("Video Entry", 3, kToController<&CVideoController::VideoEntry>);
  m_actions.Register("TV Entry", 4, kToControllerById<&CTvController::TVRun, 4>);
  m_actions.Register("Radio Entry", 5, kToController<&CRadioController::RadioActionById<5>>);
  m_actions.Register("Record Entry", 6, kToController<&CRecordHubController::RecordEntry>);
  m_actions.Register("Authoring Entry", 7, kToController<&CAuthoringController::OnAuthoringEntry>);
  m_actions.Register("Burning Entry", 8, kToController<&CRecordHubController::OnBurningEntry>);
  m_actions.Register("Home", 9, &CUISystem::OnHome);
  m_actions.Register("Back", 10, &CUISystem::OnBack);
  m_actions.Register("On Hide OSD", 11, &CUISystem::OnHideOsd);
  m_actions.Register(CMovieController::Actions());
  m_actions.Register(CMusicController::Actions());
  m_actions.Register(CPhotoController::Actions());
  m_actions.Register(CVideoController::Actions());
  m_actions.Register(CCaptureController::Actions());
  m_actions.Register(CTvController::Actions());
  m_actions.Register(CRadioController::Actions());
  m_actions.Register(CAuthoringController::Actions());
  m_actions.Register(CRecordHubController::RecordActions());
  m_actions.Register(CRecordHubController::BurningActions());
  m_actions.Register("Vol Mute", 505, &CUISystem::OnVolMute);
  m_actions.Register("Vol Unmute", 506, &CUISystem::OnVolUnmute);
  m_actions.Register("Vol Mute", 505, &CUISystem::OnVolMute);
  m_actions.Register("Vol Mute Unmute", 507, &CUISystem::OnVolMuteUnmute);
  m_actions.Register("Vol Up", 508, &CUISystem::OnVolUp);
  m_actions.Register("Vol Down", 509, &CUISystem::OnVolDown);
  m_actions.Register("Vol Mute", 505, &CUISystem::OnVolMute);
  m_actions.Register("Vol Unmute", 506, &CUISystem::OnVolUnmute);
}

// Handler for the names without effect. It ignores both arguments and returns 1, so the name is
// accepted but nothing changes.
int CUISystem::OnNoEffect(std::intptr_t, std::intptr_t) { return 1; }

// Stops one module through its controller's stop call and returns that call's result. Only the
// Movie stop receives movieFlag (OnHome passes 1, StopActiveModule passes 0). Record and Burning
// share the record hub's stop. Any other module value, MODULE_SETTING included, returns 0 without
// a call.
int CUISystem::ExitModule(int module, int movieFlag) {
  switch (module) {
    case MODULE_PHOTO: return m_pPhotoController->PhotoStopModule(0, 0);
    case MODULE_MUSIC: return m_pMusicController->MusicStopModule(0, 0);
    case MODULE_MOVIE: return m_pMovieController->MovieStopModule(movieFlag, 0);
    case MODULE_RADIO: return m_pRadioController->RadioStopModule(0, 0);
    case MODULE_RECORD:
    case MODULE_BURNING: return m_pRecordHubController->RecordStopModule(0, 0);
    case MODULE_VIDEO: return m_pVideoController->VideoStopModule(0, 0);
    case MODULE_TV: return m_pTvController->TVStopModule(0, 0);
    default: return 0;
  }
}

int CUISystem::OnHome(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  // The active module is read before it is set to MODULE_NONE, so the home page is shown before
  // the old module is stopped.
  const int previous = m_pConfig->m_nActiveModule;
  m_pConfig->m_nActiveModule = MODULE_NONE;
  if (m_pHomePage) m_pHomePage->ShowPage();
  // Only previous values 1 to 8 reach ExitModule; any other value leaves nothing to stop.
  if (previous >= 1 && previous <= 8) ExitModule(previous, 1);
  if (m_pUICallback) {
    m_pUICallback->NotifyCaptionBar(1);
    // The caption-bar step depends on the vendor id the callback reports. Id 2 calls
    // SetCaptionBarVisible(1, 0). Id 1 posts the hotkey controller mode instead and, when debug
    // notices are on, writes a debug line.
    const int vendor = m_pUICallback->GetVendorId();
    if (vendor == 2) m_pUICallback->SetCaptionBarVisible(1, 0);
    if (vendor == 1) {
      PostHotkeyControllerMode(0, 4, nullptr);
      if (m_pConfig->m_bDebugNotices) plat::OutputDebugStringA("VAZIDU ZORIDO MODE");
    }
  }
  return 1;
}

int CUISystem::OnBack(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  // Each module runs its own back step. The setting module steps back in its page only when that
  // page exists. Any other value, MODULE_NONE included, falls through to OnHome. The result is 1
  // whatever the step returns.
  switch (m_pConfig->m_nActiveModule) {
    case MODULE_PHOTO: m_pPhotoController->PhotoBack(0, 0); break;
    case MODULE_MUSIC: m_pMusicController->OnMusicBack(0, 0); break;
    case MODULE_MOVIE: m_pMovieController->OnMovieBack(0, 0); break;
    case MODULE_RADIO: m_pRadioController->RadioBack(0, 0); break;
    case MODULE_RECORD:
    case MODULE_BURNING: m_pRecordHubController->RecordBack(0, 0); break;
    case MODULE_VIDEO: m_pVideoController->VideoBack(0, 0); break;
    case MODULE_TV: m_pTvController->TVBack(0, 0); break;
    case MODULE_SETTING:
      if (m_pModule9Page) m_pModule9Page->GoBack();
      break;
    default: OnHome(0, 0); break;
  }
  return 1;
}

// Stops the active module as OnHome does, but passes 0 as the Movie flag and leaves the active
// module unchanged. Without a config it still returns 1.
int CUISystem::StopActiveModule() {
  if (!m_pConfig) return 1;
  const int module = m_pConfig->m_nActiveModule;
  if (module >= 1 && module <= 8) ExitModule(module, 0);
  return 1;
}

// Runs when the OSD hides and reshows one lasting mark if the state calls for it.
// m_bPauseNoticeText keeps the pause mark; m_bKeepScanOsd keeps the fast-forward and rewind marks.
// Each flag is tested against the module's own state codes: photo slide show 2, 3 and 4, music 1,
// 3 and 4. The first match returns ShowNamedItem's result and skips the mute check.
int CUISystem::OnHideOsd(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !m_pConfig->m_pMovie || !m_pConfig->m_pVideo || !m_pConfig->m_pPhoto || !m_pConfig->m_pMusic) {
    return 0;
  }
  const CConfig& config = *m_pConfig;
  const bool lastingPause = config.m_bPauseNoticeText != 0;
  const bool lastingSpeed = config.m_bKeepScanOsd != 0;
  switch (config.m_nActiveModule) {
    case MODULE_PHOTO:
      if (lastingPause && m_pStates->nSlideShowState == 2) return ShowNamedItem("PAUSE");
      if (lastingSpeed && m_pStates->nSlideShowState == 3) return ShowNamedItem("FASTFORWARD");
      if (lastingSpeed && m_pStates->nSlideShowState == 4) return ShowNamedItem("REWIND");
      break;
    case MODULE_MUSIC:
      if (lastingPause && m_pStates->nMusicState == 1) return ShowNamedItem("PAUSE");
      if (lastingSpeed && m_pStates->nMusicState == 3) return ShowNamedItem("FASTFORWARD");
      if (lastingSpeed && m_pStates->nMusicState == 4) return ShowNamedItem("REWIND");
      break;
    case MODULE_MOVIE:
      if (lastingPause && m_pStates->nMoviePlayState == 3) return ShowNamedItem("PAUSE");
      // The play speed comes from the DVD engine, which reports it once built.
      break;
    case MODULE_VIDEO:
      if (lastingPause && m_pStates->nVideoPlayState == 3) return ShowNamedItem("PAUSE");
      break;
    case MODULE_TV:
      // A running recording's mark over the live picture.
      if (Tv().TVOnOsdHidden()) return 1;
      break;
    default: break;
  }
  // Reached only when no module mark was shown. MUTEON appears when m_bKeepMuteOsd is set and
  // ReadVolume succeeds with mute on; a failed read shows nothing.
  if (config.m_bKeepMuteOsd) {
    int mute = 0;
    float volume = 0.0f;
    if (ReadVolume(mute, volume) && mute) return ShowNamedItem("MUTEON");
  }
  return 1;
}
