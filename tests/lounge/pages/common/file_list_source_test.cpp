/*
 * Checks CFileListSource against real folder trees built with FileTree: which names a scan keeps,
 * how links are resolved, how display indices map onto the up-level entry, folders and files, and
 * how entering, going up, history, root limits and the drive list move the current folder. Results
 * are read back from the source's getters and from a RecordingSink, whose recorded calls such as
 * "reset", "changed ..." and "selected ..." show the order of notifications. Listings can also be
 * made beforehand with the static ListContents, even on another thread, and handed to OpenFolder,
 * EnterFolder or GoUp.
 */
#include "lounge/pages/common/file_list_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "file_tree.h"
#include "lounge/shell/module_page.h"
#include "tests/lounge/shell/fake_shell_frame.h"
#include "recording_sink.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Extensions between bars; the empty filter used in some tests lets every file through.
constexpr const char* kMusicFilter = "|.mp3|.wav|.wma||";
constexpr int kId = 5;

// The smallest page a source can belong to.
class BrowsingPage : public CShellPage {
 public:
  using CShellPage::CShellPage;
  // Ignores every action; it exists only so a source has a real page to belong to.
  int OnAction(const std::string&) override { return 0; }
};

// A folder with one of everything a listing meets.
struct MixedFolder {
  FileTree tree;
  // Each entry is a case a scan must keep or drop; link targets are given both relative to the
  // link's folder and as absolute paths.
  MixedFolder() {
    tree.File("music/b.mp3");
    tree.File("music/A.MP3");
    tree.File("music/notes.txt");
    tree.File("music/noext");
    // Hidden by its leading dot although the extension matches.
    tree.File("music/.hidden.mp3");
    tree.Folder("music/.cache");
    tree.Folder("music/Rock");
    tree.Folder("music/jazz");
    // A fifo whose name matches the filter but which is neither file nor folder.
    tree.Fifo("music/pipe.mp3");
    tree.File("elsewhere/linked.wav");
    tree.File("elsewhere/linked.txt");
    tree.File("elsewhere/.secret.mp3");
    tree.Folder("elsewhere/Albums");
    tree.Link("music/to-albums", "../elsewhere/Albums");
    // Absolute target, where the other links are relative.
    tree.Link("music/song-link.mp3", tree / "elsewhere/linked.wav");
    tree.Link("music/text-link.mp3", "../elsewhere/linked.txt");  // target outside the filter
    tree.Link("music/dangling.mp3", "../elsewhere/missing.mp3");
    tree.Link("music/to-secret", "../elsewhere/.secret.mp3");      // hidden target
    tree.Link("music/to-pipe", "pipe.mp3");                         // neither file nor folder
    // loop-a and loop-b point at each other, so resolving either never reaches a real entry.
    tree.Link("music/loop-a", "loop-b");
    tree.Link("music/loop-b", "loop-a");
  }
};

TEST(FileListSourceTest, RescanKeepsFoldersFilesAndResolvableLinks) {
  MixedFolder f;
  RecordingSink sink;
  CFileListSource source(kMusicFilter, nullptr, &sink, kId);
  ASSERT_EQ(source.OpenFolder(f.tree / "music"), 1);

  // Hidden names, the fifo, dangling and looping links, links to hidden or
  // special targets and to files outside the filter are left out; the
  // extension test is case-blind; folders come first, each list by name.
  EXPECT_THAT(sink.FolderNames(), ElementsAre("jazz", "Rock", "to-albums"));
  EXPECT_THAT(sink.FileNames(), ElementsAre("A.MP3", "b.mp3", "song-link.mp3"));
  // One scan sends a reset followed by a single change notice.
  EXPECT_THAT(sink.calls, ElementsAre("reset", "changed 0 0"));
  ASSERT_EQ(source.GetFolderCount(), 3);
  ASSERT_EQ(source.GetFileCount(), 3);

  // Index 2 is to-albums, the last of the three folders by name.
  const FileListEntry& folderLink = *source.GetFolderEntry(2);
  EXPECT_EQ(folderLink.isShortcut, 1);
  EXPECT_EQ(folderLink.path, f.tree / "music/to-albums");
  // The target is stored as the canonical absolute path though the link itself is relative.
  EXPECT_EQ(folderLink.targetPath, std::filesystem::canonical(f.tree / "elsewhere/Albums").string());
  EXPECT_EQ(folderLink.targetName, "Albums");

  const FileListEntry& fileLink = *source.GetFileEntry(2);
  EXPECT_EQ(fileLink.isShortcut, 1);
  EXPECT_EQ(fileLink.targetName, "linked.wav");
  // The link's times are read from its target file.
  EXPECT_NE(plat::FileTimeToTicks(fileLink.targetLastWriteTime), 0u);

  // Index 0 is A.MP3, since the case-blind order puts it before b.mp3.
  const FileListEntry& plain = *source.GetFileEntry(0);
  EXPECT_EQ(plain.isShortcut, 0);
  EXPECT_EQ(plain.path, f.tree / "music/A.MP3");
  EXPECT_TRUE(plain.targetPath.empty());
  EXPECT_NE(plat::FileTimeToTicks(plain.lastWriteTime), 0u);
}

TEST(FileListSourceTest, EmptyFilterPassesEveryFileAndUnreadableFolderGivesEmptyLists) {
  MixedFolder f;
  RecordingSink sink;
  CFileListSource source("", nullptr, &sink, kId);
  source.OpenFolder(f.tree / "music");
  // With no filter, noext, notes.txt and text-link.mp3 appear; hidden names, the fifo and the
  // broken links stay out.
  EXPECT_THAT(sink.FileNames(), ElementsAre("A.MP3", "b.mp3", "noext", "notes.txt", "song-link.mp3", "text-link.mp3"));

  // This constructor takes the folder directly; rescanning a folder that does not exist returns 0.
  CFileListSource missing(f.tree / "nowhere", "", nullptr, &sink, kId);
  EXPECT_EQ(missing.Rescan(), 0);
  // The up-level entry is counted even when the folder cannot be read.
  EXPECT_EQ(missing.GetEntryCount(), 1);  // the up-level entry only
  EXPECT_EQ(missing.GetFolderCount() + missing.GetFileCount(), 0);
}

TEST(FileListSourceTest, AddFileComparesTheExtensionAsWrittenAndLoadFileListDoesNotFilter) {
  MixedFolder f;
  RecordingSink sink;
  CFileListSource source(kMusicFilter, nullptr, &sink, kId);
  // AddFile compares the extension as written, so ".MP3" does not match ".mp3" here, unlike in a
  // scan.
  EXPECT_EQ(source.AddFile(f.tree / "music/A.MP3"), 0);
  EXPECT_EQ(source.AddFile(f.tree / "music/b.mp3"), 1);
  // A missing file, the fifo, a link to a .txt target and a folder are all refused.
  EXPECT_EQ(source.AddFile(f.tree / "music/missing.mp3"), 0);
  EXPECT_EQ(source.AddFile(f.tree / "music/pipe.mp3"), 0);
  EXPECT_EQ(source.AddFile(f.tree / "music/text-link.mp3"), 0);
  EXPECT_EQ(source.AddFile(f.tree / "music/to-albums"), 0);  // a folder is no file
  // A linked file keeps only its target.
  ASSERT_EQ(source.AddFile(f.tree / "music/song-link.mp3"), 1);
  ASSERT_EQ(source.GetFileCount(), 2);
  const FileListEntry& linked = *source.GetFileEntry(1);
  EXPECT_EQ(linked.isShortcut, 1);
  // The link's own path is dropped, so the sink records its name as an empty string.
  EXPECT_TRUE(linked.path.empty());
  EXPECT_EQ(linked.targetName, "linked.wav");
  EXPECT_THAT(sink.FileNames(), ElementsAre("b.mp3", ""));

  // Replaces the files added before: notes.txt passes although outside the filter, while the
  // missing file, the link to a .txt target and the folder are dropped.
  source.LoadFileList({f.tree / "music/notes.txt", f.tree / "music/gone.mp3", f.tree / "music/song-link.mp3",
                       f.tree / "music/text-link.mp3", f.tree / "music/jazz"});
  EXPECT_THAT(sink.FileNames(), ElementsAre("notes.txt", "song-link.mp3"));
  // Here the link keeps its target's name.
  EXPECT_EQ(source.GetFileEntry(1)->targetName, "linked.wav");
  EXPECT_EQ(source.GetFolderCount(), 0);
}

TEST(FileListSourceTest, DisplayIndicesPutTheUpLevelEntryFirst) {
  MixedFolder f;
  RecordingSink sink;
  CFileListSource source(kMusicFilter, nullptr, &sink, kId);
  source.OpenFolder(f.tree / "music");
  // 7 is the up-level entry plus three folders and three files.
  ASSERT_EQ(source.GetEntryCount(), 7);
  struct Case {
    int display, kind, index;
  };
  // Display 0 is the up-level entry, 1 to 3 the folders, 4 to 6 the files, each kind indexed from
  // 0.
  for (Case c : {Case{0, FILE_LIST_UP_LEVEL, 0}, Case{1, FILE_LIST_FOLDER, 0}, Case{3, FILE_LIST_FOLDER, 2},
                 Case{4, FILE_LIST_FILE, 0}, Case{6, FILE_LIST_FILE, 2}}) {
    int kind = -1, index = -1;
    ASSERT_EQ(source.GetEntryByIndex(c.display, kind, index), 1) << c.display;
    EXPECT_EQ(kind, c.kind) << c.display;
    EXPECT_EQ(index, c.index) << c.display;
  }
  int kind = 0, index = 0;
  // Display indices past either end are refused.
  EXPECT_EQ(source.GetEntryByIndex(7, kind, index), 0);
  EXPECT_EQ(source.GetEntryByIndex(-1, kind, index), 0);

  // Without the up-level entry the count drops to 6 and display 0 is the first folder.
  source.SetShowUpLevel(0);
  EXPECT_EQ(source.GetEntryCount(), 6);
  ASSERT_EQ(source.GetEntryByIndex(0, kind, index), 1);
  EXPECT_EQ(kind, FILE_LIST_FOLDER);

  source.ActivateEntry(4);  // the second file
  // With folders at display 0 to 2, display 4 is file 1; the sink gets the file's index, not the
  // display index.
  EXPECT_TRUE(sink.Called("activated 1"));
  // A negative position is refused, but 9 is taken though the list holds only six entries.
  EXPECT_EQ(source.SetPosition(-1), 0);
  EXPECT_EQ(source.SetPosition(9), 1);
  EXPECT_EQ(source.GetPosition(), 9);
  // Clear resets the position and forgets the current folder.
  source.Clear();
  EXPECT_EQ(source.GetPosition(), 0);
  EXPECT_TRUE(source.GetCurrentFolder().empty());
}

TEST(FileListSourceTest, LinkedFolderIsEnteredAtItsTargetAndGoingUpReturnsToTheLink) {
  MixedFolder f;
  f.tree.File("elsewhere/Albums/one.mp3");
  RecordingSink sink;
  CFileListSource source(kMusicFilter, nullptr, &sink, kId);
  source.OpenFolder(f.tree / "music");
  sink.calls.clear();
  // The list's top row when the folder is left; it is kept in the history for the way back.
  sink.listTop = 2;
  // EnterFolder takes a folder index: 2 is "to-albums".
  ASSERT_EQ(source.EnterFolder(2), 1);  // "to-albums"
  // Inside the link the current folder is the canonical target, not the link's path.
  EXPECT_EQ(source.GetCurrentFolder(), std::filesystem::canonical(f.tree / "elsewhere/Albums").string());
  EXPECT_THAT(sink.FileNames(), ElementsAre("one.mp3"));
  // A folder just entered starts with no selection.
  EXPECT_THAT(sink.calls, ElementsAre("reset", "changed 2 0", "selected -1"));
  EXPECT_EQ(source.GetSelectedIndex(), -1);

  sink.calls.clear();
  ASSERT_EQ(source.GoUp(), 1);
  EXPECT_EQ(source.GetCurrentFolder(), f.tree / "music");
  // The link is focused again: display index 3 behind the up-level entry.
  EXPECT_THAT(sink.calls, ElementsAre("reset", "changed 7 2", "selected 3"));
  EXPECT_EQ(source.GetSelectedIndex(), 3);
  // Folder indices run from 0 to 2 here, so 3 and -1 are refused.
  EXPECT_EQ(source.EnterFolder(3), 0);
  EXPECT_EQ(source.EnterFolder(-1), 0);
}

TEST(FileListSourceTest, ListingsMadeBeforehandOnAnotherThreadShowAsTheSourcesOwn) {
  MixedFolder f;
  f.tree.File("elsewhere/Albums/one.mp3");
  RecordingSink sink;
  CFileListSource source(kMusicFilter, nullptr, &sink, kId);
  // ListContents runs on its own thread and is joined before the lambda returns, so each listing
  // is complete when handed in.
  const auto listed = [&](const std::string& folder) {
    CFileListSource::Listing listing;
    std::thread([&] { listing = CFileListSource::ListContents(folder, kMusicFilter, FILE_LIST_SORT_NAME); }).join();
    return listing;
  };
  ASSERT_EQ(source.OpenFolder(f.tree / "music", listed(f.tree / "music")), 1);
  EXPECT_THAT(sink.FolderNames(), ElementsAre("jazz", "Rock", "to-albums"));
  EXPECT_THAT(sink.FileNames(), ElementsAre("A.MP3", "b.mp3", "song-link.mp3"));
  // Entering the link and going up again, each with the listing of where it
  // goes, as EnterFolder and GoUp list it.
  sink.calls.clear();
  // Where entering folder 2 would lead, the canonical target, so it can be listed ahead.
  const std::string albums = source.FolderOfEntry(2);
  EXPECT_EQ(albums, std::filesystem::canonical(f.tree / "elsewhere/Albums").string());
  ASSERT_EQ(source.EnterFolder(2, listed(albums)), 1);
  EXPECT_EQ(source.GetCurrentFolder(), albums);
  EXPECT_THAT(sink.FileNames(), ElementsAre("one.mp3"));
  // The folder GoUp would go to, again for listing ahead.
  EXPECT_EQ(source.UpFolder(), f.tree / "music");
  ASSERT_EQ(source.GoUp(listed(source.UpFolder())), 1);
  // The notices match those of EnterFolder and GoUp listing themselves; the top rows are 0 because
  // sink.listTop is never set here.
  EXPECT_THAT(sink.calls, ElementsAre("reset", "changed 2 0", "selected -1", "reset", "changed 7 0", "selected 3"));
  // A listing of another folder is not shown for this one: it is listed anew.
  ASSERT_EQ(source.EnterFolder(2, listed(f.tree / "music")), 1);
  // Still the albums folder's own contents, not the music listing passed in.
  EXPECT_THAT(sink.FileNames(), ElementsAre("one.mp3"));
}

TEST(FileListSourceTest, HistoryRestoresEachFoldersListTop) {
  FileTree tree;
  tree.File("top/a/b/c.mp3");
  RecordingSink sink;
  CFileListSource source(kMusicFilter, nullptr, &sink, kId);
  source.OpenFolder(tree / "top");
  // The top row when "top" is left is 7; when "a" is left it is 3.
  sink.listTop = 7;
  // Activating a folder's display index enters that folder.
  source.ActivateEntry(1);  // "a" behind the up-level entry
  sink.listTop = 3;
  source.ActivateEntry(1);  // "b"
  // Two folders left behind, the first entry being the oldest.
  ASSERT_EQ(source.GetHistory().size(), 2u);
  EXPECT_EQ(source.GetHistory()[0].listTop, 7);
  sink.calls.clear();

  // Display 0 is the up-level entry, so activating it goes up like GoUp.
  source.ActivateEntry(0);  // up to "a": its top row 3
  source.GoUp();            // up to "top": its top row 7
  source.GoUp();            // history empty: the parent, top row 0
  // Each step resets, reports the change with the saved top row (3, 7, then 0 with no history) as
  // its second number, and selects display 1, the folder just left behind the up-level entry.
  EXPECT_THAT(sink.calls, ElementsAre("reset", "changed 2 3", "selected 1", "reset", "changed 2 7", "selected 1",
                                      "reset", "changed 2 0", "selected 1"));
  // With the history used up, GoUp goes to the parent of "top", the tree's root.
  EXPECT_EQ(source.GetCurrentFolder(), tree.root());
  EXPECT_TRUE(source.GetHistory().empty());
}

TEST(FileListSourceTest, RootIsComparedAsAFolder) {
  FileTree tree;
  tree.File("media/x/sub/a.mp3");
  struct Case {
    std::string root, current;
  };
  // A trailing slash, a doubled slash, ".." and "." each still name the same folder.
  const Case cases[] = {
      {tree / "media/x/", tree / "media/x"},
      {tree / "media/x", tree / "media/x//"},
      {tree / "media/x", tree / "media/x/sub/.."},
      {tree / "media/./x", tree / "media/x"},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    CFileListSource source(kMusicFilter, nullptr, &sink, kId);
    source.SetRootFolder(c.root);
    source.OpenFolder(c.current);
    EXPECT_FALSE(source.CanGoUp()) << c.root << " / " << c.current;
    EXPECT_EQ(source.GoUp(), 0) << c.root << " / " << c.current;
    // At the root there is no up-level entry: the one entry is "sub".
    EXPECT_EQ(source.GetEntryCount(), 1) << "no up-level entry";
    // Below the root the way up stops at the root.
    source.EnterFolder(0);
    EXPECT_TRUE(source.CanGoUp());
    source.GoUp();
    EXPECT_FALSE(source.CanGoUp()) << c.root << " / " << c.current;
  }
}

TEST(FileListSourceTest, GoingUpFromAVolumeRootGivesTheDriveList) {
  FileTree tree;
  tree.File("cdrom/VIDEO_TS/VIDEO_TS.IFO");
  tree.File("usb/clips/a.mp3");
  // C maps to the file system root, and F has no path: a drive without medium.
  tree.Volumes({Volume('C', "/"), Volume('D', tree / "cdrom", "FILMS"), Volume('E', tree / "usb/"),
                Volume('F', "")});
  RecordingSink sink;
  CFileListSource source("", nullptr, &sink, kId);

  // "D:\" and "E:\clips" name the volumes' roots and what lies below.
  source.OpenFolder("D:\\");
  // The drive letter is replaced by the volume's path.
  EXPECT_EQ(source.GetCurrentFolder(), tree / "cdrom");
  EXPECT_THAT(sink.FolderNames(), ElementsAre("VIDEO_TS"));
  sink.calls.clear();
  ASSERT_EQ(source.GoUp(), 1);
  // Going up from a volume's root leaves the current folder empty: the drive list.
  EXPECT_TRUE(source.GetCurrentFolder().empty());
  EXPECT_THAT(sink.FolderNames(), ElementsAre("C:", "D:", "E:", "F:"));
  // Four drives, and display 1 is D, the drive just left; the drive list has no up-level entry.
  EXPECT_THAT(sink.calls, ElementsAre("reset", "changed 4 0", "selected 1"));
  EXPECT_FALSE(source.CanGoUp());
  EXPECT_EQ(source.GoUp(), 0);

  // Entering a drive opens its root; a drive without medium lists nothing
  // and leads back to the drive list.
  source.EnterFolder(2);
  EXPECT_EQ(source.GetCurrentFolder(), tree / "usb");
  EXPECT_THAT(sink.FolderNames(), ElementsAre("clips"));
  source.GoUp();
  source.EnterFolder(3);
  // A drive without medium stays named by its letter.
  EXPECT_EQ(source.GetCurrentFolder(), "F:");
  EXPECT_EQ(source.GetFolderCount() + source.GetFileCount(), 0);
  source.GoUp();
  EXPECT_TRUE(source.GetCurrentFolder().empty());

  // Without history: the parent below a root, the drive list above it.
  source.OpenFolder("E:\\clips");
  EXPECT_EQ(source.GetCurrentFolder(), tree / "usb/clips");
  source.GoUp();
  EXPECT_EQ(source.GetCurrentFolder(), tree / "usb");
  source.GoUp();
  EXPECT_TRUE(source.GetCurrentFolder().empty());
  // "/" is C's root, so going up reaches the drive list.
  source.OpenFolder("/");
  source.GoUp();
  EXPECT_TRUE(source.GetCurrentFolder().empty());
}

TEST(FileListSourceTest, SortsByLastWriteTimeOrKeepsEnumerationOrder) {
  FileTree tree;
  tree.File("t/new.mp3");
  tree.File("t/old.mp3");
  tree.File("t/mid.mp3");
  // Modification times in Unix seconds, set out of name order.
  tree.Touch("t/new.mp3", 3000000);
  tree.Touch("t/old.mp3", 1000000);
  tree.Touch("t/mid.mp3", 2000000);
  RecordingSink sink;
  CFileListSource source(tree / "t", kMusicFilter, nullptr, &sink, kId);
  source.SetSortMode(FILE_LIST_SORT_TIME);
  source.Rescan();
  // Oldest first.
  EXPECT_THAT(sink.FileNames(), ElementsAre("old.mp3", "mid.mp3", "new.mp3"));
  // The entry's time is exactly the one set, as a file time.
  EXPECT_EQ(plat::CompareFileTime(source.GetFileEntry(0)->lastWriteTime, plat::FileTimeFromUnix(1000000, 0)), 0);
  // SortByName reorders the entries already held.
  source.SortByName();
  EXPECT_EQ(source.GetFileEntry(0)->name, "mid.mp3");
  // An unknown sort mode still lists all three files; their order is not checked.
  source.SetSortMode(7);
  source.Rescan();
  EXPECT_EQ(sink.files.size(), 3u);
}

TEST(FileListSourceTest, OpenFolderUpperboundLeavesBrowsingUnbounded) {
  pages::FakeShellFrame frame;
  BrowsingPage page(frame);
  // A page and no sink.
  CFileListSource source("", &page, nullptr, kId);
  // With the frame option off the root is stored exactly as given.
  source.SetRootFolder("/srv/");
  EXPECT_EQ(source.GetRootFolder(), "/srv/");
  frame.options.openFolderUpperbound = true;
  // With openFolderUpperbound set, setting a root clears it, so browsing has no upper bound.
  source.SetRootFolder("/srv");
  EXPECT_TRUE(source.GetRootFolder().empty());
  // Without a sink every callback is skipped.
  source.OpenFolder("/srv");
  // With no root, going up from /srv is allowed.
  EXPECT_TRUE(source.CanGoUp());
  source.Clear();
}

}  // namespace

// A folder of many thousand names is read on several threads: every entry
// keeps its own kind and times, whichever thread read it.
TEST(FileListSourceTest, AFolderOfManyThousandNamesKeepsEachEntrysOwnFacts) {
  // Names are sorted by number: i % 1000 == 999 makes a folder, i % 1500 == 1 a link, i % 700 == 3
  // a .txt file, anything else an .mp3 touched to 1000000 + i; the rules are tried in order, so a
  // number fitting two takes the first. For example 0 gives f00000.mp3, 1 gives l00001.mp3, 3
  // gives t00003.txt, 999 gives d00999.
  constexpr int kNames = 9000;
  FileTree tree;
  tree.Folder("many");
  tree.File("many/elsewhere.mp3");
  int folders = 0, links = 0, files = 0;
  for (int i = 0; i < kNames; ++i) {
    char name[32];
    if (i % 1000 == 999) {
      std::snprintf(name, sizeof name, "many/d%05d", i);
      tree.Folder(name);
      ++folders;
    } else if (i % 1500 == 1) {
      std::snprintf(name, sizeof name, "many/l%05d.mp3", i);
      tree.Link(name, "elsewhere.mp3");
      ++links;
    } else if (i % 700 == 3) {
      std::snprintf(name, sizeof name, "many/t%05d.txt", i);  // outside the filter
      tree.File(name);
    } else {
      std::snprintf(name, sizeof name, "many/f%05d.mp3", i);
      tree.File(name);
      tree.Touch(name, 1000000 + i);
      ++files;
    }
  }
  const CFileListSource::Listing listing =
      CFileListSource::ListContents(tree / "many", kMusicFilter, FILE_LIST_SORT_NAME);
  ASSERT_TRUE(listing.listed);
  EXPECT_EQ(static_cast<int>(listing.folders.size()), folders);
  // The extra one is elsewhere.mp3, which matches the filter.
  ASSERT_EQ(static_cast<int>(listing.files.size()), files + links + 1);
  int checked = 0;
  for (const FileListEntry& entry : listing.files) {
    // The first letter tells the kind; elsewhere.mp3 fits neither branch.
    if (entry.name[0] == 'l') {
      EXPECT_EQ(entry.isShortcut, 1) << entry.name;
      EXPECT_EQ(entry.targetName, "elsewhere.mp3");
    } else if (entry.name[0] == 'f') {
      // The number after the letter is i, so the time expected is 1000000 + i.
      const int index = std::atoi(entry.name.c_str() + 1);
      EXPECT_EQ(plat::CompareFileTime(entry.lastWriteTime, plat::FileTimeFromUnix(1000000 + index, 0)), 0)
          << entry.name;
      EXPECT_EQ(entry.path, tree / "many" + "/" + entry.name);
      ++checked;
    }
  }
  // Every plain file was checked exactly once.
  EXPECT_EQ(checked, files);
}
