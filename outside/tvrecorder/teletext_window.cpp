/*
 * Draws the teletext page into a window. Refresh posts a private message to the window rather than
 * painting, and the window procedure hands that message and Paint to PaintedWindowProc. Paint asks
 * drawer_ for the page as RGBA, converts each pixel to the surface's order, can turn black into
 * the key colour so video shows through, and stretches the result over the client area. painted()
 * counts finished paints under mutex_.
 */
#include "outside/tvrecorder/teletext_window.h"

#include <memory>

#include "outside/tvrecorder/surface_dc.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"
#include "platform/win/message.h"

using namespace plat;

namespace tvrec {

namespace {

// Private refresh message, passed to PaintedWindowProc together with Paint.
constexpr UINT kMsgRefresh = WM_APP + 2;

}  // namespace

void TeletextWindow::SetOwner(HWND owner) { window_.SetOwner(owner); }

void TeletextWindow::Place(int left, int top, int width, int height) { window_.Place(left, top, width, height); }

void TeletextWindow::Show(bool show) {
  window_.Show(show);
  if (show && window_.hwnd()) InvalidateRect(window_.hwnd(), nullptr, FALSE);
}

void TeletextWindow::SetOverVideo(bool on, COLORREF key) {
  overVideo_ = on;
  key_ = key;
  if (window_.hwnd()) InvalidateRect(window_.hwnd(), nullptr, FALSE);
}

void TeletextWindow::Refresh() {
  // Posting returns at once, whichever thread calls. A window that is hidden or not yet created
  // gets nothing.
  if (window_.hwnd() && window_.shown()) PostMessage(window_.hwnd(), kMsgRefresh, 0, 0);
}

int TeletextWindow::painted() const {
  std::lock_guard lock(mutex_);
  return painted_;
}

void TeletextWindow::Paint() {
  window_.Paint([this](HDC hdc, const RECT& client) {
    std::vector<std::uint32_t> rgba;
    int width = 0;
    int height = 0;
    if (!drawer_ || !drawer_(rgba, width, height) || width <= 0 || height <= 0) return;
    auto surface = std::make_shared<Surface>(width, height);
    const std::uint32_t key = PixelFromColorRef(key_);
    for (int y = 0; y < height; ++y) {
      std::uint32_t* row = surface->row(y);
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = rgba[static_cast<std::size_t>(y) * width + x];  // R, G, B, A bytes
        const std::uint32_t bgra = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
        // Byte swap example: R 0x10, G 0x20, B 0x30 gives p 0xFF302010 and bgra 0xFF102030. Over
        // video, only pure black (RGB all zero) becomes the key colour.
        row[x] = overVideo_ && (bgra & 0x00FFFFFFu) == 0 ? key : bgra;
      }
    }
    SurfaceDC page(hdc, surface);
    if (!page) return;
    StretchBlt(hdc, 0, 0, client.right - client.left, client.bottom - client.top, page.get(), 0, 0, width, height,
               SRCCOPY);
    std::lock_guard lock(mutex_);
    // Counts only paints that got as far as StretchBlt.
    ++painted_;
  });
}

LRESULT TeletextWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return PaintedWindowProc(hwnd, msg, wParam, lParam, kMsgRefresh, [](TeletextWindow&) {}, &TeletextWindow::Paint);
}

}  // namespace tvrec
