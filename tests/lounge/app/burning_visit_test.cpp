// A burning visit end to end on the headless display: a sandbox with a
// virtual writer D:, a virtual removable drive E: and two generated MP3s in
// the music library. Home -> Burning -> "Record Audio" -> "Record USB" opens
// Music on its music folder to pick files; the album's tracks go back with "Music Copy"; the
// Record page copies and burns them as a data disc and says the disc was
// written; its button leads back to the device list; after the program
// closes the writer's image holds both MP3s, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engines/playback/wmhost/library/media_library.h"
#include "lounge/skin/skin_text.h"
#include "platform/gdi/png_codec.h"
#include "tests/engines/playback/wmhost/media_fixtures.h"
#include "tests/lounge/app/lounge_program.h"
#include "tests/lounge/app/screen_checks.h"
#include "tests/lounge/app/screen_regions.h"
#include "tests/lounge/app/visit_layout.h"
#include "tests/lounge/app/visit_library.h"
#include "tests/lounge/app/visit_script.h"
#include "tests/lounge/app/visit_steps.h"
#include "tests/outside/authoring/iso_reader.h"
#include "tests/support/small_disk.h"

namespace {

using namespace app_test;
namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class BurningVisitTest : public LoungeProgramTest {
 protected:
  void SetUp() override {
    LoungeProgramTest::SetUp();
    image_ = dir() + "/writer/disc.iso";
    fs::create_directories(dir() + "/writer");
    fs::create_directories(dir() + "/stick");
    // The writer and the stick, declared in the sandbox's machine hive.
    DeclareVirtualDrive('D', image_, "cdrom", "\"Writer\"=dword:00000001\n");
    DeclareVirtualDrive('E', dir() + "/stick", "removable");
  }

  // Two tagged tones of one album in the library the program opens.
  bool FillLibrary() {
    return AddLibraryTones(*this,
                           {{"Één.mp3", {"First", "Marta Vey", "Harbour Songs", "Folk", 2001, 1}},
                            {"two.mp3", {"Second", "Marta Vey", "Harbour Songs", "Folk", 2001, 2}}},
                           2.0, &mp3s_) >= 0;
  }

  // The texts are drawn as the program draws them: the installed skin's
  // font and strings (for the test's length).
  void UseInstalledSkin() {
    SetSkinBaseFolder(MARIVEL_TEST_BIN_DIR);
    strings_ = std::make_unique<CStringTable>(fs::path(MARIVEL_TEST_BIN_DIR));
    SetUIStringTable(strings_.get());
  }
  void TearDown() override {
    if (strings_) {
      SetUIStringTable(nullptr);
      SetSkinBaseFolder({});
    }
  }
  // Whether the Record page's message reads `text`, as the program draws it.
  static bool RecordMessageReads(const plat::Surface& s, const std::string& text) {
    static const auto message = LayoutElementOf("Record/Recording", "Record Wait Message");
    const std::string background = std::string(MARIVEL_TEST_BIN_DIR) + "/Layout/Img/Record/record_bg.bmp";
    return message && TextMatches(s, message->box, background, text, message->align, message->colour, 0.03,
                                  SKIN_FIT_SHRINK);
  }

  // Runs the steps; each "check NAME" is answered once its picture meets
  // `ready[NAME]` and kept in `shots`.
  int Run(const std::string& steps, const std::map<std::string, ScreenReady>& ready,
          std::map<std::string, plat::Surface>& shots) {
    VisitRun run;
    run.ready = ready;
    run.extraEnv = {"XDG_CACHE_HOME=" + dir() + "/cache"};
    return RunVisitSteps(*this, steps, "burn", shots, run);
  }

  // Home, the burning hub's title over it, then a device page. Each step
  // waits until the screen shows its outcome; the later pictures are told
  // from the earlier ones in `shots`.
  static std::map<std::string, ScreenReady> ReadyToTheDevices(std::map<std::string, plat::Surface>& shots) {
    return {
        {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
        {"hub", ChangedSince(shots, "home", AtVisit({120, 124, 96, 96}), 500)},
        // The click lights the hub's tile at once; the device list is there
        // once its Back button, below where the hub has nothing, is drawn.
        {"devices",
         [&shots](const plat::Surface& s) {
           return ChangedSince(shots, "hub", AtVisit({740, 260, 440, 240}), 1000)(s) &&
                  ChangedSince(shots, "hub", AtVisit({240, 880, 340, 80}), 1000)(s);
         }},
    };
  }
  // "Record Audio" -> "Record USB" opens Music on its music folder; its
  // album list, then the first album's tracks.
  static std::map<std::string, ScreenReady> ReadyToTheTracks(std::map<std::string, plat::Surface>& shots) {
    std::map<std::string, ScreenReady> ready = ReadyToTheDevices(shots);
    ready["music"] = ChangedSince(shots, "devices", kMusicRow0, 100);
    ready["albums"] = ChangedSince(shots, "music", kMusicRow0, 100);
    ready["tracks"] = [&](const plat::Surface& s) {
      return DifferingPixels(shots["albums"], s, kMusicRow0) > 100 &&
             DifferingPixels(shots["music"], s, kMusicRow0) > 100;
    };
    return ready;
  }
  static std::string StepsToTheTracks() {
    return "check home\n" + ClickOnLayout({886, 516, 216, 250}) + "check hub\n" + ClickOnLayout({760, 300, 400, 400}) +
           "check devices\n" + ClickOnLayout({740, 260, 440, 240}) + "check music\n" +
           ClickOnLayout({1360, 240, 440, 84}) + "check albums\nkey Return\ncheck tracks\n";
  }

  std::string image_;
  std::vector<std::string> mp3s_;
  std::unique_ptr<CStringTable> strings_;
};

// The Record page's button, which leads back once the burn has ended.
constexpr Box kRecordButton{760, 820, 400, 84};

TEST_F(BurningVisitTest, MusicChosenThroughTheBurningHubEndsOnTheWritersDisc) {
  ASSERT_TRUE(FillLibrary());
  UseInstalledSkin();
  const std::string written = UIStringOrEmpty("BURN_WRITTEN");
  std::map<std::string, plat::Surface> shots;
  std::map<std::string, ScreenReady> ready = ReadyToTheTracks(shots);
  ready["burning"] = ChangedSince(shots, "tracks", AtVisit({240, 360, 1440, 200}), 1000);
  // The page says the disc was written and stays until the user goes back.
  ready["written"] = [&](const plat::Surface& s) { return RecordMessageReads(s, written); };
  ready["finished"] = [&](const plat::Surface& s) {
    return DifferingPixels(shots["devices"], s, AtVisit({160, 240, 1600, 560})) < 200;
  };
  const std::string steps = StepsToTheTracks() + ClickOnLayout({1360, 816, 440, 84}) +
                            "check burning\ncheck written\n" + ClickOnLayout(kRecordButton) +
                            "check finished\nclose\n";
  const int status = Run(steps, ready, shots);
  EXPECT_EQ(status, 0);
  for (const char* name : {"home", "hub", "devices", "music", "albums", "tracks", "burning", "written", "finished"})
    EXPECT_TRUE(shots.count(name)) << name;
  if (shots.count("written")) {
    EXPECT_TRUE(RecordMessageReads(shots["written"], written)) << "no word that the disc was written";
    EXPECT_FALSE(RecordMessageReads(shots["written"], UIStringOrEmpty("BURN_WAIT_BURNING")))
        << "the check cannot tell the end from the burn under way";
  }
  if (shots.size() == 9) {
    // Each step changed the screen: the hub with its title over the home
    // page, the devices, Music, its tracks, the progress, the device list.
    EXPECT_GT(DifferingPixels(shots["home"], shots["hub"], AtVisit({120, 124, 96, 96})), 500) << "no burn title";
    EXPECT_GT(DifferingPixels(shots["hub"], shots["devices"], AtVisit({740, 260, 440, 240})), 1000);
    EXPECT_GT(DifferingPixels(shots["devices"], shots["music"], kMusicRow0), 100);
    EXPECT_GT(DifferingPixels(shots["music"], shots["tracks"], kMusicRow0), 100);
    // "Music Copy" leaves Music for the Record page: its progress while the
    // files are copied and burnt (two short tones often finish before the
    // shot, which then shows the end).
    EXPECT_GT(DifferingPixels(shots["tracks"], shots["burning"], AtVisit({240, 360, 1440, 200})), 1000);
    // Back: on the device list the visit chose from.
    EXPECT_LT(DifferingPixels(shots["devices"], shots["finished"], AtVisit({160, 240, 1600, 560})), 200);
  }

  const authoring_test::IsoContents disc = authoring_test::ReadIso(image_);
  ASSERT_TRUE(disc.ok) << "no disc image at " << image_;
  ASSERT_EQ(disc.files.size(), 2u);
  for (const std::string& mp3 : mp3s_) {
    bool found = false;
    for (const auto& [name, bytes] : disc.files)
      if (fs::path(name).filename() == fs::path(mp3).filename()) found = bytes == ReadAll(mp3);
    EXPECT_TRUE(found) << mp3;
  }
}

// The writer's image on a disk too small for it: the burn fails and the
// Record page's failure text says why, as the program draws it.
TEST_F(BurningVisitTest, AWriterOnAFullDiskSaysWhyTheBurnFailed) {
  test_support::SmallDisk disk;
  if (!disk.Mount(dir() + "/writer", 64 * 1024)) GTEST_SKIP() << "no right to mount a disk here";
  ASSERT_TRUE(FillLibrary());
  // The texts are drawn as the program draws them: the installed skin's
  // font and strings.
  SetSkinBaseFolder(MARIVEL_TEST_BIN_DIR);
  CStringTable strings{fs::path(MARIVEL_TEST_BIN_DIR)};
  SetUIStringTable(&strings);
  const struct SkinReset {
    ~SkinReset() {
      SetUIStringTable(nullptr);
      SetSkinBaseFolder({});
    }
  } reset;
  const auto message = LayoutElementOf("Record/Recording", "Record Wait Message");
  ASSERT_TRUE(message);
  const std::string background = std::string(MARIVEL_TEST_BIN_DIR) + "/Layout/Img/Record/record_bg.bmp";
  const std::string failed = UIStringOrEmpty("BURN_FAILED") + " (no space left on the disk)";
  const auto saysWhy = [&](const plat::Surface& s) {
    return TextMatches(s, message->box, background, failed, message->align, message->colour, 0.03, SKIN_FIT_SHRINK);
  };
  std::map<std::string, plat::Surface> shots;
  std::map<std::string, ScreenReady> ready = ReadyToTheTracks(shots);
  ready["failed"] = saysWhy;
  const std::string steps = StepsToTheTracks() + ClickOnLayout({1360, 816, 440, 84}) + "check failed\nclose\n";
  EXPECT_EQ(Run(steps, ready, shots), 0);
  ASSERT_TRUE(shots.count("failed")) << "the failure text never showed";
  EXPECT_TRUE(saysWhy(shots["failed"])) << "the failure text does not name the full disk";
  EXPECT_FALSE(TextMatches(shots["failed"], message->box, background, UIStringOrEmpty("BURN_FAILED"), message->align,
                           message->colour, 0.03, SKIN_FIT_SHRINK))
      << "the check cannot tell the text with its cause from the text alone";
  EXPECT_FALSE(fs::exists(image_)) << "a failed burn leaves no image";
}

// Photos from a card: the burning hub's photo choice opens the stick's
// pictures unmarked; Enter marks two of them, "Burn" burns just those.
class PhotoBurningVisitTest : public BurningVisitTest {
 protected:
  // Three small pictures in the stick's camera folder, by name a, b, c.
  void PutPictures() {
    fs::create_directories(dir() + "/stick/DCIM");
    for (const auto& [name, colour] : {std::pair{"a.png", 0xFFFF0000u}, {"b.png", 0xFF00FF00u}, {"c.png", 0xFF0000FFu}}) {
      const std::vector<std::uint8_t> png = plat::gdi::EncodePng(plat::Surface(64, 48, colour));
      const std::string path = dir() + "/stick/DCIM/" + name;
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
      pictures_.push_back(path);
    }
  }
  // Home -> Burning -> "Record Photo" -> "Record USB": the stick's pictures.
  // Each click waits for the page it is meant for (the conditions below).
  std::string ToTheStick() const {
    return "check home\n" + ClickOnLayout({886, 516, 216, 250}) + "check hub\n" + ClickOnLayout({1280, 300, 400, 400}) +
           "check devices\n" + ClickOnLayout({740, 260, 440, 240}) + "check stick\n";
  }
  // What each page on the way shows; later pictures are told from earlier ones.
  std::map<std::string, ScreenReady> StickReady(std::map<std::string, plat::Surface>& shots) const {
    std::map<std::string, ScreenReady> ready = ReadyToTheDevices(shots);
    ready["stick"] = ChangedSince(shots, "devices", AtVisit({640, 220, 1200, 220}), 1000);
    // Inside DCIM: the three pictures, red, green and blue.
    ready["folder"] = [](const plat::Surface& s) {
      return PrimaryPixels(s, 2) > 100 && PrimaryPixels(s, 1) > 100 && PrimaryPixels(s, 0) > 100;
    };
    return ready;
  }
  // Pixels of the visit's screen that are plainly of one primary colour
  // (channel 2 red, 1 green, 0 blue).
  static long PrimaryPixels(const plat::Surface& s, int channel) {
    long count = 0;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) {
        const std::uint32_t p = s.pixel(x, y);
        bool plain = true;
        for (int c = 0; c < 3; ++c) {
          const int value = static_cast<int>((p >> (8 * c)) & 0xFF);
          plain = plain && (c == channel ? value > 200 : value < 60);
        }
        if (plain) ++count;
      }
    return count;
  }
  std::vector<std::string> pictures_;
};

TEST_F(PhotoBurningVisitTest, TwoMarkedPicturesAreBurntAndNothingElse) {
  PutPictures();
  std::map<std::string, plat::Surface> shots;
  auto ready = StickReady(shots);
  // Each mark shows on the pictures before the next key.
  ready["first"] = ChangedSince(shots, "folder", AtVisit({640, 220, 1200, 220}), 200);
  ready["marked"] = ChangedSince(shots, "first", AtVisit({640, 220, 1200, 220}), 200);
  // Burnt: the page says the disc was written; its button leads back to
  // the device list the visit chose from.
  UseInstalledSkin();
  const std::string written = UIStringOrEmpty("BURN_WRITTEN");
  ready["written"] = [&](const plat::Surface& s) { return RecordMessageReads(s, written); };
  ready["finished"] = [&](const plat::Surface& s) {
    return DifferingPixels(shots["devices"], s, AtVisit({160, 240, 1600, 560})) < 200;
  };
  // Into DCIM; the focus on the way up, then a, b, c: a and c are marked.
  const std::string steps = ToTheStick() + "key Return\ncheck folder\nkey Right\nkey Return\ncheck first\n" +
                            "key Right\nkey Right\nkey Return\ncheck marked\n" + ClickOnLayout({120, 220, 420, 84}) +
                            "check written\n" + ClickOnLayout(kRecordButton) + "check finished\nclose\n";
  EXPECT_EQ(Run(steps, ready, shots), 0);
  for (const char* name : {"folder", "marked", "written", "finished"}) ASSERT_TRUE(shots.count(name)) << name;
  // The marks show on the pictures.
  EXPECT_GT(DifferingPixels(shots["folder"], shots["marked"], AtVisit({640, 220, 1200, 220})), 200);
  EXPECT_TRUE(RecordMessageReads(shots["written"], written)) << "no word that the disc was written";

  const authoring_test::IsoContents disc = authoring_test::ReadIso(image_);
  ASSERT_TRUE(disc.ok) << "no disc image at " << image_;
  std::vector<std::string> names;
  for (const auto& [name, bytes] : disc.files) {
    names.push_back(fs::path(name).filename().string());
    const std::string source = dir() + "/stick/DCIM/" + names.back();
    EXPECT_EQ(bytes, ReadAll(source)) << name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a.png", "c.png"}));
}

TEST_F(PhotoBurningVisitTest, BurnWithNothingMarkedSaysSoAndBurnsNothing) {
  PutPictures();
  std::map<std::string, plat::Surface> shots;
  auto ready = StickReady(shots);
  // The notice over the top of the page.
  ready["told"] = ChangedSince(shots, "folder", AtVisit({600, 96, 1230, 56}), 500);
  const std::string steps =
      ToTheStick() + "key Return\ncheck folder\n" + ClickOnLayout({120, 220, 420, 84}) + "check told\nclose\n";
  EXPECT_EQ(Run(steps, ready, shots), 0);
  for (const char* name : {"folder", "told"}) ASSERT_TRUE(shots.count(name)) << name;
  EXPECT_GT(DifferingPixels(shots["folder"], shots["told"], AtVisit({600, 96, 1230, 56})), 500);
  EXPECT_FALSE(fs::exists(image_));
}

// A card declared as drive F: whose folder appears while the program is on
// the home page: the record hub opens by itself, and its photo choice shows
// the card on the device page.
TEST_F(PhotoBurningVisitTest, ACardThatArrivesOpensTheRecordHub) {
  const std::string card = dir() + "/card";
  DeclareVirtualDrive('F', card, "removable", "\"Label\"=\"CARD\"\n");
  // The card arrives once the home page is up; the hub opens by itself and
  // its photo choice shows the card's device page.
  const Box usb = AtVisit({740, 400, 440, 80});
  const Box smartMedia = AtVisit({1240, 400, 440, 80});
  const auto usbVersusEmpty = [&](const plat::Surface& devices) {
    long differing = 0;
    for (int y = 0; y < usb.height; ++y)
      for (int x = 0; x < usb.width; ++x)
        if (devices.pixel(usb.left + x, usb.top + y) != devices.pixel(smartMedia.left + x, smartMedia.top + y))
          ++differing;
    return differing;
  };
  std::map<std::string, plat::Surface> shots;
  const std::map<std::string, ScreenReady> ready{
      {"home",
       [&](const plat::Surface& s) {
         if (BrightShare(s, kMovieEntry) <= 0.3) return false;
         fs::create_directories(card + "/DCIM");
         return true;
       }},
      {"hub", ChangedSince(shots, "home", AtVisit({120, 124, 96, 96}), 500)},
      {"devices", [&](const plat::Surface& s) { return usbVersusEmpty(s) > 300; }},
  };
  EXPECT_EQ(
      Run("check home\ncheck hub\n" + ClickOnLayout({1280, 300, 400, 400}) + "check devices\nclose\n", ready, shots),
      0);
  ASSERT_TRUE(shots.count("home"));
  // The hub's title over the home page.
  ASSERT_TRUE(shots.count("hub"));
  EXPECT_GT(DifferingPixels(shots["home"], shots["hub"], AtVisit({120, 124, 96, 96})), 500)
      << "the record hub did not open when the card arrived";
  ASSERT_TRUE(shots.count("devices"));
  // Photos: the USB cell names the card instead of "No media"; the other
  // reader cells stay as they are.
  EXPECT_GT(usbVersusEmpty(shots["devices"]), 300) << "the USB cell reads like an empty slot";
}

// The record hub's copy of photos from the stick, one of which is gone by the
// time the copy runs: the page says how many of how many could not be
// copied and stays until the user goes back; the other photo is copied.
TEST_F(PhotoBurningVisitTest, ACopyThatMissesAPhotoSaysHowManyWereNotCopied) {
  PutPictures();
  UseInstalledSkin();
  // A card that arrives once the home page is up opens the record hub.
  DeclareVirtualDrive('F', dir() + "/card", "removable", "\"Label\"=\"CARD\"\n");
  const std::string told = UIStringOrEmpty("RECORD_NOT_COPIED") + " 1 / 2";
  std::map<std::string, plat::Surface> shots;
  auto ready = StickReady(shots);
  ready["home"] = [&](const plat::Surface& s) {
    if (BrightShare(s, kMovieEntry) <= 0.3) return false;
    fs::create_directories(dir() + "/card/DCIM");
    return true;
  };
  // a and c marked; c goes before the copy starts.
  ready["first"] = ChangedSince(shots, "folder", AtVisit({640, 220, 1200, 220}), 200);
  ready["marked"] = [&](const plat::Surface& s) {
    if (DifferingPixels(shots["first"], s, AtVisit({640, 220, 1200, 220})) <= 200) return false;
    fs::remove(pictures_[2]);
    return true;
  };
  ready["told"] = [&](const plat::Surface& s) { return RecordMessageReads(s, told); };
  ready["back"] = [&](const plat::Surface& s) {
    return DifferingPixels(shots["devices"], s, AtVisit({160, 240, 1600, 560})) < 200;
  };
  // Home, the hub that opens by itself, its photos, the stick, DCIM.
  const std::string steps = "check home\ncheck hub\n" + ClickOnLayout({1280, 300, 400, 400}) + "check devices\n" +
                            ClickOnLayout({740, 260, 440, 240}) + "check stick\nkey Return\ncheck folder\n" +
                            "key Right\nkey Return\ncheck first\nkey Right\nkey Right\nkey Return\ncheck marked\n" +
                            ClickOnLayout({120, 220, 420, 84}) + "check told\n" + ClickOnLayout(kRecordButton) +
                            "check back\nclose\n";
  EXPECT_EQ(Run(steps, ready, shots), 0);
  for (const char* name : {"hub", "devices", "stick", "folder", "marked", "told", "back"})
    ASSERT_TRUE(shots.count(name)) << name;
  EXPECT_TRUE(RecordMessageReads(shots["told"], told)) << "no word of the photo that was not copied";
  EXPECT_FALSE(RecordMessageReads(shots["told"], UIStringOrEmpty("RECORD_WAIT_RECORDING")))
      << "the check cannot tell the end from the copy under way";
  // The photo that was there is copied whole into the photos' folder.
  std::vector<std::string> copied;
  for (const auto& entry : fs::recursive_directory_iterator(dir() + "/home"))
    if (entry.is_regular_file() && entry.path().extension() == ".png") copied.push_back(entry.path().string());
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(fs::path(copied[0]).filename(), "a.png");
  EXPECT_EQ(ReadAll(copied[0]), ReadAll(pictures_[0]));
}

}  // namespace
