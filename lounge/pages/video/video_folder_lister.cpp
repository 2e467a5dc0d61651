/*
 * Lists a folder on a worker thread started in the constructor. List stores the request, bumps the
 * ticket and wakes the thread. The thread lists without holding the lock and keeps the result only
 * if no List or Cancel came meanwhile. It then posts WM_TIMER with kVideoListingTimer to the
 * notify window, and the owner collects the result with Take. The destructor sets the quit flag,
 * wakes the thread and joins it.
 */
#include "lounge/pages/video/video_folder_lister.h"

#include "platform/win/message.h"
#include "platform/win/win_types.h"

CVideoFolderLister::CVideoFolderLister(plat::HWND notify) : m_notify(notify), m_thread([this] { Run(); }) {}

CVideoFolderLister::~CVideoFolderLister() {
  {
    std::lock_guard lock(m_lock);
    m_quit = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

int CVideoFolderLister::List(const std::string& folder, const std::string& filter, int sortMode) {
  int ticket = 0;
  {
    std::lock_guard lock(m_lock);
    ticket = ++m_ticket;
    m_asked = true;
    m_folder = folder;
    m_filter = filter;
    m_sortMode = sortMode;
    // A new request drops any result not yet taken, so Take never returns an older folder's
    // listing.
    m_made.reset();
  }
  m_wake.notify_all();
  return ticket;
}

std::optional<std::pair<int, CFileListSource::Listing>> CVideoFolderLister::Take() {
  std::lock_guard lock(m_lock);
  if (!m_made) return std::nullopt;
  std::optional<std::pair<int, CFileListSource::Listing>> taken(std::in_place, m_ticket, std::move(*m_made));
  m_made.reset();
  return taken;
}

void CVideoFolderLister::Cancel() {
  std::lock_guard lock(m_lock);
  ++m_ticket;
  m_asked = false;
  m_made.reset();
}

bool CVideoFolderLister::Waiting() {
  std::lock_guard lock(m_lock);
  return m_asked || m_made.has_value();
}

void CVideoFolderLister::Run() {
  std::unique_lock lock(m_lock);
  while (true) {
    m_wake.wait(lock, [&] { return m_quit || m_asked; });
    if (m_quit) return;
    const int ticket = m_ticket;
    const std::string folder = m_folder, filter = m_filter;
    const int sortMode = m_sortMode;
    m_asked = false;
    // Listing runs unlocked so List, Take and Cancel do not wait on it.
    lock.unlock();
    CFileListSource::Listing listing = CFileListSource::ListContents(folder, filter, sortMode);
    lock.lock();
    // Asked for again meanwhile: this one is nobody's.
    if (ticket != m_ticket) continue;
    m_made = std::move(listing);
    if (m_notify) plat::PostMessage(m_notify, plat::WM_TIMER, kVideoListingTimer, 0);
  }
}
