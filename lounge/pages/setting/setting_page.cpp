/*
 * Drives the settings screen. ShowSettingPage activates the page, loads the main layout and asks
 * for audio profiles if none are known yet. OnAction sends value changes to ChangeValue, which
 * edits the shared CConfig and redraws, and passes every other name to the host. Each Redraw first
 * re-reads the boot selection, and the drawing hooks swap layout text names for value or About
 * texts from setting_page_texts. m_about records whether the About view is open, so GoBack knows
 * whether to step back from it or go Home.
 */
#include "lounge/pages/setting/setting_page.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "corebridge/core/config.h"
#include "corebridge/core/movie_config.h"
#include "lounge/shell/app_services.h"
#include "lounge/pages/setting/setting_page_boot.h"
#include "lounge/pages/setting/setting_page_texts.h"
#include "lounge/pages/setting/setting_page_values.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/skin/layout_reader.h"
#include "lounge/skin/skin_text.h"
#include "platform/win/window.h"

namespace {

constexpr const char* kMainLayout = "Setting\\SettingMain";
constexpr const char* kMenuList = "Setting Menu";
constexpr const char* kHomeEntry = "Home";

bool IsEither(const std::string& name, const char* a, const char* b) { return name == a || name == b; }

// The actions that change a setting value; they need the configuration root.
constexpr std::array<std::string_view, 21> kValueActions{
    "Setting BootSelection Left",     "Setting BootSelection Right",
    "Setting Enable Subwoofer Left",  "Setting Enable Subwoofer Right",
    "Setting Audio output Left",      "Setting AudioOutput Left",
    "Setting Audio output Right",     "Setting AudioOutput Right",
    "Setting ScreenRatio Left",       "Setting ScreenRatio Right",
    "Setting WideScreenMode Left",    "Setting WideScreenMode Right",
    "Setting Resolution Left",        "Setting Resolution Right",
    "Setting Language Left",          "Setting Language Right",
    "Setting Default Enter",          "OSD Left",
    "OSD Right",                      "Sound Effect Left",
    "Sound Effect Right"};

// Linear search over the 21 names with exact matching, so a name with different case or spacing is
// not a value action and goes to the host instead.
bool IsValueAction(const std::string& name) {
  return std::find(kValueActions.begin(), kValueActions.end(), name) != kValueActions.end();
}

}  // namespace

CSettingPage::CSettingPage(IShellFrame& frame) : CShellPage(frame) {}

// Null while the page has no host; the callers in this file test it before use.
CConfig* CSettingPage::Config() const { return Host() ? Host()->GetConfig() : nullptr; }

int CSettingPage::ShowSettingPage() {
  // The page is made active and created before its layout loads. m_about is cleared so that a
  // later GoBack goes Home rather than stepping back from About.
  Frame().SetActivePage(this);
  Create();
  if (CConfig* config = Config()) config->m_nActiveModule = MODULE_SETTING;
  m_about = 0;
  // The audio effects come from the DVD engine, asked when Movie starts; the
  // page shows them before that too.
  if (CConfig* config = Config(); config && config->m_pMovie && config->m_pMovie->m_arrAudioProfiles.empty()) {
    // Runs only when a movie config exists and its profile list is still empty; a list that is
    // already filled is kept as it is.
    if (ISkinPageHost* host = Host()) host->ExecuteAction("Movie Update Audio Profiles", 0, 0);
  }
  // The caption bar is notified after the layout loads, and the load result is returned unchanged.
  const int loaded = LoadLayout(kMainLayout);
  Frame().Services().NotifyCaptionBar(0);
  return loaded;
}

int CSettingPage::GoBack() {
  // From About, the base class steps back and the flag is cleared. From the main view, the Home
  // action goes through OnAction to the host.
  if (m_about) {
    const int result = CSkinPage::GoBack();
    m_about = 0;
    return result;
  }
  return OnAction("Home");
}

int CSettingPage::LoadLayout(const std::string& path) {
  // Every layout this page loads also shows the caption bar, whatever the base did; the load
  // result passes through.
  const int loaded = CShellPage::LoadLayout(path);
  Frame().Services().SetCaptionBarVisible(1, 0);
  return loaded;
}

// ---- boot selection ----

void CSettingPage::RefreshBootSelection() {
  CConfig* config = Config();
  if (!config) return;
  // When ReadBootSelection yields nothing, the stored selection is kept, so a failed read leaves
  // the last known value on screen.
  if (std::optional<int> selection = ReadBootSelection()) config->m_nBootSelection = *selection;
}

void CSettingPage::WriteBootSelection(plat::DWORD value) {
  // Does nothing without a configuration; otherwise the value goes to WriteAlwaysPcMode.
  if (!Config()) return;
  WriteAlwaysPcMode(value);
}

// ---- values ----

void CSettingPage::UpdateAspectFactor(CConfig& config) {
  // The factor depends on both display mode and screen ratio, so it is recomputed after anything
  // that may change either, such as a ratio step or the defaults.
  config.m_fScaleFactor = AspectFactor(config.m_nDisplayMode, config.m_nScreenRatio);
}

void CSettingPage::StepAudioOutput(CConfig& config, bool left) {
  // With no movie config nothing changes. Otherwise the speaker index steps within m_arrSpeakers
  // through StepListIndex, the profile index goes back to 0, and the host is asked to rebuild the
  // profile list for the new speaker choice.
  if (!config.m_pMovie) return;
  CMovieConfig& movie = *config.m_pMovie;
  movie.m_nAudioSpeakerIdx = StepListIndex(movie.m_nAudioSpeakerIdx, movie.m_arrSpeakers.size(), left);
  movie.m_nAudioProfileIdx = 0;
  Host()->ExecuteAction("Movie Update Audio Profiles", 0, 0);
}

int CSettingPage::OnAction(const std::string& name) {
  ISkinPageHost* host = Host();
  if (!host) return 0;
  // Value actions are handled here and return 0 without a configuration; their own names are never
  // passed to the host.
  if (IsValueAction(name)) {
    CConfig* config = Config();
    return config ? ChangeValue(*config, name) : 0;
  }
  // These flags are set before the host runs the action, so GoBack knows which view is open.
  if (name == "Setting Setting Return") m_about = 0;
  if (name == "Setting About Enter") m_about = 1;
  // The quit is requested, and Close is still passed to the host below.
  if (name == "Close") Frame().Services().QuitApplication();
  return host->ExecuteAction(name, 0, 0);
}

int CSettingPage::ChangeValue(CConfig& config, const std::string& name) {
  // The direction comes only from the " Left" suffix, so "OSD Right" gives left = false. The
  // toggles (subwoofer, language, sound effect) ignore it. Every branch, and a name that matches
  // no branch, ends in Redraw(1) and a result of 1.
  const bool left = name.ends_with(" Left");
  if (IsEither(name, "Setting BootSelection Left", "Setting BootSelection Right")) {
    // The value written depends only on the current selection: 1 when it is 1, else 0. The Redraw
    // below re-reads the stored selection, so the page shows whatever the write left.
    WriteBootSelection(config.m_nBootSelection == 1 ? 1 : 0);
  } else if (IsEither(name, "Setting Enable Subwoofer Left", "Setting Enable Subwoofer Right")) {
    config.m_bSubwoofer = config.m_bSubwoofer ? 0 : 1;
    // The whole frame window is invalidated after the flip, and under VENDOR_VADU the new
    // subwoofer state is also posted as the remote mode.
    if (plat::HWND frame = Frame().FrameWindow()) plat::InvalidateRect(frame, nullptr, 0);
    if (GetVendorId() == VENDOR_VADU) Frame().Services().PostRemoteMode(config.m_bSubwoofer);
  } else if (name.starts_with("Setting Audio output ") || name.starts_with("Setting AudioOutput ")) {
    StepAudioOutput(config, left);
  } else if (IsEither(name, "Setting ScreenRatio Left", "Setting ScreenRatio Right")) {
    StepScreenRatio(config.m_nScreenRatio, config.m_nWideScreenMode);
    // Recomputed right after the step because the scale factor depends on the ratio.
    UpdateAspectFactor(config);
  } else if (IsEither(name, "Setting WideScreenMode Left", "Setting WideScreenMode Right")) {
    config.m_nWideScreenMode = StepWideScreenMode(config.m_nScreenRatio, config.m_nWideScreenMode, left);
  } else if (IsEither(name, "Setting Resolution Left", "Setting Resolution Right")) {
    config.m_nResolution = StepResolution(config.m_nResolution, left);
  } else if (IsEither(name, "Setting Language Left", "Setting Language Right")) {
    config.m_nLanguage = ToggleLanguage(config.m_nLanguage);
  } else if (name == "Setting Default Enter") {
    // Defaults are applied for the current vendor id. The boot selection is written only when
    // ApplySettingDefaults reports true, and the factor is recomputed because the defaults may
    // change ratio or display mode.
    if (ApplySettingDefaults(config, GetVendorId())) WriteBootSelection(0);
    UpdateAspectFactor(config);
  } else if (IsEither(name, "OSD Left", "OSD Right")) {
    config.m_nOsdDuration = StepOsdDuration(config.m_nOsdDuration, left);
  } else if (IsEither(name, "Sound Effect Left", "Sound Effect Right")) {
    config.m_bSoundEffect = config.m_bSoundEffect ? 0 : 1;
  }
  // The page shows the new value (a redraw also re-reads the boot selection).
  Redraw(1);
  return 1;
}

// ---- drawing ----

int CSettingPage::Redraw(int paintNow) {
  // Re-reading before each draw keeps the boot-selection text in step with what was last written.
  RefreshBootSelection();
  return CShellPage::Redraw(paintNow);
}

std::optional<std::string> CSettingPage::ListTextFor(const std::string& name) {
  CConfig* config = Config();
  // No configuration gives nullopt, the same answer as for a name that is not a setting.
  if (!config) return std::nullopt;
  return SettingListText(*config, GetVendorId(), name);
}

std::optional<std::string> CSettingPage::TextFor(const std::string& name) {
  CConfig* config = Config();
  // Without a configuration the version is empty. Only "Setting About Content" takes the user
  // name, so the registry and account lookups run only for that element, on each draw of it.
  const std::string version = config ? config->m_strVersion : std::string{};
  if (name != "Setting About Content") return SettingAboutText(name, version, {});
  return SettingAboutText(name, version, LicenseeName(RegisteredUserName(), AccountUserName()));
}

int CSettingPage::DrawTextElement(int i, plat::HDC dc, const plat::RECT& rect, plat::COLORREF colour) {
  std::string name;
  // The About texts are drawn here: the version line left-aligned and the others multi-line, with
  // dynamicFit choosing shrink over ellipsis. Names that TextFor rejects with nullopt fall through
  // to the base class.
  if (Layout() && Layout()->GetTextName(name, i)) {
    if (std::optional<std::string> text = TextFor(name)) {
      const LayoutText& element = Layout()->Texts()[static_cast<std::size_t>(i)];
      const int align = name == "Setting About Version" ? ALIGN_LEFT : ALIGN_MULTIPLELINE;
      DrawSkinText(dc, rect.left, rect.top, rect.right, rect.bottom, UIStringOrEmpty(element.font), *text, align, colour,
                   element.dynamicFit ? SKIN_FIT_SHRINK : SKIN_FIT_ELLIPSIS);
      return 1;
    }
  }
  return CShellPage::DrawTextElement(i, dc, rect, colour);
}

int CSettingPage::DrawListText(int text, plat::HDC dc, const plat::RECT& rect, int list, plat::COLORREF colour) {
  // Value texts are always centred; names that ListTextFor rejects are left to DrawListTextChoice.
  return DrawListTextChoice(
      text, dc, rect, list, colour, [this](const std::string& name) { return ListTextFor(name); },
      [](const std::string&) { return ALIGN_CENTER; });
}

// ---- states ----

int CSettingPage::QueryListActionState(int list, int action, int*, int* enabled, int*) {
  std::string name;
  // Returns 1 only where it decides a state: the wide-screen arrows are always enabled and the
  // resolution arrows disabled under VENDOR_RORIDO. Other names return 0 and leave *enabled
  // untouched.
  if (!Layout() || !Layout()->GetListActionName(name, action, list)) return 0;
  if (IsEither(name, "Setting WideScreenMode Left", "Setting WideScreenMode Right")) {
    if (enabled) *enabled = 1;
    return 1;
  }
  if (GetVendorId() == VENDOR_RORIDO && IsEither(name, "Setting Resolution Left", "Setting Resolution Right")) {
    if (enabled) *enabled = 0;
    return 1;
  }
  return 0;
}

int CSettingPage::QueryListImageShown(int list, int image, int* shown) {
  CConfig* config = Config();
  std::string name;
  // Returns 0 for unknown images or when config, layout or `shown` is missing. Each known image
  // shows for exactly one ratio and mode pair; for example, ratio 2 with mode 3 shows only
  // "Setting 16X9 WIDEFILL".
  if (!config || !shown || !Layout() || !Layout()->GetListImageName(name, image, list)) return 0;
  const int ratio = config->m_nScreenRatio;
  const int mode = config->m_nWideScreenMode;
  if (name == "Setting 4X3 Letterbox") *shown = ratio == 1 && mode == 1;
  else if (name == "Setting 4X3 Panscan") *shown = ratio == 1 && mode == 2;
  else if (name == "Setting 4X3 WIDEFILL") *shown = ratio == 1 && mode == 3;
  else if (name == "Setting 16X9 Letterbox") *shown = ratio == 2 && mode == 1;
  else if (name == "Setting 16X9 WIDEFILL") *shown = ratio == 2 && mode == 3;
  else return 0;
  return 1;
}

// ---- keys ----

std::string CSettingPage::FocusedListActionName() {
  int kind = 0, index = 0;
  std::string name;
  // Empty unless the focused entry splits into an action entry, whose index is then looked up in
  // the focused list; focus on a link yields "".
  if (!Layout() || !SplitEntry(FocusedList(), FocusedEntry(), &kind, &index) || kind != ENTRY_ACTION) return {};
  Layout()->GetListActionName(name, index, FocusedList());
  return name;
}

int CSettingPage::OnKeyLeft(int flag) {
  // Under VENDOR_VADU, Left on the right arrow of audio output or screen ratio leaves the value
  // row and highlights Home in the menu list. If either lookup fails, the base class handles the
  // key.
  if (GetVendorId() == VENDOR_VADU) {
    const std::string focused = FocusedListActionName();
    int list = -1, home = -1;
    if (IsEither(focused, "Setting Audio output Right", "Setting ScreenRatio Right") &&
        Layout()->FindList(kMenuList, list) && Layout()->FindListAction(kHomeEntry, home, list)) {
      ClearAllHighlights();
      return HighlightListActionByName(home, kMenuList);
    }
  }
  return CShellPage::OnKeyLeft(flag);
}

int CSettingPage::OnKeyRight(int flag) {
  if (GetVendorId() == VENDOR_VADU) {
    const std::string focused = FocusedListActionName();
    // Under VENDOR_VADU, Right on those same arrows changes the value instead of moving focus.
    if (IsEither(focused, "Setting Audio output Right", "Setting ScreenRatio Right")) return OnAction(focused);
  }
  return CShellPage::OnKeyRight(flag);
}
