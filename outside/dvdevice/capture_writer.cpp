/*
 * Runs a capture on its own thread. Push queues each received frame, and the writer thread pulls
 * the bytes back out through Read, either copying them straight to the file (transport streams and
 * raw DV) or handing them to TranscodeDv. The queue, its end flag and the failure cause share
 * mutex_, and wake_ wakes Read when a frame arrives or Finish sets ending_. The destructor calls
 * Finish because the thread uses the writer through a raw pointer. A failed write is reported
 * through the settings' callbacks, and the rest of the stream is then read and discarded.
 */
#include "outside/dvdevice/capture_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "outside/dvdevice/dv_transcode.h"
#include "platform/sys/atomic_file.h"

namespace dvdev {

WriterSettings SettingsFromBlock(const EncoderBlock& block, int kind, bool rawDv) {
  WriterSettings s;
  s.kind = kind;
  s.format = block.format;
  s.rawDv = rawDv;
  // strnlen bounds the copy to the field, so a path that fills the whole field without a
  // terminator is cut at its end.
  s.path.assign(block.filePath, strnlen(block.filePath, sizeof block.filePath));
  s.videoBitRate = block.videoBitRate;
  s.width = block.width;
  s.height = block.height;
  // The GOP length is the number of characters in the gop string, e.g. a 15-character string gives
  // 15 pictures per GOP.
  s.gopLength = static_cast<int>(strnlen(block.gop, sizeof block.gop));
  s.lowerRate = block.lowerRate;
  s.upperRate = block.upperRate;
  s.audioKbps = block.audioBitRate;
  return s;
}

bool WritableFormat(int kind, int format) {
  // A transport stream is written as received, so any format word passes; for DV only formats 0 to
  // 4, 6 and 7 are accepted.
  if (kind == 2) return true;
  return format == 0 || format == 1 || format == 2 || format == 3 || format == 4 || format == 6 || format == 7;
}

std::unique_ptr<CaptureWriter> CaptureWriter::Start(WriterSettings settings) {
  if (settings.path.empty() || !WritableFormat(settings.kind, settings.format)) return nullptr;
  std::unique_ptr<CaptureWriter> writer(new CaptureWriter(std::move(settings)));
  // The thread starts only once the object is fully built; the returned unique_ptr stays its
  // owner.
  writer->thread_ = std::thread([w = writer.get()] { w->Run(); });
  return writer;
}

CaptureWriter::CaptureWriter(WriterSettings settings) : settings_(std::move(settings)) {
  // The writer keeps the cause for its owner, and passes it on.
  settings_.onWriteFailure = [this, next = std::move(settings_.onWriteFailure)](const std::string& cause) {
    NoteWriteFailure(cause);
    if (next) next(cause);
  };
}

CaptureWriter::~CaptureWriter() { Finish(); }

void CaptureWriter::Push(const std::uint8_t* data, std::size_t size) {
  // Counted before the lock, so frames refused after the end or for a full queue still count as
  // received.
  ++received_;
  {
    std::lock_guard lock(mutex_);
    if (ending_) return;
    // At kQueueFrames (100) queued frames the new one is dropped rather than waited on, e.g. the
    // 101st frame while the writer is behind.
    if (queue_.size() >= kQueueFrames) {
      ++dropped_;
      return;
    }
    queue_.emplace_back(data, data + size);
  }
  wake_.notify_one();
}

bool CaptureWriter::Finish() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  // Joining waits for the queue to drain, since Read keeps handing out queued bytes after ending_
  // and returns 0 only once the queue is empty.
  if (thread_.joinable()) thread_.join();
  return ok_ && !failed_;
}

int CaptureWriter::Read(std::uint8_t* out, int size) {
  std::unique_lock lock(mutex_);
  // Hands out the current frame piece by piece and takes the next one only when it is used up; it
  // returns 0 only once ending_ is set and the queue is empty.
  while (currentPos_ >= current_.size()) {
    wake_.wait(lock, [this] { return ending_ || !queue_.empty(); });
    if (queue_.empty()) return 0;  // the end
    current_ = std::move(queue_.front());
    queue_.pop_front();
    currentPos_ = 0;
  }
  // A read may return fewer bytes than asked for and never spans two frames.
  const std::size_t n = std::min(static_cast<std::size_t>(size), current_.size() - currentPos_);
  std::memcpy(out, current_.data() + currentPos_, n);
  currentPos_ += n;
  return static_cast<int>(n);
}

void CaptureWriter::Run() {
  // Transport streams and raw DV are copied as they come; anything else is transcoded.
  ok_ = settings_.kind == 2 || settings_.rawDv ? RunRaw() : RunDv();
  if (!ok_) {
    failed_ = true;
    // Told at once: the camcorder keeps sending until the capture is
    // stopped, which only this notice brings about.
    if (settings_.onError) settings_.onError();
    // Keep reading so the sender's frames go somewhere until Finish.
    std::uint8_t sink[65536];
    while (Read(sink, sizeof sink) > 0) {
    }
  }
}

std::string CaptureWriter::failureCause() const {
  std::lock_guard lock(mutex_);
  return failureCause_;
}

void CaptureWriter::NoteWriteFailure(const std::string& cause) {
  std::lock_guard lock(mutex_);
  if (failureCause_.empty()) failureCause_ = cause;
}

// Tells why the capture file could not be written, once per capture.
static bool CaptureWriteFailed(const WriterSettings& settings, int error) {
  const std::string cause = plat::WriteFailureCause(error);
  std::fprintf(stderr, "capture: cannot write \"%s\": %s\n", settings.path.c_str(), cause.c_str());
  if (settings.onWriteFailure) settings.onWriteFailure(cause);
  return false;
}

bool CaptureWriter::RunRaw() {
  const int fd = open(settings_.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return CaptureWriteFailed(settings_, errno);
  std::uint8_t chunk[65536];
  int error = 0;
  // Reads until the end or the first error; after an error the loop stops and Run drains the
  // remaining frames.
  for (int n = 0; !error && (n = Read(chunk, sizeof chunk)) > 0;) {
    for (int done = 0; done < n;) {
      const ssize_t w = write(fd, chunk + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        // A write of zero bytes is treated as a full disk.
        error = w < 0 ? errno : ENOSPC;
        break;
      }
      done += static_cast<int>(w);
    }
  }
  // Flush and close errors count only when no write failed first, so the reported cause is the
  // earliest one.
  if (fsync(fd) != 0 && !error) error = errno;
  if (close(fd) != 0 && !error) error = errno;
  return error ? CaptureWriteFailed(settings_, error) : true;
}

bool CaptureWriter::RunDv() {
  return TranscodeDv([this](std::uint8_t* out, int size) { return Read(out, size); }, settings_);
}

}  // namespace dvdev
