// A scripted radio engine for the Radio controller's tests: every IRadioCore
// slot is logged as "<slot> <arguments>" and answers S_OK unless the test
// makes it fail; the device value, band edges, stations (signal levels by
// frequency), presets and recordings come from fields.
#pragma once

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "interfaces/last_failure.h"
#include "interfaces/radiodeck.h"
#include "platform/com/hresult.h"
#include "platform/com/object.h"
#include "tests/support/call_log.h"

namespace radio_test {

// Slot numbers in the log are what SawSlot and Count look for. GetDeviceId, GetState, GetBand,
// GetFrequency, GetStereo and IsSignalStrong neither log nor can be made to fail.
class FakeRadioCore : public IRadioCore, public ILastFailure {
 public:
  using Interfaces = plat::InterfaceList<IRadioCore, ILastFailure>;
  using HRESULT = plat::HRESULT;

  // --- Script -------------------------------------------------------------
  std::set<int> failing;  // slots that answer E_FAIL
  // Tests switch this to kRadioDeviceComponent, or add kRadioDeviceSwitchesBand, to steer the
  // controller onto another start path.
  int device = kRadioDeviceTuner;
  // Band edges by engine band (1 FM, 2 AM).
  std::map<int, std::pair<int, int>> edges{{1, {87500000, 108000000}}, {2, {522000000, 1710000000}}};
  std::map<int, int> levels;  // signal level by frequency; 0 elsewhere
  // Read out by slot 24 and written by slot 25. The caller's table must hold at least 20 doubles.
  // The tests keep FM presets in the low entries and an AM preset at entry 10.
  double presets[20] = {};    // what slot 24 hands out
  double written[20] = {};    // what slot 25 got
  bool writeRecordings = true;  // StartRecord creates its file
  std::string failure;          // what ILastFailure tells

  int frequency = 0;
  int band = 1;
  int area = -1;
  int mute = 0;
  int openKind = 0;
  // Open sets the state to playing and Close to closed. StartScan sets searching and StartRecord
  // recording. Stop returns any open state to playing.
  int state = kRadioClosed;
  std::string recording;
  IRadioEventSink* sink = nullptr;
  std::vector<std::string> calls;

  bool Saw(const std::string& call) const { return test_support::Contains(calls, call); }
  int Count(const std::string& prefix) const { return test_support::SlotCalls(calls, prefix); }
  bool SawSlot(int slot) const { return Count(std::to_string(slot)) > 0; }

  HRESULT Open(int kind, const char* folder) override {
    // The call is logged before the kind is checked. So an Open with a kind other than 1 or 2
    // still shows in the log, then fails.
    if (Fail(3, "3 " + std::to_string(kind) + (folder ? " " + std::string(folder) : std::string()))) return plat::E_FAIL;
    if (kind != 1 && kind != 2) return plat::E_FAIL;
    openKind = kind;
    state = kRadioPlaying;
    return plat::S_OK;
  }
  HRESULT Close() override {
    // The state is set before the result is decided, so even a failing Close leaves the engine
    // closed.
    state = kRadioClosed;
    return Result(4, "4");
  }
  HRESULT SetMute(int flag) override {
    if (Fail(5, "5 " + std::to_string(flag))) return plat::E_FAIL;
    mute = flag;
    return plat::S_OK;
  }
  HRESULT GetDeviceId(int* value) override {
    *value = device;
    return plat::S_OK;
  }
  HRESULT StartScan(int step, IRadioEventSink* s) override {
    if (Fail(7, "7 " + std::to_string(step))) return plat::E_FAIL;
    sink = s;
    state = kRadioSearching;
    return plat::S_OK;
  }
  HRESULT GetScanProgress(float* progress) override {
    *progress = 0.5f;
    // Progress is always reported as 0.5. The answer is success only while a scan is running.
    return state == kRadioSearching ? plat::S_OK : plat::E_FAIL;
  }
  HRESULT StartRecord(const char* file, int format, IRadioEventSink* s) override {
    if (Fail(9, "9 " + std::string(file) + " " + std::to_string(format))) return plat::E_FAIL;
    sink = s;
    recording = file;
    if (writeRecordings) std::ofstream(file) << "x";
    state = kRadioRecording;
    return plat::S_OK;
  }
  HRESULT Stop() override {
    state = state == kRadioClosed ? kRadioClosed : kRadioPlaying;
    return Result(10, "10");
  }
  HRESULT GetState(int* value) override {
    *value = state;
    return plat::S_OK;
  }
  HRESULT GetSignalStrength(int* level) override {
    // The level is written even when slot 12 fails. The empty call keeps this read out of the log.
    const auto it = levels.find(frequency);
    *level = it == levels.end() ? 0 : it->second;
    return Fail(12, "") ? plat::E_FAIL : plat::S_OK;
  }
  HRESULT GetBand(int* value) override {
    *value = band;
    return plat::S_OK;
  }
  HRESULT SetBand(int value) override {
    if (Fail(14, "14 " + std::to_string(value))) return plat::E_FAIL;
    band = value;
    return plat::S_OK;
  }
  HRESULT GetBandLow(int* value, int b) override {
    *value = edges[b].first;
    return Fail(15, "") ? plat::E_FAIL : plat::S_OK;
  }
  HRESULT GetBandHigh(int* value, int b) override {
    *value = edges[b].second;
    return Fail(16, "") ? plat::E_FAIL : plat::S_OK;
  }
  HRESULT GetFrequency(int* value) override {
    *value = frequency;
    return plat::S_OK;
  }
  HRESULT SetFrequency(int value) override {
    if (Fail(18, "18 " + std::to_string(value))) return plat::E_FAIL;
    frequency = value;
    return plat::S_OK;
  }
  HRESULT SetArea(int value) override {
    if (Fail(19, "19 " + std::to_string(value))) return plat::E_FAIL;
    area = value;
    return plat::S_OK;
  }
  HRESULT GetStereo(int* value) override {
    *value = 1;
    return plat::S_OK;
  }
  HRESULT IsSignalStrong(int* value) override {
    *value = 0;
    return plat::S_OK;
  }
  HRESULT InitTunerCard(int, IRadioEventSink* s) override {
    if (Fail(22, "22")) return plat::E_FAIL;
    sink = s;
    return plat::S_OK;
  }
  HRESULT ReleaseTunerCard() override { return Result(23, "23"); }
  HRESULT SetComponentOption15(double* table) override {
    if (Fail(24, "24")) return plat::E_FAIL;
    for (int i = 0; i < 20; ++i) table[i] = presets[i];
    return plat::S_OK;
  }
  HRESULT SetComponentOption14(double* table) override {
    if (Fail(25, "25")) return plat::E_FAIL;
    for (int i = 0; i < 20; ++i) written[i] = table[i];
    return plat::S_OK;
  }
  HRESULT GetLastFailure(char* text, std::int32_t size) override { return CopyLastFailure(failure, text, size); }

 private:
  // Logs the call (unless empty) and tells whether the slot is made to fail.
  bool Fail(int slot, const std::string& call) {
    // Getters pass an empty call, so they can be made to fail without adding log entries.
    if (!call.empty()) calls.push_back(call);
    return failing.count(slot) != 0;
  }
  HRESULT Result(int slot, const std::string& call) { return Fail(slot, call) ? plat::E_FAIL : plat::S_OK; }
};

}  // namespace radio_test
