// The library's events pumped into the client's sink, the video window's
// messages, and the client thread's messages run while the library waits.
#include "engines/playback/discrunner/disc_runner.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include "engines/playback/discrunner/disc_runner_internal.h"
#include "platform/com/hresult.h"
#include "platform/win/display_link.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using plat::FAILED;
using plat::SUCCEEDED;
using discrunner::kNormalSpeed;

// Drains the library's queue while bound and not ended. HandleEvent sets the ended flag on
// completion, on an error and on most stops, so the loop stops right after the event that ended
// playback. A failed read or a missing event interface also stops it.
void CDiscRunner::PumpEvents() {
  // A sink may release the engine from inside a call; hold it until the pump ends.
  plat::ComPtr<IDiscRunner> keep(static_cast<IDiscRunner*>(this));
  while (api() && !ended_) {
    // Fetched again on every pass because a handler may have unbound the library.
    auto* e = events();
    if (!e) break;
    std::int32_t code = 0;
    std::intptr_t value1 = 0, value2 = 0;
    if (FAILED(e->GetEvent(&code, &value1, &value2))) break;
    HandleEvent(code, value1, value2);
    // Every event taken is given back, including the one that ended reading.
    if (auto* still = events()) still->FreeEvent(code, value1, value2);
  }
}

void CDiscRunner::HandleEvent(std::int32_t code, std::intptr_t value1, std::intptr_t value2) {
  // Most events carry a 32-bit value in value1; value2 is read only for the angle and wrong-region
  // events.
  const auto v1 = static_cast<std::int32_t>(value1);
  switch (code) {
    case tovelax::kEvComplete:
      ended_ = 1;
      if (sink_) sink_->OnComplete();
      break;
    case tovelax::kEvDomainChange:
      // Domains 1 to 5 are recorded and hinted to the decoder, and 2 and 3 also refit the picture
      // to the parent. The sink hears every domain change, out-of-range ones included.
      if (v1 >= 1 && v1 <= 5) {
        domain_ = v1;
        if (v1 == 2 || v1 == 3) UpdateVideoPosition(0, 0, 0, 0, 1.0f);
        if (auto* d = decoder()) d->SetDecoderProperty(tovelax::kDecPropDomainHint, &v1, sizeof v1);
      }
      if (sink_) sink_->OnDomainChange(v1);
      break;
    case tovelax::kEvTitleChange:
      title_ = v1;
      if (sink_) sink_->OnTitleChange(v1);
      break;
    case tovelax::kEvChapterStart:
      if (sink_) sink_->OnChapterStart(v1);
      // A chapter start also refreshes the audio stream count and current stream before the sink
      // is told.
      [[fallthrough]];
    case tovelax::kEvAudioStreamChange:
      if (auto* i = info()) i->GetCurrentAudio(&audioCount_, &audioCurrent_);
      if (sink_) sink_->OnAudioChange(audioCount_);
      break;
    case tovelax::kEvSubtitleStreamChange: {
      std::int32_t disabled = 0;
      int enabled = 0;
      if (auto* i = info()) {
        i->GetSubtitleState(&subtitleCount_, &subtitleCurrent_, &disabled);
        // At most 64 streams are asked. The count kept is the number enabled, so four streams with
        // only 1 and 3 enabled give 2, and with no info it becomes 0.
        for (int s = 0; s < subtitleCount_ && s < 64; ++s)
          if (i->IsSubtitleStreamEnabled(s) == tovelax::kOk) ++enabled;
      }
      subtitleCount_ = enabled;
      if (sink_) sink_->OnSubtitleChange(subtitleCount_);
      break;
    }
    case tovelax::kEvAngleChange:
      angleCount_ = v1;
      angleCurrent_ = static_cast<std::int32_t>(value2);
      if (sink_) sink_->OnAngleChange(v1);
      break;
    case tovelax::kEvButtonChange:
      if (sink_) sink_->OnButtonChange(v1);
      break;
    case tovelax::kEvValidOpsChange:
      if (sink_) sink_->OnValidOperationsChange(static_cast<std::uint32_t>(value1));
      break;
    case tovelax::kEvError:
      ended_ = 1;
      if (v1 == tovelax::kErrWrongRegion) {
        // Guards against the sink causing another wrong-region error from inside its own handler
        // and being called again.
        if (sink_ && !inInvalidRegion_) {
          inInvalidRegion_ = true;
          sink_->OnInvalidRegion(static_cast<std::int32_t>(value2));
          inInvalidRegion_ = false;
        }
      } else if (v1 == tovelax::kErrParentalLevelTooLow) {
        if (sink_) sink_->OnParentalLevelTooLow();
      }
      break;
    case tovelax::kEvRateChange:
      if (sink_) {
        // A scan ends when the rate returns to normal speed; the state changes only when a sink is
        // set.
        if (playState_ == kDiscScanning && v1 == kNormalSpeed) playState_ = kDiscPlaying;
        sink_->OnRateChange(v1);
      }
      break;
    case tovelax::kEvParentalLevelChange:
      if (sink_) sink_->OnParentalLevelChange(v1);
      break;
    case tovelax::kEvStopped:
      // For disc kind 1, a stop neither ends reading nor reaches the sink.
      if (discKind_ == 1) break;
      ended_ = 1;
      if (sink_) sink_->OnStopped();
      break;
    case tovelax::kEvDiscEjected:
      if (sink_) sink_->OnDiscEjected();
      break;
    case tovelax::kEvDiscInserted:
      if (sink_) sink_->OnDiscInserted();
      break;
    case tovelax::kEvTimeChange:
      if (sink_) {
        std::uint32_t current = 0;
        if (auto* i = info()) i->GetCurrentTime(&current);
        // The event's value points to a time code valid until the event is freed.
        const std::uint32_t eventTime =
            value1 ? tovelax::PackTime(*reinterpret_cast<const tovelax::TimeCode*>(value1)) : 0;
        // Both pointers are to locals and are valid only during the call.
        sink_->OnTimeChange(&eventTime, &current);
      }
      break;
    case tovelax::kEvVideoSizeChange:
      UpdateVideoPosition(0, 0, 0, 0, 1.0f);
      break;
    case tovelax::kEvAudioUndecodable:
    case tovelax::kEvAudioDecodeFailed:
      if (sink_) sink_->OnLibraryNotice();
      break;
    default:
      break;
  }
}

plat::LRESULT CDiscRunner::VideoWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  // Messages go to the current engine; with none, all of them go straight to default handling.
  CDiscRunner* self = Current();
  if (self) {
    switch (msg) {
      case kEventMessage:
        self->PumpEvents();
        break;
      case tovelax::kFrameReadyMessage:
        if (auto* v = self->video()) v->DeliverFrame();
        break;
      case plat::WM_PAINT: {
        // The erase blacks the window out; the newest picture goes back on top.
        plat::PAINTSTRUCT ps;
        plat::BeginPaint(hwnd, &ps);
        // Only the engine's own video window redraws the kept frame.
        if (hwnd == self->videoWindow_) self->PaintShownFrame();
        plat::EndPaint(hwnd, &ps);
        return 0;
      }
      case plat::WM_ERASEBKGND: {
        plat::RECT client{};
        plat::GetClientRect(hwnd, &client);
        if (plat::SurfacePtr surface = plat::GetWindowSurface(hwnd)) {
          // Paints every client pixel opaque black; returning 1 marks the background as erased
          // even when no surface was available.
          for (int y = client.top; y < client.bottom; ++y)
            for (int x = client.left; x < client.right; ++x) surface->set_pixel(x, y, 0xFF000000u);
          plat::MarkWindowDrawn(hwnd, nullptr);
        }
        return 1;
      }
      case plat::WM_MOUSEMOVE:
        if (auto* t = self->transport();
            t && SUCCEEDED(t->SelectButtonAtPoint(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam)))) {
          plat::SetCursor(plat::LoadCursor(nullptr, plat::IDC_HAND));
        } else if (plat::HWND parent = plat::GetParent(hwnd)) {
          plat::PostMessage(parent, msg, wParam, lParam);
        }
        break;
      case plat::WM_LBUTTONUP:
        if (auto* t = self->transport())
          t->ActivateButtonAtPoint(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam));
        // A click activates any button under it and is always passed on to the parent as well.
        if (plat::HWND parent = plat::GetParent(hwnd)) plat::PostMessage(parent, msg, wParam, lParam);
        break;
      default:
        break;
    }
  }
  return plat::DefWindowProc(hwnd, msg, wParam, lParam);
}

void CDiscRunner::Post(tovelax::HWND window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  plat::PostMessage(window, message, wparam, lparam);
}

// Dispatches this thread's messages for about ms milliseconds, sleeping between them until input
// arrives or time runs out.
void CDiscRunner::WaitOnClientThread(unsigned ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    plat::MSG msg;
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      if (msg.message == plat::WM_QUIT) {
        // The loop that waits for it gets it back once the open is over.
        plat::PostQuitMessage(static_cast<int>(msg.wParam));
        // The rest of the wait is slept without dispatching, since the thread is quitting.
        std::this_thread::sleep_until(deadline);
        return;
      }
      plat::TranslateMessage(&msg);
      plat::DispatchMessage(&msg);
    }
    const auto now = Clock::now();
    if (now >= deadline) return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    // The extra millisecond keeps a remainder that rounded down to 0 from waking at once and
    // spinning; for example, 0.4 ms left waits 1 ms.
    plat::MsgWaitForMultipleObjects(0, nullptr, plat::FALSE, static_cast<plat::DWORD>(left) + 1, plat::QS_ALLINPUT);
  }
}
