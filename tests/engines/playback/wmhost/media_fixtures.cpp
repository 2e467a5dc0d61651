/*
 * Test helpers that make media on disk. WriteTone encodes a generated tone to WAV or MP3 through a
 * GStreamer pipeline, WriteTags then stamps that file's title, artist, album, genre, year and
 * track through TagLib, and WriteBytes and WriteText write filler and plain text. WriteCdImage
 * writes a cue sheet plus a raw image of silent sectors, and TempFolder throws when no folder
 * could be made. LeakSanitizer suppressions for allocations the media libraries hold until exit
 * are also exported.
 */
#include "tests/engines/playback/wmhost/media_fixtures.h"

#include <gst/gst.h>
#include <stdlib.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engines/playback/wmhost/player/media_player.h"

// GStreamer and GLib keep type and plugin registries for the life of the
// process on purpose; they are not leaks of the code under test. Nor is the
// client context the PulseAudio device provider keeps when no sound server
// answers (audio inputs are looked up through the device monitor).
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer calls this function at start-up and reads one "leak:" pattern per line, matched
  // against the modules and functions in a leak's stack.
  return "leak:libgstreamer-1.0\nleak:libglib-2.0\nleak:libgobject-2.0\nleak:libgstbase-1.0\n"
         "leak:libgstaudio-1.0\nleak:libgstvideo-1.0\nleak:libgstpbutils-1.0\nleak:libgsttag-1.0\n"
         "leak:/usr/lib/x86_64-linux-gnu/gstreamer-1.0/\nleak:libgstapp-1.0\nleak:liborc\nleak:libpulse.so\n"
         // Programs that scan from SANE's test backend (the Photo controller's
         // acquisition tests) or draw text link this list too; see
         // platform/gdi/font_leak_suppression.cpp.
         "leak:libsane-test.so\nleak:libfontconfig.so\n"
         // libsrt (linked by FFmpeg and GStreamer's network elements) keeps its
         // logging set-up from load to exit.
         "leak:libsrt-gnutls.so\n";
}

namespace wmhost_test {

namespace fs = std::filesystem;

TempFolder::TempFolder() : test_support::TempFolder("wmhost-test") {
  // An empty path means the folder couldn't be made; throwing stops a test before it writes
  // through an empty path.
  if (path().empty()) throw std::runtime_error("mkdtemp failed");
}

bool WriteTone(const std::string& path, AudioFormat format, double seconds, int frequency) {
  // GStreamer must be initialised before gst_parse_launch can build a pipeline.
  if (!wmhost::InitializeGStreamer()) return false;
  // Each buffer holds 4,410 frames at 44,100 Hz, a tenth of a second, so seconds * 10 rounded
  // gives the buffer count: 0.3 s gives 3 buffers and 1.0 s gives 10. The minimum of one still
  // writes a file for very short requests.
  const int buffers = std::max(1, static_cast<int>(std::lround(seconds * 10)));
  const std::string encoder = format == AudioFormat::Wav ? "wavenc" : "lamemp3enc target=bitrate bitrate=64 ! xingmux";
  const std::string description = "audiotestsrc num-buffers=" + std::to_string(buffers) +
                                  " samplesperbuffer=4410 freq=" + std::to_string(frequency) +
                                  " ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! audioconvert ! " + encoder +
                                  " ! filesink name=sink";
  GError* failure = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &failure);
  if (!pipeline) {
    if (failure) g_error_free(failure);
    return false;
  }
  // gst_bin_get_by_name returns a new reference, released as soon as the location is set.
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
  g_object_set(sink, "location", path.c_str(), nullptr);
  gst_object_unref(sink);
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  // Blocks until end-of-stream or an error, for at most 20 seconds; on a timeout message is null
  // and the write counts as failed.
  GstMessage* message = gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND,
                                                   static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  const bool ok = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
  if (message) gst_message_unref(message);
  gst_object_unref(bus);
  // The pipeline goes back to NULL state before its last reference is dropped, which closes the
  // file the sink wrote.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return ok;
}

bool WriteTags(const std::string& path, const TagValues& values) {
  // The second argument turns off reading audio properties, since only the tags are needed.
  TagLib::FileRef file(path.c_str(), false);
  // file.tag() is null for formats TagLib can open but can't tag.
  if (file.isNull() || !file.tag()) return false;
  TagLib::Tag* tag = file.tag();
  tag->setTitle(TagLib::String(values.title, TagLib::String::UTF8));
  tag->setArtist(TagLib::String(values.artist, TagLib::String::UTF8));
  tag->setAlbum(TagLib::String(values.album, TagLib::String::UTF8));
  tag->setGenre(TagLib::String(values.genre, TagLib::String::UTF8));
  tag->setYear(values.year);
  tag->setTrack(values.track);
  return file.save();
}

void WriteBytes(const std::string& path, std::uint64_t bytes) {
  std::ofstream out(path, std::ios::binary);
  const std::string block(4096, 'x');
  while (bytes > 0) {
    // Writes in 4,096-byte blocks with a shorter last one: 200,000 bytes gives 48 full blocks and
    // 3,392 bytes.
    const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, block.size()));
    out.write(block.data(), static_cast<std::streamsize>(chunk));
    bytes -= chunk;
  }
}

// Binary mode writes "\r\n" unchanged, which the CRLF playlist test depends on.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string WriteCdImage(const std::string& folder, const std::string& discTitle, const std::string& discPerformer,
                         const std::vector<CueTrack>& tracks, double dataSeconds) {
  // Raw CD sectors are 2,352 bytes, and there are 75 sectors per second.
  constexpr int kSectorBytes = 2352;
  std::string cue = "PERFORMER \"" + discPerformer + "\"\nTITLE \"" + discTitle + "\"\nFILE \"disc.bin\" BINARY\n";
  long sector = 0;
  std::ofstream bin(folder + "/disc.bin", std::ios::binary);
  const std::string silence(kSectorBytes, '\0');
  std::size_t number = 1;
  // A track's statements (its CD-TEXT between TRACK and INDEX) and its sectors.
  auto addTrack = [&](const char* mode, double seconds, const std::string& cdText) {
    char head[64];
    std::snprintf(head, sizeof head, "  TRACK %02zu %s\n", number++, mode);
    char index[64];
    // The sector count is turned into minutes:seconds:frames; for example, sector 4575 gives
    // 01:01:00 (4575 / 4500 = 1, 61 % 60 = 1, 4575 % 75 = 0).
    std::snprintf(index, sizeof index, "    INDEX 01 %02ld:%02ld:%02ld\n", sector / (75 * 60), (sector / 75) % 60,
                  sector % 75);
    cue += head + cdText + index;
    // Seconds are rounded to whole sectors: 2.5 s gives 187.5, rounded to 188.
    const long sectors = std::lround(seconds * 75);
    for (long s = 0; s < sectors; ++s) bin.write(silence.data(), kSectorBytes);
    sector += sectors;
  };
  // A data track, when asked for, comes first as track 01, so the audio tracks are numbered from
  // 02 and start after its sectors.
  if (dataSeconds > 0) addTrack("MODE1/2352", dataSeconds, "");
  for (const CueTrack& track : tracks) {
    std::string cdText;
    // A CD-TEXT line is written only for a field that isn't empty.
    if (!track.title.empty()) cdText += "    TITLE \"" + track.title + "\"\n";
    if (!track.performer.empty()) cdText += "    PERFORMER \"" + track.performer + "\"\n";
    addTrack("AUDIO", track.seconds, cdText);
  }
  const std::string cuePath = folder + "/disc.cue";
  WriteText(cuePath, cue);
  return cuePath;
}

}  // namespace wmhost_test
