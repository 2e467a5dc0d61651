// Transport and the play-state machine: play, pause, stop, scanning,
// chapter steps, menus, and the number entry that picks a title, chapter or
// button by its digits.
#include "engines/playback/discrunner/disc_runner.h"

#include <climits>
#include <cstdint>

#include "engines/playback/discrunner/disc_runner_internal.h"
#include "platform/com/hand_out.h"
#include "platform/com/hresult.h"
#include "platform/win/message.h"

using plat::E_FAIL;
using plat::E_POINTER;
using plat::HRESULT;
using plat::S_OK;
using plat::SUCCEEDED;
using discrunner::kCmdFlags;
using discrunner::kNormalSpeed;

namespace {
// The library's result for a step past the end. ChapterStep maps it to 1, a non-negative HRESULT
// that SUCCEEDED accepts.
constexpr HRESULT kTrackAtEnd = tovelax::kTrackAtEnd;
}  // namespace

// Moves the state machine into playing from opened, stopped, paused or scanning. Any other state,
// playing included, returns E_FAIL and leaves the state unchanged.
HRESULT CDiscRunner::Play() {
  auto* t = transport();
  if (!t) return E_FAIL;
  HRESULT hr = S_OK;
  switch (playState_) {
    case kDiscOpened:
    case kDiscStopped:
      if (resumePending_) {
        // Continue where the disc was left; without a bookmark play from the start.
        tovelax::ResumeRecord record{};
        // resumeApplied_ records whether the bookmark was restored; the next line decides by it.
        resumeApplied_ = t->RestoreBookmark(&record) == tovelax::kOk;
      }
      // After a restored bookmark, Play is not called and the result is S_OK. Otherwise the
      // transport plays. Either way the pending resume is spent.
      hr = resumeApplied_ && resumePending_ ? S_OK : t->Play();
      resumePending_ = false;
      break;
    case kDiscPaused:
      hr = t->Resume();
      break;
    case kDiscScanning: {
      std::int32_t speed = kNormalSpeed;
      // If GetSpeed fails, speed stays at normal and no scan call is made. A scan that is already
      // at normal speed needs no call either.
      t->GetSpeed(&speed);
      if (speed != kNormalSpeed) hr = t->ForwardScan(kNormalSpeed);
      break;
    }
    default:
      return E_FAIL;
  }
  // Every handled case reaches this line, so the state reads playing whatever hr holds.
  playState_ = kDiscPlaying;
  return hr;
}

// Works as a toggle. Playing or scanning pauses; paused resumes. Any other state returns E_FAIL.
HRESULT CDiscRunner::Pause() {
  auto* t = transport();
  if (!t) return E_FAIL;
  if (playState_ == kDiscPlaying || playState_ == kDiscScanning) {
    const HRESULT hr = t->Pause();
    playState_ = kDiscPaused;
    return hr;
  }
  if (playState_ == kDiscPaused) {
    const HRESULT hr = t->Resume();
    std::int32_t speed = kNormalSpeed;
    t->GetSpeed(&speed);
    // A paused scan resumes at its scan speed, so the speed read back decides between playing and
    // scanning.
    playState_ = speed == kNormalSpeed ? kDiscPlaying : kDiscScanning;
    return hr;
  }
  return E_FAIL;
}

HRESULT CDiscRunner::Stop() {
  auto* t = transport();
  if (!t) return E_FAIL;
  // Stops from any state once a transport exists, and the state becomes stopped even if the call
  // fails.
  const HRESULT hr = t->Stop();
  playState_ = kDiscStopped;
  return hr;
}

// Shared tail of FastForward and Rewind. On success the state follows the reported speed, so a
// scan at normal speed counts as playing. On failure the state is left alone and the result is
// passed through.
HRESULT CDiscRunner::ScanResult(HRESULT scanResult) {
  if (SUCCEEDED(scanResult)) {
    std::int32_t speed = kNormalSpeed;
    transport()->GetSpeed(&speed);
    playState_ = speed == kNormalSpeed ? kDiscPlaying : kDiscScanning;
  }
  return scanResult;
}

HRESULT CDiscRunner::FastForward(int speed) {
  auto* t = transport();
  return t ? ScanResult(t->ForwardScan(speed)) : E_FAIL;
}

HRESULT CDiscRunner::Rewind(int speed) {
  auto* t = transport();
  return t ? ScanResult(t->BackwardScan(speed)) : E_FAIL;
}

HRESULT CDiscRunner::ChapterStep(bool next) {
  auto* t = transport();
  if (!t) return E_FAIL;
  HRESULT hr = E_FAIL;
  // Disc kind 3 steps through the track control with fixed arguments. Every other kind steps
  // through the transport's chapter calls.
  if (discKind_ == 3) {
    auto* track = api()->TrackControl();
    if (!track) return E_FAIL;
    hr = track->PlayTrack(next ? 7 : 6, 255, 255, 0xFFFF, -1, 0xFFFF);
    // As for chapters: no further track yields 1, so the scan handling below still runs.
    if (hr == kTrackAtEnd) hr = 1;
  } else {
    hr = next ? t->NextChapter() : t->PrevChapter();
    if (hr == kTrackAtEnd) hr = 1;  // no further chapter
  }
  // A step taken while scanning drops back to normal speed. FastForward sets playState_ from the
  // reported speed, and a backward step then forces playing.
  if (SUCCEEDED(hr) && playState_ == kDiscScanning) {
    FastForward(kNormalSpeed);
    if (!next) playState_ = kDiscPlaying;
  }
  // For kind 18 a plain success also becomes 1, so a step and no further chapter look alike to the
  // caller.
  if (discKind_ == 18 && hr == S_OK) return 1;
  return hr;
}

HRESULT CDiscRunner::NextChapter() { return ChapterStep(true); }
HRESULT CDiscRunner::PrevChapter() { return ChapterStep(false); }

HRESULT CDiscRunner::DvdOp24() {
  auto* n = nav();
  if (!n) return E_FAIL;
  // The result of ReturnFromMenu is ignored; the chapter step decides the return value.
  n->ReturnFromMenu(kCmdFlags);
  return PrevChapter();
}

HRESULT CDiscRunner::ShowMenu(int kind) {
  auto* t = transport();
  if (!t) return E_FAIL;
  // Kinds outside kMenuTitle..kMenuChapter are refused before the transport sees them.
  if (kind < tovelax::kMenuTitle || kind > tovelax::kMenuChapter) return E_FAIL;
  return t->ShowMenu(kind);
}

HRESULT CDiscRunner::MenuNavigate(int code) {
  auto* t = transport();
  if (!t) return E_FAIL;
  switch (code) {
    case 1: return t->SelectUpperButton();
    case 2: return t->SelectLowerButton();
    case 3: return t->SelectLeftButton();
    case 4: return t->SelectRightButton();
    case 5: return t->ActivateButton();
    default: return E_FAIL;
  }
}

HRESULT CDiscRunner::GetPlayState(int* state) { return plat::HandOut(state, playState_); }

HRESULT CDiscRunner::GetPlaySpeed(int* speed) {
  auto* t = transport();
  if (!t) return E_FAIL;
  std::int32_t value = 0;
  const HRESULT hr = t->GetSpeed(&value);
  // The speed is read even when the caller passes null, so the transport's result still comes
  // back.
  if (speed) *speed = value;
  return hr;
}

// Builds a number from digits entered one at a time. The number is committed at once when a
// further digit could only exceed the transport's range. Otherwise it waits for a kDigitCommitMs
// timer, which each new digit restarts.
HRESULT CDiscRunner::EnterDigit(int digit) {
  auto* t = transport();
  if (!t) return E_FAIL;
  if (digit < 0 || digit > 9) return plat::E_INVALIDARG;
  // A number too long for any title, chapter or button starts anew.
  if (digitValue_ > (INT_MAX - 9) / 10) digitValue_ = 0;
  digitValue_ = digitValue_ * 10 + digit;
  std::int32_t lowest = 0, highest = 0;
  t->GetNumberRange(&lowest, &highest);
  // Only the low byte of each bound counts.
  const int low = lowest & 0xFF;
  const int high = highest & 0xFF;
  // Example with a range of 1..25: a 2 gives 2, and 25 < 12 is false, so it waits. A following 5
  // gives 25, and 25 < 35 commits at once. A first 0 waits, since 0 is below the low bound.
  if (high < digitValue_ + 10 && digitValue_ >= low) return CommitDigits();
  // Killing the running timer before setting a new one means only the last digit's timer can
  // commit. The timer has no window and reaches the runner through DigitTimerProc.
  if (digitTimer_) plat::KillTimer(nullptr, digitTimer_);
  digitTimer_ = plat::SetTimer(nullptr, 0, kDigitCommitMs, &CDiscRunner::DigitTimerProc);
  return S_OK;
}

HRESULT CDiscRunner::CommitDigits() {
  if (digitTimer_) plat::KillTimer(nullptr, digitTimer_);
  digitTimer_ = 0;
  // The timer and the accumulated value are cleared before the selection call, so the next digit
  // starts a fresh number even if SelectByNumber fails.
  const int number = digitValue_;
  digitValue_ = 0;
  auto* t = transport();
  return t ? t->SelectByNumber(number) : E_FAIL;
}

// A timer callback with no object argument: it acts on whichever runner Current() returns and does
// nothing when there is none.
void CDiscRunner::DigitTimerProc(plat::HWND, plat::UINT, plat::UINT_PTR, plat::DWORD) {
  if (CDiscRunner* self = Current()) self->CommitDigits();
}

HRESULT CDiscRunner::DvdOp84() {
  auto* t = transport();
  return t ? t->ClearNumberEntry() : E_FAIL;
}
