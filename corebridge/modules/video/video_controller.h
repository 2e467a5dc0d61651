// The Video controller: the Video module's pages, browsing, folders and
// settings, and the playback of video files on the DVD engine with that
// engine's events. CUISystem owns it and hands it the Video actions; the
// capture pages belong to the capture controller.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "corebridge/core/action_table.h"
#include "corebridge/core/module_controller.h"
#include "interfaces/discrunner.h"

class CVideoController final : public CModuleController {
 public:
  using CModuleController::CModuleController;

  // The Video actions after "Video Entry"; the capture pages' actions are the
  // capture controller's.
  static std::span<const ActionRegistration> Actions();

  ActionFunction VideoStopModule;
  ActionFunction VideoBack;
  int VideoOnDeviceChange(int event, int drive);
  int VideoStartPositionTimer();
  ActionFunction VideoExitPlayback;
  ActionFunction VideoKeyPrevious;
  ActionFunction VideoKeyNext;
  ActionFunction VideoKeyRewind;
  ActionFunction VideoKeyFastForward;
  ActionFunction VideoPlay;
  ActionFunction VideoPlayPause;
  // The Video controller's actions (video_controller.cpp, video_playback.cpp).
  ActionFunction VideoEntry;
  // Shows `view` (a VideoView) as the one its sub-pages return to (the
  // folder, recent and browse pages).
  int VideoShowMainView(int view);
  // Shows `view` as a sub-page: the return goes back to the main view
  // (marking, burning, the settings).
  int VideoShowSubView(int view);
  // The capture settings, a sub-page of the capture page; refused while a
  // capture runs.
  ActionFunction VideoCaptureSetting;
  ActionFunction VideoEditPage;
  ActionFunction VideoBurnSelectReturn;
  ActionFunction VideoSettingReturn;
  ActionFunction VideoReturnToDeviceSelection;
  ActionFunction VideoRecord;
  ActionFunction VideoClearRecentRecords;
  ActionFunction VideoDelete;
  // Sorts the list by `mode` (a VideoSortMode).
  int VideoSort(int mode);
  ActionFunction VideoScreenSizeStep;
  ActionFunction VideoScreenModeStep;
  // Opens the folder picker for the folder of kind `kind` (0 snapshots,
  // 1 default, 2 captured videos).
  int VideoPickFolder(int kind);
  ActionFunction VideoSelectFolder;
  ActionFunction VideoCancelSelectFolder;
  ActionFunction VideoDefaultSetting;
  ActionFunction VideoArchive;
  ActionFunction VideoCdDvd;
  ActionFunction VideoPlayPauseToggle;  // "Video Play Pause"
  ActionFunction VideoPausePlay;
  ActionFunction VideoTakeSnapshot;
  ActionFunction VideoChangeVideoSize;
  // Opens the module on `folder` (the default folder when empty) in the
  // browse page, with `backAction` as the way back (TV, record hub).
  int VideoOpenOnFolder(const std::string& folder, const std::string& backAction);
  // Engine events of a video file (the DVD sink's Video branch).
  void VideoOnValidOperationsChange(std::uint32_t prohibited);
  void VideoOnRateChange(std::int32_t speed);
  void VideoOnPlaybackEnded();

  IDvdEventSink* VideoDvdEventSink() { return &m_videoDvdEvents; }

 private:
  // The Video controller's reactions to the DVD engine's events while it
  // plays files (video_playback.cpp); the other events mean nothing to it.
  class VideoDvdEvents final : public IDvdEventSink {
   public:
    explicit VideoDvdEvents(CVideoController& owner) : owner_(owner) {}
    void OnDomainChange(std::int32_t) override {}
    void OnTitleChange(std::int32_t) override {}
    void OnChapterStart(std::int32_t) override {}
    void OnAudioChange(std::int32_t) override {}
    void OnSubtitleChange(std::int32_t) override {}
    void OnAngleChange(std::int32_t) override {}
    void OnButtonChange(std::int32_t) override {}
    void OnTimeChange(const std::uint32_t*, const std::uint32_t*) override {}
    void OnValidOperationsChange(std::uint32_t prohibited) override;
    void OnInvalidRegion(std::int32_t) override {}
    void Reserved10() override {}
    void OnParentalLevelChange(std::int32_t) override {}
    void OnParentalLevelTooLow() override {}
    void OnDiscEjected() override {}
    void OnDiscInserted() override {}
    void OnComplete() override;
    void OnStopped() override;
    void OnLibraryNotice() override {}
    void OnRateChange(std::int32_t speed) override;

   private:
    CVideoController& owner_;
  };

  VideoDvdEvents m_videoDvdEvents{*this};
};
