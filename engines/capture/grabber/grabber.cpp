// CGrabber: construction, Init, the hidden window and its timers, device and
// picture settings, and the state guards.
#include "engines/capture/grabber/grabber.h"

#include <cstring>

#include "engines/capture/grabber/trace_log.h"
#include "platform/com/module_path.h"
#include "platform/sys/last_error.h"
#include "platform/win/message.h"
#include "platform/win/owned_window.h"
#include "platform/win/mmtimer.h"

using namespace plat;
using namespace grabber;

namespace {

// The base key used when Init's record names none; "\\Cable" and "\\Antenna" are appended to
// whichever key is used.
constexpr const char* kDefaultTvKey = "Software\\Kestrovia\\Marivel\\TV";
// The key that the profile store opens in Init.
constexpr const char* kProfileKey = "Software\\Kestrovia\\Marivel\\TV\\Profile";
// The multimedia-timer resolution the engine asks for.
constexpr UINT kTimerResolutionMs = 1;

// Record fields may fill their whole array with no terminator, so strnlen bounds the copy to the
// field's size.
std::string FieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// Makes a component through its hook into `out`; false when there is no
// hook or it made nothing.
template <class T>
bool CreateComponent(const std::function<HRESULT(T**)>& create, ComPtr<T>& out) {
  // A hook that succeeds but returns a null pointer also counts as a failure.
  T* made = nullptr;
  if (!create || FAILED(create(&made)) || !made) return false;
  // out adopts the pointer through Attach rather than by plain assignment.
  out.Attach(made);
  return true;
}

// Timer threads only post to the hidden window: the work runs on its thread.
void PostFreeSpaceCheck(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  // The multimedia timer calls this on its own thread. The window handle arrives as the user
  // value, and the posted message makes the check run on the window's thread.
  PostMessage(reinterpret_cast<HWND>(user), kMsgFreeSpaceCheck, 0, 0);
}
void PostStep(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  PostMessage(reinterpret_cast<HWND>(user), kMsgScanStep, 0, 0);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // Examples: "/a/b/c.so" gives "/a/b", "/c.so" gives "/", and "c.so" with no slash gives ".".
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

// Delegates to the other constructor with the machine's hooks.
CGrabber::CGrabber() : CGrabber(GrabberHooks::Machine()) {}

CGrabber::CGrabber(GrabberHooks hooks) : m_hooks(std::move(hooks)) {
  GrabberTrace().Write("grabber constructor start\n");
  // The folder of this library (found by an address of its code, not of
  // the object on the heap), where the default profile files lie.
  m_startFolder = m_hooks.startFolder.empty()
                      ? FolderOf(com_detail::ModulePathOf(reinterpret_cast<const void*>(&FolderOf)))
                      : m_hooks.startFolder;
  // Made here because the timers that Init starts post to this window.
  CreateHiddenWindow();
  GrabberTrace().Write("grabber constructor end\n");
}

CGrabber::~CGrabber() {
  GrabberTrace().Write("grabber destructor start\n");
  // A running preview is ended while the recorder still exists.
  if (m_pRecorder) Preview(0);
  // Timers are killed before the components and the window go, so no new message is posted for
  // state that has been released.
  if (m_nFreeSpaceTimer) timeKillEvent(m_nFreeSpaceTimer);
  m_nFreeSpaceTimer = 0;
  KillStepTimers();
  EnableDivXSettings(0);
  ReleaseComponents();
  DestroyHiddenWindow();
  // Leaves the state as it was before Init.
  m_nState = grabstate::kConstructed;
  GrabberTrace().Write("grabber destructor end\n");
}

void CGrabber::ReleaseComponents() {
  if (m_pRecorder) {
    // The recorder calls nothing of ours once these return.
    m_pRecorder->SetEventSink(nullptr);
    m_pRecorder->ClearProgressSink();
  }
  // The reset happens in either case, including when Init failed halfway with only one component
  // made.
  m_pRecorder.Reset();
  m_pStore.Reset();
}

// --- Hidden window and timers -------------------------------------------------

void CGrabber::CreateHiddenWindow() {
  // Another engine may have registered the class already; it serves us too.
  if (RegisterSharedWindowClass(kWindowClass, &CGrabber::WindowProc)) m_hWnd = CreateOwnedWindow(kWindowClass, this);
}

void CGrabber::DestroyHiddenWindow() { DestroyOwnedWindow(m_hWnd, kWindowClass); }

void CGrabber::KillStepTimers() {
  // There are two timers, a multimedia one-shot and a window timer. Each id is zeroed so that a
  // later kill or start does not reuse it.
  if (m_nStepTimer) timeKillEvent(m_nStepTimer);
  m_nStepTimer = 0;
  if (m_nWallTimer && m_hWnd) KillTimer(m_hWnd, m_nWallTimer);
  m_nWallTimer = 0;
}

LRESULT CGrabber::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The object pointer is read from the window's user data; until it is set, every message goes to
  // the default procedure.
  auto* self = reinterpret_cast<CGrabber*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case kMsgFreeSpaceCheck:
      self->OnFreeSpaceCheck();
      return 0;
    case kMsgScanStep:
      self->OnStepTimer();
      return 0;
    case kMsgRecorderEvents:
      self->DrainEvents();
      return 0;
    case WM_TIMER:
      // Only the wall timer's id is acted on; other WM_TIMER messages are swallowed.
      if (wParam == self->m_nWallTimer) self->OnWallTimer();
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

void CGrabber::StartStepTimer(UINT delayMs) {
  // A pending step is cancelled first so that only one step timer exists. With no window the id is
  // 0 and no step will come.
  if (m_nStepTimer) timeKillEvent(m_nStepTimer);
  m_nStepTimer = m_hWnd ? timeSetEvent(delayMs, kTimerResolutionMs, &PostStep, reinterpret_cast<DWORD_PTR>(m_hWnd),
                                       TIME_ONESHOT)
                        : 0;
}

// --- Guards ---------------------------------------------------------------------

bool CGrabber::InState(std::initializer_list<int> states) const {
  // True when the current state equals any listed state; an empty list gives false.
  for (const int s : states) {
    if (m_nState == s) return true;
  }
  return false;
}

bool CGrabber::TuningAllowed() const {
  // Tuning is refused while recording from the source, paused or named recording, and during time
  // shift once the disc is ready.
  if (InState({grabstate::kSourceRecording, grabstate::kSourcePaused, grabstate::kSourceNamedRecording})) {
    return false;
  }
  return !(m_nState == grabstate::kTimeShift && m_bDiscReady);
}

void CGrabber::Notify(const std::function<void(IGrabberEventSink&)>& call) {
  // With no sink set, the call is dropped.
  if (m_pSink) call(*m_pSink);
}

// --- Init -------------------------------------------------------------------------

HRESULT CGrabber::Init(GrabberInitRecord record) {
  // Init runs only from the constructed state, so a second call fails.
  if (m_nState != grabstate::kConstructed) return E_FAIL;
  GrabberTrace().Write("grabber init start\n");
  bool createdRecorder = false;
  // A recorder already present is reused and not initialised again; createdRecorder records which
  // case holds for the Initialize call below.
  if (!m_pRecorder) {
    if (!CreateComponent(m_hooks.createRecorder, m_pRecorder)) {
      ReleaseComponents();
      return E_FAIL;
    }
    createdRecorder = true;
  }
  if (!m_pStore && !CreateComponent(m_hooks.createProfileStore, m_pStore)) {
    // On any failure both components are released, so a later Init starts clean.
    ReleaseComponents();
    return E_FAIL;
  }

  m_profileName.clear();
  const std::string profile = FieldText(record.profileName, sizeof record.profileName);
  m_tvKey = FieldText(record.tvKey, sizeof record.tvKey);
  m_outputFolder = FieldText(record.outputFolder, sizeof record.outputFolder);
  m_nInputKind = record.inputKind;
  m_nAntenna = record.antenna;
  m_videoDevice = FieldText(record.videoDevice, sizeof record.videoDevice);
  m_audioDevice = FieldText(record.audioDevice, sizeof record.audioDevice);
  for (int i = 0; i < 4; ++i) m_levels[i] = record.pictureLevels[i];
  m_nChannel = record.startChannel;
  SetTimeShiftFolder(m_outputFolder.c_str());

  if (createdRecorder) m_pRecorder->Initialize(record.recorderValue);
  // The event sink is set on every successful path, after the record's values are stored.
  m_pRecorder->SetEventSink(this);
  m_pRecorder->SetCaptureOption(m_nCaptureOption);
  m_pRecorder->SetValue(0);

  if (m_tvKey.empty()) m_tvKey = kDefaultTvKey;
  m_pRecorder->SetCableKey((m_tvKey + "\\Cable").c_str());
  m_pRecorder->SetAntennaKey((m_tvKey + "\\Antenna").c_str());

  int country = record.country;
  // A country outside the table's rows is chosen from the locale instead, or from a default locale
  // when there is no hook.
  if (country < 0 || country >= kCountryCount) {
    country = CountryRowFor(m_hooks.localeCountry ? m_hooks.localeCountry() : LocaleCountry{});
  }
  SetCountryRow(country);

  // When no profile is named, "DVD SP" is asked for.
  const std::string wanted = profile.empty() ? "DVD SP" : profile;
  m_pStore->Open(kProfileKey);
  // A failed load or a missing profile both write the default entry. m_profileName then stays
  // empty; it is set only when the wanted profile was both selected and read.
  if (LoadProfiles() == ProfileLoad::kFailed) {
    WriteDefaultEntry();
  } else if (SUCCEEDED(m_pStore->Select("Record", wanted.c_str())) && SUCCEEDED(m_pStore->GetSelected(&m_current))) {
    m_profileName = wanted;
  } else {
    // A family without the wanted profile: never record with an empty block.
    WriteDefaultEntry();
  }
  // Time shift starts from the chosen profile's block.
  m_timeShiftBlock = m_current.block;

  // Without a probe hook, a default-constructed result supplies the capabilities and speed.
  const ProbeResult probe = m_hooks.probe ? m_hooks.probe() : ProbeResult{};
  m_nCapabilities = CapabilityBits(probe);
  m_nSpeed = probe.mhz;
  ChooseTimeShiftProfile();

  char name[kTvNameChars] = {};
  // Device 0 answering means the recorder has a device at all.
  if (SUCCEEDED(m_pRecorder->GetDeviceName(0, name))) {
    ApplyDevices(m_videoDevice, m_audioDevice);
    // While the selected video device has no tuner, video devices are tried by index from 0 until
    // one has a tuner or no further name comes.
    for (int i = 0; FAILED(m_pRecorder->HasTuner()); ++i) {
      char device[kTvNameChars] = {};
      if (FAILED(m_pRecorder->GetVideoDeviceName(i, device))) break;
      // Trying the devices in turn is no change of device: the user's
      // channels and picture settings stay.
      m_videoDevice = FieldText(device, sizeof device);
      ApplyDevices(m_videoDevice, m_audioDevice);
    }
  }

  // The state becomes idle only after the devices are applied; ApplyDevices accepts the
  // constructed state, so the calls above take effect.
  m_nState = grabstate::kIdle;
  // The free-space timer is periodic and started once; with no window there is none.
  if (!m_nFreeSpaceTimer && m_hWnd) {
    m_nFreeSpaceTimer = timeSetEvent(kFreeSpaceTimerMs, kTimerResolutionMs, &PostFreeSpaceCheck,
                                     reinterpret_cast<DWORD_PTR>(m_hWnd), TIME_PERIODIC);
  }
  GrabberTrace().Write("grabber init end\n");
  return S_OK;
}

void CGrabber::SetCountryRow(int index) {
  const auto table = CountryTable();
  // An out-of-range row falls back to row 0, so the code and standard always come from a real row.
  if (index < 0 || index >= static_cast<int>(table.size())) index = 0;
  m_nCountry = index;
  m_nCountryCode = table[static_cast<std::size_t>(index)].code;
  m_nStandard = table[static_cast<std::size_t>(index)].standard;
}

// --- Devices and picture ----------------------------------------------------------

void CGrabber::ApplyDevices(const std::string& previousVideo, const std::string& previousAudio) {
  // Devices change only when the recorder exists and the engine is constructed, idle, previewing
  // or running the source.
  if (!m_pRecorder || !InState({grabstate::kConstructed, grabstate::kIdle, grabstate::kPreview,
                                grabstate::kSourceRunning})) {
    return;
  }
  char name[kTvNameChars] = {};
  // An empty name takes the first device of its kind.
  if (m_videoDevice.empty() && SUCCEEDED(m_pRecorder->GetVideoDeviceName(0, name))) {
    m_videoDevice = FieldText(name, sizeof name);
  }
  if (m_audioDevice.empty() && SUCCEEDED(m_pRecorder->GetAudioDeviceName(0, name))) {
    m_audioDevice = FieldText(name, sizeof name);
  }
  // Init passes the members themselves, so previousVideo and previousAudio may alias them. The
  // asked names are therefore copied here, before the read-back below can overwrite the members.
  const std::string askedVideo = previousVideo.empty() ? m_videoDevice : previousVideo;
  const std::string askedAudio = previousAudio.empty() ? m_audioDevice : previousAudio;
  m_pRecorder->SelectDevices(m_videoDevice.c_str(), m_audioDevice.c_str());
  int inputType = 0;
  if (SUCCEEDED(m_pRecorder->ApplyCountry(m_nCountryCode, &inputType))) m_nReportedInputType = inputType;
  char video[kTvNameChars] = {};
  char audio[kTvNameChars] = {};
  // The names the recorder actually chose replace the requested ones.
  if (SUCCEEDED(m_pRecorder->GetSelectedDevices(video, audio))) {
    m_videoDevice = FieldText(video, sizeof video);
    m_audioDevice = FieldText(audio, sizeof audio);
  }
  if (m_videoDevice != askedVideo || m_audioDevice != askedAudio) {
    // Another device: its inputs, picture and channels start afresh.
    m_nInputKind = 0;
    // A level of -1 means the device's default, as ApplyPictureLevel reads it.
    for (int& level : m_levels) level = -1;
    ResetChannelTables();
  }
  if (SUCCEEDED(m_pRecorder->GetDeviceName(0, name))) {
    m_pRecorder->EnableVideo(1);
    m_pRecorder->EnableDevice(1);
    if (FAILED(m_pRecorder->SetVideoInput(m_nInputKind))) {
      int input = 0;
      // When the stored input is refused, the recorder's current input is kept, or the webcam
      // input if it cannot report one.
      m_nInputKind = SUCCEEDED(m_pRecorder->GetVideoInput(&input)) ? input : kInputWebCamera;
    }
    if (SUCCEEDED(m_pRecorder->HasTuner())) {
      m_pRecorder->SetVideoStandard(m_nStandard);
      m_pRecorder->SetCountryCode(m_nCountryCode);
    }
    SetTunerInput(m_nAntenna);
    int channel = m_nChannel;
    // A channel of 0 or below means the one the tuner is on now.
    if (channel <= 0) m_pRecorder->GetTunedChannel(&channel);
    TuneChannel(channel);
    const int levels[4] = {m_levels[0], m_levels[1], m_levels[2], m_levels[3]};
    for (int i = 0; i < 4; ++i) ApplyPictureLevel(i, levels[i]);
    ResetVideoSize();
    // A preview or source that was running is started again on the new devices.
    if (m_nState == grabstate::kPreview) m_pRecorder->Preview(1);
    if (m_nState == grabstate::kSourceRunning) m_pRecorder->OpenTimeShiftSource(1);
  }
}

void CGrabber::ResetChannelTables() {
  int first = 0;
  int last = -1;
  // Input 0 clears each stored channel in its range, at most kBandChannels * 4 of them; input 1
  // then clears kBandChannels.
  m_pRecorder->SetTunerInput(0);
  if (SUCCEEDED(m_pRecorder->GetChannelRange(&first, &last))) {
    for (int c = first; c <= last && c - first < kBandChannels * 4; ++c) m_pRecorder->SetChannelStored(0, c, 0);
  }
  m_pRecorder->SetTunerInput(1);
  for (int c = 0; c < kBandChannels; ++c) m_pRecorder->SetChannelStored(1, c, 0);
}

// Level 1..4 are brightness, saturation, contrast and hue.
HRESULT CGrabber::PictureRange(int which, int* minimum, int* maximum, int* byDefault) {
  if (!m_pRecorder) return E_FAIL;
  // Any value other than 0, 1 or 2 selects hue.
  switch (which) {
    case 0: return m_pRecorder->GetBrightnessRange(minimum, maximum, byDefault);
    case 1: return m_pRecorder->GetSaturationRange(minimum, maximum, byDefault);
    case 2: return m_pRecorder->GetContrastRange(minimum, maximum, byDefault);
    default: return m_pRecorder->GetHueRange(minimum, maximum, byDefault);
  }
}

HRESULT CGrabber::ApplyPictureLevel(int which, int level) {
  // A level is a percentage from 0 to 100 of the device's range; -1 asks for the device's default,
  // and anything else is refused.
  if (!m_pRecorder || level < -1 || level > 100) return E_FAIL;
  int minimum = 0;
  int maximum = 0;
  int byDefault = 0;
  if (FAILED(PictureRange(which, &minimum, &maximum, &byDefault))) return E_FAIL;
  // Example: with a range of -50 to 50, level 75 gives -50 + 75 * 100 / 100 = 25.
  const int value = level == -1 ? byDefault : minimum + level * (maximum - minimum) / 100;
  HRESULT hr = E_FAIL;
  int read = 0;
  HRESULT readHr = E_FAIL;
  switch (which) {
    case 0: hr = m_pRecorder->SetBrightness(value); break;
    case 1: hr = m_pRecorder->SetSaturation(value); break;
    case 2: hr = m_pRecorder->SetContrast(value); break;
    default: hr = m_pRecorder->SetHue(value); break;
  }
  // A real level that was set is kept as given; after -1 or a failed set, the level is read back
  // instead.
  if (level != -1 && SUCCEEDED(hr)) {
    m_levels[which] = level;
    return hr;
  }
  switch (which) {
    case 0: readHr = m_pRecorder->GetBrightness(&read); break;
    case 1: readHr = m_pRecorder->GetSaturation(&read); break;
    case 2: readHr = m_pRecorder->GetContrast(&read); break;
    default: readHr = m_pRecorder->GetHue(&read); break;
  }
  // The value read back becomes a percentage again: 25 in -50..50 gives (25 + 50) * 100 / 100 =
  // 75. A range of zero width stores 0.
  if (SUCCEEDED(readHr)) m_levels[which] = maximum != minimum ? (read - minimum) * 100 / (maximum - minimum) : 0;
  return hr;
}

void CGrabber::ResetVideoSize() {
  // Each reset returns to 640 by 480, which is also sent to the recorder when one exists.
  m_nVideoWidth = 640;
  m_nVideoHeight = 480;
  if (m_pRecorder) m_pRecorder->SetVideoSize(m_nVideoWidth, m_nVideoHeight);
}
