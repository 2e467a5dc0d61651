// CUISystem: the system core's one COM object. The program creates it, hands
// it its callbacks, starts it, sends it every action name and system
// message, and stops it before releasing it. It owns the configuration root,
// the desktop state, the schedule list and its timer, the action table, the
// hidden window and the reference to the outside core object, and carries
// the callback tables the engines and services call back on.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "corebridge/core/action_table.h"
#include "corebridge/core/desktop_state.h"
#include "corebridge/core/dvd_sink.h"
#include "corebridge/core/module_states.h"
#include "corebridge/core/schedule_item.h"
#include "corebridge/core/system_sinks.h"
#include "corebridge/core/ui_system_services.h"
#include "interfaces/authoring.h"
#include "interfaces/core_object.h"
#include "interfaces/discrunner.h"
#include "interfaces/event_sinks.h"
#include "interfaces/image_acquire.h"
#include "interfaces/page_events.h"
#include "interfaces/ui_system.h"
#include "interfaces/wmhost/wmplayer.h"
#include "platform/com/com_ptr.h"
#include "platform/com/object.h"
#include "platform/sys/event_sources.h"
#include "platform/sys/system_events.h"

class CConfig;
class CRadioConfig;
class CMovieConfig;
class CScheduleList;
class CScheduleTimer;
class CHiddenWindow;
class CAudioProfileList;
class CDisplayProbe;
class CAuthoringController;
class CCaptureController;
class CMovieController;
class CMusicController;
class CPhotoController;
class CRadioController;
class CRecordHubController;
class CTvController;
class CVideoController;
class ILocalClock;


struct MusicRecord;
struct MusicWorkerState;
class CUISystem : public IUISystem {
 public:
  using Interfaces = plat::InterfaceList<IUISystem>;

  explicit CUISystem(CUISystemServices services = {});
  virtual ~CUISystem();
  CUISystem(const CUISystem&) = delete;
  CUISystem& operator=(const CUISystem&) = delete;

  // The live object of the process (null when there is none).
  static CUISystem* Instance();

  // --- IUISystem ------------------------------------------------------------
  plat::HRESULT Start() override;
  plat::HRESULT Stop() override;
  plat::HRESULT SetHomePageCallback(IHomePageEvents* callback) override;
  plat::HRESULT SetUICallback(IFrameServices* services) override;
  plat::HRESULT SetMoviePageCallback(IMoviePageEvents* callback) override;
  plat::HRESULT SetPhotoPageCallback(IPhotoPageEvents* callback) override;
  plat::HRESULT SetMusicPageCallback(IMusicPageEvents* callback) override;
  plat::HRESULT SetRadioPageCallback(IRadioPageEvents* callback) override;
  plat::HRESULT SetVideoPageCallback(IVideoPageEvents* callback) override;
  plat::HRESULT SetRecordPageCallback(IRecordPageEvents* callback) override;
  plat::HRESULT SetTVPageCallback(ITvPageEvents* callback) override;
  plat::HRESULT SetAuthoringPageCallback(IAuthoringPageEvents* callback) override;
  plat::HRESULT SetModule9PageCallback(IModule9PageEvents* callback) override;
  plat::HRESULT GetConfig(CConfig** config) override;
  plat::HRESULT ExecuteAction(const char* name, std::intptr_t a, std::intptr_t b) override;
  plat::HRESULT GetScheduleList(CScheduleList** list) override;
  plat::HRESULT GetDriveInfo(int drive, int* kind) override;
  plat::HRESULT DrawPhotoThumbnail(std::int32_t index, plat::HDC hdc, std::int32_t left, std::int32_t top,
                                   std::int32_t right, std::int32_t bottom, std::int32_t direct,
                                   std::int32_t keepAspect) override;
  plat::HRESULT RenderPhotoToBitmap(std::int32_t index, plat::HDC hdc, std::int32_t left, std::int32_t top,
                                    std::int32_t right, std::int32_t bottom, plat::HBITMAP background) override;
  plat::HRESULT DrawFolderPreview(std::int32_t index, plat::HDC hdc, std::int32_t bitmapLeft, std::int32_t bitmapTop,
                                  std::int32_t bitmapRight, std::int32_t bitmapBottom, std::int32_t gridLeft,
                                  std::int32_t gridTop, std::int32_t gridRight, std::int32_t gridBottom,
                                  std::int32_t rows, std::int32_t columns, std::int32_t percent,
                                  plat::HBITMAP background) override;
  plat::HRESULT DrawImageFile(const char* path, plat::HDC hdc, std::int32_t left, std::int32_t top,
                              std::int32_t right, std::int32_t bottom, std::int32_t direct) override;
  plat::HRESULT OnSystemMessage(plat::HWND window, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  plat::HRESULT GetPlaybackTimes(double* first, double* second) override;
  plat::HRESULT DispatchHotkey(std::intptr_t window, std::intptr_t code, std::intptr_t extra) override;

  // --- The action table --------------------------------------------------------
  void BuildActionTable();
  const CActionTable& Actions() const { return m_actions; }
  int StopActiveModule();

  // --- Core object access (null-safe: nothing after Stop) ---------------------
  template <class Interface>
  plat::ComPtr<Interface> CoreService() const {
    plat::ComPtr<Interface> result;
    if (m_pCoreObject) m_pCoreObject->QueryInterface(plat::IidOf<Interface>(), reinterpret_cast<void**>(result.ReleaseAndGetAddressOf()));
    return result;
  }
  bool HasCoreObject() const { return static_cast<bool>(m_pCoreObject); }
  plat::HRESULT QueryCore(const plat::IID& iid, plat::IUnknown** out) const;

  // --- Media folders and drive lists -------------------------------------------
  int CreateMediaFolders();
  int BuildDriveLists();

  // --- Hidden window -------------------------------------------------------------
  int HiddenWindowCreate(int create);
  CHiddenWindow* HiddenWindow() const { return m_pHiddenWindow.get(); }
  int StartRecordMonitorTimer(plat::UINT periodMs);
  int StopRecordMonitorTimer();
  int OnPowerStatusChange();
  int SetScreenRatioMode(int flag);
  // Screen ratio and picture scale of a display size; redraws the active page.
  // With `keepSavedRatio` a screen ratio read from Config.xml (1 or 2) is
  // kept: the one chosen on the Setting page outlasts a restart.
  void ApplyDisplaySize(int width, int height, bool redraw, bool keepSavedRatio = false);
  // Work of the hidden window, on the UI thread.
  plat::LRESULT OnDeviceChangeOnUiThread(int event, int drive);
  int PowerSourceCheck();
  void OnBatteryTimer(plat::UINT_PTR id);
  void OnRecordMonitorTimer();
  void OnCdDriveTimer();
  void OnRemoteKeyPaging(plat::WPARAM wParam, plat::LPARAM lParam);
  int MoviePowerStep(bool battery);
  int SwitchProcessorScheme();
  int RestoreProcessorScheme();
  void RestoreSchemeAtStop();
  void StopPlaybackForSuspend(bool criticalBattery);

  // --- Remote control, keys, volume and status texts ---------------------------
  int PostHotkeyControllerMode(int mode, int lParam, const char* text);
  int QueryBrightness(int& level);
  int SetBrightness(int level);
  int HotkeyDispatch(std::intptr_t window, std::intptr_t code, std::intptr_t extra);
  // Fills the list with one profile per audio device; 0 without the audio
  // service (the list is left as it is).
  int EnumMixerDevices(CAudioProfileList& list);
  int SetNamedItemState(const std::string& text, int flag);
  int ShowNamedItem(const std::string& key);
  int ShowNamedText(const std::string& text);
  int LookupUIStringWide(const std::u16string& key);
  int ShowStatusText(int speed);
  // The speed text of a speed in 1/10000 of normal speed ("PAUSE" for 0).
  std::string SpeedText(int speed);
  int SetVolumeQuiet(int mute, float volume);
  // Mutes or unmutes the master output without any notice on screen.
  int SetCoreMute(int mute);
  int ReadVolume(int& mute, float& volume);

  // --- Schedule timer tick (on the UI thread) ----------------------------------
  void ScheduleTick();

  // --- Module states and callbacks ---------------------------------------------
  CModuleStates& States() { return *m_pStates; }
  CConfig* Config() const { return m_pConfig.get(); }
  IFrameServices* UICallback() const { return m_pUICallback; }
  CDesktopState& Desktop() { return *m_pDesktop; }
  int VendorId() const;
  int AppFlags() const;
  int VolumeSteps() const { return m_nVolumeSteps; }
  int IsStarted() const { return m_bStarted; }
  int LcdBrightnessLevel() const { return m_nLcdBrightness; }
  int BrightnessOffset() const { return m_nBrightnessOffset; }
  const CUISystemServices& Services() const { return m_services; }
  // Reads "Vadu5Keys": the five-key remote layout.
  bool FiveKeyLayout() const;
  // Whether the skin shows and enables an action (the skin's state query);
  // every action is available until one is installed.
  std::function<bool(const char* action)> m_isActionAvailable;
  bool ActionAvailable(const char* name) const;
  bool RunFiveKeyAction(std::intptr_t code);
  bool SomethingPlays() const;
  void ToggleAllTrays();

  // The callback tables handed to engines and services.
  ICoreAudioEventSink* CoreAudioSink() { return &m_coreAudioSink; }
  IKeyDispatchSink* KeyDispatchSink() { return &m_keyDispatchSink; }
  IPhotoNotifySink* PhotoNotifySink() { return &m_photoNotifySink; }
  IStatusSink* StatusSink() { return &m_statusSink; }
  IGrabberEventSink* GrabberSink();
  IRadioEventSink* RadioSink();
  IWMPlayerEventSink* WMPlayerEventSink();
  IRipperEventSink* WmaRipperSink();
  IDvdEventSink* DvdEventSink() { return &m_dvdSink; }
  IRipperEventSink* Mp3RipperSink();

  // The media player host the Music controller created (null when none).
  IWMPlayer* WMPlayer() const { return m_pWMPlayer.Get(); }
  void SetWMPlayer(plat::ComPtr<IWMPlayer> player) { m_pWMPlayer = std::move(player); }
  IMusicPageEvents* MusicPageCallback() const { return m_pMusicPage; }
  IVideoPageEvents* VideoPageCallback() const { return m_pVideoPage; }
  ITvPageEvents* TVPageCallback() const { return m_pTvPage; }
  IPhotoPageEvents* PhotoPageCallback() const { return m_pPhotoPage; }
  IImageAcquireEventSink* ImageAcquireSink();
  ISlideShowEventSink* SlideShowSink();
  IRadioPageEvents* RadioPageCallback() const { return m_pRadioPage; }
  IRecordPageEvents* RecordPageCallback() const { return m_pRecordPage; }
  IAuthoringPageEvents* AuthoringPageCallback() const { return m_pAuthoringPage; }

  // --- Handlers of the system words ----------------------------------------------
  ActionFunction OnHome;
  ActionFunction OnBack;
  ActionFunction OnHideOsd;
  ActionFunction OnNoEffect;
  ActionFunction OnVolUp;
  ActionFunction OnVolDown;
  ActionFunction OnVolMute;
  ActionFunction OnVolUnmute;
  ActionFunction OnVolMuteUnmute;

  // --- Module controllers --------------------------------------------------------
  // Each module's controller, owned here; controllers reach each other only
  // through the hand-overs this object offers.
  CTvController& Tv() { return *m_pTvController; }
  CVideoController& Video() { return *m_pVideoController; }
  CCaptureController& Capture() { return *m_pCaptureController; }
  CAuthoringController& Authoring() { return *m_pAuthoringController; }
  CRecordHubController& RecordHub() { return *m_pRecordHubController; }
  CMovieController& Movie() { return *m_pMovieController; }
  CMusicController& Music() { return *m_pMusicController; }
  CPhotoController& Photo() { return *m_pPhotoController; }
  CRadioController& Radio() { return *m_pRadioController; }
  // Hand-overs between the modules.
  // Opens the Video module on `folder` (the default folder when empty) in
  // the browse page, with `backAction` as the way back (TV, record hub).
  int VideoOpenOnFolder(const std::string& folder, const std::string& backAction);
  // The way back from the capture page when the default folder is gone: the
  // Video controller's device selection.
  int VideoReturnToDeviceSelection();
  // The Video module's stop ends what the capture controller holds: its
  // timers, the camcorder engine and a running capture.
  void VideoCaptureStop();
  // The handler of a controller's action: hands the action to the controller
  // that `Handler` belongs to.
  template <auto Handler>
  int ToController(std::intptr_t a, std::intptr_t b) {
    return (ControllerOf(Handler).*Handler)(a, b);
  }
  // The handler of a controller's action that takes no arguments of its
  // own: runs the controller's `Run` with the fixed argument `kArg`.
  template <auto Run, int kArg>
  int ToControllerWith(std::intptr_t, std::intptr_t) {
    return (ControllerOf(Run).*Run)(kArg);
  }
  // The handler of a controller's action that runs the controller's `Run`
  // with the action's id `kId` and its arguments.
  template <auto Run, int kId>
  int ToControllerById(std::intptr_t a, std::intptr_t b) {
    return (ControllerOf(Run).*Run)(kId, a, b);
  }
  // Tells the tests' watcher that a controller took a step.
  void RunStep(const char* step) {
    if (m_onControllerStep) m_onControllerStep(step);
  }

  // The optical drives (disc_drives.cpp): the media kind of a drive (0 is
  // A:), and the Movie section's list of the drives holding a video disc
  // with the one selected (drive `drive` when nonzero, else the kept
  // position).
  int FindDiscDrive(int drive, int fallback);
  int GetDriveMediaKind(int drive, int& kind);
  // The DVD engine's audio outputs (dvd_audio_outputs.cpp), asked after
  // start-up (see kDvdAudioCapsTimer), or at once by the first Movie entry
  // that comes before.
  int QueryDvdAudioOutputCaps();
  void OnDvdAudioCapsTimer();
  void EnsureDvdAudioOutputCaps();
  void OnMediaStarted();
  IDvdEventSink* MovieDvdEventSink();
  IDvdEventSink* VideoDvdEventSink();
  int MovieDiscOpen() const;

  // The hand-overs to Music: the player made ready (Photo, Radio), and Music
  // opened for another module (the record and burning hubs).
  int MusicEnsurePlayer();
  int MusicOpenFromOtherModule(const std::string& folder, const std::string& backAction);
  int MusicEnterCopyToDrive(const std::string& path, const std::string& backAction);
  int MusicEnterCopyToFolder(const std::string& path, const std::string& backAction);
  // The record hubs' Photo hand-over: Photo opens on `path` (photo_views.cpp).
  int PhotoSendToRecord(const std::string& path, const std::string& backAction);

  // Hooks the module controllers replace; tests watch them.
  std::function<void(const char* step)> m_onControllerStep;

 private:
  bool m_bDvdAudioCapsPending = false;
  bool m_bMediaStartDelayBegun = false;  // the start-up is over; the media start's delay runs
  std::jthread m_mediaStart;  // the media framework's start, joined with the object
  // Stands for any member of `Controller` (an action handler, or a step a
  // handler runs), so that ControllerOf finds the controller it belongs to.
  template <class Controller>
  struct MemberOf {
    template <class Member>
    constexpr MemberOf(Member Controller::*) {}
  };
  CTvController& ControllerOf(MemberOf<CTvController>) { return *m_pTvController; }
  CVideoController& ControllerOf(MemberOf<CVideoController>) { return *m_pVideoController; }
  CCaptureController& ControllerOf(MemberOf<CCaptureController>) { return *m_pCaptureController; }
  CAuthoringController& ControllerOf(MemberOf<CAuthoringController>) { return *m_pAuthoringController; }
  CRecordHubController& ControllerOf(MemberOf<CRecordHubController>) { return *m_pRecordHubController; }
  CMovieController& ControllerOf(MemberOf<CMovieController>) { return *m_pMovieController; }
  CMusicController& ControllerOf(MemberOf<CMusicController>) { return *m_pMusicController; }
  CPhotoController& ControllerOf(MemberOf<CPhotoController>) { return *m_pPhotoController; }
  CRadioController& ControllerOf(MemberOf<CRadioController>) { return *m_pRadioController; }
  void ReadRegistryValues();
  int ExitModule(int module, int movieFlag);


  // The Video page's forwarder: only its eighth operation (the Photo
  // controller's acquisition notice) does anything.
  struct VideoForwarder {
    explicit VideoForwarder(CUISystem& owner) : owner(owner) {}
    CUISystem& owner;
  };

  CUISystemServices m_services;
  std::unique_ptr<CTvController> m_pTvController;
  std::unique_ptr<CVideoController> m_pVideoController;
  std::unique_ptr<CCaptureController> m_pCaptureController;
  std::unique_ptr<CAuthoringController> m_pAuthoringController;
  std::unique_ptr<CRecordHubController> m_pRecordHubController;
  std::unique_ptr<CMovieController> m_pMovieController;
  std::unique_ptr<CMusicController> m_pMusicController;
  std::unique_ptr<CPhotoController> m_pPhotoController;
  std::unique_ptr<CRadioController> m_pRadioController;
  CCoreAudioSinkTable m_coreAudioSink{*this};
  CDvdSink m_dvdSink{*this};
  CKeySink m_keyDispatchSink{*this};
  CPhotoNoticeSink m_photoNotifySink{*this};
  CMusicStatusSink m_statusSink{*this};

  std::unique_ptr<CConfig> m_pConfig;
  std::unique_ptr<CDesktopState> m_pDesktop;
  plat::ComPtr<plat::IUnknown> m_pCoreObject;
  CActionTable m_actions;
  IFrameServices* m_pUICallback = nullptr;
  IHomePageEvents* m_pHomePage = nullptr;
  IMoviePageEvents* m_pMoviePage = nullptr;
  IPhotoPageEvents* m_pPhotoPage = nullptr;
  IMusicPageEvents* m_pMusicPage = nullptr;
  IRadioPageEvents* m_pRadioPage = nullptr;
  IVideoPageEvents* m_pVideoPage = nullptr;
  IRecordPageEvents* m_pRecordPage = nullptr;
  ITvPageEvents* m_pTvPage = nullptr;
  IAuthoringPageEvents* m_pAuthoringPage = nullptr;
  IModule9PageEvents* m_pModule9Page = nullptr;
  plat::ComPtr<IWMPlayer> m_pWMPlayer;
  std::unique_ptr<CHiddenWindow> m_pHiddenWindow;
  std::unique_ptr<CScheduleList> m_pScheduleList;
  std::unique_ptr<CScheduleTimer> m_pScheduleTimer;
  int m_nVolumeSteps = 10;
  int m_nBrightnessOffset = 0;
  int m_bStarted = 0;
  std::string m_strText;
  int m_nLcdBrightness = 0;
  int m_bSchemeSwitched = 0;  // the battery throttle is in force
  std::unique_ptr<VideoForwarder> m_pVideoForwarder;
  std::unique_ptr<CModuleStates> m_pStates;  // views into the configuration
  // The schedule occurrences the tick last opened, started and stopped.
  struct {
    std::string lastOpened;
    std::string lastStarted;
    std::string lastStopped;
  } m_schedule;

  friend class CHiddenWindow;
  friend class CMusicStatusSink;
  friend class CPhotoNoticeSink;
  friend class CKeySink;
  friend class CDvdSink;
  friend class CCoreAudioSinkTable;
  friend class CMovieController;
  friend class CModuleController;
  friend class CUISystemTestAccess;
};

// The action handler that hands an action to the controller `Handler` is a
// member of.
template <auto Handler>
inline constexpr ActionHandler kToController = &CUISystem::ToController<Handler>;
// The action handler that runs the controller member `Run` with `kArg`.
template <auto Run, int kArg>
inline constexpr ActionHandler kToControllerWith = &CUISystem::ToControllerWith<Run, kArg>;
// The action handler that runs the controller member `Run` with the action's
// id `kId` and its arguments.
template <auto Run, int kId>
inline constexpr ActionHandler kToControllerById = &CUISystem::ToControllerById<Run, kId>;

// Creates a CUISystem for the class factory (aggregatable).
plat::HRESULT CreateUISystem(plat::IUnknown* outer, const plat::IID& iid, void** out);
