/*
 * Checks CLayoutReader against layout.xml files written into a temporary skin folder under
 * Layout/XML and the page path. A reader is built from a page path and the skin root. LoadAll
 * reads every element kind and returns 1, or returns 0 with all tables emptied when any element is
 * malformed; the separate Parse* calls each read one kind. The Get* queries return 1 and fill an
 * out-parameter. Image names are joined to the page folder with slashes, and positions become
 * left, top, right, bottom rectangles. Absent optional parts fall back to defaults, to the
 * previous list item, or to the vendor colour scheme.
 */
#include "lounge/skin/layout_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lounge/shell/app_services.h"
#include "lounge/skin/skin_paths.h"
#include "temp_folder.h"
#include "vendor_registry.h"

namespace {

using plat::RECT;

// A page with every element kind, written the way skins write them.
constexpr const char* kFullLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <!-- page background -->
  <image value="Back.BMP"/>
  <position left="0" top="0" width="800" height="600"/>
  <action value="Play">
    <image value="..\Img\play.bmp"/>
    <position left="10" top="20" width="30" height="40"/>
    <tooltips value="TIP_PLAY"/>
  </action>
  <action value="Stop">
    <image value="stop.bmp"/>
    <position left="50" top="20" width="30" height="40"/>
  </action>
  <link value="GoMusic">
    <image value="music.bmp"/>
    <hyperlink value="Music\Tracks"/>
    <position left="1" top="2" width="3" height="4"/>
    <tooltips value="TIP_MUSIC"/>
  </link>
  <text value="Title">
    <position left="100" top="10" width="200" height="30"/>
    <dependency value="Play"/>
    <font value="FONT2"/>
    <color normalcolor="0000FF" highlightcolor="0x00FF00" pressedcolor="FF0000" disabledcolor="123456"/>
    <align value="RIGHT"/>
    <dynamic_fit value="FALSE"/>
  </text>
  <text value="Plain">
    <position left="5" top="6" width="7" height="8"/>
  </text>
  <list value="Tracks">
    <position left="100" top="100" width="600" height="400"/>
    <image value="listback.bmp"/>
    <list_item value="Row0">
      <image value="row.bmp"/>
      <position left="100" top="100" width="600" height="40"/>
      <icon>
        <icon_image value="first.bmp"/>
        <icon_position left="1" top="1" width="1" height="1"/>
      </icon>
      <icon>
        <icon_image value="note.bmp"/>
        <icon_position left="102" top="102" width="36" height="36"/>
      </icon>
      <text_position left="140" top="100" width="500" height="40"/>
      <check_position left="650" top="100" width="40" height="40"/>
    </list_item>
    <list_item value="Row1">
      <image value="row.bmp"/>
      <position left="100" top="140" width="600" height="40"/>
    </list_item>
    <list_action value="pageup">
      <image value="up.bmp"/>
      <position left="700" top="100" width="40" height="40"/>
    </list_action>
    <list_link value="Details">
      <image value="details.bmp"/>
      <hyperlink value="Music\Details"/>
      <position left="700" top="150" width="40" height="40"/>
    </list_link>
    <list_text value="item index">
      <position left="100" top="480" width="200" height="20"/>
      <align value="CENTER"/>
    </list_text>
    <list_image value="Frame">
      <image value="frame.bmp"/>
      <position left="90" top="90" width="620" height="420"/>
    </list_image>
  </list>
  <still_image value="Logo">
    <image value="logo.bmp"/>
    <position left="0" top="500" width="100" height="100"/>
  </still_image>
  <progress value="Seek">
    <image value="seek.bmp"/>
    <position left="100" top="550" width="600" height="10"/>
  </progress>
  <indicator value="Volume">
    <image value="vol.bmp"/>
    <indi_image value="knob.bmp"/>
    <position left="100" top="570" width="200" height="20"/>
  </indicator>
  <hotkey id="CTRL VK_P_" value="Play"/>
  <hotkey id="VK_P_" value="Pause"/>
  <hotkey id="VK_UNKNOWN_" value="Nothing"/>
  <hotkey id="CTRL VK_P_" value="Second"/>
</layout>
)";

// One reader query that fills in a value, with the value the layout gives it.
template <typename T>
struct ReaderQuery {
  // what labels a failure, get wraps one reader call and returns its status, and expected is what
  // the out-parameter must hold after that call.
  const char* what;
  std::function<int(T&)> get;
  T expected;
};
template <typename T>
using ReaderQueries = std::vector<ReaderQuery<T>>;

// Each query answers 1 and overwrites `seed` with its expected value.
template <typename T>
void ExpectQueries(const ReaderQueries<T>& queries, const T& seed) {
  // Each query starts from a fresh copy of seed, so a getter that answers 1 without writing is
  // caught unless seed already equals the expected value.
  for (const auto& q : queries) {
    T value = seed;
    EXPECT_EQ(q.get(value), 1) << q.what;
    EXPECT_EQ(value, q.expected) << q.what;
  }
}

class LayoutReaderTest : public ::testing::Test {
 protected:
  void WriteLayout(const std::string& pagePath, const std::string& xml) {
    // SkinNameToPosix turns the page's backslash path into a folder path, the same folder that
    // Folder names, so the reader finds the file under Layout/XML.
    skin_.Write("Layout/XML/" + SkinNameToPosix(pagePath) + "/layout.xml", xml);
  }
  std::string Folder(const std::string& pagePath) const {
    // Image paths reported by the reader are compared against this folder plus "/" plus the image
    // name.
    return (skin_.path() / "Layout" / "XML" / SkinNameToPosix(pagePath)).string();
  }
  // A minimal page with `body` after its background.
  static std::string Page(const std::string& body) {
    // The background needs both an image and a position with nonzero width and height, so every
    // page built here loads unless body itself is at fault.
    return "<layout><image value=\"b.bmp\"/><position left=\"0\" top=\"0\" width=\"640\" height=\"480\"/>" + body +
           "</layout>";
  }

  TempFolder skin_;
};

TEST_F(LayoutReaderTest, ReadsEveryElementKind) {
  WriteLayout("Music\\Tracks", kFullLayout);
  CLayoutReader reader("Music\\Tracks", skin_.path());
  // LoadAll must succeed before the queries, since a failed load leaves every table empty.
  ASSERT_EQ(reader.LoadAll(), 1);
  const std::string folder = Folder("Music\\Tracks");
  EXPECT_EQ(reader.GetFolder(), folder);

  std::string s;
  ASSERT_EQ(reader.GetBackgroundImage(s), 1);
  // The image name is joined to the page folder as written, keeping its case.
  EXPECT_EQ(s, folder + "/Back.BMP");
  int w = 0, h = 0;
  // The page size is the width and height of the background's position.
  EXPECT_EQ(reader.GetPageSize(w, h), 1);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);

  // Every query below answers 1 and fills in what the layout says. The
  // element counts are checked first and stop the test: the other queries
  // index into those tables.
  const ReaderQueries<int> counts = {
      {"buttons", [&](int& n) { return reader.GetButtonCount(n); }, 2},
      {"links", [&](int& n) { return reader.GetLinkCount(n); }, 1},
      {"texts", [&](int& n) { return reader.GetTextCount(n); }, 2},
      {"lists", [&](int& n) { return reader.GetListCount(n); }, 1},
      {"still images", [&](int& n) { return reader.GetStillImageCount(n); }, 1},
      {"progress bars", [&](int& n) { return reader.GetProgressCount(n); }, 1},
      {"indicators", [&](int& n) { return reader.GetIndicatorCount(n); }, 1},
  };
  // n starts at -1 so that a count the reader never writes cannot match.
  for (const auto& q : counts) {
    int n = -1;
    ASSERT_EQ(q.get(n), 1) << q.what;
    EXPECT_EQ(n, q.expected) << q.what;
  }

  // Align words are the upper-case names, and dynamic_fit reads FALSE as 0.
  const ReaderQueries<int> numbers = {
      {"text 0 align", [&](int& n) { return reader.GetTextAlign(n, 0); }, ALIGN_RIGHT},
      {"text 0 dynamic fit", [&](int& n) { return reader.GetTextDynamicFit(n, 0); }, 0},
      // Defaults of a bare text: centred, dynamic fit on.
      {"text 1 align", [&](int& n) { return reader.GetTextAlign(n, 1); }, ALIGN_CENTER},
      {"text 1 dynamic fit", [&](int& n) { return reader.GetTextDynamicFit(n, 1); }, 1},
      {"list items", [&](int& n) { return reader.GetListItemCount(n, 0); }, 2},
      {"list actions", [&](int& n) { return reader.GetListActionCount(n, 0); }, 1},
      {"list links", [&](int& n) { return reader.GetListLinkCount(n, 0); }, 1},
      {"list texts", [&](int& n) { return reader.GetListTextCount(n, 0); }, 1},
      // A list text starts with dynamic fit off.
      {"list text dynamic fit", [&](int& n) { return reader.GetListTextDynamicFit(n, 0, 0); }, 0},
      {"list text align", [&](int& n) { return reader.GetListTextAlign(n, 0, 0); }, ALIGN_CENTER},
      {"list images", [&](int& n) { return reader.GetListImageCount(n, 0); }, 1},
  };
  ExpectQueries(numbers, -1);

  // Backslashes in image names become slashes and a leading .. is kept, so ..\Img\play.bmp gives
  // the folder plus /../Img/play.bmp. Names, tooltips and hyperlinks are returned as written.
  const ReaderQueries<std::string> texts = {
      {"button 1 action", [&](std::string& t) { return reader.GetButtonAction(t, 1); }, "Stop"},
      {"button 0 image", [&](std::string& t) { return reader.GetButtonImage(t, 0); }, folder + "/../Img/play.bmp"},
      {"button 0 tooltip", [&](std::string& t) { return reader.GetButtonTooltip(t, 0); }, "TIP_PLAY"},
      {"link name", [&](std::string& t) { return reader.GetLinkName(t, 0); }, "GoMusic"},
      {"link image", [&](std::string& t) { return reader.GetLinkImage(t, 0); }, folder + "/music.bmp"},
      // A hyperlink is a page path, kept as written.
      {"link target", [&](std::string& t) { return reader.GetLinkTarget(t, 0); }, "Music\\Tracks"},
      {"link tooltip", [&](std::string& t) { return reader.GetLinkTooltip(t, 0); }, "TIP_MUSIC"},
      {"text 0 name", [&](std::string& t) { return reader.GetTextName(t, 0); }, "Title"},
      {"text 0 dependency", [&](std::string& t) { return reader.GetTextDependency(t, 0); }, "Play"},
      {"text 0 font", [&](std::string& t) { return reader.GetTextFont(t, 0); }, "FONT2"},
      // Defaults of a bare text: font FONT1, no dependency.
      {"text 1 font", [&](std::string& t) { return reader.GetTextFont(t, 1); }, "FONT1"},
      {"text 1 dependency", [&](std::string& t) { return reader.GetTextDependency(t, 1); }, ""},
      {"list name", [&](std::string& t) { return reader.GetListName(t, 0); }, "Tracks"},
      {"list image", [&](std::string& t) { return reader.GetListImage(t, 0); }, folder + "/listback.bmp"},
      {"list item 1 image", [&](std::string& t) { return reader.GetListItemImage(t, 1, 0); }, folder + "/row.bmp"},
      // The last icon of an item wins.
      {"list item 0 icon", [&](std::string& t) { return reader.GetListItemIconImage(t, 0, 0); }, folder + "/note.bmp"},
      {"list action name", [&](std::string& t) { return reader.GetListActionName(t, 0, 0); }, "pageup"},
      {"list action image", [&](std::string& t) { return reader.GetListActionImage(t, 0, 0); }, folder + "/up.bmp"},
      {"list link name", [&](std::string& t) { return reader.GetListLinkName(t, 0, 0); }, "Details"},
      {"list link image", [&](std::string& t) { return reader.GetListLinkImage(t, 0, 0); }, folder + "/details.bmp"},
      {"list link target", [&](std::string& t) { return reader.GetListLinkTarget(t, 0, 0); }, "Music\\Details"},
      {"list text name", [&](std::string& t) { return reader.GetListTextName(t, 0, 0); }, "item index"},
      {"list text font", [&](std::string& t) { return reader.GetListTextFont(t, 0, 0); }, "FONT1"},
      {"list image name", [&](std::string& t) { return reader.GetListImageName(t, 0, 0); }, "Frame"},
      {"list image file", [&](std::string& t) { return reader.GetListImageFile(t, 0, 0); }, folder + "/frame.bmp"},
      {"still image name", [&](std::string& t) { return reader.GetStillImageName(t, 0); }, "Logo"},
      {"still image file", [&](std::string& t) { return reader.GetStillImageFile(t, 0); }, folder + "/logo.bmp"},
      {"progress name", [&](std::string& t) { return reader.GetProgressName(t, 0); }, "Seek"},
      {"progress image", [&](std::string& t) { return reader.GetProgressImage(t, 0); }, folder + "/seek.bmp"},
  };
  // Strings start as "untouched", so an empty expected value, such as text 1's dependency, proves
  // that the getter wrote it.
  ExpectQueries(texts, std::string("untouched"));

  // A position gives left, top, width and height, and the rectangle holds left, top, left plus
  // width and top plus height. Button 0 at 10, 20, sized 30 by 40, gives {10, 20, 40, 60}. Item
  // 0's icon rect comes from its second icon: 102 + 36 = 138.
  const ReaderQueries<RECT> rects = {
      {"button 0", [&](RECT& r) { return reader.GetButtonRect(r, 0); }, {10, 20, 40, 60}},
      {"link", [&](RECT& r) { return reader.GetLinkRect(r, 0); }, {1, 2, 4, 6}},
      {"text 0", [&](RECT& r) { return reader.GetTextRect(r, 0); }, {100, 10, 300, 40}},
      {"list", [&](RECT& r) { return reader.GetListRect(r, 0); }, {100, 100, 700, 500}},
      {"list item 1", [&](RECT& r) { return reader.GetListItemRect(r, 1, 0); }, {100, 140, 700, 180}},
      {"list item 0 icon", [&](RECT& r) { return reader.GetListItemIconRect(r, 0, 0); }, {102, 102, 138, 138}},
      {"list item 0 text", [&](RECT& r) { return reader.GetListItemTextRect(r, 0, 0); }, {140, 100, 640, 140}},
      {"list item 0 check", [&](RECT& r) { return reader.GetListItemCheckRect(r, 0, 0); }, {650, 100, 690, 140}},
      {"list action", [&](RECT& r) { return reader.GetListActionRect(r, 0, 0); }, {700, 100, 740, 140}},
      {"list link", [&](RECT& r) { return reader.GetListLinkRect(r, 0, 0); }, {700, 150, 740, 190}},
      {"list text", [&](RECT& r) { return reader.GetListTextRect(r, 0, 0); }, {100, 480, 300, 500}},
      {"list image", [&](RECT& r) { return reader.GetListImageRect(r, 0, 0); }, {90, 90, 710, 510}},
      {"still image", [&](RECT& r) { return reader.GetStillImageRect(r, 0); }, {0, 500, 100, 600}},
      {"progress", [&](RECT& r) { return reader.GetProgressRect(r, 0); }, {100, 550, 700, 560}},
      {"indicator", [&](RECT& r) { return reader.GetIndicatorRect(r, 0); }, {100, 570, 300, 590}},
  };
  // A seed with all corners at -1 cannot match any expected rectangle here, since every one of
  // them has nonnegative corners.
  ExpectQueries(rects, RECT{-1, -1, -1, -1});

  plat::COLORREF c[4] = {};
  // Colour attributes are read as hex numbers with or without a 0x prefix, and the number is kept
  // with no byte reordering, so normalcolor 0000FF gives 0x0000FF.
  EXPECT_EQ(reader.GetTextColors(0, c[0], c[1], c[2], c[3]), 1);
  EXPECT_EQ(c[0], 0x0000FFu);  // red in the low byte
  EXPECT_EQ(c[1], 0x00FF00u);
  EXPECT_EQ(c[2], 0xFF0000u);
  EXPECT_EQ(c[3], 0x123456u);

  std::string knob;
  // GetIndicatorImages gives the bar from image and the knob from indi_image, both joined to the
  // page folder.
  EXPECT_EQ(reader.GetIndicatorImages(0, s, knob), 1);
  EXPECT_EQ(s, folder + "/vol.bmp");
  EXPECT_EQ(knob, folder + "/knob.bmp");

  // Hot keys: a record whose key names no known key still exists, with the
  // modifier bits alone; the first of two records for one key wins.
  ASSERT_EQ(reader.Hotkeys().size(), 4u);
  EXPECT_EQ(reader.Hotkeys()[2].keyCode, 0u);
  EXPECT_EQ(reader.GetHotkeyAction(ComposeKeyCode(1, 0, 0, 'P'), s), 1);
  EXPECT_EQ(s, "Play");
  EXPECT_EQ(reader.GetHotkeyAction(ComposeKeyCode(0, 0, 0, 'P'), s), 1);
  EXPECT_EQ(s, "Pause");
  // No record has CTRL and the second flag set together, so the lookup answers 0 and leaves s
  // alone.
  s = "untouched";
  EXPECT_EQ(reader.GetHotkeyAction(ComposeKeyCode(1, 1, 0, 'P'), s), 0);
  EXPECT_EQ(s, "untouched");
}

// A page with only its background loads. Every count is 0, and a hotkey lookup in the empty table
// answers 0 without touching its output.
TEST_F(LayoutReaderTest, EmptyPageHasEmptyTablesAndSucceeds) {
  WriteLayout("Home", Page(""));
  CLayoutReader reader("Home", skin_.path());
  ASSERT_EQ(reader.LoadAll(), 1);
  int n = -1;
  EXPECT_EQ(reader.GetButtonCount(n), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(reader.GetListCount(n), 1);
  EXPECT_EQ(n, 0);
  std::string action = "untouched";
  EXPECT_EQ(reader.GetHotkeyAction(0x50, action), 0);
  EXPECT_EQ(action, "untouched");
}

// A missing file, a file that is not well-formed XML, one with no root element, and an empty page
// path all make LoadAll answer 0. GetPageSize still answers 1 with 0 by 0, the background is
// cleared, and ParseButtons fails on its own as well.
TEST_F(LayoutReaderTest, MissingOrMalformedFileLeavesEveryTableEmpty) {
  WriteLayout("Broken", "<layout><image value=\"b.bmp\"/><action value=\"x\">");  // not well-formed
  WriteLayout("NoRoot", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n");
  for (const char* page : {"Missing", "Broken", "NoRoot", ""}) {
    CLayoutReader reader(page, skin_.path());
    EXPECT_EQ(reader.LoadAll(), 0) << page;
    int w = -1, h = -1;
    EXPECT_EQ(reader.GetPageSize(w, h), 1);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    std::string background = "x";
    reader.GetBackgroundImage(background);
    EXPECT_EQ(background, "");
    EXPECT_TRUE(reader.Buttons().empty());
    EXPECT_EQ(reader.ParseButtons(), 0) << page;
  }
}

// Folder and file names are matched in any case: the file is written as
// layout/xml/music/tracks/LAYOUT.XML and is still found for the page Music\Tracks.
TEST_F(LayoutReaderTest, FindsFilesWithoutRegardToCase) {
  skin_.Write("layout/xml/music/tracks/LAYOUT.XML", Page("<action value=\"A\"><image value=\"a.bmp\"/>"
                                                         "<position left=\"1\" top=\"1\" width=\"1\" height=\"1\"/>"
                                                         "</action>"));
  CLayoutReader reader("Music\\Tracks", skin_.path());
  ASSERT_EQ(reader.LoadAll(), 1);
  // The page's one action is read, so the lookup reached the file's contents and not just its
  // folder.
  EXPECT_EQ(reader.Buttons().size(), 1u);
}

// A name that starts with a backslash is not treated as rooted. It is joined under the page folder
// like any other name, giving Folder("P") + "/etc/passwd".
TEST_F(LayoutReaderTest, ImageNamesStayInsideThePageFolder) {
  WriteLayout("P", Page("<still_image value=\"S\"><image value=\"\\etc\\passwd\"/>"
                        "<position left=\"0\" top=\"0\" width=\"1\" height=\"1\"/></still_image>"));
  CLayoutReader reader("P", skin_.path());
  ASSERT_EQ(reader.LoadAll(), 1);
  std::string file;
  ASSERT_EQ(reader.GetStillImageFile(file, 0), 1);
  EXPECT_EQ(file, Folder("P") + "/etc/passwd");
}

// One malformed element of any kind fails the whole page, and no table keeps
// what was read before it.
TEST_F(LayoutReaderTest, MissingRequiredPartsFailThePage) {
  const std::string pos = "<position left=\"1\" top=\"2\" width=\"3\" height=\"4\"/>";
  const std::string goodButton = "<action value=\"Ok\"><image value=\"a.bmp\"/>" + pos + "</action>";
  struct Case {
    const char* what;
    std::string layout;
  };
  // The required parts are: an element's name, an image with a value, a position with all four
  // numbers, a hyperlink for links, and a list's image element, which may lack a value. Icons need
  // an icon_image, and icon_position and text_position must be readable. An indicator needs its
  // indi_image knob, and a hotkey needs both id and value. A page of zero width fails even when
  // its elements are good.
  const Case cases[] = {
      {"background without position", "<layout><image value=\"b.bmp\"/></layout>"},
      {"background without image", "<layout><position left=\"0\" top=\"0\" width=\"9\" height=\"9\"/></layout>"},
      {"page of zero width",
       "<layout><image value=\"b.bmp\"/>"
       "<position left=\"0\" top=\"0\" width=\"0\" height=\"480\"/>" +
           goodButton + "</layout>"},
      {"page of zero height",
       "<layout><image value=\"b.bmp\"/>"
       "<position left=\"0\" top=\"0\" width=\"640\" height=\"0\"/></layout>"},
      {"button without image value", Page(goodButton + "<action value=\"X\"><image/>" + pos + "</action>")},
      {"button without name", Page(goodButton + "<action><image value=\"a.bmp\"/>" + pos + "</action>")},
      {"button position without height", Page(goodButton + "<action value=\"X\"><image value=\"a.bmp\"/>"
                                                           "<position left=\"1\" top=\"2\" width=\"3\"/></action>")},
      {"link without hyperlink", Page("<link value=\"L\"><image value=\"a.bmp\"/>" + pos + "</link>")},
      {"text without position", Page("<text value=\"T\"/>")},
      {"list without image element", Page("<list value=\"L\">" + pos + "</list>")},
      {"list item without image",
       Page("<list value=\"L\">" + pos + "<image value=\"\"/><list_item value=\"I\">" + pos + "</list_item></list>")},
      {"icon without icon_image", Page("<list value=\"L\">" + pos + "<image/><list_item value=\"I\">" +
                                       "<image value=\"i.bmp\"/>" + pos + "<icon/></list_item></list>")},
      {"unreadable icon_position",
       Page("<list value=\"L\">" + pos + "<image/><list_item value=\"I\"><image value=\"i.bmp\"/>" + pos +
            "<icon><icon_image value=\"c.bmp\"/><icon_position left=\"1\"/></icon></list_item></list>")},
      {"unreadable text_position",
       Page("<list value=\"L\">" + pos + "<image/><list_item value=\"I\">" + "<image value=\"i.bmp\"/>" + pos +
            "<text_position top=\"3\"/>" + "</list_item></list>")},
      {"list link without hyperlink", Page("<list value=\"L\">" + pos + "<image/><list_link value=\"K\">" +
                                           "<image value=\"k.bmp\"/>" + pos + "</list_link></list>")},
      {"list action without position", Page("<list value=\"L\">" + pos + "<image/><list_action value=\"A\">" +
                                            "<image value=\"k.bmp\"/></list_action></list>")},
      {"list image without image",
       Page("<list value=\"L\">" + pos + "<image/><list_image value=\"A\">" + pos + "</list_image></list>")},
      {"still image without position", Page("<still_image value=\"S\"><image value=\"s.bmp\"/></still_image>")},
      {"progress without image", Page("<progress value=\"P\">" + pos + "</progress>")},
      {"indicator without knob", Page("<indicator value=\"V\"><image value=\"v.bmp\"/>" + pos + "</indicator>")},
      {"hotkey without action", Page("<hotkey id=\"VK_P_\"/>")},
      {"hotkey without key", Page("<hotkey value=\"Play\"/>")},
  };
  // Every case rewrites the same page. w * h is 0 when either side is 0, so the check holds
  // whether the page failed at its background or at a later element.
  for (const Case& c : cases) {
    WriteLayout("Bad", c.layout);
    CLayoutReader reader("Bad", skin_.path());
    EXPECT_EQ(reader.LoadAll(), 0) << c.what;
    EXPECT_TRUE(reader.Buttons().empty()) << c.what;
    EXPECT_TRUE(reader.Lists().empty()) << c.what;
    int w = -1, h = -1;
    reader.GetPageSize(w, h);
    EXPECT_EQ(w * h, 0) << c.what;
  }
}

// ParseButtons runs here without LoadAll. The second action has no image or position, so the
// first, well-formed button is dropped as well. Each Parse* call stands alone, so backgrounds and
// texts still parse.
TEST_F(LayoutReaderTest, AFailingKindKeepsNoHalfTableWhenParsedAlone) {
  const std::string pos = "<position left=\"1\" top=\"2\" width=\"3\" height=\"4\"/>";
  WriteLayout("Half",
              Page("<action value=\"A\"><image value=\"a.bmp\"/>" + pos + "</action>" + "<action value=\"B\"/>"));
  CLayoutReader reader("Half", skin_.path());
  EXPECT_EQ(reader.ParseButtons(), 0);
  EXPECT_TRUE(reader.Buttons().empty());
  // The other kinds still read.
  EXPECT_EQ(reader.ParseBackground(), 1);
  EXPECT_EQ(reader.ParseTexts(), 1);
}

TEST_F(LayoutReaderTest, OptionalPartsOfListItemsCarryOverWithinOneList) {
  // Within one list, a list_item without an icon, text_position or check_position reuses the
  // previous item's. A new list starts from an empty rectangle and no icon.
  const std::string pos = "<position left=\"0\" top=\"0\" width=\"10\" height=\"10\"/>";
  WriteLayout("Carry",
              Page("<list value=\"A\">" + pos + "<image/>" + "<list_item value=\"0\"><image value=\"r.bmp\"/>" + pos +
                   "<icon><icon_image value=\"i.bmp\"/><icon_position left=\"1\" top=\"1\" width=\"2\" "
                   "height=\"2\"/></icon>"
                   "<text_position left=\"5\" top=\"5\" width=\"5\" height=\"5\"/>"
                   "<check_position left=\"7\" top=\"7\" width=\"1\" height=\"1\"/></list_item>"
                   "<list_item value=\"1\"><image value=\"r.bmp\"/>" +
                   pos +
                   "</list_item>"
                   "<list_item value=\"2\"><image value=\"r.bmp\"/>" +
                   pos +
                   "<text_position left=\"9\" top=\"9\" width=\"1\" height=\"1\"/>"
                   "<check_position left=\"3\"/></list_item>"
                   "</list><list value=\"B\">" +
                   pos + "<image/>" + "<list_item value=\"0\"><image value=\"r.bmp\"/>" + pos + "</list_item></list>"));
  CLayoutReader reader("Carry", skin_.path());
  ASSERT_EQ(reader.LoadAll(), 1);
  RECT r;
  std::string s;
  // The second item lacks every optional part and reports the first's.
  EXPECT_EQ(reader.GetListItemTextRect(r, 1, 0), 1);
  // A text position at 5, 5, sized 5 by 5, gives {5, 5, 10, 10}.
  EXPECT_EQ(r, (RECT{5, 5, 10, 10}));
  EXPECT_EQ(reader.GetListItemIconRect(r, 1, 0), 1);
  EXPECT_EQ(r, (RECT{1, 1, 3, 3}));
  EXPECT_EQ(reader.GetListItemIconImage(s, 1, 0), 1);
  EXPECT_EQ(s, Folder("Carry") + "/i.bmp");
  // The third has its own text position; its unreadable check position is
  // ignored and leaves the carried one whole.
  EXPECT_EQ(reader.GetListItemTextRect(r, 2, 0), 1);
  EXPECT_EQ(r, (RECT{9, 9, 10, 10}));
  // An unreadable text_position or icon_position fails the page, but a partial check_position is
  // simply dropped.
  EXPECT_EQ(reader.GetListItemCheckRect(r, 2, 0), 1);
  EXPECT_EQ(r, (RECT{7, 7, 8, 8}));
  // A new list starts afresh.
  EXPECT_EQ(reader.GetListItemTextRect(r, 0, 1), 1);
  // RECT{} is all zeros, the state that a new list starts from.
  EXPECT_EQ(r, (RECT{}));
  EXPECT_EQ(reader.GetListItemIconImage(s, 0, 1), 1);
  EXPECT_EQ(s, "");
  // A list whose image element has no value has no background.
  EXPECT_EQ(reader.GetListImage(s, 1), 1);
  EXPECT_EQ(s, "");
}

TEST_F(LayoutReaderTest, TextWordsAndValues) {
  const std::string pos = "<position left=\"0\" top=\"0\" width=\"10\" height=\"10\"/>";
  auto text = [&pos](const std::string& children) { return "<text value=\"T\">" + pos + children + "</text>"; };
  // Align words match case-sensitively, so "right" is unknown and leaves the default centre.
  // dynamic_fit becomes 1 only for TRUE and 0 for any other word, and keeps its default when the
  // value is absent. An empty font keeps FONT1. A list text starts at 0, and TRUE turns it on.
  WriteLayout("Words", Page(text("<align value=\"right\"/>") +                  // 0: lower case unknown
                            text("<align value=\"MULTIPLELINECENTERTOP\"/>") +  // 1
                            text("<align value=\"MULTIPLELINE\"/>") +           // 2
                            text("<dynamic_fit value=\"TRUE\"/>") +             // 3
                            text("<dynamic_fit value=\"true\"/>") +             // 4
                            text("<dynamic_fit/>") +                            // 5: no value keeps default
                            text("<font/><dependency/>") +                      // 6
                            "<list value=\"L\">" + pos + "<image/>" + "<list_text value=\"LT\">" + pos +
                            "<dynamic_fit value=\"TRUE\"/></list_text>" + "<list_text value=\"LT2\">" + pos +
                            "</list_text></list>"));
  CLayoutReader reader("Words", skin_.path());
  ASSERT_EQ(reader.LoadAll(), 1);
  int v = -1;
  reader.GetTextAlign(v, 0);
  EXPECT_EQ(v, ALIGN_CENTER);
  reader.GetTextAlign(v, 1);
  EXPECT_EQ(v, ALIGN_MULTIPLELINECENTERTOP);
  reader.GetTextAlign(v, 2);
  EXPECT_EQ(v, ALIGN_MULTIPLELINE);
  reader.GetTextDynamicFit(v, 3);
  EXPECT_EQ(v, 1);
  reader.GetTextDynamicFit(v, 4);
  EXPECT_EQ(v, 0);
  reader.GetTextDynamicFit(v, 5);
  EXPECT_EQ(v, 1);
  std::string s;
  reader.GetTextFont(s, 6);
  EXPECT_EQ(s, "FONT1");
  reader.GetListTextDynamicFit(v, 0, 0);
  EXPECT_EQ(v, 1);
  reader.GetListTextDynamicFit(v, 1, 0);
  EXPECT_EQ(v, 0);
}

// Numbers take their leading digits: 30px reads 30, and a non-number such as x or zz reads 0.
// Values past the range are clamped, so 99999999999 becomes 2147483647 and 0xFFFFFFFFFF becomes
// 0xFFFFFFFF.
TEST_F(LayoutReaderTest, NumbersAreReadForgivingly) {
  WriteLayout("Num",
              "<layout><image value=\"b.bmp\"/>"
              "<position left=\" 7\" top=\"-3\" width=\"30px\" height=\"99999999999\"/>"
              "<text value=\"T\"><position left=\"x\" top=\"0\" width=\"1\" height=\"1\"/>"
              "<color normalcolor=\"zz\" highlightcolor=\"0xFFFFFFFFFF\"/></text></layout>");
  CLayoutReader reader("Num", skin_.path());
  ASSERT_EQ(reader.LoadAll(), 1);
  int w = 0, h = 0;
  reader.GetPageSize(w, h);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 2147483647);  // clamped, no overflow
  plat::COLORREF c[4];
  reader.GetTextColors(0, c[0], c[1], c[2], c[3]);
  EXPECT_EQ(c[0], 0u);
  EXPECT_EQ(c[1], 0xFFFFFFFFu);
  RECT r;
  reader.GetTextRect(r, 0);
  // left="x" reads 0, so with a width of 1 the rectangle is {0, 0, 1, 1}.
  EXPECT_EQ(r, (RECT{0, 0, 1, 1}));
}

// Adds a VendorRegistry so that each test can choose the vendor whose colour scheme fills in
// missing colours.
class LayoutColourTest : public LayoutReaderTest {
 protected:
  VendorRegistry registry_;
};

// With DEZAD set, a text with no color element takes all four colours from the scheme. A text with
// only normalcolor keeps it and takes the other three from the scheme, so each attribute falls
// back separately.
TEST_F(LayoutColourTest, MissingColoursTakeTheVendorScheme) {
  ASSERT_EQ(registry_.Set("DEZAD"), VENDOR_DEZAD);
  const std::string pos = "<position left=\"0\" top=\"0\" width=\"10\" height=\"10\"/>";
  WriteLayout("Colours", Page("<text value=\"None\">" + pos + "</text>" + "<text value=\"OnlyNormal\">" + pos +
                              "<color normalcolor=\"0000FF\"/></text>"));
  CLayoutReader reader("Colours", skin_.path());
  ASSERT_EQ(reader.LoadAll(), 1);
  plat::COLORREF c[4];
  ASSERT_EQ(reader.GetTextColors(0, c[0], c[1], c[2], c[3]), 1);
  EXPECT_EQ(c[0], 0xFFFFFFu);
  EXPECT_EQ(c[1], 0x902878u);
  EXPECT_EQ(c[2], 0x770005u);
  EXPECT_EQ(c[3], 0xC384B6u);
  ASSERT_EQ(reader.GetTextColors(1, c[0], c[1], c[2], c[3]), 1);
  EXPECT_EQ(c[0], 0x0000FFu);
  EXPECT_EQ(c[1], 0x902878u);
  EXPECT_EQ(c[2], 0x770005u);
  EXPECT_EQ(c[3], 0xC384B6u);
}

}  // namespace
