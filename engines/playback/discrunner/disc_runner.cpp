// CDiscRunner's life: binding the DVD playback library, the video and
// desktop windows, and opening and closing sources. The other operations
// live beside it: disc_runner_picture.cpp, _transport, _streams, _disc,
// _decoder, _events and _queries.
#include "engines/playback/discrunner/disc_runner.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/com/hresult.h"
#include "platform/win/message.h"
#include "platform/win/system.h"
#include "platform/win/window.h"

using plat::E_FAIL;
using plat::HRESULT;
using plat::S_OK;
using plat::FAILED;
using plat::SUCCEEDED;

namespace {

std::atomic<CDiscRunner*> g_current{nullptr};

// WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
constexpr std::int32_t kLibraryVideoStyle = 0x46000000;

// The local application-data folder: $XDG_DATA_HOME or ~/.local/share.
std::filesystem::path LocalAppData() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return data;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/tmp") / ".local/share";
}

// Source kind from the library's classification bits, tested in this order.
struct KindRule {
  std::uint32_t bit;
  int kind;
  int subKind;  // -1 leaves the sub-kind unchanged
};
constexpr KindRule kKindRules[] = {
    {1, 1, 0},       {4, 3, 0},       {4096, 18, 4}, {2048, 18, 3}, {1024, 18, 2},
    {512, 18, 1},    {8, 17, 0},      {2, 2, 0},     {16, 4, 0},    {32, 33, 17},
    {64, 33, 18},    {128, 33, 19},   {256, 33, 20},
};

}  // namespace

CDiscRunner::CDiscRunner() {
  g_current.store(this);
}

CDiscRunner::~CDiscRunner() {
  if (digitTimer_) plat::KillTimer(nullptr, digitTimer_);
  // The library made the kept picture: its release runs the library's code,
  // which is gone once the library is unloaded below.
  shownFrame_.reset();
  if (binding_.api()) {
    if (auto* v = video()) {
      v->SetFrameSink(nullptr);
      v->SetMessageDrain(nullptr);
    }
    if (auto* e = events()) e->SetNotifyWindow(nullptr, 0, 0);
    api()->SetNotifyPoster(nullptr);
  }
  binding_.Unbind();
  DestroyWindows();
  CDiscRunner* self = this;
  g_current.compare_exchange_strong(self, nullptr);
}

CDiscRunner* CDiscRunner::Current() { return g_current.load(); }

HRESULT CDiscRunner::EnsureLibrary() {
  if (!bindTried_) {
    bindTried_ = true;
    bindResult_ = BindLibrary();
  }
  return binding_.api() ? S_OK : E_FAIL;
}

tovelax::IMMAPI* CDiscRunner::api() {
  EnsureLibrary();
  return binding_.api();
}

tovelax::IMMSource* CDiscRunner::source() { return api() ? api()->Source() : nullptr; }
tovelax::IMMTransport* CDiscRunner::transport() { return api() ? api()->Transport() : nullptr; }
tovelax::IMMInfo* CDiscRunner::info() { return api() ? api()->Info() : nullptr; }
tovelax::IMMNavControl* CDiscRunner::nav() { return api() ? api()->NavControl() : nullptr; }
tovelax::IMMVideoWindow* CDiscRunner::video() { return api() ? api()->VideoWindow() : nullptr; }
tovelax::IMMDecoder* CDiscRunner::decoder() { return api() ? api()->Decoder() : nullptr; }
tovelax::IMMEventQueue* CDiscRunner::events() { return api() ? api()->Events() : nullptr; }

HRESULT CDiscRunner::BindLibrary() {
  if (FAILED(binding_.Bind(discrunner::LibraryFolder()))) return E_FAIL;
  binding_.api()->SetNotifyPoster(this);
  if (auto* v = video()) v->SetFrameSink(this);

  std::error_code ec;
  const auto folder = LocalAppData() / "Marivel";
  std::filesystem::create_directories(folder, ec);
  bookmarkPath_ = (folder / "ar.cbk").string();
  if (auto* s = source()) {
    s->SetProperty(tovelax::kPropBookmarkFile, bookmarkPath_.c_str(),
                   static_cast<std::uint32_t>(bookmarkPath_.size() + 1));
    s->SetRegistryPath(kRegistryPath);
    if (keepDisplayAwake_) s->SetKeepDisplayAwake(1);
  }
  playState_ = kDiscClosed;
  return S_OK;
}

void CDiscRunner::CreateWindows() {
  DestroyWindows();
  plat::WNDCLASS video{};
  video.lpfnWndProc = &CDiscRunner::VideoWndProc;
  video.lpszClassName = kVideoWindowClass;
  plat::RegisterClass(&video);
  plat::WNDCLASS desktop{};
  desktop.lpfnWndProc = &plat::DefWindowProc;
  desktop.lpszClassName = kDesktopWindowClass;
  plat::RegisterClass(&desktop);

  const int width = plat::GetSystemMetrics(plat::SM_CXSCREEN);
  const int height = plat::GetSystemMetrics(plat::SM_CYSCREEN);
  constexpr plat::DWORD style = plat::WS_POPUP | plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN;
  videoWindow_ = plat::CreateWindowEx(0, kVideoWindowClass, "", style, 0, 0, width, height, nullptr, nullptr,
                                      nullptr, nullptr);
  desktopWindow_ = plat::CreateWindowEx(0, kDesktopWindowClass, "", style, 0, 0, width, height, nullptr,
                                        nullptr, nullptr, nullptr);
}

void CDiscRunner::DestroyWindows() {
  // A new source or none: the old source's picture is never painted again.
  shownFrame_.reset();
  if (videoWindow_) plat::DestroyWindow(videoWindow_);
  if (desktopWindow_) plat::DestroyWindow(desktopWindow_);
  videoWindow_ = nullptr;
  desktopWindow_ = nullptr;
  plat::UnregisterClass(kVideoWindowClass, nullptr);
  plat::UnregisterClass(kDesktopWindowClass, nullptr);
}

void CDiscRunner::Classify(const char* path) {
  auto* s = source();
  std::uint32_t bits = 0;
  if (!s || !path || FAILED(s->GetMediaKind(path, &bits))) return;
  for (const auto& rule : kKindRules) {
    if (bits & rule.bit) {
      discKind_ = rule.kind;
      discSubKind_ = rule.subKind;
      return;
    }
  }
  discKind_ = 34;
}

HRESULT CDiscRunner::Open(const char* path) {
  if (opening_) return E_FAIL;
  opening_ = 1;
  HRESULT hr = E_FAIL;
  resumePending_ = false;
  resumeApplied_ = false;
  // The first binding stands in for the construction-time one; a failed
  // binding is tried again by each Open.
  const bool retry = bindTried_;
  if (SUCCEEDED(EnsureLibrary()) || (retry && SUCCEEDED(BindLibrary()))) {
    CreateWindows();
    const std::string source = SourcePath(path);
    ClassifyOpen(path, source);
    // A letter root without a volume (or medium) names nothing to open.
    if (auto* s = this->source(); s && path && !source.empty()) {
      ApplyDriveRegion(path);
      hr = s->Open(source.c_str());
      if (SUCCEEDED(hr)) hr = FinishOpen(hr);
    }
  }
  opening_ = 0;
  return hr;
}

HRESULT CDiscRunner::DvdOp51(const char* path) {
  if (!api()) return E_FAIL;
  resumePending_ = false;
  resumeApplied_ = false;
  CreateWindows();
  const std::string source = SourcePath(path);
  ClassifyOpen(path, source);
  if (!path || source.empty()) return E_FAIL;
  ApplyDriveRegion(path);
  const HRESULT hr = this->source()->OpenEx(source.c_str(), 0);
  if (FAILED(hr)) return hr;
  resumePending_ = true;
  return FinishOpen(hr);
}

HRESULT CDiscRunner::FinishOpen(HRESULT openResult) {
  auto* v = video();
  auto* e = events();
  if (!v || !e) return E_FAIL;
  const HRESULT style = v->SetWindowStyle(kLibraryVideoStyle);
  const HRESULT owner = v->SetOwner(videoWindow_);
  const HRESULT drain = v->SetMessageDrain(videoWindow_);
  const HRESULT notify = e->SetNotifyWindow(videoWindow_, kEventMessage, 0);
  playState_ = kDiscOpened;
  ended_ = 0;
  const std::int32_t autoPlay = 0;
  source()->SetProperty(tovelax::kPropAutoPlay, &autoPlay, sizeof autoPlay);
  // Events the library queued while opening (a refused region) came before
  // there was a window to wake: fetch them with the next messages.
  plat::PostMessage(videoWindow_, kEventMessage, 0, 0);
  return openResult | style | owner | drain | notify;
}

HRESULT CDiscRunner::CloseSource(bool withRecord) {
  HRESULT hr = E_FAIL;
  // Asked from a message run while the source opens: the open is not cut.
  if (opening_) return hr;
  if (api()) {
    if (auto* e = events()) e->SetNotifyWindow(nullptr, 0, 0);
    if (withRecord) {
      tovelax::ResumeRecord keep{};
      keep.valid = 1;
      source()->SetProperty(tovelax::kPropSaveResumeAtClose, &keep, sizeof keep);
    } else {
      const std::int32_t keep = 1;
      source()->SetProperty(tovelax::kPropSaveResumeAtClose, &keep, sizeof keep);
    }
    if (auto* v = video()) v->SetMessageDrain(nullptr);
    if (withRecord) {
      tovelax::ResumeRecord record{};
      hr = source()->CloseWithRecord(&record);
    } else {
      hr = source()->Close();
    }
    domain_ = 0;
    discKind_ = 0;
    discSubKind_ = 0;
    playState_ = kDiscClosed;
  }
  DestroyWindows();
  return hr;
}

HRESULT CDiscRunner::Close() { return CloseSource(false); }
HRESULT CDiscRunner::CloseWithRecord() { return CloseSource(true); }

HRESULT CDiscRunner::SetOwnerWindow(plat::HWND owner) {
  if (!owner || !videoWindow_) return E_FAIL;
  const auto style = static_cast<plat::DWORD>(plat::GetWindowLongPtr(videoWindow_, plat::GWL_STYLE));
  plat::SetWindowLongPtr(videoWindow_, plat::GWL_STYLE,
                         static_cast<plat::LONG_PTR>((style & ~plat::WS_POPUP) | plat::WS_CHILD));
  plat::SetParent(videoWindow_, owner);
  return plat::GetParent(videoWindow_) == owner ? S_OK : E_FAIL;
}

HRESULT CDiscRunner::GetVideoWindow(plat::HWND* window) {
  if (window) *window = videoWindow_;
  return E_FAIL;  // callers rely on the handle, not on the result
}
