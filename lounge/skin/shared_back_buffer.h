// The back buffer of one owner window, shared by every skin page drawn on
// it. Only one page shows on a window at a time, so one window-sized bitmap
// serves them all: a page that is entered takes over the bitmap the page
// before it drew into instead of making one of its own (a window-sized
// bitmap costs a window's worth of fresh pages, which the kernel clears
// one by one). The page that held it is told it lost it and paints in full
// when it is shown again. On a top-level window the bitmap is the window's
// own pixels: what a page draws there is what the window shows once the
// page's message is done.
#pragma once

#include <functional>
#include <memory>

#include "lounge/skin/gdi_handles.h"
#include "platform/win/win_types.h"

class CSharedBackBuffer {
 public:
  // What a page is told when another page takes the buffer from it.
  using LostHandler = std::function<void()>;

  // The buffer of `owner`'s pages; made with the first page that asks and
  // gone with the last one that lets go of it.
  static std::shared_ptr<CSharedBackBuffer> For(plat::HWND owner);

  ~CSharedBackBuffer();
  CSharedBackBuffer(const CSharedBackBuffer&) = delete;
  CSharedBackBuffer& operator=(const CSharedBackBuffer&) = delete;

  // The bitmap at `width` x `height` for the page `holder`: the one the
  // window's pages share when it has that size, a new one otherwise (the
  // window was resized). The page that held it before has `lost` called
  // (its own handler) first. `handedOver` is set when the pixels are those
  // another page drew. Null for a size that is not positive.
  plat::HBITMAP Take(const void* holder, int width, int height, LostHandler lost, bool* handedOver = nullptr);
  // `holder` no longer draws into the buffer; the bitmap stays for the next
  // page.
  void Release(const void* holder);
  bool HeldBy(const void* holder) const { return holder != nullptr && holder_ == holder; }

 private:
  explicit CSharedBackBuffer(plat::HWND owner) : owner_(owner) {}
  plat::HBITMAP MakeBitmap(int width, int height) const;

  plat::HWND owner_;
  BitmapPtr bitmap_;
  int width_ = 0;
  int height_ = 0;
  const void* holder_ = nullptr;
  LostHandler lost_;
};
