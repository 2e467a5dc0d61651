/*
 * Lists a photo folder and makes a photo record for each entry on a worker thread, then hands the
 * result to the page's thread through a hidden window. Request bumps a serial, leaves one job for
 * the worker and waits briefly on m_made. The worker takes the job, lists it, pushes the result
 * into the window queue and records the serial it made. HandOver delivers only a listing whose
 * serial is the latest one while a request is pending; Cancel bumps the serial so any listing
 * still coming is dropped. With no window, Request lists on the caller's thread.
 */
#include "lounge/pages/photo/photo_folder_lister.h"

#include <chrono>
#include <utility>

#include "lounge/pages/common/file_browser_sink.h"
#include "platform/win/owned_window.h"
#include "platform/win/window.h"

namespace {

constexpr const char* kWindowClass = "MarivelPhotoFolderLister";

PhotoFolderListed ListPhotoFolder(std::string shown, const std::string& folder, const std::string& filter,
                                  int sortMode) {
  PhotoFolderListed listed;
  listed.listing = CFileListSource::ListContents(folder, filter, sortMode);
  // Handed over as the folder the browser keeps, which is what it was asked for.
  listed.listing.folder = shown;
  listed.folder = std::move(shown);
  listed.folders.reserve(listed.listing.folders.size());
  for (const FileListEntry& entry : listed.listing.folders) listed.folders.push_back(RecordOfEntry<PhotoRecord>(entry));
  listed.photos.reserve(listed.listing.files.size());
  for (const FileListEntry& entry : listed.listing.files) listed.photos.push_back(RecordOfEntry<PhotoRecord>(entry));
  return listed;
}

}  // namespace

CPhotoFolderLister::CPhotoFolderLister(Done done) : m_done(std::move(done)) {
  // If the class cannot be registered, m_window stays null and every Request lists on the caller's
  // thread.
  if (plat::RegisterSharedWindowClass(kWindowClass, &CPhotoFolderLister::WindowProc))
    m_window = plat::CreateOwnedWindow(kWindowClass, this);
  // The worker starts after the window exists, so Run never pushes to a window that is not set
  // yet.
  m_worker = std::jthread([this](std::stop_token stop) { Run(stop); });
}

CPhotoFolderLister::~CPhotoFolderLister() {
  // The worker is stopped and joined before the window is destroyed, so no listing is pushed to a
  // dead window.
  m_worker.request_stop();
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
  plat::DestroyOwnedWindow(m_window, kWindowClass);
}

bool CPhotoFolderLister::Request(const std::string& shown, const std::string& folder, const std::string& filter,
                                 int sortMode) {
  // The serial rises before anything else, so a listing from an older request no longer matches in
  // HandOver.
  const unsigned serial = ++m_serial;
  m_pending = true;
  if (!m_window) {
    m_pending = false;
    m_done(ListPhotoFolder(shown, folder, filter, sortMode));
    return true;
  }
  bool made = false;
  {
    std::unique_lock lock(m_mutex);
    m_job = Job{serial, shown, folder, filter, sortMode};
    m_wake.notify_one();
    // The predicate needs this request's serial. For example, request 5 wakes when job 4 finishes
    // with m_madeSerial 4, and it keeps waiting until 5 or until kQuickMs runs out.
    made = m_made.wait_for(lock, std::chrono::milliseconds(kQuickMs), [&] { return m_madeSerial == serial; });
  }
  // HandOver runs here on the caller's thread; the message the worker also posted later finds
  // nothing left to hand over.
  if (made) HandOver();
  return made;
}

void CPhotoFolderLister::Cancel() {
  ++m_serial;
  m_pending = false;
  std::lock_guard lock(m_mutex);
  m_job.reset();
}

void CPhotoFolderLister::Run(std::stop_token stop) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(m_mutex);
      // The wait returns false only when a stop is requested with no job waiting.
      if (!m_wake.wait(lock, stop, [this] { return m_job.has_value(); })) return;
      job = std::move(*m_job);
      m_job.reset();
    }
    PhotoFolderListed listed = ListPhotoFolder(std::move(job.shown), job.folder, job.filter, job.sortMode);
    // A long listing may end after the destructor asked for a stop; it is dropped rather than
    // pushed.
    if (stop.stop_requested()) return;
    m_listed.Push(m_window, kPhotoFolderListed, Listed{job.serial, std::move(listed)});
    {
      std::lock_guard lock(m_mutex);
      // The serial is set only after the push, so a Request woken by it finds the listing already
      // in the queue.
      m_madeSerial = job.serial;
    }
    m_made.notify_all();
  }
}

void CPhotoFolderLister::HandOver() {
  // Listings of requests made since are dropped.
  while (std::optional<Listed> listed = m_listed.Pop()) {
    // Stale listings are popped and discarded, which empties the queue either way.
    if (!m_pending || listed->serial != m_serial) continue;
    m_pending = false;
    m_done(std::move(listed->listed));
  }
}

plat::LRESULT CPhotoFolderLister::WindowProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam,
                                             plat::LPARAM lParam) {
  // Messages that arrive before the pointer is stored, or that are not listings, fall through to
  // DefWindowProc.
  auto* self = reinterpret_cast<CPhotoFolderLister*>(plat::GetWindowLongPtr(hwnd, plat::GWLP_USERDATA));
  if (self && msg == kPhotoFolderListed) {
    self->HandOver();
    return 0;
  }
  return plat::DefWindowProc(hwnd, msg, wParam, lParam);
}
