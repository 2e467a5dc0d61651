// CDvGrab: capture to a file, its name, and the component's events.
#include "engines/capture/dvgrab/dv_grab.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

using namespace plat;
using namespace dvgrab;

namespace dvgrab {

// The layout is "DV" or "MV", then "_", the day and month in two digits each and the year in four,
// then "_" and the hour and minute in two digits each; hour 9 and minute 5 end the name in
// "_0905".
std::string BaseCaptureName(const std::tm& when, bool isDv) {
  char name[64];
  std::snprintf(name, sizeof name, "%s_%02d%02d%4d_%02d%02d", isDv ? "DV" : "MV", when.tm_mday, when.tm_mon + 1,
                when.tm_year + 1900, when.tm_hour, when.tm_min);
  return name;
}

std::string CaptureExtension(bool isDv, int format) {
  // Non-DV devices always write ".mpg". For DV the format picks the extension, and any unlisted
  // format gives an empty one.
  if (!isDv) return ".0000.mpg";
  switch (format) {
    case 0:
      return ".0000.avi";
    case 4:
      return ".0000.wmv";
    case 5:
      return ".0000.ram";
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
      return ".0000.mpg";
    default:
      return "";
  }
}

}  // namespace dvgrab

namespace {

// Any error other than "no such entry", such as denied access, counts as existing, so such a name
// is passed over rather than reused.
bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0 || errno != ENOENT; }

// Reserves the name by creating the file; false when it exists already.
bool CreateExclusive(const std::string& path) {
  // O_EXCL makes the check and the creation one step: the call fails when the name exists. The
  // descriptor is closed at once, leaving an empty file that holds the name.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

std::string CDvGrab::CaptureFileName(const std::tm& when) const {
  const std::string first = BaseCaptureName(when, m_bIsDv);
  const std::string ext = CaptureExtension(m_bIsDv, m_block.format);
  const std::string folder = m_outputFolder.empty() ? std::string(".") : m_outputFolder;
  std::string name = first;
  // The plain name is tried first, then "(0)", "(1)" and so on before the extension. With
  // "DV_x.0000.avi" taken, the result is "DV_x(0).0000.avi".
  for (int n = 0; Exists(folder + "/" + name + ext); ++n) name = first + "(" + std::to_string(n) + ")";
  return name + ext;
}

HRESULT CDvGrab::Capture(int start) {
  if (!m_pDevice) return E_FAIL;
  if (!start) {
    if (m_nState != dvstate::kCapturing) return E_FAIL;
    // A stream file ends through the stream writer rather than through StopCapture.
    if (m_nCaptureState == capture::kStreamFile) {
      // The stream writer's own result: a clean stop is a success.
      const HRESULT hr = m_pDevice->FinishStreamCapture();
      m_nState = dvstate::kCaptureEnded;
      m_bCaptureActive = false;
      return hr;
    }
    // A capture stops whatever the tape does meanwhile (paused, played again
    // or wound by the person): a stop that was refused would leave it running.
    const HRESULT hr = m_pDevice->StopCapture();
    // The state ends even when the stop failed.
    m_nState = dvstate::kCaptureEnded;
    m_bCaptureActive = false;
    return hr;
  }
  // A start while already capturing, or with no device selected, is refused.
  if (m_nState == dvstate::kCapturing || !m_bSelected) return E_FAIL;
  if (m_nKind == kDvKindMpeg && FAILED(CheckDeviceReady())) return E_FAIL;
  // A block the client never set is replaced by the default one.
  if (!m_bBlockSet) m_block = EncoderBlock{};
  // The name is taken by creating the file, so two captures never share it.
  std::string path;
  // Another writer can take the name between CaptureFileName's check and the creation, so up to
  // 100 fresh names are tried, each built from the current time.
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = (m_outputFolder.empty() ? std::string(".") : m_outputFolder) + "/" + CaptureFileName(m_hooks.localTime());
    // The path plus its terminator must fit in filePath, or no capture starts.
    if (path.size() >= sizeof m_block.filePath) return E_FAIL;
    if (CreateExclusive(path)) break;
    path.clear();
  }
  if (path.empty()) return E_FAIL;
  // Zeroing the field first leaves the copied path terminated.
  std::memset(m_block.filePath, 0, sizeof m_block.filePath);
  std::memcpy(m_block.filePath, path.data(), path.size());
  m_pDevice->GetFrameRate(&m_block.frameRate);
  m_pDevice->SetEncoderBlock(&m_block);
  // Marked capturing before the start so that the transport watcher stops acting on codes during
  // the capture.
  m_nTransport = dvtransport::kCapturing;
  m_bCaptureActive = false;
  if (FAILED(m_pDevice->StartCapture())) {
    m_pDevice->Stop();
    m_nTransport = dvtransport::kStopped;
    // The empty file that reserved the name is removed when the capture did not start.
    unlink(path.c_str());
    return E_FAIL;
  }
  // Capture time counts from here, less the paused total that the pause and resume events keep.
  m_captureStart = m_hooks.steadySeconds();
  m_pauseStart = 0;
  m_pausedTotal = 0;
  m_nState = dvstate::kCapturing;
  m_bCaptureActive = true;
  m_nCaptureState = capture::kRunning;
  return S_OK;
}

// A failed read, or a code that has no mapping, counts as stopped.
int CDvGrab::TapeTransport() {
  int code = dvcode::kStop;
  if (!m_pDevice || FAILED(m_pDevice->GetTransportCode(&code))) return dvtransport::kStopped;
  switch (code) {
    case dvcode::kPlay: return dvtransport::kPlaying;
    case dvcode::kPause: return dvtransport::kPaused;
    case dvcode::kFastForward: return dvtransport::kFastForward;
    case dvcode::kRewind: return dvtransport::kRewind;
    default: return dvtransport::kStopped;
  }
}

// --- Component events ------------------------------------------------------------------

int CDvGrab::OnDvEvent(int code, const char* text) {
  // The work runs later on the engine's thread, so the text is copied into the closure; a null
  // text becomes empty.
  Post([this, code, copy = std::string(text ? text : "")] { HandleEvent(code, copy); });
  return 1;
}

void CDvGrab::HandleEvent(int code, const std::string& text) {
  using namespace dvevent;
  switch (code) {
    case kCaptureStarted:
      m_nTransport = dvtransport::kCapturing;
      // A new start discards any pause still in progress.
      m_pauseStart = 0;
      if (m_bCaptureActive) m_nCaptureState = capture::kRunning;
      break;
    case kDeviceIdle:
      // Clearing the last code makes the transport watcher post the next code it reads, even if
      // that code is unchanged.
      m_nLastCode = dvcode::kNone;
      m_bBusy = false;
      break;
    case kDeviceArrived:
      BuildDeviceList();
      Notify([](IDvGrabEventSink& s) { s.Notify5(0, 0); });
      break;
    case kDeviceRemoved:
      BuildDeviceList();
      Notify([](IDvGrabEventSink& s) { s.Notify6(0, 0); });
      break;
    case kTransportStopped:
      Notify([](IDvGrabEventSink& s) { s.Notify8(0, 0); });
      // While a capture is active, the transport stays marked as capturing.
      if (!m_bCaptureActive) m_nTransport = dvtransport::kStopped;
      break;
    case kCaptureFile:
      // A file name ending in "AVI", in any case, keeps the sub-state. Any other name, or one
      // shorter than three characters, marks a stream file: "x.mpg" sets kStreamFile and fires
      // Notify9.
      if (text.size() < 3 || strcasecmp(text.c_str() + text.size() - 3, "AVI") != 0) {
        m_nCaptureState = capture::kStreamFile;
        Notify([](IDvGrabEventSink& s) { s.Notify9(0, 0); });
      }
      break;
    case kCaptureEnded:
      // The capture's end leaves the tape as it goes: a deck that still plays
      // is not taken for stopped.
      m_nTransport = TapeTransport();
      m_nCaptureState = capture::kEnded;
      m_nLastCode = dvcode::kNone;
      m_bBusy = false;
      m_bCaptureActive = false;
      Notify([](IDvGrabEventSink& s) { s.Notify10(0, 0); });
      break;
    case kCapturePaused:
      if (m_bCaptureActive) {
        m_nCaptureState = capture::kPaused;
        // A pause that follows another (pause, then stop) goes on from the first.
        if (!m_pauseStart) m_pauseStart = m_hooks.steadySeconds();
      }
      break;
    case kCaptureResumed:
      m_nTransport = dvtransport::kCapturing;
      m_nCaptureState = capture::kRunning;
      // A value of 0 marks no pause in progress. Example: paused at 100 s and resumed at 130 s
      // adds 30 to the paused total.
      if (m_pauseStart) m_pausedTotal += m_hooks.steadySeconds() - m_pauseStart;
      m_pauseStart = 0;
      break;
    case kStopRequested:
      if (m_pDevice) m_pDevice->Stop();
      m_nTransport = dvtransport::kStopped;
      break;
    case kDeviceBusy:
      m_bBusy = true;
      break;
    case kDiscCaptureFinished:
      if (m_pDiscCapture) {
        // The disc capture object is shut down and dropped once it reports done, before the client
        // hears of it.
        m_pDiscCapture->Uninitialise();
        m_pDiscCapture.Reset();
      }
      Notify([](IDvGrabEventSink& s) { s.Notify12(0, 0); });
      break;
    default:
      break;
  }
}
