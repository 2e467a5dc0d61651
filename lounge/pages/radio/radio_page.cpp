// CRadioPage: the controller's calls, layout loads, actions, the digit entry
// and the add-station edit box. Lists, keys and the recordings browser are
// radio_page_lists.cpp; states radio_page_states.cpp; drawing
// radio_page_draw.cpp.
#include "lounge/pages/radio/radio_page.h"

#include <array>
#include <cstring>

#include "corebridge/core/config.h"
#include "corebridge/core/radio_config.h"
#include "lounge/pages/radio/radio_frequency_text.h"
#include "lounge/shell/app_services.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/skin/layout_reader.h"
#include "lounge/skin/page_element_index.h"
#include "platform/gdi/font.h"
#include "platform/win/controls/controls.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace {

// The layout loaded when the module is entered.
constexpr const char* kMainPagePath = "Radio\\MainPage";
constexpr const char* kPlaybackBarPath = "FloatingBar\\PlaybackBar\\RadioPlaybackBar";
// The name of the list text whose screen rectangle places the add-station edit box.
constexpr const char* kInputPosition = "Radio InputFrequency Position";
constexpr int kEditBoxId = 1;
// The edit box takes at most this many characters, set by EM_LIMITTEXT when it is made.
constexpr int kMaxTypedDigits = 5;

// Indexed by the page id kept in the radio config. RadioPagePath maps an id to its layout path
// through this array.
constexpr std::array<const char*, 20> kPagePaths{
    "Radio\\RadioMsgPage",       "Radio\\ProcessingPage",     "Radio\\MainPage",
    "Radio\\RadioTextPage",      "Radio\\RecordedRadioPage",  "Radio\\BurnMaterialPage",
    "Radio\\SchedulePage",       "Radio\\SchedulePriorityPage", "Radio\\SetSchedulePage",
    "Radio\\ScheduleHistoryPage", "Radio\\AddStationPage",    "Radio\\SettingPage",
    "Radio\\RadioSettingPage",   "Radio\\FrequencySettingPage", "Radio\\RecordSettingPage",
    "Radio\\SetSchedulePage",    "Radio\\ConflictSchedulePage", "Radio\\MainStationPage",
    "Radio\\GeneralStationPage", "Radio\\FavoriteStationPage"};

}  // namespace

// Returns null for any id outside the 20 entries. Callers then load nothing and return 0.
const char* RadioPagePath(int id) {
  if (id < 0 || id >= static_cast<int>(kPagePaths.size())) return nullptr;
  return kPagePaths[static_cast<std::size_t>(id)];
}

// The digit entry never calls the page directly. Its hooks send the typed frequency as an action,
// show an on-screen text, and start or stop frame timers. The page's OnTimer passes
// RADIO_DIGIT_TIMER back through OnDigitTimer.
CRadioPage::CRadioPage(IShellFrame& frame)
    : CShellPage(frame),
      m_recordings(std::make_unique<CFileListSource>(RADIO_RECORDING_FILTER, this, this, 0)),
      m_digits(CRadioDigitEntry::Hooks{
          [this](int frequency) { return Send("Radio Set Frequency Value", frequency, 0); },
          [this](const std::string& text) { Frame().Services().ShowOsdText(text); },
          [this](unsigned id, unsigned ms) { return SetFrameTimer(id, ms); },
          [this](unsigned id) { KillFrameTimer(id); },
      }) {}

// Reset runs in the destructor body, before the members go, while the page captured by the hooks
// is still whole.
CRadioPage::~CRadioPage() { m_digits.Reset(); }

CConfig* CRadioPage::Config() const { return Host() ? Host()->GetConfig() : nullptr; }

CRadioConfig* CRadioPage::Radio() const {
  CConfig* config = Config();
  return config ? config->m_pRadio.get() : nullptr;
}

CScheduleList* CRadioPage::Schedules() const { return Frame().GetScheduleList(); }

int CRadioPage::Vendor() { return Frame().Services().GetVendorId(); }

// With no host, every action returns 0, the same as a failed action.
int CRadioPage::Send(const std::string& name, long a, long b) {
  return Host() ? Host()->ExecuteAction(name, a, b) : 0;
}

int CRadioPage::DisplayList() const {
  int list = -1;
  // Gives -1 when no layout is loaded or the layout lacks the list. ControlList does the same.
  return Layout() && Layout()->FindList(RADIO_DISPLAY_AREA, list) ? list : -1;
}

int CRadioPage::ControlList() const {
  int list = -1;
  return Layout() && Layout()->FindList(RADIO_CONTROL_PANEL, list) ? list : -1;
}

std::string CRadioPage::Lookup(const std::string& key) const { return UIStringOrEmpty(key); }

// ---- IRadioPageEvents ----

int CRadioPage::EnterModule() {
  // The page becomes active before LoadLayout, because LoadLayout raises the caption bar only for
  // the active page.
  Frame().ShowCaptionBar();
  Frame().SetPlaybackBarPath(kPlaybackBarPath);
  Frame().SetActivePage(this);
  CreateBackBuffer();
  LoadLayout(kMainPagePath);
  return 1;
}

int CRadioPage::ShowPage(const char* path) { return path ? LoadLayout(path) : 0; }

int CRadioPage::ShowCurrentPage() {
  CRadioConfig* radio = Radio();
  if (!radio) return 0;
  // The config's page id picks the layout. The rename id opens the rename keypad instead, and an
  // id with no path loads nothing.
  const int id = radio->m_nPage;
  if (id == RADIO_ID_RENAME) return ShowRenameKeyPad(RENAME_PAGE_PATH);
  if (id == RADIO_ID_RECORDED && Vendor() == 4) return 0;
  const char* path = RadioPagePath(id);
  return path ? LoadLayout(path) : 0;
}

int CRadioPage::ResetDigitEntry() {
  m_digits.Reset();
  return 1;
}

plat::HWND CRadioPage::GetWindowHandle() {
  const plat::HWND window = Owner();
  // A stale handle that no longer names a window is returned as null.
  return window && plat::IsWindow(window) ? window : nullptr;
}

// ---- IModulePage ----

int CRadioPage::Create() {
  CShellPage::Create();
  const plat::HWND parent = Frame().FrameWindow();
  // Create may run again: a box that already has a window is kept. Without a frame window, no box
  // is made.
  if (!parent || (m_editBox && m_editBox->Window())) return 1;
  m_editBox = std::make_unique<CEditWrapper>(EDIT_ADMIT_DIGITS);
  // The box starts hidden, with an empty rectangle, because WS_VISIBLE is not set. PlaceEditBox
  // later sizes, shows and focuses it.
  if (m_editBox->Create(plat::WS_CHILD | plat::WS_BORDER, plat::RECT{0, 0, 0, 0}, parent, kEditBoxId)) {
    plat::SendMessage(m_editBox->Window(), plat::EM_LIMITTEXT, kMaxTypedDigits, 0);
  }
  return 1;
}

int CRadioPage::Destroy() {
  m_digits.Reset();
  m_editBox.reset();
  m_editFont.reset();
  return 0;
}

int CRadioPage::OnShowWindow() {
  // The back buffer is made by the next full paint, at the frame's size then.
  PlaceEditBox();
  return 0;
}

int CRadioPage::OnResize() {
  CShellPage::OnResize();
  PlaceEditBox();
  return 1;
}

int CRadioPage::OnMouseMove(int x, int y) {
  const CRadioConfig* radio = Radio();
  if (radio) {
    const int state = radio->m_nRecordState;
    // In these record states, moving the mouse shows the playback bar and stops its hide timer, so
    // the bar stays up.
    if (state == 1 || state == 2 || state == 3 || state == 5) {
      Frame().Services().SetPlaybackBarVisible(1, 0);
      if (BarHideTimer() && Owner()) plat::KillTimer(Owner(), static_cast<plat::UINT_PTR>(BarHideTimer()));
    }
  }
  return CShellPage::OnMouseMove(x, y);
}

int CRadioPage::OnModuleExit() { return Send("Radio Exit"); }

int CRadioPage::OnTimer(plat::UINT_PTR id) {
  // Only the digit timer is handled here; every other id returns 0.
  if (id != RADIO_DIGIT_TIMER) return 0;
  OnDigitTimer();
  return 1;
}

// ---- digit entry ----

int CRadioPage::ChosenDigit(const std::string& name) const {
  static constexpr std::string_view kPrefix = "Radio Key ";
  // Accepts only "Radio Key " followed by exactly one character. "Radio Key 7" gives 7, while
  // "Radio Key 10" or "Radio Key A" gives -1.
  if (name.size() != kPrefix.size() + 1 || name.compare(0, kPrefix.size(), kPrefix) != 0) return -1;
  const char c = name.back();
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

void CRadioPage::OnDigitTimer() {
  CRadioConfig* radio = Radio();
  // Nothing typed, or no config, just clears the entry. Otherwise the typed digits become either a
  // frequency in the current band or a preset number.
  if (m_digits.text().empty() || !radio) {
    m_digits.Reset();
    return;
  }
  if (Vendor() != 4) {
    m_digits.Finish(radio->m_nCurBand);
    return;
  }
  // Vendor 4 types preset numbers, only on the main station page.
  const int number = m_digits.value();
  m_digits.Reset();
  if (radio->m_nPage != RADIO_ID_MAIN_STATIONS) return;
  // Presets are typed one-based, so typing 3 picks preset id 2. Numbers past the current band's
  // favourite count are dropped.
  if (number < 1 || number > radio->CountRadioFavorites(RADIO_BAND_CURRENT)) return;
  const int index = StationOfPreset(number - 1);
  if (index >= 0) TuneStation(index);
}

int CRadioPage::TuneStation(int index) {
  CRadioConfig* radio = Radio();
  if (!radio) return 0;
  RadioStation station;
  if (!radio->GetRadioStation(index, station, RADIO_BAND_CURRENT)) return 0;
  // The current-station index moves only after the frequency action succeeds. The old index is
  // kept as the band's previous AM or FM station.
  const int sent = Send("Radio Set Frequency Value", station.nFrequency, 0);
  if (!sent) return 0;
  // The controller may have changed the section meanwhile: ask again.
  radio = Radio();
  if (int* current = radio ? radio->CurrentStationIndex(radio->m_nCurBand) : nullptr) {
    int* previous = radio->m_nCurBand == RADIO_BAND_AM ? &radio->m_nPrevAMStation : &radio->m_nPrevFMStation;
    *previous = *current;
    *current = index;
  }
  return sent;
}

int CRadioPage::StationOfPreset(int presetId) const {
  const CRadioConfig* radio = Radio();
  const auto* list = radio ? radio->StationList(RADIO_BAND_CURRENT) : nullptr;
  // Gives -1 for no list or a negative id; otherwise it gives whatever FindPreset finds.
  if (!list || presetId < 0) return -1;
  return radio_stations::FindPreset(*list, presetId);
}

// ---- the add-station edit box ----

void CRadioPage::PlaceEditBox() {
  if (!m_editBox || !m_editBox->Window()) return;
  const plat::HWND box = m_editBox->Window();
  const CRadioConfig* radio = Radio();
  const int list = DisplayList();
  int text = -1;
  plat::RECT rect{};
  // The box shows only on the add-station page when the display list has the input position text.
  // Anywhere else it is hidden and emptied, so half-typed digits do not carry over to a later
  // visit.
  const bool show = radio && radio->m_nPage == RADIO_ID_ADD_STATION && list >= 0 &&
                    Layout()->FindListText(kInputPosition, text, list) && GetListTextScreenRect(text, list, &rect);
  if (!show) {
    plat::ShowWindow(box, plat::SW_HIDE);
    plat::SetWindowText(box, "");
    return;
  }
  plat::LOGFONTA font{};
  // The font height equals the rectangle height, so the digits fill the box.
  font.lfHeight = rect.bottom - rect.top;
  font.lfWeight = plat::FW_BOLD;
  std::string face;
  LookupUIString("FONT1", face);
  // At most the buffer size less one is copied. The zeroed LOGFONT keeps the last byte as the
  // terminator.
  std::strncpy(font.lfFaceName, face.c_str(), sizeof font.lfFaceName - 1);
  // The old font goes once the box uses the new one.
  FontPtr made(plat::CreateFontIndirect(&font));
  plat::SendMessage(box, plat::WM_SETFONT, reinterpret_cast<plat::WPARAM>(made.get()), 1);
  m_editFont = std::move(made);
  plat::SetWindowPos(box, plat::HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     plat::SWP_SHOWWINDOW);
  // The box takes the focus so that typed digits reach it. OnRenameEditKey then handles Enter and
  // Escape.
  plat::SetFocus(box);
}

void CRadioPage::OnEditBoxEnter() {
  const plat::HWND box = FrequencyEditBox();
  CRadioConfig* radio = Radio();
  if (!box || !radio) return;
  const std::string typed = plat::GetWindowTextString(box);
  // An empty box just goes back without adding a station.
  if (typed.empty()) {
    Send("Radio Back");
    return;
  }
  const int band = radio->m_nCurBand;
  const auto frequency = radio_text::ParseTyped(band, typed);
  // The text must parse in the current band and be stored as a station. The station's name is the
  // frequency number written with the locale's decimal point.
  if (frequency && radio->AddRadioStation(*frequency, radio_text::Number(band, *frequency, m_locale.DecimalPoint()),
                                          1, band)) {
    Send("Radio Back");
    return;
  }
  // Not a frequency: the box is emptied and keeps the focus for another try.
  plat::SetWindowText(box, "");
  plat::SetFocus(box);
}

int CRadioPage::OnRenameEditKey(plat::HWND window, int key) {
  // Keys from any other window go to the base handler. For the frequency box, every key is
  // reported as handled.
  if (!window || window != FrequencyEditBox()) return CShellPage::OnRenameEditKey(window, key);
  if (key == plat::VK_RETURN) OnEditBoxEnter();
  // Escape leaves the page as it does everywhere else: the box holds the
  // keyboard focus, so the key reaches the frame only through it.
  if (key == plat::VK_ESCAPE && Frame().FrameWindow())
    plat::PostMessage(Frame().FrameWindow(), plat::WM_KEYDOWN, static_cast<plat::WPARAM>(key), 0);
  return 1;
}

int CRadioPage::OnBackAction() {
  CRadioConfig* radio = Radio();
  const plat::HWND rename = RenameEditBox();
  // When the rename keypad closes with a typed name, that name is stored on the station chosen on
  // the previous page. On the general list, the selection is a station index; on the favourites
  // list, it is a preset id that is mapped to a station index first.
  if (radio && rename && plat::IsWindow(rename)) {
    const std::string name = plat::GetWindowTextString(rename);
    if (!name.empty()) {
      const int prev = radio->m_nPrevPage;
      int index = -1;
      if (prev == RADIO_ID_GENERAL_STATIONS) index = radio->m_nSelectedStation;
      if (prev == RADIO_ID_FAVORITES) index = StationOfPreset(radio->m_nSelectedStation);
      RadioStation station;
      if (index >= 0 && radio->GetRadioStation(index, station, RADIO_BAND_CURRENT)) {
        // Cut to the stored name field; the text is data, never a format.
        station.strName = MakeRadioStation(name, 0, 0, -1).strName;
        radio->SetRadioStation(index, station, RADIO_BAND_CURRENT);
      }
    }
  }
  return CShellPage::OnBackAction();
}

// ---- layouts and actions ----

int CRadioPage::LoadLayout(const std::string& path) {
  // The confirm status belongs to one layout, so it is cleared on each load.
  m_confirmStatus.clear();
  const int loaded = CSkinPage::LoadLayout(path);
  // A layout loaded while the page is not shown (the radio that did not
  // open) must not bring the caption bar up over the page that is.
  if (Frame().ActivePage() == this) Frame().Services().SetCaptionBarVisible(1, 0);
  // The box is placed after every load, which also hides it on pages other than add station.
  PlaceEditBox();
  return loaded;
}

int CRadioPage::OnLeave() {
  m_digits.Reset();
  if (BarHideTimer() && Owner()) plat::KillTimer(Owner(), static_cast<plat::UINT_PTR>(BarHideTimer()));
  // The box is a child of the frame window, not of the page's layout, so it is hidden here
  // explicitly.
  if (const plat::HWND box = FrequencyEditBox()) plat::ShowWindow(box, plat::SW_HIDE);
  return CSkinPage::OnLeave();
}

int CRadioPage::OnAction(const std::string& name) {
  CRadioConfig* radio = Radio();
  if (!radio) return 0;
  long argument = 0;
  // Only "Radio AddStation" gets an argument: the current band's frequency, and only when sent
  // from the main page.
  if (name == "Radio AddStation") {
    if (radio->m_nPage == RADIO_ID_MAIN)
      argument = radio->m_nCurBand == RADIO_BAND_AM ? radio->m_nCurAMFrequency : radio->m_nCurFMFrequency;
  } else {
    if (name == "Close") Frame().Services().QuitApplication();
    const int digit = ChosenDigit(name);
    // Digit keys feed the digit entry only while listening. In other states they go on to the
    // controller like any name.
    if (digit >= 0 && radio->m_nRecordState == RADIO_LISTENING) {
      m_digits.Digit(digit, radio->m_nCurBand);
      return 1;
    }
    if (radio->m_nPage == RADIO_ID_FREQUENCY_SETTING && StationRowAction(name)) return 1;
  }
  const int result = Send(name, argument, 0);
  // The confirm result is kept as text: either "Succeeded" or the conflict string.
  if (name == "Radio ConfirmSchedule") m_confirmStatus = result ? "Succeeded" : Lookup("CONFLICTWITHSCHEDULE");
  if (result && (name == "Radio Choose FM" || name == "Radio Choose AM")) {
    // After a band change, the matching "Pressed" action is highlighted in the focused list, or in
    // the control panel when nothing has focus.
    const int list = FocusedList() >= 0 ? FocusedList() : ControlList();
    int action = -1;
    if (list >= 0 && Layout()->FindListAction(name + " Pressed", action, list)) HighlightListAction(action, list);
  }
  return result ? 1 : 0;
}

int CRadioPage::StationRowAction(const std::string& name) {
  static constexpr std::string_view kPrefix = "Radio Station ";
  // Parses names of the form "Radio Station <n> <verb>", with n from 1 to 10. For example, "Radio
  // Station 3 Down" maps row 2 through ItemOfRow and swaps that station with the next one. A name
  // that does not parse returns 0.
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return 0;
  const std::size_t space = name.find(' ', kPrefix.size());
  if (space == std::string::npos) return 0;
  const std::string number = name.substr(kPrefix.size(), space - kPrefix.size());
  const std::string verb = name.substr(space + 1);
  // Allowing at most two digits keeps stoi within range, so it cannot throw here.
  if (number.empty() || number.size() > 2 || number.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int n = std::stoi(number);
  if (n < 1 || n > 10 || (verb != "Up" && verb != "Down" && verb != "Delete")) return 0;
  CRadioConfig* radio = Radio();
  const int index = ItemOfRow(n - 1);
  const int count = radio ? radio->GetRadioStationCount(RADIO_BAND_CURRENT) : 0;
  if (index < 0 || index >= count) return 0;  // no station in that row: the name goes to the controller
  if (verb == "Up") {
    // Moving up from the first station, or down from the last, changes nothing but still counts as
    // handled and redraws.
    if (index > 0) radio->SwapRadioStations(index, index - 1, RADIO_BAND_CURRENT);
  } else if (verb == "Down") {
    if (index + 1 < count) radio->SwapRadioStations(index, index + 1, RADIO_BAND_CURRENT);
  } else {
    radio->DeleteRadioStation(index, RADIO_BAND_CURRENT);
    // A delete changes the row count, so the list is rebuilt; swaps keep the rows and need only
    // the redraw.
    RefreshStationList();
  }
  Redraw(0);
  return 1;
}
