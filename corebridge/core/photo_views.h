// The views of the Photo module: the values of CPhotoConfig::m_nPhotoState
// (the Photo section's PhotoState). The Photo controller moves between them;
// the Photo page and the program's action states read them.
#pragma once

namespace photo {

inline constexpr int kViewBrowser = 0;
inline constexpr int kViewSlideShow = 1;
inline constexpr int kViewFullScreen = 2;
inline constexpr int kViewEditBrowser = 3;
inline constexpr int kViewEdit = 4;
inline constexpr int kViewAcquire = 5;
inline constexpr int kViewSettings = 6;
inline constexpr int kViewMusicBrowser = 7;
inline constexpr int kViewBurnBrowser = 17;
inline constexpr int kViewBurnPreview = 18;
inline constexpr int kViewDriveSelector = 20;
inline constexpr int kViewAcquireFolder = 21;
inline constexpr int kViewBrowseFolder = 22;
inline constexpr int kViewArchive = 23;
inline constexpr int kViewCdDvd = 24;
inline constexpr int kViewUsb = 25;  // to 29: the reader slots
inline constexpr int kViewSecureDigital = 29;
inline constexpr int kViewRecordFolder = 30;
inline constexpr int kViewRecordBrowse = 31;
inline constexpr int kViewMultiEdit = 32;

}  // namespace photo
