// CGrabber: tuning, channel queries, the recorder's own search, the timed
// channel scan, the channel wall and the TV country.
#include <cstdio>
#include <cstring>

#include "engines/capture/grabber/channel_stepping.h"
#include "engines/capture/grabber/grabber.h"
#include "platform/win/message.h"
#include "platform/win/mmtimer.h"

using namespace plat;
using namespace grabber;

namespace {

// The first scan step waits longer than the 800 ms steps after it.
constexpr UINT kScanFirstShotMs = 2000;
constexpr UINT kScanShotMs = 800;
constexpr UINT kWallShotMs = 300;
// Delay between tuning a wall channel and requesting its picture.
constexpr UINT kWallPictureDelayMs = 200;
constexpr UINT_PTR kWallTimerId = 1;

// Ignores a null `out`; snprintf truncates to `size` - 1 characters and terminates the string.
void CopyText(char* out, const char* text, std::size_t size) {
  if (!out) return;
  std::snprintf(out, size, "%s", text);
}

}  // namespace

HRESULT CGrabber::QueryChannel(int channel, TvChannelInfo& info) {
  if (!m_pRecorder) return E_FAIL;
  // Cleared first, so a failed query leaves zero fields, for example a status of 0, in what the
  // callers pass on.
  info = TvChannelInfo{};
  return m_nAntenna ? m_pRecorder->QueryAntennaChannel(channel, &info)
                    : m_pRecorder->QueryCableChannel(channel, &info);
}

std::optional<bool> CGrabber::ChannelStored(int channel) {
  TvChannelInfo info;
  if (FAILED(QueryChannel(channel, info))) return std::nullopt;
  return info.stored != 0;
}

int CGrabber::NextChannel(int current, int steps) {
  if (m_bWholeBand) {
    return StepBand(current, steps, m_nScanStart, [this](int channel) { return ChannelStored(channel); });
  }
  return StepList(m_scanList, current, steps);
}

// The channel is written only on success, so a failed read keeps the previous m_nChannel.
HRESULT CGrabber::ReadBackChannel() {
  int channel = 0;
  const HRESULT hr = m_pRecorder->GetTunedChannel(&channel);
  if (SUCCEEDED(hr)) m_nChannel = channel;
  return hr;
}

HRESULT CGrabber::GetChannelName(char* name, int channel) {
  TvChannelInfo info;
  // For example, with m_nChannel 7, GetChannelName(buf, 0) queries channel 7.
  const HRESULT hr = QueryChannel(channel == 0 ? m_nChannel : channel, info);
  if (SUCCEEDED(hr)) CopyText(name, info.name, kGrabberTextChars);
  return hr;
}

HRESULT CGrabber::GetChannelStatus(int channel, char* name) {
  TvChannelInfo info;
  const HRESULT hr = QueryChannel(channel == 0 ? m_nChannel : channel, info);
  // The buffer is compared first and rewritten only when it differs; a null `name` is skipped, but
  // the query result is still returned.
  if (SUCCEEDED(hr) && name && std::strncmp(name, info.name, kGrabberTextChars) != 0) {
    CopyText(name, info.name, kGrabberTextChars);
  }
  return hr;
}

HRESULT CGrabber::GetChannelRange(int* first, int* last) {
  return m_pRecorder ? m_pRecorder->GetChannelRange(first, last) : E_FAIL;
}

HRESULT CGrabber::SetChannelParam(int value, int channel) {
  if (!m_pRecorder) return E_FAIL;
  // A channel of 0 targets the current channel, and m_nAntenna selects which table is changed.
  return m_pRecorder->SetChannelParam(m_nAntenna, channel ? channel : m_nChannel, value);
}

HRESULT CGrabber::GetTunedChannel(int* channel) {
  return m_pRecorder ? m_pRecorder->GetTunedChannel(channel) : E_FAIL;
}

HRESULT CGrabber::Retune(const std::function<HRESULT(ISysRecorder&)>& tune) {
  // Refuses when no recorder exists or TuningAllowed says no, in which case m_nChannel stays as it
  // was.
  if (!m_pRecorder || !TuningAllowed()) return E_FAIL;
  const HRESULT hr = tune(*m_pRecorder);
  // Reads back even when `tune` failed, so m_nChannel matches whatever channel the recorder ended
  // on.
  ReadBackChannel();
  return hr;
}

HRESULT CGrabber::TuneChannel(int channel) {
  return Retune([&](ISysRecorder& recorder) {
    const HRESULT hr = recorder.Tune(channel);
    // Compared with m_nChannel before the read-back, so tuning to the channel already shown does
    // not call ChannelChanged.
    if (channel != m_nChannel) recorder.ChannelChanged();
    return hr;
  });
}

HRESULT CGrabber::ChannelStep1() {
  return Retune([](ISysRecorder& recorder) { return recorder.ChannelDown(); });
}

HRESULT CGrabber::ChannelStep2() {
  return Retune([](ISysRecorder& recorder) { return recorder.ChannelUp(); });
}

HRESULT CGrabber::ChannelStep3() {
  return Retune([](ISysRecorder& recorder) { return recorder.ChannelPrevious(); });
}

HRESULT CGrabber::Search(int on, int searchState, HRESULT (ISysRecorder::*start)(), HRESULT (ISysRecorder::*stop)()) {
  if (!m_pRecorder) return E_FAIL;
  // A search can only start from preview or a running source; the channel is read first so
  // m_nChannel is current when the search begins.
  if (on == 1 && InState({grabstate::kPreview, grabstate::kSourceRunning})) {
    ReadBackChannel();
    const HRESULT hr = ((*m_pRecorder).*start)();
    // The state changes only if the recorder accepted the start.
    if (SUCCEEDED(hr)) m_nState = searchState;
    return hr;
  }
  // Stopping is allowed only in the matching search state, and m_nState is left unchanged here.
  if (on == 0 && m_nState == searchState) return ((*m_pRecorder).*stop)();
  return E_FAIL;
}

HRESULT CGrabber::AutoScan(int on) {
  return Search(on, grabstate::kAutoScan, &ISysRecorder::StartSearch, &ISysRecorder::StopSearch);
}

HRESULT CGrabber::AutoScanAlternate(int on) {
  return Search(on, grabstate::kAutoScanAlternate, &ISysRecorder::StartSearchAlternate,
                &ISysRecorder::StopSearchAlternate);
}

HRESULT CGrabber::GetChannelSignal(int channel, int* value, int* status) {
  TvChannelInfo info;
  const HRESULT hr = QueryChannel(channel, info);
  if (SUCCEEDED(hr)) {
    if (value) *value = info.value;
    if (status) *status = info.status;
  }
  return hr;
}

HRESULT CGrabber::SetChannelStored(int channel, int value) {
  return m_pRecorder ? m_pRecorder->SetChannelStored(m_nAntenna, channel, value) : E_FAIL;
}

HRESULT CGrabber::GetStoredChannel(int index, int* value, int* status) {
  // Nothing is written for a negative index.
  if (index < 0) return S_OK;
  int counted = 0;
  for (int channel = 0; channel < kBandChannels; ++channel) {
    TvChannelInfo info;
    if (FAILED(QueryChannel(channel, info))) return E_FAIL;
    if (!info.stored) continue;
    // For example, if channels 3, 8 and 20 are stored, index 1 returns the value and status of
    // channel 8; any failed query ends the walk with E_FAIL.
    if (counted++ == index) {
      if (value) *value = info.value;
      if (status) *status = info.status;
      return S_OK;
    }
  }
  return E_FAIL;
}

// --- Timed channel scan -----------------------------------------------------------

HRESULT CGrabber::StartChannelScan(int first, int last, const unsigned* channels) {
  // A timed scan can only start from plain preview.
  if (!m_pRecorder || m_nState != grabstate::kPreview) return E_FAIL;
  // Computed in 64 bits so that extreme first and last values cannot overflow; for example, first
  // 2 and last 10 give 9 positions.
  const long long count = static_cast<long long>(last) - first + 1;
  if (count <= 0 || count > kBandChannels * 4) return E_FAIL;
  m_bWholeBand = channels == nullptr;
  // With a list, exactly `count` entries are copied from the caller's pointer; without one the
  // list is cleared.
  m_scanList.assign(channels ? channels : nullptr, channels ? channels + count : nullptr);
  if (m_bPreviewRestart) {
    m_pRecorder->Preview(0);
    m_pRecorder->SetPreviewOption(0);
    m_pRecorder->Preview(1);
  }
  m_pRecorder->ScanStart(first, last);
  m_nState = grabstate::kChannelScan;
  m_nScanCount = static_cast<int>(count);
  m_nScanPosition = 0;
  // The scan starts on the current channel; position 0 is announced at once, and the first timed
  // step follows after kScanFirstShotMs.
  m_nScanStart = m_nChannel;
  m_nPreviewChannel = m_nChannel;
  StartStepTimer(kScanFirstShotMs);
  TvChannelInfo info;
  // The query result is ignored; if the query fails, the cleared info reports status 0.
  QueryChannel(m_nChannel, info);
  const int channel = m_nChannel;
  Notify([&](IGrabberEventSink& sink) { sink.OnScanStep(0, channel, info.status); });
  return S_OK;
}

HRESULT CGrabber::StopChannelScan() {
  if (!m_pRecorder || m_nState != grabstate::kChannelScan) return E_FAIL;
  // Timers are killed before the state leaves kChannelScan, so a pending step cannot run against
  // the preview.
  KillStepTimers();
  m_nState = grabstate::kPreview;
  const HRESULT hr = m_pRecorder->ScanStop();
  if (m_bPreviewRestart) {
    m_pRecorder->Preview(0);
    m_pRecorder->SetPreviewOption(1);
    m_pRecorder->Preview(1);
  }
  return hr;
}

HRESULT CGrabber::ScanControl(int a, int b, int c, int d, int e) {
  if (!m_pRecorder || m_nState != grabstate::kChannelScan) return E_FAIL;
  return m_pRecorder->ScanControl(a, b, c, d, e);
}

void CGrabber::OnStepTimer() {
  // The one-shot timer has already fired, so it is marked as gone before anything can re-arm it.
  m_nStepTimer = 0;
  // Also prevents the modulo by zero below.
  if (!m_pRecorder || m_nScanCount <= 0) return;
  if (m_nState == grabstate::kChannelScan) {
    // Wraps positions; for example, with 3 positions they run 1, 2, 0, 1 and so on.
    m_nScanPosition = (m_nScanPosition + 1) % m_nScanCount;
    m_nPreviewChannel = NextChannel(m_nPreviewChannel, 1);
    m_pRecorder->ScanStep(m_nScanPosition, m_nPreviewChannel);
    TvChannelInfo info;
    QueryChannel(m_nPreviewChannel, info);
    const int position = m_nScanPosition;
    const int channel = m_nPreviewChannel;
    Notify([&](IGrabberEventSink& sink) { sink.OnScanStep(position, channel, info.status); });
    // Notify runs client code, which may have left the scan, so the next shot is armed only if the
    // state is still kChannelScan.
    if (m_nState == grabstate::kChannelScan) StartStepTimer(kScanShotMs);
  } else if (m_nState == grabstate::kMultiPreview) {
    // With 3 positions the wall steps at positions 1 and 2; the third tick resets to position 0
    // and jumps back to m_nScanStart.
    if (++m_nScanPosition >= m_nScanCount) {
      m_nScanPosition = 0;
      m_nPreviewChannel = m_nScanStart;
    } else {
      m_nPreviewChannel = NextChannel(m_nPreviewChannel, 1);
    }
    TuneChannel(m_nPreviewChannel);
    // The picture is requested kWallPictureDelayMs later by OnWallTimer; no timer is set without a
    // window.
    if (m_hWnd) m_nWallTimer = SetTimer(m_hWnd, kWallTimerId, kWallPictureDelayMs, nullptr);
  }
}

void CGrabber::OnWallTimer() {
  // Win32 timers repeat, so this one is killed on its first tick to make it act once.
  if (m_nWallTimer && m_hWnd) KillTimer(m_hWnd, m_nWallTimer);
  m_nWallTimer = 0;
  if (m_pRecorder && m_nState == grabstate::kMultiPreview) m_pRecorder->RequestWallPicture();
}

// --- Channel wall -----------------------------------------------------------------

HRESULT CGrabber::StartMultiChannelPreview(int count, const unsigned* channels) {
  // `count` must lie between 1 and four times kBandChannels.
  if (!m_pRecorder || count < 1 || count > kBandChannels * 4) return E_FAIL;
  if (!InState({grabstate::kPreview, grabstate::kSourceRunning})) return E_FAIL;
  ShowVideo(0);
  m_bWholeBand = channels == nullptr;
  m_scanList.assign(channels ? channels : nullptr, channels ? channels + count : nullptr);
  m_nScanCount = count;
  m_nScanPosition = 0;
  m_nScanStart = m_nChannel;
  m_nPreviewChannel = m_nChannel;
  m_nState = grabstate::kMultiPreview;
  // Profile family 2 switches the preview family to 0 for the wall; StopMultiChannelPreview sets
  // it back to 1.
  if (m_nProfileFamily == 2) m_pRecorder->SetPreviewFamily(0);
  m_pRecorder->SourceSeek(0, 1.0);
  m_pRecorder->RequestWallPicture();
  return S_OK;
}

HRESULT CGrabber::StopMultiChannelPreview() {
  if (!m_pRecorder || m_nState != grabstate::kMultiPreview) return E_FAIL;
  KillStepTimers();
  if (m_nProfileFamily == 2) m_pRecorder->SetPreviewFamily(1);
  m_nState = grabstate::kPreview;
  return S_OK;
}

HRESULT CGrabber::NextPreviewChannel() {
  if (!m_pRecorder || m_nState != grabstate::kMultiPreview) return E_FAIL;
  KillStepTimers();
  m_nState = grabstate::kPreview;
  // Manual stepping cancels pending timers, then tunes with m_nState briefly at kPreview before it
  // goes back to kMultiPreview.
  m_nPreviewChannel = NextChannel(m_nPreviewChannel, 1);
  if (m_nScanCount > 0) m_nScanPosition = (m_nScanPosition + 1) % m_nScanCount;
  TuneChannel(m_nPreviewChannel);
  m_nState = grabstate::kMultiPreview;
  return m_pRecorder->RequestWallPicture();
}

HRESULT CGrabber::PrevPreviewChannel() {
  if (!m_pRecorder || m_nState != grabstate::kMultiPreview) return E_FAIL;
  KillStepTimers();
  m_nState = grabstate::kPreview;
  m_nPreviewChannel = NextChannel(m_nPreviewChannel, -1);
  // Adds count - 1 instead of subtracting 1, so the result never goes negative; for example,
  // position 0 with 4 positions gives 3.
  if (m_nScanCount > 0) m_nScanPosition = (m_nScanPosition + m_nScanCount - 1) % m_nScanCount;
  TuneChannel(m_nPreviewChannel);
  m_nState = grabstate::kMultiPreview;
  return m_pRecorder->RequestWallPicture();
}

// --- Country ----------------------------------------------------------------------

HRESULT CGrabber::SetCountry(int index) {
  if (!m_pRecorder) return E_FAIL;
  // -1 means the locale's country, through the hook if one is set, or otherwise from a default
  // LocaleCountry.
  if (index == -1) index = CountryRowFor(m_hooks.localeCountry ? m_hooks.localeCountry() : LocaleCountry{});
  if (index < 0 || index >= kCountryCount) return E_FAIL;
  // Choosing the current country again makes no recorder calls.
  if (index == m_nCountry) return S_OK;
  const int code = CountryTable()[static_cast<std::size_t>(index)].code;
  m_pRecorder->SetCountryCode(code);
  SetCountryRow(index);
  m_pRecorder->SetVideoStandard(m_nStandard);
  if (LoadProfiles() == ProfileLoad::kLoaded) {
    // Keeps the chosen record profile across the change, and uses "DVD SP" when none has been
    // chosen yet.
    const std::string wanted = m_profileName.empty() ? "DVD SP" : m_profileName;
    if (SUCCEEDED(m_pStore->Select("Record", wanted.c_str())) && SUCCEEDED(m_pStore->GetSelected(&m_current))) {
      m_profileName = wanted;
    } else {
      WriteDefaultEntry();
    }
  }
  // The video size, devices, tuner input and channel are applied again under the new country, and
  // preview restarts if it was running.
  ResetVideoSize();
  ApplyDevices(m_videoDevice, m_audioDevice);
  m_pRecorder->SetTunerInput(m_nAntenna);
  TuneChannel(m_nChannel);
  if (m_nState == grabstate::kPreview) m_pRecorder->Preview(1);
  return S_OK;
}

int CGrabber::GetCountry() { return m_nCountry; }

HRESULT CGrabber::GetCountryName(int index, char* name) {
  if (index < 0 || index >= kCountryCount || !name) return E_FAIL;
  CopyText(name, CountryTable()[static_cast<std::size_t>(index)].name, kGrabberTextChars);
  return S_OK;
}

HRESULT CGrabber::ApplyCountrySettings() {
  if (!m_pRecorder) return E_FAIL;
  // Both settings are sent even if the first fails; the first failure is returned before the
  // second.
  const HRESULT hr = m_pRecorder->SetCountryCode(m_nCountryCode);
  const HRESULT hr2 = m_pRecorder->SetVideoStandard(m_nStandard);
  return FAILED(hr) ? hr : hr2;
}
