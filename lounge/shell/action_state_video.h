// Action state queries of the Video module (playback bar and Video page),
// answered from the Video section. View 5 is the capture view, where the
// transport buttons drive a DV camcorder (source 1) and are off for the
// webcam, composite and S-Video sources. See action_state.h.
#pragma once

#include <string_view>

class CVideoConfig;

// Which capture target a running capture writes to: "Capture To HD" is
// shown while capturing to the disk, "Capture To DVD" while capturing to a
// disc.
int QueryVideoCaptureToHDState(const CVideoConfig& video, int& shown, int& enabled, int& checked);
int QueryVideoCaptureToDVDState(const CVideoConfig& video, int& shown, int& enabled, int& checked);

// The query of a Video action name; 0 (outputs untouched) for any other name.
int QueryVideoActionState(const CVideoConfig& video, std::string_view action, int& shown, int& enabled,
                          int& checked);
