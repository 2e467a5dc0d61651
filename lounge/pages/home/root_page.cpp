// CRootPage: showing the page, its layout choice and clock timer, mouse and
// keys, the entries' states and the actions it handles itself.
#include "lounge/pages/home/root_page.h"

#include "corebridge/core/config.h"
#include "corebridge/core/registry_key.h"
#include "lounge/shell/app_services.h"
#include "platform/core/checked_format.h"
#include "lounge/shell/root_layout.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/shell/web_link_query.h"
#include "lounge/skin/page_element_index.h"
#include "platform/registry/registry.h"
#include "platform/sys/debug_output.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/system.h"
#include "platform/win/window.h"

namespace {

// Action names looked up in the layout's lists.
constexpr const char* kWebEntry = "Web Entry";
constexpr const char* kUpdatedWebEntry = "Updated Web Entry";
constexpr const char* kSettingEntry = "Setting Entry";
constexpr const char* kHelp = "Help";

// Both web entry names are treated the same on press, release and state queries.
bool IsWebEntry(const std::string& name) { return name == kWebEntry || name == kUpdatedWebEntry; }

// Bit(5, 0) is 1, Bit(5, 1) is 0, Bit(5, 2) is 1.
bool Bit(int word, int bit) { return (word >> bit) & 1; }

std::string WithoutLeadingV(std::string text) {
  // "vv1.2" gives "1.2". A text of only "v"s has no other character, so find_first_not_of returns
  // npos and the whole text is erased.
  text.erase(0, text.find_first_not_of('v'));
  return text;
}

// The installed build: HKLM BuildInfo "Build" without its leading "v"s;
// nothing when the key does not open.
std::optional<std::string> InstalledBuild() {
  CRegistryKey key(plat::HKEY_LOCAL_MACHINE);
  // Only a key that fails to open gives nothing. The result of the Build query is not checked.
  if (!key.Open(plat::HKEY_LOCAL_MACHINE, kWebLinkBuildInfoKey, true)) return std::nullopt;
  std::string build;
  key.QueryString("Build", build);
  return WithoutLeadingV(build);
}

// A string value of an HKLM key opened read-only; empty when missing.
std::string MachineString(CRegistryKey& key, const char* name) {
  std::string value;
  key.QueryString(name, value);
  return value;
}

bool IsWebUrl(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

}  // namespace

// Shared by every CRootPage. It holds the name whose highlight was last drawn, so highlighting the
// same entry again draws nothing.
std::string CRootPage::s_lastDrawnEntry;

CRootPage::CRootPage(IShellFrame& frame)
    : CShellPage(frame), m_launcher(std::make_unique<SpawnLauncher>()), m_webLinkQuery(QueryWebLink) {}

CRootPage::~CRootPage() {
  // The timer is killed only while the frame window still exists.
  if (m_clockTimer && plat::IsWindow(Frame().FrameWindow())) plat::KillTimer(Frame().FrameWindow(), m_clockTimer);
}

int CRootPage::Vendor() const { return Frame().Options().vendorId; }

std::string CRootPage::ListName(int list) const {
  std::string name;
  // Empty when there is no layout or the list is unknown.
  if (Layout()) Layout()->GetListName(name, list);
  return name;
}

std::string CRootPage::ActionName(int list, int action) const {
  std::string name;
  if (Layout()) Layout()->GetListActionName(name, action, list);
  return name;
}

// ---- showing the page ----

int CRootPage::ShowPage() {
  // A new layout shows no entry's icon until the page draws one.
  s_lastDrawnEntry.clear();
  // The page becomes active and sets up its bars first. Candidate layouts for this screen size are
  // then tried in turn; the first that loads wins, and 0 means none loaded.
  Frame().SetActivePage(this);
  Create();
  const AppOptions& options = Frame().Options();
  const int width = plat::GetSystemMetrics(plat::SM_CXSCREEN);
  const int height = plat::GetSystemMetrics(plat::SM_CYSCREEN);
  for (const std::string& path : RootLayoutCandidates(true, options.vendorId, options.rootFeatures, width, height))
    if (LoadLayout(path)) return 1;
  return 0;
}

int CRootPage::Redraw(CConfig*, int flag) { return CSkinPage::Redraw(flag); }

int CRootPage::Create() {
  CShellPage::Create();
  IFrameServices& services = Frame().Services();
  // The caption bar is shown only for VENDOR_DEZAD.
  services.SetCaptionBarVisible(Vendor() == VENDOR_DEZAD ? 1 : 0, 0);
  services.SetPlaybackBarVisible(0, 0);
  return 1;
}

int CRootPage::LoadLayout(const std::string& path) {
  const int loaded = CSkinPage::LoadLayout(path);
  if (Vendor() == VENDOR_DEZAD) {
    // Dezad's focus is placed even when the layout failed to load.
    SetFocus(0, 0);
    ShowFocus();
  }
  // Started only when no clock timer runs, so loading another layout does not set a second timer.
  if (loaded && !m_clockTimer && plat::IsWindow(Frame().FrameWindow())) {
    plat::SetTimer(Frame().FrameWindow(), ROOT_CLOCK_TIMER, ROOT_CLOCK_PERIOD_MS, nullptr);
    m_clockTimer = ROOT_CLOCK_TIMER;
  }
  return loaded;
}

int CRootPage::OnLeave() {
  if (m_clockTimer) {
    // Cleared so the next LoadLayout starts the timer again.
    plat::KillTimer(Frame().FrameWindow(), m_clockTimer);
    m_clockTimer = 0;
  }
  return CSkinPage::OnLeave();
}

int CRootPage::OnTimer(plat::UINT_PTR id) {
  // Other timer ids are not handled here and give 0.
  if (id != ROOT_CLOCK_TIMER) return 0;
  DrawClock();
  return 1;
}

int CRootPage::OnPaint() {
  const int result = CShellPage::OnPaint();
  DrawClock();
  for (const char* listName : {ROOT_MODULE_LIST, ROOT_ACCESSARY_LIST}) {
    int list = -1;
    if (!Layout() || !Layout()->FindList(listName, list)) continue;
    const CListState* state = ListState(list);
    // Highlighted actions are drawn again over what the base paint drew.
    if (state && state->highlightedListAction >= 0) {
      const int action = state->highlightedListAction;
      DrawEntryHighlight(ActionName(list, action), list, action);
    }
  }
  return result;
}

// ---- highlight and focus ----

int CRootPage::HighlightListAction(int action, int list) {
  const int result = CSkinPage::HighlightListAction(action, list);
  // A negative action clears the cache, so the next highlight of any entry is drawn.
  if (action < 0) {
    s_lastDrawnEntry.clear();
    return result;
  }
  const std::string name = ActionName(list, action);
  // Cached only when drawing succeeds, so a failed draw is tried again next time.
  if (name != s_lastDrawnEntry && DrawEntryHighlight(name, list, action)) s_lastDrawnEntry = name;
  return result;
}

std::string CRootPage::FocusedActionName(int* list, int* action) {
  int kind = 0, index = 0;
  // Empty unless the focus rests on a list action. The out parameters are written only then.
  if (!SplitEntry(FocusedList(), FocusedEntry(), &kind, &index) || kind != ENTRY_ACTION) return {};
  if (list) *list = FocusedList();
  if (action) *action = index;
  return ActionName(FocusedList(), index);
}

int CRootPage::HighlightEntry(const std::string& listName, const std::string& name, bool clearFirst) {
  int list = -1, action = -1;
  // Both the list and the action must be found. clearFirst clears every highlight before the new
  // one.
  if (!Layout() || !Layout()->FindList(listName, list) || !Layout()->FindListAction(name, action, list)) return 0;
  if (clearFirst) ClearAllHighlights();
  return HighlightListAction(action, list);
}

// Passes the base handler's result through and highlights whatever action now holds the focus.
int CRootPage::FollowFocus(int result) {
  int list = -1, action = -1;
  if (!FocusedActionName(&list, &action).empty()) HighlightListAction(action, list);
  return result;
}

// ---- keys: vendors 1 and 4 move between the two lists their own way ----

int CRootPage::OnKeyLeft(int flag) {
  if (Vendor() == VENDOR_VADU) {
    int list = -1;
    const std::string name = FocusedActionName(&list, nullptr);
    // On Vadu the module list keeps Left to itself. Only from Setting Entry does it lead to Help
    // in the accessory list; every other module entry consumes the key without moving.
    if (list >= 0 && ListName(list) == ROOT_MODULE_LIST) {
      if (name == kSettingEntry) HighlightEntry(ROOT_ACCESSARY_LIST, kHelp, true);
      return 1;
    }
  }
  return FollowFocus(CSkinPage::OnKeyLeft(flag));
}

int CRootPage::OnKeyRight(int flag) {
  if (Vendor() == VENDOR_VADU) {
    int list = -1;
    const std::string name = FocusedActionName(&list, nullptr);
    const std::string listName = list >= 0 ? ListName(list) : std::string();
    // Vadu: Right never leaves the module list, and from Help in the accessory list it jumps to
    // Setting Entry.
    if (listName == ROOT_MODULE_LIST) return 1;
    if (listName == ROOT_ACCESSARY_LIST && name == kHelp) return HighlightEntry(ROOT_MODULE_LIST, kSettingEntry, true);
  }
  return FollowFocus(CSkinPage::OnKeyRight(flag));
}

int CRootPage::OnKeyUp(int flag) {
  int list = -1;
  const std::string name = FocusedActionName(&list, nullptr);
  // Vadu: Up stays in the accessory list, jumping only from Help to Setting Entry. Rorido: Up from
  // TV Entry highlights Setting Entry without clearing others.
  if (Vendor() == VENDOR_VADU && list >= 0 && ListName(list) == ROOT_ACCESSARY_LIST) {
    if (name == kHelp) HighlightEntry(ROOT_MODULE_LIST, kSettingEntry, true);
    return 1;
  }
  if (Vendor() == VENDOR_RORIDO && name == "TV Entry") return HighlightEntry(ROOT_MODULE_LIST, kSettingEntry, false);
  return FollowFocus(CSkinPage::OnKeyUp(flag));
}

int CRootPage::OnKeyDown(int flag) {
  int list = -1;
  const std::string name = FocusedActionName(&list, nullptr);
  // Vadu: Down stays in the accessory list and leads from Setting Entry to Help. Rorido: Down from
  // Setting Entry highlights TV Entry.
  if (Vendor() == VENDOR_VADU && list >= 0) {
    const std::string listName = ListName(list);
    if (listName == ROOT_ACCESSARY_LIST) return 1;
    if (listName == ROOT_MODULE_LIST && name == kSettingEntry)
      return HighlightEntry(ROOT_ACCESSARY_LIST, kHelp, true);
  }
  if (Vendor() == VENDOR_RORIDO && name == kSettingEntry) return HighlightEntry(ROOT_MODULE_LIST, "TV Entry", false);
  return FollowFocus(CSkinPage::OnKeyDown(flag));
}

// ---- mouse ----

int CRootPage::OnMouseMove(int x, int y) {
  const int result = CShellPage::OnMouseMove(x, y);
  return FollowFocus(result);
}

int CRootPage::OnButtonDown(int x, int y) {
  const plat::POINT point{x, y};
  m_mousePressed = 1;
  const int result = CSkinPage::OnMouseDown(point);
  // Buttons and links are left entirely to the base handler.
  if (HitTestButton(point) >= 0 || HitTestLink(point) >= 0) return result;
  int list = -1;
  const int action = HitTestListAction(point, &list);
  if (action < 0) {
    // Empty background: the frame is dragged by it.
    plat::GetCursorPos(&m_pressPoint);
    // Posting a caption-bar press lets the window manager drag the frame. x and y are cut to 16
    // bits each to fit MAKELPARAM.
    plat::PostMessage(Frame().FrameWindow(), plat::WM_NCLBUTTONDOWN, static_cast<plat::WPARAM>(plat::HTCAPTION),
                      plat::MAKELPARAM(static_cast<plat::WORD>(x), static_cast<plat::WORD>(y)));
    return result;
  }
  const std::string name = ActionName(list, action);
  // A web entry stops the frame's press repeat and shows its highlight at once.
  if (IsWebEntry(name)) {
    Frame().StopPressRepeat();
    DrawEntryHighlight(name, list, action);
  }
  return result;
}

int CRootPage::OnButtonUp(int x, int y) {
  m_mousePressed = 0;
  // When m_shownWebName names a web entry, the focused action's highlight is drawn again before
  // the base release.
  if (IsWebEntry(m_shownWebName)) {
    int list = -1, action = -1;
    if (!FocusedActionName(&list, &action).empty()) DrawEntryHighlight(ActionName(list, action), list, action);
  }
  const int result = CSkinPage::OnMouseUp(plat::POINT{x, y});
  // The pressed item, action and link are reset after the base release, so the next press starts
  // clean.
  if (CListState* state = ListState(FocusedList()))
    state->pressedItem = state->pressedListAction = state->pressedListLink = -1;
  return result;
}

// A second click soon after the first, on the same spot, comes as a double
// click: on an entry it presses the entry again, as a click does (a module
// left for home at once and entered again by the same tile opens), and only
// on the background does it resize the frame.
int CRootPage::OnDoubleClick(int x, int y) {
  if (PressableAt(plat::POINT{x, y})) return CShellPage::OnDoubleClick(x, y);
  CSkinPage::OnDoubleClick(plat::POINT{x, y});
  // A double click on the background toggles between maximized and restored.
  return Frame().IsMaximized() ? Frame().Restore() : Frame().Maximize();
}

// ---- states ----

int CRootPage::QueryListItemState(int list, int item, int* shown, int*, int*) {
  int valid = 0;
  // Shown takes the row's validity only when IsRowValid succeeds; the result is always 1.
  if (shown && ElementIndex().IsRowValid(list, item, &valid)) *shown = valid;
  return 1;
}

int CRootPage::QueryListActionState(int list, int action, int* shown, int* enabled, int*) {
  if (!shown || !enabled) return 0;
  const AppOptions& options = Frame().Options();
  const std::string name = ActionName(list, action);
  // With rootFeatures 5 (binary 101), the TV entry is shown, the Radio entry hidden and the
  // Burning entry shown. Names not listed here leave shown and enabled untouched.
  if (name == "TV Entry") {
    *shown = Bit(options.rootFeatures, 0);
    *enabled = Bit(options.tvFeatures, 1);
  } else if (name == "Radio Entry") {
    *shown = Bit(options.rootFeatures, 1);
    *enabled = Bit(options.radioFeatures, 1);
  } else if (name == "Burning Entry") {
    *shown = Bit(options.rootFeatures, 2);
    // On Vadu the Burning entry is always shown, but enabled only when the burner's registry
    // folder value can be read.
    if (Vendor() == VENDOR_VADU) {
      *shown = 1;
      *enabled = 0;
      CRegistryKey key(plat::HKEY_LOCAL_MACHINE);
      std::string folder;
      if (key.Open(plat::HKEY_LOCAL_MACHINE, options.burnerKeyPath, true) &&
          key.QueryString(options.burnerDirValue, folder))
        *enabled = 1;
    }
  } else if (IsWebEntry(name)) {
    QueryWebEntryShown(name, shown);
  }
  return 1;
}

void CRootPage::QueryWebEntryShown(const std::string& name, int* shown) {
  const std::optional<std::string> installed = InstalledBuild();
  // Without the build key, shown keeps its earlier value.
  if (!installed) return;
  const AppOptions& options = Frame().Options();
  // Builds are compared as text, byte by byte, so "1.10" sorts before "1.9". Exactly one of the
  // two web entries is shown: Web Entry when current, Updated Web Entry otherwise.
  const bool current = options.webLinkStatus >= options.webLinkResult && *installed >= options.webLinkBuild;
  *shown = (name == kWebEntry) == current ? 1 : 0;
}

// ---- actions ----

int CRootPage::OnAction(const std::string& name) {
  IFrameServices& services = Frame().Services();
  // Minimize returns at once. Maximize, Restore, Close, TV and Setting fall through to
  // ExecuteAction as well; Help and the web entries return their own results.
  if (name == "Minimize") {
    services.MinimizeFrame();
    return SetHighlightButton(-1);
  }
  if (name == "Maximize") {
    Frame().Maximize();
  } else if (name == "Restore") {
    Frame().Restore();
  } else if (name == "Close" || name == "To PC") {
    services.QuitApplication();
  } else if (name == "TV Entry") {
    services.SetOsdOwner(0);
  } else if (name == kSettingEntry) {
    Frame().ShowSettingPage();
  } else if (name == kHelp || name == "Help Entry") {
    return Frame().OpenHelp();
  } else if (IsWebEntry(name)) {
    return RunWebEntry();
  }
  if (Vendor() == VENDOR_VADU && name == "Burning Entry") return StartBurner();
  return Frame().PageHost().ExecuteAction(name, 0, 0);
}

std::optional<std::string> CRootPage::BuildWebEntryUrl(int webLinkStatus) const {
  CRegistryKey product(plat::HKEY_LOCAL_MACHINE);
  if (!product.Open(plat::HKEY_LOCAL_MACHINE, kWebLinkProductKey, true)) return std::nullopt;
  const std::string format = MachineString(product, "WebLink");
  const std::string language = MachineString(product, "Language");
  const std::string vendor = MachineString(product, "Vendor");
  // A missing KVJ value leaves 0. A missing BuildInfo key leaves version and build empty.
  plat::DWORD kvj = 0;
  product.QueryDword("KVJ", kvj);
  std::string version, build;
  CRegistryKey buildInfo(plat::HKEY_LOCAL_MACHINE);
  if (buildInfo.Open(plat::HKEY_LOCAL_MACHINE, kWebLinkBuildInfoKey, true)) {
    version = MachineString(buildInfo, kWebLinkVersionValue);
    build = WithoutLeadingV(MachineString(buildInfo, "Build"));
  }
  // The format comes from the registry: it is filled by the checked
  // formatter, never handed to printf.
  return CheckedFormat(format, {"MRV", version, language, webLinkStatus, vendor, build, "", static_cast<unsigned>(kvj)});
}

int CRootPage::RunWebEntry() {
  {
    // Without the product key nothing is queried or opened, and 0 is returned.
    CRegistryKey product(plat::HKEY_LOCAL_MACHINE);
    if (!product.Open(plat::HKEY_LOCAL_MACHINE, kWebLinkProductKey, true)) return 0;
  }
  AppOptions& options = Frame().Options();
  std::string serverBuild = options.webLinkBuild;
  // A missing query function counts as a failed query (-1). Only a query that succeeds stores the
  // build it reports.
  const int result = m_webLinkQuery ? m_webLinkQuery(1, serverBuild) : -1;
  if (result >= 0) options.webLinkBuild = serverBuild;

  // nullopt when the product key is missing or the format does not fit its arguments.
  const std::optional<std::string> url = BuildWebEntryUrl(options.webLinkStatus);
  if (!url) {
    plat::OutputDebugStringA("Web entry: the registry's WebLink format does not fit its arguments; nothing opened\n");
  } else if (!IsWebUrl(*url)) {
    plat::OutputDebugStringA("Web entry: the WebLink address is not an http or https address; nothing opened\n");
  } else if (m_launcher) {
    m_launcher->Start({"xdg-open", *url});
  }

  const std::string installed = InstalledBuild().value_or(std::string());
  // A successful query, or a server build above the installed one as text, stores the result as
  // both status and result, even a negative one. The page is then redrawn and Web Entry
  // highlighted.
  if (result >= 0 || serverBuild > installed) {
    options.webLinkStatus = result;
    options.webLinkResult = result;
    CSkinPage::Redraw(0);
    HighlightEntry(ROOT_MODULE_LIST, kWebEntry, false);
  }
  return 1;
}

int CRootPage::StartBurner() {
  const AppOptions& options = Frame().Options();
  CRegistryKey key(plat::HKEY_LOCAL_MACHINE);
  std::string folder;
  if (key.Open(plat::HKEY_LOCAL_MACHINE, options.burnerKeyPath, true) && key.QueryString(options.burnerDirValue, folder)) {
    // The program is the registry folder plus "/" plus burnerExe, followed by burnerParam split
    // into separate arguments.
    std::vector<std::string> argv{folder + "/" + options.burnerExe};
    for (std::string& parameter : SplitParameters(options.burnerParam)) argv.push_back(std::move(parameter));
    if (m_launcher) m_launcher->Start(argv);
  }
  // The frame is minimized and the remote-key window told, even when the burner's folder could not
  // be read.
  Frame().Services().MinimizeFrame();
  if (plat::HWND remote = plat::FindWindow("RemoteKeyWndClass", "RemoteKeyWnd"))
    plat::PostMessage(remote, WM_REMOTE_MODE, 0, REMOTE_MODE_BURNING);
  CConfig* config = Frame().PageHost().GetConfig();
  if (config && config->m_bDebugNotices) plat::OutputDebugStringA("BURNWE MODE");
  return 1;
}
