/*
 * Shows a preview of one disc element, a still picture or a frame taken from a video, in a child
 * window of an owner window. SetOwner creates or moves the window and records its rectangle. Load
 * decodes the element to that size and keeps it, fitted on black, in picture_. The window
 * procedure routes WM_PAINT to Paint, which draws picture_ over a black fill; Show and Clear only
 * change state and ask for a repaint.
 */
#include "outside/authoring/preview_window.h"

#include "platform/picture/picture_file.h"
#include "platform/picture/pixel_ops.h"
#include "outside/authoring/transcode.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/media/video_thumbnail.h"
#include "platform/sys/last_error.h"
#include "platform/win/message.h"
#include "platform/win/owned_window.h"
#include "platform/win/window.h"

using namespace plat;

namespace authoring {
namespace {
constexpr const char* kClass = "MarivelAuthoringPreview";
}

// Scales picture to the largest size inside width x height that keeps its shape, and centers it.
// For a 400x300 picture in 320x180, h = 240 is too tall, so h = 180 and w = 240, placed at x 40.
// Outside the picture, out stays as the Surface constructor left it; an empty picture or box
// returns out unchanged.
Surface FitOnBlack(const Surface& picture, int width, int height) {
  Surface out(width, height);
  if (picture.empty() || width <= 0 || height <= 0) return out;
  int w = width;
  int h = static_cast<int>(static_cast<long long>(picture.height()) * width / picture.width());
  if (h > height) {
    h = height;
    w = static_cast<int>(static_cast<long long>(picture.width()) * height / picture.height());
  }
  auto scaled = picture::Resize(picture, std::max(1, w), std::max(1, h), true);
  if (!scaled) return out;
  const int x0 = (width - scaled->width()) / 2;
  const int y0 = (height - scaled->height()) / 2;
  for (int y = 0; y < scaled->height(); ++y) {
    std::copy_n(scaled->row(y), scaled->width(), out.row(y0 + y) + x0);
  }
  return out;
}

void PreviewWindow::Destroy() { DestroyOwnedWindow(hwnd_); }

// With the same parent, only the position changes. With another owner or none, the old window is
// destroyed, and a non-null owner gets a new one that takes on the stored shown state.
void PreviewWindow::SetOwner(HWND owner, const RECT& rect) {
  rect_ = rect;
  if (hwnd_ && GetParent(hwnd_) == owner) {
    MoveWindow(hwnd_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    return;
  }
  Destroy();
  if (!owner) return;
  if (!RegisterSharedWindowClass(kClass, &PreviewWindow::Proc)) return;
  hwnd_ = CreateOwnedWindow(kClass, this, WS_CHILD, owner, rect);
  if (!hwnd_) return;
  if (shown_) ShowWindow(hwnd_, SW_SHOW);
}

// Remembered so that a window SetOwner creates later starts in the same state.
void PreviewWindow::Show(bool show) {
  shown_ = show;
  if (hwnd_) ShowWindow(hwnd_, show ? SW_SHOW : SW_HIDE);
}

// The stored rectangle sets the size, so SetOwner must have run first; a zero-size box fails. On
// any failure the previous picture stays.
bool PreviewWindow::Load(const std::string& element) {
  const int width = rect_.right - rect_.left;
  const int height = rect_.bottom - rect_.top;
  if (width <= 0 || height <= 0) return false;
  std::optional<Surface> source;
  if (IsStillFile(element)) {
    picture::LoadOptions options;
    options.min_width = width;
    options.min_height = height;
    options.metadata = false;
    if (auto loaded = picture::LoadPictureFile(element, options)) source = std::move(loaded->pixels);
  } else {
    media::VideoThumbnailLimits limits;
    limits.maxWidth = width;
    limits.maxHeight = height;
    source = media::ExtractVideoThumbnail(element, nullptr, nullptr, limits);
  }
  if (!source) return false;
  picture_ = std::make_shared<Surface>(FitOnBlack(*source, width, height));
  // FALSE skips the background erase, since Paint covers the whole client area itself.
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
  return true;
}

void PreviewWindow::Clear() {
  picture_.reset();
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void PreviewWindow::Paint() {
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(hwnd_, &ps);
  if (!hdc) return;
  RECT client{};
  GetClientRect(hwnd_, &client);
  FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (picture_) {
    HBITMAP bitmap = CreateBitmapFromSurface(picture_);
    HDC memory = CreateCompatibleDC(hdc);
    if (bitmap && memory) {
      HGDIOBJ old = SelectObject(memory, bitmap);
      // picture_ was fitted to the rectangle when it was loaded, so it is drawn at its own size
      // from the top-left corner.
      BitBlt(hdc, 0, 0, picture_->width(), picture_->height(), memory, 0, 0, SRCCOPY);
      SelectObject(memory, old);
    }
    if (memory) DeleteDC(memory);
    if (bitmap) DeleteObject(bitmap);
  }
  EndPaint(hwnd_, &ps);
}

LRESULT PreviewWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The instance pointer is read from GWLP_USERDATA; while it is null, every message, WM_PAINT
  // included, goes to DefWindowProc.
  auto* self = reinterpret_cast<PreviewWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (self && msg == WM_PAINT) {
    self->Paint();
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace authoring
