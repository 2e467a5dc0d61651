/*
 * Runs folder listings on a worker thread and hands each one back on the thread that built the
 * lister. Request stamps a serial, stores the job under the mutex and wakes Run. Run takes the
 * job, calls CFileListSource::ListContents and pushes the result, tagged with its serial, onto
 * m_listed for the hidden window. On kFolderListed, WindowProc calls HandOver, which drains the
 * queue and passes on only a listing whose serial is the latest and is still pending. Without a
 * window, Request lists synchronously instead.
 */
#include "lounge/pages/music/music_folder_lister.h"

#include <utility>

#include "platform/win/message.h"
#include "platform/win/owned_window.h"
#include "platform/win/window.h"

namespace {

constexpr const char* kWindowClass = "MarivelMusicFolderLister";
// The message id WindowProc answers by draining m_listed; Run passes the same id to Push.
constexpr plat::UINT kFolderListed = plat::WM_USER + 61;

}  // namespace

CMusicFolderLister::CMusicFolderLister(Done done) : m_done(std::move(done)) {
  // If the class fails to register, m_window stays null and every Request then lists on the
  // caller's thread.
  if (plat::RegisterSharedWindowClass(kWindowClass, &CMusicFolderLister::WindowProc))
    m_window = plat::CreateOwnedWindow(kWindowClass, this);
  // The worker starts only after m_done and m_window are set, so Run never sees them unset.
  m_worker = std::jthread([this](std::stop_token stop) { Run(stop); });
}

CMusicFolderLister::~CMusicFolderLister() {
  // The worker is stopped, woken and joined before the window is destroyed, so no listing is
  // pushed to a window that is gone.
  m_worker.request_stop();
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
  plat::DestroyOwnedWindow(m_window, kWindowClass);
}

void CMusicFolderLister::Request(const std::string& folder, const std::string& filter, int sortMode) {
  // The serial advances even on the synchronous path, so a listing still coming from an earlier
  // request fails the match in HandOver.
  const unsigned serial = ++m_serial;
  if (!m_window) {
    m_pending = false;
    m_done(folder, CFileListSource::ListContents(folder, filter, sortMode));
    return;
  }
  m_pending = true;
  {
    std::lock_guard lock(m_mutex);
    // Assigning replaces a job the worker has not taken yet, so only the newest request waits; one
    // already being listed finishes with an old serial.
    m_job = Job{serial, folder, filter, sortMode};
  }
  m_wake.notify_one();
}

void CMusicFolderLister::Cancel() {
  // A listing already queued or in progress now misses the serial match; resetting m_job keeps the
  // worker from starting one not yet taken.
  ++m_serial;
  m_pending = false;
  std::lock_guard lock(m_mutex);
  m_job.reset();
}

void CMusicFolderLister::Run(std::stop_token stop) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(m_mutex);
      // wait returns false only when a stop is requested and no job is present, which ends the
      // thread.
      if (!m_wake.wait(lock, stop, [this] { return m_job.has_value(); })) return;
      // Moving the job out and clearing it under the lock lets a Request made during the listing
      // queue a fresh job.
      job = std::move(*m_job);
      m_job.reset();
    }
    // The slow listing runs without the mutex, so Request and Cancel never wait for it.
    CFileListSource::Listing listing = CFileListSource::ListContents(job.folder, job.filter, job.sortMode);
    if (stop.stop_requested()) return;
    m_listed.Push(m_window, kFolderListed, Listed{job.serial, std::move(job.folder), std::move(listing)});
  }
}

void CMusicFolderLister::HandOver() {
  // Listings of requests made since are dropped.
  while (std::optional<Listed> listed = m_listed.Pop()) {
    // Every entry is popped, so stale ones do not linger. Example: serials 3 and 4 queued,
    // m_serial 4: 3 is skipped, 4 is delivered and clears m_pending.
    if (!m_pending || listed->serial != m_serial) continue;
    m_pending = false;
    m_done(listed->folder, std::move(listed->listing));
  }
}

plat::LRESULT CMusicFolderLister::WindowProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  // Until the user data is set, self is null and every message goes to DefWindowProc.
  auto* self = reinterpret_cast<CMusicFolderLister*>(plat::GetWindowLongPtr(hwnd, plat::GWLP_USERDATA));
  if (self && msg == kFolderListed) {
    self->HandOver();
    return 0;
  }
  return plat::DefWindowProc(hwnd, msg, wParam, lParam);
}
