#include "lounge/pages/video/video_thumbnail_worker.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/processors.h"
#include "platform/win/message.h"
#include "platform/win/win_types.h"

namespace {

// Helper programs making pictures at once: a few, fewer than the processors
// this program may run on (its affinity, not the machine's count: on two of
// eight processors, four helpers would only crowd each other).
std::size_t HelperCount() {
  return std::clamp<std::size_t>(static_cast<std::size_t>(plat::UsableProcessorCount()) / 2, 1, 4);
}

void Tell(const std::string& path, const std::string& reason) {
  plat::OutputDebugStringA(("Video thumbnail: " + path + ": " + reason + "\n").c_str());
}

}  // namespace

CVideoThumbnailWorker::CVideoThumbnailWorker(plat::HWND notify, Extractor extractor, Keeper keep, Reader read)
    : m_notify(notify),
      m_extract(std::move(extractor)),
      m_keep(std::move(keep)),
      m_read(std::move(read)),
      m_wakeEvent(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CVideoThumbnailWorker::~CVideoThumbnailWorker() {
  Stop();
  Clear();
  EndHelpers();
  if (m_wakeEvent >= 0) ::close(m_wakeEvent);
}

bool CVideoThumbnailWorker::Request(int entry, int kind, int index, const std::string& path) {
  {
    std::lock_guard lock(m_lock);
    const bool queued = std::any_of(m_queue.begin(), m_queue.end(), [&](const auto& r) { return r.path == path; });
    if (!queued) m_queue.push_front(VideoThumbnailRequest{entry, kind, index, path, nullptr, false, false});
  }
  m_wake.notify_one();
  if (m_wakeEvent >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeEvent, &one, sizeof one);
  }
  if (m_thread.joinable()) return true;
  m_stop = false;
  try {
    m_thread = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

int CVideoThumbnailWorker::Stop() {
  if (!m_thread.joinable()) {
    Clear();
    return 0;
  }
  {
    std::lock_guard lock(m_lock);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_wakeEvent >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeEvent, &one, sizeof one);
  }
  // An extractor ends at its next read once the flag is set, and the worker
  // waits on helpers a twentieth of a second at most, so the join is short.
  m_thread.join();
  Clear();
  m_stop = false;
  return 1;
}

void CVideoThumbnailWorker::Clear() {
  std::lock_guard lock(m_lock);
  for (auto& request : m_queue) {
    if (request.bitmap) plat::DeleteObject(request.bitmap);
  }
  m_queue.clear();
}

void CVideoThumbnailWorker::Prepare() {
  if (m_extract || m_thread.joinable()) return;
  if (m_helpers.empty()) {
    for (std::size_t i = 0; i < HelperCount(); ++i) m_helpers.push_back(std::make_unique<Helper>());
  }
  for (auto& helper : m_helpers) {
    std::string reason;
    if (!helper->process.Start(&reason)) Tell("helper", reason);
  }
}

void CVideoThumbnailWorker::EndHelpers() {
  if (m_thread.joinable()) return;
  m_helpers.clear();
  m_fatal.clear();
}

std::vector<VideoThumbnailRequest> CVideoThumbnailWorker::TakeDone() {
  std::vector<VideoThumbnailRequest> done;
  std::lock_guard lock(m_lock);
  for (auto it = m_queue.begin(); it != m_queue.end();) {
    if (it->done) {
      done.push_back(std::move(*it));
      it = m_queue.erase(it);
    } else {
      ++it;
    }
  }
  return done;
}

std::size_t CVideoThumbnailWorker::QueueSize() {
  std::lock_guard lock(m_lock);
  return m_queue.size();
}

VideoThumbnailRequest* CVideoThumbnailWorker::NextWaiting() {
  const auto next = std::find_if(m_queue.begin(), m_queue.end(), [](const auto& r) { return !r.done && !r.running; });
  return next == m_queue.end() ? nullptr : &*next;
}

void CVideoThumbnailWorker::Finish(const std::string& path, plat::HBITMAP bitmap) {
  std::lock_guard lock(m_lock);
  const auto found = std::find_if(m_queue.begin(), m_queue.end(), [&](const auto& r) { return r.path == path; });
  if (found == m_queue.end() || found->done) {
    // Cleared meanwhile: nobody wants the picture.
    if (bitmap) plat::DeleteObject(bitmap);
    return;
  }
  found->bitmap = bitmap;
  found->done = true;
  found->running = false;
  if (m_notify) plat::PostMessage(m_notify, plat::WM_TIMER, kVideoThumbnailTimer, 0);
}

void CVideoThumbnailWorker::Run() {
  std::unique_lock lock(m_lock);
  if (m_extract) {
    // Pictures made on this thread take the lowest priority, as the record
    // hub's copy worker: they yield to playback and the UI, yet still come
    // on a machine busy with other work (an idle-only thread got next to no
    // time there and the grid stayed empty).
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
    RunExtractor(lock);
  } else {
    // The helpers make the pictures at the lowest priority; this thread only
    // reads the cache, hands files out and files the answers, a few short
    // steps for each picture. At the UI's priority the thumbnails a person
    // has seen before show as soon as the folder opens, even on a busy
    // machine, where the lowest priority kept them waiting behind the
    // machine's other work.
    RunHelpers(lock);
  }
}

void CVideoThumbnailWorker::RunExtractor(std::unique_lock<std::mutex>& lock) {
  while (true) {
    // Every waiting request is served before the next wait, newest first.
    m_wake.wait(lock, [&] { return m_stop.load() || NextWaiting() != nullptr; });
    if (m_stop) return;
    const std::string path = NextWaiting()->path;
    lock.unlock();
    plat::HBITMAP bitmap = m_read ? m_read(path) : nullptr;
    if (!bitmap && !m_stop) {
      bitmap = m_extract(path, m_stop);
      ++m_extractions;
      // Nobody else sees the bitmap until it is filed below.
      if (bitmap && m_keep && !m_stop) m_keep(path, bitmap);
    }
    Finish(path, bitmap);
    lock.lock();
  }
}

void CVideoThumbnailWorker::RunHelpers(std::unique_lock<std::mutex>& lock) {
  if (m_helpers.empty()) {
    for (std::size_t i = 0; i < HelperCount(); ++i) m_helpers.push_back(std::make_unique<Helper>());
  }
  // Files a helper was making when the worker last stopped are being made
  // still: their requests wait for them rather than for another helper.
  for (const auto& helper : m_helpers) {
    if (helper->path.empty()) continue;
    for (auto& r : m_queue)
      if (r.path == helper->path && !r.done) r.running = true;
  }
  while (!m_stop) {
    VideoThumbnailRequest* next = NextWaiting();
    // A picture in the cache is taken as it is; only a missing one is made.
    if (next && m_read && !next->uncached) {
      next->running = true;
      const std::string path = next->path;
      lock.unlock();
      plat::HBITMAP cached = m_read(path);
      if (cached) Finish(path, cached);
      lock.lock();
      if (!cached) {
        for (auto& r : m_queue) {
          if (r.path != path || r.done) continue;
          r.running = false;
          r.uncached = true;
        }
      }
      continue;
    }
    // A file that brought a helper down is not handed to another.
    if (next && m_fatal.count(next->path)) {
      next->running = true;
      const std::string path = next->path;
      lock.unlock();
      Finish(path, nullptr);
      lock.lock();
      continue;
    }
    const auto idle = std::find_if(m_helpers.begin(), m_helpers.end(), [](const auto& h) { return h->path.empty(); });
    if (next && idle != m_helpers.end()) {
      next->running = true;
      const std::string path = next->path;
      lock.unlock();
      std::string reason;
      if ((*idle)->process.Begin(path, {}, &reason)) {
        (*idle)->path = path;
      } else {
        Tell(path, reason);
        ++m_extractions;
        Finish(path, nullptr);
      }
      lock.lock();
      continue;
    }
    const bool busy = std::any_of(m_helpers.begin(), m_helpers.end(), [](const auto& h) { return !h->path.empty(); });
    if (!busy) {
      m_wake.wait(lock, [&] { return m_stop.load() || NextWaiting() != nullptr; });
      continue;
    }
    lock.unlock();
    CollectHelpers(50);
    lock.lock();
  }
}

void CVideoThumbnailWorker::CollectHelpers(int waitMs) {
  std::vector<pollfd> waits;
  for (const auto& helper : m_helpers)
    if (!helper->path.empty()) waits.push_back({helper->process.ReplyDescriptor(), POLLIN, 0});
  if (m_wakeEvent >= 0) waits.push_back({m_wakeEvent, POLLIN, 0});
  ::poll(waits.data(), waits.size(), waitMs);
  if (m_wakeEvent >= 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(m_wakeEvent, &count, sizeof count);
  }
  for (const auto& helper : m_helpers) {
    if (helper->path.empty()) continue;
    std::optional<plat::Surface> picture;
    std::string reason;
    const auto reply = helper->process.Read(picture, &reason);
    if (reply == plat::media::VideoThumbnailProcess::Reply::kPending) continue;
    const std::string path = std::move(helper->path);
    helper->path.clear();
    ++m_extractions;
    plat::HBITMAP bitmap = nullptr;
    if (picture) bitmap = plat::CreateBitmapFromSurface(std::make_shared<plat::Surface>(std::move(*picture)), true);
    if (!bitmap) Tell(path, reason);
    if (!helper->process.Running()) m_fatal.insert(path);
    // Nobody else sees the bitmap until it is filed.
    if (bitmap && m_keep) m_keep(path, bitmap);
    Finish(path, bitmap);
  }
}
