// The drive's region: the refused-mask reading, a virtual drive's registry
// values (spending one change per new region, none left refuses), a real
// drive through a scripted region device, and the engine's queries that
// reach them by a drive's letter root.
#include "engines/playback/discrunner/drive_region.h"

#include <gtest/gtest.h>

#include "engines/playback/discrunner/disc_runner.h"
#include "platform/com/hresult.h"
#include "platform/registry/registry.h"
#include "tests/support/temp_environment.h"
#include "tests/support/virtual_drive_registry.h"

namespace {

using namespace plat;
using discrunner::DriveRegion;

// Writes a DWORD under drive D's virtual-drive registry key; the ASSERT_EQ inside this void helper
// stops only the helper on failure, not the calling test.
void SetDword(const char* name, DWORD value) {
  ASSERT_EQ(test_support::SetVirtualDriveDword('D', name, value), ERROR_SUCCESS);
}

DWORD GetDword(const char* name) { return test_support::VirtualDriveDword('D', name); }

// Records every device path it is asked to read or write, then answers with `state` (empty by
// default, so reads fail) and `accept`; the tests inspect `writes` to see whether a region change
// reached the device.
class ScriptedDevice final : public discrunner::RegionDevice {
 public:
  std::optional<DriveRegion> Read(const std::string& device) override {
    reads.push_back(device);
    return state;
  }
  bool Write(const std::string& device, int region) override {
    writes.push_back(device + " " + std::to_string(region));
    return accept;
  }
  std::optional<DriveRegion> state;
  bool accept = true;
  std::vector<std::string> reads, writes;
};

class DriveRegionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDword("Dummy", 0);  // the drive's key exists
    // D has no device path and is handled through the registry; E names /dev/sr1, which is where
    // its region writes must go.
    volumes_->volumes = {{'D', DRIVE_CDROM, "/media/dvd", "DVD", "", "", true},
                         {'E', DRIVE_CDROM, "/media/sr1", "", "/dev/sr1", "", false}};
    SetVolumeSource(volumes_);
    discrunner::SetRegionDevice(device_);
  }
  void TearDown() override {
    SetVolumeSource(nullptr);
    discrunner::SetRegionDevice(nullptr);
  }
  // Declared first, so it is constructed before the volume source and device and destroyed after
  // them.
  test_support::TempEnvironment env_{"region"};
  std::shared_ptr<FakeVolumeSource> volumes_ = std::make_shared<FakeVolumeSource>();
  std::shared_ptr<ScriptedDevice> device_ = std::make_shared<ScriptedDevice>();
};

TEST(DriveRegionMask, OneClearBitNamesTheRegion) {
  const struct {
    unsigned mask;
    int region;
  } cases[] = {{0xFE, 1}, {0xFD, 2}, {0x7F, 8}, {0xFF, 0}, {0xFC, 0}, {0x00, 0}, {0x1FD, 2}};
  for (const auto& c : cases) EXPECT_EQ(discrunner::RegionFromRefusedMask(c.mask), c.region) << std::hex << c.mask;
}

TEST_F(DriveRegionTest, VirtualDriveSpendsOneChangePerNewRegion) {
  const auto d = *FindVolume("D:\\");
  auto state = discrunner::ReadDriveRegion(d);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->region, 0);  // none set yet
  EXPECT_EQ(state->changesLeft, 5);

  ASSERT_TRUE(discrunner::WriteDriveRegion(d, 2));
  EXPECT_EQ(GetDword("Region"), 2u);
  EXPECT_EQ(GetDword("RegionChanges"), 4u);
  // The region it already has costs nothing.
  ASSERT_TRUE(discrunner::WriteDriveRegion(d, 2));
  EXPECT_EQ(GetDword("RegionChanges"), 4u);

  // With no changes left, switching to another region is refused and the stored Region stays 2.
  SetDword("RegionChanges", 0);
  EXPECT_FALSE(discrunner::WriteDriveRegion(d, 1));
  EXPECT_EQ(GetDword("Region"), 2u);
  EXPECT_FALSE(discrunner::WriteDriveRegion(d, 9));
  // Virtual-drive writes never touch the scripted device.
  EXPECT_TRUE(device_->writes.empty());
}

TEST_F(DriveRegionTest, RealDriveGoesThroughItsDevice) {
  const auto e = *FindVolume("E:\\");
  // The device's `state` starts empty, so its Read yields nothing and the read fails.
  EXPECT_FALSE(discrunner::ReadDriveRegion(e));  // the device does not answer
  device_->state = DriveRegion{1, 3};
  ASSERT_TRUE(discrunner::ReadDriveRegion(e));
  EXPECT_EQ(discrunner::ReadDriveRegion(e)->changesLeft, 3);
  EXPECT_TRUE(discrunner::WriteDriveRegion(e, 2));
  EXPECT_EQ(device_->writes, (std::vector<std::string>{"/dev/sr1 2"}));
  // Region 1 with zero changes left: writing 2 is refused and no second device write is recorded.
  device_->state = DriveRegion{1, 0};
  EXPECT_FALSE(discrunner::WriteDriveRegion(e, 2));
  EXPECT_EQ(device_->writes.size(), 1u);
}

TEST_F(DriveRegionTest, EngineQueriesTakeLetterRoots) {
  auto engine = MakeComObject<CDiscRunner>();
  ComPtr<IDiscRunnerQueries> queries;
  ASSERT_EQ(engine->QueryInterface(IID_IDiscRunnerQueries, reinterpret_cast<void**>(&queries)), S_OK);
  SetDword("Region", 1);
  int region = -1, changes = -1;
  ASSERT_EQ(queries->GetDriveRegion("D:\\", &region, &changes), S_OK);
  EXPECT_EQ(region, 1);
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(queries->SetDriveRegion("D:\\", 2), S_OK);
  EXPECT_EQ(GetDword("Region"), 2u);
  // Q has no entry in the volume source, so both calls reject the letter root.
  EXPECT_EQ(queries->GetDriveRegion("Q:\\", &region, &changes), E_INVALIDARG);
  EXPECT_EQ(queries->SetDriveRegion("Q:\\", 2), E_INVALIDARG);

  // Starts non-zero so the test sees the call overwrite it; 8 (two speakers) gives 2, 0x20 gives
  // 0, and 7 is rejected.
  std::uint32_t bits = 9;
  EXPECT_EQ(queries->GetAudioProfileCaps(8, &bits), S_OK);
  EXPECT_EQ(bits, 2u);  // stereo downmix
  EXPECT_EQ(queries->GetAudioProfileCaps(0x20, &bits), S_OK);
  EXPECT_EQ(bits, 0u);
  EXPECT_EQ(queries->GetAudioProfileCaps(7, &bits), E_INVALIDARG);
  // Nothing has been opened, so no resume has been applied.
  EXPECT_EQ(queries->GetResumeApplied(), S_FALSE);
}

}  // namespace
