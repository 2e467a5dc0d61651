// Shared pieces of the capture controller's files: the action ids, the
// engines, the capture-time timers and the steps the actions and the
// camcorder engine's events both take.
#pragma once

#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/capture/capture_controller.h"
#include "corebridge/core/video_config.h"
#include "corebridge/core/video_page.h"
#include "interfaces/dvgrab.h"
#include "interfaces/grabber.h"

namespace video_capture {

// Action ids of the capture controller.
enum CaptureActionId : int {
  kReturn = 254,
  kDiscTypeLeft = 274, kDiscTypeRight, kDiscFormatLeft, kDiscFormatRight,
  kRewind = 306, kPlay, kPause, kStop, kFastForward,
  kOpenPage = 311, kUseDV, kUseWebcam, kUseComposite, kUseSVideo, kStartCapture, kStopCapture,
};

// Capture play states.
enum : int { kStopped = 1, kPlaying = 2, kPaused = 3, kRewinding = 4, kFastForwarding = 5 };

// m_nDVDeviceState: 2 while a camcorder is selected on the DV input.
inline constexpr int kDVDeviceOff = 1;
inline constexpr int kDVDeviceReady = 2;

// The capture page's state and the one shown without a camcorder (vendor 2).
inline constexpr int kCapturePageState = 5;
inline constexpr int kNoDeviceState = 18;
// The capture mode while the capture page is open.
inline constexpr int kCaptureModeOpen = 2;

inline constexpr int kCaptureTimerMs = 1000;

// The Video section and page, as the Video controller uses them.
using video_page::BuildDiscFormats;
using video_page::InDvCapture;
using video_page::RedrawPage;
using video_page::Section;
using video_page::ShowStatePage;
plat::ComPtr<IDvGrab> DvEngine(CUISystem& system);
// The grabber engine, started with the TV section's settings when the TV has
// not started it (grabber_start.h); null when there is none or it cannot
// start.
plat::ComPtr<IGrabber> GrabberEngine(CUISystem& system);

// The webcam, composite and S-video inputs, which the grabber engine takes.
bool IsAnalogue(int source);
// Puts the grabber's live picture in the capture page's video region.
void PlaceAnaloguePicture(CUISystem& system, IGrabber& grabber);
// Take each engine's live picture off the page: a window of its own, it
// would otherwise go on showing its last frame over what the page draws.
void HideCamcorderPicture(CUISystem& system);
void HideAnaloguePicture(CUISystem& system);

// Sets the play state and its OSD notice ("PLAY", "PAUSE", ...).
void ShowPlayState(CUISystem& system, int state);

// The capture-time timers (1000 ms each; their ticks pass the capture time
// to the page while it shows the capture state).
void StartTimer(CUISystem& system, plat::UINT_PTR& slot, plat::UINT_PTR id);
void KillTimer(CUISystem& system, plat::UINT_PTR& slot);
void KillCaptureTimers(CUISystem& system);

// The capture page's actions.
int OpenPage(CUISystem& system);
int ReturnFromPage(CUISystem& system);
int UseDV(CUISystem& system);
int UseAnalogue(CUISystem& system, int source);
int StartCapture(CUISystem& system);
int StopCapture(CUISystem& system);
int Transport(CUISystem& system, int id);
int StepDiscType(CUISystem& system, int step);
int StepDiscFormat(CUISystem& system, int step);

}  // namespace video_capture
