// Leftovers of killed writers: which names are temporary or partial files
// and whose, and their removal when the writer no longer runs.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/sys/atomic_file.h"
#include "tests/support/small_disk.h"

namespace {

namespace fs = std::filesystem;

// The id of a process that has ended.
pid_t EndedProcess() {
  // The child exits at once and waitpid reaps it, so the returned id belongs to a process that has
  // ended and is no longer even a zombie.
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

// Each test gets its own folder, named after this process id; SetUp clears anything an earlier run
// left there before creating it, and TearDown removes it whole.
class LeftoverFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) / ("leftovers-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // Creates the named file with the text "partial" and returns its full path.
  std::string Put(const std::string& name) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path) << "partial";
    return path;
  }
  fs::path folder_;
};

TEST(LeftoverWriter, TellsTemporaryAndPartialNamesFromOthers) {
  struct Case {
    const char* name;
    pid_t writer;
  };
  // A name counts as a leftover only if it starts with a dot and ends in "<pid>-<n>-<n>.tmp" or
  // "<pid>.<n>.part" after a non-empty target name; for example ".disc.bin.4242.0.part" gives
  // 4242, and the expected 0 means the name is not a leftover, including a zero or negative
  // writer.
  const Case cases[] = {
      {".Config.xml.4242-0-12345.tmp", 4242},
      {".RadioPresets.txt.17-3-99.tmp", 17},
      {".photo.2024.01.jpg.88-1-2.tmp", 88},  // dots in the target's name
      {".disc.bin.4242.0.part", 4242},
      {".Intro (2).mp3.5.12.part", 5},
      {"Config.xml.4242-0-1.tmp", 0},  // not hidden
      {".Config.xml.4242.tmp", 0},     // no counter
      {".Config.xml.x-0-1.tmp", 0},
      {".Config.xml.4242-0-.tmp", 0},
      {".disc.bin.4242.part", 0},
      {".disc.bin.0.1.part", 0},
      {".disc.bin.-3.1.part", 0},
      {"..4242.0.part", 0},
      {"Intro.mp3", 0},
      {".part", 0},
  };
  // The name is streamed with each failure so the failing case can be identified.
  for (const Case& c : cases) EXPECT_EQ(plat::LeftoverWriter(c.name), c.writer) << c.name;
}

TEST_F(LeftoverFolder, OnlyFilesOfEndedWritersAreRemoved) {
  const std::string gone = std::to_string(EndedProcess());
  const std::string me = std::to_string(::getpid());
  const std::string staleSave = Put(".Config.xml." + gone + "-0-1.tmp");
  const std::string stalePart = Put(".disc.bin." + gone + ".0.part");
  const std::string mine = Put(".disc.bin." + me + ".1.part");  // a write in progress here
  // The parent of this test process is still running, so its file counts as a write in progress
  // and must stay.
  const std::string parent = Put(".a.txt." + std::to_string(::getppid()) + "-0-1.tmp");
  const std::string user = Put("disc.bin");
  // A directory shaped like a stale partial file must be left alone.
  fs::create_directory(folder_ / (".dir.bin." + gone + ".0.part"));
  // Only the two files of the ended writer are removed; this process's file, the parent's file and
  // the user's own file are kept.
  EXPECT_EQ(plat::RemoveStaleTemporaryFilesIn(folder_.string()), 2);
  EXPECT_FALSE(fs::exists(staleSave));
  EXPECT_FALSE(fs::exists(stalePart));
  for (const std::string& kept : {mine, parent, user}) EXPECT_TRUE(fs::exists(kept)) << kept;
  EXPECT_TRUE(fs::is_directory(folder_ / (".dir.bin." + gone + ".0.part")));
}

TEST_F(LeftoverFolder, TheFirstWriteIntoAFolderClearsItsLeftovers) {
  const std::string gone = std::to_string(EndedProcess());
  const std::string stale = Put(".picture.jpg." + gone + "-4-5.tmp");
  // Asking for a partial name is all this test does before checking that the stale file is gone.
  const std::string partial = plat::PartialFileName((folder_ / "track.wav").string());
  EXPECT_EQ(fs::path(partial).parent_path(), folder_);
  EXPECT_EQ(plat::LeftoverWriter(fs::path(partial).filename().string()), ::getpid());
  EXPECT_FALSE(fs::exists(stale));
  // A second name for the same target differs, so two partial writes of one file do not collide.
  EXPECT_NE(plat::PartialFileName((folder_ / "track.wav").string()), partial);
}

TEST_F(LeftoverFolder, StreamedContentReplacesTheFileOnlyWhenComplete) {
  const std::string path = Put("picture.jpg");
  // A producer that gives up half-way leaves the old content and no
  // temporary file; its error is the result's.
  const plat::AtomicWriteResult failed = plat::StreamFileAtomically(path, [](int fd) {
    // WriteAll returns 0 on success and an error number otherwise, as the loop below relies on.
    EXPECT_EQ(plat::WriteAll(fd, "half of it"), 0);
    return EIO;
  });
  EXPECT_EQ(failed.error, EIO);
  // The message names the file by its base name.
  EXPECT_NE(failed.what.find(path.substr(path.rfind('/') + 1)), std::string::npos);
  std::string content;
  std::getline(std::ifstream(path), content);
  EXPECT_EQ(content, "partial");
  // Only picture.jpg is left, so the abandoned temporary file was removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  // Written in pieces, it replaces the file whole.
  ASSERT_TRUE(plat::StreamFileAtomically(path, [](int fd) {
    for (const char* piece : {"new ", "content"})
      if (const int error = plat::WriteAll(fd, piece)) return error;
    return 0;
  }));
  std::getline(std::ifstream(path), content);
  EXPECT_EQ(content, "new content");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST(WriteFailure, TheCauseIsNamedInWords) {
  EXPECT_EQ(plat::WriteFailureCause(ENOSPC), "no space left on the disk");
  EXPECT_EQ(plat::WriteFailureCause(EDQUOT), "no space left on the disk");
  EXPECT_EQ(plat::WriteFailureCause(EACCES), "permission denied");
  EXPECT_EQ(plat::WriteFailureCause(EPERM), "permission denied");
  EXPECT_EQ(plat::WriteFailureCause(EROFS), "the disk is read-only");
  EXPECT_FALSE(plat::WriteFailureCause(ENOENT).empty());
  // A failed save says which step on which file, and why.
  const plat::AtomicWriteResult result = plat::WriteFileAtomically("/nonexistent-folder/Config.xml", "x");
  // The missing folder makes the save fail with ENOENT.
  EXPECT_EQ(result.error, ENOENT);
  EXPECT_NE(result.what.find("/nonexistent-folder/Config.xml"), std::string::npos) << result.what;
  EXPECT_NE(result.what.find(plat::WriteFailureCause(ENOENT)), std::string::npos) << result.what;
}

// A writer that was not told why its writes failed (libburn's short write on
// a full disk) still learns it from the folder: full, read-only, or neither.
TEST_F(LeftoverFolder, TheFolderTellsWhyWritesFailThere) {
  const fs::path disk = folder_ / "disk";
  fs::create_directories(disk);
  test_support::SmallDisk small;
  // SmallDisk mounts a 64 KiB file system on the folder; without the right to mount, the test is
  // skipped rather than failed.
  if (!small.Mount(disk.string(), 64 * 1024)) GTEST_SKIP() << "no right to mount a disk here";
  const std::string image = (disk / "image.iso").string();
  EXPECT_EQ(plat::FolderWriteFailure(image), 0);
  {
    std::ofstream fill(image, std::ios::binary);
    const std::string block(4096, 'x');
    // 64 blocks of 4096 bytes make 256 KiB, four times the disk, and each is flushed so that a
    // failed write stops the loop through the stream's state.
    for (int i = 0; i < 64 && fill; ++i) fill << block << std::flush;
  }
  EXPECT_EQ(plat::FolderWriteFailure(image), ENOSPC);
  fs::remove(image);
  // Freeing the space makes the folder writable again, so no cause is reported.
  EXPECT_EQ(plat::FolderWriteFailure(image), 0);
  ASSERT_TRUE(small.MakeReadOnly());
  EXPECT_EQ(plat::FolderWriteFailure(image), EROFS);
  small.Unmount();
}

}  // namespace
