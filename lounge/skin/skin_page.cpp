// CSkinPage: construction, loading layouts, the history, state refresh through
// the hooks, screen rectangles and the state setters.
#include "lounge/skin/element_bounds.h"
#include "lounge/skin/skin_page.h"

#include <algorithm>
#include <cmath>

#include "lounge/skin/layout_cache.h"
#include "lounge/skin/page_fit.h"
#include "lounge/skin/page_element_index.h"
#include "lounge/skin/skin_report.h"
#include "platform/gdi/bitmap.h"
#include "platform/win/window.h"

using plat::RECT;

// The element index is handed the page itself; LoadLayout rebuilds it each time a layout opens or
// fails to open, so it always matches m_layout.
CSkinPage::CSkinPage(plat::HWND owner, ISkinPageHost* host)
    : m_owner(owner), m_host(host), m_elementIndex(std::make_unique<CPageElementIndex>(*this)) {}

// Releasing tells the owner's shared buffer that this page no longer draws into it; the bitmap
// stays there for the next page instead of going with this one.
CSkinPage::~CSkinPage() {
  if (m_renameEdit && plat::IsWindow(m_renameEdit)) plat::DestroyWindow(m_renameEdit);
  DropBackBuffer();
}

// A shared buffer belongs to one owner window (CSharedBackBuffer::For(owner)), so a new owner
// means letting go of the old window's buffer and dropping the reference; the next
// CreateBackBuffer fetches the new window's buffer. The same owner again changes nothing.
void CSkinPage::SetOwnerWindow(plat::HWND owner) {
  if (owner == m_owner) return;
  DropBackBuffer();
  m_sharedBuffer.reset();
  m_owner = owner;
}

// LoadLayout calls this before it clears any state, so the page being left still has its layout
// and element states while it runs.
int CSkinPage::OnLeave() { return 0; }

// Every pressed or highlighted index is reset and the state vectors are sized again, because
// indices into one layout mean nothing in the next.
int CSkinPage::LoadLayout(const std::string& path) {
  OnLeave();
  m_loaded = 0;
  m_painted = 0;
  m_highlightedButton = m_pressedButton = -1;
  m_highlightedLink = m_pressedLink = -1;
  m_pressedList = -1;
  m_layoutReplaced = 1;
  // The page being left is recorded before the new one is known to open, so even after a failed
  // load GoBack returns to it. The first load records nothing, as the path is still empty then.
  if (!m_currentPath.empty()) m_history.push_back(m_currentPath);
  m_currentPath = path;

  LayoutLoad load = SharedLayout(path);
  m_layout = std::move(load.layout);
  // On failure m_currentPath already names the broken file and m_layout is null, so every getter
  // below returns 0 until another layout loads.
  if (!m_layout) {
    // A page that cannot open says why, once per file and reason.
    ReportSkinProblem("layout", load.file, load.error);
    m_layoutError = "\"" + EscapeForMessage(load.file) + "\": " + EscapeForMessage(load.error);
    m_elementIndex->Rebuild();
    m_listStates.clear();
    m_focusedList = m_focusedEntry = -1;
    return 0;
  }
  m_elementIndex->Rebuild();
  m_layoutError.clear();

  const CLayoutReader& layout = *m_layout;
  // These vectors are sized to the new layout's element counts; the getters and setters below
  // check indices against them, not against the layout.
  m_buttonStates.assign(layout.Buttons().size(), ElementState{});
  m_linkStates.assign(layout.Links().size(), ElementState{});
  // Shown flags start at 1; the Redraw just below asks the hooks for their real values.
  m_stillImageShown.assign(layout.StillImages().size(), 1);
  m_textShown.assign(layout.Texts().size(), 1);
  m_progressShown.assign(layout.ProgressBars().size(), 1);
  m_indicatorShown.assign(layout.Indicators().size(), 1);
  m_progressValues.assign(layout.ProgressBars().size(), 0.0f);
  m_progressStarts.assign(layout.ProgressBars().size(), 0.0f);
  m_indicatorPositions.assign(layout.Indicators().size(), 0.0f);
  m_listStates.clear();
  for (const CLayoutList& list : layout.Lists()) {
    CListState state;
    state.itemStates.assign(list.items.size(), ElementState{});
    state.itemMarks.assign(list.items.size(), std::string());
    state.listLinkStates.assign(list.links.size(), ElementState{});
    state.listActionStates.assign(list.actions.size(), ElementState{});
    state.listTextShown.assign(list.texts.size(), 1);
    state.listImageShown.assign(list.images.size(), 1);
    m_listStates.push_back(std::move(state));
  }

  // m_loaded must be set before Redraw, which returns at once while it is 0. Redraw(0) only
  // invalidates the window, so the page is painted by the window's next paint.
  m_loaded = 1;
  Redraw(0);

  // When lists exist but FirstFocusableList finds none (-1), or that list has no focusable entry,
  // focus falls back to entry 0 of list 0.
  if (m_listStates.empty()) {
    m_focusedList = m_focusedEntry = -1;
  } else {
    m_focusedList = FirstFocusableList();
    m_focusedEntry = m_focusedList >= 0 ? FirstFocusableEntry(m_focusedList) : -1;
    if (m_focusedList < 0 || m_focusedEntry < 0) m_focusedList = m_focusedEntry = 0;
  }
  return 1;
}

// With history [A, B] and page C shown: B is popped, leaving [A]; LoadLayout(B) pushes C, giving
// [A, C]; the last pop leaves [A] with B shown.
int CSkinPage::GoBack() {
  if (m_history.empty()) return 0;
  std::string previous = m_history.back();
  m_history.pop_back();
  int result = LoadLayout(previous);
  // LoadLayout recorded the page being left; going back forgets it.
  if (!m_history.empty()) m_history.pop_back();
  return result;
}

// A copy is passed because LoadLayout assigns m_currentPath from its argument. Cutting the history
// back to its old size removes the entry LoadLayout pushed, so a reload adds no step to go back
// through.
int CSkinPage::ReloadLayout() {
  if (m_currentPath.empty()) return 0;
  const std::size_t kept = m_history.size();
  const int result = LoadLayout(std::string(m_currentPath));
  if (m_history.size() > kept) m_history.resize(kept);
  return result;
}

// Drops the newest `count` entries; zero or a negative count drops none, and a count above the
// size empties the history (3 entries, count 5: all 3 go).
void CSkinPage::TrimPageHistory(int count) {
  const std::size_t drop = count > 0 ? std::min(static_cast<std::size_t>(count), m_history.size()) : 0;
  m_history.resize(m_history.size() - drop);
}

// The ratio is height over width: a 1280 x 720 page gives 0.5625. It is set to 0, with 0 returned,
// when there is no layout or the width is not positive.
int CSkinPage::GetPageAspectRatio(float* ratio) {
  if (!ratio) return 0;
  int width = 0, height = 0;
  if (!m_layout || !m_layout->GetPageSize(width, height) || width <= 0) {
    *ratio = 0;
    return 0;
  }
  *ratio = static_cast<float>(height) / static_cast<float>(width);
  return 1;
}

int CSkinPage::GetPageSize(int size[2]) {
  if (!m_layout || !size) return 0;
  return m_layout->GetPageSize(size[0], size[1]);
}

// With toBackBuffer the rectangle is scaled against m_backBufferRect, the client rectangle
// recorded when the back buffer was taken; otherwise against the window's client rectangle as it
// is now.
int CSkinPage::ScaleRect(const RECT& layoutRect, RECT* screen, bool toBackBuffer) {
  if (!m_layout || !screen) return 0;
  int width = 0, height = 0;
  m_layout->GetPageSize(width, height);
  // A page without a size cannot be scaled (and must not divide by zero).
  if (width <= 0 || height <= 0) return 0;
  RECT client{};
  if (toBackBuffer) {
    client = m_backBufferRect;
  } else if (!plat::GetClientRect(m_owner, &client)) {
    return 0;
  }
  *screen = ScaleLayoutRect(layoutRect, width, height, client);
  return 1;
}

// The rectangle is relative to m_backBufferRect. Without a layout the page size passed on is 0 x
// 0.
RECT CSkinPage::PageScreenRect() const {
  int width = 0, height = 0;
  if (m_layout) m_layout->GetPageSize(width, height);
  return FittedPageRect(width, height, m_backBufferRect);
}

int CSkinPage::GetButtonScreenRectByName(const std::string& action, RECT* rect) {
  int i = -1;
  if (!m_layout || !m_layout->FindButton(action, i)) return 0;
  return GetButtonScreenRect(i, rect);
}

// Like every per-element getter below, this gives 0 when there is no layout or no element at that
// index; only text rectangles (text and list text) are scaled to the back buffer, all others to
// the live client rectangle.
int CSkinPage::GetButtonScreenRect(int i, RECT* rect) {
  RECT r;
  return m_layout && m_layout->GetButtonRect(r, i) ? ScaleRect(r, rect, false) : 0;
}

int CSkinPage::GetLinkScreenRect(int i, RECT* rect) {
  RECT r;
  return m_layout && m_layout->GetLinkRect(r, i) ? ScaleRect(r, rect, false) : 0;
}

int CSkinPage::GetTextScreenRect(int i, RECT* rect) {
  RECT r;
  return m_layout && m_layout->GetTextRect(r, i) ? ScaleRect(r, rect, true) : 0;
}

int CSkinPage::GetTextScreenRectByName(const std::string& name, RECT* rect) {
  int i = -1;
  return m_layout && m_layout->FindText(name, i) ? GetTextScreenRect(i, rect) : 0;
}

int CSkinPage::GetStillImageScreenRect(int i, RECT* rect) {
  RECT r;
  return m_layout && m_layout->GetStillImageRect(r, i) ? ScaleRect(r, rect, false) : 0;
}

int CSkinPage::GetStillImageScreenRectByName(const std::string& name, RECT* rect) {
  int i = -1;
  return m_layout && m_layout->FindStillImage(name, i) ? GetStillImageScreenRect(i, rect) : 0;
}

int CSkinPage::GetProgressScreenRect(int i, RECT* rect) {
  RECT r;
  return m_layout && m_layout->GetProgressRect(r, i) ? ScaleRect(r, rect, false) : 0;
}

int CSkinPage::GetProgressScreenRectByName(const std::string& name, RECT* rect) {
  int i = -1;
  return m_layout && m_layout->FindProgress(name, i) ? GetProgressScreenRect(i, rect) : 0;
}

int CSkinPage::GetIndicatorScreenRect(int i, RECT* rect) {
  RECT r;
  return m_layout && m_layout->GetIndicatorRect(r, i) ? ScaleRect(r, rect, false) : 0;
}

int CSkinPage::GetListScreenRect(int list, RECT* rect) {
  RECT r;
  return m_layout && m_layout->GetListRect(r, list) ? ScaleRect(r, rect, false) : 0;
}

int CSkinPage::GetListScreenRectByName(const std::string& name, RECT* rect) {
  int l = -1;
  return m_layout && m_layout->FindList(name, l) ? GetListScreenRect(l, rect) : 0;
}

int CSkinPage::GetListItemScreenRect(int item, int list, RECT* rect) {
  RECT r;
  return m_layout && m_layout->GetListItemRect(r, item, list) ? ScaleRect(r, rect, false) : 0;
}

int CSkinPage::GetListItemTextScreenRect(int item, int list, RECT* rect) {
  RECT r;
  return m_layout && m_layout->GetListItemTextRect(r, item, list) ? ScaleRect(r, rect, false) : 0;
}

int CSkinPage::GetListItemCheckScreenRect(int item, int list, RECT* rect) {
  RECT r;
  return m_layout && m_layout->GetListItemCheckRect(r, item, list) ? ScaleRect(r, rect, false) : 0;
}

int CSkinPage::GetListItemIconScreenRect(int item, int list, RECT* rect) {
  RECT r;
  return m_layout && m_layout->GetListItemIconRect(r, item, list) ? ScaleRect(r, rect, false) : 0;
}

int CSkinPage::GetListActionScreenRect(int action, int list, RECT* rect) {
  RECT r;
  return m_layout && m_layout->GetListActionRect(r, action, list) ? ScaleRect(r, rect, false) : 0;
}

int CSkinPage::GetListLinkScreenRect(int link, int list, RECT* rect) {
  RECT r;
  return m_layout && m_layout->GetListLinkRect(r, link, list) ? ScaleRect(r, rect, false) : 0;
}

int CSkinPage::GetListTextScreenRect(int text, int list, RECT* rect) {
  RECT r;
  return m_layout && m_layout->GetListTextRect(r, text, list) ? ScaleRect(r, rect, true) : 0;
}

// Both names must resolve: the list first, then the text within that list.
int CSkinPage::GetListTextScreenRectByName(const std::string& text, const std::string& list, RECT* rect) {
  int l = -1, j = -1;
  if (!m_layout || !m_layout->FindList(list, l) || !m_layout->FindListText(text, j, l)) return 0;
  return GetListTextScreenRect(j, l, rect);
}

int CSkinPage::GetListImageScreenRect(int image, int list, RECT* rect) {
  RECT r;
  return m_layout && m_layout->GetListImageRect(r, image, list) ? ScaleRect(r, rect, false) : 0;
}

// These accessors give null or 0 for an index outside the vectors sized by LoadLayout, so an index
// kept from an earlier layout reads nothing.
const ElementState* CSkinPage::ButtonState(int i) const {
  return InRange(i, m_buttonStates) ? &m_buttonStates[static_cast<size_t>(i)] : nullptr;
}
const ElementState* CSkinPage::LinkState(int i) const {
  return InRange(i, m_linkStates) ? &m_linkStates[static_cast<size_t>(i)] : nullptr;
}
CListState* CSkinPage::ListState(int list) {
  return InRange(list, m_listStates) ? &m_listStates[static_cast<size_t>(list)] : nullptr;
}
int CSkinPage::StillImageShown(int i) const {
  return InRange(i, m_stillImageShown) ? m_stillImageShown[static_cast<size_t>(i)] : 0;
}
int CSkinPage::TextShown(int i) const { return InRange(i, m_textShown) ? m_textShown[static_cast<size_t>(i)] : 0; }
float CSkinPage::ProgressValue(int i) const {
  return InRange(i, m_progressValues) ? m_progressValues[static_cast<size_t>(i)] : 0.0f;
}
float CSkinPage::IndicatorPosition(int i) const {
  return InRange(i, m_indicatorPositions) ? m_indicatorPositions[static_cast<size_t>(i)] : 0.0f;
}

// The hooks are asked afresh for every element's state. Each value is set to its default first, so
// the hook starts from that default. A list the hook hides keeps its item, action, link, text and
// image states from before.
int CSkinPage::Redraw(int paintNow) {
  if (!m_loaded || !m_layout || !plat::IsWindow(m_owner)) return 0;
  const CLayoutReader& layout = *m_layout;
  for (size_t i = 0; i < m_buttonStates.size(); ++i) {
    ElementState& s = m_buttonStates[i];
    // Only shown, enabled and checked are reset here; the other fields of a button's state survive
    // the refresh.
    s.shown = 1, s.enabled = 1, s.checked = 0;
    QueryButtonState(layout.Buttons()[i].action, &s.shown, &s.enabled, &s.checked);
  }
  for (size_t i = 0; i < m_linkStates.size(); ++i) {
    ElementState& s = m_linkStates[i];
    // Unlike a button's, a link's state is reset whole, to ElementState's defaults, before its
    // hook runs.
    s = ElementState{};
    QueryLinkState(layout.Links()[i].name, &s.shown, &s.enabled, &s.checked);
  }
  for (size_t i = 0; i < m_stillImageShown.size(); ++i) {
    m_stillImageShown[i] = 1;
    QueryStillImageShown(layout.StillImages()[i].name, &m_stillImageShown[i]);
  }
  for (size_t i = 0; i < m_textShown.size(); ++i) {
    m_textShown[i] = 1;
    QueryTextShown(layout.Texts()[i].name, &m_textShown[i]);
  }
  for (size_t l = 0; l < m_listStates.size(); ++l) {
    CListState& list = m_listStates[l];
    const int li = static_cast<int>(l);
    list.shown = 1;
    QueryListShown(layout.Lists()[l].name, &list.shown);
    if (!list.shown) continue;
    for (size_t j = 0; j < list.itemStates.size(); ++j) {
      ElementState& s = list.itemStates[j];
      // Item states are reset whole too, which clears the pressed mark of an item no longer
      // selected before the current selection is marked again below.
      s = ElementState{};
      QueryListItemState(li, static_cast<int>(j), &s.shown, &s.enabled, &s.checked);
    }
    // A selected item left over from a longer list is not written past the
    // item states.
    if (InRange(list.selectedItem, list.itemStates))
      list.itemStates[static_cast<size_t>(list.selectedItem)].pressed = 1;
    for (size_t j = 0; j < list.listActionStates.size(); ++j) {
      ElementState& s = list.listActionStates[j];
      s.shown = 1, s.enabled = 1, s.checked = 0;
      QueryListActionState(li, static_cast<int>(j), &s.shown, &s.enabled, &s.checked);
    }
    for (size_t j = 0; j < list.listLinkStates.size(); ++j) {
      ElementState& s = list.listLinkStates[j];
      s.shown = 1, s.enabled = 1, s.checked = 0;
      QueryListLinkState(li, static_cast<int>(j), &s.shown, &s.enabled, &s.checked);
    }
    for (size_t j = 0; j < list.listTextShown.size(); ++j) {
      list.listTextShown[j] = 1;
      QueryListTextShown(li, static_cast<int>(j), &list.listTextShown[j]);
    }
    for (size_t j = 0; j < list.listImageShown.size(); ++j) {
      list.listImageShown[j] = 1;
      QueryListImageShown(li, static_cast<int>(j), &list.listImageShown[j]);
    }
  }
  if (paintNow) {
    // The page is painted straight onto the window's DC, and the DC is released right away.
    plat::HDC dc = plat::GetDC(m_owner);
    const int painted = PaintAll(dc);
    plat::ReleaseDC(m_owner, dc);
    // All of it is on the screen now: a paint still pending from an earlier
    // change (a scrolled list asks for one) would only draw it all again.
    if (painted) plat::ValidateRect(m_owner, &m_backBufferRect);
  } else {
    // With paintNow 0 the whole window is invalidated with erasing, and the paint comes with the
    // next paint message.
    plat::InvalidateRect(m_owner, nullptr, 1);
  }
  return 1;
}

// The item index is not checked: an index past the items is stored, and Redraw then marks no item
// pressed. An unchanged selection costs no redraw.
int CSkinPage::SetSelectedItem(int item, int list) {
  CListState* state = ListState(list);
  // A bad list index is refused instead of writing outside the list states.
  if (!state) return 0;
  if (state->selectedItem != item) {
    state->selectedItem = item;
    Redraw(0);
  }
  return 1;
}

// An empty list name means list 0.
int CSkinPage::SetSelectedItemByName(int item, const std::string& list) {
  if (list.empty()) return SetSelectedItem(item, 0);
  int l = -1;
  if (!m_layout || !m_layout->FindList(list, l)) return 0;
  return SetSelectedItem(item, l);
}

// The checked setters here and below give 0 for a bad index, and they refresh only the one
// element, and only when its value changed.
int CSkinPage::SetButtonChecked(int i, int value) {
  if (!InRange(i, m_buttonStates)) return 0;
  ElementState& s = m_buttonStates[static_cast<size_t>(i)];
  if (s.checked != value) {
    s.checked = value;
    RefreshButton(i);
  }
  return 1;
}

int CSkinPage::SetLinkChecked(int i, int value) {
  if (!InRange(i, m_linkStates)) return 0;
  ElementState& s = m_linkStates[static_cast<size_t>(i)];
  if (s.checked != value) {
    s.checked = value;
    RefreshLink(i);
  }
  return 1;
}

int CSkinPage::SetListItemChecked(int item, int value, int list) {
  CListState* state = ListState(list);
  if (!state || !InRange(item, state->itemStates)) return 0;
  ElementState& s = state->itemStates[static_cast<size_t>(item)];
  if (s.checked != value) {
    s.checked = value;
    // The refresh happens only while the page is loaded and has painted; otherwise the new value
    // is just stored in the item's state.
    if (m_loaded && m_painted) RefreshListItem(item, list);
  }
  return 1;
}

int CSkinPage::SetListActionChecked(int action, int value, int list) {
  CListState* state = ListState(list);
  if (!state || !InRange(action, state->listActionStates)) return 0;
  ElementState& s = state->listActionStates[static_cast<size_t>(action)];
  if (s.checked != value) {
    s.checked = value;
    RefreshListAction(action, list);
  }
  return 1;
}

int CSkinPage::SetListLinkChecked(int link, int value, int list) {
  CListState* state = ListState(list);
  if (!state || !InRange(link, state->listLinkStates)) return 0;
  ElementState& s = state->listLinkStates[static_cast<size_t>(link)];
  if (s.checked != value) {
    s.checked = value;
    RefreshListLink(link, list);
  }
  return 1;
}

// Each element goes through its setter, so only the ones that were checked are refreshed.
int CSkinPage::UncheckAllButtons() {
  for (int i = 0; i < static_cast<int>(m_buttonStates.size()); ++i) SetButtonChecked(i, 0);
  return 1;
}

int CSkinPage::UncheckAllLinks() {
  for (int i = 0; i < static_cast<int>(m_linkStates.size()); ++i) SetLinkChecked(i, 0);
  return 1;
}

// A hidden list is refused, and its states are left as they are.
int CSkinPage::UncheckAllListItems(int list) {
  CListState* state = ListState(list);
  if (!state || !state->shown) return 0;
  for (int i = 0; i < static_cast<int>(state->itemStates.size()); ++i) SetListItemChecked(i, 0, list);
  return 1;
}

int CSkinPage::UncheckAllListActions(int list) {
  CListState* state = ListState(list);
  if (!state || !state->shown) return 0;
  for (int i = 0; i < static_cast<int>(state->listActionStates.size()); ++i) SetListActionChecked(i, 0, list);
  return 1;
}

int CSkinPage::UncheckAllListLinks(int list) {
  CListState* state = ListState(list);
  if (!state || !state->shown) return 0;
  for (int i = 0; i < static_cast<int>(state->listLinkStates.size()); ++i) SetListLinkChecked(i, 0, list);
  return 1;
}

// Highlight indices are cleared and every button and link is unchecked; nothing happens before a
// layout is loaded.
int CSkinPage::ResetHighlight() {
  if (!m_loaded) return 0;
  m_highlightedButton = -1;
  m_highlightedLink = -1;
  UncheckAllButtons();
  UncheckAllLinks();
  return 1;
}

// Values from 0 up to 1.00001 are taken, so a fraction just above 1 from rounding still counts;
// `start` is stored unchecked. The bar is drawn straight into the back buffer and only its
// rectangle is copied to the window, with no full redraw. Without a back buffer (lost to another
// page) the value is stored and nothing is drawn.
int CSkinPage::SetProgressValue(const std::string& name, float value, float start) {
  if (value < 0.0f || value > 1.00001f) return 0;
  int i = -1;
  if (!m_layout || !m_layout->FindProgress(name, i) || !InRange(i, m_progressValues)) return 0;
  m_progressValues[static_cast<size_t>(i)] = value;
  m_progressStarts[static_cast<size_t>(i)] = start;
  RECT rect;
  if (m_backBuffer && GetProgressScreenRect(i, &rect)) {
    MemoryDC dc;
    if (dc.SelectBitmap(m_backBuffer)) {
      DrawProgress(i, dc.get(), rect);
      CopyToOwner(rect);
    }
  }
  return 1;
}

// The position is only stored; nothing is redrawn here.
int CSkinPage::SetIndicatorPosition(int i, float position) {
  if (!InRange(i, m_indicatorPositions)) return 0;
  m_indicatorPositions[static_cast<size_t>(i)] = position;
  return 1;
}

// The client rectangle is recorded as m_backBufferRect for ScaleRect and PageScreenRect. Take
// calls the lost handler of the page that held the bitmap before, and gives null for an empty
// client area (0 x 0), leaving m_backBuffer null. m_backBufferHandedOver is only ever set here,
// never cleared, so one handover stays recorded.
void CSkinPage::CreateBackBuffer() {
  RECT client{};
  plat::GetClientRect(m_owner, &client);
  m_backBufferRect = client;
  if (!m_sharedBuffer) m_sharedBuffer = CSharedBackBuffer::For(m_owner);
  bool handedOver = false;
  m_backBuffer = m_sharedBuffer->Take(this, client.right - client.left, client.bottom - client.top,
                                      [this] { OnBackBufferLost(); }, &handedOver);
  m_backBufferHandedOver = m_backBufferHandedOver || handedOver;
}

// m_sharedBuffer is kept, so the next CreateBackBuffer reuses the same window's buffer; only
// SetOwnerWindow drops it.
void CSkinPage::DropBackBuffer() {
  if (m_sharedBuffer) m_sharedBuffer->Release(this);
  m_backBuffer = nullptr;
}

// Run by the shared buffer when another page takes the bitmap. With m_painted 0 the page paints in
// full when shown again, and list item checks stop refreshing single items until then.
void CSkinPage::OnBackBufferLost() {
  m_backBuffer = nullptr;
  m_painted = 0;
}

// The page is painted at once only while the window is visible. The Redraw(0) after it asks the
// hooks for fresh states and invalidates the whole window, so another paint follows.
void CSkinPage::CreateBackBuffer(int paint) {
  CreateBackBuffer();
  if (paint && plat::IsWindowVisible(m_owner)) {
    plat::HDC dc = plat::GetDC(m_owner);
    PaintAll(dc);
    plat::ReleaseDC(m_owner, dc);
    Redraw(0);
  }
}
