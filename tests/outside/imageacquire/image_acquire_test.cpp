// Image acquisition on its virtual devices: a folder served as a camera by
// libgphoto2's folder driver, and SANE's test scanner.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/picture/picture_file.h"
#include "outside/imageacquire/image_acquire.h"
#include "outside/imageacquire/usb_interfaces.h"
#include "platform/registry/registry.h"
#include "platform/sys/event.h"
#include "platform/sys/handles.h"
#include "tests/support/temp_environment.h"
#include "tests/support/machine_registry.h"

namespace {

using namespace plat;
namespace fs = std::filesystem;

using test_support::SetMachineString;

// Records what the acquirer reports to its sink. The mutex guards `images` because OnImage and
// ShouldStop run on the acquiring worker while the test thread reads the results after the worker
// ends.
class RecordingSink : public IImageAcquireEventSink {
 public:
  int GetCurrentDevice(AcquireDeviceRecord*) override { return 0; }
  // Leaves the list alone and returns 0 when no items were preset. Otherwise it appends the preset
  // items, for example the scanner's item with its chosen folder, and returns 1.
  int GetItems(AcquireItemList* list) override {
    if (items.empty()) return 0;
    list->insert(list->end(), items.begin(), items.end());
    return 1;
  }
  int Reserved2() override { return 0; }
  int OnImage(const char* path, std::int32_t keep) override {
    std::lock_guard lock(mutex);
    images.emplace_back(path, keep);
    return 0;
  }
  int Reserved4() override { return 0; }
  // Counts the calls; the tests expect exactly one per acquisition, including one that was stopped
  // early.
  int OnFinished() override { return ++finished; }
  int Reserved6() override { return 0; }
  int Reserved7() override { return 0; }
  // Keeps only the latest value; -1 means no progress was ever reported.
  int OnProgress(std::int32_t percent) override { return lastPercent = percent; }
  // True once the recorded image count reaches stopAfter. For example, with stopAfter = 2 the
  // second OnImage makes the size 2, and 2 >= 2 stops the run. The default -1 never stops it.
  int ShouldStop() override {
    std::lock_guard lock(mutex);
    return stopAfter >= 0 && static_cast<int>(images.size()) >= stopAfter;
  }

  AcquireItemList items;
  std::mutex mutex;
  std::vector<std::pair<std::string, int>> images;
  std::atomic<int> finished{0};
  std::atomic<int> lastPercent{-1};
  // Set before SetEventSink hands the sink to the acquirer, so the worker only reads it.
  int stopAfter = -1;
};

class ImageAcquireTest : public ::testing::Test {
 protected:
  // Builds a fake camera folder holding five pictures and one text file, and registers three
  // virtual devices. The cache directory is pointed into the temporary environment so the acquired
  // temporary files can be checked by prefix.
  void SetUp() override {
    camera_ = env_.path("camera");
    fs::create_directories(camera_ + "/DCIM/100TEST");
    for (int i = 0; i < 5; ++i) {
      // Opaque pixels whose red channel is i * 40, so each picture differs: for i = 4, red is 160
      // and the colour is 0xFFA00000.
      const plat::Surface pixels(64, 48, 0xFF000000u | static_cast<std::uint32_t>(i * 40) << 16);
      picture::SaveOptions options;
      const auto bytes = picture::EncodePicture(pixels, options);
      std::ofstream(camera_ + "/DCIM/100TEST/IMG_000" + std::to_string(i) + ".JPG", std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A non-picture beside the JPEGs; the camera must skip it, so five items are listed, not six.
    std::ofstream(camera_ + "/DCIM/100TEST/notes.txt") << "not a picture";
    const std::string key = std::string(imageacquire::kVirtualImageDevicesKey) + "\\";
    SetMachineString(key + "Test Camera", "Kind", "camera");
    SetMachineString(key + "Test Camera", "Path", camera_);
    SetMachineString(key + "Test Scanner", "Kind", "scanner");
    SetMachineString(key + "Test Scanner", "Device", "test:0");
    SetMachineString(key + "Broken", "Kind", "camera");  // no folder: not offered
    ::setenv("XDG_CACHE_HOME", env_.path("cache").c_str(), 1);
  }

  // Finds the devices again and connects to the one named `name`.
  static void ConnectTo(CImageAcquire& acquire, const char* name) {
    // Re-reads the registry entries written in SetUp before choosing a device by its display name.
    acquire.RefreshDevices(0);
    ASSERT_EQ(acquire.SelectDevice(name), S_OK);
    ASSERT_EQ(acquire.Connect(), S_OK);
  }

  // Starts, waits for the worker's end and closes its handle.
  static void RunToEnd(CImageAcquire& acquire) {
    HANDLE done = nullptr;
    // The handle is signalled when the worker ends; the wait below gives up after 30 seconds.
    ASSERT_EQ(acquire.StartAcquire(&done), S_OK);
    ASSERT_TRUE(done);
    EXPECT_EQ(WaitForSingleObject(done, 30000), WAIT_OBJECT_0);
    CloseHandle(done);
  }

  // Constructed before SetUp runs, so env_.path() is usable there.
  test_support::TempEnvironment env_{"acquire"};
  std::string camera_;
};

TEST_F(ImageAcquireTest, TheFolderCameraGivesItsPicturesAsTemporaryFiles) {
  auto acquire = MakeComObject<CImageAcquire>();
  ASSERT_EQ(acquire->Initialize(), S_OK);
  AcquireDeviceList cameras, scanners;
  ASSERT_EQ(acquire->GetCameras(&cameras), S_OK);
  ASSERT_EQ(acquire->GetScanners(&scanners), S_OK);
  ASSERT_EQ(cameras.size(), 1u);
  EXPECT_STREQ(cameras[0].name, "Test Camera");
  EXPECT_EQ(cameras[0].type, kAcquireFolderCamera);
  // The identifier is the folder path behind a "disk:" prefix.
  EXPECT_EQ(std::string(cameras[0].identifier), "disk:" + camera_);
  ASSERT_EQ(scanners.size(), 1u);
  EXPECT_STREQ(scanners[0].identifier, "test:0");

  // Devices are chosen by their registered name; an unknown name fails.
  EXPECT_EQ(acquire->SelectDevice("No Such Camera"), E_FAIL);
  ASSERT_EQ(acquire->SelectDevice("Test Camera"), S_OK);
  HANDLE none = nullptr;
  // Without a sink, StartAcquire fails even though a device is selected.
  EXPECT_EQ(acquire->StartAcquire(&none), E_FAIL) << "no sink";
  ASSERT_EQ(acquire->Connect(), S_OK);
  AcquireItemList items;
  ASSERT_EQ(acquire->GetItems(&items), S_OK);
  ASSERT_EQ(items.size(), 5u);
  // Item sources are paths relative to the camera folder, with a leading slash.
  EXPECT_STREQ(items[0].source, "/DCIM/100TEST/IMG_0000.JPG");

  RecordingSink sink;
  acquire->SetEventSink(&sink);
  RunToEnd(*acquire);
  EXPECT_EQ(sink.finished, 1);
  EXPECT_EQ(sink.lastPercent, 100);
  ASSERT_EQ(sink.images.size(), 5u);
  for (const auto& [path, keep] : sink.images) {
    // Camera pictures come with keep 1, whereas the scan below comes with 0.
    EXPECT_EQ(keep, 1);
    // rfind with position 0 returns 0 only when the path starts with the cache prefix.
    EXPECT_EQ(path.rfind(env_.path("cache") + "/marivel/acquire/", 0), 0u) << path;
    EXPECT_TRUE(picture::LoadPictureFile(path).has_value()) << path;
  }
  // The camera's own files are untouched.
  EXPECT_TRUE(fs::exists(camera_ + "/DCIM/100TEST/IMG_0004.JPG"));
}

// With stopAfter = 2, the run stops after the second of five files and still reports its end once.
TEST_F(ImageAcquireTest, StoppingEndsBetweenTwoFiles) {
  auto acquire = MakeComObject<CImageAcquire>();
  ASSERT_NO_FATAL_FAILURE(ConnectTo(*acquire, "Test Camera"));
  RecordingSink sink;
  sink.stopAfter = 2;
  acquire->SetEventSink(&sink);
  RunToEnd(*acquire);
  EXPECT_EQ(sink.images.size(), 2u);
  EXPECT_EQ(sink.finished, 1);
}

TEST_F(ImageAcquireTest, TheTestScannerWritesOnePictureIntoTheChosenFolder) {
  auto acquire = MakeComObject<CImageAcquire>();
  ASSERT_NO_FATAL_FAILURE(ConnectTo(*acquire, "Test Scanner"));
  RecordingSink sink;
  AcquireItemList items;
  acquire->GetItems(&items);
  ASSERT_EQ(items.size(), 1u);
  const std::string folder = env_.path("acquired");
  // Writes the destination folder into the item's fixed-size buffer, truncated if longer.
  std::snprintf(items[0].folder, sizeof(items[0].folder), "%s", folder.c_str());
  // The acquirer only sees the chosen folder through the sink's GetItems, which returns this copy.
  sink.items = items;
  acquire->SetEventSink(&sink);
  RunToEnd(*acquire);
  ASSERT_EQ(sink.images.size(), 1u);
  EXPECT_EQ(sink.images[0].second, 0) << "a scan is the user's to keep";
  EXPECT_EQ(fs::path(sink.images[0].first).parent_path(), fs::path(folder));
  const auto scan = picture::LoadPictureFile(sink.images[0].first);
  ASSERT_TRUE(scan.has_value());
  EXPECT_GT(scan->pixels.width(), 0);
  EXPECT_GT(scan->pixels.height(), 0);
}

}  // namespace

namespace {

// libgphoto2 is asked for cameras only when an interface a camera it
// detects speaks through is plugged in: a keyboard, a hub or a memory
// stick alone cannot be one.
TEST(CameraSearch, OnlyStillImageOrVendorInterfacesMayHoldACamera) {
  // Standard USB interface class codes: 0x03 human interface, 0x09 hub, 0x08 mass storage, 0x01
  // audio, 0x06 still image, 0xFF vendor-specific.
  const struct {
    std::vector<int> classes;
    bool mayHold;
  } cases[] = {
      {{}, false},             // nothing plugged in
      {{0x03, 0x09}, false},   // keyboard and hub
      {{0x08, 0x01}, false},   // memory stick (a mounted disk, listed as a drive) and sound
      {{0x06}, true},          // a PTP or MTP camera or phone
      {{0x03, 0xFF}, true},    // beside a keyboard, a vendor-specific one
  };
  // The case's class count in the message tells which case failed.
  for (const auto& c : cases) EXPECT_EQ(imageacquire::CameraMayBeAmong(c.classes), c.mayHold) << c.classes.size();
  // The machine's own list can be read where the system lists devices.
  if (std::filesystem::exists("/sys/bus")) {
    EXPECT_TRUE(imageacquire::UsbInterfaceClasses().has_value());
  }
}

}  // namespace
