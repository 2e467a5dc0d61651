// The virtual radio on a test hive: its declaration, the signal and bar
// levels around a station, RDS pacing and the audio input it joins.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/media/audio_inputs.h"
#include "platform/media/radio/radio_tuner.h"
#include "platform/media/radio/virtual_radio.h"
#include "platform/registry/registry.h"
#include "tests/support/registry_values.h"
#include "tests/support/temp_environment.h"

namespace plat::radio {
namespace {

using test_support::CreateMachineKey;
using test_support::SetKeyDword;
using test_support::SetKeyText;

// Writes one station below the radio key's Stations sub-key. A null name leaves the Name value
// out, which gives the test fixture its nameless station. RadioText, ProgramType and PI are the
// same for every station written here.
void DeclareStation(const std::string& sub, DWORD hz, const char* name, DWORD tone) {
  HKEY key = CreateMachineKey(std::string(kVirtualRadioKey) + "\\Stations\\" + sub);
  SetKeyDword(key, "Frequency", hz);
  if (name) SetKeyText(key, "Name", name);
  SetKeyText(key, "RadioText", "Hello from the virtual radio");
  SetKeyDword(key, "ProgramType", 10);
  SetKeyDword(key, "Tone", tone);
  SetKeyDword(key, "PI", 0xC201);
  RegCloseKey(key);
}

// Each test starts from one declaration: FM and AM bands, Prefer set, and three stations. Two are
// on FM, at 89 and 95.5 MHz, and one is on AM at 999 kHz.
class VirtualRadioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY root = CreateMachineKey(kVirtualRadioKey);
    SetKeyText(root, "Name", "Test");
    SetKeyText(root, "Bands", "FM,AM");
    SetKeyDword(root, "Prefer", 1);
    RegCloseKey(root);
    DeclareStation("One", 89'000'000, "ONE", 500);
    DeclareStation("Two", 95'500'000, nullptr, 700);
    DeclareStation("Three", 999'000, "AMSTN", 900);
  }
  // It is built with the fixture, so the temporary environment already exists when SetUp writes
  // its keys.
  test_support::TempEnvironment env_{"radio"};
};

TEST_F(VirtualRadioTest, ReadsTheDeclaration) {
  const auto config = ReadVirtualRadioConfig();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->name, "Test");
  EXPECT_TRUE(config->am);
  EXPECT_TRUE(config->prefer);
  ASSERT_EQ(config->stations.size(), 3u);
  // Sub-keys come in name order.
  EXPECT_EQ(config->stations[0].frequencyHz, 89'000'000);
  EXPECT_EQ(config->stations[0].name, "ONE");
  EXPECT_EQ(config->stations[0].programType, 10);
  EXPECT_EQ(config->stations[0].pi, 0xC201);
  // "Three" sorts before "Two", so the AM station comes second and the nameless Two comes last.
  EXPECT_EQ(config->stations[1].frequencyHz, 999'000);
  EXPECT_TRUE(config->stations[2].name.empty());
  // The input's name is the declared Name followed by " Radio".
  EXPECT_EQ(VirtualRadioInputName(*config), "Test Radio");
}

// Without the fixture nothing is declared, so there is no configuration and no shared radio.
TEST(VirtualRadioUndeclaredTest, UndeclaredMeansNone) {
  test_support::TempEnvironment env("radio");
  EXPECT_FALSE(ReadVirtualRadioConfig());
  EXPECT_EQ(SharedVirtualRadio(), nullptr);
}

TEST_F(VirtualRadioTest, SignalAndLevelAroundAStation) {
  auto radio = SharedVirtualRadio();
  ASSERT_TRUE(radio);
  EXPECT_EQ(OpenRadioTuner(), radio) << "Prefer chooses the virtual radio";
  const struct {
    std::int64_t hz;
    int level;
  } cases[] = {
      {89'000'000, 5}, {89'025'000, 5}, {88'975'000, 5}, {89'050'000, 3}, {88'950'000, 3},
      {89'100'000, 0}, {92'000'000, 0}, {999'000, 5},    {1'001'000, 4},  {1'010'000, 0},
  };
  // FM keeps full level 25 kHz either side of the station and reaches nothing by 100 kHz. AM falls
  // faster: it is at level 4 just 2 kHz off and at 0 by 11 kHz off.
  for (const auto& c : cases) {
    ASSERT_TRUE(radio->SetFrequency(c.hz)) << c.hz;
    EXPECT_EQ(SignalLevel(radio->Signal()), c.level) << c.hz;
  }
  ASSERT_TRUE(radio->SetFrequency(89'000'000));
  EXPECT_EQ(radio->Signal(), 65535);
  EXPECT_TRUE(radio->Stereo());
  // A rejected frequency leaves the tuner where it was, at 89 MHz.
  EXPECT_FALSE(radio->SetFrequency(120'000'000)) << "outside every band";
  EXPECT_EQ(radio->Frequency(), 89'000'000);
}

TEST(SignalLevelTest, Thresholds) {
  const struct {
    int signal;
    int level;
  } cases[] = {{0, 0},     {6553, 0},  {6554, 1},  {16384, 2}, {26214, 3},
               {36044, 3}, {36045, 4}, {45874, 4}, {45875, 5}, {65535, 5}};
  // Each pair straddles a boundary. 6553/6554 straddles a tenth of 65535 (6553.5), 36044/36045
  // straddles 55 % of it (36044.25), and 45874/45875 straddles 70 % of it (45874.5).
  for (const auto& c : cases) EXPECT_EQ(SignalLevel(c.signal), c.level) << c.signal;
}

// While the declaration is unchanged, every call returns the same object, so state such as the
// tuned frequency is shared between callers. Adding a station gives a new object.
TEST_F(VirtualRadioTest, SameDeclarationSameRadio) {
  auto first = SharedVirtualRadio();
  ASSERT_TRUE(first->SetFrequency(95'500'000));
  auto second = SharedVirtualRadio();
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->Frequency(), 95'500'000) << "the tuned station is shared";
  DeclareStation("Four", 101'000'000, "FOUR", 300);
  EXPECT_NE(SharedVirtualRadio(), first) << "a changed declaration makes a new radio";
}

TEST_F(VirtualRadioTest, RdsOnlyWithNameAndStrongSignal) {
  auto radio = SharedVirtualRadio();
  ASSERT_TRUE(radio->SetFrequency(95'500'000));  // a station without a name
  EXPECT_FALSE(radio->NextRdsBlock(120));
  // This is level 3 in the signal test above.
  ASSERT_TRUE(radio->SetFrequency(89'050'000));  // 50 %: too weak
  EXPECT_FALSE(radio->NextRdsBlock(120));
  ASSERT_TRUE(radio->SetFrequency(89'000'000));
  const auto start = std::chrono::steady_clock::now();
  int blocks = 0;
  // 4 * 12 is twelve groups of four blocks, which is the count the timing check below rests on.
  while (blocks < 4 * 12) {
    ASSERT_TRUE(radio->NextRdsBlock(500)) << "after " << blocks << " blocks";
    ++blocks;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Twelve groups at 11.4 a second, the first at once: at least 11 periods.
  EXPECT_GT(seconds, 0.9);
}

// The names the start-up reads without GStreamer are those of the inputs
// the media library makes, in its order: declared tone and file inputs (a
// declaration with neither is no input), then the radio's line.
TEST_F(VirtualRadioTest, JoinsTheAudioInputsUnderTheNamesReadWithoutGStreamer) {
  // Writes a value named `value` under its own key below the audio inputs key. The value is a
  // DWORD when hertz is non-zero and text when a file is given; with neither, the key is left
  // empty.
  const auto declare = [](const std::string& name, const char* value, DWORD hertz, const char* file) {
    HKEY key = CreateMachineKey(std::string(media::kVirtualAudioInputsKey) + "\\" + name);
    if (hertz) SetKeyDword(key, value, hertz);
    if (file) SetKeyText(key, value, file);
    RegCloseKey(key);
  };
  declare("A Tone", "Tone", 440, nullptr);
  // Tone 0 is never written, so this key holds no value and makes no input. "D Empty File" holds
  // an empty path and makes none either.
  declare("B Nothing", "Tone", 0, nullptr);
  declare("C Loop", "File", 0, "/tmp/loop.wav");
  declare("D Empty File", "File", 0, "");
  std::vector<std::string> made;
  for (const auto& input : media::ReadVirtualAudioInputs()) made.push_back(input.description);
  EXPECT_EQ(made, (std::vector<std::string>{"A Tone", "C Loop", "Test Radio"}));
  EXPECT_EQ(media::VirtualAudioInputNames(), made);
}

}  // namespace
}  // namespace plat::radio
