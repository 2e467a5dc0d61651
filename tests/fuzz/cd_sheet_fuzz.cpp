// libFuzzer entry for the CD image reader: the input, led by a byte that
// picks the kind, is written as a .cue or .toc sheet beside three data files
// and read the way the player and the ripper read a virtual drive. Any sheet
// must be listed or refused without a crash, a stray access or an exit. A
// sheet the reader accepts must open in libcdio through the device the
// readers are handed, with the same tracks, and libcdio must read each audio
// track's first and last sector from where the sheet puts them: anything
// else aborts, which the fuzzer reports as a finding.
#include <cdio/cdio.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engines/playback/wmhost/library/cd_image_sheet.h"
#include "engines/playback/wmhost/library/cd_toc.h"

namespace {

constexpr std::size_t kSectorBytes = 2352;
constexpr std::size_t kSectors = 100;

// Every 4-byte word of a data file holds its own offset and the file's
// seed, so that a sector read from the wrong place (or file) never matches.
std::uint32_t Word(std::uint32_t seed, std::size_t offset) {
  return seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(offset);
}

const std::filesystem::path& ImageFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path path = std::filesystem::current_path() / "image";
    std::filesystem::create_directories(path);
    std::uint32_t seed = 1;
    for (const char* name : {"a.bin", "d.bin", "f.bin"}) {
      std::vector<std::uint32_t> words(kSectors * kSectorBytes / 4);
      for (std::size_t i = 0; i < words.size(); ++i) words[i] = Word(seed, i * 4);
      std::ofstream(path / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
      ++seed;
    }
    return path;
  }();
  return folder;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::uint8_t> FileBytes(const std::string& path, std::uint64_t offset, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  Require(static_cast<std::size_t>(in.gcount()) == size);
  return bytes;
}

void CheckSector(CdIo_t* cdio, lsn_t lsn, const std::string& file, std::uint64_t offset) {
  std::vector<std::uint8_t> sector(kSectorBytes);
  Require(cdio_read_audio_sector(cdio, sector.data(), lsn) == DRIVER_OP_SUCCESS);
  Require(sector == FileBytes(file, offset, kSectorBytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::filesystem::path sheet = ImageFolder() / ((data[0] & 1) ? "f.toc" : "f.cue");
  {
    std::ofstream out(sheet, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  const auto toc = wmhost::ReadCdTableOfContents(sheet.string());
  if (toc) {
    // The same parse, for where each track's data lies.
    const auto image = wmhost::ReadCdImageSheet(sheet.string());
    Require(image && !toc->tracks.empty() && image->tracks.size() == toc->tracks.size());
    CdIo_t* cdio = cdio_open(toc->readerDevice.c_str(), DRIVER_UNKNOWN);
    Require(cdio != nullptr);
    Require(cdio_get_first_track_num(cdio) == 1);
    Require(cdio_get_num_tracks(cdio) == toc->tracks.size());
    bool anyAudio = false;
    for (std::size_t i = 0; i < toc->tracks.size(); ++i) {
      const wmhost::CdTrack& track = toc->tracks[i];
      const auto number = static_cast<track_t>(i + 1);
      Require((cdio_get_track_format(cdio, number) == TRACK_FORMAT_AUDIO) == track.audio);
      if (!track.audio) continue;
      anyAudio = true;
      // What the GStreamer CD source reads: the start and the sector count.
      const lsn_t start = cdio_get_track_lsn(cdio, number);
      Require(start == static_cast<lsn_t>(track.startSector));
      Require(cdio_get_track_sec_count(cdio, number) == track.sectors);
      const wmhost::CdImageTrack& placed = image->tracks[i];
      CheckSector(cdio, start, placed.file, placed.offset);
      CheckSector(cdio, start + static_cast<lsn_t>(track.sectors) - 1, placed.file,
                  placed.offset + (track.sectors - 1) * std::uint64_t{kSectorBytes});
    }
    if (anyAudio) {
      const discmode_t mode = cdio_get_discmode(cdio);
      Require(mode == CDIO_DISC_MODE_CD_DA || mode == CDIO_DISC_MODE_CD_MIXED);
    }
    cdio_destroy(cdio);
  }
  std::filesystem::remove(sheet);
  return 0;
}
