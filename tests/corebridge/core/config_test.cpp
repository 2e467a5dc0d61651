// The configuration root: defaults, folders, version text, registry
// defaults, the "CONFIGURATION" values of Config.xml and the drive lists.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "corebridge/core/config.h"
#include "corebridge/core/user_folders.h"
#include "corebridge/core/version_text.h"
#include "corebridge/core/xml_settings.h"
#include "platform/registry/registry.h"
#include "settings_test_support.h"

namespace {

using settings_test::ExpectMatchesGolden;
using settings_test::TempEnvironment;
using settings_test::WriteFile;

bool IsFolder(const std::string& path) { return std::filesystem::is_directory(path); }

// Creates or opens the configuration key under HKEY_LOCAL_MACHINE and stores a DWORD there, so a
// CConfig built afterwards reads it in its constructor. A failed ASSERT returns only from this
// helper, so the calling test keeps running.
void SetMachineDword(const char* name, plat::DWORD value) {
  plat::HKEY key = nullptr;
  ASSERT_EQ(plat::RegCreateKeyExA(plat::HKEY_LOCAL_MACHINE, CConfig::kRegistryKey, 0, nullptr, 0,
                                  plat::KEY_ALL_ACCESS, nullptr, &key, nullptr),
            plat::ERROR_SUCCESS);
  // The value goes in as its raw bytes, with sizeof value as the length, which is the form
  // REG_DWORD takes.
  ASSERT_EQ(plat::RegSetValueExA(key, name, 0, plat::REG_DWORD, reinterpret_cast<const plat::BYTE*>(&value),
                                 sizeof value),
            plat::ERROR_SUCCESS);
  plat::RegCloseKey(key);
}

// The values of the CONFIGURATION section, as one record to set and compare.
struct GeneralValues {
  int soundEffect;
  int osdDuration;
  int subwoofer;
  int audioProfile;
  int screenRatio;
  // Defaulted equality compares all five fields, so EXPECT_EQ can compare whole records at once.
  bool operator==(const GeneralValues&) const = default;
};

// gtest finds this PrintTo by argument-dependent lookup and uses it to print both records when a
// comparison fails.
void PrintTo(const GeneralValues& v, std::ostream* out) {
  *out << "{sound effect " << v.soundEffect << ", osd duration " << v.osdDuration << ", subwoofer " << v.subwoofer
       << ", audio profile " << v.audioProfile << ", screen ratio " << v.screenRatio << "}";
}

// Brace initialization is positional, so the members must be listed in the struct's field order.
// SetGeneral must touch the same five members for a round trip to compare like with like.
GeneralValues GeneralOf(const CConfig& c) {
  return {c.m_bSoundEffect, c.m_nOsdDuration, c.m_bSubwoofer, c.m_nAudioProfile, c.m_nScreenRatio};
}

void SetGeneral(CConfig& c, const GeneralValues& v) {
  c.m_bSoundEffect = v.soundEffect;
  c.m_nOsdDuration = v.osdDuration;
  c.m_bSubwoofer = v.subwoofer;
  c.m_nAudioProfile = v.audioProfile;
  c.m_nScreenRatio = v.screenRatio;
}

// env_ is built before each test body and destroyed after it. The folder tests show that the home,
// XDG config and XDG data folders lie below it, so Config.xml paths land inside it.
class ConfigTest : public ::testing::Test {
 protected:
  // Loads Config.xml text through a fresh settings document into `config`.
  void LoadConfigText(CConfig& config, const std::string& text) {
    // The text is written where the config itself reports its file. The document must load (result
    // 1) before ConfigLoad runs; LastError explains a load failure.
    WriteFile(config.ConfigFilePath(), text);
    CXmlSettings xml;
    ASSERT_EQ(xml.XmlSettingsLoadFile(config.ConfigFilePath()), 1) << xml.LastError();
    EXPECT_EQ(config.ConfigLoad(xml), 1);
  }

  TempEnvironment env_;
};

// A default-constructed root must already own its three sub-objects. The scalar defaults checked
// here (OSD duration 2, audio profile 8, screen ratio 1) are the values the out-of-range table
// below expects to survive a rejected entry.
TEST_F(ConfigTest, ConstructorDefaults) {
  CConfig config;
  EXPECT_NE(config.m_pMovie, nullptr);
  EXPECT_NE(config.m_pRecord, nullptr);
  EXPECT_NE(config.m_pGeneral, nullptr);
  EXPECT_EQ(config.m_nActiveModule, 0);
  EXPECT_EQ(config.m_nScreenRatio, 1);
  EXPECT_EQ(config.m_nWideScreenMode, 1);
  EXPECT_EQ(config.m_nAudioProfile, 8);
  EXPECT_EQ(config.m_nOsdDuration, 2);
  EXPECT_EQ(config.m_bSoundEffect, 0);
  EXPECT_EQ(config.m_bSubwoofer, 0);
  EXPECT_EQ(config.m_bPowerSave, 0);
  EXPECT_EQ(config.m_fScaleFactor, 1.0f);
  EXPECT_EQ(config.m_aFeatureWords[FEATURE_MOVIE], -1);
  // Index 0 is C and index 6 is I, which fits consecutive drive letters starting at C.
  EXPECT_EQ(config.m_szDriveRoots[0], "C:\\");
  EXPECT_EQ(config.m_szDriveRoots[6], "I:\\");
  EXPECT_EQ(config.m_strWindowsFolder, "/");
  EXPECT_FALSE(config.m_strUserName.empty());
  // rfind at position 0 is a prefix test. A size of 8 leaves four characters after "3.0.", the
  // four-digit suffix that VersionTextOfFile produces below.
  EXPECT_EQ(config.m_strVersion.rfind("3.0.", 0), 0u) << config.m_strVersion;
  EXPECT_EQ(config.m_strVersion.size(), 8u);
}

// An untouched root saved into a freshly opened document must match config_defaults.xml byte for
// byte. Any change to the defaults or to the save format needs that golden file updated.
TEST_F(ConfigTest, DefaultsSaveAsGolden) {
  CConfig config;
  CXmlSettings xml;
  xml.XmlSettingsOpen();
  EXPECT_EQ(config.ConfigSave(xml), 1);
  ASSERT_EQ(xml.XmlSettingsSave(config.ConfigFilePath()), 1) << xml.LastError();
  ExpectMatchesGolden(config.ConfigFilePath(), "config_defaults.xml");
}

TEST_F(ConfigTest, SavedValuesLoadIntoAFreshRoot) {
  // Each value differs from its default (sound 0 to 1, OSD 2 to 10, subwoofer 0 to 1, profile 8 to
  // 3, ratio 1 to 2). A field that is not saved or not loaded therefore shows up as a mismatch.
  const GeneralValues saved{.soundEffect = 1, .osdDuration = 10, .subwoofer = 1, .audioProfile = 3, .screenRatio = 2};
  CConfig config;
  SetGeneral(config, saved);
  CXmlSettings writer;
  writer.XmlSettingsOpen();
  config.ConfigSave(writer);
  ASSERT_EQ(writer.XmlSettingsSave(config.ConfigFilePath()), 1);

  // A separate root and reader mean the values reach `loaded` only through the file, whose path
  // both roots resolve to the same place inside env_.
  CConfig loaded;
  CXmlSettings reader;
  ASSERT_EQ(reader.XmlSettingsLoadFile(loaded.ConfigFilePath()), 1);
  loaded.ConfigLoad(reader);
  EXPECT_EQ(GeneralOf(loaded), saved);
}

// Without a CONFIGURATION section, the loaded fields become 0 rather than the constructor
// defaults, except audio profile, which reads 1.
TEST_F(ConfigTest, MissingConfigurationSectionReadsZerosNotDefaults) {
  CConfig config;
  LoadConfigText(config, "<MRVConfig><MOVIECONFIG/></MRVConfig>");
  EXPECT_EQ(GeneralOf(config),
            (GeneralValues{.soundEffect = 0, .osdDuration = 0, .subwoofer = 0, .audioProfile = 1, .screenRatio = 0}));
}

TEST_F(ConfigTest, OutOfRangeValuesKeepTheCurrentValue) {
  // A rejected value leaves the field as it was. OSD duration accepts 0 and 10 but not -1 or 11;
  // audio profile accepts 9 but not 0 or 10; sound effect rejects 2. Text that is not a number, or
  // empty text, is rejected too.
  struct Case {
    const char* key;
    const char* value;
    // A pointer to an int member lets one loop check a different field per case through
    // config.*c.field.
    int CConfig::*field;
    int expected;
  } cases[] = {
      {"OSDDURATIONCONFIG", "11", &CConfig::m_nOsdDuration, 2},
      {"OSDDURATIONCONFIG", "-1", &CConfig::m_nOsdDuration, 2},
      {"OSDDURATIONCONFIG", "10", &CConfig::m_nOsdDuration, 10},
      {"OSDDURATIONCONFIG", "0", &CConfig::m_nOsdDuration, 0},
      {"AUDIOPROFILECONFIG", "0", &CConfig::m_nAudioProfile, 8},
      {"AUDIOPROFILECONFIG", "10", &CConfig::m_nAudioProfile, 8},
      {"AUDIOPROFILECONFIG", "9", &CConfig::m_nAudioProfile, 9},
      {"SOUNDEFFECTCONFIG", "2", &CConfig::m_bSoundEffect, 0},
      {"SOUNDEFFECTCONFIG", "1", &CConfig::m_bSoundEffect, 1},
      {"SUBWOOFERCONFIG", "-1", &CConfig::m_bSubwoofer, 0},
      {"SCREENRATIOCONFIG", "2", &CConfig::m_nScreenRatio, 2},
      {"SCREENRATIOCONFIG", "7", &CConfig::m_nScreenRatio, 1},
      {"SCREENRATIOCONFIG", "-1", &CConfig::m_nScreenRatio, 1},       // unsigned 4294967295
      {"OSDDURATIONCONFIG", "99999999999", &CConfig::m_nOsdDuration, 2},  // saturates out of range
      // Text that is no number keeps the default; it once read as 0 ("Off").
      {"OSDDURATIONCONFIG", "abc", &CConfig::m_nOsdDuration, 2},
      {"OSDDURATIONCONFIG", "", &CConfig::m_nOsdDuration, 2},
      {"AUDIOPROFILECONFIG", "x", &CConfig::m_nAudioProfile, 8},
      {"SCREENRATIOCONFIG", "wide", &CConfig::m_nScreenRatio, 1},
      // The language chosen is kept; anything else keeps the texts' language.
      {"LANGUAGECONFIG", "1", &CConfig::m_nLanguage, 1},
      {"LANGUAGECONFIG", "2", &CConfig::m_nLanguage, 2},
      {"LANGUAGECONFIG", "3", &CConfig::m_nLanguage, 2},
      {"LANGUAGECONFIG", "", &CConfig::m_nLanguage, 2},
      // The resolution chosen is kept; anything else keeps the screen's mode.
      {"RESOLUTIONCONFIG", "3", &CConfig::m_nResolution, 3},
      {"RESOLUTIONCONFIG", "6", &CConfig::m_nResolution, 0},
      {"RESOLUTIONCONFIG", "", &CConfig::m_nResolution, 0},
  };
  for (const Case& c : cases) {
    // A fresh root for each case keeps a value accepted in one case out of the next.
    CConfig config;
    // The other keys are present and in range, so only `key` is under test.
    std::string text = "<MRVConfig><CONFIGURATION>";
    for (const char* key : {"OSDDURATIONCONFIG", "AUDIOPROFILECONFIG", "SOUNDEFFECTCONFIG", "SUBWOOFERCONFIG",
                            "SCREENRATIOCONFIG", "LANGUAGECONFIG", "RESOLUTIONCONFIG"}) {
      // Only the key under test gets c.value; the others get in-range fillers. For the case
      // OSDDURATIONCONFIG "11", the section holds OSD value="11", AUDIOPROFILECONFIG "8",
      // SCREENRATIOCONFIG "1", LANGUAGECONFIG "2" and "0" for the rest.
      const std::string value = key == std::string(c.key) ? c.value
                                : key == std::string("AUDIOPROFILECONFIG") ? "8"
                                : key == std::string("OSDDURATIONCONFIG")  ? "2"
                                : key == std::string("SCREENRATIOCONFIG")  ? "1"
                                : key == std::string("LANGUAGECONFIG")     ? "2"
                                                                           : "0";
      // Values are pasted unescaped into the attribute, so case values must not contain quotes or
      // angle brackets.
      text += std::string("<") + key + " value=\"" + value + "\"/>";
    }
    text += "</CONFIGURATION></MRVConfig>";
    LoadConfigText(config, text);
    // The key and value in the message identify which case failed, since all cases share one test.
    EXPECT_EQ(config.*c.field, c.expected) << c.key << "=" << c.value;
  }
}

TEST_F(ConfigTest, RegistryDefaults) {
  // The registry values must exist before CConfig is constructed. PowerSave 5 reads back as 1,
  // while the wide screen mode keeps the stored 3.
  SetMachineDword("DefaultWideScreenMode", 3);
  SetMachineDword("PowerSave", 5);
  CConfig config;
  EXPECT_EQ(config.m_nWideScreenMode, 3);
  EXPECT_EQ(config.m_bPowerSave, 1);
}

TEST_F(ConfigTest, FoldersComeFromTheXdgDirectories) {
  const std::string home = env_.path("home");
  std::filesystem::create_directories(env_.path("config"));
  // The comment line is ignored. $HOME expands to env_'s home, and the music entry is an absolute
  // path outside home.
  WriteFile(env_.path("config/user-dirs.dirs"),
            "# written by hand\n"
            "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"
            "XDG_PICTURES_DIR=\"$HOME/Pics\"\n"
            "XDG_VIDEOS_DIR=\"$HOME/\"\n"
            "XDG_MUSIC_DIR=\"" + env_.path("elsewhere/Tunes") + "\"\n");
  CConfig config;
  EXPECT_EQ(config.m_strSettingsFolder, env_.path("data/Marivel"));
  EXPECT_EQ(config.m_strDocumentsFolder, home + "/Docs");
  EXPECT_EQ(config.m_strPicturesFolder, home + "/Pics");
  EXPECT_EQ(config.m_strMusicFolder, env_.path("elsewhere/Tunes"));
  // "$HOME/" names home itself, which counts as unset, so the videos folder falls back to the
  // documents folder, here Docs.
  EXPECT_EQ(config.m_strUserVideosFolder, home + "/Docs");  // "$HOME" means unset
  // The constructor leaves these four folders existing as directories; the videos folder is not
  // checked.
  for (const std::string& folder : {config.m_strSettingsFolder, config.m_strDocumentsFolder,
                                    config.m_strPicturesFolder, config.m_strMusicFolder})
    EXPECT_TRUE(IsFolder(folder)) << folder;
  // Config.xml sits directly in the settings folder.
  EXPECT_EQ(config.ConfigFilePath(), env_.path("data/Marivel/Config.xml"));
}

TEST_F(ConfigTest, FoldersFallBackToDocumentsThenHome) {
  CConfig config;  // no user-dirs.dirs at all
  const std::string home = env_.path("home");
  // With no user-dirs.dirs, every user folder falls back to home itself.
  EXPECT_EQ(config.m_strDocumentsFolder, home);
  EXPECT_EQ(config.m_strPicturesFolder, home);
  EXPECT_EQ(config.m_strMusicFolder, home);
  EXPECT_EQ(config.m_strUserVideosFolder, home);

  // XDG_DATA_HOME unset: the data folder lies below home.
  ::unsetenv("XDG_DATA_HOME");
  CConfig second;
  EXPECT_EQ(second.m_strSettingsFolder, home + "/.local/share/Marivel");
  EXPECT_TRUE(IsFolder(second.m_strSettingsFolder));
}

TEST(UserDirs, ParsesTheUserDirsFormat) {
  // ParseUserDirs takes the file text and the home path and returns a map keyed by variable name.
  // Surrounding spaces and a trailing slash are dropped, and escaped quotes are unescaped. Home
  // alone, unquoted values, relative paths and "$HOMEBOY" produce no entry at all, as the count
  // checks show.
  const auto dirs = ParseUserDirs(
      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
      "  XDG_MUSIC_DIR=\"/srv/music/\"  \n"
      "XDG_VIDEOS_DIR=\"$HOME\"\n"
      "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n"
      "XDG_BROKEN_DIR=$HOME/NoQuotes\n"
      "XDG_RELATIVE_DIR=\"relative\"\n"
      "XDG_HOMEISH_DIR=\"$HOMEBOY\"\n",
      "/home/u");
  EXPECT_EQ(dirs.at("XDG_DESKTOP_DIR"), "/home/u/Desktop");
  EXPECT_EQ(dirs.at("XDG_MUSIC_DIR"), "/srv/music");
  EXPECT_EQ(dirs.at("XDG_PICTURES_DIR"), "/home/u/My \"Pics\"");
  EXPECT_EQ(dirs.count("XDG_VIDEOS_DIR"), 0u);
  EXPECT_EQ(dirs.count("XDG_BROKEN_DIR"), 0u);
  EXPECT_EQ(dirs.count("XDG_RELATIVE_DIR"), 0u);
  EXPECT_EQ(dirs.count("XDG_HOMEISH_DIR"), 0u);
}

TEST_F(ConfigTest, VersionTextFromTheFilesModificationDate) {
  const std::string file = env_.path("program");
  WriteFile(file, "x");
  std::tm local{};
  local.tm_year = 2025 - 1900;
  local.tm_mon = 2;  // March
  local.tm_mday = 7;
  local.tm_hour = 12;
  // tm_isdst = -1 lets mktime decide on daylight saving itself. Noon keeps a one-hour offset from
  // moving the day.
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  // Both access and modification times are set to `when`.
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  // tm_mon 2 is the third month, giving "03", and day 7 gives "07", so the text is "3.0." followed
  // by "0307". A file that does not exist yields an empty string.
  EXPECT_EQ(VersionTextOfFile(file), "3.0.0307");
  EXPECT_EQ(VersionTextOfFile(env_.path("no-such-file")), "");
}

TEST_F(ConfigTest, DriveListQueries) {
  CConfig config;
  EXPECT_EQ(config.CountDrivesOfKind1(), 0);
  EXPECT_EQ(config.GetDriveList3Count(), 0);
  // The third field of each entry is its kind: two entries have kind 1 and one has kind 8.
  config.m_vecOpticalDrives = {{"/media/cd", "CD", 1}, {"/media/data", "Data", 8}, {"/media/cd2", "CD 2", 1}};
  config.m_vecDriveList4 = {{"/media/usb", "USB"}};
  EXPECT_EQ(config.CountDrivesOfKind1(), 2);
  EXPECT_EQ(config.CountDrivesOfKind8(), 1);
  EXPECT_EQ(config.GetDriveList4Count(), 1);
  EXPECT_EQ(config.GetDriveList5Count(), 0);
  std::string root = "unchanged";
  // The index counts only entries of the requested kind, so index 1 of kind 1 skips the kind-8
  // entry and finds /media/cd2.
  EXPECT_EQ(config.GetDriveNameOfKind1(1, root), 1);
  EXPECT_EQ(root, "/media/cd2");
  EXPECT_EQ(config.GetDriveNameOfKind8(0, root), 1);
  EXPECT_EQ(root, "/media/data");
  root = "unchanged";
  // An index past the last match, or a negative one, returns 0 and leaves the output string
  // untouched.
  EXPECT_EQ(config.GetDriveNameOfKind8(1, root), 0);
  EXPECT_EQ(config.GetDriveNameOfKind1(-1, root), 0);
  EXPECT_EQ(root, "unchanged");
}

}  // namespace
