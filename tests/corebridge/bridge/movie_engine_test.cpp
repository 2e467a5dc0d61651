// The Movie controller over the real DVD engine and playback library, on
// the generated test DVD declared as virtual drive D:: entering plays the
// disc, chapters come from the engine's events, the next chapter past the
// title's last one stops, a disc left with its resume point opens there
// again, and a disc of another region plays once its region is applied.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "corebridge/core/movie_config.h"
#include "corebridge/modules/movie/movie_controller.h"
#include "engines/playback/discrunner/disc_runner.h"
#include "engines/playback/discrunner/library_binding.h"
#include "platform/registry/registry.h"
#include "tests/corebridge/bridge/bridge_test_support.h"
#include "tests/outside/tovelax/test_dvd.h"
#include "tests/support/virtual_drive_registry.h"
#include "tests/support/message_pump.h"

namespace bridge_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using tovelax_test::FixtureDir;

void SetDriveValue(const char* name, const std::string& text) {
  ASSERT_EQ(test_support::SetVirtualDriveString('D', name, text), ERROR_SUCCESS);
}

void SetDriveDword(const char* name, DWORD value) {
  ASSERT_EQ(test_support::SetVirtualDriveDword('D', name, value), ERROR_SUCCESS);
}

DWORD DriveDword(const char* name) { return test_support::VirtualDriveDword('D', name); }

// Runs the thread's messages until `done` holds or 20 seconds have passed.
// `done` is checked after every message: a state the events pass through
// counts even when more messages wait behind them (frames keep coming).
bool PumpUntil(const std::function<bool()>& done) { return done() || test_support::PumpFor(20000, done); }

class NullMoviePage final : public PlainMoviePage {
 public:
  explicit NullMoviePage(CMovieConfig*& movie) : movie_(movie) {}
  int ShowPage() override {
    if (movie_) shown.push_back(movie_->m_nMoviePageState);
    return 1;
  }
  std::vector<int> shown;

 private:
  CMovieConfig*& movie_;
};

class MovieEngineTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    ASSERT_FALSE(FixtureDir().empty()) << "the test DVD could not be generated";
    discrunner::SetLibraryFolder(std::string(MARIVEL_TEST_BIN_DIR) + "/Movie");
    UseDisc(FixtureDir() / "dvd");
    Start();
    engine_ = MakeComObject<CDiscRunner>();
    ASSERT_EQ(engine_->EnsureLibrary(), S_OK);
    int discard = 1;  // no sound card needed
    ASSERT_EQ(engine_->DvdOp90(20, &discard), S_OK);
    ASSERT_EQ(engine_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(core_->engine.ReleaseAndGetAddressOf())),
              S_OK);
    movie_ = Config().m_pMovie.get();
    system_->SetMoviePageCallback(&page_);
  }
  void TearDown() override {
    if (system_ && system_->IsStarted()) system_->Stop();
    system_.Reset();
    engine_.Reset();
    discrunner::SetLibraryFolder({});
    BridgeTest::TearDown();
  }

  void UseDisc(const fs::path& folder) {
    SetDriveValue("Path", folder.string());
    SetDriveValue("Type", "cdrom");
    volumes_->volumes = {{'D', DRIVE_CDROM, folder.string(), "DVD", "", "", true}};
  }

  HRESULT Act(const char* name, std::intptr_t a = 0, std::intptr_t b = 0) { return system_->ExecuteAction(name, a, b); }

  ComPtr<ComObject<CDiscRunner>> engine_;
  CMovieConfig* movie_ = nullptr;
  NullMoviePage page_{movie_};
};

TEST_F(MovieEngineTest, EntryPlaysChaptersFollowAndPastTheLastOneStops) {
  ASSERT_EQ(Act("Movie Entry"), S_OK);
  EXPECT_EQ(movie_->m_nDiscType, 4);
  EXPECT_EQ(movie_->m_nPlayState, MOVIE_PLAYING);
  // The disc starts in its menu; its first button plays title 1.
  ASSERT_TRUE(PumpUntil([&] { return (movie_->m_dwDiscCaps & MOVIE_CAP_MENU_NAVIGATION) != 0; }));
  ASSERT_EQ(Act("Movie MenuEnter"), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return movie_->m_nTitleState == 1 && movie_->m_nChapterNumber == 1; }))
      << movie_->m_nTitleState << " " << movie_->m_nChapterNumber;
  EXPECT_EQ(movie_->m_nAudioStreams, 2);

  ASSERT_EQ(Act("Movie NextChapter"), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return movie_->m_nChapterNumber == 2; })) << movie_->m_nChapterNumber << " " << movie_->m_nPlayState;
  EXPECT_EQ(movie_->m_nPlayState, MOVIE_PLAYING);
  ASSERT_EQ(Act("Movie NextChapter"), S_OK);  // title 1 has two chapters
  EXPECT_EQ(movie_->m_nMoviePageState, 4);
  EXPECT_EQ(movie_->m_nPlayState, MOVIE_NO_DISC);
  int state = 0;
  engine_->GetPlayState(&state);
  EXPECT_EQ(state, kDiscClosed);

  // Left with its resume point, the disc opens there on the next entry.
  EXPECT_EQ(system_->Movie().HasDvdResumeState(3), 1);
  system_->OnHome(0, 0);
  ASSERT_EQ(Act("Movie Entry"), S_OK);
  EXPECT_EQ(engine_->GetResumeApplied(), S_OK);
  // It continues in the chapter it was left in, not at the disc's menu.
  ASSERT_TRUE(PumpUntil([&] { return movie_->m_nChapterNumber == 2; }))
      << movie_->m_nNavigationState << " " << movie_->m_nTitleState << " " << movie_->m_nChapterNumber;
  system_->OnHome(0, 0);
}

TEST_F(MovieEngineTest, ADiscOfAnotherRegionPlaysOnceTheRegionIsApplied) {
  // A copy of the disc that plays in region 2 only.
  const fs::path copy = env_.path("region2");
  fs::copy(FixtureDir() / "dvd", copy, fs::copy_options::recursive);
  for (const char* name : {"VIDEO_TS/VIDEO_TS.IFO", "VIDEO_TS/VIDEO_TS.BUP"}) {
    std::fstream file(copy / name, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(file);
    file.seekp(0x23);
    file.put(static_cast<char>(0xFD));
  }
  UseDisc(copy);
  SetDriveDword("Region", 1);

  ASSERT_EQ(Act("Movie Entry"), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return movie_->m_nMoviePageState == 19; })) << movie_->m_nMoviePageState;
  EXPECT_EQ(movie_->m_nDiscRegion, 2);
  EXPECT_EQ(movie_->m_nSystemRegion, 1);
  EXPECT_EQ(movie_->m_nRegionChangesLeft, 5);
  EXPECT_EQ(movie_->m_nPlayState, MOVIE_STOPPED);

  ASSERT_EQ(Act("Movie Apply RegionCode"), S_OK);
  EXPECT_EQ(movie_->m_nPlayState, MOVIE_PLAYING);
  EXPECT_EQ(DriveDword("Region"), 2u);
  EXPECT_EQ(DriveDword("RegionChanges"), 4u);
  // The disc now plays: its menu or a title comes up.
  ASSERT_TRUE(PumpUntil([&] {
    return (movie_->m_dwDiscCaps & MOVIE_CAP_MENU_NAVIGATION) != 0 || movie_->m_nTitleState != 0;
  }));
  system_->OnHome(0, 0);
}

}  // namespace
}  // namespace bridge_test
