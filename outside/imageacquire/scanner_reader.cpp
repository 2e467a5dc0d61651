/*
 * Scans one page from a SANE device into a new PNG file. ScanToPng opens a SaneSession, which
 * holds the process-wide SaneInUse mutex and has SANE initialised for the whole scan, so a device
 * listing on another thread cannot run sane_exit under it. sane_read delivers bytes in pieces of
 * any size; they are gathered into one scan line at a time, and each full line is turned into
 * opaque 32-bit pixels by PixelAt. The finished picture is encoded to PNG and written to a file
 * that must not exist yet. Every failure returns false and puts a short reason in `error` when one
 * is given.
 */
#include "outside/imageacquire/scanner_reader.h"

// The platform header goes first: SANE's headers define TRUE and FALSE as macros.
#include "platform/gdi/png_codec.h"

#include <fcntl.h>
#include <sane/sane.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "outside/imageacquire/image_devices.h"
#include "outside/imageacquire/library_allocations.h"
#include "outside/imageacquire/resident_drivers.h"

namespace imageacquire {
namespace {

// SANE is process-wide: one session at a time, holding it for its run.
class SaneSession {
 public:
  // The mutex is locked in the member initialiser, before sane_init. The lock_guard member is
  // destroyed only after the destructor body has run sane_exit, so SANE is shut down while the
  // lock is still held.
  SaneSession() : inUse_(SaneInUse()) {
    LibraryAllocationsIgnored scope;
    PrepareSaneConfiguration();
    SANE_Int version = 0;
    ok_ = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
  }
  ~SaneSession() {
    LibraryAllocationsIgnored scope;
    // Only a SANE that started is shut down; after a failed sane_init there is nothing to exit.
    if (ok_) sane_exit();
  }
  bool ok() const { return ok_; }

 private:
  std::lock_guard<std::mutex> inUse_;
  bool ok_ = false;
};

// Returns pixel x as 0xAARRGGBB with alpha always 0xFF. An RGB pixel is three bytes, so for x = 2
// the bytes at 6, 7 and 8 become red, green and blue. A grey value is copied into all three
// channels. Only the frame formats ScanToPng accepts reach here.
std::uint32_t PixelAt(const SANE_Parameters& p, const std::uint8_t* line, int x) {
  if (p.format == SANE_FRAME_RGB) {
    const std::uint8_t* px = line + static_cast<std::size_t>(x) * 3;
    return 0xFF000000u | (std::uint32_t{px[0]} << 16) | (std::uint32_t{px[1]} << 8) | px[2];
  }
  std::uint8_t v = 0;
  // One-bit pixels are packed from the most significant bit down: x = 10 tests byte 1 under mask
  // 0x80 >> 2 = 0x20.
  if (p.depth == 1) {
    // Line art: a set bit is black.
    v = (line[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
  } else {
    v = line[x];
  }
  return 0xFF000000u | (std::uint32_t{v} << 16) | (std::uint32_t{v} << 8) | v;
}

}  // namespace

bool ScanToPng(const std::string& device, const std::string& target, const ScanCallbacks& callbacks,
               std::string* error) {
  // Fills `error` only when the caller passed one, and always yields false so each check can
  // return it directly.
  auto fail = [&](const std::string& reason) {
    if (error) *error = reason;
    return false;
  };
  // Declared before the Closer below, so on every return sane_close runs first and the session's
  // sane_exit and unlock come after it.
  SaneSession sane;
  if (!sane.ok()) return fail("SANE does not start");
  SANE_Handle handle = nullptr;
  LibraryAllocationsIgnored scope;
  if (sane_open(device.c_str(), &handle) != SANE_STATUS_GOOD) return fail("cannot open scanner \"" + device + "\"");
  KeepLoadedDriversResident();
  struct Closer {
    SANE_Handle h;
    ~Closer() { sane_close(h); }
  } closer{handle};

  if (sane_start(handle) != SANE_STATUS_GOOD) return fail("the scanner does not start");
  SANE_Parameters p{};
  // Accepts only 8-bit grey, 1-bit grey and 8-bit RGB frames; any other combination, or a frame
  // with no bytes or pixels per line, cancels the started frame before failing.
  if (sane_get_parameters(handle, &p) != SANE_STATUS_GOOD || p.bytes_per_line <= 0 || p.pixels_per_line <= 0 ||
      (p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB) || (p.depth != 8 && p.depth != 1) ||
      (p.format == SANE_FRAME_RGB && p.depth != 8)) {
    sane_cancel(handle);
    return fail("the scanner's picture format is not supported");
  }
  // A non-positive p.lines means the height is not known in advance: `expected` is then 0 and no
  // progress is reported. kMaxLines caps the height either way.
  constexpr int kMaxLines = 20000;
  const int expected = p.lines > 0 ? p.lines : 0;
  std::vector<std::uint8_t> line(static_cast<std::size_t>(p.bytes_per_line));
  std::vector<std::uint32_t> pixels;
  std::size_t filled = 0;
  int lines = 0;
  for (;;) {
    if (callbacks.shouldStop && callbacks.shouldStop()) {
      sane_cancel(handle);
      return fail("stopped");
    }
    SANE_Int got = 0;
    // Reads into the unfilled tail of the line buffer; after a short read `filled` keeps its place
    // and the loop reads again until the line is complete.
    const SANE_Status status =
        sane_read(handle, line.data() + filled, static_cast<SANE_Int>(line.size() - filled), &got);
    if (status == SANE_STATUS_EOF) break;
    if (status != SANE_STATUS_GOOD) {
      sane_cancel(handle);
      return fail("the scan failed");
    }
    filled += static_cast<std::size_t>(got);
    if (filled < line.size()) continue;
    filled = 0;
    for (int x = 0; x < p.pixels_per_line; ++x) pixels.push_back(PixelAt(p, line.data(), x));
    ++lines;
    // Progress is a percentage of the announced height: 150 lines of 600 report 25.
    if (callbacks.progress && expected > 0) callbacks.progress(lines * 100 / expected);
    if (lines >= kMaxLines) break;
  }
  // Reached on end of frame or at the line cap; bytes of an incomplete last line are dropped.
  sane_cancel(handle);
  if (lines == 0) return fail("the scan is empty");

  // `pixels` holds exactly lines × pixels_per_line values, one per pixel of the surface in row
  // order.
  plat::Surface surface(p.pixels_per_line, lines);
  std::copy(pixels.begin(), pixels.end(), surface.data());
  const std::vector<std::uint8_t> png = plat::gdi::EncodePng(surface, false);
  if (png.empty()) return fail("the scan could not be encoded");
  // O_EXCL makes an existing target fail the call, so no existing file is overwritten; the mode is
  // still reduced by the process umask.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + target);
  std::size_t written = 0;
  // write may take fewer bytes than asked; the loop continues from where it stopped, and a zero or
  // negative result ends it with `written` short.
  while (written < png.size()) {
    const ssize_t n = ::write(fd, png.data() + written, png.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const bool ok = written == png.size() && ::close(fd) == 0;
  // A short write or a failed close removes the partly written file, so the reason returned always
  // names the target.
  if (!ok) {
    ::unlink(target.c_str());
    return fail("cannot write " + target);
  }
  return true;
}

}  // namespace imageacquire
