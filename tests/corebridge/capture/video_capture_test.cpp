// The capture controller on a scripted camcorder engine and grabber: the
// capture page, the inputs, the tape transport, starting and stopping a
// capture, the presets handed to the engine, the disc choices, the capture
// timers and the camcorder engine's events.
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/corebridge/capture/capture_test_support.h"

namespace capture_test {
namespace {

// Each vendor gets a fresh pass on the same fixture; the return at the end puts the view back to
// the folder before the next case.
TEST_F(CaptureTest, OpeningThePageWithoutACamcorder) {
  struct Case {
    int vendor;
    int state;
  };
  // Vendor 2 shows the no-device page; the others stay on the capture page
  // with no input until the user picks one.
  for (const Case c : {Case{2, 18}, Case{0, 5}, Case{1, 5}}) {
    SCOPED_TRACE(c.vendor);
    frame_.vendor = c.vendor;
    // With no camcorder listed, opening the page selects none, so "27 0" never appears.
    Dv().cameras = 0;
    ASSERT_EQ(Act("Video Capture Video"), S_OK);
    EXPECT_EQ(Video().m_nView, c.state);
    EXPECT_EQ(Video().m_nCaptureSource, VIDEO_SOURCE_NONE);
    EXPECT_EQ(Video().m_bHasDV, 0);
    EXPECT_EQ(Video().m_nCaptureMode, 2);
    EXPECT_FALSE(Dv().Saw("27 0"));
    // The DV action fails while no camcorder is listed.
    EXPECT_NE(Act("Video Capture DV"), S_OK) << "no camcorder to use";
    ASSERT_EQ(Act("Video Capture Video Return"), S_OK);
    EXPECT_EQ(Video().m_nView, VIDEO_VIEW_FOLDER);
  }
}

TEST_F(CaptureTest, OpeningThePageOpensTheEngineOnceAndReadsTheInputs) {
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  EXPECT_TRUE(Dv().Saw("3 2")) << "opened without the burning library";
  // The engine's notify target is the capture controller's own event sink.
  EXPECT_EQ(Dv().sink, system_->Capture().DvGrabEventSink());
  EXPECT_EQ(Video().m_bHasDV, 1);
  // discWriter is false by default, so HasDiscWriter fails and no disc target is ready.
  EXPECT_EQ(Video().m_bTargetReady, 0) << "no disc writer";
  EXPECT_TRUE(std::filesystem::is_directory(Video().m_strCapturedFolder));
  // The grabber: started through the TV controller, profiles listed once.
  EXPECT_EQ(Video().m_bHasWebcam, 1);
  EXPECT_EQ(Video().m_bHasComposite, 1);
  EXPECT_EQ(Video().m_bHasSVideo, 1);
  EXPECT_EQ(Video().m_arrProfiles, (std::vector<std::string>{"DVD SP", "DVD LP", "Burn DVD"}));
  EXPECT_EQ(Video().m_nProfileIndex, 0);
  EXPECT_TRUE(Grabber().SawSlot(3)) << "started as the TV controller starts it";
  EXPECT_TRUE(Grabber().Saw("4 sink"));
  EXPECT_TRUE(Grabber().Saw("45 " + Video().m_strCapturedFolder));
  EXPECT_TRUE(page_.Saw("ShowStatePage 5"));
  // Again: the engine is not opened twice, only asked for its devices.
  ASSERT_EQ(Act("Video Capture Video Return"), S_OK);
  // The log is cleared and a disc writer is added before the page opens a second time. The return
  // closed the engine, so this open logs "3 2" again and now finds the writer.
  Dv().calls.clear();
  Dv().discWriter = true;
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  EXPECT_TRUE(Dv().Saw("3 2")) << "the return closed it";
  EXPECT_EQ(Video().m_bTargetReady, 1);
  ASSERT_EQ(Act("Video Capture DV"), S_OK);
  Dv().calls.clear();
  // Opened again without a return, with the DV input picked: the engine is only asked for its
  // devices ("23") and is not opened.
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  EXPECT_FALSE(Dv().Saw("3 2"));
  EXPECT_TRUE(Dv().Saw("23"));
}

TEST_F(CaptureTest, Vendor2ProfilesLeaveOutBurnProfilesAndTheDvInputIsTaken) {
  frame_.vendor = 2;
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  // Vendor 2 leaves out "Burn DVD" and starts on the first disc format, "DVD HQ".
  EXPECT_EQ(Video().m_arrProfiles, (std::vector<std::string>{"DVD SP", "DVD LP"}));
  EXPECT_EQ(Video().m_arrDiscFormats, (std::vector<std::string>{"DVD HQ", "DVD SP", "DVD LP", "SVCD", "VCD"}));
  EXPECT_EQ(Video().m_strDiscFormat, "DVD HQ");
  // Vendor 2 takes the DV input on opening the page, without a "Video Capture DV" action.
  EXPECT_EQ(Video().m_nCaptureSource, VIDEO_SOURCE_DV);
  EXPECT_EQ(Video().m_nView, 5);
}

TEST_F(CaptureTest, DvInputPlaysADvCamcorderAndPausesAnMpegOne) {
  struct Case {
    int kind;
    int state;
  };
  // A DV camcorder (kind 1) starts playing in state 2; an MPEG one (kind 2) starts paused in state
  // 3.
  for (const Case c : {Case{1, 2}, Case{2, 3}}) {
    SCOPED_TRACE(c.kind);
    Dv().kind = c.kind;
    frame_.calls.clear();
    OpenOnDv();
    EXPECT_EQ(Video().m_nCaptureSource, VIDEO_SOURCE_DV);
    EXPECT_EQ(Video().m_nDeviceKind, c.kind);
    EXPECT_EQ(Video().m_nPlayState, c.state);
    EXPECT_EQ(Video().m_nTransportState, c.state);
    EXPECT_EQ(Video().m_nDVDeviceState, 2);
    EXPECT_EQ(Dv().selected, 0);
    EXPECT_EQ(Dv().folder, Video().m_strCapturedFolder);
    // The picture goes into the page's region {100, 50, 500, 350}: left 100, bottom 350.
    EXPECT_EQ(Dv().window.left, 100);
    EXPECT_EQ(Dv().window.bottom, 350);
    EXPECT_TRUE(FrameSaw("NotifyPlaybackBar 0"));
    EXPECT_TRUE(Grabber().Saw("22 0")) << "analogue preview off";
    // Picking DV again while already on DV still answers S_OK.
    EXPECT_EQ(Act("Video Capture DV"), S_OK) << "already DV";
    ASSERT_EQ(Act("Video Capture Video Return"), S_OK);
    // The return sets the DV device state back from 2 to 1.
    EXPECT_EQ(Video().m_nDVDeviceState, 1);
  }
}

TEST_F(CaptureTest, DvPictureFallsBackToTheDisplayWindowWithoutARegion) {
  page_.hasRegion = false;
  OpenOnDv();
  // With no region, the picture takes the display window's 800x600.
  EXPECT_EQ(Dv().window.right, 800);
  EXPECT_EQ(Dv().window.bottom, 600);
}

TEST_F(CaptureTest, FailedDeviceSelectionLeavesNoInput) {
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  // A failing SelectDevice makes the DV action fail; the source stays none, and the page's last
  // call is a plain "Redraw 0".
  Dv().failing.insert(27);
  EXPECT_NE(Act("Video Capture DV"), S_OK);
  EXPECT_EQ(Video().m_nCaptureSource, VIDEO_SOURCE_NONE);
  EXPECT_EQ(Video().m_nDVDeviceState, 1);
  EXPECT_EQ(page_.calls.back(), "Redraw 0");
}

TEST_F(CaptureTest, TransportActionsDriveTheTapeAndShowTheirNotice) {
  struct Case {
    const char* action;
    const char* call;
    int state;
    const char* notice;
  };
  // The rows run in order on one tape, so each starts from the state the row before left. Each
  // gives the engine slot the action must reach, the transport state after it, and the notice id
  // shown for 2000.
  const Case cases[] = {
      {"Video Capture Pause", "17", 3, "PAUSE"},   {"Video Capture Play", "16", 2, "PLAY"},
      {"Video Capture Rewind", "19", 4, "REWIND"}, {"Video Capture FastForeward", "20", 5, "FASTFORWARD"},
      {"Video Capture Stop", "18", 1, "STOP"},
      // The playback actions reach the tape on the DV capture page.
      {"Video Play", "16", 2, "PLAY"},             {"Video Pause", "17", 3, "PAUSE"},
  };
  OpenOnDv();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    Dv().calls.clear();
    frame_.calls.clear();
    page_.calls.clear();
    ASSERT_EQ(Act(c.action), S_OK);
    EXPECT_TRUE(Dv().Saw(c.call));
    EXPECT_EQ(Video().m_nTransportState, c.state);
    EXPECT_TRUE(FrameSaw(std::string("ShowOsdStringId ") + c.notice + " @2000"));
    EXPECT_TRUE(FrameSaw("NotifyPlaybackBar 0"));
    EXPECT_TRUE(page_.Saw("Redraw 1"));
  }
  // A refused command changes nothing.
  Dv().failing.insert(16);
  frame_.calls.clear();
  EXPECT_NE(Act("Video Capture Play"), S_OK);
  EXPECT_EQ(Video().m_nTransportState, 3);
  EXPECT_TRUE(frame_.calls.empty());
}

TEST_F(CaptureTest, TransportNeedsTheDvInputOnTheCapturePage) {
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  // On the page with no input picked, transport actions fail and never reach the engine.
  EXPECT_NE(Act("Video Capture Play"), S_OK);
  EXPECT_FALSE(Dv().Saw("16"));
}

TEST_F(CaptureTest, StopWhileCapturingEndsTheCaptureFirst) {
  ASSERT_NO_FATAL_FAILURE(CapturingOnDv());
  ASSERT_EQ(Act("Video Capture Stop"), S_OK);
  // The exact order: the capture is stopped ("15 0") before the tape ("18").
  ASSERT_EQ(Dv().calls, (std::vector<std::string>{"15 0", "18"}));
  EXPECT_EQ(Video().m_bCapturing, 0);
}

TEST_F(CaptureTest, PresetRowFollowsTheCamcorderFrameRate) {
  struct Case {
    float rate;
    bool known;
    int height;
    float recorded;
  };
  // Vendor 2 takes the DV input and "DVD HQ", so a start hands over one settings record. The last
  // case has the camcorder unable to tell its rate: the NTSC height 480 is used and 29.97 is
  // written into the record.
  frame_.vendor = 2;
  // 25 picks the PAL row; 29.97, and a camcorder that cannot tell, NTSC.
  const Case cases[] = {{25.0f, true, 576, 25.0f}, {29.97f, true, 480, 29.97f}, {25.0f, false, 480, 29.97f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    Dv().frameRate = c.rate;
    Dv().rateKnown = c.known;
    Dv().blocks.clear();
    ASSERT_EQ(Act("Video Capture Video"), S_OK);
    ASSERT_EQ(Video().m_nCaptureSource, VIDEO_SOURCE_DV);
    ASSERT_EQ(Act("Video Start Capturing"), S_OK);
    // One start hands over exactly one record; blocks is cleared for each case.
    ASSERT_EQ(Dv().blocks.size(), 1u);
    const EncoderBlock& block = Dv().blocks.front();
    // Type 7, 8000000, 720 and the 4000000 to 8300000 bounds are the DVD_HQ values the presets
    // test expects.
    EXPECT_EQ(block.format, 7);
    EXPECT_EQ(block.videoBitRate, 8000000);
    EXPECT_EQ(block.width, 720);
    EXPECT_EQ(block.height, c.height);
    EXPECT_FLOAT_EQ(block.frameRate, c.recorded);
    EXPECT_STREQ(block.gop, "IBBPBBPBBPBBPBBP");
    EXPECT_EQ(block.capabilities, 1);
    EXPECT_EQ(block.field364, 1);
    EXPECT_EQ(block.field372, 2);
    EXPECT_EQ(block.field376, 1);
    EXPECT_EQ(block.audioBitRate, 224);
    EXPECT_EQ(block.field384, 1);
    EXPECT_EQ(block.field388, 1);
    EXPECT_EQ(block.lowerRate, 4000000);
    EXPECT_EQ(block.upperRate, 8300000);
    EXPECT_TRUE(Dv().Saw("15 1"));
    ASSERT_EQ(Act("Video Stop Capturing"), S_OK);
    ASSERT_EQ(Act("Video Capture Video Return"), S_OK);
  }
}

TEST_F(CaptureTest, WithoutADiscFormatTheEngineKeepsItsOwnRecord) {
  OpenOnDv();
  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  // With the default vendor no disc format is in use, so no settings record is handed over before
  // "15 1".
  EXPECT_TRUE(Dv().blocks.empty()) << "a DV file capture";
  EXPECT_TRUE(Dv().Saw("15 1"));
}

TEST_F(CaptureTest, StartingSelectsAndUnmutesTheLineIn) {
  // The microphone selected and the line in muted: the capture would be silent.
  core_->audio->SetRecordingMute(0, 1);
  core_->audio->SelectRecordingSource(1);
  OpenOnDv();
  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  int selected = 0, mute = 1;
  float volume = 0;
  DWORD type = 0;
  ASSERT_EQ(core_->audio->GetRecordingLineState(0, &selected, &mute, &volume, &type), S_OK);
  EXPECT_EQ(type, 4098u);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(mute, 0);
  ASSERT_EQ(core_->audio->GetRecordingLineState(1, &selected, &mute, &volume, &type), S_OK);
  EXPECT_EQ(selected, 0);
}

TEST_F(CaptureTest, HardDiskCaptureShowsItsTimeUntilStopped) {
  OpenOnDv();
  // 3725 seconds, which the ticks show as 1:2:5.
  Dv().captureSeconds = 3725;
  page_.calls.clear();
  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  EXPECT_EQ(Video().m_bCapturing, 1);
  EXPECT_EQ(Video().m_nPlayState, 2);
  // The start shows 0:0:0 at once, before any timer tick has read the engine's time.
  EXPECT_TRUE(page_.Saw("ShowCaptureToHD 0:0:0"));
  EXPECT_TRUE(PumpFor(30000, [&] { return page_.Saw("ShowCaptureToHD 1:2:5"); })) << "the timer reaches page slot 7";
  // A second start while capturing is refused.
  EXPECT_NE(Act("Video Start Capturing"), S_OK) << "already capturing";
  frame_.calls.clear();
  ASSERT_EQ(Act("Video Stop Capturing"), S_OK);
  EXPECT_TRUE(Dv().Saw("15 0"));
  EXPECT_EQ(Video().m_bCapturing, 0);
  EXPECT_EQ(Video().m_nPlayState, 2);
  EXPECT_TRUE(FrameSaw("ShowOsdStringId STOP @2000"));
  EXPECT_EQ(Video().m_nHDCaptureTimer, 0u);
  const int ticks = page_.CountStartingWith("ShowCaptureToHD");
  // 1300 ms spans more than one of the once-a-second ticks, so an unchanged count shows the timer
  // is gone.
  PumpFor(1300);
  EXPECT_EQ(page_.CountStartingWith("ShowCaptureToHD"), ticks) << "timer killed";
}

TEST_F(CaptureTest, StoppingAnMpegCamcorderCapturePausesTheTape) {
  Dv().kind = 2;
  ASSERT_NO_FATAL_FAILURE(CapturingOnDv());
  ASSERT_EQ(Act("Video Stop Capturing"), S_OK);
  // An MPEG camcorder's stop pauses the tape ("17") rather than stopping it, leaving the transport
  // state at 3.
  EXPECT_EQ(Dv().calls, (std::vector<std::string>{"15 0", "17"}));
  EXPECT_EQ(Video().m_nTransportState, 3);
}

TEST_F(CaptureTest, FailedStartOrStopOnlyRedraws) {
  OpenOnDv();
  // With slot 15 refused, the start fails, leaves no timer and only redraws the page.
  Dv().failing.insert(15);
  page_.calls.clear();
  EXPECT_NE(Act("Video Start Capturing"), S_OK);
  EXPECT_EQ(Video().m_bCapturing, 0);
  EXPECT_EQ(page_.calls, (std::vector<std::string>{"Redraw 1"}));
  EXPECT_EQ(Video().m_nHDCaptureTimer, 0u);
  Dv().failing.clear();
  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  // The capture is running again; a refused stop then shows no STOP notice.
  Dv().failing.insert(15);
  frame_.calls.clear();
  EXPECT_NE(Act("Video Stop Capturing"), S_OK);
  EXPECT_FALSE(FrameSaw("ShowOsdStringId STOP @2000"));
}

TEST_F(CaptureTest, DiscCaptureUsesTheDiscRecordAndItsOwnTimer) {
  // The disc writer makes the disc target available, and one step right moves the target from 0 to
  // 1, whose kind is 1.
  Dv().discWriter = true;
  OpenOnDv();
  ASSERT_EQ(Act("Video Capturing Disc Type Right"), S_OK);
  ASSERT_EQ(Video().m_nCaptureTarget, 1);
  EXPECT_EQ(Video().m_nCaptureTargetKind, 1);
  Dv().calls.clear();
  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  // Drive 0 is selected ("30 0") before the disc capture starts ("31").
  EXPECT_TRUE(Dv().Saw("30 0"));
  EXPECT_TRUE(Dv().Saw("31"));
  ASSERT_FALSE(Dv().blocks.empty());
  const EncoderBlock& block = Dv().blocks.back();
  EXPECT_EQ(block.format, 7);
  EXPECT_EQ(std::string(block.filePath), Video().m_strCapturedFolder + "/default.mpg");
  // The disc record differs from the hard-disk one: video rate 8300000, height 480 even at the
  // fake's 25 frame rate, and field384 7.
  EXPECT_EQ(block.videoBitRate, 8300000);
  EXPECT_EQ(block.height, 480);
  EXPECT_EQ(block.field384, 7);
  EXPECT_FALSE(page_.Saw("ShowCaptureToHD 0:0:0")) << "the disc capture shows its own time";
  Dv().captureSeconds = 61;
  // The engine's Notify11 comes before the disc time is shown. 61 seconds reads as 0:1:1.
  Dv().sink->Notify11(0, 0);
  EXPECT_TRUE(PumpFor(30000, [&] { return page_.Saw("ShowCaptureToDVD 0:1:1"); }));
  ASSERT_EQ(Act("Video Stop Capturing"), S_OK);
  EXPECT_TRUE(Dv().Saw("32"));
  EXPECT_EQ(Video().m_nDiscCaptureTimer, 0u);
}

// Two disc types: left from 0 wraps to 1, and right from 1 wraps back to 0, whose kind is 2.
TEST_F(CaptureTest, DiscTypeAndFormatStepsWrap) {
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  ASSERT_EQ(Video().m_nCaptureTarget, 0);
  page_.calls.clear();
  ASSERT_EQ(Act("Video Capturing Disc Type Left"), S_OK);
  EXPECT_EQ(Video().m_nCaptureTarget, 1) << "left at 0 goes to the last type";
  EXPECT_EQ(page_.calls, (std::vector<std::string>{"Redraw 0"}));
  ASSERT_EQ(Act("Video Capturing Disc Type Right"), S_OK);
  EXPECT_EQ(Video().m_nCaptureTarget, 0);
  EXPECT_EQ(Video().m_nCaptureTargetKind, 2);
  // Other vendors step the recording profiles.
  ASSERT_EQ(Act("Video Capturing Disc Format Left"), S_OK);
  EXPECT_EQ(Video().m_strProfileName, "Burn DVD");
  ASSERT_EQ(Act("Video Capturing Disc Format Right"), S_OK);
  EXPECT_EQ(Video().m_strProfileName, "DVD SP");
}

TEST_F(CaptureTest, Vendor2StepsTheDiscFormats) {
  frame_.vendor = 2;
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  // Five formats, starting at "DVD HQ": left wraps to "VCD", then two steps right pass "DVD HQ"
  // and land on "DVD SP" at index 1.
  ASSERT_EQ(Act("Video Capturing Disc Format Left"), S_OK);
  EXPECT_EQ(Video().m_strDiscFormat, "VCD");
  ASSERT_EQ(Act("Video Capturing Disc Format Right"), S_OK);
  ASSERT_EQ(Act("Video Capturing Disc Format Right"), S_OK);
  EXPECT_EQ(Video().m_strDiscFormat, "DVD SP");
  EXPECT_EQ(Video().m_nDiscTypeIndex, 1);
}

// The capture settings, opened from the capture page, are not drawn under
// the live picture (a window of its own over the page) nor its notice; the
// camcorder stays open, and the capture page opened again places the picture
// of the input picked there.
TEST_F(CaptureTest, TheCaptureSettingsShowWithoutTheLivePicture) {
  OpenOnDv();
  ASSERT_EQ(Dv().owner, page_.window);
  frame_.calls.clear();
  ASSERT_EQ(Act("Video Capture Setting"), S_OK);
  EXPECT_EQ(Video().m_nView, VIDEO_VIEW_CAPTURE_SETTING);
  // The engine is given a null window, so the tape's picture is not drawn over the settings.
  EXPECT_EQ(Dv().owner, nullptr) << "the tape's picture still drawn over the settings";
  EXPECT_TRUE(FrameSaw("HideOsd"));
  EXPECT_TRUE(Dv().open);
  ASSERT_EQ(Act("Video Capturing Disc Type Right"), S_OK);
  EXPECT_EQ(Video().m_nCaptureTarget, 1);
  // Back to the page the capture was opened from: no picture there either.
  ASSERT_EQ(Act("Video Setting Return"), S_OK);
  EXPECT_EQ(Video().m_nView, VIDEO_VIEW_FOLDER);
  EXPECT_EQ(Dv().owner, nullptr);
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  ASSERT_EQ(Act("Video Capture DV"), S_OK);
  // Picking DV again places the picture back in the page's region.
  EXPECT_EQ(Dv().owner, page_.window);
  EXPECT_EQ(Dv().window.left, 100);
  EXPECT_EQ(Dv().window.bottom, 350);

  // The camera's picture likewise, and the camcorder's, which the camera
  // took the place of, is not left behind with its last frame.
  ASSERT_EQ(Act("Video Capture Webcam"), S_OK);
  // Taking the camera releases the camcorder, and its picture's window is set to null as well.
  EXPECT_EQ(Dv().owner, nullptr) << "the released camcorder's picture left on the page";
  Grabber().calls.clear();
  ASSERT_EQ(Act("Video Capture Setting"), S_OK);
  // "8 0" is the grabber's picture taken off as the settings open.
  EXPECT_TRUE(Grabber().Saw("8 0"));
  EXPECT_EQ(Dv().owner, nullptr);
  ASSERT_EQ(Act("Video Setting Return"), S_OK);
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  Grabber().calls.clear();
  ASSERT_EQ(Act("Video Capture Webcam"), S_OK);
  // The camera's picture fills the region: 500 - 100 = 400 wide and 350 - 50 = 300 high.
  EXPECT_TRUE(Grabber().Saw("7 400 300"));
  EXPECT_TRUE(Grabber().Saw("8 1"));
  // Back to the camcorder: the camera's stopped preview goes too.
  Grabber().calls.clear();
  ASSERT_EQ(Act("Video Capture DV"), S_OK);
  // Switching back to the camcorder takes the camera's picture off ("8 0") before the camcorder's
  // is placed.
  EXPECT_TRUE(Grabber().Saw("8 0"));
  EXPECT_EQ(Dv().owner, page_.window);
}

// A running capture stays in the person's hands: the settings wait for its
// stop (they choose the disc type the stop depends on, and their return goes
// on past the capture page, where nothing could stop it), so the picture
// stays, Stop reaches the engine and the capturing flag follows it.
TEST_F(CaptureTest, TheSettingsWaitForARunningCaptureToStop) {
  struct Case {
    const char* input;
    bool camcorder;
  };
  // One pass for each engine: the camcorder through IDvGrab and the camera through the grabber.
  for (const Case c : {Case{"Video Capture DV", true}, Case{"Video Capture Webcam", false}}) {
    SCOPED_TRACE(c.input);
    ASSERT_EQ(Act("Video Capture Video"), S_OK);
    ASSERT_EQ(Act(c.input), S_OK);
    ASSERT_EQ(Act("Video Start Capturing"), S_OK);
    // Kept to show the settings leave the picture as it was; on the camera pass it is whatever the
    // camcorder's release left.
    const plat::HWND camcorderPicture = Dv().owner;
    Dv().calls.clear();
    Grabber().calls.clear();
    // Refused while capturing: the view, the picture, the flag and the time's timer all stay.
    EXPECT_NE(Act("Video Capture Setting"), S_OK);
    EXPECT_EQ(Video().m_nView, VIDEO_VIEW_CAPTURE);
    EXPECT_EQ(Dv().owner, camcorderPicture);
    EXPECT_FALSE(Grabber().Saw("8 0")) << "the camera's picture taken off the capture page";
    EXPECT_EQ(Video().m_bCapturing, 1);
    EXPECT_NE(Video().m_nHDCaptureTimer, 0u) << "the capture time stopped";

    ASSERT_EQ(Act("Video Stop Capturing"), S_OK);
    if (c.camcorder) {
      EXPECT_TRUE(Dv().Saw("15 0"));
      EXPECT_FALSE(Dv().capturing);
    } else {
      // The camera's capture is stopped through the grabber's slot 25 with 0.
      EXPECT_TRUE(Grabber().Saw("25 0"));
    }
    EXPECT_EQ(Video().m_bCapturing, 0);
    // Stopped, the settings open and lead back.
    ASSERT_EQ(Act("Video Capture Setting"), S_OK);
    EXPECT_EQ(Video().m_nView, VIDEO_VIEW_CAPTURE_SETTING);
    ASSERT_EQ(Act("Video Setting Return"), S_OK);
  }
}

// The settings opened over a playing tape: its stop is kept, its notice is
// the capture page's and not drawn over the settings.
TEST_F(CaptureTest, ATapeThatStopsUnderTheSettingsLeavesNoNoticeThere) {
  OpenOnDv();
  ASSERT_EQ(Video().m_nTransportState, 2);
  ASSERT_EQ(Act("Video Capture Setting"), S_OK);
  frame_.calls.clear();
  // The engine reports a stop under the settings: the state follows it, but no STOP notice is
  // shown there.
  Dv().sink->Notify2(0, 0);
  EXPECT_EQ(Video().m_nTransportState, 1);
  EXPECT_FALSE(FrameSaw("ShowOsdStringId STOP @2000"));
}

TEST_F(CaptureTest, ReturnKillsTheTimersAndClosesTheEngine) {
  OpenOnDv();
  Dv().captureSeconds = 2;
  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  frame_.calls.clear();
  page_.calls.clear();
  ASSERT_EQ(Act("Video Capture Video Return"), S_OK);
  // The return closes the engine ("4"), clears the page's capture state and drops the grabber's
  // notify target ("4 null").
  EXPECT_TRUE(Dv().Saw("4"));
  EXPECT_FALSE(Dv().open);
  EXPECT_EQ(Video().m_bDVOpened, 0);
  EXPECT_EQ(Video().m_nCaptureSource, VIDEO_SOURCE_NONE);
  EXPECT_EQ(Video().m_nPlayState, 0);
  EXPECT_EQ(Video().m_bCapturing, 0);
  EXPECT_EQ(Video().m_nHDCaptureTimer, 0u);
  EXPECT_EQ(Video().m_nView, VIDEO_VIEW_FOLDER);
  EXPECT_EQ(Video().m_nCaptureMode, 0);
  EXPECT_TRUE(FrameSaw("HideOsd"));
  EXPECT_TRUE(FrameSaw("SetCaptionBarVisible 0 0"));
  EXPECT_TRUE(Grabber().Saw("4 null"));
  // A second and more after the return, no capture time has reached the page.
  PumpFor(1300);
  EXPECT_EQ(page_.CountStartingWith("ShowCapture"), 0) << "no tick into the left page";
}

TEST_F(CaptureTest, ReturnWithoutTheDefaultFolderGoesToTheDeviceSelection) {
  // Without the default folder, the return goes to the device selection instead of the folder
  // view.
  std::filesystem::remove_all(Video().m_strDefaultFolder);
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  ASSERT_EQ(Act("Video Capture Video Return"), S_OK);
  EXPECT_EQ(Video().m_nView, VIDEO_VIEW_DEVICES);
}

TEST_F(CaptureTest, LeavingTheModuleStopsTheCaptureTimersAndTheEngine) {
  OpenOnDv();
  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  // Leaving the module with a capture running closes the engine and kills the hard-disk timer.
  ASSERT_EQ(Act("Home"), S_OK);
  EXPECT_FALSE(Dv().open);
  EXPECT_EQ(Video().m_nHDCaptureTimer, 0u);
  EXPECT_EQ(Video().m_bDVOpened, 0);
}

TEST_F(CaptureTest, AnalogueInputsGoThroughTheGrabber) {
  struct Case {
    const char* action;
    int source;
    const char* select;
  };
  // Each analogue input has its own grabber select slot: 123, 124 or 125.
  const Case cases[] = {{"Video Capture Webcam", VIDEO_SOURCE_WEBCAM, "123"},
                        {"Video Capture Composite", VIDEO_SOURCE_COMPOSITE, "124"},
                        {"Video Capture SVideo", VIDEO_SOURCE_SVIDEO, "125"}};
  OpenOnDv();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    Grabber().calls.clear();
    Dv().calls.clear();
    ASSERT_EQ(Act(c.action), S_OK);
    // SelectDevice(-1) releases the camcorder; the fake accepts it because -1 is below its camera
    // count.
    EXPECT_TRUE(Dv().Saw("27 -1")) << "the camcorder is released";
    EXPECT_EQ(Video().m_nCaptureSource, c.source);
    EXPECT_EQ(Video().m_nDVDeviceState, 1);
    EXPECT_EQ(Video().m_nPlayState, 2);
    EXPECT_TRUE(Grabber().Saw(c.select));
    EXPECT_TRUE(Grabber().Saw("22 1"));
    // The picture is placed at the region's corner (100, 50) and sized 400x300.
    EXPECT_TRUE(Grabber().Saw("6 100 50"));
    EXPECT_TRUE(Grabber().Saw("7 400 300"));
    EXPECT_TRUE(Grabber().Saw("8 1"));
  }
  Grabber().calls.clear();
  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  // The start hands the grabber the profile at index 0, "DVD SP", then starts recording ("25 1").
  EXPECT_TRUE(Grabber().Saw("44 DVD SP"));
  EXPECT_TRUE(Grabber().Saw("25 1"));
  EXPECT_EQ(Video().m_bCapturing, 1);
  ASSERT_EQ(Act("Video Stop Capturing"), S_OK);
  EXPECT_TRUE(Grabber().Saw("25 0"));
  EXPECT_EQ(Video().m_bCapturing, 0);
  EXPECT_EQ(Video().m_nPlayState, 2);
}

TEST_F(CaptureTest, ARecordingsEndPutsTheLivePictureBackInItsRegion) {
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  ASSERT_EQ(Act("Video Capture Webcam"), S_OK);
  ASSERT_NE(Grabber().sink, nullptr);
  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  ASSERT_EQ(Act("Video Stop Capturing"), S_OK);
  // The engine ends the recording and sets its picture back to its own
  // size: the TV controller hears of it as ever (the preview runs again),
  // and the picture fills the page's region once more.
  Grabber().calls.clear();
  // Called as the grabber would call it, on the sink the TV controller set.
  Grabber().sink->OnRecordingEnded(&Grabber());
  EXPECT_TRUE(Grabber().Saw("22 1"));
  EXPECT_TRUE(Grabber().Saw("6 100 50"));
  EXPECT_TRUE(Grabber().Saw("7 400 300"));
  EXPECT_TRUE(Grabber().Saw("8 1"));
  // Off the capture page nothing is placed; the page going hid the picture.
  IGrabberEventSink* sink = Grabber().sink;
  Grabber().calls.clear();
  ASSERT_EQ(Act("Video Capture Video Return"), S_OK);
  EXPECT_TRUE(Grabber().Saw("8 0"));
  Grabber().calls.clear();
  sink->OnRecordingEnded(&Grabber());
  EXPECT_FALSE(Grabber().Saw("7 400 300"));
}

TEST_F(CaptureTest, FailedAnalogueSelectLeavesNoInput) {
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  // Slot 124 is the composite select, so only that input fails.
  Grabber().failing.insert(124);
  EXPECT_NE(Act("Video Capture Composite"), S_OK);
  EXPECT_EQ(Video().m_nCaptureSource, VIDEO_SOURCE_NONE);
}

TEST_F(CaptureTest, WithoutTheGrabberTheAnalogueInputsAreUnavailable) {
  // With no grabber served, the analogue inputs are marked missing, while the camcorder is not
  // affected.
  grabberOn_ = false;
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  EXPECT_EQ(Video().m_bHasWebcam, 0);
  EXPECT_EQ(Video().m_bHasComposite, 0);
  EXPECT_NE(Act("Video Capture Webcam"), S_OK);
  EXPECT_EQ(Video().m_bHasDV, 1) << "the camcorder still works";
}

TEST_F(CaptureTest, TapeEventsSetThePlayStateOnlyWhileNotCapturing) {
  OpenOnDv();
  struct Case {
    int slot;
    int state;
    const char* notice;
  };
  // Each event slot gives a state and a notice: 0 play 2, 1 pause 3, 3 rewind 4, 4 fast forward 5,
  // 2 stop 1. The last case leaves the tape stopped.
  for (const Case c : {Case{1, 3, "PAUSE"}, Case{0, 2, "PLAY"}, Case{3, 4, "REWIND"}, Case{4, 5, "FASTFORWARD"},
                       Case{2, 1, "STOP"}}) {
    SCOPED_TRACE(c.slot);
    frame_.calls.clear();
    switch (c.slot) {
      case 0: Dv().sink->Notify0(0, 0); break;
      case 1: Dv().sink->Notify1(0, 0); break;
      case 2: Dv().sink->Notify2(0, 0); break;
      case 3: Dv().sink->Notify3(0, 0); break;
      default: Dv().sink->Notify4(0, 0); break;
    }
    EXPECT_EQ(Video().m_nTransportState, c.state);
    EXPECT_TRUE(FrameSaw(std::string("ShowOsdStringId ") + c.notice + " @2000"));
  }
  // The same state again shows no notice; while capturing nothing changes.
  frame_.calls.clear();
  // Already in state 1, so a second stop event shows nothing.
  Dv().sink->Notify2(0, 0);
  EXPECT_TRUE(frame_.calls.empty());
  // The start from a stopped tape plays it first, so the state is 2. A pause event during the
  // capture then leaves that state as it is.
  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  Dv().sink->Notify1(0, 0);
  EXPECT_EQ(Video().m_nTransportState, 2);
}

TEST_F(CaptureTest, TapeEndWhileCapturingStopsTheCapture) {
  ASSERT_NO_FATAL_FAILURE(CapturingOnDv());
  // The tape's end while capturing stops the capture ("15 0") and then the tape ("18").
  Dv().sink->Notify8(0, 0);
  EXPECT_EQ(Dv().calls, (std::vector<std::string>{"15 0", "18"}));
  EXPECT_EQ(Video().m_bCapturing, 0);
}

TEST_F(CaptureTest, CaptureEndAndNotAviFlag) {
  OpenOnDv();
  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  // Notify9 sets the not-AVI flag; Notify10 clears it and ends the capture, killing the timer
  // without touching the tape.
  Dv().sink->Notify9(0, 0);
  EXPECT_EQ(Video().m_bNotAvi, 1);
  Dv().sink->Notify10(0, 0);
  EXPECT_EQ(Video().m_bNotAvi, 0);
  EXPECT_EQ(Video().m_bCapturing, 0);
  EXPECT_EQ(Video().m_nTransportState, 2) << "the tape plays on";
  EXPECT_EQ(Video().m_nHDCaptureTimer, 0u);
}

TEST_F(CaptureTest, ACaptureFromAStillTapePlaysItAndItsStopLeavesTheTapeAsItGoes) {
  OpenOnDv();
  ASSERT_EQ(Act("Video Capture Pause"), S_OK);
  Dv().calls.clear();
  frame_.calls.clear();
  // Paused: the tape plays first, then the capture starts.
  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  ASSERT_FALSE(Dv().calls.empty());
  // The tape is played ("16") before the capture starts ("15 1").
  EXPECT_EQ(Dv().calls.front(), "16");
  EXPECT_EQ(Dv().calls.back(), "15 1");
  EXPECT_EQ(Video().m_nTransportState, 2);
  EXPECT_TRUE(FrameSaw("ShowOsdStringId PLAY @2000"));
  // Paused during the capture, then the capture stopped: the tape stays
  // paused, and the engine's word that the capture ended changes nothing.
  ASSERT_EQ(Act("Video Pause"), S_OK);
  Dv().calls.clear();
  ASSERT_EQ(Act("Video Stop Capturing"), S_OK);
  // Stopping while paused sends no tape command, only "15 0"; the later capture-end event keeps
  // the tape paused.
  EXPECT_EQ(Dv().calls, (std::vector<std::string>{"15 0"}));
  Dv().sink->Notify10(0, 0);
  EXPECT_EQ(Video().m_bCapturing, 0);
  EXPECT_EQ(Video().m_nTransportState, 3);
  // A tape that will not play is not captured, and the person is told.
  Dv().failing.insert(16);
  Dv().calls.clear();
  frame_.calls.clear();
  EXPECT_NE(Act("Video Start Capturing"), S_OK);
  EXPECT_FALSE(Dv().Saw("15 1"));
  EXPECT_EQ(Video().m_bCapturing, 0);
  EXPECT_TRUE(FrameSaw("ShowOsdText Capture failed: the tape does not play @2000"));
}

TEST_F(CaptureTest, LostCamcorderEndsTheDvInputThroughTheReturn) {
  OpenOnDv();
  ASSERT_EQ(Act("Video Start Capturing"), S_OK);
  // Unplugged mid-capture: the engine finishes the file, then the device
  // list no longer has the camcorder.
  Dv().cameras = 0;
  Dv().sink->Notify10(0, 0);
  Dv().sink->Notify6(0, 0);
  EXPECT_EQ(Video().m_nHDCaptureTimer, 0u);
  EXPECT_EQ(Video().m_nCaptureSource, VIDEO_SOURCE_NONE);
  EXPECT_EQ(Video().m_nView, VIDEO_VIEW_FOLDER);
  EXPECT_FALSE(Dv().open);
}

TEST_F(CaptureTest, CamcorderArrivalAndRemovalOffTheDvInput) {
  Dv().cameras = 0;
  ASSERT_EQ(Act("Video Capture Video"), S_OK);
  ASSERT_EQ(Video().m_bHasDV, 0);
  Dv().cameras = 1;
  Dv().kind = 2;
  page_.calls.clear();
  // A device event with a camcorder listed marks DV available, reads its kind (2) and redraws the
  // page.
  Dv().sink->Notify6(0, 0);
  EXPECT_EQ(Video().m_bHasDV, 1);
  EXPECT_EQ(Video().m_nDeviceKind, 2);
  EXPECT_TRUE(page_.Saw("Redraw 1"));
  // Arrival on the DV input selects the first camcorder again.
  ASSERT_EQ(Act("Video Capture DV"), S_OK);
  Dv().calls.clear();
  // The arrival event on the DV input selects camcorder 0 again.
  Dv().sink->Notify5(0, 0);
  EXPECT_TRUE(Dv().Saw("27 0"));
  // Away from the capture page the events change nothing.
  ASSERT_EQ(Act("Video Capture Video Return"), S_OK);
  // On the recent view, a device event with no camcorder listed leaves m_bHasDV at 1.
  Video().m_nView = VIDEO_VIEW_RECENT;
  Dv().cameras = 0;
  system_->Capture().DvGrabEventSink()->Notify6(0, 0);
  EXPECT_EQ(Video().m_bHasDV, 1);
}

}  // namespace
}  // namespace capture_test
