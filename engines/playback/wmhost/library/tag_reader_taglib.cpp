// The TagLib side of the tag reader, in a library of its own that the tag
// reader loads with the first file (tag_reader.cpp).
#include "engines/playback/wmhost/library/tag_reader_module.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

namespace wmhost {

namespace {

std::string Utf8(const TagLib::String& text) { return text.to8Bit(true); }

std::optional<AudioTags> ReadWithTagLib(const std::string& path) {
  TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Accurate);
  if (file.isNull()) return std::nullopt;
  AudioTags tags;
  if (TagLib::Tag* tag = file.tag()) {
    tags.title = Utf8(tag->title());
    tags.artist = Utf8(tag->artist());
    tags.album = Utf8(tag->album());
    tags.genre = Utf8(tag->genre());
    tags.year = tag->year();
    tags.track = tag->track();
    const TagLib::PropertyMap properties = tag->properties();
    const auto albumArtist = properties.find("ALBUMARTIST");
    if (albumArtist != properties.end() && !albumArtist->second.isEmpty()) {
      tags.albumArtist = Utf8(albumArtist->second.front());
    }
  }
  if (TagLib::AudioProperties* audio = file.audioProperties()) {
    tags.duration = audio->lengthInMilliseconds() / 1000.0;
  }
  return tags;
}

}  // namespace

}  // namespace wmhost

extern "C" MARIVEL_TAGS_EXPORT bool MarivelReadAudioTags(const std::string& path, wmhost::AudioTags* out) {
  std::optional<wmhost::AudioTags> tags = wmhost::ReadWithTagLib(path);
  if (!tags) return false;
  *out = std::move(*tags);
  return true;
}
