// The capture controller of the Video module: the capture page, the choice
// of input (a camcorder through the camcorder engine, or the webcam and the
// analogue inputs through the grabber engine), the tape transport, starting
// and stopping a capture and the disc type and format choices. The camcorder
// engine's events and the capture-time timers are video_capture_events.cpp.
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "corebridge/core/config.h"
#include "corebridge/core/grabber_start.h"
#include "corebridge/core/hidden_window.h"
#include "corebridge/core/section_text.h"
#include "corebridge/modules/capture/video_capture_internal.h"
#include "corebridge/modules/capture/video_capture_presets.h"
#include "interfaces/core_object.h"

namespace video_capture {

using plat::FAILED;
using plat::SUCCEEDED;

namespace {

// The page names two disc types: the hard disk and a DVD.
constexpr int kDefaultDiscTypeCount = 2;
// The mixer's line-in type: the capture line of the sound cards.
constexpr plat::DWORD kCaptureLineType = 4098;
// Bounds on the lists the engines hand out one by one.
constexpr int kMaxProfiles = 256;
constexpr int kMaxMixerDevices = 32;
constexpr int kMaxMixerLines = 32;

// rfind from position 0 can only match at the start, so "Burner" starts with "Burn" and "ReBurn"
// does not.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Creates the captured folder when it is missing; the default folder is the
// user's choice and only checked on the way back.
void EnsureCapturedFolder(CVideoConfig& video) {
  // An empty path is left alone. create_directories reports into ec, which is dropped, so a folder
  // that cannot be made throws nothing here.
  if (video.m_strCapturedFolder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(video.m_strCapturedFolder, ec);
}

// The window and rectangle the picture goes into: the page's video region,
// or its whole display window when the page has no region.
bool PictureArea(CUISystem& system, plat::HWND& window, plat::RECT& rect) {
  // With no page callback the outputs stay untouched and false tells the caller to place no
  // picture.
  IVideoPageEvents* page = system.VideoPageCallback();
  if (!page) return false;
  window = nullptr;
  rect = {};
  // The video region is tried first. The display window is asked only when GetVideoRegion returns
  // zero, and the result is whether that second call returned nonzero.
  if (page->GetVideoRegion(&window, &rect)) return true;
  return page->GetDisplayWindow(&window, &rect) != 0;
}

// Called both when the page is left and when an analogue input is chosen; without a frame callback
// nothing is hidden.
void HideBars(CUISystem& system) {
  if (IFrameServices* frame = system.UICallback()) {
    frame->SetCaptionBarVisible(0, 0);
    frame->SetPlaybackBarVisible(0, 0);
  }
}

// Target 1 gives kind 1; every other target, the hard disk's 0 included, gives kind 2.
void UpdateTargetKind(CVideoConfig& video) { video.m_nCaptureTargetKind = video.m_nCaptureTarget == 1 ? 1 : 2; }

// The grabber engine's recording profiles, listed once.
void ReadProfiles(CUISystem& system, CVideoConfig& video) {
  // The flag stays unset when the grabber engine is missing or cannot start, so the next page open
  // tries again; HideAnaloguePicture, OpenPage and UseDV all test it before using the grabber.
  if (video.m_bProfilesRead) return;
  auto grabber = GrabberEngine(system);
  if (!grabber) return;
  // With no profile chosen, an empty name is selected and whatever the engine then reports as
  // selected becomes the current name.
  if (video.m_strProfileName.empty()) {
    grabber->SelectRecordProfile("");
    char current[64] = {};
    if (SUCCEEDED(grabber->GetSelectedProfileName(current))) video.m_strProfileName = current;
  }
  video.m_arrProfiles.clear();
  // Names are read by index until the engine fails one or 256 are read; vendor 2 drops names
  // starting with "Burn".
  for (int index = 0; index < kMaxProfiles; ++index) {
    char name[128] = {};
    if (FAILED(grabber->GetProfileNameAt(index, name))) break;
    const std::string text = name;
    if (system.VendorId() == 2 && StartsWith(text, "Burn")) continue;
    video.m_arrProfiles.push_back(text);
  }
  // The index ends as the last list position equal to the current name, or -1 when none matches,
  // e.g. a "Burn" profile that vendor 2 hid.
  video.m_nProfileIndex = -1;
  for (std::size_t i = 0; i < video.m_arrProfiles.size(); ++i)
    if (video.m_arrProfiles[i] == video.m_strProfileName) video.m_nProfileIndex = static_cast<int>(i);
  video.m_bProfilesRead = 1;
}

// Unmutes and selects the capture line of every sound card, so the capture
// records the input's sound.
void SelectCaptureLine(CUISystem& system) {
  auto audio = system.CoreService<ICoreAudio>();
  if (!audio) return;
  for (int device = 0; device < kMaxMixerDevices; ++device) {
    char name[256] = {};
    char* buffer = name;
    // A failed name read ends the walk over devices; a device that cannot be selected is only
    // skipped.
    if (FAILED(audio->GetDeviceName(device, &buffer))) break;
    if (FAILED(audio->SelectDeviceByName(name))) continue;
    for (int line = 0; line < kMaxMixerLines; ++line) {
      int selected = 0, mute = 0;
      float volume = 0.0f;
      plat::DWORD type = 0;
      // A failed line read ends that device's lines. Only lines whose type equals kCaptureLineType
      // are unmuted and made the recording source.
      if (FAILED(audio->GetRecordingLineState(line, &selected, &mute, &volume, &type))) break;
      if (type != kCaptureLineType) continue;
      audio->SetRecordingMute(line, 0);
      audio->SelectRecordingSource(line);
    }
  }
}

// At most N-1 characters are copied and the text is always terminated, so an over-long text is cut
// short, e.g. N = 4 and "abcdef" gives "abc".
template <std::size_t N>
void CopyText(char (&out)[N], const std::string& text) {
  const std::size_t n = std::min(text.size(), N - 1);
  text.copy(out, n);
  out[n] = '\0';
}

// The video figures come from the preset chosen by disc format and frame rate; the audio bit rate
// is fixed at 224.
EncoderBlock PresetBlock(const CapturePreset& preset) {
  EncoderBlock block{};
  block.format = preset.typeCode;
  block.capabilities = 1;
  block.videoBitRate = preset.bitRate;
  block.width = preset.width;
  block.height = preset.height;
  block.frameRate = preset.frameRate;
  CopyText(block.gop, kGopPattern);
  block.field364 = preset.mode;
  block.field372 = 2;
  block.field376 = 1;
  block.audioBitRate = 224;
  block.field384 = 1;
  block.field388 = preset.audio;
  block.lowerRate = preset.lowerRate;
  block.upperRate = preset.upperRate;
  return block;
}

// The record of a capture to disc: DVD video into a file in the captured
// folder, which the engine then writes to the disc.
EncoderBlock DiscBlock(const CVideoConfig& video) {
  EncoderBlock block{};
  block.format = 7;
  std::string file = video.m_strCapturedFolder;
  // A slash is added only when missing, so "/cap" and "/cap/" both give "/cap/default.mpg"; an
  // empty folder gives a bare "default.mpg".
  if (!file.empty() && file.back() != '/') file += '/';
  CopyText(block.filePath, file + "default.mpg");
  block.capabilities = 1;
  block.videoBitRate = 8300000;
  block.width = 720;
  block.height = 480;
  block.frameRate = kNtscRate;
  CopyText(block.gop, kGopPattern);
  block.field372 = 2;
  block.field376 = 1;
  block.audioBitRate = 224;
  block.field384 = 7;
  return block;
}

bool StartDvCapture(const CVideoConfig& video, IDvGrab& dv) {
  float rate = kNtscRate;
  // A camcorder that cannot report its frame rate is taken as kNtscRate.
  if (FAILED(dv.GetFrameRate(&rate))) rate = kNtscRate;
  // With no preset for this format and rate, the preset record is not sent and only the engine's
  // own settings apply.
  if (const CapturePreset* preset = FindCapturePreset(video.m_strDiscFormat, rate))
    dv.SetEncoderParams(PresetBlock(*preset));
  // Any nonzero target means the disc: drive 0 is chosen and the disc record is sent after the
  // preset one, so only the hard-disk capture (target 0) runs on the preset.
  if (video.m_nCaptureTarget != 0) {
    dv.SelectDrive(0);
    dv.SetEncoderParams(DiscBlock(video));
    return SUCCEEDED(dv.StartCaptureToDisc());
  }
  return SUCCEEDED(dv.Capture(1));
}

bool StartAnalogueCapture(CUISystem& system, const CVideoConfig& video) {
  // The plain service is used, not GrabberEngine, so this does not start the engine; the profile
  // name is empty when none was read.
  auto grabber = system.CoreService<IGrabber>();
  if (!grabber) return false;
  grabber->SelectRecordProfile(video.m_strProfileName.c_str());
  return SUCCEEDED(grabber->Record(1));
}

}  // namespace

// The range test needs the webcam, composite and S-video ids to be contiguous, with webcam lowest
// and S-video highest.
bool IsAnalogue(int source) { return source >= VIDEO_SOURCE_WEBCAM && source <= VIDEO_SOURCE_SVIDEO; }

// The picture is hidden while it is moved and resized, then shown again. The rectangle's edges
// become a size, e.g. left 10 and right 650 give width 640.
void PlaceAnaloguePicture(CUISystem& system, IGrabber& grabber) {
  plat::HWND window = nullptr;
  plat::RECT rect{};
  if (!PictureArea(system, window, rect)) return;
  grabber.ShowVideo(0);
  grabber.SetVideoOwner(window);
  grabber.SetVideoOrigin(rect.left, rect.top);
  grabber.SetVideoSize(rect.right - rect.left, rect.bottom - rect.top);
  grabber.ShowVideo(1);
  if (IFrameServices* frame = system.UICallback()) frame->SetDisplayRect(rect);
}

void HideCamcorderPicture(CUISystem& system) {
  CVideoConfig* video = Section(system);
  // Acts only while the camcorder engine is open; a null window of zero size takes the picture
  // off.
  if (!video || !video->m_bDVOpened) return;
  if (auto dv = DvEngine(system)) dv->SetVideoWindow(nullptr, 0, 0, 0, 0);
}

void HideAnaloguePicture(CUISystem& system) {
  CVideoConfig* video = Section(system);
  // Acts only once the profiles were read, the same test OpenPage passes before it sets the
  // grabber up.
  if (!video || !video->m_bProfilesRead) return;
  if (auto grabber = system.CoreService<IGrabber>()) grabber->ShowVideo(0);
}

plat::ComPtr<IDvGrab> DvEngine(CUISystem& system) { return system.CoreService<IDvGrab>(); }

plat::ComPtr<IGrabber> GrabberEngine(CUISystem& system) {
  auto engine = system.CoreService<IGrabber>();
  CConfig* config = system.Config();
  // Null when the service, the configuration or its TV section is missing, or when
  // StartGrabberEngine fails, so a non-null result is a started engine.
  if (!engine || !config || !config->m_pTV) return nullptr;
  if (!StartGrabberEngine(*config, *engine)) return nullptr;
  return engine;
}

void ShowPlayState(CUISystem& system, int state) {
  // Indexed by play state, 1 (stopped) to 5 (fast forward); slot 0 is never read because states
  // below kStopped are rejected.
  static constexpr const char* kNotices[] = {"", "STOP", "PLAY", "PAUSE", "REWIND", "FASTFORWARD"};
  CVideoConfig* video = Section(system);
  if (!video || state < kStopped || state > kFastForwarding) return;
  video->SetPlayState(state);
  system.SetNamedItemState(kNotices[state], 1);
}

int OpenPage(CUISystem& system) {
  CVideoConfig* video = Section(system);
  // 0 only without the section; every later path returns 1, even when no input is found.
  if (!video) return 0;
  EnsureCapturedFolder(*video);
  // The mode in force before the page opened is kept so ReturnFromPage can restore it.
  video->m_nPreviousCaptureMode = video->m_nCaptureMode;
  video->m_nCaptureMode = kCaptureModeOpen;
  // Each input's availability is cleared and found again below, so an input unplugged since the
  // last visit is not offered.
  video->m_bHasDV = video->m_bTargetReady = video->m_bHasWebcam = video->m_bHasComposite = video->m_bHasSVideo = 0;
  video->m_bDiscWriterAvailable = 0;
  if (video->m_nDiscTypeCount <= 0) video->m_nDiscTypeCount = kDefaultDiscTypeCount;
  UpdateTargetKind(*video);
  BuildDiscFormats(system, *video);

  if (auto dv = DvEngine(system)) {
    // Opened only once; it stays open until ReturnFromPage or the module stop closes it, and its
    // events go to the controller's DV sink.
    if (!video->m_bDVOpened && SUCCEEDED(dv->Open(0, 2, ""))) {
      dv->SetNotifyTarget(system.Capture().DvGrabEventSink());
      video->m_bDVOpened = 1;
    }
    if (video->m_bDVOpened) {
      video->m_bHasDV = SUCCEEDED(dv->EnumerateDevices()) ? 1 : 0;
      video->m_bDiscWriterAvailable = SUCCEEDED(dv->HasDiscWriter()) ? 1 : 0;
      // The disc target counts as ready only when the engine reports a disc writer.
      video->m_bTargetReady = video->m_bDiscWriterAvailable;
    }
  }

  ReadProfiles(system, *video);
  // The grabber gets its sink and folder only when its profiles were read, which needs the engine
  // started through GrabberEngine.
  if (auto grabber = system.CoreService<IGrabber>(); grabber && video->m_bProfilesRead) {
    grabber->SetNotifyTarget(system.Capture().GrabberEventSink());
    grabber->SetTimeShiftFolder(video->m_strCapturedFolder.c_str());
    video->m_bHasWebcam = SUCCEEDED(grabber->HasWebCamera()) ? 1 : 0;
    char name[256] = {};
    // One engine query decides composite and S-video availability together.
    const int analogue = SUCCEEDED(grabber->RecorderOp88(0, name)) ? 1 : 0;
    video->m_bHasComposite = video->m_bHasSVideo = analogue;
  }

  video->m_nCaptureSource = VIDEO_SOURCE_NONE;
  video->m_nDVDeviceState = kDVDeviceOff;
  video->m_bCapturing = 0;
  video->m_nView = kCapturePageState;
  ShowStatePage(system);
  RedrawPage(system, 0);
  // Vendor 2 goes straight to the camcorder, or to the no-device state when no camcorder is
  // listed.
  if (system.VendorId() == 2) {
    if (!video->m_bHasDV) {
      video->m_nView = kNoDeviceState;
      ShowStatePage(system);
      RedrawPage(system, 0);
    } else {
      UseDV(system);
    }
  }
  return 1;
}

int ReturnFromPage(CUISystem& system) {
  CVideoConfig* video = Section(system);
  if (!video) return 0;
  // The timers stop first, as their ticks draw into the capture page.
  KillCaptureTimers(system);
  if (auto grabber = system.CoreService<IGrabber>()) {
    if (video->m_bCapturing && IsAnalogue(video->m_nCaptureSource)) grabber->Record(0);
    grabber->SetNotifyTarget(nullptr);
    // A stopped preview would leave its last picture over the page shown next.
    if (IsAnalogue(video->m_nCaptureSource)) grabber->ShowVideo(0);
    grabber->Preview(0);
  }
  video->m_bCapturing = 0;
  video->m_nCaptureSource = VIDEO_SOURCE_NONE;
  video->m_nDVDeviceState = kDVDeviceOff;
  video->SetPlayState(0);
  if (IFrameServices* frame = system.UICallback()) frame->HideOsd();
  // Closing the engine finishes a capture that still runs.
  if (auto dv = DvEngine(system); dv && video->m_bDVOpened) dv->Close();
  video->m_bDVOpened = 0;
  HideBars(system);
  // Mode and view go back to the mode saved by OpenPage and to the saved previous view.
  video->m_nCaptureMode = video->m_nPreviousCaptureMode;
  video->m_nView = video->m_nPreviousView;
  ShowStatePage(system);
  // When the default folder no longer exists, the page goes back to the device selection.
  if (!section_text::FolderExists(video->m_strDefaultFolder)) system.VideoReturnToDeviceSelection();
  return 1;
}

int UseDV(CUISystem& system) {
  CVideoConfig* video = Section(system);
  if (!video) return 0;
  // Any grabber preview stops even when the camcorder is already the input, which then returns 1
  // with nothing more done.
  if (auto grabber = system.CoreService<IGrabber>(); grabber && video->m_bProfilesRead) grabber->Preview(0);
  EnsureCapturedFolder(*video);
  if (video->m_nCaptureSource == VIDEO_SOURCE_DV) return 1;
  // The camera's stopped preview would keep its last picture.
  if (IsAnalogue(video->m_nCaptureSource)) HideAnaloguePicture(system);
  auto dv = DvEngine(system);
  // Without a listed camcorder or the engine this returns 0; an analogue input stays chosen, its
  // picture already hidden.
  if (!video->m_bHasDV || !dv) return 0;
  video->m_nCaptureSource = VIDEO_SOURCE_DV;
  plat::HWND window = nullptr;
  plat::RECT rect{};
  if (PictureArea(system, window, rect)) {
    dv->SetVideoWindow(window, rect.left, rect.top, rect.right, rect.bottom);
    if (IFrameServices* frame = system.UICallback()) frame->SetDisplayRect(rect);
  }
  dv->SetOutputFolder(video->m_strCapturedFolder.c_str());
  // A camcorder that cannot be selected leaves no input chosen.
  if (FAILED(dv->SelectDevice(0))) {
    video->m_nCaptureSource = VIDEO_SOURCE_NONE;
    video->m_nDVDeviceState = kDVDeviceOff;
    RedrawPage(system, 0);
    return 0;
  }
  int kind = 0;
  if (FAILED(dv->GetDeviceKind(&kind))) kind = 0;
  video->m_nDeviceKind = kind;
  video->m_nDVDeviceState = kDVDeviceReady;
  // Kind 1 starts as playing and every other kind, 0 when unreported, as paused; the tape itself
  // is not moved here.
  video->SetPlayState(kind == 1 ? kPlaying : kPaused);
  video->m_bCapturing = 0;
  if (IFrameServices* frame = system.UICallback()) frame->NotifyPlaybackBar(0);
  RedrawPage(system, 1);
  return 1;
}

int UseAnalogue(CUISystem& system, int source) {
  CVideoConfig* video = Section(system);
  if (!video) return 0;
  // The camcorder is released whatever the input was, before an analogue input takes over.
  if (auto dv = DvEngine(system); dv && video->m_bDVOpened) {
    // The released camcorder's picture would keep its last frame.
    if (video->m_nCaptureSource == VIDEO_SOURCE_DV) HideCamcorderPicture(system);
    dv->SelectDevice(-1);
  }
  video->m_nDVDeviceState = kDVDeviceOff;
  // Choosing the current input again returns 1 after that release, with no reselection.
  if (video->m_nCaptureSource == source) return 1;
  // Any source other than webcam or composite is taken as S-video.
  const int available = source == VIDEO_SOURCE_WEBCAM      ? video->m_bHasWebcam
                        : source == VIDEO_SOURCE_COMPOSITE ? video->m_bHasComposite
                                                           : video->m_bHasSVideo;
  auto grabber = system.CoreService<IGrabber>();
  if (!available || !grabber) return 0;
  HideBars(system);
  const plat::HRESULT selected = source == VIDEO_SOURCE_WEBCAM      ? grabber->SelectWebCamera()
                                 : source == VIDEO_SOURCE_COMPOSITE ? grabber->SelectCompositeInput()
                                                                    : grabber->SelectSVideoInput();
  // A failed selection leaves no input chosen, even if another analogue input was chosen before.
  if (FAILED(selected)) {
    video->m_nCaptureSource = VIDEO_SOURCE_NONE;
    return 0;
  }
  video->m_nCaptureSource = source;
  // The preview runs before PlaceAnaloguePicture puts its picture in the page's region.
  grabber->Preview(1);
  PlaceAnaloguePicture(system, *grabber);
  video->m_bCapturing = 0;
  video->SetPlayState(kPlaying);
  RedrawPage(system, 1);
  return 1;
}

int StartCapture(CUISystem& system) {
  CVideoConfig* video = Section(system);
  // Refused without the section, while a capture already runs, or with no input chosen.
  if (!video || video->m_bCapturing) return 0;
  const int source = video->m_nCaptureSource;
  if (source == VIDEO_SOURCE_NONE) return 0;
  SelectCaptureLine(system);
  bool started = false;
  if (IsAnalogue(source)) {
    started = StartAnalogueCapture(system, *video);
  } else if (auto dv = DvEngine(system)) {
    // A tape that stands still gives nothing to capture: it plays first, and
    // a tape that cannot play is not captured.
    if (video->m_nPlayState != kPlaying && !Transport(system, kPlay)) {
      if (IFrameServices* frame = system.UICallback()) frame->ShowOsdText("Capture failed: the tape does not play");
      RedrawPage(system, 1);
      return 0;
    }
    // Reached only with a camcorder engine; without one, started stays false and 0 is returned
    // after the redraw.
    started = StartDvCapture(*video, *dv);
  }
  if (started) {
    video->m_bCapturing = 1;
    video->SetPlayState(kPlaying);
  }
  RedrawPage(system, 1);
  if (!started) return 0;
  // Only the hard-disk target shows a zero time and starts the HD timer; the disc timer is started
  // by the camcorder engine's event 11.
  if (video->m_nCaptureTarget == 0) {
    if (IVideoPageEvents* page = system.VideoPageCallback()) page->ShowCaptureToHD(0, 0, 0);
    StartTimer(system, video->m_nHDCaptureTimer, kCaptureHDTimer);
  }
  return 1;
}

int StopCapture(CUISystem& system) {
  CVideoConfig* video = Section(system);
  if (!video) return 0;
  // With nothing capturing, this still sends the STOP notice, redraws and returns 1; it returns 0
  // only when an engine's stop call fails.
  const bool wasCapturing = video->m_bCapturing != 0;
  if (video->m_nCaptureSource == VIDEO_SOURCE_DV) {
    // Only the capture stops: the tape goes on as it was.
    if (wasCapturing) {
      KillTimer(system, video->m_nDiscCaptureTimer);
      auto dv = DvEngine(system);
      plat::HRESULT hr = plat::E_FAIL;
      // Disc and hard-disk captures stop through different calls; a missing engine counts as a
      // failed stop.
      if (dv) hr = video->m_nCaptureTarget != 0 ? dv->StopCaptureToDisc() : dv->Capture(0);
      if (FAILED(hr)) {
        RedrawPage(system, 1);
        return 0;
      }
    }
  } else if (IsAnalogue(video->m_nCaptureSource) && wasCapturing) {
    auto grabber = system.CoreService<IGrabber>();
    const plat::HRESULT hr = grabber ? grabber->Record(0) : plat::E_FAIL;
    // The play state goes back to playing even when the stop call failed.
    video->SetPlayState(kPlaying);
    if (FAILED(hr)) {
      RedrawPage(system, 1);
      return 0;
    }
  }
  system.SetNamedItemState("STOP", 1);
  if (wasCapturing) {
    // The camcorder's play state is left to the tape's own events; other inputs go back to
    // playing.
    if (video->m_nCaptureSource != VIDEO_SOURCE_DV) video->SetPlayState(kPlaying);
    video->m_bCapturing = 0;
    // An MPEG-2 camcorder's tape is paused again after a capture.
    if (video->m_nDeviceKind == 2 && video->m_nCaptureSource == VIDEO_SOURCE_DV)
      system.ExecuteAction("Video Pause", 0, 0);
    KillTimer(system, video->m_nHDCaptureTimer);
  }
  RedrawPage(system, 1);
  return 1;
}

int Transport(CUISystem& system, int id) {
  CVideoConfig* video = Section(system);
  // Acts only while InDvCapture holds; otherwise it returns 0 and changes nothing.
  if (!video || !InDvCapture(*video)) return 0;
  auto dv = DvEngine(system);
  if (!dv) return 0;
  plat::HRESULT hr = plat::E_FAIL;
  int state = 0;
  switch (id) {
    case kPlay: hr = dv->Play(); state = kPlaying; break;
    case kPause: hr = dv->Pause(); state = kPaused; break;
    case kStop:
      // Stopping the tape first ends a running capture, always with the hard-disk stop call,
      // whatever the target.
      if (video->m_bCapturing) {
        dv->Capture(0);
        video->m_bCapturing = 0;
        KillTimer(system, video->m_nHDCaptureTimer);
      }
      hr = dv->Stop();
      state = kStopped;
      break;
    case kRewind:
    case kFastForward:
      // Only the first rewind or fast forward from another state marks the tape position saved;
      // switching between the two does not mark it again.
      if (video->m_nTransportState != kRewinding && video->m_nTransportState != kFastForwarding)
        video->m_bTapePositionSaved = 1;
      hr = id == kRewind ? dv->Rewind() : dv->FastForward();
      state = id == kRewind ? kRewinding : kFastForwarding;
      break;
    default: return 0;
  }
  // A failed engine call leaves the shown state and notice untouched.
  if (FAILED(hr)) return 0;
  ShowPlayState(system, state);
  if (IFrameServices* frame = system.UICallback()) frame->NotifyPlaybackBar(0);
  RedrawPage(system, 1);
  return 1;
}

int StepDiscType(CUISystem& system, int step) {
  CVideoConfig* video = Section(system);
  if (!video) return 0;
  const int count = video->m_nDiscTypeCount > 0 ? video->m_nDiscTypeCount : kDefaultDiscTypeCount;
  // A count of zero or less counts as two types. The double modulo wraps both ways, e.g. target 0,
  // step -1, count 2 gives ((-1 % 2) + 2) % 2 = 1.
  video->m_nCaptureTarget = ((video->m_nCaptureTarget + step) % count + count) % count;
  UpdateTargetKind(*video);
  RedrawPage(system, 0);
  return 1;
}

int StepDiscFormat(CUISystem& system, int step) {
  CVideoConfig* video = Section(system);
  if (!video) return 0;
  // Vendor 2 steps through the disc formats, others through the grabber's profiles; the index and
  // the chosen name always change together.
  const bool formats = system.VendorId() == 2;
  const std::vector<std::string>& list = formats ? video->m_arrDiscFormats : video->m_arrProfiles;
  if (list.empty()) return 0;
  int& index = formats ? video->m_nDiscTypeIndex : video->m_nProfileIndex;
  const int count = static_cast<int>(list.size());
  // An index of -1 (a name not in the list) goes to the first entry on a right step and to the
  // last on a left step; otherwise it wraps, e.g. index 2 of 3 stepping right gives 0.
  index = index < 0 ? (step > 0 ? 0 : count - 1) : ((index + step) % count + count) % count;
  (formats ? video->m_strDiscFormat : video->m_strProfileName) = list[static_cast<std::size_t>(index)];
  RedrawPage(system, 0);
  return 1;
}

}  // namespace video_capture

int CCaptureController::VideoCaptureRun(int id, std::intptr_t, std::intptr_t) {
  using namespace video_capture;
  // Every id is passed to RunStep first, even ids the switch then rejects.
  m_system.RunStep(("VideoCapture " + std::to_string(id)).c_str());
  switch (id) {
    case kOpenPage: return OpenPage(m_system);
    case kReturn: return ReturnFromPage(m_system);
    case kUseDV: return UseDV(m_system);
    case kUseWebcam: return UseAnalogue(m_system, VIDEO_SOURCE_WEBCAM);
    case kUseComposite: return UseAnalogue(m_system, VIDEO_SOURCE_COMPOSITE);
    case kUseSVideo: return UseAnalogue(m_system, VIDEO_SOURCE_SVIDEO);
    case kStartCapture: return StartCapture(m_system);
    case kStopCapture: return StopCapture(m_system);
    case kPlay:
    case kPause:
    case kStop:
    case kRewind:
    // The five transport ids are passed on unchanged, so Transport switches on the same values.
    case kFastForward: return Transport(m_system, id);
    case kDiscTypeLeft: return StepDiscType(m_system, -1);
    case kDiscTypeRight: return StepDiscType(m_system, 1);
    case kDiscFormatLeft: return StepDiscFormat(m_system, -1);
    case kDiscFormatRight: return StepDiscFormat(m_system, 1);
    default: return 0;
  }
}
