// The Music controller over the real media player: entry, the library's
// album, artist and track lists, playback and the transport, the modes, the
// media search, sorting of a folder, and the refusals of bad input.
#include "tests/corebridge/music/music_test_support.h"

#include "corebridge/core/music_sources.h"
#include "corebridge/modules/music/music_search_roots.h"
#include "engines/playback/wmhost/library/cd_toc.h"

#include <fstream>
#include <map>

#include "tests/corebridge/core/stub_wm_player.h"
#include "tests/support/test_volumes.h"

namespace music_test {
namespace {

// Act runs a named action and returns its HRESULT, while page_ and frame_ log the calls made on
// the page and the frame. The first entry makes exactly these three page calls in this order, and
// page 4 is the device page.
TEST_F(MusicTest, EntryShowsTheDevicePage) {
  ASSERT_EQ(Act("Music Entry"), S_OK);
  EXPECT_EQ(Config().m_nActiveModule, MODULE_MUSIC);
  EXPECT_EQ(Page(), 4);
  EXPECT_EQ(page_.calls, (std::vector<std::string>{"EnterModule", "ShowPage", "RefreshListPanel"}));
  EXPECT_TRUE(frame_.Saw("NotifyCaptionBar 1"));
  // A second entry while in the module changes nothing.
  page_.calls.clear();
  // Entering the module while it is already active returns S_OK without touching the page, so the
  // log stays empty.
  EXPECT_EQ(Act("Music Entry"), S_OK);
  EXPECT_TRUE(page_.calls.empty());
  // Back from the device page leaves the module.
  EXPECT_EQ(Act("Music Back"), S_OK);
  EXPECT_EQ(Config().m_nActiveModule, MODULE_NONE);
  // home_.shown counts how often the home screen was shown; leaving through Back shows it at least
  // once.
  EXPECT_GE(home_.shown, 1);
}

// With no songs the library is empty, so the media search starts on page 21. Stopping it lands on
// page 9, the album list of the later tests, and Back then skips the search page.
TEST_F(MusicTest, EmptyLibrarySearchesAndShowsTheAlbumsWhenStopped) {
  Enter();
  ASSERT_EQ(Act("Music Media Library"), S_OK);
  EXPECT_EQ(Music().m_bLibraryEmpty, 1);
  EXPECT_EQ(Music().m_bMediaSearchActive, 1);
  EXPECT_EQ(Page(), 21);
  ASSERT_EQ(Act("Music stop Media Search"), S_OK);
  EXPECT_EQ(Music().m_bMediaSearchActive, 0);
  EXPECT_EQ(Page(), 9);
  // The search page is gone from the history: back leads to the device page.
  ASSERT_EQ(Act("Music Back"), S_OK);
  EXPECT_EQ(Page(), 4);
}

// MediaSearchRoots joins the roots to search with semicolons. In the second case the system root
// becomes the music folder, the volume under /boot is dropped, and those under /media, /mnt and
// /run/media are kept. /srv/songs is kept with its last argument true. In the last case, a volume
// mounted at /media itself gives an empty list.
TEST(MusicSearchRoots, TheSystemRootGivesWayToTheMusicFolderAndOnlyMediaAndDeclaredDrivesStay) {
  using test_support::MountedVolume;
  const struct {
    std::vector<VolumeInfo> volumes;
    const char* expected;
  } cases[] = {
      {{MountedVolume('C', DRIVE_FIXED, "/")}, "/home/ann/Music"},
      {{MountedVolume('C', DRIVE_FIXED, "/"), MountedVolume('D', DRIVE_FIXED, "/media/ann/Archive"),
        MountedVolume('E', DRIVE_FIXED, "/boot/efi"), MountedVolume('F', DRIVE_FIXED, "/mnt/nas"),
        MountedVolume('G', DRIVE_FIXED, "/run/media/ann/disk"),
        MountedVolume('H', DRIVE_FIXED, "/srv/songs", true)},
       "/home/ann/Music;/media/ann/Archive;/mnt/nas;/run/media/ann/disk;/srv/songs"},
      // Removable, optical and empty drives are not searched; a root counts once.
      {{MountedVolume('D', DRIVE_REMOVABLE, "/media/ann/STICK"), MountedVolume('E', DRIVE_CDROM, "/media/cdrom"),
        MountedVolume('F', DRIVE_FIXED, ""), MountedVolume('G', DRIVE_FIXED, "/"),
        MountedVolume('H', DRIVE_FIXED, "/home/ann/Music", true)},
       "/home/ann/Music"},
      {{MountedVolume('D', DRIVE_FIXED, "/media")}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MediaSearchRoots(c.volumes, "/home/ann/Music"), c.expected);
}

// Three songs make two albums. The album order is not fixed, so the names are sorted before
// comparing.
TEST_F(MusicTest, AlbumsTracksAndPlayback) {
  Enter();
  AddSong("Morning", "Blue Hours", "Ana Lind");
  AddSong("Evening", "Blue Hours", "Ana Lind");
  AddSong("Storm", "Red Sky", "Ola Berg");
  ASSERT_EQ(Act("Music Media Library"), S_OK);
  ASSERT_EQ(Page(), 9);
  std::vector<std::string> albums = Names(Music().m_vecAlbums);
  std::sort(albums.begin(), albums.end());
  EXPECT_EQ(albums, (std::vector<std::string>{"Blue Hours", "Red Sky"}));

  // The index of the wanted album is looked up rather than assumed, for the same reason; ClickList
  // with it opens page 15, the album's tracks.
  int blueIndex = -1;
  for (std::size_t i = 0; i < Music().m_vecAlbums.size(); ++i) {
    if (Music().m_vecAlbums[i].strTexts[0] == "Blue Hours") blueIndex = static_cast<int>(i);
  }
  ASSERT_GE(blueIndex, 0);
  ASSERT_EQ(Act("Music ClickList", blueIndex), S_OK);
  EXPECT_EQ(Page(), 15);
  std::vector<std::string> tracks = Names(Music().m_vecLibraryTracks);
  std::sort(tracks.begin(), tracks.end());
  EXPECT_EQ(tracks, (std::vector<std::string>{"Evening", "Morning"}));
  // strTexts[2] holds the album and strTexts[3] the file path, which lies directly in the music
  // folder.
  for (const auto& track : Music().m_vecLibraryTracks) {
    EXPECT_EQ(track.strTexts[2], "Blue Hours");
    EXPECT_EQ(fs::path(track.strTexts[3]).parent_path().string(), music_);
  }

  // Next track while stopped is refused and shows nothing.
  frame_.calls.clear();
  // Nothing plays yet, so the step is refused before any frame call is made.
  EXPECT_EQ(Act("Music Next Track"), E_FAIL);
  EXPECT_TRUE(frame_.calls.empty());

  ASSERT_EQ(Act("Music Play"), S_OK);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_PLAYING);
  // The sound runs through the clock-paced sink: the position moves.
  double position = 0;
  // PumpUntil runs the loop until the condition holds or the time runs out. A position of half a
  // second shows the sound really advances through the sink.
  EXPECT_TRUE(PumpUntil([&] { return SUCCEEDED(Player().GetCurrentPos(&position)) && position >= 0.5; }, 15s));
  ASSERT_EQ(Act("Music Pause"), S_OK);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_PAUSED);
  // Play Pause from the paused state resumes play.
  ASSERT_EQ(Act("Music Play Pause"), S_OK);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_PLAYING);
  EXPECT_EQ(Act("Music Next Track"), S_OK);
  ASSERT_EQ(Act("Music Stop"), S_OK);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_STOPPED);
  // Once stopped, Previous Track and Rewind are refused as Next Track was.
  EXPECT_EQ(Act("Music Previous Track"), E_FAIL);
  EXPECT_EQ(Act("Music Rewind"), E_FAIL);

  // Back to the albums: the list is rebuilt.
  ASSERT_EQ(Act("Music Back"), S_OK);
  EXPECT_EQ(Page(), 9);
  // Back from page 15 rebuilds the album list, again with the two albums.
  EXPECT_EQ(Music().m_vecAlbums.size(), 2u);
}

// The view on page 24 and each page under it leave the music playing; only leaving the module
// stops it.
TEST_F(MusicTest, TheVisualizationViewShowsTheSongAndBackThroughTheListsKeepsPlaying) {
  Enter();
  AddSong("Morning", "Blue Hours", "Ana Lind");
  ASSERT_EQ(Act("Music Media Library"), S_OK);
  ASSERT_EQ(Act("Music ClickList", 0), S_OK);
  ASSERT_EQ(Act("Music Play"), S_OK);
  // Waits for the media name before opening the view, because the OSD text checked below must hold
  // the song's title.
  ASSERT_TRUE(PumpUntil([&] { return !Music().m_wstrMediaName.empty(); }, 10s));
  frame_.calls.clear();
  ASSERT_EQ(Act("Music Visualization"), S_OK);
  EXPECT_EQ(Page(), 24);
  EXPECT_TRUE(frame_.Saw("NotifyPlaybackBar 0"));
  bool songShown = false;
  // A call counts only when it starts with ShowOsdTextW and contains the title.
  for (const auto& call : frame_.calls) songShown |= call.find("ShowOsdTextW") == 0 && call.find("Morning") != std::string::npos;
  EXPECT_TRUE(songShown);
  ASSERT_EQ(Act("Music Back"), S_OK);
  EXPECT_EQ(Page(), 15);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_PLAYING);  // leaving the view does not stop the music
  // Neither does leaving the album's tracks, nor the album list.
  for (const int page : {9, 4}) {
    ASSERT_EQ(Act("Music Back"), S_OK);
    EXPECT_EQ(Page(), page);
    EXPECT_EQ(Music().m_nMusicState, MUSIC_PLAYING) << "on page " << page;
  }
  // steps_ logs handler steps; no stop was requested on the way back.
  EXPECT_FALSE(Stepped("OnMusicStop"));
  // Leaving the module stops it.
  ASSERT_EQ(Act("Music Back"), S_OK);
  EXPECT_EQ(Config().m_nActiveModule, MODULE_NONE);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_STOPPED);
}

TEST_F(MusicTest, TheRecordingSourceOfferedIsTheMixersAndTheOneChosenIsWhatItRecordsFrom) {
  Enter();
  auto recordsFrom = [this] {
    std::vector<int> selected;
    for (int line = 0;; ++line) {
      int chosen = 0, mute = 0;
      float volume = 0;
      DWORD type = 0;
      if (FAILED(moduleCore_->audio->GetRecordingLineState(line, &chosen, &mute, &volume, &type))) break;
      if (chosen) selected.push_back(line);
    }
    return selected;
  };
  EXPECT_EQ(Music().m_arrMixerDevices, std::vector<std::string>{CMemoryAudio::kDeviceName});
  EXPECT_EQ(Music().m_arrMixerSources, (std::vector<std::string>{"Line In", "Microphone"}));
  ASSERT_EQ(recordsFrom(), std::vector<int>{0});
  EXPECT_EQ(Music().m_nMixerSourceIndex, 0) << "the line the mixer records from";

  ASSERT_EQ(Act("Music Mixer Source Right"), S_OK);
  EXPECT_EQ(Music().m_nMixerSourceIndex, 1);
  EXPECT_EQ(recordsFrom(), std::vector<int>{1});
  ASSERT_EQ(Act("Music Mixer Source Left"), S_OK);
  EXPECT_EQ(recordsFrom(), std::vector<int>{0});
  // With two sources, Left from index 0 wraps round to index 1.
  ASSERT_EQ(Act("Music Mixer Source Left"), S_OK);
  EXPECT_EQ(recordsFrom(), std::vector<int>{1});
  // A later visit shows what the mixer records from.
  ASSERT_EQ(Act("Music Back"), S_OK);
  ASSERT_EQ(Config().m_nActiveModule, MODULE_NONE);
  Enter();
  EXPECT_EQ(Music().m_nMixerSourceIndex, 1);
}

// Each optical drive's row opens what its disc holds, or says why it
// cannot: a disc with music files is browsed, an audio CD's image that does
// not read says why, and a DVD without music, a blank disc in a writer and
// an empty drive each say so.
TEST_F(MusicTest, EachDiscRowOpensWhatItHoldsOrSaysWhyItCannot) {
  // A folder with only a VIDEO_TS tree stands for a DVD without music.
  const std::string dvd = MadeFolder("dvd");
  fs::create_directories(dvd + "/VIDEO_TS");
  std::ofstream(dvd + "/VIDEO_TS/VIDEO_TS.IFO") << "ifo";
  const std::string data = MadeFolder("data");
  fs::create_directories(data + "/songs");
  // A one-second MP3 tone under songs makes the data disc hold music.
  ASSERT_TRUE(wmhost_test::WriteTone(data + "/songs/a.mp3", wmhost_test::AudioFormat::Mp3, 1.0));
  const std::string bad = MadeFolder("bad");
  // The cue lists two two-second tracks, but its image is cut to ten 2352-byte sectors, far
  // shorter than those tracks. Reading the table of contents therefore fails, and why holds the
  // reason the notice must repeat.
  const std::string cue = wmhost_test::WriteCdImage(bad, "Bad", "Band", {{2.0, "One", ""}, {2.0, "Two", ""}});
  fs::resize_file(bad + "/disc.bin", 2352 * 10);
  std::string why;
  ASSERT_FALSE(wmhost::ReadCdTableOfContents(cue, &why));

  // W is a blank disc in a writer, and X is a virtual drive with no image, the empty drive.
  VolumeInfo blank = test_support::VirtualDisc('W', "");
  blank.blank = true;
  volumes_->volumes.push_back(test_support::MountedVolume('D', DRIVE_CDROM, dvd, true));
  volumes_->volumes.push_back(test_support::MountedVolume('F', DRIVE_CDROM, data, true));
  volumes_->volumes.push_back(test_support::VirtualDisc('E', cue));
  volumes_->volumes.push_back(blank);
  volumes_->volumes.push_back(test_support::VirtualDisc('X', ""));
  Enter();
  // The optical list is set after entry and names each root by the path the source rows carry.
  Config().m_vecOpticalDrives = {{dvd, "D", DRIVE_KIND_OPTICAL}, {data, "F", DRIVE_KIND_OPTICAL},
                                 {"E:\\", "E", DRIVE_KIND_OPTICAL}, {"W:\\", "W", DRIVE_KIND_OPTICAL},
                                 {"X:\\", "X", DRIVE_KIND_OPTICAL}};
  const std::vector<MusicSource> sources = MusicSources(Config(), system_->AppFlags());
  // rowOf finds a source row by its path, or returns -1, which the ASSERT below turns into a
  // failure naming the root.
  auto rowOf = [&](const std::string& root) {
    for (std::size_t k = 0; k < sources.size(); ++k)
      if (sources[k].path == root) return static_cast<int>(k);
    return -1;
  };
  const struct {
    std::string root;
    std::string notice;  // empty: the disc opens
  } cases[] = {
      {dvd, "MUSIC_NOMUSICONDISC"},
      {"E:\\", "MUSIC_DISCUNREADABLE: " + why},
      {"W:\\", "MUSIC_BLANKDISC"},
      {"X:\\", "NODISCS"},
      {data, ""},
  };
  for (const auto& c : cases) {
    const int row = rowOf(c.root);
    ASSERT_GE(row, 0) << c.root;
    frame_.calls.clear();
    const HRESULT opened = Act("Music ClickList", row);
    // rfind at position 0 only matches at the start, so this is a prefix test on the notice text.
    const std::string shown = "ShowOsdText " + c.notice + " @";
    const bool noticed = std::any_of(frame_.calls.begin(), frame_.calls.end(),
                                     [&](const std::string& call) { return call.rfind(shown, 0) == 0; });
    // The data disc is the last case because opening it moves from page 4 to the browse page 6,
    // while every refused disc must leave the page at 4.
    if (c.notice.empty()) {
      EXPECT_EQ(opened, S_OK);
      EXPECT_EQ(Page(), 6);
      EXPECT_EQ(Music().m_strBrowseFolder, data);
    } else {
      EXPECT_EQ(opened, E_FAIL) << c.root;
      EXPECT_TRUE(noticed) << c.root << " did not say " << c.notice;
      EXPECT_EQ(Page(), 4) << c.root;
    }
  }
}

// Each case pairs an action with the player mode it drives and a pointer to the matching flag. The
// Focus variants flip the same flag again, so shuffle goes from 0 to 1 and back to 0 if it started
// at 0; the expectation is therefore taken from the value before each action.
TEST_F(MusicTest, ShuffleAndRepeatReachThePlayer) {
  Enter();
  struct Case {
    const char* action;
    const char* mode;
    int CMusicConfig::*flag;
  } cases[] = {
      {"Music Shuffle", "shuffle", &CMusicConfig::m_bShuffle},
      {"Music Shuffle Focus", "shuffle", &CMusicConfig::m_bShuffle},
      {"Music Repeat All", "loop", &CMusicConfig::m_bRepeatAll},
      {"Music Repeat All Focus", "loop", &CMusicConfig::m_bRepeatAll},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    const int before = Music().*c.flag;
    ASSERT_EQ(Act(c.action), S_OK);
    EXPECT_EQ(Music().*c.flag, before ? 0 : 1);
    VARIANT_BOOL state = VARIANT_FALSE;
    ASSERT_EQ(Player().GetMode(Bstr(c.mode).get(), &state), S_OK);
    // The player's mode must follow the flag after every toggle.
    EXPECT_EQ(state == VARIANT_TRUE, Music().*c.flag == 1);
  }
}

// A player whose collections are given: album names and identifiers.
class CollectionPlayer : public sinks_test::StubWMPlayer {
 public:
  // Remembers the collection asked for and answers with its size and no collection object.
  HRESULT GetMusicCollection(BSTR type, IUnknown** collection, UINT* count) override {
    current = BstrToUtf8(type);
    *collection = nullptr;
    *count = static_cast<UINT>(collections[current].size());
    return S_OK;
  }
  // Reads from the collection asked for last, so items must be fetched after their collection's
  // count; at() throws on an index beyond it.
  HRESULT GetMusicCollectionItem(IUnknown*, long index, BSTR* value) override {
    *value = SysAllocStringUtf8(collections[current].at(static_cast<std::size_t>(index)));
    return S_OK;
  }
  std::map<std::string, std::vector<std::string>> collections;
  std::string current;
};

// Names come from the Album collection and identifiers from AlbumID. Live 2019 starts with Live
// and is longer, so the rest, with its leading space, shows in brackets as Live ( 2019). Blue
// equals its identifier and Mi is shorter than Mix, so both names stay as they are, while column 1
// keeps the identifiers.
TEST_F(MusicTest, AlbumWithALongerIdentifierShowsTheRestInBrackets) {
  auto player = MakeComObject<CollectionPlayer>();
  player->collections["Album"] = {"Live", "Blue", "Mix"};
  player->collections["AlbumID"] = {"Live 2019", "Blue", "Mi"};
  system_->SetWMPlayer(ComPtr<IWMPlayer>(player.Get()));
  ASSERT_EQ(Act("Music Album"), S_OK);
  EXPECT_EQ(Names(Music().m_vecAlbums), (std::vector<std::string>{"Live ( 2019)", "Blue", "Mix"}));
  EXPECT_EQ(Names(Music().m_vecAlbums, 1), (std::vector<std::string>{"Live 2019", "Blue", "Mi"}));
  EXPECT_EQ(Page(), 9);
  // The stub is detached from the system before the test ends.
  system_->SetWMPlayer(nullptr);
}

// Each entry's path follows its name and its nValue copies its time, so the checks after the sort
// show that whole records moved, not single fields.
TEST_F(MusicTest, SortingAFolderMovesWholeRecords) {
  Enter();
  Music().PushMusicPage(6);
  auto entry = [](const char* name, std::uint64_t time) {
    MusicItem e;
    e.strName = name;
    e.strPath = std::string("/m/") + name;
    e.ftLastWrite = time;
    e.nValue = static_cast<int>(time);
    return e;
  };
  Music().m_vecPlayList = {entry("b.mp3", 30), entry("C.mp3", 10), entry("a.mp3", 20)};
  Music().m_vecCurrentList = {entry("zeta", 5), entry("Alpha", 7)};
  // By date ascending, the times 10, 20 and 30 give C, a, b, and the current list puts zeta (5)
  // before Alpha (7).
  ASSERT_EQ(Act("Music Sort By Date"), S_OK);
  EXPECT_EQ(Music().m_nSortMode, 2);
  std::vector<std::string> order;
  for (const auto& e : Music().m_vecPlayList) {
    order.push_back(e.strName);
    EXPECT_EQ(e.strPath, "/m/" + e.strName);
    EXPECT_EQ(static_cast<std::uint64_t>(e.nValue), e.ftLastWrite);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"C.mp3", "a.mp3", "b.mp3"}));
  EXPECT_EQ(Music().m_vecCurrentList[0].strName, "zeta");
  EXPECT_TRUE(page_.Saw("SortBrowser"));
  // By name the order is a, b, C even though C sorts before a in ASCII, so the name sort ignores
  // case; Alpha now comes before zeta.
  ASSERT_EQ(Act("Music Sort By Name Focus"), S_OK);
  order.clear();
  for (const auto& e : Music().m_vecPlayList) order.push_back(e.strName);
  EXPECT_EQ(order, (std::vector<std::string>{"a.mp3", "b.mp3", "C.mp3"}));
  EXPECT_EQ(Music().m_vecCurrentList[0].strName, "Alpha");
}

// Extensions match without regard to case: mp3, WMA and Wav play, while ogg and avi do not. The CD
// scheme plays and the DVD scheme does not, in either case, and a file without an extension counts
// as playable even when its folder name has a dot.
TEST_F(MusicTest, PlayableMediaFiles) {
  Enter();
  struct Case {
    const char* url;
    int playable;
  } cases[] = {
      {"/music/a.mp3", 1},   {"/music/a.WMA", 1},        {"/music/a.Wav", 1},  {"/music/a.ogg", 0},
      {"/videos/clip.avi", 0}, {"wmpcd://0/1", 1},       {"wmpdvd://0/1", 0},  {"/music.d/noext", 1},
      {"WMPDVD://0", 0},
  };
  for (const auto& c : cases) {
    steps_.clear();
    EXPECT_EQ(system_->Music().IsPlayableMediaFile(c.url), c.playable) << c.url;
    // Only a refused file triggers an OnMusicStop step; steps_ is cleared per case so each check
    // sees only its own steps.
    EXPECT_EQ(Stepped("OnMusicStop"), c.playable == 0) << c.url;
  }
}

TEST_F(MusicTest, BadIndicesAndEmptyListsAreRefused) {
  Enter();
  // No visualization enabled: the effect step gives up after one turn.
  Music().PushMusicPage(24);
  // Three effects, none enabled: both steps go round once and give up.
  Music().m_arrVisualEffects.assign(3, MusicVisualEffect{});
  EXPECT_EQ(Act("Music Next Effect"), E_FAIL);
  EXPECT_EQ(Act("Music Previous Effect"), E_FAIL);
  // With only effect 2 enabled, Next from 0 lands on 2, and from 2 it comes back to 2.
  Music().m_arrVisualEffects[2].bSelected = 1;
  Music().m_nVisualizationSel = 0;
  EXPECT_EQ(Act("Music Next Effect"), S_OK);
  EXPECT_EQ(Music().m_nVisualizationSel, 2);
  EXPECT_EQ(Act("Music Next Effect"), S_OK);  // cyclic: back to the only enabled one
  EXPECT_EQ(Music().m_nVisualizationSel, 2);
  int page = 0;
  // Pops the visualization page pushed above, so the later pushes start from the earlier page.
  Music().PopMusicPage(page);

  // Mixer steps on empty lists do nothing.
  Music().m_arrMixerDevices.clear();
  Music().m_arrMixerSources.clear();
  // Empty device and source lists refuse a step in either direction.
  EXPECT_EQ(Act("Music Mixer Device Right", 1), E_FAIL);
  EXPECT_EQ(Act("Music Mixer Source Left", -1), E_FAIL);
  Music().m_arrMixerSources = {"Line", "Mic"};
  Music().m_nMixerSourceIndex = 0;
  // Left from index 0 of two sources wraps to index 1.
  EXPECT_EQ(Act("Music Mixer Source Left", -1), S_OK);
  EXPECT_EQ(Music().m_nMixerSourceIndex, 1);

  // Item indices out of the lists.
  Music().PushMusicPage(9);
  // On the album page with no albums, index 3 is refused and the page stays.
  Music().m_vecAlbums.clear();
  EXPECT_EQ(Act("Music ClickList", 3), E_FAIL);
  EXPECT_EQ(Page(), 9);
  Music().PushMusicPage(15);
  // On the tracks page, both a negative index and one far beyond the list are refused; on the
  // browse page the same holds for tagging and album art.
  EXPECT_EQ(Act("Music ClickList", -1), E_FAIL);
  EXPECT_EQ(Act("Music ClickList", 99), E_FAIL);
  Music().PushMusicPage(6);
  EXPECT_EQ(Act("Music TagFiles", 5), E_FAIL);
  EXPECT_EQ(Act("Music Album Art Path", 7), E_FAIL);
}

// MusicOpenFromOtherModule takes the folder and the action to run on Back. It enters Music on the
// browse page 6, with that folder as both browse folder and drive, and returns 1.
TEST_F(MusicTest, OpenedFromAnotherModuleGoesBackThroughItsAction) {
  const std::string folder = music_;
  ASSERT_EQ(system_->Music().MusicOpenFromOtherModule(folder, "Home"), 1);
  EXPECT_EQ(Config().m_nActiveModule, MODULE_MUSIC);
  EXPECT_EQ(Page(), 6);
  EXPECT_EQ(Music().m_strBrowseFolder, folder);
  EXPECT_EQ(Music().m_strCurrentDrive, folder);
  EXPECT_TRUE(page_.Saw("OpenBrowserFolder"));
  const int shown = home_.shown;
  ASSERT_EQ(Act("Music Back"), S_OK);
  EXPECT_EQ(Music().m_bFromOtherModule, 0);
  // Back runs the stored action once, clears the flag and leaves the module.
  EXPECT_EQ(home_.shown, shown + 1);  // the stored back action ran
  EXPECT_EQ(Config().m_nActiveModule, MODULE_NONE);
}

TEST_F(MusicTest, AFolderPlaysThroughTheBrowsingPlaylist) {
  Enter();
  std::vector<MusicItem> files;
  for (const char* name : {"one", "two"}) {
    MusicItem entry;
    entry.strPath = music_ + "/" + name + ".mp3";
    entry.strName = std::string(name) + ".mp3";
    ASSERT_TRUE(wmhost_test::WriteTone(entry.strPath, wmhost_test::AudioFormat::Mp3, 2.0));
    files.push_back(entry);
  }
  ASSERT_EQ(system_->Music().MusicOpenFromOtherModule(music_, "Home"), 1);
  // The playlist is replaced after opening, so the click plays from these two real two-second
  // tones.
  Music().m_vecPlayList = files;
  ASSERT_EQ(Act("Music ClickList", 1), S_OK);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_PLAYING);
  Bstr url;
  // The player's list holds both files in playlist order, with item 1 being the clicked file.
  ASSERT_EQ(Player().GetCurListItemURL(1, url.out()), S_OK);
  EXPECT_EQ(url.utf8(), files[1].strPath);
  int count = 0;
  ASSERT_EQ(Player().GetCurListItemCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(Act("Music Stop"), S_OK);
  // With nothing in the folder, play is refused.
  Music().m_vecPlayList.clear();
  // An empty folder playlist leaves nothing to play, so Play is refused.
  EXPECT_EQ(Act("Music Play"), E_FAIL);
}

// A folder of many files: its playlist is made a few files at a time, while
// the page is used; a file far down plays at once all the same.
TEST_F(MusicTest, ALargeFolderIsPutInThePlaylistBitByBitAndPlaysAtOnce) {
  Enter();
  const std::string folder = MadeFolder("many");
  const std::string tone = folder + "/tone.mp3";
  ASSERT_TRUE(wmhost_test::WriteTone(tone, wmhost_test::AudioFormat::Mp3, 1.0));
  std::vector<MusicItem> files;
  // 3000 hard links to a single tone give a large folder at little disk cost.
  for (int i = 0; i < 3000; ++i) {
    MusicItem entry;
    entry.strName = "t" + std::to_string(i) + ".mp3";
    entry.strPath = folder + "/" + entry.strName;
    fs::create_hard_link(tone, entry.strPath);
    files.push_back(entry);
  }
  ASSERT_EQ(system_->Music().MusicOpenFromOtherModule(folder, "Home"), 1);
  Music().m_vecPlayList = files;
  // Right after browsing completes, the player's file list holds fewer than all 3000 entries,
  // which shows the list is filled in steps.
  ASSERT_EQ(Act("Music_Filebrowsing_Complete"), S_OK);
  int count = 0;
  ASSERT_EQ(Player().GetCurFileListItemCount(&count), S_OK);
  EXPECT_LT(count, 3000) << "the whole folder was read at once";

  // Clicking the last file still plays it at once, and item 2999 of the current list is that file.
  ASSERT_EQ(Act("Music ClickList", 2999), S_OK);
  EXPECT_EQ(Music().m_nMusicState, MUSIC_PLAYING);
  Bstr url;
  ASSERT_EQ(Player().GetCurListItemURL(2999, url.out()), S_OK);
  EXPECT_EQ(url.utf8(), files[2999].strPath);
  ASSERT_EQ(Act("Music Stop"), S_OK);
  // The rest comes meanwhile: the playlist and the track records of every
  // file, in the folder's order.
  ASSERT_TRUE(PumpUntil([&] { return Music().m_vecLibraryTracks.size() == 3000; }, 120s));
  ASSERT_EQ(Player().GetCurFileListItemCount(&count), S_OK);
  EXPECT_EQ(count, 3000);
  for (int i : {0, 1500, 2999}) EXPECT_EQ(Music().m_vecLibraryTracks[static_cast<std::size_t>(i)].strTexts[3], files[static_cast<std::size_t>(i)].strPath);
}

// The record hub's page records the files it is handed.
TEST_F(MusicTest, CopyHandsTheChosenFilesToTheModuleThatAsked) {
  // Burning opens Music on the music folder to pick what to burn to a
  // drive; a drive of the list of all drives is refused as a target.
  Config().m_vecOpticalDrives = {{"E:\\", "E:\\", DRIVE_KIND_OPTICAL}};
  EXPECT_EQ(system_->Music().MusicEnterCopyToFolder("E:\\", "Home"), 0);
  EXPECT_EQ(system_->Music().MusicEnterCopyToFolder("", "Home"), 0);
  ASSERT_EQ(system_->Music().MusicEnterCopyToFolder("H:\\", "Home"), 1);
  EXPECT_EQ(Music().m_bCopyToFolderMode, 1);
  EXPECT_EQ(Music().m_wszCopyTarget, "H:\\");
  EXPECT_EQ(Page(), 6);
  EXPECT_EQ(Music().m_strBrowseFolder, music_);
  EXPECT_TRUE(page_.Saw("OpenBrowserFolder"));
  MusicItem chosen;
  chosen.strPath = music_ + "/a.mp3";
  chosen.bChecked = 1;
  MusicItem left = chosen;
  left.strPath = music_ + "/b.mp3";
  left.bChecked = 0;
  Music().m_vecPlayList = {chosen, left};
  const int shown = home_.shown;
  // With one checked file, Copy runs the stored back action once and clears both the copy flag and
  // the from-other-module flag.
  ASSERT_EQ(Act("Music Copy"), S_OK);
  EXPECT_EQ(home_.shown, shown + 1);  // the stored back action ran
  EXPECT_EQ(Music().m_bCopyToFolderMode, 0);
  EXPECT_EQ(Music().m_bFromOtherModule, 0);
  // The record hub opens Music on a drive: its folder is browsed in copy mode.
  ASSERT_EQ(system_->Music().MusicEnterCopyToDrive("C:\\", "Home"), 1);
  EXPECT_EQ(Music().m_bCopyToDriveMode, 1);
  EXPECT_EQ(Page(), 6);
  EXPECT_EQ(Music().m_strBrowseFolder, music_);
  EXPECT_TRUE(Stepped("MusicEnterCopyToDrive C:\\ Home"));
  // Without a selection or a module to hand it to, nothing happens.
  Music().m_vecPlayList[0].bChecked = 0;
  Music().m_strBackAction = "Home";
  EXPECT_EQ(Act("Music Copy"), E_FAIL);
  Music().m_strBackAction.clear();
  EXPECT_EQ(Act("Music Copy"), E_FAIL);
}

}  // namespace
}  // namespace music_test
