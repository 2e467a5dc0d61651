// The record hub's copy killed at random moments, round after round: every
// file under its final name is a whole copy of its source, and what the kill
// left goes when the system next starts (the photos' browse folder is where
// the hub copies a card to).
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "corebridge/core/config.h"
#include "corebridge/core/leftover_files.h"
#include "corebridge/core/photo_config.h"
#include "lounge/pages/record/record_copy_worker.h"
#include "platform/sys/atomic_file.h"
#include "tests/lounge/pages/record/record_test_support.h"
#include "tests/support/kill_loop.h"
#include "tests/support/temp_environment.h"

namespace {

using namespace record_test;

// Tells the test once a copy is under way; waits for each copy's end.
class ReadyListener final : public IRecordCopyListener {
 public:
  explicit ReadyListener(int readyFd) : readyFd_(readyFd) {}
  void OnCopyProgress() override {
    if (std::exchange(signalled_, true)) return;
    test_support::SignalReady(readyFd_);
  }
  void OnCopyFinished() override {
    std::lock_guard lock(mutex_);
    finished_ = true;
    cv_.notify_all();
  }
  void WaitFinished() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return finished_; });
    finished_ = false;
  }

 private:
  int readyFd_;
  bool signalled_ = false;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool finished_ = false;
};

TEST(RecordCopyKill, AKilledCopyLeavesOnlyWholeFilesAndTheStartClearsTheRest) {
  test_support::TempEnvironment env("record-kill");
  const ScopedEnv cache("XDG_CACHE_HOME", env.path("cache"));
  TempTree tree;
  VolumeTable noVolumes({});
  // A card of photos of a few sizes, some in a sub-folder.
  std::vector<std::string> sources;
  for (int i = 0; i < 16; ++i) {
    const std::string name = (i % 4 == 3 ? "card/DCIM/100CAM/p" : "card/DCIM/p") + std::to_string(i) + ".jpg";
    sources.push_back(tree.File(name, static_cast<std::size_t>(256 * 1024 + i * 97 * 1024)));
  }
  CConfig config;
  config.m_pPhoto->m_strBrowseFolder = tree.Folder("pictures");
  const std::string pictures = config.m_pPhoto->m_strBrowseFolder;
  // The sources, read once.
  std::map<fs::path, std::string> sourceBytes;

  test_support::KillWhileWriting(
      8, 300000,
      [&](int readyFd) {
        // Copy after copy until the kill: it always meets a copy under way.
        ReadyListener listener(readyFd);
        for (;;) {
          CRecordCopyWorker worker({{tree.Path("card/DCIM")}, pictures, ""}, listener,
                                   CRecordCopyWorker::Options{std::chrono::milliseconds(0)});
          if (!worker.Start()) ::_exit(1);
          listener.WaitFinished();
        }
      },
      [&](int round, int status) {
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        // Every file under a final name is whole; the kill left at most one
        // partial file.
        int partial = 0;
        for (const std::string& file : ListTree(pictures)) {
          const fs::path path = fs::path(pictures) / file;
          if (plat::LeftoverWriter(path.filename().string()) != 0) {
            ++partial;
            continue;
          }
          // <pictures>/card(n)/DCIM/... holds the copy of card/DCIM/...
          const fs::path relative = fs::relative(path, pictures);
          const fs::path source = tree.root() / "card" / fs::relative(relative, *relative.begin());
          auto known = sourceBytes.find(source);
          if (known == sourceBytes.end()) known = sourceBytes.emplace(source, ReadAll(source.string())).first;
          ASSERT_TRUE(ReadAll(path.string()) == known->second)
              << "round " << round << ": " << path << " is not a whole copy of " << source;
        }
        EXPECT_LE(partial, 1) << "round " << round;
        // The next start: nothing of the killed copy is left but whole files.
        RemoveLeftoversOfKilledWriters(config);
        for (const std::string& file : ListTree(pictures))
          ASSERT_EQ(plat::LeftoverWriter(fs::path(file).filename().string()), 0) << "round " << round << ": " << file;
      });
}

}  // namespace
