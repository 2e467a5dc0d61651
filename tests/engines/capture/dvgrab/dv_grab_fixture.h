// The camcorder engine on a scripted DV component, a manual clock and a sink
// that logs every call with the thread it came on.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "engines/capture/dvgrab/dv_grab.h"
#include "interfaces/slot_sink.h"
#include "platform/win/message.h"
#include "tests/engines/capture/dvgrab/fake_dv_device.h"
#include "tests/support/temp_environment.h"

namespace dvtest {

using namespace plat;

// Builds a CDvGrab engine whose hooks hand out one shared FakeDvDevice and whose clock is read
// from the fixture's `now`. Every notification lands in LoggingSink, which records the slot and
// the thread it came on. The helpers stack in order: Make creates the engine and attaches the
// sink, Opened adds Open, and Selected adds the output folder and the device choice. Selected then
// clears the device log, so a test sees only its own commands. Pump drains queued messages, and
// this is the only way events posted to the engine's thread reach the sink.
class LoggingSink final : public CSlotSinkBase {
 public:
  std::vector<int> calls;
  std::vector<std::thread::id> threads;
  int Log(int slot) {
    calls.push_back(slot);
    threads.push_back(std::this_thread::get_id());
    return 1;
  }

 protected:
  int OnSlot(int slot, SinkArg, SinkArg) override { return Log(slot); }
};

inline void Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// 3 May 2026, 21:07.
inline std::tm MayThird() {
  std::tm tm{};
  tm.tm_year = 126;
  tm.tm_mon = 4;
  tm.tm_mday = 3;
  tm.tm_hour = 21;
  tm.tm_min = 7;
  return tm;
}

class PLAT_COM_LOCAL DvGrabTest : public ::testing::Test {
 protected:
  void SetUp() override { out = env.dir() + "/captured"; }
  void TearDown() override {
    engine.Reset();
    Pump();
  }

  dvgrab::DvGrabHooks Hooks() {
    dvgrab::DvGrabHooks h;
    // Each create hands out the same device and adds a reference for the out pointer, so the
    // engine's release leaves the fixture's own reference alive.
    h.createDevice = [this](IDvDevice** o) {
      if (failCreate) return E_FAIL;
      device->AddRef();
      *o = device.Get();
      return S_OK;
    };
    h.steadySeconds = [this] { return now; };
    h.localTime = [] { return MayThird(); };
    h.programFolder = env.dir() + "/program";
    return h;
  }
  CDvGrab& Make() {
    engine = MakeComObject<CDvGrab>(Hooks());
    engine->SetNotifyTarget(&sink);
    return *engine;
  }
  CDvGrab& Opened() {
    CDvGrab& g = Make();
    EXPECT_EQ(g.Open(0, 2, nullptr), S_OK);
    return g;
  }
  // Opened with device `index` selected and the log cleared.
  CDvGrab& Selected(int index = 0) {
    CDvGrab& g = Opened();
    EXPECT_EQ(g.SetOutputFolder(out.c_str()), S_OK);
    EXPECT_EQ(g.SelectDevice(index), S_OK);
    // The open and select commands are cleared here, so later Commands() checks start empty.
    device->Clear();
    return g;
  }

  test_support::TempEnvironment env{"dvg"};
  std::string out;
  ComPtr<ComObject<FakeDvDevice>> device = MakeComObject<FakeDvDevice>();
  ComPtr<ComObject<CDvGrab>> engine;
  LoggingSink sink;
  bool failCreate = false;
  // The steady clock is read from here, so tests move capture time by adding seconds to it.
  long long now = 1000;
};

}  // namespace dvtest
