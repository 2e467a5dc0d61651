// The Video page's lists: sorting with thumbnails (through the Video
// section), the selection, the folder previews and the path texts.
#include "lounge/pages/video/video_lists.h"

#include "corebridge/core/config.h"
#include "lounge/pages/video/video_devices.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <locale>
#include <string>
#include <vector>

#include "corebridge/core/video_config.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "tests/lounge/pages/common/file_tree.h"
#include "tests/support/test_volumes.h"

using namespace video_lists;

namespace {

// Each call gives a new 1 x 1, 32-bit bitmap with its own handle, so a test can follow which
// handle ends up in which slot after a sort.
plat::HBITMAP Bitmap() { return plat::CreateBitmap(1, 1, 1, 32, nullptr); }
// GetObjectType returns 0 once a handle no longer names a GDI object, so a bitmap the code under
// test freed reads as not alive.
bool Alive(plat::HBITMAP bitmap) { return plat::GetObjectType(bitmap) != 0; }

}  // namespace

// Sorting by name ignores case, so "A.mpg" comes before "b.avi". Each thumbnail moves with its
// file: b, then a, becomes a, then b. The result holds one entry per file, and the fourth handle,
// which has no file, is freed. The test deletes the two handles that remain.
TEST(VideoSort, ByNameIsCaseInsensitiveAndCarriesThumbnails) {
  CVideoConfig video(nullptr);
  const plat::HBITMAP b = Bitmap(), a = Bitmap(), extra = Bitmap();
  // The view picks which list SortVideoFiles sorts: the folder view sorts m_folderFiles, and the
  // recent view in the next test sorts m_recentFiles.
  video.m_nView = VIDEO_VIEW_FOLDER;
  video.m_folderFiles = {"/v/b.avi", "/v/A.mpg", "/v/c.wmv"};
  // Shorter than the list would be fine too; here one more than the list.
  video.m_videoThumbnails = {b, a, nullptr, extra};
  video.SortVideoFiles();
  EXPECT_EQ(video.m_folderFiles, (std::vector<std::string>{"/v/A.mpg", "/v/b.avi", "/v/c.wmv"}));
  EXPECT_EQ(video.m_videoThumbnails, (std::vector<plat::HBITMAP>{a, b, nullptr}));
  EXPECT_FALSE(Alive(extra)) << "a bitmap with no file is freed";
  plat::DeleteObject(a);
  plat::DeleteObject(b);
}

// Only z.avi, at index 0, has a thumbnail. Reversing the list moves z to index 2, and the two
// files without a thumbnail get nullptr.
TEST(VideoSort, ShortThumbnailArrayGivesNullsPastItsEnd) {
  CVideoConfig video(nullptr);
  const plat::HBITMAP z = Bitmap();
  video.m_nView = VIDEO_VIEW_RECENT;
  video.m_recentFiles = {"/v/z.avi", "/v/y.avi", "/v/x.avi"};
  video.m_videoThumbnails = {z};
  video.SortVideoFiles();
  EXPECT_EQ(video.m_recentFiles, (std::vector<std::string>{"/v/x.avi", "/v/y.avi", "/v/z.avi"}));
  EXPECT_EQ(video.m_videoThumbnails, (std::vector<plat::HBITMAP>{nullptr, nullptr, z}));
  plat::DeleteObject(z);
}

TEST(VideoSort, ByDateDropsVanishedFilesWithTheirThumbnails) {
  FileTree tree;
  const std::string late = tree.File("late.avi"), early = tree.File("early.avi"), gone = tree.File("gone.avi");
  // early.avi gets the older time, so date order puts it first even though it is listed last.
  tree.Touch("late.avi", 3'000'000);
  tree.Touch("early.avi", 1'000'000);
  std::filesystem::remove(gone);
  const plat::HBITMAP tl = Bitmap(), te = Bitmap(), tg = Bitmap();

  CVideoConfig video(nullptr);
  video.m_nView = VIDEO_VIEW_FOLDER;
  video.m_folderFiles = {late, gone, early};
  video.m_videoThumbnails = {tl, tg, te};
  video.SetVideoSortMode(VIDEO_SORT_BY_DATE);
  // gone.avi no longer exists and has no date, so the date sort drops it and frees its thumbnail
  // tg.
  video.SortVideoFiles();
  EXPECT_EQ(video.m_folderFiles, (std::vector<std::string>{early, late}));
  EXPECT_EQ(video.m_videoThumbnails, (std::vector<plat::HBITMAP>{te, tl}));
  EXPECT_FALSE(Alive(tg));
  EXPECT_TRUE(Alive(te) && Alive(tl));

  // By name a vanished file stays.
  video.m_folderFiles.push_back(gone);
  // gone is pushed third while the thumbnail array holds two. The name sort keeps it, places it
  // between early and late ('e' < 'g' < 'l'), and gives it nullptr.
  video.SetVideoSortMode(VIDEO_SORT_BY_NAME);
  video.SortVideoFiles();
  EXPECT_EQ(video.m_folderFiles, (std::vector<std::string>{early, gone, late}));
  EXPECT_EQ(video.m_videoThumbnails, (std::vector<plat::HBITMAP>{te, nullptr, tl}));
  plat::DeleteObject(te);
  plat::DeleteObject(tl);
}

// Toggle returns true when it adds a path and false when it removes one. Matching is exact and
// case-sensitive, and a removal keeps the remaining paths in their order.
TEST(VideoSelection, ToggleTwiceRestoresAndFindsExactPaths) {
  std::vector<std::string> selected{"/v/a.avi", "/v/b.avi"};
  const auto before = selected;
  EXPECT_TRUE(ToggleSelectedVideo(selected, "/v/c.avi"));
  EXPECT_TRUE(IsSelectedVideo(selected, "/v/c.avi"));
  EXPECT_FALSE(IsSelectedVideo(selected, "/v/C.avi"));
  EXPECT_FALSE(ToggleSelectedVideo(selected, "/v/c.avi"));
  EXPECT_EQ(selected, before);
  EXPECT_FALSE(ToggleSelectedVideo(selected, "/v/a.avi"));
  EXPECT_EQ(selected, (std::vector<std::string>{"/v/b.avi"}));
}

// Twelve clips plus entries that must be skipped: an unlisted extension, a dot file, a text file,
// a folder named .avi, a link and a FIFO. Only the first nine names starting with "clip" qualify,
// taken unsorted.
TEST(VideoFolderPreview, TakesTheFirstNineVideosInFolderOrder) {
  FileTree tree;
  for (int i = 0; i < 12; ++i) tree.File("clips/clip" + std::to_string(i) + ".AVI");
  tree.File("clips/other.MP");
  tree.File("clips/.hidden.avi");
  tree.File("clips/notes.txt");
  tree.Folder("clips/folder.avi");
  tree.Link("clips/link.avi", "clip0.AVI");
  tree.Fifo("clips/pipe.mpg");

  // The folder's own order, as readdir gives it, of the names that qualify.
  std::vector<std::string> expected;
  // The expectation reads the folder with readdir in the same way, because that order depends on
  // the file system and cannot be fixed in advance.
  DIR* dir = opendir((tree / "clips").c_str());
  ASSERT_NE(dir, nullptr);
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name.rfind("clip", 0) == 0 && expected.size() < 9) expected.push_back(name);
  }
  closedir(dir);

  EXPECT_EQ(CollectFolderVideos(tree / "clips"), expected);
  // A folder that does not exist gives an empty list.
  EXPECT_TRUE(CollectFolderVideos(tree / "missing").empty());
}

// Case is ignored, but the whole last extension must match: "MP" and "mpgx" are not prefixes of
// listed names, a name with no dot or a bare trailing dot fails, and in "a.avi.txt" only "txt"
// counts.
TEST(VideoFolderPreview, ExtensionsMatchExactlyWithoutCase) {
  const struct {
    const char* name;
    bool video;
  } cases[] = {{"a.mpg", true}, {"a.MPEG", true}, {"a.DivX", true}, {"a.wm", true}, {"a.vro", true},
               {"a.MP", false}, {"a.mp4", false}, {"a.mpgx", false}, {"avi", false}, {"a.", false},
               {"a.avi.txt", false}};
  for (const auto& c : cases) EXPECT_EQ(HasVideoExtension(c.name), c.video) << c.name;
}

// Both slash kinds separate folders. A root keeps its separator ("/", "D:\\"), a bare name has an
// empty folder, and the title drops only the last extension ("c.d.avi" gives "c.d"). The '%'
// passes through as it is.
TEST(VideoPaths, FolderNameAndTitle) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
    const char* title;
  } cases[] = {
      {"/a/b/c.avi", "/a/b", "c.avi", "c"},
      {"/c.avi", "/", "c.avi", "c"},
      {"D:\\c.avi", "D:\\", "c.avi", "c"},
      {"D:\\x\\c.d.avi", "D:\\x", "c.d.avi", "c.d"},
      {"c.avi", "", "c.avi", "c"},
      {"/a/100% b/noext", "/a/100% b", "noext", "noext"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFolderOfPath(c.path), c.folder) << c.path;
    EXPECT_EQ(GetFileNameOfPath(c.path), c.name) << c.path;
    EXPECT_EQ(GetFileTitleOfPath(c.path), c.title) << c.path;
  }
}

TEST(VideoPaths, DateTextUsesTheGivenLocaleAndIsEmptyForMissingFiles) {
  FileTree tree;
  tree.File("d.avi");
  // 1,000,000,000 seconds plus 12 hours puts the time at midday UTC, so a local time zone can move
  // the day by one either way. That is why three texts in the classic mm/dd/yy form are accepted.
  // A missing file gives "".
  tree.Touch("d.avi", 1'000'000'000 + 12 * 3600);  // 9 September 2001, midday UTC
  const std::string text = GetFileDateText(tree / "d.avi", std::locale::classic());
  EXPECT_TRUE(text == "09/09/01" || text == "09/08/01" || text == "09/10/01") << text;
  EXPECT_EQ(GetFileDateText(tree / "none.avi", std::locale::classic()), "");
}

namespace {

// Forwards to LabelledVolume; the label is empty unless one is given.
plat::VolumeInfo DriveOf(char letter, plat::UINT type, std::string root, std::string label = {}) {
  return test_support::LabelledVolume(letter, type, std::move(root), std::move(label));
}

}  // namespace

TEST(VideoDevices, CapturedFolderHardDisksDataDiscsRemovableThenNetworkDrives) {
  const std::vector<CDriveEntry> optical = {
      {"/media/dvd", "Film", 6}, {"/media/data", "Data", 8}, {"/media/cd", "Audio", 1}, {"/media/stick/", "Stick", 8}};
  const std::vector<plat::VolumeInfo> volumes = {
      DriveOf('C', plat::DRIVE_FIXED, "/"),
      DriveOf('D', plat::DRIVE_CDROM, "/media/data"),
      DriveOf('E', plat::DRIVE_REMOVABLE, "/media/stick", "STICK"),
      DriveOf('F', plat::DRIVE_REMOTE, "/mnt/films", "films"),
      DriveOf('G', plat::DRIVE_FIXED, "/media/big", "Big"),
      DriveOf('H', plat::DRIVE_REMOVABLE, ""),  // a card slot without a card
      DriveOf('I', plat::DRIVE_FIXED, "/home/u/My Videos"),  // the captured folder again
  };
  const struct {
    int vendor;
    std::vector<std::string> folders;
    std::vector<std::string> icons;
  } cases[] = {
      {0,
       {"/home/u/My Videos", "/home/u/Videos", "/", "/media/big", "/media/data", "/media/stick/", "/mnt/films"},
       {"sub-files.bmp", "sub-files.bmp", "hard_disk.bmp", "hard_disk.bmp", "sub-cdromdata.BMP", "sub-cdromdata.BMP", "remote_drive.bmp"}},
      {2,
       {"/home/u/My Videos", "/home/u/Videos", "/", "/media/big", "/media/data", "/media/stick/", "/mnt/films"},
       {"sub-film-nofiles.bmp", "sub-film-nofiles.bmp", "sub-film-nofiles1.bmp", "sub-film-nofiles1.bmp", "sub-cdromdata.BMP",
        "sub-cdromdata.BMP", "sub-film-nofiles1.bmp"}},
  };
  // The vendor changes only the icons. Vendor 2 uses film pictures for folders, disks and the
  // network drive, and keeps the data-disc picture.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vendor);
    // The user's own videos folder follows the captured folder.
    const std::vector<VideoDevice> devices =
        VideoDeviceList("/home/u/My Videos", true, "/home/u/Videos", optical, volumes, c.vendor);
    std::vector<std::string> folders, icons;
    for (const VideoDevice& d : devices) {
      folders.push_back(d.folder);
      // Only the file name after the last backslash is kept. With no backslash, rfind gives npos
      // and npos + 1 wraps to 0, so the whole icon is kept.
      icons.push_back(d.icon.substr(d.icon.rfind('\\') + 1));
    }
    EXPECT_EQ(folders, c.folders);
    EXPECT_EQ(icons, c.icons);
    ASSERT_EQ(devices.size(), 7u);
    // A folder is labelled by its last name, an unlabelled drive by "C:" alone, and a labelled
    // drive by "Label (X:)".
    EXPECT_EQ(devices[0].label, "My Videos");
    EXPECT_EQ(devices[1].label, "Videos");
    EXPECT_EQ(devices[2].label, "C:");
    EXPECT_EQ(devices[3].label, "Big (G:)");
    EXPECT_EQ(devices[6].label, "films (F:)");
  }
  // A removable drive that is not a data disc's drive gets the card reader's
  // picture; no captured folder, none listed.
  const std::vector<VideoDevice> plain =
      VideoDeviceList("/gone", false, "", {}, {DriveOf('E', plat::DRIVE_REMOVABLE, "/media/card", "CARD")}, 0);
  // The captured folder is passed as false and the user folder is empty, so neither is listed.
  // Only the card drive remains, with its full icon path.
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].folder, "/media/card");
  EXPECT_EQ(plain[0].icon, "Layout\\Img\\Common\\sub-cardreader.BMP");
}
