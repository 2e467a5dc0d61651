// The machine a crawl runs on: every virtual device the program knows and
// media in each user folder. D: holds the playback library's menu DVD, E:
// an audio CD (CUE/BIN, three tracks), F: the blue DVD labelled BLUE_DVD,
// G: a writer with a blank disc, H: a card with two photos; the virtual TV
// tuner, the virtual radio with FM and AM, a DV camcorder and a web camera;
// three tagged tones in the music library, the Photo visit's pictures and
// the Video visit's clips in the pictures and videos folders (and the
// Video module's own folder). The discs are
// the sandbox's own copies, so nothing a crawl does reaches the shared test
// media.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engines/playback/wmhost/media_fixtures.h"
#include "tests/lounge/app/lounge_program.h"
#include "tests/lounge/app/sandbox_camcorder.h"
#include "tests/lounge/app/visit_library.h"
#include "tests/lounge/app/visit_radio.h"

namespace app_test {

// A fatal failure when a fixture could not be made.
inline void MakeCrawlMachine(const LoungeSandbox& sandbox) {
  namespace fs = std::filesystem;
  const std::string dir = sandbox.dir();
  static const std::string menuDvd = MadeFixture(TOVELAX_FIXTURE_SCRIPT, TOVELAX_FIXTURE_DIR);
  static const std::string blueDvd = MadeFixture(BLUE_DVD_FIXTURE_SCRIPT, BLUE_DVD_FIXTURE_DIR);
  static const std::string pictures = MadeFixture(MARIVEL_PHOTO_VISIT_SCRIPT, MARIVEL_PHOTO_VISIT_DIR);
  static const std::string clips = MadeFixture(MARIVEL_VIDEO_CLIPS_SCRIPT, MARIVEL_VIDEO_CLIPS_DIR);
  ASSERT_FALSE(menuDvd.empty() || blueDvd.empty() || pictures.empty() || clips.empty())
      << "the crawl's media could not be made";
  std::error_code ec;
  const auto copyAll = [&](const fs::path& from, const fs::path& to) {
    fs::create_directories(to, ec);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << from << ": " << ec.message();
  };

  ASSERT_NO_FATAL_FAILURE(copyAll(fs::path(menuDvd) / "dvd", dir + "/discs/MENU_DVD"));
  ASSERT_NO_FATAL_FAILURE(copyAll(fs::path(blueDvd) / "dvd", dir + "/discs/BLUE_DVD"));
  ASSERT_TRUE(sandbox.DeclareVirtualDrive('D', dir + "/discs/MENU_DVD", "cdrom"));
  fs::create_directories(dir + "/discs/cd");
  const std::string cue = wmhost_test::WriteCdImage(dir + "/discs/cd", "SAMPLE_CD", "Sample Band",
                                                    {{30.0, "First Song", ""}, {5.0, "Second Song", ""},
                                                     {5.0, "Third Song", ""}});
  ASSERT_FALSE(cue.empty());
  ASSERT_TRUE(sandbox.DeclareVirtualDrive('E', cue, "cdrom", "\"Label\"=\"SAMPLE_CD\"\n"));
  ASSERT_TRUE(sandbox.DeclareVirtualDrive('F', dir + "/discs/BLUE_DVD", "cdrom", "\"Label\"=\"BLUE_DVD\"\n"));
  ASSERT_TRUE(sandbox.DeclareVirtualDrive('G', dir + "/discs/written.iso", "cdrom", "\"Writer\"=dword:00000001\n"));
  fs::create_directories(dir + "/card/DCIM");
  for (const char* photo : {"b_green.jpg", "c_yellow.jpg"})
    fs::copy_file(fs::path(pictures) / photo, dir + "/card/DCIM/" + photo, ec);
  ASSERT_TRUE(sandbox.DeclareVirtualDrive('H', dir + "/card", "removable", "\"Label\"=\"CARD\"\n"));

  ASSERT_TRUE(sandbox.DeclareVirtualTuner());
  DeclareVisitRadio(dir + "/registry/machine.reg", true);
  ASSERT_NO_FATAL_FAILURE(DeclareCamcorderOnTestTape(sandbox, dir + "/tape.dv"));
  ASSERT_TRUE(sandbox.DeclareVirtualWebcam());

  // The user's folders: music in the library, pictures (the large noisy
  // one left out: it only makes thumbnails slow) and clips.
  std::ofstream(dir + "/config/user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Music\"\n"
                                                << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"
                                                << "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n";
  ASSERT_EQ(AddLibraryTones(sandbox,
                            {{"tone1.mp3", {"Tone One", "Band", "Album A", "Pop", 0, 1}},
                             {"tone2.mp3", {"Tone Two", "Band", "Album A", "Pop", 0, 2}},
                             {"tone3.mp3", {"Tone Three", "Band", "Album A", "Pop", 0, 3}}},
                            30.0),
            3);
  ASSERT_NO_FATAL_FAILURE(copyAll(pictures, dir + "/home/Pictures"));
  fs::remove(dir + "/home/Pictures/g_noisy.jpg", ec);
  fs::remove(dir + "/home/Pictures/stamp", ec);
  // The clips in the videos folder and in the Video module's own, which
  // its device page offers first.
  for (const char* folder : {"/home/Videos/", "/home/My Videos/"}) {
    fs::create_directories(dir + folder, ec);
    for (const char* clip : {"red.mpg", "green.avi", "blue.wmv"})
      fs::copy_file(fs::path(clips) / clip, dir + folder + clip, ec);
  }
}

}  // namespace app_test
