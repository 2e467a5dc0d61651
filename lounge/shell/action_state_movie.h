// Action state queries of the Movie module (playback bar and Movie page),
// answered from the Movie section. "Playing" means a play state other than
// 0 (no disc) and 2 (stopped). See action_state.h for the conventions.
#pragma once

#include <string_view>

class CMovieConfig;

// "Vol Mute", "Vol Unmute", "Vol Up", "Vol Down" while the Movie module is
// active: hidden and disabled when the selected speaker mode is 2.
int QueryMovieVolumeState(const CMovieConfig& movie, int& shown, int& enabled, int& checked);

// Settings and menu entries of the Movie page.
// "Movie AudioProfile Left/Right": disabled for fixed speaker modes and
// with fewer than two profiles to step through.
int QueryMovieAudioProfileState(const CMovieConfig& movie, int& shown, int& enabled, int& checked);
// "Movie SelectLanguage Left/Right": disabled with fewer than two default
// audio languages to step through.
int QueryMovieLanguageStepState(const CMovieConfig& movie, int& shown, int& enabled, int& checked);
int QueryMovieAudioChannelExpanderState(const CMovieConfig& movie, int& shown, int& enabled, int& checked);
// "Movie SelectPLCLevel Left/Right", "Movie ChangePINNumber Enter",
// "Movie RemovePINNumber Enter": only with a parental PIN.
int QueryMoviePinEnteredState(const CMovieConfig& movie, int& shown, int& enabled, int& checked);
// "Movie Resume", "Movie ParentalControl Setting": enabled for DVDs (disc type 4).
int QueryMovieResumeState(const CMovieConfig& movie, int& shown, int& enabled, int& checked);

// The query of a Movie action name; 0 (outputs untouched) for any other name.
int QueryMovieActionState(const CMovieConfig& movie, std::string_view action, int& shown, int& enabled,
                          int& checked);
