// CSkinPage: hit tests of the page's elements, and the keyboard focus over
// the list entries (which entries a list offers, moving between them and
// lists, and the highlight that shows the focus).
#include <cmath>

#include "lounge/shell/app_services.h"
#include "lounge/skin/element_bounds.h"
#include "lounge/skin/page_element_index.h"
#include "lounge/skin/skin_page.h"

using plat::POINT;
using plat::RECT;

namespace {

// The shown entry under `point` among the entries `states` of every shown
// list of a loaded page, with its list in `*list`; -1 when there is none. `screenRect` gives
// an entry's rectangle on the screen (entry, list).
int HitTestListEntry(CSkinPage& page, std::vector<ElementState> CListState::*states,
                     int (CSkinPage::*screenRect)(int, int, RECT*), POINT point, int* list) {
  // An unloaded page reports no hit. Lists are searched in index order and entries within each
  // list in index order, so where lists or entries overlap, the lowest list and then the lowest
  // entry wins.
  if (!page.IsLoaded()) return -1;
  const std::vector<CListState>& lists = page.ListStates();
  for (int l = 0; l < static_cast<int>(lists.size()); ++l) {
    const CListState& state = lists[static_cast<size_t>(l)];
    if (!state.shown) continue;
    const std::vector<ElementState>& entries = state.*states;
    for (int j = 0; j < static_cast<int>(entries.size()); ++j) {
      RECT rect;
      // An entry counts only if it is shown and `screenRect` returns nonzero for it; an entry
      // whose rectangle cannot be had is skipped.
      if (entries[static_cast<size_t>(j)].shown && (page.*screenRect)(j, l, &rect) && Contains(rect, point)) {
        // `*list` is written only on a hit, so after a miss it keeps whatever the caller put
        // there.
        if (list) *list = l;
        return j;
      }
    }
  }
  return -1;
}

}  // namespace

// ---- hit tests ----

int CSkinPage::HitTestButton(POINT point) {
  // Returns the first shown button, in index order, whose screen rectangle holds the point, so a
  // lower index wins where buttons overlap; -1 when there is none or the page is not loaded.
  if (!m_loaded) return -1;
  for (int i = 0; i < static_cast<int>(m_buttonStates.size()); ++i) {
    RECT rect;
    if (m_buttonStates[static_cast<size_t>(i)].shown && GetButtonScreenRect(i, &rect) && Contains(rect, point))
      return i;
  }
  return -1;
}

int CSkinPage::HitTestLink(POINT point) {
  if (!m_loaded) return -1;
  for (int i = 0; i < static_cast<int>(m_linkStates.size()); ++i) {
    RECT rect;
    if (m_linkStates[static_cast<size_t>(i)].shown && GetLinkScreenRect(i, &rect) && Contains(rect, point)) return i;
  }
  return -1;
}

// Texts carry only a shown flag in `m_textShown`, with no enabled state.
int CSkinPage::HitTestText(POINT point) {
  if (!m_loaded) return -1;
  for (int i = 0; i < static_cast<int>(m_textShown.size()); ++i) {
    RECT rect;
    if (m_textShown[static_cast<size_t>(i)] && GetTextScreenRect(i, &rect) && Contains(rect, point)) return i;
  }
  return -1;
}

int CSkinPage::HitTestList(POINT point) {
  if (!m_loaded) return -1;
  // Lists may overlap (a display area around a panel's buttons): the list
  // with an entry under the point is the one pointed at.
  int owner = -1;
  // Entries are tried as items, then actions, then links; the first hit sets `owner`. Only when no
  // entry is under the point does the list's own rectangle decide, again lowest shown list first.
  if (HitTestListItem(point, &owner) >= 0 || HitTestListAction(point, &owner) >= 0 ||
      HitTestListLink(point, &owner) >= 0)
    return owner;
  for (int l = 0; l < static_cast<int>(m_listStates.size()); ++l) {
    RECT rect;
    if (m_listStates[static_cast<size_t>(l)].shown && GetListScreenRect(l, &rect) && Contains(rect, point)) return l;
  }
  return -1;
}

int CSkinPage::HitTestListItem(POINT point, int* list) {
  return HitTestListEntry(*this, &CListState::itemStates, &CSkinPage::GetListItemScreenRect, point, list);
}

int CSkinPage::HitTestListAction(POINT point, int* list) {
  return HitTestListEntry(*this, &CListState::listActionStates, &CSkinPage::GetListActionScreenRect, point, list);
}

int CSkinPage::HitTestListLink(POINT point, int* list) {
  return HitTestListEntry(*this, &CListState::listLinkStates, &CSkinPage::GetListLinkScreenRect, point, list);
}

bool CSkinPage::OverActiveElement(POINT point) {
  // An element counts only if it is both shown and enabled. Hit tests already require shown, so
  // this adds the enabled check.
  auto active = [](const ElementState& s) { return s.shown && s.enabled; };
  // A disabled button under the point does not end the search: links and list entries beneath it
  // are still tried, and any active one makes the result true.
  int b = HitTestButton(point);
  if (b >= 0 && active(m_buttonStates[static_cast<size_t>(b)])) return true;
  int k = HitTestLink(point);
  if (k >= 0 && active(m_linkStates[static_cast<size_t>(k)])) return true;
  int l = -1;
  // `l` is set only when `j >= 0`, so it is a valid list index wherever it is used to index
  // `m_listStates`.
  int j = HitTestListItem(point, &l);
  if (j >= 0 && active(m_listStates[static_cast<size_t>(l)].itemStates[static_cast<size_t>(j)])) return true;
  j = HitTestListAction(point, &l);
  if (j >= 0 && active(m_listStates[static_cast<size_t>(l)].listActionStates[static_cast<size_t>(j)])) return true;
  j = HitTestListLink(point, &l);
  return j >= 0 && active(m_listStates[static_cast<size_t>(l)].listLinkStates[static_cast<size_t>(j)]);
}

// ---- focus entries ----

int CSkinPage::EntryCount(int list) {
  // Entries of a list are numbered items first, then actions, then links. For example, 3 items, 2
  // actions and 1 link give 6 entries, 0 to 5. Without a layout, or for a list outside its range,
  // the count is 0.
  if (!m_layout || !InRange(list, m_layout->Lists())) return 0;
  const CLayoutList& l = m_layout->Lists()[static_cast<size_t>(list)];
  return static_cast<int>(l.items.size() + l.actions.size() + l.links.size());
}

// Maps a kind and its own index to the flat entry number. With 3 items and 2 actions, action 1
// becomes entry 4 and link 0 becomes entry 5. A negative index or an unknown kind gives -1.
int CSkinPage::EntryOf(int list, int kind, int index) {
  if (!m_layout || !InRange(list, m_layout->Lists()) || index < 0) return -1;
  const CLayoutList& l = m_layout->Lists()[static_cast<size_t>(list)];
  const int items = static_cast<int>(l.items.size()), actions = static_cast<int>(l.actions.size());
  switch (kind) {
    case ENTRY_ITEM:
      return index;
    case ENTRY_ACTION:
      return items + index;
    case ENTRY_LINK:
      return items + actions + index;
    default:
      return -1;
  }
}

std::string CSkinPage::FocusedListActionName() {
  std::string name;
  int kind = 0, index = 0;
  // The result is empty when nothing is focused, when the focused entry is not an action, or when
  // the layout has no name for it.
  if (m_layout && SplitEntry(m_focusedList, m_focusedEntry, &kind, &index) && kind == ENTRY_ACTION &&
      m_layout->GetListActionName(name, index, m_focusedList))
    return name;
  return {};
}

int CSkinPage::SplitEntry(int list, int entry, int* kind, int* index) {
  // EntryCount is 0 for a missing layout or a list out of range, so this bound check also makes
  // the `m_layout` use below valid. Example: with 3 items and 2 actions, entry 4 splits into
  // action 1 and entry 5 into link 0.
  if (!kind || !index || entry < 0 || entry >= EntryCount(list)) return 0;
  const CLayoutList& l = m_layout->Lists()[static_cast<size_t>(list)];
  const int items = static_cast<int>(l.items.size()), actions = static_cast<int>(l.actions.size());
  if (entry < items) {
    *kind = ENTRY_ITEM, *index = entry;
  } else if (entry < items + actions) {
    *kind = ENTRY_ACTION, *index = entry - items;
  } else {
    *kind = ENTRY_LINK, *index = entry - items - actions;
  }
  return 1;
}

int CSkinPage::QueryEntryShownEnabled(int list, int entry) {
  int kind = 0, index = 0;
  if (!SplitEntry(list, entry, &kind, &index)) return 0;
  // Shown and enabled start at 1, so if the query leaves them unset the entry counts as focusable.
  int shown = 1, enabled = 1, checked = 0;
  if (kind == ENTRY_ITEM) {
    QueryListItemState(list, index, &shown, &enabled, &checked);
  } else if (kind == ENTRY_ACTION) {
    QueryListActionState(list, index, &shown, &enabled, &checked);
  } else {
    QueryListLinkState(list, index, &shown, &enabled, &checked);
  }
  return shown && enabled ? 1 : 0;
}

int CSkinPage::EntryScreenRect(int list, int entry, RECT* rect) {
  int kind = 0, index = 0;
  if (!SplitEntry(list, entry, &kind, &index)) return 0;
  // A list's screen-rectangle getters take the entry index first and the list second.
  if (kind == ENTRY_ITEM) return GetListItemScreenRect(index, list, rect);
  if (kind == ENTRY_ACTION) return GetListActionScreenRect(index, list, rect);
  return GetListLinkScreenRect(index, list, rect);
}

// Returns the lowest-numbered shown and enabled entry, so items are preferred over actions and
// actions over links; -1 when there is none.
int CSkinPage::FirstFocusableEntry(int list) {
  const int count = EntryCount(list);
  for (int e = 0; e < count; ++e)
    if (QueryEntryShownEnabled(list, e)) return e;
  return -1;
}

int CSkinPage::IsFocusableList(int list) {
  if (!m_layout || !InRange(list, m_layout->Lists())) return 0;
  int shown = 1;
  // Shown starts at 1 and is looked up by the list's name. A list is focusable only when it is
  // shown and has at least one shown, enabled entry.
  QueryListShown(m_layout->Lists()[static_cast<size_t>(list)].name, &shown);
  if (!shown || EntryCount(list) == 0) return 0;
  return FirstFocusableEntry(list) >= 0 ? 1 : 0;
}

int CSkinPage::FirstFocusableList() {
  for (int l = 0; l < static_cast<int>(m_listStates.size()); ++l)
    if (IsFocusableList(l)) return l;
  return -1;
}

// Compares list centres along the axis of the direction only. A list that is not strictly past the
// current centre gets distance 0 and is skipped. Example for FOCUS_LEFT with the current centre at
// x=100: lists centred at x=40 and x=70 give 60 and 30, so the list at 70 wins, however far apart
// the lists are vertically.
int CSkinPage::NextListInDirection(int direction) {
  RECT current;
  // Without a focused list that has a screen rectangle, there is nothing to measure from, so -1.
  if (!GetListScreenRect(m_focusedList, &current)) return -1;
  const int cx = (current.left + current.right) / 2, cy = (current.top + current.bottom) / 2;
  int best = -1, bestDistance = 0x7FFFFFFF;
  for (int l = 0; l < static_cast<int>(m_listStates.size()); ++l) {
    RECT rect;
    if (l == m_focusedList || !IsFocusableList(l) || !GetListScreenRect(l, &rect)) continue;
    const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    int distance = 0;
    switch (direction) {
      case FOCUS_LEFT: distance = x < cx ? cx - x : 0; break;
      case FOCUS_RIGHT: distance = x > cx ? x - cx : 0; break;
      case FOCUS_UP: distance = y < cy ? cy - y : 0; break;
      case FOCUS_DOWN: distance = y > cy ? y - cy : 0; break;
      default: return -1;
    }
    // The strict `<` keeps the lower list index when distances tie.
    if (distance > 0 && distance < bestDistance) best = l, bestDistance = distance;
  }
  return best;
}

int CSkinPage::NextEntryInDirection(int list, int entry, int direction) {
  // Without a layout there is no entry to move to.
  if (!m_loaded || !m_layout) return -1;
  const int count = EntryCount(list);
  if (list < 0 || count == 0) return -1;
  RECT current;
  // The reference point is the middle of the current entry's edge that faces the direction of
  // movement.
  if (!EntryScreenRect(list, entry, &current)) return -1;
  POINT ref{};
  switch (direction) {
    case FOCUS_LEFT: ref = {current.left, (current.top + current.bottom) / 2}; break;
    case FOCUS_RIGHT: ref = {current.right, (current.top + current.bottom) / 2}; break;
    case FOCUS_UP: ref = {(current.left + current.right) / 2, current.top}; break;
    case FOCUS_DOWN: ref = {(current.left + current.right) / 2, current.bottom}; break;
    default: return -1;
  }
  int best = -1, bestDistance = 0x7FFFFFFF;
  for (int e = 0; e < count; ++e) {
    RECT rect;
    // The current entry and entries that are hidden, disabled or lack a rectangle are never
    // candidates.
    if (e == entry || !QueryEntryShownEnabled(list, e) || !EntryScreenRect(list, e, &rect)) continue;
    POINT p{};
    bool beyond = false;
    switch (direction) {
      case FOCUS_LEFT:
        // A candidate must lie wholly past the reference edge: for LEFT, its right edge must be
        // left of `ref.x`. Distance is measured to the midpoint of its facing edge.
        beyond = rect.right < ref.x, p = {rect.right, (rect.top + rect.bottom) / 2};
        break;
      case FOCUS_RIGHT:
        beyond = rect.left > ref.x, p = {rect.left, (rect.top + rect.bottom) / 2};
        break;
      case FOCUS_UP:
        beyond = rect.bottom < ref.y, p = {(rect.left + rect.right) / 2, rect.bottom};
        break;
      // Only FOCUS_DOWN reaches this branch, since any other direction already returned above.
      default:
        beyond = rect.top > ref.y, p = {(rect.left + rect.right) / 2, rect.top};
        break;
    }
    if (!beyond) continue;
    const double dx = p.x - ref.x, dy = p.y - ref.y;
    // Euclidean distance, cut down to an int. Moving down from (0,0,100,20), ref is (50,20). A
    // candidate at (0,30,100,50) is at distance 10. A candidate at (200,25,300,45) gives
    // p=(250,25), so sqrt(200²+5²)≈200.06, which becomes 200. Ties go to the lower entry.
    const int distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    if (distance < bestDistance) best = e, bestDistance = distance;
  }
  return best;
}

// ---- list highlights ----

void CSkinPage::ChangeListHighlight(int list, int kind, int index, bool sound) {
  CListState* state = ListState(list);
  if (!state) return;
  // Each kind keeps its own highlighted index in the list state, and -1 means none of that kind.
  int CListState::*field = kind == ENTRY_ITEM     ? &CListState::highlightedItem
                           : kind == ENTRY_ACTION ? &CListState::highlightedListAction
                                                  : &CListState::highlightedListLink;
  const std::vector<ElementState>& states = kind == ENTRY_ITEM     ? state->itemStates
                                            : kind == ENTRY_ACTION ? state->listActionStates
                                                                   : state->listLinkStates;
  const int old = state->*field;
  // An unchanged index returns here with no repaint, index text or sound, so callers that want a
  // fresh repaint must first set the field to another value.
  if (old == index) return;
  state->*field = index;
  // The new index is stored even before the first paint, but repainting waits until the page has
  // been painted.
  if (!m_painted) return;
  auto refresh = [&](int j) {
    if (kind == ENTRY_ITEM) {
      RefreshListItem(j, list);
    } else if (kind == ENTRY_ACTION) {
      RefreshListAction(j, list);
    } else {
      RefreshListLink(j, list);
    }
  };
  // The old entry is repainted unhighlighted and the new one highlighted, each only if its index
  // is in range.
  if (InRange(old, states)) refresh(old);
  if (InRange(index, states)) {
    refresh(index);
    if (kind == ENTRY_ITEM) UpdateListIndexText(list, index);
    const ElementState& s = states[static_cast<size_t>(index)];
    // The sound plays only when asked for and the newly highlighted entry is both shown and
    // enabled.
    if (sound && s.shown && s.enabled) PlayHighlightSound();
  }
}

// An index of -1 clears this kind's highlight. It still makes `list` the focused list, but with
// focused entry -1. Returns 0, changing nothing, for a missing or hidden list, an index out of
// range, or a hidden or disabled entry.
int CSkinPage::HighlightEntryOfKind(int kind, int index, int list) {
  CListState* state = ListState(list);
  if (!state || !state->shown) return 0;
  const std::vector<ElementState>& states = kind == ENTRY_ITEM     ? state->itemStates
                                            : kind == ENTRY_ACTION ? state->listActionStates
                                                                   : state->listLinkStates;
  if (index < -1 || index >= static_cast<int>(states.size())) return 0;
  if (index >= 0) {
    const ElementState& s = states[static_cast<size_t>(index)];
    if (!s.shown || !s.enabled) return 0;
  }
  ChangeListHighlight(list, kind, index, true);
  const int entry = index >= 0 ? EntryOf(list, kind, index) : -1;
  // Only a real entry is remembered, so clearing keeps the list's last remembered entry for when
  // focus returns.
  if (entry >= 0) state->rememberedEntry = entry;
  m_focusedList = list;
  m_focusedEntry = entry;
  return 1;
}

int CSkinPage::HighlightListItem(int item, int list) { return HighlightEntryOfKind(ENTRY_ITEM, item, list); }
int CSkinPage::HighlightListAction(int action, int list) { return HighlightEntryOfKind(ENTRY_ACTION, action, list); }
int CSkinPage::HighlightListLink(int link, int list) { return HighlightEntryOfKind(ENTRY_LINK, link, list); }

int CSkinPage::HighlightListItemByName(int item, const std::string& list) {
  int l = -1;
  // FindList writes the list index. The result is 0 when there is no layout or no list with that
  // name.
  return m_layout && m_layout->FindList(list, l) ? HighlightListItem(item, l) : 0;
}
int CSkinPage::HighlightListActionByName(int action, const std::string& list) {
  int l = -1;
  return m_layout && m_layout->FindList(list, l) ? HighlightListAction(action, l) : 0;
}
int CSkinPage::HighlightListLinkByName(int link, const std::string& list) {
  int l = -1;
  return m_layout && m_layout->FindList(list, l) ? HighlightListLink(link, l) : 0;
}

int CSkinPage::ShowFocus() {
  // The focused list must still be focusable and the focused entry must split into a kind and
  // index. The entry's own shown and enabled state is checked later in HighlightEntryOfKind.
  if (!IsFocusableList(m_focusedList)) return 0;
  int kind = 0, index = 0;
  if (!SplitEntry(m_focusedList, m_focusedEntry, &kind, &index)) return 0;
  // One highlight per list: the entry's own kind takes it from the others.
  for (int other : {ENTRY_ITEM, ENTRY_ACTION, ENTRY_LINK})
    if (other != kind) ChangeListHighlight(m_focusedList, other, -1, false);
  return HighlightEntryOfKind(kind, index, m_focusedList);
}

int CSkinPage::ClearAllHighlights() {
  // The fields are reset before repainting, so the button and link are redrawn unhighlighted.
  const int button = m_highlightedButton, link = m_highlightedLink;
  m_highlightedButton = m_highlightedLink = -1;
  if (button >= 0) RefreshButton(button);
  if (link >= 0) RefreshLink(link);
  for (int l = 0; l < static_cast<int>(m_listStates.size()); ++l)
    for (int kind : {ENTRY_ACTION, ENTRY_LINK, ENTRY_ITEM}) ChangeListHighlight(l, kind, -1, false);
  return 1;
}

int CSkinPage::DropFocus() {
  const int vendor = GetVendorId();
  // Focus and highlights are dropped only on a loaded page whose vendor id is none of the three
  // listed. The result is 0 in every case.
  if (m_loaded && vendor != VENDOR_NONE && vendor != VENDOR_DEZAD && vendor != VENDOR_RUVE) {
    ClearAllHighlights();
    m_focusedList = m_focusedEntry = -1;
  }
  return 0;
}

int CSkinPage::MoveFocus(int direction, int force) {
  if (m_listStates.empty()) return 0;
  int result = 0;
  if (IsFocusableList(m_focusedList)) {
    // The first choice is another entry in the focused list. With `force`, or when no entry lies
    // that way, focus jumps to the nearest list in that direction instead.
    const int next = NextEntryInDirection(m_focusedList, m_focusedEntry, direction);
    if (next < 0 || force) {
      const int list = NextListInDirection(direction);
      // When no list lies that way, focus stays where it is and the result stays 0.
      if (list >= 0 && list != m_focusedList) {
        const int old = m_focusedList;
        // The old list loses every highlight, silently, so only the new list shows focus.
        for (int kind : {ENTRY_ITEM, ENTRY_ACTION, ENTRY_LINK}) ChangeListHighlight(old, kind, -1, false);
        m_focusedList = list;
        const int remembered = m_listStates[static_cast<size_t>(list)].rememberedEntry;
        // A remembered entry that is -1, out of range, or no longer shown and enabled fails this
        // query, so the first focusable entry is used instead.
        m_focusedEntry = QueryEntryShownEnabled(list, remembered) ? remembered : FirstFocusableEntry(list);
        ShowFocus();
        // Success is reported once the list has changed, whatever ShowFocus returns.
        result = 1;
      }
    } else {
      m_focusedEntry = next;
      result = ShowFocus();
    }
  } else {
    // With no focusable list, both fields become -1 and ShowFocus returns 0.
    m_focusedList = FirstFocusableList();
    m_focusedEntry = FirstFocusableEntry(m_focusedList);
    result = ShowFocus();
  }
  HideCursor();
  return result;
}

int CSkinPage::OnKeyLeft(int flag) { return MoveFocus(FOCUS_LEFT, flag); }

int CSkinPage::OnKeyRight(int flag) {
  // Without the flag, the element index may refuse a rightward move, and the page is only redrawn.
  // The flag is passed on as MoveFocus's `force`.
  if (!flag && m_elementIndex->BlocksRightMove()) return Redraw(0);
  return MoveFocus(FOCUS_RIGHT, flag);
}

int CSkinPage::OnKeyUp(int flag) {
  // Setting the field to -1 keeps ChangeListHighlight from returning early on the same index, so
  // the slot and its index text are repainted.
  if (!flag && m_elementIndex->ScrollRowUpForFocus()) {
    // The same slot now shows another item: highlight it afresh.
    if (CListState* state = ListState(m_focusedList)) state->highlightedItem = -1;
    return ShowFocus();
  }
  return MoveFocus(FOCUS_UP, flag);
}

int CSkinPage::OnKeyDown(int flag) {
  if (!flag && m_elementIndex->MoveFocusWithScroll()) {
    if (CListState* state = ListState(m_focusedList)) state->highlightedItem = -1;
    return ShowFocus();
  }
  return MoveFocus(FOCUS_DOWN, flag);
}
