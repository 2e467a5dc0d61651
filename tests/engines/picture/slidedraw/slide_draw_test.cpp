// The renderer on the real GStreamer pipeline with a headless window: slides
// made from generated pictures, seeking, the end of the show, tearing down
// from inside the sink, and the list counting only what the source took.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/picture/picture_file.h"
#include "engines/picture/slidedraw/slide_draw.h"
#include "platform/com/hresult.h"
#include "platform/win/display_link.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/test_window.h"
#include "tests/support/message_pump.h"

namespace {

using namespace plat;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
// One second in the show's time units, so a unit is 100 ns; the durations and positions below are
// all multiples of it.
constexpr std::int64_t kShowSecond = 10'000'000;

// Converts the limit to the whole milliseconds PumpFor takes; the tests treat the result as
// whether `done` became true within 15 s by default.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
  return test_support::PumpFor(static_cast<int>(limit.count()), done);
}

// Each test gets a per-process folder holding three one-colour 320x240 JPEGs plus a truncated copy
// of the blue one, and a shown 160x120 popup that owns the show; TearDown destroys both.
class Slides : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps concurrent test processes apart; the folder is not emptied
    // first, so files of the same name are overwritten.
    dir_ = fs::temp_directory_path() / ("slidedraw_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    red_ = Write("red.jpg", 0xFFFF0000u);
    green_ = Write("green.jpg", 0xFF00FF00u);
    blue_ = Write("blue.jpg", 0xFF0000FFu);
    // Half a JPEG: it cannot be decoded and shows black.
    std::ifstream in(blue_, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    broken_ = (dir_ / "broken.jpg").string();
    // Only the first half of the bytes is written (integer division), cutting the JPEG off
    // mid-stream.
    std::ofstream(broken_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));

    owner_ = test_support::CreateTestWindow("SlideDrawTestOwner", &DefWindowProc, WS_POPUP, 160, 120);
    ASSERT_TRUE(owner_);
    ShowWindow(owner_, SW_SHOW);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(dir_, ec);
  }

  // Encodes a uniform picture with default save options apart from the JPEG format; a failed write
  // is not checked.
  std::string Write(const char* name, std::uint32_t colour) {
    const plat::Surface pixels(320, 240, colour);
    picture::SaveOptions options;
    options.format = picture::kFormatJpeg;
    const auto bytes = picture::EncodePicture(pixels, options);
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // Builds `show` into the owner window, reporting to `sink`, with slides of
  // `slide` and transitions of a second.
  void Prepare(CSlideDraw& show, ISlideShowEventSink* sink, std::int64_t slide) {
    // An ASSERT here only leaves Prepare, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // the test. The graph must exist before the owner window is set.
    ASSERT_EQ(show.BuildGraph(), S_OK);
    ASSERT_EQ(show.SetOwnerWindow(owner_), S_OK);
    show.SetNotifyTarget(sink);
    show.SetSlideDuration(slide);
    show.SetTransitionDuration(kShowSecond);
  }

  // The host window's centre pixel as the last frame left it.
  static std::uint32_t Centre(CSlideDraw& show) {
    // Gives 0 while the host window has no surface yet; the alpha byte is forced to 0xFF to match
    // the opaque colours compared against.
    SurfacePtr surface = GetWindowSurface(show.hostWindow());
    if (!surface || surface->empty()) return 0;
    return surface->pixel(surface->width() / 2, surface->height() / 2) | 0xFF000000u;
  }

  fs::path dir_;
  std::string red_, green_, blue_, broken_;
  HWND owner_ = nullptr;
};

// Records each callback; `onEnded` lets a test act from inside OnShowEnded. The flags start at -1
// so an uncalled method differs from a flag of 0.
class RecordingSink : public ISlideShowEventSink {
 public:
  int OnTick() override { return ++ticks; }
  int OnShowEnded() override {
    ++ended;
    if (onEnded) onEnded();
    return 0;
  }
  int OnForeground(std::int32_t flag) override { return foreground = flag; }
  int OnWindowFlag(std::int32_t flag) override { return windowFlag = flag; }
  int OnRewindAtStart() override { return ++rewound; }

  int ticks = 0, ended = 0, rewound = 0, foreground = -1, windowFlag = -1;
  std::function<void()> onEnded;
};

// Compares blue, green and red separately and ignores alpha, since JPEG colours drift a little:
// 0xFF7F8100 against 0xFF808000 differs by 1, 1 and 0, so it passes.
bool Near(std::uint32_t pixel, std::uint32_t expected, int tolerance = 24) {
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>((pixel >> shift) & 0xFF);
    const int b = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

TEST_F(Slides, PlaysSeeksAndEndsOnceEvenWhenTheSinkTearsDown) {
  auto show = MakeComObject<CSlideDraw>();
  ASSERT_TRUE(show);
  RecordingSink sink;
  // Without a graph every stream operation refuses.
  std::int64_t value = 0;
  EXPECT_EQ(show->GetDuration(&value), E_FAIL);
  EXPECT_EQ(show->AddSlide(red_.c_str()), E_FAIL);
  ASSERT_EQ(show->BuildGraph(), S_OK);
  // A second BuildGraph on a built graph is refused.
  EXPECT_EQ(show->BuildGraph(), E_FAIL);
  std::int32_t built = 0;
  show->IsGraphBuilt(&built);
  EXPECT_EQ(built, 1);
  ASSERT_EQ(show->SetOwnerWindow(owner_), S_OK);
  ASSERT_EQ(show->SetNotifyTarget(&sink), S_OK);
  EXPECT_EQ(show->Run(), E_FAIL) << "no slides";
  EXPECT_EQ(show->Pause(), E_FAIL) << "no slides";

  ASSERT_EQ(show->SetSlideDuration(kShowSecond), S_OK);
  ASSERT_EQ(show->SetTransitionDuration(kShowSecond), S_OK);
  for (const std::string* path : {&red_, &green_, &blue_}) ASSERT_EQ(show->AddSlide(path->c_str()), S_OK);
  // Index 7 and index 5 lie past the three slides, so both fail and the count stays 3.
  EXPECT_EQ(show->InsertSlide(7, broken_.c_str()), E_FAIL);
  EXPECT_EQ(show->RemoveSlide(5), E_FAIL);
  EXPECT_EQ(show->slideCount(), 3) << "only slides the source took are counted";
  ASSERT_EQ(show->SetSlideTransition(0, 34), S_OK);
  ASSERT_EQ(show->SetSlideTransition(1, 34), S_OK);
  ASSERT_EQ(show->GetDuration(&value), S_OK);
  // Three one-second slides plus the one-second transitions set after slides 0 and 1: red 0–1,
  // fade 1–2, green 2–3, fade 3–4, blue 4–5, so 5 s.
  EXPECT_EQ(value, 5 * kShowSecond);

  ASSERT_EQ(show->ShowVideo(1), S_OK);
  ASSERT_EQ(show->SeekAndShow(0), S_OK);
  EXPECT_TRUE(PumpUntil([&] { return Near(Centre(*show), 0xFFFF0000u); })) << std::hex << Centre(*show);

  // Halfway through the crossfade from red to green.
  ASSERT_EQ(show->SeekAndShow(kShowSecond * 3 / 2), S_OK);
  // Halfway between 0xFF0000 and 0x00FF00 is about 0x808000; the tolerance is widened to 40 for
  // the blend.
  EXPECT_TRUE(PumpUntil([&] { return Near(Centre(*show), 0xFF808000u, 40); })) << std::hex << Centre(*show);
  ASSERT_EQ(show->GetCurrentPosition(&value), S_OK);
  EXPECT_NEAR(static_cast<double>(value), 1.5 * kShowSecond, 0.1 * kShowSecond);

  // Play from 3.5 s to the end; the sink tears the show down from inside.
  sink.onEnded = [&] { show->TearDown(); };
  // 3.5 s lies in the fade from green to blue, so the show reaches its end 1.5 s later.
  ASSERT_EQ(show->SeekAndShow(kShowSecond * 7 / 2), S_OK);
  ASSERT_EQ(show->Run(), S_OK);
  EXPECT_TRUE(PumpUntil([&] { return sink.ended > 0; }));
  // Pumping 300 ms longer lets a second end notification arrive if one were sent.
  PumpUntil([] { return false; }, 300ms);
  EXPECT_EQ(sink.ended, 1);
  EXPECT_GT(sink.ticks, 0);
  show->IsGraphBuilt(&built);
  // Tearing down drops the graph and empties the slide list.
  EXPECT_EQ(built, 0);
  EXPECT_EQ(show->slideCount(), 0);

  // A new graph after the tear-down.
  ASSERT_EQ(show->BuildGraph(), S_OK);
  ASSERT_EQ(show->AddSlide(broken_.c_str()), S_OK);
  ASSERT_EQ(show->AddSlide(green_.c_str()), S_OK);
  ASSERT_EQ(show->ShowVideo(1), S_OK);  // the tear-down hid the video
  ASSERT_EQ(show->SeekAndShow(0), S_OK);
  // The truncated first slide covers position 0, so the centre must be black within 8 per channel.
  EXPECT_TRUE(PumpUntil([&] { return Near(Centre(*show), 0xFF000000u, 8); })) << "an unreadable slide is black";
}

TEST_F(Slides, AFailingPipelineEndsTheShow) {
  auto show = MakeComObject<CSlideDraw>();
  RecordingSink sink;
  ASSERT_NO_FATAL_FAILURE(Prepare(*show, &sink, 10 * kShowSecond));
  ASSERT_EQ(show->AddSlide(red_.c_str()), S_OK);
  ASSERT_EQ(show->AddSlide(green_.c_str()), S_OK);
  ASSERT_EQ(show->ShowVideo(1), S_OK);
  ASSERT_EQ(show->Run(), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return Near(Centre(*show), 0xFFFF0000u); }));
  // An error posted by the source must end the show just once and stop playback.
  show->source()->PostError("injected failure");
  EXPECT_TRUE(PumpUntil([&] { return sink.ended > 0; }));
  EXPECT_EQ(sink.ended, 1);
  EXPECT_EQ(show->Pause(), E_FAIL) << "the show is no longer playing";
}

TEST_F(Slides, ForegroundAndWindowFlagsReachTheSink) {
  auto show = MakeComObject<CSlideDraw>();
  RecordingSink sink;
  // SetForeground needs both the host window, created by SetOwnerWindow, and a notify target.
  EXPECT_EQ(show->SetForeground(1), E_FAIL) << "no host window yet";
  ASSERT_EQ(show->BuildGraph(), S_OK);
  ASSERT_EQ(show->SetOwnerWindow(owner_), S_OK);
  EXPECT_EQ(show->SetForeground(1), E_FAIL) << "no sink yet";
  show->SetNotifyTarget(&sink);
  EXPECT_EQ(show->SetForeground(1), S_OK);
  EXPECT_EQ(show->SetWindowFlag(0), S_OK);
  EXPECT_EQ(sink.foreground, 1);
  EXPECT_EQ(sink.windowFlag, 0);
  float rate = 0;
  ASSERT_EQ(show->FastForward(2.0f), S_OK);
  show->GetRate(&rate);
  EXPECT_EQ(rate, 2.0f);
  show->Stop();
  show->GetRate(&rate);
  // Stop returns the rate from 2 to 1.
  EXPECT_EQ(rate, 1.0f) << "stopping ends stepping";
}

TEST_F(Slides, RewindSteppingStopsAtTheStartWithOneCallback) {
  auto show = MakeComObject<CSlideDraw>();
  RecordingSink sink;
  ASSERT_NO_FATAL_FAILURE(Prepare(*show, &sink, 2 * kShowSecond));
  for (const std::string* path : {&red_, &green_, &blue_}) ASSERT_EQ(show->AddSlide(path->c_str()), S_OK);
  show->ShowVideo(1);
  // With two-second slides: red 0–2, fade 2–3, green 3–5, so 4 s is on green.
  ASSERT_EQ(show->SeekAndShow(4 * kShowSecond), S_OK);  // on the second slide
  ASSERT_EQ(show->Rewind(2.0f), S_OK);
  EXPECT_TRUE(PumpUntil([&] { return sink.rewound > 0; }));
  // 700 ms more pumping would reveal a repeated rewind callback; afterwards the position must be
  // under half a second and the rate back at 1.
  PumpUntil([] { return false; }, 700ms);
  EXPECT_EQ(sink.rewound, 1);
  std::int64_t position = -1;
  show->GetCurrentPosition(&position);
  EXPECT_LT(position, kShowSecond / 2);
  float rate = 0;
  show->GetRate(&rate);
  EXPECT_EQ(rate, 1.0f);
}

}  // namespace
