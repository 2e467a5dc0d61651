/*
 * Tests `CMixHost` against a fixture backend that, by the checks below, serves two standard
 * devices named "Card A" and "Card B", each with speakers, source and recording lines. Each test
 * makes one or more hosts through `Make`, calls the host methods that write through caller
 * pointers, and then checks the return codes, the written values and the control values stored in
 * the backend. The notification tests call `Pump()` after a change, then count the `OnMixerChange`
 * calls of a `CountingSink` or the messages a `RecordingWindow` received. The last test checks
 * that destroying a host closes its device handle and its window, and unregisters its window
 * class.
 */
#include "engines/playback/mixhost/mix_host.h"

#include <cstring>

#include "tests/engines/playback/mixhost/mixer_fixture.h"

namespace {

using namespace mixtest;

// The sink counts `OnMixerChange` calls and always returns 1.
class CountingSink : public IMixHostEventSink {
 public:
  int OnMixerChange() override {
    ++changes;
    return 1;
  }
  int changes = 0;
};

// What a line-state query writes back.
struct LineState {
  // Tests preset these fields, often to 7, so they can tell a value the host left untouched from
  // one it wrote.
  int selected = 0;
  int mute = 0;
  float volume = 0;
  DWORD type = 0;
};

class MixHostTest : public MixerFixture {
 protected:
  // Both devices are added before any host exists; the host's default device is `card`, which is
  // the one whose open handle is counted on destruction.
  void SetUp() override {
    MixerFixture::SetUp();
    card = backend->AddStandardDevice("Card A");
    second = backend->AddStandardDevice("Card B");
  }
  // `EXPECT_TRUE` rather than `ASSERT` is used because `ASSERT` cannot be used in a function that
  // returns a value.
  ComPtr<ComObject<CMixHost>> Make() {
    auto host = MakeComObject<CMixHost>();
    EXPECT_TRUE(host);
    return host;
  }
  UINT card = 0;
  UINT second = 0;
  // The buffer a caller hands the host for a name.
  char name[kMixHostNameChars] = {};
  // The name methods take a `char**`, so the host writes into whatever `buffer` points at, here
  // `name`.
  char* buffer = name;
};

TEST_F(MixHostTest, AnswersIMixHostAndIUnknownOnly) {
  auto host = Make();
  ComPtr<IMixHost> mix;
  EXPECT_EQ(host->QueryInterface(IID_PPV_ARGS(&mix)), S_OK);
  void* other = nullptr;
  EXPECT_EQ(host->QueryInterface(MakeGuid("{00000001-1111-2222-3333-444444444444}"), &other), E_NOINTERFACE);
}

TEST_F(MixHostTest, DeviceNamesAndSelectionByName) {
  auto host = Make();
  ASSERT_EQ(host->GetDeviceName(1, &buffer), S_OK);
  EXPECT_STREQ(name, "Card B");
  // A null pointer, or a pointer to a null buffer, is accepted with `S_OK`.
  EXPECT_EQ(host->GetDeviceName(0, nullptr), S_OK);
  char* none = nullptr;
  EXPECT_EQ(host->GetDeviceName(1, &none), S_OK);
  // With two devices, only indices 0 and 1 are valid; 2 and -1 both fail.
  EXPECT_EQ(host->GetDeviceName(2, &buffer), E_FAIL);
  EXPECT_EQ(host->GetDeviceName(-1, &buffer), E_FAIL);

  // Before any selection by name the host reports -1, even though the default device is already
  // open.
  EXPECT_EQ(host->SelectedDevice(), -1);
  ASSERT_EQ(host->SelectDeviceByName("Card B"), S_OK);
  EXPECT_EQ(host->SelectedDevice(), 1);
  EXPECT_EQ(host->Engine().DeviceIndex(), second);
  // The device already selected is not opened again.
  const HMIXER open = host->Engine().Handle();
  ASSERT_EQ(host->SelectDeviceByName("Card B"), S_OK);
  EXPECT_EQ(host->Engine().Handle(), open);
  // Names compare exactly.
  EXPECT_EQ(host->SelectDeviceByName("card a"), E_FAIL);
  EXPECT_EQ(host->SelectDeviceByName("Card"), E_FAIL);
  // A failed selection leaves the previously selected device in place.
  EXPECT_EQ(host->SelectDeviceByName(nullptr), E_FAIL);
  EXPECT_EQ(host->Engine().DeviceIndex(), second);
}

TEST_F(MixHostTest, SpeakersLine) {
  auto host = Make();
  ASSERT_EQ(host->GetSpeakersLineName(&buffer), S_OK);
  EXPECT_STREQ(name, "Volume Control");

  // A volume of 0.5 is stored as 32767 on both channels, as the check against the backend at the
  // end of the test shows.
  ASSERT_EQ(host->SetSpeakersVolume(0, 0.5f), S_OK);
  ASSERT_EQ(host->SetSpeakersMute(0, 1), S_OK);
  LineState line;
  ASSERT_EQ(host->GetSpeakersLineState(0, &line.mute, &line.volume, &line.type), S_OK);
  EXPECT_EQ(line.mute, 1);
  EXPECT_NEAR(line.volume, 0.5f, 1e-4);
  EXPECT_EQ(line.type, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
  // A null mute pointer makes the whole query fail.
  EXPECT_EQ(host->GetSpeakersLineState(0, nullptr, &line.volume, &line.type), E_FAIL);
  EXPECT_EQ(backend->Values(card, ControlOf(card, MixerDestinationLineId(0), MIXERCONTROL_CONTROLTYPE_VOLUME)),
            (std::vector<DWORD>{32767, 32767}));
}

TEST_F(MixHostTest, SourceLines) {
  auto host = Make();
  ASSERT_EQ(host->GetSourceLineName(1, &buffer), S_OK);
  EXPECT_STREQ(name, "CD Audio");
  EXPECT_EQ(host->GetSourceLineName(4, &buffer), E_FAIL);
  EXPECT_EQ(host->GetSourceLineName(-1, &buffer), E_FAIL);

  ASSERT_EQ(host->SetSourceVolume(1, 1.0f), S_OK);
  ASSERT_EQ(host->SetSourceMute(1, 1), S_OK);
  LineState line;
  ASSERT_EQ(host->GetSourceLineState(1, &line.mute, &line.volume, &line.type), S_OK);
  EXPECT_EQ(line.mute, 1);
  EXPECT_FLOAT_EQ(line.volume, 1.0f);
  EXPECT_EQ(line.type, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC);
}

// This device has speaker and source lines but no controls at all.
TEST_F(MixHostTest, SourceStateIgnoresMissingControls) {
  const UINT bare = backend->AddDevice("Bare");
  backend->AddDestination(bare, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Out");
  backend->AddSource(bare, 0, MIXERLINE_COMPONENTTYPE_SRC_PCSPEAKER, "Beep");
  auto host = Make();
  ASSERT_EQ(host->SelectDeviceByName("Bare"), S_OK);
  LineState line{.mute = 7, .volume = 7};
  ASSERT_EQ(host->GetSourceLineState(0, &line.mute, &line.volume, &line.type), S_OK);
  EXPECT_EQ(line.type, MIXERLINE_COMPONENTTYPE_SRC_PCSPEAKER);
  // With no mute control, the caller's 7 stays unchanged, yet the query still succeeds.
  EXPECT_EQ(line.mute, 7);
  // The speakers destination has no controls either, and for it the state query fails.
  EXPECT_EQ(host->GetSpeakersLineState(0, &line.mute, &line.volume, &line.type), E_FAIL);
  // No wave input: the whole recording group fails.
  EXPECT_EQ(host->GetRecordingLineName(0, &buffer), E_FAIL);
  EXPECT_EQ(host->SelectRecordingSource(0), E_FAIL);
}

TEST_F(MixHostTest, RecordingLines) {
  auto host = Make();
  ASSERT_EQ(host->GetRecordingLineName(2, &buffer), S_OK);
  EXPECT_STREQ(name, "CD Audio");
  // The index must be below the connection count.
  EXPECT_EQ(host->GetRecordingLineName(3, &buffer), E_FAIL);
  EXPECT_EQ(host->SetRecordingVolume(3, 0.5f), E_FAIL);
  EXPECT_EQ(host->SelectRecordingSource(3), E_FAIL);

  ASSERT_EQ(host->SelectRecordingSource(1), S_OK);
  const DWORD mux = ControlOf(card, MixerDestinationLineId(1), MIXERCONTROL_CONTROLTYPE_MUX);
  // The mux holds one value per recording connection, so selecting index 1 of three gives {0,1,0},
  // and index 3 is out of range.
  EXPECT_EQ(backend->Values(card, mux), (std::vector<DWORD>{0, 1, 0}));
  ASSERT_EQ(host->SetRecordingVolume(1, 0.25f), S_OK);
  // The standard device's recording sources have no mute control: their
  // state tells all the rest, the mute as it was.
  LineState line{.mute = 7};
  ASSERT_EQ(host->GetRecordingLineState(1, &line.selected, &line.mute, &line.volume, &line.type), S_OK);
  EXPECT_EQ(line.selected, 1);
  EXPECT_EQ(line.mute, 7);
  EXPECT_NEAR(line.volume, 0.25f, 1e-4);
  EXPECT_EQ(line.type, MIXERLINE_COMPONENTTYPE_SRC_LINE);
  ASSERT_EQ(host->GetRecordingLineState(0, &line.selected, &line.mute, &line.volume, &line.type), S_OK);
  EXPECT_EQ(line.selected, 0);
  // Recording sources have no mute control, so setting mute fails.
  EXPECT_EQ(host->SetRecordingMute(1, 1), E_FAIL);
}

TEST_F(MixHostTest, ASingleConnectionStandsForTheDestination) {
  const UINT one = backend->AddDevice("One");
  backend->AddDestination(one, MIXERLINE_COMPONENTTYPE_DST_WAVEIN, "Capture");
  const DWORD capture = MixerDestinationLineId(0);
  backend->AddControl(one, capture, MIXERCONTROL_CONTROLTYPE_VOLUME, "Volume");
  const DWORD mute = backend->AddControl(one, capture, MIXERCONTROL_CONTROLTYPE_MUTE, "Mute");
  backend->AddSource(one, 0, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, "Mic");
  backend->SetValues(one, mute, {1, 1});

  auto host = Make();
  ASSERT_EQ(host->SelectDeviceByName("One"), S_OK);
  ASSERT_EQ(host->GetRecordingLineName(0, &buffer), S_OK);
  EXPECT_STREQ(name, "Capture");
  EXPECT_EQ(host->GetRecordingLineName(1, &buffer), E_FAIL);

  // Choosing the destination as source unmutes it.
  ASSERT_EQ(host->SelectRecordingSource(0), S_OK);
  // Selecting the destination clears its mute on both channels, from {1,1} to {0,0}.
  EXPECT_EQ(backend->Values(one, mute), (std::vector<DWORD>{0, 0}));
  LineState line{.selected = 1, .mute = 1};
  ASSERT_EQ(host->GetRecordingLineState(0, &line.selected, &line.mute, &line.volume, &line.type), S_OK);
  EXPECT_EQ(line.mute, 0);
  EXPECT_EQ(line.selected, 0);  // the destination is not one of its own sources
  EXPECT_EQ(line.type, MIXERLINE_COMPONENTTYPE_DST_WAVEIN);
}

TEST_F(MixHostTest, ChangesReachTheSinkOfTheObjectThatOwnsTheWindow) {
  auto first = Make();
  auto later = Make();
  CountingSink firstSink, laterSink;
  first->SetNotifyTarget(&firstSink);
  later->SetNotifyTarget(&laterSink);
  // The later host now watches Card B while the first keeps the default card, so each change
  // belongs to one host.
  ASSERT_EQ(later->SelectDeviceByName("Card B"), S_OK);

  // A change on the first object's device reaches only its sink, though
  // another object was made after it.
  ASSERT_EQ(first->SetSpeakersMute(0, 1), S_OK);
  Pump();
  EXPECT_EQ(firstSink.changes, 1);
  EXPECT_EQ(laterSink.changes, 0);

  // Values set directly in the backend on Card B, outside any host, still notify the host that
  // selected that card.
  backend->SetValues(second, 1, {9, 9});
  Pump();
  EXPECT_EQ(firstSink.changes, 1);
  EXPECT_EQ(laterSink.changes, 1);
}

TEST_F(MixHostTest, WithoutASinkAChangeOnlyReachesTheWindow) {
  auto host = Make();
  ASSERT_NE(host->ProcWindow(), nullptr);
  ASSERT_EQ(host->SetSpeakersMute(0, 1), S_OK);
  Pump();  // nothing to call: must simply pass
  CountingSink sink;
  host->SetNotifyTarget(&sink);
  // Clearing the sink leaves the window in place, but no `OnMixerChange` call follows a change.
  host->SetNotifyTarget(nullptr);
  ASSERT_EQ(host->SetSpeakersMute(0, 0), S_OK);
  Pump();
  EXPECT_EQ(sink.changes, 0);
}

TEST_F(MixHostTest, AnotherNotifyWindowTakesTheNoticesAway) {
  auto host = Make();
  CountingSink sink;
  host->SetNotifyTarget(&sink);
  RecordingWindow window;
  ASSERT_EQ(host->SetNotifyWindow(window.hwnd()), S_OK);
  ASSERT_EQ(host->SetSpeakersMute(0, 1), S_OK);
  Pump();
  EXPECT_EQ(sink.changes, 0);
  // Exactly one message reaches the new window and none reaches the sink.
  EXPECT_EQ(window.received.size(), 1u);
}

TEST_F(MixHostTest, DestructionClosesTheDeviceAndTheWindow) {
  HWND window = nullptr;
  {
    auto host = Make();
    window = host->ProcWindow();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(backend->OpenHandles(card), 1);
  }
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(backend->OpenHandles(card), 0);
  WNDCLASS wc;
  // The window class is also unregistered once this host, the only one left, is gone.
  EXPECT_FALSE(GetClassInfo(nullptr, CMixHost::kProcWindowClass, &wc));
}

}  // namespace
