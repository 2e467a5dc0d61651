// The Setting page end to end on the headless display: its values name what
// the program really uses (the language of its texts, the screen's mode, an
// audio effect), and the language chosen is kept in "Config.xml" across a
// restart.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/lounge/app/lounge_program.h"
#include "tests/lounge/app/screen_checks.h"
#include "tests/lounge/app/screen_regions.h"
#include "tests/lounge/app/visit_layout.h"
#include "tests/lounge/app/visit_steps.h"

namespace {

using namespace app_test;
// Rows of Setting\SettingMain (layout pixels): the values, and the
// language's right arrow.
inline const Box kResolutionValue = AtVisit({960, 440, 525, 52});
inline const Box kLanguageValue = AtVisit({960, 510, 525, 52});
inline const Box kAudioEffectValue = AtVisit({960, 650, 525, 52});
inline const Box kLanguageRight = AtVisit({1522, 512, 48, 48});

class SettingVisitTest : public LoungeProgramTest {
 protected:
  // Runs the steps from the home page through "Setting Entry"; "check NAME"
  // waits until the screen meets `ready[NAME]` (at once without one) and
  // keeps the picture in `shots`. Each click waits for the page it is meant for.
  void Visit(const std::string& steps, const std::string& name, const std::map<std::string, ScreenReady>& ready,
             std::map<std::string, plat::Surface>& shots) {
    std::string all = "check home\n" + ClickOn(kSettingEntry) + "check setting\n" + steps;
    if (!all.empty() && all.back() != '\n') all += '\n';
    VisitRun run;
    run.ready = ready;
    run.ready.emplace("home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; });
    run.ready.emplace("setting", SettingShown);
    EXPECT_EQ(RunVisitSteps(*this, all + "close\n", name, shots, run), 0);
  }
  // The Setting page with its values drawn.
  static bool SettingShown(const plat::Surface& s) {
    for (const Box& value : {kLanguageValue, kResolutionValue, kAudioEffectValue})
      if (BrightShare(s, value, 100) <= 0.01) return false;
    return BrightShare(s, kMovieEntry) <= 0.3;
  }
};

TEST_F(SettingVisitTest, TheLanguageChosenIsKeptAcrossARestartAndTheValuesAreTheProgramsOwn) {
  // The other language is drawn once the click has been handled.
  std::map<std::string, plat::Surface> first;
  const auto changed = [](std::map<std::string, plat::Surface>& shots, const std::string& before) {
    return [&shots, before](const plat::Surface& s) {
      return DifferingPixels(shots[before], s, kLanguageValue) > 100;
    };
  };
  Visit("check english\n" + ClickOn(kLanguageRight) + "check german\n", "first",
        {{"english", SettingShown}, {"german", changed(first, "english")}}, first);
  ASSERT_EQ(first.size(), 4u);
  // The language, the screen's mode and an audio effect are shown (which
  // texts, the page's own tests say).
  for (const Box& value : {kLanguageValue, kResolutionValue, kAudioEffectValue})
    EXPECT_GT(BrightShare(first["english"], value, 100), 0.01);
  EXPECT_GT(DifferingPixels(first["english"], first["german"], kLanguageValue), 100);
  EXPECT_NE(ReadConfig().find("<LANGUAGECONFIG value=\"1\"/>"), std::string::npos) << ReadConfig();

  // After a restart the page reads German; English again is kept too.
  std::map<std::string, plat::Surface> second;
  Visit("check german\n" + ClickOn(kLanguageRight) + "check english\n", "second",
        {{"german", SettingShown}, {"english", changed(second, "german")}}, second);
  ASSERT_EQ(second.size(), 4u);
  EXPECT_EQ(DifferingPixels(first["german"], second["german"], kLanguageValue), 0);
  EXPECT_EQ(DifferingPixels(first["english"], second["english"], kLanguageValue), 0);
  EXPECT_NE(ReadConfig().find("<LANGUAGECONFIG value=\"2\"/>"), std::string::npos) << ReadConfig();
}

}  // namespace
