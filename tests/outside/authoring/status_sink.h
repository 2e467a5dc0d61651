// Authoring event sinks for tests and benchmarks: every event is ignored
// but the status (event 7), which goes to OnStatus, and the element to
// preview (event 0), which goes to OnPreview.
#pragma once

#include "interfaces/authoring.h"
#include "interfaces/slot_sink.h"

namespace authoring_test {

class StatusSink : public CSlotSinkBase {
 protected:
  int OnSlot(int slot, SinkArg a, SinkArg) final {
    if (slot == 7) OnStatus(*reinterpret_cast<const AuthoringStatus*>(a));
    if (slot == 0) OnPreview(static_cast<int>(a));
    return 0;
  }
  virtual void OnStatus(const AuthoringStatus& status) = 0;
  virtual void OnPreview(int) {}
};

// Keeps the last status.
class LastStatusSink final : public StatusSink {
 public:
  AuthoringStatus last{};

 protected:
  void OnStatus(const AuthoringStatus& status) override { last = status; }
};

}  // namespace authoring_test
