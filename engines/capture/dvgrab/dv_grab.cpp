// CDvGrab: construction, the hidden window and its tick, Open and Close,
// folders and settings, and the tape transport.
#include "engines/capture/dvgrab/dv_grab.h"

#include <cstring>
#include <filesystem>

#include "platform/com/module_path.h"
#include "platform/sys/last_error.h"
#include "platform/win/message.h"
#include "platform/win/owned_window.h"

using namespace plat;
using namespace dvgrab;

namespace {

// The part of `path` before its last slash. For example, "a/b/c.avi" gives "a/b", and "/c.avi"
// gives "/", so the root is kept rather than left empty. A name with no slash gives ".".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// Copies at most size - 1 characters and always terminates the copy, so a longer text is cut
// short: size 4 with "abcdef" writes "abc" and a terminator. `size` must be at least 1.
void CopyText(char* out, const std::string& text, std::size_t size) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace

namespace dvgrab {

// Creates every missing folder of `path`; false when a part exists as a file
// or cannot be made.
bool MakeFolders(const std::string& path) {
  // An empty path is refused rather than taken as the current folder.
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::path built;
  // Walks the path one component at a time, growing `built` as the prefix. For example, "/a/b"
  // visits "/", then "/a", then "/a/b".
  for (const auto& part : std::filesystem::path(path)) {
    built /= part;
    // The root and the empty component that a trailing slash yields are added to `built`, but they
    // are neither checked nor created.
    if (part.empty() || part == "/") continue;
    const auto status = std::filesystem::status(built, ec);
    if (std::filesystem::exists(status)) {
      if (!std::filesystem::is_directory(status)) return false;
      continue;
    }
    // When creation reports false, a folder that now exists at that place still counts as success;
    // anything else fails the whole call.
    if (!std::filesystem::create_directory(built, ec) && !std::filesystem::is_directory(built, ec)) return false;
  }
  return true;
}

}  // namespace dvgrab

// Delegates with the hooks from DvGrabHooks::Machine().
CDvGrab::CDvGrab() : CDvGrab(DvGrabHooks::Machine()) {}

CDvGrab::CDvGrab(DvGrabHooks hooks) : m_hooks(std::move(hooks)) {
  // The engine folder starts as the folder of this module's file. An Open that loads the burner
  // replaces it with the folder that Open is given.
  m_engineFolder = FolderOf(com_detail::ModulePathOf(this));
  // A program folder set in the hooks wins over the executable's folder.
  m_programFolder = m_hooks.programFolder.empty() ? com_detail::ExecutableDirectory() : m_hooks.programFolder;
  CreateHiddenWindow();
}

CDvGrab::~CDvGrab() {
  // Close runs before the window goes, since it kills the tick timer set on that window.
  Close();
  DestroyHiddenWindow();
}

// --- Hidden window ---------------------------------------------------------------

void CDvGrab::CreateHiddenWindow() {
  // A second engine object may have registered the class already.
  if (RegisterSharedWindowClass(kWindowClass, &CDvGrab::WindowProc)) m_hWnd = CreateOwnedWindow(kWindowClass, this);
}

void CDvGrab::DestroyHiddenWindow() { DestroyOwnedWindow(m_hWnd, kWindowClass); }

LRESULT CDvGrab::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The object pointer comes from the window's user data. Messages that arrive while it is unset
  // go to the default handler.
  auto* self = reinterpret_cast<CDvGrab*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    // Queued work runs here, on the hidden window's thread.
    case kMsgQueued:
      self->DrainQueue();
      return 0;
    case WM_TIMER:
      // Only the tick timer's id reaches OnTick; other timer ids are swallowed without the default
      // handler.
      if (wParam == kTickTimerId) self->OnTick();
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Each item is paired with a kMsgQueued message to the hidden window. DrainQueue pops until the
// queue is empty, so one message may run several items.
void CDvGrab::Post(std::function<void()> work) { m_queue.Push(m_hWnd, kMsgQueued, std::move(work)); }

void CDvGrab::DrainQueue() {
  while (std::optional<std::function<void()>> work = m_queue.Pop()) (*work)();
}

void CDvGrab::OnTick() {
  // Nothing happens until a device is selected. For a DV device, the four timecode bytes are
  // copied under the mutex GetTimecode reads with, and the sink hears Notify7 on every tick.
  if (!m_bSelected) return;
  if (m_pDevice && m_nKind == kDvKindDv) {
    std::uint8_t tc[4] = {};
    if (SUCCEEDED(m_pDevice->GetTimecode(tc))) {
      std::lock_guard lock(m_timecodeMutex);
      std::memcpy(m_timecode, tc, 4);
    }
  }
  Notify([](IDvGrabEventSink& s) { s.Notify7(0, 0); });
}

void CDvGrab::Notify(const std::function<void(IDvGrabEventSink&)>& call) {
  // Calls are dropped while no sink is set, as after Close.
  if (m_pSink) call(*m_pSink);
}

// --- Open and Close ---------------------------------------------------------------

HRESULT CDvGrab::Open(int /*ignored*/, int flags, const char* burnerFolder) {
  // A second Open would leak the component it holds.
  if (m_nState != dvstate::kClosed || m_pDevice) return E_FAIL;
  IDvDevice* created = nullptr;
  // A failing hook, and a success that yields a null device, both release everything and fail.
  if (!m_hooks.createDevice || FAILED(m_hooks.createDevice(&created)) || !created) {
    ReleaseAll();
    return E_FAIL;
  }
  // Attach takes over the reference the hook returned without adding one.
  m_pDevice.Attach(created);
  m_pDevice->SetEventSink(this);
  m_pDevice->Initialise();
  BuildDeviceList();
  m_pDevice->SetOutputMode(dvoutput::kPreview);
  // The tick timer starts only when the hidden window exists. Otherwise m_nTimer stays 0, and
  // Close and the failure path below test it.
  if (m_hWnd) m_nTimer = SetTimer(m_hWnd, kTickTimerId, kTickMs, nullptr);
  // With kDvOpenLoadBurner, the burner is loaded from `burnerFolder` (a null folder becomes
  // empty), and one name per drive is collected in drive order.
  if (flags & kDvOpenLoadBurner) {
    m_engineFolder = burnerFolder ? burnerFolder : "";
    if (m_burner.Load(m_engineFolder) != 0) {
      // Nothing stays half open: a later Open starts afresh.
      if (m_nTimer && m_hWnd) KillTimer(m_hWnd, kTickTimerId);
      m_nTimer = 0;
      ReleaseAll();
      return E_FAIL;
    }
    scorch::IDiscWriter* writer = m_burner.writer();
    const int count = writer->GetDriveCount();
    for (int i = 0; i < count; ++i) {
      char name[kDvNameChars] = {};
      writer->SelectDrive(i);
      writer->GetDriveName(1, kDvNameChars, name);
      // Terminated here as well, in case the writer fills the whole buffer.
      name[kDvNameChars - 1] = '\0';
      m_driveNames.emplace_back(name);
    }
  }
  return S_OK;
}

HRESULT CDvGrab::Close() {
  if (m_nTimer && m_hWnd) KillTimer(m_hWnd, kTickTimerId);
  m_nTimer = 0;
  // Clearing the sink means later ticks reach no one. The state ends closed whatever it was.
  m_pSink = nullptr;
  ReleaseAll();
  m_nState = dvstate::kClosed;
  return S_OK;
}

void CDvGrab::ReleaseAll() {
  if (m_pDevice) {
    SelectNone();
    m_pDevice->Uninitialise();
    // The component calls nothing of ours once this returns.
    m_pDevice->SetEventSink(nullptr);
  }
  // After the device, the watchers and the disc capture are stopped. The lists, queued work, kind,
  // selection and transport then return to their starting values, so the next Open starts afresh.
  StopWatchers();
  if (m_pDiscCapture) {
    m_pDiscCapture->Uninitialise();
    m_pDiscCapture.Reset();
  }
  m_pDevice.Reset();
  m_burner.Unload();
  m_driveNames.clear();
  m_devices.clear();
  m_menuTitles.clear();
  m_queue.Clear();
  m_nKind = 0;
  m_bSelected = false;
  m_nTransport = dvtransport::kStopped;
}

HRESULT CDvGrab::SetNotifyTarget(IDvGrabEventSink* sink) {
  m_pSink = sink;
  return S_OK;
}

// --- Folders and settings -----------------------------------------------------------

HRESULT CDvGrab::SetOutputFolder(const char* folder) {
  // The folder is made before it is stored, so a folder that cannot be created leaves the old
  // setting in place.
  if (!folder || !MakeFolders(folder)) return E_FAIL;
  m_outputFolder = folder;
  return S_OK;
}

HRESULT CDvGrab::GetOutputFolder(char* folder) {
  if (!folder) return E_POINTER;
  // The caller's buffer must hold kDvPathChars characters; a longer folder is cut short.
  CopyText(folder, m_outputFolder, kDvPathChars);
  return S_OK;
}

HRESULT CDvGrab::SetCaptureFormat(int value) {
  if (!m_pDevice) return E_FAIL;
  const HRESULT hr = m_pDevice->SetCaptureFormat(m_nCaptureFormat);
  if (SUCCEEDED(hr)) m_nCaptureFormat = value;
  return hr;
}

HRESULT CDvGrab::SetOutputType(int type) {
  // Types 0 to 2 index this table. The type and its mode code are both kept only when the device
  // accepts the mode.
  static constexpr int kModes[] = {dvoutput::kAviType1, dvoutput::kAviType2, dvoutput::kRawDv};
  if (type < 0 || type > 2 || !m_pDevice) return E_FAIL;
  const HRESULT hr = m_pDevice->SetOutputMode(kModes[type]);
  if (SUCCEEDED(hr)) {
    m_nOutputType = type;
    m_nOutputTypeCode = kModes[type];
  }
  return hr;
}

HRESULT CDvGrab::SetEncoderParams(EncoderBlock block) {
  m_block = block;
  m_bBlockSet = true;
  return S_OK;
}

HRESULT CDvGrab::Reserved11() { return S_OK; }

HRESULT CDvGrab::GetFrameRate(float* rate) {
  if (!rate) return E_POINTER;
  // A missing pointer is checked first and gives E_POINTER; after that, a device must be open and
  // selected.
  if (!m_pDevice || !m_bSelected) return E_FAIL;
  return m_pDevice->GetFrameRate(rate);
}

HRESULT CDvGrab::SetVideoWindow(HWND window, int left, int top, int right, int bottom) {
  m_hVideoWindow = window;
  // The window and rectangle are stored even when ApplyWindow then fails for want of a device.
  m_videoRect = RECT{left, top, right, bottom};
  return ApplyWindow();
}

HRESULT CDvGrab::ApplyWindow() {
  if (!m_pDevice) return E_FAIL;
  return m_pDevice->SetVideoWindow(m_hVideoWindow, &m_videoRect);
}

HRESULT CDvGrab::SetCaptureFile(const char* path) {
  if (!path || !m_pDevice) return E_FAIL;
  // Only the file's folder is created. "/x.avi" needs just the root, and a bare name needs ".".
  const std::string folder = FolderOf(path);
  if (!MakeFolders(folder)) return E_FAIL;
  return m_pDevice->SetCaptureFile(path);
}

// --- Tape transport ------------------------------------------------------------------

HRESULT CDvGrab::CheckDeviceReady() {
  if (!m_pDevice) return E_FAIL;
  // `ready` starts at 1, so a status call that succeeds without writing it counts as ready.
  int ready = 1;
  int detail = 0;
  // A failing status call means the device is gone, not ready.
  if (FAILED(m_pDevice->GetDeviceStatus(&ready, &detail))) return E_FAIL;
  return ready != 0 ? S_OK : E_FAIL;
}

HRESULT CDvGrab::Play() {
  if (!m_pDevice) return E_FAIL;
  // Asking for the current transport state succeeds without calling the device. Pause and Stop do
  // the same.
  if (m_nTransport == dvtransport::kPlaying) return S_OK;
  if (FAILED(CheckDeviceReady())) return E_FAIL;
  const HRESULT hr = m_pDevice->Play();
  if (FAILED(hr)) return E_FAIL;
  m_nTransport = dvtransport::kPlaying;
  return S_OK;
}

HRESULT CDvGrab::Pause() {
  if (!m_pDevice) return E_FAIL;
  if (m_nTransport == dvtransport::kPaused) return S_OK;
  if (FAILED(CheckDeviceReady())) return E_FAIL;
  if (FAILED(m_pDevice->Pause())) return E_FAIL;
  m_nTransport = dvtransport::kPaused;
  return S_OK;
}

HRESULT CDvGrab::Stop() {
  if (!m_pDevice) return E_FAIL;
  if (m_nTransport == dvtransport::kStopped) return S_OK;
  // Unlike Play, Pause and the winds, Stop does not check readiness first.
  if (FAILED(m_pDevice->Stop())) return E_FAIL;
  m_nTransport = dvtransport::kStopped;
  return S_OK;
}

HRESULT CDvGrab::WindTape(bool forward) {
  using namespace dvtransport;
  const int t = m_nTransport;
  if (FAILED(CheckDeviceReady())) return E_FAIL;
  // From play or pause, or from a wind in the other direction that began in play, the tape scans;
  // otherwise it winds. For example, Rewind while playing gives ReverseScan and kRewindFromPlay,
  // and FastForward after that gives ForwardScan and kFastForwardFromPlay.
  const bool scan = t == kPlaying || t == kPaused || t == (forward ? kRewindFromPlay : kFastForwardFromPlay);
  const HRESULT hr = forward ? (scan ? m_pDevice->ForwardScan() : m_pDevice->FastForward())
                             : (scan ? m_pDevice->ReverseScan() : m_pDevice->Rewind());
  if (FAILED(hr)) return E_FAIL;
  m_nTransport = forward ? (scan ? kFastForwardFromPlay : kFastForward) : (scan ? kRewindFromPlay : kRewind);
  return S_OK;
}

HRESULT CDvGrab::Rewind() {
  using namespace dvtransport;
  const int t = m_nTransport;
  // Already rewinding, either way, is a success with no device call.
  if (t == kRewind || t == kRewindFromPlay) return S_OK;
  return WindTape(false);
}

HRESULT CDvGrab::FastForward() {
  using namespace dvtransport;
  const int t = m_nTransport;
  if (t == kFastForward || t == kFastForwardFromPlay) return S_OK;
  return WindTape(true);
}

HRESULT CDvGrab::GetTimecode(int* hours, int* minutes, int* seconds) {
  if (!hours || !minutes || !seconds) return E_POINTER;
  // Reads under the mutex OnTick writes with; only the first three of the four bytes are returned.
  std::lock_guard lock(m_timecodeMutex);
  *hours = m_timecode[0];
  *minutes = m_timecode[1];
  *seconds = m_timecode[2];
  return S_OK;
}

HRESULT CDvGrab::GetCaptureTime(int* hours, int* minutes, int* seconds) {
  if (!hours || !minutes || !seconds) return E_POINTER;
  if (m_nState != dvstate::kCapturing) return E_FAIL;
  // Seconds since capture began, less the paused total and any pause still running. For example,
  // 4000 s elapsed with 100 s paused gives 3900 s, returned as 1:05:00, with hours wrapped at 24.
  long long elapsed = m_hooks.steadySeconds() - m_captureStart - m_pausedTotal;
  if (m_pauseStart) elapsed -= m_hooks.steadySeconds() - m_pauseStart;
  // A clock reading earlier than the start clamps to zero.
  if (elapsed < 0) elapsed = 0;
  *hours = static_cast<int>(elapsed / 3600 % 24);
  *minutes = static_cast<int>(elapsed / 60 % 60);
  *seconds = static_cast<int>(elapsed % 60);
  return S_OK;
}
