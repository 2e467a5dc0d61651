// The radio engine's tests: a test hive declaring a virtual radio of three
// stations (one without RDS), a sink that notes each call with the thread
// it came on, and helpers that pump the thread's messages while waiting.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "interfaces/event_sinks.h"
#include "platform/media/radio/virtual_radio.h"
#include "platform/registry/registry.h"
#include "platform/win/message.h"
#include "tests/support/temp_environment.h"
#include "tests/support/registry_values.h"

namespace radio_test {

using namespace plat;

using test_support::CreateMachineKey;
using test_support::SetKeyDword;
using test_support::SetKeyText;

struct Station {
  const char* key;
  DWORD hz;
  // The station's name and text are left out of its key when null.
  const char* name;  // nullptr: no RDS
  const char* text;
  DWORD type;
  DWORD tone;
};

inline constexpr Station kStations[] = {
    {"A", 88'000'000, "ALPHA", "Alpha plays it all", 10, 600},
    {"B", 95'500'000, nullptr, nullptr, 0, 1000},
    {"C", 104'000'000, "CHARLIE", "News on the hour", 1, 1500},
};

// Declares the virtual radio (preferred over any real one).
inline void DeclareVirtualRadio(const char* bands = "FM") {
  HKEY root = CreateMachineKey(plat::radio::kVirtualRadioKey);
  SetKeyText(root, "Name", "Test");
  SetKeyText(root, "Bands", bands);
  SetKeyDword(root, "Prefer", 1);
  RegCloseKey(root);
  for (const Station& s : kStations) {
    HKEY key = CreateMachineKey(std::string(plat::radio::kVirtualRadioKey) + "\\Stations\\" + s.key);
    SetKeyDword(key, "Frequency", s.hz);
    if (s.name) SetKeyText(key, "Name", s.name);
    if (s.text) SetKeyText(key, "RadioText", s.text);
    SetKeyDword(key, "ProgramType", s.type);
    SetKeyDword(key, "Tone", s.tone);
    // Deriving PI from the tone gives each station its own code. For example, A gets 0xC000 + 600
    // = 0xC258.
    SetKeyDword(key, "PI", 0xC000 + s.tone);
    RegCloseKey(key);
  }
}

// Dispatches every message already queued for the calling thread and returns once the queue is
// empty. It never blocks waiting for new ones.
inline void Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// Pumps until `done` holds or `ms` pass; true when it holds.
inline bool PumpUntil(const std::function<bool()>& done, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // `done` is checked before the deadline, so a condition already true returns true even when `ms`
  // is 0. Polls are about 5 ms apart.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Delivers anything queued together with whatever made `done` true, so later checks see those
  // calls too.
  Pump();
  return true;
}

// `value` is set only for slot 1 (a found frequency). `text` is empty when the event passed null.
struct Call {
  int slot;
  std::string text;
  int value;
  std::thread::id thread;
};

// Each event is numbered 0 to 9 in interface order. Reserved5 answers 0 but is never recorded, so
// slot 5 never appears in `calls`.
class RecordingSink final : public IRadioEventSink {
 public:
  int OnSearchStarted() override { return Note(0); }
  int OnStationFound(int frequency) override { return Note(1, {}, frequency); }
  int OnSearchEnded() override { return Note(2); }
  int OnRecordingStarted() override { return Note(3); }
  int OnRecordingStopped() override { return Note(4); }
  int Reserved5() override { return 0; }
  int OnRadioText(const char* text) override { return Note(6, text); }
  int OnProgramType(const char* name) override { return Note(7, name); }
  int OnClockTime(const char* text) override { return Note(8, text); }
  int OnStationName(const char* name) override { return Note(9, name); }

  std::vector<Call> calls;

  // Keeps call order and duplicates while dropping other slots. For example, a search that finds
  // three stations gives {0, 1, 1, 1, 2}.
  std::vector<int> Slots(std::initializer_list<int> only) const {
    std::vector<int> out;
    for (const Call& c : calls) {
      for (int s : only) {
        if (c.slot == s) out.push_back(c.slot);
      }
    }
    return out;
  }
  std::vector<int> Found() const {
    std::vector<int> out;
    for (const Call& c : calls) {
      if (c.slot == 1) out.push_back(c.value);
    }
    return out;
  }
  // An empty `text` matches any call on the slot. A call whose text is empty can therefore only be
  // told apart by comparing `calls` directly.
  bool Has(int slot, const std::string& text = {}) const {
    for (const Call& c : calls) {
      if (c.slot == slot && (text.empty() || c.text == text)) return true;
    }
    return false;
  }

 private:
  // Every event answers 0. The thread id lets tests check which thread delivered each call.
  int Note(int slot, const char* text = nullptr, int value = 0) {
    calls.push_back({slot, text ? text : "", value, std::this_thread::get_id()});
    return 0;
  }
};

}  // namespace radio_test
