// CPhotoFolderLister: lists the photo browser's folders on a thread of its
// own. A folder of many thousand pictures takes a good part of a second to
// read and sort, and its photo records to make; the page would stand still
// that long. The listing and the records are made away from the page and
// handed to it whole, on the page's thread, through a hidden window; one
// made within a few milliseconds (a folder of a few hundred pictures) is
// handed over at once, so that such a folder shows whole in its first frame.
// Only the latest request is answered: a folder asked for again, or another
// folder, drops the listing asked for before.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "corebridge/core/photo_config.h"
#include "lounge/pages/common/file_list_source.h"
#include "platform/win/win_types.h"
#include "platform/win/window_queue.h"

// Posted to the lister's hidden window when a listing waits to be handed
// over (beside the page's own 0x692 and 0x693).
inline constexpr plat::UINT kPhotoFolderListed = 0x694;

// A folder as the lister hands it over: the folder as it was asked for, its
// entries, and a photo record made for each (edit levels neutral, unmarked).
struct PhotoFolderListed {
  std::string folder;
  CFileListSource::Listing listing;
  std::vector<PhotoRecord> folders;
  std::vector<PhotoRecord> photos;
};

class CPhotoFolderLister {
 public:
  // Called on the thread that made the lister.
  using Done = std::function<void(PhotoFolderListed listed)>;

  // Made on the page's thread, whose messages carry the listings back.
  explicit CPhotoFolderLister(Done done);
  ~CPhotoFolderLister();
  CPhotoFolderLister(const CPhotoFolderLister&) = delete;
  CPhotoFolderLister& operator=(const CPhotoFolderLister&) = delete;

  // Lists `folder` (a path, as CFileListSource::ListContents takes it) with the filter
  // and sort mode; `shown` is the folder handed back with the listing. A
  // listing made within kQuickMs is handed over before Request returns, as
  // is any without a hidden window (no message queue). True when it was.
  bool Request(const std::string& shown, const std::string& folder, const std::string& filter, int sortMode);
  // The listing asked for last is not handed over.
  void Cancel();
  // A listing was asked for and not handed over yet.
  bool Pending() const { return m_pending; }

 private:
  struct Job {
    unsigned serial = 0;
    std::string shown, folder, filter;
    int sortMode = 0;
  };
  struct Listed {
    unsigned serial = 0;
    PhotoFolderListed listed;
  };

  // How long Request waits for a listing to hand it over at once: well
  // within a frame, with the handing over itself.
  static constexpr int kQuickMs = 8;

  static plat::LRESULT WindowProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
  void Run(std::stop_token stop);
  void HandOver();

  Done m_done;
  plat::HWND m_window = nullptr;
  unsigned m_serial = 0;  // of the latest request; the page's thread only
  bool m_pending = false;
  std::mutex m_mutex;
  std::condition_variable_any m_wake;
  std::condition_variable m_made;
  std::optional<Job> m_job;  // the request waiting for the worker
  unsigned m_madeSerial = 0;  // of the listing the worker made last
  plat::WindowQueue<Listed> m_listed;
  std::jthread m_worker;  // started last
};
