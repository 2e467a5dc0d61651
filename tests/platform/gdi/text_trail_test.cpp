// The text trail follows texts through the pixels they lie on: copies carry
// them, fills and opaque pictures over their middle take them away, a text
// drawn again at its place replaces the old one.
#include "platform/gdi/text_trail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/gdi/gdi_test_util.h"

namespace plat {
namespace {

using test::MemoryCanvas;

// The texts on a canvas as "text@left,top".
std::vector<std::string> Texts(const MemoryCanvas& canvas) {
  std::vector<std::string> out;
  for (const TrailText& t : TrailTextsOn(&canvas.surface()))
    out.push_back(t.text + "@" + std::to_string(t.rect.left) + "," + std::to_string(t.rect.top));
  return out;
}

class TextTrailTest : public ::testing::Test {
 protected:
  void SetUp() override { TrackDrawnTexts(true); }
  void TearDown() override { TrackDrawnTexts(false); }
  HBRUSH Brush() { return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)); }
};

TEST_F(TextTrailTest, CopiesCarryTextsAndDrawingOverTheirMiddleTakesThemAway) {
  MemoryCanvas back(200, 100), window(200, 100);
  NoteDrawnText(back.dc(), RECT{10, 10, 60, 30}, "title", 0xFFFFFF);
  NoteDrawnText(back.dc(), RECT{100, 10, 160, 30}, "name", 0xFFFFFF);
  // Logical coordinates move with the viewport.
  SetViewportOrgEx(back.dc(), 0, 50, nullptr);
  NoteDrawnText(back.dc(), RECT{10, 10, 60, 30}, "time", 0x00FF00);
  SetViewportOrgEx(back.dc(), 0, 0, nullptr);
  EXPECT_EQ(Texts(back), (std::vector<std::string>{"title@10,10", "name@100,10", "time@10,60"}));

  // The left half goes to the window, moved 5 to the right: what lies there.
  ASSERT_TRUE(BitBlt(window.dc(), 5, 0, 100, 100, back.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(Texts(window), (std::vector<std::string>{"title@15,10", "time@15,60"}));
  ASSERT_EQ(TrailTextsOn(&window.surface()).front().colour, 0xFFFFFFu);

  // A fill over a text's middle takes it; one beside the middle leaves it.
  const RECT besideTitle{15, 10, 25, 30}, overTime{20, 60, 60, 80};
  FillRect(window.dc(), &besideTitle, Brush());
  FillRect(window.dc(), &overTime, Brush());
  EXPECT_EQ(Texts(window), (std::vector<std::string>{"title@15,10"}));

  // A copy without texts over the place takes them too (a restored
  // background), and a scaled picture over it as well.
  MemoryCanvas plain(200, 100);
  ASSERT_TRUE(BitBlt(back.dc(), 0, 0, 70, 40, plain.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(Texts(back), (std::vector<std::string>{"name@100,10", "time@10,60"}));
  ASSERT_TRUE(StretchBlt(back.dc(), 90, 0, 80, 40, plain.dc(), 0, 0, 20, 10, SRCCOPY));
  EXPECT_EQ(Texts(back), (std::vector<std::string>{"time@10,60"}));
}

TEST_F(TextTrailTest, ATextDrawnAgainAtItsPlaceReplacesTheOld) {
  MemoryCanvas canvas(100, 100);
  NoteDrawnText(canvas.dc(), RECT{0, 0, 50, 20}, "1 / 5", 0xFFFFFF);
  NoteDrawnText(canvas.dc(), RECT{0, 0, 50, 20}, "2 / 5", 0xFFFFFF);
  NoteDrawnText(canvas.dc(), RECT{0, 20, 50, 40}, "clip", 0xFFFFFF);
  EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"2 / 5@0,0", "clip@0,20"}));
  // A move within one surface reads the texts before it writes; the text
  // above the moved area stays.
  ASSERT_TRUE(BitBlt(canvas.dc(), 0, 20, 50, 40, canvas.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"2 / 5@0,0", "2 / 5@0,20", "clip@0,40"}));
}

TEST_F(TextTrailTest, NothingIsKeptWhileOffOrForASurfaceThatIsGone) {
  {
    MemoryCanvas canvas(100, 100);
    NoteDrawnText(canvas.dc(), RECT{0, 0, 50, 20}, "kept", 0xFFFFFF);
    EXPECT_EQ(Texts(canvas).size(), 1u);
    TrackDrawnTexts(false);
    EXPECT_TRUE(Texts(canvas).empty());
    NoteDrawnText(canvas.dc(), RECT{0, 0, 50, 20}, "off", 0xFFFFFF);
    TrackDrawnTexts(true);
    EXPECT_TRUE(Texts(canvas).empty());
    NoteDrawnText(canvas.dc(), RECT{0, 0, 50, 20}, "old", 0xFFFFFF);
  }
  // A new surface, possibly at the old one's address, starts bare.
  MemoryCanvas fresh(100, 100);
  EXPECT_TRUE(Texts(fresh).empty());
}

}  // namespace
}  // namespace plat
