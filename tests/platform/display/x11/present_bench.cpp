// Composing and showing frames on an X server (Xvfb at 1920x1080, started by
// the benchmark; skipped without it), through shared memory and, as for a
// remote server, without it: a full-screen frame and a small change (an OSD
// line), each composed and put to the server once an iteration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/x11/x11_backend.h"
#include "platform/win/display_link.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/platform/display/sdl/xvfb_server.h"

namespace {

using namespace plat;
using namespace plat::display;

// Starts Xvfb, the X backend on it and one visible 1920x1080 frame with its first compose done;
// ok() becomes true only after every step has run, and the destructor tears the display down
// again.
class FrameOnX {
 public:
  explicit FrameOnX(bool shared) {
    // When `shared` is false, the server gets "-extension MIT-SHM", so the backend puts its pixels
    // without shared memory, as for a remote display.
    const std::vector<std::string> extra =
        shared ? std::vector<std::string>{} : std::vector<std::string>{"-extension", "MIT-SHM"};
    if (!sdltest::FindProgram("Xvfb") || !xvfb_.start(&error_, "1920x1080x24", extra)) return;
    // DISPLAY must name the new server before StartDisplay so that the x11 backend connects to it.
    setenv("DISPLAY", xvfb_.display().c_str(), 1);
    RegisterX11Backend();
    DisplayOptions options;
    options.backend = "x11";
    if (!StartDisplay(options, &error_)) return;
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "PresentBenchFrame";
    RegisterClass(&wc);
    frame_ = CreateWindowEx(0, "PresentBenchFrame", "", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr, nullptr,
                            nullptr, nullptr);
    SurfacePtr surface = GetWindowSurface(frame_);
    // Each row is opaque black plus its row index, so rows differ: row 3 is 0xFF000003, and row
    // 300 carries into green as 0xFF00012C.
    for (int y = 0; y < surface->height(); ++y)
      std::fill(surface->row(y), surface->row(y) + surface->width(), 0xFF000000u | static_cast<std::uint32_t>(y));
    // Queued messages are handled before the first ComposeNow, so the timed loop starts from a
    // frame already composed.
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    ComposeNow();
    ok_ = true;
  }
  ~FrameOnX() {
    if (frame_) DestroyWindow(frame_);
    StopDisplay();
  }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  sdltest::Xvfb xvfb_;
  HWND frame_ = nullptr;
  std::string error_ = "Xvfb is not installed";
  bool ok_ = false;
};

void ComposeAndShow(benchmark::State& state, const RECT& area) {
  // range(0) is the "shared" argument: 1 keeps MIT-SHM, 0 starts the server without it.
  FrameOnX frame(state.range(0) != 0);
  if (!frame.ok()) {
    state.SkipWithError(frame.error().c_str());
    return;
  }
  for (auto _ : state) {
    AddScreenDamage(area);
    ComposeNow();
  }
  // kIsRate divides the iteration count by the elapsed (real) time, giving frames per second.
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FullFrameOnX(benchmark::State& state) { ComposeAndShow(state, RECT{0, 0, 1920, 1080}); }
BENCHMARK(BM_FullFrameOnX)->ArgName("shared")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The damaged area is 460x80 pixels, against the full frame's 1920x1080, hence microseconds here.
void BM_OsdLineOnX(benchmark::State& state) { ComposeAndShow(state, RECT{1400, 120, 1860, 200}); }
BENCHMARK(BM_OsdLineOnX)->ArgName("shared")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
