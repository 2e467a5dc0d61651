// Programs that only decode and paint pictures (a thumbnail drawn by a fresh
// process) link the picture code without the text drawing: the font stack's
// dozen libraries would cost such a process more to load than its decode.
// The PNG, GIF and zlib libraries are opened only when a picture needs them,
// and the Exif orientation is read without a library.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/gif_codec.h"
#include "platform/gdi/jpeg_codec.h"
#include "platform/gdi/png_codec.h"
#include "platform/picture/picture_file.h"

namespace {

std::vector<std::string> MappedFiles() {
  std::ifstream maps("/proc/self/maps");
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(maps, line)) lines.push_back(line);
  return lines;
}

bool Mapped(const std::string& name) {
  for (const std::string& line : MappedFiles())
    if (line.find(name) != std::string::npos) return true;
  return false;
}

// One test, in order: what a JPEG maps, then what a PNG and a GIF add.
TEST(PictureLibraries, EachCodecLibraryIsMappedOnlyOnceAPictureNeedsIt) {
  EXPECT_FALSE(picture::LoadPictureFile("/nonexistent/picture.jpg"));
  ASSERT_FALSE(MappedFiles().empty());
  for (const char* name : {"libfreetype", "libfontconfig", "libharfbuzz", "libglib-2.0", "libplat_gdi.", "libexif"})
    EXPECT_FALSE(Mapped(name)) << name;

  plat::Surface pixels(8, 6, 0xFF336699u);
  const auto jpeg = plat::gdi::EncodeJpeg(pixels);
  ASSERT_TRUE(picture::DecodePicture(jpeg));
  for (const char* name : {"libpng", "libgif", "libz.", "libexif"}) EXPECT_FALSE(Mapped(name)) << name;

  const auto png = plat::gdi::EncodePng(pixels, false);
  ASSERT_FALSE(png.empty());
  const auto from_png = picture::DecodePicture(png);
  ASSERT_TRUE(from_png);
  EXPECT_EQ(from_png->pixels.pixel(7, 5), 0xFF336699u);
  EXPECT_TRUE(Mapped("libpng"));
  EXPECT_FALSE(Mapped("libgif"));

  std::string error;
  const auto gif = plat::gdi::EncodeGif(pixels, {"a comment"}, &error);
  ASSERT_FALSE(gif.empty()) << error;
  ASSERT_TRUE(picture::DecodePicture(gif));
  EXPECT_TRUE(Mapped("libgif"));
}

}  // namespace
