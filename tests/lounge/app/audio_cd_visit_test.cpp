// A visit to an audio CD end to end on the headless display: E: is a virtual
// CD drive whose disc is a CUE/BIN image with CD-TEXT. Music's audio-CD row
// opens the disc's three tracks, the second plays, and "Rip CD" then "Rip now"
// copy the disc to MP3 files in a folder named after it. "CD E" on the
// command line starts on the disc's tracks, playing. A disc that cannot be
// read, or can no longer be read when it is to be ripped, says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engines/playback/wmhost/library/cd_toc.h"
#include "engines/playback/wmhost/library/tag_reader.h"
#include "tests/engines/playback/wmhost/media_fixtures.h"
#include "tests/lounge/app/lounge_program.h"
#include "tests/lounge/app/screen_checks.h"
#include "tests/lounge/app/screen_regions.h"
#include "tests/lounge/app/visit_layout.h"
#include "tests/lounge/app/visit_marks.h"
#include "tests/lounge/app/visit_script.h"

namespace {

using namespace app_test;
namespace fs = std::filesystem;
constexpr double kShortTrack = 2.0;
constexpr double kPlayedTrack = 30.0;

// A module's page: the caption's home button at its top left (the home page
// has its title there).
bool CdModulePage(const plat::Surface& s) { return BrightShare(s, Box{24, 22, 20, 20}) > 0.1; }

class AudioCdVisitTest : public ScriptedVisit {
 protected:
  // Puts the disc in E: with its three tracks' lengths in seconds. The track
  // a visit plays runs long enough that it does not end while a check waits
  // for its picture on a busy machine; the others are short, so a rip of the
  // whole disc stays quick.
  void InsertDisc(const std::vector<double>& seconds) {
    ASSERT_EQ(seconds.size(), 3u);
    trackSeconds_ = seconds;
    fs::create_directories(dir() + "/disc");
    const std::string cue = wmhost_test::WriteCdImage(dir() + "/disc", "SAMPLE_CD", "Sample Band",
                                                      {{seconds[0], "First Song", ""},
                                                       {seconds[1], "Second Song", ""},
                                                       {seconds[2], "Third Song", ""}});
    DeclareVirtualDrive('E', cue, "cdrom", "\"Label\"=\"SAMPLE_CD\"\n");
  }

  // Runs the steps; each "check NAME" is answered once its picture meets
  // `ready[NAME]` (at once without one) and kept in `shots`.
  int CdRun(const std::string& steps, const std::string& tag, const std::vector<std::string>& args,
            const std::map<std::string, ScreenReady>& ready, std::map<std::string, plat::Surface>& shots) {
    std::string script;
    std::map<std::string, std::string> pictures;
    std::size_t start = 0;
    while (start < steps.size()) {
      std::size_t end = steps.find('\n', start);
      if (end == std::string::npos) end = steps.size();
      std::string line = steps.substr(start, end - start);
      if (line.rfind("check ", 0) == 0) {
        const std::string name = line.substr(6);
        line = "check " + dir() + "/" + tag + "-" + name + ".png";
        pictures[line.substr(6)] = name;
      }
      script += line + "\n";
      start = end + 1;
    }
    std::vector<std::string> command = {Headless()[0], "--script", WriteScript(script, tag + ".txt")};
    command.insert(command.end(), args.begin(), args.end());
    ChildProcess lounge = Lounge(command);
    return DriveChecks(lounge, pictures, ready, shots);
  }
  // Whether every file is an MP3 of its whole track (a file still being
  // written reads shorter).
  bool AllRipped(const std::vector<std::string>& files) const {
    for (std::size_t i = 0; i < files.size(); ++i) {
      const auto tags = wmhost::ReadAudioTags(files[i]);
      if (!tags || tags->duration < trackSeconds_.at(i) - 0.2) return false;
    }
    return true;
  }
  std::vector<std::string> Headless() const {
    return {"--headless=" + std::to_string(kVisitScreenW) + "x" + std::to_string(kVisitScreenH)};
  }

  std::vector<double> trackSeconds_;
};

TEST_F(AudioCdVisitTest, TheCdRowOpensTheTracksOneOfThemPlaysAndTheDiscRipsToMp3) {
  InsertDisc({kShortTrack, kPlayedTrack, kShortTrack});
  const std::string folder = dir() + "/home/SAMPLE_CD";
  const std::vector<std::string> files = {folder + "/First Song.mp3", folder + "/Second Song.mp3",
                                          folder + "/Third Song.mp3"};
  std::map<std::string, plat::Surface> shots;
  // Each key and click waits for the page it is meant for; the program stays
  // up until the rip's files are whole.
  const std::map<std::string, ScreenReady> ready{
      {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
      // Music's device page under the caption's home button: the music
      // folder, the media library, then the disc (this machine's own hard
      // disks follow).
      {"devices", [](const plat::Surface& s) { return CdModulePage(s) && BrightShare(s, kMusicRow2, 100) > 0.001; }},
      // The disc's three track titles in place of the device rows.
      {"tracks",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["devices"], s, kMusicRow0) > 100 && BrightShare(s, kMusicRow2, 100) > 0.005;
       }},
      // The second track plays: its row is marked and the play time runs.
      {"playing",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["tracks"], s, kMusicRow1) > 100 && BrightShare(s, kMusicTime, 100) > 0.01;
       }},
      // "Rip CD" gave way to "Rip now" at its place, and the disc no longer
      // plays (the playback bar's buttons are gone).
      {"select",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["playing"], s, AtVisit({1368, 248, 420, 70})) > 200 &&
                BrightShare(s, AtVisit({207, 942, 168, 72})) < 0.01;
       }},
      {"ripped", [&](const plat::Surface&) { return AllRipped(files); }},
  };
  const std::string steps =
      "check home\nkey Right\nkey Return\ncheck devices\nkey Down\nkey Down\n"
      "key Return\ncheck tracks\nkey Down\nkey Return\ncheck playing\n" +
      ClickOnLayout({1368, 248, 420, 70}) + "check select\n" + ClickOnLayout({1368, 248, 420, 70}) +
      "check ripping\ncheck ripped\nclose\n";
  EXPECT_EQ(CdRun(steps, "cd", {}, ready, shots), 0);
  EXPECT_TRUE(AllRipped(files)) << "the disc was not ripped to " << folder;

  for (const char* name : {"devices", "tracks", "playing", "select", "ripping"}) ASSERT_TRUE(shots.count(name)) << name;
  EXPECT_GT(DifferingPixels(shots["devices"], shots["tracks"], kMusicRow0), 100);
  EXPECT_GT(BrightShare(shots["tracks"], kMusicRow2, 100), 0.005);
  EXPECT_TRUE(DifferingPixels(shots["tracks"], shots["playing"], kMusicRow1) > 100 &&
              BrightShare(shots["playing"], kMusicTime, 100) > 0.01)
      << "the second track did not play";
}

// The caption bar's Back, clicked while a track of the disc plays, leaves the
// disc's tracks for the device page; the track plays on.
TEST_F(AudioCdVisitTest, TheCaptionsBackLeavesTheDiscsTracksAndTheTrackPlaysOn) {
  InsertDisc({kShortTrack, kPlayedTrack, kShortTrack});
  std::map<std::string, plat::Surface> shots;
  const std::map<std::string, ScreenReady> ready{
      {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
      {"devices", [](const plat::Surface& s) { return CdModulePage(s) && BrightShare(s, kMusicRow2, 100) > 0.001; }},
      {"tracks",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["devices"], s, kMusicRow0) > 100 && BrightShare(s, kMusicRow2, 100) > 0.005;
       }},
      {"playing",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["tracks"], s, kMusicRow1) > 100 && BrightShare(s, kMusicTime, 100) > 0.01;
       }},
      // The device rows again, the play time still shown.
      {"devices-again",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["devices"], s, kMusicRow0) < 100 && BrightShare(s, kMusicTime, 100) > 0.01;
       }},
      {"playing-on",
       [&](const plat::Surface& s) { return DifferingPixels(shots["devices-again"], s, kMusicTime) > 20; }},
  };
  const std::string steps =
      "check home\nkey Right\nkey Return\ncheck devices\nkey Down\nkey Down\nkey Return\ncheck tracks\n"
      "key Down\nkey Return\ncheck playing\n" +
      ClickOnLayout({100, 12, 72, 72}) + "check devices-again\ncheck playing-on\nclose\n";
  EXPECT_EQ(CdRun(steps, "cd-back", {}, ready, shots), 0);
  ASSERT_TRUE(shots.count("devices-again")) << "Back did not lead to the device page with the track playing";
  EXPECT_FALSE(OsdShows(shots["devices-again"], Word("STOP"))) << "Back from the disc's tracks stopped the music";
  ASSERT_TRUE(shots.count("playing-on")) << "the track stopped";
}

// The rip choice marks every track of the disc; Return or a click on a track
// takes its mark away and a second one gives it back, on every track, at
// once.
TEST_F(AudioCdVisitTest, EachTrackOfTheRipChoiceTogglesItsMarkOnEveryPress) {
  InsertDisc({kShortTrack, kShortTrack, kShortTrack});
  const MarkToggles toggles(3, "select");
  std::map<std::string, plat::Surface> shots;
  std::map<std::string, ScreenReady> ready{
      {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
      {"devices", [](const plat::Surface& s) { return CdModulePage(s) && BrightShare(s, kMusicRow2, 100) > 0.001; }},
      {"tracks",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["devices"], s, kMusicRow0) > 100 && BrightShare(s, kMusicRow2, 100) > 0.005;
       }},
      // "Rip now" in place of "Rip CD".
      {"select",
       [&](const plat::Surface& s) { return DifferingPixels(shots["tracks"], s, AtVisit({1368, 248, 420, 70})) > 200; }},
  };
  toggles.AddReady(ready, shots);
  const std::string steps = "check home\nkey Right\nkey Return\ncheck devices\nkey Down\nkey Down\nkey Return\n"
                            "check tracks\n" +
                            ClickOnLayout({1368, 248, 420, 70}) + "check select\nkey Left\n" + toggles.Steps() +
                            "close\n";
  EXPECT_EQ(CdRun(steps, "cd-rip-marks", {}, ready, shots), 0);
  toggles.Expect(shots);
}

// A disc image the player refuses: its row says why, and the device page
// stays.
TEST_F(AudioCdVisitTest, ARefusedDiscImageSaysWhyItCannotBeRead) {
  InsertDisc({kShortTrack, kShortTrack, kShortTrack});
  // The data file holds less than the sheet's tracks.
  std::filesystem::resize_file(dir() + "/disc/disc.bin", 2352 * 75);
  std::string why;
  ASSERT_FALSE(wmhost::ReadCdTableOfContents(dir() + "/disc/disc.cue", &why));
  const std::string notice = Word("MUSIC_DISCUNREADABLE") + ": " + why;
  std::map<std::string, plat::Surface> shots;
  const std::map<std::string, ScreenReady> ready{
      {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
      {"devices", [](const plat::Surface& s) { return CdModulePage(s) && BrightShare(s, kMusicRow2, 100) > 0.001; }},
      // Still the device page, saying why.
      {"refused",
       [&](const plat::Surface& s) {
         return OsdShows(s, notice) && CdModulePage(s) && BrightShare(s, kMusicRow2, 100) > 0.001;
       }},
  };
  EXPECT_EQ(CdRun("check home\nkey Right\nkey Return\ncheck devices\nkey Down\nkey Down\nkey Return\n"
                  "check refused\nclose\n",
                  "cd-refused", {}, ready, shots),
            0);
  ASSERT_TRUE(shots.count("refused"));
  EXPECT_TRUE(OsdShows(shots["refused"], notice)) << "the page did not say: " << notice;
}

// The disc's image shrank after its tracks were listed: "Rip now" writes
// nothing and says why.
TEST_F(AudioCdVisitTest, ADiscThatShrankAfterItWasReadIsNotRippedAndSaysWhy) {
  InsertDisc({kShortTrack, kShortTrack, kShortTrack});
  const std::string bin = dir() + "/disc/disc.bin";
  std::string notice;
  std::map<std::string, plat::Surface> shots;
  const std::map<std::string, ScreenReady> ready{
      {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
      {"devices", [](const plat::Surface& s) { return CdModulePage(s) && BrightShare(s, kMusicRow2, 100) > 0.001; }},
      {"tracks",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["devices"], s, kMusicRow0) > 100 && BrightShare(s, kMusicRow2, 100) > 0.005;
       }},
      // "Rip CD" gave way to "Rip now": the data file is cut short now,
      // before the rip is asked for.
      {"select",
       [&](const plat::Surface& s) {
         if (DifferingPixels(shots["tracks"], s, AtVisit({1368, 248, 420, 70})) <= 200) return false;
         std::filesystem::resize_file(bin, 2352 * 75);
         std::string why;
         if (wmhost::ReadCdTableOfContents(dir() + "/disc/disc.cue", &why)) return false;
         notice = Word("MUSIC_DISCUNREADABLE") + ": " + why;
         return true;
       }},
      {"refused", [&](const plat::Surface& s) { return !notice.empty() && OsdShows(s, notice); }},
  };
  const std::string steps = "check home\nkey Right\nkey Return\ncheck devices\nkey Down\nkey Down\nkey Return\n"
                            "check tracks\n" +
                            ClickOnLayout({1368, 248, 420, 70}) + "check select\n" +
                            ClickOnLayout({1368, 248, 420, 70}) + "check refused\nclose\n";
  EXPECT_EQ(CdRun(steps, "cd-shrank", {}, ready, shots), 0);
  ASSERT_TRUE(shots.count("refused"));
  EXPECT_TRUE(OsdShows(shots["refused"], notice)) << "the page did not say: " << notice;
  EXPECT_FALSE(std::filesystem::exists(dir() + "/home/SAMPLE_CD")) << "a rip was written";
}

TEST_F(AudioCdVisitTest, CdOnTheCommandLineStartsOnTheDiscPlaying) {
  InsertDisc({kPlayedTrack, kShortTrack, kShortTrack});
  // Three track rows, no fourth, and the time runs.
  const auto playing = [](const plat::Surface& s) {
    return BrightShare(s, kMusicRow2, 100) > 0.005 && BrightShare(s, AtVisit({120, 492, 780, 76}), 100) < 0.001 &&
           BrightShare(s, kMusicTime, 100) > 0.01;
  };
  std::map<std::string, plat::Surface> shots;
  EXPECT_EQ(CdRun("check start\nclose\n", "cd-start", {"CD", "E"}, {{"start", playing}}, shots), 0);
  ASSERT_TRUE(shots.count("start"));
  EXPECT_TRUE(playing(shots["start"])) << "the disc's tracks did not come up playing";
}

}  // namespace
