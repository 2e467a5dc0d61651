/*
 * Tests how the bridge's start-up lays out the user and module folders, fills the drive lists from
 * the volume enumerator, and saves and restores the desktop. Each FoldersTest sets feature words,
 * vendor, frame flags, strings or enumerator volumes on the BridgeTest fixture before Start().
 * Start() is where folders are derived and created and the drive lists are built, and the
 * assertions then read Config(). The desktop tests drive CDesktopState directly over a
 * CMemoryDesktop, whose log records what it was asked to do. The last test shows that destroying
 * the system object restores the desktop.
 */
#include <algorithm>
#include <filesystem>
#include <map>

#include "corebridge/core/movie_config.h"
#include "corebridge/core/music_config.h"
#include "corebridge/core/photo_config.h"
#include "corebridge/core/radio_config.h"
#include "corebridge/core/registry_key.h"
#include "corebridge/core/video_config.h"
#include "platform/registry/registry.h"
#include "tests/corebridge/bridge/bridge_test_support.h"

namespace bridge_test {
namespace {

namespace fs = std::filesystem;

using FoldersTest = BridgeTest;

// With the radio and movie feature words at 1, the radio folder sits under the documents folder
// and the Movie Snapshot folder is created.
TEST_F(FoldersTest, ModuleFoldersBelowTheUserFolders) {
  Config().m_aFeatureWords[FEATURE_RADIO] = 1;
  Config().m_aFeatureWords[FEATURE_MOVIE] = 1;
  // Start must come after the feature settings, because the folders are computed and created
  // inside it.
  Start();
  const std::string docs = Config().m_strDocumentsFolder;
  EXPECT_EQ(Config().m_strVideoFolder, docs + "/My Videos");
  EXPECT_EQ(Config().m_strRadioFolder, docs + "/My Radio");
  EXPECT_EQ(Config().m_strSnapshotFolder, Config().m_strPicturesFolder + "/Snapshot");
  EXPECT_TRUE(fs::is_directory(Config().m_strVideoFolder));
  EXPECT_TRUE(fs::is_directory(Config().m_strRadioFolder));
  EXPECT_TRUE(fs::is_directory(Config().m_strSnapshotFolder + "/Movie Snapshot"));
  // rfind at position 0 is a prefix test: it returns 0 only when docs begins with the temporary
  // home directory.
  EXPECT_EQ(docs.rfind(env_.dir(), 0), 0u) << docs;  // all inside the temporary home
  // The sections take their folders from these.
  EXPECT_EQ(Config().m_pVideo->m_strSnapshotFolder, Config().m_strSnapshotFolder + "/Video Snapshot");
  // The video section's snapshot path is derived from the snapshot folder, yet only the Movie
  // Snapshot folder checked above exists after Start.
  EXPECT_FALSE(fs::exists(Config().m_pVideo->m_strSnapshotFolder));  // not made here
  EXPECT_EQ(Config().m_pVideo->m_strCapturedFolder, Config().m_strVideoFolder);
  EXPECT_EQ(Config().m_pRadio->m_strRecordFolder, Config().m_strRadioFolder);
  EXPECT_EQ(Config().m_pMusic->m_strBrowseFolder, Config().m_strMusicFolder);
  EXPECT_EQ(Config().m_pPhoto->m_strAcquiredImageFolder, Config().m_strPicturesFolder);
  EXPECT_EQ(Config().m_pMovie->m_strSnapshotFolder, Config().m_strSnapshotFolder + "/Movie Snapshot");
}

// With radio at 0, movie at 2 and vendor 4, the radio folder is built below the music folder from
// the frame's MYRADIO string, and neither it nor the snapshot folder is created.
TEST_F(FoldersTest, FeatureBitsAndVendorDecideWhatIsCreatedAndWhere) {
  Config().m_aFeatureWords[FEATURE_RADIO] = 0;
  Config().m_aFeatureWords[FEATURE_MOVIE] = 2;
  frame_.vendor = 4;
  frame_.strings["MYRADIO"] = "Radio Shows";
  Start();
  EXPECT_EQ(Config().m_strRadioFolder, Config().m_strMusicFolder + "/Radio Shows");
  EXPECT_FALSE(fs::exists(Config().m_strRadioFolder));
  EXPECT_FALSE(fs::exists(Config().m_strSnapshotFolder));
  EXPECT_TRUE(fs::is_directory(Config().m_strVideoFolder));  // always made
}

TEST_F(FoldersTest, DriveListsFromTheEnumerator) {
  const std::string data = env_.path("data");
  const std::string stick = env_.path("stick");
  const std::string share = env_.path("share");
  fs::create_directories(data);
  fs::create_directories(stick);
  fs::create_directories(share);
  // E: has no mount root, so it stands for an optical drive without a medium.
  volumes_->volumes = {
      {'C', DRIVE_FIXED, "/", {}, "/dev/sda1", {}, false},
      {'D', DRIVE_FIXED, data, "DATA", "/dev/sda2", {}, false},
      {'E', DRIVE_CDROM, {}, {}, "/dev/sr0", {}, false},
      {'F', DRIVE_REMOVABLE, stick, "STICK", "/dev/sdb1", {}, false},
      {'N', DRIVE_REMOTE, share, "share", {}, {}, false},
  };
  // Which lists get filled depends on these bits: with 4 alone, in a later test, only list 4
  // fills.
  frame_.flags = 8 | 0x10 | 4 | 0x20;
  Start();
  const auto& all = Config().m_vecOpticalDrives;
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0].strDisplayName, "/");
  EXPECT_EQ(all[0].nKind, DRIVE_KIND_FIXED);
  // The display name joins the mount root and the label, giving data + " ( DATA )".
  EXPECT_EQ(all[1].strDisplayName, data + " ( DATA )");
  EXPECT_EQ(all[2].strRoot, "E:\\");  // no medium: the drive's letter root
  EXPECT_EQ(all[2].nKind, DRIVE_KIND_OPTICAL);
  EXPECT_EQ(all[3].nKind, DRIVE_KIND_REMOVABLE);
  ASSERT_EQ(Config().m_vecDriveList2.size(), 1u);
  // List 2 holds only F:, the removable drive, keyed by its mount root.
  EXPECT_EQ(Config().m_vecDriveList2[0].strFirst, stick);
  // Lists 3 to 5 keep the enumerator's second text first: the root that the
  // modules open, then the name the pages show. List 3 holds the hard
  // disks, list 4 the network drives, list 5 the other devices.
  ASSERT_EQ(Config().m_vecDriveList3.size(), 2u);
  EXPECT_EQ(Config().m_vecDriveList3[0].strFirst, "/");
  EXPECT_EQ(Config().m_vecDriveList3[1].strFirst, data);
  // The second text is the label followed by the drive letter in parentheses, "DATA (D:)".
  EXPECT_EQ(Config().m_vecDriveList3[1].strSecond, "DATA (D:)");
  ASSERT_EQ(Config().m_vecDriveList4.size(), 1u);
  EXPECT_EQ(Config().m_vecDriveList4[0].strFirst, share);
  EXPECT_EQ(Config().m_vecDriveList4[0].strSecond, "share (N:)");
  EXPECT_TRUE(Config().m_vecDriveList5.empty());
  EXPECT_EQ(Config().CountDrivesOfKind8(), 1);
}

// Each drive is offered once, in the list of its kind: the optical drives
// through the list of all drives, the removable ones through list 2, the
// others through lists 3 to 5. An optical drive listed again among the
// network drives was shown twice on the Photo drive selector.
TEST_F(FoldersTest, EachDriveIsInOneListOfItsKind) {
  const std::string disc = env_.path("disc");
  const std::string stick = env_.path("stick");
  const std::string share = env_.path("share");
  for (const std::string& folder : {disc, stick, share}) fs::create_directories(folder);
  volumes_->volumes = {
      {'C', DRIVE_FIXED, "/", {}, "/dev/sda1", {}, false},
      {'D', DRIVE_CDROM, disc, "DISC", "/dev/sr0", {}, false},
      {'E', DRIVE_CDROM, {}, {}, "/dev/sr1", {}, false},
      {'F', DRIVE_REMOVABLE, stick, "STICK", "/dev/sdb1", {}, false},
      {'N', DRIVE_REMOTE, share, "share", {}, {}, false},
  };
  frame_.flags = 8 | 0x10 | 4 | 0x20;
  Start();
  // Counts each root's appearances: optical drives come from the all-drives list, and the other
  // drives from lists 2 to 5.
  std::map<std::string, int> listed;
  for (const CDriveEntry& drive : Config().m_vecOpticalDrives)
    if (drive.nKind == DRIVE_KIND_OPTICAL) ++listed[drive.strRoot];
  for (const auto* list : {&Config().m_vecDriveList2, &Config().m_vecDriveList3, &Config().m_vecDriveList4,
                           &Config().m_vecDriveList5})
    for (const CDriveTexts& entry : *list) ++listed[entry.strFirst];
  // Every root must appear exactly once; a count of 2 for disc would mean D: was also listed under
  // another kind.
  const std::map<std::string, int> once = {{"/", 1}, {disc, 1}, {"E:\\", 1}, {stick, 1}, {share, 1}};
  EXPECT_EQ(listed, once);
}

TEST_F(FoldersTest, AppFlagsSelectTheListsAndMissingEnumeratorEmptiesThem) {
  volumes_->volumes = {{'D', DRIVE_CDROM, {}, {}, "/dev/sr0", {}, false},
                       {'N', DRIVE_REMOTE, env_.path("share"), "share", {}, {}, false}};
  frame_.flags = 4;
  Start();
  // With flags 4 alone, the all-drives list and list 3 stay empty even though D: is an optical
  // drive.
  EXPECT_TRUE(Config().m_vecOpticalDrives.empty());
  EXPECT_TRUE(Config().m_vecDriveList3.empty());
  EXPECT_EQ(Config().m_vecDriveList4.size(), 1u);
  // Once the enumerator is reset, BuildDriveLists returns 0 and empties list 4, which was filled
  // at start.
  core_->drives.Reset();
  EXPECT_EQ(system_->BuildDriveLists(), 0);
  EXPECT_TRUE(Config().m_vecDriveList4.empty());
}

TEST_F(FoldersTest, VendorFourDriveNamesFromTheRegistry) {
  CRegistryKey key(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, CConfig::kRegistryKey));
  // The size of 4 bytes covers the three characters of "U:\\" and the terminating NUL.
  ASSERT_TRUE(plat::RegSetValueExA(key.m_hKey, "RoridoUSBDrive", 0, REG_SZ, reinterpret_cast<const BYTE*>("U:\\"), 4) ==
              ERROR_SUCCESS);
  key.Close();
  frame_.vendor = 4;
  Start();
  // Under vendor 4, Start reads RoridoUSBDrive into the third drive root.
  EXPECT_EQ(Config().m_szDriveRoots[2], "U:\\");
  EXPECT_EQ(Config().m_szDriveRoots[1], "D:\\");  // a missing value leaves its text
}

TEST(DesktopState, ShowSavesOnceAndRestoreBringsBackTheFirstState) {
  CMemoryDesktop desktop;
  desktop.wallpaper = "/home/u/beach.png";
  desktop.colour = 0x123456;
  // The second argument is the folder of the ShowDesktop.scf file that the first DesktopShow
  // opens.
  CDesktopState state(desktop, "/opt/marivel");
  EXPECT_EQ(state.DesktopRestore(nullptr), 0);  // nothing shown
  EXPECT_TRUE(desktop.log.empty());
  // The first show saves the wallpaper and colour, clears the wallpaper and paints the given
  // colour.
  EXPECT_EQ(state.DesktopShow(0x00FF00FF), 1);
  EXPECT_EQ(desktop.colour, 0x00FF00FFu);
  EXPECT_EQ(desktop.wallpaper, "");
  EXPECT_EQ(desktop.log.front(), "open /opt/marivel/ShowDesktop.scf");
  // The saved state stays the one from before the first show, but DesktopGetState reports the
  // colour last asked for.
  state.DesktopShow(0x00000001);  // saved already: no second save
  COLORREF wanted = 0;
  state.DesktopGetState(wanted);
  EXPECT_EQ(wanted, 0x00000001u);
  desktop.minimised = true;
  // A restore with a window returns 1, brings back the first state and unminimises the desktop;
  // the restore after it finds nothing saved and returns 0.
  EXPECT_EQ(state.DesktopRestore(reinterpret_cast<HWND>(1)), 1);
  EXPECT_EQ(desktop.colour, 0x123456u);
  EXPECT_EQ(desktop.wallpaper, "/home/u/beach.png");
  EXPECT_FALSE(desktop.minimised);
  EXPECT_EQ(state.DesktopRestore(nullptr), 0);
}

TEST(DesktopState, ABackgroundAlreadyInTheWantedColourIsNotWritten) {
  CMemoryDesktop desktop;
  desktop.colour = CDesktopState::kDefaultColour;
  CDesktopState state(desktop);
  state.DesktopShow(CDesktopState::kDefaultColour);
  // Each "colour" entry in the log is a background write; there are none when the colour already
  // matches.
  EXPECT_EQ(std::count(desktop.log.begin(), desktop.log.end(), "colour"), 0);
}

TEST_F(FoldersTest, DestroyingTheObjectRestoresTheDesktop) {
  desktop_->wallpaper = "/w.png";
  system_->Desktop().DesktopShow(0x10);
  EXPECT_EQ(desktop_->wallpaper, "");
  // Resetting the system object destroys it, and that restores the wallpaper saved by the show.
  system_.Reset();
  EXPECT_EQ(desktop_->wallpaper, "/w.png");
}

}  // namespace
}  // namespace bridge_test
