// Shared pieces of the Photo controller's files: slide-show states, mode
// notices and small record helpers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "corebridge/core/config.h"
#include "corebridge/core/photo_config.h"
#include "corebridge/core/photo_views.h"
#include "platform/sys/drive_table.h"
#include "corebridge/modules/photo/photo_controller.h"

namespace photo {

// Slide-show states.
inline constexpr int kShowNone = 0;
inline constexpr int kShowPlaying = 1;
inline constexpr int kShowPaused = 2;
inline constexpr int kShowFastForward = 3;
inline constexpr int kShowRewind = 4;

// Background-music states.
inline constexpr int kMusicStopped = 0;
inline constexpr int kMusicPlaying = 1;
inline constexpr int kMusicPaused = 2;

// Browser sources of the page's list refresh.
inline constexpr int kSourcePhotos = 0;
inline constexpr int kSourceMusic = 1;
inline constexpr int kSourceDrives = 2;
inline constexpr int kSourceAcquired = 3;
inline constexpr int kSourceFolders = 4;

// Remote-control modes.
enum Mode : int {
  kModeAlbum = 0,
  kModePlay = 1,
  kModePause = 2,
  kModeStop = 3,
  kModeFastForward = 4,
  kModeRewind = 5,
  kModePrevious = 6,
  kModeNext = 7,
  kModeRotateLeft = 10,
  kModeRotateRight = 11,
};

inline constexpr std::int64_t kSecond = 10'000'000;  // 100-ns units
inline constexpr int kPhotoModule = 8;               // lParam of the mode notices
inline constexpr int kNeutral = 50;

// The path a record shows: a shortcut's target when it has one.
inline std::string RecordPath(const PhotoRecord& record) {
  return record.bShortcut && !record.strTargetPath.empty() ? record.strTargetPath : record.strPath;
}

inline bool ValidIndex(const std::vector<PhotoRecord>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size());
}

inline bool AdjustedAny(const PhotoRecord& r) {
  return r.nBrightness != kNeutral || r.nHue != kNeutral || r.nSaturation != kNeutral || r.nContrast != kNeutral ||
         r.nSharpness != kNeutral;
}

// Views that browse a folder of the drive or the browse folder.
inline bool IsFolderView(int view) {
  return view == kViewBrowser || (view >= kViewArchive && view <= kViewRecordBrowse);
}

// The volume holding `path`: the one whose mount point is its longest leading
// folder; none for a path outside every volume.
std::optional<plat::VolumeInfo> VolumeOf(const std::string& path);

}  // namespace photo
