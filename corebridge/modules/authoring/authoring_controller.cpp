// The authoring controller: the user picks photo or video files, the
// Authoring page shows them with a preview, and the authoring engine builds
// and burns the disc. Every engine step runs only when the one before it
// succeeded; a failed step ends the handler with 0.
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "corebridge/core/authoring_config.h"
#include "corebridge/core/config.h"
#include "corebridge/core/photo_config.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/authoring/authoring_controller.h"
#include "corebridge/modules/authoring/authoring_format.h"
#include "interfaces/last_failure.h"
#include "platform/win/file_dialog.h"

using plat::FAILED;
using plat::SUCCEEDED;

namespace {

constexpr const char* kPhotoFilter = "Photo files (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp||";
constexpr const char* kVideoFilter = "Video files (*.mpg;*.mpeg;*.avi;*.dat)|*.mpg;*.mpeg;*.avi;*.dat||";
constexpr const char* kDvdFolderLabel = "Marivel Product";
// How the engine reports a job bigger than the disc.
constexpr plat::HRESULT kAuthoringDiscFull = plat::HRESULT_FROM_WIN32(112);  // ERROR_DISK_FULL

// The engine is made once and kept: the core object hands out the same one.
plat::ComPtr<IAuthoringEngine> EnsureEngine(CUISystem& system, plat::ComPtr<IAuthoringEngine>& kept) {
  if (!kept) kept = system.CoreService<IAuthoringEngine>();
  return kept;
}

// A job that has not run: no stage, no time, no failure.
void ResetJobStatus(CAuthoringConfig& job) {
  job.m_nStage = kAuthoringStageIdle;
  job.m_nElapsedSeconds = 0;
  job.m_strFailure.clear();
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The free space of the disc in the current writer, as a disc of the job's
// type takes it: a blank disc's is its whole capacity.
void ReadDiscSpace(IAuthoringEngine& engine, CAuthoringConfig& job) {
  if (job.m_nDiscType >= AUTHORING_DISC_DVD && job.m_nDiscType <= AUTHORING_DISC_DATACD &&
      FAILED(engine.SetDiscType(job.m_nDiscType - 1)))
    return;
  int writer = -1;
  if (FAILED(engine.GetCurrentWriter(&writer)) || writer < 0) {
    job.m_nDiscRemainMB = 0;  // no writer, no space
    return;
  }
  AuthoringDiscInfo disc{};
  if (SUCCEEDED(engine.GetDiscInfo(0, &disc))) job.m_nDiscRemainMB = disc.kind == kAuthoringMediaNone ? 0 : disc.freeMB;
}

}  // namespace

int CAuthoringController::OnAuthoringEntry(std::intptr_t, std::intptr_t) {
  if (!m_system.Config() || !m_system.Config()->m_pAuthoring) return 0;
  auto engine = EnsureEngine(m_system, m_pAuthoringEngine);
  CAuthoringConfig& job = *m_system.Config()->m_pAuthoring;
  job.m_arrElements.clear();
  job.m_llTotalBytes = 0;
  ResetJobStatus(job);
  // A job starts as a DVD until the user picks another disc type; no type
  // at all would leave the engine's writer unchosen.
  if (job.m_nDiscType < AUTHORING_DISC_DVD || job.m_nDiscType > AUTHORING_DISC_DATACD)
    job.m_nDiscType = AUTHORING_DISC_DVD;
  const int module = m_system.Config()->m_nActiveModule;
  if (module == MODULE_PHOTO || module == MODULE_VIDEO) {
    plat::OpenFileRequest request;
    request.filter = module == MODULE_PHOTO ? kPhotoFilter : kVideoFilter;
    request.flags = plat::OFN_ALLOWMULTISELECT | plat::OFN_FILEMUSTEXIST;
    std::vector<std::string> chosen;
    if (plat::GetOpenFileNames(request, chosen)) job.m_arrElements = std::move(chosen);
  }
  // Until the engine reports the job's figures: what the chosen files weigh.
  for (const std::string& path : job.m_arrElements) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) job.m_llTotalBytes += static_cast<std::int64_t>(size);
  }
  if (m_system.AuthoringPageCallback()) m_system.AuthoringPageCallback()->ShowAuthoringPage();
  if (!engine) return 0;
  if (FAILED(engine->Initialize())) return 0;
  // A new job starts empty: the chosen files become its elements.
  for (const std::string& path : job.m_arrElements) {
    if (FAILED(engine->AddElement(path.c_str()))) return 0;
  }
  // Photos on the disc show as long as in the Photo module's slide shows.
  if (m_system.Config()->m_pPhoto &&
      FAILED(engine->SetStillSeconds(std::clamp(m_system.Config()->m_pPhoto->m_nSlideDuration, 1, 60))))
    return 0;
  if (FAILED(engine->SetEventSink(&m_authoringSink))) return 0;
  // What the page shows before the burn: the disc's free space and the
  // first chosen element's picture.
  ReadDiscSpace(*engine, job);
  if (!job.m_arrElements.empty()) AuthoringSinkSetWindow(0);
  if (m_system.AuthoringPageCallback()) m_system.AuthoringPageCallback()->Redraw(1);
  if (m_system.UICallback()) m_system.UICallback()->NotifyCaptionBar(1);
  return 1;
}

int CAuthoringController::OnAuthoringReturn(std::intptr_t, std::intptr_t) {
  auto engine = EnsureEngine(m_system, m_pAuthoringEngine);
  if (!engine || !m_system.Config() || !m_system.Config()->m_pAuthoring) return 0;
  int count = 0;
  std::array<char, kAuthoringWriterNameBytes> writer{};
  AuthoringDiscInfo disc{};
  std::array<char, kAuthoringLabelBytes> label{};
  if (FAILED(engine->GetWriterCount(&count))) return 0;
  if (FAILED(engine->GetWriterName(0, writer.data()))) return 0;
  if (FAILED(engine->GetDiscCount(&count))) return 0;
  if (FAILED(engine->GetDiscInfo(0, &disc))) return 0;
  if (FAILED(engine->GetVolumeLabelCount(&count))) return 0;
  if (FAILED(engine->GetVolumeLabel(0, label.data()))) return 0;
  if (FAILED(engine->SetDiscType(m_system.Config()->m_pAuthoring->m_nDiscType - 1))) return 0;
  int current = -1;
  if (FAILED(engine->GetCurrentWriter(&current))) return 0;
  if (FAILED(engine->SelectWriter(current, 1))) return 0;
  engine->RefreshWriterDisc(current);
  return 0;
}

int CAuthoringController::OnAuthoringBurn(std::intptr_t, std::intptr_t) {
  auto engine = EnsureEngine(m_system, m_pAuthoringEngine);
  if (!engine || !m_system.Config() || !m_system.Config()->m_pAuthoring) return 0;
  CAuthoringConfig& job = *m_system.Config()->m_pAuthoring;
  int count = 0;
  if (FAILED(engine->GetElementCount(-1, &count)) || count <= 0) return 0;
  // The disc type may have changed on the page since the writer was chosen:
  // the job is burned as the type now shown.
  if (job.m_nDiscType >= AUTHORING_DISC_DVD && job.m_nDiscType <= AUTHORING_DISC_DATACD &&
      FAILED(engine->SetDiscType(job.m_nDiscType - 1)))
    return 0;
  plat::HRESULT hr = plat::S_OK;
  switch (job.m_nDiscType) {
    case AUTHORING_DISC_DVD: hr = engine->SetVideoFlavour(kAuthoringFlavourDvd); break;
    case AUTHORING_DISC_SVCD: hr = engine->SetVideoFlavour(kAuthoringFlavourSvcd); break;
    case AUTHORING_DISC_VCD: hr = engine->SetVideoFlavour(kAuthoringFlavourVcd); break;
    default: break;
  }
  if (FAILED(hr)) return 0;
  const AuthoringFormatRecord format = MakeAuthoringFormatRecord(job.m_nVideoQuality);
  if (FAILED(engine->SetVideoFormat(&format, -1))) return 0;
  int done = 0;
  if (FAILED(engine->IsStageDone(kAuthoringStageTranscode, &done))) return 0;
  if (done == 0) {
    int running = 0;
    if (FAILED(engine->StartStage(kAuthoringStageTranscode))) return 0;
    if (FAILED(engine->WaitStage(kAuthoringStageTranscode, &running))) return 0;
    if (FAILED(engine->FinishStage(kAuthoringStageTranscode))) return 0;
  }
  const std::string folder = AuthoringWorkFolder();
  if (FAILED(engine->SetWorkFolder(folder.c_str()))) return 0;
  if (FAILED(engine->SetVerify(1))) return 0;
  if (FAILED(engine->SetEjectAfter(1))) return 0;
  if (FAILED(engine->SetSimulate(0))) return 0;
  // The page shows the burn running from the start, or why it could not
  // start (no writer, a job still running).
  ResetJobStatus(job);
  if (SUCCEEDED(engine->StartBurning(folder.c_str()))) {
    job.m_nStage = kAuthoringStageChecking;
  } else {
    job.m_nStage = kAuthoringStageFailed;
    job.m_strFailure = LastFailureOf(engine);
  }
  if (m_system.AuthoringPageCallback()) m_system.AuthoringPageCallback()->Redraw(1);
  return 0;
}

int CAuthoringController::OnAuthoringBurnDVDFolder(std::intptr_t, std::intptr_t) {
  auto engine = EnsureEngine(m_system, m_pAuthoringEngine);
  if (!engine) return 0;
  if (FAILED(engine->Initialize())) {
    m_system.Services().messageBox("Initialize AuthoringEngine Failed!!");
    return 0;
  }
  if (FAILED(engine->SetEventSink(&m_authoringSink))) {
    m_system.Services().messageBox("Set AuthoringEngine Callback Failed!!");
    return 0;
  }
  const std::string folder = AuthoringDvdFolder();
  if (FAILED(engine->SetSourceFolder(folder.c_str()))) return 0;
  if (FAILED(engine->SetFileSystem(kAuthoringFsIsoUdf))) return 0;
  if (FAILED(engine->SetTarget(folder.c_str()))) return 0;
  if (FAILED(engine->SetVolumeLabel(kDvdFolderLabel))) return 0;
  return SUCCEEDED(engine->BurnFolder()) ? 1 : 0;
}

int CAuthoringController::OnAuthoringStopBurn(std::intptr_t, std::intptr_t) {
  if (auto engine = EnsureEngine(m_system, m_pAuthoringEngine)) engine->Cancel(plat::E_FAIL);
  return 0;
}

int CAuthoringController::OnAuthoringDiscTypeLeft(std::intptr_t, std::intptr_t) {
  if (!m_system.Config() || !m_system.Config()->m_pAuthoring) return 0;
  int& type = m_system.Config()->m_pAuthoring->m_nDiscType;
  type = type <= AUTHORING_DISC_DVD || type > AUTHORING_DISC_DATACD ? AUTHORING_DISC_DATACD : type - 1;
  OnDiscTypeChanged();
  return 1;
}

int CAuthoringController::OnAuthoringDiscTypeRight(std::intptr_t, std::intptr_t) {
  if (!m_system.Config() || !m_system.Config()->m_pAuthoring) return 0;
  int& type = m_system.Config()->m_pAuthoring->m_nDiscType;
  type = type >= AUTHORING_DISC_DATACD || type < AUTHORING_DISC_DVD ? AUTHORING_DISC_DVD : type + 1;
  OnDiscTypeChanged();
  return 1;
}

// Shows an element of the job in the Authoring page's preview area; a
// negative element takes the preview away (the page is left).
int CAuthoringController::OnAuthoringPreview(std::intptr_t element, std::intptr_t) {
  if (element < 0) {
    if (!m_pAuthoringEngine) return 0;
    m_pAuthoringEngine->StopPreview(0);
    m_pAuthoringEngine->ShowPreview(0);
    return 1;
  }
  if (!m_system.Config() || !m_system.Config()->m_pAuthoring) return 0;
  const auto count = static_cast<std::intptr_t>(m_system.Config()->m_pAuthoring->m_arrElements.size());
  if (element >= count) return 0;
  return AuthoringSinkSetWindow(static_cast<int>(element));
}

void CAuthoringController::OnDiscTypeChanged() {
  CAuthoringConfig& job = *m_system.Config()->m_pAuthoring;
  // A job under way keeps its figures; otherwise the disc's free space is
  // the one of the type now shown (a CD holds less than a DVD).
  const bool running = job.m_nStage > kAuthoringStageIdle && job.m_nStage < kAuthoringStageDone;
  if (m_pAuthoringEngine && !running) ReadDiscSpace(*m_pAuthoringEngine, job);
  if (m_system.AuthoringPageCallback()) m_system.AuthoringPageCallback()->Redraw(1);
}

int CAuthoringController::AuthoringSinkSetWindow(int element) {
  auto engine = EnsureEngine(m_system, m_pAuthoringEngine);
  if (!engine) return 0;
  int playing = 0;
  if (FAILED(engine->IsPreviewPlaying(&playing))) return 0;
  if (playing && FAILED(engine->StopPreview(0))) return 0;
  if (FAILED(engine->SetPreviewElement(element, 0, 1, 1))) return 0;
  plat::HWND window = nullptr;
  plat::RECT area{};
  if (!m_system.AuthoringPageCallback() || !m_system.AuthoringPageCallback()->GetPreviewArea(&window, &area)) return 0;
  if (FAILED(engine->SetPreviewWindow(window, area.left, area.top, area.right, area.bottom))) return 0;
  int shown = 0;
  if (FAILED(engine->IsPreviewShown(&shown))) return 0;
  if (shown == 0 && FAILED(engine->ShowPreview(1))) return 0;
  return SUCCEEDED(engine->PlayPreview()) ? 1 : 0;
}

int CAuthoringController::AuthoringSinkNotify(std::intptr_t) {
  auto engine = EnsureEngine(m_system, m_pAuthoringEngine);
  if (!engine || !m_system.Config() || !m_system.Config()->m_pAuthoring) return 0;
  AuthoringStatus status;
  if (FAILED(engine->PublishStatus(&status))) return 0;
  CAuthoringConfig& job = *m_system.Config()->m_pAuthoring;
  job.m_nStage = status.stage;
  job.m_nElapsedSeconds = status.elapsedSeconds;
  job.m_llTotalBytes = status.totalBytes;
  job.m_nDiscRemainMB = status.discRemainMB;
  if (status.stage == kAuthoringStageFailed) job.m_strFailure = FailureCause(engine, status, job);
  if (m_system.AuthoringPageCallback()) m_system.AuthoringPageCallback()->Redraw(1);
  return 1;
}

// Why the job failed, in words: the write the engine could not make, the
// element it could not use, or a disc too small for the job.
std::string CAuthoringController::FailureCause(const plat::ComPtr<IAuthoringEngine>& engine,
                                               const AuthoringStatus& status, const CAuthoringConfig& job) const {
  if (std::string cause = LastFailureOf(engine); !cause.empty()) return cause;
  auto text = [this](const char* key) {
    std::string value;
    if (m_system.UICallback()) m_system.UICallback()->LookupString(key, value);
    return value;
  };
  if (status.element >= 0 && static_cast<std::size_t>(status.element) < job.m_arrElements.size())
    return text("BURN_BAD_FILE") + " " + FileNameOf(job.m_arrElements[static_cast<std::size_t>(status.element)]);
  if (status.result == kAuthoringDiscFull) return text("BURN_DISC_FULL");
  return {};
}

int CAuthoringController::OnEngineSlot(int slot, SinkArg a) {
  switch (slot) {
    case 0: return AuthoringSinkSetWindow(static_cast<int>(a));
    case 7: return AuthoringSinkNotify(a);
    default: return 0;
  }
}

void CAuthoringController::ReleaseEngine() {
  if (m_pAuthoringEngine) m_pAuthoringEngine->SetEventSink(nullptr);
  m_pAuthoringEngine.Reset();
}
