// CMusicFolderLister: lists the Music page's folders on a thread of its own.
// A folder of many thousand files takes a good part of a second to read,
// look at and sort; the page would stand still that long. The listing is
// made away from the page and handed to it whole, on the page's thread,
// through a hidden window. Only the latest request is answered: a folder
// asked for again, or another folder, drops the listing asked for before.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "lounge/pages/common/file_list_source.h"
#include "platform/win/win_types.h"
#include "platform/win/window_queue.h"

class CMusicFolderLister {
 public:
  // Called on the thread that made the lister with the folder as it was
  // asked for and its listing.
  using Done = std::function<void(const std::string& folder, CFileListSource::Listing listing)>;

  // Made on the page's thread, whose messages carry the listings back.
  explicit CMusicFolderLister(Done done);
  ~CMusicFolderLister();
  CMusicFolderLister(const CMusicFolderLister&) = delete;
  CMusicFolderLister& operator=(const CMusicFolderLister&) = delete;

  // Lists `folder` (a path, as CFileListSource::ListContents takes it) with the filter
  // and sort mode. Without a hidden window (no message queue) the listing
  // is made and handed over at once.
  void Request(const std::string& folder, const std::string& filter, int sortMode);
  // The listing asked for last is not handed over.
  void Cancel();
  // A listing was asked for and not handed over yet.
  bool Pending() const { return m_pending; }

 private:
  struct Job {
    unsigned serial = 0;
    std::string folder, filter;
    int sortMode = 0;
  };
  struct Listed {
    unsigned serial = 0;
    std::string folder;
    CFileListSource::Listing listing;
  };

  static plat::LRESULT WindowProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
  void Run(std::stop_token stop);
  void HandOver();

  Done m_done;
  plat::HWND m_window = nullptr;
  unsigned m_serial = 0;  // of the latest request; the page's thread only
  bool m_pending = false;
  std::mutex m_mutex;
  std::condition_variable_any m_wake;
  std::optional<Job> m_job;  // the request waiting for the worker
  plat::WindowQueue<Listed> m_listed;
  std::jthread m_worker;  // started last, stopped first
};
