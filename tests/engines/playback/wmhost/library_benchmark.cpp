// Scanning tagged files into a fresh music library (warm file cache), and
// the lookups the Music page makes in a library of 20,000 tracks beside
// their goals: one album's tracks within 0.5 ms, the album, artist and
// genre lists within 20 ms each.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "engines/playback/wmhost/library/media_library.h"
#include "tests/engines/playback/wmhost/media_fixtures.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 2000;

// 2,000 short MP3 files, 20 albums of 100 tracks, each with its own tags.
const std::vector<std::string>& Files(const wmhost_test::TempFolder& folder) {
  // The lambda runs once per process: the first caller's folder receives the files, and every
  // later call gets the same cached paths whatever folder it passes. An example of the tags: i =
  // 250 gives "Album 2", "Artist 5" (250 % 7), year 2010 (2000 + 250 % 20) and track 51 (250 % 100
  // + 1).
  static std::vector<std::string> files = [&] {
    std::vector<std::string> made;
    const std::string source = folder / "source.mp3";
    // If the source tone can't be encoded, an empty list is cached and returned, which
    // BM_LibraryScan turns into a skipped run.
    if (!wmhost_test::WriteTone(source, wmhost_test::AudioFormat::Mp3, 0.3)) return made;
    for (int i = 0; i < kFiles; ++i) {
      const std::string album = "Album " + std::to_string(i / 100);
      fs::create_directories(folder / album);
      const std::string path = folder / (album + "/track" + std::to_string(i) + ".mp3");
      // Every file starts as a byte copy of the one encoded tone, so only the tags written next
      // tell the files apart.
      fs::copy_file(source, path);
      wmhost_test::WriteTags(path, {"Track " + std::to_string(i), "Artist " + std::to_string(i % 7), album, "Pop",
                                    2000u + static_cast<unsigned>(i % 20), static_cast<unsigned>(i % 100 + 1)});
      made.push_back(path);
    }
    return made;
  }();
  return files;
}

void BM_LibraryScan(benchmark::State& state) {
  // Static so the generated files stay for the whole process instead of being made again for each
  // run of the benchmark.
  static wmhost_test::TempFolder folder;
  const auto& files = Files(folder);
  // Comparing against kFiles catches both a failed tone (empty list) and a copy or tag step that
  // threw part way.
  if (files.size() != kFiles) {
    state.SkipWithError("could not generate the files");
    return;
  }
  // round gives each iteration its own database file (library0.db, library1.db, ...), so each scan
  // starts from an empty library and never meets rows a previous iteration added.
  int round = 0;
  for (auto _ : state) {
    // Creating and opening the database is kept out of the measured time; only the addFile loop is
    // timed.
    state.PauseTiming();
    const std::string database = folder / ("library" + std::to_string(round++) + ".db");
    std::string error;
    auto library = wmhost::MediaLibrary::Open(database, &error);
    state.ResumeTiming();
    for (const auto& file : files) {
      // The error is recorded, but the loop goes on adding the remaining files in this iteration.
      if (!library->addFile(file)) state.SkipWithError("a file was refused");
    }
    // Closing the library is also kept out of the timing, so the result is the adds alone.
    state.PauseTiming();
    library.reset();
    state.ResumeTiming();
  }
  // kIsRate divides by the measured time, so with 3 iterations the counter is 6,000 files over the
  // total timed seconds.
  state.counters["files/s"] =
      benchmark::Counter(static_cast<double>(kFiles) * state.iterations(), benchmark::Counter::kIsRate);
}
// Fixed at three iterations because each one scans all 2,000 files into a new database; real time
// is reported so time spent waiting on disk counts.
BENCHMARK(BM_LibraryScan)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Adding files the library already holds (unchanged): no tags are read again.
void BM_LibraryRescan(benchmark::State& state) {
  static wmhost_test::TempFolder folder;
  const auto& files = Files(folder);
  std::string error;
  // The library is filled before the timed loop, so every timed addFile meets a file it already
  // holds unchanged.
  auto library = wmhost::MediaLibrary::Open(folder / "rescan.db", &error);
  for (const auto& file : files) library->addFile(file);
  for (auto _ : state) {
    // The same 2,000 paths are re-added each iteration; RefusesWhatIsNoAudioAndKeepsUnchangedFiles
    // shows such a re-add keeps the existing row, AcquisitionTime included.
    for (const auto& file : files) library->addFile(file);
  }
  state.counters["files/s"] =
      benchmark::Counter(static_cast<double>(files.size()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LibraryRescan)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// --- Lookups in a large library ----------------------------------------------

constexpr int kLibraryTracks = 20000;
// With kLibraryTracks this gives 2,000 albums; Fill uses it to group rows and the album benchmark
// uses it to check each result's size.
constexpr int kTracksPerAlbum = 10;

// A library of 20,000 tracks (2,000 albums of 10 tracks, 500 artists, 20
// genres) written straight into the database the library made: the lookups
// read rows, not files.
struct LargeLibrary {
  // Declared before library so that library, destroyed first in reverse member order, closes the
  // database while its folder still exists.
  wmhost_test::TempFolder folder;
  std::unique_ptr<wmhost::MediaLibrary> library;
};

void Fill(LargeLibrary& made) {
  const std::string path = made.folder / "large.db";
  std::string error;
  // Made and closed once so that the tables exist, then filled directly.
  wmhost::MediaLibrary::Open(path, &error).reset();
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // One transaction around all 20,000 inserts; without it SQLite would commit each insert on its
  // own.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  // The statement is prepared once and rerun for each row with new bindings.
  sqlite3_prepare_v2(db,
                     "INSERT INTO media(source_url, name, author, album, genre, duration, collection_id, "
                     "release_date, acquisition_time, track_number, file_size, modified) "
                     "VALUES(?1, ?2, ?3, ?4, ?5, 200.0, ?6, '2004', '2024-01-01 10:00:00', ?7, 4000000, 1)",
                     -1, &insert, nullptr);
  for (int i = 0; i < kLibraryTracks; ++i) {
    // Example: i = 12345 gives album 1234, artist 234 (1234 % 500), genre 14 (1234 % 20) and title
    // "Track 6 of Album 1234". The artist and genre come from the album number, so each album has
    // one artist, and each artist gets 4 albums, or 40 tracks.
    const int albumNumber = i / kTracksPerAlbum;
    const std::string artist = "Artist " + std::to_string(albumNumber % 500);
    const std::string album = "Album " + std::to_string(albumNumber);
    const std::string title = "Track " + std::to_string(i % kTracksPerAlbum + 1) + " of " + album;
    const std::string url = "/home/listener/Music/" + artist + "/" + album + "/" + title + ".mp3";
    const std::string genre = "Genre " + std::to_string(albumNumber % 20);
    // Computed the same way the library's own items get their id, as library_test checks, so these
    // rows match rows that addFile would write.
    const std::string collection = wmhost::CollectionIdFor(album, artist);
    // SQLITE_TRANSIENT makes SQLite copy the text when it is bound, so the bindings don't point
    // into the loop's local strings.
    sqlite3_bind_text(insert, 1, url.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, title.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, artist.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, album.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 5, genre.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 6, collection.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 7, i % kTracksPerAlbum + 1);
    sqlite3_step(insert);
    // reset readies the statement for the next row; the next iteration's binds replace every
    // parameter.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // Reopened through MediaLibrary only after the raw connection is closed, so the benchmarks query
  // the filled file.
  made.library = wmhost::MediaLibrary::Open(path, &error);
}

LargeLibrary& Large() {
  // Function-local statics are initialised once, on the first call; the comma expression runs Fill
  // and then yields true, so filling happens once per process.
  static LargeLibrary large;
  static const bool filled = (Fill(large), true);
  (void)filled;
  return large;
}

// goal_ms is only reported next to the measured time, for a reader to compare; nothing checks the
// run against it.
void ReportGoal(benchmark::State& state, double goalMs) { state.counters["goal_ms"] = goalMs; }

void BM_LargeLibraryAlbumTracks(benchmark::State& state) {
  auto& library = *Large().library;
  int album = 0;
  for (auto _ : state) {
    // Albums are looked up by name through "AlbumID", which library_test shows holds the album
    // name.
    const auto list = library.getByAttribute("AlbumID", "Album " + std::to_string(album));
    if (list->count() != kTracksPerAlbum) state.SkipWithError("wrong album size");
    // Stepping by 37 modulo 2,000 visits every album before any repeats, because 37 and 2,000
    // share no factor (0, 37, 74, ...), and neighbouring lookups land on different albums.
    album = (album + 37) % (kLibraryTracks / kTracksPerAlbum);
  }
  ReportGoal(state, 0.5);
}
BENCHMARK(BM_LargeLibraryAlbumTracks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargeLibraryArtistTracks(benchmark::State& state) {
  auto& library = *Large().library;
  int artist = 0;
  for (auto _ : state) {
    const auto list = library.getByAttribute("Author", "Artist " + std::to_string(artist));
    // 20,000 tracks over 500 artists gives 40 tracks per artist.
    if (list->count() != kLibraryTracks / 500) state.SkipWithError("wrong artist size");
    // 7 shares no factor with 500, so all 500 artists come round before any repeats.
    artist = (artist + 7) % 500;
  }
  ReportGoal(state, 0.5);
}
BENCHMARK(BM_LargeLibraryArtistTracks)->Unit(benchmark::kMillisecond)->UseRealTime();

// One track found by its file, as a folder's playlist asks for each of its
// files.
void BM_LargeLibraryItem(benchmark::State& state) {
  auto& library = *Large().library;
  int track = 0;
  for (auto _ : state) {
    const int albumNumber = track / kTracksPerAlbum;
    const std::string album = "Album " + std::to_string(albumNumber);
    // Must build the URL exactly as Fill does; if either format changes without the other, every
    // lookup fails with "track not found".
    const std::string url = "/home/listener/Music/Artist " + std::to_string(albumNumber % 500) + "/" + album +
                            "/Track " + std::to_string(track % kTracksPerAlbum + 1) + " of " + album + ".mp3";
    if (!library.item(url)) state.SkipWithError("track not found");
    // 7919 shares no factor with 20,000 (2^5 * 5^4), so the walk reaches every track once per
    // 20,000 steps and jumps between albums each time.
    track = (track + 7919) % kLibraryTracks;
  }
}
// Measured in microseconds because each iteration finds a single row.
BENCHMARK(BM_LargeLibraryItem)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The distinct values of an attribute, as the album, artist and genre lists
// show them.
void BM_LargeLibraryList(benchmark::State& state, const char* attribute, std::size_t expected) {
  auto& library = *Large().library;
  for (auto _ : state) {
    // "audio" limits the list to audio items; library_test shows that "video" gives an empty list.
    if (library.attributeStrings(attribute, "audio").size() != expected) state.SkipWithError("wrong list size");
  }
  ReportGoal(state, 20);
}
// The expected sizes follow from Fill: 2,000 albums, 500 artists (column "Author") and 20 genres.
BENCHMARK_CAPTURE(BM_LargeLibraryList, Albums, "Album", 2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LargeLibraryList, Artists, "Author", 500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LargeLibraryList, Genres, "Genre", 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
