// Music rows: player state, the view on top of the page history, ripping,
// media search and the vendor differences.
#include <gtest/gtest.h>

#include "corebridge/core/music_config.h"
#include "lounge/shell/action_state_music.h"
#include "tests/lounge/shell/action_state_cases.h"

// Named, not anonymous: the module tables share one compilation in batch builds.
namespace music_state_test {

using namespace action_state_test;
using C = Case<CMusicConfig>;
using M = CMusicConfig;

// Same case layout as the movie tables, run through QueryMusicActionState.
void Check(const std::vector<C>& cases) { RunCases<CMusicConfig>(cases, QueryMusicActionState); }

auto State(int state) {
  // Sets only the play state; everything else keeps the config's defaults.
  return [=](CConfig&, M& m) { m.m_nMusicState = state; };
}

// The view `view` on top of a history, with vendor `vendor`.
auto View(int view, int vendor = 0) {
  // Pushes page 1 first so the view sits on top of a history; a view of 0 leaves page 1 alone on
  // top.
  return [=](CConfig& root, M& m) {
    root.m_nVendorId = vendor;
    m.PushMusicPage(1);
    if (view != 0) m.PushMusicPage(view);
  };
}

// The player can rewind (`canRewind`) in the play state `state`.
auto Steps(int canRewind, int state) {
  // Sets whether the player can rewind and the play state, for the track step rows.
  return [=](CConfig&, M& m) {
    m.m_bCanRewind = canRewind;
    m.m_nMusicState = state;
  };
}

TEST(MusicActionState, TransportButtons) {
  auto visual = [](int state, bool selected, int sel, int view) {
    // Two effects are made and only the second's selected flag is set; sel picks one, and a view
    // is pushed only when nonzero.
    return [=](CConfig&, M& m) {
      m.m_nMusicState = state;
      m.m_arrVisualEffects.resize(2);
      m.m_arrVisualEffects[1].bSelected = selected ? 1 : 0;
      m.m_nVisualizationSel = sel;
      if (view) m.PushMusicPage(view);
    };
  };
  // Play shows unless playing and Pause only while playing; Stop always shows and runs unless
  // stopped. Vendor 1 turns Previous Track off even when rewinding is possible, and Fastforward
  // runs in state 0 but not 2 or 3. Visualization needs state 0, a selected effect and a valid
  // index; the effect rows and Focus switch between views 24 and 6.
  Check({
      {"Music Play", State(MUSIC_PLAYING), {0, kKept, kKept}},
      {"Music Play", State(MUSIC_STOPPED), {1, kKept, kKept}},
      {"Music Play", State(MUSIC_PAUSED), {1, kKept, kKept}},
      {"Music Play", State(MUSIC_REWIND), {1, kKept, kKept}},
      {"Music Pause", State(MUSIC_PLAYING), {1, kKept, kKept}},
      {"Music Pause", State(MUSIC_FAST_FORWARD), {0, kKept, kKept}},
      {"Music Stop", State(MUSIC_STOPPED), {1, 0, kKept}},
      {"Music Stop", State(MUSIC_PAUSED), {1, 1, kKept}},
      {"Music Next Track", Steps(1, MUSIC_PLAYING), {kKept, 1, kKept}},
      // Stopped, the controller refuses the steps: after something played
      // (the player could rewind it) they are not offered.
      {"Music Next Track", Steps(1, MUSIC_STOPPED), {kKept, 0, kKept}},
      {"Music Previous Track", Steps(1, MUSIC_PAUSED), {kKept, 1, kKept}},
      {"Music Rewind", Steps(1, MUSIC_STOPPED), {kKept, 0, kKept}},
      {"Music Previous Track", [](CConfig& r, M& m) { r.m_nVendorId = 1; m.m_bCanRewind = 1; }, {kKept, 0, kKept}},
      {"Music Rewind", nullptr, {kKept, 0, kKept}},
      {"Music Fastforward", [](CConfig&, M& m) { m.m_bCanFastForward = 1; m.m_nMusicState = 0; }, {kKept, 1, kKept}},
      {"Music Fastforward", [](CConfig&, M& m) { m.m_bCanFastForward = 1; m.m_nMusicState = 3; }, {kKept, 0, kKept}},
      {"Music Fastforward", [](CConfig&, M& m) { m.m_bCanFastForward = 1; m.m_nMusicState = 2; }, {kKept, 0, kKept}},
      {"Music Visualization", visual(0, true, 1, 0), {kKept, 1, kKept}},
      {"Music Visualization", visual(2, true, 1, 0), {kKept, 0, kKept}},
      {"Music Visualization", visual(0, false, 1, 0), {kKept, 0, kKept}},
      {"Music Visualization", visual(0, true, -1, 0), {kKept, 0, kKept}},
      {"Music Next Effect", visual(0, true, 1, 24), {kKept, 1, kKept}},
      {"Music Previous Effect", visual(0, true, 1, 6), {kKept, 0, kKept}},
      {"Music Visualization Plus Selection", visual(0, true, 1, 6), {kKept, 1, kKept}},
      {"Music Visualization Plus Selection", visual(2, true, 1, 24), {kKept, 0, kKept}},
      {"Music Visualization Focus", View(24), {1, 1, kKept}},
      {"Music Visualization Focus", View(6), {0, 0, kKept}},
  });
}

TEST(MusicActionState, ViewsOfTheBrowser) {
  // Each browser tab hides on its own view and its Focus row shows there: 9 album, 10 artist, 11
  // genre, 12 playlist. On view 6 the control panel Play shows but is off with an empty playlist,
  // and hides yet runs once a track is queued in state 0; with the go-up flag cleared UpOneLevel
  // shows but is off. The Browse By rows are off without a view.
  Check({
      // An empty history counts as view 0: no tab is the focused one.
      {"Music Album", nullptr, {1, kKept, kKept}},
      {"Music Album Focus", nullptr, {0, kKept, kKept}},
      {"UpOneLevel", nullptr, {0, 1, kKept}},
      {"Music Album", View(9), {0, kKept, kKept}},
      {"Music Album Focus", View(9), {1, kKept, kKept}},
      {"Music Artist Focus", View(10), {1, kKept, kKept}},
      {"Music Artist", View(9), {1, kKept, kKept}},
      {"Music Genre Focus", View(11), {1, kKept, kKept}},
      {"Music Playlist", View(12), {0, kKept, kKept}},
      {"Music Playlist Focus", View(11), {0, kKept, kKept}},
      {"Music Browse By Path", View(6), {kKept, 0, kKept}},
      {"Music Browse By Path", View(9), {kKept, 1, kKept}},
      {"UpOneLevel", [](CConfig&, M& m) { m.PushMusicPage(6); m.m_bBrowserCanGoUp = 0; }, {1, 0, kKept}},
      {"Music Play On Control Panel", [](CConfig&, M& m) { m.PushMusicPage(6); }, {1, 0, kKept}},
      {"Music Play On Control Panel",
       [](CConfig&, M& m) {
         m.PushMusicPage(6);
         m.m_vecPlayList.resize(1);
         m.m_nMusicState = 0;
       },
       {0, 1, kKept}},
      {"Music Play On Control Panel", View(9), {1, kKept, kKept}},
      // Stopped where the controller plays nothing (the device choice, the
      // settings), Play is shown but not offered.
      {"Music Play On Control Panel", View(4), {1, 0, kKept}},
      {"Music Play On Control Panel", View(14), {1, 0, kKept}},
      {"Music Play On Control Panel", View(21), {1, 0, kKept}},
      {"Music Play On Control Panel Focus", View(9), {0, kKept, kKept}},
      {"Music Play On Control Panel Focus", [](CConfig&, M& m) { m.m_nMusicState = 1; m.PushMusicPage(6); },
       {1, 0, kKept}},
      {"Music Browse By Album", nullptr, {kKept, 0, kKept}},
      {"Music Browse By Artist", nullptr, {kKept, 0, kKept}},
      {"Music Browse By Song", nullptr, {kKept, 0, kKept}},
  });
}

TEST(MusicActionState, MixerArrowsNeedSomewhereToStep) {
  auto mixer = [](int devices, int sources) {
    return [=](CConfig&, M& m) {
      // Fills the device and source lists with copies of one name; only their lengths matter.
      m.m_arrMixerDevices.assign(static_cast<std::size_t>(devices), "device");
      m.m_arrMixerSources.assign(static_cast<std::size_t>(sources), "line");
    };
  };
  // The cases offer an arrow when its own list has two or more entries, whatever the other list
  // holds; empty lists leave both off.
  Check({
      {"Music Mixer Device Left", mixer(1, 3), {kKept, 0, kKept}},
      {"Music Mixer Device Right", mixer(2, 3), {kKept, 1, kKept}},
      {"Music Mixer Source Left", mixer(1, 3), {kKept, 1, kKept}},
      {"Music Mixer Source Right", mixer(1, 1), {kKept, 0, kKept}},
      {"Music Mixer Source Right", mixer(0, 0), {kKept, 0, kKept}},
  });
}

TEST(MusicActionState, ShuffleRepeatAndVendorFour) {
  auto modes = [](int shuffle, int repeat, int view, int vendor) {
    // Sets the vendor, the shuffle and repeat flags and an optional view.
    return [=](CConfig& root, M& m) {
      root.m_nVendorId = vendor;
      m.m_bShuffle = shuffle;
      m.m_bRepeatAll = repeat;
      if (view) m.PushMusicPage(view);
    };
  };
  // Shuffle shows while off and its Focus row while on. Vendor 4 turns the modes off in views 6
  // and 19 but not 9, and vendor 2 in view 6 keeps them. Rip Now is answered for vendor 4, off in
  // view 19 and on in 25, while vendor 1 keeps its presets.
  Check({
      {"Music Shuffle", modes(0, 0, 9, 0), {1, 1, kKept}},
      {"Music Shuffle Focus", modes(0, 0, 9, 0), {0, 1, kKept}},
      {"Music Shuffle Focus", modes(1, 0, 9, 0), {1, 1, kKept}},
      // Vendor 4 turns the modes off in the folder and CD views.
      {"Music Shuffle", modes(0, 0, 6, 4), {1, 0, kKept}},
      {"Music Shuffle", modes(0, 0, 19, 4), {1, 0, kKept}},
      {"Music Shuffle", modes(0, 0, 9, 4), {1, 1, kKept}},
      {"Music Shuffle", modes(0, 0, 6, 2), {1, 1, kKept}},
      {"Music Repeat All", modes(0, 1, 19, 4), {0, 0, kKept}},
      {"Music Repeat All Focus", modes(0, 1, 9, 0), {1, 1, kKept}},
      {"Music Rip Now", View(19, 4), {kKept, 0, kKept}},
      {"Music Rip Now", View(25, 4), {kKept, 1, kKept}},
      {"Music Rip Now", View(19, 1), {kKept, kKept, kKept}},
  });
}

TEST(MusicActionState, RippingAndSearch) {
  auto rip = [](int view, int ripping, int done, int vendor) {
    // Sets the vendor, the ripping and track-done flags and an optional view.
    return [=](CConfig& root, M& m) {
      root.m_nVendorId = vendor;
      m.m_bRipping = ripping;
      m.m_bRipTrackDone = done;
      if (view) m.PushMusicPage(view);
    };
  };
  // Without vendor 4, Resume runs in view 25 while not ripping and Stop while ripping an
  // unfinished track. Vendor 4 also sets the shown value: both show but are off in views 19 and 6,
  // Resume hides once a track is done and Stop hides when not ripping. Media search swaps Stop and
  // Close by whether a search is active, and Refresh keeps every preset.
  Check({
      {"Music Resume Ripping", rip(25, 0, 0, 0), {kKept, 1, kKept}},
      {"Music Resume Ripping", rip(25, 1, 0, 0), {kKept, 0, kKept}},
      {"Music Resume Ripping", rip(19, 0, 0, 0), {kKept, 0, kKept}},
      {"Music Resume Ripping", rip(19, 0, 0, 4), {1, 0, kKept}},
      {"Music Resume Ripping", rip(25, 0, 1, 4), {0, 0, kKept}},
      {"Music Stop Ripping", rip(25, 1, 0, 0), {kKept, 1, kKept}},
      {"Music Stop Ripping", rip(25, 1, 1, 0), {kKept, 0, kKept}},
      {"Music Stop Ripping", rip(6, 1, 0, 4), {1, 0, kKept}},
      {"Music Stop Ripping", rip(25, 0, 0, 4), {0, 0, kKept}},
      {"Music stop Media Search", [](CConfig&, M& m) { m.m_bMediaSearchActive = 1; }, {1, kKept, kKept}},
      {"Music stop Media Search", nullptr, {0, kKept, kKept}},
      {"Music Close Search", [](CConfig&, M& m) { m.m_bMediaSearchActive = 1; }, {0, kKept, kKept}},
      {"Music Close Search", nullptr, {1, kKept, kKept}},
      {"Music Refresh", nullptr, {kKept, kKept, kKept}, 0},
  });
}

}  // namespace music_state_test
