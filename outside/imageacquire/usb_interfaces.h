// The USB interfaces plugged in, as far as a camera search needs them.
// libgphoto2's detection loads every camera driver it has (about 200 ms on
// each call) and finds only cameras that speak through a still-image (PTP,
// MTP) or a vendor-specific interface: with none plugged in there is
// nothing for it to find.
#pragma once

#include <optional>
#include <vector>

namespace imageacquire {

// The interface classes of the plugged-in USB devices; nullopt when the
// system's device list cannot be read.
std::optional<std::vector<int>> UsbInterfaceClasses();

// Whether a camera libgphoto2 detects may be behind interfaces of these
// classes: still image (6) or vendor-specific (0xFF).
bool CameraMayBeAmong(const std::vector<int>& interfaceClasses);

}  // namespace imageacquire
