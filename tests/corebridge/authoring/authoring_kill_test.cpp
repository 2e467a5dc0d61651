// A photo DVD authored and written by the real job runner, killed at random
// moments round after round: the writer's image is whole or absent, and
// the next start leaves nothing of the killed job behind, neither its work
// folder, nor the DVD folder's replacement, nor the image's partial file.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "corebridge/core/authoring_config.h"
#include "corebridge/core/config.h"
#include "corebridge/core/leftover_files.h"
#include "outside/authoring/job_runner.h"
#include "outside/authoring/writers.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/drive_table.h"
#include "tests/outside/authoring/authoring_fixtures.h"
#include "tests/outside/authoring/dvd_summary.h"
#include "tests/support/kill_loop.h"
#include "tests/support/temp_environment.h"
#include "tests/support/virtual_drive_registry.h"

namespace authoring_test {
namespace {

namespace fs = std::filesystem;

// Every entry below `folder` (itself excluded), as paths relative to it.
std::vector<std::string> Everything(const std::string& folder) {
  std::vector<std::string> entries;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(fs::relative(it->path(), folder).string());
  return entries;
}

TEST(AuthoringKill, AKilledDvdJobLeavesAWholeImageOrNoneAndNothingAfterTheStart) {
  test_support::TempEnvironment env("auth-kill");
  const std::optional<std::string> oldCache =
      std::getenv("XDG_CACHE_HOME") ? std::optional<std::string>(std::getenv("XDG_CACHE_HOME")) : std::nullopt;
  ::setenv("XDG_CACHE_HOME", env.path("cache").c_str(), 1);
  ::setenv("LC_ALL", "en_GB.UTF-8", 1);  // PAL
  plat::SetVolumeSource(std::make_shared<plat::FakeVolumeSource>());
  const std::string image = env.path("writer/disc.iso");
  fs::create_directories(env.path("writer"));
  ASSERT_EQ(test_support::DeclareVirtualDrive('D', image, "cdrom", true, 0), plat::ERROR_SUCCESS);
  const std::vector<authoring::Writer> writers = authoring::ListWriters();
  ASSERT_EQ(writers.size(), 1u);

  authoring::Job job;
  job.kind = authoring::DiscKind::Dvd;
  job.elements = {Fixture("photo1.jpg"), Fixture("photo.bmp")};
  job.workFolder = AuthoringWorkFolder();
  job.dvdFolder = AuthoringDvdFolder();
  job.volumeLabel = "Kill";
  job.writer = writers.front();
  job.photoSeconds = 1;
  job.verify = true;
  const CConfig config;

  test_support::KillWhileWriting(
      8, 1500000,
      [&](int readyFd) {
        // Job after job until the kill: it always meets one under way.
        bool signalled = false;
        authoring::JobControl control([&](std::int32_t, std::int32_t, std::int64_t, std::int64_t) {
          if (!std::exchange(signalled, true)) test_support::SignalReady(readyFd);
        });
        for (;;) authoring::RunJob(job, control);
      },
      [&](int round, int status) {
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        // The image is the last whole one, or none yet.
        if (fs::exists(image)) {
          EXPECT_TRUE(ReadDvd(image).ok) << "round " << round;
        }
        // The next start.
        RemoveLeftoversOfKilledWriters(config);
        EXPECT_EQ(Everything(job.workFolder), std::vector<std::string>{}) << "round " << round;
        for (const std::string& folder : {env.path("writer"), job.dvdFolder}) {
          for (const std::string& entry : Everything(folder)) {
            EXPECT_EQ(plat::LeftoverWriter(fs::path(entry).filename().string()), 0)
                << "round " << round << ": " << folder << "/" << entry;
          }
        }
      });

  plat::SetVolumeSource(nullptr);
  ::unsetenv("LC_ALL");
  if (oldCache) ::setenv("XDG_CACHE_HOME", oldCache->c_str(), 1);
  else ::unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace authoring_test
