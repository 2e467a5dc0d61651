// Reads an authored DVD back with libdvdread: its titles, the first title's
// chapters and playing time, and the volume id.
#pragma once

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include <cstdint>
#include <string>

namespace authoring_test {

struct DvdSummary {
  bool ok = false;
  int titles = 0;
  int chapters = 0;
  double seconds = 0;
  std::string volumeId;
};

// Decodes a binary-coded decimal byte; for example, 0x59 gives 5 * 10 + 9 = 59.
inline int Bcd(std::uint8_t v) { return (v >> 4) * 10 + (v & 0x0F); }

inline DvdSummary ReadDvd(const std::string& path) {
  DvdSummary s;
  dvd_reader_t* dvd = DVDOpen(path.c_str());
  if (!dvd) return s;
  // Title set 0 is the video manager. Its title table gives the title count, plus the first
  // title's chapter count and title set.
  if (ifo_handle_t* vmg = ifoOpen(dvd, 0)) {
    s.titles = vmg->tt_srpt->nr_of_srpts;
    if (s.titles > 0) {
      const title_info_t& title = vmg->tt_srpt->title[0];
      s.chapters = title.nr_of_ptts;
      if (ifo_handle_t* vts = ifoOpen(dvd, title.title_set_nr)) {
        // The playing time comes from the first program chain of that title set, in whole seconds;
        // frames are ignored.
        const dvd_time_t& t = vts->vts_pgcit->pgci_srp[0].pgc->playback_time;
        s.seconds = Bcd(t.hour) * 3600 + Bcd(t.minute) * 60 + Bcd(t.second);
        ifoClose(vts);
      }
    }
    ifoClose(vmg);
    // ok means the manager opened, even when there are no titles or the title set failed to open.
    s.ok = true;
  }
  char id[33] = {};
  // The volume id is read even when the IFO failed; it stays empty when UDF volume info cannot be
  // read.
  if (DVDUDFVolumeInfo(dvd, id, sizeof id, nullptr, 0) == 0) s.volumeId = id;
  DVDClose(dvd);
  return s;
}

}  // namespace authoring_test
