// The Setting page end to end on the headless display: its values name what
// the program really uses (the language of its texts, the screen's mode, an
// audio effect), and the language chosen is kept in "Config.xml" across a
// restart.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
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

// The rows of Setting\SettingMain, top to bottom: boot selection, screen
// ratio, wide-screen mode, resolution, language, subwoofer, audio effect,
// audio output, on-screen display time, sound effect.
constexpr int kSettingRows = 10;
Box SettingValue(int row) { return AtVisit({936, 234 + row * 70, 568, 44}); }
Box SettingRight(int row) { return AtVisit({1516, 224 + row * 70, 64, 64}); }
// The preview of the screen ratio and wide-screen mode beside the rows.
inline const Box kRatioPreview = AtVisit({1610, 300, 270, 200});

TEST_F(SettingVisitTest, EverySettingChangedIsReadBackAsSavedAfterARestart) {
  // Each row's right arrow once, the language last (it changes every text);
  // the page is read once the last change shows.
  std::string clicks;
  for (int row = 0; row < kSettingRows; ++row)
    if (row != 4) clicks += ClickOn(SettingRight(row));
  clicks += ClickOn(SettingRight(4));
  std::map<std::string, plat::Surface> first;
  Visit("check before\n" + clicks + "check changed\n", "first",
        {{"before", SettingShown},
         {"changed", [&](const plat::Surface& s) {
            return DifferingPixels(first["before"], s, SettingValue(4)) > 100 &&
                   DifferingPixels(first["before"], s, SettingValue(9)) > 20;
          }}},
        first);
  ASSERT_EQ(first.size(), 4u);
  // The screen (1280x720, wide) gave a wide ratio; one step made it 4:3.
  EXPECT_NE(ReadConfig().find("<SCREENRATIOCONFIG value=\"1\"/>"), std::string::npos) << ReadConfig();
  // The rows with a value to step through changed (the audio output may
  // have no outputs to choose between).
  for (int row : {0, 1, 2, 3, 4, 5, 6, 8, 9})
    EXPECT_GT(DifferingPixels(first["before"], first["changed"], SettingValue(row)), 20) << "row " << row;

  // Restarted, the page reads every value as it was left, and the screen
  // ratio's preview with it.
  std::map<std::string, plat::Surface> second;
  const auto asLeft = [&](const plat::Surface& s) {
    for (int row = 0; row < kSettingRows; ++row)
      if (DifferingPixels(first["changed"], s, SettingValue(row)) > 0) return false;
    return true;
  };
  Visit("check restarted\n", "second", {{"restarted", asLeft}}, second);
  ASSERT_EQ(second.count("restarted"), 1u);
  for (int row = 0; row < kSettingRows; ++row)
    EXPECT_EQ(DifferingPixels(first["changed"], second["restarted"], SettingValue(row)), 0) << "row " << row;
  EXPECT_EQ(DifferingPixels(first["changed"], second["restarted"], kRatioPreview), 0);
}

// The name of the account the tests run as, as the About page names it:
// its real name, else its login name.
std::string AccountName() {
  const passwd* pw = ::getpwuid(::getuid());
  if (!pw) return {};
  std::string real = pw->pw_gecos ? pw->pw_gecos : "";
  real = real.substr(0, real.find(','));
  if (real.find_first_not_of(' ') != std::string::npos) return real;
  return pw->pw_name ? pw->pw_name : "";
}

TEST_F(SettingVisitTest, AboutNamesTheAccountWhenTheMachineNamesNoUser) {
  const Box content = AtVisit({120, 260, 1680, 180});
  const std::string account = AccountName();
  ASSERT_FALSE(account.empty());
  const auto about = [&](const std::string& name) {
    std::map<std::string, plat::Surface> shots;
    Visit(ClickOnLayout({880, 950, 300, 84}) + "check about\n", name,
          {{"about", [&](const plat::Surface& s) { return BrightShare(s, content, 100) > 0.01; }}}, shots);
    return shots["about"];
  };
  // The machine hive names nobody: the text names the account.
  const plat::Surface unnamed = about("unnamed");
  ASSERT_GT(unnamed.width(), 0);
  // The hive naming the account draws the same text, and naming someone
  // else a different one: the account's name stands where the user's would.
  const std::string hive = dir_ + "/registry/machine.reg";
  std::string machine;
  {
    std::ifstream in(hive);
    machine.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto nameUser = [&](const std::string& user) {
    std::ofstream(hive, std::ios::trunc) << machine << "\n[HKEY_LOCAL_MACHINE\\SoftWare\\Kestrovia\\Marivel]\n"
                                         << "\"UserName\"=\"" << user << "\"\n";
  };
  nameUser(account);
  const plat::Surface named = about("named");
  ASSERT_GT(named.width(), 0);
  EXPECT_EQ(DifferingPixels(unnamed, named, content), 0) << account;
  nameUser("Q");
  const plat::Surface other = about("other");
  EXPECT_GT(DifferingPixels(unnamed, other, content), 50);
}

}  // namespace
