// Audio CDs in the Music controller: a CUE/BIN image on a virtual CD drive,
// its track list, and ripping it with the real rip engines to safe, unique
// file names; stopping in a track, resuming, and each output format.
#include "tests/corebridge/music/music_test_support.h"

#include "corebridge/modules/music/music_names.h"
#include "engines/playback/wmhost/library/cd_toc.h"
#include "tests/support/small_disk.h"

namespace music_test {
namespace {

// Runs a call from the message loop on a clean stack, as a key press would.
std::function<void()>& PendingCall() {
  static std::function<void()> call;
  return call;
}
void RunPendingCall(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (auto call = std::move(PendingCall())) call();
}
void Later(std::function<void()> call) {
  PendingCall() = std::move(call);
  SetTimer(nullptr, 0, 1, &RunPendingCall);
}

class MusicRipTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    disc_ = MadeFolder("disc");
    const std::string cue = wmhost_test::WriteCdImage(
        disc_, "Road/Trip", "Band", {{2.0, "Intro", ""}, {4.0, "Intro", ""}, {2.0, "AC/DC: Live", ""}});
    volumes_->volumes.push_back(test_support::VirtualDisc('R', cue));
    Enter();
    ASSERT_EQ(system_->Music().MusicLoadAudioCd("R:"), 1);
    page_.onRedraw = [this] {
      const int index = Music().m_nRipIndex;
      if (index < 0 || static_cast<std::size_t>(index) >= Music().m_vecRipJobs.size()) return;
      const std::string& status = Music().m_vecRipJobs[static_cast<std::size_t>(index)].strTexts[6];
      if (status.rfind("Copying  ", 0) == 0) copying_.push_back(status);
    };
  }
  std::vector<std::string> Statuses() {
    std::vector<std::string> statuses;
    for (const auto& job : Music().m_vecRipJobs) statuses.push_back(job.strTexts[6]);
    return statuses;
  }
  std::vector<std::string> Outputs() {
    std::vector<std::string> outputs;
    for (const auto& job : Music().m_vecRipJobs) outputs.push_back(job.strTexts[5]);
    return outputs;
  }

  std::string disc_;
  std::vector<std::string> copying_;
};

TEST_F(MusicRipTest, TheDiscListsItsAudioTracks) {
  EXPECT_EQ(Page(), 19);
  EXPECT_EQ(Names(Music().m_vecLibraryTracks), (std::vector<std::string>{"Intro", "Intro", "AC/DC: Live"}));
  EXPECT_EQ(Names(Music().m_vecLibraryTracks, 3),
            (std::vector<std::string>{"wmpcd://0/0", "wmpcd://0/1", "wmpcd://0/2"}));
  EXPECT_EQ(system_->Music().TrackSourcePath(2), "R:\\Track03.cda");
  // Addresses that name no drive or no track give no path.
  for (const char* url : {"wmpcd://1/0", "wmpcd://0", "wmpcd:///1", "wmpcd://x/1", "/music/a.mp3", "wmpcd://0/999"}) {
    EXPECT_EQ(system_->Music().CdTrackPath(url), "") << url;
  }
  // A drive without an audio disc is refused.
  EXPECT_EQ(system_->Music().MusicLoadAudioCd("C:"), 0);
  EXPECT_EQ(system_->Music().MusicLoadAudioCd("Q:"), 0);
}

TEST_F(MusicRipTest, CdAddressesCountOpticalDrivesInLetterOrder) {
  // An empty optical drive before R: makes R: the second optical drive.
  VolumeInfo empty;
  empty.letter = 'D';
  empty.type = DRIVE_CDROM;
  empty.device = disc_ + "/no-such-device";
  volumes_->volumes.insert(volumes_->volumes.begin(), empty);
  ASSERT_EQ(system_->Music().MusicLoadAudioCd("R:\\"), 1);
  EXPECT_EQ(Names(Music().m_vecLibraryTracks, 3),
            (std::vector<std::string>{"wmpcd://1/0", "wmpcd://1/1", "wmpcd://1/2"}));
  EXPECT_EQ(system_->Music().TrackSourcePath(0), "R:\\Track01.cda");
  EXPECT_EQ(system_->Music().CdTrackPath("wmpcd://0/0"), "D:\\Track01.cda");
  EXPECT_EQ(system_->Music().MusicLoadAudioCd("D:"), 0);  // no disc in it
  // The reload timer finds the disc's drive from the same address.
  steps_.clear();
  system_->OnCdDriveTimer();
  EXPECT_EQ(steps_, std::vector<std::string>{"MusicLoadAudioCd R:"});
  // Away from the disc's page it does nothing.
  ASSERT_EQ(Act("Music Back"), S_OK);
  steps_.clear();
  system_->OnCdDriveTimer();
  EXPECT_TRUE(steps_.empty());
}

TEST_F(MusicRipTest, AnArrivingAudioCdIsShownAndPlayed) {
  int page = 0;
  while (Music().PopMusicPage(page)) {
  }
  Music().m_vecLibraryTracks.clear();
  ASSERT_EQ(system_->Music().MusicOnDeviceChange(0x8000, 'R' - 'A'), 1);
  EXPECT_EQ(Page(), 19);
  EXPECT_EQ(Music().m_arrPageHistory, (std::vector<int>{4, 19}));
  EXPECT_EQ(Music().m_vecLibraryTracks.size(), 3u);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_PLAYING);
  // The drive going away stops the CD it plays and leaves its page.
  ASSERT_EQ(system_->Music().MusicOnDeviceChange(0x8004, 'R' - 'A'), 1);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_STOPPED);
  EXPECT_EQ(Page(), 4);
  // An arrival on a drive without an audio CD changes nothing.
  EXPECT_EQ(system_->Music().MusicOnDeviceChange(0x8000, 'C' - 'A'), 0);
  EXPECT_EQ(Page(), 4);
}

// A CD that arrived while another module ran is loaded from its own drive
// and played when the user enters Music.
TEST_F(MusicRipTest, TheMusicEntryPlaysTheCdThatArrivedElsewhere) {
  ASSERT_EQ(Act("Home"), S_OK);
  Music().m_vecLibraryTracks.clear();
  Music().m_bAudioCdArrived = 1;
  Music().m_nCurrentDrive = 'R' - 'A';
  ASSERT_EQ(Act("Music Entry"), S_OK);
  EXPECT_EQ(Music().m_strCurrentDrive, "R:");
  EXPECT_EQ(Page(), 19);
  EXPECT_EQ(Music().m_vecLibraryTracks.size(), 3u);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_PLAYING);
  EXPECT_EQ(Music().m_bAudioCdArrived, 0);
}

// With autoplay suppressed an arriving CD neither takes the page nor plays.
TEST_F(MusicRipTest, AnArrivingCdWaitsWhenAutoplayIsSuppressed) {
  ASSERT_EQ(Act("Music Back"), S_OK);
  ASSERT_EQ(Page(), 4);
  Config().m_bSuppress = 1;
  ASSERT_EQ(system_->Music().MusicOnDeviceChange(0x8000, 'R' - 'A'), 1);
  EXPECT_EQ(Page(), 4);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_STOPPED);
}

TEST_F(MusicRipTest, RipsToSafeUniqueNamesAndASecondRipGoesToAudioCd) {
  Music().m_nRippingFormat = 1;
  ASSERT_EQ(Act("Music Rip Now"), S_OK);
  const fs::path folder = fs::path(music_) / "Road_Trip";
  EXPECT_EQ(Outputs(), (std::vector<std::string>{(folder / "Intro.mp3").string(), (folder / "Intro (2).mp3").string(),
                                                 (folder / "AC_DC: Live.mp3").string()}));
  EXPECT_EQ(Statuses(), (std::vector<std::string>{"Complete", "Complete", "Complete"}));
  EXPECT_EQ(Music().m_nRipIndex, -1);
  EXPECT_EQ(Music().m_bRipping, 0);
  for (const auto& output : Outputs()) EXPECT_GT(fs::file_size(output), 1000u) << output;

  ASSERT_EQ(Act("Music Rip Now"), S_OK);
  EXPECT_EQ(fs::path(Outputs()[0]).parent_path(), fs::path(music_) / "AudioCD");
  EXPECT_TRUE(fs::exists(folder / "Intro.mp3"));  // the first rip is untouched
}

TEST_F(MusicRipTest, StopInTrackTwoThenResume) {
  Music().m_nRippingFormat = 0;
  // Paced by the clock, the second track reports its progress before it ends.
  ::setenv("MARIVEL_RIP_PACE", "clock", 1);
  bool stopped = false;
  page_.onRedraw = [this, &stopped] {
    if (stopped || Music().m_nRipIndex != 1) return;
    const std::string& status = Music().m_vecRipJobs[1].strTexts[6];
    if (status.rfind("Copying  ", 0) != 0) return;
    copying_.push_back(status);
    stopped = true;
    Later([this] { Act("Music Stop Ripping"); });
  };
  ASSERT_EQ(Act("Music Rip Now"), S_OK);
  ::unsetenv("MARIVEL_RIP_PACE");
  ASSERT_TRUE(stopped);
  ASSERT_EQ(copying_.size(), 1u);
  const int percent = std::atoi(copying_[0].c_str() + 9);
  EXPECT_EQ(copying_[0], "Copying  " + std::to_string(percent) + "%");
  EXPECT_GT(percent, 0);
  EXPECT_LT(percent, 100);
  EXPECT_EQ(Statuses(), (std::vector<std::string>{"Complete", "Incomplete", ""}));
  EXPECT_EQ(Music().m_nRipIndex, 1);
  EXPECT_EQ(Music().m_bRipping, 0);
  EXPECT_TRUE(fs::exists(Outputs()[0]));
  EXPECT_FALSE(fs::exists(Outputs()[1]));
  EXPECT_FALSE(fs::exists(Outputs()[2]));

  page_.onRedraw = nullptr;
  ASSERT_EQ(Act("Music Resume Ripping"), S_OK);
  EXPECT_EQ(Statuses(), (std::vector<std::string>{"Complete", "Complete", "Complete"}));
  for (const auto& output : Outputs()) EXPECT_TRUE(fs::exists(output)) << output;
  EXPECT_EQ(fs::path(Outputs()[1]).extension(), ".wav");
  // The redone track is whole: 4 s of 44.1 kHz stereo 16-bit samples.
  EXPECT_GE(fs::file_size(Outputs()[1]), 4u * 44100 * 4);
}

TEST_F(MusicRipTest, WmaRip) {
  Music().m_nRippingFormat = 1;
  ASSERT_EQ(Act("Music Ripping Format Left"), S_OK);
  ASSERT_EQ(Music().m_nRippingFormat, 2);
  for (auto& track : Music().m_vecLibraryTracks) track.bChecked = 0;
  Music().m_vecLibraryTracks[2].bChecked = 1;
  ASSERT_EQ(Act("Music Rip Now"), S_OK);
  ASSERT_EQ(Music().m_vecRipJobs.size(), 1u);
  EXPECT_EQ(fs::path(Outputs()[0]).filename(), "AC_DC: Live.wma");
  EXPECT_EQ(Statuses(), (std::vector<std::string>{"Complete"}));
  EXPECT_GT(fs::file_size(Outputs()[0]), 1000u);
}

// The WMA ripper waits half a second after it is made ready; a stop pressed
// in that wait ends the rip: nothing is started afterwards, and no file is
// written behind the user's back.
TEST_F(MusicRipTest, AStopWhileTheWmaRipperGetsReadyStartsNothing) {
  Music().m_nRippingFormat = 2;
  for (auto& track : Music().m_vecLibraryTracks) track.bChecked = 0;
  Music().m_vecLibraryTracks[2].bChecked = 1;
  Later([this] { Act("Music Stop Ripping"); });
  ASSERT_EQ(Act("Music Rip Now"), S_OK);
  ASSERT_EQ(Music().m_vecRipJobs.size(), 1u);
  EXPECT_EQ(Music().m_bRipping, 0);
  // Time enough for the 2 s track to be ripped, had it been started.
  PumpUntil([] { return false; }, std::chrono::seconds(3));
  EXPECT_EQ(Statuses(), (std::vector<std::string>{"Incomplete"}));
  EXPECT_FALSE(fs::exists(Outputs()[0])) << "a rip ran on after Stop";
}

TEST_F(MusicRipTest, ATrackThatFillsTheDiskSaysSo) {
  // The music folder on a disk too small for the first track's 2 s of WAV.
  const std::string disk = music_ + "/small";
  fs::create_directories(disk);
  test_support::SmallDisk small;
  if (!small.Mount(disk, 128 * 1024)) GTEST_SKIP() << "no right to mount a disk here";
  Music().m_strDefaultFolder = disk;
  Music().m_nRippingFormat = 0;
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(Act("Music Rip Now"), S_OK);
  const std::string log = ::testing::internal::GetCapturedStderr();
  // The page's status says why the track is incomplete; the log says it once.
  EXPECT_EQ(Statuses(), (std::vector<std::string>{"Incomplete: no space left on the disk", "", ""})) << log;
  EXPECT_EQ(Music().m_bRipping, 0);
  EXPECT_FALSE(fs::exists(Outputs()[0]));
  const std::string cause = "no space left on the disk";
  EXPECT_NE(log.find(cause), std::string::npos) << log;
  EXPECT_EQ(log.find(cause), log.rfind(cause)) << log;
}

// The disc's image shrank after it was read: nothing is ripped and the
// user is told why, and the disc's rows go when it is read again.
TEST_F(MusicRipTest, ADiscThatCanNoLongerBeReadSaysWhyAndWritesNothing) {
  ASSERT_EQ(Act("Music Rip CD"), S_OK);
  ASSERT_EQ(Page(), 23);
  fs::resize_file(disc_ + "/disc.bin", 2352 * 75);
  std::string why;
  ASSERT_FALSE(wmhost::ReadCdTableOfContents(disc_ + "/disc.cue", &why));
  const std::string notice = "ShowOsdText MUSIC_DISCUNREADABLE: " + why + " @";
  auto noticed = [&] {
    return std::any_of(frame_.calls.begin(), frame_.calls.end(),
                       [&](const std::string& call) { return call.rfind(notice, 0) == 0; });
  };

  frame_.calls.clear();
  EXPECT_EQ(Act("Music Rip Now"), E_FAIL);
  EXPECT_TRUE(noticed()) << why;
  EXPECT_TRUE(fs::is_empty(music_)) << "something was written";
  EXPECT_EQ(Page(), 23);

  frame_.calls.clear();
  ASSERT_EQ(Act("Music Back"), S_OK);
  EXPECT_TRUE(noticed());
  EXPECT_TRUE(Music().m_vecLibraryTracks.empty()) << "the rows kept the disc read before";
  EXPECT_EQ(Page(), 4);
}

// A disc that can no longer be read between two tracks: the track that
// could not start says why.
TEST_F(MusicRipTest, ATrackThatCannotBeReadSaysWhy) {
  Music().m_nRippingFormat = 0;
  bool shrunk = false;
  page_.onRedraw = [&] {
    if (shrunk || Music().m_vecRipJobs.empty() || Music().m_vecRipJobs[0].strTexts[6] != "Complete") return;
    fs::resize_file(disc_ + "/disc.bin", 2352 * 75);
    shrunk = true;
  };
  ASSERT_EQ(Act("Music Rip Now"), S_OK);
  ASSERT_TRUE(shrunk);
  const std::vector<std::string> statuses = Statuses();
  ASSERT_EQ(statuses.size(), 3u);
  EXPECT_EQ(statuses[0], "Complete");
  EXPECT_EQ(statuses[1].rfind("Incomplete: ", 0), 0u) << statuses[1];
  EXPECT_GT(statuses[1].size(), std::string("Incomplete: ").size()) << "no cause";
  EXPECT_FALSE(fs::exists(Outputs()[1]));
}

TEST_F(MusicRipTest, NothingToRipIsRefused) {
  for (auto& track : Music().m_vecLibraryTracks) track.bChecked = 0;
  EXPECT_EQ(Act("Music Rip Now"), E_FAIL);
  // Tracks whose source cannot be found are not queued.
  Music().m_vecLibraryTracks[0].bChecked = 1;
  Music().m_vecLibraryTracks[0].strTexts[3] = "wmpcd://5/0";
  EXPECT_EQ(Act("Music Rip Now"), E_FAIL);
  EXPECT_TRUE(Music().m_vecRipJobs.empty());
}

TEST(MusicNames, SafeComponents) {
  struct Case {
    std::string title;
    std::string expected;
  } cases[] = {
      {"Intro", "Intro"},
      {"AC/DC: Live", "AC_DC: Live"},
      {"back\\slash", "back_slash"},
      {std::string("nul\0byte", 8), "nul_byte"},
      {"tab\tline\n", "tab_line_"},
      {"", "Track 3"},
      {".", "Track 3"},
      {"..", "Track 3"},
      {"../../etc", ".._.._etc"},
  };
  for (const auto& c : cases) EXPECT_EQ(music::SafeComponent(c.title, "Track 3"), c.expected) << c.title;
  // Long titles are cut without splitting a character.
  std::string longTitle;
  for (int i = 0; i < 200; ++i) longTitle += "\xC3\xA9";  // é
  const std::string cut = music::SafeComponent(longTitle, "x");
  EXPECT_LE(cut.size(), 255u);
  EXPECT_EQ(cut.size() % 2, 0u);

  std::vector<std::string> taken;
  EXPECT_EQ(music::UniqueName("Intro", taken), "Intro");
  EXPECT_EQ(music::UniqueName("intro", taken), "intro (2)");
  EXPECT_EQ(music::UniqueName("Intro", taken), "Intro (3)");
}

}  // namespace
}  // namespace music_test
