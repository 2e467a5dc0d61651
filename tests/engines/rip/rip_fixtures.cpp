/*
 * Builds the rip tests' inputs: sine tones, WAV files, CUE/BIN disc images and CDXA wrappers, plus
 * prebuilt media made once by a script. It also reads the rip output back, either as a WAV data
 * chunk or as 44.1 kHz mono samples decoded by GStreamer, and checks a tone's presence with a
 * Goertzel filter. PumpUntil dispatches this thread's messages so that the ripper's reports reach
 * a RecordingSink. ServerEnvironment sets the registry directory variable and initialises COM on
 * the constructing thread for its lifetime, and undoes COM in its destructor.
 */
#include "tests/engines/rip/rip_fixtures.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <thread>

#include "platform/com/runtime.h"
#include "platform/win/message.h"
// GStreamer after the platform headers: GLib defines TRUE and FALSE.
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include "platform/media/gstreamer.h"

namespace rip_test {

namespace fs = std::filesystem;

std::vector<std::int16_t> StereoTone(double seconds, double hertz, int rate) {
  // The frame count is truncated, so 1.5 s at 44100 Hz gives 66150 frames and 132300 interleaved
  // samples. The amplitude of 12000 stays below the int16 limit, so no sample clips.
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<std::int16_t> samples(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    const double v = 12000.0 * std::sin(2.0 * std::numbers::pi * hertz * static_cast<double>(i) / rate);
    // Left and right get the same value, so the signal is the same tone on both channels.
    samples[2 * i] = samples[2 * i + 1] = static_cast<std::int16_t>(std::lround(v));
  }
  return samples;
}

namespace {

// Writes little-endian, low byte first, as RIFF requires.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}
// Reads four bytes with no bounds check, so the caller must make sure they exist.
std::uint32_t Le32(const std::uint8_t* b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::vector<std::uint8_t> PcmBytes(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(samples.size() * 2);
  // The cast keeps the two's complement bit pattern, so negative samples come out as their
  // little-endian bytes.
  for (std::int16_t s : samples) Put16(bytes, static_cast<std::uint16_t>(s));
  return bytes;
}

}  // namespace

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes a 44-byte PCM header before the data. For 1 s of stereo, data is 176400 bytes, the RIFF
// size is 176436 (the file size less 8), the byte rate is 176400 and the block align is 4.
void WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate, int channels) {
  const std::vector<std::uint8_t> data = PcmBytes(samples);
  std::vector<std::uint8_t> file;
  file.insert(file.end(), {'R', 'I', 'F', 'F'});
  Put32(file, static_cast<std::uint32_t>(36 + data.size()));
  file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(file, 16);
  Put16(file, 1);
  Put16(file, static_cast<std::uint16_t>(channels));
  Put32(file, static_cast<std::uint32_t>(rate));
  Put32(file, static_cast<std::uint32_t>(rate * channels * 2));
  Put16(file, static_cast<std::uint16_t>(channels * 2));
  Put16(file, 16);
  file.insert(file.end(), {'d', 'a', 't', 'a'});
  Put32(file, static_cast<std::uint32_t>(data.size()));
  file.insert(file.end(), data.begin(), data.end());
  WriteBytes(path, file);
}

std::string WriteCdImage(const std::string& folder, const std::vector<double>& hertz, double seconds,
                         std::vector<std::vector<std::uint8_t>>* pcm, const CdImageOptions& options) {
  constexpr int kFramesPerSector = 588;  // 2352 bytes of 16-bit stereo
  // A CD sector is 1/75 s, so 75 sectors of 588 frames make exactly 44100 frames. The seconds are
  // truncated to whole sectors.
  const int sectors = static_cast<int>(seconds * 75);
  std::vector<std::uint8_t> bin;
  std::string cue;
  if (!options.performer.empty()) cue += "PERFORMER \"" + options.performer + "\"\n";
  if (!options.title.empty()) cue += "TITLE \"" + options.title + "\"\n";
  cue += "FILE \"disc.bin\" BINARY\n";
  std::size_t number = 1;
  // Must run before the track's bytes are appended, so that the bin's current size is the track's
  // start sector, written as MM:SS:FF. After the 150-sector data track this gives 00:02:00.
  auto indexLine = [&bin] {
    const std::size_t startSector = bin.size() / 2352;
    char line[48];
    std::snprintf(line, sizeof line, "    INDEX 01 %02zu:%02zu:%02zu\n", startSector / 75 / 60, startSector / 75 % 60,
                  startSector % 75);
    return std::string(line);
  };
  if (options.dataTrackFirst) {
    char line[32];
    std::snprintf(line, sizeof line, "  TRACK %02zu MODE1/2352\n", number++);
    cue += line + indexLine();
    // 150 filler sectors make a 2 s data track, which pushes the first audio track's start to
    // 00:02:00.
    bin.resize(bin.size() + 150 * 2352, 0xA5);
  }
  for (std::size_t t = 0; t < hertz.size(); ++t) {
    std::vector<std::int16_t> tone = StereoTone(static_cast<double>(sectors) * kFramesPerSector / kRate, hertz[t]);
    // The resize makes the tone exactly whole sectors long, whatever the rounding of seconds*rate
    // inside StereoTone produced.
    tone.resize(static_cast<std::size_t>(sectors) * kFramesPerSector * 2);
    const std::vector<std::uint8_t> bytes = PcmBytes(tone);
    char line[32];
    std::snprintf(line, sizeof line, "  TRACK %02zu AUDIO\n", number++);
    cue += line;
    if (t < options.trackTitles.size()) cue += "    TITLE \"" + options.trackTitles[t] + "\"\n";
    cue += indexLine();
    bin.insert(bin.end(), bytes.begin(), bytes.end());
    // Only audio tracks go into pcm, so index t there matches hertz[t] even when a data track
    // comes first.
    if (pcm) pcm->push_back(bytes);
  }
  WriteBytes(folder + "/disc.bin", bin);
  // The sheet names disc.bin with no folder, so the two files must stay side by side.
  std::ofstream(folder + "/disc.cue") << cue;
  return folder + "/disc.cue";
}

std::string MediaFixture(const std::string& name) {
  // The static initialiser runs the script once per process. If it fails, every later call returns
  // an empty path.
  static const bool built = [] {
    const std::string command = std::string(RIP_FIXTURE_SCRIPT) + " " + RIP_FIXTURE_DIR;
    return std::system(command.c_str()) == 0;
  }();
  return built ? std::string(RIP_FIXTURE_DIR) + "/" + name : std::string();
}

std::vector<std::uint8_t> CdxaFile(const std::vector<std::uint8_t>& sectors) {
  std::vector<std::uint8_t> file;
  file.insert(file.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts "CDXA" (4), the fmt chunk header and body (8 + 16) and the data chunk
  // header (8) on top of the sectors. The fmt body is 16 zero bytes.
  Put32(file, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + sectors.size()));
  file.insert(file.end(), {'C', 'D', 'X', 'A', 'f', 'm', 't', ' '});
  Put32(file, 16);
  file.insert(file.end(), 16, 0);
  file.insert(file.end(), {'d', 'a', 't', 'a'});
  Put32(file, static_cast<std::uint32_t>(sectors.size()));
  file.insert(file.end(), sectors.begin(), sectors.end());
  return file;
}

void WriteVideoCdDat(const std::string& path) {
  // vcd.cue puts the MPEG track's INDEX 01 at 00:06:00, sector 450.
  constexpr std::size_t kTrackStart = 450 * 2352;
  const std::vector<std::uint8_t> bin = ReadBytes(MediaFixture("vcd.bin"));
  // An image too short to hold the track writes no file at all.
  if (bin.size() <= kTrackStart) return;
  WriteBytes(path, CdxaFile({bin.begin() + static_cast<std::ptrdiff_t>(kTrackStart), bin.end()}));
}

std::vector<std::uint8_t> WavData(const std::string& path) {
  const std::vector<std::uint8_t> file = ReadBytes(path);
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
    return {};
  }
  std::size_t at = 12;
  // Walks the chunks from just after the 12-byte RIFF/WAVE header until it meets "data".
  while (at + 8 <= file.size()) {
    const std::size_t size = Le32(file.data() + at + 4);
    if (std::memcmp(file.data() + at, "data", 4) == 0) {
      // A header that claims more than the file holds was never finished.
      if (at + 8 + size > file.size()) return {};
      return {file.begin() + static_cast<std::ptrdiff_t>(at + 8),
              file.begin() + static_cast<std::ptrdiff_t>(at + 8 + size)};
    }
    // RIFF pads odd-sized chunks to an even length, so a 5-byte chunk moves the cursor 14 bytes
    // ahead.
    at += 8 + size + (size & 1);
  }
  return {};
}

Decoded Decode(const std::string& path) {
  Decoded decoded;
  // If GStreamer cannot start, the result has ok false and an empty problem.
  if (!plat::media::InitializeGStreamer()) return decoded;
  GError* parseError = nullptr;
  // The caps force every source, whatever its format, to S16LE mono at 44100 Hz, which matches
  // kRate in seconds() and Goertzel.
  GstElement* pipeline = gst_parse_launch(
      "filesrc name=in ! decodebin ! audioconvert ! audioresample ! "
      "audio/x-raw,format=S16LE,channels=1,rate=44100 ! appsink name=out sync=false",
      &parseError);
  // The parse error's text is dropped; only a null pipeline stops the decode here.
  if (parseError) g_error_free(parseError);
  if (!pipeline) return decoded;
  GstElement* in = gst_bin_get_by_name(GST_BIN(pipeline), "in");
  g_object_set(in, "location", path.c_str(), nullptr);
  gst_object_unref(in);
  GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
  GstBus* bus = gst_element_get_bus(pipeline);
  // A file the decoder rejects never reaches its end: the samples are pulled
  // until the end, an error or a bound a busy machine stays far inside, so
  // a damaged file fails the case that made it instead of hanging the run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  // The sink counts as ended until it prerolled (or failed to).
  gst_element_get_state(pipeline, nullptr, nullptr, 60 * GST_SECOND);
  GstMessage* error = nullptr;
  while (!gst_app_sink_is_eos(GST_APP_SINK(out))) {
    error = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    if (error || std::chrono::steady_clock::now() > deadline) break;
    // The 100 ms timeout sends the loop back to check the bus and the deadline even while no
    // samples arrive.
    GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(out), 100 * GST_MSECOND);
    if (!sample) continue;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      const auto* s = reinterpret_cast<const std::int16_t*>(map.data);
      // Two bytes make one sample, so a trailing odd byte would be dropped.
      decoded.samples.insert(decoded.samples.end(), s, s + map.size / 2);
      gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
  }
  // Picks up an error posted after the loop stopped at end of stream or at the deadline.
  if (!error) error = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
  const bool ended = gst_app_sink_is_eos(GST_APP_SINK(out));
  // Success needs no error, a reached end and at least one sample, so an empty decode fails even
  // without an error.
  decoded.ok = !error && ended && !decoded.samples.empty();
  if (error) {
    GError* cause = nullptr;
    gst_message_parse_error(error, &cause, nullptr);
    decoded.problem = cause ? cause->message : "an error";
    if (cause) g_error_free(cause);
    gst_message_unref(error);
  } else if (!ended) {
    decoded.problem = "the decoder never reached the end";
  }
  gst_object_unref(bus);
  gst_object_unref(out);
  // The pipeline goes to NULL before the last unref so that its elements release the file and
  // their threads.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return decoded;
}

namespace {

// Returns the squared magnitude at hertz. The frequency is taken relative to kRate, so the samples
// must be at 44.1 kHz.
double Goertzel(const std::vector<std::int16_t>& samples, double hertz) {
  const double w = 2.0 * std::numbers::pi * hertz / kRate;
  const double coefficient = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (std::int16_t x : samples) {
    const double s0 = x + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

}  // namespace

bool ToneDominant(const std::vector<std::int16_t>& samples, double hertz) {
  // Fewer than 4410 samples (0.1 s) always fails.
  if (samples.size() < kRate / 10) return false;
  // The middle second (or what there is): encoder delay and edges left out.
  const std::size_t length = std::min<std::size_t>(samples.size() / 2, kRate);
  const std::vector<std::int16_t> middle(samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 4),
                                         samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 4 + length));
  const double at = Goertzel(middle, hertz);
  // The tone must carry at least 20 times the energy of each probe. For 440 Hz the probes are
  // about 277, 620 and 1012 Hz.
  for (double other : {hertz * 0.63, hertz * 1.41, hertz * 2.3}) {
    if (at < 20.0 * Goertzel(middle, other)) return false;
  }
  // Silence gives zero everywhere and passes the ratio checks, so this line rejects it.
  return at > 0;
}

// Returns true as soon as done holds, checked after each dispatched message too, and false once
// the timeout has passed.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    plat::MSG msg;
    bool any = false;
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      any = true;
      plat::TranslateMessage(&msg);
      plat::DispatchMessage(&msg);
      if (done()) return true;
    }
    // Sleeps 5 ms only when the queue was empty, so a busy queue is drained without delay.
    if (!any) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void PumpFor(int ms) {
  // The predicate is never true, so the pump runs until the timeout.
  PumpUntil([] { return false; }, ms);
}

int RecordingSink::OnProgress(float fraction) {
  log.push_back("progress");
  fractions.push_back(fraction);
  // The answer goes back to the ripper as the sink's reply to this report.
  return answer;
}
int RecordingSink::OnFinished() {
  log.push_back("finished");
  // The hook runs after the entry is logged, so it already sees "finished" in log.
  if (onFinished) onFinished();
  return 0;
}
int RecordingSink::OnAborted() {
  log.push_back("aborted");
  return 0;
}
int RecordingSink::Count(const std::string& entry) const {
  int n = 0;
  // Each matching entry adds 1, since the comparison converts to 0 or 1.
  for (const std::string& e : log) n += e == entry;
  return n;
}

ServerEnvironment::ServerEnvironment() {
  std::error_code error;
  // With the error_code overload a failed copy does not throw, and construction goes on.
  fs::copy_file(std::string(MARIVEL_TEST_BIN_DIR) + "/registry/machine.reg", dir_ / "machine.reg",
                fs::copy_options::overwrite_existing, error);
  ::setenv("MARIVEL_REGISTRY_DIR", dir_.path().c_str(), 1);
  // The apartment belongs to the constructing thread, so the destructor must run on that same
  // thread.
  plat::CoInitializeEx(nullptr, plat::COINIT_APARTMENTTHREADED);
}

ServerEnvironment::~ServerEnvironment() {
  // Unused COM libraries are released before COM is uninitialised on this thread.
  plat::CoFreeUnusedLibraries();
  plat::CoUninitialize();
}

}  // namespace rip_test
