// Movie rows: transport buttons by play state and disc capabilities, the
// settings arrows by speaker and profile, the vendor-1 setting tabs.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "corebridge/core/movie_config.h"
#include "lounge/shell/action_state_movie.h"
#include "tests/lounge/shell/action_state_cases.h"

// Named, not anonymous: the module tables share one compilation in batch builds.
namespace movie_state_test {

using namespace action_state_test;
using C = Case<CMovieConfig>;
using M = CMovieConfig;

// Each case names a row, an optional setup of the root and movie configs, and three expected
// values, where kKept means the preset is left alone. Going by the case comments, the first value
// is whether the row shows and the second whether it can run.
void Check(const std::vector<C>& cases) { RunCases<CMovieConfig>(cases, QueryMovieActionState); }

// Sets the play state, the disc capability bits and the disc type, which defaults to 4.
auto Playing(int state, std::uint32_t caps, int discType = 4) {
  return [=](CConfig&, M& m) {
    m.m_nPlayState = state;
    m.m_dwDiscCaps = caps;
    m.m_nDiscType = discType;
  };
}

TEST(MovieActionState, TransportButtons) {
  // Play runs with a disc in state 2, or in state 3 with page state 4, but not on page state 6,
  // and hides in state 4. Pause shows only in state 4 and stays enabled in 5. The chapter, fast
  // forward and rewind pairs differ in one capability bit; Stop and NextChapter are off in state 2
  // even with all sixteen low bits set. The main menu row reads a different bit for disc type 4
  // than for type 1.
  Check({
      // Without a disc "Movie Play" is shown but cannot run.
      {"Movie Play", nullptr, {1, 0, kKept}},
      {"Movie Play", [](CConfig&, M& m) { m.m_nDiscType = 4; m.m_nPlayState = 2; }, {1, 1, kKept}},
      {"Movie Play", [](CConfig&, M& m) { m.m_nDiscType = 4; m.m_nPlayState = 3; m.m_nMoviePageState = 4; },
       {1, 1, kKept}},
      {"Movie Play", [](CConfig&, M& m) { m.m_nDiscType = 4; m.m_nPlayState = 2; m.m_nMoviePageState = 6; },
       {1, 0, kKept}},
      {"Movie Play", Playing(4, 0), {0, 0, kKept}},
      {"Movie Pause", Playing(4, 0), {1, 1, kKept}},
      {"Movie Pause", Playing(5, 0), {0, 1, kKept}},
      {"Movie Pause", Playing(3, 0), {0, 0, kKept}},
      {"Movie Stop", Playing(2, 0xFFFF), {kKept, 0, kKept}},
      {"Movie Stop", Playing(1, 0), {kKept, 1, kKept}},
      {"Movie PreChapter", Playing(4, 0x10), {kKept, 1, kKept}},
      {"Movie PreChapter", Playing(4, 0x20), {kKept, 0, kKept}},
      {"Movie NextChapter", Playing(3, 0x20), {kKept, 1, kKept}},
      {"Movie NextChapter", Playing(2, 0xFFFF), {kKept, 0, kKept}},
      {"Movie FastForeward", Playing(4, 0x40), {kKept, 1, kKept}},
      {"Movie FastForeward", Playing(4, 0x80), {kKept, 0, kKept}},
      {"Movie Rewind", Playing(5, 0x80), {kKept, 1, kKept}},
      {"Movie Rewind", Playing(0, 0x80), {kKept, 0, kKept}},
      // The disc menu bit depends on the disc type.
      {"Movie FW_MainMenu", Playing(4, 0x08, 4), {kKept, 1, kKept}},
      {"Movie FW_MainMenu", Playing(4, 0x400, 4), {kKept, 0, kKept}},
      {"Movie FW_MainMenu", Playing(4, 0x400, 1), {kKept, 1, kKept}},
      {"Movie FW_MainMenu", Playing(4, 0x08, 1), {kKept, 0, kKept}},
      {"Movie MenuEnter", Playing(4, 0x100), {kKept, 1, kKept}},
      {"Movie MenuUp", Playing(2, 0x100), {kKept, 0, kKept}},
      {"Movie Key_5", Playing(3, 0), {kKept, 1, kKept}},
      {"Movie GoUp", Playing(0, 0), {kKept, 0, kKept}},
  });
}

TEST(MovieActionState, StreamsAnglesAndDesktop) {
  // Every case plays in state 4 with capabilities 0x07; only the stream counts vary.
  auto streams = [](int audio, int subtitles, int angles) {
    return [=](CConfig&, M& m) {
      m.m_nPlayState = 4;
      m.m_dwDiscCaps = 0x07;
      m.m_nAudioStreams = audio;
      m.m_nSubtitleStreams = subtitles;
      m.m_nAngles = angles;
    };
  };
  // Language and Angle need at least two entries, Subtitle one; the Angle case without capability
  // bits is off even with three angles. VideoDesktop runs only with disc type 4, page state 6 and
  // play state 2 together.
  Check({
      {"Movie Language", streams(2, 0, 0), {kKept, 1, kKept}},
      {"Movie Language", streams(1, 0, 0), {kKept, 0, kKept}},
      {"Movie Subtitle", streams(0, 1, 0), {kKept, 1, kKept}},
      {"Movie Subtitle", streams(0, 0, 0), {kKept, 0, kKept}},
      {"Movie Angle", streams(0, 0, 2), {kKept, 1, kKept}},
      {"Movie Angle", streams(0, 0, 1), {kKept, 0, kKept}},
      {"Movie Angle", [](CConfig&, M& m) { m.m_nPlayState = 4; m.m_nAngles = 3; }, {kKept, 0, kKept}},
      {"Movie VideoDesktop", [](CConfig&, M& m) { m.m_nDiscType = 4; m.m_nMoviePageState = 6; m.m_nPlayState = 2; },
       {kKept, 1, kKept}},
      {"Movie VideoDesktop", [](CConfig&, M& m) { m.m_nDiscType = 4; m.m_nMoviePageState = 6; }, {kKept, 0, kKept}},
      {"Movie VideoDesktop", [](CConfig&, M& m) { m.m_nDiscType = 1; m.m_nMoviePageState = 6; m.m_nPlayState = 4; },
       {kKept, 0, kKept}},
      {"Movie VideoDesktop", [](CConfig&, M& m) { m.m_nDiscType = 4; m.m_nPlayState = 4; }, {kKept, 0, kKept}},
  });
}

TEST(MovieActionState, SpeakersProfilesAndVolume) {
  // Sets the vendor, the speaker list and its selected index, and the profile list and its index.
  auto speakers = [](std::vector<std::uint32_t> list, int index, std::vector<std::uint32_t> profiles = {},
                     int profileIndex = 0, int vendor = 0) {
    return [=](CConfig& root, M& m) {
      root.m_nVendorId = vendor;
      m.m_arrSpeakers = list;
      m.m_nAudioSpeakerIdx = index;
      m.m_arrAudioProfiles = profiles;
      m.m_nAudioProfileIdx = profileIndex;
    };
  };
  // Mute hides and is off for the second speaker of {1, 2}; the other volume rows keep their
  // presets. Profile arrows are offered with two profiles, but not for vendor 4 or speaker 3, and
  // stay offered with no speakers. Speakers 4 and 5 offer the expander, speaker 2 and none do not,
  // and speaker 1 depends on the profile pair, including an index of 7 past a one-entry list.
  Check({
      {"Vol Mute", speakers({1, 2}, 1), {0, 0, kKept}},
      {"Vol Down", speakers({1, 2}, 0), {kKept, kKept, kKept}},
      {"Vol Up", speakers({}, 0), {kKept, kKept, kKept}},
      // A stale index past the list answers as if nothing were selected.
      {"Vol Unmute", speakers({2}, 3), {kKept, kKept, kKept}},
      {"Movie AudioProfile Left", speakers({1}, 0, {1, 2}), {kKept, 1, kKept}},
      {"Movie AudioProfile Right", speakers({1, 3}, 1, {9, 1}), {kKept, 0, kKept}},
      {"Movie AudioProfile Left", speakers({1}, 0, {1, 2}, 0, 4), {kKept, 0, kKept}},
      {"Movie AudioProfile Right", speakers({}, 0, {1, 2}), {kKept, 1, kKept}},
      // One profile, or none, leaves nothing to step to.
      {"Movie AudioProfile Right", speakers({1}, 0, {1}), {kKept, 0, kKept}},
      {"Movie AudioProfile Left", speakers({5}, 0, {}), {kKept, 0, kKept}},
      {"Movie AudioChannelExpander Left", speakers({4}, 0), {kKept, 1, kKept}},
      {"Movie AudioChannelExpander Right", speakers({1}, 0, {3, 2}, 1), {kKept, 0, kKept}},
      {"Movie AudioChannelExpander Left", speakers({5}, 0, {3, 2}, 0), {kKept, 1, kKept}},
      {"Movie AudioChannelExpander Left", speakers({1}, 0, {1}, 7), {kKept, 1, kKept}},
      {"Movie AudioChannelExpander Right", speakers({2}, 0), {kKept, 0, kKept}},
      {"Movie AudioChannelExpander Right", speakers({}, 0), {kKept, 0, kKept}},
  });
  // The default audio language's arrows, by the languages to step through.
  auto languages = [](std::list<std::string> list) { return [=](CConfig&, M& m) { m.m_listLanguageProfiles = list; }; };
  // The language arrows need at least two entries to step between; one or none leaves them off.
  Check({
      {"Movie SelectLanguage Right", languages({"Title default"}), {kKept, 0, kKept}},
      {"Movie SelectLanguage Left", languages({}), {kKept, 0, kKept}},
      {"Movie SelectLanguage Left", languages({"Title default", "English"}), {kKept, 1, kKept}},
      {"Movie SelectLanguage Right", languages({"Title default", "English"}), {kKept, 1, kKept}},
  });
}

TEST(MovieActionState, MenuEntriesAndSettingTabs) {
  // Sets the disc type and whether the disc has root and title menus.
  auto disc = [](int type, int rootMenu = 0, int titleMenu = 0) {
    return [=](CConfig&, M& m) {
      m.m_nDiscType = type;
      m.m_bHasRootMenu = rootMenu;
      m.m_bHasTitleMenu = titleMenu;
    };
  };
  // Sets the vendor and the movie page state for the setting tabs.
  auto page = [](int vendor, int pageState) {
    return [=](CConfig& root, M& m) {
      root.m_nVendorId = vendor;
      m.m_nMoviePageState = pageState;
    };
  };
  // The PIN rows hide and are off by default, while the PLC level arrow shows and runs once a
  // parental password is set. Resume, Restart and the menu rows follow the disc type and menu
  // flags. Only vendor 1 drives the tabs: on page 9 Video Setting shows and Language Setting
  // hides, on page 7 Video Setting hides, its Pressed row shows and Language's Pressed row hides.
  // Eject stays off even with every low bit set.
  Check({
      {"Movie SelectPLCLevel Left", [](CConfig&, M& m) { m.m_strParentalPassword = "1234"; }, {1, 1, kKept}},
      {"Movie RemovePINNumber Enter", nullptr, {0, 0, kKept}},
      {"Movie ChangePINNumber Enter", nullptr, {0, 0, kKept}},
      {"Movie Resume", disc(4), {kKept, 1, kKept}},
      {"Movie Resume", disc(2), {kKept, 0, kKept}},
      {"Movie ParentalControl Setting", disc(0), {kKept, 0, kKept}},
      {"Movie Restart", disc(1), {kKept, 1, kKept}},
      {"Movie Restart", disc(0), {kKept, 0, kKept}},
      {"Movie RootMenu", disc(4, 1, 0), {kKept, 1, kKept}},
      {"Movie RootMenu", disc(3, 1, 1), {kKept, 0, kKept}},
      {"Movie MainMenu", disc(4, 1, 0), {kKept, 0, kKept}},
      {"Movie MainMenu", disc(4, 0, 1), {kKept, 1, kKept}},
      {"Movie Video Setting", page(1, 7), {0, kKept, kKept}},
      {"Movie Video Setting", page(1, 9), {1, kKept, kKept}},
      {"Movie Video Setting", page(2, 7), {kKept, kKept, kKept}},
      {"Movie Video Setting Pressed", page(1, 7), {1, kKept, kKept}},
      {"Movie Language Setting", page(1, 9), {0, kKept, kKept}},
      {"Movie Language Setting Pressed", page(1, 7), {0, kKept, kKept}},
      {"Movie Language Setting Pressed", page(0, 9), {kKept, kKept, kKept}},
      {"Movie Eject", Playing(4, 0xFFFF), {kKept, 0, kKept}},
  });
}

TEST(MovieActionState, UnknownNamesKeepThePresets) {
  // These cases also pass 0 as a fourth value. Names match exactly, so a lower-case copy, an empty
  // name, a music row and a movie row outside these tables all leave every preset.
  Check({
      {"Movie Nonsense", Playing(4, 0xFFFF), {kKept, kKept, kKept}, 0},
      {"movie play", nullptr, {kKept, kKept, kKept}, 0},  // names are exact
      {"Movie ScreenRatio Left", nullptr, {kKept, kKept, kKept}, 0},
      {"", nullptr, {kKept, kKept, kKept}, 0},
      {"Music Play", nullptr, {kKept, kKept, kKept}, 0},
  });
}

}  // namespace movie_state_test
