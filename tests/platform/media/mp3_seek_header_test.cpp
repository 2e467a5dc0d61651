// The MP3 seek header on real encodings: 6 s whose first half is a quiet
// 440 Hz tone and whose second half a 1000 Hz tone in noise (at a variable
// bit rate the second half takes several times the bytes of the first, so
// that only the table of contents finds a time's place), encoded at a
// constant and at a variable bit rate, with and without an ID3v2 tag in
// front. The header frame must carry the true frame and byte counts, TagLib
// and GStreamer must read the length from it, and a seek into either half
// must land there.
#include "platform/media/gstreamer.h"
#include "platform/media/mp3_seek_header.h"

#include <gst/app/gstappsink.h>
#include <gst/pbutils/pbutils.h>
#include <gtest/gtest.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/xingheader.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 6.0;

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 16-bit stereo WAV: a quiet 440 Hz, then 1000 Hz in noise from the middle on.
void WriteTwoHalves(const std::string& path) {
  const auto frames = static_cast<std::uint32_t>(kSeconds * kRate);
  std::ofstream out(path, std::ios::binary);
  auto put = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i)));
  };
  out.write("RIFF", 4);
  put(36 + frames * 4, 4);
  out.write("WAVEfmt ", 8);
  put(16, 4), put(1, 2), put(2, 2), put(kRate, 4), put(kRate * 4, 4), put(4, 2), put(16, 2);
  out.write("data", 4);
  put(frames * 4, 4);
  std::uint32_t noise = 12345;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const bool first = i < frames / 2;
    double value = (first ? 2000 : 9000) * std::sin(2 * std::numbers::pi * (first ? 440 : 1000) * i / kRate);
    if (!first) {
      noise = noise * 1664525u + 1013904223u;
      value += static_cast<double>(static_cast<std::int32_t>(noise >> 16) - 32768) / 4;
    }
    const auto v = static_cast<std::int16_t>(std::lround(value));
    put(static_cast<std::uint16_t>(v), 2), put(static_cast<std::uint16_t>(v), 2);
  }
}

bool RunToEnd(const std::string& description) {
  GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
  if (!pipeline) return false;
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* end = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND,
                                               static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  const bool ok = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
  if (end) gst_message_unref(end);
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return ok;
}

// The file's frames as a plain walk finds them, from `start` on: the byte
// count of each. Layer III, fixed bit rates only.
std::vector<std::size_t> WalkFrames(const std::vector<std::uint8_t>& file, std::size_t start) {
  static constexpr int kMpeg1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static constexpr int kRates[] = {44100, 48000, 32000};
  std::vector<std::size_t> frames;
  std::size_t at = start;
  while (at + 4 <= file.size() && file[at] == 0xFF && (file[at + 1] & 0xFE) == 0xFA) {
    const int kbps = kMpeg1[file[at + 2] >> 4];
    const int rate = kRates[(file[at + 2] >> 2) & 3];
    const std::size_t bytes = static_cast<std::size_t>(144 * kbps * 1000 / rate + ((file[at + 2] >> 1) & 1));
    frames.push_back(bytes);
    at += bytes;
  }
  return frames;
}

std::size_t Id3Bytes(const std::vector<std::uint8_t>& file) {
  if (file.size() < 10 || file[0] != 'I' || file[1] != 'D' || file[2] != '3') return 0;
  return 10 + (std::size_t{file[6]} << 21 | std::size_t{file[7]} << 14 | std::size_t{file[8]} << 7 | file[9]);
}

double Goertzel(const std::vector<std::int16_t>& samples, double hertz) {
  const double c = 2 * std::cos(2 * std::numbers::pi * hertz / kRate);
  double s1 = 0, s2 = 0;
  for (std::int16_t sample : samples) {
    const double s = sample + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// Seeks the decoded file to `seconds` (to the nearest frame) and hears which
// tone the first 0.2 s after it carry; the time the first sample says it is.
// The file is read as a stream (the queue makes the parser take it pushed,
// as from a network), where the parser finds a time's byte position from
// the table of contents instead of reading the frames before it.
struct Heard {
  bool ok = false;
  double at = -1;
  bool high = false;  // 1000 Hz rather than 440
};

Heard HearAfterSeek(const std::string& path, double seconds) {
  Heard heard;
  GstElement* pipeline = gst_parse_launch(
      "filesrc name=in ! queue ! decodebin ! audioconvert ! audioresample ! "
      "audio/x-raw,format=S16LE,channels=1,rate=44100 ! appsink name=out sync=false",
      nullptr);
  GstElement* in = gst_bin_get_by_name(GST_BIN(pipeline), "in");
  g_object_set(in, "location", path.c_str(), nullptr);
  gst_object_unref(in);
  GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
  gst_element_set_state(pipeline, GST_STATE_PAUSED);
  if (gst_element_get_state(pipeline, nullptr, nullptr, 20 * GST_SECOND) == GST_STATE_CHANGE_SUCCESS &&
      gst_element_seek_simple(pipeline, GST_FORMAT_TIME,
                              static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                              static_cast<gint64>(seconds * GST_SECOND))) {
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    std::vector<std::int16_t> samples;
    while (samples.size() < kRate / 5) {
      GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(out), 20 * GST_SECOND);
      if (!sample) break;
      GstBuffer* buffer = gst_sample_get_buffer(sample);
      if (heard.at < 0 && GST_BUFFER_PTS_IS_VALID(buffer)) {
        heard.at = static_cast<double>(GST_BUFFER_PTS(buffer)) / GST_SECOND;
      }
      GstMapInfo map;
      gst_buffer_map(buffer, &map, GST_MAP_READ);
      const auto* data = reinterpret_cast<const std::int16_t*>(map.data);
      samples.insert(samples.end(), data, data + map.size / 2);
      gst_buffer_unmap(buffer, &map);
      gst_sample_unref(sample);
    }
    heard.ok = samples.size() >= kRate / 5;
    heard.high = Goertzel(samples, 1000) > Goertzel(samples, 440);
  }
  gst_object_unref(out);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return heard;
}

double DiscoveredSeconds(const std::string& path) {
  GstDiscoverer* discoverer = gst_discoverer_new(10 * GST_SECOND, nullptr);
  gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
  GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer, uri, nullptr);
  const double seconds = info ? static_cast<double>(gst_discoverer_info_get_duration(info)) / GST_SECOND : -1;
  if (info) gst_discoverer_info_unref(info);
  g_free(uri);
  g_object_unref(discoverer);
  return seconds;
}

struct Case {
  const char* name;
  const char* encoder;
  bool tagged;
  bool constant;
};

class Mp3SeekHeaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(Mp3SeekHeaderTest, HeaderCountsTheStreamAndSeeksLandInPlace) {
  const Case& c = GetParam();
  ASSERT_TRUE(plat::media::InitializeGStreamer());
  test_support::TempFolder folder("marivel-mp3header");
  const std::string wav = folder / "halves.wav";
  const std::string mp3 = folder / "halves.mp3";
  WriteTwoHalves(wav);
  const std::string tag = c.tagged ? " ! taginject tags=\"title=Tones,artist=Someone\" ! id3v2mux" : "";
  ASSERT_TRUE(RunToEnd("filesrc location=\"" + wav + "\" ! wavparse ! audioconvert ! " + c.encoder + tag + " ! " +
                       plat::media::kMp3SeekHeaderElement + " ! filesink location=\"" + mp3 + "\""));

  const std::vector<std::uint8_t> file = ReadFile(mp3);
  const std::size_t tagBytes = Id3Bytes(file);
  EXPECT_EQ(tagBytes > 0, c.tagged);
  const std::vector<std::size_t> frames = WalkFrames(file, tagBytes);
  ASSERT_GT(frames.size(), 2u);
  // The header frame leads; every byte after the tag is a frame.
  std::size_t framed = 0;
  for (std::size_t bytes : frames) framed += bytes;
  EXPECT_EQ(tagBytes + framed, file.size());
  {
    TagLib::MPEG::File read(mp3.c_str(), true, TagLib::AudioProperties::Accurate);
    ASSERT_TRUE(read.isValid());
    const TagLib::MPEG::XingHeader* header = read.audioProperties()->xingHeader();
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(header->isValid());
    EXPECT_EQ(header->totalFrames(), frames.size() - 1);
    EXPECT_EQ(header->totalSize(), file.size() - tagBytes);
    EXPECT_NEAR(read.audioProperties()->lengthInMilliseconds() / 1000.0, kSeconds, 0.1);
  }
  // After the header and the side information: the kind, the flags, the
  // two counts, then the table: per cent i holds where the frame i per cent
  // into the stream starts, counted from the header frame, in 256ths of the
  // byte count.
  const std::size_t fieldsAt = tagBytes + 4 + 32;
  const std::string kind(file.begin() + static_cast<std::ptrdiff_t>(fieldsAt),
                         file.begin() + static_cast<std::ptrdiff_t>(fieldsAt) + 4);
  EXPECT_EQ(kind, c.constant ? "Info" : "Xing");
  const std::size_t audioFrames = frames.size() - 1;
  const double total = static_cast<double>(file.size() - tagBytes);
  std::vector<std::size_t> starts{frames[0]};
  for (std::size_t k = 1; k < audioFrames; ++k) starts.push_back(starts.back() + frames[k]);
  for (std::size_t percent = 0; percent < 100; ++percent) {
    const double expected = std::floor(256 * static_cast<double>(starts[percent * audioFrames / 100]) / total);
    EXPECT_NEAR(file[fieldsAt + 16 + percent], expected, 1) << "per cent " << percent;
  }
  EXPECT_NEAR(DiscoveredSeconds(mp3), kSeconds, 0.1);

  for (const double target : {1.5, 2.7, 3.3, 4.5}) {
    SCOPED_TRACE(target);
    const Heard heard = HearAfterSeek(mp3, target);
    ASSERT_TRUE(heard.ok);
    EXPECT_NEAR(heard.at, target, 0.1);
    EXPECT_EQ(heard.high, target > kSeconds / 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, Mp3SeekHeaderTest,
    ::testing::Values(Case{"ConstantTagged", "lamemp3enc target=bitrate bitrate=128 cbr=true", true, true},
                      Case{"Constant", "lamemp3enc target=bitrate bitrate=128 cbr=true", false, true},
                      Case{"VariableTagged", "lamemp3enc target=quality quality=2", true, false},
                      Case{"Variable", "lamemp3enc target=quality quality=2", false, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
