/*
 * CMoviePage is the movie module's page. It turns the movie configuration's page-state number into
 * a layout path, loads that layout, and on some pages puts the focus on a chosen list entry. It
 * runs one frame timer that hides the caption and playback bars and the pointer while a film
 * plays. It answers the skin's queries about buttons, list items, actions, links and images from
 * CMovieConfig, and it turns drive tile choices and left and right keys into actions sent to the
 * host. m_cursorTimer is shared by every method that starts or stops the timer, and each of them
 * calls KillCursorTimer before arming it again.
 */
#include "lounge/pages/movie/movie_page.h"

#include <algorithm>
#include <array>
#include <strings.h>

#include "corebridge/core/config.h"
#include "corebridge/core/movie_config.h"
#include "lounge/shell/action_state_movie.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/skin/layout_reader.h"
#include "lounge/skin/page_element_index.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace {

// The same path is entry 3 of MoviePagePath; EnterModule loads it, and LoadPageLayout restarts the
// bar timer only for it.
constexpr const char* kMainPath = "Movie\\MAIN";
constexpr const char* kPlaybackBarPath = "FloatingBar\\PlaybackBar\\MoviePlaybackBar";
constexpr const char* kDriveList = "Movie Multi Drive Selector List";
constexpr const char* kVideoImage = "Movie VideoWnd";
// The m_nWideScreenMode value at which OnResize asks the host to apply WIDEFILL; the same 3 marks
// the WIDEFILL rows of kModes in QueryListImageShown.
constexpr int kWideFill = 3;

// strcasecmp ignores case, so a layout path of "movie\\main" still counts as kMainPath.
bool SamePath(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The play states in which the bars hide themselves and reappear when the mouse moves.
bool PlayingOrScanning(int playState) {
  return playState == MOVIE_PAUSED || playState == MOVIE_PLAYING || playState == MOVIE_SCANNING;
}

// A linear scan with exact, case-sensitive matching; an empty array never matches.
template <std::size_t N>
bool OneOf(const std::string& name, const std::array<const char*, N>& names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

}  // namespace

// The index is CMovieConfig::m_nMoviePageState; for example, state 10 gives PLCEnterPIN, which
// ShowPinEntry loads. State 1 has no page and maps to nullptr.
const char* MoviePagePath(int pageId) {
  static constexpr std::array<const char*, 22> kPaths{
      "Movie\\DEVICESELECTION",
      nullptr,
      "Movie\\NoDisc",
      kMainPath,
      "Movie\\POPUP",
      "Movie\\NOTSUPPORTDTS",
      "Movie\\SETTING",
      "Movie\\SETTING\\VIDEOSETTING",
      "Movie\\SETTING\\AUDIOSETTING",
      "Movie\\SETTING\\LANGUAGESETTING",
      "Movie\\SETTING\\PLCSETTING\\PLCEnterPIN",
      "Movie\\SETTING\\PLCSETTING\\PLCSelLevel",
      "Movie\\SETTING\\PLCSETTING\\PLCEnterConfirmPIN",
      "Movie\\SETTING\\PLCSETTING\\PLCProgConfirmPIN",
      "Movie\\SETTING\\PLCSETTING\\PLCErrorPINMsg",
      "Movie\\SETTING\\PLCSETTING\\PLCRemovePINYNMsg",
      "Movie\\SETTING\\PLCSETTING\\PLCRemovePINOKMsg",
      "Movie\\SETTING\\PLCSETTING\\PLCAllowPlayMsg",
      "Movie\\REGION\\LimitedMsg",
      "Movie\\REGION\\AdministratorMsg",
      "Movie\\REGION\\SelRegion",
      "Movie\\REGION\\SelConfirm",
  };
  // A negative or too-large state gives nullptr as well, so ShowPage then loads nothing and
  // LoadPage returns 0.
  if (pageId < 0 || pageId >= static_cast<int>(kPaths.size())) return nullptr;
  return kPaths[static_cast<std::size_t>(pageId)];
}

CMoviePage::CMoviePage(IShellFrame& frame)
    : CShellPage(frame), m_files(std::string(), std::string(), this, this, 0) {}

CMoviePage::~CMoviePage() = default;

// Without a host both Config and Movie return null, and most queries below then return 0.
CConfig* CMoviePage::Config() const { return Host() ? Host()->GetConfig() : nullptr; }

CMovieConfig* CMoviePage::Movie() const {
  CConfig* config = Config();
  return config ? config->m_pMovie.get() : nullptr;
}

// Without a host no action is sent and 0 comes back.
int CMoviePage::SendAction(const std::string& name, long a, long b) {
  return Host() ? Host()->ExecuteAction(name, a, b) : 0;
}

// ---- IMoviePageEvents ----

int CMoviePage::EnterModule() {
  // The base loader is used here, not LoadPageLayout, so the focus table and the PIN boxes are
  // left alone on entry.
  CSkinPage::LoadLayout(kMainPath);
  // Without a frame window the page is not activated or created, yet entry still reports 1.
  if (!Frame().FrameWindow()) return 1;
  Frame().SetActivePage(this);
  Create();
  // The caption bar is shown directly only when the services call returns zero.
  if (!Frame().Services().NotifyCaptionBar(1)) Frame().ShowCaptionBar();
  Frame().SetPlaybackBarPath(kPlaybackBarPath);
  // Any pending hide timer is dropped before the entry interval is armed, so only one countdown
  // runs.
  KillCursorTimer();
  m_cursorTimer = plat::SetTimer(Frame().FrameWindow(), kMovieCursorTimer, kMovieCursorTimerOnEntry, nullptr);
  return 1;
}

int CMoviePage::OnRedraw(int flag) {
  // The playback bar gets the redraw flag before the page's own skin is redrawn.
  if (Host() && Host()->HasPlaybackBar()) Frame().Services().NotifyPlaybackBar(flag);
  return CSkinPage::Redraw(flag);
}

int CMoviePage::ShowPage() {
  CMovieConfig* movie = Movie();
  if (!movie) return 0;
  // A state with no path loads nothing but still returns 1; only a missing movie configuration
  // gives 0.
  if (const char* path = MoviePagePath(movie->m_nMoviePageState)) LoadPage(path);
  return 1;
}

int CMoviePage::LoadPage(const char* path) { return path ? LoadPageLayout(path) : 0; }

int CMoviePage::GetVideoWindow(plat::HWND* owner, plat::RECT* rect) {
  return StillImageOnFrame(kVideoImage, owner, rect);
}

bool CMoviePage::DriveCountShown(const CMovieConfig& movie) const {
  const int count = static_cast<int>(movie.m_arrDrives.size());
  // Vendor 2 shows the selector with one drive; every other vendor needs at least two. With a
  // single drive elsewhere the selector stays hidden.
  return count >= (Frame().Services().GetVendorId() == 2 ? 1 : 2);
}

int CMoviePage::RefreshDriveList() {
  CMovieConfig* movie = Movie();
  if (!movie) return 0;
  // The item count and top row change only while the selector is shown; otherwise the list keeps
  // what it had.
  if (DriveCountShown(*movie)) {
    ElementIndex().SetItemCountByName(kDriveList, static_cast<int>(movie->m_arrDrives.size()));
    ElementIndex().SetTopIndexByName(kDriveList, 0);
  }
  return 1;
}

int CMoviePage::ShowPinEntry() {
  CMovieConfig* movie = Movie();
  if (!movie) return 0;
  // The state is set first, so a later ShowPage reloads this same PIN page.
  movie->m_nMoviePageState = 10;
  LoadPageLayout(MoviePagePath(10));
  // The boxes are cleared, enabled and focused after the layout load, because that load lays them
  // out and sets their states; what is done here comes last.
  if (m_pinEdit && m_pinEdit->Window()) {
    plat::SetWindowText(m_pinEdit->Window(), "");
    plat::EnableWindow(m_pinEdit->Window(), plat::TRUE);
    plat::SetFocus(m_pinEdit->Window());
  }
  if (m_confirmEdit && m_confirmEdit->Window()) plat::SetWindowText(m_confirmEdit->Window(), "");
  return 1;
}

int CMoviePage::IsFrameMaximized() { return Frame().IsMaximized() ? 1 : 0; }

int CMoviePage::SetScreenSaverActive(int flag) {
  // The frame's power switches keep the saved state; the page remembers
  // what it last asked for, which is what a later call reads back.
  const int previous = m_screenSaverActive;
  Frame().Services().EnableScreenSaver(flag ? 1 : 0);
  m_screenSaverActive = flag ? 1 : 0;
  // The earlier request is handed back so the caller can restore it; a call with 5 after a call
  // with 0 stores 1 and returns 0.
  return previous;
}

// ---- layout load and leave ----

int CMoviePage::LoadLayout(const std::string& path) { return LoadPageLayout(path); }

int CMoviePage::LoadPageLayout(const std::string& path) {
  // The timer is stopped for every layout, since only the main page arms it again below.
  KillCursorTimer();
  CShellPage::LoadLayout(path);
  // Every layout load shows the caption bar.
  Frame().Services().SetCaptionBarVisible(1, 0);
  // On the playing page the bars lie over the picture: as on entering the
  // module, they go again after a while unless the pointer rests on them.
  if (SamePath(path, kMainPath) && Frame().FrameWindow())
    m_cursorTimer = plat::SetTimer(Frame().FrameWindow(), kMovieCursorTimer, kMovieCursorTimerOnEntry, nullptr);
  // The pop-up menu opens on Resume, the settings pages on their own
  // category (the categories page on the first).
  struct PageFocus {
    const char* path;
    const char* list;
    const char* entry;
  };
  static constexpr std::array<PageFocus, 5> kFocusOnLoad{{
      {"Movie\\POPUP", "Movie PopUp List", "Movie Resume"},
      {"Movie\\SETTING", "Movie Setting", "Movie Video Setting"},
      {"Movie\\SETTING\\VIDEOSETTING", "Movie Setting", "Movie Video Setting"},
      {"Movie\\SETTING\\AUDIOSETTING", "Movie Setting", "Movie Audio Setting"},
      {"Movie\\SETTING\\LANGUAGESETTING", "Movie Setting", "Movie Language Setting"},
  }};
  // The paths in the table are distinct, so at most one entry matches; when the list or entry is
  // missing, the focus stays where it was.
  for (const PageFocus& focus : kFocusOnLoad) {
    if (!SamePath(path, focus.path)) continue;
    int list = -1, entry = -1;
    if (FindListEntry(focus.list, focus.entry, list, entry)) SetFocus(list, entry), ShowFocus();
  }
  // The PIN boxes are laid out and given their states on every load, after the focus has been set.
  LayOutPinBoxes();
  SetPinBoxStates();
  return 1;
}

// An action of that name is preferred over a link. list is written even when the lookup then
// fails, and a negative entry counts as not found.
bool CMoviePage::FindListEntry(const char* listName, const char* name, int& list, int& entry) {
  int index = -1;
  if (!Layout() || !Layout()->FindList(listName, list)) return false;
  if (Layout()->FindListAction(name, index, list)) {
    entry = EntryOf(list, ENTRY_ACTION, index);
  } else if (Layout()->FindListLink(name, index, list)) {
    entry = EntryOf(list, ENTRY_LINK, index);
  } else {
    return false;
  }
  return entry >= 0;
}

int CMoviePage::PressListEntry(const char* listName, const char* name) {
  int list = -1, entry = -1, kind = 0, index = -1;
  if (!FindListEntry(listName, name, list, entry) || !SplitEntry(list, entry, &kind, &index)) return 0;
  // Links go to OnListLinkAction; all other entries go to PageList with their index within the
  // list.
  return kind == ENTRY_LINK ? OnListLinkAction(list, index) : PageList(list, index);
}

int CMoviePage::OnLeave() {
  // The timer and the playback bar go before the base class handles the leave.
  KillCursorTimer();
  Frame().Services().SetPlaybackBarVisible(0, 0);
  return CShellPage::OnLeave();
}

void CMoviePage::KillCursorTimer() {
  // The handle is cleared even when the frame window is gone, so a later kill does nothing.
  if (m_cursorTimer && Frame().FrameWindow()) plat::KillTimer(Frame().FrameWindow(), kMovieCursorTimer);
  m_cursorTimer = 0;
}

// ---- actions ----

int CMoviePage::OnAction(const std::string& name) {
  // Close quits the application and is still forwarded to the host.
  if (name == "Close") Frame().Services().QuitApplication();
  return SendAction(name, 0, 0);
}

// ---- IModulePage ----

int CMoviePage::OnResize() {
  CreateBackBuffer();
  CMovieConfig* movie = Movie();
  // While a film plays, a resize hides both bars and stops their timer, except on page state 5
  // (NOTSUPPORTDTS).
  if (movie && PlayingOrScanning(movie->m_nPlayState) && movie->m_nMoviePageState != 5) {
    Frame().Services().SetCaptionBarVisible(0, 0);
    Frame().Services().SetPlaybackBarVisible(0, 0);
    KillCursorTimer();
  }
  // Order: the host resizes the video first, then the PIN boxes follow the new size, then WIDEFILL
  // is applied with 1 for a maximized frame, and the page redraws last.
  SendAction("Movie Resize", 0, 0);
  LayOutPinBoxes();
  CConfig* config = Config();
  if (config && config->m_nWideScreenMode == kWideFill)
    SendAction("Movie ApplyWIDEFILLSetting", Frame().IsMaximized() ? 1 : 0, 0);
  Redraw(0);
  return 1;
}

void CMoviePage::ShowBarsForMouse() {
  CMovieConfig* movie = Movie();
  if (!movie || !PlayingOrScanning(movie->m_nPlayState)) return;
  // States 5 (NOTSUPPORTDTS) and 19 (AdministratorMsg) keep the bars hidden even under the mouse.
  if (movie->m_nMoviePageState == 5 || movie->m_nMoviePageState == 19) return;
  Frame().Services().SetCaptionBarVisible(1, 0);
  Frame().Services().SetPlaybackBarVisible(1, 0);
  // A timer set with the same id replaces the pending one, so each mouse move pushes the hiding
  // back by the mouse interval.
  if (Frame().FrameWindow())
    m_cursorTimer = plat::SetTimer(Frame().FrameWindow(), kMovieCursorTimer, kMovieCursorTimerOnMouse, nullptr);
}

int CMoviePage::OnMouseMove(int x, int y) {
  ShowBarsForMouse();
  const int result = CShellPage::OnMouseMove(x, y);
  FollowDriveFocus();  // the pointer moves the focus over the drive tiles
  return result;
}

int CMoviePage::OnMouseDown(int, int) {
  ShowBarsForMouse();
  // The press only brings the bars back and reports 0.
  return 0;
}

int CMoviePage::OnModuleExit() {
  KillCursorTimer();
  Frame().Services().SetPlaybackBarVisible(0, 0);
  // The PIN boxes belong to the parental-lock pages, whichever page the
  // module was left from.
  if (m_pinEdit) HidePinBox(*m_pinEdit);
  if (m_confirmEdit) HidePinBox(*m_confirmEdit);
  return 1;
}

// The timer fires once: it is killed first and armed again only by later mouse activity or a main
// page load.
int CMoviePage::OnTimer(plat::UINT_PTR id) {
  if (id != kMovieCursorTimer) return 0;
  KillCursorTimer();
  const bool overBars = Frame().IsCursorOverBars();
  plat::HWND frame = Frame().FrameWindow();
  plat::POINT cursor{};
  plat::RECT client{};
  if (frame && !overBars && plat::GetCursorPos(&cursor)) {
    plat::ScreenToClient(frame, &cursor);
    plat::GetClientRect(frame, &client);
    // The pointer is hidden only while it is inside the client area; right and bottom edges count
    // as outside.
    if (cursor.x >= client.left && cursor.x < client.right && cursor.y >= client.top && cursor.y < client.bottom) {
      // ShowCursor keeps a display counter, and lowering it until it goes negative hides the
      // pointer whatever earlier calls raised it to.
      while (plat::ShowCursor(plat::FALSE) >= 0) {
      }
      plat::SetCursor(nullptr);
    }
  }
  // The bars hide even when the pointer is outside the window, unless the frame reports it is over
  // them.
  if (!overBars) {
    Frame().Services().SetCaptionBarVisible(0, 0);
    Frame().Services().SetPlaybackBarVisible(0, 0);
  }
  return 1;
}

int CMoviePage::OnMouseWheel(plat::UINT, int delta, int x, int y) {
  int list = -1;
  if (!Layout() || !Layout()->FindList(kDriveList, list)) return 0;
  plat::RECT area{};
  // Only a wheel turn over the drive selector's screen rectangle scrolls it; anywhere else it
  // returns 0 and is left to the caller.
  if (!GetListScreenRect(list, &area) || x < area.left || x >= area.right || y < area.top || y >= area.bottom)
    return 0;
  const ListScrollRecord* record = ElementIndex().Record(list);
  if (!record) return 0;
  // A page step of 0 or less still scrolls one row. A negative delta scrolls down and a positive
  // one up; at either end, or with a zero delta, nothing scrolls and 0 is returned.
  const int step = std::max(1, ElementIndex().PageStep(list));
  int can = 0;
  if (delta < 0 && ElementIndex().CanScrollDown(list, &can) && can) {
    ElementIndex().ScrollDown(list, step);
  } else if (delta > 0 && ElementIndex().CanScrollUp(list, &can) && can) {
    ElementIndex().ScrollUp(list, step);
  } else {
    return 0;
  }
  Redraw(1);
  return 1;
}

// ---- state queries ----

int CMoviePage::QueryButtonState(const std::string& action, int* shown, int* enabled, int* checked) {
  // Frame buttons are answered before the movie configuration is needed.
  if (QueryFrameButtonState(action, shown)) return 1;
  CMovieConfig* movie = Movie();
  if (!movie || !shown || !enabled || !checked) return 0;
  return QueryMovieActionState(*movie, action, *shown, *enabled, *checked);
}

int CMoviePage::QueryStillImageShown(const std::string& name, int* shown) {
  CMovieConfig* movie = Movie();
  if (!movie || !shown || name != kVideoImage) return 0;
  *shown = movie->IsPlaying() ? 0 : 1;
  return 1;
}

bool CMoviePage::IsDriveList(int list) const {
  std::string name;
  return Layout() && Layout()->GetListName(name, list) && name == kDriveList;
}

int CMoviePage::QueryListItemState(int list, int item, int* shown, int* enabled, int* checked) {
  (void)checked;
  if (!IsDriveList(list)) return 0;
  CMovieConfig* movie = Movie();
  int index = -1;
  // A row is shown and enabled only if the selector is shown and the row maps to an existing
  // drive; with three drives, a row mapping to index 3 is hidden. Any drive-list query returns 1.
  const bool valid = movie && DriveCountShown(*movie) && ElementIndex().RowToItem(list, item, &index) && index >= 0 &&
                     index < static_cast<int>(movie->m_arrDrives.size());
  if (shown) *shown = valid ? 1 : 0;
  if (enabled) *enabled = valid ? 1 : 0;
  return 1;
}

int CMoviePage::QueryListActionState(int list, int action, int* shown, int* enabled, int* checked) {
  std::string name;
  if (!Layout() || !Layout()->GetListActionName(name, action, list) || !shown || !enabled || !checked) return 0;
  // A negative answer means the action is not a scroll arrow, and the lookup goes on.
  if (const int can = PageActionCanScroll(name, list); can >= 0) {
    *enabled = can ? 1 : 0;
    return 1;
  }
  if (name == "Movie Input PIN" || name == "Movie Confirm PIN") {
    const CEditWrapper* box = name == "Movie Input PIN" ? m_pinEdit.get() : m_confirmEdit.get();
    *enabled = box && box->Window() && plat::IsWindowEnabled(box->Window()) ? 1 : 0;
    return 1;
  }
  CMovieConfig* movie = Movie();
  // Without movie settings the preset state stands and 1 is still returned.
  if (!movie) return 1;
  if (name == "Movie ParentalControl Setting") {
    // Only vendor 4 ties the parental control entry to the resume state.
    if (Frame().Services().GetVendorId() == 4) QueryMovieResumeState(*movie, *shown, *enabled, *checked);
    return 1;
  }
  if (name == "Movie Setting" || name == "Movie Setting Entry") return 1;
  static constexpr std::array<const char*, 4> kPinEntered{"Movie SelectPLCLevel Left", "Movie SelectPLCLevel Right",
                                                          "Movie ChangePINNumber Enter",
                                                          "Movie RemovePINNumber Enter"};
  // The comma operator fills in the state and returns 1.
  if (OneOf(name, kPinEntered)) return QueryMoviePinEnteredState(*movie, *shown, *enabled, *checked), 1;
  if (name == "Movie AudioProfile Left" || name == "Movie AudioProfile Right")
    return QueryMovieAudioProfileState(*movie, *shown, *enabled, *checked), 1;
  if (name == "Movie AudioChannelExpander Left" || name == "Movie AudioChannelExpander Right")
    return QueryMovieAudioChannelExpanderState(*movie, *shown, *enabled, *checked), 1;
  // The menu entries, navigation, number keys and eject follow the play
  // state; every other list action keeps its preset state.
  QueryMovieActionState(*movie, name, *shown, *enabled, *checked);
  return 1;
}

int CMoviePage::QueryListLinkState(int list, int link, int* shown, int* enabled, int* checked) {
  std::string name;
  if (!Layout() || !Layout()->GetListLinkName(name, link, list) || !shown || !enabled || !checked) return 0;
  // A link's answer is always given (its target is followed only then):
  // the settings tabs follow the page shown, every other link keeps its
  // preset state.
  if (CMovieConfig* movie = Movie()) QueryMovieActionState(*movie, name, *shown, *enabled, *checked);
  return 1;
}

int CMoviePage::QueryListImageShown(int list, int image, int* shown) {
  std::string name;
  CMovieConfig* movie = Movie();
  CConfig* config = Config();
  // A missing configuration, output pointer or image name gives 0, with *shown unchanged.
  if (!movie || !config || !shown || !Layout() || !Layout()->GetListImageName(name, image, list)) return 0;
  if (name == "Movie ParentalControl Option Image") {
    *shown = movie->m_strParentalPassword.empty() ? 0 : 1;
    return 1;
  }
  struct Mode {
    const char* name;
    int ratio;
    int mode;  // 0: the original picture (no wide-screen mode)
  };
  static constexpr std::array<Mode, 7> kModes{{{"Movie SrceenMode 4X3 Original", 1, 0},
                                               {"Movie SrceenMode 16X9 Original", 2, 0},
                                               {"Movie SrceenMode 4X3 Letterbox", 1, 1},
                                               {"Movie SrceenMode 4X3 Panscan", 1, 2},
                                               {"Movie SrceenMode 4X3 WIDEFILL", 1, 3},
                                               {"Movie SrceenMode 16X9 Letterbox", 2, 1},
                                               {"Movie SrceenMode 16X9 WIDEFILL", 2, 3}}};
  for (const Mode& m : kModes) {
    if (name != m.name) continue;
    *shown = movie->m_bScreenOptionShown && config->m_nScreenRatio == m.ratio &&
             (m.mode == 0 || config->m_nWideScreenMode == m.mode);
    return 1;
  }
  static constexpr std::array<const char*, 5> kProfiles{
      "Movie ColorProfile VIVEX After", "Movie ColorProfile Original After", "Movie ColorProfile Vivid After",
      "Movie ColorProfile Brightness After", "Movie ColorProfile theater After"};
  // Profile numbers start at 1: m_nColorProfile 1 shows "VIVEX After" and 5 shows "theater After".
  for (std::size_t i = 0; i < kProfiles.size(); ++i) {
    if (name != kProfiles[i]) continue;
    *shown = movie->m_bColorOptionShown && movie->m_nColorProfile == static_cast<int>(i) + 1;
    return 1;
  }
  // Images not named above are not answered.
  return 0;
}

// ---- drive selector ----

int CMoviePage::DescribedDrive() {
  // With a selector in the layout, the drive is the one behind the focused item row; without one,
  // it is the drive whose root equals m_strDriveRoot. -1 means none.
  CMovieConfig* movie = Movie();
  if (!movie || !DriveCountShown(*movie)) return -1;
  const int count = static_cast<int>(movie->m_arrDrives.size());
  int list = -1;
  if (Layout() && Layout()->FindList(kDriveList, list)) {
    int kind = -1, row = -1, index = -1;
    if (FocusedList() != list || !SplitEntry(list, FocusedEntry(), &kind, &row) || kind != ENTRY_ITEM) return -1;
    return ElementIndex().RowToItem(list, row, &index) && index >= 0 && index < count ? index : -1;
  }
  for (int i = 0; i < count; ++i)
    if (movie->m_arrDrives[static_cast<std::size_t>(i)].strRoot == movie->m_strDriveRoot) return i;
  return -1;
}

void CMoviePage::FollowDriveFocus() {
  int text = -1;
  // Pages with neither drive text have nothing that depends on the focused drive.
  if (!Layout() || (!Layout()->FindText("Movie Drive Name", text) && !Layout()->FindText("Movie Drive Item Count", text)))
    return;
  // The page redraws only when the drive to describe differs from m_drawnDrive.
  if (DescribedDrive() != m_drawnDrive) Redraw(1);
}

int CMoviePage::HighlightListItem(int item, int list) {
  const int result = CShellPage::HighlightListItem(item, list);
  FollowDriveFocus();
  return result;
}

int CMoviePage::ShowFocus() {
  const int result = CShellPage::ShowFocus();
  FollowDriveFocus();  // the arrow keys move the focus over the drive tiles
  return result;
}

int CMoviePage::OnListItemAction(int list, int item) {
  // The base handling runs for every list; drive handling follows only for the selector.
  CShellPage::OnListItemAction(list, item);
  if (!IsDriveList(list)) return 0;
  CMovieConfig* movie = Movie();
  int index = -1;
  if (!movie || !ElementIndex().RowToItem(list, item, &index)) return 0;
  if (index < 0 || index >= static_cast<int>(movie->m_arrDrives.size())) return 0;
  // The index is stored even when the drive below cannot be played.
  movie->m_nDriveIndex = index;
  FollowDriveFocus();
  const MovieDriveEntry& drive = movie->m_arrDrives[static_cast<std::size_t>(index)];
  // Only media kinds 2 to 7 with a root start playing; other drives are just selected and 1 is
  // returned.
  if (drive.nMediaKind < 2 || drive.nMediaKind > 7 || drive.strRoot.empty()) return 1;
  movie->m_strDriveRoot = drive.strRoot;
  // The letter index counts from 'A': a root of "D:\\" gives 3.
  movie->m_nDriveLetterIndex = static_cast<std::uint8_t>(drive.strRoot[0] - 'A');
  // The controller re-reads the drive list before opening: the pending
  // letter and the list position make it open the drive chosen here.
  movie->m_nDriveListPos = index;
  movie->m_nPendingDriveIndex = movie->m_nDriveLetterIndex;
  SendAction("Movie Play", 1, 0);
  return 1;
}

// ---- left and right keys ----

std::string CMoviePage::FocusedRightArrow() {
  // Only vendor 1 treats these arrows specially; elsewhere an empty name sends both keys to the
  // base class.
  if (Frame().Services().GetVendorId() != 1) return {};
  static constexpr std::array<const char*, 5> kRightArrows{
      "Movie WideScreenMode Right", "Movie ColorProfile Right", "Movie SelectSubtitle Right",
      "Movie SelectClosedCaption Right", "Movie SelectLanguage Right"};
  // The name is returned so OnKeyRight can send it as the arrow's action.
  const std::string name = FocusedListActionName();
  return OneOf(name, kRightArrows) ? name : std::string();
}

int CMoviePage::OnKeyLeft(int flag) {
  // Left on a setting's right arrow goes back out of the setting.
  if (!FocusedRightArrow().empty()) {
    // The PIN boxes are laid out before the Return entry is pressed.
    LayOutPinBoxes();
    return PressListEntry("Movie Setting", "Movie Setting Return");
  }
  return CShellPage::OnKeyLeft(flag);
}

int CMoviePage::OnKeyRight(int flag) {
  // Right on one of these arrows sends the arrow's own action through OnAction instead of moving
  // the focus.
  if (const std::string arrow = FocusedRightArrow(); !arrow.empty()) return OnAction(arrow);
  return CShellPage::OnKeyRight(flag);
}
