// Video discs on a virtual writer: photos and clips transcoded with FFmpeg,
// authored by dvdauthor/genisoimage or vcdimager; the DVD image opens with
// libdvdread, the VCD's CUE/BIN with libcdio. A broken photo or a cancel
// ends the job, keeps the previous image and leaves no work files.
#include <cdio/cdio.h>

#include <filesystem>

#include "outside/authoring/mpeg_target.h"
#include "outside/authoring/transcode.h"
#include "platform/win/window.h"
#include "tests/outside/authoring/authoring_fixtures.h"
#include "tests/outside/authoring/dvd_summary.h"
#include "tests/outside/authoring/engine_harness.h"
#include "tests/support/test_window.h"

namespace authoring_test {
namespace {

namespace fs = std::filesystem;

// Every case here burns to a virtual writer D: whose image lives in the sandbox's discs folder.
class VideoDiscTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fs::create_directories(Path("discs"));
    ::setenv("LC_ALL", "en_GB.UTF-8", 1);  // PAL
  }
  void TearDown() override {
    ::unsetenv("LC_ALL");
    EngineTest::TearDown();
  }
  // Sets the disc type and elements, then makes the controller's calls in its order: element
  // count, format record, the transcode stage's check, start, wait and finish, then the verify,
  // eject and simulate flags.
  void Elements(int discType, const std::vector<std::string>& paths) {
    ASSERT_EQ(engine_->Initialize(), plat::S_OK);
    ASSERT_EQ(engine_->SetDiscType(discType), plat::S_OK);
    for (const auto& p : paths) ASSERT_EQ(engine_->AddElement(p.c_str()), plat::S_OK);
    // The burn's order of calls, as the controller makes them.
    int count = 0;
    // -1 asks about all elements; the count must equal the number of paths added.
    ASSERT_EQ(engine_->GetElementCount(-1, &count), plat::S_OK);
    ASSERT_EQ(count, static_cast<int>(paths.size()));
    AuthoringFormatRecord format{};
    format.averageBitRate = 8000000;
    format.minimumBitRate = 4000000;
    format.maximumBitRate = 8300000;
    format.audioKbps = 224;
    format.field124 = 5;
    ASSERT_EQ(engine_->SetVideoFormat(&format, -1), plat::S_OK);
    int done = 1;
    // Before any job, the transcode stage reports that it is not done.
    ASSERT_EQ(engine_->IsStageDone(kAuthoringStageTranscode, &done), plat::S_OK);
    EXPECT_EQ(done, 0);
    ASSERT_EQ(engine_->StartStage(kAuthoringStageTranscode), plat::S_OK);
    int running = 1;
    // `running` is filled in by WaitStage but not checked.
    ASSERT_EQ(engine_->WaitStage(kAuthoringStageTranscode, &running), plat::S_OK);
    ASSERT_EQ(engine_->FinishStage(kAuthoringStageTranscode), plat::S_OK);
    ASSERT_EQ(engine_->SetVerify(1), plat::S_OK);
    ASSERT_EQ(engine_->SetEjectAfter(1), plat::S_OK);
    ASSERT_EQ(engine_->SetSimulate(0), plat::S_OK);
  }
  // The authored DVD folder the engine keeps after a burn, under the sandbox home's cache.
  std::string DvdFolder() const { return dir_ + "/home/.cache/Marivel/Work Folder/DVD Folder"; }
};

// Photos of three formats, an Exif-turned JPEG and a BMP among them, each become one chapter of a
// single title.
TEST_F(VideoDiscTest, ThreePhotosMakeADvdOfOneTitleWithAChapterEach) {
  const std::string iso = Path("discs/dvd.iso");
  DeclareDrive('D', iso, "cdrom", true);
  Elements(kAuthoringDiscDvd, {Fixture("photo1.jpg"), Fixture("turned.jpg"), Fixture("photo.bmp")});
  RecordingSink sink;
  ASSERT_TRUE(Burn(sink, Path("work")));
  ASSERT_EQ(sink.statuses.back().stage, kAuthoringStageDone) << std::hex << sink.statuses.back().result;
  // Each photo was shown in the preview as the job came to it, on this
  // thread.
  EXPECT_EQ(sink.previews, (std::vector<int>{0, 1, 2}));
  // Preview requests reach the sink on the test thread, the one pumping messages.
  for (const std::thread::id& thread : sink.previewThreads) EXPECT_EQ(thread, std::this_thread::get_id());

  const DvdSummary dvd = ReadDvd(iso);
  ASSERT_TRUE(dvd.ok);
  EXPECT_EQ(dvd.titles, 1);
  EXPECT_EQ(dvd.chapters, 3);
  // About 15 s for three photos, so about 5 s each when no still duration is set; compare the 2 s
  // case below.
  EXPECT_NEAR(dvd.seconds, 15, 1);
  // The work folder is emptied after a successful job.
  EXPECT_TRUE(fs::is_empty(Path("work")));
  // The authored VIDEO_TS is kept; burning that folder again gives a disc too.
  ASSERT_TRUE(fs::is_regular_file(DvdFolder() + "/VIDEO_TS/VIDEO_TS.IFO"));

  // A second image path, so the copy is read from a fresh file and not from the first disc.
  const std::string again = Path("discs/again.iso");
  DeclareDrive('D', again, "cdrom", true);
  ASSERT_EQ(engine_->Initialize(), plat::S_OK);
  // A folder burn: source and target are the kept DVD folder, written as ISO/UDF with a mixed-case
  // label.
  ASSERT_EQ(engine_->SetSourceFolder(DvdFolder().c_str()), plat::S_OK);
  ASSERT_EQ(engine_->SetFileSystem(kAuthoringFsIsoUdf), plat::S_OK);
  ASSERT_EQ(engine_->SetTarget(DvdFolder().c_str()), plat::S_OK);
  ASSERT_EQ(engine_->SetVolumeLabel("Marivel Product"), plat::S_OK);
  RecordingSink sink2;
  ASSERT_EQ(engine_->SetEventSink(&sink2), plat::S_OK);
  ASSERT_EQ(engine_->BurnFolder(), plat::S_OK);
  // BurnFolder reports through the same sink and message pump as StartBurning.
  ASSERT_TRUE(PumpUntil([&] { return sink2.Ended(); }));
  ASSERT_EQ(sink2.statuses.back().stage, kAuthoringStageDone) << std::hex << sink2.statuses.back().result;
  const DvdSummary copy = ReadDvd(again);
  EXPECT_EQ(copy.chapters, 3);
  // The UDF volume id keeps the label's case and spaces, unlike the upper-case ISO id of data
  // discs.
  EXPECT_EQ(copy.volumeId, "Marivel Product");
}

// The same two clips go through both flavours; each case declares D: again with its own sheet.
TEST_F(VideoDiscTest, TwoClipsMakeAVcdOrSvcdWithTwoMpegTracks) {
  struct Case {
    int discType;
    int flavour;
    const char* sheetName;
    const char* binLine;
  };
  const Case cases[] = {
      {kAuthoringDiscVcd, kAuthoringFlavourVcd, "vcd.cue", "FILE \"vcd.bin\" BINARY"},
      {kAuthoringDiscSvcd, kAuthoringFlavourSvcd, "svcd.cue", "FILE \"svcd.bin\" BINARY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheetName);
    const std::string sheet = Path(std::string("discs/") + c.sheetName);
    DeclareDrive('D', sheet, "cdrom", true);
    Elements(c.discType, {Fixture("clip1.avi"), Fixture("clip2.avi")});
    ASSERT_EQ(engine_->SetVideoFlavour(c.flavour), plat::S_OK);
    RecordingSink sink;
    ASSERT_TRUE(Burn(sink, Path("work")));
    ASSERT_EQ(sink.statuses.back().stage, kAuthoringStageDone) << std::hex << sink.statuses.back().result;
    const std::string text = test_support::ReadFile(sheet);
    // The sheet must name its BIN file by bare file name, as a binary track.
    EXPECT_NE(text.find(c.binLine), std::string::npos) << text;
    const std::string bin = fs::path(sheet).replace_extension(".bin").string();
    ASSERT_TRUE(fs::is_regular_file(bin));
    // Raw CD sectors are 2352 bytes, so the BIN size must be a whole number of them.
    EXPECT_EQ(fs::file_size(bin) % 2352, 0u);
    // libcdio opens the CUE sheet directly and counts its tracks.
    CdIo_t* cd = cdio_open(sheet.c_str(), DRIVER_UNKNOWN);
    ASSERT_NE(cd, nullptr);
    // The file system track, then one MPEG track per clip.
    EXPECT_EQ(cdio_get_num_tracks(cd), 3);
    cdio_destroy(cd);
    // Checked per case, so the work folder is also empty between jobs.
    EXPECT_TRUE(fs::is_empty(Path("work")));
  }
}

// At 2 s per photo, two photos give two chapters and about 4 s.
TEST_F(VideoDiscTest, PhotosShowForThePictureDurationGiven) {
  const std::string iso = Path("discs/dvd.iso");
  DeclareDrive('D', iso, "cdrom", true);
  Elements(kAuthoringDiscDvd, {Fixture("photo2.jpg"), Fixture("photo1.jpg")});
  // A duration of zero seconds is rejected.
  EXPECT_EQ(engine_->SetStillSeconds(0), plat::E_INVALIDARG);
  ASSERT_EQ(engine_->SetStillSeconds(2), plat::S_OK);
  RecordingSink sink;
  ASSERT_TRUE(Burn(sink, Path("work")));
  ASSERT_EQ(sink.statuses.back().stage, kAuthoringStageDone) << std::hex << sink.statuses.back().result;
  const DvdSummary dvd = ReadDvd(iso);
  EXPECT_EQ(dvd.chapters, 2);
  EXPECT_NEAR(dvd.seconds, 4, 1);
}

// photo2 burns fine in the other tests, so the failure must come from the truncated second photo,
// element 1.
TEST_F(VideoDiscTest, ATruncatedPhotoFailsTheJobAndKeepsThePreviousImage) {
  const std::string iso = Path("discs/dvd.iso");
  DeclareDrive('D', iso, "cdrom", true);
  test_support::WriteFile(iso, "previous");
  Elements(kAuthoringDiscDvd, {Fixture("photo2.jpg"), Fixture("truncated.jpg")});
  RecordingSink sink;
  ASSERT_TRUE(Burn(sink, Path("work")));
  EXPECT_EQ(sink.statuses.back().stage, kAuthoringStageFailed);
  EXPECT_EQ(sink.statuses.back().element, 1);
  // The previous image survives byte for byte.
  EXPECT_EQ(test_support::ReadFile(iso), "previous");
  EXPECT_TRUE(fs::is_empty(Path("work")));
}

// A minute of video keeps the job in the transcode stage long enough to cancel it there.
TEST_F(VideoDiscTest, CancelWhileTranscodingLeavesNoWorkFiles) {
  const std::string iso = Path("discs/dvd.iso");
  DeclareDrive('D', iso, "cdrom", true);
  test_support::WriteFile(iso, "previous");
  Elements(kAuthoringDiscDvd, {Fixture("d1_60s.avi")});
  RecordingSink sink;
  // Fails the test if the job ends before transcoding starts.
  ASSERT_NO_FATAL_FAILURE(StartUntilStage(sink, kAuthoringStageTranscoding));
  // The work folder holds the job's files while it runs.
  EXPECT_FALSE(fs::is_empty(Path("work")));
  // Cancel returns S_OK while the job runs; the final status carries E_ABORT, not the E_FAIL
  // passed in.
  ASSERT_EQ(engine_->Cancel(plat::E_FAIL), plat::S_OK);
  ASSERT_TRUE(PumpUntil([&] { return sink.Ended(); }));
  EXPECT_EQ(sink.statuses.back().stage, kAuthoringStageCancelled);
  EXPECT_EQ(sink.statuses.back().result, plat::E_ABORT);
  EXPECT_TRUE(fs::is_empty(Path("work")));
  EXPECT_EQ(test_support::ReadFile(iso), "previous");
  // Nothing runs any more: a second cancel has nothing to do.
  EXPECT_EQ(engine_->Cancel(plat::E_FAIL), plat::S_FALSE);
}

// Each element is fitted into the preview rectangle with its aspect ratio kept, and black bars
// fill the rest.
TEST_F(VideoDiscTest, PreviewShowsTheElementFittedInTheGivenRectangle) {
  plat::HWND owner =
      test_support::CreateTestWindow("AuthoringPreviewOwner", &plat::DefWindowProc, plat::WS_POPUP, 640, 480);
  ASSERT_TRUE(owner);
  plat::ShowWindow(owner, plat::SW_SHOW);
  ASSERT_EQ(engine_->Initialize(), plat::S_OK);
  ASSERT_EQ(engine_->AddElement(Fixture("photo1.jpg").c_str()), plat::S_OK);  // 4:3
  ASSERT_EQ(engine_->AddElement(Fixture("clip2.avi").c_str()), plat::S_OK);   // 16:9
  // Stored 600 x 800 with an Exif quarter turn: upright it is 4:3 and fills
  // a 4:3 rectangle; shown as stored it would have bars left and right.
  ASSERT_EQ(engine_->AddElement(Fixture("turned.jpg").c_str()), plat::S_OK);
  // The concrete class exposes the preview's picture and window, which the interface does not.
  auto* engine = static_cast<CAuthoringEngine*>(engine_.Get());
  const std::uint32_t kBlack = 0xFF000000u;
  struct Case {
    int element;
    plat::RECT rect;
    int x, y;      // a point of the bars, or of the picture
    bool black;
  };
  // Worked cases: 4:3 in 300 x 150 is 200 wide, leaving 50 px bars on each side, so x = 5 is
  // black. 16:9 in 200 x 150 is about 112 high with bars of about 19 px, so y = 3 is black. The
  // turned photo, upright, fills 200 x 150.
  const Case cases[] = {
      {0, {10, 10, 310, 160}, 5, 75, true},    // 4:3 in 2:1: bars left and right
      {1, {20, 20, 220, 170}, 100, 3, true},   // 16:9 in 4:3: bars above and below
      {2, {20, 20, 220, 170}, 3, 75, false},   // upright: no bars
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    // The rectangle is given as left, top, right and bottom in the owner, and the picture takes
    // its full size.
    ASSERT_EQ(engine_->SetPreviewWindow(owner, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom), plat::S_OK);
    ASSERT_EQ(engine_->SetPreviewElement(c.element, 0, 1, 1), plat::S_OK);
    int shown = 1;
    ASSERT_EQ(engine_->IsPreviewShown(&shown), plat::S_OK);
    // The preview is shown only when it is not shown yet, so later cases reuse the window.
    if (!shown) {
      ASSERT_EQ(engine_->ShowPreview(1), plat::S_OK);
    }
    ASSERT_EQ(engine_->PlayPreview(), plat::S_OK);
    int playing = 0;
    ASSERT_EQ(engine_->IsPreviewPlaying(&playing), plat::S_OK);
    EXPECT_EQ(playing, 1);
    const auto& picture = engine->Preview().picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), c.rect.right - c.rect.left);
    EXPECT_EQ(picture->height(), c.rect.bottom - c.rect.top);
    EXPECT_EQ(picture->pixel(c.x, c.y) == kBlack, c.black);
    // The centre always falls inside the picture, whatever the bars.
    EXPECT_NE(picture->pixel(picture->width() / 2, picture->height() / 2), kBlack);
    EXPECT_TRUE(plat::IsWindowVisible(engine->Preview().hwnd()));
    // The preview window is a child of the given owner.
    EXPECT_EQ(plat::GetParent(engine->Preview().hwnd()), owner);
  }
  // Three elements were added, so index 3 is out of range.
  EXPECT_EQ(engine_->SetPreviewElement(3, 0, 1, 1), plat::E_INVALIDARG);
  ASSERT_EQ(engine_->StopPreview(0), plat::S_OK);
  int playing = 1;
  engine_->IsPreviewPlaying(&playing);
  EXPECT_EQ(playing, 0);
  // Stopping the preview releases the picture.
  EXPECT_FALSE(engine->Preview().picture());
  engine_.Reset();  // the preview window goes with the engine, before its owner
  plat::DestroyWindow(owner);
}

// The PAL DVD frame is 720 x 576 shown as 4:3. A source is placed by its display aspect, which is
// width times sample aspect over height.
TEST(Letterbox, FitsThePictureIntoTheFourByThreeFrame) {
  const authoring::MpegTarget dvd = authoring::TargetFor(authoring::DiscKind::Dvd, true, AuthoringFormatRecord{});
  struct Case {
    int width, height, sarNum, sarDen;
    authoring::PlaceRect want;
  };
  // 1920 x 1080 is 16:9, so it takes 3/4 of 576 = 432 rows from y = 72. An upright 600 x 800 takes
  // (3/4) / (4/3) = 9/16 of 720, about 406 columns. 720 x 576 at 16:15 has a display aspect of 720
  // * 16 / (576 * 15) = 4/3, so it fills the frame.
  const Case cases[] = {
      {1600, 1200, 1, 1, {0, 0, 720, 576}},    // 4:3 fills the frame
      {1920, 1080, 1, 1, {0, 72, 720, 432}},   // 16:9: bars above and below
      {600, 800, 1, 1, {156, 0, 406, 576}},    // upright: bars left and right
      {720, 576, 16, 15, {0, 0, 720, 576}},    // a PAL 4:3 source fills it
  };
  for (const Case& c : cases) {
    const authoring::PlaceRect r = authoring::Letterbox(c.width, c.height, c.sarNum, c.sarDen, dvd);
    EXPECT_EQ(r.x, c.want.x) << c.width << "x" << c.height;
    EXPECT_EQ(r.y, c.want.y) << c.width << "x" << c.height;
    EXPECT_EQ(r.width, c.want.width) << c.width << "x" << c.height;
    EXPECT_EQ(r.height, c.want.height) << c.width << "x" << c.height;
  }
}

// A zeroed format record takes the standard's defaults; a given record's size and rate are kept
// within the disc's limits.
TEST(MpegTarget, DiscKindsStandardsAndFormatRecords) {
  AuthoringFormatRecord half{};
  half.averageBitRate = 1750000;
  half.width = 352;
  half.height = 240;
  AuthoringFormatRecord tooFast{};
  tooFast.averageBitRate = 24000000;
  struct Case {
    authoring::DiscKind kind;
    bool pal;
    AuthoringFormatRecord format;
    int width, height, fpsNum;
    std::int64_t bitRate;
    const char* muxer;
  };
  // The rows cover the PAL and NTSC defaults and a half-size record whose 240 rows become PAL's
  // 288. They also cover a 24 Mbit/s request held to 9000000 on DVD, SVCD's NTSC default, and a
  // VCD whose rate stays 1150000 whatever is asked.
  const Case cases[] = {
      {authoring::DiscKind::Dvd, true, {}, 720, 576, 25, 6000000, "dvd"},
      {authoring::DiscKind::Dvd, false, {}, 720, 480, 30000, 6000000, "dvd"},
      {authoring::DiscKind::Dvd, true, half, 352, 288, 25, 1750000, "dvd"},  // half height of the standard
      {authoring::DiscKind::Dvd, true, tooFast, 720, 576, 25, 9000000, "dvd"},
      {authoring::DiscKind::Svcd, false, {}, 480, 480, 30000, 2040000, "svcd"},
      {authoring::DiscKind::Vcd, true, tooFast, 352, 288, 25, 1150000, "vcd"},  // a VCD's rate is fixed
  };
  for (const Case& c : cases) {
    const authoring::MpegTarget t = authoring::TargetFor(c.kind, c.pal, c.format);
    EXPECT_EQ(t.width, c.width) << c.muxer << c.pal;
    EXPECT_EQ(t.height, c.height) << c.muxer << c.pal;
    EXPECT_EQ(t.fpsNum, c.fpsNum) << c.muxer << c.pal;
    EXPECT_EQ(t.videoBitRate, c.bitRate) << c.muxer << c.pal;
    EXPECT_STREQ(t.muxer, c.muxer);
  }
}

// FF D8 opens a JPEG, FF DA starts a scan and FF D9 ends the image. A JPEG counts as whole only
// when an end marker follows its last scan.
TEST(JpegLooksComplete, NeedsTheEndMarkerAfterTheLastScan) {
  const std::string whole = "\xFF\xD8\xFF\xDA" "data\xFF\xD9";
  EXPECT_TRUE(authoring::JpegLooksComplete(whole));
  EXPECT_TRUE(authoring::JpegLooksComplete(whole + "trailing bytes"));
  // The first 8 bytes cut off the trailing FF D9.
  EXPECT_FALSE(authoring::JpegLooksComplete(whole.substr(0, 8)));
  // An end marker with no scan before it is not enough.
  EXPECT_FALSE(authoring::JpegLooksComplete("\xFF\xD8\xFF\xE1 no scan \xFF\xD9"));
  // Data that does not start with the JPEG marker is not judged and passes.
  EXPECT_TRUE(authoring::JpegLooksComplete("BM not a jpeg"));
}

}  // namespace
}  // namespace authoring_test
