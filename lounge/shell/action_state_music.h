// Action state queries of the Music module (playback bar and Music page),
// answered from the Music section. "View" is the page on top of the section's
// page history, 0 when the history is empty. See action_state.h.
#pragma once

#include <string_view>

class CMusicConfig;

// The query of a Music action name; 0 (outputs untouched) for any other name.
int QueryMusicActionState(const CMusicConfig& music, std::string_view action, int& shown, int& enabled,
                          int& checked);
