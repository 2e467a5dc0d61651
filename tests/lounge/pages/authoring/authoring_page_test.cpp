// The authoring progress page on the headless display with the default skin:
// its texts chosen from the authoring job and the active module, the preview
// area it hands to the system core, its redraw and its actions.
#include <gtest/gtest.h>

#include <cstdlib>

#include "corebridge/core/authoring_config.h"
#include "interfaces/authoring.h"
#include "lounge/pages/authoring/authoring_page.h"
#include "lounge/pages/authoring/authoring_page_texts.h"
#include "tests/lounge/pages/setting/setting_pages_fixture.h"

namespace settingpages {
namespace {

// Each test gets a fresh page on the environment's frame; if the environment did not start, SetUp
// stops the test before a page is made.
class AuthoringPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.started);
    page = std::make_unique<CAuthoringPage>(env.frame);
  }
  void TearDown() override {
    // The frame's active pointer is cleared before the page is destroyed, so the frame is never
    // left pointing at a freed page.
    env.frame.active = nullptr;
    page.reset();
  }
  // The authoring job inside the environment's config; the text functions read it on each call, so
  // changing a field between calls is enough.
  CAuthoringConfig& Job() { return *env.config->m_pAuthoring; }

  PageEnvironment env;
  std::unique_ptr<CAuthoringPage> page;
};

TEST_F(AuthoringPageTest, ModuleTextsFollowTheActiveModule) {
  // For each active module, the title, the list option and the element-count unit are looked up by
  // string-table key; MOVIE and NONE have no texts, so their size line is "3 " with nothing after
  // it.
  struct Case {
    int module;
    const char* title;   // string-table keys; empty: no text
    const char* option;
    const char* unit;
  };
  const Case cases[] = {
      {MODULE_PHOTO, "PHOTO", "MYPICTURES", "PICTURES"}, {MODULE_MUSIC, "MUSIC", "MYMUSICS", "SONGS"},
      {MODULE_RADIO, "RADIO", "MYMUSICS", "SONGS"},      {MODULE_VIDEO, "VIDEO", "VIDEO_MYVIDEOS", "VIDEOS"},
      {MODULE_TV, "TV", "RECORDEDTV", "VIDEOS"},          {MODULE_MOVIE, "", "", ""},
      {MODULE_NONE, "", "", ""},
  };
  // Three elements, so the "Element Size" text starts with "3 " for every module.
  Job().m_arrElements = {"/a", "/b", "/c"};
  for (const Case& c : cases) {
    env.config->m_nActiveModule = c.module;
    // An empty key stands for no text, so env.Text is only asked for keys that exist.
    const std::string title = *c.title ? env.Text(c.title) : "";
    const std::string option = *c.option ? env.Text(c.option) : "";
    EXPECT_EQ(AuthoringText(*env.config, "Authoring Module Title"), title) << c.module;
    EXPECT_EQ(AuthoringListText(*env.config, "Authoring Module Option"), option) << c.module;
    EXPECT_EQ(AuthoringListText(*env.config, "Authoring Element Size"), "3 " + (*c.unit ? env.Text(c.unit) : ""))
        << c.module;
  }
  // Names that are not the page's texts give no value at all, not an empty string.
  EXPECT_EQ(AuthoringText(*env.config, "BURN"), std::nullopt);
  EXPECT_EQ(AuthoringListText(*env.config, "SOURCE"), std::nullopt);
}

TEST_F(AuthoringPageTest, DiscTypesSizesAndTheBurningProgress) {
  // Types 0 and 6 lie outside the keyed disc types, so both their key and their text are empty.
  const char* keys[] = {"", "DVD", "SVCD", "VCD", "AUDIOCD", "DATACD", ""};
  for (int type = 0; type <= 6; ++type) {
    Job().m_nDiscType = type;
    const std::string text = *keys[type] ? env.Text(keys[type]) : "";
    // DiscTypeKey gives the string-table key itself; the list text is what that key looks up.
    EXPECT_EQ(DiscTypeKey(type), keys[type]) << type;
    EXPECT_EQ(AuthoringListText(*env.config, "Authoring DiscType Option"), text) << type;
  }

  struct Size {
    std::int64_t bytes;
    const char* text;
  };
  // Sizes are whole MB rounded down: 1 MiB minus a byte gives 0 MB, 5 MiB plus a byte gives 5 MB,
  // and 9 << 32 bytes is 9 * 4096 = 36864 MB, a value past 32 bits.
  const Size sizes[] = {{0, "0 MB"},
                        {1024 * 1024 - 1, "0 MB"},
                        {5 * 1024 * 1024 + 1, "5 MB"},
                        {std::int64_t{9} << 32, "36864 MB"}};
  for (const Size& s : sizes) {
    Job().m_llTotalBytes = s.bytes;
    EXPECT_EQ(AuthoringListText(*env.config, "Authoring FileSize"), s.text) << s.bytes;
  }
  // The remaining space is already in MB and is printed as it stands.
  Job().m_nDiscRemainMB = 4482;
  EXPECT_EQ(AuthoringListText(*env.config, "Authoring DiscRemains"), "4482 MB");

  Job().m_nDiscType = AUTHORING_DISC_DVD;
  // 3723 seconds is 1 hour, 2 minutes and 3 seconds, printed as 01:02:03.
  Job().m_nElapsedSeconds = 3723;
  EXPECT_EQ(AuthoringText(*env.config, "Authoring BurningProgress Info"), "Burning to DVD -- 01:02:03");
  Job().m_nDiscType = AUTHORING_DISC_DATACD;
  Job().m_nElapsedSeconds = 0;
  // The data CD's name comes from the string table, where DVD is printed as a fixed word.
  EXPECT_EQ(AuthoringText(*env.config, "Authoring BurningProgress Info"),
            "Burning to " + env.Text("DATACD") + " -- 00:00:00");
}

// The progress line says how the burn ended, and only a burn under way can
// be stopped.
TEST_F(AuthoringPageTest, TheProgressLineTellsTheEndAndStopIsOnlyForARunningBurn) {
  // The page is shown first so its layout holds the menu list and the StopBurn action found below.
  ASSERT_EQ(page->ShowAuthoringPage(), 1);
  int list = -1, stop = -1;
  ASSERT_TRUE(page->Layout()->FindList("Authoring Menu", list));
  ASSERT_TRUE(page->Layout()->FindListAction("Authoring StopBurn", stop, list));
  const std::string failed = "The disc could not be burned. Check the writer and its disc.";
  struct Case {
    int stage;
    const char* failure;
    std::string text;
    int stopEnabled;
  };
  // Idle reads as burning yet cannot be stopped; checking, transcoding and writing can; done,
  // cancelled and failed change the wording, and a failure reason is added in parentheses only
  // when one is set.
  const Case cases[] = {
      {kAuthoringStageIdle, "", "Burning to DVD -- 00:01:05", 0},
      {kAuthoringStageChecking, "", "Burning to DVD -- 00:01:05", 1},
      {kAuthoringStageTranscoding, "", "Burning to DVD -- 00:01:05", 1},
      {kAuthoringStageWriting, "", "Burning to DVD -- 00:01:05", 1},
      {kAuthoringStageDone, "", "Written to DVD -- 00:01:05", 0},
      {kAuthoringStageCancelled, "", "Stopped burning to DVD -- 00:01:05", 0},
      {kAuthoringStageFailed, "no space left on the disk", failed + " (no space left on the disk)", 0},
      {kAuthoringStageFailed, "", failed, 0},
  };
  Job().m_nDiscType = AUTHORING_DISC_DVD;
  Job().m_nElapsedSeconds = 65;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    Job().m_nStage = c.stage;
    Job().m_strFailure = c.failure;
    EXPECT_EQ(AuthoringText(*env.config, "Authoring BurningProgress Info"), c.text);
    // enabled starts at -1 so the check proves the query wrote it.
    int shown = 1, enabled = -1, checked = 0;
    // StopBurn is an action the page answers itself, hence 1.
    EXPECT_EQ(page->QueryListActionState(list, stop, &shown, &enabled, &checked), 1);
    EXPECT_EQ(enabled, c.stopEnabled);
  }
  // The other entries keep their state.
  int burn = -1;
  ASSERT_TRUE(page->Layout()->FindListAction("Authoring Burn", burn, list));
  int shown = 1, enabled = 1, checked = 0;
  // For Burn the page gives no answer of its own: the query returns 0.
  EXPECT_EQ(page->QueryListActionState(list, burn, &shown, &enabled, &checked), 0);
}

// "Authoring Preview" steps through the job's elements, round again after
// the last; leaving the page takes the preview away.
TEST_F(AuthoringPageTest, PreviewStepsThroughTheElementsAndGoesWithThePage) {
  // Showing the page hands element 0 to the core, so the four steps that follow give 1, 2, wrap to
  // 0, then 1.
  Job().m_arrElements = {"/a.jpg", "/b.jpg", "/c.jpg"};
  ASSERT_EQ(page->ShowAuthoringPage(), 1);
  env.frame.executed.clear();
  for (int i = 0; i < 4; ++i) page->OnAction("Authoring Preview");
  ASSERT_EQ(env.frame.executed.size(), 4u);
  const long expected[] = {1, 2, 0, 1};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(env.frame.executed[i].name, "Authoring Preview");
    EXPECT_EQ(env.frame.executed[i].a, expected[i]) << i;
  }
  // Shown anew, the page starts from the first element the core shows.
  page->ShowAuthoringPage();
  // Cleared after showing again, so only the next step is counted.
  env.frame.executed.clear();
  page->OnAction("Authoring Preview");
  ASSERT_EQ(env.frame.executed.size(), 1u);
  EXPECT_EQ(env.frame.executed[0].a, 1);
  // A job without elements has nothing to show.
  Job().m_arrElements.clear();
  env.frame.executed.clear();
  // With no elements the action returns 0 and nothing reaches the core.
  EXPECT_EQ(page->OnAction("Authoring Preview"), 0);
  EXPECT_TRUE(env.frame.executed.empty());

  // Leaving the page sends the preview action once more with -1, which takes the preview away.
  page->Deactivate();
  ASSERT_EQ(env.frame.executed.size(), 1u);
  EXPECT_EQ(env.frame.executed[0].name, "Authoring Preview");
  EXPECT_EQ(env.frame.executed[0].a, -1);
}

TEST_F(AuthoringPageTest, ShowingThePageLoadsThePreviewWithTheCaptionBar) {
  env.frame.calls.clear();
  EXPECT_EQ(page->ShowAuthoringPage(), 1);
  EXPECT_EQ(env.frame.active, page.get());
  // Layout paths are written with backslashes.
  EXPECT_EQ(page->CurrentPath(), "Authoring\\Preview");
  // The caption bar is made visible exactly once while showing; "1 0" is the frame fake's record
  // of the call's two flags.
  EXPECT_EQ(env.frame.Count("SetCaptionBarVisible 1 0"), 1);

  // Its redraw (from the system core or the page base) redraws the caption
  // bar with the same flag.
  env.frame.calls.clear();
  // Redraw is called through the events interface, the way the system core reaches the page.
  IAuthoringPageEvents& events = *page;
  events.Redraw(1);
  EXPECT_EQ(env.frame.Count("NotifyCaptionBar 1"), 1);
}

TEST_F(AuthoringPageTest, PreviewAreaIsTheVideoImageOnTheFrameWindow) {
  // Sentinel window and rectangle: a call that fails must leave them as they were.
  plat::HWND window = reinterpret_cast<plat::HWND>(0x1);
  plat::RECT rect{1, 2, 3, 4};
  // No layout yet.
  EXPECT_EQ(page->GetPreviewArea(&window, &rect), 0);
  EXPECT_EQ(window, reinterpret_cast<plat::HWND>(0x1));

  ASSERT_EQ(page->ShowAuthoringPage(), 1);
  ASSERT_EQ(page->GetPreviewArea(&window, &rect), 1);
  EXPECT_EQ(window, env.frame.window);
  // The layout's 120,220 960x540 on 1920x1080, scaled to the 1280x720 frame.
  EXPECT_LE(std::abs(rect.left - 80), 1);
  EXPECT_LE(std::abs(rect.top - 147), 1);
  EXPECT_LE(std::abs(rect.right - 720), 1);
  EXPECT_LE(std::abs(rect.bottom - 507), 1);

  // A layout without the image has no preview area.
  ASSERT_EQ(page->LoadLayout("Setting\\SettingMain"), 1);
  plat::RECT untouched{1, 2, 3, 4};
  window = nullptr;
  EXPECT_EQ(page->GetPreviewArea(&window, &untouched), 0);
  EXPECT_EQ(untouched.left, 1);
  EXPECT_EQ(window, nullptr);
}

// Both actions go to the frame's execute and return its result; only Close also quits the
// application, which the count checks before and after it.
TEST_F(AuthoringPageTest, ActionsGoToTheSystemCoreAndCloseQuitsFirst) {
  ASSERT_EQ(page->ShowAuthoringPage(), 1);
  env.frame.calls.clear();
  EXPECT_EQ(page->OnAction("Authoring Burn"), env.frame.actionResult);
  EXPECT_EQ(env.frame.Count("QuitApplication"), 0);
  EXPECT_EQ(page->OnAction("Close"), env.frame.actionResult);
  EXPECT_EQ(env.frame.Count("QuitApplication"), 1);
  ASSERT_EQ(env.frame.executed.size(), 2u);
  EXPECT_EQ(env.frame.executed[0].name, "Authoring Burn");
  EXPECT_EQ(env.frame.executed[1].name, "Close");
}

TEST_F(AuthoringPageTest, TheModuleTitleIsDrawnInItsOwnColour) {
  env.config->m_nActiveModule = MODULE_MUSIC;
  ASSERT_EQ(page->ShowAuthoringPage(), 1);
  page->Redraw(1);
  env.Settle();
  plat::RECT title{};
  ASSERT_TRUE(page->GetTextScreenRectByName("Authoring Module Title", &title));
  // 0xFFCAA2 as a COLORREF is red A2, green CA, blue FF on the screen.
  int inColour = 0;
  // Pixels exactly in the title colour are counted over the title's screen rectangle; more than
  // ten shows the text was drawn in it.
  for (int y = title.top; y < title.bottom; ++y)
    for (int x = title.left; x < title.right; ++x) inColour += env.Screen(x, y) == 0xA2CAFF;
  EXPECT_GT(inColour, 10);

  // Without a module the title stays empty.
  env.config->m_nActiveModule = MODULE_MOVIE;
  // The same rectangle is counted again after the redraw with no module title.
  page->Redraw(1);
  env.Settle();
  inColour = 0;
  for (int y = title.top; y < title.bottom; ++y)
    for (int x = title.left; x < title.right; ++x) inColour += env.Screen(x, y) == 0xA2CAFF;
  EXPECT_EQ(inColour, 0);
}

}  // namespace
}  // namespace settingpages
