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
  explicit CPhotoController(CUISystem& system) : CModuleController(system) {}

  // The Photo actions after "Photo Entry".
  static std::span<const ActionRegistration> Actions();

  // Entry, exit, slide show and its settings (photo_slideshow.cpp).
  int OnPhotoEntry(std::intptr_t a, std::intptr_t b);
  int PhotoStopModule(std::intptr_t a, std::intptr_t b);  // "Photo Exit"
  int OnPhotoSlideshowPlay(std::intptr_t a, std::intptr_t b);
  int PhotoStopSlideShow(std::intptr_t a, std::intptr_t b);  // "Photo Slideshow Stop"
  int OnPhotoSlideshowPause(std::intptr_t a, std::intptr_t b);
  int OnPhotoSlideshowFastforward(std::intptr_t a, std::intptr_t b);
  int OnPhotoSlideshowRewind(std::intptr_t a, std::intptr_t b);
  int OnPhotoSlideshowNextSlide(std::intptr_t a, std::intptr_t b);
  int OnPhotoSlideshowPreviousSlide(std::intptr_t a, std::intptr_t b);
  int OnPhotoSlideshowPlayPause(std::intptr_t a, std::intptr_t b);
  int OnPhotoSlideshowPausePlay(std::intptr_t a, std::intptr_t b);
  int OnPhotoSlideshowResize(std::intptr_t a, std::intptr_t b);
  int OnPhotoPictureDurationLeft(std::intptr_t a, std::intptr_t b);
  int OnPhotoPictureDurationRight(std::intptr_t a, std::intptr_t b);
  int OnPhotoTransitionEffectLeft(std::intptr_t a, std::intptr_t b);
  int OnPhotoTransitionEffectRight(std::intptr_t a, std::intptr_t b);
  int OnPhotoPlayBgMusicLeft(std::intptr_t a, std::intptr_t b);
  int OnPhotoPlayBgMusicRight(std::intptr_t a, std::intptr_t b);
  int OnPhotoLoadDefaultSetting(std::intptr_t a, std::intptr_t b);
  int PhotoOnDisplayChange();
  int SlideShowStart();
  int PlaySlideShow();
  int PauseSlideShow();
  int StopSlideShow();
  int SeekSlideShow(std::int64_t seconds);
  // Sets the slide-show state in both fields the pages and the core read.
  void SetSlideShowState(int state);
  int SlideShowState() const;
  // The remote-control mode notice of the Photo module.
  void PhotoNotifyMode(int mode);
  int PhotoRedraw(int flag);
  // Background music (photo_music.cpp).
  int StartBackgroundMusic();
  int PauseBackgroundMusic();
  int StopBackgroundMusic();
  int OnPhotoUpdateBgMusicExploreItem(std::intptr_t a, std::intptr_t b);
  int OnPhotoKillBgMusicFiles(std::intptr_t a, std::intptr_t b);
  // Views, history, browsing, sorting and deleting (photo_views.cpp).
  int PhotoGoToView(int view, int refresh);
  int PhotoReturn(int refresh);
  int PhotoRefreshView();
  int PhotoShowDriveSelector();
  int PhotoSendToRecord(const std::string& folder);
  int DestroyPhotoCaches();
  int DeletePhotoTempFiles();
  int PhotoBack(std::intptr_t a, std::intptr_t b);
  int PhotoOnDeviceChange(int event, int drive);
  int OnPhotoFullscreen(std::intptr_t a, std::intptr_t b);
  int OnPhotoPreviousImage(std::intptr_t a, std::intptr_t b);
  int OnPhotoNextImage(std::intptr_t a, std::intptr_t b);
  int OnPhotoClearRecentPicture(std::intptr_t a, std::intptr_t b);
  int OnPhotoSortByName(std::intptr_t a, std::intptr_t b);
  int OnPhotoSortByDate(std::intptr_t a, std::intptr_t b);
  int OnPhotoDeleteAllFile(std::intptr_t a, std::intptr_t b);
  int OnPhotoDeleteFile(std::intptr_t index, std::intptr_t b);
  int OnPhotoBrowser(std::intptr_t entry, std::intptr_t kind);
  int OnPhotoEditBrowser(std::intptr_t a, std::intptr_t b);
  int OnPhotoEditView(std::intptr_t a, std::intptr_t b);
  int OnPhotoBurnningBrowser(std::intptr_t a, std::intptr_t b);
  int OnPhotoBurnningPreview(std::intptr_t a, std::intptr_t b);
  int OnPhotoSetting(std::intptr_t a, std::intptr_t b);
  int OnPhotoBgMusicBrowserSelection(std::intptr_t a, std::intptr_t b);
  int OnPhotoAcquireImageFolderSelection(std::intptr_t a, std::intptr_t b);
  int OnPhotoBrowseFolderSelection(std::intptr_t a, std::intptr_t b);
  int OnPhotoArchive(std::intptr_t a, std::intptr_t b);
  int OnPhotoCdDvdDevice(std::intptr_t a, std::intptr_t b);
  int OnPhotoUsbDevice(std::intptr_t a, std::intptr_t b);
  int OnPhotoSmartMediaDevice(std::intptr_t a, std::intptr_t b);
  int OnPhotoMemoryStickDevice(std::intptr_t a, std::intptr_t b);
  int OnPhotoCompactFlashDevice(std::intptr_t a, std::intptr_t b);
  int OnPhotoSecureDigitalDevice(std::intptr_t a, std::intptr_t b);
  int OnPhotoReturn(std::intptr_t a, std::intptr_t b);
  int OnPhotoBgMusicBrowserReturn(std::intptr_t a, std::intptr_t b);
  int OnPhotoFolderSelectReturn(std::intptr_t a, std::intptr_t b);
  int OnPhotoBrowseFolderSelectionReturn(std::intptr_t a, std::intptr_t b);
  int OnPhotoMenuEdit(std::intptr_t a, std::intptr_t b);
  int OnPhotoFileView(std::intptr_t a, std::intptr_t b);
  int OnPhotoMenuEditReturn(std::intptr_t a, std::intptr_t b);
  int OnPhotoRecord(std::intptr_t a, std::intptr_t b);
  int OnPhotoDestroyPhotoCaches(std::intptr_t a, std::intptr_t b);
  int OnPhotoKillPhotoFiles(std::intptr_t a, std::intptr_t b);
  // Rotation, adjustments, working copies, engines (photo_edit.cpp).
  int InitPhotoEngines();
  std::string MakeEditableCopy(const std::string& path);
  int ApplyPhotoEdit(int index);
  int OnPhotoRotateLeft(std::intptr_t a, std::intptr_t b);
  int OnPhotoRotateRight(std::intptr_t a, std::intptr_t b);
  int OnPhotoBrightnessLeft(std::intptr_t a, std::intptr_t b);
  int OnPhotoBrightnessRight(std::intptr_t a, std::intptr_t b);
  int OnPhotoHueLeft(std::intptr_t a, std::intptr_t b);
  int OnPhotoHueRight(std::intptr_t a, std::intptr_t b);
  int OnPhotoSaturationLeft(std::intptr_t a, std::intptr_t b);
  int OnPhotoSaturationRight(std::intptr_t a, std::intptr_t b);
  int OnPhotoContrastLeft(std::intptr_t a, std::intptr_t b);
  int OnPhotoContrastRight(std::intptr_t a, std::intptr_t b);
  int OnPhotoSharpnessLeft(std::intptr_t a, std::intptr_t b);
  int OnPhotoSharpnessRight(std::intptr_t a, std::intptr_t b);
  // Cameras and scanners (photo_acquire.cpp).
  int OnPhotoImageAcquisitionBrowser(std::intptr_t device, std::intptr_t b);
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
