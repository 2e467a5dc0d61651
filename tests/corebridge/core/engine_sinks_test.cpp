// The player and WMA ripper event sinks of the UI-system object, against a
// recording frame and Music page, a stub player and a fake ripper served by
// the core object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "corebridge/core/music_config.h"
#include "corebridge/core/photo_config.h"
#include "corebridge/modules/music/music_controller.h"
#include "interfaces/cdtowma.h"
#include "tests/corebridge/bridge/bridge_test_support.h"
#include "tests/corebridge/core/stub_wm_player.h"
#include "tests/support/null_frame_services.h"

namespace {

using namespace plat;
using bridge_test::Pump;

using Log = std::vector<std::string>;

// Compares whole entries only, so "Redraw 0" never matches "Redraw 01"; an empty log gives false.
bool Has(const Log& log, const std::string& entry) {
  for (const auto& e : log)
    if (e == entry) return true;
  return false;
}

// The frame's services; the calls the sinks make are logged.
class SinkFrame final : public test_support::NullFrameServices {
 public:
  // Keeps a reference to the fixture's log, so the log must outlive the frame; the fixture
  // declares log_ before frame_, so it is built first.
  explicit SinkFrame(Log& log) : log_(log) {}
  int SetCaptionBarVisible(int s, int a) override { return Add("SetCaptionBarVisible", s, a); }
  // Answers playbackBarResult instead of 1, so the pause and stop tests can check that the sink
  // returns the playback bar's answer as its own.
  int NotifyPlaybackBar(int v) override {
    Add("NotifyPlaybackBar", v);
    return playbackBarResult;
  }
  int SetPlaybackBarVisible(int s, int a) override { return Add("SetPlaybackBarVisible", s, a); }
  int EnableMonitorPowerOff(int e) override { return Add("EnableMonitorPowerOff", e); }
  int ShowOsdTextW(const std::u16string& text) override { return Add("ShowOsdTextW " + plat::Utf16ToUtf8(text)); }
  int ShowOsdText(const std::string& text) override { return Add("ShowOsdText " + text); }
  // The second number in the entry is the frame's osd value at the time of the call; the pause
  // test sees it as 0 or 2000 depending on the notice setting.
  int ShowOsdStringId(const std::string& key) override { return Add("ShowOsdStringId " + key, osd); }
  int HideOsd() override { return Add("HideOsd"); }

  int playbackBarResult = 7;

 private:
  // -1 marks an absent argument, so a real -1 would drop out of the entry; for example
  // Add("SetCaptionBarVisible", 1, 0) logs "SetCaptionBarVisible 1 0". Every logged call answers
  // 1.
  int Add(const std::string& name, int a = -1, int b = -1) {
    std::string entry = name;
    if (a != -1) entry += " " + std::to_string(a);
    if (b != -1) entry += " " + std::to_string(b);
    log_.push_back(entry);
    return 1;
  }
  Log& log_;
};

// Logs only the page calls the sinks are expected to drive; the window, browser, invalidate and
// list-action calls answer without logging, so they never appear in an expected log.
class SinkMusicPage final : public IMusicPageEvents {
 public:
  explicit SinkMusicPage(Log& log) : log_(log) {}
  int EnterModule() override { return Add("EnterModule"); }
  int ShowPage() override { return Add("ShowPage"); }
  int RefreshListPanel() override { return Add("RefreshListPanel"); }
  int OnMouseActivity() override { return Add("OnMouseActivity"); }
  int GetDisplayWindow(HWND*, RECT*) override { return 0; }
  // Returns redrawResult (3), which the finish, abort, click and Enter-key tests expect the sink
  // to pass back unchanged.
  int Redraw(int flag) override {
    Add("Redraw " + std::to_string(flag));
    return redrawResult;
  }
  int ShowListPanelItem() override { return Add("ShowListPanelItem"); }
  int OpenBrowserFolder() override { return 1; }
  int SortBrowser() override { return 1; }
  int GetBrowserFolder(std::string*, int) override { return 1; }
  int InvalidateFrame() override { return 1; }
  // The cast truncates, so 61.5 seconds logs as "DrawCurrentTime 61"; the 5 it returns is what
  // OnPosition answers in the Music module.
  int DrawCurrentTime(double seconds) override {
    Add("DrawCurrentTime " + std::to_string(static_cast<int>(seconds)));
    return 5;
  }
  int PressListActionByName(const char*, const char*) override { return 1; }

  int redrawResult = 3;

 private:
  int Add(const std::string& entry) {
    log_.push_back(entry);
    return 1;
  }
  Log& log_;
};

// A WMA ripper whose position query can fail.
class FakeRipper : public ICdToWma {
 public:
  using Interfaces = InterfaceList<ICdToWma>;
  HRESULT Initialize() override { return E_NOTIMPL; }
  // Stop and Uninitialize are the only recorded calls, so tests can check that finishing or
  // aborting tears the ripper down in the order Stop, then Uninitialize.
  HRESULT Uninitialize() override {
    calls.push_back("Uninitialize");
    return S_OK;
  }
  HRESULT SetEventSink(IRipperEventSink*) override { return E_NOTIMPL; }
  HRESULT FindCaptureFilter(const char*) override { return E_NOTIMPL; }
  HRESULT OpenSourceW(const plat::WCHAR*) override { return E_NOTIMPL; }
  HRESULT OpenSource(const char*) override { return E_NOTIMPL; }
  HRESULT BuildRipGraph(const char*, int, int) override { return E_NOTIMPL; }
  HRESULT GetDuration(std::int64_t* value) override {
    *value = duration;
    return S_OK;
  }
  // With positionReadable false this fails and leaves *value untouched, which sends the finish
  // handler down its path that depends on whether a stop was requested.
  HRESULT GetPosition(std::int64_t* value) override {
    if (!positionReadable) return E_FAIL;
    *value = position;
    return S_OK;
  }
  HRESULT Run() override { return E_NOTIMPL; }
  HRESULT Pause() override { return E_NOTIMPL; }
  HRESULT Stop() override {
    calls.push_back("Stop");
    return S_OK;
  }
  HRESULT SetVideoOwner(plat::HWND) override { return E_NOTIMPL; }
  HRESULT SetVideoPosition(int, int, int, int) override { return E_NOTIMPL; }
  HRESULT GetVideoPosition(int*, int*, int*, int*) override { return E_NOTIMPL; }
  HRESULT ShowVideo(int) override { return E_NOTIMPL; }

  // Equal position and duration count as a track ripped to its end; one less counts as one tick
  // short and incomplete.
  std::int64_t position = 0;
  std::int64_t duration = 0;
  bool positionReadable = true;
  std::vector<std::string> calls;
};

class SinkCoreObject : public bridge_test::TestCoreObject {
 public:
  // Answers IID_ICdToWma from the held ripper, or E_NOINTERFACE when none is set; every other
  // interface goes to the base test core object.
  HRESULT FallbackQueryInterface(const IID& iid, void** out) {
    if (iid == IID_ICdToWma) {
      if (!ripper) return E_NOINTERFACE;
      return ripper->QueryInterface(iid, out);
    }
    return TestCoreObject::FallbackQueryInterface(iid, out);
  }
  // Shares the fixture's ripper_ object, so calls recorded through the core are visible in
  // ripper_->calls.
  ComPtr<ComObject<FakeRipper>> ripper;
};

// A player with a current medium, fast-forward and rewind answers, a
// search progress and a Run result.
class FakePlayer : public sinks_test::StubWMPlayer {
 public:
  // Records every name asked for, the failing one included, before answering; failingAttribute
  // fails only that name, and unknown names answer an empty string with S_OK.
  HRESULT GetCurPlayingTrackInfo(BSTR attribute, BSTR* value) override {
    const std::string name = BstrToUtf8(attribute);
    reads.push_back(name);
    if (name == failingAttribute) return E_FAIL;
    const auto it = attributes.find(name);
    *value = SysAllocStringUtf8(it == attributes.end() ? std::string() : it->second);
    return S_OK;
  }
  // Maps the flags to S_OK or E_FAIL; with ffAvailable false the playing test expects
  // m_bCanFastForward 0 and m_bCanRewind 1.
  HRESULT IsFFAvailable() override { return ffAvailable ? S_OK : E_FAIL; }
  HRESULT IsFRAvailable() override { return frAvailable ? S_OK : E_FAIL; }
  // Counts calls and answers runResult, so the Photo-module stop test can drive the slide-show
  // restart to success or failure.
  HRESULT Run() override {
    ++runs;
    return runResult;
  }
  // Fills both outputs yet returns E_FAIL; the search test still expects the counters to be copied
  // into the Music config.
  HRESULT GetSearchProgress(int* percent, DWORD* files) override {
    *percent = searchPercent;
    *files = searchFiles;
    return E_FAIL;
  }

  // Holds the seven attributes the media-change read asks for; SourceURL equals the second and
  // third library tracks in that test, and one test swaps it for a video path to force a stop.
  std::map<std::string, std::string> attributes{
      {"Album", "Blue Hours"},    {"Artist", "Ana Lind"},  {"Name", "Morning"},
      {"SourceURL", "/music/morning.mp3"}, {"Duration", "03:12"}, {"WM/WMCollectionID", "{A1}"},
      {"ReleaseDate", "2019"}};
  std::string failingAttribute;
  // Names in the order they were asked; the tests compare the whole order or only the count.
  std::vector<std::string> reads;
  bool ffAvailable = true;
  bool frAvailable = true;
  HRESULT runResult = S_OK;
  int runs = 0;
  int searchPercent = 0;
  DWORD searchFiles = 0;
};

class EngineSinksTest : public ::testing::Test {
 protected:
  // The volume source is set before the system is made and cleared last in TearDown.
  void SetUp() override {
    SetVolumeSource(std::make_shared<FakeVolumeSource>());
    CUISystemServices services;
    // Captures this and reads ripper_ each time it is called, so a restart after ripper_.Reset()
    // builds a core with no ripper. AddRef gives the caller its own reference, since the local
    // core pointer releases its reference on return.
    services.createCoreObject = [this](IUnknown** out) {
      auto core = MakeComObject<SinkCoreObject>();
      core->drives = MakeComObject<CDriveEnumerator>();
      core->ripper = ripper_;
      *out = core->NonDelegatingUnknown();
      (*out)->AddRef();
      return S_OK;
    };
    services.clock = &clock_;
    // One hour in milliseconds.
    services.scheduleTimerPeriodMs = 3'600'000;
    system_ = MakeComObject<CUISystem>(std::move(services));
    ASSERT_TRUE(system_);
    system_->SetUICallback(&frame_);
    system_->SetMusicPageCallback(&page_);
    // Steps go into the same log as the frame and page calls, so expected logs show steps and UI
    // calls interleaved in call order.
    system_->m_onControllerStep = [this](const char* step) { log_.push_back(std::string("step ") + step); };
    ASSERT_EQ(system_->Start(), S_OK);
    // The player is attached only after Start succeeds; Pump then drains the start-up messages and
    // the log is cleared, so each test sees only its own calls.
    system_->SetWMPlayer(ComPtr<IWMPlayer>(player_.Get()));
    Pump();
    log_.clear();
  }
  void TearDown() override {
    // Detaches the player before stopping, so no player event reaches a stopped system, then
    // releases the system.
    system_->SetWMPlayer(nullptr);
    system_->Stop();
    system_.Reset();
    SetVolumeSource(nullptr);
  }

  CConfig& Config() { return *system_->Config(); }
  CMusicConfig& Music() { return *Config().m_pMusic; }
  IWMPlayerEventSink& Player() { return *system_->WMPlayerEventSink(); }
  IRipperEventSink& Ripper() { return *system_->WmaRipperSink(); }
  // Pushes onto the page history; the last page pushed is the top, so OnPage(9) then OnPage(24)
  // leaves 24 on top with 9 beneath it.
  void OnPage(int page) { Music().PushMusicPage(page); }
  bool Logged(const std::string& entry) const { return Has(log_, entry); }

  // Members are built in declaration order and destroyed in reverse: log_ exists before the frame
  // and page that hold references to it, and system_ goes first.
  settings_test::TempEnvironment env_;
  settings_test::FixedClock clock_{settings_test::At(2026, 3, 2, 12, 0, 0)};
  Log log_;
  SinkFrame frame_{log_};
  SinkMusicPage page_{log_};
  ComPtr<ComObject<FakeRipper>> ripper_ = MakeComObject<FakeRipper>();
  ComPtr<ComObject<FakePlayer>> player_ = MakeComObject<FakePlayer>();
  ComPtr<ComObject<CUISystem>> system_;
};

// ---- The WMA ripper's sink ---------------------------------------------------

class RipperSinkTest : public EngineSinksTest {
 protected:
  void SetUp() override {
    EngineSinksTest::SetUp();
    // Three jobs with outputs track0.wma to track2.wma under HOME; the index starts at the first
    // one and ripping is on.
    for (int i = 0; i < 3; ++i) {
      MusicRecord entry;
      entry.strTexts[CMusicConfig::kRipOutputPathText] = (std::filesystem::path(std::getenv("HOME")) / ("track" + std::to_string(i) + ".wma")).string();
      Music().m_vecRipJobs.push_back(entry);
    }
    Music().m_bRipping = 1;
    Music().m_nRipIndex = 0;
    Music().m_nRippingFormat = 2;
  }
  // Indexes the job list without a range check; callers pass 0 to 2.
  std::string Status(int i) { return Music().m_vecRipJobs[static_cast<std::size_t>(i)].strTexts[CMusicConfig::kRipStatusText]; }
  std::filesystem::path Output(int i) {
    return Music().m_vecRipJobs[static_cast<std::size_t>(i)].strTexts[CMusicConfig::kRipOutputPathText];
  }
  // Puts a file at the output path so tests can see whether cleanup deleted it.
  void WriteOutput(int i) { std::ofstream(Output(i)) << "partial"; }
  // Whether the rip loop's wake-up message waits in this thread's queue.
  bool WakeUpPosted() {
    MSG msg;
    bool posted = false;
    // Remove flag 1 drains every WM_USER message, so a second call finds nothing unless a new
    // message was posted; only thread messages with no window count.
    while (PeekMessage(&msg, nullptr, WM_USER, WM_USER, 1))
      if (msg.hwnd == nullptr) posted = true;
    return posted;
  }
};

// 0.999 gives "Copying  99%", which shows truncation rather than rounding. Page 24 only redraws,
// and an index of 3 (past the three jobs) or -1 writes nothing; every case logs "Redraw 0" and
// returns 1.
TEST_F(RipperSinkTest, ProgressWritesTheTruncatedPercentOnTheCopyPagesOnly) {
  struct Case {
    int page;
    float fraction;
    int ripIndex;
    const char* status;  // of entry 0
  };
  const Case cases[] = {
      {25, 0.999f, 0, "Copying  99%"},
      {26, 0.5f, 0, "Copying  50%"},
      {25, 0.0f, 0, "Copying  0%"},
      {24, 0.5f, 0, ""},  // redrawn, nothing written
      {25, 0.5f, 3, ""},  // index past the list: the list is left alone
      {25, 0.5f, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.fraction) + " " + std::to_string(c.ripIndex));
    // Resets the history and entry 0's status each round, so no case sees an earlier case's page
    // or text.
    Music().m_arrPageHistory.clear();
    Music().m_vecRipJobs[0].strTexts[CMusicConfig::kRipStatusText].clear();
    OnPage(c.page);
    Music().m_nRipIndex = c.ripIndex;
    log_.clear();
    EXPECT_EQ(Ripper().OnProgress(c.fraction), 1);
    EXPECT_EQ(Status(0), c.status);
    EXPECT_EQ(log_, Log{"Redraw 0"});
  }
}

// A return of 0 asks the ripper to stop; this happens both when ripping is off and when no Music
// page is set, and neither case logs or writes a status.
TEST_F(RipperSinkTest, ProgressAsksToStopWhenNoRipRunsOrNoPage) {
  OnPage(25);
  Music().m_bRipping = 0;
  EXPECT_EQ(Ripper().OnProgress(0.5f), 0);
  Music().m_bRipping = 1;
  system_->SetMusicPageCallback(nullptr);
  EXPECT_EQ(Ripper().OnProgress(0.5f), 0);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(Status(0), "");
}

// Position equal to duration counts as complete: Complete status, index advanced to 1, track-done
// set, ripper stopped then uninitialized, a wake-up posted, file kept, and no cleanup step.
TEST_F(RipperSinkTest, FinishAtTheEndOfTheTrackCompletesItAndWakesTheRipLoop) {
  ripper_->position = ripper_->duration = 1'800'000'000;
  WriteOutput(0);
  EXPECT_EQ(Ripper().OnFinished(), page_.redrawResult);
  EXPECT_EQ(Status(0), "Complete");
  EXPECT_EQ(Music().m_nRipIndex, 1);
  EXPECT_EQ(Music().m_bRipTrackDone, 1);
  EXPECT_EQ(Music().m_bRipping, 1);
  EXPECT_EQ(ripper_->calls, (std::vector<std::string>{"Stop", "Uninitialize"}));
  EXPECT_TRUE(WakeUpPosted());
  EXPECT_TRUE(std::filesystem::exists(Output(0)));
  EXPECT_FALSE(Logged("step CleanupIncompleteRip"));
}

// One tick short cleans up the current job (index 1) only: its status and file go, job 2 is
// untouched, the index stays, ripping is turned off, and no wake-up is posted.
TEST_F(RipperSinkTest, FinishOneTickShortCleansUpThatTrack) {
  ripper_->duration = 1'800'000'000;
  ripper_->position = ripper_->duration - 1;
  Music().m_nRipIndex = 1;
  WriteOutput(1);
  WriteOutput(2);
  EXPECT_EQ(Ripper().OnFinished(), page_.redrawResult);
  EXPECT_TRUE(Logged("step CleanupIncompleteRip"));
  // The track's own entry and file, not the next one's.
  EXPECT_EQ(Status(1), "Incomplete");
  EXPECT_EQ(Status(2), "");
  EXPECT_FALSE(std::filesystem::exists(Output(1)));
  EXPECT_TRUE(std::filesystem::exists(Output(2)));
  EXPECT_EQ(Music().m_nRipIndex, 1);
  EXPECT_EQ(Music().m_bRipTrackDone, 0);
  EXPECT_EQ(Music().m_bRipping, 0);
  EXPECT_FALSE(WakeUpPosted());
}

// If the position cannot be read and no stop was requested, the track is treated as finished.
TEST_F(RipperSinkTest, UnreadablePositionAfterACompletionKeepsTheTrack) {
  ripper_->duration = 1'800'000'000;
  ripper_->positionReadable = false;
  WriteOutput(0);
  Ripper().OnFinished();
  EXPECT_EQ(Status(0), "Complete");
  EXPECT_EQ(Music().m_bRipTrackDone, 1);
  EXPECT_TRUE(std::filesystem::exists(Output(0)));
  EXPECT_TRUE(WakeUpPosted());
}

// OnProgress returning 0 while ripping is off records a stop request, so the later unreadable
// position counts as incomplete and the file is deleted.
TEST_F(RipperSinkTest, UnreadablePositionAfterAStopRequestIsIncomplete) {
  ripper_->duration = 1'800'000'000;
  ripper_->positionReadable = false;
  WriteOutput(0);
  Music().m_bRipping = 0;  // the rip was stopped: progress asks the ripper to end
  ASSERT_EQ(Ripper().OnProgress(0.4f), 0);
  Ripper().OnFinished();
  EXPECT_EQ(Status(0), "Incomplete");
  EXPECT_FALSE(std::filesystem::exists(Output(0)));
  EXPECT_EQ(Music().m_bRipTrackDone, 0);
}

// A later OnProgress with ripping on returns 1 and drops the earlier stop request, so the
// unreadable-position finish counts as complete again.
TEST_F(RipperSinkTest, AStopRequestLastsOnlyUntilTheRipRunsAgain) {
  ripper_->duration = 1'800'000'000;
  ripper_->positionReadable = false;
  Music().m_bRipping = 0;
  ASSERT_EQ(Ripper().OnProgress(0.4f), 0);
  Music().m_bRipping = 1;
  ASSERT_EQ(Ripper().OnProgress(0.9f), 1);
  Ripper().OnFinished();
  EXPECT_EQ(Status(0), "Complete");
  EXPECT_EQ(Music().m_bRipTrackDone, 1);
}

// Three finishes move the index to 3, the job count. A fourth finish, and one at index -1, return
// 0 without calling the ripper or logging.
TEST_F(RipperSinkTest, FinishWalksTheListAndRefusesPastItsEnd) {
  ripper_->position = ripper_->duration = 10;
  for (int i = 0; i < 3; ++i) {
    Music().m_bRipTrackDone = 0;
    EXPECT_EQ(Ripper().OnFinished(), page_.redrawResult);
    EXPECT_EQ(Status(i), "Complete");
  }
  EXPECT_EQ(Music().m_nRipIndex, 3);
  ripper_->calls.clear();
  log_.clear();
  EXPECT_EQ(Ripper().OnFinished(), 0);
  EXPECT_EQ(Music().m_nRipIndex, 3);
  EXPECT_TRUE(ripper_->calls.empty());
  EXPECT_TRUE(log_.empty());

  Music().m_nRipIndex = -1;
  EXPECT_EQ(Ripper().OnFinished(), 0);
  EXPECT_TRUE(ripper_->calls.empty());
}

TEST_F(RipperSinkTest, FinishWithoutTheRipperMarksCompleteOnly) {
  // The core object is made at Start, so ripper_ must be reset between Stop and Start for the new
  // core to have no ripper.
  system_->Stop();
  ripper_.Reset();
  ASSERT_EQ(system_->Start(), S_OK);
  Pump();
  log_.clear();
  // Without a ripper the finish still marks the job Complete and advances, but track-done stays 0
  // and no wake-up is posted.
  EXPECT_EQ(Ripper().OnFinished(), page_.redrawResult);
  EXPECT_EQ(Status(0), "Complete");
  EXPECT_EQ(Music().m_nRipIndex, 1);
  EXPECT_EQ(Music().m_bRipTrackDone, 0);
  EXPECT_FALSE(Logged("step CleanupIncompleteRip"));
  EXPECT_FALSE(WakeUpPosted());
}

TEST_F(RipperSinkTest, AbortCleansUpAndRedraws) {
  WriteOutput(0);
  // Abort runs the cleanup step before the redraw, marks the job Incomplete, deletes its file and
  // tears the ripper down; with no Music page it returns 0 and logs nothing.
  EXPECT_EQ(Ripper().OnAborted(), page_.redrawResult);
  EXPECT_EQ(log_, (Log{"step CleanupIncompleteRip", "Redraw 0"}));
  EXPECT_EQ(Status(0), "Incomplete");
  EXPECT_FALSE(std::filesystem::exists(Output(0)));
  EXPECT_EQ(ripper_->calls, (std::vector<std::string>{"Stop", "Uninitialize"}));

  system_->SetMusicPageCallback(nullptr);
  log_.clear();
  EXPECT_EQ(Ripper().OnAborted(), 0);
  EXPECT_TRUE(log_.empty());
}

// ---- The player's sink --------------------------------------------------------

TEST_F(EngineSinksTest, MediaChangeReadsTheSevenAttributesAndFollowsTheEntry) {
  Config().m_nActiveModule = MODULE_MUSIC;
  Music().m_nMusicState = MUSIC_PLAYING;
  Music().m_bMediaInfoRead = 0;
  OnPage(9);
  // The sink follows the first library track whose URL equals SourceURL, so the expected index is
  // 1, not the duplicate at 2.
  for (const char* url : {"/music/other.mp3", "/music/morning.mp3", "/music/morning.mp3"}) {
    MusicRecord track;
    track.strTexts[CMusicConfig::kTrackUrlText] = url;
    Music().m_vecLibraryTracks.push_back(track);
  }
  EXPECT_EQ(Player().OnMediaChange(), S_OK);
  EXPECT_EQ(player_->reads, (std::vector<std::string>{"Album", "Artist", "Name", "SourceURL", "Duration",
                                                       "WM/WMCollectionID", "ReleaseDate"}));
  EXPECT_EQ(Music().m_wstrMediaAlbum, "Blue Hours");
  EXPECT_EQ(Music().m_wstrMediaName, "Morning");
  EXPECT_EQ(Music().m_wstrMediaReleaseDate, "2019");
  EXPECT_EQ(Music().m_bMediaInfoRead, 1);
  EXPECT_EQ(Music().m_nNowPlayingIndex, 1);
  EXPECT_EQ(log_, (Log{"step OnMusicAlbumArtPath 1", "ShowListPanelItem"}));
}

TEST_F(EngineSinksTest, MediaChangeStopsAtTheFirstFailingAttribute) {
  Config().m_nActiveModule = MODULE_MUSIC;
  Music().m_bMediaInfoRead = 0;
  Music().m_wstrMediaDuration = "old";
  Music().m_wstrMediaReleaseDate = "old";
  // Duration is the fifth attribute read, so the four before it are stored while Duration and
  // ReleaseDate keep "old" and the read flag stays 0.
  player_->failingAttribute = "Duration";
  OnPage(24);  // stopped: no entry is followed; song info shows on the visualization
  Music().m_nNowPlayingIndex = 4;
  EXPECT_EQ(Player().OnMediaChange(), E_FAIL);
  EXPECT_EQ(Music().m_wstrMediaUrl, "/music/morning.mp3");
  EXPECT_EQ(Music().m_wstrMediaDuration, "old");
  EXPECT_EQ(Music().m_wstrMediaReleaseDate, "old");
  EXPECT_EQ(Music().m_bMediaInfoRead, 0);
  EXPECT_EQ(Music().m_nNowPlayingIndex, 4);
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_EQ(log_[0], "step MusicShowSongInfo");
  // The text shows title, album and artist, with a line break after each of the first two.
  EXPECT_EQ(log_[1], "ShowOsdTextW MUSIC_TITLE : Morning\nMUSIC_ALBUM : Blue Hours\nMUSIC_ARTIST : Ana Lind");
}

TEST_F(EngineSinksTest, PlayingInTheMusicModuleSetsTheScanAbilitiesAndTheBars) {
  Config().m_nActiveModule = MODULE_MUSIC;
  // Resuming from paused reads only SourceURL, not the full set of media attributes.
  Music().m_nMusicState = MUSIC_PAUSED;  // resuming: no media change
  frame_.vendor = 2;
  player_->ffAvailable = false;
  EXPECT_EQ(Player().OnPlaying(), 1);
  EXPECT_EQ(Music().m_bCanFastForward, 0);
  EXPECT_EQ(Music().m_bCanRewind, 1);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_PLAYING);
  EXPECT_EQ(log_, (Log{"EnableMonitorPowerOff 0", "Redraw 0", "NotifyPlaybackBar 0"}));
  EXPECT_EQ(player_->reads, std::vector<std::string>{"SourceURL"});
}

TEST_F(EngineSinksTest, PlayingByModuleAndStopRequests) {
  // Radio from stopped reads the medium first.
  Config().m_nActiveModule = MODULE_RADIO;
  // Starting from stopped in the Radio module reads the medium, eight reads in all.
  EXPECT_EQ(Player().OnPlaying(), 1);
  EXPECT_EQ(player_->reads.size(), 8u);
  EXPECT_FALSE(Logged("EnableMonitorPowerOff 0"));  // vendor 0

  // The slide show's background music.
  Config().m_nActiveModule = MODULE_PHOTO;
  // The slide show's background music returns 0 and sets the photo music state to 1.
  EXPECT_EQ(Player().OnPlaying(), 0);
  EXPECT_EQ(Config().m_pPhoto->m_nMusicState, 1);

  Config().m_nActiveModule = MODULE_VIDEO;
  EXPECT_EQ(Player().OnPlaying(), 0);

  // A stop asked for beforehand.
  Config().m_nActiveModule = MODULE_MUSIC;
  // The request is consumed: it is cleared to 0, the state becomes stopped, and the stop step runs
  // before "Redraw 1".
  Music().m_bStopOnNextPlay = 1;
  Music().m_nMusicState = MUSIC_PLAYING;
  log_.clear();
  EXPECT_EQ(Player().OnPlaying(), 0);
  EXPECT_EQ(Music().m_bStopOnNextPlay, 0);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_STOPPED);
  EXPECT_EQ(log_, (Log{"step OnMusicStop", "Redraw 1"}));

  // A medium the Music module does not play is stopped.
  player_->attributes["SourceURL"] = "/videos/clip.avi";
  log_.clear();
  EXPECT_EQ(Player().OnPlaying(), 0);
  EXPECT_EQ(log_, (Log{"step OnMusicStop", "Redraw 1"}));
}

TEST_F(EngineSinksTest, PauseShowsTheNoticeAsTheSettingSays) {
  EXPECT_EQ(Player().OnPaused(), 0);  // home
  Config().m_nActiveModule = MODULE_MUSIC;
  Config().m_bPauseNoticeText = 1;
  // In the Music module the pause returns the playback bar's answer and sets the state to paused.
  EXPECT_EQ(Player().OnPaused(), frame_.playbackBarResult);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_PAUSED);
  EXPECT_EQ(log_, (Log{"Redraw 0", "HideOsd", "ShowOsdStringId PAUSE 0", "NotifyPlaybackBar 0"}));

  // With the text-notice setting off, the notice is logged with 2000 in place of 0.
  Config().m_bPauseNoticeText = 0;
  log_.clear();
  Player().OnPaused();
  EXPECT_TRUE(Logged("ShowOsdStringId PAUSE 2000"));

  // Vendors 1 and 2 show no notice off the visualization page.
  Config().m_nVendorId = 1;
  log_.clear();
  Player().OnPaused();
  EXPECT_EQ(log_, (Log{"Redraw 0", "HideOsd", "NotifyPlaybackBar 0"}));
}

// Stopping on page 24 with 9 beneath returns to 9, resets the state, index and position, and frees
// the monitor power-off. The whole sequence is checked in order.
TEST_F(EngineSinksTest, StopOnTheVisualizationReturnsToTheListAndFreesTheMonitor) {
  Config().m_nActiveModule = MODULE_MUSIC;
  Music().m_nMusicState = MUSIC_PLAYING;
  Music().m_nNowPlayingIndex = 2;
  Music().m_dPlayPosition = 42;
  frame_.vendor = 3;
  OnPage(9);
  OnPage(24);
  EXPECT_EQ(Player().OnStopped(), frame_.playbackBarResult);
  int top = 0;
  ASSERT_TRUE(Music().PeekMusicPage(top));
  EXPECT_EQ(top, 9);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_STOPPED);
  EXPECT_EQ(Music().m_nNowPlayingIndex, -1);
  EXPECT_EQ(Music().m_dPlayPosition, 0);
  EXPECT_EQ(log_, (Log{"step MusicPlaySelected", "ShowPage", "RefreshListPanel", "HideOsd",
                       "ShowOsdStringId STOP 2000", "SetCaptionBarVisible 1 0", "SetPlaybackBarVisible 0 0",
                       "EnableMonitorPowerOff 1", "Redraw 0", "NotifyPlaybackBar 0"}));

  // Page 4 is not redrawn.
  Music().m_arrPageHistory = {4};
  log_.clear();
  Player().OnStopped();
  EXPECT_FALSE(Logged("Redraw 0"));
}

TEST_F(EngineSinksTest, StopInThePhotoModuleRestartsTheSlideShowMusic) {
  Config().m_nActiveModule = MODULE_PHOTO;
  Config().m_pPhoto->m_nMusicState = 1;
  EXPECT_EQ(Player().OnStopped(), 0);  // no slide show
  EXPECT_EQ(player_->runs, 0);

  // Only a photo page state of 3 counts as a running slide show. A failed Run still returns 1 but
  // sets the photo music state to 0.
  Config().m_pPhoto->m_nPhotoPageState = 3;
  EXPECT_EQ(Player().OnStopped(), 1);
  EXPECT_EQ(player_->runs, 1);
  EXPECT_EQ(Config().m_pPhoto->m_nMusicState, 1);
  player_->runResult = E_FAIL;
  EXPECT_EQ(Player().OnStopped(), 1);
  EXPECT_EQ(Config().m_pPhoto->m_nMusicState, 0);

  Config().m_nActiveModule = MODULE_TV;
  EXPECT_EQ(Player().OnStopped(), 0);
}

TEST_F(EngineSinksTest, EndReadyAndPointerEvents) {
  Music().m_dPlayPosition = 12;
  // Ending the medium sets the play position to 0.
  EXPECT_EQ(Player().OnMediaEnded(), 0);
  EXPECT_EQ(Music().m_dPlayPosition, 0);

  // Ready while playing in the Radio module stops and runs the stop path.
  Config().m_nActiveModule = MODULE_RADIO;
  Music().m_nMusicState = MUSIC_PLAYING;
  // Ready while playing in the Radio module runs the stop path; the second Ready finds the state
  // stopped and does nothing.
  EXPECT_EQ(Player().OnReady(), 0);
  EXPECT_EQ(log_.front(), "step OnMusicStop");
  EXPECT_TRUE(Logged("SetCaptionBarVisible 1 0"));
  log_.clear();
  EXPECT_EQ(Player().OnReady(), 0);  // now stopped
  EXPECT_TRUE(log_.empty());

  // Mouse movement is passed to the page as OnMouseActivity; with no active module it returns 0.
  EXPECT_EQ(Player().OnMouseMove(), 1);
  EXPECT_EQ(log_, Log{"OnMouseActivity"});
  EXPECT_EQ(Player().OnClick(), 0);  // not on the visualization

  OnPage(19);
  OnPage(24);
  log_.clear();
  // A click on page 24 returns to page 19, plays the selection and returns the page's redraw
  // answer.
  EXPECT_EQ(Player().OnClick(), page_.redrawResult);
  EXPECT_EQ(log_, (Log{"step MusicPlaySelected", "ShowPage", "RefreshListPanel", "ShowListPanelItem", "Redraw 0"}));

  Config().m_nActiveModule = MODULE_NONE;
  EXPECT_EQ(Player().OnMouseMove(), 0);
}

TEST_F(EngineSinksTest, KeysOnTheVisualizationRunTheirMusicActions) {
  Config().m_nActiveModule = MODULE_MUSIC;
  OnPage(6);
  // With only page 6 in the history, keys return 1 and run no step.
  EXPECT_EQ(Player().OnKeyDown(VK_UP, 0), 1);
  EXPECT_TRUE(log_.empty());

  struct Case {
    int key;
    const char* step;
  };
  const Case cases[] = {
      {VK_LEFT, "step OnMusicPreviousEffect"},
      {VK_UP, "step OnMusicRewind"},
      {VK_RIGHT, "step OnMusicNextEffect"},
      {VK_DOWN, "step OnMusicFastforward"},
      {static_cast<int>(0x10000000 | VK_DOWN), "step OnMusicFastforward"},  // only the low 16 bits count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Music().m_arrPageHistory = {6, 24};
    log_.clear();
    EXPECT_EQ(Player().OnKeyDown(c.key, 0), 0);  // the stub handlers' answer
    EXPECT_EQ(log_, Log{c.step});
  }
  log_.clear();
  // Unmapped keys return 1 and log nothing; Enter plays the selection and returns the redraw
  // answer; in the Photo module keys return 0.
  EXPECT_EQ(Player().OnKeyDown('A', 0), 1);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(Player().OnKeyDown(VK_RETURN, 0), page_.redrawResult);
  EXPECT_TRUE(Logged("step MusicPlaySelected"));

  Config().m_nActiveModule = MODULE_PHOTO;
  EXPECT_EQ(Player().OnKeyDown(VK_UP, 0), 0);
}

TEST_F(EngineSinksTest, SearchProgressReachesTheHiddenWindow) {
  Music().m_bMediaSearchActive = 1;
  player_->searchPercent = 99;
  player_->searchFiles = 1234;
  // The counters are copied at once, and the rest waits for Pump: below 100 percent it redraws,
  // and at 100 percent it runs the stop-search step.
  EXPECT_EQ(Player().OnSearchProgress(), 1);
  EXPECT_EQ(Music().m_nSearchProgress, 99);
  EXPECT_EQ(Music().m_nSearchedFiles, 1234u);
  EXPECT_TRUE(log_.empty());  // nothing runs before the message is handled
  Pump();
  EXPECT_EQ(log_, Log{"Redraw 0"});

  player_->searchPercent = 100;
  log_.clear();
  Player().OnSearchProgress();
  Pump();
  EXPECT_EQ(log_, Log{"step OnMusicStopMediaSearch"});

  // Not followed by the Music page: only the counters change.
  Music().m_bMediaSearchActive = 0;
  player_->searchPercent = 40;
  log_.clear();
  Player().OnSearchProgress();
  Pump();
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(Music().m_nSearchProgress, 40);

  // With no player attached the call still returns 1.
  system_->SetWMPlayer(nullptr);
  EXPECT_EQ(Player().OnSearchProgress(), 1);
}

TEST_F(EngineSinksTest, PositionIsKeptAndDrawnInTheMusicModuleOnly) {
  Config().m_nActiveModule = MODULE_RADIO;
  // Outside the Music module the position is neither stored nor drawn; inside, 61.5 is stored
  // exactly and drawn truncated.
  EXPECT_EQ(Player().OnPosition(61.5), 0);
  EXPECT_EQ(Music().m_dPlayPosition, 0);
  EXPECT_TRUE(log_.empty());

  Config().m_nActiveModule = MODULE_MUSIC;
  EXPECT_EQ(Player().OnPosition(61.5), 5);
  EXPECT_EQ(Music().m_dPlayPosition, 61.5);
  EXPECT_EQ(log_, Log{"DrawCurrentTime 61"});
}

TEST_F(EngineSinksTest, PlayableMediaFiles) {
  struct Case {
    const char* url;
    int playable;
  };
  // Extensions are matched without regard to case (.MP3), wmpcd paths are accepted and wmpdvd
  // paths refused, and a dot in a folder name with no extension still counts as playable. Every
  // unplayable path also runs the stop step.
  const Case cases[] = {
      {"/music/a.MP3", 1},       {"/music/a.wma", 1},  {"/music/a.wav", 1},
      {"wmpcd://1/3", 1},        {"/music/a.ogg", 0},  {"/videos/b.avi", 0},
      {"wmpdvd://0/1", 0},       {"/music.dir/track", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    log_.clear();
    EXPECT_EQ(system_->Music().IsPlayableMediaFile(c.url), c.playable);
    EXPECT_EQ(Logged("step OnMusicStop"), c.playable == 0);
  }
}

}  // namespace
