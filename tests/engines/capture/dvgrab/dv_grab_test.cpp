// The camcorder engine against a scripted DV component: opening, the device
// list and its names, selection by kind, the transport table, events on the
// engine's thread, capture names and captures.
#include <algorithm>
#include <filesystem>

#include "platform/com/runtime.h"

#include "tests/engines/capture/dvgrab/dv_grab_fixture.h"

namespace dvtest {
namespace {

using dvgrab::DisplayName;
using Strings = std::vector<std::string>;

// Drives CDvGrab against FakeDvDevice and checks the HRESULTs together with the exact command log
// the device records, which pins the order the engine calls the component in. Events fired on
// another thread must reach the sink only after Pump, on the test's own thread. Table tests cover
// display names, transport moves and capture file names. The capture tests advance the fixture
// clock to check elapsed and paused time. The last test uses the engine's default hooks under COM,
// so creating the component goes through the machine's registration.
TEST_F(DvGrabTest, OpenOnlyWhenClosedAndInTheComponentOrder) {
  CDvGrab& g = Make();
  EXPECT_EQ(g.Open(0, 2, nullptr), S_OK);
  // The log fixes the order: the sink is set first, then initialise runs twice with an
  // uninitialise between, the names are read, and the output mode comes last.
  EXPECT_EQ(device->Commands(), (Strings{"SetEventSink(sink)", "Initialise()", "Uninitialise()", "Initialise()",
                                         "GetDeviceNameAt(0)", "GetDeviceNameAt(1)", "SetOutputMode(3)"}));
  // A second Open while open is refused without closing. Only after Close, which also clears the
  // sink, does Open succeed again.
  EXPECT_EQ(g.Open(0, 2, nullptr), E_FAIL);
  EXPECT_EQ(g.Close(), S_OK);
  EXPECT_EQ(g.state(), dvstate::kClosed);
  EXPECT_TRUE(device->Called("SetEventSink(null)"));
  EXPECT_EQ(g.Open(0, 2, nullptr), S_OK);
}

TEST_F(DvGrabTest, OpenFailsWithoutTheComponentAndEverySlotRefuses) {
  failCreate = true;
  CDvGrab& g = Make();
  EXPECT_EQ(g.Open(0, 2, nullptr), E_FAIL);
  // After the failed Open each call returns E_FAIL, the getters with valid out pointers included.
  EXPECT_EQ(g.EnumerateDevices(), E_FAIL);
  EXPECT_EQ(g.SelectDevice(0), E_FAIL);
  EXPECT_EQ(g.Play(), E_FAIL);
  EXPECT_EQ(g.Capture(1), E_FAIL);
  float rate = 0;
  EXPECT_EQ(g.GetFrameRate(&rate), E_FAIL);
  int kind = 0;
  EXPECT_EQ(g.GetDeviceKind(&kind), E_FAIL);
}

TEST_F(DvGrabTest, DisplayNames) {
  struct Row {
    int index;
    const char* name;
    const char* shown;
  };
  const Row rows[] = {
      {0, "GR-D23 DV (victor)", "1. JVC DV"},
      {1, "GR-D23 DV (VICTOR)", "2. JVC DV"},
      {0, "DCR-HC20 DV (Sony)", "1. Sony DV"},
      {2, "DCR-IP7 MPEG2 (Sony)", "3. Sony MicroMV"},
      {0, "Cam (a) DV (Maker)", "1. Maker DV"},  // the last parentheses
      {0, "Nameless DV device", "1.  DV"},  // no maker: the blank stays
      {0, "NoSpaceDV(x)", "1. x MicroMV"},
  };
  // The shown name starts with the index plus one, so index 2 gives "3. ". Makers that differ only
  // in case map to the same text.
  for (const Row& r : rows) EXPECT_EQ(DisplayName(r.index, r.name), r.shown) << r.name;
}

TEST_F(DvGrabTest, ListsAndNamesDevices) {
  device->devices = {{"GR-D23 DV (victor)", 1, 25.0f}, {"DCR-IP7 MPEG2 (Sony)", 2, 29.97f}};
  CDvGrab& g = Opened();
  EXPECT_EQ(g.EnumerateDevices(), S_OK);
  char name[kDvNameChars] = {};
  EXPECT_EQ(g.GetDeviceNameAt(name, 0), S_OK);
  EXPECT_STREQ(name, "1. JVC DV");
  EXPECT_EQ(g.GetDeviceNameAt(name, 1), S_OK);
  EXPECT_STREQ(name, "2. Sony MicroMV");
  // Indices at or past the count fail, and so do negative ones.
  EXPECT_EQ(g.GetDeviceNameAt(name, 2), E_FAIL);
  EXPECT_EQ(g.GetDeviceNameAt(name, -1), E_FAIL);
  int kind = 0;
  // The kind is known only after SelectDevice.
  EXPECT_EQ(g.GetDeviceKind(&kind), E_FAIL);  // nothing selected yet

  device->devices.clear();
  // The removal event is pumped so the engine sees it, and with the list now empty a new
  // enumeration fails.
  device->Fire(dvevent::kDeviceRemoved);
  Pump();
  EXPECT_EQ(g.EnumerateDevices(), E_FAIL);
}

TEST_F(DvGrabTest, SelectingByKind) {
  device->devices = {{"GR-D23 DV (victor)", 1, 25.0f}, {"DCR-IP7 MPEG2 (Sony)", 2, 29.97f}};
  CDvGrab& g = Opened();
  g.SetVideoWindow(nullptr, 1, 2, 3, 4);
  device->Clear();
  EXPECT_EQ(g.SelectDevice(0), S_OK);
  // Selecting first stops and closes the current device, opens the new one, reapplies the stored
  // video window and reads the kind. Kind 1 then plays at once.
  EXPECT_EQ(device->Commands(), (Strings{"Stop()", "OpenDevice(null)", "OpenDevice(GR-D23 DV (victor))",
                                         "SetVideoWindow(1,2,3,4)", "GetDeviceKind()", "Play()"}));
  EXPECT_EQ(g.transport(), dvtransport::kPlaying);
  EXPECT_FALSE(g.watchers_running());
  int kind = 0;
  EXPECT_EQ(g.GetDeviceKind(&kind), S_OK);
  EXPECT_EQ(kind, 1);
  float rate = 0;
  EXPECT_EQ(g.GetFrameRate(&rate), S_OK);
  EXPECT_FLOAT_EQ(rate, 25.0f);

  device->Clear();
  EXPECT_EQ(g.SelectDevice(1), S_OK);
  // For kind 2 the engine checks the status and pauses instead of playing, and it starts its
  // watchers.
  EXPECT_EQ(device->Commands(), (Strings{"Stop()", "OpenDevice(null)", "OpenDevice(DCR-IP7 MPEG2 (Sony))",
                                         "SetVideoWindow(1,2,3,4)", "GetDeviceKind()", "GetDeviceStatus()", "Pause()"}));
  EXPECT_EQ(g.transport(), dvtransport::kPaused);
  EXPECT_TRUE(g.watchers_running());
  EXPECT_EQ(g.GetDeviceKind(&kind), S_OK);
  EXPECT_EQ(kind, 2);

  // An index equal to the count is refused.
  EXPECT_EQ(g.SelectDevice(2), E_FAIL);
  EXPECT_EQ(g.SelectDevice(-1), S_OK);  // none: the watchers stop within a wake
  EXPECT_FALSE(g.watchers_running());
  // With nothing selected the frame rate is unavailable.
  EXPECT_EQ(g.GetFrameRate(&rate), E_FAIL);
}

TEST_F(DvGrabTest, MpegDeviceThatIsNotReadyIsNotSelected) {
  device->devices = {{"DCR-IP7 MPEG2 (Sony)", 2, 29.97f}};
  // With ready at 0 the status check fails, so the engine never pauses the tape and the selection
  // fails.
  device->ready = 0;
  CDvGrab& g = Opened();
  EXPECT_EQ(g.SelectDevice(0), E_FAIL);
  EXPECT_FALSE(device->Called("Pause()"));
}

// Every transport state reached through the slots, and every command from it.
TEST_F(DvGrabTest, TransportTable) {
  using namespace dvtransport;
  struct Row {
    std::vector<const char*> reach;  // commands that bring the tape to the state
    int state;
    const char* command;
    const char* componentCall;       // "" when nothing is called
    int after;
  };
  // A repeated command calls nothing. Scans started from play or pause use ForwardScan or
  // ReverseScan and land in the FromPlay states, while from stop they use FastForward or Rewind.
  const Row rows[] = {
      {{"Stop"}, kStopped, "Play", "Play()", kPlaying},
      {{"Stop"}, kStopped, "Pause", "Pause()", kPaused},
      {{"Stop"}, kStopped, "Stop", "", kStopped},
      {{"Stop"}, kStopped, "FastForward", "FastForward()", kFastForward},
      {{"Stop"}, kStopped, "Rewind", "Rewind()", kRewind},
      {{}, kPlaying, "Play", "", kPlaying},
      {{}, kPlaying, "Pause", "Pause()", kPaused},
      {{}, kPlaying, "Stop", "Stop()", kStopped},
      {{}, kPlaying, "FastForward", "ForwardScan()", kFastForwardFromPlay},
      {{}, kPlaying, "Rewind", "ReverseScan()", kRewindFromPlay},
      {{"Pause"}, kPaused, "Pause", "", kPaused},
      {{"Pause"}, kPaused, "FastForward", "ForwardScan()", kFastForwardFromPlay},
      {{"Pause"}, kPaused, "Rewind", "ReverseScan()", kRewindFromPlay},
      {{"Stop", "FastForward"}, kFastForward, "FastForward", "", kFastForward},
      {{"Stop", "FastForward"}, kFastForward, "Rewind", "Rewind()", kRewind},
      {{"Stop", "FastForward"}, kFastForward, "Play", "Play()", kPlaying},
      {{"FastForward"}, kFastForwardFromPlay, "FastForward", "", kFastForwardFromPlay},
      {{"FastForward"}, kFastForwardFromPlay, "Rewind", "ReverseScan()", kRewindFromPlay},
      {{"Stop", "Rewind"}, kRewind, "Rewind", "", kRewind},
      {{"Stop", "Rewind"}, kRewind, "FastForward", "FastForward()", kFastForward},
      {{"Rewind"}, kRewindFromPlay, "Rewind", "", kRewindFromPlay},
      {{"Rewind"}, kRewindFromPlay, "FastForward", "ForwardScan()", kFastForwardFromPlay},
      {{"Rewind"}, kRewindFromPlay, "Stop", "Stop()", kStopped},
  };
  auto run = [](CDvGrab& g, const std::string& c) {
    if (c == "Play") return g.Play();
    if (c == "Pause") return g.Pause();
    if (c == "Stop") return g.Stop();
    if (c == "FastForward") return g.FastForward();
    return g.Rewind();
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.command) + " from " + std::to_string(r.state));
    // Each row starts a new engine. Selected leaves it playing, so the reach commands are applied
    // from the playing state.
    engine.Reset();
    CDvGrab& g = Selected();
    for (const char* c : r.reach) ASSERT_EQ(run(g, c), S_OK);
    ASSERT_EQ(g.transport(), r.state);
    device->Clear();
    EXPECT_EQ(run(g, r.command), S_OK);
    EXPECT_EQ(g.transport(), r.after);
    const auto calls = device->Commands();
    // An empty componentCall means the log must stay empty. front() is read only when that check
    // fails, that is when the log is not empty.
    if (*r.componentCall) {
      EXPECT_EQ(calls.back(), r.componentCall);
    } else {
      EXPECT_TRUE(calls.empty()) << calls.front();
    }
  }
}

TEST_F(DvGrabTest, TransportChangesOnlyAfterTheComponentAgrees) {
  CDvGrab& g = Selected();
  ASSERT_EQ(g.Stop(), S_OK);
  // Results are scripted per command name, and the transport stays put whenever the component call
  // fails.
  device->results["Play"] = E_FAIL;
  device->results["FastForward"] = E_FAIL;
  EXPECT_EQ(g.Play(), E_FAIL);
  EXPECT_EQ(g.FastForward(), E_FAIL);
  EXPECT_EQ(g.transport(), dvtransport::kStopped);
  // A device that no longer answers is not ready.
  device->results["GetDeviceStatus"] = E_FAIL;
  device->results.erase("Play");
  EXPECT_EQ(g.CheckDeviceReady(), E_FAIL);
  EXPECT_EQ(g.Play(), E_FAIL);
  EXPECT_EQ(g.Rewind(), E_FAIL);
  EXPECT_EQ(g.transport(), dvtransport::kStopped);
  device->results.erase("GetDeviceStatus");
  // A working status call that reports not ready also fails the check, and ready 1 passes.
  device->ready = 0;
  EXPECT_EQ(g.CheckDeviceReady(), E_FAIL);
  device->ready = 1;
  EXPECT_EQ(g.CheckDeviceReady(), S_OK);
}

TEST_F(DvGrabTest, EventsReachTheSinkOnTheEngineThread) {
  CDvGrab& g = Selected();
  const auto ui = std::this_thread::get_id();
  struct Row {
    int code;
    const char* text;
    std::vector<int> slots;
  };
  // Only the .mpg capture file reaches the sink. The .avi file and the busy and idle events give
  // no slot call.
  const Row rows[] = {
      {dvevent::kDeviceArrived, nullptr, {5}},
      {dvevent::kDeviceRemoved, nullptr, {6}},
      {dvevent::kTransportStopped, nullptr, {8}},
      {dvevent::kCaptureFile, "/x/DV_1.0000.avi", {}},
      {dvevent::kCaptureFile, "/x/DV_1.0000.mpg", {9}},
      {dvevent::kCaptureEnded, nullptr, {10}},
      {dvevent::kDiscCaptureFinished, nullptr, {12}},
      {dvevent::kDeviceBusy, nullptr, {}},
      {dvevent::kDeviceIdle, nullptr, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    sink.calls.clear();
    sink.threads.clear();
    // Fire runs on another thread and returns 1. The engine must queue the event rather than call
    // the sink there, so nothing is logged until Pump runs here.
    std::thread([&] { EXPECT_EQ(device->Fire(r.code, r.text), 1); }).join();
    EXPECT_TRUE(sink.calls.empty());  // nothing on the component's thread
    Pump();
    EXPECT_EQ(sink.calls, r.slots);
    for (const auto& t : sink.threads) EXPECT_EQ(t, ui);
  }
  // The stop event in the table also set the transport to stopped.
  EXPECT_EQ(g.transport(), dvtransport::kStopped);
}

TEST_F(DvGrabTest, TickOnlyWhileADeviceIsSelected) {
  CDvGrab& g = Opened();
  // Before a device is selected, a tick neither reads the timecode nor notifies.
  g.OnTick();
  EXPECT_TRUE(sink.calls.empty());
  ASSERT_EQ(g.SelectDevice(0), S_OK);
  device->timecode[0] = 1;
  device->timecode[1] = 2;
  device->timecode[2] = 3;
  g.OnTick();
  // Once a device is selected, each tick reads the device timecode and sends one notification.
  // GetTimecode then returns the values read.
  EXPECT_EQ(sink.calls, (std::vector<int>{7}));
  int h = 0, m = 0, s = 0;
  EXPECT_EQ(g.GetTimecode(&h, &m, &s), S_OK);
  EXPECT_EQ((std::vector<int>{h, m, s}), (std::vector<int>{1, 2, 3}));
}

TEST_F(DvGrabTest, CaptureNames) {
  struct Row {
    const char* device;
    int format;
    const char* name;
  };
  // The time part comes from the fixture's local time, and the prefix depends on the device name.
  // The format picks the extension: 0 avi, 4 wmv, 5 ram, and 1, 3, 6 and 7 mpg, while 8 gives no
  // extension. The MPEG2 device gives mpg even at format 0.
  const Row rows[] = {
      {"GR-D23 DV (victor)", 0, "DV_03052026_2107.0000.avi"},
      {"GR-D23 DV (victor)", 4, "DV_03052026_2107.0000.wmv"},
      {"GR-D23 DV (victor)", 5, "DV_03052026_2107.0000.ram"},
      {"GR-D23 DV (victor)", 1, "DV_03052026_2107.0000.mpg"},
      {"GR-D23 DV (victor)", 3, "DV_03052026_2107.0000.mpg"},
      {"GR-D23 DV (victor)", 6, "DV_03052026_2107.0000.mpg"},
      {"GR-D23 DV (victor)", 7, "DV_03052026_2107.0000.mpg"},
      {"GR-D23 DV (victor)", 8, "DV_03052026_2107"},
      {"DCR-IP7 MPEG2 (Sony)", 0, "MV_03052026_2107.0000.mpg"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    device->devices = {{r.device, 1, 25.0f}};
    engine.Reset();
    CDvGrab& g = Selected();
    EncoderBlock b{};
    b.format = r.format;
    g.SetEncoderParams(b);
    EXPECT_EQ(g.CaptureFileName(MayThird()), r.name);
  }
}

TEST_F(DvGrabTest, SecondCaptureInTheSameMinuteGetsANumber) {
  CDvGrab& g = Selected();
  ASSERT_EQ(g.Capture(1), S_OK);
  EXPECT_EQ(std::string(device->lastBlock.filePath), out + "/DV_03052026_2107.0000.avi");
  // The first capture uses the plain name and creates the file at once, so a later capture in the
  // same minute finds the name taken.
  EXPECT_TRUE(std::filesystem::exists(out + "/DV_03052026_2107.0000.avi"));  // taken at once
  ASSERT_EQ(g.Capture(0), S_OK);
  ASSERT_EQ(g.Capture(1), S_OK);
  // On a clash, (0) and then (1) are added before the ".0000" part.
  EXPECT_EQ(std::string(device->lastBlock.filePath), out + "/DV_03052026_2107(0).0000.avi");
  ASSERT_EQ(g.Capture(0), S_OK);
  ASSERT_EQ(g.Capture(1), S_OK);
  EXPECT_EQ(std::string(device->lastBlock.filePath), out + "/DV_03052026_2107(1).0000.avi");
}

TEST_F(DvGrabTest, CaptureStartAndStop) {
  CDvGrab& g = Selected();
  // Stopping with no capture running fails.
  EXPECT_EQ(g.Capture(0), E_FAIL);  // not capturing
  EncoderBlock b{};
  b.format = 7;
  b.videoBitRate = 8000000;
  g.SetEncoderParams(b);
  ASSERT_EQ(g.Capture(1), S_OK);
  // Starting reads the frame rate, passes the encoder block with the generated path, then starts.
  // The block carries the bit rate that was set and the frame rate that was read.
  EXPECT_EQ(device->Commands(),
            (Strings{"GetFrameRate()", "SetEncoderBlock(" + out + "/DV_03052026_2107.0000.mpg)", "StartCapture()"}));
  EXPECT_EQ(device->lastBlock.videoBitRate, 8000000);
  EXPECT_FLOAT_EQ(device->lastBlock.frameRate, 25.0f);
  EXPECT_EQ(g.state(), dvstate::kCapturing);
  EXPECT_EQ(g.transport(), dvtransport::kCapturing);
  EXPECT_EQ(g.Capture(1), E_FAIL);  // one at a time

  int h = 0, m = 0, s = 0;
  // 3725 seconds on the fixture clock is 3600 + 120 + 5, which gives 1 h 2 m 5 s.
  now += 3725;
  EXPECT_EQ(g.GetCaptureTime(&h, &m, &s), S_OK);
  EXPECT_EQ((std::vector<int>{h, m, s}), (std::vector<int>{1, 2, 5}));
  // A paused stretch does not count.
  device->Fire(dvevent::kCapturePaused);
  Pump();
  // The 10 seconds between the paused and resumed events are left out, so the seconds stay at 5.
  now += 10;
  device->Fire(dvevent::kCaptureResumed);
  Pump();
  EXPECT_EQ(g.GetCaptureTime(&h, &m, &s), S_OK);
  EXPECT_EQ(s, 5);

  device->Clear();
  EXPECT_EQ(g.Capture(0), S_OK);
  EXPECT_EQ(device->Commands(), (Strings{"StopCapture()"}));
  EXPECT_EQ(g.state(), dvstate::kCaptureEnded);
  // Once the capture has ended, its elapsed time is no longer available.
  EXPECT_EQ(g.GetCaptureTime(&h, &m, &s), E_FAIL);
}

TEST_F(DvGrabTest, ACapturePausedByThePersonStopsAndTheTapeStaysAsItGoes) {
  CDvGrab& g = Selected();
  ASSERT_EQ(g.Capture(1), S_OK);
  // Paused, then stopped on the tape: one stretch off the capture's time,
  // from the first of the two.
  now += 5;
  ASSERT_EQ(g.Pause(), S_OK);
  device->Fire(dvevent::kCapturePaused);
  Pump();
  now += 10;
  device->Fire(dvevent::kCapturePaused);
  Pump();
  now += 10;
  int h = 0, m = 0, s = 0;
  // 5 seconds run before the first pause event. The 20 seconds since then are all paused, so 5
  // remain.
  ASSERT_EQ(g.GetCaptureTime(&h, &m, &s), S_OK);
  EXPECT_EQ(s, 5);
  // The capture stops though the tape no longer feeds it.
  device->Clear();
  EXPECT_EQ(g.Capture(0), S_OK);
  EXPECT_EQ(device->Commands(), (Strings{"StopCapture()"}));
  // The capture's end takes the tape's own state, not a stop.
  device->transportCode = dvcode::kPause;
  device->Fire(dvevent::kCaptureEnded);
  Pump();
  EXPECT_EQ(g.transport(), dvtransport::kPaused);
}

TEST_F(DvGrabTest, FailedCaptureStopsTheTapeAndLeavesNoFile) {
  CDvGrab& g = Selected();
  device->results["StartCapture"] = E_FAIL;
  EXPECT_EQ(g.Capture(1), E_FAIL);
  // A failed start stops the tape and removes the file reserved for the name, leaving the output
  // folder empty.
  EXPECT_EQ(device->Commands().back(), "Stop()");
  EXPECT_EQ(g.transport(), dvtransport::kStopped);
  EXPECT_NE(g.state(), dvstate::kCapturing);
  EXPECT_TRUE(std::filesystem::is_empty(out));
}

TEST_F(DvGrabTest, StoppingAStreamCaptureReturnsTheWritersResult) {
  CDvGrab& g = Selected();
  ASSERT_EQ(g.Capture(1), S_OK);
  // A capture-file event with an .mpg path switches to stream capture, whose stop calls
  // FinishStreamCapture instead of StopCapture.
  device->Fire(dvevent::kCaptureFile, "/x/DV_1.0000.mpg");
  Pump();
  EXPECT_EQ(g.capture_state(), dvgrab::capture::kStreamFile);
  device->Clear();
  EXPECT_EQ(g.Capture(0), S_OK);
  EXPECT_EQ(device->Commands(), (Strings{"FinishStreamCapture()"}));
  EXPECT_EQ(g.state(), dvstate::kCaptureEnded);
}

TEST_F(DvGrabTest, TapeEndDuringACaptureKeepsCapturingUntilTheFileIsFinalised) {
  CDvGrab& g = Selected();
  ASSERT_EQ(g.Capture(1), S_OK);
  device->Fire(dvevent::kTransportStopped);
  Pump();
  // A tape stop during a capture notifies but keeps the capturing transport. Only the capture's
  // end sets it to stopped, which gives the two slot calls in order.
  EXPECT_EQ(g.transport(), dvtransport::kCapturing);
  device->Fire(dvevent::kCaptureEnded);
  Pump();
  EXPECT_EQ(g.transport(), dvtransport::kStopped);
  EXPECT_EQ(sink.calls, (std::vector<int>{8, 10}));
}

TEST_F(DvGrabTest, OutputFolderAndTypes) {
  CDvGrab& g = Opened();
  const std::string deep = env.dir() + "/a/b/c";
  // Missing parent folders are created. A path that runs through a file fails and keeps the
  // earlier folder.
  EXPECT_EQ(g.SetOutputFolder(deep.c_str()), S_OK);
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  char folder[kDvPathChars] = {};
  EXPECT_EQ(g.GetOutputFolder(folder), S_OK);
  EXPECT_EQ(std::string(folder), deep);
  test_support::WriteFile(env.dir() + "/file", "x");
  const std::string through = env.dir() + "/file/sub";
  EXPECT_EQ(g.SetOutputFolder(through.c_str()), E_FAIL);
  EXPECT_EQ(g.GetOutputFolder(folder), S_OK);
  EXPECT_EQ(std::string(folder), deep);  // kept

  device->Clear();
  for (int type : {0, 1, 2}) EXPECT_EQ(g.SetOutputType(type), S_OK);
  EXPECT_EQ(g.SetOutputType(3), E_FAIL);
  EXPECT_EQ(g.SetOutputType(-1), E_FAIL);
  // Only types 0 to 2 reach the component, each with its own mode value. Types out of range call
  // nothing.
  EXPECT_EQ(device->Commands(), (Strings{"SetOutputMode(19)", "SetOutputMode(17)", "SetOutputMode(81)"}));

  // The value held so far goes to the component; the new one is kept.
  device->Clear();
  EXPECT_EQ(g.SetCaptureFormat(5), S_OK);
  EXPECT_EQ(g.SetCaptureFormat(6), S_OK);
  EXPECT_EQ(device->Commands(), (Strings{"SetCaptureFormat(0)", "SetCaptureFormat(5)"}));

  const std::string file = env.dir() + "/x/y/clip.avi";
  EXPECT_EQ(g.SetCaptureFile(file.c_str()), S_OK);
  // SetCaptureFile creates the file's folder as well.
  EXPECT_TRUE(std::filesystem::is_directory(env.dir() + "/x/y"));
}

TEST_F(DvGrabTest, MpegWatcherFollowsTheCamcordersOwnButtons) {
  device->devices = {{"DCR-IP7 MPEG2 (Sony)", 2, 29.97f}};
  CDvGrab& g = Selected();
  // The watcher polls the device's transport code. The loop waits up to 40 × 50 ms, pumping so the
  // posted change arrives, and slot 0 must be among the calls.
  device->transportCode = dvcode::kPlay;
  for (int i = 0; i < 40 && g.transport() != dvtransport::kPlaying; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Pump();
  }
  EXPECT_EQ(g.transport(), dvtransport::kPlaying);
  EXPECT_NE(std::find(sink.calls.begin(), sink.calls.end(), 0), sink.calls.end());
  // Deselecting stops the watcher threads before teardown.
  EXPECT_EQ(g.SelectDevice(-1), S_OK);
}

}  // namespace
}  // namespace dvtest

namespace dvtest {
namespace {

// With the machine's hooks and a hive where the DV component is not
// registered, Open fails and leaves the engine closed.
TEST_F(DvGrabTest, OpenFailsWhenTheComponentIsNotRegistered) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    // No hooks are passed, so the engine tries to create the real component through COM.
    auto machine = MakeComObject<CDvGrab>();
    EXPECT_EQ(machine->Open(0, 2, nullptr), E_FAIL);
    EXPECT_EQ(machine->state(), dvstate::kClosed);
    EXPECT_EQ(machine->EnumerateDevices(), E_FAIL);
  }
  CoUninitialize();
}

}  // namespace
}  // namespace dvtest
