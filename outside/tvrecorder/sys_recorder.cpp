/*
 * Implements the recorder's system side over a list of capture devices: tuner cards, a virtual
 * tuner and web cameras, one of them chosen by name in SelectDevices. Most calls get the chosen
 * device through Device(), which holds m_mutex only while it reads the index, and then use the
 * device without the lock. Tuning turns a channel number into a frequency through the plan for the
 * stored country and standard. It records the current and previous channel, retunes the source,
 * resets teletext, restarts the feeder and may report through the sink. A search runs on its own
 * thread and stores the channels with enough signal. Events go out through Fire under m_sinkMutex.
 */
#include "outside/tvrecorder/sys_recorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "outside/tvrecorder/picture_convert.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/jpeg_codec.h"
#include "platform/media/tv/v4l2_tuner.h"
#include "platform/media/tv/virtual_tuner.h"
#include "platform/registry/registry.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/clock.h"

using namespace plat;
using plat::tv::ChannelFrequencyKHz;
using plat::tv::ChannelNumbers;
using plat::tv::PictureControl;

namespace {

// A channel counts as a station from 50 percent signal up, both when searching and in Query's
// status.
constexpr int kStationPercent = 50;

// Writes into a caller's buffer of kTvNameChars, cut short to fit with its terminator; a null
// buffer is skipped.
void Put(char* out, const std::string& text) {
  if (out) std::snprintf(out, kTvNameChars, "%s", text.c_str());
}

// The tuner cards, and the virtual tuner: first when it is preferred or
// there is no card, else after the cards; the web cameras last.
std::vector<std::shared_ptr<plat::tv::ITunerDevice>> MachineDevices() {
  std::vector<std::shared_ptr<plat::tv::ITunerDevice>> devices;
  for (const std::string& path : plat::tv::FindTunerDevices()) {
    if (auto io = plat::tv::OpenV4l2Device(path)) {
      devices.push_back(std::make_shared<plat::tv::V4l2Tuner>(std::move(io), path));
    }
  }
  plat::tv::VirtualTunerConfig config = plat::tv::ReadVirtualTunerConfig();
  const bool first = config.prefer || devices.empty();
  auto virtualTuner = std::make_shared<plat::tv::VirtualTuner>(std::move(config));
  // Putting the virtual tuner at the front moves every card up one index, so device indices depend
  // on the preference.
  devices.insert(first ? devices.begin() : devices.end(), virtualTuner);
  // Then the capture devices without a tuner (web cameras), and the virtual
  // web camera when the machine declares one.
  for (const std::string& path : plat::tv::FindWebcamDevices()) {
    if (auto io = plat::tv::OpenV4l2Device(path)) {
      devices.push_back(std::make_shared<plat::tv::V4l2Tuner>(std::move(io), path));
    }
  }
  // The virtual web camera is added only when its configuration is present.
  if (auto webcam = plat::tv::ReadVirtualWebcamConfig()) {
    devices.push_back(std::make_shared<plat::tv::VirtualTuner>(std::move(*webcam)));
  }
  return devices;
}

}  // namespace

// Probes the machine for devices; the other constructor takes a ready list.
CSysRecorder::CSysRecorder() : CSysRecorder(MachineDevices()) {}

CSysRecorder::CSysRecorder(std::vector<std::shared_ptr<plat::tv::ITunerDevice>> devices)
    : m_devices(std::move(devices)) {}

CSysRecorder::~CSysRecorder() {
  // The search thread is joined first, since it tunes through this object's members.
  StopSearchWorker();
  StopRecordingNow(false);
  StopTimeShiftNow();
  m_vbi.reset();
  if (m_source) m_source->Stop();
}

int CSysRecorder::Fire(int code, std::int32_t a, std::int32_t b, const TvPicture* picture) {
  std::lock_guard lock(m_sinkMutex);
  // The sink is called with m_sinkMutex held, so SetEventSink cannot swap it in the middle of an
  // event. With no sink the result is 0.
  return m_pSink ? m_pSink->OnRecorderEvent(kSysRecorderSource, code, a, b, picture) : 0;
}

std::shared_ptr<plat::tv::ITunerDevice> CSysRecorder::Device() const {
  std::lock_guard lock(m_mutex);
  // Null when no device is chosen or the index is out of range. The shared pointer keeps the
  // device alive after the lock is released.
  if (m_nDevice < 0 || m_nDevice >= static_cast<int>(m_devices.size())) return nullptr;
  return m_devices[static_cast<std::size_t>(m_nDevice)];
}

plat::tv::ChannelPlan CSysRecorder::Plan() const {
  std::lock_guard lock(m_mutex);
  return plat::tv::PlanFor(m_nCountryCode, m_nStandard);
}

// Any non-zero antenna value picks the antenna store; zero picks cable.
tvrec::ChannelStore& CSysRecorder::Band(int antenna) { return antenna ? m_antenna : m_cable; }

int CSysRecorder::SignalPercent() const {
  const auto device = Device();
  // Scales the device's 0..65535 signal to percent: 32768 gives 32768*100/65535 = 50.
  return device ? device->Signal() * 100 / 65535 : 0;
}

// --- Set-up and devices -------------------------------------------------------------

HRESULT CSysRecorder::Initialize(int value) {
  return StoreLocked(m_nInitValue, value);
}

HRESULT CSysRecorder::SetEventSink(ISysRecorderEventSink* sink) {
  std::lock_guard lock(m_sinkMutex);
  m_pSink = sink;
  return S_OK;
}

HRESULT CSysRecorder::GetDeviceName(int index, char* name) {
  if (index < 0 || index >= static_cast<int>(m_devices.size())) return E_FAIL;
  Put(name, m_devices[static_cast<std::size_t>(index)]->Name());
  return S_OK;
}

HRESULT CSysRecorder::GetVideoDeviceName(int index, char* name) { return GetDeviceName(index, name); }

HRESULT CSysRecorder::GetAudioDeviceName(int index, char* name) {
  if (index < 0 || index >= static_cast<int>(m_devices.size())) return E_FAIL;
  // The audio name is the device name with " Audio" added; no separate audio list exists.
  Put(name, m_devices[static_cast<std::size_t>(index)]->Name() + " Audio");
  return S_OK;
}

HRESULT CSysRecorder::SelectDevices(const char* video, const char* audio) {
  if (!video) return E_FAIL;
  for (std::size_t i = 0; i < m_devices.size(); ++i) {
    // Names must match exactly, and when two devices share a name the first one wins.
    if (m_devices[i]->Name() != video) continue;
    std::lock_guard lock(m_mutex);
    m_nDevice = static_cast<int>(i);
    // A null audio name is stored as an empty string.
    m_audioDevice = audio ? audio : "";
    return S_OK;
  }
  return E_FAIL;
}

HRESULT CSysRecorder::GetSelectedDevices(char* video, char* audio) {
  const auto device = Device();
  // Fails while no device is chosen. The audio name is returned as SelectDevices received it.
  if (!device) return E_FAIL;
  Put(video, device->Name());
  std::lock_guard lock(m_mutex);
  Put(audio, m_audioDevice);
  return S_OK;
}

HRESULT CSysRecorder::FinishDisc() { return E_FAIL; }

HRESULT CSysRecorder::SetValue(int value) {
  return StoreLocked(m_values[0], value);
}
HRESULT CSysRecorder::SetValue12(int value) {
  return StoreLocked(m_values[1], value);
}
HRESULT CSysRecorder::SetValue13(int value) {
  return StoreLocked(m_values[2], value);
}

// A web camera (a device without a tuner) has no inputs to choose among:
// its picture is its one input, so it answers neither, and the engine takes
// it for a camera.
HRESULT CSysRecorder::GetVideoInput(int* input) {
  const auto device = Device();
  if (!device || !input || !device->HasTuner()) return E_FAIL;
  *input = device->Input();
  return S_OK;
}

HRESULT CSysRecorder::SetVideoInput(int input) {
  const auto device = Device();
  return device && device->HasTuner() && device->SetInput(input) ? S_OK : E_FAIL;
}

HRESULT CSysRecorder::IsDeviceReady() { return Device() ? S_OK : E_FAIL; }

HRESULT CSysRecorder::HasTuner() {
  const auto device = Device();
  return device && device->HasTuner() ? S_OK : E_FAIL;
}

HRESULT CSysRecorder::EnableVideo(int) { return Device() ? S_OK : E_FAIL; }
HRESULT CSysRecorder::EnableDevice(int) { return Device() ? S_OK : E_FAIL; }

HRESULT CSysRecorder::ApplyCountry(int countryCode, int* inputType) {
  const auto device = Device();
  if (!device) return E_FAIL;
  {
    std::lock_guard lock(m_mutex);
    m_nCountryCode = countryCode;
  }
  // Input type 1 means the device has a tuner and 2 means it has none. The country is stored here
  // only when a device is chosen, unlike SetCountryCode.
  if (inputType) *inputType = device->HasTuner() ? 1 : 2;
  return S_OK;
}

HRESULT CSysRecorder::SetCountryCode(int code) {
  return StoreLocked(m_nCountryCode, code);
}

HRESULT CSysRecorder::SetVideoStandard(int standard) {
  const auto device = Device();
  // With no device chosen the standard is still stored for later plans; only a refusal by the
  // device fails.
  if (device && !device->SetStandard(standard)) return E_FAIL;
  std::lock_guard lock(m_mutex);
  m_nStandard = standard;
  return S_OK;
}

HRESULT CSysRecorder::SetCaptureOption(int value) {
  return StoreLocked(m_nCaptureOption, value);
}

HRESULT CSysRecorder::SetCableKey(const char* key) {
  if (!key) return E_FAIL;
  m_cable.SetKey(key);
  return S_OK;
}

HRESULT CSysRecorder::SetAntennaKey(const char* key) {
  if (!key) return E_FAIL;
  m_antenna.SetKey(key);
  return S_OK;
}

// --- Tuning ---------------------------------------------------------------------------

HRESULT CSysRecorder::GetTunerInput(int* antenna) { return LoadLocked(antenna, m_nAntenna); }

HRESULT CSysRecorder::SetTunerInput(int antenna) {
  // Only 0 (cable) and 1 (antenna) are accepted.
  if (antenna != 0 && antenna != 1) return E_FAIL;
  return StoreLocked(m_nAntenna, antenna);
}

HRESULT CSysRecorder::GetChannelRange(int* first, int* last) {
  // Defaults to 1, the antenna band, in case the read leaves it unset.
  int antenna = 1;
  GetTunerInput(&antenna);
  const std::vector<int> channels = ChannelNumbers(Plan(), antenna != 0);
  // Fails on an empty plan or a null output pointer.
  if (channels.empty() || !first || !last) return E_FAIL;
  *first = channels.front();
  *last = channels.back();
  return S_OK;
}

HRESULT CSysRecorder::TuneTo(int channel, bool report) {
  const auto device = Device();
  if (!device || !device->HasTuner()) return E_FAIL;
  int antenna = 1;
  GetTunerInput(&antenna);
  const auto kHz = ChannelFrequencyKHz(Plan(), antenna != 0, channel);
  // Fails when the plan has no frequency for this channel on the current band, or the device
  // refuses it.
  if (!kHz || !device->SetFrequencyKHz(*kHz)) return E_FAIL;
  {
    std::lock_guard lock(m_mutex);
    // Tuning the channel already tuned keeps the previous channel as it was, so ChannelPrevious
    // still goes somewhere else.
    if (m_nChannel != channel) m_nPreviousChannel = m_nChannel;
    m_nChannel = channel;
  }
  if (m_source) m_source->Retune();
  // Another channel: its teletext starts afresh.
  m_teletext->Reset();
  m_feeder.Restart();
  // With report false, as in the search and the timed scan, nothing is fired here; the caller
  // reports on its own terms.
  if (report) Fire(tvevent::kChannelTuned, channel, SignalPercent());
  return S_OK;
}

HRESULT CSysRecorder::Tune(int channel) { return TuneTo(channel, true); }

HRESULT CSysRecorder::GetTunedChannel(int* channel) { return LoadLocked(channel, m_nChannel); }

// The next stored channel up or down the band; every channel of the band
// when none is stored.
HRESULT CSysRecorder::StepStored(int direction) {
  int antenna = 1;
  GetTunerInput(&antenna);
  std::vector<int> channels;
  for (const auto& [channel, c] : Band(antenna).All()) channels.push_back(channel);
  if (channels.empty()) channels = ChannelNumbers(Plan(), antenna != 0);
  if (channels.empty()) return E_FAIL;
  int current = 0;
  GetTunedChannel(&current);
  // Wraps around when nothing lies past the current channel. With stored 3, 7 and 12 and channel
  // 12 tuned, up gives 3; with 5 tuned, down gives 3.
  int next = direction > 0 ? channels.front() : channels.back();
  if (direction > 0) {
    for (const int c : channels) {
      if (c > current) {
        next = c;
        break;
      }
    }
  } else {
    for (auto it = channels.rbegin(); it != channels.rend(); ++it) {
      if (*it < current) {
        next = *it;
        break;
      }
    }
  }
  return Tune(next);
}

HRESULT CSysRecorder::ChannelUp() { return StepStored(1); }
HRESULT CSysRecorder::ChannelDown() { return StepStored(-1); }

HRESULT CSysRecorder::ChannelPrevious() {
  int previous = 0;
  {
    std::lock_guard lock(m_mutex);
    previous = m_nPreviousChannel;
  }
  // Goes through Tune, so the current channel becomes the previous one and two calls in a row
  // switch back and forth.
  return Tune(previous);
}

HRESULT CSysRecorder::ChannelChanged() { return S_OK; }

HRESULT CSysRecorder::Query(int antenna, int channel, TvChannelInfo* info) {
  // Only channels 0..499 are accepted.
  if (!info || channel < 0 || channel >= 500) return E_FAIL;
  *info = TvChannelInfo{};
  const tvrec::StoredChannel stored = Band(antenna).Get(channel);
  std::string name = stored.name;
  int tuned = -1;
  GetTunedChannel(&tuned);
  int antennaNow = 1;
  GetTunerInput(&antennaNow);
  const auto device = Device();
  // The live signal for the tuned channel; what the table kept for others.
  if (tuned == channel && antennaNow == antenna && device) {
    info->value = SignalPercent();
    if (name.empty()) name = device->StationName();
  } else {
    info->value = stored.value;
  }
  // Status 1 marks a station: a kept value of 62 gives 1, one of 30 gives 0.
  info->status = info->value >= kStationPercent ? 1 : 0;
  info->stored = stored.stored;
  // With no stored or live name, the number serves as the name: channel 21 is called "21".
  if (name.empty()) name = std::to_string(channel);
  Put(info->name, name);
  return S_OK;
}

// Band 0 is cable and band 1 is antenna.
HRESULT CSysRecorder::QueryCableChannel(int channel, TvChannelInfo* info) { return Query(0, channel, info); }
HRESULT CSysRecorder::QueryAntennaChannel(int channel, TvChannelInfo* info) { return Query(1, channel, info); }

HRESULT CSysRecorder::SetChannelStored(int antenna, int channel, int value) {
  if (channel < 0 || channel >= 500) return E_FAIL;
  Band(antenna).SetStored(channel, value);
  return S_OK;
}

HRESULT CSysRecorder::SetChannelValue(int antenna, int channel, int value) {
  if (channel < 0 || channel >= 500) return E_FAIL;
  Band(antenna).SetValue(channel, value);
  return S_OK;
}

HRESULT CSysRecorder::SetChannelParam(int antenna, int channel, int value) {
  if (channel < 0 || channel >= 500) return E_FAIL;
  Band(antenna).SetParam(channel, value);
  return S_OK;
}

// The station name the search kept for the channel, or the live one.
HRESULT CSysRecorder::GetFoundChannelName(int channel, char* name) {
  int antenna = 1;
  GetTunerInput(&antenna);
  // The band read is the current tuner input, not a parameter.
  std::string station = Band(antenna).Get(channel).name;
  int tuned = -1;
  GetTunedChannel(&tuned);
  const auto device = Device();
  // The live station name is used only when the asked channel is the tuned one.
  if (station.empty() && device && tuned == channel) station = device->StationName();
  if (station.empty()) return E_FAIL;
  Put(name, station);
  return S_OK;
}

// Any non-zero signal counts as present.
HRESULT CSysRecorder::IsSignalPresent() { return SignalPercent() > 0 ? S_OK : E_FAIL; }

// --- Search -----------------------------------------------------------------------------

void CSysRecorder::SearchWorker(int antenna) {
  // The device is fetched once. The stop flag is checked before each channel, so StopSearch waits
  // at most one channel's tune and settle time.
  const auto device = Device();
  const std::vector<int> channels = ChannelNumbers(Plan(), antenna != 0);
  const int count = static_cast<int>(channels.size());
  for (int i = 0; i < count && !m_bStopSearch && device; ++i) {
    const int channel = channels[static_cast<std::size_t>(i)];
    if (SUCCEEDED(TuneTo(channel, false))) {
      // Waits the device's settle time before the signal is read, so the reading belongs to the
      // new channel.
      if (const int settle = device->SettleMs(); settle > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settle));
      }
      const int percent = SignalPercent();
      if (percent >= kStationPercent) {
        tvrec::ChannelStore& band = Band(antenna);
        band.SetStored(channel, 1);
        band.SetValue(channel, percent);
        // The station name is kept only when the device reports one.
        if (const std::string station = device->StationName(); !station.empty()) band.SetName(channel, station);
        Fire(tvevent::kChannelTuned, channel, percent);
      }
    }
    // An empty band never divides by zero: the loop does not run.
    Fire(tvevent::kSearchPercent, (i + 1) * 100 / count);
  }
  // Fired also when the search was stopped or no device was chosen.
  Fire(tvevent::kSearchFinished);
}

HRESULT CSysRecorder::StartSearch() {
  const auto device = Device();
  if (!device || !device->HasTuner()) return E_FAIL;
  // m_searchMutex keeps start and stop in order. An earlier search still running is waited out,
  // not stopped, and it is joined before the thread is assigned, since assigning to a joinable
  // std::thread terminates the program.
  std::lock_guard lock(m_searchMutex);
  if (m_search.joinable()) m_search.join();
  int antenna = 1;
  GetTunerInput(&antenna);
  m_bStopSearch = false;
  // The band is fixed when the search starts; changing the tuner input later does not change what
  // is searched.
  m_search = std::thread([this, antenna] { SearchWorker(antenna); });
  return S_OK;
}

void CSysRecorder::StopSearchWorker() {
  std::lock_guard lock(m_searchMutex);
  m_bStopSearch = true;
  // Joins with m_searchMutex held, so a StartSearch waits until the old thread has ended.
  if (m_search.joinable()) m_search.join();
}

HRESULT CSysRecorder::StopSearch() {
  StopSearchWorker();
  return S_OK;
}

HRESULT CSysRecorder::StartSearchAlternate() { return StartSearch(); }
HRESULT CSysRecorder::StopSearchAlternate() { return StopSearch(); }

// --- Picture and sound ------------------------------------------------------------------

HRESULT CSysRecorder::PictureRange(PictureControl c, int* minimum, int* maximum, int* byDefault) {
  const auto device = Device();
  plat::tv::ControlRange range;
  // The range is read from the device on every call, and each null output pointer is skipped.
  if (!device || !device->ControlRangeOf(c, range)) return E_FAIL;
  if (minimum) *minimum = range.minimum;
  if (maximum) *maximum = range.maximum;
  if (byDefault) *byDefault = range.byDefault;
  return S_OK;
}

HRESULT CSysRecorder::PictureGet(PictureControl c, int* value) {
  const auto device = Device();
  return device && value && device->GetControl(c, *value) ? S_OK : E_FAIL;
}

HRESULT CSysRecorder::PictureSet(PictureControl c, int value) {
  const auto device = Device();
  return device && device->SetControl(c, value) ? S_OK : E_FAIL;
}

// The four picture controls differ only in the PictureControl they pass.
HRESULT CSysRecorder::GetBrightnessRange(int* a, int* b, int* c) { return PictureRange(PictureControl::kBrightness, a, b, c); }
HRESULT CSysRecorder::GetBrightness(int* v) { return PictureGet(PictureControl::kBrightness, v); }
HRESULT CSysRecorder::SetBrightness(int v) { return PictureSet(PictureControl::kBrightness, v); }
HRESULT CSysRecorder::GetContrastRange(int* a, int* b, int* c) { return PictureRange(PictureControl::kContrast, a, b, c); }
HRESULT CSysRecorder::GetContrast(int* v) { return PictureGet(PictureControl::kContrast, v); }
HRESULT CSysRecorder::SetContrast(int v) { return PictureSet(PictureControl::kContrast, v); }
HRESULT CSysRecorder::GetHueRange(int* a, int* b, int* c) { return PictureRange(PictureControl::kHue, a, b, c); }
HRESULT CSysRecorder::GetHue(int* v) { return PictureGet(PictureControl::kHue, v); }
HRESULT CSysRecorder::SetHue(int v) { return PictureSet(PictureControl::kHue, v); }
HRESULT CSysRecorder::GetSaturationRange(int* a, int* b, int* c) { return PictureRange(PictureControl::kSaturation, a, b, c); }
HRESULT CSysRecorder::GetSaturation(int* v) { return PictureGet(PictureControl::kSaturation, v); }
HRESULT CSysRecorder::SetSaturation(int v) { return PictureSet(PictureControl::kSaturation, v); }

// TV audio is offered exactly when the device has a tuner.
HRESULT CSysRecorder::HasTvAudio() {
  const auto device = Device();
  return device && device->HasTuner() ? S_OK : E_FAIL;
}

HRESULT CSysRecorder::SetTvAudio(int mode) {
  const auto device = Device();
  return device && device->SetAudioMode(mode) ? S_OK : E_FAIL;
}

HRESULT CSysRecorder::GetTvAudio(int* mode) {
  const auto device = Device();
  if (!device || !mode) return E_FAIL;
  *mode = device->AudioMode();
  return S_OK;
}

HRESULT CSysRecorder::SetAudioChannelMode(int mode) {
  // Only modes 0..2 are accepted.
  if (mode < 0 || mode > 2) return E_FAIL;
  return StoreLocked(m_nAudioChannelMode, mode);
}

// --- Video window -----------------------------------------------------------------------

HRESULT CSysRecorder::SetOwnerWindow(HWND owner, int, int) {
  m_video.SetOwner(owner);
  // Fails only when an owner was given and no video window came up; a null owner succeeds.
  return owner && !m_video.hwnd() ? E_FAIL : S_OK;
}

HRESULT CSysRecorder::SetVideoOrigin(int left, int top) {
  std::lock_guard lock(m_mutex);
  m_videoRect[0] = left;
  m_videoRect[1] = top;
  // Each call places the window again using the size or origin kept from the other setter, all
  // under m_mutex.
  m_video.Place(m_videoRect[0], m_videoRect[1], m_videoRect[2], m_videoRect[3]);
  return S_OK;
}

HRESULT CSysRecorder::SetVideoSize(int width, int height) {
  if (width < 0 || height < 0) return E_FAIL;
  std::lock_guard lock(m_mutex);
  m_videoRect[2] = width;
  m_videoRect[3] = height;
  m_video.Place(m_videoRect[0], m_videoRect[1], m_videoRect[2], m_videoRect[3]);
  return S_OK;
}

HRESULT CSysRecorder::ShowVideo(int show) {
  m_video.Show(show != 0);
  return S_OK;
}

HRESULT CSysRecorder::SetFrameSize(int width, int height) {
  // Each side must lie within 1..4096.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return E_FAIL;
  std::lock_guard lock(m_mutex);
  m_frameSize[0] = width;
  m_frameSize[1] = height;
  return S_OK;
}

HRESULT CSysRecorder::SetPreviewOption(int value) {
  return StoreLocked(m_nPreviewOption, value);
}

HRESULT CSysRecorder::SetProfileFamily(int value) {
  return StoreLocked(m_nProfileFamily, value);
}

HRESULT CSysRecorder::SetPreviewFamily(int value) {
  return StoreLocked(m_nPreviewFamily, value);
}

HRESULT CSysRecorder::SetTimeShiftFolder(const char* folder) {
  if (!folder) return E_FAIL;
  return StoreLocked(m_timeShiftFolder, folder);
}

// --- Timed scan: each step tunes the channel the engine chose -----------------------

HRESULT CSysRecorder::ScanStart(int first, int last) { return first <= last ? S_OK : E_FAIL; }
HRESULT CSysRecorder::ScanStop() { return S_OK; }
// Each step only tunes, with no event; the first argument is ignored.
HRESULT CSysRecorder::ScanStep(int, int channel) { return TuneTo(channel, false); }
HRESULT CSysRecorder::ScanControl(int, int, int, int, int) { return S_OK; }

// --- Web cameras and discs --------------------------------------------------------------

// The web cameras are the devices without a tuner, counted in list order.
HRESULT CSysRecorder::GetWebCameraCount(int* count) {
  if (!count) return E_FAIL;
  *count = static_cast<int>(std::count_if(m_devices.begin(), m_devices.end(),
                                          [](const auto& device) { return !device->HasTuner(); }));
  return S_OK;
}

HRESULT CSysRecorder::GetWebCamera(int which, int* deviceIndex) {
  if (!deviceIndex || which < 0) return E_FAIL;
  for (std::size_t i = 0; i < m_devices.size(); ++i) {
    // Skips tuner devices and counts which down over the rest. With devices card, virtual, camera
    // A, camera B, which 1 gives index 3.
    if (m_devices[i]->HasTuner() || which-- > 0) continue;
    *deviceIndex = static_cast<int>(i);
    return S_OK;
  }
  return E_FAIL;
}
HRESULT CSysRecorder::AcknowledgeDisc(int) { return S_OK; }

// --- Programme guide: analogue broadcast carries none, so it stays empty ---------------

HRESULT CSysRecorder::SetGuideRange(int, int) { return S_OK; }
HRESULT CSysRecorder::GuideStep(int) { return S_OK; }
HRESULT CSysRecorder::GuideOp217(int) { return S_OK; }
HRESULT CSysRecorder::GuideOp218(int) { return S_OK; }
HRESULT CSysRecorder::GuideOp219(int) { return S_OK; }
HRESULT CSysRecorder::GuideOp220(int) { return S_OK; }

HRESULT CSysRecorder::SetProgressSink(ISysRecorderProgressSink* sink) {
  std::lock_guard lock(m_sinkMutex);
  // Uses the same mutex as the event sink.
  m_pProgress = sink;
  return S_OK;
}

HRESULT CSysRecorder::ClearProgressSink() {
  std::lock_guard lock(m_sinkMutex);
  m_pProgress = nullptr;
  return S_OK;
}
