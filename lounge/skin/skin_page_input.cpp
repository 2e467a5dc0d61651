// CSkinPage: keys, mouse, presses and actions, click sounds, tooltips, the
// list index text, the rename key pad and the module's back action (the
// hit tests and the keyboard focus are in skin_page_focus.cpp).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "corebridge/core/config.h"
#include "lounge/shell/app_services.h"
#include "lounge/skin/element_bounds.h"
#include "lounge/skin/key_codes.h"
#include "lounge/skin/page_element_index.h"
#include "lounge/skin/rename_keypad.h"
#include "lounge/skin/skin_page.h"
#include "lounge/skin/skin_text.h"
#include "platform/gdi/gdi.h"
#include "platform/win/controls/controls.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/system.h"
#include "platform/win/window.h"

using plat::COLORREF;
using plat::POINT;
using plat::RECT;

namespace {

// The edit control's own procedure, kept by the subclass below (all edit
// boxes share it).
plat::WNDPROC g_editProc = nullptr;

// The rename edit box tells its page's owner about Enter, which the edit
// control itself ignores.
plat::LRESULT RenameEditProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  // Only an Enter key-down is caught here. Returning 0 without calling the stored procedure means
  // the edit control never sees that key-down. The owner window comes from GWLP_USERDATA, which
  // ShowRenameKeyPad sets to the page's owner when it creates the box.
  if (msg == plat::WM_KEYDOWN && wParam == plat::VK_RETURN) {
    auto owner = reinterpret_cast<plat::HWND>(plat::GetWindowLongPtr(hwnd, plat::GWLP_USERDATA));
    // The message is posted, so the owner handles it after this procedure has returned. wParam
    // carries the edit handle, which lets OnRenameEditKey ignore any box that is not the current
    // one. The 13 is the exact value OnRenameEditKey tests for.
    if (owner) plat::PostMessage(owner, WM_RENAME_EDIT_KEY, reinterpret_cast<plat::WPARAM>(hwnd), 13);
    return 0;
  }
  // Every other message goes on to the edit control's procedure, which ShowRenameKeyPad stores
  // when it subclasses the box.
  return plat::CallWindowProc(g_editProc, hwnd, msg, wParam, lParam);
}
constexpr COLORREF kTooltipColour = 0xBE4700;
constexpr COLORREF kIndexTextColour = 0xFFFFFF;
// These are names of text elements in the layout. A layout without "Tooltip Text" gets no tooltip,
// and a list without "item index" shows no position, because those lookups return early.
constexpr const char* kTooltipText = "Tooltip Text";
constexpr const char* kItemIndexText = "item index";

}  // namespace

// ---- sounds and cursors ----

void CSkinPage::SoundIfEnabled(bool highlight) {
  // With no host there is no config, and then no sound plays. m_bSuppress silences both sounds
  // even when sound effects are on.
  CConfig* config = m_host ? m_host->GetConfig() : nullptr;
  if (!config || config->m_bSuppress || !config->m_bSoundEffect) return;
  // The flag picks between two settings pairs: the highlight pair when pointing at an element, the
  // pressed pair when pressing one. An empty file name means no sound.
  const int on = highlight ? config->m_bHighlightSoundOn : config->m_bPressedSoundOn;
  const std::string& file = highlight ? config->m_strHighlightSound : config->m_strPressedSound;
  if (!on || file.empty()) return;
  // The null-name call comes first. Under the Windows PlaySound convention these flags follow,
  // that stops a sound still playing, so quick highlights restart rather than overlap. The file is
  // then played asynchronously, so this call returns at once.
  m_host->PlaySound(nullptr, plat::SND_NOWAIT);
  m_host->PlaySound(file.c_str(), plat::SND_ASYNC | plat::SND_NOWAIT);
}

void CSkinPage::PlayHighlightSound() { SoundIfEnabled(true); }
void CSkinPage::PlayPressSound() { SoundIfEnabled(false); }

// The cursor that SetCursor replaced is stored so EndWaitCursor can put it back. The press and
// click paths call these two as a pair around each action. A second BeginWaitCursor without an End
// in between would store the wait cursor itself.
void CSkinPage::BeginWaitCursor() {
  m_cursorBeforeWait = plat::SetCursor(plat::LoadCursor(nullptr, plat::IDC_WAIT));
}

void CSkinPage::EndWaitCursor() {
  // If no earlier cursor was stored, the arrow is used. Clearing the field makes an unmatched
  // second call fall back to the arrow too.
  plat::SetCursor(m_cursorBeforeWait ? m_cursorBeforeWait : plat::LoadCursor(nullptr, plat::IDC_ARROW));
  m_cursorBeforeWait = nullptr;
}

// ShowCursor returns the new display count, and the cursor is hidden once that count is below
// zero. The loop stops there or after 64 calls. OnMouseMove uses the same limit to bring the
// cursor back.
void CSkinPage::HideCursor() {
  // A bounded loop: the display counter only goes down.
  for (int i = 0; i < 64 && plat::ShowCursor(0) >= 0; ++i) {
  }
  // A null cursor also removes the current cursor shape.
  plat::SetCursor(nullptr);
}

// The flag is read and reset in one step, so each layout replacement is reported once. The press
// paths zero it before acting and consume it afterwards, so their result reflects only that one
// action.
int CSkinPage::ConsumeLayoutReplaced() {
  const int replaced = m_layoutReplaced;
  m_layoutReplaced = 0;
  return replaced;
}

// ---- actions ----

int CSkinPage::PressButton(int i) {
  // A missing layout, an index out of range or a disabled button returns 0 without any sound or
  // action. The shown flag is not tested here.
  if (!m_layout || !InRange(i, m_buttonStates) || !m_buttonStates[static_cast<size_t>(i)].enabled) return 0;
  // The action is copied rather than referenced, so the string stays valid while OnAction runs.
  const std::string action = m_layout->Buttons()[static_cast<size_t>(i)].action;
  m_layoutReplaced = 0;
  BeginWaitCursor();
  PlayPressSound();
  OnAction(action);
  EndWaitCursor();
  return ConsumeLayoutReplaced();
}

int CSkinPage::PressLink(int i) {
  if (!m_layout || !InRange(i, m_linkStates) || !m_linkStates[static_cast<size_t>(i)].enabled) return 0;
  // The link is copied before LoadLayout, so its name is still at hand for OnAction once the new
  // layout is in place.
  const LayoutLink link = m_layout->Links()[static_cast<size_t>(i)];
  m_layoutReplaced = 0;
  BeginWaitCursor();
  PlayPressSound();
  // A link to the page already shown only plays the press sound. Otherwise the new layout is
  // loaded first and the link's action is fired after it. The result is 1 only if a layout
  // replacement was recorded in the meantime.
  if (link.hyperlink != m_currentPath) {
    LoadLayout(link.hyperlink);
    OnAction(link.name);
  }
  EndWaitCursor();
  return ConsumeLayoutReplaced();
}

// Top-level links are searched first, then each list's links in list order. The first list holding
// the name decides the result. If that entry is hidden or disabled, 0 is returned without looking
// at later lists.
int CSkinPage::FollowLinkByName(const std::string& name) {
  if (!m_layout) return 0;
  std::string target;
  int i = -1;
  if (m_layout->FindLink(name, i)) {
    const ElementState& s = m_linkStates[static_cast<size_t>(i)];
    if (!s.shown || !s.enabled) return 0;
    target = m_layout->Links()[static_cast<size_t>(i)].hyperlink;
  } else {
    bool found = false;
    for (int l = 0; l < static_cast<int>(m_listStates.size()) && !found; ++l) {
      int j = -1;
      if (!m_layout->FindListLink(name, j, l)) continue;
      const ElementState& s = m_listStates[static_cast<size_t>(l)].listLinkStates[static_cast<size_t>(j)];
      if (!s.shown || !s.enabled) return 0;
      m_layout->GetListLinkTarget(target, j, l);
      found = true;
    }
    if (!found) return 0;
  }
  // Naming the current page counts as success without reloading it. Otherwise the result is
  // LoadLayout's, and OnAction runs even if the load failed.
  if (target == m_currentPath) return 1;
  const int loaded = LoadLayout(target);
  OnAction(name);
  return loaded;
}

// Every list item press plays the sound, but only the rename keypad list acts on it. The pressed
// row is mapped to a key index through the element index. That key's character is then sent as
// WM_CHAR, so the edit box receives it as if it had been typed. The result is always 0.
int CSkinPage::OnListItemAction(int list, int item) {
  PlayPressSound();
  std::string name;
  if (m_layout && m_layout->GetListName(name, list) && name == RENAME_KEYPAD_LIST) {
    int key = -1;
    // A failed row mapping, a missing edit box or a key index outside 0 to RENAME_KEY_COUNT-1
    // sends nothing. The list is still unchecked afterwards.
    if (m_renameEdit && m_elementIndex->RowToItem(list, item, &key) && key >= 0 && key < RENAME_KEY_COUNT)
      plat::SendMessage(m_renameEdit, plat::WM_CHAR, static_cast<plat::WPARAM>(RENAME_KEYS[static_cast<size_t>(key)].character), 0);
    // Unchecking keeps the pressed key from staying drawn as checked.
    UncheckAllListItems(list);
  }
  return 0;
}

// By default this does nothing. OnDoubleClick calls it between the wait-cursor calls.
int CSkinPage::OnListItemDoubleClick(int list, int item) {
  (void)list, (void)item;
  return 0;
}

// The action index is turned into a name by the layout. "pageup" and "pagedown" scroll by the
// element index's PageStep. For example, a step of 8 moves the view 8 rows. Any other name is
// passed to OnAction. The press sound plays before the step is checked, so a zero step still
// sounds but returns 0.
int CSkinPage::PageList(int list, int action) {
  std::string name;
  if (!m_layout || !m_layout->GetListActionName(name, action, list)) return 0;
  PlayPressSound();
  if (name == "pageup" || name == "pagedown") {
    const int step = m_elementIndex->PageStep(list);
    if (step <= 0) return 0;
    if (name == "pageup") {
      m_elementIndex->ScrollUp(list, step);
    } else {
      m_elementIndex->ScrollDown(list, step);
    }
    // Scrolling alone changes no state that paints, so the page is redrawn here.
    Redraw(1);
    return 1;
  }
  OnAction(name);
  return 1;
}

// The list's links are unchecked before the current-page test, so a link to the shown page still
// loses its pressed look. That case returns 0. After a load the result is 1 whatever LoadLayout
// returned.
int CSkinPage::OnListLinkAction(int list, int link) {
  std::string name, target;
  if (!m_layout || !m_layout->GetListLinkName(name, link, list) || !m_layout->GetListLinkTarget(target, link, list))
    return 0;
  UncheckAllListLinks(list);
  PlayPressSound();
  if (target == m_currentPath) return 0;
  LoadLayout(target);
  OnAction(name);
  return 1;
}

// m_focusedEntry is split into a kind and an index within the focused list. The entry acts only if
// it is enabled and also the highlighted entry of its kind. In every other case, including a
// hidden or missing list, the result is 1.
int CSkinPage::PressFocusedEntry() {
  CListState* state = ListState(m_focusedList);
  int kind = 0, index = 0;
  if (!state || !state->shown || !SplitEntry(m_focusedList, m_focusedEntry, &kind, &index)) return 1;
  const int list = m_focusedList;
  if (kind == ENTRY_ITEM && state->itemStates[static_cast<size_t>(index)].enabled &&
      state->highlightedItem == index)
    return OnListItemAction(list, index);
  if (kind == ENTRY_ACTION && state->listActionStates[static_cast<size_t>(index)].enabled &&
      state->highlightedListAction == index)
    return PageList(list, index);
  if (kind == ENTRY_LINK && state->listLinkStates[static_cast<size_t>(index)].enabled &&
      state->highlightedListLink == index)
    return OnListLinkAction(list, index);
  return 1;
}

// A button with this action takes the highlight directly and leaves the list focus unchanged.
// Otherwise the first list holding a list action of that name gets the focus. That includes
// m_focusedEntry, so keyboard moves continue from there.
int CSkinPage::SetFocusButton(const std::string& action) {
  if (!m_layout) return 0;
  int i = -1;
  if (m_layout->FindButton(action, i)) return SetHighlightButton(i);
  for (int l = 0; l < static_cast<int>(m_listStates.size()); ++l) {
    int j = -1;
    if (!m_layout->FindListAction(action, j, l)) continue;
    m_focusedList = l;
    m_focusedEntry = EntryOf(l, ENTRY_ACTION, j);
    return HighlightListAction(j, l);
  }
  return 0;
}

// This searches buttons, then links, then per list an action before a link. Unlike SetFocusButton,
// it changes only the highlight and leaves m_focusedList and m_focusedEntry as they were.
int CSkinPage::SetFocusLink(const std::string& name) {
  if (!m_layout) return 0;
  int i = -1;
  if (m_layout->FindButton(name, i)) return SetHighlightButton(i);
  if (m_layout->FindLink(name, i)) return SetHighlightLink(i);
  for (int l = 0; l < static_cast<int>(m_listStates.size()); ++l) {
    int j = -1;
    if (m_layout->FindListAction(name, j, l)) return HighlightListAction(j, l);
    if (m_layout->FindListLink(name, j, l)) return HighlightListLink(j, l);
  }
  return 0;
}

// The default hook does nothing and returns 0.
int CSkinPage::OnListEntryHook() { return 0; }

// ---- keys ----

int CSkinPage::OnKey(plat::UINT vk) {
  // Keys are ignored until a layout has loaded.
  if (!m_loaded) return 0;
  // A key press hides the pointer. OnMouseMove shows it again only when the pointer really moves.
  HideCursor();
  if (m_barHideTimer && m_host) m_host->HideBarsOnKey();
  // Navigation keys act first. Every key, these included, is then also looked up as a hotkey with
  // the current modifiers.
  switch (vk) {
    case plat::VK_RETURN: PressFocusedEntry(); break;
    case plat::VK_LEFT: OnKeyLeft(0); break;
    case plat::VK_UP: OnKeyUp(0); break;
    case plat::VK_RIGHT: OnKeyRight(0); break;
    case plat::VK_DOWN: OnKeyDown(0); break;
    default: break;
  }
  // GetKeyState sets the high bit while a key is down, which makes the value negative.
  const bool shift = plat::GetKeyState(plat::VK_SHIFT) < 0;
  const bool ctrl = plat::GetKeyState(plat::VK_CONTROL) < 0;
  const bool alt = plat::GetKeyState(plat::VK_MENU) < 0;
  const KeyCode code = ComposeKeyCode(ctrl, alt, shift, static_cast<int>(vk));
  std::string action;
  // Enter may have loaded another page, or failed to.
  if (!m_layout || !m_layout->GetHotkeyAction(code, action)) return 0;

  // The defaults are shown and enabled, so a hotkey action that matches no button, link or list
  // entry still runs.
  int shown = 1, enabled = 1, checked = 0;
  std::string target;
  int i = -1;
  if (m_layout->FindButton(action, i)) {
    QueryButtonState(action, &shown, &enabled, &checked);
  } else if (m_layout->FindLink(action, i)) {
    QueryLinkState(action, &shown, &enabled, &checked);
    target = m_layout->Links()[static_cast<size_t>(i)].hyperlink;
  } else {
    for (int l = 0; l < static_cast<int>(m_listStates.size()); ++l) {
      int j = -1;
      if (m_layout->FindListAction(action, j, l)) {
        QueryListActionState(l, j, &shown, &enabled, &checked);
        break;
      }
      if (m_layout->FindListLink(action, j, l)) {
        // A list link's target is taken only when its state query succeeds.
        if (QueryListLinkState(l, j, &shown, &enabled, &checked)) m_layout->GetListLinkTarget(target, j, l);
        break;
      }
    }
  }
  CConfig* config = m_host ? m_host->GetConfig() : nullptr;
  // When a playback bar exists and the active module is not music, or there is no config, the
  // bar's state for the action overrides what the page reported.
  if (m_host && m_host->HasPlaybackBar() && (!config || config->m_nActiveModule != MODULE_MUSIC))
    m_host->QueryPlaybackBarButtonState(action, &shown, &enabled, &checked);
  if (!shown || !enabled) return 0;
  // Unlike PressLink, a hotkey link loads its target even when it is the current page, and then
  // fires the action.
  if (!target.empty()) LoadLayout(target);
  return OnAction(action);
}

// ---- mouse ----

int CSkinPage::OnMouseMove(POINT point) {
  if (!m_loaded) return 0;
  // With the pointer visible, its shape shows whether an active element is under it. With the
  // pointer hidden, only a point different from the last one shows it again. A move message at the
  // same point, as may follow a key, keeps it hidden.
  if (plat::IsCursorShown()) {
    plat::SetCursor(plat::LoadCursor(nullptr, OverActiveElement(point) ? plat::IDC_HAND : plat::IDC_ARROW));
  } else if (point.x != m_lastMousePoint.x || point.y != m_lastMousePoint.y) {
    for (int i = 0; i < 64 && plat::ShowCursor(1) < 0; ++i) {
    }
    plat::SetCursor(plat::LoadCursor(nullptr, plat::IDC_ARROW));
  }
  m_lastMousePoint = point;

  // Button and link highlights change only once the page has been painted. The sound plays only
  // when the highlight moves onto a shown, enabled element, so moving within one button plays it
  // once.
  if (m_painted) {
    const int button = HitTestButton(point);
    if (button != m_highlightedButton) {
      SetHighlightButton(button);
      if (button >= 0 && m_buttonStates[static_cast<size_t>(button)].shown &&
          m_buttonStates[static_cast<size_t>(button)].enabled)
        PlayHighlightSound();
    }
    const int link = HitTestLink(point);
    if (link != m_highlightedLink) {
      SetHighlightLink(link);
      if (link >= 0 && m_linkStates[static_cast<size_t>(link)].shown && m_linkStates[static_cast<size_t>(link)].enabled)
        PlayHighlightSound();
    }
  }

  int itemUnder = -1;
  const int list = HitTestList(point);
  if (list >= 0) {
    // On entering a different list, all three kinds of highlight in the previously focused list
    // are cleared.
    if (list != m_focusedList && ListState(m_focusedList)) {
      HighlightListItem(-1, m_focusedList);
      HighlightListAction(-1, m_focusedList);
      HighlightListLink(-1, m_focusedList);
    }
    // The entry of each kind under the point, in this list only.
    int l = -1;
    // Each hit test reports which list its entry belongs to. Entries found in any list other than
    // the one under the point are dropped.
    int item = HitTestListItem(point, &l);
    if (l != list) item = -1;
    l = -1;
    int action = HitTestListAction(point, &l);
    if (l != list) action = -1;
    l = -1;
    int link = HitTestListLink(point, &l);
    if (l != list) link = -1;
    itemUnder = item;
    ChangeListHighlight(list, ENTRY_ITEM, item, true);
    ChangeListHighlight(list, ENTRY_ACTION, action, true);
    ChangeListHighlight(list, ENTRY_LINK, link, true);
    m_focusedList = list;
    // When several kinds overlap, an item wins over an action, and an action over a link. Empty
    // space in a list leaves m_focusedEntry at -1 but keeps the list's remembered entry.
    m_focusedEntry = item >= 0     ? EntryOf(list, ENTRY_ITEM, item)
                     : action >= 0 ? EntryOf(list, ENTRY_ACTION, action)
                     : link >= 0   ? EntryOf(list, ENTRY_LINK, link)
                                   : -1;
    if (m_focusedEntry >= 0) m_listStates[static_cast<size_t>(list)].rememberedEntry = m_focusedEntry;
  }
  // The tooltip and the index text are refreshed on every move. With the pointer outside all
  // lists, list is -1, so every shown list's index text is blanked.
  ShowTooltipAt(point);
  UpdateListIndexText(list, itemUnder);
  return 1;
}

int CSkinPage::OnMouseDown(POINT point) {
  if (!m_loaded) return 0;
  // Each element under the pointer is recorded as pressed and drawn checked. For the list hit, the
  // pressed item, action and link are kept in that list's state, and only entries belonging to
  // that same list are recorded.
  m_pressedButton = HitTestButton(point);
  if (m_pressedButton >= 0) SetButtonChecked(m_pressedButton, 1);
  m_pressedLink = HitTestLink(point);
  if (m_pressedLink >= 0) SetLinkChecked(m_pressedLink, 1);
  m_pressedList = HitTestList(point);
  if (CListState* state = ListState(m_pressedList)) {
    int l = -1;
    int j = HitTestListItem(point, &l);
    state->pressedItem = l == m_pressedList ? j : -1;
    if (state->pressedItem >= 0) SetListItemChecked(state->pressedItem, 1, m_pressedList);
    l = -1;
    j = HitTestListAction(point, &l);
    state->pressedListAction = l == m_pressedList ? j : -1;
    if (state->pressedListAction >= 0) SetListActionChecked(state->pressedListAction, 1, m_pressedList);
    l = -1;
    j = HitTestListLink(point, &l);
    state->pressedListLink = l == m_pressedList ? j : -1;
    if (state->pressedListLink >= 0) SetListLinkChecked(state->pressedListLink, 1, m_pressedList);
  }
  return 1;
}

int CSkinPage::OnMouseUp(POINT point) {
  if (!m_loaded) return 0;
  if (m_pressedButton >= 0) SetButtonChecked(m_pressedButton, 0);
  if (m_pressedLink >= 0) SetLinkChecked(m_pressedLink, 0);
  // still becomes true when the release lands on the same element that was pressed. The checked
  // looks are cleared either way before the click is decided.
  bool still = (m_pressedButton >= 0 && HitTestButton(point) == m_pressedButton) ||
               (m_pressedLink >= 0 && HitTestLink(point) == m_pressedLink);
  if (CListState* state = ListState(m_pressedList)) {
    if (state->pressedItem >= 0) SetListItemChecked(state->pressedItem, 0, m_pressedList);
    if (state->pressedListAction >= 0) SetListActionChecked(state->pressedListAction, 0, m_pressedList);
    if (state->pressedListLink >= 0) SetListLinkChecked(state->pressedListLink, 0, m_pressedList);
    int l = -1;
    still = still || (state->pressedItem >= 0 && HitTestListItem(point, &l) == state->pressedItem && l == m_pressedList);
    l = -1;
    still = still || (state->pressedListAction >= 0 && HitTestListAction(point, &l) == state->pressedListAction &&
                      l == m_pressedList);
    l = -1;
    still = still ||
            (state->pressedListLink >= 0 && HitTestListLink(point, &l) == state->pressedListLink && l == m_pressedList);
  }
  // A release elsewhere cancels the press. All checks are cleared, every pressed index is reset to
  // -1 and the result is 0.
  if (still) return OnClick(point);
  UncheckAllButtons();
  UncheckAllLinks();
  if (CListState* state = ListState(m_pressedList)) {
    UncheckAllListItems(m_pressedList);
    UncheckAllListActions(m_pressedList);
    UncheckAllListLinks(m_pressedList);
    state->pressedItem = state->pressedListAction = state->pressedListLink = -1;
  }
  m_pressedButton = m_pressedLink = m_pressedList = -1;
  return 0;
}

// Pressed targets are tried in this order: button, link, list item, list action, list link. Each
// pressed marker is cleared as it is passed. A press that returns 0, for example a disabled
// button, lets the later kinds still be tried.
int CSkinPage::OnClick(POINT point) {
  if (!m_loaded) return 0;
  m_layoutReplaced = 0;
  const int button = HitTestButton(point);
  if (button >= 0 && button == m_pressedButton) {
    m_pressedButton = -1;
    if (int r = PressButton(button)) return r;
  }
  m_pressedButton = -1;
  const int link = HitTestLink(point);
  if (link >= 0 && link == m_pressedLink) {
    m_pressedLink = -1;
    if (int r = PressLink(link)) return r;
  }
  m_pressedLink = -1;
  // The pressed list is copied before the field is cleared, because the list entries below still
  // need it.
  const int pressedList = m_pressedList;
  m_pressedList = -1;
  CListState* state = ListState(pressedList);
  if (!state || !m_loaded) return 0;
  int l = -1;
  const int item = HitTestListItem(point, &l);
  if (item >= 0 && l == pressedList && item == state->pressedItem) {
    state->pressedItem = -1;
    if (state->itemStates[static_cast<size_t>(item)].enabled) {
      // For a list item, the result is 1 only if the item's action replaced the layout. List
      // actions and list links return their own results.
      m_layoutReplaced = 0;
      BeginWaitCursor();
      OnListItemAction(pressedList, item);
      EndWaitCursor();
      return ConsumeLayoutReplaced();
    }
  }
  state->pressedItem = -1;
  l = -1;
  const int action = HitTestListAction(point, &l);
  if (action >= 0 && l == pressedList && action == state->pressedListAction) {
    state->pressedListAction = -1;
    if (state->listActionStates[static_cast<size_t>(action)].enabled) return PageList(pressedList, action);
  }
  state->pressedListAction = -1;
  l = -1;
  const int listLink = HitTestListLink(point, &l);
  if (listLink >= 0 && l == pressedList && listLink == state->pressedListLink) {
    state->pressedListLink = -1;
    if (state->listLinkStates[static_cast<size_t>(listLink)].enabled) return OnListLinkAction(pressedList, listLink);
  }
  state->pressedListLink = -1;
  return 0;
}

// A double-click needs no earlier press. It acts on whatever enabled list item is under the point.
int CSkinPage::OnDoubleClick(POINT point) {
  if (!m_loaded) return 0;
  int l = -1;
  const int item = HitTestListItem(point, &l);
  if (CListState* state = ListState(l)) {
    if (item >= 0 && state->itemStates[static_cast<size_t>(item)].enabled) {
      BeginWaitCursor();
      OnListItemDoubleClick(l, item);
      EndWaitCursor();
    }
    // The list state is fetched again after the hook, so the reset applies to whatever list state
    // exists once the hook has run.
    if (CListState* after = ListState(l)) after->pressedItem = -1;
  }
  return 1;
}

int CSkinPage::OnPaint() {
  if (!plat::IsWindow(m_owner)) return 0;
  plat::PAINTSTRUCT ps{};
  plat::HDC dc = plat::BeginPaint(m_owner, &ps);
  RECT client{};
  plat::GetClientRect(m_owner, &client);
  POINT corner{0, 0};
  plat::ClientToScreen(m_owner, &corner);
  // The client area in screen coordinates is clipped to the screen. Its bottom is limited to the
  // screen height minus SM_CYMINSPACING, and the caption bar's painted height is subtracted before
  // the area is taken.
  RECT visible{corner.x, corner.y, corner.x + client.right, corner.y + client.bottom};
  const int screenWidth = plat::GetSystemMetrics(plat::SM_CXSCREEN);
  const int screenHeight = plat::GetSystemMetrics(plat::SM_CYSCREEN);
  if (visible.left < 0) visible.left = 0;
  if (visible.top < 0) visible.top = 0;
  if (visible.right > screenWidth) visible.right = screenWidth;
  const int bottomLimit = screenHeight - plat::GetSystemMetrics(plat::SM_CYMINSPACING);
  if (visible.bottom > bottomLimit) visible.bottom = bottomLimit;
  const double captionHeight = m_host ? m_host->CaptionBarPaintedHeight() : 0;
  const double visibleArea =
      static_cast<double>(visible.right - visible.left) * (static_cast<double>(visible.bottom - visible.top) - captionHeight);
  const RECT& update = ps.rcPaint;
  const double updateArea = static_cast<double>(update.right - update.left) * (update.bottom - update.top);
  int result = 0;
  // While the caption is being dragged and the window is not maximized, only the update rectangle
  // is copied from the back buffer.
  if (!plat::IsZoomed(m_owner) && m_host && m_host->IsCaptionDragging()) {
    result = BlitBackBuffer(dc, update);
  } else if (m_painted && m_backBuffer && updateArea < 0.9 * visibleArea) {
    result = BlitBackBuffer(dc, client);
  } else {
    result = PaintAll(dc);
  }
  plat::EndPaint(m_owner, &ps);
  return result;
}

// ---- tooltips and the index text ----

int CSkinPage::DrawTooltipText(const std::string& key) {
  // A layout without the tooltip text element draws nothing and returns 0.
  RECT rect;
  if (!GetTextScreenRectByName(kTooltipText, &rect)) return 0;
  std::string text;
  // An empty key draws empty text, which clears the tooltip area.
  if (!key.empty()) LookupUIString(key, text);
  return DrawTextAt(text, rect.left, rect.top, rect.right, rect.bottom, ALIGN_LEFT, kTooltipColour,
                    SKIN_FIT_ELLIPSIS);
}

int CSkinPage::ShowTooltipAt(POINT point) {
  if (!m_layout) return 0;
  std::string tooltip;
  const int button = HitTestButton(point);
  // A button under the point wins over a link. If neither is hit, the empty tooltip clears the
  // area.
  if (button >= 0) {
    tooltip = m_layout->Buttons()[static_cast<size_t>(button)].tooltip;
  } else {
    const int link = HitTestLink(point);
    if (link >= 0) tooltip = m_layout->Links()[static_cast<size_t>(link)].tooltip;
  }
  return DrawTooltipText(tooltip);
}

int CSkinPage::ShowTooltip(int button) {
  // Unlike ShowTooltipAt, this picks the button by index and does not hit-test.
  if (!m_layout || !InRange(button, m_layout->Buttons())) return 0;
  return DrawTooltipText(m_layout->Buttons()[static_cast<size_t>(button)].tooltip);
}

int CSkinPage::UpdateListIndexText(int list, int row) {
  if (!m_layout || m_layout->Lists().empty()) return 0;
  for (int l = 0; l < static_cast<int>(m_layout->Lists().size()); ++l) {
    int j = -1;
    RECT rect;
    // A hidden list shows no position, not even an empty one over another's.
    if (!InRange(l, m_listStates) || !m_listStates[static_cast<size_t>(l)].shown) continue;
    if (!m_layout->FindListText(kItemIndexText, j, l) || !GetListTextScreenRect(j, l, &rect)) continue;
    // The list under the pointer shows a one-based position. For example, a row mapping to item 12
    // of 40 draws "13 / 40". A negative row, a failed mapping or a count of 0 draws nothing for
    // that list. Every other list has its text blanked.
    if (l == list) {
      int item = -1, count = 0;
      if (row >= 0 && m_elementIndex->RowToItem(l, row, &item) && m_elementIndex->GetItemCount(l, &count) &&
          count > 0) {
        // Two ints and " / " need at most 25 characters plus the terminator, so 32 bytes are
        // enough.
        char text[32];
        std::snprintf(text, sizeof text, "%d / %d", item + 1, count);
        DrawTextAt(text, rect.left, rect.top, rect.right, rect.bottom, ALIGN_CENTER, kIndexTextColour,
                   SKIN_FIT_ELLIPSIS);
      }
    } else {
      DrawTextAt("", rect.left, rect.top, rect.right, rect.bottom, ALIGN_CENTER, kIndexTextColour, SKIN_FIT_ELLIPSIS);
    }
  }
  return 0;
}

// ---- rename key pad and back action ----

int CSkinPage::ShowRenameKeyPad(const std::string& path) {
  // An empty path loads the default rename page. The keypad list is then sized to the key table
  // and scrolled to its top, so row numbers map to keys from the first one.
  if (!LoadLayout(path.empty() ? RENAME_PAGE_PATH : path)) return 0;
  int list = -1;
  if (!m_layout->FindList(RENAME_KEYPAD_LIST, list)) return 0;
  m_elementIndex->SetItemCount(list, RENAME_KEY_COUNT);
  m_elementIndex->SetTopIndex(list, 0);
  int text = -1;
  RECT rect;
  if (!m_layout->FindListText(RENAME_EDIT_TEXT, text, list) || !GetListTextScreenRect(text, list, &rect)) return 0;
  plat::HWND parent = m_host ? m_host->MainFrame() : nullptr;
  // The edit box is created only once and reused while its window lives. Its user data holds the
  // owner window, so RenameEditProc knows where to post Enter.
  if (!m_renameEdit || !plat::IsWindow(m_renameEdit)) {
    plat::RegisterControlClasses();
    m_renameEdit = plat::CreateWindowEx(0, plat::WC_EDIT, "", plat::WS_CHILD | plat::WS_BORDER, rect.left, rect.top,
                                        rect.right - rect.left, rect.bottom - rect.top, parent,
                                        reinterpret_cast<plat::HMENU>(1), nullptr, nullptr);
    if (!m_renameEdit) return 0;
    plat::SetWindowLongPtr(m_renameEdit, plat::GWLP_USERDATA, reinterpret_cast<plat::LONG_PTR>(m_owner));
    auto previous = reinterpret_cast<plat::WNDPROC>(plat::SetWindowLongPtr(
        m_renameEdit, plat::GWLP_WNDPROC, reinterpret_cast<plat::LONG_PTR>(&RenameEditProc)));
    // The edit procedure is stored only if the previous procedure is not RenameEditProc itself.
    // Otherwise the subclass would forward messages to itself.
    if (previous != &RenameEditProc) g_editProc = previous;
  }
  plat::LOGFONTA font{};
  // The font is as tall as the text element and bold. The face name is copied short of the last
  // byte, which the zeroed LOGFONTA keeps as the terminator.
  font.lfHeight = rect.bottom - rect.top;
  font.lfWeight = plat::FW_BOLD;
  std::string face;
  LookupUIString(TEXT_DEFAULT_FONT, face);
  std::strncpy(font.lfFaceName, face.c_str(), sizeof font.lfFaceName - 1);
  m_renameFont.reset(plat::CreateFontIndirect(&font));
  plat::SendMessage(m_renameEdit, plat::WM_SETFONT, reinterpret_cast<plat::WPARAM>(m_renameFont.get()), 1);
  plat::ShowWindow(m_renameEdit, plat::SW_SHOW);
  POINT corner{rect.left, rect.top};
  // The element's corner is mapped from the owner's coordinates into the parent's before the box
  // is moved there and raised to the top.
  if (parent && parent != m_owner) plat::MapWindowPoints(m_owner, parent, &corner, 1);
  plat::SetWindowPos(m_renameEdit, plat::HWND_TOP, corner.x, corner.y, rect.right - rect.left, rect.bottom - rect.top,
                     0);
  return 1;
}

int CSkinPage::OnRenameEditKey(plat::HWND window, int key) {
  // Only an Enter posted by the current edit box closes the keypad.
  if (window && window == m_renameEdit && key == 13) OnBackAction();
  return 0;
}

int CSkinPage::OnBackAction() {
  // The edit window is destroyed before its font is released, so the box no longer uses the font
  // when it goes.
  if (m_renameEdit && plat::IsWindow(m_renameEdit)) plat::DestroyWindow(m_renameEdit);
  m_renameEdit = nullptr;
  m_renameFont.reset();
  CConfig* config = m_host ? m_host->GetConfig() : nullptr;
  if (!config) return 0;
  const char* action = nullptr;
  // Each known module maps to its own back action, which the host runs. Any other module returns
  // 0, with the edit box already gone.
  switch (config->m_nActiveModule) {
    case MODULE_PHOTO: action = "Photo Back"; break;
    case MODULE_MUSIC: action = "Music Back"; break;
    case MODULE_MOVIE: action = "Movie Back"; break;
    case MODULE_RADIO: action = "Radio Back"; break;
    default: return 0;
  }
  return m_host->ExecuteAction(action, 0, 0);
}
