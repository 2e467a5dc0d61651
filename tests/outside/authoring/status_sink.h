// Authoring event sinks for tests and benchmarks: every event is ignored
// but the status (event 7), which goes to OnStatus.
#pragma once

#include "interfaces/authoring.h"

namespace authoring_test {

class StatusSink : public IAuthoringEventSink {
 public:
  int Notify0(SinkArg, SinkArg) override { return 0; }
  int Notify1(SinkArg, SinkArg) override { return 0; }
  int Notify2(SinkArg, SinkArg) override { return 0; }
  int Notify3(SinkArg, SinkArg) override { return 0; }
  int Notify4(SinkArg, SinkArg) override { return 0; }
  int Notify5(SinkArg, SinkArg) override { return 0; }
  int Notify6(SinkArg, SinkArg) override { return 0; }
  int Notify7(SinkArg a, SinkArg) override {
    OnStatus(*reinterpret_cast<const AuthoringStatus*>(a));
    return 0;
  }
  int Notify8(SinkArg, SinkArg) override { return 0; }
  int Notify9(SinkArg, SinkArg) override { return 0; }
  int Notify10(SinkArg, SinkArg) override { return 0; }
  int Notify11(SinkArg, SinkArg) override { return 0; }
  int Notify12(SinkArg, SinkArg) override { return 0; }
  int Notify13(SinkArg, SinkArg) override { return 0; }
  int Notify14(SinkArg, SinkArg) override { return 0; }
  int Notify15(SinkArg, SinkArg) override { return 0; }

 protected:
  virtual void OnStatus(const AuthoringStatus& status) = 0;
};

// Keeps the last status.
class LastStatusSink final : public StatusSink {
 public:
  AuthoringStatus last{};

 protected:
  void OnStatus(const AuthoringStatus& status) override { last = status; }
};

}  // namespace authoring_test
