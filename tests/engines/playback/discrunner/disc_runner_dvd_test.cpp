// The DVD engine over the real playback library on the generated DVD (two
// titles, a disc menu with two buttons, two audio streams, one subtitle
// stream): open, play to the menu, choose a title by number, read the time,
// with the events reaching a recording sink through the video window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "engines/playback/discrunner/disc_runner.h"
#include "platform/com/hresult.h"
#include "platform/win/message.h"
#include "tests/engines/playback/discrunner/dvd_event_log.h"
#include "tests/outside/tovelax/test_dvd.h"
#include "tests/support/message_pump.h"

namespace {

using namespace plat;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

using tovelax_test::FixtureDir;

// The events but the time, the valid operations and the disc's coming and
// going; the time changes are counted.
class LogSink : public discrunner_test::DvdEventLog {
 public:
  void OnTimeChange(const std::uint32_t*, const std::uint32_t*) override { ++times; }
  void OnValidOperationsChange(std::uint32_t) override {}
  void Reserved10() override {}
  void OnDiscEjected() override {}
  void OnDiscInserted() override {}

  bool Has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
  int times = 0;
};

// Runs the thread's messages (where the library's posts arrive) until
// `done` holds or 20 seconds have passed.
bool PumpUntil(const std::function<bool()>& done) { return test_support::PumpFor(20000, done); }

TEST(DiscRunnerDvd, OpensPlaysTheMenuAndATitle) {
  ASSERT_FALSE(FixtureDir().empty()) << "the test DVD could not be generated";
  const fs::path data = fs::temp_directory_path() / ("discrunner_dvd_" + std::to_string(::getpid()));
  fs::create_directories(data);
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  discrunner::SetLibraryFolder(std::string(MARIVEL_TEST_BIN_DIR) + "/Movie");
  {
    auto engine = MakeComObject<CDiscRunner>();
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->EnsureLibrary(), S_OK);
    int discard = 1;  // no sound card needed
    ASSERT_EQ(engine->DvdOp90(20, &discard), S_OK);
    LogSink sink;
    ASSERT_EQ(engine->SetNotifyTarget(&sink), S_OK);

    const std::string dvd = (FixtureDir() / "dvd").string();
    std::uint32_t bits = 0;
    ASSERT_EQ(engine->GetMediaKind(dvd.c_str(), &bits), S_OK);
    EXPECT_TRUE(bits & 512u);  // a VIDEO_TS folder
    ASSERT_TRUE(SUCCEEDED(engine->Open(dvd.c_str())));
    EXPECT_EQ(engine->disc_kind(), 18);
    int state = 0;
    engine->GetPlayState(&state);
    EXPECT_EQ(state, 2);

    ASSERT_EQ(engine->Play(), S_OK);
    ASSERT_TRUE(PumpUntil([&] { return sink.Has("Domain(2)") && sink.Has("Button(2)"); }))
        << ::testing::PrintToString(sink.log);
    EXPECT_EQ(engine->domain(), 2);

    // In the menu a number picks a button; the menu's buttons number 1..2,
    // so one digit commits at once.
    ASSERT_EQ(engine->EnterDigit(1), S_OK);
    EXPECT_EQ(engine->digit_timer(), 0u);
    ASSERT_TRUE(PumpUntil([&] { return sink.Has("Title(1)") && sink.Has("Chapter(1)"); }))
        << ::testing::PrintToString(sink.log);
    EXPECT_EQ(engine->title(), 1);
    ASSERT_TRUE(PumpUntil([&] { return sink.times > 0; }));
    int audio = 0;
    engine->GetAudioCount(&audio);
    EXPECT_EQ(audio, 2);
    std::uint32_t now = 0;
    EXPECT_EQ(engine->GetCurrentTime(&now), S_OK);
    char language[kDiscRunnerTextChars] = {};
    EXPECT_EQ(engine->GetAudioStreamLanguageText(0, language), S_OK);
    EXPECT_STREQ(language, "English");

    EXPECT_EQ(engine->Close(), S_OK);
    engine->GetPlayState(&state);
    EXPECT_EQ(state, 1);
  }
  discrunner::SetLibraryFolder({});
  std::error_code ec;
  fs::remove_all(data, ec);
}

}  // namespace
