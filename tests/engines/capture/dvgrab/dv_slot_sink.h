// A camcorder engine event sink for tests: each event goes to OnSlot with
// the number of the slot it came on, its arguments left aside.
#pragma once

#include "interfaces/event_sinks.h"

namespace dvtest {

class SlotSink : public IDvGrabEventSink {
 public:
  int Notify0(SinkArg, SinkArg) override { return OnSlot(0); }
  int Notify1(SinkArg, SinkArg) override { return OnSlot(1); }
  int Notify2(SinkArg, SinkArg) override { return OnSlot(2); }
  int Notify3(SinkArg, SinkArg) override { return OnSlot(3); }
  int Notify4(SinkArg, SinkArg) override { return OnSlot(4); }
  int Notify5(SinkArg, SinkArg) override { return OnSlot(5); }
  int Notify6(SinkArg, SinkArg) override { return OnSlot(6); }
  int Notify7(SinkArg, SinkArg) override { return OnSlot(7); }
  int Notify8(SinkArg, SinkArg) override { return OnSlot(8); }
  int Notify9(SinkArg, SinkArg) override { return OnSlot(9); }
  int Notify10(SinkArg, SinkArg) override { return OnSlot(10); }
  int Notify11(SinkArg, SinkArg) override { return OnSlot(11); }
  int Notify12(SinkArg, SinkArg) override { return OnSlot(12); }

 protected:
  ~SlotSink() = default;
  virtual int OnSlot(int slot) = 0;
};

}  // namespace dvtest
