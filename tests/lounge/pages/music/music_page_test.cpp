// The Music page on the headless display with the default skin and a fake
// frame that records the actions it executes.
#include "lounge/pages/music/music_page.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "corebridge/core/config.h"
#include "corebridge/core/music_config.h"
#include "corebridge/core/registry_key.h"
#include "lounge/pages/music/music_file_delete.h"
#include "lounge/pages/music/music_page_paths.h"
#include "lounge/shell/app_services.h"
#include "lounge/skin/page_element_index.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/string_table.h"
#include "platform/display/display.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/png_codec.h"
#include "platform/registry/registry.h"
#include "platform/sys/clock.h"
#include "platform/sys/drive_table.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/lounge/shell/fake_shell_frame.h"
#include "tests/platform/registry/temp_registry.h"
#include "tests/support/module_page_test.h"
#include "tests/support/test_volumes.h"

namespace {

namespace fs = std::filesystem;

// The fake frame, with a hook that stands for the Music controller.
class MusicFrame : public pages::FakeShellFrame {
 public:
  // Called with each executed action's name after the base frame has handled it, so tests can
  // change the music state the way the controller would; left empty, actions are only recorded.
  std::function<void(const std::string&)> controller;
  // The base call's result is taken before the hook runs, so the hook can read what the base just
  // recorded but cannot change the value returned to the page.
  int ExecuteAction(const std::string& name, long a, long b) override {
    const int result = FakeShellFrame::ExecuteAction(name, a, b);
    if (controller) controller(name);
    return result;
  }
};

// A fresh directory under the system temp folder for one test, removed with everything in it when
// the object goes out of scope.
class TempFolder {
 public:
  // mkdtemp replaces the trailing XXXXXX in the string's own buffer, so root_ takes the name that
  // was actually made from the same string.
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "marivel-music-XXXXXX").string();
    // ADD_FAILURE does not stop the test, so construction continues after a failed mkdtemp.
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp";
    root_ = pattern;
  }
  // Tests make files and folders read-only, and a 0555 folder refuses the removal of its entries.
  // Owner permissions are therefore added back to every entry before remove_all. nofollow changes
  // a link itself rather than its target. All errors go to ec, so the destructor never throws.
  ~TempFolder() {
    std::error_code ec;
    // The walk ends at the first error the iterator reports; any entries after that keep their
    // modes.
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, ec);
    // Removal errors are ignored, so a leftover directory does not fail the test.
    fs::remove_all(root_, ec);
  }
  // Creates any missing parent folders, then writes the relative path itself as the file's
  // content, so each file is non-empty. An existing file is overwritten. Returns the full path.
  fs::path File(const std::string& relative) const {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << relative;
    return path;
  }
  // create_directories does nothing for a folder that already exists, so calling this twice is
  // harmless; returns the full path.
  fs::path Folder(const std::string& relative) const {
    fs::create_directories(root_ / relative);
    return root_ / relative;
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

// A library record whose title and url vary; artist, album and the duration slot are the same for
// every track.
MusicRecord Track(const std::string& title, const std::string& url) {
  MusicRecord record;
  record.strTexts[0] = title;
  record.strTexts[1] = "Artist";
  record.strTexts[2] = "Album";
  record.strTexts[CMusicConfig::kTrackUrlText] = url;
  record.strTexts[4] = "03:00";
  return record;
}

// Each test builds its own page through MakePage on a screen started for the Music module, with
// MusicFrame recording the actions.
class MusicPageTest : public test_support::ModulePageTest<CMusicPage, MusicFrame> {
 protected:
  // The manual clock is installed before the screen starts, so the page's timers run on time the
  // test advances by hand. TearDown stops the screen first and only then puts the system clock
  // back.
  void SetUp() override {
    clock_ = std::make_shared<plat::ManualClock>();
    plat::SetClock(clock_);
    StartScreen(MODULE_MUSIC);
  }
  void TearDown() override {
    StopScreen();
    plat::SetClock(std::make_shared<plat::SystemClock>());
  }

  CMusicConfig& Music() { return *config_->m_pMusic; }
  // Clearing the history first makes id the only page on the stack. The ASSERT returns only from
  // this helper and prints the layout error; the recount then matches what the controller does
  // after showing a page.
  void ShowMusicPage(int id) {
    Music().m_arrPageHistory.clear();
    Music().PushMusicPage(id);
    ASSERT_EQ(page->ShowPage(), 1) << page->LayoutError();
    page->RefreshListPanel();
  }
  // The panel's list index in the current layout. It is -1 unless FindList writes an index, as on
  // a page without that panel.
  int Panel() {
    int list = -1;
    page->Layout()->FindList("Music List Panel", list);
    return list;
  }
  // Splits the focused entry into its kind and index and looks up a name only for action entries;
  // an item or a failed split gives an empty string.
  std::string FocusedActionName() {
    int kind = 0, index = 0;
    std::string name;
    if (page->SplitEntry(page->FocusedList(), page->FocusedEntry(), &kind, &index) && kind == ENTRY_ACTION)
      page->Layout()->GetListActionName(name, index, page->FocusedList());
    return name;
  }
  // The folder page's listing, made away from the page, has arrived and is
  // shown.
  void WaitForListing() {
    // Polls every 2 ms for up to 30 s until the listing made off the page's thread has arrived,
    // then pumps once more so the messages its arrival posted, such as a paint, are handled too.
    ASSERT_TRUE(screen_.PumpUntil([&] { return !page->FolderListingPending(); }, std::chrono::seconds(30),
                                  std::chrono::milliseconds(2)));
    Pump();
  }
  // The number of "Music ClickList" actions recorded since frame.executed was last cleared.
  int ClickLists() {
    int n = 0;
    for (const auto& e : frame.executed) n += e.name == "Music ClickList";
    return n;
  }

  // Kept so tests can advance the same clock the page reads, as the rollback test does in steps of
  // 9990 and 20 ms.
  std::shared_ptr<plat::ManualClock> clock_;
};

// The same id can map to different layouts by vendor and by module. Id 23 is RipCDTrackSel for
// vendor 0 but MusicRipping for vendor 4, and id 2 under the radio module with vendor 4 is
// MusicRecordList. Ids with no page, such as 0, 5 and 30, give an empty path.
TEST(MusicPagePaths, PageIdsLoadTheirLayoutsByVendor) {
  struct Case {
    int id, vendor, module;
    const char* path;
  } const cases[] = {
      {1, 0, MODULE_MUSIC, "Music\\Tracks"},          {6, 0, MODULE_MUSIC, "Music\\Tracks"},
      {18, 4, MODULE_MUSIC, "Music\\Tracks"},         {2, 0, MODULE_MUSIC, "Music\\AudioCD\\Tracks"},
      {19, 4, MODULE_MUSIC, "Music\\MusicAudioCD"},   {2, 4, MODULE_RADIO, "Music\\MusicRecordList"},
      {3, 0, MODULE_MUSIC, "Music\\MusicFileEditing"}, {4, 4, MODULE_MUSIC, "Music\\MusicDevice"},
      {8, 0, MODULE_MUSIC, "Music\\MusicCapture"},    {9, 0, MODULE_MUSIC, "Music\\SourceType"},
      {12, 4, MODULE_MUSIC, "Music\\Tracks"},         {14, 0, MODULE_MUSIC, "Music\\Settings\\MusicSetting"},
      {20, 0, MODULE_MUSIC, "Music\\Settings\\VisualizationSetting"},
      {21, 0, MODULE_MUSIC, "Music\\MediaSearch"},    {22, 0, MODULE_MUSIC, "Music\\MusicFolderSelector"},
      {23, 0, MODULE_MUSIC, "Music\\AudioCD\\RipCDTrackSel"}, {23, 4, MODULE_MUSIC, "Music\\MusicRipping"},
      {24, 0, MODULE_MUSIC, "Music\\VisualizationDisplay"}, {25, 0, MODULE_MUSIC, "Music\\AudioCD\\RipCDNow"},
      {26, 4, MODULE_MUSIC, "Music\\MusicRipping"},   {27, 0, MODULE_MUSIC, "Music\\Burnning\\SelectSourceType"},
      {28, 0, MODULE_MUSIC, "Music\\Burnning\\SelectTracks"}, {29, 0, MODULE_MUSIC, "Music\\Burnning\\Preview"},
      {0, 0, MODULE_MUSIC, ""}, {5, 0, MODULE_MUSIC, ""}, {7, 4, MODULE_MUSIC, ""}, {30, 0, MODULE_MUSIC, ""},
  };
  // Failures print the id and vendor, since several ids share the same path.
  for (const Case& c : cases)
    EXPECT_EQ(MusicPagePath(c.id, c.vendor, c.module), c.path) << c.id << " vendor " << c.vendor;
}

// The vendor is set on the frame's options before each ShowPage, and only ids that have a path for
// that vendor are shown; each must load and report that same path.
TEST_F(MusicPageTest, EveryPageIdWithAPathLoadsItsLayout) {
  MakePage();
  for (int vendor : {0, 4}) {
    frame.options.vendorId = vendor;
    for (int id = 1; id <= 29; ++id) {
      if (MusicPagePath(id, vendor, MODULE_MUSIC).empty()) continue;
      Music().m_arrPageHistory.clear();
      Music().PushMusicPage(id);
      EXPECT_EQ(page->ShowPage(), 1) << id << ": " << page->LayoutError();
      EXPECT_EQ(page->CurrentPath(), MusicPagePath(id, vendor, MODULE_MUSIC));
    }
  }
}

// Three tracks, two albums, four rip jobs and two deleted files. Pages 15, 13 and 23 count the
// tracks, 9 the albums, 25 the rip jobs and 3 the deleted files; pages 10 and 21 count nothing.
TEST_F(MusicPageTest, ListCountsFollowThePage) {
  MakePage();
  Music().m_vecLibraryTracks = {Track("a", "u1"), Track("b", "u2"), Track("c", "u3")};
  Music().m_vecAlbums.resize(2);
  Music().m_vecRipJobs.resize(4);
  Music().m_arrDeletedFiles = {"/x", "/y"};
  struct Case {
    int id, count;
  } const cases[] = {{15, 3}, {13, 3}, {23, 3}, {9, 2}, {10, 0}, {25, 4}, {3, 2}, {21, 0}};
  for (const Case& c : cases) {
    ShowMusicPage(c.id);
    int count = -1;
    page->ElementIndex().GetItemCountByName("Music List Panel", &count);
    // GetItemCountByName leaves count at -1 on page 21, where no "Music List Panel" exists, while
    // the page's own count is 0.
    EXPECT_EQ(count, c.id == 21 ? -1 : c.count) << c.id;  // the search page has no list
    EXPECT_EQ(page->ListItemCount(), c.count) << c.id;
  }
}

// With the drive and the browsed folder both set to the root, there is no level above: UpOneLevel
// returns 0, sends no action and leaves the folder as it was.
TEST_F(MusicPageTest, UpOneLevelAtTheLibraryRootSendsNothing) {
  TempFolder folder;
  folder.File("song.mp3");
  MakePage();
  Music().m_strCurrentDrive = folder.root().string();
  Music().m_strBrowseFolder = folder.root().string();
  ShowMusicPage(6);
  ASSERT_EQ(page->OpenBrowserFolder(), 1);
  WaitForListing();
  frame.executed.clear();
  EXPECT_EQ(page->OnAction("UpOneLevel"), 0);
  EXPECT_TRUE(frame.executed.empty());
  EXPECT_EQ(page->MusicBrowser().GetCurrentFolder(), folder.root().string());
  // The browsing copied the file into the music state, with no up-level row.
  ASSERT_EQ(Music().m_vecPlayList.size(), 1u);
  // One row for one file shows that no up-level row was added at the root.
  EXPECT_EQ(page->ListItemCount(), 1);
}

// The hook sets shuffle only when the frame reports acceptance. A refused action (-1) leaves focus
// on "Music Shuffle"; an accepted one (1) returns 1 and moves focus to the twin button "Music
// Shuffle Focus".
TEST_F(MusicPageTest, ToggleButtonsSwapToTheirTwinOnlyWhenTheControllerAccepts) {
  MakePage();
  frame.controller = [this](const std::string& name) {
    if (name == "Music Shuffle" && frame.actionResult > 0) Music().m_bShuffle = 1;
  };
  ShowMusicPage(15);
  page->Redraw(0);
  ASSERT_TRUE(page->SetFocusButton("Music Shuffle"));
  ASSERT_EQ(FocusedActionName(), "Music Shuffle");

  frame.actionResult = -1;  // refused
  page->OnAction("Music Shuffle");
  EXPECT_EQ(FocusedActionName(), "Music Shuffle");

  frame.actionResult = 1;
  EXPECT_EQ(page->OnAction("Music Shuffle"), 1);
  EXPECT_EQ(FocusedActionName(), "Music Shuffle Focus");
}

TEST_F(MusicPageTest, DeviceRowKSelectsTheEntryDrawnAtRowK) {
  TempFolder folder;
  MakePage();
  frame.options.generalFeatures = 0x80 | 0x4;
  // The default folder's row is named by its last component, "Captured", and comes first in the
  // expected list.
  Music().m_strDefaultFolder = folder.Folder("Captured").string();
  // The drives as the drive table has them: each row names its drive by
  // label and letter, or by kind and letter without a label; never by the
  // folder it is mounted on.
  auto volumes = std::make_shared<plat::FakeVolumeSource>();
  volumes->volumes = {test_support::MountedVolume('C', plat::DRIVE_FIXED, "/"),
                      test_support::VirtualDisc('D', "/discs/audio.cue"),
                      test_support::LabelledVolume('E', plat::DRIVE_REMOVABLE, "/media/u/STICK1", "STICK1"),
                      test_support::MountedVolume('F', plat::DRIVE_REMOVABLE, "/media/u/sdf1"),
                      test_support::MountedVolume('G', plat::DRIVE_FIXED, "/srv/archive", true),
                      test_support::LabelledVolume('H', plat::DRIVE_REMOTE, "/mnt/share", "share")};
  // D's label is set after the volume is made, and its row then reads "SAMPLE_CD (D:)".
  volumes->volumes[1].label = "SAMPLE_CD";
  plat::SetVolumeSource(volumes);
  // Puts the real volume source back at scope exit, even when an ASSERT leaves the test early.
  struct VolumesBack {
    ~VolumesBack() { plat::SetVolumeSource(nullptr); }
  } volumesBack;
  // A network drive (list 4) and a hard disk (list 3). The drive
  // enumerator lists every volume; only the optical drives and (through
  // their own list) the removable ones are rows.
  config_->m_vecDriveList4 = {{"/mnt/share", "share (H:)"}};
  // The config's display strings, such as "/media/u/STICK1 ( STICK1 )", are not what the rows
  // show: the expected names come from the drive table as label and letter, or as kind and letter
  // when there is no label.
  config_->m_vecOpticalDrives = {{"/", "/", 2},
                                 {"D:\\", "D:\\ ( SAMPLE_CD )", 1},
                                 {"/media/u/STICK1", "/media/u/STICK1 ( STICK1 )", 8},
                                 {"/media/u/sdf1", "/media/u/sdf1", 8}};
  config_->m_vecDriveList2 = {{"/media/u/STICK1", "/media/u/STICK1 ( STICK1 )"}, {"/media/u/sdf1", "/media/u/sdf1"}};
  config_->m_vecDriveList3 = {{"/srv/archive", "/srv/archive"}};
  const std::vector<MusicDeviceRow> rows = page->DeviceRows();
  std::vector<std::string> names;
  for (const MusicDeviceRow& row : rows) names.push_back(row.name);
  const std::vector<std::string> expected = {"Captured",    "Media Library",         "share (H:)",
                                             "SAMPLE_CD (D:)", "Removable disk (F:)", "STICK1 (E:)",
                                             "Hard disk (G:)"};
  // The expected order is default folder, media library, network share, disc, then the removable
  // drives with F before E, and the hard disk last.
  EXPECT_EQ(names, expected);
  // Asserting the size first keeps the rows[6] icon check and the loops below in range.
  ASSERT_EQ(rows.size(), expected.size());
  EXPECT_EQ(rows[2].icon, "Layout\\Img\\Common\\remote_drive.bmp") << "the network drive";
  EXPECT_EQ(rows[3].icon, "Layout\\Img\\Common\\sub-cdromaudio.BMP") << "the audio CD";
  EXPECT_EQ(rows[6].icon, "Layout\\Img\\Common\\hard_disk.bmp") << "the hard disk";
  // The controller opens row k of the same list.
  const std::vector<MusicSource> sources = MusicSources(*config_, frame.options.generalFeatures);
  ASSERT_EQ(sources.size(), rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(sources[k].path, rows[k].path) << k;

  ShowMusicPage(4);
  page->Redraw(0);
  EXPECT_EQ(page->ListItemCount(), static_cast<int>(rows.size()));
  const int list = Panel();
  ASSERT_GE(list, 0);
  // For each of at most seven rows: the entry hook must name the highlighted row, and pressing it
  // must send exactly one ClickList whose first argument is the row index k.
  for (int k = 0; k < static_cast<int>(rows.size()) && k < 7; ++k) {
    frame.executed.clear();
    ASSERT_TRUE(page->HighlightListItem(k, list)) << k;
    page->OnListEntryHook();
    EXPECT_EQ(page->HighlightName(), rows[static_cast<std::size_t>(k)].name);
    page->OnListItemAction(list, k);
    ASSERT_EQ(ClickLists(), 1);
    EXPECT_EQ(frame.executed.back().a, k);
  }
  // A move of the highlight that no key made (the pointer, the page itself)
  // names its row too.
  Pump();
  // The second loop runs on a painted page and skips OnListEntryHook, so HighlightListItem must
  // set the name by itself.
  ASSERT_TRUE(page->IsPainted());
  for (int k = 0; k < static_cast<int>(rows.size()) && k < 7; ++k) {
    ASSERT_TRUE(page->HighlightListItem(k, list)) << k;
    EXPECT_EQ(page->HighlightName(), rows[static_cast<std::size_t>(k)].name) << k;
  }
}

// The doomed tree holds a link to a folder outside it, a read-only file and a 0555 subfolder; a
// read-only single file is deleted beside it.
TEST(MusicFileDelete, AFolderTreeGoesWithoutFollowingLinksAndReadOnlyFilesGoToo) {
  TempFolder tree;
  const fs::path outside = tree.Folder("outside");
  tree.File("outside/keep.mp3");
  const fs::path doomed = tree.Folder("doomed");
  tree.File("doomed/a.mp3");
  tree.File("doomed/sub/b.mp3");
  fs::create_directory_symlink(outside, doomed / "sub" / "link");
  const fs::path readOnly = tree.File("doomed/sub/ro.mp3");
  ::chmod(readOnly.c_str(), 0444);
  ::chmod((doomed / "sub").c_str(), 0555);  // a folder that refuses changes
  const fs::path single = tree.File("single.mp3");
  ::chmod(single.c_str(), 0444);

  DeleteChosenMusicPaths({doomed.string(), single.string()});
  // symlink_status does not follow links, so a link left at the doomed path would still count as
  // existing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(doomed)));
  EXPECT_FALSE(fs::exists(single));
  // keep.mp3 surviving shows that the link inside the doomed tree was removed without following it
  // into outside.
  EXPECT_TRUE(fs::exists(outside / "keep.mp3"));
}

// On page 3 the listed file is removed, m_bFilesDeleted becomes 1, and "Music Back" is the only
// action sent.
TEST_F(MusicPageTest, DeleteFilesReportsBackToTheController) {
  TempFolder tree;
  MakePage();
  const fs::path file = tree.File("gone.mp3");
  Music().m_arrDeletedFiles = {file.string()};
  ShowMusicPage(3);
  frame.executed.clear();
  page->OnAction("Music Delete Files");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(Music().m_bFilesDeleted, 1);
  ASSERT_EQ(frame.executed.size(), 1u);
  EXPECT_EQ(frame.executed[0].name, "Music Back");
}

TEST_F(MusicPageTest, TheListRollsBackToThePlayingItemAfterTheConfiguredPeriod) {
  {
    // The block closes the key before MakePage, and the page reads 10000 ms as its rollback
    // period.
    CRegistryKey key(plat::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(key.Create(plat::HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrovia\\Marivel\\Music"));
    ASSERT_TRUE(key.SetDword("RollbackTimerElapse", 10000));
  }
  MakePage();
  EXPECT_EQ(page->RollbackPeriod(), 10000u);
  // Twenty tracks with u15 playing, so item 15 is the playing one and starts off screen while the
  // list top is 0.
  for (int i = 0; i < 20; ++i) Music().m_vecLibraryTracks.push_back(Track("t" + std::to_string(i), "u" + std::to_string(i)));
  Music().m_wstrMediaUrl = "u15";
  Music().m_nMusicState = MUSIC_PLAYING;
  ShowMusicPage(15);
  page->Redraw(0);
  Pump();
  const int list = Panel();
  int top = -1;
  page->ElementIndex().GetTopIndex(list, &top);
  ASSERT_EQ(top, 0);

  // A key step while playing starts the rollback timer.
  page->OnKeyDown(plat::VK_DOWN, 1, 0);
  EXPECT_NE(page->RollbackTimer(), 0u);
  // At 9990 ms the period has not yet passed, so the list stays at the top.
  clock_->advance(9990);
  Pump();
  page->ElementIndex().GetTopIndex(list, &top);
  EXPECT_EQ(top, 0);
  // Reaching 10010 ms passes the 10000 ms period: the list scrolls until item 15 has a visible
  // row, the current item becomes 15 and the timer is cleared to 0.
  clock_->advance(20);
  Pump();
  page->ElementIndex().GetTopIndex(list, &top);
  EXPECT_GT(top, 0);
  int row = -1;
  ASSERT_TRUE(page->ElementIndex().ItemToRow(list, 15, &row));
  EXPECT_GE(row, 0);
  EXPECT_EQ(Music().m_nCurrentItem, 15);
  EXPECT_EQ(page->RollbackTimer(), 0u);
}

// With playback stopped the same key step starts no timer.
TEST_F(MusicPageTest, NoRollbackWhileStopped) {
  MakePage();
  Music().m_vecLibraryTracks = {Track("a", "u1")};
  Music().m_wstrMediaUrl = "u1";
  Music().m_nMusicState = MUSIC_STOPPED;
  ShowMusicPage(15);
  page->OnKeyDown(plat::VK_DOWN, 1, 0);
  EXPECT_EQ(page->RollbackTimer(), 0u);
}

// Row 0's rectangle is taken once and sampled again after the title changes from "I" to a long
// title; more than 50 differing samples show the title is drawn.
TEST_F(MusicPageTest, TrackRowsDrawTheirTitles) {
  MakePage();
  Music().m_vecLibraryTracks = {Track("I", "u1")};
  ShowMusicPage(15);
  page->Redraw(0);
  Pump();
  const int list = Panel();
  plat::RECT row0{};
  ASSERT_TRUE(page->GetListItemScreenRect(0, list, &row0));
  // The page's back buffer holds what it drew.
  auto rowPixels = [&] { return test_support::BitmapSamples(page->BackBuffer(), row0); };
  const auto empty = rowPixels();
  Music().m_vecLibraryTracks = {Track("A rather long title WWW", "u1")};
  page->RefreshListPanel();
  page->Redraw(0);
  Pump();
  const auto filled = rowPixels();
  ASSERT_EQ(empty.size(), filled.size());
  int differing = 0;
  for (std::size_t i = 0; i < empty.size(); ++i) differing += empty[i] != filled[i];
  EXPECT_GT(differing, 50);
}

// Opening a folder while playing sends "Music Stop" and the completion action, clears the stale
// deleted-file list, and leaves one entry in both the current list and the playlist.
TEST_F(MusicPageTest, ABrowsingResetStopsPlaybackAndEmptiesTheRecords) {
  TempFolder folder;
  folder.File("one.mp3");
  folder.Folder("sub");
  MakePage();
  Music().m_strCurrentDrive = folder.root().string();
  Music().m_strBrowseFolder = folder.root().string();
  Music().m_nMusicState = MUSIC_PLAYING;
  Music().m_arrDeletedFiles = {"/stale"};
  ShowMusicPage(6);
  frame.executed.clear();
  ASSERT_EQ(page->OpenBrowserFolder(), 1);
  WaitForListing();
  EXPECT_TRUE(frame.Executed("Music Stop"));
  EXPECT_TRUE(frame.Executed("Music_Filebrowsing_Complete"));
  EXPECT_TRUE(Music().m_arrDeletedFiles.empty());
  EXPECT_EQ(Music().m_vecCurrentList.size(), 1u);
  EXPECT_EQ(Music().m_vecPlayList.size(), 1u);
}

// The folder page's listing is made away from the page's thread: the page
// shows it when it arrives, only the latest one asked for, and only while
// it is still the folder page.
TEST_F(MusicPageTest, AFolderIsListedAwayFromThePageAndOnlyTheLatestListingIsShown) {
  // Folder a holds one file and b holds two, so the playlist size shows which listing was applied.
  TempFolder folder;
  folder.File("a/one.mp3");
  folder.File("b/two.mp3");
  folder.File("b/three.mp3");
  MakePage();
  const auto completions = [&] {
    int n = 0;
    for (const auto& e : frame.executed) n += e.name == "Music_Filebrowsing_Complete";
    return n;
  };
  Music().m_strCurrentDrive = folder.root().string();
  Music().m_strBrowseFolder = (folder.root() / "a").string();
  ShowMusicPage(6);
  frame.executed.clear();
  ASSERT_EQ(page->OpenBrowserFolder(), 1);
  EXPECT_TRUE(page->FolderListingPending());
  // An empty playlist right after the open shows the listing was not made synchronously.
  EXPECT_TRUE(Music().m_vecPlayList.empty()) << "the folder was listed on the page's thread";
  // A second open before the first arrives: only b's listing is shown, with one playlist of two
  // and a single completion.
  Music().m_strBrowseFolder = (folder.root() / "b").string();
  ASSERT_EQ(page->OpenBrowserFolder(), 1);
  WaitForListing();
  EXPECT_EQ(page->MusicBrowser().GetCurrentFolder(), (folder.root() / "b").string());
  EXPECT_EQ(Music().m_vecPlayList.size(), 2u);
  EXPECT_EQ(completions(), 1);

  // The page moves to 4 before a's listing arrives, so that listing is dropped: the folder stays b
  // and no second completion is sent.
  Music().m_strBrowseFolder = (folder.root() / "a").string();
  ASSERT_EQ(page->OpenBrowserFolder(), 1);
  ShowMusicPage(4);
  WaitForListing();
  EXPECT_EQ(page->MusicBrowser().GetCurrentFolder(), (folder.root() / "b").string());
  EXPECT_EQ(completions(), 1);
}

// Vendor 4 is set before MakePage so the page is built with it.
TEST_F(MusicPageTest, VendorFourKeysWalkAndTagTheFolderPage) {
  TempFolder folder;
  folder.File("sub/inner.mp3");
  folder.File("top.mp3");
  frame.options.vendorId = 4;
  MakePage();
  Music().m_strCurrentDrive = folder.root().string();
  Music().m_strBrowseFolder = folder.root().string();
  ShowMusicPage(6);
  ASSERT_EQ(page->OpenBrowserFolder(), 1);
  WaitForListing();
  page->RefreshListPanel();  // as the controller does after opening
  page->Redraw(0);
  const int list = Panel();
  // No up-level row for vendor 4: row 0 is the folder, row 1 the file.
  ASSERT_TRUE(page->HighlightListItem(0, list));
  // Pressing the folder row sends "Music TagFolders"; pressing the file row sends "Music TagFiles"
  // with 0 as its first argument.
  frame.executed.clear();
  page->PressFocusedEntry();
  ASSERT_EQ(frame.executed.size(), 1u);
  EXPECT_EQ(frame.executed[0].name, "Music TagFolders");
  ASSERT_TRUE(page->HighlightListItem(1, list));
  page->PressFocusedEntry();
  EXPECT_EQ(frame.executed.back().name, "Music TagFiles");
  EXPECT_EQ(frame.executed.back().a, 0);

  ASSERT_TRUE(page->HighlightListItem(0, list));
  // Right on the folder row enters sub and Left returns to the root; each move waits for its own
  // off-thread listing.
  page->OnKeyRight(0);
  WaitForListing();
  EXPECT_EQ(page->MusicBrowser().GetCurrentFolder(), (folder.root() / "sub").string());
  page->OnKeyLeft(0);
  WaitForListing();
  EXPECT_EQ(page->MusicBrowser().GetCurrentFolder(), folder.root().string());
}

// The wheel works only over the list's middle point. Up (+120) at the top returns 0; down (-120)
// moves the top to 1; the same turn at (5,5), off the list, returns 0; up again brings the top
// back to 0.
TEST_F(MusicPageTest, TheWheelOverTheListMovesItOneRow) {
  MakePage();
  for (int i = 0; i < 20; ++i) Music().m_vecLibraryTracks.push_back(Track("t", "u" + std::to_string(i)));
  ShowMusicPage(15);
  page->Redraw(0);
  const int list = Panel();
  plat::RECT rect{};
  ASSERT_TRUE(page->GetListScreenRect(list, &rect));
  const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
  int top = -1;
  EXPECT_EQ(page->OnMouseWheel(0, 120, x, y), 0);  // already at the top
  EXPECT_EQ(page->OnMouseWheel(0, -120, x, y), 1);
  page->ElementIndex().GetTopIndex(list, &top);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(page->OnMouseWheel(0, -120, 5, 5), 0);  // away from the list
  EXPECT_EQ(page->OnMouseWheel(0, 120, x, y), 1);
  page->ElementIndex().GetTopIndex(list, &top);
  EXPECT_EQ(top, 0);
}

}  // namespace

namespace {

// The default folder gives the device page at least one row, which must take focus as item slot 0.
TEST_F(MusicPageTest, AShownPageFocusesTheFirstRowOfItsList) {
  MakePage();
  Music().m_strDefaultFolder = "/srv/music";
  ShowMusicPage(MUSIC_PAGE_DEVICES);
  int kind = 0, slot = -1;
  EXPECT_EQ(page->FocusedList(), Panel());
  ASSERT_TRUE(page->SplitEntry(page->FocusedList(), page->FocusedEntry(), &kind, &slot));
  EXPECT_EQ(kind, ENTRY_ITEM);
  EXPECT_EQ(slot, 0);
  // The controller's own recount changes nothing.
  page->RefreshListPanel();
  EXPECT_EQ(page->FocusedList(), Panel());
  // An empty track list leaves the focus on the control panel.
  Music().m_vecLibraryTracks.clear();
  ShowMusicPage(MUSIC_PAGE_ALBUM_TRACKS);
  EXPECT_NE(page->FocusedList(), Panel());
  EXPECT_GE(page->FocusedList(), 0);
}

TEST_F(MusicPageTest, TheAlbumCoverShowsThePictureOfTheArtPath) {
  MakePage();
  TempFolder folder;
  const std::string picture = (folder.root() / "cover.png").string();
  {
    // A 40x40 single-colour PNG written to disk; the checks below expect nearly all of it to
    // sample as red.
    const std::vector<std::uint8_t> png = plat::gdi::EncodePng(plat::Surface(40, 40, 0xFFFF0000u));
    std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    static_cast<std::streamsize>(png.size()));
  }
  // File writes its own relative path as the content, so cover.jpg is text and no picture.
  const std::string notAPicture = folder.File("cover.jpg").string();
  Music().m_vecLibraryTracks = {Track("I", "u1")};
  ShowMusicPage(MUSIC_PAGE_ALBUM_TRACKS);
  plat::RECT cover{};
  ASSERT_TRUE(page->GetStillImageScreenRectByName("Music Album Cover", &cover));
  // The share of clearly red pixels in the cover on the page's back buffer.
  auto redShare = [&] {
    page->Redraw(0);
    Pump();
    plat::HDC dc = plat::CreateCompatibleDC(nullptr);
    plat::HGDIOBJ old = plat::SelectObject(dc, page->BackBuffer());
    int red = 0, all = 0;
    for (int y = cover.top + 2; y < cover.bottom - 2; y += 4)
      for (int x = cover.left + 2; x < cover.right - 2; x += 4, ++all) {
        const plat::COLORREF c = plat::GetPixel(dc, x, y);
        // COLORREF keeps red in the low byte, then green and blue, so a pixel counts when red is
        // above 200 and both others are below 60.
        red += (c & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && ((c >> 16) & 0xFF) < 60;
      }
    plat::SelectObject(dc, old);
    plat::DeleteDC(dc);
    return all ? static_cast<double>(red) / all : 0.0;
  };
  // Before any art path is set, the skin's own cover is drawn.
  EXPECT_LT(redShare(), 0.01);  // the skin's own cover
  Music().m_strAlbumArtPath = picture;
  EXPECT_GT(redShare(), 0.95);
  // A file that is no picture, or none at all, leaves the skin's cover.
  for (const std::string& path : {notAPicture, (folder.root() / "gone.png").string()}) {
    Music().m_strAlbumArtPath = path;
    EXPECT_LT(redShare(), 0.01) << path;
  }
  // Radio shows no album picture.
  Music().m_strAlbumArtPath = picture;
  // The same picture under the radio module still gives the skin's cover.
  config_->m_nActiveModule = MODULE_RADIO;
  EXPECT_LT(redShare(), 0.01);
}

// In-range indexes name the device and the source. With a valid device, a source of -1 or past the
// end (3 of one) reads "No Input Source". No devices, or a device index past the end (2 of one),
// gives "No Device" and "No Source".
TEST_F(MusicPageTest, MixerTextsNameTheSelectedDeviceAndLine) {
  MakePage();
  struct Case {
    std::vector<std::string> devices, sources;
    int device, source;
    const char* deviceText;
    const char* sourceText;
  } const cases[] = {
      {{"Card"}, {"Line In", "Microphone"}, 0, 1, "Card", "Microphone"},
      {{"Card"}, {}, 0, -1, "Card", "No Input Source"},
      {{"Card"}, {"Line In"}, 0, 3, "Card", "No Input Source"},
      {{}, {}, -1, -1, "No Device", "No Source"},
      {{"Card"}, {"Line In"}, 2, 0, "No Device", "No Source"},
  };
  for (const Case& c : cases) {
    Music().m_arrMixerDevices = c.devices;
    Music().m_arrMixerSources = c.sources;
    Music().m_nMixerDeviceIndex = c.device;
    Music().m_nMixerSourceIndex = c.source;
    EXPECT_EQ(page->TextFor("Music Mixer Device"), c.deviceText);
    EXPECT_EQ(page->TextFor("Music Mixer Source"), c.sourceText) << c.device << " " << c.source;
  }
}

TEST_F(MusicPageTest, SettingsRowsDrawTheirValues) {
  MakePage();
  ShowMusicPage(14);
  int list = -1, text = -1;
  // The rows of the settings page (14) are in "Music Setting Options", not in the music list
  // panel.
  ASSERT_TRUE(page->Layout()->FindList("Music Setting Options", list));
  ASSERT_TRUE(page->Layout()->FindListText("Music Ripping Format", text, list));
  plat::RECT rect{};
  auto pixels = [&] {
    page->Redraw(0);
    Pump();
    // The rectangle is known once the page has a back buffer.
    EXPECT_TRUE(page->GetListTextScreenRect(text, list, &rect));
    return test_support::BitmapSamples(page->BackBuffer(), rect);
  };
  Music().m_nRippingFormat = 1;
  const auto mp3 = pixels();
  Music().m_nRippingFormat = 2;
  const auto wma = pixels();
  Music().m_nRippingFormat = 7;  // no format: nothing written
  const auto none = pixels();
  int differing = 0, written = 0;
  // Formats 1 and 2 must draw different texts, and format 1 must differ from format 7, which draws
  // nothing; each must differ in more than 20 samples.
  for (std::size_t i = 0; i < mp3.size(); ++i) {
    differing += mp3[i] != wma[i];
    written += mp3[i] != none[i];
  }
  EXPECT_GT(differing, 20);
  EXPECT_GT(written, 20);
}

// Copy is offered only while Music picks files for the record hub or for
// burning: otherwise there is no one to hand them to.
TEST_F(MusicPageTest, CopyIsOfferedOnlyWhilePickingFilesForAnotherModule) {
  // Copy lives in the "Music Menu" list on the track page; shown() returns the state the page
  // reports for that action.
  MakePage();
  ShowMusicPage(15);
  int list = -1, action = -1;
  ASSERT_TRUE(page->Layout()->FindList("Music Menu", list));
  ASSERT_TRUE(page->Layout()->FindListAction("Music Copy", action, list));
  const auto shown = [&] {
    int s = -1, e = 1, c = 0;
    page->QueryListActionState(list, action, &s, &e, &c);
    return s;
  };
  // Copy is hidden (0) with both copy modes off and shown (1) when either mode is on.
  EXPECT_EQ(shown(), 0);
  Music().m_bCopyToDriveMode = 1;
  EXPECT_EQ(shown(), 1);
  Music().m_bCopyToDriveMode = 0;
  Music().m_bCopyToFolderMode = 1;
  EXPECT_EQ(shown(), 1);
}

TEST_F(MusicPageTest, GoingUpKeepsTheScrollAndFocusesTheFolderLeft) {
  MakePage();
  TempFolder folder;
  // Zero-padded names f00 to f11 keep the rows in name order, so row 11 is f11.
  for (int i = 0; i < 12; ++i) folder.Folder("f" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  // The controller shows the page again when the browsed folder changed.
  frame.controller = [&](const std::string& name) {
    if (name == "Music_Filebrowsing_Complete") page->ShowPage();
  };
  Music().m_strCurrentDrive = folder.root().string();
  Music().m_strBrowseFolder = folder.root().string();
  ShowMusicPage(6);
  ASSERT_EQ(page->OpenBrowserFolder(), 1);
  WaitForListing();
  const int list = Panel();
  ASSERT_EQ(page->ListItemCount(), 12);
  // Scrolled down by four, the last folder (row 11, slot 7) is entered.
  page->ElementIndex().SetTopIndexByName("Music List Panel", 4);
  page->OnListItemAction(list, 7);
  WaitForListing();
  EXPECT_EQ(Music().m_strBrowseFolder, (folder.root() / "f11").string());
  ASSERT_EQ(page->OnAction("UpOneLevel"), 1);
  WaitForListing();
  EXPECT_EQ(Music().m_strBrowseFolder, folder.root().string());
  int top = -1;
  page->ElementIndex().GetTopIndexByName("Music List Panel", &top);
  // After going up, the top is back at 4 and focus is on slot 7, the row of the folder just left.
  EXPECT_EQ(top, 4);
  int kind = 0, slot = -1;
  ASSERT_EQ(page->FocusedList(), list);
  ASSERT_TRUE(page->SplitEntry(list, page->FocusedEntry(), &kind, &slot));
  EXPECT_EQ(kind, ENTRY_ITEM);
  EXPECT_EQ(slot, 7);
  EXPECT_EQ(page->HighlightName(), "f11") << "the name of the row focused is not the folder left";
}

}  // namespace
