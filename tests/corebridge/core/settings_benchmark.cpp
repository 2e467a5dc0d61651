// Load plus save of a full Config.xml: every section with realistic content
// (station and channel lists, recent files), read back through the getters
// and written again through the setters, as start and stop do. Figures:
// - load only (parse and read every value);
// - load plus save into a RAM-backed folder (all work but the disk flush);
// - load plus save into the temporary folder (with the flush of the atomic
//   save, which depends on the disk).
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "corebridge/core/config.h"
#include "corebridge/core/xml_settings.h"

namespace {

// Parallel lists for the radio and TV tables. Within one band, the name, frequency, select flag
// and preset id at the same index describe one station, and MakeSettings fills them to equal
// lengths.
struct FullSettings {
  std::vector<std::string> fmNames, amNames, tvNames, recent;
  std::vector<std::uint32_t> fmFreq, amFreq, fmPreset, amPreset, tvChannels;
  std::vector<int> fmSelect, amSelect, tvEnabled;
};

// Builds the same content on every call: 100 FM stations, 50 AM stations, 125 TV channels and 20
// recent files. For FM station 3 the frequency is 87500000 + 3 * 200000 = 88100000, its select
// flag is 1 because 3 % 3 == 0, and its preset id is 3. From station 20 on, the preset id is
// 0xFFFFFFFF.
FullSettings MakeSettings() {
  FullSettings s;
  for (int i = 0; i < 100; ++i) {
    // Each name carries a non-ASCII dash and an ampersand, which the XML text has to escape, so
    // the figures include encoding and escaping.
    s.fmNames.push_back("FM Station " + std::to_string(i) + " – Klassik & Jazz");
    s.fmFreq.push_back(87500000u + static_cast<std::uint32_t>(i) * 200000u);
    s.fmSelect.push_back(i % 3 == 0);
    s.fmPreset.push_back(i < 20 ? static_cast<std::uint32_t>(i) : 0xFFFFFFFFu);
  }
  for (int i = 0; i < 50; ++i) {
    s.amNames.push_back("AM " + std::to_string(i));
    // The largest AM value, for i = 49, is 531000000 + 49 * 9000000 = 972000000, well inside the
    // unsigned 32-bit range, so the arithmetic never wraps.
    s.amFreq.push_back(531000000u + static_cast<std::uint32_t>(i) * 9000000u);
    s.amSelect.push_back(i % 2);
    s.amPreset.push_back(0xFFFFFFFFu);
  }
  for (int i = 0; i < 125; ++i) {
    s.tvNames.push_back("Channel " + std::to_string(i));
    s.tvChannels.push_back(static_cast<std::uint32_t>(i + 1));
    s.tvEnabled.push_back(1);
  }
  for (int i = 0; i < 20; ++i) s.recent.push_back("/home/user/Videos/Holiday " + std::to_string(i) + ".mpg");
  return s;
}

// Every key of the full settings, handed to `io` with the value the
// benchmark writes and its section: a writer sets it, a reader gets it.
template <class Io, class Settings>
void EveryKey(Io& io, Settings& s) {
  // One walk over all keys serves both directions, so the set of keys loaded and the set saved
  // cannot drift apart. Settings is deduced as const FullSettings for the writer and as
  // FullSettings for the reader, whose array getters fill the vectors in place. The fixed values
  // passed for single keys matter only to the writer.
  for (const char* key : {"MOVIE_DRIVEIDX", "MOVIE_ISUSEDXVA", "MOVIE_AUDIOSPEAKERIDX", "MOVIE_AUDIOPROFILEIDX",
                          "MOVIE_AUDIOCHANNELEXPANDERIDX", "MOVIE_SUBTITLEPROFILEIDX", "MOVIE_LANGUAGEPROFILEIDX"})
    io.Int(key, 1, "MOVIECONFIG");
  for (const char* key : {"MOVIE_WIDESCREENMODE", "MOVIE_COLORPROFILE", "MOVIE_CLOSEDCAPTIONON", "MOVIE_RATING"})
    io.UInt(key, 3, "MOVIECONFIG");
  io.String("MOVIE_PCPASSWORD", "1234", "MOVIECONFIG");
  io.StringArray("RECENT_FILES", s.recent, "VIDEOCONFIG");
  for (const char* key : {"SORT_MODE", "SCREEN_MODE_4X3", "SCREEN_MODE_16X9", "DV_PROFILE"})
    io.Int(key, 1, "VIDEOCONFIG");
  for (const char* key : {"PHOTO_DURATION", "PHOTO_TRANSITION", "PHOTO_ISPLAYBGMUSIC", "PHOTO_BGMUSICTYPE"})
    io.Int(key, 2, "PHOTOCONFIG");
  io.WString("PHOTO_BROWSEFOLDER", "/home/user/Pictures/Urlaub 2025", "PHOTOCONFIG");
  io.WString("PHOTO_ACQUIREDIMAGEFOLDER", "/home/user/Pictures/Camera", "PHOTOCONFIG");
  for (const char* key : {"MUSIC_ORDERING", "MUSIC_RIPPING_FORMAT", "MUSIC_WITH_SONG_INFO", "MUSIC_REPEAT_ALL",
                          "MUSIC_SHUFFLE"})
    io.Int(key, 1, "MUSICCONFIG");
  io.StringArray("TV_CHANNELNAME", s.tvNames, "TVCONFIG");
  io.UIntArray("TV_CHANNELNUMBER", s.tvChannels, "TVCONFIG");
  io.BooleanArray("TV_CHANNELENABLE", s.tvEnabled, "TVCONFIG");
  for (const char* key : {"RADIO_RECORDFORMAT", "RADIO_RECORDTO", "RADIO_RECORDDISCFORMAT", "RADIO_CURAREA",
                          "RADIO_CURBAND"})
    io.Int(key, 1, "RADIOCONFIG");
  for (const char* key : {"RADIO_CURFMFREQUENCY", "RADIO_CURAMFREQUENCY", "RADIO_FMFINETUNESCALE",
                          "RADIO_FMAUTOSCANSCALE", "RADIO_AMFINETUNESCALE", "RADIO_AMAUTOSCANSCALE"})
    io.UInt(key, 101700000u, "RADIOCONFIG");
  io.StringArray("RADIO_FMSTATIONNAME", s.fmNames, "RADIOCONFIG");
  io.UIntArray("RADIO_FMSTATIONFREQ", s.fmFreq, "RADIOCONFIG");
  io.BooleanArray("RADIO_FMSTATIONSELECT", s.fmSelect, "RADIOCONFIG");
  io.UIntArray("RADIO_FMSTATIONPRESETID", s.fmPreset, "RADIOCONFIG");
  io.StringArray("RADIO_AMSTATIONNAME", s.amNames, "RADIOCONFIG");
  io.UIntArray("RADIO_AMSTATIONFREQ", s.amFreq, "RADIOCONFIG");
  io.BooleanArray("RADIO_AMSTATIONSELECT", s.amSelect, "RADIOCONFIG");
  io.UIntArray("RADIO_AMSTATIONPRESETID", s.amPreset, "RADIOCONFIG");
}

// Sets each key through the setters.
struct KeyWriter {
  // A reference to the document being filled; the writer must not outlive it.
  CXmlSettings& xml;
  void Int(const char* key, int value, const char* section) { xml.XmlSetInt(key, value, section); }
  void UInt(const char* key, std::uint32_t value, const char* section) { xml.XmlSetUInt(key, value, section); }
  void String(const char* key, const char* value, const char* section) { xml.XmlSetString(key, value, section); }
  void WString(const char* key, const char* value, const char* section) { xml.XmlSetWString(key, value, section); }
  void StringArray(const char* key, const std::vector<std::string>& values, const char* section) {
    xml.XmlSetStringArray(key, values, section);
  }
  void UIntArray(const char* key, const std::vector<std::uint32_t>& values, const char* section) {
    xml.XmlSetUIntArray(key, values, section);
  }
  void BooleanArray(const char* key, const std::vector<int>& values, const char* section) {
    xml.XmlSetBooleanArray(key, values, section);
  }
};

// Reads each key back through the getters; single values into scratch.
struct KeyReader {
  // Only reads go through the const reference, so this walk never changes the loaded document.
  explicit KeyReader(const CXmlSettings& settings) : xml(settings) {}
  const CXmlSettings& xml;
  // Scratch targets for single values: each getter overwrites them, so after a walk they hold only
  // the last key read of each kind. The values are timed, not checked.
  int i = 0;
  std::uint32_t u = 0;
  std::string text;
  void Int(const char* key, int, const char* section) { xml.XmlGetInt(key, i, section); }
  void UInt(const char* key, std::uint32_t, const char* section) { xml.XmlGetUInt(key, u, section); }
  void String(const char* key, const char*, const char* section) { xml.XmlGetString(key, text, section); }
  void WString(const char* key, const char*, const char* section) { xml.XmlGetWString(key, text, section); }
  // The array getters write into the FullSettings vectors, replacing what MakeSettings produced
  // with what the file holds; the next save writes those loaded lists back.
  void StringArray(const char* key, std::vector<std::string>& values, const char* section) {
    xml.XmlGetStringArray(key, values, section);
  }
  void UIntArray(const char* key, std::vector<std::uint32_t>& values, const char* section) {
    xml.XmlGetUIntArray(key, values, section);
  }
  void BooleanArray(const char* key, std::vector<int>& values, const char* section) {
    xml.XmlGetBooleanArray(key, values, section);
  }
};

// Takes the settings as const, which matches the const vector parameters of KeyWriter.
void WriteSections(CXmlSettings& xml, const FullSettings& s) {
  KeyWriter writer{xml};
  EveryKey(writer, s);
}

// Needs mutable settings because KeyReader's array methods take non-const vectors.
void ReadSections(const CXmlSettings& xml, FullSettings& s) {
  KeyReader reader(xml);
  EveryKey(reader, s);
}

// A private folder for the benchmark's files and folders.
std::string BenchFolder() {
  // A function-local static, so the folder is made and HOME, the XDG folders and
  // MARIVEL_REGISTRY_DIR are pointed into it only on the first call. Later calls return the same
  // path, and anything located through those variables stays inside the temporary folder.
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "settings-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place and returns null on failure; without a
    // folder no figure can be taken, so the process stops.
    if (!::mkdtemp(pattern.data())) std::abort();
    ::setenv("HOME", pattern.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
    ::setenv("MARIVEL_REGISTRY_DIR", pattern.c_str(), 1);
    return pattern;
  }();
  return folder;
}

// Writes the starting file into `folder`; its path.
std::string PrepareFile(CConfig& config, const FullSettings& settings, const std::string& folder) {
  // create_directories does nothing when the folder already exists, so preparing an existing
  // folder is harmless.
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + CConfig::kFileName;
  CXmlSettings xml;
  xml.XmlSettingsOpen();
  WriteSections(xml, settings);
  // The CConfig's own values go into the same document before the save, so the starting file holds
  // both the section keys and what ConfigSave writes.
  config.ConfigSave(xml);
  // A failed setup would make every figure meaningless, so the process stops instead of reporting.
  if (!xml.XmlSettingsSave(path)) std::abort();
  return path;
}

// One timed load: a fresh document each time, every key read through the getters, then ConfigLoad
// over the same document, as start does.
void LoadOnce(benchmark::State& state, CConfig& config, FullSettings& settings, const std::string& path) {
  CXmlSettings reader;
  // SkipWithError marks the run as failed with this message.
  if (!reader.XmlSettingsLoadFile(path)) state.SkipWithError("load failed");
  ReadSections(reader, settings);
  config.ConfigLoad(reader);
}

// Builds the document from nothing, as stop does, and saves it over the file, so the next
// iteration's LoadOnce reads what this one wrote.
void SaveOnce(benchmark::State& state, CConfig& config, const FullSettings& settings, const std::string& path) {
  CXmlSettings writer;
  writer.XmlSettingsOpen();
  WriteSections(writer, settings);
  config.ConfigSave(writer);
  if (!writer.XmlSettingsSave(path)) state.SkipWithError("save failed");
}

// /dev/shm is the usual RAM-backed folder on Linux, and the process id keeps concurrent runs
// apart. Without it, the fallback is a subfolder of the temporary folder, which then lies on disk
// like the third figure.
std::string RamFolder() {
  return std::filesystem::is_directory("/dev/shm") ? "/dev/shm/settings-bench-" + std::to_string(::getpid())
                                                   : BenchFolder() + "/ram";
}

void BM_LoadFullConfig(benchmark::State& state) {
  // Called first so the environment points into the temporary folder before the CConfig and any
  // document are made.
  BenchFolder();
  CConfig config;
  FullSettings settings = MakeSettings();
  const std::string path = PrepareFile(config, settings, BenchFolder() + "/load");
  // Only the loop body is timed; the file's size is recorded as a counter afterwards.
  for (auto _ : state) LoadOnce(state, config, settings, path);
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_LoadFullConfig)->Unit(benchmark::kMillisecond);

void BM_LoadAndSaveFullConfigInRam(benchmark::State& state) {
  BenchFolder();
  CConfig config;
  FullSettings settings = MakeSettings();
  const std::string folder = RamFolder();
  const std::string path = PrepareFile(config, settings, folder);
  // Each timed iteration is one load and one save of the same path, so the figure is their sum.
  for (auto _ : state) {
    LoadOnce(state, config, settings, path);
    SaveOnce(state, config, settings, path);
  }
  // The RAM folder lies outside the temporary folder, so it is removed here.
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadAndSaveFullConfigInRam)->Unit(benchmark::kMillisecond);

void BM_LoadAndSaveFullConfigOnDisk(benchmark::State& state) {
  BenchFolder();
  CConfig config;
  FullSettings settings = MakeSettings();
  // The file sits in the temporary folder on disk, so each save also pays for the flush of the
  // atomic save.
  const std::string path = PrepareFile(config, settings, BenchFolder() + "/disk");
  for (auto _ : state) {
    LoadOnce(state, config, settings, path);
    SaveOnce(state, config, settings, path);
  }
}
BENCHMARK(BM_LoadAndSaveFullConfigOnDisk)->Unit(benchmark::kMillisecond);

}  // namespace
