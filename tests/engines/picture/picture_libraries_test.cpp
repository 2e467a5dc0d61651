// Programs that only decode and paint pictures (a thumbnail drawn by a fresh
// process) link the picture code without the text drawing: the font stack's
// dozen libraries would cost such a process more to load than its decode.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/picture/picture_file.h"

namespace {

TEST(PictureLibraries, NoFontLibraryIsLoaded) {
  // Touch the picture code so the check is about a process that uses it.
  EXPECT_FALSE(picture::LoadPictureFile("/nonexistent/picture.jpg"));
  std::ifstream maps("/proc/self/maps");
  ASSERT_TRUE(maps);
  std::string line;
  int lines = 0;
  while (std::getline(maps, line)) {
    ++lines;
    for (const char* name : {"libfreetype", "libfontconfig", "libharfbuzz", "libglib-2.0", "libplat_gdi."})
      EXPECT_EQ(line.find(name), std::string::npos) << line;
  }
  EXPECT_GT(lines, 0);
}

}  // namespace
