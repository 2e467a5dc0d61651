// The actions of the Video module's capture pages, each to the capture
// controller with its id.
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/capture/capture_controller.h"

namespace {
// kCapture<kId> fixes the id at compile time, so each action reaches VideoCaptureRun with its own
// id. For example, "Video Capture Play" arrives with 307.
template <int kId>
constexpr ActionHandler kCapture = kToControllerById<&CCaptureController::VideoCaptureRun, kId>;
}  // namespace

// Each row names its id twice, once as the registered id and once as the kCapture argument. The
// two must match, or VideoCaptureRun would see another action's id.
std::span<const ActionRegistration> CCaptureController::Actions() {
  static const ActionRegistration kActions[] = {
      {"Video Capture Video Return", 254, kCapture<254>},
      {"Video Capturing Disc Type Left", 274, kCapture<274>},
      {"Video Capturing Disc Type Right", 275, kCapture<275>},
      {"Video Capturing Disc Format Left", 276, kCapture<276>},
      {"Video Capturing Disc Format Right", 277, kCapture<277>},
      {"Video Capture Rewind", 306, kCapture<306>},
      {"Video Capture Play", 307, kCapture<307>},
      {"Video Capture Pause", 308, kCapture<308>},
      {"Video Capture Stop", 309, kCapture<309>},
      {"Video Capture FastForeward", 310, kCapture<310>},
      {"Video Capture Video", 311, kCapture<311>},
      {"Video Capture DV", 312, kCapture<312>},
      {"Video Capture Webcam", 313, kCapture<313>},
      {"Video Capture Composite", 314, kCapture<314>},
      {"Video Capture SVideo", 315, kCapture<315>},
      {"Video Start Capturing", 316, kCapture<316>},
      {"Video Stop Capturing", 317, kCapture<317>},
  };
  // The array's static storage keeps the returned span valid after the call ends.
  return kActions;
}
