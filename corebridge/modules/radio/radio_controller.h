// The Radio controller: the radio's start and tuning, stations, presets,
// recording and schedules, and the radio engine's events. CUISystem owns it
// and hands it the Radio actions; every Radio action goes through RadioRun
// with its action id.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <utility>
#include <string>

#include "corebridge/core/action_table.h"
#include "corebridge/core/module_controller.h"
#include "interfaces/event_sinks.h"

class CRadioConfig;
class CScheduleItem;

class CRadioController final : public CModuleController {
 public:
  using CModuleController::CModuleController;

  // The Radio actions after "Radio Entry", each to RadioRun with its id.
  static std::span<const ActionRegistration> Actions();

  template <int kId>
  int RadioActionById(std::intptr_t a, std::intptr_t b) {
    return RadioRun(kId, a, b);
  }
  int RadioRun(int id, std::intptr_t a, std::intptr_t b);
  // A radio wait pumps messages between these two. A radio action that
  // arrives meanwhile would retune under the wait: it is kept and run once
  // the wait's own action is over (a click during the radio's start is not
  // lost).
  void BeginWait() { ++m_nRadioWaits; }
  void EndWait();
  // Runs the kept actions; the hidden window calls it after the outermost
  // wait has ended and the action that waited has returned.
  void RunDeferredActions();
  ActionFunction RadioStopModule;
  ActionFunction RadioBack;
  int RadioOnDeviceChange(int event, int drive);
  ActionFunction RadioStart;
  int RadioPrepareRecording(const CScheduleItem& item);
  int RadioScheduleRecord(int flag);
  ActionFunction RadioCommand;
  ActionFunction RadioStopRecording;
  ActionFunction OnRadioRecord;
  // The music player, made ready for playing recordings of the radio.
  int RadioEnsurePlayer();
  IRadioEventSink* RadioSink() { return &m_radioSink; }

 private:
  // The radio engine's events as the Radio controller handles them
  // (radio_events.cpp); dropped while the radio is not the active module.
  class RadioSinkTable final : public IRadioEventSink {
   public:
    explicit RadioSinkTable(CRadioController& owner) : owner_(owner) {}
    int OnSearchStarted() override;
    int OnStationFound(int frequency) override;
    int OnSearchEnded() override;
    int OnRecordingStarted() override;
    int OnRecordingStopped() override;
    int Reserved5() override { return 0; }
    int OnRadioText(const char* text) override;
    int OnProgramType(const char* name) override;
    int OnClockTime(const char* text) override;
    int OnStationName(const char* name) override;

   private:
    // Stores an RDS text and has the page draw it; 0 without RDS.
    int OnRdsText(std::string CRadioConfig::*field, const char* text);
    CRadioController& owner_;
  };
  RadioSinkTable m_radioSink{*this};
  // Radio actions that came during a wait, oldest first; a person's few
  // presses, so the queue is short and what comes beyond it is dropped.
  static constexpr std::size_t kMaxDeferredActions = 8;
  std::deque<std::pair<int, std::intptr_t>> m_deferredActions;
  int m_nRadioWaits = 0;
};
