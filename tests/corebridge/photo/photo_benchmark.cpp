// Figures of the Photo drawing services on the generated 12-megapixel photo,
// beside "djpeg -scale 1/8" of it: a photo rendered into its cached bitmap
// at 320 x 240, and a 2 x 2 folder preview of four such photos.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "corebridge/core/config.h"
#include "corebridge/core/photo_config.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/photo/photo_controller.h"
#include "engines/picture/imagefx/image_fx.h"
#include "interfaces/core_object.h"
#include "platform/com/object.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "tests/corebridge/photo/picture_only_core.h"
#include "tests/engines/picture/picture_bench_support.h"
#include "tests/support/scratch_home.h"

namespace {

namespace fs = std::filesystem;

// A started system core on a scratch home and registry.
struct Bench {
  Bench() {
    std::string pattern = (fs::temp_directory_path() / "photo-bench-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern's own buffer, so on success pattern holds the
    // created folder's name. On failure dir is empty.
    dir = ::mkdtemp(pattern.data()) ? pattern : std::string();
    test_support::UseScratchHome(dir);
    // The system runs over the picture-only services on the scratch home, so the drawing calls
    // work without the other engines.
    system = plat::MakeComObject<CUISystem>(photo_test::PictureOnlyServices());
    system->Start();
    folder = dir + "/four";
    fs::create_directories(folder);
    // The same photo is copied four times so that the 2 x 2 folder preview has four pictures to
    // draw.
    for (int i = 0; i < 4; ++i) fs::copy_file(Photo(), folder + "/p" + std::to_string(i) + ".jpg");
    PhotoRecord photo;
    photo.strPath = Photo();
    PhotoRecord preview;
    preview.strPath = folder;
    system->Config()->m_pPhoto->m_vecPhotos = {photo};
    system->Config()->m_pPhoto->m_vecFolders = {preview};
    // Both benchmarks draw into this 320 x 240 bitmap through a memory DC.
    bitmap = plat::CreateBitmapFromSurface(std::make_shared<plat::Surface>(320, 240));
    dc = plat::CreateCompatibleDC(nullptr);
    old = plat::SelectObject(dc, bitmap);
  }
  // Photo caches are destroyed before the system stops. The original object is selected back into
  // the DC before the DC and the bitmap are deleted.
  ~Bench() {
    system->Photo().DestroyPhotoCaches();
    system->Stop();
    system.Reset();
    plat::SelectObject(dc, old);
    plat::DeleteDC(dc);
    plat::DeleteObject(bitmap);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string dir, folder;
  plat::ComPtr<plat::ComObject<CUISystem>> system;
  plat::HBITMAP bitmap = nullptr;
  plat::HDC dc = nullptr;
  plat::HGDIOBJ old = nullptr;
};

double DjpegEighthMs() {
  // The static means djpeg is timed once per process, and both benchmarks' counters reuse that
  // figure.
  static const double tool = ToolMs({"djpeg", "-scale", "1/8", Photo()});
  return tool;
}

void BM_RenderPhotoToBitmap(benchmark::State& state) {
  if (PhotoDir().empty()) return state.SkipWithError("no benchmark photo");
  Bench bench;
  // One untimed draw checks that drawing succeeds, so the benchmark is skipped rather than timing
  // a call that fails.
  if (bench.system->RenderPhotoToBitmap(0, bench.dc, 0, 0, 320, 240, nullptr) != plat::S_OK) {
    return state.SkipWithError("the photo was not drawn");
  }
  std::vector<double> runs;
  for (auto _ : state) {
    runs.push_back(TimeMs([&] { bench.system->RenderPhotoToBitmap(0, bench.dc, 0, 0, 320, 240, nullptr); }));
  }
  state.counters["tool_ms"] = DjpegEighthMs();
  state.counters["ours_ms"] = MeanMs(runs);
  // The ratio divides our mean by the tool's time. goal_ratio is only recorded beside it and is
  // not checked here.
  state.counters["ratio"] = MeanMs(runs) / DjpegEighthMs();
  state.counters["goal_ratio"] = 1.2;
}

void BM_DrawFolderPreview2x2(benchmark::State& state) {
  if (PhotoDir().empty()) return state.SkipWithError("no benchmark photo");
  Bench bench;
  const auto draw = [&] {
    // This draws folder 0 on a 2 x 2 grid with thumbnails at 90 % and no background bitmap.
    return bench.system->DrawFolderPreview(0, bench.dc, 0, 0, 320, 240, 0, 0, 320, 240, 2, 2, 90, nullptr);
  };
  // bHasPreview is required as well, so that a draw that succeeded without any pictures is not
  // timed.
  if (draw() != plat::S_OK || !bench.system->Config()->m_pPhoto->m_vecFolders[0].bHasPreview) {
    return state.SkipWithError("the preview was not drawn");
  }
  std::vector<double> runs;
  for (auto _ : state) runs.push_back(TimeMs(draw));
  state.counters["tool_ms"] = DjpegEighthMs();
  state.counters["ours_ms"] = MeanMs(runs);
  state.counters["ratio"] = MeanMs(runs) / DjpegEighthMs();
  state.counters["goal_ratio"] = 4.5;
}

// Each benchmark runs exactly 10 iterations, reported in milliseconds.
BENCHMARK(BM_RenderPhotoToBitmap)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DrawFolderPreview2x2)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
