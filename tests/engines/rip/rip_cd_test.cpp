// CD tracks as rip sources: "X:\TrackNN.cda" on a virtual drive holding a
// CUE/BIN image (read through libcdio), the files tagged from the disc's
// CD-TEXT, a disc whose first track holds data, and the refusals when the
// drive has no readable audio disc.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engines/playback/wmhost/library/tag_reader.h"
#include "platform/sys/drive_table.h"
#include "tests/engines/rip/ripper_client.h"
#include "tests/support/test_volumes.h"

namespace rip_test {
namespace {

using plat::S_OK;

constexpr double kTrackSeconds = 2.0;
const std::vector<double> kTrackTones = {440, 660, 990};

class RipCdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CdImageOptions text;
    text.title = "Test Disc";
    text.performer = "Disc Band";
    text.trackTitles = {"Opening", "Mittelstück", "Closing"};
    cue_ = WriteCdImage(dir_.path(), kTrackTones, kTrackSeconds, &pcm_, text);
    // A mixed-mode disc: a data track, then the audio.
    const std::string mixed = dir_ / "mixed";
    std::filesystem::create_directory(mixed);
    CdImageOptions dataFirst;
    dataFirst.dataTrackFirst = true;
    const std::string mixedCue = WriteCdImage(mixed, kMixedTones, 1.0, nullptr, dataFirst);
    auto volumes = std::make_shared<plat::FakeVolumeSource>();
    volumes->volumes.push_back(test_support::VirtualDisc('R', cue_));
    volumes->volumes.push_back(test_support::VirtualDisc('M', mixedCue));
    plat::VolumeInfo drive;  // a real drive whose device is gone
    drive.letter = 'S';
    drive.type = plat::DRIVE_CDROM;
    drive.device = dir_ / "no-such-device";
    volumes->volumes.push_back(drive);
    // A Video CD: data tracks only.
    volumes->volumes.push_back(test_support::VirtualDisc('V', MediaFixture("vcd.cue")));
    plat::SetVolumeSource(volumes);
  }
  void TearDown() override { plat::SetVolumeSource(nullptr); }

  static inline const std::vector<double> kMixedTones = {440, 1000, 660};

  ServerEnvironment environment_;
  TempDir dir_;
  std::string cue_;
  std::vector<std::vector<std::uint8_t>> pcm_;
};

// Each format holds the track's sound and the disc's names for it: its
// CD-TEXT title, the disc's performer and title, and (where the format has a
// place for it: not in a WAV file's INFO list) its number.
TEST_F(RipCdTest, TrackTwoOfAnImageRipsToEachFormat) {
  struct Case {
    Kind kind;
    const char* output;
    unsigned number;
  };
  for (const Case& c :
       {Case{Kind::Mp3, "track.wav", 0}, Case{Kind::Mp3, "track.mp3", 2}, Case{Kind::Wma, "track.wma", 2}}) {
    SCOPED_TRACE(c.output);
    RipperClient ripper(c.kind);
    RecordingSink sink;
    const std::string output = dir_ / c.output;
    const RipOutcome outcome = RipToEnd(ripper, sink, "R:\\Track02.cda", output);
    ASSERT_EQ(outcome.open, S_OK);
    ASSERT_EQ(outcome.build, S_OK);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(sink.Count("finished"), 1);
    EXPECT_NEAR(static_cast<double>(outcome.duration) / 1e7, kTrackSeconds, 0.014);
    const Decoded decoded = Decode(output);
    ASSERT_TRUE(decoded.ok) << decoded.problem;
    EXPECT_NEAR(decoded.seconds(), kTrackSeconds, 0.08);
    EXPECT_TRUE(ToneDominant(decoded.samples, kTrackTones[1]));
    const auto tags = wmhost::ReadAudioTags(output);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->title, "Mittelstück");
    EXPECT_EQ(tags->artist, "Disc Band");
    EXPECT_EQ(tags->album, "Test Disc");
    EXPECT_EQ(tags->track, c.number);
  }
  // The WAV holds the track's own samples, bit for bit.
  EXPECT_TRUE(WavData(dir_ / "track.wav") == pcm_[1]);
}

// "TrackNN.cda" counts the audio tracks alone: on a disc whose first track
// holds data, each path rips its own audio track, the last one included.
TEST_F(RipCdTest, EachTrackOfADiscWithADataTrackFirstRipsItsOwnSound) {
  for (std::size_t n = 0; n < kMixedTones.size(); ++n) {
    const std::string path = "M:\\Track0" + std::to_string(n + 1) + ".cda";
    SCOPED_TRACE(path);
    RipperClient ripper(Kind::Mp3);
    RecordingSink sink;
    const std::string output = dir_ / ("mixed" + std::to_string(n + 1) + ".mp3");
    const RipOutcome outcome = RipToEnd(ripper, sink, path, output);
    ASSERT_EQ(outcome.open, S_OK);
    ASSERT_EQ(outcome.build, S_OK);
    ASSERT_TRUE(outcome.ended);
    const Decoded decoded = Decode(output);
    ASSERT_TRUE(decoded.ok) << decoded.problem;
    EXPECT_NEAR(decoded.seconds(), 1.0, 0.08);
    EXPECT_TRUE(ToneDominant(decoded.samples, kMixedTones[n]));
  }
}

TEST_F(RipCdTest, TrackPathsWithoutAReadableTrackAreRefused) {
  struct Case {
    const char* path;
    plat::HRESULT expected;
  };
  const Case cases[] = {
      {"R:\\Track04.cda", static_cast<plat::HRESULT>(0x80070002)},  // the disc has three
      {"M:\\Track04.cda", static_cast<plat::HRESULT>(0x80070002)},  // three audio tracks after the data
      {"S:\\Track01.cda", static_cast<plat::HRESULT>(0x80070015)},  // device missing
      {"T:\\Track01.cda", static_cast<plat::HRESULT>(0x80070015)},  // no such drive
      {"V:\\Track01.cda", static_cast<plat::HRESULT>(0x80070015)},  // no audio on the disc
      {"R:\\Track00.cda", static_cast<plat::HRESULT>(0x80070002)},  // not a track path at all
  };
  for (Kind kind : {Kind::Wma, Kind::Mp3}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(KindName(kind)) + " " + c.path);
      RipperClient ripper(kind);
      ASSERT_EQ(ripper.Initialize(), S_OK);
      EXPECT_EQ(ripper.OpenSource(c.path), c.expected);
      EXPECT_EQ(ripper.BuildRipGraph(dir_ / "x.wav"), plat::E_FAIL);
      ripper.Uninitialize();
    }
  }
}

}  // namespace
}  // namespace rip_test
