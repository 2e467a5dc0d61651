// The rip engines' rules on their own: progress reports, the Windows Media
// profile builder over an injected codec catalogue, and the MP3 compressor
// choice over an injected compressor catalogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/rip/mp3_catalogue.h"
#include "engines/rip/rip_engine.h"
#include "engines/rip/rip_source.h"
#include "engines/rip/wma_profile.h"
#include "tests/engines/rip/rip_fixtures.h"

namespace rip {
namespace {

using plat::E_FAIL;
using plat::E_INVALIDARG;
using plat::S_FALSE;
using plat::S_OK;

// ---- progress reports ----

TEST(RipProgressTest, EachStepReportsAsItsVariantDoes) {
  // Each row gives a variant, a position and a duration in the same units, the sink's answer to a
  // progress report, and the exact ordered log the sink must end with.
  struct Case {
    const char* name;
    Variant variant;
    std::int64_t position, duration;
    int answer;
    std::vector<std::string> expected;
  };
  // Traced from the rows: 5 of 10 logs only progress. If the sink answers 0, Wma adds finished but
  // Mp3 adds aborted. Mp3 at exactly 10 of 10 logs finished alone, and past the end it logs
  // nothing. 999999999 of 1000000000 logs progress and then finished. A duration of 0 logs nothing
  // in either variant.
  const Case cases[] = {
      {"wma halfway", Variant::Wma, 5, 10, 1, {"progress"}},
      {"wma answered 0 finishes", Variant::Wma, 5, 10, 0, {"progress", "finished"}},
      {"mp3 halfway", Variant::Mp3, 5, 10, 1, {"progress"}},
      {"mp3 answered 0 aborts", Variant::Mp3, 5, 10, 0, {"progress", "aborted"}},
      {"mp3 exactly at the end finishes only", Variant::Mp3, 10, 10, 0, {"finished"}},
      {"mp3 past the end reports nothing", Variant::Mp3, 11, 10, 0, {}},
      {"mp3 just below the end rounds to 1.0", Variant::Mp3, 999'999'999, 1'000'000'000, 1, {"progress", "finished"}},
      {"unknown duration reports nothing", Variant::Wma, 5, 0, 0, {}},
      {"unknown duration reports nothing (mp3)", Variant::Mp3, 5, 0, 0, {}},
  };
  // Each row builds a new sink and a new flag, so an end reported in one row cannot hide the end
  // in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rip_test::RecordingSink sink;
    // The rows show this answer deciding what follows a progress report: 0 turns a halfway report
    // into finished for Wma and aborted for Mp3.
    sink.answer = c.answer;
    bool finished = false;
    // The flag is passed by reference. The next test shows it carrying "end already reported"
    // across calls.
    ReportProgress(c.variant, &sink, c.position, c.duration, finished);
    EXPECT_EQ(sink.log, c.expected);
  }
}

// Two calls at 10 of 10 that share one flag log finished only once, so a run keeps a single flag
// for all its reports.
TEST(RipProgressTest, TheMp3EndIsReportedOncePerRun) {
  rip_test::RecordingSink sink;
  bool finished = false;
  ReportProgress(Variant::Mp3, &sink, 10, 10, finished);
  ReportProgress(Variant::Mp3, &sink, 10, 10, finished);
  EXPECT_EQ(sink.Count("finished"), 1);
  bool fresh = false;
  // With no sink the call leaves a new flag false.
  ReportProgress(Variant::Mp3, nullptr, 10, 10, fresh);  // no sink: nothing
  EXPECT_FALSE(fresh);
}

// ---- CD track paths ----

TEST(CdTrackPathTest, ADriveRootAndTrackNN) {
  struct Case {
    const char* path;
    bool parsed;
    const char* root;
    int index;
  };
  // Accepted: a drive letter and colon, an optional slash of either kind, Track and exactly two
  // digits, then .cda in any case. The root keeps the letter's case, so d: stays d:. Refused: one
  // digit, index 00, a subfolder, a digit as drive, another extension, a path without a drive, and
  // the empty string.
  const Case cases[] = {
      {"D:\\Track03.cda", true, "D:", 3},    {"d:/track12.CDA", true, "d:", 12}, {"R:Track01.cda", true, "R:", 1},
      {"D:\\Track3.cda", false, "", 0},      {"D:\\Track00.cda", false, "", 0}, {"D:\\sub\\Track01.cda", false, "", 0},
      {"1:\\Track01.cda", false, "", 0},     {"D:\\Track01.wav", false, "", 0}, {"/music/Track01.cda", false, "", 0},
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string root;
    int index = 0;
    // Root and index are compared only for accepted paths. Nothing is expected of them after a
    // refusal.
    EXPECT_EQ(ParseCdTrackPath(c.path, &root, &index), c.parsed) << c.path;
    if (!c.parsed) continue;
    EXPECT_EQ(root, c.root) << c.path;
    EXPECT_EQ(index, c.index) << c.path;
  }
}

// ---- the Windows Media profile ----

CodecFormat Wma(std::uint32_t rate, std::uint16_t channels, std::uint32_t avgBytes, std::uint16_t align,
                const char* encoder = "a") {
  CodecFormat f;
  f.type = FormatType::WaveFormatEx;
  // Every such entry carries the kWaveFormatWma2 tag and 16 bits per sample. Only rate, channels,
  // average bytes and alignment vary.
  f.wave = {kWaveFormatWma2, channels, rate, avgBytes, align, 16};
  // The encoder text labels the entry, so a test can tell which catalogue format was chosen.
  f.encoder = encoder;
  return f;
}

CodecFormat Video(const char (&fourcc)[5]) {
  CodecFormat f;
  f.type = FormatType::VideoInfo;
  // Packs the four characters little-endian, first character in the lowest byte. Requests later
  // compare against this word.
  f.video.compression = static_cast<std::uint32_t>(fourcc[0]) | static_cast<std::uint32_t>(fourcc[1]) << 8 |
                        static_cast<std::uint32_t>(fourcc[2]) << 16 | static_cast<std::uint32_t>(fourcc[3]) << 24;
  f.encoder = fourcc;
  return f;
}

// The format's bit rate is avgBytes times 8: 16005 × 8 = 128040.
TEST(WmaProfileTest, TheAudioFormatLiesWithin249BitsPerSecond) {
  // One format of 16005 B/s (128040 bit/s); the requests move around it.
  const CodecCatalogue catalogue{{{Wma(44100, 2, 16005, 743)}}, {}};
  struct Case {
    const char* name;
    std::uint32_t request;
    plat::HRESULT expected;
  };
  // A request matches when it lies less than 250 bit/s from the format, in either direction.
  // 128289 (249 off) and 127791 (249 off) match. 128290 and 127790 (250 off) get
  // kNoMatchingAudioFormat.
  const Case cases[] = {
      {"exact", 128040, S_OK},
      {"format 24 below", 128064, S_OK},
      {"format 249 below", 128289, S_OK},
      {"format 250 below", 128290, kNoMatchingAudioFormat},
      {"format 290 below", 128330, kNoMatchingAudioFormat},
      {"format 249 above", 127791, S_OK},
      {"format 250 above", 127790, kNoMatchingAudioFormat},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Profile> profile;
    EXPECT_EQ(CreateWmaProfile(catalogue, c.request, &profile), c.expected) << c.name;
  }
  // Rate, channels and tag must match as well: 249 above at 48 kHz does not.
  for (const CodecFormat& other : {Wma(48000, 2, 16005, 743), Wma(44100, 1, 16005, 743)}) {
    // Each catalogue holds only the one differing format, so 48 kHz or mono fails even at a 249
    // bit/s distance.
    const CodecCatalogue wrong{{{other}}, {}};
    std::unique_ptr<Profile> profile;
    EXPECT_EQ(CreateWmaProfile(wrong, 127791, &profile), kNoMatchingAudioFormat);
  }
}

TEST(WmaProfileTest, TheChosenFormatAndItsStream) {
  // Equal alignments: the later format; a smaller alignment never replaces.
  const CodecCatalogue catalogue{{{Wma(44100, 2, 16005, 743, "first"), Wma(44100, 2, 16000, 743, "later"),
                                   Wma(44100, 2, 16003, 500, "smaller")}},
                                 {}};
  std::unique_ptr<Profile> profile;
  // All three formats lie within 249 of 128040 (128040, 128000, 128024). With audio alone the
  // larger alignment wins, and a tie goes to the later entry. So "later" replaces "first", and
  // "smaller" at 500 never does.
  ASSERT_EQ(CreateWmaProfile(catalogue, 128040, &profile), S_OK);
  EXPECT_EQ(profile->name, "Custom Profile");
  EXPECT_EQ(profile->version, kProfileVersion7);
  ASSERT_EQ(profile->streams.size(), 1u);
  const ProfileStream& audio = profile->streams[0];
  EXPECT_EQ(audio.encoder, "later");
  EXPECT_EQ(audio.number, 1);
  EXPECT_EQ(audio.name, "Audio Stream");
  EXPECT_EQ(audio.connection, "Audio");
  // The stream's bit rate is the chosen format's 16000 × 8 = 128000, not the requested 128040.
  EXPECT_EQ(audio.bitRate, 128000u);

  // With video the smallest alignment is preferred.
  const CodecCatalogue withVideo{catalogue.audioCodecs, {{Video("WMV1")}, {Video("WMV2")}}};
  const AudioStreamRequest request{128040, kWaveFormatWma2, 44100, 2};
  const VideoStreamRequest videos[2] = {{Video("WMV2").video.compression, 300000, 240, 320, 25, 80, 8},
                                        {Video("WMV1").video.compression, 100000, 120, 160, 10, 50, 4}};
  const std::uint32_t script = 1000;
  // One audio request, two video requests and one script rate give four streams. Audio comes
  // first, then the videos in request order, then the script. With video present the audio choice
  // flips to the smallest alignment, "smaller".
  ASSERT_EQ(CreateCustomProfile(withVideo, &request, &script, 2, videos, &profile), S_OK);
  ASSERT_EQ(profile->streams.size(), 4u);
  EXPECT_EQ(profile->streams[0].encoder, "smaller");
  EXPECT_EQ(profile->streams[1].number, 2);
  EXPECT_EQ(profile->streams[1].encoder, "WMV2");
  EXPECT_EQ(profile->streams[1].video.width, 320);
  // 400000 equals 10,000,000 divided by the request's 25.
  EXPECT_EQ(profile->streams[1].video.avgTimePerFrame, 400000);
  EXPECT_EQ(profile->streams[1].maxKeyFrameSpacing, 80'000'000);
  EXPECT_EQ(profile->streams[2].encoder, "WMV1");
  EXPECT_EQ(profile->streams[3].kind, StreamKind::Script);
  EXPECT_EQ(profile->streams[3].number, 4);
  // Only the two video streams, numbers 2 and 3, are listed as bit-rate alternatives.
  EXPECT_EQ(profile->bitrateMutex, (std::vector<std::uint16_t>{2, 3}));
}

TEST(WmaProfileTest, RequestsItCannotMeetAreRefused) {
  const CodecCatalogue catalogue{{{Wma(44100, 2, 16005, 743)}}, {{Video("WMV1")}}};
  const AudioStreamRequest audio{128040, kWaveFormatWma2, 44100, 2};
  VideoStreamRequest videos[13] = {};
  for (VideoStreamRequest& v : videos) v.fourcc = Video("WMV1").video.compression;
  std::unique_ptr<Profile> profile;
  // Thirteen video requests are refused as invalid arguments before any codec lookup.
  EXPECT_EQ(CreateCustomProfile(catalogue, &audio, nullptr, 13, videos, &profile), E_INVALIDARG);
  // Other invalid argument cases: no audio request, no output pointer, and a count of 1 with a
  // null video array.
  EXPECT_EQ(CreateCustomProfile(catalogue, nullptr, nullptr, 0, nullptr, &profile), E_INVALIDARG);
  EXPECT_EQ(CreateCustomProfile(catalogue, &audio, nullptr, 0, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(CreateCustomProfile(catalogue, &audio, nullptr, 1, nullptr, &profile), E_INVALIDARG);
  VideoStreamRequest wmv3{};
  wmv3.fourcc = Video("WMV3").video.compression;
  // A fourcc absent from the video catalogue gets its own code, kNoMatchingVideoFormat, rather
  // than E_FAIL.
  EXPECT_EQ(CreateCustomProfile(catalogue, &audio, nullptr, 1, &wmv3, &profile), kNoMatchingVideoFormat);
  // A codec format that is no wave format ends the audio search.
  const CodecCatalogue odd{{{Video("WMV1"), Wma(44100, 2, 16005, 743)}}, {}};
  // The video entry comes before a matching wave format, yet the search stops on it with E_FAIL.
  EXPECT_EQ(CreateWmaProfile(odd, 128040, &profile), E_FAIL);
}

TEST(WmaProfileTest, TheInstalledCatalogueMeetsTheRatesTheCoreAsksFor) {
  // Each rate must find a format in the catalogue the build installs, within the same 249 bit/s
  // window.
  for (std::uint32_t rate : {32040u, 64080u, 128040u}) {
    std::unique_ptr<Profile> profile;
    EXPECT_EQ(CreateWmaProfile(InstalledCodecs(), rate, &profile), S_OK) << rate;
  }
}

// ---- the MP3 compressor choice ----

TEST(Mp3CatalogueTest, FriendlyNamesAndTheCompressorChoice) {
  // A PCM converter, the maker's and the system MP3 compressors, and a driver list holding one
  // lower-case long name.
  const CompressorCatalogue full{{{"PCM", "audioconvert"}, {kMakerMp3Compressor, "lamemp3enc"},
                                  {kSystemMp3Compressor, "lamemp3enc"}},
                                 {"kestrovia mpeg layer-3 encoder"}};
  const Compressor* found = nullptr;
  EXPECT_EQ(FindFilterByFriendlyName(full, "PCM", &found), S_OK);
  EXPECT_EQ(found->element, "audioconvert");
  // Friendly names compare case-sensitively. A miss returns S_FALSE and resets found to null,
  // while an empty name returns E_FAIL.
  EXPECT_EQ(FindFilterByFriendlyName(full, "pcm", &found), S_FALSE);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(FindFilterByFriendlyName(full, "", &found), E_FAIL);
  EXPECT_TRUE(FindEncoderDriver(full));  // the long name matches in any case

  struct Case {
    const char* name;
    CompressorCatalogue catalogue;
    bool driver;
    plat::HRESULT expected;
    const char* compressor;
    bool forced;
  };
  // With the driver present and the maker's compressor listed, that compressor is chosen with a
  // forced format. Without the driver, or without the maker's compressor, the system one is chosen
  // with none. A catalogue lacking either an MP3 compressor or the PCM converter fails.
  const Case cases[] = {
      {"maker's encoder", full, true, S_OK, kMakerMp3Compressor, true},
      {"driver absent", full, false, S_OK, kSystemMp3Compressor, false},
      {"driver without its compressor",
       {{{"PCM", "audioconvert"}, {kSystemMp3Compressor, "lamemp3enc"}}, {kMakerEncoderDriver}},
       true, S_OK, kSystemMp3Compressor, false},
      {"no Layer-3 at all", {{{"PCM", "audioconvert"}}, {}}, true, E_FAIL, nullptr, false},
      {"no PCM converter", {{{kSystemMp3Compressor, "lamemp3enc"}}, {}}, false, E_FAIL, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mp3Chain chain;
    ASSERT_EQ(ChooseMp3Chain(c.catalogue, c.driver, &chain), c.expected);
    if (c.expected != S_OK) continue;
    EXPECT_EQ(chain.compressor->friendlyName, c.compressor);
    // Across these rows the forced format is non-empty exactly when the maker's compressor was
    // chosen.
    EXPECT_EQ(!chain.forcedFormat.empty(), c.forced);
  }
}

TEST(Mp3CatalogueTest, TheForcedFormatAndItsPipeline) {
  const std::vector<std::uint8_t> format = MakerOutputFormat();
  const std::vector<std::uint8_t> expected = {0x55, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3E, 0, 0, 0, 0, 0,
                                              0,    12, 0, 1, 0, 2, 0, 0, 0, 0,    0,    0, 0, 0, 0};
  EXPECT_EQ(format, expected);
  const Compressor pcm{"PCM", "audioconvert"};
  const Compressor lame{kMakerMp3Compressor, "lamemp3enc"};
  // A forced format adds constant-bit-rate settings to the encoder element. Either way the chain
  // ends in the ID3 muxer and the seek-header element.
  EXPECT_EQ(Mp3ChainDescription({&pcm, &lame, format}),
            "audioconvert ! lamemp3enc target=bitrate cbr=true bitrate=128 ! id3v2mux ! mp3seekheader");
  EXPECT_EQ(Mp3ChainDescription({&pcm, &lame, {}}), "audioconvert ! lamemp3enc ! id3v2mux ! mp3seekheader");
}

TEST(Mp3CatalogueTest, OnlyAnMp3ExtensionInAnyCaseEncodesMp3) {
  struct Case {
    const char* path;
    bool mp3;
  };
  for (const Case& c : {Case{"/a/b.mp3", true}, Case{"/a/b.MP3", true}, Case{"C:\\x\\y.Mp3", true},
                        Case{"/a/b.wav", false}, Case{"/a.mp3/b", false}, Case{"/a/mp3", false},
                        Case{"/a/b.mp3.wav", false}}) {
    // Only a final .mp3 extension, in any case, counts. An .mp3 folder, a bare name mp3 and a
    // later .wav extension do not.
    EXPECT_EQ(IsMp3Path(c.path), c.mp3) << c.path;
  }
}

}  // namespace
}  // namespace rip
