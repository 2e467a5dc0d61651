// A scripted camcorder engine for the capture controller's tests: every
// IDvGrab slot is logged as "<slot> <arguments>" and answers S_OK unless the
// test makes it fail; the camcorder list, its kind and frame rate, the
// capture time and the settings records handed over come from fields.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "interfaces/dvgrab.h"
#include "interfaces/event_sinks.h"
#include "platform/com/hresult.h"
#include "platform/com/object.h"
#include "tests/support/call_log.h"

namespace capture_test {

using plat::SUCCEEDED;

// A scripted engine whose state follows its calls. Open marks it open only on success. Close
// clears the open, capturing, sink and selection state whatever its own result. SelectDevice with
// an in-range index drops any running capture. Capture(start) sets capturing to start != 0, and
// the disc start and stop set and clear it.
class FakeDvGrab : public IDvGrab {
 public:
  using Interfaces = plat::InterfaceList<IDvGrab>;
  using HRESULT = plat::HRESULT;

  // --- Script -------------------------------------------------------------
  std::set<int> failing;   // slots that answer E_FAIL
  // Also bounds SelectDevice: any index at or above it fails. At 0, GetDeviceKind fails as well.
  int cameras = 1;         // camcorders listed; EnumerateDevices fails without
  int kind = 1;            // 1 DV, 2 MPEG-2 TS
  float frameRate = 25.0f;
  // GetFrameRate also fails while no device is selected, whatever this says.
  bool rateKnown = true;   // GetFrameRate fails when false
  // Decides HasDiscWriter alone; putting slot 24 in failing has no effect.
  bool discWriter = false;
  // GetCaptureTime splits this into hours, minutes and seconds: 3725 gives 1, 2 and 5.
  int captureSeconds = 0;  // the capture time, while capturing
  // --- Observed -----------------------------------------------------------
  IDvGrabEventSink* sink = nullptr;
  // Recorded before the slot's result is chosen, so a failing slot 10 still keeps the record.
  std::vector<EncoderBlock> blocks;  // every settings record handed over
  std::vector<std::string> calls;
  bool open = false;
  bool capturing = false;
  // -1 means no camcorder is selected. Close puts it back, and SelectDevice(-1) sets it.
  int selected = -1;
  std::string folder;
  plat::RECT window{};
  plat::HWND owner = nullptr;  // the window the live picture is drawn in; null: not drawn

  bool Saw(const std::string& call) const { return test_support::Contains(calls, call); }
  int Count(const std::string& call) const { return test_support::Occurrences(calls, call); }

  // Logs the flags as "3 <flags>"; the device index and the text argument are ignored.
  HRESULT Open(int, int flags, const char*) override {
    const HRESULT hr = Result(3, "3 " + std::to_string(flags));
    if (SUCCEEDED(hr)) open = true;
    return hr;
  }
  HRESULT Close() override {
    open = false;
    capturing = false;
    sink = nullptr;
    selected = -1;
    // The state is already cleared when the result is chosen, so even a failing Close leaves the
    // fake closed.
    return Result(4, "4");
  }
  HRESULT SetNotifyTarget(IDvGrabEventSink* target) override {
    sink = target;
    return Result(5, target ? "5 sink" : "5 null");
  }
  HRESULT SetOutputFolder(const char* path) override {
    folder = path ? path : "";
    return Result(6, "6 " + folder);
  }
  HRESULT GetOutputFolder(char*) override { return Result(7, "7"); }
  HRESULT SetCaptureFormat(int value) override { return Result(8, "8 " + std::to_string(value)); }
  HRESULT SetOutputType(int type) override { return Result(9, "9 " + std::to_string(type)); }
  HRESULT SetEncoderParams(EncoderBlock block) override {
    blocks.push_back(block);
    return Result(10, "10 " + std::to_string(block.format));
  }
  HRESULT Reserved11() override { return Result(11, "11"); }
  // This failure is logged as "12" but bypasses Result, so it happens even when slot 12 is not in
  // failing.
  HRESULT GetFrameRate(float* rate) override {
    if (!rateKnown || selected < 0) {
      calls.push_back("12");
      return plat::E_FAIL;
    }
    *rate = frameRate;
    return Result(12, "12");
  }
  HRESULT SetVideoWindow(plat::HWND hwnd, int left, int top, int right, int bottom) override {
    owner = hwnd;
    window = {left, top, right, bottom};
    return Result(13, "13");
  }
  HRESULT SetCaptureFile(const char* path) override { return Result(14, std::string("14 ") + (path ? path : "")); }
  HRESULT Capture(int start) override {
    const HRESULT hr = Result(15, "15 " + std::to_string(start));
    // Capture(0) clears capturing; any other value sets it.
    if (SUCCEEDED(hr)) capturing = start != 0;
    return hr;
  }
  HRESULT Play() override { return Result(16, "16"); }
  HRESULT Pause() override { return Result(17, "17"); }
  HRESULT Stop() override { return Result(18, "18"); }
  HRESULT Rewind() override { return Result(19, "19"); }
  HRESULT FastForward() override { return Result(20, "20"); }
  HRESULT GetTimecode(int*, int*, int*) override { return Result(21, "21"); }
  HRESULT GetCaptureTime(int* hours, int* minutes, int* seconds) override {
    // Neither logged nor affected by failing: it answers only while capturing.
    if (!capturing) return plat::E_FAIL;
    *hours = captureSeconds / 3600;
    *minutes = captureSeconds / 60 % 60;
    *seconds = captureSeconds % 60;
    return plat::S_OK;
  }
  // Logs "23" and fails when no camcorder is listed or slot 23 is in failing.
  HRESULT EnumerateDevices() override {
    calls.push_back("23");
    return cameras > 0 && !failing.count(23) ? plat::S_OK : plat::E_FAIL;
  }
  HRESULT HasDiscWriter() override {
    calls.push_back("24");
    return discWriter ? plat::S_OK : plat::E_FAIL;
  }
  HRESULT CheckDeviceReady() override { return Result(25, "25"); }
  HRESULT GetDeviceKind(int* out) override {
    if (cameras <= 0) return plat::E_FAIL;
    *out = kind;
    return Result(26, "26");
  }
  HRESULT SelectDevice(int index) override {
    // An out-of-range index is logged and fails outside Result. Because -1 is below any positive
    // count, SelectDevice(-1) passes this check, logs "27 -1" and leaves selected at -1.
    if (index >= cameras) {
      calls.push_back("27 " + std::to_string(index));
      return plat::E_FAIL;
    }
    const HRESULT hr = Result(27, "27 " + std::to_string(index));
    if (SUCCEEDED(hr)) {
      if (capturing) capturing = false;
      selected = index;
    }
    return hr;
  }
  HRESULT GetDeviceName(char*) override { return Result(28, "28"); }
  HRESULT GetDeviceNameAt(char*, int index) override { return Result(29, "29 " + std::to_string(index)); }
  HRESULT SelectDrive(int index) override { return Result(30, "30 " + std::to_string(index)); }
  HRESULT StartCaptureToDisc() override {
    const HRESULT hr = Result(31, "31");
    if (SUCCEEDED(hr)) capturing = true;
    return hr;
  }
  HRESULT StopCaptureToDisc() override {
    const HRESULT hr = Result(32, "32");
    if (SUCCEEDED(hr)) capturing = false;
    return hr;
  }

 private:
  // The call is logged before the result is picked, so failed calls show in calls too.
  HRESULT Result(int slot, std::string call) {
    calls.push_back(std::move(call));
    return failing.count(slot) ? plat::E_FAIL : plat::S_OK;
  }
};

}  // namespace capture_test
