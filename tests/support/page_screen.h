// The screen a page test draws on: the headless display at 1280x720, a
// visible frame window that hands its paint and timer messages to the page
// under test (as the main frame does), and the default skin with its string
// table. Page tests and benchmarks hold one; ModulePageTest builds on it.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lounge/skin/skin_paths.h"
#include "lounge/skin/string_table.h"
#include "platform/display/display.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/headless_window.h"

namespace test_support {

// The colours of every second pixel of every second row of `r` in `bitmap`
// (a page's back buffer), row by row.
inline std::vector<plat::COLORREF> BitmapSamples(plat::HBITMAP bitmap, const plat::RECT& r) {
  plat::HDC dc = plat::CreateCompatibleDC(nullptr);
  plat::HGDIOBJ old = plat::SelectObject(dc, bitmap);
  std::vector<plat::COLORREF> samples;
  for (int y = r.top; y < r.bottom; y += 2)
    for (int x = r.left; x < r.right; x += 2) samples.push_back(plat::GetPixel(dc, x, y));
  plat::SelectObject(dc, old);
  plat::DeleteDC(dc);
  return samples;
}

class PageScreen {
 public:
  // A message the test looks at before the page does; true when it was
  // handled and the page must not see it.
  using MessageHook = std::function<bool(plat::UINT, plat::WPARAM, plat::LPARAM)>;

  PageScreen() = default;
  PageScreen(const PageScreen&) = delete;
  PageScreen& operator=(const PageScreen&) = delete;
  ~PageScreen() = default;  // the owner calls Stop

  // Starts the display, makes the frame window and loads the skin's strings.
  bool Start(std::string* error, plat::SIZE size = plat::SIZE{1280, 720}) {
    started_ = StartHeadlessDisplay(size, error);
    if (!started_) return false;
    window = CreateVisiblePopup("MarivelPageTestFrame", FrameProc, 0, 0, size);
    Current() = this;
    SetSkinBaseFolder(MARIVEL_TEST_BIN_DIR);
    strings_ = std::make_unique<CStringTable>(std::filesystem::path(MARIVEL_TEST_BIN_DIR));
    SetUIStringTable(strings_.get());
    return true;
  }
  // Undoes Start; the page must be gone first. Safe to call twice.
  void Stop() {
    Unroute();
    if (!started_) return;
    if (strings_) UnregisterUIStringTable(strings_.get());
    strings_.reset();
    SetSkinBaseFolder({});
    if (window && plat::IsWindow(window)) plat::DestroyWindow(window);
    window = nullptr;
    Pump();
    plat::display::StopDisplay();
    started_ = false;
    if (Current() == this) Current() = nullptr;
  }

  // From now on the frame window's paint and timer messages go to `page`.
  template <class Page>
  void Route(Page* page) {
    RoutePaint(page);
    timer_ = [page](plat::WPARAM id) { page->OnTimer(id); };
  }
  // Only the paint messages go to `page`; timers go to the window itself.
  template <class Page>
  void RoutePaint(Page* page) {
    paint_ = [page]() -> std::optional<plat::LRESULT> { return page->OnPaint(); };
  }
  // The paint messages go to `paint`, which answers none when no page
  // painted (the window then validates itself).
  void RoutePaintWith(std::function<std::optional<plat::LRESULT>()> paint) { paint_ = std::move(paint); }
  // The page's own messages (posted to the frame window) go to `handler`.
  void RouteMessage(plat::UINT message, std::function<void(plat::WPARAM, plat::LPARAM)> handler) {
    routed_.push_back({message, std::move(handler)});
  }
  void Unroute() {
    paint_ = nullptr;
    timer_ = nullptr;
    routed_.clear();
  }

  // Dispatches the waiting messages (at most `limit`).
  void Pump(int limit = 10000) const { PumpMessages(limit, translateKeys); }
  static void PumpMessages(int limit, bool translate) {
    plat::MSG m;
    for (int i = 0; i < limit && plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE); ++i) {
      if (translate) plat::TranslateMessage(&m);
      plat::DispatchMessage(&m);
    }
  }
  // Pumps until `done` or `limit` is up, resting `step` between rounds.
  template <typename Done>
  bool PumpUntil(Done done, std::chrono::milliseconds limit, std::chrono::milliseconds step) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Pump();
      std::this_thread::sleep_for(step);
    }
    return true;
  }
  // As Pump; answers the longest single dispatch in milliseconds.
  static double PumpTimed(int limit = 10000, bool translate = true) {
    using Clock = std::chrono::steady_clock;
    double longest = 0;
    plat::MSG m;
    for (int i = 0; i < limit && plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE); ++i) {
      const auto start = Clock::now();
      if (translate) plat::TranslateMessage(&m);
      plat::DispatchMessage(&m);
      longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return longest;
  }

  // The skin's string table the screen installed.
  CStringTable* strings() const { return strings_.get(); }

  plat::HWND window = nullptr;
  bool translateKeys = true;  // key presses also give character messages
  MessageHook hook;

 private:
  struct RoutedMessage {
    plat::UINT message;
    std::function<void(plat::WPARAM, plat::LPARAM)> handler;
  };

  static PageScreen*& Current() {
    static PageScreen* screen = nullptr;
    return screen;
  }
  static plat::LRESULT FrameProc(plat::HWND h, plat::UINT msg, plat::WPARAM w, plat::LPARAM l) {
    PageScreen* screen = Current();
    if (screen && screen->hook && screen->hook(msg, w, l)) return 0;
    switch (msg) {
      case plat::WM_ERASEBKGND:
        return 1;
      case plat::WM_PAINT:
        if (screen && screen->paint_)
          if (const auto painted = screen->paint_()) return *painted;
        {
          plat::PAINTSTRUCT ps;
          plat::BeginPaint(h, &ps);
          plat::EndPaint(h, &ps);
        }
        return 0;
      case plat::WM_TIMER:
        if (screen && screen->timer_) {
          screen->timer_(w);
          return 0;
        }
        [[fallthrough]];
      default:
        if (screen)
          for (const RoutedMessage& routed : screen->routed_)
            if (routed.message == msg) {
              routed.handler(w, l);
              return 0;
            }
        return plat::DefWindowProc(h, msg, w, l);
    }
  }

  bool started_ = false;
  std::unique_ptr<CStringTable> strings_;
  std::function<std::optional<plat::LRESULT>()> paint_;
  std::function<void(plat::WPARAM)> timer_;
  std::vector<RoutedMessage> routed_;
};

}  // namespace test_support
