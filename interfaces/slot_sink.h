// An event table for the engines whose events are numbered slots, NotifyN:
// the authoring engine (slots 0 to 15) and the camcorder engine (0 to 12).
// Every slot calls one function with the slot's number and its arguments,
// so a receiver writes what its slots do in one place. The two interfaces
// share their slots' signatures, so one table serves as either.
#pragma once

#include <functional>
#include <utility>

#include "interfaces/event_sinks.h"

// The table itself: each slot goes to OnSlot.
class CSlotSinkBase : public IAuthoringEventSink, public IDvGrabEventSink {
 public:
  CSlotSinkBase() = default;
  CSlotSinkBase(const CSlotSinkBase&) = delete;
  CSlotSinkBase& operator=(const CSlotSinkBase&) = delete;

  int Notify0(SinkArg a, SinkArg b) final { return OnSlot(0, a, b); }
  int Notify1(SinkArg a, SinkArg b) final { return OnSlot(1, a, b); }
  int Notify2(SinkArg a, SinkArg b) final { return OnSlot(2, a, b); }
  int Notify3(SinkArg a, SinkArg b) final { return OnSlot(3, a, b); }
  int Notify4(SinkArg a, SinkArg b) final { return OnSlot(4, a, b); }
  int Notify5(SinkArg a, SinkArg b) final { return OnSlot(5, a, b); }
  int Notify6(SinkArg a, SinkArg b) final { return OnSlot(6, a, b); }
  int Notify7(SinkArg a, SinkArg b) final { return OnSlot(7, a, b); }
  int Notify8(SinkArg a, SinkArg b) final { return OnSlot(8, a, b); }
  int Notify9(SinkArg a, SinkArg b) final { return OnSlot(9, a, b); }
  int Notify10(SinkArg a, SinkArg b) final { return OnSlot(10, a, b); }
  int Notify11(SinkArg a, SinkArg b) final { return OnSlot(11, a, b); }
  int Notify12(SinkArg a, SinkArg b) final { return OnSlot(12, a, b); }
  int Notify13(SinkArg a, SinkArg b) final { return OnSlot(13, a, b); }
  int Notify14(SinkArg a, SinkArg b) final { return OnSlot(14, a, b); }
  int Notify15(SinkArg a, SinkArg b) final { return OnSlot(15, a, b); }

 protected:
  ~CSlotSinkBase() = default;
  virtual int OnSlot(int slot, SinkArg a, SinkArg b) = 0;
};

// The table with its slots given to one function.
class CSlotSink final : public CSlotSinkBase {
 public:
  using Handler = std::function<int(int slot, SinkArg a, SinkArg b)>;
  explicit CSlotSink(Handler handler) : handler_(std::move(handler)) {}

 private:
  int OnSlot(int slot, SinkArg a, SinkArg b) override { return handler_(slot, a, b); }

  Handler handler_;
};
