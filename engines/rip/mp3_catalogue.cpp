/*
 * Lists the compressors the MP3 ripper can pick, each tied to a GStreamer element, and turns the
 * chosen chain into a pipeline description. InstalledCompressors builds the catalogue once from
 * the installed elements; FindEncoderDriver and FindFilterByFriendlyName query it. ChooseMp3Chain
 * prefers the maker's compressor when its driver was found, and Mp3ChainDescription joins the
 * chain's elements with the seek header element last.
 */
#include "engines/rip/mp3_catalogue.h"

#include <cstring>
#include <strings.h>

#include "platform/media/gstreamer.h"
#include "platform/media/mp3_seek_header.h"

namespace rip {

const CompressorCatalogue& InstalledCompressors() {
  static const CompressorCatalogue catalogue = [] {
    CompressorCatalogue c;
    c.compressors.push_back({kPcmCompressor, "audioconvert"});
    if (plat::media::HasElement("lamemp3enc") && plat::media::HasElement(plat::media::kMp3SeekHeaderElement)) {
      c.compressors.push_back({kMakerMp3Compressor, "lamemp3enc"});
      // Both Layer-3 names map to the same encoder; only the forced format of the maker's entry
      // sets them apart.
      c.compressors.push_back({kSystemMp3Compressor, "lamemp3enc"});
      c.drivers.push_back(kMakerEncoderDriver);
    }
    return c;
  }();
  return catalogue;
}

plat::HRESULT FindFilterByFriendlyName(const CompressorCatalogue& catalogue, const char* name, const Compressor** out) {
  if (out) *out = nullptr;
  if (!name || !*name) return plat::E_FAIL;
  for (const Compressor& compressor : catalogue.compressors) {
    if (compressor.friendlyName == name) {
      if (out) *out = &compressor;
      return plat::S_OK;
    }
  }
  return plat::S_FALSE;
}

bool FindEncoderDriver(const CompressorCatalogue& catalogue) {
  for (const std::string& driver : catalogue.drivers) {
    if (strcasecmp(driver.c_str(), kMakerEncoderDriver) == 0) return true;
  }
  return false;
}

std::vector<std::uint8_t> MakerOutputFormat() {
  // A 30-byte little-endian format block; bytes not written stay 0.
  std::vector<std::uint8_t> f(30, 0);
  auto put16 = [&](std::size_t at, std::uint16_t v) {
    f[at] = static_cast<std::uint8_t>(v);
    f[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    put16(at, static_cast<std::uint16_t>(v));
    put16(at + 2, static_cast<std::uint16_t>(v >> 16));
  };
  put16(0, 0x0055);  // Layer 3
  put32(8, 16000);   // bytes per second
  put16(16, 12);     // extra bytes
  put16(18, 1);      // MPEG
  put32(20, 2);      // padding off
  return f;
}

// The chain is cleared first, so a failed choice leaves no format from an earlier call.
plat::HRESULT ChooseMp3Chain(const CompressorCatalogue& catalogue, bool driverFound, Mp3Chain* chain) {
  *chain = {};
  if (FindFilterByFriendlyName(catalogue, kPcmCompressor, &chain->pcm) != plat::S_OK) return plat::E_FAIL;
  // The maker's compressor gets the forced format, which fixes the bitrate; the generic one keeps
  // the encoder's own settings.
  if (driverFound && FindFilterByFriendlyName(catalogue, kMakerMp3Compressor, &chain->compressor) == plat::S_OK) {
    chain->forcedFormat = MakerOutputFormat();
    return plat::S_OK;
  }
  if (FindFilterByFriendlyName(catalogue, kSystemMp3Compressor, &chain->compressor) != plat::S_OK) return plat::E_FAIL;
  return plat::S_OK;
}

std::string Mp3ChainDescription(const Mp3Chain& chain) {
  std::string description = chain.pcm->element + " ! " + chain.compressor->element;
  if (chain.forcedFormat.size() >= 12) {
    const auto& f = chain.forcedFormat;
    const std::uint32_t bytesPerSecond = static_cast<std::uint32_t>(f[8]) | static_cast<std::uint32_t>(f[9]) << 8 |
                                         static_cast<std::uint32_t>(f[10]) << 16 |
                                         static_cast<std::uint32_t>(f[11]) << 24;
    // Bytes per second become kbit/s: 16000 * 8 / 1000 gives bitrate=128.
    description += " target=bitrate cbr=true bitrate=" + std::to_string(bytesPerSecond * 8 / 1000);
  }
  // The tags before the seek header: the header goes after the tag, in front
  // of the first frame, and the batches it makes reach the file writer whole.
  if (plat::media::HasElement("id3v2mux")) description += " ! id3v2mux";
  return description + " ! " + plat::media::kMp3SeekHeaderElement;
}

bool IsMp3Path(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  const auto dot = path.find_last_of('.');
  // The last dot must come after the last slash or backslash, so "a.d/file" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  // Everything from the dot is compared in any case: "song.MP3" matches, "song.mp3.bak" does not.
  return strcasecmp(path.c_str() + dot, ".mp3") == 0;
}

}  // namespace rip
