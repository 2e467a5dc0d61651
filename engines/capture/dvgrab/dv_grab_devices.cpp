// CDvGrab: the device list and its names, selecting a device, and the two
// watchers of an MPEG-2 TS camcorder (transport code and timecode).
#include "engines/capture/dvgrab/dv_grab.h"

#include <algorithm>
#include <cctype>
#include <cstring>

using namespace plat;
using namespace dvgrab;

namespace {

// The list holds at most this many entries, even when the component would name more.
constexpr int kMaxDevices = 64;
// The transport watcher reads the deck's transport code once per this many milliseconds.
constexpr int kTransportWatchMs = 1000;
constexpr int kTimecodeWatchMs = 100;
// The timecode watcher wakes every 100 ms, so 50 wakes with an unchanged timecode is about five
// seconds of still tape before it posts a stop.
constexpr int kTimecodeStillWakes = 50;

std::string Lower(std::string text) {
  // Each char goes through unsigned char so that tolower gets a value in its valid range for bytes
  // above 127.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

namespace dvgrab {

// The maker is the text between the last '(' and the last ')', kept only when the ')' comes after
// the '('. One maker, matched without regard to case, is shown under another name. The kind is "
// DV" only when " DV " occurs with spaces on both sides, else " MicroMV". Example: index 2 and
// "Deck DV Cam (Maker)" give "3. Maker DV"; index 0 and "Deck" give "1. MicroMV".
std::string DisplayName(int index, const std::string& name) {
  std::string shown = std::to_string(index + 1) + ". ";
  const std::size_t open = name.rfind('(');
  const std::size_t close = name.rfind(')');
  if (open != std::string::npos && close != std::string::npos && close > open) {
    std::string maker = name.substr(open + 1, close - open - 1);
    shown += Lower(maker) == "victor" ? std::string("JVC") : maker;
  }
  shown += name.find(" DV ") != std::string::npos ? " DV" : " MicroMV";
  return shown;
}

}  // namespace dvgrab

HRESULT CDvGrab::BuildDeviceList() {
  m_devices.clear();
  if (!m_pDevice) return E_FAIL;
  // Uninitialising and initialising again makes the component scan anew, so the list reflects the
  // devices present now.
  m_pDevice->Uninitialise();
  m_pDevice->Initialise();
  for (int i = 0; i < kMaxDevices; ++i) {
    char name[kDvNameChars] = {};
    // Names are asked for by index until the first failure, so the list holds indexes 0 up to that
    // gap.
    if (FAILED(m_pDevice->GetDeviceNameAt(i, name, kDvNameChars))) break;
    // Terminated here in case the component filled the whole buffer.
    name[kDvNameChars - 1] = '\0';
    m_devices.push_back(DeviceEntry{name, DisplayName(i, name)});
  }
  return m_devices.empty() ? E_FAIL : S_OK;
}

HRESULT CDvGrab::EnumerateDevices() {
  // Reports only on the list built last (on device arrival or removal, or by SelectDevice with a
  // negative index); it does not scan again.
  if (!m_pDevice) return E_FAIL;
  return m_devices.empty() ? E_FAIL : S_OK;
}

HRESULT CDvGrab::GetDeviceKind(int* kind) {
  if (!kind) return E_POINTER;
  // m_nKind is 0 until a selection sets it and again after SelectNone, so 0 means nothing is
  // selected.
  if (!m_pDevice || m_devices.empty() || m_nKind == 0) return E_FAIL;
  *kind = m_nKind;
  return S_OK;
}

HRESULT CDvGrab::GetDeviceName(char* name) {
  if (!name) return E_POINTER;
  if (!m_pDevice) return E_FAIL;
  // The result is the component's, but the member buffer is copied out either way, so on failure
  // the caller gets whatever name it held before. The caller's buffer must hold kDvNameChars
  // bytes.
  const HRESULT hr = m_pDevice->GetDeviceName(m_deviceName, kDvNameChars);
  m_deviceName[kDvNameChars - 1] = '\0';
  std::memcpy(name, m_deviceName, kDvNameChars);
  return hr;
}

HRESULT CDvGrab::GetDeviceNameAt(char* name, int index) {
  if (!name) return E_POINTER;
  if (index < 0 || index >= static_cast<int>(m_devices.size())) return E_FAIL;
  const std::string& shown = m_devices[static_cast<std::size_t>(index)].displayName;
  // The shown name is cut to kDvNameChars - 1 characters so the terminator always fits.
  const std::size_t n = std::min<std::size_t>(shown.size(), kDvNameChars - 1);
  std::memcpy(name, shown.data(), n);
  name[n] = '\0';
  return S_OK;
}

HRESULT CDvGrab::SelectNone() {
  if (!m_pDevice) return E_FAIL;
  // An active capture is stopped before the device is closed under it.
  if (m_nState == dvstate::kCapturing && m_bCaptureActive) Capture(0);
  const bool wasSelected = m_bSelected;
  const HRESULT stopped = m_pDevice->Stop();
  // Opening no device closes the current one.
  const HRESULT closed = m_pDevice->OpenDevice(nullptr);
  // The watchers are joined before the flags below are cleared, so no watcher polls a closed
  // device.
  StopWatchers();
  m_bSelected = false;
  m_nKind = 0;
  m_nTransport = dvtransport::kStopped;
  // With nothing selected there is no tape to stop.
  return (wasSelected && FAILED(stopped)) || FAILED(closed) ? E_FAIL : S_OK;
}

HRESULT CDvGrab::SelectDevice(int index) {
  if (!m_pDevice) return E_FAIL;
  if (index < 0) {
    // A negative index deselects and then rescans, so the list is fresh for the client's next
    // choice.
    const HRESULT hr = SelectNone();
    BuildDeviceList();
    return hr;
  }
  if (index >= static_cast<int>(m_devices.size())) return E_FAIL;
  if (m_nState == dvstate::kCapturing) Capture(0);
  SelectNone();
  const std::string name = m_devices[static_cast<std::size_t>(index)].name;
  if (FAILED(m_pDevice->OpenDevice(name.c_str()))) return E_FAIL;
  // The same " DV " test as DisplayName; it decides the capture's name prefix and extension.
  m_bIsDv = name.find(" DV ") != std::string::npos;
  ApplyWindow();
  int kind = 0;
  if (FAILED(m_pDevice->GetDeviceKind(&kind))) return E_FAIL;
  m_nKind = kind;
  m_bSelected = true;
  // A DV deck starts playing at once; the transport is marked playing only when the play
  // succeeded.
  if (kind == kDvKindDv) {
    if (SUCCEEDED(m_pDevice->Play())) m_nTransport = dvtransport::kPlaying;
    return S_OK;
  }
  // An MPEG deck must be ready. It is paused rather than played, and only this kind gets the two
  // watchers.
  if (kind == kDvKindMpeg) {
    if (FAILED(CheckDeviceReady())) return E_FAIL;
    if (SUCCEEDED(m_pDevice->Pause())) m_nTransport = dvtransport::kPaused;
    StartWatchers();
    return S_OK;
  }
  return E_FAIL;
}

// --- Watchers ------------------------------------------------------------------------

void CDvGrab::StartWatchers() {
  // Any running pair is joined first, because assigning to a std::thread that is still joinable
  // calls std::terminate.
  StopWatchers();
  {
    std::lock_guard lock(m_watchMutex);
    m_bStopWatchers = false;
  }
  m_transportWatcher = std::thread([this] { TransportWatcher(); });
  m_timecodeWatcher = std::thread([this] { TimecodeWatcher(); });
}

void CDvGrab::StopWatchers() {
  {
    std::lock_guard lock(m_watchMutex);
    // Set under the mutex so that a watcher between its predicate check and its wait cannot miss
    // the wake.
    m_bStopWatchers = true;
  }
  m_watchWake.notify_all();
  // The watchers wait on the condition and never wait for this thread, so
  // the joins end within one component call.
  if (m_transportWatcher.joinable()) m_transportWatcher.join();
  if (m_timecodeWatcher.joinable()) m_timecodeWatcher.join();
  std::lock_guard lock(m_watchMutex);
  // Reset so that a later StartWatchers begins from a clear flag.
  m_bStopWatchers = false;
}

void CDvGrab::TransportWatcher() {
  std::unique_lock lock(m_watchMutex);
  // wait_for returns true only when the stop flag is set, which ends the loop; a timeout returns
  // false and runs one poll.
  while (!m_watchWake.wait_for(lock, std::chrono::milliseconds(kTransportWatchMs), [this] { return m_bStopWatchers; })) {
    const int transport = m_nTransport;
    const int sub = m_nCaptureState;
    // No polling while the deck is busy, a non-AVI file is being written or the capture is paused.
    if (transport == dvtransport::kBusy || sub == capture::kStreamFile || sub == capture::kPaused || m_bBusy) continue;
    // The mutex is released around the component call so that StopWatchers can set the flag
    // without waiting for the call.
    lock.unlock();
    int code = dvcode::kNone;
    const bool read = SUCCEEDED(m_pDevice->GetTransportCode(&code));
    lock.lock();
    // A stop requested during the call makes the next predicate check end the loop, without
    // posting.
    if (!read || m_bStopWatchers) continue;
    const int now = m_nTransport;
    if (now == dvtransport::kCapturing || now == dvtransport::kBusy) continue;
    // Only a change is posted; exchange stores the new code. Events that set m_nLastCode back to
    // kNone make the next read count as a change, even when the code is the same.
    if (code != m_nLastCode.exchange(code)) Post([this, code] { HandleTransportCode(code); });
  }
}

void CDvGrab::TimecodeWatcher() {
  std::unique_lock lock(m_watchMutex);
  int still = 0;
  while (!m_watchWake.wait_for(lock, std::chrono::milliseconds(kTimecodeWatchMs), [this] { return m_bStopWatchers; })) {
    // The kind is checked on each wake because a deselect sets it to 0.
    if (m_nKind != kDvKindMpeg) continue;
    lock.unlock();
    std::uint8_t tc[4] = {};
    const bool read = SUCCEEDED(m_pDevice->GetTimecode(tc));
    lock.lock();
    // A failed read neither resets nor advances the still count.
    if (!read || m_bStopWatchers) continue;
    bool same = false;
    {
      // The shared timecode copy is guarded by its own mutex, apart from m_watchMutex.
      std::lock_guard tcLock(m_timecodeMutex);
      same = std::memcmp(tc, m_timecode, 4) == 0;
      std::memcpy(m_timecode, tc, 4);
    }
    still = same ? still + 1 : 0;
    if (still < kTimecodeStillWakes) continue;
    // The count starts over, so a further stop needs another 50 still wakes.
    still = 0;
    const int sub = m_nCaptureState;
    // A still timecode means a stop only when the deck was not last paused, no stream file or
    // capture pause is under way, the device is not busy and the transport is not already stopped.
    if (m_nLastCode != dvcode::kPause && sub != capture::kStreamFile && sub != capture::kPaused && !m_bBusy &&
        m_nTransport != dvtransport::kStopped) {
      Post([this] { HandleTransportCode(dvcode::kStop); });
    }
  }
}

void CDvGrab::MoveTape(HRESULT (IDvDevice::*move)(), int transport,
                       int (IDvGrabEventSink::*notice)(SinkArg, SinkArg)) {
  // On a failed readiness check or a failed move, the transport and the client are left as they
  // were.
  if (FAILED(CheckDeviceReady()) || FAILED((m_pDevice.Get()->*move)())) return;
  m_nTransport = transport;
  Notify([notice](IDvGrabEventSink& s) { (s.*notice)(0, 0); });
}

void CDvGrab::HandleTransportCode(int code) {
  using namespace dvtransport;
  // The code was posted from a watcher and runs later, so it is ignored if the device was
  // deselected meanwhile.
  if (!m_pDevice || !m_bSelected) return;
  switch (code) {
    case dvcode::kPlay:
      return MoveTape(&IDvDevice::Play, kPlaying, &IDvGrabEventSink::Notify0);
    case dvcode::kStop:
      // When a stream file is being written, it is finished and the capture stopped before the
      // tape, and the engine's state becomes capture ended.
      if (m_nCaptureState == capture::kStreamFile) {
        m_pDevice->FinishStreamCapture();
        m_pDevice->StopCapture();
        m_pDevice->Stop();
        m_nState = dvstate::kCaptureEnded;
      } else {
        m_pDevice->Stop();
      }
      m_nTransport = kStopped;
      Notify([](IDvGrabEventSink& s) { s.Notify2(0, 0); });
      return;
    case dvcode::kPause:
      return MoveTape(&IDvDevice::Pause, kPaused, &IDvGrabEventSink::Notify1);
    case dvcode::kFastForward:
      // Fast forward and rewind notify the client only when the wind succeeded.
      if (FAILED(WindTape(true))) return;
      Notify([](IDvGrabEventSink& s) { s.Notify4(0, 0); });
      return;
    case dvcode::kRewind:
      if (FAILED(WindTape(false))) return;
      Notify([](IDvGrabEventSink& s) { s.Notify3(0, 0); });
      return;
    default:
      return;
  }
}
