#include "lounge/skin/shared_back_buffer.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/gdi/bitmap.h"
#include "platform/win/display_link.h"
#include "platform/win/window.h"

namespace {

// The buffers in use, by owner window. Pages are made and dropped on their
// window's thread; windows of different threads (tests) share the map.
struct Shares {
  std::mutex mutex;
  std::map<plat::HWND, std::weak_ptr<CSharedBackBuffer>> byOwner;
};

Shares& AllShares() {
  static Shares* shares = new Shares();  // outlives every page, even static ones
  return *shares;
}

}  // namespace

std::shared_ptr<CSharedBackBuffer> CSharedBackBuffer::For(plat::HWND owner) {
  Shares& shares = AllShares();
  std::lock_guard lock(shares.mutex);
  std::weak_ptr<CSharedBackBuffer>& slot = shares.byOwner[owner];
  std::shared_ptr<CSharedBackBuffer> share = slot.lock();
  if (!share) {
    share.reset(new CSharedBackBuffer(owner));
    slot = share;
  }
  return share;
}

CSharedBackBuffer::~CSharedBackBuffer() {
  Shares& shares = AllShares();
  std::lock_guard lock(shares.mutex);
  // A window handle may already name a newer share (the old one expired
  // and was replaced before this destructor ran).
  const auto it = shares.byOwner.find(owner_);
  if (it != shares.byOwner.end() && it->second.expired()) shares.byOwner.erase(it);
}

plat::HBITMAP CSharedBackBuffer::Take(const void* holder, int width, int height, LostHandler lost, bool* handedOver) {
  if (handedOver) *handedOver = false;
  if (holder_ && holder_ != holder) {
    // Told after the buffer changed hands, so that what it does then (it may
    // ask whether it still holds the buffer) sees the new holder.
    LostHandler previous = std::move(lost_);
    holder_ = nullptr;
    if (previous) previous();
    if (handedOver) *handedOver = static_cast<bool>(bitmap_);
  } else if (!holder_ && handedOver) {
    // Released by a page before: what it shows is that page's picture.
    *handedOver = static_cast<bool>(bitmap_);
  }
  if (width <= 0 || height <= 0) {
    holder_ = nullptr;
    lost_ = nullptr;
    return nullptr;
  }
  if (!bitmap_ || width != width_ || height != height_) {
    // The old size's pixels go before the new ones are made.
    bitmap_.reset();
    bitmap_.reset(MakeBitmap(width, height));
    width_ = bitmap_ ? width : 0;
    height_ = bitmap_ ? height : 0;
    if (handedOver) *handedOver = false;
  }
  holder_ = bitmap_ ? holder : nullptr;
  lost_ = bitmap_ ? std::move(lost) : LostHandler();
  return bitmap_.get();
}

plat::HBITMAP CSharedBackBuffer::MakeBitmap(int width, int height) const {
  // A top-level window's pages draw straight into the window's own pixels:
  // a page paints within one message and the screen is composed only between
  // messages, so nothing half-drawn is shown, and a second picture of the
  // whole window is not kept. A child window (a bar) draws over its buffer
  // and puts it back later, so it keeps a picture of its own.
  const bool topLevel = (plat::GetWindowLongPtr(owner_, plat::GWL_STYLE) & plat::WS_CHILD) == 0;
  plat::SurfacePtr windowPixels = topLevel ? plat::GetWindowSurface(owner_) : nullptr;
  if (windowPixels && windowPixels->width() == width && windowPixels->height() == height)
    return plat::CreateBitmapFromSurface(std::move(windowPixels));
  return plat::CreateCompatibleBitmap(nullptr, width, height);
}

void CSharedBackBuffer::Release(const void* holder) {
  if (!HeldBy(holder)) return;
  holder_ = nullptr;
  lost_ = nullptr;
}
