// The radio engine's events (IRadioEventSink) as the Radio controller handles
// them: the band scan, recordings started and stopped by the engine, the RDS
// texts; and the signal poll of the schedule timer's tick.
#include <string>

#include "corebridge/modules/radio/radio_controller_internal.h"

using namespace radio_controller;

namespace {

// The context for an engine event; none while the radio is not the active
// module (a late event of a closed radio must not redraw another module).
std::optional<Ctx> EventCtx(CUISystem& system) {
  CConfig* config = system.Config();
  // A missing config counts as an inactive radio; MakeCtx then adds its own nullopt when the radio
  // section is absent.
  if (!config || config->m_nActiveModule != MODULE_RADIO) return std::nullopt;
  return MakeCtx(system);
}

// Pages whose station list OnStationFound refills and redraws with flag 1 as each station of a
// scan arrives.
bool OnStationPages(int page) {
  return page == kPageMain || page == kPageSetting || page == kPageFrequencySetting || page == kPageMainStation;
}

// Pages that show the RDS texts and the signal level, the only ones on which OnRdsText and
// RadioCommand draw.
bool OnTextPages(int page) { return page == kPageMain || page == kPageRadioText || page == kPageMainStation; }

}  // namespace

int CRadioController::RadioSinkTable::OnSearchStarted() {
  auto c = EventCtx(owner_.m_system);
  if (!c) return 0;
  // Stays muted for the whole scan; OnSearchEnded unmutes before tuning to the result.
  Mute(*c, 1);
  c->radio.m_nRecordState = RADIO_SCANNING;
  c->Redraw(0);
  return 1;
}

int CRadioController::RadioSinkTable::OnStationFound(int frequency) {
  auto c = EventCtx(owner_.m_system);
  if (!c) return 0;
  CRadioConfig& radio = c->radio;
  // The RDS text held at this moment names the station; with none, the frequency's text does.
  const std::string name = radio.m_strRdsText.empty() ? FrequencyText(frequency, radio.m_nCurBand) : radio.m_strRdsText;
  // Each found station is appended to the current band and made current, so during a scan the
  // current index points at the newest entry.
  radio.AddRadioStation(frequency, name, 1, RADIO_BAND_CURRENT);
  if (int* current = radio.CurrentStationIndex(RADIO_BAND_CURRENT))
    *current = radio.GetRadioStationCount(RADIO_BAND_CURRENT) - 1;
  float progress = 0.0f;
  // The engine reports a 0..1 fraction, stored truncated as a percent (0.375 gives 37); a failed
  // call or an out-of-range value keeps the previous percent.
  if (c->engine && SUCCEEDED(c->engine->GetScanProgress(&progress)) && progress >= 0.0f && progress <= 1.0f)
    radio.m_nScanProgress = static_cast<int>(progress * 100.0f);
  if (OnStationPages(radio.m_nPage)) {
    c->RefreshList();
    c->Redraw(1);
  }
  return 1;
}

int CRadioController::RadioSinkTable::OnSearchEnded() {
  auto c = EventCtx(owner_.m_system);
  if (!c) return 0;
  CRadioConfig& radio = c->radio;
  Mute(*c, 0);
  RadioStation first;
  // An empty list leaves the tuner where the scan stopped; otherwise the first station is tuned
  // and made current.
  if (radio.GetRadioStation(0, first, RADIO_BAND_CURRENT)) {
    Tune(*c, first.nFrequency);
    if (int* current = radio.CurrentStationIndex(RADIO_BAND_CURRENT)) *current = 0;
  }
  radio.m_nRecordState = RADIO_LISTENING;
  if (radio.m_nPage == kPageMainStation || radio.m_nPage == kPageGeneralStation) {
    c->RefreshList();
    c->Redraw(1);
  } else {
    c->Redraw(radio.m_nPage == kPageSetting ? 1 : 0);
  }
  return 1;
}

int CRadioController::RadioSinkTable::OnRecordingStarted() {
  auto c = EventCtx(owner_.m_system);
  if (!c) return 0;
  // The same vendor-4 page switch that RecordingStarted makes when the controller itself starts a
  // recording.
  if (c->Vendor4() && c->radio.m_nPage != kPageMainStation) {
    c->SetPage(kPageMainStation);
    c->ShowCurrent();
    c->RefreshList();
  }
  c->radio.m_nRecordState = RADIO_RECORDING;
  c->Redraw(0);
  return 1;
}

int CRadioController::RadioSinkTable::OnRecordingStopped() {
  auto c = EventCtx(owner_.m_system);
  if (!c) return 0;
  int& state = c->radio.m_nRecordState;
  // Only a recording state falls back to listening; a stop event during a scan or playback leaves
  // that state alone.
  if (state == RADIO_RECORDING || state == RADIO_SCHEDULED_RECORDING) state = RADIO_LISTENING;
  return 1;
}

int CRadioController::RadioSinkTable::OnRdsText(std::string CRadioConfig::*field, const char* text) {
  auto c = EventCtx(owner_.m_system);
  if (!c || !c->radio.m_bRadioText) return 0;
  // The member pointer picks which of the four RDS strings is replaced; a null text empties it.
  c->radio.*field = text ? text : "";
  if (OnTextPages(c->radio.m_nPage)) c->DrawText();
  return 1;
}

int CRadioController::RadioSinkTable::OnRadioText(const char* text) { return OnRdsText(&CRadioConfig::m_strRdsText, text); }
int CRadioController::RadioSinkTable::OnProgramType(const char* name) {
  return OnRdsText(&CRadioConfig::m_strRdsType, name);
}
int CRadioController::RadioSinkTable::OnClockTime(const char* text) {
  return OnRdsText(&CRadioConfig::m_strRdsDateTime, text);
}
int CRadioController::RadioSinkTable::OnStationName(const char* name) {
  return OnRdsText(&CRadioConfig::m_strRdsStation, name);
}

int CRadioController::RadioCommand(std::intptr_t, std::intptr_t) {
  RunStep("RadioCommand");
  auto c = EventCtx(m_system);
  // Polled on the schedule timer's tick; the text is redrawn only when the level differs from
  // m_nStoredSignal, the last level stored. It returns 0 off the text pages, without an engine, or
  // when the read fails.
  if (!c || !c->engine || !OnTextPages(c->radio.m_nPage)) return 0;
  int level = 0;
  if (FAILED(c->engine->GetSignalStrength(&level))) return 0;
  if (level != c->radio.m_nStoredSignal) {
    c->radio.m_nStoredSignal = level;
    c->radio.m_nSignalLevel = level;
    c->DrawText();
  }
  return 1;
}
