// A process killed while it saves leaves the old settings or the new ones,
// never a file that fails to load or mixes the two.
#include <sys/wait.h>

#include <string>

#include <gtest/gtest.h>

#include "corebridge/core/xml_settings.h"
#include "settings_test_support.h"
#include "tests/support/kill_loop.h"

namespace {

constexpr int kKeys = 60;
constexpr const char* kSection = "SECTION";

// Every key holds the generation, so a file either is one whole generation
// or is torn.
int SaveGeneration(const std::string& path, int generation) {
  CXmlSettings xml;
  xml.XmlSettingsOpen();
  for (int k = 0; k < kKeys; ++k) xml.XmlSetInt("KEY" + std::to_string(k), generation, kSection);
  xml.XmlSetString("PADDING", std::string(static_cast<std::size_t>(generation % 5000), 'x'), kSection);
  return xml.XmlSettingsSave(path);
}

// The generation the file holds; -1 when it does not load or is mixed.
int LoadedGeneration(const std::string& path) {
  CXmlSettings xml;
  if (!xml.XmlSettingsLoadFile(path)) return -1;
  int first = -1;
  for (int k = 0; k < kKeys; ++k) {
    int value = -1;
    if (!xml.XmlGetInt("KEY" + std::to_string(k), value, kSection)) return -1;
    if (k == 0) first = value;
    if (value != first) return -1;
  }
  std::string padding;
  if (!xml.XmlGetString("PADDING", padding, kSection) || padding.size() != static_cast<std::size_t>(first % 5000))
    return -1;
  return first;
}

TEST(SettingsCrash, SaveKilledAtRandomMomentsLeavesOldOrNewSettings) {
  settings_test::TempEnvironment env;
  const std::string path = env.path("Config.xml");
  ASSERT_EQ(SaveGeneration(path, 1), 1);
  int last = 1;
  int saves = 0;
  // Killed somewhere in the next few saves: writing, syncing or renaming.
  test_support::KillWhileWriting(
      200, 3999,
      [&](int readyFd) {
        // One whole save first, so that every round moves on; then save
        // until killed.
        const int start = last + 1;
        SaveGeneration(path, start);
        test_support::SignalReady(readyFd);
        for (int generation = start + 1;; ++generation) SaveGeneration(path, generation);
      },
      [&](int round, int status) {
        ASSERT_TRUE(WIFSIGNALED(status));
        const int now = LoadedGeneration(path);
        ASSERT_NE(now, -1) << "round " << round << ": the file does not load whole";
        ASSERT_GE(now, last + 1) << "round " << round << ": an older generation came back";
        saves += now - last;
        last = now;
      });
  GTEST_LOG_(INFO) << saves << " saves completed across the kills";
}

}  // namespace
