/*
 * One mutex guards the size, the cache list, the request queue and the stop flag, and `changed_`
 * signals every change to them. The worker thread takes queued paths, inserts a placeholder entry
 * with a null picture, renders without holding the lock, then fills the placeholder in.
 * SlidePicture, on the caller's thread, waits on a placeholder for the same path and size, or
 * renders the slide itself. Entries are keyed by path and size, with the most recently used at the
 * front.
 */
#include "engines/picture/slidedraw/frame_composer.h"

#include <algorithm>
#include <memory>

#include "engines/picture/slidedraw/transition_effects.h"

namespace slidedraw {
namespace {
constexpr std::size_t kCachedSlides = 4;  // current, next, and one each way for stepping
}

// worker_ is the last member declared, so every other member is built before the thread starts.
FrameComposer::FrameComposer() : worker_([this] { WorkerLoop(); }) {}

// stopping_ is set under the lock so the worker's wait predicate sees it. The join waits for any
// render in progress to finish first.
FrameComposer::~FrameComposer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void FrameComposer::SetSize(int width, int height) {
  std::lock_guard lock(mutex_);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // Queued paths were for the old size. Placeholders are kept because the worker still looks them
  // up by their old size to fill them.
  requests_.clear();
  cache_.remove_if([](const Entry& e) { return e.picture != nullptr; });
}

int FrameComposer::width() const {
  std::lock_guard lock(mutex_);
  return width_;
}

int FrameComposer::height() const {
  std::lock_guard lock(mutex_);
  return height_;
}

void FrameComposer::Prefetch(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    for (const Entry& e : cache_)
      if (e.path == path && e.width == width_ && e.height == height_) return;
    if (std::find(requests_.begin(), requests_.end(), path) != requests_.end()) return;
    requests_.push_back(path);
  }
  changed_.notify_all();
}

// Evicts finished entries from the least recently used end. Placeholders are never evicted, so the
// list may stay above the limit while they remain. std::next(victim).base() is the forward
// iterator to that element.
void FrameComposer::TrimLocked() {
  while (cache_.size() > kCachedSlides) {
    auto victim = std::find_if(cache_.rbegin(), cache_.rend(), [](const Entry& e) { return e.picture != nullptr; });
    if (victim == cache_.rend()) return;
    cache_.erase(std::next(victim).base());
  }
}

// The size is captured on entry. After each wake the list is searched again, since it may have
// changed meanwhile.
Picture FrameComposer::SlidePicture(const std::string& path) {
  std::unique_lock lock(mutex_);
  const int width = width_;
  const int height = height_;
  for (;;) {
    auto it = std::find_if(cache_.begin(), cache_.end(), [&](const Entry& e) {
      return e.path == path && e.width == width && e.height == height;
    });
    if (it == cache_.end()) break;
    if (it->picture) {
      cache_.splice(cache_.begin(), cache_, it);
      return cache_.front().picture;
    }
    changed_.wait(lock);  // the worker is decoding it
  }
  // Dropping the queued request keeps the worker from rendering the same path a second time.
  std::erase(requests_, path);
  lock.unlock();
  auto picture = std::make_shared<const plat::Surface>(RenderSlide(path, width, height));
  lock.lock();
  // A picture rendered while the size changed is returned but not cached.
  if (width == width_ && height == height_) {
    cache_.push_front(Entry{path, width, height, picture});
    TrimLocked();
  }
  return picture;
}

void FrameComposer::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
    if (stopping_) return;
    const std::string path = requests_.front();
    requests_.pop_front();
    const int width = width_;
    const int height = height_;
    // The placeholder goes in before unlocking, so a SlidePicture call for this path waits instead
    // of rendering it too.
    cache_.push_front(Entry{path, width, height, nullptr});
    lock.unlock();
    auto picture = std::make_shared<const plat::Surface>(RenderSlide(path, width, height));
    lock.lock();
    auto it = std::find_if(cache_.begin(), cache_.end(), [&](const Entry& e) {
      return e.path == path && e.width == width && e.height == height && !e.picture;
    });
    if (it != cache_.end()) it->picture = std::move(picture);
    TrimLocked();
    // Wakes SlidePicture calls waiting on this placeholder.
    changed_.notify_all();
  }
}

// A still frame prefetches the following slide. A transition mixes into a fresh surface the size
// of `from`, using the current slide's effect.
Picture FrameComposer::Compose(const SlideTimeline& timeline, const Moment& moment) {
  if (moment.slide < 0 || moment.slide >= timeline.count()) {
    return std::make_shared<const plat::Surface>(width(), height(), 0xFF000000u);
  }
  Picture from = SlidePicture(timeline.slide(moment.slide).path);
  if (moment.next < 0 || moment.next >= timeline.count()) {
    if (moment.slide + 1 < timeline.count()) Prefetch(timeline.slide(moment.slide + 1).path);
    return from;
  }
  Picture to = SlidePicture(timeline.slide(moment.next).path);
  auto mixed = std::make_shared<plat::Surface>(from->width(), from->height());
  ComposeTransition(timeline.slide(moment.slide).effect, moment.progress, *from, *to, *mixed);
  return mixed;
}

}  // namespace slidedraw
