/*
 * Answers, for each Movie action name, whether its button is shown, enabled or checked, reading
 * only the Movie section's fields. kMovieRows pairs each name with a query, and
 * QueryMovieActionState hands the name, the section and the outputs to LookUpActionState over that
 * table. Rules shared by many buttons are templates, instantiated once per row. Each query written
 * here returns 1 and writes only the outputs its rule concerns, leaving the rest as the caller set
 * them.
 */
#include "lounge/shell/action_state_movie.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "corebridge/core/config.h"
#include "corebridge/core/movie_config.h"
#include "lounge/shell/action_state.h"
#include "lounge/shell/action_state_section.h"

namespace {

constexpr int kDiscTypeDvd = 4;
// Values of m_nMoviePageState: 6 gates the video desktop button, and 7 and 9 choose which settings
// tab is pressed.
constexpr int kPageVideoDesktop = 6;
constexpr int kPageVideoSetting = 7;
constexpr int kPageLanguageSetting = 9;

// Gives vendor 0 when there is no root, so neither the vendor-1 tabs nor the vendor-4
// audio-profile rule applies then.
int VendorOf(const CMovieConfig& movie) { return movie.m_pRoot ? movie.m_pRoot->m_nVendorId : 0; }

// When EntryAt yields nothing the optional is empty, and an empty optional compares unequal to
// every number, so no speaker-mode test below matches.
std::optional<std::uint32_t> SelectedSpeaker(const CMovieConfig& movie) {
  return EntryAt(movie.m_arrSpeakers, movie.m_nAudioSpeakerIdx);
}

// Writes only `enabled`. With m_dwDiscCaps 0x6 and cap 0x4, 0x6 & 0x4 is 4, so the button is
// enabled while playing. A disc without the bit leaves it disabled even during playback.
int PlayingWith(const CMovieConfig& movie, std::uint32_t cap, int& enabled) {
  enabled = (movie.IsPlaying() && (movie.m_dwDiscCaps & cap) != 0) ? 1 : 0;
  return 1;
}

// A button that the playing disc allows through its operation `Cap`.
template <std::uint32_t Cap>
int PlayingWithState(const CMovieConfig& movie, int&, int& enabled, int&) {
  return PlayingWith(movie, Cap, enabled);
}

// A stream chooser: as PlayingWithState, and only with more than `kFewest`
// streams (languages, subtitles or angles) to choose from.
template <std::uint32_t Cap, int CMovieConfig::*Streams, int kFewest>
int StreamChoiceState(const CMovieConfig& movie, int&, int& enabled, int&) {
  PlayingWith(movie, Cap, enabled);
  // Runs after PlayingWith, so too few streams override a disc that allows the operation. Audio
  // uses kFewest 1: a single stream gives 1 <= 1, so the button is disabled. Subtitles use 0, so
  // one subtitle stream is enough.
  if (movie.*Streams <= kFewest) enabled = 0;
  return 1;
}

// The settings pages' tabs for vendor 1: the tab is shown while its page is
// not open, its " Pressed" twin while it is.
template <int Page, bool Pressed>
int SettingTabState(const CMovieConfig& movie, int& shown, int&, int&) {
  // Other vendors leave `shown` untouched. With page 7 open, the plain Video Setting tab gets
  // (true == false), which is 0, and its Pressed twin gets 1; on any other page the two swap.
  if (VendorOf(movie) == 1) shown = (movie.m_nMoviePageState == Page) == Pressed ? 1 : 0;
  return 1;
}
constexpr bool kPressed = true;

int QueryMoviePlayState(const CMovieConfig& movie, int& shown, int& enabled, int&) {
  shown = movie.m_nPlayState != MOVIE_PLAYING ? 1 : 0;
  // Shown whenever the state is not MOVIE_PLAYING. Enabling also needs page state 3 or 4 and a
  // non-zero disc type, so the button can be visible yet disabled.
  enabled = ((movie.m_nMoviePageState == 3 || movie.m_nMoviePageState == 4) && movie.m_nPlayState != MOVIE_PLAYING &&
             movie.m_nDiscType != 0)
                ? 1
                : 0;
  return 1;
}

int QueryMoviePauseState(const CMovieConfig& movie, int& shown, int& enabled, int&) {
  shown = movie.m_nPlayState == MOVIE_PLAYING ? 1 : 0;
  // Also enabled while MOVIE_SCANNING, where `shown` is 0, so the button is then hidden but
  // answers as enabled.
  enabled = (movie.m_nPlayState == MOVIE_PLAYING || movie.m_nPlayState == MOVIE_SCANNING) ? 1 : 0;
  return 1;
}

int QueryMovieStopState(const CMovieConfig& movie, int&, int& enabled, int&) {
  enabled = movie.IsPlaying() ? 1 : 0;
  return 1;
}

int QueryMovieDiscMenuState(const CMovieConfig& movie, int&, int& enabled, int&) {
  // DVDs are judged by the MOVIE_CAP_MENU_DVD bit, and every other disc type by
  // MOVIE_CAP_MENU_OTHER.
  return PlayingWith(movie, movie.m_nDiscType == kDiscTypeDvd ? MOVIE_CAP_MENU_DVD : MOVIE_CAP_MENU_OTHER, enabled);
}

int QueryMovieVideoDesktopState(const CMovieConfig& movie, int&, int& enabled, int&) {
  // Cleared first so that every path writes `enabled`; only a DVD on page 6 with a play state
  // other than MOVIE_NO_DISC turns it on.
  enabled = 0;
  if (movie.m_nDiscType == kDiscTypeDvd && movie.m_nMoviePageState == kPageVideoDesktop) {
    enabled = movie.m_nPlayState != MOVIE_NO_DISC ? 1 : 0;
  }
  return 1;
}

int QueryMovieNumberKeyState(const CMovieConfig& movie, int&, int& enabled, int&) {
  enabled = movie.IsPlaying() ? 1 : 0;
  return 1;
}

int QueryMovieRestartState(const CMovieConfig& movie, int&, int& enabled, int&) {
  enabled = movie.m_nDiscType != 0 ? 1 : 0;
  return 1;
}

int QueryMovieRootMenuState(const CMovieConfig& movie, int&, int& enabled, int&) {
  enabled = (movie.m_nDiscType == kDiscTypeDvd && movie.m_bHasRootMenu) ? 1 : 0;
  return 1;
}

int QueryMovieMainMenuState(const CMovieConfig& movie, int&, int& enabled, int&) {
  enabled = (movie.m_nDiscType == kDiscTypeDvd && movie.m_bHasTitleMenu) ? 1 : 0;
  return 1;
}

using Row = ActionStateRow<CMovieConfig>;
// Names that follow one rule share one query. The five menu-navigation buttons all use
// MOVIE_CAP_MENU_NAVIGATION, and the ten digit keys and GoUp all use IsPlaying. The volume and
// settings rows name the public functions declared in the header, which are defined below the
// table.
constexpr std::array kMovieRows{
    Row{"Movie Play", QueryMoviePlayState},
    Row{"Movie Pause", QueryMoviePauseState},
    Row{"Movie Stop", QueryMovieStopState},
    Row{"Movie PreChapter", PlayingWithState<MOVIE_CAP_PREV_CHAPTER>},
    Row{"Movie NextChapter", PlayingWithState<MOVIE_CAP_NEXT_CHAPTER>},
    Row{"Movie FastForeward", PlayingWithState<MOVIE_CAP_FAST_FORWARD>},
    Row{"Movie Rewind", PlayingWithState<MOVIE_CAP_REWIND>},
    Row{"Movie FW_MainMenu", QueryMovieDiscMenuState},
    Row{"Movie Language", StreamChoiceState<MOVIE_CAP_AUDIO_LANGUAGE, &CMovieConfig::m_nAudioStreams, 1>},
    Row{"Movie Subtitle", StreamChoiceState<MOVIE_CAP_SUBTITLE, &CMovieConfig::m_nSubtitleStreams, 0>},
    Row{"Movie Angle", StreamChoiceState<MOVIE_CAP_ANGLE, &CMovieConfig::m_nAngles, 1>},
    Row{"Movie VideoDesktop", QueryMovieVideoDesktopState},
    Row{"Movie MenuUp", PlayingWithState<MOVIE_CAP_MENU_NAVIGATION>},
    Row{"Movie MenuDown", PlayingWithState<MOVIE_CAP_MENU_NAVIGATION>},
    Row{"Movie MenuLeft", PlayingWithState<MOVIE_CAP_MENU_NAVIGATION>},
    Row{"Movie MenuRight", PlayingWithState<MOVIE_CAP_MENU_NAVIGATION>},
    Row{"Movie MenuEnter", PlayingWithState<MOVIE_CAP_MENU_NAVIGATION>},
    Row{"Movie Key_0", QueryMovieNumberKeyState},
    Row{"Movie Key_1", QueryMovieNumberKeyState},
    Row{"Movie Key_2", QueryMovieNumberKeyState},
    Row{"Movie Key_3", QueryMovieNumberKeyState},
    Row{"Movie Key_4", QueryMovieNumberKeyState},
    Row{"Movie Key_5", QueryMovieNumberKeyState},
    Row{"Movie Key_6", QueryMovieNumberKeyState},
    Row{"Movie Key_7", QueryMovieNumberKeyState},
    Row{"Movie Key_8", QueryMovieNumberKeyState},
    Row{"Movie Key_9", QueryMovieNumberKeyState},
    Row{"Movie GoUp", QueryMovieNumberKeyState},
    Row{"Vol Mute", QueryMovieVolumeState},
    Row{"Vol Unmute", QueryMovieVolumeState},
    Row{"Vol Up", QueryMovieVolumeState},
    Row{"Vol Down", QueryMovieVolumeState},
    Row{"Movie AudioProfile Left", QueryMovieAudioProfileState},
    Row{"Movie AudioProfile Right", QueryMovieAudioProfileState},
    Row{"Movie SelectLanguage Left", QueryMovieLanguageStepState},
    Row{"Movie SelectLanguage Right", QueryMovieLanguageStepState},
    Row{"Movie AudioChannelExpander Left", QueryMovieAudioChannelExpanderState},
    Row{"Movie AudioChannelExpander Right", QueryMovieAudioChannelExpanderState},
    Row{"Movie SelectPLCLevel Left", QueryMoviePinEnteredState},
    Row{"Movie SelectPLCLevel Right", QueryMoviePinEnteredState},
    Row{"Movie ChangePINNumber Enter", QueryMoviePinEnteredState},
    Row{"Movie RemovePINNumber Enter", QueryMoviePinEnteredState},
    Row{"Movie Resume", QueryMovieResumeState},
    Row{"Movie ParentalControl Setting", QueryMovieResumeState},
    Row{"Movie Restart", QueryMovieRestartState},
    Row{"Movie RootMenu", QueryMovieRootMenuState},
    Row{"Movie MainMenu", QueryMovieMainMenuState},
    Row{"Movie Video Setting", SettingTabState<kPageVideoSetting, !kPressed>},
    Row{"Movie Video Setting Pressed", SettingTabState<kPageVideoSetting, kPressed>},
    Row{"Movie Language Setting", SettingTabState<kPageLanguageSetting, !kPressed>},
    Row{"Movie Language Setting Pressed", SettingTabState<kPageLanguageSetting, kPressed>},
    Row{"Movie Eject", Row::Disabled},
};

}  // namespace

int QueryMovieVolumeState(const CMovieConfig& movie, int& shown, int& enabled, int&) {
  // Writes only for speaker mode 2. In any other mode, including when no entry is selected, the
  // outputs keep the caller's values.
  if (SelectedSpeaker(movie) == 2u) {
    shown = 0;
    enabled = 0;
  }
  return 1;
}

int QueryMovieAudioProfileState(const CMovieConfig& movie, int&, int& enabled, int&) {
  const std::optional<std::uint32_t> speaker = SelectedSpeaker(movie);
  // Vendor 4 and speaker modes 2, 3 and 4 fix the profile. Mode 1 with three profiles enables the
  // arrows, and mode 3 disables them whatever the count.
  const bool fixed = VendorOf(movie) == 4 || speaker == 2u || speaker == 3u || speaker == 4u;
  // A single profile (or none) leaves the arrows nothing to step to.
  enabled = fixed || movie.m_arrAudioProfiles.size() < 2 ? 0 : 1;
  return 1;
}

int QueryMovieLanguageStepState(const CMovieConfig& movie, int&, int& enabled, int&) {
  enabled = movie.m_listLanguageProfiles.size() < 2 ? 0 : 1;
  return 1;
}

int QueryMovieAudioChannelExpanderState(const CMovieConfig& movie, int&, int& enabled, int&) {
  const std::optional<std::uint32_t> speaker = SelectedSpeaker(movie);
  // Modes 3 and 4 always allow the expander. Modes 1 and 5 allow it unless the current profile is
  // 1 or 2, so mode 5 with profile 2 gives 0. Any other mode, or no selected speaker, disables it.
  if (speaker == 3u || speaker == 4u) {
    enabled = 1;
  } else if (speaker == 1u || speaker == 5u) {
    const std::optional<std::uint32_t> profile = EntryAt(movie.m_arrAudioProfiles, movie.m_nAudioProfileIdx);
    enabled = (profile == 1u || profile == 2u) ? 0 : 1;
  } else {
    enabled = 0;
  }
  return 1;
}

int QueryMoviePinEnteredState(const CMovieConfig& movie, int& shown, int& enabled, int&) {
  // With no stored password the PIN controls are hidden as well as disabled, not only greyed out.
  shown = enabled = movie.m_strParentalPassword.empty() ? 0 : 1;
  return 1;
}

int QueryMovieResumeState(const CMovieConfig& movie, int&, int& enabled, int&) {
  enabled = movie.m_nDiscType == kDiscTypeDvd ? 1 : 0;
  return 1;
}

int QueryMovieActionState(const CMovieConfig& movie, std::string_view action, int& shown, int& enabled,
                          int& checked) {
  return LookUpActionState<CMovieConfig>(kMovieRows, movie, action, shown, enabled, checked);
}
