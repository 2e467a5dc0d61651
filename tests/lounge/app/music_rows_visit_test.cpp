// The Music device page as a person meets it: every row it draws names its
// source as people know it and opens what it names, or says why it cannot.
// The sandbox holds a music folder with one tagged file (also in the media
// library), a DVD without music, a virtual audio-CD drive, a writer with a
// blank disc and a virtual removable drive with a file of another title;
// each row is chosen in turn with Return, and a source it opened is left
// again with Back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engines/playback/wmhost/library/media_library.h"
#include "tests/engines/playback/wmhost/media_fixtures.h"
#include "tests/lounge/app/visit_script.h"

namespace music_rows_visit {

using namespace app_test;
namespace fs = std::filesystem;

// Row k of "Music List Panel" (layout pixels: rows of 84 from 240, eight of
// them), narrower than the panel so that no picture beside it counts.
Box RowBox(int k) { return AtVisit({120, 240 + 84 * k, 900, 76}); }
constexpr int kPanelRows = 8;
const Box kPanel = AtVisit({120, 240, 900, 672});

bool RowWritten(const plat::Surface& s, int k) { return BrightShare(s, RowBox(k), 100) > 0.005; }

// The rows written from the top, up to the first empty one.
int RowsWritten(const plat::Surface& s) {
  int n = 0;
  while (n < kPanelRows && RowWritten(s, n)) ++n;
  return n;
}

class MusicRowsVisit : public ScriptedVisit {
 protected:
  void SetUp() override {
    ScriptedVisit::SetUp();
    const std::string music = dir_ + "/home/Music";
    fs::create_directories(music);
    std::ofstream(dir_ + "/config/user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Music\"\n";
    const std::string amber = music + "/amber.mp3";
    ASSERT_TRUE(WriteTaggedTone(amber, {"Amber Road", "Ina Holt", "Amber Road", "Folk", 2003, 1}));
    std::string error;
    auto library = wmhost::MediaLibrary::Open(dir_ + "/data/Marivel/MediaLibrary.db", &error);
    ASSERT_TRUE(library) << error;
    ASSERT_TRUE(library->addFile(amber, &error)) << error;

    fs::create_directories(dir_ + "/disc");
    const std::string cue = wmhost_test::WriteCdImage(dir_ + "/disc", "SAMPLE_CD", "Sample Band",
                                                      {{2.0, "First Song", ""}, {2.0, "Second Song", ""},
                                                       {2.0, "Third Song", ""}});
    const std::string stick = dir_ + "/stick";
    fs::create_directories(stick);
    ASSERT_TRUE(WriteTaggedTone(stick + "/zephyr.mp3",
                                {"Zephyr Lane Extended Night Mix", "Olu Brandt", "Zephyr Lane", "Pop", 2019, 1}));

    const std::string dvd = dir_ + "/dvd";
    fs::create_directories(dvd + "/VIDEO_TS");
    std::ofstream(dvd + "/VIDEO_TS/VIDEO_TS.IFO") << "IFO";
    DeclareVirtualDrive('D', dvd, "cdrom", "\"Label\"=\"MY_DVD\"\n");
    DeclareVirtualDrive('E', cue, "cdrom", "\"Label\"=\"SAMPLE_CD\"\n");
    DeclareVirtualDrive('W', dir_ + "/writer/disc.iso", "cdrom", "\"Writer\"=dword:00000001\n");
    DeclareVirtualDrive('F', stick, "removable", "\"Label\"=\"STICK\"\n");
    // Every feature but the lists of network drives, hard disks and other
    // devices (bits 2, 4 and 5): those hold this machine's own drives, which
    // would make the rows depend on where the test runs.
    AddToMachineHive("\n[HKEY_LOCAL_MACHINE\\SoftWare\\Kestrovia\\Marivel]\n\"GeneralFeatureset\"=dword:ffffffcb\n");
  }

  static bool WriteTaggedTone(const std::string& path, const wmhost_test::TagValues& tags) {
    return wmhost_test::WriteTone(path, wmhost_test::AudioFormat::Mp3, 3.0) && wmhost_test::WriteTags(path, tags);
  }
};

// What each row of the device page shows and does, in row order: the
// music folder, the media library (its one album), the DVD (no music on
// it), the audio-CD drive (the disc's three tracks), the writer (a blank
// disc) and the removable drive (its one file), each drive once and named
// by its label or its kind, with its letter. The name is the focused row's,
// above the list. A page the row opens names its focused first row in
// `text` (browsing pages above the list, track lists in the title bar); a
// row that opens nothing leaves the device page and says why.
struct RowOpens {
  const char* name;
  const char* text;
  const char* opened;
  int rows;
  const char* notice;  // the string-table key of what the row says instead
};
constexpr const char* kAboveList = "Music Highlight Item Name";
constexpr const char* kTitleBar = "Music Current Activated Track";
constexpr RowOpens kRowOpens[] = {{"Music", kAboveList, "amber.mp3", 1, nullptr},
                                  {"Media Library", kAboveList, "Amber Road", 1, nullptr},
                                  {"MY_DVD (D:)", nullptr, nullptr, 0, "MUSIC_NOMUSICONDISC"},
                                  {"SAMPLE_CD (E:)", kTitleBar, "First Song", 3, nullptr},
                                  {"Disc drive (W:)", nullptr, nullptr, 0, "MUSIC_BLANKDISC"},
                                  {"STICK (F:)", kAboveList, "zephyr.mp3", 1, nullptr}};
constexpr int kSources = static_cast<int>(std::size(kRowOpens));

// Whether row k of the panel is the focused one (drawn light).
bool RowFocused(const plat::Surface& s, int k) { return BrightShare(s, RowBox(k), 200) > 0.5; }

TEST_F(MusicRowsVisit, EveryDeviceRowNamesItsSourceAndOpensItOrSaysWhyItCannot) {
  std::map<std::string, VisitElement> texts;
  for (const char* text : {kAboveList, kTitleBar}) {
    const auto element = LayoutElementOf("Music/Tracks", text);
    ASSERT_TRUE(element) << text;
    texts[text] = *element;
  }
  const auto highlight = LayoutElementOf("Music/MusicDevice", kAboveList);
  ASSERT_TRUE(highlight);
  const std::string background = std::string(MARIVEL_TEST_BIN_DIR) + "/Layout/Img/Music/music_bg.bmp";
  // Whether the page opened by row k names that row's source.
  const auto names = [&](const plat::Surface& s, int k) {
    const VisitElement& text = texts.at(kRowOpens[k].text);
    return TextMatches(s, text.box, background, kRowOpens[k].opened, text.align, text.colour);
  };
  const auto opened = [&](int k) {
    return [&, k](const plat::Surface& s) { return RowsWritten(s) == kRowOpens[k].rows && names(s, k); };
  };
  // The device page with every source's row written and row k focused,
  // named above the list.
  const auto devicesAt = [&](int k) {
    return [&, k](const plat::Surface& s) {
      return RowsWritten(s) == kSources && RowFocused(s, k) &&
             TextMatches(s, highlight->box, background, kRowOpens[k].name, highlight->align, highlight->colour);
    };
  };
  // A row that opens nothing: the device page stays, saying why.
  const auto refused = [&](int k) {
    return [&, k, devices = devicesAt(k)](const plat::Surface& s) {
      return devices(s) && OsdShows(s, Word(kRowOpens[k].notice));
    };
  };

  // Each key waits for the page it is meant for: Return for the device page
  // with its row focused, Back for the row's source, Down for the device
  // page again (the focus goes back to the first row when a source is left,
  // and stays on a row that opened nothing).
  std::string steps = "poll home\nkey Right\nkey Return\n";
  std::map<std::string, ScreenReady> ready{
      {"home", [](const plat::Surface& s) { return BrightShare(s, kMovieEntry) > 0.3; }},
  };
  int focused = 0;
  for (int k = 0; k < kSources; ++k) {
    const std::string n = std::to_string(k);
    if (focused == 0) {
      steps += "poll back-" + n + "\n";
      ready["back-" + n] = devicesAt(0);
    }
    for (; focused < k; ++focused) steps += "key Down\n";
    steps += "poll at-" + n + "\nkey Return\npoll open-" + n + "\n";
    ready["at-" + n] = devicesAt(k);
    if (kRowOpens[k].notice) {
      ready["open-" + n] = refused(k);
    } else {
      ready["open-" + n] = opened(k);
      steps += "key Back\n";
      focused = 0;
    }
  }
  steps += "poll end\nclose\n";
  ready["end"] = devicesAt(0);
  EXPECT_EQ(RunVisit("music-rows", steps, {}, ready), 0);

  ASSERT_TRUE(shots_.count("back-0#0"));
  const plat::Surface& devices = shots_.at("back-0#0");
  EXPECT_EQ(RowsWritten(devices), kSources) << "rows drawn against sources";
  for (int k = 0; k < kSources; ++k) {
    const std::string n = std::to_string(k);
    ASSERT_TRUE(shots_.count("at-" + n + "#0") && shots_.count("open-" + n + "#0")) << "row " << k;
    EXPECT_TRUE(devicesAt(k)(shots_.at("at-" + n + "#0"))) << "row " << k << " is not named " << kRowOpens[k].name;
    const plat::Surface& open = shots_.at("open-" + n + "#0");
    if (kRowOpens[k].notice) {
      EXPECT_TRUE(refused(k)(open)) << "row " << k << " did not say " << Word(kRowOpens[k].notice);
      continue;
    }
    EXPECT_GT(DifferingPixels(devices, open, kPanel), 300) << "row " << k << " opened nothing";
    EXPECT_EQ(RowsWritten(open), kRowOpens[k].rows) << "row " << k;
    EXPECT_TRUE(names(open, k)) << "row " << k << " did not open " << kRowOpens[k].opened;
  }
  EXPECT_TRUE(shots_.count("end#0") && devicesAt(0)(shots_.at("end#0"))) << "the last source did not lead back";
}

}  // namespace music_rows_visit
