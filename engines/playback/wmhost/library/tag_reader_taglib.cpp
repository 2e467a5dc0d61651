// The TagLib side of the tag reader, in a library of its own that the tag
// reader loads with the first file (tag_reader.cpp).
#include "engines/playback/wmhost/library/tag_reader_module.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>

#include <cstdlib>

namespace wmhost {

namespace {

std::string Utf8(const TagLib::String& text) { return text.to8Bit(true); }

std::string First(const TagLib::PropertyMap& properties, const char* key) {
  const auto found = properties.find(key);
  return found == properties.end() || found->second.isEmpty() ? std::string() : Utf8(found->second.front());
}

// Fills what the file's main tag left empty from all its tags: a WAV file's
// main tag is its ID3 chunk, and its RIFF INFO list (where most writers put
// the names) is read only among the file's properties.
void FillFromProperties(const TagLib::PropertyMap& properties, AudioTags* tags) {
  if (tags->title.empty()) tags->title = First(properties, "TITLE");
  if (tags->artist.empty()) tags->artist = First(properties, "ARTIST");
  if (tags->album.empty()) tags->album = First(properties, "ALBUM");
  if (tags->genre.empty()) tags->genre = First(properties, "GENRE");
  if (tags->year == 0) tags->year = static_cast<unsigned>(std::atoi(First(properties, "DATE").c_str()));
  if (tags->track == 0) tags->track = static_cast<unsigned>(std::atoi(First(properties, "TRACKNUMBER").c_str()));
}

std::optional<AudioTags> ReadWithTagLib(const std::string& path) {
  // Read-only: a file opened for writing tells every file watcher that it
  // changed when it is closed, and a search reads thousands of them.
  TagLib::FileStream stream(path.c_str(), true);
  if (!stream.isOpen()) return std::nullopt;
  TagLib::FileRef file(&stream, true, TagLib::AudioProperties::Accurate);
  if (file.isNull()) return std::nullopt;
  AudioTags tags;
  if (TagLib::Tag* tag = file.tag()) {
    tags.title = Utf8(tag->title());
    tags.artist = Utf8(tag->artist());
    tags.album = Utf8(tag->album());
    tags.genre = Utf8(tag->genre());
    tags.year = tag->year();
    tags.track = tag->track();
    tags.albumArtist = First(tag->properties(), "ALBUMARTIST");
  }
  const TagLib::PropertyMap all = file.file()->properties();
  FillFromProperties(all, &tags);
  if (tags.albumArtist.empty()) tags.albumArtist = First(all, "ALBUMARTIST");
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
