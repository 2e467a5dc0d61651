// The capture controller: the Video module's capture pages, recording from a
// camcorder or an analogue source, the capture-time timers and the camcorder
// engine's events. CUISystem owns it; every capture action goes through
// VideoCaptureRun with its action id.
#pragma once

#include <cstdint>
#include <span>

#include "corebridge/core/action_table.h"
#include "corebridge/core/module_controller.h"
#include "corebridge/modules/capture/capture_grabber_sink.h"
#include "interfaces/event_sinks.h"
#include "interfaces/slot_sink.h"
#include "platform/core/types.h"

class CCaptureController final : public CModuleController {
 public:
  using CModuleController::CModuleController;

  // The capture pages' actions, each registered to VideoCaptureRun with its id.
  static std::span<const ActionRegistration> Actions();

  int VideoCaptureRun(int id, std::intptr_t a, std::intptr_t b);
  void VideoCaptureOnDvEvent(int slot);
  void VideoCaptureOnTimer(plat::UINT_PTR id);
  // Kills the capture timers and closes the camcorder engine.
  void VideoCaptureStopModule();
  IDvGrabEventSink* DvGrabEventSink() { return &m_dvGrabSink; }
  // The grabber engine's events while the capture page uses it.
  IGrabberEventSink* GrabberEventSink() { return &m_grabberSink; }
  // A recording from an analogue input ended: its live picture goes back
  // in its place on the capture page.
  void VideoCaptureOnRecordingEnded();
  // The Video page leaves the capture page for another (its settings) while
  // the capture stays open: the live picture, a window of its own over the
  // page, and its notice go, so the page shown is not drawn under them.
  void VideoCaptureLeavePage();

 private:
  // The camcorder engine's events, each to VideoCaptureOnDvEvent by its
  // slot (video_capture_events.cpp).
  CSlotSink m_dvGrabSink{[this](int slot, SinkArg, SinkArg) {
    VideoCaptureOnDvEvent(slot);
    return 0;
  }};
  // The TV controller's table, which the grabber's events go on to.
  IGrabberEventSink* TvGrabberSink();
  CCaptureGrabberSink m_grabberSink{[this] { return TvGrabberSink(); }, [this] { VideoCaptureOnRecordingEnded(); }};
};
