/*
 * Turns what a caller names into a rip source. A file can be probed for any audio or video stream
 * with a GStreamer discoverer. A "TrackNN.cda" path is parsed, and the disc's table of contents is
 * read to make a CD-audio element tagged with CD-TEXT. Each resolver fills a SourceSpec for
 * RipGraph::Open to build.
 */
#include "engines/rip/rip_source.h"

#include <sys/stat.h>

#include <cctype>
#include <strings.h>

#include "engines/playback/wmhost/library/cd_toc.h"
#include "engines/rip/mpeg_sniff.h"
#include "platform/media/audio_inputs.h"
#include "platform/sys/drive_table.h"
// GStreamer after the platform headers: GLib defines TRUE and FALSE.
#include <gst/pbutils/pbutils.h>

#include "platform/media/gstreamer.h"

namespace rip {

plat::HRESULT ProbeMediaFile(const std::string& path) {
  if (!plat::media::InitializeGStreamer()) return kVfwInvalidMediaType;
  gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
  if (!uri) return kVfwInvalidMediaType;
  // The discoverer gives up on a file after 5 s; the URI, the stream lists, the info and the
  // discoverer are all released before each return.
  GstDiscoverer* discoverer = gst_discoverer_new(5 * GST_SECOND, nullptr);
  bool found = false;
  if (discoverer) {
    GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer, uri, nullptr);
    if (info) {
      GList* audio = gst_discoverer_info_get_audio_streams(info);
      GList* video = gst_discoverer_info_get_video_streams(info);
      found = audio || video;
      gst_discoverer_stream_info_list_free(audio);
      gst_discoverer_stream_info_list_free(video);
      gst_discoverer_info_unref(info);
    }
    g_object_unref(discoverer);
  }
  g_free(uri);
  return found ? plat::S_OK : kVfwInvalidMediaType;
}

bool ParseCdTrackPath(const std::string& path, std::string* root, int* index) {
  // "D:" then a separator (or none), "Track", two digits, ".cda".
  if (path.size() < 2 || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':') return false;
  std::size_t at = 2;
  if (at < path.size() && (path[at] == '\\' || path[at] == '/')) ++at;
  const std::string name = path.substr(at);
  // Eleven characters, "Track", two digits and ".cda", compared without case: "d:/track12.CDA"
  // gives root "d:" and index 12, while "Track00.cda" passes here and is refused below.
  if (name.size() != 11 || strncasecmp(name.c_str(), "Track", 5) != 0 ||
      strcasecmp(name.c_str() + 7, ".cda") != 0 || !std::isdigit(static_cast<unsigned char>(name[5])) ||
      !std::isdigit(static_cast<unsigned char>(name[6]))) {
    return false;
  }
  const int number = (name[5] - '0') * 10 + (name[6] - '0');
  if (number < 1) return false;
  *root = path.substr(0, 2);
  *index = number;
  return true;
}

plat::HRESULT ResolveCdTrack(const std::string& path, SourceSpec* source) {
  std::string root;
  int index = 0;
  if (!ParseCdTrackPath(path, &root, &index)) return kVfwInvalidMediaType;
  const std::optional<plat::VolumeInfo> volume = plat::FindVolume(root);
  if (!volume) return kCdNotReady;
  // A virtual drive that has an image is read from its image file, later by cdiocddasrc; otherwise
  // the real device is read.
  const bool image = volume->isVirtual && !volume->image.empty();
  const std::string device = image ? volume->image : volume->device;
  struct stat info {};
  if (device.empty() || ::stat(device.c_str(), &info) != 0) return kCdNotReady;
  const auto toc = wmhost::ReadCdTableOfContents(device);
  if (!toc) return kCdNotReady;
  int audioTracks = 0;
  const wmhost::CdTrack* track = nullptr;
  // The path's index counts audio tracks only: with a data track first, "Track02.cda" picks the
  // third TOC entry, while the tag number below keeps that entry's own number.
  for (const wmhost::CdTrack& candidate : toc->tracks) {
    if (!candidate.audio) continue;  // data tracks are not counted
    if (++audioTracks == index) track = &candidate;
  }
  // No audio track at all means no audio disc; an index past the last audio track means the track
  // is missing.
  if (audioTracks == 0) return kCdNotReady;
  if (!track) return kFileNotFound;
  // The CD sources number a disc's audio tracks alone, as the path does.
  const char* factory = image ? "cdiocddasrc" : "cdparanoiasrc";
  source->kind = SourceSpec::Kind::Element;
  source->path = path;
  source->tags.title = track->title;
  source->tags.artist = track->performer.empty() ? toc->performer : track->performer;
  source->tags.album = toc->title;
  source->tags.number = static_cast<unsigned>(track->number);
  // The lambda holds copies of the TOC's reader device and of the index, so the element can be
  // made after the TOC is gone; it returns null when the factory is unavailable.
  source->makeElement = [factory, device = toc->readerDevice, index]() -> GstElement* {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    if (element) g_object_set(element, "device", device.c_str(), "track", static_cast<guint>(index), nullptr);
    return element;
  };
  return plat::S_OK;
}

SourceSpec FileSource(const std::string& path, bool sniff) {
  SourceSpec source;
  source.path = path;
  source.kind = SourceSpec::Kind::File;
  if (!sniff) return source;
  // Unsniffed paths stay File; a VideoCd stream type counts as VideoCd only when IsVideoCdFile
  // agrees, and otherwise as a plain MPEG file.
  switch (ReadMpegStreamType(path.c_str())) {
    case kMpeg1:
    case kMpeg2:
      source.kind = SourceSpec::Kind::MpegFile;
      break;
    case kVideoCd:
      source.kind = IsVideoCdFile(path.c_str()) ? SourceSpec::Kind::VideoCd : SourceSpec::Kind::MpegFile;
      break;
    default:
      break;
  }
  return source;
}

plat::HRESULT ResolveAudioInput(const std::string& name, SourceSpec* source) {
  for (plat::media::AudioInput& input : plat::media::ListAudioInputs()) {
    // The description when the input has one, else its friendly name.
    const std::string& label = input.description.empty() ? input.friendlyName : input.description;
    // The first input whose label matches exactly wins; its element maker is moved into the spec
    // and the path cleared, as an element source reads no file.
    if (label != name) continue;
    source->kind = SourceSpec::Kind::Element;
    source->path.clear();
    source->makeElement = std::move(input.makeElement);
    return plat::S_OK;
  }
  return kVfwNotFound;
}

}  // namespace rip
