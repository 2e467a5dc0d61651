// The radio engine's kind 2 through the COM runtime as the build registered
// it: the outside component on the virtual radio (band switch, area plans,
// presets through slots 15 and 14, what kind 2 refuses), and a line
// recording through the rippers that holds the tuned station.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "interfaces/core_object.h"
#include "interfaces/last_failure.h"
#include "interfaces/radiodeck.h"
#include "platform/com/com_ptr.h"
#include "platform/com/runtime.h"
#include "platform/media/radio/virtual_radio.h"
#include "platform/registry/registry.h"
#include "tests/engines/rip/ripper_client.h"
#include "tests/support/registry_values.h"
#include "tests/support/small_disk.h"

namespace {

using namespace plat;

using test_support::CreateMachineKey;
using test_support::SetKeyDword;
using test_support::SetKeyText;

// Each test starts from a virtual radio named "Test" with FM and AM bands and Prefer set to 1. It
// has two stations: A at 98.5 MHz playing a 700 Hz tone and B at 999 kHz playing a 1200 Hz tone.
// Station frequencies are written in hertz.
class RadioTunerServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY root = CreateMachineKey(plat::radio::kVirtualRadioKey);
    SetKeyText(root, "Name", "Test");
    SetKeyText(root, "Bands", "FM,AM");
    SetKeyDword(root, "Prefer", 1);
    RegCloseKey(root);
    const struct {
      const char* key;
      DWORD hz;
      DWORD tone;
    } stations[] = {{"A", 98'500'000, 700}, {"B", 999'000, 1200}};
    for (const auto& s : stations) {
      HKEY key = CreateMachineKey(std::string(plat::radio::kVirtualRadioKey) + "\\Stations\\" + s.key);
      SetKeyDword(key, "Frequency", s.hz);
      SetKeyDword(key, "Tone", s.tone);
      RegCloseKey(key);
    }
    // CoLastErrorDetail explains a failed creation, which the bare HRESULT would not.
    ASSERT_EQ(CoCreateInstance(CLSID_RadioCore, nullptr, CLSCTX_INPROC_SERVER, IID_IRadioCore,
                               reinterpret_cast<void**>(engine.ReleaseAndGetAddressOf())),
              S_OK)
        << CoLastErrorDetail();
    // Only the path is set; Open receives it, and the read-only and full-disk cases create it
    // themselves before mounting over it.
    folder = dir.path() + "/Radio";
  }
  // Closes the engine before releasing it, so a test that failed midway still ends its component.
  void TearDown() override {
    if (engine) engine->Close();
    engine.Reset();
  }
  // Calls any IRadioCore getter taking an int*, by member pointer. It returns -1 if the call wrote
  // nothing.
  int Get(HRESULT (IRadioCore::*call)(int*)) {
    int value = -1;
    EXPECT_EQ((engine.Get()->*call)(&value), S_OK);
    return value;
  }
  // Band 1 is FM in hertz and band 2 is AM in thousandths of a hertz.
  int Edge(bool high, int band) {
    int value = -1;
    EXPECT_EQ(high ? engine->GetBandHigh(&value, band) : engine->GetBandLow(&value, band), S_OK);
    return value;
  }

  rip_test::ServerEnvironment environment;
  rip_test::TempDir dir;
  std::string folder;
  ComPtr<IRadioCore> engine;
};

TEST_F(RadioTunerServerTest, BandsAreasAndWhatKindTwoRefuses) {
  ASSERT_EQ(engine->Open(kRadioKindComponent, folder.c_str()), S_OK);
  EXPECT_EQ(Get(&IRadioCore::GetDeviceId), kRadioDeviceComponent);
  EXPECT_EQ(Get(&IRadioCore::GetState), kRadioPlaying);
  EXPECT_EQ(Get(&IRadioCore::GetBand), 1);
  // Default plan: FM 87.5 to 108 MHz, AM 531 to 1602 kHz, so 531'000'000 means 531 kHz.
  EXPECT_EQ(Edge(false, 1), 87'500'000);
  EXPECT_EQ(Edge(true, 1), 108'000'000);
  EXPECT_EQ(Edge(false, 2), 531'000'000) << "AM in thousandths of a hertz";
  EXPECT_EQ(Edge(true, 2), 1'602'000'000);

  ASSERT_EQ(engine->SetFrequency(98'500'000), S_OK);
  EXPECT_EQ(Get(&IRadioCore::GetFrequency), 98'500'000);
  // Exactly on station A the signal is 5 and stereo; 50 kHz off it drops to 3.
  EXPECT_EQ(Get(&IRadioCore::GetSignalStrength), 5);
  EXPECT_EQ(Get(&IRadioCore::GetStereo), 1);
  ASSERT_EQ(engine->SetFrequency(98'550'000), S_OK);
  EXPECT_EQ(Get(&IRadioCore::GetSignalStrength), 3);

  // Area 1 narrows FM to 87.9 to 107.9 MHz and raises the AM top to 1700 kHz.
  ASSERT_EQ(engine->SetArea(1), S_OK);  // the country with code 1
  EXPECT_EQ(Edge(false, 1), 87'900'000);
  EXPECT_EQ(Edge(true, 1), 107'900'000);
  EXPECT_EQ(Edge(true, 2), 1'700'000'000);
  ASSERT_EQ(engine->SetArea(2), S_OK);  // the country with code 81
  // Area 2's FM ends at 90 MHz, so the 98.55 MHz tuned above is pulled down to 90 MHz.
  EXPECT_EQ(Edge(false, 1), 76'000'000);
  EXPECT_EQ(Edge(true, 1), 90'000'000);
  EXPECT_EQ(Get(&IRadioCore::GetFrequency), 90'000'000) << "moved into the new plan";
  // Only areas 0 to 2 exist; 0 restores the default plan.
  EXPECT_EQ(engine->SetArea(3), E_FAIL);
  ASSERT_EQ(engine->SetArea(0), S_OK);

  ASSERT_EQ(engine->SetBand(2), S_OK);
  EXPECT_EQ(Get(&IRadioCore::GetBand), 2);
  // 999'000'000 thousandths of a hertz is 999 kHz, station B, so the signal is full.
  ASSERT_EQ(engine->SetFrequency(999'000'000), S_OK);
  EXPECT_EQ(Get(&IRadioCore::GetFrequency), 999'000'000);
  EXPECT_EQ(Get(&IRadioCore::GetSignalStrength), 5);
  EXPECT_EQ(Get(&IRadioCore::GetStereo), 0) << "AM is mono";
  ASSERT_EQ(engine->SetArea(1), S_OK);
  ASSERT_EQ(engine->SetFrequency(1'602'000'000), S_OK);
  // 1602 kHz is not on area 1's 10 kHz grid, so it lands on 1600 kHz.
  EXPECT_EQ(Get(&IRadioCore::GetFrequency), 1'600'000'000) << "the 10 kHz grid";
  // Only the two configured bands can be chosen.
  EXPECT_EQ(engine->SetBand(3), E_FAIL);
  ASSERT_EQ(engine->SetBand(1), S_OK);
  EXPECT_EQ(Get(&IRadioCore::GetBand), 1);

  // Kind 1 alone searches, records and reads RDS.
  EXPECT_EQ(engine->StartRecord((dir.path() + "/x.mp3").c_str(), kRadioRecordMp3, nullptr), E_FAIL);
  // The refused recording leaves no file behind and does not stop playback.
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/x.mp3"));
  EXPECT_EQ(Get(&IRadioCore::GetState), kRadioPlaying);
  EXPECT_EQ(engine->StartScan(50'000, nullptr), E_FAIL);
  EXPECT_EQ(engine->InitTunerCard(0, nullptr), E_FAIL);
  int strong = 0;
  EXPECT_EQ(engine->IsSignalStrong(&strong), E_FAIL);
  // Muting is one of the calls kind 2 still accepts.
  EXPECT_EQ(engine->SetMute(1), S_OK);
  EXPECT_EQ(engine->SetMute(0), S_OK);

  // Opening kind 1 closes the component first; its tuner (the virtual
  // radio with AM) switches bands.
  ASSERT_EQ(engine->Open(kRadioKindTuner, nullptr), S_OK);
  // In kind 1 the device id combines the tuner flag with the band-switching flag, and areas are
  // refused.
  EXPECT_EQ(Get(&IRadioCore::GetDeviceId), kRadioDeviceTuner | kRadioDeviceSwitchesBand);
  EXPECT_EQ(engine->SetArea(0), E_FAIL);
}

// Slot 15 fills a 20-double buffer with the stored presets and slot 14 stores them. The stored
// presets survive closing and reopening on the same folder.
TEST_F(RadioTunerServerTest, PresetsThroughTheEngine) {
  ASSERT_EQ(engine->Open(kRadioKindComponent, folder.c_str()), S_OK);
  double presets[20] = {};
  ASSERT_EQ(engine->SetComponentOption15(presets), S_OK);
  for (double p : presets) EXPECT_EQ(p, 0.0);
  presets[0] = 98.5;
  presets[3] = 101.1;
  // 999 comes back unchanged below, so values are kept as given.
  presets[10] = 999;
  ASSERT_EQ(engine->SetComponentOption14(presets), S_OK);
  ASSERT_EQ(engine->Close(), S_OK);
  EXPECT_EQ(engine->SetComponentOption15(presets), E_FAIL) << "no component once closed";

  ASSERT_EQ(engine->Open(kRadioKindComponent, folder.c_str()), S_OK);
  double back[20] = {};
  ASSERT_EQ(engine->SetComponentOption15(back), S_OK);
  EXPECT_EQ(back[0], 98.5);
  EXPECT_EQ(back[3], 101.1);
  EXPECT_EQ(back[10], 999.0);
  EXPECT_EQ(back[1], 0.0);
}

// Each case makes the preset save fail for a different disk reason. The last-failure text must
// name that reason, and a later successful save must clear it.
TEST_F(RadioTunerServerTest, PresetsThatCannotBeWrittenSayWhy) {
  const struct {
    const char* name;
    bool readOnly;
    std::string cause;
  } cases[] = {
      {"read-only disk", true, "the disk is read-only"},
      {"full disk", false, "no space left on the disk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directories(folder);
    test_support::SmallDisk disk;
    // Mounting a small disk needs privileges the test may lack, so the test is skipped then.
    if (!disk.Mount(folder, 4096)) GTEST_SKIP() << "no right to mount a disk here";
    // A page-sized disk that one file fills.
    if (c.readOnly) {
      ASSERT_TRUE(disk.MakeReadOnly());
    } else {
      // One 4096-byte file takes the whole 4096-byte disk, so the preset file cannot be written.
      std::ofstream(folder + "/filler", std::ios::binary) << std::string(4096, 'x');
    }
    ASSERT_EQ(engine->Open(kRadioKindComponent, folder.c_str()), S_OK);
    // The engine itself answers the failure interface, so no second object is created.
    const ComPtr<ILastFailure> status = engine.As<ILastFailure>();
    ASSERT_TRUE(status);
    double presets[20] = {98.5};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(engine->SetComponentOption14(presets), E_FAIL);
    const std::string log = ::testing::internal::GetCapturedStderr();
    char text[128] = {};
    EXPECT_EQ(status->GetLastFailure(text, sizeof text), S_OK);
    EXPECT_EQ(std::string(text), c.cause);
    // The log names the file and the cause, once.
    EXPECT_NE(log.find("RadioPresets.txt"), std::string::npos) << log;
    // Equal first and last positions mean the cause appears at most once in the log.
    EXPECT_EQ(log.find(c.cause), log.rfind(c.cause)) << log;
    // A cut buffer still ends its text.
    char shortText[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(status->GetLastFailure(shortText, sizeof shortText), S_OK);
    EXPECT_EQ(std::string(shortText), c.cause.substr(0, 3));
    ASSERT_EQ(engine->Close(), S_OK);
  }
  // A save that works clears the cause.
  ASSERT_EQ(engine->Open(kRadioKindComponent, folder.c_str()), S_OK);
  double presets[20] = {98.5};
  ASSERT_EQ(engine->SetComponentOption14(presets), S_OK);
  char text[128] = {'x'};
  // With no failure recorded, the call returns S_FALSE and an empty string, overwriting the 'x'.
  EXPECT_EQ(engine.As<ILastFailure>()->GetLastFailure(text, sizeof text), S_FALSE);
  EXPECT_EQ(std::string(text), "");
}

// The engine stays tuned to station A while the ripper records the "Test Radio" capture device.
// The 700 Hz tone must dominate the decoded recording.
TEST_F(RadioTunerServerTest, ALineRecordingHoldsTheTunedStation) {
  ASSERT_EQ(engine->Open(kRadioKindComponent, folder.c_str()), S_OK);
  ASSERT_EQ(engine->SetFrequency(98'500'000), S_OK);
  rip_test::RipperClient ripper(rip_test::Kind::Mp3);
  rip_test::RecordingSink sink;
  ASSERT_EQ(ripper.Initialize(), S_OK);
  ripper.SetEventSink(&sink);
  ASSERT_EQ(ripper.FindCaptureFilter("Test Radio"), S_OK);
  const std::string output = dir.path() + "/line.mp3";
  ASSERT_EQ(ripper.BuildRipGraph(output), S_OK);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(ripper.Run(), S_OK);
  // Recorded until the ripper has 1.5 s, however long a busy machine takes
  // for them.
  std::int64_t position = 0;
  // Positions are in 100-nanosecond units, so 15'000'000 is 1.5 s; the wait bound is 60'000 ms.
  ASSERT_TRUE(rip_test::PumpUntil(
      [&] { return ripper.GetPosition(&position) == S_OK && position >= 15'000'000; }, 60'000))
      << "recorded " << position / 1e7 << " s";
  ASSERT_EQ(ripper.Stop(), S_OK);
  // Measured from before Run to after Stop, so no honest recording can be longer.
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ripper.Uninitialize();
  const rip_test::Decoded decoded = rip_test::Decode(output);
  ASSERT_TRUE(decoded.ok);
  // The lower bound is 0.1 s below the 1.5 s waited for.
  EXPECT_GE(decoded.seconds(), 1.4);
  EXPECT_LE(decoded.seconds(), elapsed + 0.1);
  EXPECT_TRUE(rip_test::ToneDominant(decoded.samples, 700));
}

// How the Radio module finds the radio's sound on this road: the sound
// card (in memory) carries the radio's name and a "Radio" line, and the
// same name is a capture device a recording can open.
TEST_F(RadioTunerServerTest, TheSoundCardAndTheCaptureDeviceAreTheRadio) {
  ::setenv("MARIVEL_MIXER", "memory", 1);
  ComPtr<IUnknown> core;
  ASSERT_EQ(CoCreateInstance(CLSID_CoreObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(core.ReleaseAndGetAddressOf())),
            S_OK)
      << CoLastErrorDetail();
  ComPtr<ICoreAudio> audio;
  ASSERT_EQ(core->QueryInterface(IID_ICoreAudio, reinterpret_cast<void**>(audio.ReleaseAndGetAddressOf())), S_OK);
  // The getters write through the pointer to this kServiceNameBytes buffer.
  char text[kServiceNameBytes] = {};
  char* buffer = text;
  ASSERT_EQ(audio->GetDeviceName(0, &buffer), S_OK);
  EXPECT_STREQ(text, "Test Radio");
  ASSERT_EQ(audio->SelectDeviceByName("Test Radio"), S_OK);
  bool radioLine = false;
  // Looks at no more than 16 lines and stops at the first index that is refused.
  for (int i = 0; i < 16; ++i) {
    if (audio->GetSourceLineName(i, &buffer) != S_OK) break;
    if (std::string(text) == "Radio") radioLine = true;
  }
  EXPECT_TRUE(radioLine);
  ComPtr<IDriveEnumerator> drives;
  ASSERT_EQ(core->QueryInterface(IID_IDriveEnumerator, reinterpret_cast<void**>(drives.ReleaseAndGetAddressOf())),
            S_OK);
  // Capture device 0 must carry the same name as the sound card.
  ASSERT_EQ(drives->GetCaptureDeviceName(0, &buffer), S_OK);
  EXPECT_STREQ(text, "Test Radio");
  ::unsetenv("MARIVEL_MIXER");
}

}  // namespace
