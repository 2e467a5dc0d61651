// What the start's look for leftovers costs in a large media folder: a music
// library of 400 albums of 25 tracks each (10 000 files) with one partial
// file of an ended process somewhere below, in the folder cache as a start
// after the first finds it. The figure is one whole walk.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/sys/work_folders.h"

namespace {

namespace fs = std::filesystem;

std::string MakeLibrary() {
  const fs::path root = fs::temp_directory_path() / ("leftover-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  for (int artist = 0; artist < 40; ++artist)
    for (int album = 0; album < 10; ++album) {
      const fs::path folder = root / ("Artist " + std::to_string(artist)) / ("Album " + std::to_string(album));
      fs::create_directories(folder);
      for (int track = 0; track < 25; ++track) std::ofstream(folder / (std::to_string(track) + " Track.mp3")) << "x";
    }
  return root.string();
}

pid_t EndedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

void BM_LeftoverWalkOfAMusicLibrary(benchmark::State& state) {
  const std::string library = MakeLibrary();
  const std::string leftover = library + "/Artist 7/Album 3/.04 Track.mp3." + std::to_string(EndedProcess()) + ".0.part";
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(leftover) << "partial";
    state.ResumeTiming();
    if (plat::RemoveStaleTemporaryFilesBelow(library, 8) != 1) state.SkipWithError("the leftover was not found");
  }
  fs::remove_all(library);
}
BENCHMARK(BM_LeftoverWalkOfAMusicLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
