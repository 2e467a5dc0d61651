// The capture controller's side of the camcorder engine's events, the
// capture-time timers and the module stop. The engine calls its sink on the
// UI thread.
#include "corebridge/core/hidden_window.h"
#include "platform/win/message.h"
#include "corebridge/modules/capture/video_capture_internal.h"
#include "interfaces/last_failure.h"

namespace video_capture {

using plat::FAILED;
using plat::SUCCEEDED;

namespace {

// The capture page, or the vendor-2 folder list that hears of camcorders.
bool OnCapturePages(CUISystem& system, const CVideoConfig& video) {
  return video.m_nView == kCapturePageState || (video.m_nView == VIDEO_VIEW_FOLDER && system.VendorId() == 2);
}

// A camcorder that went away ends the DV input through the way back; the
// timers go first, as they draw into the capture page.
void LoseCamcorder(CUISystem& system, CVideoConfig& video, IDvGrab& dv) {
  KillCaptureTimers(system);
  dv.SelectDevice(-1);
  video.m_bCapturing = 0;
  video.m_nCaptureSource = VIDEO_SOURCE_NONE;
  video.m_nDVDeviceState = kDVDeviceOff;
  system.ExecuteAction("Video Capture Video Return", 0, 0);
}

void TransportEvent(CUISystem& system, CVideoConfig& video, int slot) {
  static constexpr int kStates[] = {kPlaying, kPaused, kStopped, kRewinding, kFastForwarding};
  if (slot == 2) video.m_bCapturing = 0;
  if (video.m_nCaptureSource != VIDEO_SOURCE_DV || video.m_bCapturing) return;
  const int state = kStates[slot];
  // The tape's notice belongs to the capture page; the page shown instead
  // (its settings) keeps the state without it.
  if (video.m_nPlayState != state) {
    if (video.m_nView == kCapturePageState) ShowPlayState(system, state);
    else video.SetPlayState(state);
  }
  RedrawPage(system, 1);
}

}  // namespace

void StartTimer(CUISystem& system, plat::UINT_PTR& slot, plat::UINT_PTR id) {
  CHiddenWindow* window = system.HiddenWindow();
  if (!window || !window->Handle()) return;
  slot = plat::SetTimer(window->Handle(), id, kCaptureTimerMs, nullptr);
}

void KillTimer(CUISystem& system, plat::UINT_PTR& slot) {
  if (!slot) return;
  if (CHiddenWindow* window = system.HiddenWindow(); window && window->Handle())
    plat::KillTimer(window->Handle(), slot);
  slot = 0;
}

void KillCaptureTimers(CUISystem& system) {
  CVideoConfig* video = Section(system);
  if (!video) return;
  KillTimer(system, video->m_nHDCaptureTimer);
  KillTimer(system, video->m_nDiscCaptureTimer);
}

}  // namespace video_capture

using namespace video_capture;

void CCaptureController::VideoCaptureOnDvEvent(int slot) {
  CVideoConfig* video = Section(m_system);
  if (!video) return;
  m_system.RunStep(("VideoCaptureOnDvEvent " + std::to_string(slot)).c_str());
  switch (slot) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: TransportEvent(m_system, *video, slot); return;
    case 5: {
      if (!OnCapturePages(m_system, *video) || video->m_nCaptureSource != VIDEO_SOURCE_DV) return;
      auto dv = DvEngine(m_system);
      if (!dv) return;
      video->m_bHasDV = SUCCEEDED(dv->EnumerateDevices()) ? 1 : 0;
      if (!video->m_bHasDV) {
        LoseCamcorder(m_system, *video, *dv);
      } else {
        dv->SelectDevice(0);
        RedrawPage(m_system, 1);
      }
      return;
    }
    case 6: {
      if (!OnCapturePages(m_system, *video)) return;
      auto dv = DvEngine(m_system);
      if (!dv) return;
      const bool listed = SUCCEEDED(dv->EnumerateDevices());
      if (video->m_nCaptureSource == VIDEO_SOURCE_DV) {
        // The camcorder in use is gone: what it captured is finished by the
        // engine, the page goes back.
        if (!listed) {
          video->m_bHasDV = 0;
          LoseCamcorder(m_system, *video, *dv);
          return;
        }
      } else {
        video->m_bHasDV = listed ? 1 : 0;
      }
      int kind = 0;
      if (SUCCEEDED(dv->GetDeviceKind(&kind))) video->m_nDeviceKind = kind;
      RedrawPage(m_system, 1);
      return;
    }
    case 8:
      if (video->m_nCaptureSource == VIDEO_SOURCE_DV && video->m_bCapturing)
        m_system.ExecuteAction("Video Capture Stop", 0, 0);
      return;
    case 9:
      video->m_bNotAvi = 1;
      RedrawPage(m_system, 1);
      return;
    case 10: {
      // The capture ended, stopped or failed: the tape goes on as it was (a
      // tape that stops tells so itself).
      video->m_bNotAvi = 0;
      video->m_bCapturing = 0;
      KillTimer(m_system, video->m_nHDCaptureTimer);
      RedrawPage(m_system, 1);
      // A capture that ended because its file could not be written says why
      // ("Capture failed: no space left on the disk"); a stop says nothing more.
      const std::string cause = LastFailureOf(DvEngine(m_system));
      if (!cause.empty() && m_pUICallback) m_pUICallback->ShowOsdText(WithFailureCause("Capture failed", cause));
      return;
    }
    case 11: StartTimer(m_system, video->m_nDiscCaptureTimer, kCaptureDiscTimer); return;
    default: return;  // 7 (every second) and 12 (disc capture finished)
  }
}

IGrabberEventSink* CCaptureController::TvGrabberSink() { return m_system.GrabberSink(); }

void CCaptureController::VideoCaptureOnRecordingEnded() {
  CVideoConfig* video = Section(m_system);
  if (!video || video->m_nView != kCapturePageState || !IsAnalogue(video->m_nCaptureSource)) return;
  // The engine set its picture back to its own size as the recording ended
  // (and the preview runs again): the picture fills its region once more.
  if (auto grabber = m_system.CoreService<IGrabber>()) PlaceAnaloguePicture(m_system, *grabber);
}

void CCaptureController::VideoCaptureLeavePage() {
  CVideoConfig* video = Section(m_system);
  if (!video) return;
  // Both engines' pictures, whichever input showed last. The input stays
  // chosen: the capture page opened again places the picture of the input
  // picked there.
  HideCamcorderPicture(m_system);
  HideAnaloguePicture(m_system);
  if (IFrameServices* frame = m_system.UICallback()) frame->HideOsd();
}

void CCaptureController::VideoCaptureOnTimer(plat::UINT_PTR id) {
  CVideoConfig* video = Section(m_system);
  if (!video || video->m_nView != kCapturePageState) return;
  int hours = 0, minutes = 0, seconds = 0;
  plat::HRESULT hr = plat::E_FAIL;
  if (video->m_nCaptureSource == VIDEO_SOURCE_DV) {
    if (auto dv = DvEngine(m_system)) hr = dv->GetCaptureTime(&hours, &minutes, &seconds);
  } else if (auto grabber = m_system.CoreService<IGrabber>()) {
    hr = grabber->GetElapsedTime(&hours, &minutes, &seconds);
  }
  if (FAILED(hr)) return;
  IVideoPageEvents* page = m_system.VideoPageCallback();
  if (!page) return;
  if (id == kCaptureHDTimer) page->ShowCaptureToHD(hours, minutes, seconds);
  else page->ShowCaptureToDVD(hours, minutes, seconds);
}

void CCaptureController::VideoCaptureStopModule() {
  CVideoConfig* video = Section(m_system);
  if (!video) return;
  KillCaptureTimers(m_system);
  if (video->m_bDVOpened) {
    if (auto dv = DvEngine(m_system)) dv->Close();
    video->m_bDVOpened = 0;
  }
  if (video->m_bCapturing && video->m_nCaptureSource >= VIDEO_SOURCE_WEBCAM) {
    if (auto grabber = m_system.CoreService<IGrabber>()) grabber->Record(0);
  }
  video->m_bCapturing = 0;
  video->m_nCaptureSource = VIDEO_SOURCE_NONE;
  video->m_nDVDeviceState = kDVDeviceOff;
}
