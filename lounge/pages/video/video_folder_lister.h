// The Video page's folder lister: lists the folder being opened on a thread
// of its own, so that a folder of many thousand videos never holds the UI
// thread, and tells the frame window by posting WM_TIMER 19334 when the
// listing is made. Only the folder asked for last is kept: a listing asked
// for while another is made replaces it.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "lounge/pages/common/file_list_source.h"
#include "platform/core/types.h"

// The notice the lister posts as WM_TIMER's id.
inline constexpr plat::UINT_PTR kVideoListingTimer = 19334;

class CVideoFolderLister {
 public:
  // `notify` receives the notices (may be null in tests).
  explicit CVideoFolderLister(plat::HWND notify);
  ~CVideoFolderLister();
  CVideoFolderLister(const CVideoFolderLister&) = delete;
  CVideoFolderLister& operator=(const CVideoFolderLister&) = delete;

  // Lists `folder` as a file list source with `filter` and `sortMode` would;
  // a listing asked for before and not taken yet is given up. Returns the
  // ticket that Take gives back with it.
  int List(const std::string& folder, const std::string& filter, int sortMode);
  // The listing asked for last, once made, with its ticket; nullopt before.
  std::optional<std::pair<int, CFileListSource::Listing>> Take();
  // Gives up the listing asked for, made or not.
  void Cancel();
  // A listing is asked for and not taken yet.
  bool Waiting();

 private:
  void Run();

  plat::HWND m_notify;
  std::mutex m_lock;
  std::condition_variable m_wake;
  int m_ticket = 0;       // the listing asked for last
  bool m_asked = false;   // it is still to be made
  std::string m_folder, m_filter;
  int m_sortMode = 0;
  std::optional<CFileListSource::Listing> m_made;  // of m_ticket
  bool m_quit = false;
  std::thread m_thread;
};
