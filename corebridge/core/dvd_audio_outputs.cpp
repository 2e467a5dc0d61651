// The DVD engine's audio outputs (the speaker modes the Movie settings
// offer), asked once: after start-up, when the media framework has started,
// or at once by the first Movie entry or audio setting that comes before.
#include <cstdint>

#include "corebridge/core/config.h"
#include "corebridge/core/hidden_window.h"
#include "corebridge/core/movie_config.h"
#include "corebridge/core/ui_system_object.h"
#include "platform/sys/free_memory.h"
#include "platform/win/message.h"

void CUISystem::OnDvdAudioCapsTimer() {
  if (!m_bMediaStartDelayBegun && m_pHiddenWindow && m_services.mediaStartDelayMs > 0) {
    m_bMediaStartDelayBegun = true;
    plat::SetTimer(m_pHiddenWindow->Handle(), kDvdAudioCapsTimer, m_services.mediaStartDelayMs, nullptr);
    return;
  }
  if (m_pHiddenWindow) plat::KillTimer(m_pHiddenWindow->Handle(), kDvdAudioCapsTimer);
  if (m_services.startMediaInBackground && m_pHiddenWindow && !m_mediaStart.joinable()) {
    // The worker may finish after the window is gone: the post then fails.
    m_mediaStart = m_services.startMediaInBackground(
        [hwnd = m_pHiddenWindow->Handle()] { plat::PostMessage(hwnd, WM_MEDIA_STARTED, 0, 0); });
    return;
  }
  EnsureDvdAudioOutputCaps();
}

void CUISystem::OnMediaStarted() {
  EnsureDvdAudioOutputCaps();
  // The start-up's last step: what it allocated only on the way is let go.
  plat::ReturnFreeMemoryToTheSystem();
}

void CUISystem::EnsureDvdAudioOutputCaps() {
  if (!m_bDvdAudioCapsPending) return;
  m_bDvdAudioCapsPending = false;
  QueryDvdAudioOutputCaps();
}

int CUISystem::QueryDvdAudioOutputCaps() {
  RunStep("QueryDvdAudioOutputCaps");
  auto dvd = CoreService<IDiscRunner>();
  if (!dvd || !m_pConfig) return 0;
  CMovieConfig& movie = *m_pConfig->m_pMovie;
  if (!movie.m_arrSpeakers.empty()) return 1;
  std::uint32_t caps = 0;
  if (plat::FAILED(dvd->GetAudioOutputCaps(&caps))) return 1;
  // The engine's speaker bits: 8 two speakers, 4 S/PDIF, 0x10 four and 0x20
  // six speakers, 0x20000 headphones.
  constexpr struct {
    std::uint32_t bit;
    std::uint32_t mode;
  } kModes[] = {{8, 1}, {4, 2}, {0x10, 3}, {0x20, 4}, {0x20000, 5}};
  for (const auto& m : kModes)
    if (caps & m.bit) movie.m_arrSpeakers.push_back(m.mode);
  return 1;
}
