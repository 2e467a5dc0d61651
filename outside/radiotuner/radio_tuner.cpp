/*
 * Carries out the radio component's calls on a platform tuner object. Open takes a tuner that has
 * an FM band and starts on FM; every later change of band, frequency or area goes through Tune,
 * which snaps the value to the current area's band plan, sets the hardware in hertz and only then
 * records band and frequency. m_frequency keeps the last value of each band, so switching band
 * returns to it. Presets go straight to the preset file in the folder given to Open.
 */
#include "outside/radiotuner/radio_tuner.h"

#include "outside/radiotuner/preset_file.h"

using namespace plat;
using plat::radio::Modulation;

// Close runs first so a repeated Open mutes and drops the previous tuner before taking a new one.
HRESULT CRadioTuner::Open(const char* folder) {
  Close();
  m_tuner = plat::radio::OpenRadioTuner();
  // A tuner without an FM band is released and refused; AM is optional and checked on each SetBand
  // through HasAm.
  if (!m_tuner || !plat::radio::FindBand(m_tuner->Bands(), Modulation::kFm)) {
    m_tuner.reset();
    return E_FAIL;
  }
  m_folder = folder ? folder : "";
  m_nBand = kRadioTunerFm;
  // Start where the tuner is when that lies in the plan, else at its foot.
  const radiotuner::BandPlan fm = Plan(kRadioTunerFm);
  // The tuner's frequency in hertz divided by the plan's factor gives the displayed unit; a value
  // outside the FM plan starts at the plan's low end instead.
  const double tuned = static_cast<double>(m_tuner->Frequency()) / fm.hertz;
  m_frequency[kRadioTunerFm] = tuned >= fm.low && tuned <= fm.high ? radiotuner::Snap(fm, tuned) : fm.low;
  m_frequency[kRadioTunerAm] = Plan(kRadioTunerAm).low;
  m_tuner->SetMute(false);
  // Open's result is that of tuning the start frequency, so a tuner that refuses it makes Open
  // fail.
  return Tune(kRadioTunerFm, m_frequency[kRadioTunerFm]);
}

HRESULT CRadioTuner::Close() {
  // The sound is the card's radio line rather than a stream of this object, so the tuner is muted
  // before it is released.
  if (m_tuner) m_tuner->SetMute(true);
  m_tuner.reset();
  return S_OK;
}

bool CRadioTuner::HasAm() const {
  return m_tuner && plat::radio::FindBand(m_tuner->Bands(), Modulation::kAm).has_value();
}

radiotuner::BandPlan CRadioTuner::Plan(int band) const { return radiotuner::PlanOf(band == kRadioTunerFm, m_nArea); }

// Needs an open tuner; each caller checks m_tuner first. When the hardware refuses the frequency,
// band and remembered frequency stay as they were.
HRESULT CRadioTuner::Tune(int band, double value) {
  const radiotuner::BandPlan plan = Plan(band);
  const double snapped = radiotuner::Snap(plan, value);
  if (!m_tuner->SetFrequency(radiotuner::ToHertz(plan, snapped))) return E_FAIL;
  m_nBand = band;
  m_frequency[band] = snapped;
  return S_OK;
}

HRESULT CRadioTuner::SetBand(int band) {
  if (!m_tuner) return E_FAIL;
  if (band != kRadioTunerFm && band != kRadioTunerAm) return E_INVALIDARG;
  // Switching to AM on a tuner without an AM band fails without changing the current band.
  if (band == kRadioTunerAm && !HasAm()) return E_FAIL;
  return Tune(band, m_frequency[band]);
}

HRESULT CRadioTuner::GetBand(int* band) {
  return FromOpenTuner(band, [this] { return m_nBand; });
}

HRESULT CRadioTuner::SetFrequency(double frequency) {
  if (!m_tuner) return E_FAIL;
  return Tune(m_nBand, frequency);
}

HRESULT CRadioTuner::GetFrequency(double* frequency) {
  return FromOpenTuner(frequency, [this] { return m_frequency[m_nBand]; });
}

HRESULT CRadioTuner::SetMute(int mute) {
  if (!m_tuner) return E_FAIL;
  return m_tuner->SetMute(mute != 0) ? S_OK : E_FAIL;
}

// The area is stored even with no tuner open; Plan reads it on the next Open.
HRESULT CRadioTuner::SetArea(int area) {
  if (area != kRadioTunerAreaOther && area != kRadioTunerArea81 && area != kRadioTunerArea1) return E_INVALIDARG;
  m_nArea = area;
  if (!m_tuner) return S_OK;
  // The other band's frequency moves into the new plan too.
  const int other = m_nBand == kRadioTunerFm ? kRadioTunerAm : kRadioTunerFm;
  m_frequency[other] = radiotuner::Snap(Plan(other), m_frequency[other]);
  // Retunes the current band so the hardware follows the new plan at once.
  return Tune(m_nBand, m_frequency[m_nBand]);
}

HRESULT CRadioTuner::GetStereo(int* stereo) {
  // Stereo is reported only on FM; AM always gives 0.
  return FromOpenTuner(stereo, [this] { return m_nBand == kRadioTunerFm && m_tuner->Stereo() ? 1 : 0; });
}

HRESULT CRadioTuner::GetBandRange(double* low, double* high, int band) {
  if (!low || !high) return E_POINTER;
  // -1 asks for the current band; the range comes from the plan alone, so this works without an
  // open tuner.
  if (band == -1) band = m_nBand;
  if (band != kRadioTunerFm && band != kRadioTunerAm) return E_INVALIDARG;
  const radiotuner::BandPlan plan = Plan(band);
  *low = plan.low;
  *high = plan.high;
  return S_OK;
}

HRESULT CRadioTuner::GetSignal(float* level) {
  return FromOpenTuner(level, [this] { return static_cast<float>(plat::radio::SignalLevel(m_tuner->Signal())); });
}

HRESULT CRadioTuner::StorePresets(const double* presets) {
  if (!presets) return E_POINTER;
  radiotuner::Presets values{};
  // Copies kRadioTunerPresetCount values, so the caller's array must hold at least that many.
  for (int i = 0; i < kRadioTunerPresetCount; ++i) values[i] = presets[i];
  // Cleared first so GetLastFailure describes only this call's failure, and is empty after a
  // success.
  m_storeFailure.clear();
  return radiotuner::StorePresetFile(m_folder, values, &m_storeFailure) ? S_OK : E_FAIL;
}

HRESULT CRadioTuner::GetLastFailure(char* text, std::int32_t size) {
  return CopyLastFailure(m_storeFailure, text, size);
}

HRESULT CRadioTuner::LoadPresets(double* presets) {
  if (!presets) return E_POINTER;
  // A missing or unreadable file gives zeros and still returns S_OK.
  const radiotuner::Presets values = radiotuner::LoadPresetFile(m_folder);
  for (int i = 0; i < kRadioTunerPresetCount; ++i) presets[i] = values[i];
  return S_OK;
}
