// The Video page's thumbnail worker: one thread at the lowest priority that
// turns queued video files into bitmaps, newest request first, and tells the
// frame window by posting WM_TIMER 19333. A file's picture is read from the
// thumbnail cache when it is there; otherwise it is made by helper programs
// (platform/media/video_thumbnail_process.h), a few files at once, so that
// FFmpeg is never mapped in the program. The UI thread takes the finished
// requests with TakeDone and files them by path (video_thumbnail_filing.h).
// The worker touches nothing of the page: it only posts the notice (and
// hands each new picture to its keeper, the thumbnail cache).
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/types.h"
#include "platform/media/video_thumbnail_process.h"

// The notice the worker posts as WM_TIMER's id.
inline constexpr plat::UINT_PTR kVideoThumbnailTimer = 19333;

// One request. kind 1: a file of the state's list (index: its list index);
// kind 0: a folder preview (index: folder record * 9 + slot).
struct VideoThumbnailRequest {
  int entry = 0;  // the grid entry showing the file
  int kind = 1;
  int index = 0;
  std::string path;  // the request's identity
  plat::HBITMAP bitmap = nullptr;  // owned by the request until filed
  bool done = false;
  bool running = false;   // its picture is being read or made
  bool uncached = false;  // the cache has no picture of it
};

class CVideoThumbnailWorker {
 public:
  // Makes a bitmap of the file or returns null; must end soon once `stop`
  // is set.
  using Extractor = std::function<plat::HBITMAP(const std::string& path, const std::atomic<bool>& stop)>;

  // Keeps a picture just made (the cache write), on the worker thread before
  // the notice, so that the UI thread never waits for the disk.
  using Keeper = std::function<void(const std::string& path, plat::HBITMAP bitmap)>;
  // The picture kept for the file (the cache read), or null: also on the
  // worker thread.
  using Reader = std::function<plat::HBITMAP(const std::string& path)>;

  // `notify` receives the notices (may be null in tests). Without an
  // extractor the pictures are made by helper programs (helper processes
  // beside the program); an extractor runs on the worker thread instead.
  explicit CVideoThumbnailWorker(plat::HWND notify, Extractor extractor = {}, Keeper keep = {}, Reader read = {});
  ~CVideoThumbnailWorker();
  CVideoThumbnailWorker(const CVideoThumbnailWorker&) = delete;
  CVideoThumbnailWorker& operator=(const CVideoThumbnailWorker&) = delete;

  // Queues the path unless it is queued already, and starts the worker when
  // none runs. True when the worker runs.
  bool Request(int entry, int kind, int index, const std::string& path);
  // Ends the worker (a running extraction is told to stop), then clears the
  // queue. 0 when no worker ran.
  int Stop();
  // Frees the bitmaps of done requests and empties the queue.
  void Clear();
  // Starts the helper programs now, so that they are ready (FFmpeg loaded)
  // by the first picture asked for.
  void Prepare();
  // Ends the helper programs (the worker must be stopped); the next picture
  // starts them again.
  void EndHelpers();
  bool IsRunning() const { return m_thread.joinable(); }
  // The done requests, oldest notice last as the queue holds them (newest
  // first); the caller owns their bitmaps. Waiting requests stay.
  std::vector<VideoThumbnailRequest> TakeDone();
  // How many extractions the worker has run (a debug counter).
  int ExtractionCount() const { return m_extractions.load(); }
  std::size_t QueueSize();

 private:
  // One helper program and the file it makes a picture of (empty: idle).
  struct Helper {
    plat::media::VideoThumbnailProcess process;
    std::string path;
  };

  void Run();
  // The newest request waiting for its picture (neither done nor being made),
  // or null; m_lock held.
  VideoThumbnailRequest* NextWaiting();
  // Files the picture of `path` (null: none could be made) and tells the
  // frame; a picture nobody waits for any more is deleted.
  void Finish(const std::string& path, plat::HBITMAP bitmap);
  // Serves the queue with the extractor, one file after the other.
  void RunExtractor(std::unique_lock<std::mutex>& lock);
  // Serves the queue with the helper programs, a file per helper at a time.
  void RunHelpers(std::unique_lock<std::mutex>& lock);
  // Reads what the busy helpers sent, waiting at most `waitMs` for the first.
  void CollectHelpers(int waitMs);

  plat::HWND m_notify;
  Extractor m_extract;
  Keeper m_keep;
  Reader m_read;
  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<VideoThumbnailRequest> m_queue;  // newest at the front
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_extractions{0};
  // A helper that is busy when the worker stops goes on with its file; the
  // next run files the picture when the file is still wanted.
  std::vector<std::unique_ptr<Helper>> m_helpers;
  // Files during which a helper ended (a decoder that crashed on them): not
  // tried again while the helpers last.
  std::set<std::string> m_fatal;
  int m_wakeEvent = -1;  // written to wake the worker while it waits on helpers
  std::thread m_thread;
};
