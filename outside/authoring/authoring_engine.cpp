/*
 * Implements a disc-authoring component that collects settings and source elements on the caller's
 * thread and runs at most one burn job at a time on a worker thread. Launch fills an
 * authoring::Job from the settings, resets the shared status under m_mutex and starts the worker.
 * The job's progress callback and the worker's final block both update m_status under that mutex
 * and post kMsgStatus to the hidden window, using m_bNoticePending so that only one notice is
 * outstanding at a time. WindowProc then runs DeliverStatus on the window's thread; it snapshots
 * the status, joins the worker once the job has ended and notifies the sink.
 */
#include "outside/authoring/authoring_engine.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "outside/authoring/job_runner.h"
#include "outside/authoring/video_standard.h"
#include "outside/authoring/writers.h"
#include "platform/com/hand_out.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/last_error.h"
#include "platform/win/message.h"
#include "platform/win/owned_window.h"
#include "platform/win/window.h"

using namespace plat;
using authoring::DiscKind;

namespace {

constexpr const char* kWindowClass = "MarivelAuthoringEngine";
// Carries no data; the handler reads the latest m_status itself.
constexpr UINT kMsgStatus = WM_USER + 1;
constexpr UINT kMsgPreview = WM_USER + 2;  // wParam: the element the job works on

// Copies at most size - 1 bytes and always writes a terminator, so size must be at least 1.
void CopyText(const std::string& text, char* out, std::size_t size) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// XDG_CACHE_HOME is used only when it is an absolute path; a relative or empty value falls back to
// HOME/.cache, and then to /tmp.
std::string CacheRoot() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/Marivel";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/Marivel";
  return "/tmp/Marivel";
}

}  // namespace

// Both folders start under the cache root. If the hidden window cannot be made, m_hWnd stays null;
// Initialize then returns E_FAIL and no status is ever posted.
CAuthoringEngine::CAuthoringEngine() {
  m_workFolder = CacheRoot() + "/WUTemp";
  m_target = CacheRoot() + "/Work Folder/DVD Folder";
  CreateHiddenWindow();
}

// Cancel is asked under the lock, but the join happens outside it because the worker takes m_mutex
// in its final block. The sink is dropped before the window is destroyed.
CAuthoringEngine::~CAuthoringEngine() {
  {
    std::lock_guard lock(m_mutex);
    if (m_control) m_control->Cancel();
  }
  JoinWorker();
  m_pSink = nullptr;
  DestroyHiddenWindow();
}

// If registration fails, no window is created and m_hWnd stays null.
void CAuthoringEngine::CreateHiddenWindow() {
  // A second engine shares the class the first registered.
  if (RegisterSharedWindowClass(kWindowClass, &CAuthoringEngine::WindowProc))
    m_hWnd = CreateOwnedWindow(kWindowClass, this);
}

void CAuthoringEngine::DestroyHiddenWindow() { DestroyOwnedWindow(m_hWnd); }

LRESULT CAuthoringEngine::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The engine pointer is read from the window's user data; a message that arrives while it is
  // unset gets default handling.
  auto* self = reinterpret_cast<CAuthoringEngine*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (self && msg == kMsgStatus) {
    self->DeliverStatus();
    return 0;
  }
  if (self && msg == kMsgPreview) {
    // The sink's slot 0 shows the element in the preview.
    if (self->m_pSink) self->m_pSink->Notify0(static_cast<SinkArg>(wParam), 0);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// On the engine's thread: the latest status goes to the sink. Status changes
// that came while a notice was pending are folded into this one; the last
// one of a job always arrives.
void CAuthoringEngine::DeliverStatus() {
  AuthoringStatus status;
  {
    std::lock_guard lock(m_mutex);
    status = m_status;
    // Clearing the flag in the same lock as the copy means that any change made after this copy
    // posts a fresh notice, so no change is lost.
    m_bNoticePending = false;
  }
  const bool ended = status.stage >= kAuthoringStageDone;
  // A stage at or past kAuthoringStageDone means the worker has finished its final block, so it is
  // joined here on the engine's thread.
  if (ended) JoinWorker();
  // The sink receives a pointer to a local copy that is valid only during the call. The call is
  // made outside the lock so the worker is not held up.
  if (m_pSink) m_pSink->Notify7(reinterpret_cast<SinkArg>(&status), 0);
}

bool CAuthoringEngine::Running() const {
  std::lock_guard lock(m_mutex);
  return m_bRunning;
}

// Blocks until the worker ends, so callers either know the job has finished or have cancelled it
// first.
void CAuthoringEngine::JoinWorker() {
  if (m_worker.joinable()) m_worker.join();
}

// Polls every 10 ms and returns false once the deadline passes with a job still running; on
// success the finished worker is also joined.
bool CAuthoringEngine::WaitIdle(int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Running()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  JoinWorker();
  return true;
}

// Any disc type value not listed here maps to DVD.
DiscKind CAuthoringEngine::CurrentKind() const {
  switch (m_nDiscType) {
    case kAuthoringDiscSvcd: return DiscKind::Svcd;
    case kAuthoringDiscVcd: return DiscKind::Vcd;
    case kAuthoringDiscAudioCd: return DiscKind::AudioCd;
    case kAuthoringDiscDataCd: return DiscKind::DataCd;
    default: return DiscKind::Dvd;
  }
}

// A selection that is still in range is kept. With three writers and writer 2 selected, a list
// that shrinks to two resets the selection to 0; an empty list leaves -1.
void CAuthoringEngine::RefreshWriters() {
  m_writers = authoring::ListWriters();
  if (m_nWriter >= static_cast<int>(m_writers.size())) m_nWriter = -1;
  if (m_nWriter < 0 && !m_writers.empty()) m_nWriter = 0;
}

// Refuses a second job while one runs. A finished worker is joined before m_worker is reassigned,
// because assigning to a joinable std::thread terminates the program.
HRESULT CAuthoringEngine::Launch(authoring::Job job) {
  if (Running()) return E_FAIL;
  JoinWorker();
  RefreshWriters();
  if (m_nWriter < 0) return E_FAIL;
  job.writer = m_writers[static_cast<std::size_t>(m_nWriter)];
  // A folder burn is always a DVD, whatever disc type is set.
  job.kind = job.burnFolderOnly ? DiscKind::Dvd : CurrentKind();
  job.format = m_format;
  job.workFolder = m_workFolder;
  job.dvdFolder = m_target;
  job.volumeLabel = m_volumeLabel;
  job.pal = authoring::UserLocaleIsPal();
  job.verify = m_bVerify;
  job.simulate = m_bSimulate;
  job.eject = m_bEjectAfter;
  job.photoSeconds = m_nStillSeconds;

  const HWND window = m_hWnd;
  const auto start = std::chrono::steady_clock::now();
  // Runs on the worker thread, called by the job. A zero total keeps the last known total. A
  // message is posted only when none is pending; later changes fold into that pending notice,
  // because DeliverStatus reads the latest m_status.
  auto report = [this, window, start](std::int32_t stage, std::int32_t percent, std::int64_t done, std::int64_t total) {
    bool post = false;
    {
      std::lock_guard lock(m_mutex);
      m_status.stage = stage;
      m_status.percent = percent;
      m_status.bytesDone = done;
      if (total) m_status.totalBytes = total;
      m_status.elapsedSeconds = static_cast<std::int32_t>(
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
      post = !m_bNoticePending;
      m_bNoticePending = true;
    }
    if (post && window) PostMessage(window, kMsgStatus, 0, 0);
  };
  // Each element the job starts on is shown in the preview, on the engine's
  // thread.
  auto working = [window](int element) {
    if (window) PostMessage(window, kMsgPreview, static_cast<WPARAM>(element), 0);
  };
  // The JobControl is held both by m_control, for Cancel, and by the worker, which uses it through
  // to its final block.
  auto control = std::make_shared<authoring::JobControl>(report, working);
  {
    std::lock_guard lock(m_mutex);
    // The status is reset and m_bRunning set in one lock before the thread starts, so Running() is
    // already true when Launch returns.
    m_status = AuthoringStatus{};
    m_writeFailure.clear();
    // Seeds the remaining space with the free space InspectDisc reports, before any progress
    // arrives.
    m_status.discRemainMB = authoring::InspectDisc(job.writer, job.kind).freeMB;
    m_control = control;
    m_bRunning = true;
  }
  // The job is moved into the thread. start is shared with the report callback, so the final
  // elapsed time uses the same clock origin as the reports.
  m_worker = std::thread([this, job = std::move(job), control, window, start] {
    authoring::JobOutcome outcome = authoring::RunJob(job, *control);
    bool post = false;
    {
      std::lock_guard lock(m_mutex);
      m_status.result = outcome.result;
      m_status.element = outcome.element;
      // A cause is recorded only for a failed job whose control captured a write failure;
      // otherwise the text stays as Launch cleared it.
      if (FAILED(outcome.result) && control->WriteFailure())
        m_writeFailure = plat::WriteFailureCause(control->WriteFailure());
      // A negative free-space figure or a zero image size leaves the earlier value in place.
      if (outcome.discRemainMB >= 0) m_status.discRemainMB = outcome.discRemainMB;
      if (outcome.imageBytes) m_status.totalBytes = outcome.imageBytes;
      // Success gives Done with percent forced to 100; a failure gives Cancelled if the control
      // was cancelled, and Failed otherwise.
      m_status.stage = SUCCEEDED(outcome.result) ? kAuthoringStageDone
                       : control->Cancelled()      ? kAuthoringStageCancelled
                                                   : kAuthoringStageFailed;
      if (m_status.stage == kAuthoringStageDone) m_status.percent = 100;
      m_status.elapsedSeconds = static_cast<std::int32_t>(
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
      // Cleared in the same lock as the final stage, so anyone who sees an ended stage also sees
      // Running() return false.
      m_bRunning = false;
      post = !m_bNoticePending;
      m_bNoticePending = true;
    }
    // If a notice is already pending, that notice delivers this final status instead, which is why
    // the last status of a job always arrives.
    if (post && window) PostMessage(window, kMsgStatus, 0, 0);
  });
  return S_OK;
}

// --- Slots ---------------------------------------------------------------------

HRESULT CAuthoringEngine::Initialize() {
  // Refused while a job runs. Clears the elements, disc type, format, stage plan, preview and
  // shared status, but keeps the folders, label and burn options. Fails without the hidden window,
  // since no status could then reach the sink.
  if (Running()) return E_FAIL;
  JoinWorker();
  m_elements.clear();
  m_nDiscType = kAuthoringDiscDvd;
  m_format = AuthoringFormatRecord{};
  m_bStagePlanned = false;
  m_nPreviewElement = -1;
  m_bPreviewPlaying = false;
  m_preview.Clear();
  {
    std::lock_guard lock(m_mutex);
    m_status = AuthoringStatus{};
    m_writeFailure.clear();
  }
  RefreshWriters();
  return m_hWnd ? S_OK : E_FAIL;
}

HRESULT CAuthoringEngine::GetLastFailure(char* text, std::int32_t size) {
  std::lock_guard lock(m_mutex);
  // Taken under the lock because the worker writes m_writeFailure.
  return CopyLastFailure(m_writeFailure, text, size);
}

HRESULT CAuthoringEngine::SetEventSink(IAuthoringEventSink* sink) {
  // The sink is called only from the window's thread, by WindowProc and DeliverStatus.
  m_pSink = sink;
  return S_OK;
}

HRESULT CAuthoringEngine::SetPreviewWindow(HWND window, int left, int top, int right, int bottom) {
  // A null window is accepted with any rectangle; a real window needs a non-empty one.
  if (window && (right <= left || bottom <= top)) return E_INVALIDARG;
  m_preview.SetOwner(window, RECT{left, top, right, bottom});
  return S_OK;
}

HRESULT CAuthoringEngine::SetPreviewElement(int index, int, int, int) {
  // Only the index is checked and stored; the other arguments are ignored, and PlayPreview does
  // the loading.
  if (index < 0 || index >= static_cast<int>(m_elements.size())) return E_INVALIDARG;
  m_nPreviewElement = index;
  return S_OK;
}

HRESULT CAuthoringEngine::ShowPreview(int show) {
  m_preview.Show(show != 0);
  return S_OK;
}

HRESULT CAuthoringEngine::IsPreviewShown(int* shown) { return HandOut(shown, m_preview.shown() ? 1 : 0); }

HRESULT CAuthoringEngine::SetVideoFlavour(int flavour) {
  // Only three flavours are accepted, and each selects the disc type of the same name.
  switch (flavour) {
    case kAuthoringFlavourDvd: m_nDiscType = kAuthoringDiscDvd; return S_OK;
    case kAuthoringFlavourSvcd: m_nDiscType = kAuthoringDiscSvcd; return S_OK;
    case kAuthoringFlavourVcd: m_nDiscType = kAuthoringDiscVcd; return S_OK;
    default: return E_INVALIDARG;
  }
}

HRESULT CAuthoringEngine::SetVideoFormat(const AuthoringFormatRecord* format, int element) {
  if (!format) return E_POINTER;
  // The index is validated even though the format is not stored per element.
  if (element != -1 && (element < 0 || element >= static_cast<int>(m_elements.size()))) return E_INVALIDARG;
  // One format serves every element of a disc: a disc has one video standard.
  m_format = *format;
  return S_OK;
}

HRESULT CAuthoringEngine::IsStageDone(int stage, int* done) {
  // The transcode stage is the only stage these four calls know.
  if (stage != kAuthoringStageTranscode) return E_INVALIDARG;
  if (!done) return E_POINTER;
  // Transcoding runs as part of the burn, in its work folder: nothing is
  // ever transcoded ahead.
  *done = 0;
  return S_OK;
}

HRESULT CAuthoringEngine::StartStage(int stage) {
  if (stage != kAuthoringStageTranscode) return E_INVALIDARG;
  // Refused while a job runs or when no element has been added.
  if (Running() || m_elements.empty()) return E_FAIL;
  // A missing element is refused now; one that cannot be decoded fails the
  // job when the worker reaches it.
  for (const std::string& element : m_elements) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(element, ec)) return E_FAIL;
  }
  // The plan makes WaitStage and FinishStage succeed until StartBurning clears it.
  m_bStagePlanned = true;
  return S_OK;
}

HRESULT CAuthoringEngine::WaitStage(int stage, int* running) {
  if (stage != kAuthoringStageTranscode) return E_INVALIDARG;
  if (!running) return E_POINTER;
  *running = 0;
  return m_bStagePlanned ? S_OK : E_FAIL;
}

HRESULT CAuthoringEngine::FinishStage(int stage) {
  if (stage != kAuthoringStageTranscode) return E_INVALIDARG;
  return m_bStagePlanned ? S_OK : E_FAIL;
}

HRESULT CAuthoringEngine::SetWorkFolder(const char* folder) {
  if (!folder || !*folder) return E_INVALIDARG;
  std::error_code ec;
  // Creation errors are ignored; what counts is that a directory exists afterwards, so an existing
  // folder is accepted.
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) return E_FAIL;
  m_workFolder = folder;
  return S_OK;
}

HRESULT CAuthoringEngine::AddElement(const char* path) {
  if (!path || !*path) return E_INVALIDARG;
  if (Running()) return E_FAIL;
  // Duplicates are kept; the job receives the elements in the order they were added.
  m_elements.emplace_back(path);
  return S_OK;
}

HRESULT CAuthoringEngine::GetElementCount(int kind, int* count) {
  if (!count) return E_POINTER;
  // Only -1 is accepted, and it counts every element.
  if (kind != -1) return E_INVALIDARG;
  *count = static_cast<int>(m_elements.size());
  return S_OK;
}

HRESULT CAuthoringEngine::SetStillSeconds(int seconds) {
  if (seconds < 1 || seconds > 60) return E_INVALIDARG;
  m_nStillSeconds = seconds;
  return S_OK;
}

HRESULT CAuthoringEngine::PlayPreview() {
  // The index chosen by SetPreviewElement must still be in range, and Initialize resets it to -1.
  if (m_nPreviewElement < 0 || m_nPreviewElement >= static_cast<int>(m_elements.size())) return E_FAIL;
  if (!m_preview.Load(m_elements[static_cast<std::size_t>(m_nPreviewElement)])) return E_FAIL;
  m_bPreviewPlaying = true;
  return S_OK;
}

HRESULT CAuthoringEngine::StartBurning(const char* folder) {
  // A non-empty folder replaces the work folder before anything else, and a failure there stops
  // the burn. A null or empty folder keeps the current one.
  if (folder && *folder) {
    const HRESULT hr = SetWorkFolder(folder);
    if (FAILED(hr)) return hr;
  }
  if (m_elements.empty()) return E_FAIL;
  authoring::Job job;
  job.elements = m_elements;
  // Clears the plan, so stage calls fail until StartStage runs again.
  m_bStagePlanned = false;
  return Launch(std::move(job));
}

// The reason is ignored. This only asks the job to stop; the stage becomes Cancelled when the
// worker ends. Returns S_FALSE when nothing runs.
HRESULT CAuthoringEngine::Cancel(HRESULT) {
  std::lock_guard lock(m_mutex);
  if (!m_bRunning || !m_control) return S_FALSE;
  m_control->Cancel();
  return S_OK;
}

HRESULT CAuthoringEngine::SetVerify(int on) {
  m_bVerify = on != 0;
  return S_OK;
}

HRESULT CAuthoringEngine::SetSimulate(int on) {
  m_bSimulate = on != 0;
  return S_OK;
}

HRESULT CAuthoringEngine::SetEjectAfter(int on) {
  m_bEjectAfter = on != 0;
  return S_OK;
}

HRESULT CAuthoringEngine::PublishStatus(AuthoringStatus* status) {
  if (!status) return E_POINTER;
  std::lock_guard lock(m_mutex);
  *status = m_status;
  return S_OK;
}

HRESULT CAuthoringEngine::StopPreview(int) {
  m_bPreviewPlaying = false;
  m_preview.Clear();
  return S_OK;
}

HRESULT CAuthoringEngine::IsPreviewPlaying(int* playing) { return HandOut(playing, m_bPreviewPlaying ? 1 : 0); }

HRESULT CAuthoringEngine::SelectWriter(int index, int select) {
  if (index < 0 || index >= static_cast<int>(m_writers.size())) return E_INVALIDARG;
  // With select zero, the call only validates the index.
  if (select) m_nWriter = index;
  return S_OK;
}

HRESULT CAuthoringEngine::GetWriterCount(int* count) {
  if (!count) return E_POINTER;
  // Enumerating again may move or reset the selected writer, as RefreshWriters does.
  RefreshWriters();
  *count = static_cast<int>(m_writers.size());
  return S_OK;
}

// The buffer must hold kAuthoringWriterNameBytes; an index outside the last enumerated list
// empties it.
HRESULT CAuthoringEngine::GetWriterName(int index, char* name) {
  if (!name) return E_POINTER;
  if (index < 0 || index >= static_cast<int>(m_writers.size())) {
    name[0] = 0;
    return E_INVALIDARG;
  }
  CopyText(m_writers[static_cast<std::size_t>(index)].name, name, kAuthoringWriterNameBytes);
  return S_OK;
}

HRESULT CAuthoringEngine::GetDiscCount(int* count) {
  if (!count) return E_POINTER;
  if (m_nWriter < 0) {
    *count = 0;
    return S_OK;
  }
  const auto disc = authoring::InspectDisc(m_writers[static_cast<std::size_t>(m_nWriter)], CurrentKind());
  *count = disc.kind == kAuthoringMediaNone ? 0 : 1;
  return S_OK;
}

HRESULT CAuthoringEngine::GetDiscInfo(int index, AuthoringDiscInfo* info) {
  if (!info) return E_POINTER;
  // Zeroed first, so every failure returns zeros.
  std::memset(info, 0, sizeof(*info));
  if (index != 0 || m_nWriter < 0) return E_INVALIDARG;
  const auto disc = authoring::InspectDisc(m_writers[static_cast<std::size_t>(m_nWriter)], CurrentKind());
  info->kind = disc.kind;
  info->blank = disc.blank ? 1 : 0;
  info->capacityMB = disc.capacityMB;
  info->freeMB = disc.freeMB;
  CopyText(authoring::DiscText(disc), info->text, sizeof(info->text));
  {
    std::lock_guard lock(m_mutex);
    // The free space goes into the status only while idle; during a job, the worker owns that
    // figure.
    if (!m_bRunning) m_status.discRemainMB = disc.freeMB;
  }
  return S_OK;
}

HRESULT CAuthoringEngine::SetDiscType(int type) {
  // Relies on the disc types from DVD through data CD forming one contiguous range.
  if (type < kAuthoringDiscDvd || type > kAuthoringDiscDataCd) return E_INVALIDARG;
  m_nDiscType = type;
  return S_OK;
}

HRESULT CAuthoringEngine::GetVolumeLabelCount(int* count) { return HandOut(count, 1); }

HRESULT CAuthoringEngine::GetVolumeLabel(int index, char* label) {
  if (!label) return E_POINTER;
  if (index != 0) {
    label[0] = 0;
    return E_INVALIDARG;
  }
  CopyText(m_volumeLabel, label, kAuthoringLabelBytes);
  return S_OK;
}

HRESULT CAuthoringEngine::GetCurrentWriter(int* index) {
  if (!index) return E_POINTER;
  // Enumerates only when no list exists yet. With no writer, it returns -1 and E_FAIL.
  if (m_writers.empty()) RefreshWriters();
  *index = m_nWriter;
  return m_nWriter >= 0 ? S_OK : E_FAIL;
}

// Inspects any listed writer, not only the selected one.
HRESULT CAuthoringEngine::RefreshWriterDisc(int index) {
  if (index < 0 || index >= static_cast<int>(m_writers.size())) return E_INVALIDARG;
  const auto disc = authoring::InspectDisc(m_writers[static_cast<std::size_t>(index)], CurrentKind());
  std::lock_guard lock(m_mutex);
  if (!m_bRunning) m_status.discRemainMB = disc.freeMB;
  return S_OK;
}

HRESULT CAuthoringEngine::SetVolumeLabel(const char* label) {
  if (!label) return E_POINTER;
  m_volumeLabel = label;
  return S_OK;
}

HRESULT CAuthoringEngine::SetSourceFolder(const char* folder) {
  if (!folder || !*folder) return E_INVALIDARG;
  m_sourceFolder = folder;
  return S_OK;
}

// Only ISO/UDF is accepted, and nothing is stored.
HRESULT CAuthoringEngine::SetFileSystem(int kind) { return kind == kAuthoringFsIsoUdf ? S_OK : E_INVALIDARG; }

HRESULT CAuthoringEngine::SetTarget(const char* folder) {
  if (!folder || !*folder) return E_INVALIDARG;
  // Becomes the job's dvdFolder.
  m_target = folder;
  return S_OK;
}

// The source folder must contain a VIDEO_TS folder. The job carries no elements, and Launch forces
// the kind to DVD.
HRESULT CAuthoringEngine::BurnFolder() {
  if (m_sourceFolder.empty()) return E_FAIL;
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::path(m_sourceFolder) / "VIDEO_TS", ec)) return E_FAIL;
  authoring::Job job;
  job.burnFolderOnly = true;
  job.sourceFolder = m_sourceFolder;
  return Launch(std::move(job));
}
