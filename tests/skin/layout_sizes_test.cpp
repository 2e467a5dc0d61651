// Every layout of the installed skin keeps its proportions at every window
// size the program runs at, without running the program: each page placed on
// the screen as the program places it (the bars in their windows across the
// screen's width) has no element outside it, no stretched element and no
// label wider than its rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lounge/shell/app_services.h"
#include "lounge/skin/gdi_handles.h"
#include "lounge/skin/layout_reader.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/string_table.h"
#include "tests/skin/layout_pages.h"
#include "tests/skin/page_size_checks.h"

namespace fs = std::filesystem;

namespace {

using namespace skin_test;

const fs::path kBin = MARIVEL_TEST_BIN_DIR;

// Every installed page, as page paths with backslashes.
std::vector<std::string> InstalledPages() { return skin_test::LayoutPagesUnder(kBin / "Layout" / "XML"); }

// Where a layout shows on the screen: a page in the whole screen; a floating
// bar in a window as wide as the screen and as high as the bar's shape makes
// it.
plat::RECT ClientOf(const std::string& page, int pageWidth, int pageHeight, const ScreenSize& screen) {
  if (page.rfind("FloatingBar\\", 0) == 0)
    return {0, 0, screen.width, screen.width * pageHeight / pageWidth};
  return {0, 0, screen.width, screen.height};
}

class LayoutSizes : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSkinBaseFolder(kBin);
    strings_ = std::make_unique<CStringTable>(kBin);
    SetUIStringTable(strings_.get());
  }
  void TearDown() override {
    SetUIStringTable(nullptr);
    SetSkinBaseFolder({});
  }
  std::unique_ptr<CStringTable> strings_;
};

TEST_F(LayoutSizes, EveryLayoutFitsEveryScreenSize) {
  const std::vector<std::string> pages = InstalledPages();
  ASSERT_GT(pages.size(), 100u) << "the skin is not installed in " << kBin;
  MemoryDC dc;
  ASSERT_TRUE(dc);
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    CLayoutReader layout(page);
    ASSERT_EQ(layout.LoadAll(), 1);
    int width = 0, height = 0;
    ASSERT_TRUE(layout.GetPageSize(width, height));
    for (const ScreenSize& screen : kScreenSizes) {
      SCOPED_TRACE(SizeName(screen));
      ExpectLayoutFitsClient(layout, ClientOf(page, width, height, screen), dc.get());
    }
  }
}

}  // namespace
