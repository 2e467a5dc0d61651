// The music library on generated, tagged WAV and MP3 files, and playlist files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "engines/playback/wmhost/library/media_library.h"
#include "engines/playback/wmhost/library/playlist_file.h"
#include "tests/engines/playback/wmhost/media_fixtures.h"

namespace {

namespace fs = std::filesystem;
using wmhost::MediaLibrary;
using wmhost_test::AudioFormat;
using wmhost_test::TagValues;
using wmhost_test::TempFolder;

// Each test gets a fresh TempFolder and its own library. The database lies in a db subfolder the
// new temp folder lacks, so Open has to create it for SetUp to pass.
class Library : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    library_ = MediaLibrary::Open(folder_ / "db/MediaLibrary.db", &error);
    ASSERT_TRUE(library_) << error;
  }
  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
  // void; on failure the test is marked failed but the path is still returned.
  std::string Tone(const std::string& name, AudioFormat format, const TagValues& tags, double seconds = 0.5) {
    const std::string path = folder_ / name;
    EXPECT_TRUE(wmhost_test::WriteTone(path, format, seconds)) << path;
    EXPECT_TRUE(wmhost_test::WriteTags(path, tags)) << path;
    return path;
  }

  // Declared before library_ so the library is destroyed before its folder.
  TempFolder folder_;
  std::unique_ptr<MediaLibrary> library_;
};

TEST_F(Library, ReadsTagsAndDurationsOfWavAndMp3Files) {
  const std::string wav = Tone("one.wav", AudioFormat::Wav, {"First", "Band", "Album A", "Rock", 1999, 1}, 1.0);
  const std::string mp3 = Tone("two.mp3", AudioFormat::Mp3, {"Second", "Band", "Album A", "Rock", 1999, 2}, 1.0);
  // Written without WriteTags, so the file has audio but no title, artist or album.
  const std::string untagged = folder_ / "three.mp3";
  ASSERT_TRUE(wmhost_test::WriteTone(untagged, AudioFormat::Mp3, 0.5));
  for (const auto& path : {wav, mp3, untagged}) {
    std::string error;
    EXPECT_TRUE(library_->addFile(path, &error)) << error;
  }
  // The untagged file counts too, so a missing tag never makes addFile refuse a file.
  EXPECT_EQ(library_->mediaCount(), 3u);

  auto first = library_->item(wav);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getItemInfo("Name"), "First");
  EXPECT_EQ(first->getItemInfo("Artist"), "Band");
  EXPECT_EQ(first->getItemInfo("Album"), "Album A");
  // AlbumID holds the album name itself, which the album lookups in the benchmark rely on.
  EXPECT_EQ(first->getItemInfo("AlbumID"), "Album A");
  EXPECT_EQ(first->getItemInfo("Genre"), "Rock");
  EXPECT_EQ(first->getItemInfo("ReleaseDate"), "1999");
  EXPECT_EQ(first->getItemInfo("MediaType"), "audio");
  // The MP3 duration check below allows twice the WAV tolerance.
  EXPECT_NEAR(first->duration(), 1.0, 0.05);
  EXPECT_FALSE(first->getItemInfo("AcquisitionTime").empty());
  auto second = library_->item(mp3);
  ASSERT_TRUE(second);
  EXPECT_NEAR(second->duration(), 1.0, 0.1);
  // One collection id per album, the same on every run.
  EXPECT_EQ(first->getItemInfo("WM/WMCollectionID"), second->getItemInfo("WM/WMCollectionID"));
  EXPECT_EQ(first->getItemInfo("WM/WMCollectionID"), wmhost::CollectionIdFor("Album A", "Band"));
  EXPECT_NE(wmhost::CollectionIdFor("Album A", "Band"), wmhost::CollectionIdFor("Album B", "Band"));
  // The id has a fixed length of 38 characters.
  EXPECT_EQ(wmhost::CollectionIdFor("Album A", "Band").size(), 38u);
  // A file without a title is named after the file.
  EXPECT_EQ(library_->item(untagged)->name(), "three");
}

// Reading a file's tags never opens it for writing: every file watcher on
// the music folder would be told each file had changed.
TEST_F(Library, ReadsTagsWithoutOpeningFilesForWriting) {
  const std::string wav = Tone("one.wav", AudioFormat::Wav, {"First", "Band", "Album A", "Rock", 1999, 1});
  const std::string mp3 = Tone("two.mp3", AudioFormat::Mp3, {"Second", "Band", "Album A", "Rock", 1999, 2});
  // Non-blocking, so the read at the end returns at once with -1 when no event is queued instead
  // of waiting.
  const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watcher, 0);
  // The watch is added after Tone has written and tagged both files, so only the library's own
  // file access can queue IN_MODIFY or IN_CLOSE_WRITE events.
  ASSERT_GE(inotify_add_watch(watcher, folder_.path().c_str(), IN_CLOSE_WRITE | IN_MODIFY), 0);
  for (const auto& path : {wav, mp3}) {
    std::string error;
    EXPECT_TRUE(library_->addFile(path, &error)) << error;
  }
  EXPECT_EQ(library_->item(mp3)->getItemInfo("Name"), "Second");
  alignas(inotify_event) char events[4096];
  // Any positive count means at least one event was queued; -1 (nothing queued) or 0 passes.
  EXPECT_LE(::read(watcher, events, sizeof events), 0) << "a tagged file was opened for writing";
  ::close(watcher);
}

TEST_F(Library, QueriesByAttributeAndListsDistinctValues) {
  // Files are written out of track order and added in directory order, which is unspecified, so
  // "A1" coming first depends on the library ordering an album by track number.
  Tone("a2.mp3", AudioFormat::Mp3, {"A2", "Zed", "Alpha", "Jazz", 2001, 2});
  Tone("a1.mp3", AudioFormat::Mp3, {"A1", "Zed", "Alpha", "Jazz", 2001, 1});
  Tone("b1.wav", AudioFormat::Wav, {"B1", "amy", "Beta", "Pop", 2002, 1});
  // The folder also holds the db subfolder; is_regular_file leaves it out.
  for (const auto& entry : fs::directory_iterator(folder_.path())) {
    if (entry.is_regular_file()) {
      ASSERT_TRUE(library_->addFile(entry.path().string()));
    }
  }
  auto album = library_->getByAttribute("AlbumID", "Alpha");
  ASSERT_EQ(album->count(), 2u);
  EXPECT_EQ(album->item(0)->name(), "A1");  // track order
  EXPECT_EQ(library_->getByAttribute("Author", "amy")->count(), 1u);
  EXPECT_EQ(library_->getByAttribute("MediaType", "audio")->count(), 3u);
  // An unknown attribute gives an empty result. The lookups that follow still find rows, which
  // shows the SQL-like attribute text left the media table in place.
  EXPECT_EQ(library_->getByAttribute("Bogus'; DROP TABLE media; --", "x")->count(), 0u);
  EXPECT_EQ(library_->attributeStrings("Album", "audio"), (std::vector<std::string>{"Alpha", "Beta"}));
  // "amy" comes before "Zed", so the order ignores case: in byte order "Zed" would come first,
  // since upper case sorts before lower case. "Artist" is accepted here where getByAttribute uses
  // "Author".
  EXPECT_EQ(library_->attributeStrings("Artist", "audio"), (std::vector<std::string>{"amy", "Zed"}));
  EXPECT_TRUE(library_->attributeStrings("Genre", "video").empty());
}

TEST_F(Library, RefusesWhatIsNoAudioAndKeepsUnchangedFiles) {
  std::string error;
  // A missing file is refused, with the reason put into error.
  EXPECT_FALSE(library_->addFile(folder_ / "missing.mp3", &error));
  EXPECT_FALSE(error.empty());
  // 200,000 bytes of filler under an audio extension, added only later in the test, after the song
  // has been added twice.
  wmhost_test::WriteBytes(folder_ / "noise.mp3", 200000);
  wmhost_test::WriteText(folder_ / "notes.txt", "hello");
  EXPECT_FALSE(library_->addFile(folder_ / "notes.txt", &error));
  const std::string song = Tone("song.wav", AudioFormat::Wav, {"Song", "X", "Y", "Z", 0, 0});
  ASSERT_TRUE(library_->addFile(song));
  const std::string acquired = library_->item(song)->getItemInfo("AcquisitionTime");
  // Adding an unchanged file again succeeds and keeps the first AcquisitionTime, checked below.
  ASSERT_TRUE(library_->addFile(song));
  EXPECT_FALSE(library_->addFile(folder_ / "noise.mp3", &error));
  // One item: the missing file, the text file and the filler were all refused.
  EXPECT_EQ(library_->mediaCount(), 1u);
  EXPECT_EQ(library_->item(song)->getItemInfo("AcquisitionTime"), acquired);
}

// Two MediaLibrary objects on one database file: worker writes and library_ reads.
TEST_F(Library, SecondConnectionSeesTheFirstOnesWork) {
  const std::string song = Tone("song.mp3", AudioFormat::Mp3, {"Song", "X", "Y", "Z", 0, 0});
  std::string error;
  auto worker = MediaLibrary::Open(folder_ / "db/MediaLibrary.db", &error);
  ASSERT_TRUE(worker) << error;
  // The first lookup misses; the later lookups show that neither a miss nor a hit keeps an old
  // snapshot open on library_.
  EXPECT_FALSE(library_->item(song));
  ASSERT_TRUE(worker->addFile(song));
  EXPECT_TRUE(library_->item(song));
  // A lookup that found its row leaves no read open behind it: the next
  // lookup sees what the other connection wrote since.
  const std::string later = Tone("later.mp3", AudioFormat::Mp3, {"Later", "X", "Y", "Z", 0, 0});
  ASSERT_TRUE(worker->addFile(later));
  EXPECT_TRUE(library_->item(later));
  // A -wal file means the database uses SQLite's write-ahead log, in which readers and a writer on
  // other connections don't block each other.
  EXPECT_TRUE(fs::exists(folder_ / "db/MediaLibrary.db-wal"));
}

// A library file written before the lookups had indexes (its tables only)
// gets them when it is opened, and keeps its media.
TEST(LibraryFile, AnOlderLibraryGetsItsLookupIndexesOnOpen) {
  // Builds the media table by hand with no indexes, then lets Open bring the file up to date.
  TempFolder folder;
  const std::string path = folder / "MediaLibrary.db";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE media(id INTEGER PRIMARY KEY, source_url TEXT NOT NULL UNIQUE, "
                           "name TEXT NOT NULL DEFAULT '', author TEXT NOT NULL DEFAULT '', "
                           "album TEXT NOT NULL DEFAULT '', genre TEXT NOT NULL DEFAULT '', "
                           "duration REAL NOT NULL DEFAULT 0, media_type TEXT NOT NULL DEFAULT 'audio', "
                           "collection_id TEXT NOT NULL DEFAULT '', release_date TEXT NOT NULL DEFAULT '', "
                           "acquisition_time TEXT NOT NULL DEFAULT '', track_number INTEGER NOT NULL DEFAULT 0, "
                           "file_size INTEGER NOT NULL DEFAULT 0, modified INTEGER NOT NULL DEFAULT 0);"
                           "INSERT INTO media(source_url, name, author, album, genre, duration) "
                           "VALUES('/m/a.mp3', 'A', 'Band', 'Album', 'Pop', 10);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  std::string error;
  auto library = MediaLibrary::Open(path, &error);
  ASSERT_TRUE(library) << error;
  // The media row is still found through the album lookup after Open has changed the file.
  EXPECT_EQ(library->getByAttribute("AlbumID", "Album")->count(), 1u);
  // The library is closed before a raw connection inspects the schema.
  library.reset();

  // The columns the media table's indexes lead with.
  std::set<std::string> leading;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* row = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT i.name FROM pragma_index_list('media') l, pragma_index_info(l.name) i "
                               "WHERE i.seqno = 0",
                               -1, &row, nullptr),
            SQLITE_OK);
  while (sqlite3_step(row) == SQLITE_ROW) leading.insert(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
  sqlite3_finalize(row);
  sqlite3_close(db);
  // Checks only that album, author and genre each lead some index; other indexes may exist.
  for (const char* column : {"album", "author", "genre"}) EXPECT_TRUE(leading.count(column)) << column;
}

TEST_F(Library, StaticAndAutoPlaylists) {
  const std::string a = Tone("a.mp3", AudioFormat::Mp3, {"A", "X", "One", "Pop", 0, 1});
  const std::string b = Tone("b.mp3", AudioFormat::Mp3, {"B", "X", "Two", "Rock", 0, 1});
  ASSERT_TRUE(library_->addFile(a));
  ASSERT_TRUE(library_->addFile(b));
  // The ids are taken b first and the playlist is built as {idB, idA}, so b coming first in the
  // list shows a static playlist keeps the order it was given.
  const auto idB = library_->item(b)->libraryId();
  const auto idA = library_->item(a)->libraryId();
  const auto mine = library_->createStaticPlaylist("Mine", {idB, idA});
  const auto rock = library_->createAutoPlaylist("Rock songs", "Genre", "Rock");
  // An unknown attribute makes no playlist and returns id 0, which is why only two playlists are
  // listed.
  EXPECT_EQ(library_->createAutoPlaylist("Bad", "NoSuchAttribute", "x"), 0);
  ASSERT_NE(mine, 0);
  ASSERT_NE(rock, 0);
  const auto all = library_->playlists();
  ASSERT_EQ(all.size(), 2u);
  // "Mine" was created first and also sorts first by name, so this holds under either order.
  EXPECT_EQ(all[0].name, "Mine");
  EXPECT_FALSE(all[0].isAuto);
  EXPECT_TRUE(all[1].isAuto);
  auto list = library_->playlist(mine);
  ASSERT_EQ(list->count(), 2u);
  EXPECT_EQ(list->item(0)->sourceUrl(), b);
  EXPECT_EQ(list->getItemInfo("PlaylistType"), "static");
  auto autoList = library_->playlist(rock);
  ASSERT_EQ(autoList->count(), 1u);
  // Only b has genre "Rock", so the auto playlist holds b alone.
  EXPECT_EQ(autoList->item(0)->sourceUrl(), b);
  EXPECT_EQ(autoList->getItemInfo("PlaylistType"), "auto");
  EXPECT_EQ(library_->playlist(9999), nullptr);
}

TEST_F(Library, ImportsPlaylistFilesWithTheAudioFilesTheyName) {
  const std::string a = Tone("a.mp3", AudioFormat::Mp3, {"A", "X", "One", "Pop", 0, 1});
  fs::create_directories(folder_ / "sub");
  const std::string b = Tone("sub/b.wav", AudioFormat::Wav, {"B", "X", "One", "Pop", 0, 2});
  // The text uses CRLF line endings, #EXTM3U and #EXTINF lines, a backslash separator and an entry
  // for a file that doesn't exist. The audio files were never added themselves, so importing the
  // playlist has to add them.
  wmhost_test::WriteText(folder_ / "mix.m3u", "#EXTM3U\r\n#EXTINF:1,A\r\na.mp3\r\nsub\\b.wav\r\nmissing.mp3\r\n");
  std::string error;
  ASSERT_TRUE(library_->addFile(folder_ / "mix.m3u", &error)) << error;
  auto all = library_->playlists();
  ASSERT_EQ(all.size(), 1u);
  // The playlist is named after the file's stem.
  EXPECT_EQ(all[0].name, "mix");
  auto list = library_->playlist(all[0].id);
  // Two items: missing.mp3 is dropped, and the other entries keep their order from the file.
  ASSERT_EQ(list->count(), 2u);
  EXPECT_EQ(list->item(0)->sourceUrl(), a);
  EXPECT_EQ(list->item(1)->sourceUrl(), b);
  // Importing again replaces the playlist's items, it adds no second playlist.
  wmhost_test::WriteText(folder_ / "mix.m3u", "sub/b.wav\n");
  ASSERT_TRUE(library_->addFile(folder_ / "mix.m3u"));
  all = library_->playlists();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(library_->playlist(all[0].id)->count(), 1u);
}

TEST(PlaylistFile, ReadsEveryFormatAndResolvesEntries) {
  TempFolder folder;
  // Three kinds of src: a relative path resolved against the playlist's folder, an absolute path
  // kept as is, and a file: URL whose %20 becomes a space.
  wmhost_test::WriteText(folder / "list.wpl",
                         "<?wpl version=\"1.0\"?><smil><head><title>Evening</title></head><body><seq>"
                         "<media src=\"a.mp3\"/><media src=\"/abs/b.wma\"/><media src=\"file:///x/c%20d.mp3\"/>"
                         "</seq></body></smil>");
  auto wpl = wmhost::ReadPlaylistFile(folder / "list.wpl");
  ASSERT_TRUE(wpl.ok) << wpl.error;
  EXPECT_EQ(wpl.title, "Evening");
  EXPECT_EQ(wpl.entries, (std::vector<std::string>{folder / "a.mp3", "/abs/b.wma", "/x/c d.mp3"}));

  // ASX names are not case-sensitive; an entry plays its first reference.
  wmhost_test::WriteText(folder / "radio.ASX",
                         "<ASX version=\"3.0\"><Title>Radio</Title><Entry><REF HREF=\"http://example.org/s\"/>"
                         "<ref href=\"http://example.org/backup\"/></Entry><entry><ref href=\"..\\up.wma\"/></entry></ASX>");
  auto asx = wmhost::ReadPlaylistFile(folder / "radio.ASX");
  ASSERT_TRUE(asx.ok) << asx.error;
  EXPECT_EQ(asx.title, "Radio");
  EXPECT_EQ(asx.entries,
            (std::vector<std::string>{"http://example.org/s", fs::path(folder.path()).parent_path() / "up.wma"}));

  // An empty M3U is a valid, empty playlist whose title comes from the file's stem.
  wmhost_test::WriteText(folder / "empty.m3u", "");
  auto empty = wmhost::ReadPlaylistFile(folder / "empty.m3u");
  EXPECT_TRUE(empty.ok);
  EXPECT_TRUE(empty.entries.empty());
  EXPECT_EQ(empty.title, "empty");
}

TEST(PlaylistFile, RefusesMalformedOversizedAndForeignFiles) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::string text;
  };
  // One reason to refuse per file: broken.wax has an unclosed ref element, wrong.wpl holds ASX
  // text under a WPL name, big.m3u is one byte over the size limit, and notes.txt has a valid list
  // under an extension that isn't a playlist type.
  const Case cases[] = {
      {"broken.wax", "<asx><entry><ref href=\"a.wma\"></entry>"},
      {"wrong.wpl", "<asx><entry><ref href=\"a.wma\"/></entry></asx>"},
      {"big.m3u", std::string(wmhost::kMaxPlaylistFileBytes + 1, '#')},
      {"notes.txt", "a.mp3\n"},
  };
  for (const Case& c : cases) {
    wmhost_test::WriteText(folder / c.name, c.text);
    auto result = wmhost::ReadPlaylistFile(folder / c.name);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_FALSE(result.error.empty()) << c.name;
    EXPECT_TRUE(result.entries.empty()) << c.name;
  }
  // A file that doesn't exist is refused too.
  EXPECT_FALSE(wmhost::ReadPlaylistFile(folder / "missing.m3u").ok);
}

}  // namespace
