// A slide made from a picture file: the picture fitted into the slide with
// its proportions kept, black bars beside it, every pixel opaque.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engines/picture/slidedraw/frame_composer.h"
#include "platform/picture/fit.h"
#include "platform/picture/picture_file.h"
#include "platform/picture/pixel_ops.h"
#include "tests/support/temp_folder.h"

namespace {

// A picture of one colour written as `format` (a PNG keeps its alpha).
std::string WritePicture(const std::string& folder, const std::string& name, int width, int height,
                         std::uint32_t colour, int format) {
  picture::SaveOptions options;
  options.format = format;
  options.keep_alpha = true;
  options.jpeg_quality = 95;
  const std::vector<std::uint8_t> bytes = picture::EncodePicture(plat::Surface(width, height, colour), options);
  const std::string path = folder + "/" + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

bool CloseColour(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > 3 || d < -3) return false;
  }
  return true;
}

TEST(SlideRender, ThePictureIsFittedBetweenBlackBarsAndEveryPixelIsOpaque) {
  test_support::TempFolder folder("marivel-slide");
  ASSERT_FALSE(folder.path().empty());
  const struct {
    const char* name;
    int width, height, format;
    std::uint32_t colour;  // as written
    std::uint32_t shown;   // as the slide shows it
    int left, top, right, bottom;  // where the picture lies on a 160x90 slide
  } cases[] = {
      // 4:3 in 16:9: bars left and right.
      {"wide.jpg", 400, 300, picture::kFormatJpeg, 0xFF2060C0u, 0xFF2060C0u, 20, 0, 140, 90},
      // Taller than wide: narrower still.
      {"tall.jpg", 300, 600, picture::kFormatJpeg, 0xFFC06020u, 0xFFC06020u, 58, 0, 103, 90},
      // Wider than the slide: bars above and below.
      {"pano.png", 800, 200, picture::kFormatPng, 0xFF30A050u, 0xFF30A050u, 0, 25, 160, 65},
      // A half-transparent picture is shown opaque.
      {"glass.png", 160, 90, picture::kFormatPng, 0x8040C040u, 0xFF40C040u, 0, 0, 160, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WritePicture(folder.path(), c.name, c.width, c.height, c.colour, c.format);
    const plat::Surface slide = slidedraw::RenderSlide(path, 160, 90);
    ASSERT_EQ(slide.width(), 160);
    ASSERT_EQ(slide.height(), 90);
    for (int y = 0; y < 90; ++y) {
      for (int x = 0; x < 160; ++x) {
        const std::uint32_t p = slide.pixel(x, y);
        ASSERT_EQ(p >> 24, 0xFFu) << x << "," << y;
        // The picture's edges may blend with nothing: only well inside and
        // well outside are checked for colour.
        const bool inside = x >= c.left + 1 && x < c.right - 1 && y >= c.top + 1 && y < c.bottom - 1;
        const bool outside = x < c.left - 1 || x > c.right || y < c.top - 1 || y > c.bottom;
        if (inside) {
          ASSERT_TRUE(CloseColour(p, c.shown)) << std::hex << p << " at " << std::dec << x << "," << y;
        }
        if (outside) {
          ASSERT_EQ(p, 0xFF000000u) << x << "," << y;
        }
      }
    }
  }
  // A file that is no picture gives a black slide.
  const plat::Surface none = slidedraw::RenderSlide(folder.path() + "/missing.jpg", 32, 18);
  ASSERT_EQ(none.width(), 32);
  EXPECT_EQ(none.pixel(16, 9), 0xFF000000u);
}

// A photo with detail in both directions, so that any difference in how
// it is scaled or placed shows in the pixels.
std::string WriteDetailedJpeg(const std::string& folder, const std::string& name, int width, int height) {
  plat::Surface pixels(width, height, 0xFF000000u);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t r = static_cast<std::uint32_t>(x * 255 / width);
      const std::uint32_t g = static_cast<std::uint32_t>(((x / 7 + y / 5) % 2) * 200);
      const std::uint32_t b = static_cast<std::uint32_t>(y * 255 / height);
      pixels.row(y)[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
  picture::SaveOptions options;
  options.format = picture::kFormatJpeg;
  options.jpeg_quality = 90;
  const std::vector<std::uint8_t> bytes = picture::EncodePicture(pixels, options);
  const std::string path = folder + "/" + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

// An upright JPEG is scaled into the slide as it is decoded; the slide must
// hold the very pixels of the photo decoded whole and stretched into place.
TEST(SlideRender, AnUprightJpegGivesThePixelsOfTheWholeDecodedPhotoStretchedIntoPlace) {
  test_support::TempFolder folder("marivel-slide");
  ASSERT_FALSE(folder.path().empty());
  const struct {
    int width, height;      // of the photo
    int slideW, slideH;
  } cases[] = {
      {403, 301, 160, 90},    // decoded at half size, bars left and right
      {1201, 397, 160, 90},   // decoded at a quarter, bars above and below
      {640, 480, 1920, 1080}, // drawn larger than it is
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const std::string path = WriteDetailedJpeg(folder.path(), "detail.jpg", c.width, c.height);
    const plat::Surface slide = slidedraw::RenderSlide(path, c.slideW, c.slideH);
    picture::LoadOptions options;
    options.min_width = c.slideW;
    options.min_height = c.slideH;
    options.metadata = false;
    std::optional<picture::Picture> whole = picture::LoadPictureFile(path, options);
    ASSERT_TRUE(whole);
    int x = 0, y = 0, w = c.slideW, h = c.slideH;
    ASSERT_TRUE(picture::FitRatio(&x, &y, &w, &h,
                                  static_cast<double>(whole->pixels.width()) / whole->pixels.height()));
    auto expected = std::make_shared<plat::Surface>(c.slideW, c.slideH, 0xFF000000u);
    ASSERT_TRUE(picture::ResizeInto(std::make_shared<plat::Surface>(std::move(whole->pixels)), expected, x, y, w, h,
                                    true));
    ASSERT_EQ(slide.width(), c.slideW);
    ASSERT_EQ(slide.height(), c.slideH);
    int differing = 0;
    for (int row = 0; row < c.slideH; ++row) {
      for (int col = 0; col < c.slideW; ++col) differing += slide.pixel(col, row) != expected->pixel(col, row);
    }
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
