// Loading a skin page and drawing its elements: state codes, scaling,
// list items, texts, progress bars, indicators and position texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "lounge/skin/skin_report.h"
#include "platform/gdi/bitmap.h"
#include "platform/win/display_link.h"
#include "tests/support/test_window.h"
#include "skin_main_page_fixture.h"

namespace {

using namespace skinpage;

TEST_F(SkinPageTest, LoadsStatesFocusAndHistory) {
  ASSERT_EQ(page->LoadLayout("Test\\Main"), 1);
  EXPECT_EQ(page->IsLoaded(), 1);
  EXPECT_EQ(page->IsPainted(), 0);
  // The first focusable list and its first focusable entry take the focus.
  EXPECT_EQ(page->FocusedList(), 0);
  EXPECT_EQ(page->FocusedEntry(), 0);
  ASSERT_NE(page->ListState(1), nullptr);
  EXPECT_EQ(page->ListState(1)->itemStates.size(), 3u);
  EXPECT_EQ(page->ListState(1)->listLinkStates.size(), 1u);
  EXPECT_EQ(page->ListState(1)->selectedItem, -1);

  ASSERT_EQ(page->LoadLayout("Test\\Sub"), 1);
  // A page without lists has no focus.
  EXPECT_EQ(page->FocusedList(), -1);
  EXPECT_EQ(page->FocusedEntry(), -1);
  EXPECT_EQ(page->History(), std::vector<std::string>{"Test\\Main"});

  ASSERT_EQ(page->GoBack(), 1);
  EXPECT_EQ(page->CurrentPath(), "Test\\Main");
  EXPECT_TRUE(page->History().empty());
  EXPECT_EQ(page->GoBack(), 0);
  EXPECT_EQ(page->CurrentPath(), "Test\\Main");

  // A page that does not load leaves nothing loaded, drawn or hit.
  EXPECT_EQ(page->LoadLayout("Test\\Missing"), 0);
  EXPECT_EQ(page->IsLoaded(), 0);
  EXPECT_EQ(page->Layout(), nullptr);
  EXPECT_EQ(page->CurrentPath(), "Test\\Missing");
  EXPECT_EQ(page->History(), std::vector<std::string>{"Test\\Main"});
  EXPECT_EQ(page->Redraw(1), 0);
  EXPECT_EQ(page->HitTestButton(POINT{50, 40}), -1);
  EXPECT_EQ(page->NextEntryInDirection(0, 0, FOCUS_RIGHT), -1);
  EXPECT_EQ(page->OnKey('S'), 0);
}

TEST_F(SkinPageTest, ListsWithNothingFocusableStillGetFocusZero) {
  ASSERT_EQ(page->LoadLayout("Test\\Main"), 1);
  page->hidden = {"Grid", "Side"};
  ASSERT_EQ(page->LoadLayout("Test\\Main"), 1);
  EXPECT_EQ(page->FocusedList(), 0);
  EXPECT_EQ(page->FocusedEntry(), 0);
}

TEST_F(SkinPageTest, LayoutsAndImagesThatCannotLoadAreReportedOnce) {
  ResetSkinReports();
  ::testing::internal::CaptureStderr();
  // A page without a layout does not open, and says why.
  EXPECT_EQ(page->LoadLayout("Test\\Missing"), 0);
  EXPECT_EQ(page->LoadLayout("Test\\Missing"), 0);
  EXPECT_NE(page->LayoutError().find("Test/Missing/layout.xml\": No such file or directory"), std::string::npos)
      << page->LayoutError();
  // A layout that is no XML, and one without its background.
  env.skin.Write("Layout/XML/Test/Broken/layout.xml", "<page><action");
  env.skin.Write("Layout/XML/Test/Bare/layout.xml", "<page/>");
  EXPECT_EQ(page->LoadLayout("Test\\Broken"), 0);
  EXPECT_EQ(page->LoadLayout("Test\\Bare"), 0);
  // A button whose image is gone draws black, said once however often the
  // page is drawn.
  WriteLayout(env.skin, "Test\\Gone", 320, 240, Button("Play", "gone.bmp", 10, 10));
  WriteSolid(env.skin, "Layout/XML/Test/Gone/bg.bmp", kBackground, 16, 16);
  ASSERT_EQ(page->LoadLayout("Test\\Gone"), 1);
  EXPECT_EQ(page->LayoutError(), "");
  page->CreateBackBuffer();
  env.Settle();
  page->Redraw(0);
  env.Settle();
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string folder = env.skin.path().string() + "/Layout/XML/Test/";
  EXPECT_EQ(said, "lounge: skin: layout \"" + folder + "Missing/layout.xml\": No such file or directory\n" +
                      "lounge: skin: layout \"" + folder +
                      "Broken/layout.xml\": not well-formed XML: XML parse error at offset 12: Error parsing start "
                      "element tag\n" +
                      "lounge: skin: layout \"" + folder +
                      "Bare/layout.xml\": a required part of its background is missing or unreadable\n" +
                      "lounge: skin: image \"" + folder + "Gone/gone.bmp\": No such file or directory\n");
  EXPECT_EQ(env.Screen(30, 30), 0xFF000000u);
  ResetSkinReports();
}

TEST_F(SkinPageTest, DrawsStateCodesScaledToTheClientArea) {
  page->buttons["Stop"] = ElementState{1, 0, 0, 0};  // disabled: drawn with state 3, still shown
  ShowMain();
  RECT rect{};
  ASSERT_EQ(page->GetButtonScreenRect(0, &rect), 1);
  EXPECT_EQ(rect, (RECT{20, 20, 80, 60}));
  EXPECT_EQ(ElementAt(20, 20), kPlay);
  EXPECT_EQ(ElementAt(79, 59), kPlay);
  EXPECT_NE(ElementAt(80, 60), kPlay);
  EXPECT_EQ(StateAt(50, 40), 0);
  EXPECT_EQ(ElementAt(130, 40), kStop);
  EXPECT_EQ(StateAt(130, 40), 3);
  EXPECT_EQ(page->HitTestButton(POINT{130, 40}), 1);
  EXPECT_EQ(env.Screen(410, 30), kLogo);
  EXPECT_EQ(env.Screen(5, 5), kBackground);

  page->SetHighlightButton(0);
  env.Settle();
  EXPECT_EQ(StateAt(50, 40), 1);
  page->SetButtonChecked(0, 1);  // checked wins over highlighted
  env.Settle();
  EXPECT_EQ(StateAt(50, 40), 2);
  // Highlighting the link takes the highlight from the button.
  page->SetButtonChecked(0, 0);
  page->SetHighlightLink(0);
  env.Settle();
  EXPECT_EQ(page->HighlightedButton(), -1);
  EXPECT_EQ(StateAt(50, 40), 0);
  EXPECT_EQ(StateAt(210, 40), 1);

  // A hidden button is neither drawn nor hit.
  page->buttons["Play"] = ElementState{0, 1, 0, 0};
  page->Redraw(1);
  env.Settle();
  EXPECT_EQ(env.Screen(50, 40), kBackground);
  EXPECT_EQ(page->HitTestButton(POINT{50, 40}), -1);
}

TEST_F(SkinPageTest, KeepsThePageInProportionCentredBetweenBlackBands) {
  // The 640x480 window shows a 300x200 page (wider) between bands above and
  // below, a 100x200 page (taller) between bands at the sides; a button at
  // (10, 10, 30, 20) and a full-page picture on each.
  const struct {
    const char* page;
    int width, height;
    RECT button;    // scaled by the one factor, from the page's corner
    RECT pageArea;  // where the page's background lies
  } cases[] = {
      // 640 / 300 across: the page is 427 high, 26 below the top.
      {"Test\\Wide", 300, 200, RECT{21, 47, 85, 89}, RECT{0, 26, 640, 453}},
      // 480 / 200 down: the page is 240 wide, 200 from the left.
      {"Test\\Tall", 100, 200, RECT{224, 24, 296, 72}, RECT{200, 0, 440, 480}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    std::string folder = std::string("Layout/XML/") + c.page + "/";
    folder.replace(folder.find('\\'), 1, "/");
    WriteSolid(env.skin, folder + "bg.bmp", kBackground, 4, 4);
    WriteStrip(env.skin, folder + "a.bmp", kPlay);
    WriteSolid(env.skin, folder + "video.bmp", kLogo, 4, 4);
    WriteLayout(env.skin, c.page, c.width, c.height,
                "<still_image value=\"Video\">" + Img("video.bmp") + Pos(0, 0, c.width, c.height) + "</still_image>" +
                    Button("A", "a.bmp", 10, 10));
    // The video picture stays hidden: the page under it is looked at.
    page->hidden = {"Video"};
    ASSERT_EQ(page->LoadLayout(c.page), 1);
    page->CreateBackBuffer();
    env.Settle();
    RECT rect{};
    ASSERT_EQ(page->GetButtonScreenRect(0, &rect), 1);
    EXPECT_EQ(rect, c.button);
    // A click lands on what is drawn: the button's corners are drawn and hit,
    // the pixels beside them neither.
    const RECT& b = c.button;
    for (const POINT inside : {POINT{b.left, b.top}, POINT{b.right - 1, b.bottom - 1}}) {
      EXPECT_EQ(ElementAt(inside.x, inside.y), kPlay);
      EXPECT_EQ(page->HitTestButton(inside), 0);
    }
    for (const POINT outside : {POINT{b.left - 1, b.top}, POINT{b.right, b.bottom - 1}, POINT{b.left, b.top - 1}}) {
      EXPECT_NE(ElementAt(outside.x, outside.y), kPlay);
      EXPECT_EQ(page->HitTestButton(outside), -1);
    }
    // The background fills the page's area; the bands beside it are black.
    const RECT& a = c.pageArea;
    EXPECT_EQ(env.Screen(a.left, a.top), kBackground);
    EXPECT_EQ(env.Screen(a.right - 1, a.bottom - 1), kBackground);
    const POINT beside[] = {{5, a.top - 1}, {5, a.bottom}, {a.left - 1, 5}, {a.right, 5}};
    for (const POINT p : beside) {
      if (p.x < 0 || p.x >= 640 || p.y < 0 || p.y >= 480) continue;
      EXPECT_EQ(env.Screen(p.x, p.y), 0xFF000000u);
    }
    // A full-page area (a video's) covers the whole window, bands included.
    ASSERT_EQ(page->GetStillImageScreenRectByName("Video", &rect), 1);
    EXPECT_EQ(rect, (RECT{0, 0, 640, 480}));
    float ratio = 0;
    EXPECT_EQ(page->GetPageAspectRatio(&ratio), 1);
    EXPECT_FLOAT_EQ(ratio, static_cast<float>(c.height) / static_cast<float>(c.width));
  }
}

TEST_F(SkinPageTest, ListItemStateCodes) {
  page->items[{0, 8}] = ElementState{1, 0, 0, 0};
  ShowMain();
  // The focus highlights the first slot once painted.
  EXPECT_EQ(StateAt(Slot(0).x, Slot(0).y), 1);
  EXPECT_EQ(ElementAt(Slot(4).x, Slot(4).y), kGridItem);
  EXPECT_EQ(StateAt(Slot(4).x, Slot(4).y), 0);
  EXPECT_EQ(StateAt(Slot(8).x, Slot(8).y), 3);

  // The selected item is drawn pressed; the highlight wins over it; a
  // checked item is pressed even when highlighted.
  EXPECT_EQ(page->SetSelectedItem(4, 0), 1);
  env.Settle();
  EXPECT_EQ(StateAt(Slot(4).x, Slot(4).y), 2);
  page->HighlightListItem(4, 0);
  env.Settle();
  EXPECT_EQ(StateAt(Slot(4).x, Slot(4).y), 1);
  EXPECT_EQ(StateAt(Slot(0).x, Slot(0).y), 0);
  page->SetListItemChecked(4, 1, 0);
  env.Settle();
  EXPECT_EQ(StateAt(Slot(4).x, Slot(4).y), 2);

  // Bad indices are refused without touching any state.
  EXPECT_EQ(page->SetSelectedItem(1, 5), 0);
  EXPECT_EQ(page->SetSelectedItem(1, -1), 0);
  EXPECT_EQ(page->SetSelectedItemByName(1, "Nowhere"), 0);
  // A selected item beyond the slots (a longer list's) is kept but not drawn.
  EXPECT_EQ(page->SetSelectedItem(40, 0), 1);
  EXPECT_EQ(page->Redraw(1), 1);
  EXPECT_EQ(page->HighlightListItem(8, 0), 0);  // disabled
  EXPECT_EQ(page->HighlightListItem(9, 0), 0);  // beyond the slots
}

TEST_F(SkinPageTest, TextColourFollowsItsDependency) {
  ShowMain();
  struct Case {
    const char* what;
    ElementState play;
    bool highlighted;
    int result;
    plat::COLORREF colour;
  };
  const Case cases[] = {
      {"normal", {1, 1, 0, 0}, false, 1, 0x000001},
      {"highlighted", {1, 1, 0, 0}, true, 1, 0x000002},
      {"checked", {1, 1, 1, 0}, true, 1, 0x000003},
      {"disabled beats highlight", {1, 0, 0, 0}, true, 1, 0x000004},
      {"hidden: not drawn", {0, 1, 0, 0}, false, 0, 0},
  };
  for (const Case& c : cases) {
    page->buttons["Play"] = c.play;
    page->Redraw(0);
    page->SetHighlightButton(c.highlighted ? 0 : -1);
    plat::COLORREF colour = 0;
    EXPECT_EQ(page->GetTextColour(0, &colour), c.result) << c.what;
    if (c.result) {
      EXPECT_EQ(colour, c.colour) << c.what;
    }
  }
  // A text without dependency keeps its normal colour.
  plat::COLORREF colour = 0;
  EXPECT_EQ(page->GetTextColour(1, &colour), 1);
}

TEST_F(SkinPageTest, AListEntrysLabelTakesTheColourOfTheStateItsPlateIsDrawnIn) {
  ShowMain();
  int side = -1;
  ASSERT_TRUE(page->Layout()->FindList("Side", side));
  struct Case {
    const char* what;
    ElementState link;
    bool highlighted;
    int result;
    plat::COLORREF colour;
  };
  const Case cases[] = {
      {"normal", {1, 1, 0, 0}, false, 1, 0x000011},
      {"focused", {1, 1, 0, 0}, true, 1, 0x000012},
      {"checked, focused or not", {1, 1, 1, 0}, true, 1, 0x000013},
      {"disabled", {1, 0, 0, 0}, false, 1, 0x000014},
      {"disabled beats focus", {1, 0, 0, 0}, true, 1, 0x000014},
      {"hidden: not drawn", {0, 1, 0, 0}, false, 0, 0},
  };
  for (const Case& c : cases) {
    page->listLinks[{side, 0}] = c.link;
    page->Redraw(0);
    page->HighlightListLink(c.highlighted ? 0 : -1, side);
    plat::COLORREF colour = 0;
    EXPECT_EQ(page->GetListTextColour(side, 0, &colour), c.result) << c.what;
    if (c.result) {
      EXPECT_EQ(colour, c.colour) << c.what;
    }
  }
}

TEST_F(SkinPageTest, ProgressSplitsTheBarImage) {
  ShowMain();
  // The bar covers x 20..220, y 80..100 on the screen.
  struct Case {
    float value, start;
    int result;
    std::uint32_t at30, at100, at180;
  };
  const Case cases[] = {
      {0.5f, 0.0f, 1, kFullBar, kFullBar, kEmptyBar},
      {0.5f, 0.25f, 1, kEmptyBar, kFullBar, kEmptyBar},
      {1.00001f, 0.0f, 1, kFullBar, kFullBar, kFullBar},
      {0.2f, 0.6f, 1, kEmptyBar, kEmptyBar, kEmptyBar},  // start above the value: no fill
  };
  for (const Case& c : cases) {
    ASSERT_EQ(page->SetProgressValue("Pos", c.value, c.start), c.result);
    env.Settle();
    EXPECT_EQ(env.Screen(30, 90), c.at30) << c.value << " " << c.start;
    EXPECT_EQ(env.Screen(100, 90), c.at100) << c.value << " " << c.start;
    EXPECT_EQ(env.Screen(180, 90), c.at180) << c.value << " " << c.start;
  }
  EXPECT_EQ(page->SetProgressValue("Pos", 1.0001f, 0), 0);
  EXPECT_EQ(page->SetProgressValue("Pos", -0.1f, 0), 0);
  EXPECT_EQ(page->SetProgressValue("Nothing", 0.5f, 0), 0);
}

TEST_F(SkinPageTest, PagesOfATopLevelWindowDrawIntoItsOwnPixelsAndAChildKeepsABufferOfItsOwn) {
  ShowMain();
  // The window's pixels are the page's back buffer: no second window-sized
  // picture is kept, and what the page draws is what the window shows.
  ASSERT_NE(page->BackBuffer(), nullptr);
  EXPECT_EQ(plat::GetBitmapSurface(page->BackBuffer()), plat::GetWindowSurface(env.owner));
  EXPECT_EQ(env.Screen(410, 30), kLogo);

  // A child window (a bar over the page) draws over its back buffer and
  // puts it back later: it keeps a picture of its own.
  RECT client{};
  plat::GetClientRect(env.owner, &client);
  test_support::RegisterTestClass("SkinPageChild", plat::DefWindowProc);
  plat::HWND child = plat::CreateWindowEx(0, "SkinPageChild", "", plat::WS_CHILD | plat::WS_VISIBLE, 0, 0, client.right,
                                          client.bottom, env.owner, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  {
    TablePage bar(child, &host);
    ASSERT_EQ(bar.LoadLayout("Test\\Sub"), 1);
    bar.CreateBackBuffer();
    ASSERT_NE(bar.BackBuffer(), nullptr);
    EXPECT_NE(plat::GetBitmapSurface(bar.BackBuffer()), plat::GetWindowSurface(child));
  }
  plat::DestroyWindow(child);
}

TEST_F(SkinPageTest, PagesOfOneWindowTakeOverOneBackBuffer) {
  ShowMain();
  const plat::HBITMAP buffer = page->BackBuffer();
  ASSERT_NE(buffer, nullptr);
  TablePage other(env.owner, &host);
  RoutedPage() = &other;
  ASSERT_EQ(other.LoadLayout("Test\\Sub"), 1);
  other.CreateBackBuffer(1);
  env.Settle();
  // The page entered draws into the bitmap the page before drew into: an
  // entry makes no window-sized bitmap of its own.
  EXPECT_EQ(other.BackBuffer(), buffer);
  EXPECT_TRUE(other.IsPainted());
  EXPECT_EQ(page->BackBuffer(), nullptr);
  EXPECT_FALSE(page->IsPainted());
  EXPECT_EQ(ElementAt(50, 40), kSubButton);
  EXPECT_EQ(env.Screen(410, 30), kBackground);  // the main page's logo is gone
  // The page that gave the buffer up draws nothing into the page shown.
  EXPECT_EQ(page->SetProgressValue("Pos", 1.0f, 0), 1);
  env.Settle();
  EXPECT_EQ(env.Screen(30, 90), kBackground);

  // Shown again, the first page takes the same bitmap back and paints in full.
  RoutedPage() = page.get();
  page->CreateBackBuffer(1);
  env.Settle();
  EXPECT_EQ(page->BackBuffer(), buffer);
  EXPECT_EQ(other.BackBuffer(), nullptr);
  EXPECT_TRUE(page->IsPainted());
  EXPECT_EQ(env.Screen(410, 30), kLogo);
  EXPECT_EQ(env.Screen(30, 90), kFullBar);
  EXPECT_EQ(ElementAt(50, 40), kPlay);
}

TEST_F(SkinPageTest, IndicatorKnob) {
  ShowMain();
  // The dial covers x 240..440, y 80..100; the 4x8 knob is drawn 10 wide.
  // At each end of the dial: the colours of three columns on its middle row.
  const struct {
    float position;
    int x[3];
    std::uint32_t colour[3];
  } ends[] = {{0.0f, {240, 249, 250}, {kKnob, kKnob, kDial}}, {1.0f, {429, 430, 439}, {kDial, kKnob, kKnob}}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.position);
    page->SetIndicatorPosition(0, end.position);
    page->Redraw(1);
    env.Settle();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(env.Screen(end.x[i], 90), end.colour[i]) << end.x[i];
  }

  // A knob wider than the dial is drawn half the dial's width.
  WriteSolid(env.skin, "Layout/XML/Test/Main/knob.bmp", kKnob, 100, 4);
  page->Redraw(1);
  env.Settle();
  EXPECT_EQ(env.Screen(339, 90), kDial);
  EXPECT_EQ(env.Screen(340, 90), kKnob);

  // Without a knob image the dial alone is drawn.
  std::filesystem::remove(env.skin.path() / "Layout/XML/Test/Main/knob.bmp");
  page->Redraw(1);
  env.Settle();
  EXPECT_EQ(env.Screen(435, 90), kDial);
  RECT dial{240, 80, 440, 100};
  MemoryDC dc;
  ASSERT_TRUE(dc.SelectBitmap(page->BackBuffer()));
  EXPECT_EQ(page->DrawIndicator(0, dc.get(), dial), 1);
  EXPECT_EQ(page->DrawIndicator(3, dc.get(), dial), 0);
}

TEST_F(SkinPageTest, TooltipAndItemIndexTexts) {
  ShowMain();
  Move(POINT{50, 40});
  EXPECT_NE(std::find(page->textsAt.begin(), page->textsAt.end(), "Play the disc"), page->textsAt.end());
  // The tooltip is drawn in its colour over the "Tooltip Text" rectangle.
  bool coloured = false;
  for (int y = 440; y < 472 && !coloured; ++y)
    for (int x = 20; x < 200 && !coloured; ++x) coloured = env.Screen(x, y) == 0xFF0047BEu;
  EXPECT_TRUE(coloured);
  Move(POINT{5, 5});
  EXPECT_EQ(page->textsAt.back(), "");

  page->ElementIndex().SetItemCount(0, 7);
  env.Settle();
  page->textsAt.clear();
  page->HighlightListItem(3, 0);
  EXPECT_NE(std::find(page->textsAt.begin(), page->textsAt.end(), "4 / 7"), page->textsAt.end());
  page->textsAt.clear();
  Move(Slot(2));
  EXPECT_NE(std::find(page->textsAt.begin(), page->textsAt.end(), "3 / 7"), page->textsAt.end());
  // A slot past the data shows no index.
  page->textsAt.clear();
  Move(Slot(8));
  EXPECT_EQ(std::find(page->textsAt.begin(), page->textsAt.end(), "9 / 7"), page->textsAt.end());
}

// A list's position text drawn anew stands alone in its place: whatever was
// drawn there before goes (here the skin's own text of that place); a hidden
// list shows none.
TEST_F(SkinPageTest, PositionTextsStandAloneAndOnlyForShownLists) {
  env.strings.texts["item index"] = "120 / 120";
  ShowMain();
  ASSERT_EQ(page->ElementIndex().SetItemCount(0, 120), 1);
  env.Settle();
  // The grid's "item index" text on the screen (twice the layout's size).
  const auto area = [&] {
    std::vector<std::uint32_t> pixels;
    for (int y = 284; y < 312; ++y)
      for (int x = 40; x < 240; ++x) pixels.push_back(env.Screen(x, y));
    return pixels;
  };
  const auto lit = [](const std::vector<std::uint32_t>& pixels) {
    return std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != kBackground; });
  };
  ASSERT_GT(lit(area()), 20) << "the skin's text is not there";
  page->UpdateListIndexText(0, 5);
  env.Settle();
  const std::vector<std::uint32_t> after = area();
  // The same position drawn where nothing was.
  env.strings.texts.erase("item index");
  page->Redraw(1);
  env.Settle();
  ASSERT_EQ(lit(area()), 0);
  page->UpdateListIndexText(0, 5);
  env.Settle();
  EXPECT_GT(lit(area()), 20) << "no position drawn";
  EXPECT_TRUE(after == area()) << "the old text shows through the position";

  page->hidden.insert("Grid");
  page->Redraw(1);
  env.Settle();
  page->UpdateListIndexText(0, 5);
  env.Settle();
  EXPECT_EQ(lit(area()), 0) << "a hidden list drew its position";
}

}  // namespace
