/*
 * Plays a tape file as a simulated deck. A worker thread reads units (DV frames or TS chunks) at
 * the tape's pace and hands them to a frame sink. Command and Unplug set state_ and changed_ under
 * the mutex and wake the worker, which restarts its clock on each change. Play, wind and scan move
 * position_ until either end of the tape, where the deck stops and the tape-end sink is called.
 * Sinks are copied under the mutex and called without it.
 */
#include "outside/dvdevice/virtual_deck.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

#include "interfaces/dvdevice.h"
#include "platform/core/quit_worker.h"

namespace dvdev {

namespace {

using Clock = std::chrono::steady_clock;

bool Forward(TransportCommand c) {
  return c == TransportCommand::kPlay || c == TransportCommand::kFastForward || c == TransportCommand::kForwardScan;
}

}  // namespace

// fd_ may be negative. Every unit then fails to send, but the transport still runs and keeps time.
VirtualDeck::VirtualDeck(std::string path, Tape tape) : path_(std::move(path)), tape_(std::move(tape)) {
  fd_ = OpenTapeFile(path_);
  thread_ = std::thread([this] { Run(); });
}

VirtualDeck::~VirtualDeck() {
  // The worker is stopped before the file is closed because it reads from fd_.
  plat::QuitWorker(mutex_, quit_, wake_, thread_);
  if (fd_ >= 0) close(fd_);
}

void VirtualDeck::SetFrameSink(FrameSink sink) {
  std::lock_guard lock(mutex_);
  frameSink_ = std::move(sink);
}

void VirtualDeck::SetTapeEndSink(std::function<void()> sink) {
  std::lock_guard lock(mutex_);
  endSink_ = std::move(sink);
}

bool VirtualDeck::Command(TransportCommand command) {
  // Once unplugged, every command is refused.
  if (unplugged_) return false;
  {
    std::lock_guard lock(mutex_);
    state_ = command;
    changed_ = true;
  }
  wake_.notify_all();
  return true;
}

void VirtualDeck::Unplug() {
  unplugged_ = true;
  std::lock_guard lock(mutex_);
  state_ = TransportCommand::kStop;
  changed_ = true;
  wake_.notify_all();
}

void VirtualDeck::Seek(long unit) {
  const long last = tape_.UnitCount() - 1;
  // Clamped into the tape. With 100 units, Seek(250) gives 99 and Seek(-3) gives 0.
  position_ = unit < 0 ? 0 : (unit > last ? last : unit);
}

int VirtualDeck::TransportCode() const {
  std::lock_guard lock(mutex_);
  switch (state_) {
    case TransportCommand::kPlay:
      return dvcode::kPlay;
    case TransportCommand::kPause:
      return dvcode::kPause;
    case TransportCommand::kFastForward:
    case TransportCommand::kForwardScan:
      return dvcode::kFastForward;
    case TransportCommand::kRewind:
    case TransportCommand::kReverseScan:
      return dvcode::kRewind;
    case TransportCommand::kStop:
      return dvcode::kStop;
  }
  return dvcode::kStop;
}

Timecode VirtualDeck::CurrentTimecode() const {
  const long pos = position_;
  // For kind 1 the position is already a frame number. For TS, the unit's time in seconds becomes
  // frames, rounded: 1.5 s at 25 fps gives 37.5 + 0.5, which truncates to 38.
  if (tape_.kind == 1) return FrameTimecode(pos, tape_.frameRate);
  const double seconds = tape_.Unit(pos).seconds;
  return FrameTimecode(static_cast<long>(seconds * tape_.frameRate + 0.5), tape_.frameRate);
}

bool VirtualDeck::SendUnit(long index, bool still) {
  const TapeUnit unit = tape_.Unit(index);
  buffer_.resize(unit.bytes);
  // A missing file or a short read returns false without calling the sink. buffer_ is reused
  // across units.
  if (fd_ < 0 || pread(fd_, buffer_.data(), unit.bytes, static_cast<off_t>(unit.offset)) != static_cast<ssize_t>(unit.bytes)) {
    return false;
  }
  FrameSink sink;
  {
    std::lock_guard lock(mutex_);
    sink = frameSink_;
  }
  if (sink) sink(buffer_.data(), buffer_.size(), still);
  return true;
}

void VirtualDeck::Run() {
  const long count = tape_.UnitCount();
  // One frame period, for example 40 ms at 25 fps.
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / tape_.frameRate));
  std::unique_lock lock(mutex_);
  Clock::time_point next = Clock::now();
  double startSeconds = 0;       // tape time at `origin`
  Clock::time_point origin = next;
  while (!quit_) {
    // On any command the clock restarts now from the current unit's tape time. A pause sends that
    // unit once as a still, and the next pass sees kPause and waits.
    if (changed_) {
      changed_ = false;
      next = origin = Clock::now();
      startSeconds = tape_.Unit(position_).seconds;
      if (state_ == TransportCommand::kPause) {
        lock.unlock();
        SendUnit(position_, true);  // the still picture
        lock.lock();
        continue;
      }
    }
    const TransportCommand state = state_;
    if (state == TransportCommand::kStop || state == TransportCommand::kPause) {
      wake_.wait(lock, [this] { return quit_ || changed_; });
      continue;
    }
    // Returns true when woken by quit or a new command, so the loop starts over. A timeout means
    // the next unit is due.
    if (wake_.wait_until(lock, next, [this] { return quit_ || changed_; })) continue;
    long pos = position_;
    const bool forward = Forward(state);
    if (state == TransportCommand::kPlay) {
      lock.unlock();
      SendUnit(pos, false);
      lock.lock();
      ++pos;
      if (tape_.kind == 2 && pos < count) {
        // TS units are timed by their PCR.
        next = origin + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(tape_.Unit(pos).seconds - startSeconds));
      } else {
        // DV steps from the previous deadline, not from now, so a late tick is made up by the
        // ticks after it.
        next += period;
      }
    } else {
      // Winding jumps kWindFactor units per period. Only the scan commands show the unit. Fast
      // forward and rewind send nothing.
      pos += forward ? kWindFactor : -kWindFactor;
      if (pos >= 0 && pos < count &&
          (state == TransportCommand::kForwardScan || state == TransportCommand::kReverseScan)) {
        lock.unlock();
        SendUnit(pos, false);
        lock.lock();
      }
      next += period;
    }
    if (pos >= count || pos < 0) {
      // The tape's end (or its start, winding back): the deck stops.
      position_ = pos < 0 ? 0 : count - 1;
      state_ = TransportCommand::kStop;
      std::function<void()> end = endSink_;
      lock.unlock();
      if (end) end();
      lock.lock();
      continue;
    }
    position_ = pos;
  }
}

}  // namespace dvdev
