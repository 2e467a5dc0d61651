// The pointer and sounds on a skin page: presses, overlapping lists and
// the click sounds, through the host or the sound service.
#include <gtest/gtest.h>

#include "skin_main_page_fixture.h"

namespace {

using namespace skinpage;

TEST_F(SkinPageTest, PressRunsOnlyWhenReleasedOverThePressedElement) {
  ShowMain();
  Move(POINT{50, 40});
  EXPECT_EQ(page->HighlightedButton(), 0);
  EXPECT_EQ(StateAt(50, 40), 1);
  plat::InjectMouseButton(0, true, 50, 40);
  env.Settle();
  EXPECT_EQ(page->PressedButton(), 0);
  EXPECT_EQ(StateAt(50, 40), 2);
  plat::InjectMouseButton(0, false, 130, 40);  // released over "Stop"
  env.Settle();
  EXPECT_TRUE(page->actionsRun.empty());
  EXPECT_EQ(page->ButtonState(0)->checked, 0);
  EXPECT_EQ(page->PressedButton(), -1);

  plat::InjectClick(50, 40);
  env.Settle();
  EXPECT_EQ(page->actionsRun, std::vector<std::string>{"Play"});
  EXPECT_EQ(page->ButtonState(0)->checked, 0);

  // A disabled button unchecks but never presses.
  page->actionsRun.clear();
  page->buttons["Play"] = ElementState{1, 0, 0, 0};
  page->Redraw(1);
  plat::InjectClick(50, 40);
  env.Settle();
  EXPECT_TRUE(page->actionsRun.empty());
  EXPECT_EQ(page->ButtonState(0)->checked, 0);

  // A list item pressed and released over it runs the item hook.
  page->ElementIndex().SetItemCount(0, 9);
  plat::InjectClick(Slot(4).x, Slot(4).y);
  env.Settle();
  EXPECT_EQ(page->itemActions, (std::vector<TablePage::Key>{{0, 4}}));
  plat::InjectMouseButton(0, true, Slot(4).x, Slot(4).y);
  plat::InjectMouseButton(0, false, Slot(5).x, Slot(5).y);
  env.Settle();
  EXPECT_EQ(page->itemActions.size(), 1u);
  EXPECT_EQ(page->ListState(0)->itemStates[4].checked, 0);

  // A link press loads its page and tells the page.
  page->actionsRun.clear();
  plat::InjectClick(210, 40);
  env.Settle();
  EXPECT_EQ(page->CurrentPath(), "Test\\Sub");
  EXPECT_EQ(page->actionsRun, std::vector<std::string>{"GoSub"});
}

// A list whose rectangle reaches over another list's action (a display area
// around a panel's buttons): the click and the hover go to the list of the
// entry under the pointer; a point on no entry stays with the first list.
TEST_F(SkinPageTest, OverlappingListsGiveThePointToTheEntrysList) {
  WriteLayout(env.skin, "Test\\Overlap", 320, 240,
              "<list value=\"Area\">" + Pos(10, 60, 300, 150) + "<image value=\"\"/><list_item value=\"row\">" +
                  Img("item.bmp") + Pos(15, 65, 40, 20) + "</list_item></list>" + "<list value=\"Panel\">" +
                  Pos(10, 150, 300, 80) + "<image value=\"\"/><list_action value=\"Go\">" + Img("play.bmp") +
                  Pos(200, 170, 30, 20) + "</list_action></list>");
  WriteStrip(env.skin, "Layout/XML/Test/Overlap/item.bmp", kGridItem);
  WriteStrip(env.skin, "Layout/XML/Test/Overlap/play.bmp", kPlay);
  WriteSolid(env.skin, "Layout/XML/Test/Overlap/bg.bmp", kBackground, 16, 16);
  ASSERT_EQ(page->LoadLayout("Test\\Overlap"), 1);
  page->CreateBackBuffer();
  env.Settle();
  const POINT go{430, 360}, empty{100, 360};  // the page shows at twice its size
  EXPECT_EQ(page->HitTestList(go), 1);
  EXPECT_EQ(page->HitTestList(empty), 0);
  Move(go);
  EXPECT_EQ(page->FocusedList(), 1);
  plat::InjectClick(go.x, go.y);
  env.Settle();
  EXPECT_EQ(page->actionsRun, std::vector<std::string>{"Go"});
}

TEST_F(SkinPageTest, ClickSoundsFollowTheSwitches) {
  ShowMain();
  CConfig config;
  auto allOn = [](CConfig& c) {
    c.m_bSuppress = 0;
    c.m_bSoundEffect = 1;
    c.m_bPressedSoundOn = 1;
    c.m_bHighlightSoundOn = 1;
    c.m_strPressedSound = "press.wav";
    c.m_strHighlightSound = "over.wav";
  };
  allOn(config);
  struct Case {
    const char* what;
    std::function<void(CConfig&)> change;
    bool plays;
  };
  const Case cases[] = {
      {"all on", [](CConfig&) {}, true},
      {"suppressed", [](CConfig& c) { c.m_bSuppress = 1; }, false},
      {"sound effects off", [](CConfig& c) { c.m_bSoundEffect = 0; }, false},
      {"press switch off", [](CConfig& c) { c.m_bPressedSoundOn = 0; }, false},
      {"no file", [](CConfig& c) { c.m_strPressedSound.clear(); }, false},
  };
  for (const Case& c : cases) {
    allOn(config);
    c.change(config);
    host.config = &config;
    host.sounds.clear();
    page->PressButton(0);
    if (c.plays) {
      const std::vector<std::pair<std::string, plat::DWORD>> expected{
          {"", plat::SND_NOWAIT}, {"press.wav", plat::SND_ASYNC | plat::SND_NOWAIT}};
      EXPECT_EQ(host.sounds, expected) << c.what;
    } else {
      EXPECT_TRUE(host.sounds.empty()) << c.what;
    }
  }
  host.config = nullptr;
  host.sounds.clear();
  page->PressButton(0);
  EXPECT_TRUE(host.sounds.empty());

  // Highlights sound only for a shown and enabled element.
  allOn(config);
  host.config = &config;
  Move(POINT{50, 40});
  ASSERT_EQ(host.sounds.size(), 2u);
  EXPECT_EQ(host.sounds[1].first, "over.wav");
  host.sounds.clear();
  page->buttons["Stop"] = ElementState{1, 0, 0, 0};
  page->Redraw(1);
  Move(POINT{130, 40});
  EXPECT_EQ(page->HighlightedButton(), 1);
  EXPECT_TRUE(host.sounds.empty());
  host.config = nullptr;
}

// A host that only supplies the configuration: its sounds go to the window
// system's sound service (the recording output on the headless display).
class ConfigOnlyHost : public ISkinPageHost {
 public:
  CConfig* config = nullptr;
  CConfig* GetConfig() override { return config; }
};

TEST(SkinPageSoundServiceTest, DefaultHostPlaysThroughTheSoundService) {
  PageEnvironment env(plat::SIZE{320, 240});
  ASSERT_TRUE(env.started);
  WriteSolid(env.skin, "Layout/XML/Test/One/bg.bmp", 0xFF000000u, 4, 4);
  WriteLayout(env.skin, "Test\\One",
              320, 240, "<action value=\"Go\">" + Img("go.bmp") + Pos(0, 0, 10, 10) + "</action>");
  ConfigOnlyHost host;
  CConfig config;
  config.m_bSoundEffect = 1;
  config.m_bPressedSoundOn = 1;
  config.m_strPressedSound = (env.skin.path() / "press.wav").string();
  host.config = &config;
  TablePage page(env.owner, &host);
  ASSERT_EQ(page.LoadLayout("Test\\One"), 1);
  plat::sound::RecordingOutput* recording = plat::sound::CurrentRecording();
  ASSERT_NE(recording, nullptr);
  recording->clear();
  page.PressButton(0);
  const auto calls = recording->calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "");
  EXPECT_EQ(calls[1].name, config.m_strPressedSound);
  EXPECT_EQ(calls[1].flags, plat::SND_ASYNC | plat::SND_NOWAIT);
}

}  // namespace
