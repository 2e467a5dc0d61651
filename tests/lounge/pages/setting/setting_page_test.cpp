// The setting page on the headless display with the default skin: the value
// changes of every Left/Right, the factory defaults per vendor, the audio
// output step, the boot selection kept in the registry, the texts chosen and
// drawn, the About layout and going back, and the page's states and keys.
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "corebridge/core/movie_config.h"
#include "lounge/pages/setting/setting_page.h"
#include "lounge/pages/setting/setting_page_texts.h"
#include "lounge/skin/skin_page.h"
#include "platform/win/input.h"
#include "platform/win/system.h"
#include "tests/lounge/pages/setting/setting_pages_fixture.h"

namespace settingpages {
namespace {

// The configuration values the page changes.
struct Values {
  // The defaults are the "base" row of the value-action table below: a 4:3 ratio, mode 1, device
  // 1, resolution 1, language 1, a two-second display time, subwoofer and effect off, and a scale
  // factor of 1.0.
  int ratio = 1;
  int mode = 1;
  int device = 1;
  int resolution = 1;
  int language = 1;
  int osd = 2;
  int subwoofer = 0;
  int effect = 0;
  float factor = 1.0f;

  // The defaulted equality compares all nine fields, the float factor exactly. Expected factors
  // such as 1.3333334f must therefore be the very float the page stores, not an approximation.
  bool operator==(const Values&) const = default;
  // Aggregate initialisation is positional: the config fields must be listed in the same order as
  // the members above, or values land in the wrong field without a compile error.
  static Values Of(const CConfig& c) {
    return {c.m_nScreenRatio, c.m_nWideScreenMode, c.m_nDisplayMode, c.m_nResolution, c.m_nLanguage,
            c.m_nOsdDuration, c.m_bSubwoofer,      c.m_bSoundEffect, c.m_fScaleFactor};
  }
  // Every field is written, so a case's "before" state wholly replaces whatever the previous case
  // left in the configuration. The comma operator only chains the assignments.
  void ApplyTo(CConfig& c) const {
    c.m_nScreenRatio = ratio, c.m_nWideScreenMode = mode, c.m_nDisplayMode = device, c.m_nResolution = resolution;
    c.m_nLanguage = language, c.m_nOsdDuration = osd, c.m_bSubwoofer = subwoofer, c.m_bSoundEffect = effect;
    c.m_fScaleFactor = factor;
  }
  // The captureless lambdas in the tables convert to this function pointer. Each case is built as
  // a copy of base or wide with a few fields changed, and the originals stay untouched.
  Values With(void (*change)(Values&)) const {
    Values v = *this;
    change(v);
    return v;
  }
};

// gtest prints Values through this when an EXPECT_EQ on two Values fails, and the value-action
// test streams it into its own message as the "from" state.
std::ostream& operator<<(std::ostream& out, const Values& v) {
  return out << "{ratio " << v.ratio << " mode " << v.mode << " device " << v.device << " resolution "
             << v.resolution << " language " << v.language << " osd " << v.osd << " subwoofer " << v.subwoofer
             << " effect " << v.effect << " factor " << v.factor << "}";
}

// Each test gets a fresh page on the shared PageEnvironment, whose frame and configuration the
// page reads and writes.
class SettingPageTest : public ::testing::Test {
 protected:
  // The frame's showSettingPage hook routes env.frame.ShowSettingPage() to this page. Tests that
  // show the page through the frame rather than directly depend on that.
  void SetUp() override {
    ASSERT_TRUE(env.started);
    page = std::make_unique<CSettingPage>(env.frame);
    env.frame.showSettingPage = [this] { return page->ShowSettingPage(); };
  }
  // The frame's active pointer is cleared before the page is destroyed, so the frame is not left
  // pointing at a deleted page.
  void TearDown() override {
    env.frame.active = nullptr;
    page.reset();
  }

  // Shows the page; what it asked of the system core on the way (the audio
  // effects) is forgotten.
  void Show() {
    ASSERT_EQ(page->ShowSettingPage(), 1);
    // Settle lets the drawing triggered by the show run. The executed list is cleared afterwards,
    // so a test sees only what its own actions passed to the system core.
    env.Settle();
    env.frame.executed.clear();
  }
  CMovieConfig& Movie() { return *env.config->m_pMovie; }
  // Yields the screen rectangle of a named text in the "Setting Options" list. If the name is not
  // found, the failure is recorded and an empty rectangle is returned.
  plat::RECT ListTextRect(const std::string& name) {
    plat::RECT rect{};
    EXPECT_TRUE(page->GetListTextScreenRectByName(name, "Setting Options", &rect)) << name;
    return rect;
  }
  // Returns -1, with a recorded failure, when the layout has no list of that name.
  int ListIndex(const std::string& name) {
    int l = -1;
    EXPECT_TRUE(page->Layout()->FindList(name, l)) << name;
    return l;
  }

  // env is declared before page, so members are destroyed page first and the environment it uses
  // outlives it.
  PageEnvironment env;
  std::unique_ptr<CSettingPage> page;
};

TEST_F(SettingPageTest, ShowingThePageMakesItActiveAsModuleNineWithTheCaptionBar) {
  env.config->m_nActiveModule = MODULE_MUSIC;
  env.frame.calls.clear();
  // Going through the frame, not the page, shows that the frame's hook reaches the page and that
  // the active module changes from music to the setting module.
  EXPECT_EQ(env.frame.ShowSettingPage(), 1);
  EXPECT_EQ(env.frame.active, page.get());
  EXPECT_EQ(env.config->m_nActiveModule, MODULE_SETTING);
  EXPECT_EQ(page->CurrentPath(), "Setting\\SettingMain");
  EXPECT_EQ(env.frame.Count("NotifyCaptionBar 0"), 1);
  EXPECT_EQ(env.frame.Count("SetCaptionBarVisible 1 0"), 1);
  EXPECT_EQ(page->IsAboutShown(), 0);
}

// The profiles are fetched through the system core only when the list is empty at show time.
TEST_F(SettingPageTest, ShownWithoutAudioEffectsItAsksForThemOnce) {
  Movie().m_arrAudioProfiles.clear();
  env.frame.executed.clear();
  ASSERT_EQ(env.frame.ShowSettingPage(), 1);
  ASSERT_EQ(env.frame.executed.size(), 1u);
  EXPECT_EQ(env.frame.executed[0].name, "Movie Update Audio Profiles");
  // Known effects are not asked for again.
  Movie().m_arrAudioProfiles = {1};
  env.frame.executed.clear();
  ASSERT_EQ(env.frame.ShowSettingPage(), 1);
  EXPECT_TRUE(env.frame.executed.empty());
}

TEST_F(SettingPageTest, ShownAgainAfterTheFrameWasResizedItDrawsAtTheNewSize) {
  Show();
  // At the first show the back buffer is 1280 wide, the frame's starting size.
  EXPECT_EQ(page->BackBufferRect().right, 1280);
  // The page is detached first, so the resize message does not reach it and only the next show can
  // pick up the new size.
  env.frame.SetActivePage(nullptr);
  // The frame is resized while another page is shown; this page hears
  // nothing of it until it is shown again.
  plat::MoveWindow(env.frame.window, 0, 0, 1024, 600, plat::TRUE);
  env.Settle();
  Show();
  EXPECT_EQ(page->BackBufferRect().right, 1024);
  EXPECT_EQ(page->BackBufferRect().bottom, 600);
}

TEST_F(SettingPageTest, EveryValueActionChangesTheConfigurationAsItsTableSays) {
  struct Case {
    const char* action;
    Values before;
    Values after;
  };
  const Values base;
  const Values wide = base.With([](Values& v) { v.ratio = 2; });
  // Traced from these rows, ScreenRatio Left and Right both toggle the ratio between 1 and 2. Mode
  // 2 (pan and scan) becomes 1 on a wide ratio. The factor follows ratio and device: wide gives
  // 0.75 with device 1 and 1.0 with device 2, while 4:3 gives 1.0 with device 1 and 1.3333334 with
  // device 2.
  const Case cases[] = {
      // Screen ratio: wide drops pan and scan, then the aspect factor follows.
      {"Setting ScreenRatio Right", base.With([](Values& v) { v.mode = 2; }),
       base.With([](Values& v) { v.ratio = 2, v.mode = 1, v.factor = 0.75f; })},
      {"Setting ScreenRatio Left", base.With([](Values& v) { v.mode = 3, v.device = 2; }),
       base.With([](Values& v) { v.ratio = 2, v.mode = 3, v.device = 2, v.factor = 1.0f; })},
      {"Setting ScreenRatio Right", wide.With([](Values& v) { v.device = 2, v.factor = 0.5f; }),
       base.With([](Values& v) { v.device = 2, v.factor = 1.3333334f; })},
      {"Setting ScreenRatio Left", wide.With([](Values& v) { v.factor = 0.75f; }), base},
      // Wide-screen mode on a 4:3 ratio steps through all three.
      {"Setting WideScreenMode Left", base, base.With([](Values& v) { v.mode = 3; })},
      {"Setting WideScreenMode Left", base.With([](Values& v) { v.mode = 3; }), base.With([](Values& v) { v.mode = 2; })},
      {"Setting WideScreenMode Left", base.With([](Values& v) { v.mode = 2; }), base},
      {"Setting WideScreenMode Right", base, base.With([](Values& v) { v.mode = 2; })},
      {"Setting WideScreenMode Right", base.With([](Values& v) { v.mode = 3; }), base},
      // On a wide ratio only letterbox and WIDEFILL exist.
      {"Setting WideScreenMode Left", wide, wide.With([](Values& v) { v.mode = 3; })},
      {"Setting WideScreenMode Right", wide.With([](Values& v) { v.mode = 3; }), wide},
      {"Setting WideScreenMode Right", wide.With([](Values& v) { v.mode = 2; }), wide},
      // Resolution 1..5 wraps both ways.
      {"Setting Resolution Left", base, base.With([](Values& v) { v.resolution = 5; })},
      {"Setting Resolution Right", base.With([](Values& v) { v.resolution = 5; }), base},
      {"Setting Resolution Right", base.With([](Values& v) { v.resolution = 2; }),
       base.With([](Values& v) { v.resolution = 3; })},
      {"Setting Language Left", base, base.With([](Values& v) { v.language = 2; })},
      {"Setting Language Right", base.With([](Values& v) { v.language = 2; }), base},
      // The on-screen-display duration wraps over 0..10.
      {"OSD Left", base.With([](Values& v) { v.osd = 0; }), base.With([](Values& v) { v.osd = 10; })},
      {"OSD Right", base.With([](Values& v) { v.osd = 10; }), base.With([](Values& v) { v.osd = 0; })},
      {"OSD Left", base, base.With([](Values& v) { v.osd = 1; })},
      {"OSD Right", base, base.With([](Values& v) { v.osd = 3; })},
      {"Setting Enable Subwoofer Left", base, base.With([](Values& v) { v.subwoofer = 1; })},
      {"Setting Enable Subwoofer Right", base.With([](Values& v) { v.subwoofer = 1; }), base},
      {"Sound Effect Right", base, base.With([](Values& v) { v.effect = 1; })},
      {"Sound Effect Left", base.With([](Values& v) { v.effect = 1; }), base},
  };
  // The page is shown once. Each case then sets its whole "before" state directly in the
  // configuration, so the cases do not depend on one another's results.
  Show();
  for (const Case& c : cases) {
    c.before.ApplyTo(*env.config);
    env.frame.executed.clear();
    // A return of 1 together with an empty executed list shows the action was handled by the page
    // itself and not passed on.
    EXPECT_EQ(page->OnAction(c.action), 1) << c.action;
    EXPECT_EQ(Values::Of(*env.config), c.after) << c.action << " from " << c.before;
    EXPECT_TRUE(env.frame.executed.empty()) << c.action << " is the page's own";
  }
}

TEST_F(SettingPageTest, TheSubwooferReachesTheRemoteControlOnlyForVendorOne) {
  Show();
  env.frame.calls.clear();
  // With the default vendor, toggling the subwoofer posts nothing to the remote control.
  page->OnAction("Setting Enable Subwoofer Right");
  EXPECT_EQ(env.frame.Count("PostRemoteMode 1"), 0);
  // SetVendor returns the vendor id the environment now reports, so the assertion checks the
  // switch took effect.
  ASSERT_EQ(env.SetVendor("Vadu"), VENDOR_VADU);
  page->OnAction("Setting Enable Subwoofer Right");
  // The first Right turned the subwoofer on. This second Right turns it off, and the post carries
  // the new value, 0.
  EXPECT_EQ(env.frame.Count("PostRemoteMode 0"), 1);
}

TEST_F(SettingPageTest, DefaultsDependOnTheVendor) {
  // Positionally: ratio 2, mode 3, device 2, resolution 4, language 2, display time 7, subwoofer
  // on, effect on, factor 0.5. Most fields differ from the values a reset gives.
  const Values odd{2, 3, 2, 4, 2, 7, 1, 1, 0.5f};
  Movie().m_nAudioSpeakerIdx = 3;
  Show();

  // Any vendor but the first: everything back, the boot selection written 0.
  odd.ApplyTo(*env.config);
  // Seeds the registry value, so the test can see whether the defaults overwrite it.
  env.SetAlwaysPcMode(1);
  EXPECT_EQ(page->OnAction("Setting Default Enter"), 1);
  // The resolution back to the screen's own, the language to the texts'.
  EXPECT_EQ(Values::Of(*env.config), (Values{1, 1, 2, 0, 2, 2, 1, 0, 1.3333334f}));
  EXPECT_EQ(Movie().m_nAudioSpeakerIdx, 0);
  EXPECT_EQ(env.AlwaysPcMode(), 0);
  EXPECT_EQ(env.config->m_nBootSelection, 1);

  // Vendor one: a wide screen, no subwoofer, the second audio output; the
  // boot selection and the rest stay.
  ASSERT_EQ(env.SetVendor("Vadu"), VENDOR_VADU);
  // The ratio is set to 4:3 first, so the switch to wide made by the defaults is visible.
  odd.With([](Values& v) { v.ratio = 1; }).ApplyTo(*env.config);
  env.SetAlwaysPcMode(1);
  EXPECT_EQ(page->OnAction("Setting Default Enter"), 1);
  // Mode, resolution, language, display time and effect keep the odd values. The factor 1.0
  // matches wide on device 2 in the ratio table.
  EXPECT_EQ(Values::Of(*env.config), (Values{2, 3, 2, 4, 2, 7, 0, 1, 1.0f}));
  EXPECT_EQ(Movie().m_nAudioSpeakerIdx, 1);
  EXPECT_EQ(env.AlwaysPcMode(), 1);
  // The registry still holds 1, and the boot selection reads it back as 2.
  EXPECT_EQ(env.config->m_nBootSelection, 2);
}

TEST_F(SettingPageTest, AudioOutputStepsWrapResetTheEffectAndUpdateTheProfiles) {
  Movie().m_arrSpeakers = {1, 2, 3};
  Movie().m_nAudioSpeakerIdx = 0;
  Movie().m_nAudioProfileIdx = 4;
  Show();
  struct Step {
    const char* action;
    int index;
  };
  // Both spellings of each action step the output. With three speakers, starting at index 0: Left
  // wraps to 2, Right wraps to 0, Right gives 1, Left gives 0.
  const Step steps[] = {{"Setting Audio output Left", 2}, {"Setting AudioOutput Right", 0},
                        {"Setting Audio output Right", 1}, {"Setting AudioOutput Left", 0}};
  for (const Step& s : steps) {
    // The profile index is set back to 4 before each step, so its reset to 0 is checked step by
    // step.
    Movie().m_nAudioProfileIdx = 4;
    env.frame.executed.clear();
    page->OnAction(s.action);
    EXPECT_EQ(Movie().m_nAudioSpeakerIdx, s.index) << s.action;
    EXPECT_EQ(Movie().m_nAudioProfileIdx, 0) << s.action;
    ASSERT_EQ(env.frame.executed.size(), 1u) << s.action;
    EXPECT_EQ(env.frame.executed[0].name, "Movie Update Audio Profiles");
    EXPECT_EQ(env.frame.executed[0].a, 0);
    EXPECT_EQ(env.frame.executed[0].b, 0);
  }
  // An empty list has no entry to step to: the index stays.
  Movie().m_arrSpeakers.clear();
  // Stepping an empty list must not move the index or index past the end.
  page->OnAction("Setting Audio output Right");
  EXPECT_EQ(Movie().m_nAudioSpeakerIdx, 0);
  // With no speakers the option text is an empty string rather than no text at all.
  EXPECT_EQ(page->ListTextFor("Movie AudioOutput Option"), std::string{});
}

TEST_F(SettingPageTest, BootSelectionToggleWritesTheRegistryAndReadsItBack) {
  // -1 is what the environment reports when the registry has no value yet.
  EXPECT_EQ(env.AlwaysPcMode(), -1);
  Show();
  // Drawing the page reads the value, writing the missing one as 0.
  EXPECT_EQ(env.AlwaysPcMode(), 0);
  EXPECT_EQ(env.config->m_nBootSelection, 1);

  EXPECT_EQ(page->OnAction("Setting BootSelection Right"), 1);
  EXPECT_EQ(env.AlwaysPcMode(), 1);
  EXPECT_EQ(env.config->m_nBootSelection, 2);
  // Boot selection 2 is worded with the string-table text "TOPC".
  EXPECT_EQ(page->ListTextFor("Setting BootSelection"), env.Text("TOPC"));

  EXPECT_EQ(page->OnAction("Setting BootSelection Left"), 1);
  EXPECT_EQ(env.AlwaysPcMode(), 0);
  EXPECT_EQ(env.config->m_nBootSelection, 1);

  // A change made elsewhere shows at the next redraw.
  env.SetAlwaysPcMode(5);
  // A redraw reads the registry again. Any nonzero value maps to boot selection 2, as 5 does here,
  // and 0 maps to 1.
  page->Redraw(0);
  EXPECT_EQ(env.config->m_nBootSelection, 2);
}

TEST_F(SettingPageTest, WithoutAConfigurationNothingIsReadWrittenOrPassedOn) {
  env.frame.config = nullptr;
  Show();
  EXPECT_EQ(env.AlwaysPcMode(), -1);
  // Without a configuration both actions return 0, change no registry value, and reach nothing in
  // the system core.
  EXPECT_EQ(page->OnAction("Setting BootSelection Right"), 0);
  EXPECT_EQ(page->OnAction("OSD Left"), 0);
  EXPECT_EQ(env.AlwaysPcMode(), -1);
  EXPECT_TRUE(env.frame.executed.empty());
  // std::nullopt means no text at all, which differs from the empty string returned when the
  // configuration exists.
  EXPECT_EQ(page->ListTextFor("OSD Option"), std::nullopt);
}

TEST_F(SettingPageTest, OtherActionsGoToTheSystemCoreAndCloseQuitsFirst) {
  Show();
  env.frame.calls.clear();
  // Unknown actions return whatever the system core's execute returns.
  EXPECT_EQ(page->OnAction("Home"), env.frame.actionResult);
  // Close is passed on to the system core as well as quitting, so both names appear in order and
  // QuitApplication is counted once.
  EXPECT_EQ(page->OnAction("Close"), env.frame.actionResult);
  ASSERT_EQ(env.frame.executed.size(), 2u);
  EXPECT_EQ(env.frame.executed[0].name, "Home");
  EXPECT_EQ(env.frame.executed[1].name, "Close");
  EXPECT_EQ(env.frame.Count("QuitApplication"), 1);
}

TEST_F(SettingPageTest, ListTextsFollowTheConfigurationAndVendor) {
  struct Case {
    const char* name;
    int vendorId;  // 0 none, 1 Vadu, 2 DEZAD
    void (*set)(CConfig&);
    std::string expected;  // a string-table key, or (with '=') the text itself
  };
  const Case cases[] = {
      {"Setting BootSelection", 0, [](CConfig& c) { c.m_nBootSelection = 1; }, "BOOTTOMRV"},
      {"Setting BootSelection", 0, [](CConfig& c) { c.m_nBootSelection = 2; }, "TOPC"},
      {"Setting ScreenRatio", 0, [](CConfig& c) { c.m_nScreenRatio = 1; }, "SCREENRATIO43"},
      {"Setting ScreenRatio", 0, [](CConfig& c) { c.m_nScreenRatio = 2; }, "WIDESCREEN"},
      {"Setting WideScreenMode", 0, [](CConfig& c) { c.m_nWideScreenMode = 2; }, "PANSCAN"},
      {"Setting WideScreenMode", 0, [](CConfig& c) { c.m_nWideScreenMode = 3; }, "WIDEFILL"},
      {"Setting WideScreenMode", 0, [](CConfig& c) { c.m_nWideScreenMode = 9; }, "="},
      {"Enable Subwoofer", 0, [](CConfig& c) { c.m_bSubwoofer = 1; }, "YES"},
      {"Sound Effect Option", 0, [](CConfig& c) { c.m_bSoundEffect = 0; }, "NO"},
      {"Setting Display Resolution", 0, [](CConfig& c) { c.m_nResolution = 4; }, "SETTING_RESOLUTION_848X480"},
      // None chosen: the screen's own mode.
      {"Setting Display Resolution", 0, [](CConfig& c) { c.m_nResolution = 0; },
       "=" + std::to_string(plat::GetSystemMetrics(plat::SM_CXSCREEN)) + " x " +
           std::to_string(plat::GetSystemMetrics(plat::SM_CYSCREEN))},
      {"Setting Display Device Ratio", 0, [](CConfig& c) { c.m_nScreenRatio = 2; },
       "SETTING_SCREENRATIO_WIDESCREEN"},
      {"Setting System Language", 0, [](CConfig& c) { c.m_nLanguage = 1; }, "SETTING_LANGUAGE_GERMANY"},
      {"Setting System Language", 0, [](CConfig& c) { c.m_nLanguage = 2; }, "SETTING_LANGUAGE_ENGLISH"},
      {"OSD Option", 0, [](CConfig& c) { c.m_nOsdDuration = 2; }, "=2  SEC"},
      {"OSD Option", 0, [](CConfig& c) { c.m_nOsdDuration = 10; }, "=10  SEC"},
      {"OSD Option", 0, [](CConfig& c) { c.m_nOsdDuration = 0; }, "DISABLE"},
      // The effect kind of the selected audio profile.
      {"Audio output", 0, [](CConfig& c) { c.m_pMovie->m_arrAudioProfiles = {9, 5}, c.m_pMovie->m_nAudioProfileIdx = 1; },
       "DS3D"},
      {"Audio output", 0, [](CConfig& c) { c.m_pMovie->m_arrAudioProfiles = {9}, c.m_pMovie->m_nAudioProfileIdx = 0; },
       "NONE"},
      {"Audio output", 0, [](CConfig& c) { c.m_pMovie->m_arrAudioProfiles = {9}, c.m_pMovie->m_nAudioProfileIdx = 3; },
       "="},
      // The selected output kind, worded per vendor.
      {"Movie AudioOutput Option", 0, [](CConfig& c) { c.m_pMovie->m_arrSpeakers = {1}; }, "=2 Speakers"},
      {"Movie AudioOutput Option", 1, [](CConfig& c) { c.m_pMovie->m_arrSpeakers = {1}; }, "STEREO"},
      {"Movie AudioOutput Option", 2, [](CConfig& c) { c.m_pMovie->m_arrSpeakers = {1}; }, "SPK"},
      {"Movie AudioOutput Option", 0, [](CConfig& c) { c.m_pMovie->m_arrSpeakers = {1, 2}, c.m_pMovie->m_nAudioSpeakerIdx = 1; },
       "SPDIF"},
      {"Movie AudioOutput Option", 0, [](CConfig& c) { c.m_pMovie->m_arrSpeakers = {3}; }, "=4 Speakers"},
      {"Movie AudioOutput Option", 0, [](CConfig& c) { c.m_pMovie->m_arrSpeakers = {4}; }, "=6 Speakers"},
      {"Movie AudioOutput Option", 0, [](CConfig& c) { c.m_pMovie->m_arrSpeakers = {5}; }, "HEADPHONE"},
      {"Movie AudioOutput Option", 1, [](CConfig& c) { c.m_pMovie->m_arrSpeakers = {5}; }, "EARSPACE"},
      {"Movie AudioOutput Option", 0, [](CConfig& c) { c.m_pMovie->m_arrSpeakers.clear(); }, "="},
  };
  // Indexed by vendorId; the empty name selects no vendor.
  const char* vendors[] = {"", "Vadu", "DEZAD"};
  for (const Case& c : cases) {
    // The Movie section's defaults depend on the vendor: set it first.
    const int vendor = env.SetVendor(vendors[c.vendorId]);
    // The configuration is built after the vendor is set, so the Movie section takes that vendor's
    // defaults. The speaker index is then pinned to 0, so only the case's lists decide the text.
    CConfig config;
    config.m_pMovie->m_nAudioSpeakerIdx = 0;
    c.set(config);
    // A leading '=' marks a literal. For example, "=2  SEC" expects "2  SEC" with its two spaces,
    // and "=" alone expects an empty string. Anything else is looked up in the string table.
    const std::string expected = c.expected[0] == '=' ? c.expected.substr(1) : env.Text(c.expected);
    EXPECT_EQ(SettingListText(config, vendor, c.name), expected) << c.name << " " << c.expected;
  }
  // A name that is not one of the page's list texts yields no text.
  EXPECT_EQ(SettingListText(*env.config, 0, "OSDDURATION"), std::nullopt);
}

TEST_F(SettingPageTest, TheChosenListTextIsDrawnAndAnEmptyOneDrawsNothing) {
  env.config->m_nOsdDuration = 2;
  Movie().m_arrSpeakers.clear();
  Show();
  EXPECT_EQ(page->ListTextFor("OSD Option"), "2  SEC");
  const plat::RECT osd = ListTextRect("OSD Option");
  const plat::RECT output = ListTextRect("Movie AudioOutput Option");
  // More than 20 bright pixels inside the box is taken as text having been drawn there. The audio
  // output box, whose text is empty, has none.
  const int osdBefore = env.BrightPixels(osd);
  EXPECT_GT(osdBefore, 20);
  EXPECT_EQ(env.BrightPixels(output), 0);

  // "OSD Left" draws "1  SEC" in place of it: the same box, other pixels.
  std::vector<std::uint32_t> before;
  // Samples one row through the middle of the box, before and after the change.
  for (int x = osd.left; x < osd.right; ++x) before.push_back(env.Screen(x, (osd.top + osd.bottom) / 2));
  page->OnAction("OSD Left");
  env.Settle();
  std::vector<std::uint32_t> after;
  for (int x = osd.left; x < osd.right; ++x) after.push_back(env.Screen(x, (osd.top + osd.bottom) / 2));
  // The same box now holds other pixels, and it is still bright enough to hold text.
  EXPECT_NE(before, after);
  EXPECT_GT(env.BrightPixels(osd), 20);

  // An output kind shows its text.
  Movie().m_arrSpeakers = {2};
  // The redraw picks up the speaker list changed directly in the configuration.
  page->Redraw(1);
  env.Settle();
  EXPECT_GT(env.BrightPixels(output), 20);
}

TEST_F(SettingPageTest, AboutLayoutComesAndGoesWithTheModuleBack) {
  Show();
  ASSERT_EQ(page->FollowLinkByName("Setting About Enter"), 1);
  EXPECT_EQ(page->CurrentPath(), "Setting\\About");
  EXPECT_EQ(page->IsAboutShown(), 1);
  // Following the link also passes its name to the system core.
  EXPECT_TRUE(env.frame.Executed("Setting About Enter"));

  // The system core's "Back" for module 9 returns to the settings.
  IModule9PageEvents& events = *page;
  // From About, the first GoBack returns to the settings without sending Home.
  events.GoBack();
  EXPECT_EQ(page->CurrentPath(), "Setting\\SettingMain");
  EXPECT_EQ(page->IsAboutShown(), 0);
  EXPECT_FALSE(env.frame.Executed("Home"));

  // From the settings themselves it goes home.
  events.GoBack();
  // From the settings layout, GoBack hands Home to the system core.
  EXPECT_TRUE(env.frame.Executed("Home"));

  // The About page's own return link clears the flag too.
  ASSERT_EQ(page->FollowLinkByName("Setting About Enter"), 1);
  // The return link clears the About flag just as GoBack does.
  ASSERT_EQ(page->FollowLinkByName("Setting Setting Return"), 1);
  EXPECT_EQ(page->CurrentPath(), "Setting\\SettingMain");
  EXPECT_EQ(page->IsAboutShown(), 0);
}

TEST_F(SettingPageTest, AboutTextsFillTheStringTableFormatsWithVersionAndUser) {
  // The registered user name is read from the machine hive.
  env.SetMachineString("UserName", "Ada");
  env.config->m_strVersion = "3.0.1210";
  Show();
  ASSERT_EQ(page->FollowLinkByName("Setting About Enter"), 1);
  EXPECT_EQ(page->TextFor("Setting About Version"), "Version 3.0.1210");
  // The content format is filled with both the version and the user name.
  EXPECT_EQ(page->TextFor("Setting About Content"),
            "Marivel media centre, version 3.0.1210. This copy is licensed to Ada.");
  EXPECT_EQ(page->TextFor("Setting About Copyright"), env.Text("COPYRIGHT"));
  // "ABOUT" is not one of the page's text names, so no text is returned.
  EXPECT_EQ(page->TextFor("ABOUT"), std::nullopt);
  env.Settle();
  plat::RECT version{};
  // The version text is drawn on screen, not just returned.
  ASSERT_TRUE(page->GetTextScreenRectByName("Setting About Version", &version));
  EXPECT_GT(env.BrightPixels(version), 20);
}

TEST_F(SettingPageTest, WithoutARegisteredUserTheAboutPageNamesTheAccount) {
  const struct {
    const char* registered;
    const char* account;
    const char* named;
  } cases[] = {{"Ada", "bob", "Ada"}, {"", "bob", "bob"}, {"  ", "Bob Smith", "Bob Smith"}, {"", "", ""}};
  // A registered name wins. One that is empty or only spaces gives way to the account name, and
  // with neither the result is empty.
  for (const auto& c : cases) EXPECT_EQ(LicenseeName(c.registered, c.account), c.named) << c.registered;

  // The machine hive names nobody: the page names the account it runs as.
  const std::string account = AccountUserName();
  // The fallback case can only be tested when the account name is known.
  ASSERT_FALSE(account.empty());
  Show();
  ASSERT_EQ(page->FollowLinkByName("Setting About Enter"), 1);
  const auto content = page->TextFor("Setting About Content");
  ASSERT_TRUE(content);
  // Only the end of the text is checked, so the test does not depend on the rest of the format.
  EXPECT_TRUE(content->ends_with("licensed to " + account + ".")) << *content;
}

// A string table whose formats ask for more than they are given.
class HostileStrings : public IUIStringLookup {
 public:
  std::map<std::string, std::string> texts{
      {"ABOUTCONTENT", "%s%s%s%n"}, {"VERSIONINFO", "%d%p %x"}, {"COPYRIGHT", "%s"}};
  // Returns 1 and fills text when the key exists, and 0 when it does not, leaving text unchanged.
  int Lookup(const std::string& key, std::string& text) const override {
    auto it = texts.find(key);
    if (it == texts.end()) return 0;
    text = it->second;
    return 1;
  }
};

TEST_F(SettingPageTest, HostileAboutFormatsAreShownAsTheyStandNeverFilled) {
  HostileStrings hostile;
  // This replaces the global string table that every lookup uses. It is restored to the screen's
  // table at the end, so later tests find the real texts again.
  SetUIStringTable(&hostile);
  EXPECT_EQ(SettingAboutText("Setting About Content", "3.0", "Ada"), "%s%s%s%n");
  EXPECT_EQ(SettingAboutText("Setting About Version", "3.0", "Ada"), "%d%p %x");
  EXPECT_EQ(SettingAboutText("Setting About Copyright", "3.0", "Ada"), "%s");
  hostile.texts["ABOUTCONTENT"] = "%s (%s) %s";
  // Three %s conversions are not filled; the format stays as written.
  EXPECT_EQ(SettingAboutText("Setting About Content", "3.0", "Ada"), "%s (%s) %s");
  hostile.texts["ABOUTCONTENT"] = "v%s only";
  // A format with a single %s and no other conversion gets the version, here "3.0".
  EXPECT_EQ(SettingAboutText("Setting About Content", "3.0", "Ada"), "v3.0 only");
  // The page draws them on the About layout without harm.
  Show();
  EXPECT_EQ(page->FollowLinkByName("Setting About Enter"), 1);
  // Drawing the About layout with these formats must complete; the test checks only that it gets
  // through.
  page->Redraw(1);
  env.Settle();
  SetUIStringTable(env.screen.strings());
}

TEST_F(SettingPageTest, ListImagesShowTheRatioAndModeAndActionsFollowTheVendor) {
  Show();
  const int options = ListIndex("Setting Options");
  struct Case {
    int ratio, mode;
    const char* shown;
  };
  const Case cases[] = {{1, 1, "Setting 4X3 Letterbox"}, {1, 2, "Setting 4X3 Panscan"},
                        {1, 3, "Setting 4X3 WIDEFILL"},  {2, 1, "Setting 16X9 Letterbox"},
                        {2, 3, "Setting 16X9 WIDEFILL"}, {2, 2, ""}};
  // The layout's list is taken by the index looked up above, so its images line up with the page's
  // per-image shown flags.
  const CLayoutList& list = page->Layout()->Lists()[static_cast<std::size_t>(options)];
  for (const Case& c : cases) {
    env.config->m_nScreenRatio = c.ratio, env.config->m_nWideScreenMode = c.mode;
    page->Redraw(0);
    // Exactly the image whose name matches the case is shown; all others are hidden.
    for (std::size_t j = 0; j < list.images.size(); ++j)
      EXPECT_EQ(page->ListState(options)->listImageShown[j], list.images[j].name == c.shown)
          << list.images[j].name << " at " << c.ratio << "/" << c.mode;
  }

  // Looks up the action in the options list and reads its enabled flag from the page's list state,
  // which Redraw updates.
  auto enabled = [&](const std::string& action) {
    int j = -1;
    EXPECT_TRUE(page->Layout()->FindListAction(action, j, options)) << action;
    return page->ListState(options)->listActionStates[static_cast<std::size_t>(j)].enabled;
  };
  EXPECT_EQ(enabled("Setting Resolution Left"), 1);
  // For this vendor the redraw disables both resolution arrows, while the wide-screen mode arrows
  // stay enabled.
  ASSERT_EQ(env.SetVendor("Rorido"), VENDOR_RORIDO);
  page->Redraw(0);
  EXPECT_EQ(enabled("Setting Resolution Left"), 0);
  EXPECT_EQ(enabled("Setting Resolution Right"), 0);
  EXPECT_EQ(enabled("Setting WideScreenMode Left"), 1);
}

TEST_F(SettingPageTest, VendorOneKeysJumpFromTheRightArrowsToHomeOrPressThem) {
  ASSERT_EQ(env.SetVendor("Vadu"), VENDOR_VADU);
  Show();
  const int options = ListIndex("Setting Options");
  const int menu = ListIndex("Setting Menu");
  int ratioRight = -1, home = -1;
  ASSERT_TRUE(page->Layout()->FindListAction("Setting ScreenRatio Right", ratioRight, options));
  ASSERT_TRUE(page->Layout()->FindListAction("Home", home, menu));

  // Focus is placed on the ScreenRatio Right arrow before each key.
  page->SetFocus(options, page->EntryOf(options, ENTRY_ACTION, ratioRight));
  env.config->m_nScreenRatio = 1;
  // For this vendor, VK_RIGHT on the focused arrow presses it, so the ratio goes from 1 to 2.
  page->OnKeyDown(plat::VK_RIGHT, 1, 0);
  EXPECT_EQ(env.config->m_nScreenRatio, 2);

  page->SetFocus(options, page->EntryOf(options, ENTRY_ACTION, ratioRight));
  // VK_LEFT from the same arrow jumps the focus to Home in the menu list and highlights it,
  // without pressing anything.
  page->OnKeyDown(plat::VK_LEFT, 1, 0);
  EXPECT_EQ(page->FocusedList(), menu);
  EXPECT_EQ(page->FocusedEntry(), page->EntryOf(menu, ENTRY_ACTION, home));
  EXPECT_EQ(page->ListState(menu)->highlightedListAction, home);
  EXPECT_EQ(env.config->m_nScreenRatio, 2);
}

TEST_F(SettingPageTest, OtherVendorsMoveTheFocusFromTheRightArrowsAsUsual) {
  Show();
  const int options = ListIndex("Setting Options");
  int ratioRight = -1;
  ASSERT_TRUE(page->Layout()->FindListAction("Setting ScreenRatio Right", ratioRight, options));
  page->SetFocus(options, page->EntryOf(options, ENTRY_ACTION, ratioRight));
  // For other vendors both keys only move the focus. The ratio stays 1 and nothing reaches the
  // system core.
  page->OnKeyDown(plat::VK_RIGHT, 1, 0);
  page->OnKeyDown(plat::VK_LEFT, 1, 0);
  EXPECT_EQ(env.config->m_nScreenRatio, 1);
  EXPECT_TRUE(env.frame.executed.empty());
}

}  // namespace
}  // namespace settingpages
