// The Movie controller's settings: the settings pages and their left/right
// selectors, the restore buttons, the parental PIN pages, the speaker and
// audio-profile lists, and the push of every video and audio setting to the
// DVD engine.
#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "corebridge/core/config.h"
#include "corebridge/core/movie_config.h"
#include "corebridge/core/registry_key.h"
#include "corebridge/modules/movie/movie_controller.h"
#include "platform/registry/registry.h"
#include "corebridge/core/ui_system_object.h"
#include "platform/com/hresult.h"

using plat::SUCCEEDED;

namespace {

// Disc type for which MovieApplyVideoSettings pushes the closed-caption mode.
constexpr int kDvd = 4;

// Speaker modes (SpeakerModes entries) and the engine's speaker flags.
constexpr int kSpeakerFlags[] = {0, 8, 4, 16, 32, 0x20000};
// Indexed by speaker mode, like kSpeakerFlags. The audio-output button sets the named item for
// modes 1 to 5; entry 0 is never used.
constexpr const char* kSpeakerTexts[] = {"", "SPK2", "SPDIF", "SPK4", "SPK6", "HEADPHONE"};

// The levels the parental selector cycles through. A stored rating that is not in the list counts
// as the last one.
constexpr std::array<int, 6> kParentalLevels{1, 3, 4, 5, 7, 15};

// Modes outside 1 to 5 map to 0; for example, mode 4 gives 32.
int SpeakerFlag(int mode) { return mode >= 1 && mode <= 5 ? kSpeakerFlags[mode] : 0; }

// Steps an index through `count` entries with wrap.
int Step(int index, int count, bool left) {
  // With count 3: left from 0 gives 2, and right from 2 gives 0. An out-of-range index goes to the
  // last entry when stepping left and the first when stepping right. A count of zero or less
  // always gives 0.
  if (count <= 0) return 0;
  if (left) return index <= 0 || index >= count ? count - 1 : index - 1;
  return index + 1 >= count || index < 0 ? 0 : index + 1;
}

// Moves `index` a step through `choices` as Step does.
template <class Choices>
void StepThrough(int& index, const Choices& choices, bool left) {
  index = Step(index, static_cast<int>(choices.size()), left);
}

// The engine's colour controls for a profile's five values: brightness,
// hue, gamma, saturation and contrast lifts over the neutral picture.
struct ColorLift {
  int brightness, hue, gamma, saturation, contrast;
};
void ApplyColor(IDiscRunner& dvd, const ColorLift& lift) {
  // The argument order differs from the struct's. For example, lift {64, 0, 0, 48, 120} gives
  // DvdOp63(1390, 12400, 0, 11920, 100).
  dvd.DvdOp63(750 + lift.brightness * 10, 10000 + lift.contrast * 20, lift.hue, 10000 + lift.saturation * 40,
              100 + lift.gamma);
}
// Slot 69 is the engine's colour enhancement: (1, 0) on, (0, 0) off. The
// VIVEX profile (1) sets its controls and then switches the enhancement on
// over them; every other profile switches it off before its controls.
void ApplyProfile(IDiscRunner& dvd, int profile, const ColorLift& lift) {
  if (profile == 1) {
    ApplyColor(dvd, lift);
    dvd.DvdOp69(plat::TRUE, 0);
  } else {
    dvd.DvdOp69(plat::FALSE, 0);
    ApplyColor(dvd, lift);
  }
}
// Indexed by colour profile 1 to 5. Entry 0 is the all-zero lift that OnMovieVIVEXSelection
// applies on mains.
constexpr ColorLift kNormalColors[] = {
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {64, 0, 0, 48, 120}, {160, 0, 0, 112, 32}, {48, 0, 0, 40, 24}};
constexpr ColorLift kPowerSavingColors[] = {{0, 0, 0, 0, 0},        {144, 0, 0, 104, 88}, {80, 0, 0, 64, 128},
                                            {160, 0, 0, 128, 128}, {208, 0, 0, 128, 64}, {144, 0, 0, 100, 128}};

}  // namespace

// --- Registry switches --------------------------------------------------------------

static plat::DWORD MachineDword(const char* name) {
  // Returns 0 when the key does not open or the value is absent, so every switch read this way
  // defaults to off.
  CRegistryKey key(plat::HKEY_LOCAL_MACHINE);
  plat::DWORD value = 0;
  if (!key.Open(plat::HKEY_LOCAL_MACHINE, CConfig::kRegistryKey, true) || !key.QueryDword(name, value)) return 0;
  return value;
}

// --- Settings pages -------------------------------------------------------------------

int CMovieController::MovieOpenSettingsPage(int page) {
  if (!m_pConfig) return 0;
  MovieState().m_nMoviePageState = page;
  return MoviePageRedraw(1);
}

// Only records page state 6; nothing is redrawn here.
int CMovieController::OnMovieSettingEntry(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  MovieState().m_nMoviePageState = 6;
  return 1;
}

int CMovieController::OnMovieSettingReturn(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  MovieState().m_nMoviePageState = 4;
  MovieRefreshDriveList();
  return 1;
}

// Other vendors get 1 with no page change. While page 10 or 11 is up it returns 0. Clearing the
// pending flag makes the PIN pages serve the settings rather than a disc request. Without a
// password page 10 is shown, otherwise page 12.
int CMovieController::OnMovieParentalControlSetting(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  if (m_system.VendorId() != 0) return 1;  // parental control belongs to the maker's own tools
  CMovieConfig& movie = MovieState();
  if (movie.m_nMoviePageState == 10 || movie.m_nMoviePageState == 11) return 0;
  movie.m_bLevelRequestPending = 0;
  movie.m_nMoviePageState = movie.m_strParentalPassword.empty() ? 10 : 12;
  MoviePageShow();
  return 1;
}

// --- Video selectors ------------------------------------------------------------------

int CMovieController::OnMovieScreenRatioLeft(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  // Always sets mode 0, whatever the current mode; the restore buttons set 1.
  m_system.SetScreenRatioMode(0);
  return MoviePageRedraw(1);
}

void CMovieController::MovieSelectWideScreen(bool left) {
  int& mode = m_pConfig->m_nWideScreenMode;
  // Display mode 1 cycles 1, 2, 3 with wrap. Any other display mode toggles between 1 and 3, where
  // 1 becomes 3 and both 2 and 3 become 1. Vendor 4 leaves m_bPageChanged2 at 0.
  if (m_pConfig->m_nDisplayMode == 1) {
    if (left) mode = mode <= 1 ? 3 : mode - 1;
    else mode = mode >= 3 ? 1 : mode + 1;
  } else {
    mode = mode == 1 ? 3 : 1;
  }
  CMovieConfig& movie = MovieState();
  movie.m_bPageChanged1 = 1;
  movie.m_bPageChanged2 = m_system.VendorId() == 4 ? 0 : 1;
}

void CMovieController::MovieStepColorProfile(bool left) {
  CMovieConfig& movie = MovieState();
  int& profile = movie.m_nColorProfile;
  // Wraps within 1 to 5. A stray 0 steps left to 5 and right to 1.
  if (left) profile = profile <= 1 ? 5 : profile - 1;
  else profile = profile >= 5 ? 1 : profile + 1;
  movie.m_bPageChanged1 = m_system.VendorId() == 4 ? 0 : 1;
  movie.m_bPageChanged2 = 1;
}

int CMovieController::OnMovieEnableDXVALeft(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  // Any non-zero value becomes 0, and 0 becomes 1; the engine then gets the new value.
  movie.m_bUseDxva = movie.m_bUseDxva ? 0 : 1;
  MovieSetDxva(movie.m_bUseDxva);
  return MoviePageRedraw(1);
}

// --- Speakers and audio profiles -------------------------------------------------------------

int CMovieController::OnMovieUpdateAudioProfiles(std::intptr_t, std::intptr_t) {
  // Rebuilds the profile list for the selected speaker; an out-of-range speaker index counts as
  // mode 0, giving flag 0. kOrder fixes the list order, and the position of the preferred bit
  // becomes the selection. For example, vendor 4 with caps 0x2 and 0x8 gives list {1, 2} with
  // index 1.
  if (!m_pConfig) return 0;
  m_system.EnsureDvdAudioOutputCaps();
  CMovieConfig& movie = MovieState();
  const int index = movie.m_nAudioSpeakerIdx;
  const int mode = index >= 0 && index < static_cast<int>(movie.m_arrSpeakers.size())
                       ? static_cast<int>(movie.m_arrSpeakers[static_cast<std::size_t>(index)])
                       : 0;
  const int flag = SpeakerFlag(mode);
  std::uint32_t preferred = 0;
  if (mode == 1 && MachineDword("Default2SPUseStereo")) preferred = 2;
  if (mode == 5 && MachineDword("DefaultHPUseEARSPACE")) preferred = 0x8000;
  movie.m_arrAudioProfiles.clear();
  std::uint32_t bits = 0;
  auto queries = MovieEngineQueries();
  // A missing engine or a failed query leaves no capability bits, so the list gets only the
  // optional profile 9.
  if (!queries || !SUCCEEDED(queries->GetAudioProfileCaps(flag, &bits))) bits = 0;
  if (m_system.VendorId() == 4 && (bits & 8)) preferred = 8;
  constexpr struct {
    std::uint32_t bit;
    std::uint32_t profile;
  } kOrder[] = {{2, 1}, {8, 2}, {0x10, 5}, {0x200, 6}, {0x400, 4}, {0x2000, 3}, {0x4000, 7}, {0x8000, 8}};
  for (const auto& entry : kOrder) {
    if (!(bits & entry.bit)) continue;
    if (entry.bit == preferred) movie.m_nAudioProfileIdx = static_cast<int>(movie.m_arrAudioProfiles.size());
    movie.m_arrAudioProfiles.push_back(entry.profile);
  }
  // Speaker flags 4, 16 and 32 (modes 2, 3 and 4) append profile 9 and select it, overriding any
  // preferred profile.
  if (flag == 4 || flag == 16 || flag == 32) {
    movie.m_nAudioProfileIdx = static_cast<int>(movie.m_arrAudioProfiles.size());
    movie.m_arrAudioProfiles.push_back(9);
  }
  // Covers an index left from an earlier, longer list or a preferred bit the engine lacks.
  if (movie.m_nAudioProfileIdx >= static_cast<int>(movie.m_arrAudioProfiles.size())) movie.m_nAudioProfileIdx = 0;
  return 1;
}

void CMovieController::MovieStepSpeaker(bool left) {
  CMovieConfig& movie = MovieState();
  StepThrough(movie.m_nAudioSpeakerIdx, movie.m_arrSpeakers, left);
  // The profile index is reset before the rebuild so the new list starts from its first entry.
  // After the step, modes 2 and 5 set the expander index to 2, and mode 1 does so only when
  // stepping right.
  movie.m_nAudioProfileIdx = 0;
  OnMovieUpdateAudioProfiles(0, 0);
  if (movie.m_arrSpeakers.empty()) return;
  const auto mode = movie.m_arrSpeakers[static_cast<std::size_t>(movie.m_nAudioSpeakerIdx)];
  if (mode == 2 || mode == 5 || (!left && mode == 1)) movie.m_nAudioChannelExpanderIdx = 2;
}

void CMovieController::MovieStepAudioProfile(bool left) {
  CMovieConfig& movie = MovieState();
  const int count = static_cast<int>(movie.m_arrAudioProfiles.size());
  // Positions are counted from 1. The expander index is reset to 2 only on the listed wraps: for
  // two speakers, left from 3 to 2 or right from 5 to 1; for headphones, left from 6 to 2 or right
  // from 8 to 1.
  const int from = movie.m_nAudioProfileIdx + 1;  // positions counted from 1
  movie.m_nAudioProfileIdx = Step(movie.m_nAudioProfileIdx, count, left);
  const int to = movie.m_nAudioProfileIdx + 1;
  const int speakerIdx = movie.m_nAudioSpeakerIdx;
  const auto mode = speakerIdx >= 0 && speakerIdx < static_cast<int>(movie.m_arrSpeakers.size())
                        ? movie.m_arrSpeakers[static_cast<std::size_t>(speakerIdx)]
                        : 0;
  const bool twoSpeakers = mode == 1 && ((left && from == 3 && to == 2) || (!left && from == 5 && to == 1));
  const bool headphones = mode == 5 && ((left && from == 6 && to == 2) || (!left && from == 8 && to == 1));
  if (twoSpeakers || headphones) movie.m_nAudioChannelExpanderIdx = 2;
}

void CMovieController::MovieStepChannelExpander(bool left) {
  CMovieConfig& movie = MovieState();
  StepThrough(movie.m_nAudioChannelExpanderIdx, movie.m_arrChannelExpanders, left);
}

int CMovieController::OnMovieAudioOutputSelection(std::intptr_t, std::intptr_t) {
  // Needs the AudioOutputSelection machine switch and a non-empty speaker list. It always steps
  // right, rebuilds the profiles, pushes all settings to the engine, then sets the mode's named
  // item.
  if (!m_pConfig || !MachineDword("AudioOutputSelection")) return 0;
  CMovieConfig& movie = MovieState();
  if (movie.m_arrSpeakers.empty()) return 0;
  StepThrough(movie.m_nAudioSpeakerIdx, movie.m_arrSpeakers, false);
  movie.m_nAudioProfileIdx = 0;
  OnMovieUpdateAudioProfiles(0, 0);
  const auto mode = static_cast<int>(movie.m_arrSpeakers[static_cast<std::size_t>(movie.m_nAudioSpeakerIdx)]);
  if (mode == 1 || mode == 2 || mode == 5) movie.m_nAudioChannelExpanderIdx = 2;
  MovieApplyVideoSettings();
  if (mode >= 1 && mode <= 5) m_system.SetNamedItemState(kSpeakerTexts[mode], 1);
  return 1;
}

int CMovieController::OnMovieVIVEXSelection(std::intptr_t, std::intptr_t) {
  if (!m_pConfig || !MachineDword("VIVEXSelection")) return 0;
  CMovieConfig& movie = MovieState();
  // Acts only for colour profile 1 with an engine. On mains the neutral lift is applied before the
  // enhancement switch, and m_bVivexOn records the new state.
  if (movie.m_nColorProfile != 1) return 0;
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  if (m_pConfig->m_bOnMains) ApplyColor(*dvd, kNormalColors[0]);
  // Slot 69 switches the engine's colour enhancement: (1, 1) off, (1, 0) on.
  if (movie.m_bVivexOn) {
    dvd->DvdOp69(1, 1);
    movie.m_bVivexOn = 0;
  } else {
    dvd->DvdOp69(1, 0);
    movie.m_bVivexOn = 1;
  }
  return 1;
}

// --- Language and parental selectors ------------------------------------------------

void CMovieController::MovieStepSubtitle(bool left) {
  CMovieConfig& movie = MovieState();
  StepThrough(movie.m_nSubtitleProfileIdx, movie.m_listSubtitleProfiles, left);
  // Marks the subtitle default as chosen by the user.
  movie.m_bSubtitleDefaultPicked = 1;
}

void CMovieController::MovieStepClosedCaption(bool left) {
  // Holds a mode from 1 to 3 that wraps. MovieApplyVideoSettings sends 2 as 1, 3 as 0x10001 and
  // anything else as 0.
  int& mode = MovieState().m_bClosedCaptionOn;
  if (left) mode = mode <= 1 ? 3 : mode - 1;
  else mode = mode >= 3 ? 1 : mode + 1;
}

void CMovieController::MovieStepLanguage(bool left) {
  CMovieConfig& movie = MovieState();
  StepThrough(movie.m_nLanguageProfileIdx, movie.m_listLanguageProfiles, left);
  movie.m_bAudioDefaultPicked = 1;
}

void CMovieController::MovieStepParentalLevel(bool left) {
  int& level = MovieState().m_nRating;
  const auto it = std::find(kParentalLevels.begin(), kParentalLevels.end(), level);
  // For example, rating 4 stepped right gives 5, and 15 stepped right wraps to 1. A rating not in
  // the list counts as index 5, so right gives 1 and left gives 7.
  const int index = it == kParentalLevels.end() ? static_cast<int>(kParentalLevels.size()) - 1
                                                : static_cast<int>(std::distance(kParentalLevels.begin(), it));
  level = kParentalLevels[static_cast<std::size_t>(Step(index, static_cast<int>(kParentalLevels.size()), left))];
}

// The level page shows the level it steps to.
int CMovieController::OnMovieSelectPLCLevelLeft(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  MovieStepParentalLevel(true);
  MoviePageRedraw(1);
  return 1;
}

int CMovieController::OnMovieSelectPLCLevelRight(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  MovieStepParentalLevel(false);
  MoviePageRedraw(1);
  return 1;
}

// --- Restore buttons -----------------------------------------------------------------

int CMovieController::OnMovieRestoreVideoSettingEnter(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  // The wide-screen mode comes from the DefaultWideScreenMode switch, falling back to 1 outside 1
  // to 3; DXVA is switched back on.
  m_system.SetScreenRatioMode(1);
  const plat::DWORD wide = MachineDword("DefaultWideScreenMode");
  m_pConfig->m_nWideScreenMode = wide >= 1 && wide <= 3 ? static_cast<int>(wide) : 1;
  CMovieConfig& movie = MovieState();
  movie.ReadDefaultColorProfile();
  movie.m_bUseDxva = 1;
  MovieSetDxva(1);
  return MoviePageRedraw(1);
}

int CMovieController::OnMovieRestoreAudioSettingEnter(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  // The expander index is set before the rebuild, which may still select profile 9 for speaker
  // flags 4, 16 and 32.
  movie.m_nAudioSpeakerIdx = 0;
  movie.m_nAudioProfileIdx = 0;
  movie.m_nAudioChannelExpanderIdx = 2;
  OnMovieUpdateAudioProfiles(0, 0);
  return MoviePageRedraw(1);
}

int CMovieController::OnMovieRestoreLanguageSettingEnter(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  movie.m_nSubtitleProfileIdx = 0;
  movie.m_bSubtitleDefaultPicked = 1;
  movie.m_bClosedCaptionOn = 1;
  movie.m_nLanguageProfileIdx = 0;
  // Redraws with flag 0, unlike the other restore buttons.
  return MoviePageRedraw(0);
}

int CMovieController::OnMovieRestoreDefaultsSettingEnter(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  // Resets the wide-screen mode to 1 without reading the machine switch, and leaves DXVA and the
  // expander untouched.
  m_system.SetScreenRatioMode(1);
  m_pConfig->m_nWideScreenMode = 1;
  CMovieConfig& movie = MovieState();
  movie.ReadDefaultColorProfile();
  movie.m_nAudioSpeakerIdx = 0;
  OnMovieUpdateAudioProfiles(0, 0);
  return MoviePageRedraw(1);
}

// --- Parental PIN pages -----------------------------------------------------------------

int CMovieController::OnMovieChangePINNumberEnter(std::intptr_t, std::intptr_t) {
  return m_pMoviePage ? m_pMoviePage->ShowPinEntry() : 0;
}

int CMovieController::MovieShowPage(int page) {
  if (!m_pConfig) return 0;
  MovieState().m_nMoviePageState = page;
  MoviePageShow();
  return 1;
}

int CMovieController::OnMoviePassWordErrorOK(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  // Returns to the page the PIN error came from. Origin 10 gives page 10 without a password and 11
  // with one; 12 and 13 return as they are. Any other origin keeps the current page but still
  // shows it.
  switch (movie.m_nPinPageOrigin) {
    case 10: movie.m_nMoviePageState = movie.m_strParentalPassword.empty() ? 10 : 11; break;
    case 12:
    case 13: movie.m_nMoviePageState = movie.m_nPinPageOrigin; break;
    default: break;
  }
  MoviePageShow();
  return 1;
}

int CMovieController::OnMovieRemovePINYes(std::intptr_t, std::intptr_t) {
  if (!m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  // Removing the PIN also clears the rating to kNoRating and returns to page 10.
  movie.m_nMoviePageState = 10;
  movie.m_nRating = CMovieConfig::kNoRating;
  movie.m_strParentalPassword.clear();
  MoviePageShow();
  return 1;
}

// --- Pushing the settings to the engine ----------------------------------------------------

int CMovieController::MovieApplyColorProfile() {
  auto dvd = MovieEngine();
  if (!dvd || !m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  // The profile is clamped to 1 to 5, so 0 applies as 1. The power-saving lift is applied over the
  // normal one only with power saving on, running off mains, and the playback power scheme in
  // force.
  const int profile = std::clamp(movie.m_nColorProfile, 1, 5);
  ApplyProfile(*dvd, profile, kNormalColors[profile]);
  if (m_pConfig->m_bPowerSave && !m_pConfig->m_bOnMains && m_bPlaybackPower) {
    ApplyProfile(*dvd, profile, kPowerSavingColors[profile]);
  }
  // The VIVEX switch toggles from what the engine now shows.
  movie.m_bVivexOn = profile == 1 ? 1 : 0;
  return 1;
}

int CMovieController::MovieApplyAudioProfile(IDiscRunner& dvd) {
  CMovieConfig& movie = MovieState();
  const int index = movie.m_nAudioProfileIdx;
  int profile = index >= 0 && index < static_cast<int>(movie.m_arrAudioProfiles.size())
                    ? static_cast<int>(movie.m_arrAudioProfiles[static_cast<std::size_t>(index)])
                    : 0;
  // Vendor 1 replaces the list's choice with the configured audio profile when that is 1 or 8. The
  // function returns the applied profile, or 0 for an empty list or an unknown value, and the
  // caller uses that to skip the expander.
  if (m_system.VendorId() == 1 && (m_pConfig->m_nAudioProfile == 1 || m_pConfig->m_nAudioProfile == 8)) {
    profile = m_pConfig->m_nAudioProfile;
  }
  switch (profile) {
    case 1: dvd.DvdOp74(2); break;
    case 2: dvd.DvdOp74(8); break;
    case 3:
      dvd.DvdOp74(8192);
      dvd.DvdOp80(5);
      dvd.DvdOp75(4, 8, 5);
      break;
    case 4:
      dvd.DvdOp74(1024);
      dvd.DvdOp76(1);
      break;
    case 5: dvd.DvdOp74(16); break;
    case 6:
      dvd.DvdOp74(512);
      dvd.DvdOp78(2);
      break;
    case 7:
      dvd.DvdOp74(0x4000);
      dvd.DvdOp76(1);
      break;
    case 8:
      dvd.DvdOp74(0x8000);
      dvd.DvdOp75(7, 11, 2);
      break;
    case 9: dvd.DvdOp73(1); break;
    default: return 0;
  }
  return profile;
}

int CMovieController::MovieApplyVideoSettings() {
  if (!m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  // Returns 0 without a disc type or an engine. Every other path also returns 0, so callers cannot
  // test for success.
  if (movie.m_nDiscType == 0) return 0;
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  dvd->SetVideoMode(m_pConfig->m_nDisplayMode, m_pConfig->m_nWideScreenMode);
  const bool maximized = m_pMoviePage && m_pMoviePage->IsFrameMaximized();
  // The video rect flag is TRUE only in wide-screen mode 3 with the frame maximised.
  dvd->SetVideoRect(m_pConfig->m_nWideScreenMode == 3 && maximized ? plat::TRUE : plat::FALSE);
  MovieApplyColorProfile();
  const int speakerIdx = movie.m_nAudioSpeakerIdx;
  if (speakerIdx >= 0 && speakerIdx < static_cast<int>(movie.m_arrSpeakers.size())) {
    if (auto queries = MovieEngineQueries()) {
      queries->SetSpeakerMode(SpeakerFlag(static_cast<int>(movie.m_arrSpeakers[static_cast<std::size_t>(speakerIdx)])));
    }
  }
  // The channel expander is pushed only when an audio profile was applied; an out-of-range
  // expander index counts as 0 and sends nothing.
  if (MovieApplyAudioProfile(*dvd) != 0) {
    switch (movie.m_nAudioChannelExpanderIdx >= 0 &&
                    movie.m_nAudioChannelExpanderIdx < static_cast<int>(movie.m_arrChannelExpanders.size())
                ? movie.m_arrChannelExpanders[static_cast<std::size_t>(movie.m_nAudioChannelExpanderIdx)]
                : 0) {
      case 1:
        dvd->DvdOp73(4);
        dvd->DvdOp75(2, 19, 22);
        break;
      case 2:
        dvd->DvdOp73(2);
        dvd->DvdOp75(1, 5, 3);
        break;
      case 3: dvd->DvdOp73(1); break;
      default: break;
    }
  }
  if (movie.m_nDiscType == kDvd) {
    const int mode = movie.m_bClosedCaptionOn == 2 ? 1 : movie.m_bClosedCaptionOn == 3 ? 0x10001 : 0;
    dvd->SetClosedCaptionMode(mode);
  }
  // Resizing comes last, after every video and audio setting has reached the engine.
  OnMovieResize(0, 0);
  return 0;
}
