// The capture controller: the Video module's capture pages, recording from a
// camcorder or an analogue source, the capture-time timers and the camcorder
// engine's events. CUISystem owns it; every capture action goes through
// VideoCaptureRun with its action id.
#pragma once

#include <cstdint>

#include "corebridge/core/module_controller.h"
#include "interfaces/event_sinks.h"
#include "platform/core/types.h"

class CCaptureController final : public CModuleController {
 public:
  explicit CCaptureController(CUISystem& system) : CModuleController(system) {}

  template <int kId>
  int VideoCaptureById(std::intptr_t a, std::intptr_t b) {
    return VideoCaptureRun(kId, a, b);
  }
  int VideoCaptureRun(int id, std::intptr_t a, std::intptr_t b);
  void VideoCaptureOnDvEvent(int slot);
  void VideoCaptureOnTimer(plat::UINT_PTR id);
  // Kills the capture timers and closes the camcorder engine.
  void VideoCaptureStopModule();
  IDvGrabEventSink* DvGrabEventSink() { return &m_dvGrabSink; }

 private:
  // The camcorder engine's events, each to the capture controller by its
  // slot (video_capture_events.cpp).
  class DvGrabSink final : public IDvGrabEventSink {
   public:
    explicit DvGrabSink(CCaptureController& owner) : owner_(owner) {}
    int Notify0(SinkArg, SinkArg) override { return Dispatch(0); }
    int Notify1(SinkArg, SinkArg) override { return Dispatch(1); }
    int Notify2(SinkArg, SinkArg) override { return Dispatch(2); }
    int Notify3(SinkArg, SinkArg) override { return Dispatch(3); }
    int Notify4(SinkArg, SinkArg) override { return Dispatch(4); }
    int Notify5(SinkArg, SinkArg) override { return Dispatch(5); }
    int Notify6(SinkArg, SinkArg) override { return Dispatch(6); }
    int Notify7(SinkArg, SinkArg) override { return Dispatch(7); }
    int Notify8(SinkArg, SinkArg) override { return Dispatch(8); }
    int Notify9(SinkArg, SinkArg) override { return Dispatch(9); }
    int Notify10(SinkArg, SinkArg) override { return Dispatch(10); }
    int Notify11(SinkArg, SinkArg) override { return Dispatch(11); }
    int Notify12(SinkArg, SinkArg) override { return Dispatch(12); }

   private:
    int Dispatch(int slot);
    CCaptureController& owner_;
  };

  DvGrabSink m_dvGrabSink{*this};
};
