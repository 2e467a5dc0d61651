// The main test page the skin page tests share: buttons, a link, texts, a
// still image, a progress bar and an indicator, a 3x3 grid list with paging
// actions and a side list with a link, and a sub page to link to; the page
// is shown at twice its layout size on a 640 x 480 headless display.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "skin_page_fixture.h"

namespace skinpage {

inline constexpr int kPlay = 1, kStop = 2, kLink = 3, kGridItem = 5, kPageUp = 6, kPageDown = 7, kSideItem = 8,
                     kSideLink = 9, kSubButton = 10;
inline constexpr std::uint32_t kEmptyBar = 0xFF102030u, kFullBar = 0xFFE0D0C0u, kDial = 0xFF204060u,
                               kKnob = 0xFF00FF00u, kBackground = 0xFF303030u, kLogo = 0xFFAA5500u;

inline std::string Button(const std::string& action, const std::string& image, int l, int t,
                          const std::string& extra = "") {
  return "<action value=\"" + action + "\">" + Img(image) + Pos(l, t, 30, 20) + extra + "</action>";
}

// The grid: nine slots in three columns and three rows, "pageup" and
// "pagedown" to the right of the last column, and an index text below.
inline std::string GridList() {
  std::string body = "<list value=\"Grid\">" + Pos(10, 60, 180, 100) + Img("grid.bmp");
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      body += "<list_item value=\"slot\">" + Img("item.bmp") + Pos(15 + 45 * c, 65 + 25 * r, 40, 20) + "</list_item>";
  body += "<list_action value=\"pageup\">" + Img("pageup.bmp") + Pos(155, 65, 30, 20) + "</list_action>";
  body += "<list_action value=\"pagedown\">" + Img("pagedown.bmp") + Pos(155, 115, 30, 20) + "</list_action>";
  body += "<list_text value=\"item index\">" + Pos(20, 142, 100, 14) + "</list_text>";
  return body + "</list>";
}

inline std::string SideList() {
  std::string body = "<list value=\"Side\">" + Pos(200, 60, 100, 100) + "<image value=\"\"/>";
  for (int r = 0; r < 3; ++r)
    body += "<list_item value=\"side\">" + Img("side.bmp") + Pos(205, 65 + 25 * r, 90, 20) + "</list_item>";
  body += "<list_link value=\"SideLink\">" + Img("sidelink.bmp") + "<hyperlink value=\"Test\\Sub\"/>" +
          Pos(205, 140, 90, 15) + "</list_link>";
  // The link's label, in a colour for each of its states.
  body += "<list_text value=\"Link Label\">" + Pos(210, 141, 80, 13) +
          "<dependency value=\"SideLink\"/><color normalcolor=\"0x000011\" highlightcolor=\"0x000012\" "
          "pressedcolor=\"0x000013\" disabledcolor=\"0x000014\"/></list_text>";
  return body + "</list>";
}

class SkinPageTest : public ::testing::Test {
 protected:
  SkinPageTest() : env(plat::SIZE{640, 480}) {}

  void SetUp() override {
    ASSERT_TRUE(env.started);
    const TempFolder& skin = env.skin;
    const std::string mainFolder = "Layout/XML/Test/Main/", subFolder = "Layout/XML/Test/Sub/";
    for (const std::string& folder : {mainFolder, subFolder}) WriteSolid(skin, folder + "bg.bmp", kBackground, 16, 16);
    WriteStrip(skin, mainFolder + "play.bmp", kPlay);
    WriteStrip(skin, mainFolder + "stop.bmp", kStop);
    WriteStrip(skin, mainFolder + "link.bmp", kLink);
    WriteStrip(skin, mainFolder + "item.bmp", kGridItem);
    WriteStrip(skin, mainFolder + "pageup.bmp", kPageUp);
    WriteStrip(skin, mainFolder + "pagedown.bmp", kPageDown);
    WriteStrip(skin, mainFolder + "side.bmp", kSideItem);
    WriteStrip(skin, mainFolder + "sidelink.bmp", kSideLink);
    WriteStrip(skin, subFolder + "back.bmp", kSubButton);
    WriteSolid(skin, mainFolder + "grid.bmp", kBackground, 8, 8);
    WriteSolid(skin, mainFolder + "logo.bmp", kLogo, 8, 8);
    WriteSolid(skin, mainFolder + "progress.bmp", kEmptyBar, 40, 4, kFullBar);
    WriteSolid(skin, mainFolder + "dial.bmp", kDial, 20, 4);
    WriteSolid(skin, mainFolder + "knob.bmp", kKnob, 4, 8);
    WriteLayout(skin, "Test\\Main", 320, 240,
                Button("Play", "play.bmp", 10, 10, "<tooltips value=\"TipPlay\"/>") + Button("Stop", "stop.bmp", 50, 10) +
                    "<link value=\"GoSub\">" + Img("link.bmp") + "<hyperlink value=\"Test\\Sub\"/>" +
                    Pos(90, 10, 30, 20) + "</link>" + "<text value=\"Title\">" + Pos(130, 10, 60, 16) +
                    "<dependency value=\"Play\"/><color normalcolor=\"0x000001\" highlightcolor=\"0x000002\" "
                    "pressedcolor=\"0x000003\" disabledcolor=\"0x000004\"/></text>" +
                    "<text value=\"Tooltip Text\">" + Pos(10, 220, 200, 16) + "</text>" +
                    "<still_image value=\"Logo\">" + Img("logo.bmp") + Pos(200, 10, 20, 20) + "</still_image>" +
                    "<progress value=\"Pos\">" + Img("progress.bmp") + Pos(10, 40, 100, 10) + "</progress>" +
                    "<indicator value=\"Vol\">" + Img("dial.bmp") + "<indi_image value=\"knob.bmp\"/>" +
                    Pos(120, 40, 100, 10) + "</indicator>" + GridList() + SideList() +
                    "<hotkey id=\"CTRL VK_P_\" value=\"Play\"/><hotkey id=\"VK_S_\" value=\"Stop\"/>"
                    "<hotkey id=\"VK_G_\" value=\"GoSub\"/><hotkey id=\"VK_L_\" value=\"SideLink\"/>");
    WriteLayout(skin, "Test\\Sub", 320, 240, Button("Back", "back.bmp", 10, 10));
    env.strings.texts["TipPlay"] = "Play the disc";
    env.strings.texts["Title"] = "Title";

    page = std::make_unique<TablePage>(env.owner, &host);
    RoutedPage() = page.get();
  }

  void TearDown() override { RoutedPage() = nullptr; }

  // Loads the main page and paints it on the screen.
  void ShowMain() {
    ASSERT_EQ(page->LoadLayout("Test\\Main"), 1);
    page->CreateBackBuffer();
    env.Settle();
    ASSERT_TRUE(page->IsPainted());
  }

  // The state code and element drawn at a screen point.
  int StateAt(int x, int y) { return StateOf(env.Screen(x, y)); }
  int ElementAt(int x, int y) { return ElementOf(env.Screen(x, y)); }
  // Centres of the grid slots and the side items on the screen (the page is
  // shown at twice its layout size).
  static POINT Slot(int s) { return POINT{70 + 90 * (s % 3), 150 + 50 * (s / 3)}; }
  static POINT Side(int r) { return POINT{500, 150 + 50 * r}; }

  void Key(plat::UINT vk) {
    plat::InjectKey(vk);
    env.Settle();
  }
  void Move(POINT p) {
    plat::InjectMouseMove(p.x, p.y);
    env.Settle();
  }

  PageEnvironment env;
  RecordingHost host;
  std::unique_ptr<TablePage> page;
};

}  // namespace skinpage
