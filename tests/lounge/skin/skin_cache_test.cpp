// The shared skin caches: an image file is decoded once and a layout parsed
// once, for every page that uses them, until the file changes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "lounge/skin/layout_cache.h"
#include "lounge/skin/skin_bitmaps.h"
#include "lounge/skin/skin_image_cache.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/skin_report.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/gdi.h"
#include "temp_folder.h"

namespace {

// Tests the shared skin caches: SharedSkinImage hands out one decoded surface per image file,
// counts its bytes against a budget, drops the least recently used entries when full, refuses to
// keep images above kSkinImageCacheLargestBytes, and reads the file again once it changes.
// SharedSkinImageFrame and the two draw helpers cover frame strips and oversized images, and
// SharedLayout does the same for parsed layouts. Every test starts on an empty temporary skin
// folder with both caches cleared, so the tests don't depend on their order. Bmp returns the bytes
// of a solid-colour 24-bit BMP file for the tests to write.
std::string Bmp(int width, int height, std::uint32_t colour) {
  plat::Surface surface(width, height, colour);
  const std::vector<std::uint8_t> bytes = plat::gdi::EncodeBmp(surface, 24);
  return std::string(bytes.begin(), bytes.end());
}

// Files are trusted only once older than the tick of the clock that stamps
// them; wait that out.
void LetFilesSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(250)); }

class SkinCacheTest : public ::testing::Test {
 protected:
  // Points the skin base folder at this test's temporary folder and empties both caches, so
  // nothing loaded by an earlier test is found here.
  void SetUp() override {
    SetSkinBaseFolder(folder_.path());
    ClearSkinImageCache();
    ClearLayoutCache();
  }
  // Resets the base folder and clears the caches again, so no cached surface or layout outlives
  // the folder it came from.
  void TearDown() override {
    SetSkinBaseFolder({});
    ClearSkinImageCache();
    ClearLayoutCache();
  }
  // Gives the absolute path string that the cache functions are called with.
  std::string PathOf(const std::string& relative) const { return (folder_.path() / relative).string(); }

  TempFolder folder_;
};

TEST_F(SkinCacheTest, AnImageIsDecodedOnceAndSharedUntilItsFileChanges) {
  folder_.Write("Layout/Img/button.bmp", Bmp(8, 4, 0xFF112233u));
  const std::string path = PathOf("Layout/Img/button.bmp");
  LetFilesSettle();
  const plat::SurfacePtr first = SharedSkinImage(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->pixel(0, 0), 0xFF112233u);
  EXPECT_EQ(SharedSkinImage(path), first);
  // Also when a page names it through its own folder.
  EXPECT_EQ(SharedSkinImage(PathOf("Layout/XML/Root/../../Img/button.bmp")), first);
  // An 8 x 4 image counts 128 bytes (4 per pixel, though the file stores 24-bit pixels), and the
  // path spelled through "../.." is counted only once.
  EXPECT_EQ(SkinImageCacheBytes(), 8u * 4 * 4);

  folder_.Write("Layout/Img/button.bmp", Bmp(8, 4, 0xFF445566u));
  const plat::SurfacePtr changed = SharedSkinImage(path);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->pixel(0, 0), 0xFF445566u);
  // The reload makes a new surface rather than overwriting the old one, so holders of the first
  // pointer keep the old colour.
  EXPECT_EQ(first->pixel(0, 0), 0xFF112233u) << "pixels already handed out stay as they were";
}

TEST_F(SkinCacheTest, MissingAndBrokenImagesAreNotKeptAndComeBackWhenMended) {
  // Failures are reported on stderr: two lookups of the missing file give a single line, the empty
  // path gives none, and the broken file gives a second line.
  ResetSkinReports();
  ::testing::internal::CaptureStderr();
  const std::string path = PathOf("Layout/Img/late.bmp");
  EXPECT_EQ(SharedSkinImage(path), nullptr);
  EXPECT_EQ(SharedSkinImage(path), nullptr);
  EXPECT_EQ(SharedSkinImage(""), nullptr);
  folder_.Write("Layout/Img/late.bmp", "BM not really");
  EXPECT_EQ(SharedSkinImage(path), nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "lounge: skin: image \"" + path + "\": No such file or directory\n" +
                      "lounge: skin: image \"" + path + "\": cannot be read as a picture\n");
  folder_.Write("Layout/Img/late.bmp", Bmp(2, 2, 0xFF010203u));
  // Neither the miss nor the broken read was kept, so the mended file decodes at the next call.
  ASSERT_TRUE(SharedSkinImage(path));
  EXPECT_EQ(SharedSkinImage(path)->pixel(1, 1), 0xFF010203u);
  ResetSkinReports();
}

TEST_F(SkinCacheTest, ImagesUsedLeastRecentlyGoFirstWhenTheBudgetIsFull) {
  // Images of the largest size kept: the budget holds `fit` of them.
  const int width = 512, height = static_cast<int>(kSkinImageCacheLargestBytes / (512 * 4));
  const std::size_t each = static_cast<std::size_t>(width) * height * 4;
  const std::size_t fit = kSkinImageCacheBytes / each;
  ASSERT_GE(fit, 2u);
  std::vector<std::string> names;
  // Writes fit + 1 images, one more than the budget holds.
  for (std::size_t i = 0; i <= fit; ++i) {
    names.push_back("img" + std::to_string(i) + ".bmp");
    folder_.Write(names.back(), Bmp(width, height, 0xFF000000u));
  }
  LetFilesSettle();
  std::vector<plat::SurfacePtr> kept;
  for (std::size_t i = 0; i < fit; ++i) kept.push_back(SharedSkinImage(PathOf(names[i])));
  EXPECT_EQ(SkinImageCacheBytes(), fit * each);
  // Touching names[0] again leaves names[1] as the oldest entry, so the next load must push out
  // names[1] and not names[0].
  EXPECT_EQ(SharedSkinImage(PathOf(names[0])), kept[0]);  // the first is now the most recent
  SharedSkinImage(PathOf(names[fit]));
  EXPECT_LE(SkinImageCacheBytes(), kSkinImageCacheBytes);
  EXPECT_EQ(SharedSkinImage(PathOf(names[0])), kept[0]);
  // A pushed-out image decodes anew at its next lookup, giving a different pointer.
  EXPECT_NE(SharedSkinImage(PathOf(names[1])), kept[1]) << "the second was used least recently and went";
}

TEST_F(SkinCacheTest, ABackgroundSizedImageIsDrawnButNotKept) {
  // One pixel row more than the largest image kept.
  const int width = 512, height = static_cast<int>(kSkinImageCacheLargestBytes / (512 * 4)) + 1;
  folder_.Write("bg.bmp", Bmp(width, height, 0xFF223344u));
  folder_.Write("small.bmp", Bmp(8, 8, 0xFF556677u));
  LetFilesSettle();
  const plat::SurfacePtr first = SharedSkinImage(PathOf("bg.bmp"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->pixel(width - 1, height - 1), 0xFF223344u);
  EXPECT_EQ(SkinImageCacheBytes(), 0u);
  const plat::SurfacePtr again = SharedSkinImage(PathOf("bg.bmp"));
  ASSERT_TRUE(again);
  EXPECT_NE(again, first);

  // Drawn, it goes straight from its file into the target, shrunk here;
  // small images and missing files are left to the cache.
  plat::HDC dc = plat::CreateCompatibleDC(nullptr);
  plat::HBITMAP target = plat::CreateCompatibleBitmap(dc, 64, 48);
  plat::HGDIOBJ old = plat::SelectObject(dc, target);
  // The target rect is 56 x 40, with its right and bottom edges excluded, so (59, 43) is filled
  // and (60, 44) keeps the fresh bitmap's black.
  EXPECT_TRUE(DrawLargeSkinBitmap(PathOf("bg.bmp"), dc, plat::RECT{4, 4, 60, 44}));
  EXPECT_EQ(plat::GetBitmapSurface(target)->pixel(4, 4), 0xFF223344u);
  EXPECT_EQ(plat::GetBitmapSurface(target)->pixel(59, 43), 0xFF223344u);
  EXPECT_EQ(plat::GetBitmapSurface(target)->pixel(60, 44), 0xFF000000u);
  // Returns false for images small enough to cache and for missing files; the cache still holds 0
  // bytes, so drawing the large file stored nothing.
  EXPECT_FALSE(DrawLargeSkinBitmap(PathOf("small.bmp"), dc, plat::RECT{0, 0, 8, 8}));
  EXPECT_FALSE(DrawLargeSkinBitmap(PathOf("missing.bmp"), dc, plat::RECT{0, 0, 8, 8}));
  EXPECT_EQ(SkinImageCacheBytes(), 0u);
  plat::SelectObject(dc, old);
  plat::DeleteObject(target);
  plat::DeleteDC(dc);
}

TEST_F(SkinCacheTest, AStripOfStateFramesTooLargeToKeepKeepsTheFramesDrawn) {
  // Four frames side by side (normal, highlighted, pressed, disabled), each
  // its own colour; together larger than the cache keeps, each alone not.
  const int frameWidth = 256, height = static_cast<int>(kSkinImageCacheLargestBytes / (4 * frameWidth * 4)) + 1;
  const std::uint32_t colours[4] = {0xFF101010u, 0xFF202020u, 0xFF303030u, 0xFF404040u};
  plat::Surface strip(4 * frameWidth, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 4 * frameWidth; ++x) strip.set_pixel(x, y, colours[x / frameWidth]);
  const std::vector<std::uint8_t> bytes = plat::gdi::EncodeBmp(strip, 24);
  folder_.Write("cell.bmp", std::string(bytes.begin(), bytes.end()));
  folder_.Write("small.bmp", Bmp(8, 2, 0xFF556677u));
  LetFilesSettle();

  // Frame 1 of 4; whole is false, so the surface holds just that frame, and only its bytes are
  // counted.
  const SkinImagePart first = SharedSkinImageFrame(PathOf("cell.bmp"), 1, 4);
  ASSERT_TRUE(first.pixels);
  EXPECT_FALSE(first.whole);
  EXPECT_EQ(first.pixels->width(), frameWidth);
  EXPECT_EQ(first.pixels->pixel(0, 0), colours[1]);
  EXPECT_EQ(first.pixels->pixel(frameWidth - 1, height - 1), colours[1]);
  EXPECT_EQ(SharedSkinImageFrame(PathOf("cell.bmp"), 1, 4).pixels, first.pixels);  // decoded once
  EXPECT_EQ(SkinImageCacheBytes(), static_cast<std::size_t>(frameWidth) * height * 4);
  // A frame index past the end clamps to the last frame, 3.
  EXPECT_EQ(SharedSkinImageFrame(PathOf("cell.bmp"), 9, 4).pixels->pixel(0, 0), colours[3]);  // clamped
  // A small image is kept whole, and its frames drawn from it.
  const SkinImagePart small = SharedSkinImageFrame(PathOf("small.bmp"), 2, 4);
  ASSERT_TRUE(small.pixels);
  // A small image is kept whole: its part points at the same surface SharedSkinImage returns, and
  // the frame is cut out when drawn.
  EXPECT_TRUE(small.whole);
  EXPECT_EQ(small.pixels, SharedSkinImage(PathOf("small.bmp")));
  EXPECT_FALSE(SharedSkinImageFrame(PathOf("missing.bmp"), 0, 4).pixels);

  // Drawn, each state shows its own frame, stretched to the cell.
  plat::HDC dc = plat::CreateCompatibleDC(nullptr);
  plat::HBITMAP target = plat::CreateCompatibleBitmap(dc, 64, 48);
  plat::HGDIOBJ old = plat::SelectObject(dc, target);
  for (int state = 0; state < 4; ++state) {
    // Each state returns 1 and fills the cell corner to corner with its own frame's colour.
    ASSERT_EQ(DrawBitmapFileFrame(PathOf("cell.bmp"), state, dc, plat::RECT{0, 0, 64, 48}), 1);
    EXPECT_EQ(plat::GetBitmapSurface(target)->pixel(0, 0), colours[state]) << state;
    EXPECT_EQ(plat::GetBitmapSurface(target)->pixel(63, 47), colours[state]) << state;
  }
  plat::SelectObject(dc, old);
  plat::DeleteObject(target);
  plat::DeleteDC(dc);

  // A changed file is read again.
  folder_.Write("cell.bmp", Bmp(4 * frameWidth, height, 0xFF505050u));
  LetFilesSettle();
  EXPECT_EQ(SharedSkinImageFrame(PathOf("cell.bmp"), 1, 4).pixels->pixel(0, 0), 0xFF505050u);
}

TEST_F(SkinCacheTest, ALayoutIsParsedOnceForEveryPageUntilItsFileChanges) {
  const std::string layout = "<page><image value=\"bg.bmp\"/><position left=\"0\" top=\"0\" width=\"%W\" "
                             "height=\"720\"/><action value=\"Play\"><image value=\"play.bmp\"/>"
                             "<position left=\"1\" top=\"2\" width=\"3\" height=\"4\"/></action></page>";
  // Fills the %W placeholder, so the two versions of the layout differ only in page width.
  auto write = [&](const char* width) {
    std::string text = layout;
    text.replace(text.find("%W"), 2, width);
    folder_.Write("Layout/XML/Music/Tracks/layout.xml", text);
  };
  write("1280");
  LetFilesSettle();
  // A backslash page path resolves to Layout/XML/<path>/layout.xml under the base folder, and the
  // resolved file is returned with the layout.
  const LayoutLoad first = SharedLayout("Music\\Tracks");
  ASSERT_TRUE(first.layout) << first.error;
  EXPECT_EQ(first.file, PathOf("Layout/XML/Music/Tracks/layout.xml"));
  EXPECT_EQ(SharedLayout("Music\\Tracks").layout, first.layout);
  int width = 0, height = 0;
  first.layout->GetPageSize(width, height);
  EXPECT_EQ(width, 1280);
  ASSERT_EQ(first.layout->Buttons().size(), 1u);

  // Read again without waiting for the file to settle, the changed file still yields a new layout
  // object with the new width.
  write("1920");
  const LayoutLoad changed = SharedLayout("Music\\Tracks");
  ASSERT_TRUE(changed.layout);
  EXPECT_NE(changed.layout, first.layout);
  changed.layout->GetPageSize(width, height);
  EXPECT_EQ(width, 1920);

  // Another skin folder holds other layouts under the same page path.
  TempFolder other;
  // With another base folder the same page path misses, and the error carries the system's message
  // for a missing file.
  SetSkinBaseFolder(other.path());
  const LayoutLoad missing = SharedLayout("Music\\Tracks");
  EXPECT_FALSE(missing.layout);
  EXPECT_EQ(missing.error, "No such file or directory");
}

}  // namespace
