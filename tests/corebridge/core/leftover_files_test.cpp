// At start the system clears what writers killed in an earlier run left in
// the folders it writes to: the settings folder, the media folders the
// configuration names with the folders made in them, the virtual writers'
// image folders and the program's own work folders; nothing of a process
// that still runs, nothing of the user's.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "corebridge/core/authoring_config.h"
#include "corebridge/core/config.h"
#include "corebridge/core/leftover_files.h"
#include "corebridge/core/music_config.h"
#include "corebridge/core/photo_config.h"
#include "platform/registry/registry.h"
#include "tests/support/temp_environment.h"

namespace {

namespace fs = std::filesystem;

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// A process that runs until the object goes.
class RunningProcess {
 public:
  RunningProcess() : pid_(::fork()) {
    if (pid_ == 0) {
      ::pause();
      ::_exit(0);
    }
  }
  ~RunningProcess() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
};

// Points XDG_CACHE_HOME (where the work folders lie) into `folder` for the
// object's length.
class CacheHome {
 public:
  explicit CacheHome(const std::string& folder) {
    if (const char* old = std::getenv("XDG_CACHE_HOME")) old_ = old;
    ::setenv("XDG_CACHE_HOME", folder.c_str(), 1);
  }
  ~CacheHome() {
    if (old_) ::setenv("XDG_CACHE_HOME", old_->c_str(), 1);
    else ::unsetenv("XDG_CACHE_HOME");
  }
  CacheHome(const CacheHome&) = delete;
  CacheHome& operator=(const CacheHome&) = delete;

 private:
  std::optional<std::string> old_;
};

// A file with some content, its folders made.
std::string Put(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "partial";
  return path;
}

TEST(LeftoverFiles, TheStartClearsEveryFolderTheSystemWritesTo) {
  test_support::TempEnvironment env("leftovers");
  const CacheHome cache(env.path("cache"));
  CConfig config;
  config.m_strSettingsFolder = env.path("settings");
  config.m_pPhoto->m_strBrowseFolder = env.path("photos");
  const std::string writerFolder = env.path("writer");
  for (const std::string& folder : {config.m_strSettingsFolder, config.m_pPhoto->m_strBrowseFolder, writerFolder})
    fs::create_directories(folder);
  // A virtual CD writer whose image is in its own folder.
  const std::string key = std::string(CConfig::kRegistryKey) + "\\VirtualDrives\\W";
  plat::HKEY k = nullptr;
  ASSERT_EQ(plat::RegCreateKeyExA(plat::HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, plat::KEY_ALL_ACCESS, nullptr,
                                  &k, nullptr),
            plat::ERROR_SUCCESS);
  const std::string image = writerFolder + "/disc.bin";
  plat::RegSetValueExA(k, "Path", 0, plat::REG_SZ, reinterpret_cast<const plat::BYTE*>(image.c_str()),
                       static_cast<plat::DWORD>(image.size() + 1));
  plat::RegSetValueExA(k, "Type", 0, plat::REG_SZ, reinterpret_cast<const plat::BYTE*>("cdrom"), 6);
  const plat::DWORD one = 1;
  plat::RegSetValueExA(k, "Writer", 0, plat::REG_DWORD, reinterpret_cast<const plat::BYTE*>(&one), sizeof one);
  plat::RegCloseKey(k);

  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  int status = 0;
  ASSERT_EQ(::waitpid(gone, &status, 0), gone);
  const std::string g = std::to_string(gone);
  const std::string stale[] = {config.m_strSettingsFolder + "/.RadioPresets.txt." + g + "-0-1.tmp",
                               config.m_pPhoto->m_strBrowseFolder + "/.beach.jpg." + g + "-2-3.tmp",
                               writerFolder + "/.disc.bin." + g + ".0.part"};
  const std::string running = writerFolder + "/.disc.bin." + std::to_string(::getpid()) + ".0.part";
  for (const std::string& file : stale) std::ofstream(file) << "partial";
  std::ofstream(running) << "partial";

  EXPECT_EQ(RemoveLeftoversOfKilledWriters(config), 3);
  for (const std::string& file : stale) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::exists(running));
}

// A rip's partial track in its album folder, a card copy's partial photo
// deep in the folders it made, and the work folders of authoring jobs, of
// the DVD folder's replacement and of a burn's gathering: all go when their
// process has ended. A running process's, and names the user may have
// chosen (a link out of the folder, a folder named like a work folder in a
// media folder, partial-looking names without a process id) stay.
TEST(LeftoverFiles, TheStartReachesFoldersMadeBelowAndTheWorkFoldersButNoOneElses) {
  test_support::TempEnvironment env("leftovers");
  const CacheHome cache(env.path("cache"));
  CConfig config;
  config.m_pMusic->m_strDefaultFolder = env.path("Music");
  config.m_pPhoto->m_strBrowseFolder = env.path("Pictures");
  const std::string music = config.m_pMusic->m_strDefaultFolder;
  const std::string pictures = config.m_pPhoto->m_strBrowseFolder;
  const std::string g = std::to_string(EndedProcess());
  const RunningProcess other;
  const std::string r = std::to_string(other.pid());

  const std::vector<std::string> stale{
      Put(music + "/Harbour Songs/.01 First.mp3." + g + ".0.part"),
      Put(pictures + "/card(2)/DCIM/100CAM/.p3.jpg." + g + ".4.part"),
      fs::path(Put(AuthoringWorkFolder() + "/job-" + g + "-0/dvd/VIDEO_TS/VTS_01_1.VOB")).parent_path().parent_path().parent_path().string(),
      fs::path(Put(AuthoringDvdFolder() + "/.VIDEO_TS." + g + ".1.part/VIDEO_TS.IFO")).parent_path().string(),
      fs::path(Put(AuthoringStagingFolder() + "/job-" + g + "-2/Stick/a.mp3")).parent_path().parent_path().string(),
  };
  const std::vector<std::string> kept{
      Put(music + "/Harbour Songs/01 First.mp3"),
      Put(music + "/Harbour Songs/.02 Second.mp3." + r + ".0.part"),
      Put(AuthoringWorkFolder() + "/job-" + r + "-0/element0.mpg"),
      Put(music + "/Harbour Songs/notes.part"),
      Put(music + "/Harbour Songs/.notes.mp3.part"),
      Put(music + "/job-" + g + "-0/mine.mp3"),
      Put(env.path("elsewhere/.a.mp3." + g + ".0.part")),
  };
  fs::create_directory_symlink(env.path("elsewhere"), music + "/linked");

  EXPECT_EQ(RemoveLeftoversOfKilledWriters(config), static_cast<int>(stale.size()));
  for (const std::string& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
  for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
}

}  // namespace
