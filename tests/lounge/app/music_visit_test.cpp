// A visit to the Music module end to end on the headless display: the
// library holds three generated tagged MP3s of two albums before the
// program starts; Music opens the device page with its "Media Library" row,
// the library shows the albums, an album its tracks and cover, and a track
// plays with its play mark and running time; Escape goes home and the
// program closes cleanly.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engines/playback/wmhost/library/media_library.h"
#include "platform/gdi/png_codec.h"
#include "tests/engines/playback/wmhost/media_fixtures.h"
#include "tests/lounge/app/lounge_program.h"
#include "tests/lounge/app/screen_checks.h"
#include "tests/lounge/app/screen_regions.h"
#include "tests/lounge/app/visit_layout.h"
#include "tests/lounge/app/visit_library.h"
#include "tests/lounge/app/visit_marks.h"
#include "tests/lounge/app/visit_script.h"
#include "tests/lounge/app/visit_steps.h"

namespace {

using namespace app_test;

class MusicVisitTest : public app_test::ScriptedVisit {
 protected:
  // Three tagged tones in the sandbox, added to the library the program
  // opens ($XDG_DATA_HOME/Marivel/MediaLibrary.db), and a white folder
  // picture beside them.
  bool FillLibrary() {
    const std::string folder = dir() + "/home/Music";
    std::filesystem::create_directories(folder);
    const std::vector<std::uint8_t> png = plat::gdi::EncodePng(plat::Surface(64, 64, 0xFFFFFFFFu));
    std::ofstream(folder + "/folder.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return AddLibraryTones(
               *this,
               {{"a1.mp3", {"First Light", "Marta Vey", "Harbour Songs", "Folk", 2001, 1}},
                {"a2.mp3", {"Low Tide", "Marta Vey", "Harbour Songs", "Folk", 2001, 2}},
                {"b1.mp3", {"Copper Wire", "The Lanterns", "Night Trains and Other Long Journeys", "Rock", 2010, 1}}},
               30.0) == 3;
  }

  // Runs the steps; each "check NAME" is answered once its picture meets
  // `ready[NAME]` and kept in `shots`.
  int Run(const std::string& steps, const std::map<std::string, ScreenReady>& ready,
          std::map<std::string, plat::Surface>& shots, const std::vector<std::string>& extraEnv = {}) {
    VisitRun run;
    run.ready = ready;
    run.extraEnv = extraEnv;
    return RunVisitSteps(*this, steps, "music", shots, run);
  }
  // Whether `shot` shows `text` in the element `name` of the page `layout`.
  bool Shows(const plat::Surface& shot, const char* layout, const char* name, const std::string& text) {
    const auto element = LayoutElementOf(layout, name);
    return element && TextMatches(shot, element->box, std::string(MARIVEL_TEST_BIN_DIR) + kMusicBackground, text,
                                  element->align, element->colour);
  }
  static constexpr const char* kMusicBackground = "/Layout/Img/Music/music_bg.bmp";
};

// The caption bar's Back button, in the bar's layout (as wide as a page's).
constexpr Box kCaptionBackButton{100, 12, 72, 72};

// The home page before any key, the first entry in focus.
bool MusicVisitHomeShown(const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.5; }

// The device page: the default folder and the "Media Library" rows written.
bool MusicDevicesShown(const plat::Surface& s) {
  return BrightShare(s, kMusicEntry) < 0.5 && BrightShare(s, kMusicRow0, 100) > 0.005 &&
         BrightShare(s, kMusicRow1, 100) > 0.005;
}

TEST_F(MusicVisitTest, LibraryAlbumTrackPlaysAndHomeAgain) {
  ASSERT_TRUE(FillLibrary());
  std::map<std::string, plat::Surface> shots;
  // Each step waits until the screen shows its outcome; the later pictures
  // are told from the earlier ones.
  const std::map<std::string, ScreenReady> ready{
      {"home", MusicVisitHomeShown},
      {"devices", MusicDevicesShown},
      {"albums",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["devices"], s, kMusicRow0) > 100 &&
                DifferingPixels(shots["devices"], s, kMusicRow1) > 300 && BrightShare(s, kMusicRow1, 100) > 0.005;
       }},
      {"tracks",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["albums"], s, kMusicRow0) > 100 &&
                DifferingPixels(shots["albums"], s, kMusicRow1) > 100 &&
                BrightShare(s, kMusicFocusedTitle, 100) > 0.01 && BrightShare(s, kMusicCover, 240) > 0.9;
       }},
      {"playing",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["tracks"], s, kMusicRow0) > 100 &&
                DifferingPixels(shots["tracks"], s, kPlaybackBarArea) > 1000 && BrightShare(s, kMusicTime, 100) > 0.01;
       }},
      // The play time moves on.
      {"later", [&](const plat::Surface& s) { return DifferingPixels(shots["playing"], s, kMusicTime) > 20; }},
      // Back leaves the album's tracks for the album list; the music plays
      // on there, its time still running.
      {"albums-again",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["albums"], s, kMusicRow1) < 100 && BrightShare(s, kMusicTime, 100) > 0.01;
       }},
      {"playing-on", [&](const plat::Surface& s) { return DifferingPixels(shots["albums-again"], s, kMusicTime) > 20; }},
      {"back", [&](const plat::Surface& s) { return DifferingPixels(shots["home"], s, kCaptionArea) == 0; }},
  };
  const int status =
      Run("check home\nkey Right\nkey Return\ncheck devices\nkey Down\nkey Return\ncheck albums\nkey Return\n"
          "check tracks\nkey Return\ncheck playing\ncheck later\nkey Back\ncheck albums-again\ncheck playing-on\n"
          "key Escape\ncheck back\nclose\n",
          ready, shots);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(shots.size(), 9u);
  const plat::Surface& home = shots["home"];
  const plat::Surface& devices = shots["devices"];
  const plat::Surface& albums = shots["albums"];
  const plat::Surface& tracks = shots["tracks"];
  const plat::Surface& playing = shots["playing"];
  EXPECT_LT(BrightShare(devices, kMusicEntry), 0.5) << "\"Music Entry\" left the home page up";

  // The device page: the default folder and the "Media Library" rows written.
  EXPECT_GT(BrightShare(devices, kMusicRow0, 100), 0.005);
  EXPECT_GT(BrightShare(devices, kMusicRow1, 100), 0.005);
  // The album view: two rows, one per album, each other than the device
  // rows (the second album's long name reaches far past "Media Library").
  EXPECT_GT(DifferingPixels(devices, albums, kMusicRow0), 100);
  EXPECT_GT(DifferingPixels(devices, albums, kMusicRow1), 300);
  EXPECT_GT(BrightShare(albums, kMusicRow1, 100), 0.005);
  EXPECT_LT(BrightShare(albums, kMusicRow2, 100), 0.001);
  // The first album's tracks: its two titles in place of the album names.
  EXPECT_GT(DifferingPixels(albums, tracks, kMusicRow0), 100);
  EXPECT_GT(DifferingPixels(albums, tracks, kMusicRow1), 100);
  EXPECT_GT(BrightShare(tracks, kMusicRow1, 100), 0.005);
  EXPECT_LT(BrightShare(tracks, kMusicRow2, 100), 0.001);
  // The focused first track's title beside the list type, the album's cover
  // the folder's picture.
  EXPECT_GT(BrightShare(tracks, kMusicFocusedTitle, 100), 0.01);
  EXPECT_GT(BrightShare(tracks, kMusicCover, 240), 0.9);
  // The first track plays: its row gets the play mark, the bar its play
  // time, and the time moves on (it had passed a second by the first shot
  // and goes on running).
  EXPECT_GT(DifferingPixels(tracks, playing, kMusicRow0), 100);
  EXPECT_GT(DifferingPixels(tracks, playing, kPlaybackBarArea), 1000);
  EXPECT_GT(BrightShare(playing, kMusicTime, 100), 0.01);
  EXPECT_GT(DifferingPixels(playing, shots["later"], kMusicTime), 20);
  // The list's "n / m" lies clear of the transport: the repeat and
  // visualisation buttons look on the album's page as on the device page.
  for (const Box& top : {AtVisit({620, 940, 88, 24}), AtVisit({720, 940, 88, 24})})
    EXPECT_EQ(DifferingPixels(devices, tracks, top), 0) << "a transport button's top is covered";
  // Back from the album's tracks: the album list, and the music plays on
  // (no stop was said).
  EXPECT_LT(DifferingPixels(albums, shots["albums-again"], kMusicRow1), 100);
  EXPECT_GT(DifferingPixels(shots["albums-again"], shots["playing-on"], kMusicTime), 20) << "the music stopped";
  EXPECT_FALSE(OsdShows(shots["albums-again"], Word("STOP")));
  // Escape: the home page again, without the caption bar.
  EXPECT_EQ(DifferingPixels(home, shots["back"], kCaptionArea), 0);
}

// The caption bar's Back, clicked, goes back from an album's tracks as the
// Back key does: the album list, and the music plays on.
TEST_F(MusicVisitTest, TheCaptionsBackLeavesTheTracksAndTheMusicPlaysOn) {
  ASSERT_TRUE(FillLibrary());
  std::map<std::string, plat::Surface> shots;
  const std::map<std::string, ScreenReady> ready{
      {"home", MusicVisitHomeShown},
      {"devices", MusicDevicesShown},
      {"albums",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["devices"], s, kMusicRow1) > 300 && BrightShare(s, kMusicRow1, 100) > 0.005;
       }},
      {"tracks",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["albums"], s, kMusicRow1) > 100 && BrightShare(s, kMusicCover, 240) > 0.9;
       }},
      {"playing",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["tracks"], s, kMusicRow0) > 100 && BrightShare(s, kMusicTime, 100) > 0.01;
       }},
      {"albums-again",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["albums"], s, kMusicRow1) < 100 && BrightShare(s, kMusicTime, 100) > 0.01;
       }},
      {"playing-on", [&](const plat::Surface& s) { return DifferingPixels(shots["albums-again"], s, kMusicTime) > 20; }},
  };
  const int status = Run("check home\nkey Right\nkey Return\ncheck devices\nkey Down\nkey Return\ncheck albums\n"
                         "key Return\ncheck tracks\nkey Return\ncheck playing\n" +
                             ClickOnLayout(kCaptionBackButton) + "check albums-again\ncheck playing-on\nclose\n",
                         ready, shots);
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(shots.count("albums-again"));
  EXPECT_LT(DifferingPixels(shots["albums"], shots["albums-again"], kMusicRow1), 100);
  EXPECT_FALSE(OsdShows(shots["albums-again"], Word("STOP"))) << "Back from the tracks stopped the music";
  ASSERT_TRUE(shots.count("playing-on")) << "the music stopped";
  EXPECT_GT(DifferingPixels(shots["albums-again"], shots["playing-on"], kMusicTime), 20) << "the music stopped";
}

// The default folder's row browses the home folder; its "Music" folder
// lists the three files under the up-level row, and one of them plays.
TEST_F(MusicVisitTest, TheFolderRowBrowsesToAFileThatPlays) {
  ASSERT_TRUE(FillLibrary());
  std::map<std::string, plat::Surface> shots;
  const std::map<std::string, ScreenReady> ready{
      {"start", MusicVisitHomeShown},
      {"devices", MusicDevicesShown},
      {"home-folder",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["devices"], s, kMusicRow0) > 100 && BrightShare(s, kMusicRow2, 100) > 0.005;
       }},
      {"music-folder",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["home-folder"], s, kMusicRow0) > 100 && BrightShare(s, kMusicRow1, 100) > 0.005 &&
                BrightShare(s, kMusicRow2, 100) > 0.005;
       }},
      {"playing",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["music-folder"], s, kMusicRow1) > 50 && BrightShare(s, kMusicTime, 100) > 0.01;
       }},
  };
  const int status =
      Run("check start\nkey Right\nkey Return\ncheck devices\nkey Return\ncheck home-folder\nkey Return\n"
          "check music-folder\nkey Down\nkey Down\nkey Return\ncheck playing\nclose\n",
          ready, shots);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(shots.size(), 5u);
  const plat::Surface& devices = shots["devices"];
  const plat::Surface& home = shots["home-folder"];
  const plat::Surface& music = shots["music-folder"];
  // The home folder's sub-folders ("Music" first) in place of the devices.
  EXPECT_GT(DifferingPixels(devices, home, kMusicRow0), 100);
  EXPECT_GT(BrightShare(home, kMusicRow2, 100), 0.005);
  // "Music": the up-level row, then the three files.
  EXPECT_GT(DifferingPixels(home, music, kMusicRow0), 100);
  EXPECT_GT(BrightShare(music, kMusicRow1, 100), 0.005);
  EXPECT_GT(BrightShare(music, kMusicRow2, 100), 0.005);
  EXPECT_LT(BrightShare(music, kMusicTime, 100), 0.01);
  // The file plays: its row gets the play mark and the time runs.
  EXPECT_GT(DifferingPixels(music, shots["playing"], kMusicRow1), 50);
  EXPECT_GT(BrightShare(shots["playing"], kMusicTime, 100), 0.01);
}

// A file of a folder plays; the caption bar's Back leaves the folder for the
// device page and the file plays on.
TEST_F(MusicVisitTest, TheCaptionsBackLeavesAFolderAndItsFilePlaysOn) {
  ASSERT_TRUE(FillLibrary());
  std::map<std::string, plat::Surface> shots;
  const std::map<std::string, ScreenReady> ready{
      {"start", MusicVisitHomeShown},
      {"devices", MusicDevicesShown},
      {"home-folder",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["devices"], s, kMusicRow0) > 100 && BrightShare(s, kMusicRow2, 100) > 0.005;
       }},
      {"music-folder",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["home-folder"], s, kMusicRow0) > 100 && BrightShare(s, kMusicRow1, 100) > 0.005 &&
                BrightShare(s, kMusicRow2, 100) > 0.005;
       }},
      {"playing",
       [&](const plat::Surface& s) {
         return DifferingPixels(shots["music-folder"], s, kMusicRow1) > 50 && BrightShare(s, kMusicTime, 100) > 0.01;
       }},
      {"devices-again",
       [&](const plat::Surface& s) { return MusicDevicesShown(s) && BrightShare(s, kMusicTime, 100) > 0.01; }},
      {"playing-on", [&](const plat::Surface& s) { return DifferingPixels(shots["devices-again"], s, kMusicTime) > 20; }},
  };
  const int status = Run("check start\nkey Right\nkey Return\ncheck devices\nkey Return\ncheck home-folder\n"
                         "key Return\ncheck music-folder\nkey Down\nkey Down\nkey Return\ncheck playing\n" +
                             ClickOnLayout(kCaptionBackButton) + "check devices-again\ncheck playing-on\nclose\n",
                         ready, shots);
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(shots.count("devices-again")) << "Back did not lead to the device page with the file playing";
  EXPECT_FALSE(OsdShows(shots["devices-again"], Word("STOP"))) << "Back from the folder stopped the music";
  ASSERT_TRUE(shots.count("playing-on")) << "the music stopped";
}

// The media search's page says what its two figures are. The library is
// empty: its row starts a search of the music folder, whose 20,000 files
// keep the page up for seconds. The search takes no audio file under
// 100,000 bytes, so the tone is long enough to count: with none to list the
// search ends at once, and the page with it.
TEST_F(MusicVisitTest, TheMediaSearchSaysWhatItsFiguresAre) {
  const std::string folder = dir() + "/home/Music";
  std::filesystem::create_directories(folder);
  const std::string tone = folder + "/tone.mp3";
  ASSERT_TRUE(wmhost_test::WriteTone(tone, wmhost_test::AudioFormat::Mp3, 40.0));
  ASSERT_GT(std::filesystem::file_size(tone), 100000u);
  for (int i = 0; i < 20000; ++i) std::filesystem::create_hard_link(tone, folder + "/t" + std::to_string(i) + ".mp3");
  constexpr const char* kSearch = "Music/MediaSearch";
  const auto labelled = [&](const plat::Surface& s) {
    return Shows(s, kSearch, "MUSIC_SEARCHEDFILES", Word("MUSIC_SEARCHEDFILES")) &&
           Shows(s, kSearch, "MUSIC_SEARCHPROGRESS", Word("MUSIC_SEARCHPROGRESS"));
  };
  std::map<std::string, plat::Surface> shots;
  const std::map<std::string, ScreenReady> ready{
      {"home", MusicVisitHomeShown}, {"devices", MusicDevicesShown}, {"searching", labelled}};
  EXPECT_EQ(Run("check home\nkey Right\nkey Return\ncheck devices\nkey Down\nkey Return\ncheck searching\nclose\n",
                ready, shots),
            0);
  ASSERT_TRUE(shots.count("searching"));
  EXPECT_TRUE(labelled(shots["searching"])) << "the search's figures stand without their words";
}

// The music settings offer the sound card's inputs to record from; the one
// chosen is the one the card records from, as the settings show it again
// on a later visit.
TEST_F(MusicVisitTest, TheRecordingSourceIsOneOfTheMixersInputsAndTheChoiceHolds) {
  constexpr const char* kSettings = "Music/Settings/MusicSetting";
  const auto settings = [&](const char* source) {
    return [&, source](const plat::Surface& s) {
      return Shows(s, kSettings, "Music Mixer Device", "Memory Mixer") &&
             Shows(s, kSettings, "Music Mixer Source", source);
    };
  };
  std::map<std::string, plat::Surface> shots;
  const std::map<std::string, ScreenReady> ready{
      {"home", MusicVisitHomeShown},          {"devices", MusicDevicesShown}, {"settings", settings("Microphone")},
      {"chosen", settings("Line In")},        {"home-again", MusicVisitHomeShown},
      {"devices-again", MusicDevicesShown},   {"again", settings("Line In")}};
  const std::string toSettings = "key Right\nkey Return\n";
  const std::string steps = "check home\nkey Right\nkey Return\ncheck devices\n" + toSettings + "check settings\n" +
                            ClickOnLayout({1516, 244 + 3 * 84, 64, 64}) + "check chosen\nkey Escape\ncheck home-again\n" +
                            "key Right\nkey Return\ncheck devices-again\n" + toSettings + "check again\nclose\n";
  EXPECT_EQ(Run(steps, ready, shots, {"MARIVEL_MIXER=memory"}), 0);
  for (const char* name : {"settings", "chosen", "again"}) ASSERT_TRUE(shots.count(name)) << name;
  EXPECT_TRUE(settings("Microphone")(shots["settings"])) << "the mixer's inputs are not offered";
  EXPECT_TRUE(settings("Line In")(shots["chosen"]));
  EXPECT_TRUE(settings("Line In")(shots["again"])) << "the mixer did not keep the input chosen";
}

// The visualisations to step through while music plays are chosen in the
// settings: each starts marked, Return or a click on it takes its mark away
// and a second one gives it back, on every row, at once.
TEST_F(MusicVisitTest, EachVisualisationTogglesItsMarkOnEveryPress) {
  constexpr int kRows = 3;
  const MarkToggles toggles(kRows, "visualisations");
  std::map<std::string, plat::Surface> shots;
  std::map<std::string, ScreenReady> ready{
      {"home", MusicVisitHomeShown},
      {"devices", MusicDevicesShown},
      {"settings",
       [&](const plat::Surface& s) {
         return Shows(s, "Music/Settings/MusicSetting", "Music Mixer Device", "Memory Mixer");
       }},
      // The settings' rows gave way to the visualisations' marks.
      {"visualisations",
       [&](const plat::Surface& s) {
         for (int k = 0; k < kRows; ++k)
           if (DifferingPixels(shots["settings"], s, MarkBox(k)) <= kMarkChanged) return false;
         return true;
       }},
  };
  toggles.AddReady(ready, shots);
  // Down four times from the ripping format reaches "Visualization".
  const std::string steps = "check home\nkey Right\nkey Return\ncheck devices\nkey Right\nkey Return\n"
                            "check settings\nkey Down\nkey Down\nkey Down\nkey Down\nkey Return\n"
                            "check visualisations\n" +
                            toggles.Steps() + "close\n";
  EXPECT_EQ(Run(steps, ready, shots, {"MARIVEL_MIXER=memory"}), 0);
  toggles.Expect(shots);
}

// A music folder of 20,000 files: the folder row shows its first page,
// counted, and a file of it plays at once, while the player's playlist of
// the rest is still being made.
TEST_F(MusicVisitTest, AFolderOfTwentyThousandFilesOpensAndPlays) {
  const std::string folder = dir() + "/home/Music";
  std::filesystem::create_directories(folder);
  std::ofstream(dir() + "/config/user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Music\"\n";
  const std::string tone = dir() + "/tone.mp3";
  ASSERT_TRUE(wmhost_test::WriteTone(tone, wmhost_test::AudioFormat::Mp3, 30.0));
  for (int i = 0; i < 20000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/s%05d.mp3", i);
    std::filesystem::create_hard_link(tone, folder + name);
  }
  const auto counted = [&](const char* position) {
    return [&, position](const plat::Surface& s) {
      const auto index = LayoutElementOf("Music/Tracks", "item index");
      return index && TextMatches(s, index->box, std::string(MARIVEL_TEST_BIN_DIR) + kMusicBackground, position,
                                  ALIGN_CENTER, 0x00FFFFFF);
    };
  };
  std::map<std::string, plat::Surface> shots;
  const std::map<std::string, ScreenReady> ready{
      {"home", MusicVisitHomeShown},
      {"devices", MusicDevicesShown},
      {"folder", counted("1 / 20000")},
      {"third", counted("3 / 20000")},
      {"playing", [&](const plat::Surface& s) { return BrightShare(s, kMusicTime, 100) > 0.01; }},
  };
  EXPECT_EQ(Run("check home\nkey Right\nkey Return\ncheck devices\nkey Return\ncheck folder\nkey Down\nkey Down\n"
                "check third\nkey Return\ncheck playing\nclose\n",
                ready, shots),
            0);
  for (const char* name : {"folder", "third", "playing"}) ASSERT_TRUE(shots.count(name)) << name;
  EXPECT_TRUE(counted("1 / 20000")(shots["folder"]));
  EXPECT_GT(BrightShare(shots["folder"], kMusicRow2, 100), 0.005);
  EXPECT_GT(BrightShare(shots["playing"], kMusicTime, 100), 0.01) << "the file did not play";
}

}  // namespace
