// The slide show through the controller: entering the module, the picture
// duration and transition settings, starting on the real renderer with the
// configured effects, stepping, the play states with their remote-control
// notices, and background music through the real media player.
#include "tests/corebridge/photo/photo_test_support.h"
#include "tests/corebridge/core/stub_wm_player.h"
#include "tests/engines/playback/wmhost/media_fixtures.h"

namespace photo_test {
namespace {

// Entering sets the module and view state and readies the engines; Modes() then yields exactly one
// notice, 0, because no earlier call has drained the remote window.
TEST_F(PhotoTest, EntryOpensTheDriveSelectorAndSendsTheAlbumMode) {
  ASSERT_EQ(Act("Photo Entry"), S_OK);
  EXPECT_EQ(Config().m_nActiveModule, MODULE_PHOTO);
  EXPECT_EQ(Photo().m_nPhotoState, 20);
  EXPECT_EQ(Photo().m_bEnginesReady, 1);
  EXPECT_TRUE(page_.Saw("EnterModule null"));
  // The two numbers are the source and reset arguments, in the order the recording page writes
  // them.
  EXPECT_TRUE(page_.Saw("RefreshBrowserList 2 1"));
  EXPECT_TRUE(system_->WMPlayer()) << "the player is held for the background music";
  EXPECT_EQ(Modes(), std::vector<WPARAM>{0});
  // Entering again changes nothing.
  page_.calls.clear();
  // With the module already active, a second Entry makes no page call at all, so the cleared log
  // stays empty.
  EXPECT_EQ(Act("Photo Entry"), S_OK);
  EXPECT_TRUE(page_.calls.empty());
  // "Photo Exit" leaves the module.
  EXPECT_EQ(Act("Photo Exit"), S_OK);
  EXPECT_EQ(Config().m_nActiveModule, MODULE_NONE);
  EXPECT_TRUE(page_.Saw("NoOperation"));
}

// The frame's vendor picks one of two duration lists, and Left and Right step through it with
// wrap-around. For example, vendor 1 from 60 Right gives 2, and vendor 0 from 10 Right gives 12. A
// value in neither list (0, 61, 11 for vendor 0, 12 for vendor 1) goes to 3 whichever way it
// steps.
TEST_F(PhotoTest, PictureDurationStepsThroughEitherListAndWraps) {
  struct Case {
    int vendor;
    int from;
    const char* action;
    int to;
  } cases[] = {
      {1, 2, "Photo PictureDurationLeft", 60},  {1, 60, "Photo PictureDurationRight", 2},
      {1, 10, "Photo PictureDurationRight", 15}, {1, 45, "Photo PictureDurationLeft", 30},
      {0, 10, "Photo PictureDurationRight", 12}, {0, 25, "Photo PictureDurationLeft", 20},
      {0, 2, "Photo PictureDurationLeft", 60},  {0, 60, "Photo PictureDurationRight", 2},
      {0, 11, "Photo PictureDurationRight", 3},  {1, 12, "Photo PictureDurationLeft", 3},
      {0, 0, "Photo PictureDurationLeft", 3},   {0, 61, "Photo PictureDurationRight", 3},
  };
  for (const auto& c : cases) {
    // The vendor is set per case because it selects the list used for this step.
    frame_.vendor = c.vendor;
    Photo().m_nSlideDuration = c.from;
    page_.calls.clear();
    EXPECT_EQ(Act(c.action), S_OK);
    EXPECT_EQ(Photo().m_nSlideDuration, c.to) << c.vendor << " " << c.from << " " << c.action;
    // Every step, including the fallback to 3, asks the page for Redraw 1.
    EXPECT_TRUE(page_.Saw("Redraw 1"));
  }
  // Transition modes wrap too: Left from 0 goes to 5, and Right from 5 back to 0.
  Photo().m_nTransition = 0;
  Act("Photo Transition Effect Left");
  EXPECT_EQ(Photo().m_nTransition, 5);
  Act("Photo Transition Effect Right");
  EXPECT_EQ(Photo().m_nTransition, 0);
}

// Transition 0 gives the slides a fixed row of five effects that restarts from its first entry at
// the sixth slide. The transition time follows the slide time (10 to 3, 2 to 1, 4 to 1, 6 to 2
// seconds). Both times reach the renderer at 10,000,000 units per second.
TEST_F(PhotoTest, WipeModeGivesTheWipeRowInTurnAndTransitionTimeFollowsTheDuration) {
  Enter();
  FillPhotos(7);
  Photo().m_nTransition = 0;
  const struct {
    int duration;
    int transition;
  } times[] = {{10, 3}, {2, 1}, {4, 1}, {6, 2}};
  for (const auto& t : times) {
    Photo().m_nSlideDuration = t.duration;
    // Play sets the view state to 1, so each round resets it to start from the same view.
    Photo().m_nPhotoState = 0;
    ASSERT_EQ(Act("Photo Slideshow Play"), S_OK) << t.duration;
    EXPECT_EQ(Show().slideDuration, t.duration * 10'000'000LL);
    EXPECT_EQ(Show().transitionDuration, t.transition * 10'000'000LL) << t.duration;
    EXPECT_EQ(Show().effects, (std::vector<int>{88, 79, 96, 81, 78, 88, 79}));
    EXPECT_EQ(Show().slides.size(), 7u);
    EXPECT_EQ(Photo().m_nPhotoState, 1);
    ASSERT_EQ(Act("Photo Slideshow Stop"), S_OK);
    // Stop brings the state back to 0; a second Play without it would be refused as already
    // playing.
    EXPECT_EQ(system_->Photo().SlideShowState(), 0);
  }
  // Crossfade and none take one effect for every slide.
  for (const auto& [mode, effect] : {std::pair{3, 34}, std::pair{5, 0}}) {
    Photo().m_nTransition = mode;
    ASSERT_EQ(Act("Photo Slideshow Play"), S_OK);
    EXPECT_EQ(Show().effects, std::vector<int>(7, effect));
    Act("Photo Slideshow Stop");
  }
}

// The show starts at the start index and wraps past the end, skipping unchecked photos. A photo
// with an entry in m_mapEditedCopies is shown through that copy: with index 2 the order is photo
// 2, photo 3's copy, then photo 0.
TEST_F(PhotoTest, AShowStartsAtTheStartIndexAndUsesWorkingCopies) {
  Enter();
  FillPhotos(4);
  Photo().m_vecPhotos[1].bChecked = 0;
  Photo().m_nSlideStart = 2;
  const std::string copy = WriteJpeg(dir_ + "/copy.jpg", 0xFF00FF00u);
  // The map is keyed by the original photo's path.
  Photo().m_mapEditedCopies[Photo().m_vecPhotos[3].strPath] = copy;
  ASSERT_EQ(Act("Photo Slideshow Play"), S_OK);
  EXPECT_EQ(Show().slides, (std::vector<std::string>{Photo().m_vecPhotos[2].strPath, copy,
                                                     Photo().m_vecPhotos[0].strPath}));
  Act("Photo Slideshow Stop");
}

// "Photo Slideshow Resize" fits the running show to its window; without a
// show it is refused.
TEST_F(PhotoTest, ResizeFitsARunningShowToItsWindow) {
  Enter();
  FillPhotos(2);
  Show().calls.clear();
  // Without a running show Resize is refused before the renderer is asked to fit anything.
  EXPECT_EQ(Act("Photo Slideshow Resize"), E_FAIL);
  EXPECT_FALSE(Show().Called("FitToWindow"));
  ASSERT_EQ(Act("Photo Slideshow Play"), S_OK);
  EXPECT_EQ(Act("Photo Slideshow Resize"), S_OK);
  EXPECT_TRUE(Show().Called("FitToWindow"));
  Act("Photo Slideshow Stop");
}

// "Photo LoadDefaultSetting" restores the slide-show settings.
TEST_F(PhotoTest, DefaultSettingsRestoreTheShow) {
  // Each field gets a non-default value first, so the checks below prove that every one was reset.
  Enter();
  Photo().m_nSlideDuration = 9;
  Photo().m_nTransition = 1;
  Photo().m_bPlayBgMusic = 0;
  Photo().m_nBgMusicType = 7;
  Photo().m_strBrowseFolder = "/elsewhere";
  ASSERT_EQ(Act("Photo LoadDefaultSetting"), S_OK);
  EXPECT_EQ(Photo().m_nSlideDuration, 3);
  EXPECT_EQ(Photo().m_nTransition, 5);
  EXPECT_EQ(Photo().m_bPlayBgMusic, 1);
  EXPECT_EQ(Photo().m_nBgMusicType, 0);
  EXPECT_EQ(Photo().m_strBrowseFolder, Config().m_strPicturesFolder);
}

// A player that writes down what the background music asks of it.
class BgMusicPlayer : public sinks_test::StubWMPlayer {
 public:
  // Every overridden call succeeds. The counts are fixed at 3 CD items and 5 audio files, so each
  // music type has something to run.
  HRESULT Initialize() override { return S_OK; }
  HRESULT SetMode(BSTR mode, VARIANT_BOOL on) override { return Log("SetMode " + BstrToUtf8(mode) + (on ? " 1" : " 0")); }
  HRESULT LoadAlbum(BSTR name) override { return Log("LoadAlbum " + BstrToUtf8(name)); }
  HRESULT LoadArtist(BSTR name) override { return Log("LoadArtist " + BstrToUtf8(name)); }
  HRESULT LoadPlaylist(BSTR name) override { return Log("LoadPlaylist " + BstrToUtf8(name)); }
  HRESULT GetCDPlaylistItemCount(BSTR drive, long* count) override {
    *count = 3;
    return Log("GetCDPlaylistItemCount " + BstrToUtf8(drive));
  }
  HRESULT GetAllAudioFileCount(int* count) override {
    *count = 5;
    return Log("GetAllAudioFileCount");
  }
  HRESULT LoadFile(BSTR file) override { return Log("LoadFile " + BstrToUtf8(file)); }
  HRESULT RunItem(long item) override { return Log("RunItem " + std::to_string(item)); }
  // Log records the call and always returns S_OK, so the logged calls never fail.
  HRESULT Log(const std::string& call) {
    calls.push_back(call);
    return S_OK;
  }
  std::vector<std::string> calls;
};

// Each background-music type loads its own source in a loop and plays it;
// a single file (type 6) plays once without RunItem.
TEST_F(PhotoTest, BackgroundMusicTypesLoadTheirSource) {
  // Types 1 to 5 turn looping on, load their source and run item 0. Type 4 asks for the CD drive's
  // item count, and type 5 counts all audio files. Type 6 also counts files, then turns looping
  // off and loads the single track.
  Enter();
  auto player = MakeComObject<BgMusicPlayer>();
  system_->SetWMPlayer(ComPtr<IWMPlayer>(player.Get()));
  Photo().m_wszBgAlbumName = "Harbour Songs";
  Photo().m_wszBgArtist = "Marta Vey";
  Photo().m_wszBgPlaylistName = "Evening";
  Photo().m_szBgCdDrive = "E:";
  Photo().m_wszBgTrackPath = "/music/one.mp3";
  using Calls = std::vector<std::string>;
  const struct {
    int type;
    Calls calls;
  } kTypes[] = {
      {1, {"SetMode loop 1", "LoadAlbum Harbour Songs", "RunItem 0"}},
      {2, {"SetMode loop 1", "LoadArtist Marta Vey", "RunItem 0"}},
      {3, {"SetMode loop 1", "LoadPlaylist Evening", "RunItem 0"}},
      {4, {"SetMode loop 1", "GetCDPlaylistItemCount E:", "RunItem 0"}},
      {5, {"SetMode loop 1", "GetAllAudioFileCount", "RunItem 0"}},
      {6, {"SetMode loop 1", "GetAllAudioFileCount", "SetMode loop 0", "LoadFile /music/one.mp3"}},
  };
  for (const auto& t : kTypes) {
    Photo().m_nBgMusicType = t.type;
    // Each successful start leaves the music state at 1, so it is reset to 0 before the next type.
    Photo().m_nMusicState = 0;
    player->calls.clear();
    // StartBackgroundMusic reports success as 1 for every type.
    EXPECT_EQ(system_->Photo().StartBackgroundMusic(), 1) << t.type;
    EXPECT_EQ(player->calls, t.calls) << t.type;
    EXPECT_EQ(Photo().m_nMusicState, 1) << t.type;  // playing
  }
  // Resets the state so that no playing state is left over from the last type.
  Photo().m_nMusicState = 0;
}

// With no checked photo the show's graph is still torn down, but Run is never called. Neither
// state moves and no mode notice is sent.
TEST_F(PhotoTest, NoCheckedPhotoTearsTheGraphDownAndStaysStopped) {
  Enter();
  FillPhotos(3);
  for (auto& r : Photo().m_vecPhotos) r.bChecked = 0;
  Photo().m_nPhotoState = 0;
  Show().calls.clear();
  EXPECT_EQ(Act("Photo Slideshow Play"), E_FAIL);
  EXPECT_TRUE(Show().Called("TearDown"));
  EXPECT_FALSE(Show().Called("Run"));
  EXPECT_EQ(system_->Photo().SlideShowState(), 0);
  EXPECT_EQ(Photo().m_nPhotoState, 0) << "nothing plays, so the view stays";
  EXPECT_TRUE(Modes().empty());
}

// The play states read 1 for play, 2 for pause, 3 for fast-forward and 4 for rewind. The mode
// notices are 1 for play, 2 for pause, 4 for fast-forward, 5 for rewind and 3 for stop. The number
// after @ in an on-screen message is its display time.
TEST_F(PhotoTest, PlayStatesAndTheirModeNotices) {
  // Three photos of 2 seconds each, with no background music; the show itself is not started.
  ASSERT_NO_FATAL_FAILURE(PrepareShow(3, 2, 0));
  ASSERT_EQ(Act("Photo Slideshow Play"), S_OK);
  EXPECT_EQ(system_->Photo().SlideShowState(), 1);
  EXPECT_EQ(Act("Photo Slideshow Play"), E_FAIL) << "already playing";
  ASSERT_EQ(Act("Photo Slideshow Pause"), S_OK);
  EXPECT_EQ(system_->Photo().SlideShowState(), 2);
  EXPECT_EQ(Act("Photo Slideshow Pause"), E_FAIL) << "already paused";
  ASSERT_EQ(Act("Photo Slideshow Fastforward"), S_OK);
  EXPECT_EQ(system_->Photo().SlideShowState(), 3);
  ASSERT_EQ(Act("Photo Slideshow Rewind"), S_OK);
  EXPECT_EQ(system_->Photo().SlideShowState(), 4);
  // Play Pause from any of the states 2 to 4 returns to play.
  ASSERT_EQ(Act("Photo Slideshow Play Pause"), S_OK);  // states 2..4 play
  EXPECT_EQ(system_->Photo().SlideShowState(), 1);
  ASSERT_EQ(Act("Photo Slideshow Pause Play"), S_OK);  // state 1 pauses
  EXPECT_EQ(system_->Photo().SlideShowState(), 2);
  ASSERT_EQ(Act("Photo Slideshow Pause Play"), S_OK);
  EXPECT_EQ(system_->Photo().SlideShowState(), 1);
  EXPECT_EQ(Modes(), (std::vector<WPARAM>{1, 2, 4, 5, 1, 2, 1}));
  EXPECT_TRUE(frame_.Saw("ShowOsdStringId PAUSE @2000"));
  EXPECT_TRUE(frame_.Saw("ShowOsdStringId FASTFORWARD @2000"));
  // Kept on screen when the configuration asks for it.
  Config().m_bKeepScanOsd = 1;
  ASSERT_EQ(Act("Photo Slideshow Fastforward"), S_OK);
  EXPECT_TRUE(frame_.Saw("ShowOsdStringId FASTFORWARD @0"));
  ASSERT_EQ(Act("Photo Slideshow Pause"), S_OK);
  ASSERT_EQ(Act("Photo Slideshow Play"), S_OK);
  EXPECT_EQ(Modes(), (std::vector<WPARAM>{4, 2, 1}));
  ASSERT_EQ(Act("Photo Slideshow Stop"), S_OK);
  EXPECT_EQ(system_->Photo().SlideShowState(), 0);
  EXPECT_EQ(Modes(), std::vector<WPARAM>{3});
  // Stop hides the video through ShowVideo 0.
  EXPECT_TRUE(Show().Called("ShowVideo 0"));
  // Without a show nothing scans.
  EXPECT_EQ(Act("Photo Slideshow Fastforward"), E_FAIL);
  EXPECT_EQ(Act("Photo Slideshow Pause Play"), E_FAIL);
}

// A rewind from the start stays in state 4 until the renderer reports the start. Playback then
// goes on in state 1, which sends a second play notice. PumpUntil gives up after 10 seconds.
TEST_F(PhotoTest, RewindingToTheStartPlaysOn) {
  ASSERT_NO_FATAL_FAILURE(PrepareShow(3, 2, 0));
  ASSERT_EQ(Act("Photo Slideshow Play"), S_OK);
  ASSERT_EQ(Act("Photo Slideshow Rewind"), S_OK);
  EXPECT_EQ(system_->Photo().SlideShowState(), 4);
  ASSERT_TRUE(PumpUntil([&] { return system_->Photo().SlideShowState() == 1; }, 10s)) << "the renderer's start notice plays";
  EXPECT_EQ(Modes(), (std::vector<WPARAM>{1, 5, 1}));
  Act("Photo Slideshow Stop");
}

// Each slide takes 2 seconds plus a 1-second transition, so slide i starts at i × 3. The renderer
// log shows positions in whole seconds.
TEST_F(PhotoTest, SteppingSeeksToSlideStartsAndNotPastTheEnd) {
  // Transition 1 s: slides start at 0, 3, 6; the show lasts 8 s.
  ASSERT_NO_FATAL_FAILURE(PrepareShow(3, 2, 0));
  ASSERT_EQ(Act("Photo Slideshow Play"), S_OK);
  ASSERT_EQ(Act("Photo Slideshow Pause"), S_OK);
  Show().calls.clear();
  ASSERT_EQ(Act("Photo Slideshow NextSlide"), S_OK);
  EXPECT_TRUE(Show().Called("SetCurrentPosition 3"));
  // Next only seeks, so the pause state set before it is kept.
  EXPECT_EQ(system_->Photo().SlideShowState(), 2) << "a paused show stays paused";
  ASSERT_EQ(Act("Photo Slideshow NextSlide"), S_OK);
  EXPECT_TRUE(Show().Called("SetCurrentPosition 6"));
  Show().calls.clear();
  // A refused Next calls nothing on the renderer, so the notices read play, pause, next, next,
  // previous: 1, 2, 7, 7, 6.
  EXPECT_EQ(Act("Photo Slideshow NextSlide"), E_FAIL) << "the last slide has no next";
  EXPECT_TRUE(Show().calls.empty());
  // Early in a slide, previous goes to the one before.
  ASSERT_EQ(Act("Photo Slideshow PreviousSlide"), S_OK);
  EXPECT_TRUE(Show().Called("SetCurrentPosition 3"));
  EXPECT_EQ(Modes(), (std::vector<WPARAM>{1, 2, 7, 7, 6}));
  // Without a slide period there is nothing to step to.
  Photo().m_nSlideDuration = 0;
  Photo().m_nTransitionSeconds = 0;
  Show().calls.clear();
  EXPECT_EQ(Act("Photo Slideshow NextSlide"), E_FAIL);
  EXPECT_EQ(Act("Photo Slideshow PreviousSlide"), E_FAIL);
  EXPECT_TRUE(Show().calls.empty());
  Act("Photo Slideshow Stop");
}

// Two 2-second slides with a 1-second transition end after 5 seconds. The 30-second limit leaves
// room for a slow renderer.
TEST_F(PhotoTest, TheShowsEndStopsItAndGoesBack) {
  ASSERT_NO_FATAL_FAILURE(PrepareShow(2, 2, 0));
  Photo().m_nPhotoState = 0;
  Photo().m_strCurrentFolder = dir_;
  ASSERT_EQ(Act("Photo Slideshow Play"), S_OK);
  // Run to the end: 2 + 1 + 2 s.
  ASSERT_TRUE(PumpUntil([&] { return system_->Photo().SlideShowState() == 0; }, 30s));
  // The view state saved when the show started (0) is restored at the end.
  EXPECT_EQ(Photo().m_nPhotoState, 0) << "back to the view the show started from";
  EXPECT_TRUE(Show().Called("TearDown"));
}

// Type 7 plays the files of m_szBgMusicPath, here two 3-second tones. Music state 1 is playing, 2
// is paused and 0 is stopped.
TEST_F(PhotoTest, FolderMusicPlaysThroughThePlayerAndStopsWithTheShow) {
  const std::string music = MadeFolder("music");
  ASSERT_TRUE(wmhost_test::WriteTone(music + "/a.wav", wmhost_test::AudioFormat::Wav, 3.0));
  ASSERT_TRUE(wmhost_test::WriteTone(music + "/b.wav", wmhost_test::AudioFormat::Wav, 3.0, 660));
  ASSERT_NO_FATAL_FAILURE(PrepareShow(2, 10, 1));
  Photo().m_nBgMusicType = 7;
  Photo().m_szBgMusicPath = music;
  ASSERT_EQ(Act("Photo Slideshow Play"), S_OK);
  EXPECT_EQ(Photo().m_nMusicState, 1);
  IWMPlayer* player = system_->WMPlayer();
  ASSERT_TRUE(player);
  double position = 0;
  // A position past 0.2 seconds shows that the player is really producing sound.
  ASSERT_TRUE(PumpUntil([&] { return SUCCEEDED(player->GetCurrentPos(&position)) && position > 0.2; }))
      << "the music plays";
  Bstr url;
  ASSERT_EQ(player->GetCurPlayingTrackInfo(Bstr("SourceURL").get(), url.out()), S_OK);
  // The playing track's SourceURL lies in the music folder.
  EXPECT_EQ(fs::path(url.utf8()).parent_path(), fs::path(music));

  // Pausing the show pauses the music; stopping stops both.
  ASSERT_EQ(Act("Photo Slideshow Pause"), S_OK);
  EXPECT_EQ(Photo().m_nMusicState, 2);
  ASSERT_EQ(Act("Photo Slideshow Stop"), S_OK);
  EXPECT_EQ(Photo().m_nMusicState, 0);
  // Waits 300 ms so the stop has settled. Two positions taken 400 ms apart must then be equal.
  PumpUntil([] { return false; }, 300ms);
  double stopped = -1, later = -1;
  player->GetCurrentPos(&stopped);
  PumpUntil([] { return false; }, 400ms);
  player->GetCurrentPos(&later);
  EXPECT_DOUBLE_EQ(stopped, later) << "nothing plays after the show";
}

// The explore action fills each music record from the file. A tagged file gives its tag fields,
// and every file gives a duration within 0.3 seconds of its real length.
TEST_F(PhotoTest, TheMusicListReadsEachFilesTagsAndLength) {
  const std::string music = MadeFolder("tagged");
  ASSERT_TRUE(wmhost_test::WriteTone(music + "/a.mp3", wmhost_test::AudioFormat::Mp3, 2.0));
  wmhost_test::TagValues tags;
  tags.title = "Morning Tone";
  tags.artist = "Ada Sine";
  tags.album = "Test Signals";
  tags.genre = "Ambient";
  ASSERT_TRUE(wmhost_test::WriteTags(music + "/a.mp3", tags));
  ASSERT_TRUE(wmhost_test::WriteTone(music + "/b.wav", wmhost_test::AudioFormat::Wav, 1.0, 660));
  Enter();
  Photo().m_vecMusic = {PhotoMusicRecord(Record(music + "/a.mp3")), PhotoMusicRecord(Record(music + "/b.wav"))};
  ASSERT_EQ(Act("Photo Update BGMusic Explore Item"), S_OK);
  // The music list is refreshed with source 1 and reset 1.
  EXPECT_TRUE(page_.Saw("RefreshBrowserList 1 1"));
  ASSERT_EQ(Photo().m_vecMusic.size(), 2u);
  const PhotoMusicRecord& tagged = Photo().m_vecMusic[0];
  EXPECT_EQ(tagged.strTrackName, "Morning Tone");
  EXPECT_EQ(tagged.strArtist, "Ada Sine");
  EXPECT_EQ(tagged.strAlbum, "Test Signals");
  EXPECT_EQ(tagged.strGenre, "Ambient");
  EXPECT_NEAR(tagged.dDuration, 2.0, 0.3);
  EXPECT_FALSE(tagged.strDurationText.empty());
  EXPECT_EQ(fs::path(tagged.strSourceUrl), fs::path(music + "/a.mp3"));
  // A file without tags: its name, no artist or album, still its length.
  const PhotoMusicRecord& plain = Photo().m_vecMusic[1];
  // Without a title tag the track name is the file name without its extension.
  EXPECT_EQ(plain.strTrackName, "b");
  EXPECT_EQ(plain.strArtist, "");
  EXPECT_EQ(plain.strAlbum, "");
  EXPECT_NEAR(plain.dDuration, 1.0, 0.3);
  // The priming sound is gone again: the player's list holds the two files.
  int items = 0;
  ASSERT_EQ(system_->WMPlayer()->GetCurFileListItemCount(&items), S_OK);
  EXPECT_EQ(items, 2);
}

// Music is on with type 7, but the folder has no files, so nothing starts and the music state
// stays 0.
TEST_F(PhotoTest, AFolderWithoutMusicLeavesTheShowSilent) {
  Enter();
  FillPhotos(1);
  Photo().m_bPlayBgMusic = 1;
  Photo().m_nBgMusicType = 7;
  Photo().m_szBgMusicPath = env_.path("empty");
  fs::create_directories(Photo().m_szBgMusicPath);
  ASSERT_EQ(Act("Photo Slideshow Play"), S_OK) << "the show plays without music";
  EXPECT_EQ(Photo().m_nMusicState, 0);
  EXPECT_EQ(Act("Photo Slideshow Pause"), E_FAIL) << "music on with a type but stopped refuses the pause";
  Act("Photo Slideshow Stop");
}

}  // namespace
}  // namespace photo_test
