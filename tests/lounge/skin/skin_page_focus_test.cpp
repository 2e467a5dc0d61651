// Focus and keys on a skin page: arrow keys by geometry, list paging,
// hot keys, links and focus by name, the back action, the rename key pad,
// and the element index behind the lists.
#include <gtest/gtest.h>

#include "skin_main_page_fixture.h"

namespace {

using namespace skinpage;

TEST_F(SkinPageTest, ArrowKeysMoveTheFocusByGeometry) {
  ShowMain();
  page->ElementIndex().SetItemCount(0, 9);
  env.Settle();
  page->items[{0, 1}] = ElementState{1, 0, 0, 0};  // disabled: skipped
  page->Redraw(1);
  page->HighlightListItem(0, 0);
  env.Settle();

  // Slot 1 is disabled: the nearest entry to the right is slot 4 below it.
  Key(plat::VK_RIGHT);
  EXPECT_EQ(page->FocusedEntry(), 4);
  EXPECT_EQ(StateAt(Slot(4).x, Slot(4).y), 1);
  EXPECT_EQ(StateAt(Slot(0).x, Slot(0).y), 0);
  Key(plat::VK_RIGHT);
  EXPECT_EQ(page->FocusedEntry(), 5);
  // Beside the last column lies "pageup": Right stays in the grid.
  Key(plat::VK_RIGHT);
  EXPECT_EQ(page->FocusedList(), 0);
  EXPECT_EQ(page->FocusedEntry(), 5);
  Key(plat::VK_DOWN);
  EXPECT_EQ(page->FocusedEntry(), 8);
  Key(plat::VK_LEFT);
  EXPECT_EQ(page->FocusedEntry(), 7);
  Key(plat::VK_UP);
  EXPECT_EQ(page->FocusedEntry(), 4);
  // Slot 1 above is disabled; slots 0 and 2 lie at equal distances and the
  // first one examined wins.
  Key(plat::VK_UP);
  EXPECT_EQ(page->FocusedEntry(), 0);
}

TEST_F(SkinPageTest, ListsWithoutPublishedItemsMoveByGeometry) {
  ShowMain();
  Key(plat::VK_DOWN);
  EXPECT_EQ(page->FocusedEntry(), 3);
  Key(plat::VK_DOWN);
  Key(plat::VK_DOWN);  // the last row: nothing below in the list or beyond
  EXPECT_EQ(page->FocusedList(), 0);
  EXPECT_EQ(page->FocusedEntry(), 6);
}

TEST_F(SkinPageTest, FocusMovesBetweenListsOnOneAxisAndComesBackToItsEntry) {
  ShowMain();
  page->ElementIndex().SetItemCount(0, 9);
  page->ElementIndex().SetItemCount(1, 3);
  env.Settle();
  ASSERT_EQ(page->HighlightListAction(0, 0), 1);  // "pageup"
  EXPECT_EQ(page->FocusedEntry(), 9);
  EXPECT_EQ(page->NextListInDirection(FOCUS_RIGHT), 1);
  EXPECT_EQ(page->NextListInDirection(FOCUS_LEFT), -1);
  EXPECT_EQ(page->NextListInDirection(FOCUS_DOWN), -1);  // same centre height

  Key(plat::VK_RIGHT);
  EXPECT_EQ(page->FocusedList(), 1);
  EXPECT_EQ(page->FocusedEntry(), 0);
  EXPECT_EQ(page->ListState(0)->highlightedListAction, -1);
  EXPECT_EQ(StateAt(Side(0).x, Side(0).y), 1);
  EXPECT_EQ(StateAt(340, 150), 0);
  Key(plat::VK_LEFT);
  EXPECT_EQ(page->FocusedList(), 0);
  EXPECT_EQ(page->FocusedEntry(), 9);  // the remembered entry
  EXPECT_EQ(StateAt(340, 150), 1);
  // Moving from an action to an item leaves one highlight in the list.
  Key(plat::VK_LEFT);
  EXPECT_EQ(page->FocusedEntry(), 2);
  EXPECT_EQ(StateAt(340, 150), 0);
  EXPECT_EQ(StateAt(Slot(2).x, Slot(2).y), 1);
}

TEST_F(SkinPageTest, ListPagingAndRowScrolling) {
  ShowMain();
  CPageElementIndex& index = page->ElementIndex();
  ASSERT_EQ(index.SetItemCount(0, 20), 1);
  const ListScrollRecord* grid = index.Record(0);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->slots, 9);
  EXPECT_EQ(grid->columns, 3);
  EXPECT_EQ(grid->rows, 3);
  EXPECT_EQ(grid->positions, 12);
  EXPECT_EQ(index.PageStep(0), 6);
  env.Settle();
  page->HighlightListItem(6, 0);
  env.Settle();

  // Down in the last row scrolls by a row and keeps the slot.
  Key(plat::VK_DOWN);
  EXPECT_EQ(grid->top, 3);
  EXPECT_EQ(page->FocusedEntry(), 6);
  EXPECT_EQ(StateAt(Slot(6).x, Slot(6).y), 1);
  Key(plat::VK_UP);
  Key(plat::VK_UP);
  EXPECT_EQ(page->FocusedEntry(), 0);
  EXPECT_EQ(grid->top, 3);
  // Up in the first row scrolls back by a row.
  Key(plat::VK_UP);
  EXPECT_EQ(grid->top, 0);
  EXPECT_EQ(page->FocusedEntry(), 0);

  // A click on "pagedown" pages by one page less one row, twice, clamped.
  for (int expected : {6, 11}) {
    plat::InjectClick(340, 250);
    env.Settle();
    EXPECT_EQ(grid->top, expected);
  }
  plat::InjectClick(340, 150);
  env.Settle();
  EXPECT_EQ(grid->top, 5);
  EXPECT_TRUE(page->actionsRun.empty());

  // Down towards a row past the data moves to the slot of the last item.
  index.SetItemCount(0, 5);
  page->HighlightListItem(1, 0);
  Key(plat::VK_DOWN);
  EXPECT_EQ(page->FocusedEntry(), 4);
  Key(plat::VK_DOWN);
  EXPECT_EQ(page->FocusedEntry(), 4);
}

TEST_F(SkinPageTest, HotKeysWithModifiersAndGating) {
  ShowMain();
  EXPECT_EQ(page->OnKey('P'), 0);  // bound only with CTRL
  plat::InjectKeyDown(plat::VK_CONTROL);
  Key('P');
  plat::InjectKeyUp(plat::VK_CONTROL);
  env.Settle();
  EXPECT_EQ(page->actionsRun, std::vector<std::string>{"Play"});

  struct Case {
    const char* what;
    ElementState stop;
    int result;
  };
  const Case cases[] = {{"shown and enabled", {1, 1, 0, 0}, 7}, {"hidden", {0, 1, 0, 0}, 0}, {"disabled", {1, 0, 0, 0}, 0}};
  for (const Case& c : cases) {
    page->actionsRun.clear();
    page->buttons["Stop"] = c.stop;
    EXPECT_EQ(page->OnKey('S'), c.result) << c.what;
    EXPECT_EQ(page->actionsRun.size(), c.result ? 1u : 0u) << c.what;
  }

  // A key with its bar-hide timer running keeps the bars up.
  page->SetBarHideTimer(5);
  page->OnKey('Q');
  EXPECT_EQ(host.hideBars, 1);

  // A hot key bound to a link loads its page, then runs the action.
  page->actionsRun.clear();
  EXPECT_EQ(page->OnKey('G'), 7);
  EXPECT_EQ(page->CurrentPath(), "Test\\Sub");
  EXPECT_EQ(page->actionsRun, std::vector<std::string>{"GoSub"});
}

TEST_F(SkinPageTest, ListLinkHotKeyFollowsOnlyWhenItsHookAgrees) {
  ShowMain();
  // The hook's return value decides whether the list link's page is loaded.
  EXPECT_EQ(page->OnKey('L'), 7);
  EXPECT_EQ(page->CurrentPath(), "Test\\Sub");
}

TEST_F(SkinPageTest, BackActionByActiveModule) {
  ShowMain();
  CConfig config;
  host.config = &config;
  struct Case {
    int module;
    const char* action;
  };
  for (Case c : {Case{MODULE_NONE, nullptr}, Case{MODULE_PHOTO, "Photo Back"}, Case{MODULE_MUSIC, "Music Back"},
                 Case{MODULE_MOVIE, "Movie Back"}, Case{MODULE_RADIO, "Radio Back"}, Case{MODULE_TV, nullptr}}) {
    host.executed.clear();
    config.m_nActiveModule = c.module;
    EXPECT_EQ(page->OnBackAction(), c.action ? 1 : 0) << c.module;
    EXPECT_EQ(host.executed, c.action ? std::vector<std::string>{c.action} : std::vector<std::string>{}) << c.module;
  }
  host.config = nullptr;
}

TEST_F(SkinPageTest, RenameKeyPadTypesIntoItsEditBoxAndEnterGoesBack) {
  std::string pad = "<list value=\"Rename KeyPad\">" + Pos(0, 0, 200, 100) + "<image value=\"\"/>";
  for (int i = 0; i < 6; ++i)
    pad += "<list_item value=\"k\">" + Img("key.bmp") + Pos(20 * i, 40, 20, 20) + "<text_position left=\"" +
           std::to_string(20 * i) + "\" top=\"40\" width=\"20\" height=\"20\"/></list_item>";
  pad += "<list_text value=\"Rename EditText\">" + Pos(10, 10, 150, 20) + "</list_text></list>";
  WriteSolid(env.skin, "Layout/XML/Common/Rename/bg.bmp", kBackground, 4, 4);
  WriteLayout(env.skin, "Common\\Rename", 320, 240, pad);
  host.frame = env.owner;
  CConfig config;
  config.m_nActiveModule = MODULE_MUSIC;
  host.config = &config;
  page->CreateBackBuffer();  // texts are placed by the back buffer's size

  ASSERT_EQ(page->ShowRenameKeyPad(""), 1);
  EXPECT_EQ(page->CurrentPath(), "Common\\Rename");
  int count = 0, top = -1;
  EXPECT_EQ(page->ElementIndex().GetItemCountByName("Rename KeyPad", &count), 1);
  EXPECT_EQ(count, 53);
  EXPECT_EQ(page->ElementIndex().GetTopIndexByName("Rename KeyPad", &top), 1);
  EXPECT_EQ(top, 0);
  HWND edit = page->RenameEditBox();
  ASSERT_TRUE(edit);
  EXPECT_TRUE(plat::IsWindowVisible(edit));
  RECT placed{};
  plat::GetWindowRect(edit, &placed);
  EXPECT_EQ(placed, (RECT{20, 20, 320, 60}));

  // Slot 1 shows key "B"; with the top moved to the digits it shows "1":
  // slots map to keys through the element index.
  page->OnListItemAction(0, 1);
  page->ElementIndex().SetTopIndex(0, 26);  // the digits
  page->OnListItemAction(0, 1);
  EXPECT_EQ(plat::GetWindowTextString(edit), "B1");

  // Enter in the edit box reaches the page, which sends the back action and
  // closes the box.
  plat::SetFocus(edit);
  plat::InjectKey(plat::VK_RETURN);
  env.Settle();
  EXPECT_EQ(host.executed, std::vector<std::string>{"Music Back"});
  EXPECT_EQ(page->RenameEditBox(), nullptr);
  EXPECT_FALSE(plat::IsWindow(edit));
  host.config = nullptr;
}

TEST_F(SkinPageTest, FollowLinkByNameAndFocusByName) {
  struct Case {
    const char* what;
    const char* name;
    bool hideLink;
    int result;
    const char* path;
  };
  const Case cases[] = {
      {"link", "GoSub", false, 1, "Test\\Sub"},
      {"hidden link", "GoSub", true, 0, "Test\\Main"},
      {"list link", "SideLink", false, 1, "Test\\Sub"},
      {"nothing by that name", "Nowhere", false, 0, "Test\\Main"},
  };
  for (const Case& c : cases) {
    page->links["GoSub"] = ElementState{c.hideLink ? 0 : 1, 1, 0, 0};
    ShowMain();
    page->actionsRun.clear();
    EXPECT_EQ(page->FollowLinkByName(c.name), c.result) << c.what;
    EXPECT_EQ(page->CurrentPath(), c.path) << c.what;
    EXPECT_EQ(page->actionsRun.size(), c.result ? 1u : 0u) << c.what;
  }

  ShowMain();
  EXPECT_EQ(page->SetFocusButton("Stop"), 1);
  EXPECT_EQ(page->HighlightedButton(), 1);
  EXPECT_EQ(page->SetFocusButton("pagedown"), 1);
  EXPECT_EQ(page->FocusedList(), 0);
  EXPECT_EQ(page->FocusedEntry(), 10);
  EXPECT_EQ(page->ListState(0)->highlightedListAction, 1);
  EXPECT_EQ(page->SetFocusLink("SideLink"), 1);
  EXPECT_EQ(page->FocusedList(), 1);
  EXPECT_EQ(page->FocusedEntry(), 3);
  EXPECT_EQ(page->SetFocusButton("Nowhere"), 0);
}

// The element index on its own: a 3x3 grid and a one-column list of five.
class ElementIndexTest : public SkinPageTest {
 protected:
  void SetUp() override {
    SkinPageTest::SetUp();
    std::string body = "<list value=\"L9\">" + Pos(0, 0, 100, 100) + "<image value=\"\"/>";
    for (int s = 0; s < 9; ++s)
      body += "<list_item value=\"i\">" + Img("i.bmp") + Pos(10 * (s % 3), 10 * (s / 3), 10, 10) + "</list_item>";
    body += "</list><list value=\"L5\">" + Pos(100, 0, 100, 100) + "<image value=\"\"/>";
    for (int s = 0; s < 5; ++s)
      body += "<list_item value=\"i\">" + Img("i.bmp") + Pos(100, 10 * s, 10, 10) + "</list_item>";
    body += "</list>";
    WriteSolid(env.skin, "Layout/XML/Test/Index/bg.bmp", kBackground, 4, 4);
    WriteLayout(env.skin, "Test\\Index", 320, 240, body);
    ASSERT_EQ(page->LoadLayout("Test\\Index"), 1);
  }
};

TEST_F(ElementIndexTest, PositionsScrollingAndMapping) {
  CPageElementIndex& index = page->ElementIndex();
  EXPECT_EQ(index.ListCount(), 2);
  ASSERT_EQ(index.SetItemCount(0, 20), 1);
  EXPECT_EQ(index.Record(0)->positions, 12);

  // Five slots in one column with three items: positions -1, no scrolling.
  ASSERT_EQ(index.SetItemCountByName("L5", 3), 1);
  EXPECT_EQ(index.Record(1)->positions, -1);
  EXPECT_EQ(index.SetTopIndex(1, 1), 0);
  int can = 1;
  EXPECT_EQ(index.CanScrollDown(1, &can), 1);
  EXPECT_EQ(can, 0);

  int top = -1;
  EXPECT_EQ(index.SetTopIndex(0, 50), 1);  // clamped to positions - 1
  index.GetTopIndex(0, &top);
  EXPECT_EQ(top, 11);
  EXPECT_EQ(index.ScrollUp(0, 0), 1);
  index.GetTopIndex(0, &top);
  EXPECT_EQ(top, 11);
  EXPECT_EQ(index.ScrollUp(0, -4), 1);  // a negative step counts as one
  index.GetTopIndex(0, &top);
  EXPECT_EQ(top, 10);
  // Scrolling clears the selected item.
  page->SetSelectedItem(2, 0);
  index.ScrollDown(0, 1);
  EXPECT_EQ(page->ListState(0)->selectedItem, -1);

  struct MapCase {
    int row;
    int result;
    int item;
  };
  index.SetTopIndex(0, 10);
  for (MapCase c : {MapCase{0, 1, 10}, MapCase{8, 1, 18}, MapCase{9, 0, -1}, MapCase{-1, 0, -1}}) {
    int item = -1;
    EXPECT_EQ(index.RowToItem(0, c.row, &item), c.result) << c.row;
    if (c.result) {
      EXPECT_EQ(item, c.item);
    }
  }
  int row = 0;
  EXPECT_EQ(index.ItemToRow(0, 3, &row), 1);  // above the top: negative row
  EXPECT_EQ(row, -7);
  EXPECT_EQ(index.ItemToRow(0, 20, &row), 0);
  EXPECT_EQ(index.ItemToRow(0, -1, &row), 0);

  // EnsureVisible puts a hidden item into the last slot, and refuses items
  // outside the data.
  EXPECT_EQ(index.EnsureVisible(0, 12), 0);  // already visible
  EXPECT_EQ(index.EnsureVisible(0, 2), 1);
  index.GetTopIndex(0, &top);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(index.EnsureVisible(0, 19), 1);
  index.GetTopIndex(0, &top);
  EXPECT_EQ(top, 11);
  EXPECT_EQ(index.EnsureVisible(0, 20), 0);
  EXPECT_EQ(index.EnsureVisible(0, -3), 0);
  EXPECT_EQ(index.EnsureVisible(7, 1), 0);

  // Bad lists and names fail and change nothing.
  EXPECT_EQ(index.SetItemCount(2, 5), 0);
  EXPECT_EQ(index.SetItemCount(0, -1), 0);
  EXPECT_EQ(index.SetItemCountByName("Nowhere", 5), 0);
  EXPECT_EQ(index.GetTopIndex(-1, &top), 0);
}

}  // namespace
