/*
 * Answers, for each Photo action name, whether its button is shown, enabled or checked. It reads
 * the Photo section's picture list, current picture, view state and device list. kPhotoRows maps
 * names to queries, and QueryPhotoActionState hands the name, the section and the outputs to
 * LookUpActionState over it. The sort buttons and the adjustment arrows are templates,
 * instantiated once per row.
 */
#include "lounge/shell/action_state_photo.h"

#include <array>

#include "corebridge/core/photo_config.h"
#include "lounge/shell/action_state.h"
#include "lounge/shell/action_state_section.h"

namespace {

constexpr int kSortByName = 1;
constexpr int kSortByDate = 2;
constexpr int kSlideShowPlaying = 1;
constexpr int kViewSlideShow = 1;
constexpr int kViewFullScreen = 2;
constexpr int kViewAcquire = 5;
constexpr int kSmartScanDeviceType = 3;

// Sorting needs at least one picture and is refused in the slide-show (1) and full-screen (2)
// views.
bool SortEnabled(const CPhotoConfig& photo) {
  return !photo.m_vecPhotos.empty() && photo.m_nPhotoState != kViewSlideShow && photo.m_nPhotoState != kViewFullScreen;
}

// A sort button: shown while the list is sorted another way.
template <int Kind>
int SortState(const CPhotoConfig& photo, int& shown, int& enabled, int&) {
  // When sorted by name, "Photo Sort By Name" is hidden and "Photo Sort By Date" is shown; the
  // Pressed rows show the opposite.
  shown = photo.m_nPhotoSortKind != Kind ? 1 : 0;
  enabled = SortEnabled(photo) ? 1 : 0;
  return 1;
}

// Its pressed twin: shown while the list is sorted that way.
template <int Kind>
int SortPressedState(const CPhotoConfig& photo, int& shown, int& enabled, int&) {
  shown = photo.m_nPhotoSortKind == Kind ? 1 : 0;
  // Unlike the plain button, the pressed one stays enabled in the slide-show and full-screen
  // views, as long as the list is not empty.
  enabled = photo.m_vecPhotos.empty() ? 0 : 1;
  return 1;
}

// The adjustment arrows: disabled when the current picture's value lies at
// (or beyond) the lower bound (left arrows) or the upper bound (right
// arrows), and when no picture is current.
template <int PhotoRecord::*Value, bool Right>
int AdjustArrow(const CPhotoConfig& photo, int&, int& enabled, int&) {
  // If there is no entry at the current index, both arrows are disabled.
  const std::optional<PhotoRecord> current = EntryAt(photo.m_vecPhotos, photo.m_nCurrentPhoto);
  if (!current) {
    enabled = 0;
    return 1;
  }
  const int value = (*current).*Value;
  // With a brightness of 10, an upper limit of 10 and a lower limit of -10, the right arrow gets
  // 10 < 10, which is 0, and the left arrow gets 10 > -10, which is 1.
  enabled = (Right ? value < photo.m_nAdjustUpperLimit : value > photo.m_nAdjustLowerLimit) ? 1 : 0;
  return 1;
}
constexpr bool kLeft = false;
constexpr bool kRight = true;

int QueryPhotoAcquireNowState(const CPhotoConfig& photo, int& shown, int& enabled, int&) {
  shown = photo.m_nPhotoState == kViewAcquire ? 1 : 0;
  // Shown only in the acquire view (5); enabled while no acquisition runs and the selected index
  // yields a device.
  enabled = (!photo.m_bAcquiring && EntryAt(photo.m_vecDevices, photo.m_nSelectedDevice)) ? 1 : 0;
  return 1;
}

int QueryPhotoSmartScanState(const CPhotoConfig& photo, int& shown, int& enabled, int&) {
  const std::optional<PhotoDevice> device = EntryAt(photo.m_vecDevices, photo.m_nSelectedDevice);
  // Shown only in the acquire view with a selected device of type 3; enabled whenever no
  // acquisition runs.
  shown = (photo.m_nPhotoState == kViewAcquire && device && device->nType == kSmartScanDeviceType) ? 1 : 0;
  enabled = photo.m_bAcquiring ? 0 : 1;
  return 1;
}

int QueryPhotoSlideshowPlayState(const CPhotoConfig& photo, int& shown, int& enabled, int&) {
  const int view = photo.m_nPhotoState;
  // Views 0 to 2 and 23 to 31, both inclusive, show Play unless the slide show is playing. Full
  // screen (2) lies inside that range but is excluded from `enabled`, so there the button is shown
  // yet disabled.
  const bool playView = (view >= 0 && view <= 2) || (view >= 23 && view <= 31);
  shown = (playView && photo.m_nPhotoPageState != kSlideShowPlaying) ? 1 : 0;
  enabled = (photo.CountCheckedPhotos() > 0 && view != kViewFullScreen) ? 1 : 0;
  return 1;
}

int QueryPhotoSlideshowPauseState(const CPhotoConfig& photo, int& shown, int& enabled, int&) {
  shown = photo.m_nPhotoPageState == kSlideShowPlaying ? 1 : 0;
  // Shown while the slide show plays, but enabled only in the slide-show view.
  enabled = photo.m_nPhotoState == kViewSlideShow ? 1 : 0;
  return 1;
}

using Row = ActionStateRow<CPhotoConfig>;
constexpr std::array kPhotoRows{
    Row{"Photo Sort By Name", SortState<kSortByName>},
    Row{"Photo Sort By Date", SortState<kSortByDate>},
    Row{"Photo Sort By Name Pressed", SortPressedState<kSortByName>},
    Row{"Photo Sort By Date Pressed", SortPressedState<kSortByDate>},
    Row{"Photo PreviousImage", Row::EnabledBy<&CPhotoConfig::PhotoCanGoPrevious>},
    Row{"Photo NextImage", Row::EnabledBy<&CPhotoConfig::PhotoCanGoNext>},
    Row{"Photo Rotate Left", Row::EnabledBy<&CPhotoConfig::PhotoCurrentValid>},
    Row{"Photo Rotate Right", Row::EnabledBy<&CPhotoConfig::PhotoCurrentValid>},
    Row{"Photo Brightness Left", AdjustArrow<&PhotoRecord::nBrightness, kLeft>},
    Row{"Photo Brightness Right", AdjustArrow<&PhotoRecord::nBrightness, kRight>},
    Row{"Photo Hue Left", AdjustArrow<&PhotoRecord::nHue, kLeft>},
    Row{"Photo Hue Right", AdjustArrow<&PhotoRecord::nHue, kRight>},
    Row{"Photo Saturation Left", AdjustArrow<&PhotoRecord::nSaturation, kLeft>},
    Row{"Photo Saturation Right", AdjustArrow<&PhotoRecord::nSaturation, kRight>},
    Row{"Photo Contrast Left", AdjustArrow<&PhotoRecord::nContrast, kLeft>},
    Row{"Photo Contrast Right", AdjustArrow<&PhotoRecord::nContrast, kRight>},
    Row{"Photo Sharpness Left", AdjustArrow<&PhotoRecord::nSharpness, kLeft>},
    Row{"Photo Sharpness Right", AdjustArrow<&PhotoRecord::nSharpness, kRight>},
    Row{"Photo Acquire Now", QueryPhotoAcquireNowState},
    Row{"Photo Smart Scan", QueryPhotoSmartScanState},
    Row{"Photo Slideshow Play", QueryPhotoSlideshowPlayState},
    Row{"Photo Slideshow Stop", Row::EnabledBy<&CPhotoConfig::PhotoQuery4>},
    Row{"Photo Slideshow Pause", QueryPhotoSlideshowPauseState},
    Row{"Photo Slideshow NextSlide", Row::EnabledBy<&CPhotoConfig::PhotoQuery5>},
    Row{"Photo Slideshow PreviousSlide", Row::EnabledBy<&CPhotoConfig::PhotoQuery5>},
    Row{"Photo Slideshow Fastforward", Row::EnabledBy<&CPhotoConfig::PhotoQuery6>},
    Row{"Photo Slideshow Rewind", Row::EnabledBy<&CPhotoConfig::PhotoQuery7>},
};

}  // namespace

int QueryPhotoActionState(const CPhotoConfig& photo, std::string_view action, int& shown, int& enabled,
                          int& checked) {
  return LookUpActionState<CPhotoConfig>(kPhotoRows, photo, action, shown, enabled, checked);
}
