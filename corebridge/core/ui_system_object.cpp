/*
 * Builds, starts, stops and tears down the core's one COM object, and hands most module work to
 * the module controllers it owns. The constructor fills any service the caller left empty with a
 * default and creates the controllers, configuration, desktop state and schedule list. Start needs
 * the frame callback set first (vendor and flag checks read it), then creates or reuses the
 * outside core object, hooks this object's callback tables into the core services, loads the saved
 * configuration and builds the hidden window and schedule timer. Stop undoes these steps, unhooks
 * the sinks, drops the core object and saves the configuration to the same file Start read. The
 * small sink classes at the end call back into the owner through `owner_`.
 */
#include "corebridge/core/ui_system_object.h"

#include <cstdio>

#include "corebridge/core/config.h"
#include "corebridge/core/display_probe.h"
#include "corebridge/core/hidden_window.h"
#include "corebridge/core/leftover_files.h"
#include "corebridge/core/registry_key.h"
#include "corebridge/core/schedule_list.h"
#include "corebridge/core/schedule_timer.h"
#include "corebridge/core/xml_settings.h"
#include "corebridge/modules/authoring/authoring_controller.h"
#include "corebridge/modules/capture/capture_controller.h"
#include "corebridge/modules/movie/movie_controller.h"
#include "corebridge/modules/music/music_controller.h"
#include "corebridge/modules/photo/photo_controller.h"
#include "corebridge/modules/radio/radio_controller.h"
#include "corebridge/modules/record/record_hub_controller.h"
#include "corebridge/modules/tv/tv_controller.h"
#include "corebridge/modules/video/video_controller.h"
#include "interfaces/engines.h"
#include "platform/com/runtime.h"
#include "platform/media/media_module.h"
#include "platform/registry/registry.h"
#include "platform/win/controls/message_box.h"
#include "platform/win/message.h"
#include "platform/win/system.h"

using plat::E_FAIL;
using plat::HRESULT;
using plat::S_OK;

namespace {

// The object Instance returns: set by the most recently constructed CUISystem, and cleared by a
// destructor only while it still points at that object.
CUISystem* g_pUISystem = nullptr;

HRESULT CreateCoreObjectByClass(plat::IUnknown** out) {
  // Default core creator, used when no creator service is given: asks COM for an in-process server
  // or handler of CLSID_CoreObject and returns its ICoreObject interface.
  return plat::CoCreateInstance(CLSID_CoreObject, nullptr, plat::CLSCTX_INPROC_SERVER | plat::CLSCTX_INPROC_HANDLER,
                                IID_ICoreObject, reinterpret_cast<void**>(out));
}

// A page hands its callback table when it opens and null when it closes.
template <class Callback>
HRESULT KeepCallback(Callback*& slot, Callback* callback) {
  // The raw pointer is stored with no AddRef; callers test the slot for null before each use.
  slot = callback;
  return S_OK;
}

std::shared_ptr<IDesktopBackend> DefaultDesktop(std::shared_ptr<IDesktopBackend> given) {
  // With no backend given, an in-memory desktop is used, so the CDesktopState made in the
  // constructor always has a backend to bind to.
  return given ? std::move(given) : std::make_shared<CMemoryDesktop>();
}

}  // namespace

// The controllers receive a reference to this object before the constructor body runs, when
// Config, States, Desktop and the schedule list are still null.
CUISystem::CUISystem(CUISystemServices services)
    : m_services(std::move(services)), m_pTvController(std::make_unique<CTvController>(*this)),
      m_pVideoController(std::make_unique<CVideoController>(*this)),
      m_pCaptureController(std::make_unique<CCaptureController>(*this)),
      m_pAuthoringController(std::make_unique<CAuthoringController>(*this)),
      m_pRecordHubController(std::make_unique<CRecordHubController>(*this)),
      m_pMovieController(std::make_unique<CMovieController>(*this)),
      m_pMusicController(std::make_unique<CMusicController>(*this)),
      m_pPhotoController(std::make_unique<CPhotoController>(*this)),
      m_pRadioController(std::make_unique<CRadioController>(*this)) {
  if (!m_services.createCoreObject) m_services.createCoreObject = CreateCoreObjectByClass;
  if (!m_services.powerScheme) m_services.powerScheme = std::make_shared<plat::RecordingPowerScheme>();
  if (!m_services.sleepInhibitor) m_services.sleepInhibitor = std::make_shared<plat::FakeSleepInhibitor>();
  if (!m_services.messageBox) {
    // Falls back to a null owner window when no frame callback has been set yet.
    m_services.messageBox = [this](const std::string& text) {
      plat::MessageBox(m_pUICallback ? m_pUICallback->GetFrameWnd() : nullptr, text.c_str(), "Marivel",
                       plat::MB_OK | plat::MB_ICONSTOP);
    };
  }
  m_services.desktop = DefaultDesktop(std::move(m_services.desktop));
  m_pConfig = std::make_unique<CConfig>();
  // The module states are views into the configuration, so they are made after it here and reset
  // before it in the destructor.
  m_pStates = std::make_unique<CModuleStates>(*m_pConfig);
  m_pDesktop = std::make_unique<CDesktopState>(*m_services.desktop);
  // An injected clock drives the schedule list; otherwise it uses its own default.
  m_pScheduleList = m_services.clock ? std::make_unique<CScheduleList>(*m_services.clock)
                                     : std::make_unique<CScheduleList>();
  g_pUISystem = this;
}

CUISystem::~CUISystem() {
  // Teardown order: the schedule timer goes before the hidden window whose handle it was created
  // with, the states before the configuration they view, and the authoring engine before the core
  // object.
  m_pPhotoController->DestroyPhotoCaches();  // the photo records' cached bitmaps are the Photo controller's
  m_pWMPlayer.Reset();
  if (g_pUISystem == this) g_pUISystem = nullptr;
  m_pScheduleTimer.reset();
  m_pHiddenWindow.reset();
  m_pStates.reset();
  m_pConfig.reset();
  m_pDesktop->DesktopRestore(nullptr);
  m_pDesktop.reset();
  m_pScheduleList.reset();
  m_pAuthoringController->ReleaseEngine();
  m_pCoreObject.Reset();
  m_actions.Clear();
}

CUISystem* CUISystem::Instance() { return g_pUISystem; }

// Each of these hands the call to the controller that owns the sink or step; this object keeps no
// state of its own for them.
IGrabberEventSink* CUISystem::GrabberSink() { return m_pTvController->GrabberSink(); }
IRadioEventSink* CUISystem::RadioSink() { return m_pRadioController->RadioSink(); }
IImageAcquireEventSink* CUISystem::ImageAcquireSink() { return m_pPhotoController->ImageAcquireSink(); }
ISlideShowEventSink* CUISystem::SlideShowSink() { return m_pPhotoController->SlideShowSink(); }
int CUISystem::PhotoSendToRecord(const std::string& path, const std::string& backAction) {
  return m_pPhotoController->PhotoSendToRecord(path, backAction);
}
IWMPlayerEventSink* CUISystem::WMPlayerEventSink() { return m_pMusicController->WMPlayerEventSink(); }
IRipperEventSink* CUISystem::WmaRipperSink() { return m_pMusicController->WmaRipperSink(); }
IRipperEventSink* CUISystem::Mp3RipperSink() { return m_pMusicController->Mp3RipperSink(); }
int CUISystem::MusicEnsurePlayer() { return m_pMusicController->MusicEnsurePlayer(); }
int CUISystem::MusicOpenFromOtherModule(const std::string& folder, const std::string& backAction) {
  return m_pMusicController->MusicOpenFromOtherModule(folder, backAction);
}
int CUISystem::MusicEnterCopyToDrive(const std::string& path, const std::string& backAction) {
  return m_pMusicController->MusicEnterCopyToDrive(path, backAction);
}
int CUISystem::MusicEnterCopyToFolder(const std::string& path, const std::string& backAction) {
  return m_pMusicController->MusicEnterCopyToFolder(path, backAction);
}
IDvdEventSink* CUISystem::MovieDvdEventSink() { return m_pMovieController->MovieDvdEventSink(); }
int CUISystem::MovieDiscOpen() const { return m_pMovieController->MovieDiscOpen(); }
IDvdEventSink* CUISystem::VideoDvdEventSink() { return m_pVideoController->VideoDvdEventSink(); }

int CUISystem::VideoOpenOnFolder(const std::string& folder, const std::string& backAction) {
  return m_pVideoController->VideoOpenOnFolder(folder, backAction);
}
// The capture page's way back always passes 0, 0 to the Video controller.
int CUISystem::VideoReturnToDeviceSelection() { return m_pVideoController->VideoReturnToDeviceSelection(0, 0); }
void CUISystem::VideoCaptureStop() { m_pCaptureController->VideoCaptureStopModule(); }

HRESULT CUISystem::QueryCore(const plat::IID& iid, plat::IUnknown** out) const {
  *out = nullptr;
  // `*out` is cleared first, so before Start or after Stop the caller gets E_FAIL with a null
  // pointer.
  if (!m_pCoreObject) return E_FAIL;
  return m_pCoreObject->QueryInterface(iid, reinterpret_cast<void**>(out));
}

// Both read 0 until SetUICallback has been called.
int CUISystem::VendorId() const { return m_pUICallback ? m_pUICallback->GetVendorId() : 0; }
int CUISystem::AppFlags() const { return m_pUICallback ? m_pUICallback->GetAppFlags() : 0; }

void CUISystem::ReadRegistryValues() {
  CRegistryKey key(plat::HKEY_LOCAL_MACHINE);
  if (!key.Open(plat::HKEY_LOCAL_MACHINE, CConfig::kRegistryKey, true)) return;
  plat::DWORD value = 0;
  // A missing or zero value keeps the default of 10 volume steps.
  if (key.QueryDword("InitVolume", value) && value != 0) m_nVolumeSteps = static_cast<int>(value);
}

HRESULT CUISystem::Start() {
  // Stays 0 through the whole start; an early failure return leaves the object marked as not
  // started.
  m_bStarted = 0;
  BuildActionTable();
  // A core object kept from an earlier Start is reused; a success code with a null pointer still
  // counts as failure.
  if (!m_pCoreObject) {
    plat::IUnknown* created = nullptr;
    const HRESULT hr = m_services.createCoreObject(&created);
    if (plat::FAILED(hr)) return hr;
    if (!created) return E_FAIL;
    m_pCoreObject.Attach(created);
  }
  {
    CRegistryKey user(plat::HKEY_CURRENT_USER);
    // Makes sure the per-user key exists so later writes under it have a place to go.
    if (!user.Open(plat::HKEY_CURRENT_USER, CConfig::kRegistryKey, false)) {
      user.Create(plat::HKEY_CURRENT_USER, CConfig::kRegistryKey);
    }
  }
  // CoreService returns null when the core does not offer the interface, so each hook is simply
  // skipped.
  if (auto dvd = CoreService<IDiscRunner>()) dvd->DvdOp102();
  if (auto audio = CoreService<ICoreAudio>()) audio->SetNotifyTarget(CoreAudioSink());
  // The photo notice sink is registered only with app flag 0x40; Stop tests the same flag to
  // release it.
  if (AppFlags() & 0x40) {
    if (auto drives = CoreService<IDriveEnumerator>()) drives->SetPhotoNotifySink(PhotoNotifySink());
  }
  CreateMediaFolders();
  if (VendorId() == 1) m_pConfig->m_nDisplayMode = 2;
  // Without a saved file the screen ratio comes from the screen.
  bool configLoaded = false;
  {
    CXmlSettings xml;
    // configLoaded becomes true only when the file parses and ConfigLoad returns nonzero; it lets
    // ApplyDisplaySize keep a saved screen ratio.
    if (xml.XmlSettingsLoadFile(m_pConfig->ConfigFilePath())) configLoaded = m_pConfig->ConfigLoad(xml) != 0;
  }
  // Once the configuration names the folders: clear what writers killed in
  // an earlier run left there.
  RemoveLeftoversOfKilledWriters(*m_pConfig);
  // Where the system refuses suspend, a hold on sleep stands in for the
  // refused query, which no sleep manager here asks.
  if (m_pConfig->m_nVendorId == 4 && !m_services.sleepInhibitor->Held()) {
    m_services.sleepInhibitor->Acquire("Marivel refuses suspend while it runs");
  }
  {
    int mute = 0;
    float volume = 0.0f;
    // On success the system's current mute and volume replace the saved ones; Stop writes them
    // back through SetVolumeQuiet.
    if (ReadVolume(mute, volume)) {
      m_pConfig->m_bMute = mute;
      m_pConfig->m_fVolume = volume;
    }
  }
  {
    const int width = plat::GetSystemMetrics(plat::SM_CXSCREEN);
    const int height = plat::GetSystemMetrics(plat::SM_CYSCREEN);
    // No redraw, since no page has been drawn yet.
    ApplyDisplaySize(width, height, false, configLoaded);
  }
  if (auto keys = CoreService<IKeyInputSource>()) {
    keys->StartInput();
    keys->SetDispatchSink(KeyDispatchSink());
  }
  HiddenWindowCreate(1);
  // The timer's first round comes once the start-up's messages and paints are
  // handled, when the first frame is composed; the delay counts from there.
  m_bDvdAudioCapsPending = m_pHiddenWindow && plat::SetTimer(m_pHiddenWindow->Handle(), kDvdAudioCapsTimer, 0, nullptr);
  if (!m_bDvdAudioCapsPending) QueryDvdAudioOutputCaps();
  if (m_services.eventSources) m_services.eventSources->Start();
  m_pScheduleList->LoadSave(m_pConfig->m_strSettingsFolder, 1);
  ReadRegistryValues();
  // The schedule timer needs the hidden window's handle; Stop resets it, so a later Start makes a
  // new one.
  if (!m_pScheduleTimer && m_pHiddenWindow) {
    m_pScheduleTimer = std::make_unique<CScheduleTimer>(m_services.scheduleTimerPeriodMs, m_pHiddenWindow->Handle());
  }
  {
    // The brightness level is queried only when LCDControl is present and nonzero; otherwise it
    // stays 0.
    m_nLcdBrightness = 0;
    CRegistryKey key(plat::HKEY_LOCAL_MACHINE);
    plat::DWORD lcd = 0;
    if (key.Open(plat::HKEY_LOCAL_MACHINE, CConfig::kRegistryKey, true) && key.QueryDword("LCDControl", lcd) &&
        lcd != 0) {
      int level = 0;
      QueryBrightness(level);
      m_nLcdBrightness = level;
    }
  }
  m_bStarted = 1;
  return S_OK;
}

HRESULT CUISystem::Stop() {
  m_bStarted = 0;
  // The timer goes first so no schedule tick runs while the rest shuts down.
  m_pScheduleTimer.reset();
  if (m_pConfig) SetVolumeQuiet(m_pConfig->m_bMute, m_pConfig->m_fVolume);
  StopActiveModule();
  RestoreSchemeAtStop();
  if (m_services.eventSources) m_services.eventSources->Stop();
  HiddenWindowCreate(0);
  // The pending DVD timer went with the hidden window destroyed just above.
  m_bDvdAudioCapsPending = false;
  if (auto keys = CoreService<IKeyInputSource>()) {
    keys->StopInput();
    keys->SetDispatchSink(nullptr);
  }
  if (auto audio = CoreService<ICoreAudio>()) audio->SetNotifyTarget(nullptr);
  if (AppFlags() & 0x40) {
    if (auto drives = CoreService<IDriveEnumerator>()) drives->ReleasePhotoNotifySink();
  }
  // Same order as in the destructor: the authoring engine lets go before the core object is
  // dropped.
  m_pAuthoringController->ReleaseEngine();
  m_pCoreObject.Reset();
  m_pVideoForwarder.reset();
  m_services.sleepInhibitor->Release();
  if (m_pConfig) {
    // Saves to the path Start loaded from, so settings chosen while running outlast a restart.
    CXmlSettings xml;
    xml.XmlSettingsOpen();
    m_pConfig->ConfigSave(xml);
    xml.XmlSettingsSave(m_pConfig->ConfigFilePath());
  }
  return S_OK;
}

HRESULT CUISystem::SetHomePageCallback(IHomePageEvents* callback) { return KeepCallback(m_pHomePage, callback); }
HRESULT CUISystem::SetUICallback(IFrameServices* services) {
  m_pUICallback = services;
  return 1;
}
HRESULT CUISystem::SetMoviePageCallback(IMoviePageEvents* callback) { return KeepCallback(m_pMoviePage, callback); }
HRESULT CUISystem::SetPhotoPageCallback(IPhotoPageEvents* callback) { return KeepCallback(m_pPhotoPage, callback); }
HRESULT CUISystem::SetMusicPageCallback(IMusicPageEvents* callback) { return KeepCallback(m_pMusicPage, callback); }
HRESULT CUISystem::SetRadioPageCallback(IRadioPageEvents* callback) { return KeepCallback(m_pRadioPage, callback); }
HRESULT CUISystem::SetVideoPageCallback(IVideoPageEvents* callback) {
  // Each call replaces the forwarder; if allocating it throws bad_alloc, no forwarder is kept and
  // the call still returns S_OK.
  m_pVideoPage = callback;
  try {
    m_pVideoForwarder = std::make_unique<VideoForwarder>(*this);
  } catch (const std::bad_alloc&) {
    m_pVideoForwarder.reset();
  }
  return S_OK;
}
HRESULT CUISystem::SetRecordPageCallback(IRecordPageEvents* callback) { return KeepCallback(m_pRecordPage, callback); }
HRESULT CUISystem::SetTVPageCallback(ITvPageEvents* callback) { return KeepCallback(m_pTvPage, callback); }
HRESULT CUISystem::SetAuthoringPageCallback(IAuthoringPageEvents* callback) {
  return KeepCallback(m_pAuthoringPage, callback);
}
HRESULT CUISystem::SetModule9PageCallback(IModule9PageEvents* callback) {
  return KeepCallback(m_pModule9Page, callback);
}

HRESULT CUISystem::GetConfig(CConfig** config) {
  // The pointer stays owned by this object and lives until it is destroyed.
  if (!config || !m_pConfig) return E_FAIL;
  *config = m_pConfig.get();
  return S_OK;
}

HRESULT CUISystem::GetScheduleList(CScheduleList** list) {
  if (!list || !m_pScheduleList) return E_FAIL;
  *list = m_pScheduleList.get();
  return S_OK;
}

// Name to id to handler member: an unknown name, an id without a handler, or a handler that
// returns 0 all give E_FAIL.
HRESULT CUISystem::ExecuteAction(const char* name, std::intptr_t a, std::intptr_t b) {
  if (!name) return E_FAIL;
  const auto id = m_actions.FindId(name);
  if (!id) return E_FAIL;
  const ActionHandler handler = m_actions.FindHandler(*id);
  if (!handler) return E_FAIL;
  return (this->*handler)(a, b) != 0 ? S_OK : E_FAIL;
}

HRESULT CUISystem::GetDriveInfo(int drive, int* kind) {
  auto drives = CoreService<IDriveEnumerator>();
  if (!drives) return E_FAIL;
  int scratch = 0;
  // A null `kind` is redirected to a scratch int so the enumerator always gets a writable pointer;
  // its result is not checked, so S_OK follows whenever the enumerator exists.
  drives->GetDriveKind(drive, kind ? kind : &scratch);
  return S_OK;
}

HRESULT CUISystem::DispatchHotkey(std::intptr_t window, std::intptr_t code, std::intptr_t extra) {
  // Goes through the same sink the key input source calls, which forwards to the owner's
  // HotkeyDispatch.
  return m_keyDispatchSink.HotkeyDispatch(window, code, extra) ? S_OK : E_FAIL;
}

// --- Callback tables ---------------------------------------------------------

int CCoreAudioSinkTable::OnMixerChange() {
  int mute = 0;
  float volume = 0.0f;
  // Updates the current mute and volume, not the saved ones that Stop writes back, then refreshes
  // the playback bar.
  if (owner_.m_pConfig && owner_.ReadVolume(mute, volume)) {
    owner_.m_pConfig->m_bCurMute = mute;
    owner_.m_pConfig->m_fCurVolume = volume;
  }
  if (owner_.m_pUICallback) owner_.m_pUICallback->NotifyPlaybackBar(0);
  return 1;
}

int CKeySink::HotkeyDispatch(std::intptr_t window, std::intptr_t code, std::intptr_t extra) {
  return owner_.HotkeyDispatch(window, code, extra);
}

int CPhotoNoticeSink::OnMediaNotice(std::intptr_t item) {
  // Posting moves the work onto the UI thread through the hidden window; the notice is dropped
  // when no window exists (before Start or after Stop).
  if (owner_.m_pHiddenWindow) {
    plat::PostMessage(owner_.m_pHiddenWindow->Handle(), WM_PHOTO_NOTIFY, static_cast<plat::WPARAM>(item), 0);
  }
  return 1;
}

// The two Music status flags live with the Music controller; clearing them
// refreshes the Music page.
int CMusicStatusSink::ClearFirstFlag() {
  // Both flags lead to the same redraw, skipped when no Music page is open.
  if (owner_.m_pMusicPage) owner_.m_pMusicPage->Redraw(0);
  return 1;
}
int CMusicStatusSink::ClearSecondFlag() {
  if (owner_.m_pMusicPage) owner_.m_pMusicPage->Redraw(0);
  return 1;
}

// The program's object hears the machine: logind, UPower and udev.
HRESULT CreateUISystem(plat::IUnknown* outer, const plat::IID& iid, void** out) {
  // Services left empty here are filled with defaults by the constructor.
  CUISystemServices services;
  services.sleepInhibitor = plat::MakeMachineSleepInhibitor();
  services.eventSources = plat::MakeMachineEventSources();
  // GStreamer is loaded with its start, once the home page is on the screen:
  // its libraries (a tenth of all the program maps) and its plugin registry
  // come after the first frame, not before it. 150 ms is well within the time
  // a user takes to see the page and press a first key; a module entered
  // sooner starts GStreamer itself.
  services.startMediaInBackground = [](std::function<void()> done) {
    return plat::media::LoadAndStartGStreamerInBackground(std::move(done));
  };
  services.mediaStartDelayMs = 150;
  // `outer` allows aggregation; the services move into the new object's constructor.
  return plat::CreateComObject<CUISystem>(outer, iid, out, std::move(services));
}
