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
  explicit CVideoController(CUISystem& system) : CModuleController(system) {}

  // The Video actions after "Video Entry", the capture ones included.
  static std::span<const ActionRegistration> Actions();

  int VideoStopModule(std::intptr_t a, std::intptr_t b);
  int VideoBack(std::intptr_t a, std::intptr_t b);
  int VideoOnDeviceChange(int event, int drive);
  int VideoStartPositionTimer();
  int VideoExitPlayback(std::intptr_t a, std::intptr_t b);
  int VideoKeyPrevious(std::intptr_t a, std::intptr_t b);
  int VideoKeyNext(std::intptr_t a, std::intptr_t b);
  int VideoKeyRewind(std::intptr_t a, std::intptr_t b);
  int VideoKeyFastForward(std::intptr_t a, std::intptr_t b);
  int VideoPlay(std::intptr_t a, std::intptr_t b);
  int VideoPlayPause(std::intptr_t a, std::intptr_t b);
  // The Video controller's actions (video_controller.cpp, video_playback.cpp).
  int VideoEntry(std::intptr_t a, std::intptr_t b);
  int VideoMyVideos(std::intptr_t a, std::intptr_t b);
  int VideoRecentVideos(std::intptr_t a, std::intptr_t b);
  int VideoBrowsePage(std::intptr_t a, std::intptr_t b);
  int VideoEditPage(std::intptr_t a, std::intptr_t b);
  int VideoMarkPage(std::intptr_t a, std::intptr_t b);
  int VideoBurnVideo(std::intptr_t a, std::intptr_t b);
  int VideoGeneralSetting(std::intptr_t a, std::intptr_t b);
  int VideoCaptureSetting(std::intptr_t a, std::intptr_t b);
  int VideoBurnSelectReturn(std::intptr_t a, std::intptr_t b);
  int VideoSettingReturn(std::intptr_t a, std::intptr_t b);
  int VideoReturnToDeviceSelection(std::intptr_t a, std::intptr_t b);
  int VideoRecord(std::intptr_t a, std::intptr_t b);
  int VideoClearRecentRecords(std::intptr_t a, std::intptr_t b);
  int VideoDelete(std::intptr_t a, std::intptr_t b);
  int VideoSortByName(std::intptr_t a, std::intptr_t b);
  int VideoSortByDate(std::intptr_t a, std::intptr_t b);
  int VideoScreenSizeStep(std::intptr_t a, std::intptr_t b);
  int VideoScreenModeStep(std::intptr_t a, std::intptr_t b);
  int VideoSetSnapshotFolder(std::intptr_t a, std::intptr_t b);
  int VideoSetDefaultFolder(std::intptr_t a, std::intptr_t b);
  int VideoSetCapturedFolder(std::intptr_t a, std::intptr_t b);
  int VideoSelectFolder(std::intptr_t a, std::intptr_t b);
  int VideoCancelSelectFolder(std::intptr_t a, std::intptr_t b);
  int VideoDefaultSetting(std::intptr_t a, std::intptr_t b);
  int VideoArchive(std::intptr_t a, std::intptr_t b);
  int VideoCdDvd(std::intptr_t a, std::intptr_t b);
  int VideoPlayPauseToggle(std::intptr_t a, std::intptr_t b);  // "Video Play Pause"
  int VideoPausePlay(std::intptr_t a, std::intptr_t b);
  int VideoTakeSnapshot(std::intptr_t a, std::intptr_t b);
  int VideoChangeVideoSize(std::intptr_t a, std::intptr_t b);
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
