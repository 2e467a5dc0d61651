// The TV controller: the TV module's handlers, its reactions to the TV
// engine's events and the engine's event sink. CUISystem owns it and hands
// it every TV action; every TV action goes through TVRun with its id.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "corebridge/core/action_table.h"
#include "corebridge/core/module_controller.h"
#include "interfaces/event_sinks.h"

struct TvPicture;
class CScheduleItem;
class CScheduleList;

class CTvController final : public CModuleController {
 public:
  using CModuleController::CModuleController;

  // The TV actions after "TV Entry", each registered to TVRun with its id.
  static std::span<const ActionRegistration> Actions();

  int TVRun(int id, std::intptr_t a, std::intptr_t b);
  ActionFunction TVStopModule;
  ActionFunction TVBack;
  int TVOnDeviceChange(int event, int drive);
  ActionFunction TVStart;
  // Stops the recording a TV schedule started, when the schedule ends.
  int TVScheduleStop();
  // Records a TV schedule: opens the TV when needed, tunes the schedule's
  // channel and records it with the schedule's quality.
  int TVPrepareRecording(const CScheduleItem& item);
  // The schedule tick's part for TV schedules at `now` (civil seconds).
  void TVScheduleTick(const CScheduleList& list, std::int64_t now);
  int TVShowRecordStatus(const char* kind);
  // The OSD hid a notice: on the live picture of a running recording its
  // mark stands again. 1 when the mark was shown.
  int TVOnOsdHidden();

  // The engine's events as the controller handles them.
  void TVOnSearchFinished();
  void TVOnSearchPercent(int percent);
  void TVOnRecordingEnded();
  void TVOnPictureReady();
  void TVOnWallCell(int index, int channel, const char* name, const TvPicture* picture);
  void TVOnTuning(int channel, int isChannel);
  void TVOnTeletextPageChanged();

  IGrabberEventSink* GrabberSink() { return &m_grabberSink; }

 private:
  // The TV engine's events, each to the controller (tv_events.cpp); the
  // capture controller hands the same table to the engine.
  class GrabberSinkTable final : public IGrabberEventSink {
   public:
    explicit GrabberSinkTable(CTvController& owner) : owner_(owner) {}
    int OnDiskFull() override { return 0; }
    int OnSearchFinished(IGrabber*) override;
    int OnSearchPercent(int percent) override;
    int OnRecordingEnded(IGrabber*) override;
    int OnPictureReady(int) override;
    int OnSignalLost() override { return 0; }
    int OnScanStep(int, int, int) override { return 0; }
    int OnPreviewStep(int index, int channel, const char* name, const TvPicture* picture) override;
    int OnTuning(int a, int b, int isChannel) override;
    int OnTeletextPageChanged() override;
    int OnTimeShiftNoSpace() override { return 0; }
    int OnDiscNotice(int) override { return 0; }
    int OnDeviceLost() override { return 0; }
    int OnProgressValue(int value) override { return OnBurnPreparation(value); }
    int OnProgressEnd() override { return 0; }
    int OnBurnPreparation(int event) override;
    int OnSourceReopened(IGrabber*) override { return 0; }
    int OnSourceNotice(int) override { return 0; }
    int OnRecorderNotice(int, int) override { return 0; }
    int OnSourceError(int) override { return 0; }
    int OnSourceRestarted() override { return 0; }
    int OnReplayAtLive() override { return 0; }

   private:
    CTvController& owner_;
  };

  GrabberSinkTable m_grabberSink{*this};
  // The occurrence of a TV schedule recorded last, and when the recording it
  // started ends (civil seconds, 0 for none).
  std::string m_lastScheduled;
  std::int64_t m_scheduledEnd = 0;
};
