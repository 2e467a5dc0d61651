// The Radio controller's recordings on a scripted radio engine: file names,
// the free-space rule, the recording monitor (free space and the size
// limit), and the recorded files played through the held player.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "corebridge/modules/radio/radio_controller_internal.h"
#include "platform/com/automation.h"
#include "tests/corebridge/core/stub_wm_player.h"
#include "tests/corebridge/radio/fake_line_rippers.h"
#include "tests/corebridge/radio/radio_test_support.h"

namespace radio_test {
namespace {

namespace fs = std::filesystem;

// A player that plays whatever it is given and logs what it was told.
class LoggingPlayer : public sinks_test::StubWMPlayer {
 public:
  // Initialization always succeeds, so playback failures in these tests come only from the
  // failLoad switch.
  HRESULT Initialize() override { return S_OK; }
  // Each load is logged with its path converted to UTF-8, so tests can compare the last entry
  // against the full path in the recording folder; when failLoad is set the call still logs but
  // returns E_FAIL.
  HRESULT LoadFile(plat::BSTR file) override {
    calls.push_back("LoadFile " + plat::BstrToUtf8(file));
    return failLoad ? E_FAIL : S_OK;
  }
  HRESULT Run() override { return Log("Run"); }
  HRESULT Pause() override { return Log("Pause"); }
  HRESULT Stop() override { return Log("Stop"); }
  HRESULT FastForward() override { return Log("FastForward"); }
  HRESULT BackwardScan() override { return Log("BackwardScan"); }
  // Every transport command logs its own name and returns S_OK, so only LoadFile can make playback
  // fail.
  HRESULT Log(const std::string& call) {
    calls.push_back(call);
    return S_OK;
  }
  bool failLoad = false;
  std::vector<std::string> calls;
};

// Fixture for the recording tests, built on RadioTest's scripted engine, its adjustable free-space
// answer (freeKnown_, freeBytes_) and the recording page log.
class RadioRecordingTest : public RadioTest {
 protected:
  std::string Folder() { return Radio().m_strRecordFolder; }
  // A logging player that the system object holds.
  auto HeldPlayer() {
    auto player = MakeComObject<LoggingPlayer>();
    // The system object receives the player; the returned pointer lets the test read the same
    // player's call log afterwards.
    system_->SetWMPlayer(ComPtr<IWMPlayer>(player.Get()));
    return player;
  }
  // A small file of each name in the recording folder.
  void Recordings(std::initializer_list<const char*> names) {
    // Each stream is a temporary, so the file is closed and its one byte written before the
    // statement ends, before Enter() lists the folder.
    for (const char* name : names) std::ofstream(Folder() + "/" + name) << "x";
  }
  // Makes `path` `size` bytes long without using the disk.
  static void MakeSparse(const std::string& path, off_t size) {
    // ftruncate below grows the file as a hole, so the size the recording monitor reads can reach
    // gigabytes without writing data.
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
  }
  // Zero means no monitor timer is running; tests check it drops to zero whenever recording ends
  // or fails to start.
  UINT_PTR MonitorTimer() { return system_->HiddenWindow()->m_nRecordTimer; }
};

// Names come straight from RecordingFileName, not through Record, so the engine is not involved.
TEST_F(RadioRecordingTest, FileNamesCarryBandFrequencyAndTime) {
  // 2026-03-02 12:00 by the fixture's clock.
  struct Case {
    // The frequency is divided by 10000 and padded to at least five digits: 98500000 gives 09850,
    // 531000000 gives 53100, and 1602000000 gives the six-digit 160200; the FM or AM prefix comes
    // from the band argument.
    int format, frequency, band;
    const char* name;
  } cases[] = {{1, 98500000, RADIO_BAND_FM, "FM09850_02032026_1200.mp3"},
               {0, 87500000, RADIO_BAND_FM, "FM08750_02032026_1200.wav"},
               {3, 107900000, RADIO_BAND_FM, "FM10790_02032026_1200.wma"},
               {1, 1602000000, RADIO_BAND_AM, "AM160200_02032026_1200.mp3"},
               {4, 531000000, RADIO_BAND_AM, "AM53100_02032026_1200.wma"}};
  // One system object serves every case; only the record format changes, which picks the extension
  // (0 wav, 1 mp3, 3 and 4 wma).
  for (const auto& c : cases) {
    Radio().m_nRecordFormat = c.format;
    EXPECT_EQ(radio_controller::RecordingFileName(*system_, Radio(), c.frequency, c.band), Folder() + "/" + c.name);
  }
}

// With the plain name and its "(1)" copy both on disk, the counter skips to the first unused
// value, 2.
TEST_F(RadioRecordingTest, ATakenNameGetsTheFirstFreeCounter) {
  const std::string base = Folder() + "/FM09850_02032026_1200.mp3";
  std::ofstream(base) << "x";
  std::ofstream(Folder() + "/FM09850_02032026_1200(1).mp3") << "x";
  Radio().m_nRecordFormat = 1;
  EXPECT_EQ(radio_controller::RecordingFileName(*system_, Radio(), 98500000, RADIO_BAND_FM),
            Folder() + "/FM09850_02032026_1200(2).mp3");
  // A name nobody holds comes back unchanged, with no counter added.
  EXPECT_EQ(radio_controller::UniqueFileName(Folder() + "/free.wav"), Folder() + "/free.wav");
}

TEST_F(RadioRecordingTest, ManualRecordingThroughTheEngine) {
  Radio().m_nCurFMFrequency = 98500000;
  Radio().m_nRecordFormat = 1;
  ASSERT_EQ(Enter(), 1);
  page_.calls.clear();
  EXPECT_EQ(Run("Radio Record"), 1);
  const std::string first = Folder() + "/FM09850_02032026_1200.mp3";
  // The scripted engine logs the call as slot 9 with path and engine format; record format 1 is
  // sent as engine format 0, and at the end of this test record format 0 (WAV) is sent as engine
  // format 1.
  EXPECT_TRUE(Engine().Saw("9 " + first + " 0"));  // MP3 is the engine's format 0
  EXPECT_EQ(Radio().m_nRecordState, RADIO_RECORDING);
  EXPECT_EQ(Radio().m_strRecordingFile, first);
  EXPECT_EQ(system_->States().strRadioRecordFile, first);
  EXPECT_NE(MonitorTimer(), 0u);
  EXPECT_TRUE(page_.Saw("Redraw 0"));
  // Free space is checked on the recording folder itself before the recording begins.
  EXPECT_EQ(freeQueries_.back(), Folder());

  // Record again while it runs stops it: no second file is begun.
  Engine().calls.clear();
  // A second Record while recording acts as a stop: the engine logs slot 10 and no new slot 9
  // call.
  EXPECT_EQ(Run("Radio Record"), 1);
  EXPECT_FALSE(Engine().SawSlot(9));
  EXPECT_TRUE(Engine().Saw("10"));
  EXPECT_EQ(Radio().m_nRecordState, RADIO_LISTENING);
  EXPECT_EQ(MonitorTimer(), 0u);
  // And so does Stop.
  EXPECT_EQ(Run("Radio Record"), 1);
  EXPECT_EQ(Run("Radio Stop"), 1);
  EXPECT_EQ(Radio().m_nRecordState, RADIO_LISTENING);
  std::filesystem::remove(first);

  // The same minute again: "(1)" before the extension.
  Radio().m_nRecordFormat = 0;
  std::ofstream(Folder() + "/FM09850_02032026_1200.wav") << "x";
  EXPECT_EQ(Run("Radio Record"), 1);
  EXPECT_TRUE(Engine().Saw("9 " + Folder() + "/FM09850_02032026_1200(1).wav 1"));
}

// 209715200 is 200 × 1024 × 1024; starting needs strictly more than that, so exactly 200 MiB and
// one byte less both refuse, while an unknown free space lets the recording start.
TEST_F(RadioRecordingTest, FreeSpaceOfTwoHundredMebibytesRefuses) {
  ASSERT_EQ(Enter(), 1);
  struct Case {
    bool known;
    std::uint64_t bytes;
    int answer;
  } cases[] = {{true, 209715200, 0}, {true, 209715199, 0}, {true, 209715201, 1}, {false, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    freeKnown_ = c.known;
    freeBytes_ = c.bytes;
    Engine().calls.clear();
    EXPECT_EQ(Run("Radio Record"), c.answer);
    EXPECT_EQ(Engine().SawSlot(9), c.answer == 1);
    // Stopping after each case returns the controller to listening, so the next case starts from
    // the same state.
    Run("Radio Stop");
  }
}

TEST_F(RadioRecordingTest, FailedStartChangesNothing) {
  // With vendor 4 a successful recording switches to page 17, while a failed start leaves the page
  // at 3.
  frame_.vendor = 4;
  ASSERT_EQ(Enter(), 1);
  Radio().SetRadioPage(3);
  Engine().failing.insert(9);
  EXPECT_EQ(Run("Radio Record"), 0);
  EXPECT_EQ(Radio().m_nRecordState, RADIO_LISTENING);
  EXPECT_EQ(Radio().m_nPage, 3);
  EXPECT_EQ(MonitorTimer(), 0u);
  // On the vendor's tuner a recording shows the main station page.
  Engine().failing.clear();
  EXPECT_EQ(Run("Radio Record"), 1);
  EXPECT_EQ(Radio().m_nPage, 17);
}

TEST_F(RadioRecordingTest, ComponentRecordsTheLineAndNeedsASourceDevice) {
  ASSERT_EQ(EnterComponent(), 1);
  // With no source device chosen the component refuses, and it never asks the engine to record.
  Radio().m_nSourceDevice = -1;
  EXPECT_EQ(Run("Radio Record"), 0);
  EXPECT_FALSE(Engine().SawSlot(9));  // the component never records itself
  EXPECT_EQ(Radio().m_nRecordState, RADIO_LISTENING);
}

TEST_F(RadioRecordingTest, ComponentRecordsTheLineWithTheRipperOfTheFormat) {
  auto mp3 = MakeComObject<FakeMp3LineRipper>();
  auto wma = MakeComObject<FakeWmaLineRipper>();
  auto drives = MakeComObject<NamedCaptureEnumerator>();
  // Clearing the stock drive enumerator makes the controller find the named capture enumerator
  // through the services callback below; it yields source device 0.
  core_->drives.Reset();
  core_->services = [&](const IID& iid, void** out) -> HRESULT {
    if (iid == IID_IRadioCore) return fake_->QueryInterface(iid, out);
    if (iid == IID_ICdToMp3) return mp3->QueryInterface(iid, out);
    if (iid == IID_ICdToWma) return wma->QueryInterface(iid, out);
    if (iid == IID_IDriveEnumerator) return drives->QueryInterface(iid, out);
    return E_NOINTERFACE;
  };
  Radio().m_nCurFMFrequency = 98500000;
  ASSERT_EQ(EnterComponent(), 1);
  ASSERT_EQ(Radio().m_nSourceDevice, 0);

  Radio().m_nRecordFormat = 1;
  ASSERT_EQ(Run("Radio Record"), 1);
  const std::string mp3File = Folder() + "/FM09850_02032026_1200.mp3";
  // The MP3 ripper sees four calls in this order, with the device name and then the path and a
  // trailing 0; stopping then logs three further calls.
  EXPECT_EQ(mp3->calls, (std::vector<std::string>{"3", "6 Test Radio", "9 " + mp3File + " 0", "12"}));
  EXPECT_EQ(Radio().m_nRecordState, RADIO_RECORDING);
  EXPECT_EQ(Radio().m_strRecordingFile, mp3File);
  EXPECT_FALSE(Engine().SawSlot(9));
  mp3->calls.clear();
  ASSERT_EQ(Run("Radio Stop"), 1);
  EXPECT_EQ(mp3->calls, (std::vector<std::string>{"18 0", "14", "4"}));
  EXPECT_EQ(Radio().m_nRecordState, RADIO_LISTENING);

  // WMA at the middle quality.
  Radio().m_nRecordFormat = 3;
  ASSERT_EQ(Run("Radio Record"), 1);
  // The WMA ripper receives an extra quality value between the path and the trailing argument; it
  // is the third call logged.
  EXPECT_EQ(wma->calls[2], "9 " + Folder() + "/FM09850_02032026_1200.wma 64080 0");
  Run("Radio Stop");

  // A ripper that cannot run is let go; nothing records.
  wma->calls.clear();
  // When the ripper's slot 12 fails, Record returns 0, the last logged call is slot 4, and neither
  // the state nor the timer changes.
  wma->failing.insert(12);
  EXPECT_EQ(Run("Radio Record"), 0);
  EXPECT_EQ(wma->calls.back(), "4");
  EXPECT_EQ(Radio().m_nRecordState, RADIO_LISTENING);
  EXPECT_EQ(MonitorTimer(), 0u);
}

TEST_F(RadioRecordingTest, MonitorContinuesInANewFileAtTheSizeLimit) {
  Radio().m_nCurFMFrequency = 98500000;
  Radio().m_nRecordFormat = 1;
  ASSERT_EQ(Enter(), 1);
  ASSERT_EQ(Run("Radio Record"), 1);
  const std::string first = Radio().m_strRecordingFile;

  // One byte under the size limit leaves the current file in place.
  MakeSparse(first, 4'141'875'199);
  system_->OnRecordMonitorTimer();
  EXPECT_EQ(Radio().m_strRecordingFile, first);

  // At exactly the limit the monitor opens a new file; since the first still exists it takes the
  // "(1)" name, the engine records into it, and the timer keeps running.
  MakeSparse(first, 4'141'875'200);
  system_->OnRecordMonitorTimer();
  EXPECT_EQ(Radio().m_strRecordingFile, Folder() + "/FM09850_02032026_1200(1).mp3");
  EXPECT_EQ(Engine().recording, Radio().m_strRecordingFile);
  EXPECT_EQ(Radio().m_nRecordState, RADIO_RECORDING);
  EXPECT_NE(MonitorTimer(), 0u);
}

TEST_F(RadioRecordingTest, MonitorStopsWhenTheDiskFills) {
  ASSERT_EQ(Enter(), 1);
  ASSERT_EQ(Run("Radio Record"), 1);
  // The monitor goes on at exactly 200 MiB free, unlike starting, which refuses at that value; one
  // byte less stops the recording (slot 10) and kills the timer.
  freeBytes_ = 209715200;  // exactly the limit: goes on
  system_->OnRecordMonitorTimer();
  EXPECT_EQ(Radio().m_nRecordState, RADIO_RECORDING);
  freeBytes_ = 209715199;
  system_->OnRecordMonitorTimer();
  EXPECT_EQ(Radio().m_nRecordState, RADIO_LISTENING);
  EXPECT_TRUE(Engine().Saw("10"));
  EXPECT_EQ(MonitorTimer(), 0u);
}

TEST_F(RadioRecordingTest, RecordedFilesPlayThroughTheHeldPlayer) {
  auto player = HeldPlayer();
  // notes.txt is left out of the list, so only the two sound files appear, sorted by name with
  // a.wav first.
  Recordings({"b.mp3", "a.wav", "notes.txt"});
  ASSERT_EQ(Enter(), 1);
  page_.calls.clear();
  EXPECT_EQ(Run("Radio RecordedRadio Page"), 1);
  EXPECT_EQ(Radio().m_nRecordState, RADIO_RECORDED_LIST);
  EXPECT_EQ(Radio().m_nPage, 4);
  // The Radio page shows the recordings: the radio stays the active module
  // and the page goes to its recorded radio page with the list refreshed.
  EXPECT_EQ(Config().m_nActiveModule, MODULE_RADIO);
  EXPECT_TRUE(page_.Saw("ShowCurrentPage 4"));
  EXPECT_GT(page_.IndexOf("RefreshStationList"), page_.IndexOf("ShowCurrentPage 4"));
  // The engine is muted while the recorded list is shown; Back at the end restores mute 0.
  EXPECT_EQ(Engine().mute, 1);
  ASSERT_EQ(Radio().m_recordedFiles.size(), 2u);
  EXPECT_EQ(Radio().m_recordedFiles[0].strName, "a.wav");

  EXPECT_EQ(Run("Radio Play"), 1);
  EXPECT_EQ(player->calls.back(), "LoadFile " + Folder() + "/a.wav");
  EXPECT_EQ(Radio().m_nRecordState, RADIO_PLAYING_RECORDING);
  EXPECT_EQ(Run("Radio Pause"), 1);
  EXPECT_EQ(Radio().m_nRecordState, RADIO_RECORDING_PAUSED);
  EXPECT_EQ(Run("Radio Play"), 1);
  EXPECT_EQ(player->calls.back(), "Run");
  EXPECT_EQ(Run("Radio Fastforward"), 1);
  // Fast forward doubles the playback rate; Stop returns it to 1.0 and clears the current index to
  // -1.
  EXPECT_DOUBLE_EQ(Radio().m_dPlaybackRate, 2.0);
  // Next and Previous wrap around the list.
  Run("Radio Next");
  EXPECT_EQ(player->calls.back(), "LoadFile " + Folder() + "/b.mp3");
  Run("Radio Next");
  EXPECT_EQ(player->calls.back(), "LoadFile " + Folder() + "/a.wav");
  Run("Radio Previous");
  EXPECT_EQ(player->calls.back(), "LoadFile " + Folder() + "/b.mp3");
  // While paused, Next plays the file it names instead of resuming the old one.
  EXPECT_EQ(Run("Radio Pause"), 1);
  // Paused on b.mp3 at index 1, Next wraps to index 0 and loads a.wav rather than resuming,
  // leaving the state at playing.
  Run("Radio Next");
  EXPECT_EQ(player->calls.back(), "LoadFile " + Folder() + "/a.wav");
  EXPECT_EQ(Radio().m_nCurRecorded, 0);
  EXPECT_EQ(Radio().m_nRecordState, RADIO_PLAYING_RECORDING);

  EXPECT_EQ(Run("Radio Stop"), 1);
  EXPECT_EQ(Radio().m_nRecordState, RADIO_RECORDED_LIST);
  EXPECT_EQ(Radio().m_nCurRecorded, -1);
  EXPECT_DOUBLE_EQ(Radio().m_dPlaybackRate, 1.0);

  // A file the player cannot load is no current file.
  player->failLoad = true;
  // A failed load makes Play return 0 and leaves no file current.
  EXPECT_EQ(Run("Radio Play"), 0);
  EXPECT_EQ(Radio().m_nCurRecorded, -1);

  // Back from the list returns to the radio's main page.
  Run("Radio Back");
  EXPECT_EQ(Config().m_nActiveModule, MODULE_RADIO);
  EXPECT_EQ(Radio().m_nPage, 2);
  EXPECT_EQ(Radio().m_nRecordState, RADIO_LISTENING);
  EXPECT_EQ(Engine().mute, 0);
}

// The recorded list sorts by name or by date (oldest first), keeping the
// file that plays current; the sorts the page has no list for refuse.
TEST_F(RadioRecordingTest, RecordedFilesSortByNameAndDate) {
  auto player = HeldPlayer();
  Recordings({"b.mp3", "a.wav", "c.mp3"});
  const auto now = std::filesystem::file_time_type::clock::now();
  // The write times give a date order of c, a, b, which differs from the name order a, b, c, so
  // each sort can be told apart.
  std::filesystem::last_write_time(Folder() + "/c.mp3", now - std::chrono::hours(3));
  std::filesystem::last_write_time(Folder() + "/a.wav", now - std::chrono::hours(2));
  std::filesystem::last_write_time(Folder() + "/b.mp3", now - std::chrono::hours(1));
  ASSERT_EQ(Enter(), 1);
  ASSERT_EQ(Run("Radio RecordedRadio Page"), 1);
  auto names = [&] {
    std::string out;
    for (const auto& f : Radio().m_recordedFiles) out += f.strName + " ";
    return out;
  };
  // Index 0 is a.wav after the initial name sort; after the date sort it sits at index 1, so the
  // check compares paths rather than indexes.
  Radio().m_nCurRecorded = 0;
  const std::string playing = Radio().m_recordedFiles[0].strPath;
  EXPECT_EQ(Run("Radio SortBy Date"), 1);
  EXPECT_EQ(names(), "c.mp3 a.wav b.mp3 ");
  EXPECT_EQ(Radio().m_recordedFiles[static_cast<std::size_t>(Radio().m_nCurRecorded)].strPath, playing);
  EXPECT_EQ(Run("Radio SortBy Name"), 1);
  EXPECT_EQ(names(), "a.wav b.mp3 c.mp3 ");
  EXPECT_EQ(Radio().m_recordedFiles[static_cast<std::size_t>(Radio().m_nCurRecorded)].strPath, playing);
  for (const char* refused : {"Radio SortBy Frequency", "Radio SortBy Category", "Radio SortBy Status"}) {
    EXPECT_EQ(Run(refused), 0) << refused;
    EXPECT_EQ(names(), "a.wav b.mp3 c.mp3 ") << refused;
  }
}

TEST_F(RadioRecordingTest, RecordedNavigationOnAnEmptyListDoesNothing) {
  ASSERT_EQ(Enter(), 1);
  Radio().m_recordedFiles.clear();
  Radio().m_nRecordState = RADIO_PLAYING_RECORDING;
  // With the list empty, Next and Previous return 0 even in the playing state.
  EXPECT_EQ(Run("Radio Next"), 0);
  EXPECT_EQ(Run("Radio Previous"), 0);
}

TEST_F(RadioRecordingTest, VendorFourRefusesTheRecordedPageBeforeMuting) {
  frame_.vendor = 4;
  ASSERT_EQ(Enter(), 1);
  Engine().calls.clear();
  EXPECT_EQ(Run("Radio RecordedRadio Page"), 0);
  // Vendor 4 returns 0 before any slot 5 call reaches the engine, and the page stays at 17.
  EXPECT_FALSE(Engine().SawSlot(5));
  EXPECT_EQ(Radio().m_nRecordState, RADIO_LISTENING);
  EXPECT_EQ(Radio().m_nPage, 17);
}

}  // namespace
}  // namespace radio_test
