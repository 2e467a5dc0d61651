/*
 * Keeps one scroll record for each list of the page's layout and answers slot/item questions from
 * it. `Rebuild` derives the slot, column and row counts from the layout's item rectangles.
 * `SetItemCount` then fixes how many data items there are and how many top positions exist; until
 * it runs, `positions` is 0 and scrolling fails. Scrolling moves `top`, clamps it, clears the
 * list's selected item and redraws the page. The focus helpers combine these records with the
 * page's focused list and entry to turn arrow keys into scrolling.
 */
#include "lounge/skin/page_element_index.h"

#include <algorithm>
#include <unordered_set>

#include "lounge/skin/skin_page.h"

const ListScrollRecord* CPageElementIndex::Record(int list) const {
  // Checked against both the published count and the vector size, so a record is refused while
  // `Rebuild` is clearing and refilling.
  if (list < 0 || list >= m_listCount || list >= static_cast<int>(m_records.size())) return nullptr;
  return &m_records[static_cast<size_t>(list)];
}

// Safe to cast back: this is only reachable through a non-const `this`, and the records themselves
// are not const.
ListScrollRecord* CPageElementIndex::RecordAt(int list) { return const_cast<ListScrollRecord*>(Record(list)); }

int CPageElementIndex::ListByName(const std::string& name) const {
  int l = -1;
  const CLayoutReader* layout = m_page.Layout();
  // An unknown name gives -1, which `Record` refuses, so every by-name operation then returns 0.
  if (!layout || !layout->FindList(name, l)) return -1;
  return l;
}

int CPageElementIndex::Rebuild() {
  m_records.clear();
  m_listCount = 0;
  const CLayoutReader* layout = m_page.Layout();
  if (!layout) return 0;
  for (const CLayoutList& list : layout->Lists()) {
    ListScrollRecord record;
    record.slots = static_cast<int>(list.items.size());
    // Columns and rows come from the number of distinct edges. Six slots laid out 2 by 3 give
    // lefts {a,b} and tops {x,y,z}, so 2 columns and 3 rows.
    std::unordered_set<long> lefts(17), tops(17);
    for (const LayoutListItem& item : list.items) {
      lefts.insert(item.rect.left);
      tops.insert(item.rect.top);
    }
    record.columns = static_cast<int>(lefts.size());
    record.rows = static_cast<int>(tops.size());
    // `top`, `count` and `positions` start at 0 until `SetItemCount` runs.
    m_records.push_back(record);
  }
  m_listCount = static_cast<int>(m_records.size());
  return 1;
}

int CPageElementIndex::ScrollBy(int list, int k, int direction) {
  const ListScrollRecord* record = Record(list);
  if (!record) return 0;
  // A zero step succeeds without moving; a negative step is treated as one item.
  if (k == 0) return 1;
  if (k < 0) k = 1;
  // The target may fall outside the list; `SetTopIndex` clamps it.
  return SetTopIndex(list, record->top + direction * k);
}

int CPageElementIndex::ScrollUp(int list, int k) { return ScrollBy(list, k, -1); }
int CPageElementIndex::ScrollDown(int list, int k) { return ScrollBy(list, k, 1); }

template <class Answer>
int CPageElementIndex::AnswerFor(int list, int* out, Answer answer) const {
  const ListScrollRecord* record = Record(list);
  if (!record || !out) return 0;
  *out = answer(*record);
  return 1;
}

int CPageElementIndex::SetTopIndex(int list, int top) {
  ListScrollRecord* record = RecordAt(list);
  if (!record || record->positions <= 0) return 0;
  // For example, with 5 positions a top of 7 becomes 4 and a top of -2 becomes 0.
  top = std::clamp(top, 0, record->positions - 1);
  // An unchanged top keeps the selection and skips the redraw.
  if (top == record->top) return 1;
  record->top = top;
  if (CListState* state = m_page.ListState(list)) state->selectedItem = -1;
  m_page.Redraw(0);
  return 1;
}

int CPageElementIndex::GetTopIndex(int list, int* top) const {
  return AnswerFor(list, top, [](const ListScrollRecord& r) { return r.top; });
}

int CPageElementIndex::SetItemCount(int list, int count) {
  ListScrollRecord* record = RecordAt(list);
  if (!record || count < 0) return 0;
  record->top = 0;
  record->count = count;
  // Each top value is one data item. For 10 items in 6 slots the tops are 0..4, so 5 positions.
  // Four items in 6 slots give -1, and a list without item slots (0 columns) gives 0; neither
  // scrolls.
  record->positions = count > 0 && record->columns > 0 ? count - record->slots + 1 : 0;
  m_page.Redraw(0);
  return 1;
}

int CPageElementIndex::GetItemCount(int list, int* count) const {
  return AnswerFor(list, count, [](const ListScrollRecord& r) { return r.count; });
}

int CPageElementIndex::GetColumnCount(int list, int* columns) const {
  return AnswerFor(list, columns, [](const ListScrollRecord& r) { return r.columns; });
}

int CPageElementIndex::ScrollUpByName(const std::string& list, int k) { return ScrollUp(ListByName(list), k); }
int CPageElementIndex::ScrollDownByName(const std::string& list, int k) { return ScrollDown(ListByName(list), k); }
int CPageElementIndex::SetTopIndexByName(const std::string& list, int top) {
  return SetTopIndex(ListByName(list), top);
}
int CPageElementIndex::GetTopIndexByName(const std::string& list, int* top) const {
  return GetTopIndex(ListByName(list), top);
}
int CPageElementIndex::SetItemCountByName(const std::string& list, int count) {
  return SetItemCount(ListByName(list), count);
}
int CPageElementIndex::GetItemCountByName(const std::string& list, int* count) const {
  return GetItemCount(ListByName(list), count);
}
int CPageElementIndex::GetColumnCountByName(const std::string& list, int* columns) const {
  return GetColumnCount(ListByName(list), columns);
}

int CPageElementIndex::RowToItem(int list, int row, int* item) const {
  const ListScrollRecord* record = Record(list);
  // A negative row would name an item above the top: refused like one past
  // the last slot.
  if (!record || !item || row < 0 || row >= record->slots) return 0;
  *item = row + record->top;
  // `*item` is written even when the answer is 0 because the slot shows no data item.
  return *item < record->count ? 1 : 0;
}

int CPageElementIndex::ItemToRow(int list, int item, int* row) const {
  const ListScrollRecord* record = Record(list);
  if (!record || !row || item < 0 || item >= record->count) return 0;
  *row = item - record->top;
  // An item above the top gives a negative row and still answers 1.
  return *row < record->slots ? 1 : 0;
}

int CPageElementIndex::CanScrollUp(int list, int* can) const {
  return AnswerFor(list, can, [](const ListScrollRecord& r) { return r.positions > 0 && r.top > 0 ? 1 : 0; });
}

int CPageElementIndex::CanScrollDown(int list, int* can) const {
  return AnswerFor(list, can,
                   [](const ListScrollRecord& r) { return r.positions > 0 && r.top < r.positions - 1 ? 1 : 0; });
}

int CPageElementIndex::IsRowValid(int list, int row, int* valid) const {
  // Only `row + top < count` is tested; the row is not checked against the slots here.
  return AnswerFor(list, valid, [row](const ListScrollRecord& r) { return row + r.top < r.count ? 1 : 0; });
}

int CPageElementIndex::PageStep(int list) const {
  const ListScrollRecord* record = Record(list);
  // For example, 6 slots in 2 columns step by 4 items.
  return record ? record->slots - record->columns : 0;
}

int CPageElementIndex::ScrollRowUpForFocus() {
  int list = m_page.FocusedList();
  const ListScrollRecord* record = Record(list);
  if (!record) return 0;
  int entry = m_page.FocusedEntry();
  // Only an entry in the first slot row (index below `columns`) scrolls up.
  if (entry < 0 || entry >= record->slots || entry >= record->columns) return 0;
  int can = 0;
  CanScrollUp(list, &can);
  if (!can) return 0;
  // One row is `columns` items; `max` keeps a list without columns moving by one.
  ScrollUp(list, std::max(record->columns, 1));
  return 1;
}

int CPageElementIndex::MoveFocusWithScroll() {
  int list = m_page.FocusedList();
  const ListScrollRecord* record = Record(list);
  if (!record) return 0;
  int slot = m_page.FocusedEntry();
  // A list whose page publishes no items (a fixed menu) moves its focus by
  // geometry alone.
  if (record->count <= 0 || slot < 0 || slot >= record->slots) return 0;
  // Puts the focus on the slot of the last data item.
  auto focusLast = [&] {
    int row = 0;
    if (record->count > 0 && ItemToRow(list, record->count - 1, &row) && row >= 0)
      m_page.HighlightListItem(row, list);
    return 1;
  };
  // The slot is not in the last row. For example, with 6 slots, 2 columns, top 0 and 3 items, slot
  // 2 has 4 below it, past the data, so the focus goes to item 2.
  if (slot < record->slots - record->columns) {
    int below = slot + record->top + record->columns;
    if (below >= record->count) return focusLast();
    return 0;
  }
  int can = 0;
  CanScrollDown(list, &can);
  if (!can) return 0;
  ScrollDown(list, std::max(record->columns, 1));
  // After a scroll the focus stays in its slot if that slot still shows data; otherwise it moves
  // to the last data item.
  if (slot + record->top < record->count) return 1;
  return focusLast();
}

int CPageElementIndex::BlocksRightMove() {
  int list = m_page.FocusedList();
  const CLayoutReader* layout = m_page.Layout();
  if (!layout || !Record(list)) return 0;
  int action = -1;
  // Only lists that page with a "pageup" action can block the move.
  if (!layout->FindListAction("pageup", action, list)) return 0;
  int next = m_page.NextEntryInDirection(list, m_page.FocusedEntry(), FOCUS_RIGHT);
  int kind = 0, index = 0;
  if (next < 0 || !m_page.SplitEntry(list, next, &kind, &index)) return 0;
  // The move is blocked when the entry to the right is not a data item.
  return kind != ENTRY_ITEM ? 1 : 0;
}

int CPageElementIndex::EnsureVisible(int list, int item) {
  ListScrollRecord* record = RecordAt(list);
  if (!record || item < 0 || item >= record->count) return 0;
  // An item already inside the visible slots leaves the top as it is and answers 0.
  if (item >= record->top && item <= record->top + record->slots - 1) return 0;
  // For example, item 9 in 6 slots gives top 4, so item 9 shows in the last slot. An item above
  // the top gives top 0 here. Unlike `SetTopIndex`, this neither clears the selection nor redraws.
  record->top = std::max(item - record->slots + 1, 0);
  return 1;
}
