// Video thumbnails made by the helper program: the same pictures as made in
// the process, FFmpeg never mapped in the asking process, a helper that
// ended replaced by the next request, and a stop that gives a request up.
#include "platform/media/video_thumbnail_process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

using plat::media::VideoThumbnailProcess;

const std::string kHelperClips = MARIVEL_VIDEO_CLIPS_DIR;

class VideoThumbnailHelper : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string command = std::string(MARIVEL_VIDEO_CLIPS_SCRIPT) + " " + kHelperClips;
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
};

std::uint32_t CentreColour(const plat::Surface& s) { return s.row(s.height() / 2)[s.width() / 2] & 0xFFFFFFu; }

// Waits (boundedly) until process `pid` has ended: a zombie or gone.
bool Ended(pid_t pid) {
  for (int i = 0; i < 2000; ++i) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    bool running = false;
    while (std::getline(status, line))
      if (line.rfind("State:", 0) == 0) running = line.find('Z') == std::string::npos;
    if (!running) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool Mapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(library) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST_F(VideoThumbnailHelper, MakesThePicturesWhileThisProcessMapsNoFfmpeg) {
  VideoThumbnailProcess helper;
  const struct {
    const char* file;
    std::uint32_t colour;
    int width, height;
  } cases[] = {{"red.mpg", 0xFF0000, 200, 150}, {"blue.wmv", 0x0000FF, 200, 150}, {"hd_h264.avi", 0xFF0000, 200, 113}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string reason;
    const auto picture = helper.Extract(kHelperClips + "/" + c.file, nullptr, &reason);
    ASSERT_TRUE(picture) << reason;
    EXPECT_EQ(picture->width(), c.width);
    EXPECT_EQ(picture->height(), c.height);
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(int((CentreColour(*picture) >> shift) & 0xFF), int((c.colour >> shift) & 0xFF), 40);
  }
  // A file without a picture: the helper's reason, and the helper goes on.
  std::string reason;
  EXPECT_FALSE(helper.Extract(kHelperClips + "/truncated.avi", nullptr, &reason));
  EXPECT_FALSE(reason.empty());
  const pid_t pid = helper.ProcessId();
  EXPECT_TRUE(helper.Extract(kHelperClips + "/green.avi", nullptr));
  EXPECT_EQ(helper.ProcessId(), pid);
  EXPECT_FALSE(Mapped("libavcodec"));
  EXPECT_FALSE(Mapped("libplat_videothumb"));
}

TEST_F(VideoThumbnailHelper, AHelperThatEndedIsReplacedAndAStopGivesTheRequestUp) {
  VideoThumbnailProcess helper;
  ASSERT_TRUE(helper.Extract(kHelperClips + "/red.mpg", nullptr));
  // Ended from outside (as a decoder crash would end it): the next request
  // has a new helper.
  const pid_t first = helper.ProcessId();
  ASSERT_GT(first, 0);
  ASSERT_EQ(::kill(first, SIGKILL), 0);
  ASSERT_TRUE(Ended(first));
  std::string reason;
  EXPECT_TRUE(helper.Extract(kHelperClips + "/blue.wmv", nullptr, &reason)) << reason;
  EXPECT_NE(helper.ProcessId(), first);
  // A stop gives the request up and ends that helper; the next one works.
  const std::atomic<bool> stop{true};
  EXPECT_FALSE(helper.Extract(kHelperClips + "/hd_h264.avi", &stop, &reason));
  EXPECT_EQ(reason, "stopped");
  EXPECT_FALSE(helper.Running());
  EXPECT_TRUE(helper.Extract(kHelperClips + "/green.avi", nullptr));
}

// An idle helper that does not end when its input closes (here frozen with
// SIGSTOP, as a loaded machine or a slow exit would hold it) is killed after
// a short grace: the owner's end is not held up by it.
TEST(VideoThumbnailHelperEnd, AHelperThatDoesNotEndIsKilledAfterAShortGrace) {
  pid_t pid = -1;
  const auto began = std::chrono::steady_clock::now();
  {
    VideoThumbnailProcess helper;
    ASSERT_TRUE(helper.Start());
    pid = helper.ProcessId();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_LT(seconds, 10.0);
  // Reaped by the owner: no such child is left.
  EXPECT_NE(::kill(pid, 0), 0);
}
