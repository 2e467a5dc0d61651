// The capture controller on the real camcorder engine and DV component with
// a virtual camcorder playing a generated tape: the preset row the tape's
// frame rate picks reaches the written file, the tape transport round trip,
// and a camcorder unplugged mid-capture leaves a file the Video module plays
// and takes the page back.
#include <cstdio>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "interfaces/discrunner.h"
#include "interfaces/dvgrab.h"
#include "platform/com/runtime.h"
#include "tests/corebridge/capture/capture_test_support.h"
#include "tests/outside/dvdevice/tapes.h"
#include "tests/support/small_disk.h"
#include "tests/support/test_window.h"
#include "tests/support/served_components.h"

namespace capture_test {
namespace {

namespace fs = std::filesystem;

// How long the live tape may take to reach a point, on a loaded machine.
constexpr int kLiveBoundMs = 60'000;

// Whether the page was shown a capture time of at least `seconds`. The time
// is shown once a second by a timer: on a busy machine ticks come late and
// the first one shown can already be past any given second.
template <class Page>
bool ShowedCaptureTime(const Page& page, int seconds) {
  for (const std::string& call : page.calls) {
    int h = 0, m = 0, s = 0;
    if (std::sscanf(call.c_str(), "ShowCaptureToHD %d:%d:%d", &h, &m, &s) == 3 && h * 3600 + m * 60 + s >= seconds)
      return true;
  }
  return false;
}

class CaptureLiveTest : public VideoModuleTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dvtapes::Dir().empty()) << "the tapes could not be made";
    // The build's registrations, so the engine and the DV component are
    // created by class id.
    fs::copy_file(fs::path(MARIVEL_TEST_BIN_DIR) / "registry" / "machine.reg",
                  fs::path(env_.dir()) / "registry" / "machine.reg", fs::copy_options::overwrite_existing);
    ::setenv("MARIVEL_BIN_DIR", MARIVEL_TEST_BIN_DIR, 1);
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    BridgeTest::SetUp();
    system_->SetVideoPageCallback(&page_);
    Start();
    page_.video = &Video();
    // A real page window: the camcorder's picture and the player draw into it.
    page_.window =
        test_support::CreateTestWindow("CaptureTestPage", &DefWindowProc, WS_POPUP | WS_VISIBLE, 800, 600, "Video");
    core_->services = [this](const IID& iid, void** out) -> HRESULT {
      if (iid == IID_IDiscRunner) {
        return test_support::ServeRegistered(player_, CLSID_DiscRunner, IID_IDiscRunner, iid, out);
      }
      if (iid != IID_IDvGrab) return E_NOINTERFACE;
      return test_support::ServeRegistered(engine_, CLSID_DvGrab, IID_IDvGrab, iid, out);
    };
    EnterFolderView();
  }
  void TearDown() override {
    BridgeTest::TearDown();
    engine_.Reset();
    player_.Reset();
    PumpFor(20);
    DestroyWindow(page_.window);
    UnregisterClass("CaptureTestPage", nullptr);
    // The runtime stays initialised and the component servers loaded until
    // exit, as in the program: unloading them leaves the allocations their
    // media libraries keep for the process without an owner the leak checker
    // can name.
  }

  // A copy of `tape` the test may take away, declared as the only camcorder.
  std::string Insert(const std::string& tape) {
    const std::string copy = env_.path("tape-" + fs::path(tape).filename().string());
    fs::copy_file(tape, copy, fs::copy_options::overwrite_existing);
    dvtapes::Declare("1", copy, "");
    return copy;
  }
  std::vector<std::string> Captures(const std::string& extension) const {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(page_.video->m_strCapturedFolder, ec))
      if (e.path().string().ends_with(extension)) files.push_back(e.path().string());
    return files;
  }

  // Whether one capture ending in `suffix` is there and reads as video.
  bool FinishedCapture(const std::string& suffix) const {
    const auto files = Captures(suffix);
    return files.size() == 1 && !dvtapes::ProbeFile(files[0]).codec.empty();
  }

  RecordingCapturePage page_;
  ComPtr<IDvGrab> engine_;
  ComPtr<IDiscRunner> player_;
};

TEST_F(CaptureLiveTest, TheTapesFrameRatePicksThePresetRow) {
  struct Row {
    std::string tape;
    int width, height;
    const char* rate;
  };
  frame_.vendor = 2;
  const Row rows[] = {{dvtapes::Pal(), 352, 288, "25/1"}, {dvtapes::Ntsc(), 352, 240, "30000/1001"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tape);
    Insert(row.tape);
    for (const auto& f : Captures(".mpg")) fs::remove(f);
    Video().m_nDiscTypeIndex = 4;  // "VCD": small and quick to encode
    ASSERT_EQ(Act("Video Capture Video"), S_OK);
    ASSERT_EQ(Video().m_strDiscFormat, "VCD");
    ASSERT_EQ(Video().m_nCaptureSource, VIDEO_SOURCE_DV) << "vendor 2 takes the camcorder";
    ASSERT_EQ(Video().m_nDeviceKind, 1);
    page_.calls.clear();
    ASSERT_EQ(Act("Video Start Capturing"), S_OK);
    EXPECT_TRUE(PumpFor(kLiveBoundMs, [&] { return ShowedCaptureTime(page_, 1); })) << "a second captured";
    ASSERT_EQ(Act("Video Stop Capturing"), S_OK);
    ASSERT_TRUE(PumpFor(kLiveBoundMs, [&] { return FinishedCapture(".0000.mpg"); })) << "the capture's file";
    const auto files = Captures(".0000.mpg");
    ASSERT_EQ(files.size(), 1u);
    const dvtapes::Probe probe = dvtapes::ProbeFile(files[0]);
    EXPECT_EQ(probe.codec, "mpeg1video");
    EXPECT_EQ(probe.width, row.width);
    EXPECT_EQ(probe.height, row.height);
    EXPECT_EQ(probe.rate, row.rate);
    ASSERT_EQ(Act("Video Capture Video Return"), S_OK);
  }
}

TEST_F(CaptureLiveTest, TransportRoundTripAndUnplugMidCapture) {
  const std::string tape = Insert(dvtapes::Pal());
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  ASSERT_EQ(Act("Video Capture DV"), S_OK);
  EXPECT_EQ(Video().m_nPlayState, 2);
  EXPECT_EQ(Video().m_nDVDeviceState, 2);
  ASSERT_EQ(Act("Video Capture Pause"), S_OK);
  EXPECT_EQ(Video().m_nTransportState, 3);
  PumpFor(300);
  EXPECT_EQ(Video().m_nTransportState, 3) << "the engine's own notice agrees";
  ASSERT_EQ(Act("Video Capture Play"), S_OK);
  EXPECT_EQ(Video().m_nTransportState, 2);

  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  EXPECT_TRUE(PumpFor(kLiveBoundMs, [&] { return ShowedCaptureTime(page_, 1); })) << "the engine's capture time";
  // Unplugged: the file is finished and the page goes back.
  fs::remove(tape);
  EXPECT_TRUE(PumpFor(kLiveBoundMs, [&] { return Video().m_nView == VIDEO_VIEW_FOLDER; }));
  EXPECT_EQ(Video().m_bCapturing, 0);
  EXPECT_EQ(Video().m_nCaptureSource, VIDEO_SOURCE_NONE);
  EXPECT_EQ(Video().m_nHDCaptureTimer, 0u);
  EXPECT_EQ(Video().m_bDVOpened, 0);
  const auto files = Captures(".0000.avi");
  ASSERT_EQ(files.size(), 1u);
  const dvtapes::Probe probe = dvtapes::ProbeFile(files[0]);
  EXPECT_EQ(probe.codec, "dvvideo");
  EXPECT_GT(probe.seconds, 0.8);
  // The capture plays in the Video module.
  Video().m_folderFiles = {files[0]};
  Video().m_nFolderIndex = 0;
  ASSERT_EQ(Act("Video My Videos"), S_OK);
  ASSERT_EQ(Act("Video Play"), S_OK);
  EXPECT_EQ(Video().m_nView, VIDEO_VIEW_PLAYING);
  int state = -1;
  ASSERT_TRUE(player_);
  player_->GetPlayState(&state);
  EXPECT_EQ(state, kDiscPlaying);
  ASSERT_EQ(Act("Video Stop"), S_OK);
}

TEST_F(CaptureLiveTest, ACaptureThatFillsTheDiskSaysWhy) {
  fs::create_directories(Video().m_strCapturedFolder);
  test_support::SmallDisk disk;
  if (!disk.Mount(Video().m_strCapturedFolder, 512 * 1024)) GTEST_SKIP() << "no right to mount a disk here";
  Insert(dvtapes::Pal());
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  ASSERT_EQ(Act("Video Capture DV"), S_OK);
  frame_.calls.clear();
  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  const std::string shown = "ShowOsdText Capture failed: no space left on the disk";
  const auto sawFailure = [&] {
    for (const std::string& call : frame_.calls)
      if (call.rfind(shown, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(PumpFor(kLiveBoundMs, sawFailure)) << "the capture's end did not say why";
  EXPECT_EQ(Video().m_bCapturing, 0);
  ASSERT_EQ(Act("Video Capture Video Return"), S_OK);
}

TEST_F(CaptureLiveTest, AnMpegCamcorderStartsPausedAndPausesAfterACapture) {
  Insert(dvtapes::Ts());
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  ASSERT_EQ(Act("Video Capture DV"), S_OK);
  EXPECT_EQ(Video().m_nDeviceKind, 2);
  EXPECT_EQ(Video().m_nTransportState, 3);
  ASSERT_EQ(Act("Video Capture Play"), S_OK);
  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  EXPECT_TRUE(PumpFor(kLiveBoundMs, [&] { return ShowedCaptureTime(page_, 1); })) << "a second captured";
  ASSERT_EQ(Act("Video Stop Capturing"), S_OK);
  EXPECT_EQ(Video().m_bCapturing, 0);
  EXPECT_EQ(Video().m_nTransportState, 3) << "the tape is paused after the capture";
  EXPECT_TRUE(PumpFor(kLiveBoundMs, [&] { return FinishedCapture(".0000.mpg"); })) << "the capture's file";
  const auto files = Captures(".0000.mpg");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(fs::path(files[0]).filename().string().rfind("MV_", 0), 0u) << files[0];
}

}  // namespace
}  // namespace capture_test
