// CRadioCore: open and close, the hidden window that delivers worker events,
// and the calls that kind 1 serves from its tuner and kind 2 passes on to
// the outside radio component.
#include "engines/capture/radiodeck/radio_core.h"

#include <cmath>

#include "platform/com/hand_out.h"
#include "platform/com/runtime.h"
#include "platform/sys/last_error.h"
#include "platform/win/message.h"
#include "platform/win/owned_window.h"

using namespace plat;
using plat::radio::Modulation;

namespace {

// How many engines share the window class: the last one unregisters it, so
// a class never outlives the library holding its window procedure.
std::mutex g_classMutex;
// Changed only under g_classMutex and incremented only after registration succeeded.
int g_classUsers = 0;

// Rounds to nearest because a product such as 87.5 * 1e6 may come out a hair under 87500000, and
// truncation would lose a hertz.
int ToInt(double value) { return static_cast<int>(std::llround(value)); }

}  // namespace

CRadioCore::CRadioCore() : CRadioCore(&plat::radio::OpenRadioTuner) {}

// The window is created here, so queued events are delivered on the constructing thread. If
// registration fails, m_hWnd stays null and Post only queues.
CRadioCore::CRadioCore(TunerOpener openTuner) : m_openTuner(std::move(openTuner)) { CreateHiddenWindow(); }

CRadioCore::~CRadioCore() {
  // Close runs first so that Stop ends any worker before the window that delivers its events goes
  // away.
  Close();
  DestroyHiddenWindow();
}

// --- Hidden window -------------------------------------------------------------

void CRadioCore::CreateHiddenWindow() {
  std::lock_guard lock(g_classMutex);
  if (!RegisterSharedWindowClass(kWindowClass, &CRadioCore::WindowProc)) return;
  ++g_classUsers;
  m_hWnd = CreateOwnedWindow(kWindowClass, this);
}

void CRadioCore::DestroyHiddenWindow() {
  std::lock_guard lock(g_classMutex);
  DestroyOwnedWindow(m_hWnd);
  if (g_classUsers > 0 && --g_classUsers == 0) UnregisterClass(kWindowClass, nullptr);
}

LRESULT CRadioCore::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Until the window's user data holds the engine, `self` is null and every message goes to
  // DefWindowProc.
  auto* self = reinterpret_cast<CRadioCore*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (self && msg == radiodeck::kMsgDeliver) {
    self->DeliverQueued();
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void CRadioCore::Post(std::function<void(IRadioEventSink&)> call) {
  {
    std::lock_guard lock(m_queueMutex);
    m_queue.push_back(std::move(call));
  }
  // One message is posted per call. DeliverQueued drains everything, so later messages may find
  // the queue empty and return at once.
  if (m_hWnd) PostMessage(m_hWnd, radiodeck::kMsgDeliver, 0, 0);
}

void CRadioCore::DeliverQueued() {
  // The lock is held only while taking one item. Each call runs unlocked and may itself Post more,
  // which the same loop then picks up.
  for (;;) {
    std::function<void(IRadioEventSink&)> call;
    {
      std::lock_guard lock(m_queueMutex);
      if (m_queue.empty()) return;
      call = std::move(m_queue.front());
      m_queue.pop_front();
    }
    // The sink in place now: one that Close let go hears nothing more.
    if (m_pSink) call(*m_pSink);
  }
}

// --- Open and close ----------------------------------------------------------------

HRESULT CRadioCore::Open(int kind, const char* folder) {
  // Closing first drops the previous session. A failed open closes again to drop partly set
  // members. An unknown kind stays at E_FAIL.
  Close();
  HRESULT hr = E_FAIL;
  if (kind == kRadioKindTuner) {
    hr = OpenTuner();
  } else if (kind == kRadioKindComponent) {
    hr = OpenComponent(folder);
  }
  if (FAILED(hr)) {
    Close();
    return hr;
  }
  m_nState = kRadioPlaying;
  return S_OK;
}

HRESULT CRadioCore::OpenTuner() {
  std::shared_ptr<plat::radio::IRadioTuner> tuner = m_openTuner ? m_openTuner() : nullptr;
  // Without an opener, a tuner or an FM band, the open fails before anything is kept.
  if (!tuner || !plat::radio::FindBand(tuner->Bands(), Modulation::kFm)) return E_FAIL;
  tuner->SetMute(false);
  // Members are set only once the pipeline starts. On failure, the local tuner is simply released.
  auto pipeline = radiodeck::RadioPipeline::Start(tuner->MakeAudioSource());
  if (!pipeline) return E_FAIL;
  m_tuner = std::move(tuner);
  m_pipeline = std::move(pipeline);
  m_nKind = kRadioKindTuner;
  m_nDevice = kRadioDeviceTuner;
  // A tuner that also has AM gets the band-switch flag in its device id.
  if (TunerBand(2)) m_nDevice |= kRadioDeviceSwitchesBand;
  // The tuner may sit outside FM (or nowhere yet): it starts at the band's foot.
  return UseTunerBand(1);
}

std::optional<plat::radio::RadioBand> CRadioCore::TunerBand(int band) const {
  if (!m_tuner || (band != 1 && band != 2)) return std::nullopt;
  return plat::radio::FindBand(m_tuner->Bands(), band == 2 ? Modulation::kAm : Modulation::kFm);
}

HRESULT CRadioCore::UseTunerBand(int band) {
  const auto found = TunerBand(band);
  if (!found) return E_FAIL;
  // AM engine values are thousandths of a hertz. A 1602 kHz top gives 1602000000, which fits, but
  // any AM band topping about 2147 kHz is refused.
  const std::int64_t units = band == 2 ? 1000 : 1;
  // Engine values are 32-bit: a band beyond them cannot be offered.
  if (found->highHz * units > 2147483647) return E_FAIL;
  const std::int64_t tuned = m_tuner->Frequency();
  // Outside the band, the tuner is moved to the band's foot, and the generation is bumped so the
  // RDS state of the old station is dropped.
  if (tuned < found->lowHz || tuned > found->highHz) {
    if (!m_tuner->SetFrequency(found->lowHz)) return E_FAIL;
    ++m_nTuneGeneration;
  }
  m_nBand = band;
  m_nUnitsPerHz = units;
  m_nBandLow = static_cast<int>(found->lowHz * units);
  m_nBandHigh = static_cast<int>(found->highHz * units);
  return S_OK;
}

HRESULT CRadioCore::OpenComponent(const char* folder) {
  if (!m_pComponent) {
    HRESULT hr = CoCreateInstance(CLSID_RadioTuner, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                  IID_IRadioTuner, reinterpret_cast<void**>(m_pComponent.ReleaseAndGetAddressOf()));
    if (FAILED(hr)) return hr;
  }
  HRESULT hr = m_pComponent->Open(folder);
  if (FAILED(hr)) return hr;
  m_nKind = kRadioKindComponent;
  m_nDevice = kRadioDeviceComponent;
  int value = 0;
  // Band -1 goes through BandEdge to ComponentRange with code -1. An edge that cannot be read
  // stays at the 0 that Close left.
  if (SUCCEEDED(GetBandHigh(&value, -1))) m_nBandHigh = value;
  if (SUCCEEDED(GetBandLow(&value, -1))) m_nBandLow = value;
  return S_OK;
}

HRESULT CRadioCore::Close() {
  // Stop comes first so searching or recording has ended before the tuner, pipeline and component
  // are released. The component is closed only if it was opened as kind 2.
  Stop();
  ReleaseTunerCard();
  m_pipeline.reset();
  m_tuner.reset();
  if (m_pComponent) {
    if (m_nKind == kRadioKindComponent) m_pComponent->Close();
    m_pComponent.Reset();
  }
  {
    std::lock_guard lock(m_queueMutex);
    // Clearing the queue means no event from the closed session reaches a sink later.
    m_queue.clear();
  }
  m_nKind = 0;
  m_nDevice = 0;
  m_nBandHigh = m_nBandLow = 0;
  m_nBand = 1;
  m_nUnitsPerHz = 1;
  m_nState = kRadioClosed;
  return S_OK;
}

// --- Plain calls ---------------------------------------------------------------------

HRESULT CRadioCore::SetMute(int mute) {
  if (m_nKind == kRadioKindTuner) {
    // The volume element: pausing would stall the live source and cut a
    // recording short.
    m_pipeline->SetMute(mute != 0);
    // Kind 1 always has a pipeline, because OpenTuner sets the kind only after storing it.
    return S_OK;
  }
  if (m_nKind == kRadioKindComponent) return m_pComponent->SetMute(mute);
  return E_FAIL;
}

HRESULT CRadioCore::GetDeviceId(int* value) { return HandOut(value, m_nDevice); }

HRESULT CRadioCore::GetState(int* state) { return HandOut(state, m_nState); }

HRESULT CRadioCore::GetSignalStrength(int* level) {
  // Component readings are floats truncated toward zero.
  return ReadOpenRadio<float>(
      level, [this] { return plat::radio::SignalLevel(m_tuner->Signal()); },
      [this](float* value) { return m_pComponent->GetSignal(value); },
      [](float value) { return static_cast<int>(value); });
}

HRESULT CRadioCore::IsSignalStrong(int* strong) {
  if (!strong) return E_POINTER;
  if (m_nKind != kRadioKindTuner) return E_FAIL;
  *strong = plat::radio::SignalLevel(m_tuner->Signal()) > 4 ? 1 : 0;
  return S_OK;
}

HRESULT CRadioCore::GetBand(int* band) {
  if (!band) return E_POINTER;
  if (m_nKind == kRadioKindTuner) {
    *band = m_nBand;
    return S_OK;
  }
  if (m_nKind != kRadioKindComponent) return E_FAIL;
  int value = 0;
  const HRESULT hr = m_pComponent->GetBand(&value);
  if (FAILED(hr)) return hr;
  *band = value == kRadioTunerAm ? 2 : 1;
  return S_OK;
}

HRESULT CRadioCore::SetBand(int band) {
  if (m_nKind == kRadioKindTuner) {
    // A band switch ends a running search of the other band.
    if (m_nState == kRadioSearching) Stop();
    return UseTunerBand(band);
  }
  if (m_nKind != kRadioKindComponent) return E_FAIL;
  if (band == 1) return m_pComponent->SetBand(kRadioTunerFm);
  if (band == 2) return m_pComponent->SetBand(kRadioTunerAm);
  return E_FAIL;
}

HRESULT CRadioCore::ComponentRange(int band, bool high, int* frequency) {
  // A band other than 1 or 2 passes code -1. The range in megahertz is turned into hertz, so 87.5
  // becomes 87500000.
  const int code = band == 2 ? kRadioTunerAm : band == 1 ? kRadioTunerFm : -1;
  double low = 0;
  double top = 0;
  const HRESULT hr = m_pComponent->GetBandRange(&low, &top, code);
  if (FAILED(hr)) return hr;
  *frequency = ToInt((high ? top : low) * 1e6);
  return S_OK;
}

HRESULT CRadioCore::BandEdge(int band, bool high, int* frequency) {
  if (!frequency) return E_POINTER;
  if (m_nKind == kRadioKindTuner) {
    // The band asked for, or the current one.
    const auto other = band != m_nBand ? TunerBand(band) : std::nullopt;
    if (other) {
      const std::int64_t units = band == 2 ? 1000 : 1;
      *frequency = static_cast<int>((high ? other->highHz : other->lowHz) * units);
    } else {
      *frequency = high ? m_nBandHigh : m_nBandLow;
    }
    return S_OK;
  }
  if (m_nKind == kRadioKindComponent) return ComponentRange(band, high, frequency);
  return E_FAIL;
}

HRESULT CRadioCore::GetBandLow(int* frequency, int band) { return BandEdge(band, false, frequency); }

HRESULT CRadioCore::GetBandHigh(int* frequency, int band) { return BandEdge(band, true, frequency); }

HRESULT CRadioCore::GetFrequency(int* frequency) {
  return ReadOpenRadio<double>(
      frequency, [this] { return static_cast<int>(m_tuner->Frequency() * m_nUnitsPerHz); },
      [this](double* value) { return m_pComponent->GetFrequency(value); },
      [](double value) { return ToInt(value * 1e6); });
}

HRESULT CRadioCore::SetFrequency(int frequency) {
  if (m_nKind == kRadioKindTuner) {
    // Only inside the current band: an FM value is no AM frequency.
    if (frequency < m_nBandLow || frequency > m_nBandHigh) return E_FAIL;
    // Integer division back to hertz: AM 999000500 tunes to 999000.
    if (!m_tuner->SetFrequency(frequency / m_nUnitsPerHz)) return E_FAIL;
    // RDS of the station left behind is forgotten (the reader reports an
    // empty radio text).
    ++m_nTuneGeneration;
    return S_OK;
  }
  // Engine hertz become the component's megahertz.
  if (m_nKind == kRadioKindComponent) return m_pComponent->SetFrequency(frequency * 0.000001);
  return E_FAIL;
}

HRESULT CRadioCore::SetArea(int area) {
  if (m_nKind != kRadioKindComponent) return E_FAIL;
  // Only areas 0 to 2 exist; anything else fails without calling the component.
  switch (area) {
    case 0: return m_pComponent->SetArea(kRadioTunerAreaOther);
    case 1: return m_pComponent->SetArea(kRadioTunerArea1);
    case 2: return m_pComponent->SetArea(kRadioTunerArea81);
    default: return E_FAIL;
  }
}

HRESULT CRadioCore::GetStereo(int* stereo) {
  if (!stereo) return E_POINTER;
  if (m_nKind != kRadioKindComponent) return E_FAIL;
  int mode = 0;
  const HRESULT hr = m_pComponent->GetStereo(&mode);
  // Any nonzero stereo mode from the component is reported as 1.
  if (SUCCEEDED(hr)) *stereo = mode == 0 ? 0 : 1;
  return hr;
}

HRESULT CRadioCore::SetComponentOption15(double* presets) {
  // The preset calls need only a component, whatever kind is open.
  if (!m_pComponent) return E_FAIL;
  return m_pComponent->LoadPresets(presets);
}

HRESULT CRadioCore::SetComponentOption14(double* presets) {
  if (!m_pComponent) return E_FAIL;
  return m_pComponent->StorePresets(presets);
}

// --- Recording and stop --------------------------------------------------------------

HRESULT CRadioCore::StartRecord(const char* file, int format, IRadioEventSink* sink) {
  Stop();
  // File, format and sink are kept even when the kind is not 1 and the call fails.
  m_recordFile = file ? file : "";
  m_nRecordFormat = format;
  m_pSink = sink;
  if (m_nKind != kRadioKindTuner) return E_FAIL;
  // A failed start leaves no branch and no empty file; playback goes on.
  if (!m_pipeline->StartRecording(m_recordFile, format)) return E_FAIL;
  m_nState = kRadioRecording;
  // Unlike worker events, this notification runs directly on the caller's thread.
  if (m_pSink) m_pSink->OnRecordingStarted();
  return S_OK;
}

HRESULT CRadioCore::Stop() {
  // A joinable search thread is handled even if the state has moved on. The flag is set under
  // m_waitMutex so a waiter cannot check it and then sleep past the notify.
  if (m_nState == kRadioSearching || m_scanThread.joinable()) {
    {
      std::lock_guard lock(m_waitMutex);
      m_bStopScan = true;
    }
    m_wake.notify_all();
    // Every wait of the search wakes on the stop flag: the join is short.
    if (m_scanThread.joinable()) m_scanThread.join();
  } else if (m_nState == kRadioRecording) {
    // OnRecordingStopped is sent only when the pipeline reports that a recording was actually
    // stopped.
    if (m_pipeline && m_pipeline->StopRecording() && m_pSink) m_pSink->OnRecordingStopped();
  }
  // Any open state settles back to playing, while a closed engine stays closed.
  if (m_nState != kRadioClosed) m_nState = kRadioPlaying;
  return S_OK;
}
