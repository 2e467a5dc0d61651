// The Photo controller: the Photo module's views, browsing, slide show and
// its background music, editing, acquisition from cameras and scanners, and
// the events of the slide-show renderer and the acquisition worker. CUISystem
// owns it and hands it the Photo actions.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "corebridge/core/action_table.h"
#include "corebridge/core/display_probe.h"
#include "corebridge/core/module_controller.h"
#include "interfaces/event_sinks.h"
#include "interfaces/image_acquire.h"

class CPhotoController final : public CModuleController {
 public:
  using CModuleController::CModuleController;

  // The Photo actions after "Photo Entry".
  static std::span<const ActionRegistration> Actions();

  // Entry, exit, slide show and its settings (photo_slideshow.cpp).
  ActionFunction OnPhotoEntry;
  ActionFunction PhotoStopModule;  // "Photo Exit"
  ActionFunction OnPhotoSlideshowPlay;
  ActionFunction PhotoStopSlideShow;  // "Photo Slideshow Stop"
  ActionFunction OnPhotoSlideshowPause;
  ActionFunction OnPhotoSlideshowFastforward;
  ActionFunction OnPhotoSlideshowRewind;
  ActionFunction OnPhotoSlideshowNextSlide;
  ActionFunction OnPhotoSlideshowPreviousSlide;
  ActionFunction OnPhotoSlideshowPlayPause;
  ActionFunction OnPhotoSlideshowPausePlay;
  ActionFunction OnPhotoSlideshowResize;
  ActionFunction OnPhotoPictureDurationLeft;
  ActionFunction OnPhotoPictureDurationRight;
  ActionFunction OnPhotoTransitionEffectLeft;
  ActionFunction OnPhotoTransitionEffectRight;
  ActionFunction OnPhotoPlayBgMusicLeft;
  ActionFunction OnPhotoPlayBgMusicRight;
  ActionFunction OnPhotoLoadDefaultSetting;
  int PhotoOnDisplayChange();
  int SlideShowStart();
  int PlaySlideShow();
  int PauseSlideShow();
  int StopSlideShow();
  int SeekSlideShow(std::int64_t seconds);
  // Seeks the slide show to the next or the previous slide and tells the
  // bar, the on-screen text and the remote.
  int StepSlide(const char* step, bool next);
  // Winds the slide show forward or back at double speed.
  int WindSlideShow(const char* step, bool forward);
  // Sets the slide-show state in both fields the pages and the core read.
  void SetSlideShowState(int state);
  int SlideShowState() const;
  // The remote-control mode notice of the Photo module.
  void PhotoNotifyMode(int mode);
  int PhotoRedraw(int flag);
  // Changes a slide-show setting: runs `change` on the Photo section, then
  // redraws the page; 0 without a section (photo_slideshow.cpp).
  template <class Change>
  int PhotoChangeSetting(Change change);
  // Background music (photo_music.cpp).
  int StartBackgroundMusic();
  int PauseBackgroundMusic();
  int StopBackgroundMusic();
  ActionFunction OnPhotoUpdateBgMusicExploreItem;
  ActionFunction OnPhotoKillBgMusicFiles;
  // Views, history, browsing, sorting and deleting (photo_views.cpp).
  int PhotoGoToView(int view, int refresh);
  int PhotoReturn(int refresh);
  int PhotoRefreshView();
  int PhotoShowDriveSelector();
  int PhotoSendToRecord(const std::string& folder);
  int DestroyPhotoCaches();
  int DeletePhotoTempFiles();
  ActionFunction PhotoBack;
  int PhotoOnDeviceChange(int event, int drive);
  ActionFunction OnPhotoFullscreen;
  ActionFunction OnPhotoPreviousImage;
  ActionFunction OnPhotoNextImage;
  ActionFunction OnPhotoClearRecentPicture;
  ActionFunction OnPhotoSortByName;
  ActionFunction OnPhotoSortByDate;
  ActionFunction OnPhotoDeleteAllFile;
  ActionFunction OnPhotoDeleteFile;  // `a` is the file's index
  int OnPhotoBrowser(std::intptr_t entry, std::intptr_t kind);
  ActionFunction OnPhotoEditBrowser;
  ActionFunction OnPhotoEditView;
  ActionFunction OnPhotoBurnningBrowser;
  ActionFunction OnPhotoBurnningPreview;
  ActionFunction OnPhotoSetting;
  ActionFunction OnPhotoBgMusicBrowserSelection;
  ActionFunction OnPhotoAcquireImageFolderSelection;
  ActionFunction OnPhotoBrowseFolderSelection;
  ActionFunction OnPhotoArchive;
  ActionFunction OnPhotoCdDvdDevice;
  ActionFunction OnPhotoUsbDevice;
  ActionFunction OnPhotoSmartMediaDevice;
  ActionFunction OnPhotoMemoryStickDevice;
  ActionFunction OnPhotoCompactFlashDevice;
  ActionFunction OnPhotoSecureDigitalDevice;
  ActionFunction OnPhotoReturn;
  ActionFunction OnPhotoBgMusicBrowserReturn;
  ActionFunction OnPhotoFolderSelectReturn;
  ActionFunction OnPhotoBrowseFolderSelectionReturn;
  ActionFunction OnPhotoMenuEdit;
  ActionFunction OnPhotoFileView;
  ActionFunction OnPhotoMenuEditReturn;
  ActionFunction OnPhotoRecord;
  ActionFunction OnPhotoDestroyPhotoCaches;
  ActionFunction OnPhotoKillPhotoFiles;
  // Rotation, adjustments, working copies, engines (photo_edit.cpp).
  int InitPhotoEngines();
  std::string MakeEditableCopy(const std::string& path);
  int ApplyPhotoEdit(int index);
  int RotateCurrentPhoto(int direction);
  ActionFunction OnPhotoRotateLeft;
  ActionFunction OnPhotoRotateRight;
  ActionFunction OnPhotoBrightnessLeft;
  ActionFunction OnPhotoBrightnessRight;
  ActionFunction OnPhotoHueLeft;
  ActionFunction OnPhotoHueRight;
  ActionFunction OnPhotoSaturationLeft;
  ActionFunction OnPhotoSaturationRight;
  ActionFunction OnPhotoContrastLeft;
  ActionFunction OnPhotoContrastRight;
  ActionFunction OnPhotoSharpnessLeft;
  ActionFunction OnPhotoSharpnessRight;
  // Cameras and scanners (photo_acquire.cpp).
  ActionFunction OnPhotoImageAcquisitionBrowser;  // `a` is the device
  int LoadAcquireDevices();
  int SelectAcquireDevice(int index);
  int OpenAcquireSession();
  int StartPhotoAcquire();
  int EndPhotoAcquire();
  int PhotoOnRefreshMessage();
  int PhotoOnNotifyMessage(std::intptr_t item);
  IImageAcquireEventSink* ImageAcquireSink() { return &m_imageAcquireSink; }
  ISlideShowEventSink* SlideShowSink() { return &m_slideShowSink; }
  // The record hubs' hand-over: Photo opens on `path` (photo_views.cpp).
  int PhotoSendToRecord(const std::string& path, const std::string& backAction);

 private:
  // The slide-show renderer's events (photo_slideshow.cpp).
  class SlideShowSinkTable final : public ISlideShowEventSink {
   public:
    explicit SlideShowSinkTable(CPhotoController& owner) : owner_(owner) {}
    int OnTick() override { return 0; }
    int OnShowEnded() override;
    int OnForeground(std::int32_t) override { return 0; }
    int OnWindowFlag(std::int32_t) override { return 0; }
    int OnRewindAtStart() override;

   private:
    CPhotoController& owner_;
  };
  // The acquisition worker's events (photo_acquire.cpp). The list queries
  // come on the UI thread; the rest on the worker, which only queues them
  // under the lock and wakes the UI thread with WM_USER+842.
  class ImageAcquireSinkTable final : public IImageAcquireEventSink {
   public:
    explicit ImageAcquireSinkTable(CPhotoController& owner) : owner_(owner) {}
    int GetCurrentDevice(AcquireDeviceRecord* device) override;
    int GetItems(AcquireItemList* items) override;
    int Reserved2() override { return 0; }
    int OnImage(const char* path, std::int32_t keep) override;
    int Reserved4() override { return 0; }
    int OnFinished() override;
    int Reserved6() override { return 0; }
    int Reserved7() override { return 0; }
    int OnProgress(std::int32_t percent) override;
    int ShouldStop() override { return running_.load() ? 0 : 1; }

    struct Event {
      enum Kind { Image, Progress, Finished } kind;
      std::string path;
      int value = 0;
    };
    std::vector<Event> Drain();
    void SetRunning(bool running) { running_.store(running); }
    // The window the worker wakes; set before a worker starts.
    void SetWindow(plat::HWND window);

   private:
    void Queue(Event event);
    CPhotoController& owner_;
    std::mutex lock_;
    std::vector<Event> events_;
    plat::HWND window_ = nullptr;
    std::atomic<bool> running_{false};
  };
  SlideShowSinkTable m_slideShowSink{*this};
  ImageAcquireSinkTable m_imageAcquireSink{*this};
  // The acquisition session (while one is open) and the display probe whose
  // overlay a slide show holds.
  plat::ComPtr<IImageAcquireSession> m_pAcquireSession;
  std::unique_ptr<CDisplayProbe> m_pDisplayProbe;
};
