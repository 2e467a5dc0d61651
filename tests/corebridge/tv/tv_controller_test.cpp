// The TV controller on a scripted TV engine: the start road, modes,
// channels, snapshots, settings, the engine's events and the way back.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/gdi/bitmap.h"
#include "tests/corebridge/tv/tv_test_support.h"

namespace tv_test {
namespace {

namespace fs = std::filesystem;

bool Muted(TestCoreObject& core) {
  int mute = 0;
  float volume = 0;
  DWORD type = 0;
  core.audio->GetSpeakersLineState(0, &mute, &volume, &type);
  return mute != 0;
}

// The mute of the first source line of `type` (the CD line of the memory mixer).
int SourceMute(TestCoreObject& core, DWORD wanted) {
  for (int index = 0; index < 8; ++index) {
    int mute = 0;
    float volume = 0;
    DWORD type = 0;
    if (FAILED(core.audio->GetSourceLineState(index, &mute, &volume, &type))) break;
    if (type == wanted) return mute;
  }
  return -1;
}

class TvControllerTest : public TvTest {};

TEST_F(TvControllerTest, EntryNeedsBothFeatureBits) {
  struct Case {
    int root, tv;
  } cases[] = {{0, 2}, {1, 0}, {1, 1}, {-2, 2}};
  for (const auto& c : cases) {
    Config().m_aFeatureWords[FEATURE_ROOT] = c.root;
    Config().m_aFeatureWords[FEATURE_TV] = c.tv;
    EXPECT_EQ(Enter(), 0) << c.root << " " << c.tv;
    EXPECT_FALSE(Engine().SawSlot(3));
  }
}

TEST_F(TvControllerTest, EntryStartsThePreviewAndFillsTheSection) {
  ASSERT_EQ(Enter(), 1);
  EXPECT_EQ(Config().m_nActiveModule, MODULE_TV);
  EXPECT_TRUE(Engine().Saw("4 sink"));
  EXPECT_TRUE(Engine().Saw("60 0"));
  EXPECT_TRUE(Engine().Saw("59 0"));
  EXPECT_TRUE(Engine().Saw("22 1"));
  EXPECT_FALSE(Engine().SawSlot(114));  // vendor extras only for vendor 4
  EXPECT_EQ(TV().m_nTVMode, 2);
  EXPECT_EQ(TV().m_nPageType, 1);
  EXPECT_EQ(TV().m_strChannelName, "Alpha");
  EXPECT_EQ(TV().m_arrEnabledChannels, (std::vector<std::uint32_t>{5, 7, 21}));
  EXPECT_EQ(TV().m_arrProfileNames.size(), 3u);
  EXPECT_EQ(TV().m_nProfileIndex, 0);
  EXPECT_EQ(TV().m_crKey, 0x00102030u);
  EXPECT_TRUE(page_.Saw("EnterModule"));
  EXPECT_TRUE(frame_.Saw("NotifyCaptionBar 1"));
  EXPECT_FALSE(Muted(*core_));
  // The recordings go to "TV Shows" of the videos folder when none is set.
  EXPECT_EQ(fs::path(Engine().init.outputFolder).filename(), "TV Shows");
  // A second entry while the TV is active changes nothing.
  Engine().calls.clear();
  EXPECT_EQ(Enter(), 1);
  EXPECT_TRUE(Engine().calls.empty());
}

// A channel kept from before that is not among the channels found gives way
// to the first of them: the live page opens on a station, not between them.
TEST_F(TvControllerTest, EntryTunesTheFirstChannelWhenTheCurrentOneIsNotStored) {
  Engine().tuned = 0;
  ASSERT_EQ(Enter(), 1);
  EXPECT_TRUE(Engine().Saw("14 5"));
  EXPECT_EQ(Engine().tuned, 5);
}

TEST_F(TvControllerTest, FailedStartUnmutesAndAnswersZero) {
  Engine().failing.insert(3);
  EXPECT_EQ(Enter(), 0);
  EXPECT_FALSE(Muted(*core_));
  EXPECT_NE(Config().m_nActiveModule, MODULE_TV);
  EXPECT_FALSE(Engine().SawSlot(22));

  Engine().failing.clear();
  Engine().ready = 0;  // slot 94: the device does not answer
  EXPECT_EQ(Enter(), 0);
  EXPECT_FALSE(Muted(*core_));
  EXPECT_NE(Config().m_nActiveModule, MODULE_TV);
}

TEST_F(TvControllerTest, AMuteOfTheUsersOwnStaysThroughTheTv) {
  core_->audio->SetSpeakersMute(0, 1);
  ASSERT_EQ(Enter(), 1);
  ASSERT_EQ(Run("TV TVWall Page"), 1);
  ASSERT_EQ(Run("TV Stop TVWall"), 1);
  EXPECT_TRUE(Muted(*core_));
  TV().m_nPageType = 1;
  Run("Back");
  EXPECT_TRUE(Muted(*core_));
}

TEST_F(TvControllerTest, VendorFourExtras) {
  frame_.vendor = 4;
  Engine().family = 2;
  ASSERT_EQ(Enter(), 1);
  EXPECT_TRUE(Engine().Saw("114 8"));
  EXPECT_TRUE(Engine().Saw("29 48"));
  EXPECT_EQ(TV().m_bPal, 1);
  EXPECT_EQ(TV().m_arrCountryCodes.size(), 28u);
  EXPECT_EQ(TV().m_arrCountryCodes.front(), 123);
}

// A volume that arrives while the TV runs reaches the grabber of vendor 4;
// other device events and other vendors leave it alone.
TEST_F(TvControllerTest, AVolumeArrivalReachesTheVendorFourGrabber) {
  frame_.vendor = 4;
  ASSERT_EQ(Enter(), 1);
  system_->OnDeviceChangeOnUiThread(0x8004, 4);  // removal
  EXPECT_FALSE(Engine().Saw("29 69"));
  system_->OnDeviceChangeOnUiThread(0x8000, 4);  // E: arrived
  EXPECT_TRUE(Engine().Saw("29 69"));
}

TEST_F(TvControllerTest, ModeTable) {
  // Each step: action, answer, mode after, replay state after, notice shown.
  struct Step {
    const char* action;
    int answer, mode, replay;
    const char* notice;
  } steps[] = {
      {"TV Play", 0, 2, 0, nullptr},
      {"TV Stop", 0, 2, 0, nullptr},
      {"TV Rewind", 0, 2, 0, nullptr},
      {"TV Record", 1, 3, 0, "ShowOsdText TV_RECORD @0"},  // the mark stays while it records
      {"TV Pause", 0, 3, 0, nullptr},
      {"TV Record", 0, 3, 0, nullptr},
      {"TV Stop", 1, 2, 0, "ShowOsdText STOPRECORD @2000"},
      {"TV Pause", 1, 4, 2, "ShowOsdText REPLAY @2000"},
      {"TV Play", 1, 4, 1, "ShowOsdText PLAY @2000"},
      {"TV Pause", 1, 4, 2, "ShowOsdText PAUSE @2000"},
      {"TV Pause", 1, 4, 1, "ShowOsdText PLAY @2000"},
      {"TV Rewind", 1, 4, 1, "ShowOsdText Back 15 s @2000"},
      {"TV FastForeward", 1, 4, 1, "ShowOsdText Ahead 15 s @2000"},
      {"TV Record", 0, 4, 1, nullptr},
      {"TV Stop", 1, 2, 0, "ShowOsdText STOPREPLAY @2000"},
  };
  ASSERT_EQ(Enter(), 1);
  for (const auto& s : steps) {
    frame_.calls.clear();
    EXPECT_EQ(Run(s.action), s.answer) << s.action;
    EXPECT_EQ(TV().m_nTVMode, s.mode) << s.action;
    EXPECT_EQ(TV().m_nReplayState, s.replay) << s.action;
    if (s.notice) {
      EXPECT_TRUE(frame_.Saw(s.notice)) << s.action;
    }
  }
}

TEST_F(TvControllerTest, TimeShiftMutesTheCdLineUntilItStops) {
  ASSERT_EQ(Enter(), 1);
  ASSERT_EQ(Run("TV Pause"), 1);
  EXPECT_TRUE(Engine().Saw("27 1"));
  EXPECT_EQ(SourceMute(*core_, 4101), 1);
  ASSERT_EQ(Run("TV Stop"), 1);
  EXPECT_TRUE(Engine().Saw("27 0"));
  EXPECT_EQ(SourceMute(*core_, 4101), 0);
}

TEST_F(TvControllerTest, BurnProfileRecordsToDisc) {
  ASSERT_EQ(Enter(), 1);
  TV().m_strCurrentProfileName = "My Burn profile";
  ASSERT_EQ(Run("TV Record"), 1);
  EXPECT_TRUE(Engine().Saw("28 1"));
  EXPECT_FALSE(Engine().Saw("25 1"));
  EXPECT_EQ(TV().m_bBurn, 1);
  ASSERT_EQ(Run("TV Stop"), 1);
  EXPECT_TRUE(Engine().Saw("28 0"));
  EXPECT_EQ(TV().m_bBurn, 0);
}

TEST_F(TvControllerTest, ChannelSteppingWrapsOverTheEnabledList) {
  ASSERT_EQ(Enter(), 1);
  TV().m_nChannel = 21;
  ASSERT_EQ(Run("TV Next Channel"), 1);
  EXPECT_EQ(Engine().calls.back(), "14 5");
  TV().m_nChannel = 5;
  ASSERT_EQ(Run("TV Prev Channel"), 1);
  EXPECT_EQ(Engine().calls.back(), "14 21");
  TV().m_nChannel = 99;  // not in the list: the first
  ASSERT_EQ(Run("TV Next Channel"), 1);
  EXPECT_EQ(Engine().calls.back(), "14 5");
  TV().m_arrEnabledChannels.clear();
  EXPECT_EQ(Run("TV Next Channel"), 0);
  EXPECT_EQ(Run("TV Set Channel", 7), 1);
  EXPECT_EQ(Engine().calls.back(), "14 7");
}

TEST_F(TvControllerTest, SnapshotWhilePendingAndOnFailure) {
  ASSERT_EQ(Enter(), 1);
  ASSERT_EQ(Run("TV Snapshot"), 1);
  const std::string temporary = TV().m_strSnapshotName2;
  EXPECT_TRUE(fs::exists(temporary));
  EXPECT_EQ(fs::path(temporary).parent_path(), fs::path(TV().m_strSnapshotFolder));
  EXPECT_EQ(Run("TV Snapshot"), 0);

  // The engine reports the frame: without the picture component the
  // recorder's JPEG becomes the snapshot, and nothing else stays behind.
  std::ofstream(temporary) << "jpeg";
  Engine().sink->OnPictureReady(0);
  EXPECT_EQ(TV().m_bSnapshotPending, 0);
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_TRUE(fs::exists(fs::path(TV().m_strSnapshotFolder) / "TV Snapshot.jpg"));

  // A second one gets the next free name; a failing engine leaves no file.
  Engine().failing.insert(24);
  EXPECT_EQ(Run("TV Snapshot"), 0);
  EXPECT_EQ(TV().m_bSnapshotPending, 0);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(TV().m_strSnapshotFolder)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
  Engine().failing.clear();
  ASSERT_EQ(Run("TV Snapshot"), 1);
  EXPECT_EQ(fs::path(TV().m_strSnapshotName1).filename(), "TV Snapshot(1).jpg");
}

TEST_F(TvControllerTest, ChangeDisplayCyclesOnlyWithTeletext) {
  Engine().teletext = 0;
  ASSERT_EQ(Enter(), 1);
  EXPECT_EQ(Run("TV Change Display"), 0);
  EXPECT_EQ(TV().m_nTeletextDisplay, 0);

  // The station's teletext arrives after its picture: then it is offered,
  // in the main menu too.
  Engine().teletext = 1;
  ASSERT_EQ(Run("TV MainMenu Page"), 1);
  EXPECT_EQ(TV().m_bTeletext, 1);
  ASSERT_EQ(Run("TV Preview Page"), 1);
  ASSERT_EQ(Run("TV Change Display"), 1);
  EXPECT_EQ(TV().m_nTeletextDisplay, 1);
  EXPECT_TRUE(Engine().Saw("102 100"));
  ASSERT_EQ(Run("TV Change Display"), 1);
  EXPECT_EQ(TV().m_nTeletextDisplay, 2);
  EXPECT_TRUE(Engine().Saw("100 1"));
  ASSERT_EQ(Run("TV Change Display"), 1);
  EXPECT_EQ(TV().m_nTeletextDisplay, 0);
  ASSERT_EQ(Run("TV Change Display"), 1);
  ASSERT_EQ(Run("TV Change Display", 1), 1);  // argument 1 forces the video
  EXPECT_EQ(TV().m_nTeletextDisplay, 0);
}

// The teletext keys each reach their engine slot.
TEST_F(TvControllerTest, TeletextKeysReachTheirSlots) {
  ASSERT_EQ(Enter(), 1);
  const struct {
    const char* action;
    const char* call;
  } kKeys[] = {{"TV Key Red", "107"},       {"TV Key Green", "108"},     {"TV Key Yellow", "110"},
               {"TV Key Blue", "109"},      {"TV Prev Page", "103"},     {"TV Next Page", "104"},
               {"TV Prev SubPage", "105"},  {"TV Next SubPage", "106"}};
  for (const auto& key : kKeys) {
    Engine().calls.clear();
    Run(key.action);
    EXPECT_EQ(Engine().calls, std::vector<std::string>{key.call}) << key.action;
  }
}

// "TV Source Left" and "TV Source Right" toggle cable and antenna.
TEST_F(TvControllerTest, SourceTogglesCableAndAntenna) {
  ASSERT_EQ(Enter(), 1);
  const int before = TV().m_nVideoSource ? 1 : 0;
  for (const char* action : {"TV Source Left", "TV Source Right"}) {
    const int was = TV().m_nVideoSource ? 1 : 0;
    Engine().calls.clear();
    Run(action);
    EXPECT_EQ(TV().m_nVideoSource ? 1 : 0, 1 - was) << action;
    EXPECT_TRUE(Engine().Saw("48 " + std::to_string(1 - was))) << action;
  }
  EXPECT_EQ(TV().m_nVideoSource ? 1 : 0, before);
}

// "TV Last Channel" goes back to the last channel only while live video shows.
TEST_F(TvControllerTest, LastChannelOnlyOverLiveVideo) {
  ASSERT_EQ(Enter(), 1);
  ASSERT_EQ(TV().m_nTVMode, 2);
  Engine().calls.clear();
  Run("TV Last Channel");
  EXPECT_TRUE(Engine().Saw("17"));
  TV().m_nTeletextDisplay = 1;
  Engine().calls.clear();
  Run("TV Last Channel");
  EXPECT_FALSE(Engine().Saw("17")) << "over teletext";
  TV().m_nTeletextDisplay = 0;
  TV().m_nTVMode = 3;  // recording
  Run("TV Last Channel");
  EXPECT_FALSE(Engine().Saw("17")) << "while recording";
}

TEST_F(TvControllerTest, CountryStepsWrapOverTheOrderTables) {
  // General table: 219 first, then 95; 129 sits in the rest in index order.
  Engine().country = 219;
  ASSERT_EQ(Enter(), 1);
  EXPECT_EQ(TV().m_arrCountryCodes.size(), 241u);
  ASSERT_EQ(Run("TV Country Right"), 1);
  EXPECT_EQ(Engine().calls.back(), "84");
  EXPECT_TRUE(Engine().Saw("46 95"));
  EXPECT_TRUE(TV().m_arrEnabledChannels.empty());
  ASSERT_EQ(Run("TV Country Left"), 1);
  ASSERT_EQ(Run("TV Country Left"), 1);  // before the first: the last
  EXPECT_EQ(TV().m_nCountryIndex, 240);

  // Countries the engine cannot name are not offered; a stored country
  // outside the table is appended and made current.
  Engine().unnamed = {95};
  Engine().country = 5;
  frame_.vendor = 4;
  RebuildForTest();
  EXPECT_EQ(TV().m_arrCountryCodes.size(), 29u);
  EXPECT_EQ(TV().m_arrCountryCodes.back(), 5);
  EXPECT_EQ(TV().m_nCountryListIndex, 28);
  ASSERT_EQ(Run("TV Country Right"), 1);
  EXPECT_EQ(TV().m_nCountryIndex, 123);
}

TEST_F(TvControllerTest, RemainingTimeTexts) {
  ASSERT_EQ(Enter(), 1);
  struct Case {
    float minutes;
    const char* text;
  } cases[] = {{42.7f, "42"}, {1.0f, "1"}, {0.5f, "0.5"}, {0.0f, "0.0"}};
  for (const auto& c : cases) {
    Engine().remaining = c.minutes;
    ASSERT_EQ(Run("TV SignalSetting Page"), 1);
    EXPECT_EQ(TV().m_strRemainingTime, c.text);
  }
}

TEST_F(TvControllerTest, QualityStepsSelectTheProfile) {
  ASSERT_EQ(Enter(), 1);
  ASSERT_EQ(Run("TV Record Quality Left"), 1);
  EXPECT_EQ(TV().m_strCurrentProfileName, "Burn DVD");
  EXPECT_TRUE(Engine().Saw("44 Burn DVD"));
  ASSERT_EQ(Run("TV Record Quality Right"), 1);
  EXPECT_EQ(TV().m_strCurrentProfileName, "DVD SP");
}

TEST_F(TvControllerTest, ScanEventsFillTheChannelList) {
  ASSERT_EQ(Enter(), 1);
  ASSERT_EQ(Run("TV AutoScan Page"), 1);
  EXPECT_TRUE(Engine().Saw("18 1"));
  EXPECT_TRUE(Muted(*core_));
  EXPECT_EQ(TV().m_strProgressText, "00%");
  Engine().sink->OnSearchPercent(7);
  EXPECT_EQ(TV().m_strProgressText, "07 %");
  EXPECT_TRUE(page_.Saw("DrawAutoScanProgress"));

  Engine().stored = {{5, 0}, {9, 1}};
  Engine().sink->OnSearchFinished(nullptr);
  EXPECT_TRUE(Engine().Saw("21 5 1"));  // every channel found is enabled
  EXPECT_EQ(TV().m_arrEnabledChannels, (std::vector<std::uint32_t>{5, 9}));
  EXPECT_TRUE(page_.Saw("ShowPage TV\\ChannelSetting"));
  EXPECT_TRUE(page_.Saw("SetChannelListItemCount 2"));
  EXPECT_EQ(TV().m_nPageType, 8);
  EXPECT_FALSE(Muted(*core_));
}

TEST_F(TvControllerTest, RecordingEndedByTheEngineReturnsToPreview) {
  ASSERT_EQ(Enter(), 1);
  ASSERT_EQ(Run("TV Record"), 1);
  Engine().calls.clear();
  Engine().sink->OnRecordingEnded(nullptr);
  EXPECT_EQ(TV().m_nTVMode, 2);
  EXPECT_TRUE(Engine().Saw("22 1"));
}

TEST_F(TvControllerTest, TuningEventsTellChannelsFromNotices) {
  ASSERT_EQ(Enter(), 1);
  page_.calls.clear();
  frame_.calls.clear();
  Engine().sink->OnTuning(3, 1, 0);  // a notice: the page refreshes, nothing else
  EXPECT_EQ(TV().m_nChannel, 5);
  EXPECT_TRUE(page_.Saw("InvalidateFrame"));
  EXPECT_TRUE(frame_.calls.empty());

  Engine().tuned = 7;
  Engine().sink->OnTuning(7, 0, 1);
  EXPECT_EQ(TV().m_nChannel, 7);
  EXPECT_EQ(TV().m_strChannelName, "Bravo");
  EXPECT_TRUE(frame_.Saw("ShowOsdText Bravo @2000"));
  EXPECT_TRUE(page_.Saw("ResetDigitEntry"));

  Engine().teletextPage = 123;
  Engine().sink->OnTeletextPageChanged();
  EXPECT_EQ(TV().m_strTeletextPage, "123");
}

TEST_F(TvControllerTest, BurnNoticesFromSlotsThirteenAndFifteen) {
  ASSERT_EQ(Enter(), 1);
  Engine().sink->OnProgressValue(4);
  EXPECT_TRUE(frame_.Saw("ShowOsdText PREPAREBURNING @2000"));
  Engine().sink->OnBurnPreparation(1);
  EXPECT_TRUE(frame_.Saw("ShowOsdText BURNINGREADY @2000"));
}

TEST_F(TvControllerTest, WallCellsCopyPicturesAndIgnoreOutsideIndexes) {
  ASSERT_EQ(Enter(), 1);
  ASSERT_EQ(Run("TV TVWall Page"), 1);
  EXPECT_TRUE(Engine().Saw("33 3"));  // no more channels than the list holds
  EXPECT_TRUE(Muted(*core_));
  std::vector<std::uint8_t> pixels(5 * 3 * 4, 0);
  pixels[0] = 0xFF;  // blue of the top-left pixel
  TvPicture picture{5, 3, 16, pixels.data()};  // padded rows
  Engine().sink->OnPreviewStep(2, 7, "Bravo", &picture);
  ASSERT_GE(TV().m_tvWallCells.size(), 3u);
  EXPECT_EQ(TV().m_tvWallCells[2].nChannel, 7u);
  EXPECT_EQ(TV().m_tvWallCells[2].strName, "Bravo");
  ASSERT_NE(TV().m_tvWallCells[2].hBitmap, nullptr);
  auto surface = plat::GetBitmapSurface(TV().m_tvWallCells[2].hBitmap);
  ASSERT_TRUE(surface);
  EXPECT_TRUE(page_.Saw("SetTVWallItemCount 3"));

  const auto cells = TV().m_tvWallCells.size();
  Engine().sink->OnPreviewStep(-1, 5, "x", &picture);
  Engine().sink->OnPreviewStep(1024, 5, "x", &picture);
  Engine().sink->OnPreviewStep(1 << 30, 5, "x", nullptr);
  EXPECT_EQ(TV().m_tvWallCells.size(), cells);

  ASSERT_EQ(Run("TV Stop TVWall"), 1);
  EXPECT_TRUE(Engine().Saw("34"));
  EXPECT_FALSE(Muted(*core_));
  EXPECT_EQ(TV().m_nPageType, 2);
  EXPECT_EQ(Engine().calls.back(), "14 5");
}

TEST_F(TvControllerTest, BackByPageType) {
  ASSERT_EQ(Enter(), 1);
  struct Case {
    int type;
    const char* shown;
    int typeAfter;
  } cases[] = {{2, "ShowPage TV\\Preview", 1},     {4, "ShowPage TV\\MainMenu", 2}, {6, "ShowPage TV\\MainMenu", 2},
               {7, "ShowPage TV\\MainMenu", 2},    {5, "ShowPage TV\\Schedule", 4}, {8, "ShowPage TV\\SignalSetting", 7},
               {9, "ShowPage TV\\ChannelSetting", 8}, {10, "ShowPage TV\\MainMenu", 2}, {11, nullptr, 11}};
  for (const auto& c : cases) {
    TV().m_nPageType = c.type;
    page_.calls.clear();
    EXPECT_EQ(Run("Back"), 1);
    if (c.shown) {
      EXPECT_TRUE(page_.Saw(c.shown)) << c.type;
    } else {
      EXPECT_TRUE(page_.calls.empty()) << c.type;
    }
    EXPECT_EQ(TV().m_nPageType, c.typeAfter) << c.type;
  }
  TV().m_nPageType = 1;
  EXPECT_EQ(Run("Back"), 1);
  EXPECT_EQ(Config().m_nActiveModule, MODULE_NONE);
  EXPECT_TRUE(Engine().Saw("4 null"));
  EXPECT_TRUE(Engine().Saw("22 0"));
  EXPECT_TRUE(page_.Saw("OnDisplayResize"));
}

// The recordings list (in the Video module) left by Home instead of Back to
// the TV menu: the next start of the TV opens on the live picture, where
// Return opens the menu, as every start does.
TEST_F(TvControllerTest, TheTvLeftFromItsRecordingsStartsAgainOnTheLivePicture) {
  ASSERT_EQ(Enter(), 1);
  Run("TV RecordedTV Page");
  ASSERT_EQ(TV().m_nPageType, 11);
  ASSERT_EQ(Run("Home"), 1);
  page_.calls.clear();
  ASSERT_EQ(Enter(), 1);
  EXPECT_EQ(Config().m_nActiveModule, MODULE_TV);
  EXPECT_EQ(TV().m_nPageType, 1);
  EXPECT_EQ(TV().m_nTVMode, 2);
  EXPECT_EQ(TV().m_arrEnabledChannels, (std::vector<std::uint32_t>{5, 7, 21}));
}

// Leaving the TV from the live picture, by Back or Home, takes the picture
// and the teletext off the screen before the preview stops: a stopped
// preview's window would otherwise stay over the home page.
TEST_F(TvControllerTest, LeavingTheLivePictureHidesIt) {
  for (const char* leave : {"Back", "Home"}) {
    ASSERT_EQ(Enter(), 1) << leave;
    ASSERT_EQ(Run("TV Resize Video"), 1);
    ASSERT_TRUE(Engine().Saw("8 1"));
    ASSERT_EQ(TV().m_nPageType, 1);
    Engine().calls.clear();
    EXPECT_EQ(Run(leave), 1);
    EXPECT_EQ(Config().m_nActiveModule, MODULE_NONE) << leave;
    const auto& calls = Engine().calls;
    const auto hidden = std::find(calls.begin(), calls.end(), "8 0");
    const auto stopped = std::find(calls.begin(), calls.end(), "22 0");
    ASSERT_NE(stopped, calls.end()) << leave;
    EXPECT_LT(hidden, stopped) << leave << ": the picture is not hidden before the preview stops";
    EXPECT_EQ(std::find(hidden, calls.end(), "8 1"), calls.end()) << leave << ": shown again";
  }
}

TEST_F(TvControllerTest, GuideReadsStoredChannelsAndNeverWritesThem) {
  ASSERT_EQ(Enter(), 1);
  TV().m_nChannel = 7;
  ASSERT_EQ(Run("TV NextView Page"), 1);
  EXPECT_EQ(TV().m_nGuideChannel, 2);
  EXPECT_TRUE(Engine().Saw("116 1 2"));
  EXPECT_FALSE(Engine().SawSlot(12));
  ASSERT_EQ(Run("TV NextView Next Channel"), 1);
  EXPECT_EQ(TV().m_nGuideChannel, 3);
  ASSERT_EQ(Run("TV NextView Next Channel"), 1);  // no fourth channel
  EXPECT_EQ(TV().m_nGuideChannel, 3);
  for (int i = 0; i < 4; ++i) Run("TV NextView Prev Channel");
  EXPECT_EQ(TV().m_nGuideChannel, 1);
  EXPECT_FALSE(Engine().SawSlot(12));
  // Outside the live preview the guide is not offered.
  TV().m_nTVMode = 4;
  EXPECT_EQ(Run("TV NextView Page"), 0);
}

TEST_F(TvControllerTest, TheScheduleTimerOpensTheTvWithoutRecording) {
  EXPECT_EQ(system_->Tv().TVScheduleStop(), 0);  // nothing running
  ASSERT_EQ(system_->Tv().TVStart(0, 0), 1);
  EXPECT_EQ(Config().m_nActiveModule, MODULE_TV);
  EXPECT_EQ(TV().m_nPageType, 2);
  EXPECT_TRUE(page_.Saw("ShowPage TV\\MainMenu"));
  EXPECT_EQ(TV().m_nTVMode, 2);
  EXPECT_FALSE(Engine().SawSlot(25));
}

// The engine hides its picture when the time shift starts and puts it back
// to its default size when the time shift or a recording ends: each time the
// picture is placed on the page's video area and shown again.
TEST_F(TvControllerTest, ThePictureReturnsToThePageAfterTheEngineMovedIt) {
  ASSERT_EQ(Enter(), 1);
  const struct {
    const char* what;
    std::function<void()> act;
  } steps[] = {
      {"time shift started", [&] { ASSERT_EQ(Run("TV Pause"), 1); }},
      {"time shift stopped", [&] { ASSERT_EQ(Run("TV Stop"), 1); }},
      {"recording ended", [&] {
         ASSERT_EQ(Run("TV Record"), 1);
         Engine().calls.clear();
         Engine().sink->OnRecordingEnded(nullptr);
       }},
  };
  for (const auto& step : steps) {
    Engine().calls.clear();
    step.act();
    EXPECT_TRUE(Engine().Saw("7 640 480")) << step.what;
    EXPECT_EQ(Engine().calls.empty() ? "" : Engine().calls.back(), "8 1") << step.what;
  }
}

// A recording the engine ended takes its mark off the picture.
TEST_F(TvControllerTest, ARecordingThatEndsByItselfTakesItsMarkAway) {
  ASSERT_EQ(Enter(), 1);
  ASSERT_EQ(Run("TV Record"), 1);
  frame_.calls.clear();
  Engine().sink->OnRecordingEnded(nullptr);
  EXPECT_TRUE(frame_.Saw("ShowOsdText STOPRECORD @2000"));
}

// A notice shown over the recording's mark (the channel name at the end of a
// typed number, the volume) hides after its time; the mark then stands again
// on the live picture, for as long as it records. On another page, or once
// the recording stopped, the hiding brings nothing back.
TEST_F(TvControllerTest, TheRecordingsMarkStandsAgainWhenANoticeOverItHides) {
  const struct {
    const char* what;
    int pageType;
    bool stopFirst;
    bool mark;
  } cases[] = {
      {"live picture", 1, false, true},
      {"main menu", 2, false, false},
      {"stopped", 1, true, false},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Enter(), 1) << c.what;
    ASSERT_EQ(Run("TV Record"), 1) << c.what;
    if (c.stopFirst) {
      ASSERT_EQ(Run("TV Stop"), 1) << c.what;
    }
    TV().m_nPageType = c.pageType;
    frame_.calls.clear();
    EXPECT_EQ(system_->ExecuteAction("On Hide OSD", 0, 0), S_OK) << c.what;
    EXPECT_EQ(frame_.Saw("ShowOsdText TV_RECORD @0"), c.mark) << c.what;
    if (!c.stopFirst) {
      ASSERT_EQ(Run("TV Stop"), 1) << c.what;
    }
  }
}

}  // namespace
}  // namespace tv_test
