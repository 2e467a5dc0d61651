// A skin page in words (the describe step's page part) and the texts the
// page draws followed on the screen: the test page of the skin page tests,
// shown at twice its layout size.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "lounge/shell/page_description.h"
#include "platform/gdi/text_trail.h"
#include "platform/win/display_link.h"
#include "skin_main_page_fixture.h"

namespace {

using namespace skinpage;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The line of item `item` of list `list`; empty when there is none.
std::string ItemLine(const std::vector<std::string>& lines, int list, int item) {
  const std::string start = "item " + std::to_string(list) + " " + std::to_string(item) + " ";
  for (const std::string& line : lines)
    if (line.rfind(start, 0) == 0) return line;
  return {};
}

class PageDescriptionTest : public SkinPageTest {
 protected:
  void SetUp() override {
    plat::TrackDrawnTexts(true);
    SkinPageTest::SetUp();
  }
  void TearDown() override {
    SkinPageTest::TearDown();
    plat::TrackDrawnTexts(false);
  }
  std::vector<std::string> Describe(plat::POINT origin = {0, 0}) {
    std::ostringstream out;
    DescribePageElements(out, *page, "", origin);
    return Lines(out.str());
  }
  // The texts on the owner window's surface, as "text@left,top".
  std::vector<std::string> TextsOnScreen() {
    std::vector<std::string> out;
    for (const plat::TrailText& t : plat::TrailTextsOn(plat::GetWindowSurface(env.owner).get()))
      out.push_back(t.text + "@" + std::to_string(t.rect.left) + "," + std::to_string(t.rect.top));
    return out;
  }
};

TEST_F(PageDescriptionTest, TellsTheFocusTheStatesThePlacesAndTheHotKeys) {
  ShowMain();
  page->ElementIndex().SetItemCount(0, 9);
  page->buttons["Stop"] = ElementState{1, 0, 0, 0};
  page->items[{0, 1}] = ElementState{0, 1, 0, 0};
  page->Redraw(1);
  page->HighlightListItem(4, 0);
  env.Settle();

  // Screen places: the layout's at twice the size, moved by the origin.
  const std::vector<std::string> lines = Describe({100, 50});
  EXPECT_TRUE(Has(lines, "layout \"Test\\\\Main\" loaded 1"));
  EXPECT_TRUE(Has(lines, "focus list 0 \"Grid\" entry 4 item 4 \"\" rect 220 230 300 270"));
  EXPECT_TRUE(Has(lines, "list 0 \"Grid\" shown 1 top 0 count 9 slots 9 rect 120 170 480 370"));
  EXPECT_TRUE(Has(lines, "item 0 1 shown 0 enabled 1 checked 0 pressed 0 highlighted 0 rect 220 180 300 220"));
  EXPECT_TRUE(Has(lines, "item 0 4 shown 1 enabled 1 checked 0 pressed 0 highlighted 1 rect 220 230 300 270"));
  EXPECT_TRUE(Has(lines, "action 0 0 \"pageup\" shown 1 enabled 1 checked 0 pressed 0 highlighted 0 rect 410 180 470 220"));
  EXPECT_TRUE(Has(lines, "link 1 0 \"SideLink\" target \"Test\\\\Sub\" shown 1 enabled 1 checked 0 pressed 0 "
                         "highlighted 0 rect 510 330 690 360"));
  EXPECT_TRUE(Has(lines, "button 1 \"Stop\" shown 1 enabled 0 checked 0 pressed 0 rect 200 70 260 110"));
  EXPECT_TRUE(Has(lines, "pagelink 0 \"GoSub\" target \"Test\\\\Sub\" shown 1 enabled 1 checked 0 pressed 0 "
                         "rect 280 70 340 110"));
  // Hot keys by the names a script presses them with; one with Ctrl by its
  // code.
  EXPECT_TRUE(Has(lines, "hotkey s \"Stop\""));
  EXPECT_TRUE(Has(lines, "hotkey 0x10000050 \"Play\""));

  // A text belongs to the element drawn at its place.
  plat::RECT title{};
  ASSERT_TRUE(page->GetTextScreenRectByName("Title", &title));
  EXPECT_EQ(ElementOfText(*page, title), "Title");
  EXPECT_EQ(ElementOfText(*page, plat::RECT{140, 190, 160, 210}), "item 0 4");
  EXPECT_EQ(ElementOfText(*page, plat::RECT{0, 460, 10, 470}), "");
  EXPECT_EQ(DescriptionQuote("say \"hi\"\\\n"), "\"say \\\"hi\\\"\\\\\\n\"");
}

// A row's mark (a check box the page draws in it) is told with its item as
// the row was last drawn: it follows a redraw, goes with a redraw that draws
// none, and an item not shown has none. The item's checked state, its
// pressed look, stays apart from it.
TEST_F(PageDescriptionTest, AnItemTellsTheMarkItsRowWasLastDrawnWith) {
  ShowMain();
  page->ElementIndex().SetItemCount(0, 9);
  page->marks[{0, 2}] = "st_check";
  page->marks[{0, 3}] = "st_check";
  page->items[{0, 3}] = ElementState{0, 1, 0, 0};
  page->Redraw(1);
  env.Settle();
  std::vector<std::string> lines = Describe();
  EXPECT_EQ(ItemLine(lines, 0, 2), "item 0 2 shown 1 enabled 1 checked 0 pressed 0 highlighted 0 rect 210 130 290 170 "
                                     "mark \"st_check\"");
  EXPECT_EQ(ItemLine(lines, 0, 3), "item 0 3 shown 0 enabled 1 checked 0 pressed 0 highlighted 0 rect 30 180 110 220");

  // The row alone drawn again, with the other mark.
  page->marks[{0, 2}] = "st_uncheck";
  page->HighlightListItem(2, 0);
  env.Settle();
  lines = Describe();
  EXPECT_EQ(ItemLine(lines, 0, 2), "item 0 2 shown 1 enabled 1 checked 0 pressed 0 highlighted 1 rect 210 130 290 170 "
                                     "mark \"st_uncheck\"");

  page->marks.clear();
  page->Redraw(1);
  env.Settle();
  lines = Describe();
  EXPECT_EQ(ItemLine(lines, 0, 2), "item 0 2 shown 1 enabled 1 checked 0 pressed 0 highlighted 1 rect 210 130 290 170");
}

TEST_F(PageDescriptionTest, TheTextsOnTheScreenAreTheOnesDrawnLastAtTheirPlace) {
  ShowMain();
  page->ElementIndex().SetItemCount(0, 9);
  env.Settle();
  // The title, a text of the layout, drawn in the back buffer and copied.
  std::vector<std::string> texts = TextsOnScreen();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Title@260,20"), texts.end());
  // The grid's position, drawn straight onto the window as the focus moves:
  // the newest one at its place.
  Key(plat::VK_RIGHT);
  Key(plat::VK_RIGHT);
  texts = TextsOnScreen();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "3 / 9@40,284"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "2 / 9@40,284"), texts.end());
  // A text no longer drawn goes with the paint that leaves it out.
  page->hidden.insert("Title");
  page->Redraw(1);
  env.Settle();
  texts = TextsOnScreen();
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Title@260,20"), texts.end());
}

}  // namespace
