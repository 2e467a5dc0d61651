// Acquisition through the controller on the real component and its virtual
// devices: a folder camera's pictures reach the page as temporary files,
// the test scanner writes into the acquired-image folder, a device that goes
// away ends the acquisition, and ending one in the middle returns.
#include "outside/imageacquire/image_devices.h"
#include "platform/registry/registry.h"
#include "tests/corebridge/photo/photo_test_support.h"
#include "tests/support/machine_registry.h"

namespace photo_test {
namespace {

using test_support::SetMachineString;

const std::string kDevices = std::string(imageacquire::kVirtualImageDevicesKey) + "\\";

class PhotoAcquireTest : public PhotoTest {
 protected:
  // The device keys and the cache home are set before PhotoTest::SetUp, because the device list is
  // read when the engines start and the first test expects both devices in it. The acquired-image
  // folder is set only after Enter.
  void SetUp() override {
    ::setenv("XDG_CACHE_HOME", env_.path("cache").c_str(), 1);
    const std::string camera = env_.path("camera") + "/DCIM/100TEST";
    fs::create_directories(camera);
    // Five pictures are written, which is the count the camera test expects the page to receive.
    for (int i = 0; i < 5; ++i) WriteJpeg(camera + "/IMG_000" + std::to_string(i) + ".JPG", 0xFF00FF00u);
    SetMachineString(kDevices + "Test Camera", "Kind", "camera");
    SetMachineString(kDevices + "Test Camera", "Path", env_.path("camera"));
    SetMachineString(kDevices + "Test Scanner", "Kind", "scanner");
    SetMachineString(kDevices + "Test Scanner", "Device", "test:0");
    PhotoTest::SetUp();
    acquired_ = MadeFolder("acquired");
    Enter();
    Photo().m_strAcquiredImageFolder = acquired_;
  }
  // EndPhotoAcquire runs before the base teardown even when a test has already ended the
  // acquisition or never started one, so calling it again must be harmless.
  void TearDown() override {
    system_->Photo().EndPhotoAcquire();
    PhotoTest::TearDown();
    ::unsetenv("XDG_CACHE_HOME");
  }
  // This is a linear search by name over the controller's device list. It returns -1 when the name
  // is absent, which is how the removal test shows that the scanner left the list.
  int DeviceIndex(const std::string& name) {
    for (std::size_t i = 0; i < Photo().m_vecDevices.size(); ++i) {
      if (Photo().m_vecDevices[i].strName == name) return static_cast<int>(i);
    }
    return -1;
  }
  bool Acquiring() { return Photo().m_bAcquiring != 0; }

  std::string acquired_;
};

TEST_F(PhotoAcquireTest, ACamerasPicturesArriveAsTemporaryFilesGoneOnTheNextView) {
  const int camera = DeviceIndex("Test Camera");
  ASSERT_GE(camera, 0) << "listed when the engines start";
  EXPECT_EQ(Photo().m_vecDevices[static_cast<std::size_t>(camera)].nType, kAcquireFolderCamera);
  // The second argument is the device's index in m_vecDevices. Photo state 5 is what this test
  // observes while the acquisition runs.
  ASSERT_EQ(Act("Photo ImageAcquisition Browser", camera), S_OK);
  EXPECT_EQ(Photo().m_nPhotoState, 5);
  EXPECT_TRUE(page_.Saw("ShowAcquireProgress -1"));
  ASSERT_TRUE(PumpUntil([&] { return !Acquiring(); }));
  ASSERT_EQ(page_.added.size(), 5u);
  for (const auto& [path, source] : page_.added) {
    EXPECT_EQ(source, 3);
    EXPECT_TRUE(fs::exists(path)) << path;
    // An rfind from position 0 works as a starts-with check against the cache folder.
    EXPECT_EQ(path.rfind(env_.path("cache"), 0), 0u) << path;
  }
  EXPECT_TRUE(page_.Saw("ShowAcquireProgress 100"));
  EXPECT_EQ(Photo().m_hAcquireThread, nullptr);
  EXPECT_TRUE(fs::is_empty(acquired_)) << "camera pictures are not kept";
  // Leaving the view deletes them.
  ASSERT_EQ(Act("Photo Return"), S_OK);
  for (const auto& [path, source] : page_.added) EXPECT_FALSE(fs::exists(path)) << path;
}

TEST_F(PhotoAcquireTest, TheTestScannerWritesIntoTheAcquiredImageFolder) {
  const int scanner = DeviceIndex("Test Scanner");
  ASSERT_GE(scanner, 0);
  ASSERT_EQ(Act("Photo ImageAcquisition Browser", scanner), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return !Acquiring(); }, 60s));
  ASSERT_EQ(page_.added.size(), 1u);
  EXPECT_EQ(fs::path(page_.added[0].first).parent_path(), fs::path(acquired_));
  ASSERT_EQ(Act("Photo Return"), S_OK);
  EXPECT_TRUE(fs::exists(page_.added[0].first)) << "a scan is kept";
}

TEST_F(PhotoAcquireTest, ADeviceThatGoesAwayEndsItsAcquisition) {
  const int scanner = DeviceIndex("Test Scanner");
  ASSERT_GE(scanner, 0);
  ASSERT_EQ(Act("Photo ImageAcquisition Browser", scanner), S_OK);
  ASSERT_TRUE(Acquiring());
  // The scanner's registry entry is deleted and then a media notice is sent. The controller must
  // re-read the device list, drop the scanner, end its acquisition and go back to the drive
  // selector with photo state 20.
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, (kDevices + "Test Scanner").c_str());
  system_->PhotoNotifySink()->OnMediaNotice(0);
  ASSERT_TRUE(PumpUntil([&] { return Photo().m_nPhotoState == 20; }));
  EXPECT_FALSE(Acquiring());
  EXPECT_EQ(Photo().m_hAcquireThread, nullptr);
  EXPECT_EQ(DeviceIndex("Test Scanner"), -1);
  EXPECT_TRUE(page_.Saw("ShowPage Photo\\PhotoDriveSelector"));
}

TEST_F(PhotoAcquireTest, EndingAnAcquisitionInTheMiddleStopsTheWorker) {
  const int scanner = DeviceIndex("Test Scanner");
  ASSERT_GE(scanner, 0);
  ASSERT_EQ(Act("Photo ImageAcquisition Browser", scanner), S_OK);
  ASSERT_TRUE(Acquiring());
  // EndPhotoAcquire is timed so that a stop that only comes from the end wait's guard fails the
  // check below.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(system_->Photo().EndPhotoAcquire(), 1);
  // Well inside the end wait's guard: the worker stopped at a scan line.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  EXPECT_FALSE(Acquiring());
  EXPECT_EQ(Photo().m_hAcquireThread, nullptr);
  // A device index that is not there is refused.
  EXPECT_EQ(Act("Photo ImageAcquisition Browser", 99), E_FAIL);
}

}  // namespace
}  // namespace photo_test
