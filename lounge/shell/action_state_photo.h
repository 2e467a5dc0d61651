// Action state queries of the Photo module (playback bar and Photo page),
// answered from the Photo section. "Selected" pictures are the checked ones;
// a slide show runs while the slide-show state is not 0 and plays in state 1.
// See action_state.h.
#pragma once

#include <string_view>

class CPhotoConfig;

// The query of a Photo action name; 0 (outputs untouched) for any other name.
int QueryPhotoActionState(const CPhotoConfig& photo, std::string_view action, int& shown, int& enabled,
                          int& checked);
