// An audio CD made by the authoring engine on a virtual writer is a disc
// like any other: the MP3 ripper reads track 2 back to WAV with the same
// samples that went in.
#include <gtest/gtest.h>

#include <filesystem>

#include "interfaces/authoring.h"
#include "outside/authoring/authoring_engine.h"
#include "platform/com/object.h"
#include "platform/registry/registry.h"
#include "platform/sys/drive_table.h"
#include "tests/engines/rip/ripper_client.h"
#include "tests/outside/authoring/status_sink.h"
#include "tests/support/virtual_drive_registry.h"

namespace {

namespace fs = std::filesystem;

using authoring_test::LastStatusSink;

// Three tones of different pitch and length become tracks 1 to 3, so track 2 (the 660 Hz, 2.5 s
// tone) matches only if the ripper picked the right track and read all of it.
TEST(AudioCdRoundTrip, TrackTwoRipsBackBitForBit) {
  rip_test::ServerEnvironment environment;
  rip_test::TempDir dir;
  const std::vector<double> tones = {440, 660, 990};
  const std::vector<double> seconds = {1.0, 2.5, 1.5};
  std::vector<std::string> files;
  std::vector<std::vector<std::int16_t>> samples;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    samples.push_back(rip_test::StereoTone(seconds[i], tones[i]));
    files.push_back(dir / ("tone" + std::to_string(i) + ".wav"));
    rip_test::WriteWav(files.back(), samples.back());
  }
  const std::string sheet = dir / "disc.cue";
  // The CUE sheet path is the writer's image: the burn writes the sheet there, and the same path
  // is checked later in the drive table.
  ASSERT_EQ(test_support::DeclareVirtualDrive('D', sheet, "cdrom", true), plat::ERROR_SUCCESS);
  // An empty volume source keeps real drives out of the writer list while the engine burns.
  plat::SetVolumeSource(std::make_shared<plat::FakeVolumeSource>());

  {
    // This scope releases the engine before the rip starts.
    plat::ComPtr<IAuthoringEngine> engine;
    ASSERT_EQ(plat::CreateComObject<CAuthoringEngine>(nullptr, IID_IAuthoringEngine, reinterpret_cast<void**>(&engine)),
              plat::S_OK);
    LastStatusSink sink;
    ASSERT_EQ(engine->Initialize(), plat::S_OK);
    ASSERT_EQ(engine->SetDiscType(kAuthoringDiscAudioCd), plat::S_OK);
    for (const auto& f : files) ASSERT_EQ(engine->AddElement(f.c_str()), plat::S_OK);
    ASSERT_EQ(engine->SetEventSink(&sink), plat::S_OK);
    ASSERT_EQ(engine->StartBurning((dir / "work").c_str()), plat::S_OK);
    // The wait stops at any stage from Done onward, so the next line tells success from failure
    // and prints the failing result in hex.
    ASSERT_TRUE(rip_test::PumpUntil([&] { return sink.last.stage >= kAuthoringStageDone; }, 60000));
    ASSERT_EQ(sink.last.stage, kAuthoringStageDone) << std::hex << sink.last.result;
  }

  // The drive now holds the disc.
  auto volumes = std::make_shared<plat::FakeVolumeSource>();
  // The ripper finds D: through the volume source, so the drive table that the burn updated is
  // copied into a fresh fake source.
  volumes->volumes = plat::ReadVirtualDrives();
  ASSERT_EQ(volumes->volumes.size(), 1u);
  EXPECT_EQ(volumes->volumes[0].image, sheet);
  plat::SetVolumeSource(volumes);

  rip_test::RipperClient ripper(rip_test::Kind::Mp3);
  rip_test::RecordingSink ripSink;
  const std::string output = dir / "track2.wav";
  // Track02 is the second element added, which is samples[1].
  const rip_test::RipOutcome outcome = rip_test::RipToEnd(ripper, ripSink, "D:\\Track02.cda", output);
  ASSERT_EQ(outcome.open, plat::S_OK);
  ASSERT_EQ(outcome.build, plat::S_OK);
  ASSERT_TRUE(outcome.ended);
  // The tone, then silence to the end of its last sector.
  std::vector<std::uint8_t> expected(reinterpret_cast<const std::uint8_t*>(samples[1].data()),
                                     reinterpret_cast<const std::uint8_t*>(samples[1].data() + samples[1].size()));
  // Zero bytes pad the data up to a whole number of 2352-byte audio sectors; for example, 5000
  // bytes become (5000 + 2351) / 2352 * 2352 = 7056.
  expected.resize((expected.size() + 2351) / 2352 * 2352, 0);
  EXPECT_TRUE(rip_test::WavData(output) == expected);
  // Clears the process-wide volume source for later tests.
  plat::SetVolumeSource(nullptr);
}

}  // namespace
