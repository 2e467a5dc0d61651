// An event table for the engines whose events are numbered slots, NotifyN:
// the authoring engine (slots 0 to 15) and the camcorder engine (0 to 12).
// Every slot calls one function with the slot's number and its arguments,
// so a controller writes what its slots do in one place. The two interfaces
// share their slots' signatures, so one table serves as either.
#pragma once

#include <functional>
#include <utility>

#include "interfaces/event_sinks.h"

class CSlotSink final : public IAuthoringEventSink, public IDvGrabEventSink {
 public:
  using Handler = std::function<int(int slot, SinkArg a, SinkArg b)>;
  explicit CSlotSink(Handler handler) : handler_(std::move(handler)) {}
  CSlotSink(const CSlotSink&) = delete;
  CSlotSink& operator=(const CSlotSink&) = delete;
  ~CSlotSink() = default;

  int Notify0(SinkArg a, SinkArg b) override { return handler_(0, a, b); }
  int Notify1(SinkArg a, SinkArg b) override { return handler_(1, a, b); }
  int Notify2(SinkArg a, SinkArg b) override { return handler_(2, a, b); }
  int Notify3(SinkArg a, SinkArg b) override { return handler_(3, a, b); }
  int Notify4(SinkArg a, SinkArg b) override { return handler_(4, a, b); }
  int Notify5(SinkArg a, SinkArg b) override { return handler_(5, a, b); }
  int Notify6(SinkArg a, SinkArg b) override { return handler_(6, a, b); }
  int Notify7(SinkArg a, SinkArg b) override { return handler_(7, a, b); }
  int Notify8(SinkArg a, SinkArg b) override { return handler_(8, a, b); }
  int Notify9(SinkArg a, SinkArg b) override { return handler_(9, a, b); }
  int Notify10(SinkArg a, SinkArg b) override { return handler_(10, a, b); }
  int Notify11(SinkArg a, SinkArg b) override { return handler_(11, a, b); }
  int Notify12(SinkArg a, SinkArg b) override { return handler_(12, a, b); }
  int Notify13(SinkArg a, SinkArg b) override { return handler_(13, a, b); }
  int Notify14(SinkArg a, SinkArg b) override { return handler_(14, a, b); }
  int Notify15(SinkArg a, SinkArg b) override { return handler_(15, a, b); }

 private:
  Handler handler_;
};
