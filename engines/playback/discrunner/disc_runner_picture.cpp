// The picture in the video window: showing it, where it goes (aspect,
// zoom, full screen and back), and the library's frames drawn into it, the
// newest kept so that a still picture survives the window's repaints.
#include "engines/playback/discrunner/disc_runner.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "engines/playback/discrunner/disc_runner_internal.h"
#include "engines/playback/discrunner/placement.h"
#include "platform/com/hresult.h"
#include "platform/win/display_link.h"
#include "platform/win/system.h"
#include "platform/win/window.h"

using plat::E_FAIL;
using plat::HRESULT;
using plat::S_OK;
using plat::FAILED;
using plat::SUCCEEDED;
using plat::TRUE;
using plat::FALSE;
using discrunner::ToBox;

HRESULT CDiscRunner::ShowVideo(plat::BOOL show) {
  auto* v = video();
  // Needs a state past closed, the video interface and the window.
  if (playState_ <= kDiscClosed || !v || !videoWindow_) return E_FAIL;
  plat::ShowWindow(videoWindow_, show ? plat::SW_SHOW : plat::SW_HIDE);
  // The two results are OR-ed, so a failure in either gives a failing result; visible uses -1 for
  // on.
  const HRESULT hr = v->SetVisible(show ? -1 : 0) | v->SetAutoShow(show ? 1 : 0);
  if (show) RepaintVideo();
  return hr;
}

// Falls back to the screen's size when there is no video window or it has no parent; left and top
// stay 0.
plat::RECT CDiscRunner::ParentClientRect() const {
  plat::RECT r{};
  plat::HWND parent = videoWindow_ ? plat::GetParent(videoWindow_) : nullptr;
  if (parent) {
    plat::GetClientRect(parent, &r);
  } else {
    r.right = plat::GetSystemMetrics(plat::SM_CXSCREEN);
    r.bottom = plat::GetSystemMetrics(plat::SM_CYSCREEN);
  }
  return r;
}

HRESULT CDiscRunner::UpdateVideoPosition(int x, int y, int width, int height, float zoom) {
  if (!videoWindow_) return S_OK;
  auto* v = video();
  if (!v) return E_FAIL;
  // A box of all zeros means "fill the parent's client area" and keeps the stored zoom; any other
  // box is used as given, and its zoom is stored.
  if (x || y || width || height) {
    zoom_ = zoom;
  } else {
    const plat::RECT client = ParentClientRect();
    x = 0;
    y = 0;
    width = client.right;
    height = client.bottom;
  }
  plat::SetWindowPos(videoWindow_, nullptr, x, y, width, height, plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);

  std::int32_t W = 0, H = 0;
  v->GetNativeVideoSize(&W, &H);
  // For disc kind 1, or kind 33 with subkind 17, once past the opened state, height comes from the
  // aspect. For example, width 720 at 4:3 gives 540, and at 16:9 gives 405.
  const bool sizeCorrection = discKind_ == 1 || (discKind_ == 33 && discSubKind_ == 17);
  if (sizeCorrection && playState_ != kDiscClosed && playState_ != kDiscOpened) {
    tovelax::VideoAttributes attributes{};
    if (info() && SUCCEEDED(info()->GetVideoAttributes(&attributes)) && attributes.aspectX > 0)
      H = static_cast<std::int32_t>(std::int64_t{W} * attributes.aspectY / attributes.aspectX);
  }
  // Zoom stretches only the width; for example, 720 at 1.5 gives 1080.
  W = static_cast<std::int32_t>(static_cast<float>(W) * zoom_);

  // The picture is fitted inside the window's box according to the stored aspect mode.
  const discrunner::Box fitted = discrunner::FitByAspect(aspectMode_, {x, y, width, height}, W, H);
  const HRESULT dest =
      v->SetDestinationPosition(fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top);
  // The picture moves with its place, a still one included.
  RepaintVideo();
  // A failed destination returns before any scaling or source setup.
  if (FAILED(dest)) return dest;
  if (auto* d = decoder()) {
    const HRESULT scaling = d->SetScalingMode(0);
    // When the decoder accepts scaling mode 0, that result ends the call; otherwise the source is
    // set to the whole native picture.
    if (SUCCEEDED(scaling)) return scaling;
  }
  v->GetNativeVideoSize(&W, &H);
  return v->SetSourcePosition(0, 0, W, H);
}

// Computes the full-screen box first and fails before changing anything if there is none. It then
// saves the owner and styles, briefly shows the desktop window over the whole screen to own the
// video, sets the destination and full-screen mode, and hides it again.
HRESULT CDiscRunner::SetFullScreen() {
  auto* v = video();
  if (!v || !videoWindow_) return E_FAIL;
  // The monitor nearest to the video window's top-level window: the display
  // shows the whole window tree on one screen.
  const plat::RECT monitor{0, 0, plat::GetSystemMetrics(plat::SM_CXSCREEN),
                           plat::GetSystemMetrics(plat::SM_CYSCREEN)};

  std::optional<discrunner::Ratio> aspect;
  tovelax::VideoAttributes attributes{};
  if (info() && SUCCEEDED(info()->GetVideoAttributes(&attributes)))
    aspect = discrunner::Ratio{attributes.aspectX, attributes.aspectY};
  const auto rect = discrunner::FullScreenRect(aspectMode_, ToBox(monitor), aspect);
  if (!rect) return E_FAIL;

  v->GetOwner(&savedOwner_);
  v->GetWindowStyle(&savedStyle_);
  v->GetWindowStyleEx(&savedExStyle_);
  // Tells RestoreWindow that the saved owner and styles may be put back.
  savedValid_ = true;

  plat::MoveWindow(desktopWindow_, monitor.left, monitor.top, monitor.right, monitor.bottom, FALSE);
  plat::ShowWindow(desktopWindow_, plat::SW_SHOW);
  const HRESULT owner = v->SetOwner(desktopWindow_);
  // A zero-size destination is set before the computed one.
  const HRESULT reset = v->SetDestinationPosition(1, 1, 0, 0);
  const HRESULT dest = v->SetDestinationPosition(rect->left, rect->top, rect->right - rect->left,
                                                 rect->bottom - rect->top);
  const HRESULT full = v->SetFullScreenMode(1);
  plat::ShowWindow(desktopWindow_, plat::SW_HIDE);
  fullScreen_ = 1;
  RepaintVideo();
  // OR-ing the results makes any failed step give a failing result, but every step still runs.
  return owner | reset | dest | full;
}

// Hides the video and leaves full-screen mode. The saved owner is made the owner again with the
// video as a hidden child, or the owner is cleared when none was saved. The video is then shown,
// the saved styles are restored, and the picture is refitted.
HRESULT CDiscRunner::RestoreWindow() {
  auto* v = video();
  if (!v) return E_FAIL;
  ShowVideo(FALSE);
  v->SetFullScreenMode(0);
  if (savedValid_ && savedOwner_) {
    v->SetOwner(savedOwner_);
    v->SetMessageDrain(savedOwner_);
    v->SetWindowStyle(static_cast<std::int32_t>(plat::WS_CHILD));
    v->SetVisible(0);
  } else {
    v->SetOwner(nullptr);
  }
  ShowVideo(TRUE);
  if (savedValid_) {
    v->SetWindowStyle(savedStyle_);
    v->SetWindowStyleEx(savedExStyle_);
  }
  savedValid_ = false;
  fullScreen_ = 0;

  plat::RECT client{};
  if (videoWindow_) plat::GetClientRect(videoWindow_, &client);
  std::int32_t W = 0, H = 0;
  v->GetNativeVideoSize(&W, &H);
  // Fitted to the video window's own client area rather than the parent's, with no zoom or size
  // correction.
  const discrunner::Box fitted = discrunner::FitByAspect(aspectMode_, ToBox(client), W, H);
  const HRESULT dest =
      v->SetDestinationPosition(fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top);
  RepaintVideo();
  return dest;
}

void CDiscRunner::OnFrame(const std::shared_ptr<const tovelax::VideoFrame>& frame, const tovelax::Rect& destination,
                          const tovelax::Rect& source, bool visible) {
  // Kept even when it cannot be drawn yet (window hidden, no place for it):
  // a still picture is sent once, and the next paint of the window shows it.
  if (frame) shownFrame_ = frame;
  if (!visible || !frame) return;
  DrawFrame(*frame, destination, source);
}

void CDiscRunner::RepaintVideo() {
  if (videoWindow_) plat::InvalidateRect(videoWindow_, nullptr, plat::TRUE);
}

void CDiscRunner::PaintShownFrame() {
  auto* v = video();
  // Nothing is drawn without a kept frame, the video interface, or a visible window.
  if (!shownFrame_ || !v || !videoWindow_ || !plat::IsWindowVisible(videoWindow_)) return;
  tovelax::Rect destination{}, source{};
  if (FAILED(v->GetDestinationPosition(&destination.left, &destination.top, &destination.width, &destination.height)))
    return;
  // When the source position cannot be read, an empty box makes DrawFrame use the whole frame.
  if (FAILED(v->GetSourcePosition(&source.left, &source.top, &source.width, &source.height))) source = {};
  DrawFrame(*shownFrame_, destination, source);
}

void CDiscRunner::DrawFrame(const tovelax::VideoFrame& picture, const tovelax::Rect& destination,
                            const tovelax::Rect& source) {
  const tovelax::VideoFrame* frame = &picture;
  if (!videoWindow_ || destination.width <= 0 || destination.height <= 0) return;
  plat::SurfacePtr surface = plat::GetWindowSurface(videoWindow_);
  if (!surface) return;
  // Nearest-neighbour scaling of the source part of the frame onto the
  // destination rectangle; both are clipped to what exists.
  const tovelax::Rect src = source.width > 0 && source.height > 0
                                ? source
                                : tovelax::Rect{0, 0, static_cast<std::int32_t>(frame->width),
                                                static_cast<std::int32_t>(frame->height)};
  // A stride of 0 means rows are packed at 4 bytes per pixel.
  const std::size_t stride = frame->stride ? frame->stride : std::size_t{frame->width} * 4;
  for (int dy = 0; dy < destination.height; ++dy) {
    const int y = destination.top + dy;
    if (y < 0 || y >= surface->height()) continue;
    // Maps each destination row to a source row. For example, source height 480 drawn over 960
    // rows gives rows 0 and 1 from source row 0, and row 2 from source row 1.
    const std::int64_t sy = src.top + std::int64_t{dy} * src.height / destination.height;
    if (sy < 0 || sy >= frame->height) continue;
    std::uint32_t* row = surface->row(y);
    const std::uint8_t* line = frame->pixels.data() + static_cast<std::size_t>(sy) * stride;
    // A source row whose full width would run past the pixel buffer is skipped.
    if (static_cast<std::size_t>(sy) * stride + std::size_t{frame->width} * 4 > frame->pixels.size()) continue;
    for (int dx = 0; dx < destination.width; ++dx) {
      const int x = destination.left + dx;
      if (x < 0 || x >= surface->width()) continue;
      const std::int64_t sx = src.left + std::int64_t{dx} * src.width / destination.width;
      if (sx < 0 || sx >= frame->width) continue;
      const std::uint8_t* p = line + sx * 4;
      // The first three bytes fill the low, middle and high bytes of the pixel, and alpha is
      // forced opaque.
      row[x] = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | 0xFF000000u;
    }
  }
  plat::MarkWindowDrawn(videoWindow_, nullptr);
}
