/*
 * Answers, for each Music action name, whether its button is shown, enabled or checked. It reads
 * the Music section's play state, its vendor and the page on top of its history. kMusicRows maps
 * names to queries, and QueryMusicActionState hands the name, the section and the outputs to
 * LookUpActionState over it. Many buttons come as a plain and a " Focus" pair whose two queries
 * test the same condition with opposite results, so exactly one of the pair is shown for a given
 * state.
 */
#include "lounge/shell/action_state_music.h"

#include <array>
#include <string>
#include <vector>

#include "corebridge/core/config.h"
#include "corebridge/core/music_config.h"
#include "lounge/shell/action_state.h"

namespace {

// View numbers as PeekMusicPage reports them; only the ones tested by the rules below are named.
constexpr int kViewDevices = 4;
constexpr int kViewFolder = 6;
constexpr int kViewAlbum = 9;
constexpr int kViewArtist = 10;
constexpr int kViewGenre = 11;
constexpr int kViewPlaylist = 12;
constexpr int kViewSettings = 14;
constexpr int kViewCd = 19;
constexpr int kViewVisualizationSettings = 20;
constexpr int kViewSearch = 21;
constexpr int kViewVisualization = 24;
constexpr int kViewRipping = 25;

// Gives vendor 0 when there is no root, so no vendor-1 or vendor-4 rule applies then.
int VendorOf(const CMusicConfig& music) { return music.m_pRoot ? music.m_pRoot->m_nVendorId : 0; }

int ViewOf(const CMusicConfig& music) {
  int view = 0;
  // Forced to 0 when the peek fails, whatever the call left in `view`.
  if (!music.PeekMusicPage(view)) view = 0;
  return view;
}

// A browse button ("Music Album", ...) is shown outside its view, its
// " Focus" twin inside it.
template <int View, bool InView>
int ShownInView(const CMusicConfig& music, int& shown, int&, int&) {
  // Writes only `shown`. In view 9, "Music Album" gets (true == false), which is 0, and "Music
  // Album Focus" gets 1; in other views the pair swaps.
  shown = ((ViewOf(music) == View) == InView) ? 1 : 0;
  return 1;
}
constexpr bool kFocus = true;

// Shuffle and repeat: the button is shown while its mode is off, its
// " Focus" twin while it is on; both are enabled, except for vendor 4 in the
// folder and CD views.
template <int CMusicConfig::*Mode, bool On>
int ModeState(const CMusicConfig& music, int& shown, int& enabled, int&) {
  // With shuffle on, vendor 4 and the folder view (6), "Music Shuffle" is hidden, "Music Shuffle
  // Focus" is shown, and both are disabled. Any other vendor enables both in every view.
  shown = (music.*Mode != 0) == On ? 1 : 0;
  const int view = ViewOf(music);
  enabled = (VendorOf(music) == 4 && (view == kViewFolder || view == kViewCd)) ? 0 : 1;
  return 1;
}

// Both the answer and `shown` come from IsMusicBrowseState; `enabled` is left to the caller.
int QueryMusicPlayState(const CMusicConfig& music, int& shown, int&, int&) { return music.IsMusicBrowseState(shown); }

int QueryMusicStopState(const CMusicConfig& music, int& shown, int& enabled, int&) {
  shown = 1;
  // Always shown; the answer and `enabled` come from MusicNotStopped.
  return music.MusicNotStopped(enabled);
}

// The track steps and rewind: the controller refuses them while stopped, so
// they are enabled only while something plays.
int QueryMusicTrackStepState(const CMusicConfig& music, int&, int& enabled, int&) {
  // Also needs m_bCanRewind and a vendor other than 1, so vendor 1 never gets these buttons
  // enabled.
  enabled = (music.m_bCanRewind != 0 && VendorOf(music) != 1 && music.m_nMusicState != MUSIC_STOPPED) ? 1 : 0;
  return 1;
}

int QueryMusicVisualizationFocusState(const CMusicConfig& music, int& shown, int& enabled, int&) {
  shown = enabled = ViewOf(music) == kViewVisualization ? 1 : 0;
  return 1;
}

// The effect arrows' answer in the visualization view, the visualization
// button's elsewhere.
int QueryMusicVisualizationPlusSelectionState(const CMusicConfig& music, int&, int& enabled, int&) {
  // In view 24 the answer is MusicQueryVisualizationPlus's; in every other view it is
  // GetVisualizationSelection's.
  if (ViewOf(music) == kViewVisualization) return music.MusicQueryVisualizationPlus(enabled);
  return music.GetVisualizationSelection(enabled);
}

int QueryMusicBrowseByPathState(const CMusicConfig& music, int&, int& enabled, int&) {
  enabled = ViewOf(music) != kViewFolder ? 1 : 0;
  return 1;
}

// The views where the controller refuses to start playing: the device
// choice, the settings, the visualisation choice and the media search.
bool PlayRefusedIn(int view) {
  return view == kViewDevices || view == kViewSettings || view == kViewVisualizationSettings || view == kViewSearch;
}

int QueryMusicPlayOnControlPanelState(const CMusicConfig& music, int& shown, int& enabled, int&) {
  // Shown while stopped; in the folder view enabled only with something to
  // play, and not where nothing can be played from.
  music.MusicQueryPlayPause(shown, enabled);
  // Only a shown button is checked against PlayRefusedIn. When the query hides it, `enabled` keeps
  // whatever MusicQueryPlayPause wrote. The query's own return value is ignored, and 1 is
  // returned.
  if (shown && PlayRefusedIn(ViewOf(music))) enabled = 0;
  return 1;
}

int QueryMusicPlayOnControlPanelFocusState(const CMusicConfig& music, int& shown, int& enabled, int&) {
  music.MusicQueryPlayPause(shown, enabled);
  // Keeps `enabled` from the same query but inverts `shown`, so the Focus button appears exactly
  // when the plain one is hidden.
  shown = shown ? 0 : 1;
  return 1;
}

int QueryMusicRipNowState(const CMusicConfig& music, int&, int& enabled, int&) {
  // Only vendor 4 writes `enabled`, turning it off in the CD view (19); other vendors leave it as
  // the caller set it.
  if (VendorOf(music) == 4) enabled = ViewOf(music) != kViewCd ? 1 : 0;
  return 1;
}

int QueryUpOneLevelState(const CMusicConfig& music, int& shown, int& enabled, int&) {
  // Shown only in the folder view, while `enabled` follows m_bBrowserCanGoUp in any view.
  shown = ViewOf(music) == kViewFolder ? 1 : 0;
  enabled = music.m_bBrowserCanGoUp ? 1 : 0;
  return 1;
}

int QueryMusicResumeRippingState(const CMusicConfig& music, int& shown, int& enabled, int&) {
  // Idle and running exclude each other. Ripping without a finished track counts as running, and
  // neither flag set counts as idle. A set m_bRipTrackDone is neither, so both buttons are then
  // disabled, and for vendor 4 both are hidden. Enabling also requires the ripping view (25).
  const bool idle = !music.m_bRipping && !music.m_bRipTrackDone;
  enabled = (ViewOf(music) == kViewRipping && idle) ? 1 : 0;
  if (VendorOf(music) == 4) shown = idle ? 1 : 0;
  return 1;
}

int QueryMusicStopRippingState(const CMusicConfig& music, int& shown, int& enabled, int&) {
  const bool running = music.m_bRipping && !music.m_bRipTrackDone;
  enabled = (ViewOf(music) == kViewRipping && running) ? 1 : 0;
  if (VendorOf(music) == 4) shown = running ? 1 : 0;
  return 1;
}

int QueryMusicStopMediaSearchState(const CMusicConfig& music, int& shown, int&, int&) {
  // This button and Close Search below are shown under opposite values of m_bMediaSearchActive.
  shown = music.m_bMediaSearchActive ? 1 : 0;
  return 1;
}

int QueryMusicCloseSearchState(const CMusicConfig& music, int& shown, int&, int&) {
  shown = music.m_bMediaSearchActive ? 0 : 1;
  return 1;
}

// The mixer arrows step through a list with wrap: with fewer than two
// entries a step lands where it started, so they are not offered.
template <std::vector<std::string> CMusicConfig::*List>
int StepsThrough(const CMusicConfig& music, int&, int& enabled, int&) {
  // One mixer device gives size 1, so both of its arrows are disabled.
  enabled = (music.*List).size() > 1 ? 1 : 0;
  return 1;
}

using Row = ActionStateRow<CMusicConfig>;
// Several rows hand a section member to the Row helpers EnabledBy and ShownWhen instead of using a
// query written here. Each mixer list shares one template instance between its left and right
// arrows.
constexpr std::array kMusicRows{
    Row{"Music Play", QueryMusicPlayState},
    Row{"Music Pause", Row::ShownWhen<&CMusicConfig::m_nMusicState, MUSIC_PLAYING>},
    Row{"Music Stop", QueryMusicStopState},
    Row{"Music Next Track", QueryMusicTrackStepState},
    Row{"Music Previous Track", QueryMusicTrackStepState},
    Row{"Music Rewind", QueryMusicTrackStepState},
    Row{"Music Fastforward", Row::EnabledBy<&CMusicConfig::MusicCanFastForward>},
    Row{"Music Visualization", Row::EnabledBy<&CMusicConfig::GetVisualizationSelection>},
    Row{"Music Previous Effect", Row::EnabledBy<&CMusicConfig::MusicQueryVisualizationPlus>},
    Row{"Music Next Effect", Row::EnabledBy<&CMusicConfig::MusicQueryVisualizationPlus>},
    Row{"Music Visualization Focus", QueryMusicVisualizationFocusState},
    Row{"Music Visualization Plus Selection", QueryMusicVisualizationPlusSelectionState},
    Row{"Music Album", ShownInView<kViewAlbum, !kFocus>},
    Row{"Music Album Focus", ShownInView<kViewAlbum, kFocus>},
    Row{"Music Artist", ShownInView<kViewArtist, !kFocus>},
    Row{"Music Artist Focus", ShownInView<kViewArtist, kFocus>},
    Row{"Music Genre", ShownInView<kViewGenre, !kFocus>},
    Row{"Music Genre Focus", ShownInView<kViewGenre, kFocus>},
    Row{"Music Playlist", ShownInView<kViewPlaylist, !kFocus>},
    Row{"Music Playlist Focus", ShownInView<kViewPlaylist, kFocus>},
    Row{"Music Browse By Path", QueryMusicBrowseByPathState},
    Row{"Music Play On Control Panel", QueryMusicPlayOnControlPanelState},
    Row{"Music Play On Control Panel Focus", QueryMusicPlayOnControlPanelFocusState},
    Row{"Music Shuffle", ModeState<&CMusicConfig::m_bShuffle, !kFocus>},
    Row{"Music Shuffle Focus", ModeState<&CMusicConfig::m_bShuffle, kFocus>},
    Row{"Music Repeat All", ModeState<&CMusicConfig::m_bRepeatAll, !kFocus>},
    Row{"Music Repeat All Focus", ModeState<&CMusicConfig::m_bRepeatAll, kFocus>},
    Row{"Music Rip Now", QueryMusicRipNowState},
    Row{"UpOneLevel", QueryUpOneLevelState},
    Row{"Music Resume Ripping", QueryMusicResumeRippingState},
    Row{"Music Stop Ripping", QueryMusicStopRippingState},
    Row{"Music stop Media Search", QueryMusicStopMediaSearchState},
    Row{"Music Close Search", QueryMusicCloseSearchState},
    Row{"Music Browse By Album", Row::Disabled},
    Row{"Music Browse By Artist", Row::Disabled},
    Row{"Music Browse By Song", Row::Disabled},
    Row{"Music Mixer Device Left", StepsThrough<&CMusicConfig::m_arrMixerDevices>},
    Row{"Music Mixer Device Right", StepsThrough<&CMusicConfig::m_arrMixerDevices>},
    Row{"Music Mixer Source Left", StepsThrough<&CMusicConfig::m_arrMixerSources>},
    Row{"Music Mixer Source Right", StepsThrough<&CMusicConfig::m_arrMixerSources>},
};

}  // namespace

int QueryMusicActionState(const CMusicConfig& music, std::string_view action, int& shown, int& enabled,
                          int& checked) {
  return LookUpActionState<CMusicConfig>(kMusicRows, music, action, shown, enabled, checked);
}
