// The optical drives the system core, the Movie controller and the other
// modules ask after: what medium a drive holds, as the DVD engine classifies
// it, and the Movie section's list of the drives that hold a video disc.
#include <cstdint>

#include "corebridge/core/config.h"
#include "corebridge/core/movie_config.h"
#include "corebridge/core/ui_system_object.h"
#include "platform/sys/drive_table.h"

namespace {

bool IsVideoKind(int kind) { return kind >= 2 && kind <= 7; }

// Media kind from the engine's classification of a drive's medium.
int MediaKindOfBits(std::uint32_t bits) {
  if (bits & 1) return 6;                     // a DVD on an optical drive
  if (bits & (512 | 1024 | 2048)) return 7;   // a DVD folder, image or VIDEO_TS.IFO
  if (bits & 16) return 1;                    // an audio CD
  if (bits & 4) return 2;                     // a video CD
  if (bits & 8) return 5;                     // a super video CD
  return 0;
}

}  // namespace

int CUISystem::GetDriveMediaKind(int drive, int& kind) {
  auto dvd = CoreService<IDiscRunner>();
  if (!dvd) return 0;
  const char root[] = {static_cast<char>('A' + drive), ':', '\\', 0};
  std::uint32_t bits = 0;
  kind = plat::SUCCEEDED(dvd->GetMediaKind(root, &bits)) ? MediaKindOfBits(bits) : 0;
  return 1;
}

int CUISystem::FindDiscDrive(int drive, int fallback) {
  CMovieConfig& movie = *m_pConfig->m_pMovie;
  movie.m_arrDrives.clear();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char root[] = {letter, ':', '\\', 0};
    if (plat::GetDriveTypeA(root) != plat::DRIVE_CDROM) continue;
    int kind = 0;
    GetDriveMediaKind(letter - 'A', kind);
    if (IsVideoKind(kind)) movie.m_arrDrives.push_back({root, kind});
  }
  auto select = [&movie](int position) {
    movie.m_nDriveListPos = position;
    movie.m_strDriveRoot = movie.m_arrDrives[static_cast<std::size_t>(position)].strRoot;
    movie.m_nDriveLetterIndex = static_cast<std::uint8_t>(movie.m_strDriveRoot[0] - 'A');
  };
  const int count = static_cast<int>(movie.m_arrDrives.size());
  if (drive != 0) {
    // Without a match the last drive stays selected.
    for (int i = 0; i < count; ++i) {
      select(i);
      if (movie.m_nDriveLetterIndex == drive) break;
    }
    return 1;
  }
  if (movie.m_nDriveListPos < 0 || movie.m_nDriveListPos >= count) movie.m_nDriveListPos = 0;
  if (count == 0) return 1;
  select(movie.m_nDriveListPos);
  if (fallback && !IsVideoKind(movie.m_arrDrives[static_cast<std::size_t>(movie.m_nDriveListPos)].nMediaKind)) {
    for (int i = 0; i < count; ++i) {
      if (IsVideoKind(movie.m_arrDrives[static_cast<std::size_t>(i)].nMediaKind)) {
        select(i);
        break;
      }
    }
  }
  return 1;
}
