/*
 * Turns a loaded skin page into text lines for a scripted run, and maps a drawn text back to the
 * page element it belongs to. DescribePageElements writes, in a fixed order, the layout line, the
 * focus, each list with its items, actions and links, then the buttons, the page links and the hot
 * keys. Every rectangle is moved by `origin` in Rect before it is written. ElementOfText first
 * looks for a rectangle equal to the text's own, then for the element whose place holds the text's
 * middle.
 */
#include "lounge/shell/page_description.h"

#include <cstdio>
#include <vector>

#include "lounge/shell/script_runner.h"
#include "lounge/skin/layout_reader.h"
#include "lounge/skin/page_element_index.h"
#include "lounge/skin/skin_page.h"

namespace {

using plat::RECT;

// Adds the origin to every edge, so client coordinates become screen ones: r {10,20,50,40} with
// origin (100,200) gives "rect 110 220 150 240".
std::string Rect(const RECT& r, plat::POINT origin) {
  return "rect " + std::to_string(r.left + origin.x) + " " + std::to_string(r.top + origin.y) + " " +
         std::to_string(r.right + origin.x) + " " + std::to_string(r.bottom + origin.y);
}

// Each flag is written as its number through std::to_string, so a set flag is "1" and a clear one
// "0".
std::string States(const ElementState& s) {
  return "shown " + std::to_string(s.shown) + " enabled " + std::to_string(s.enabled) + " checked " +
         std::to_string(s.checked) + " pressed " + std::to_string(s.pressed);
}

// Any kind other than item or action is named "link", including a value that is neither.
const char* KindName(int kind) {
  return kind == ENTRY_ITEM ? "item" : kind == ENTRY_ACTION ? "action" : "link";
}

// ElementOfText's first pass wants the very place a text was drawn at, so all four edges must be
// equal.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Half-open like a window rectangle: left and top are inside, right and bottom are not, so a rect
// from x 0 to 10 holds x 9 but not x 10.
bool Holds(const RECT& r, plat::POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// A hot key as the script names it ("escape", "f1", "s"), or its code.
std::string HotkeyName(KeyCode code) {
  // Only a code with no bits outside the virtual-key mask is looked up by name; any other code, or
  // a key KeyNameOf returns an empty name for, is written as "0x" and eight hex digits.
  if ((code & ~KEYCODE_VKEY_MASK) == 0) {
    const std::string name = KeyNameOf(code & KEYCODE_VKEY_MASK);
    if (!name.empty()) return name;
  }
  // Holds "0x", eight digits and the terminator, with room to spare.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(code));
  return text;
}

}  // namespace

std::string DescriptionQuote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void DescribePageElements(std::ostream& out, CSkinPage& page, const std::string& prefix, plat::POINT origin) {
  const CLayoutReader* layout = page.Layout();
  // The layout line is written even for a page that is not loaded, so every page gives at least
  // one line.
  out << prefix << "layout " << DescriptionQuote(page.CurrentPath()) << " loaded " << page.IsLoaded() << "\n";
  if (!layout || !page.IsLoaded()) return;

  const int focusedList = page.FocusedList(), focusedEntry = page.FocusedEntry();
  int kind = 0, index = 0;
  RECT focusRect{};
  // SplitEntry turns the focused entry into a kind and an index within that kind; no focused list,
  // or a split that fails, gives "focus none".
  if (focusedList >= 0 && page.SplitEntry(focusedList, focusedEntry, &kind, &index)) {
    const CLayoutList& list = layout->Lists()[static_cast<std::size_t>(focusedList)];
    std::string name;
    // Items have no name here, so the focus line of an item carries an empty quoted name.
    if (kind == ENTRY_ACTION) name = list.actions[static_cast<std::size_t>(index)].name;
    if (kind == ENTRY_LINK) name = list.links[static_cast<std::size_t>(index)].name;
    // When the focused element has no place on screen, the line says "rect 0 0 0 0" unshifted
    // rather than the origin.
    const bool placed = kind == ENTRY_ITEM     ? page.GetListItemScreenRect(index, focusedList, &focusRect)
                        : kind == ENTRY_ACTION ? page.GetListActionScreenRect(index, focusedList, &focusRect)
                                               : page.GetListLinkScreenRect(index, focusedList, &focusRect);
    out << prefix << "focus list " << focusedList << " " << DescriptionQuote(list.name) << " entry " << focusedEntry
        << " " << KindName(kind) << " " << index << " " << DescriptionQuote(name) << " "
        << (placed ? Rect(focusRect, origin) : std::string("rect 0 0 0 0")) << "\n";
  } else {
    out << prefix << "focus none\n";
  }

  for (int l = 0; l < static_cast<int>(layout->Lists().size()); ++l) {
    const CLayoutList& list = layout->Lists()[static_cast<std::size_t>(l)];
    CListState* state = page.ListState(l);
    // A list without state is left out entirely, including its own line.
    if (!state) continue;
    int top = 0, count = 0;
    // The return values are not checked: top and count stay 0 when the index has no answer.
    page.ElementIndex().GetTopIndex(l, &top);
    page.ElementIndex().GetItemCount(l, &count);
    RECT rect{};
    page.GetListScreenRect(l, &rect);
    // "count" is the element index's item count, "slots" the number of item places the layout
    // defines.
    out << prefix << "list " << l << " " << DescriptionQuote(list.name) << " shown " << state->shown << " top " << top
        << " count " << count << " slots " << list.items.size() << " " << Rect(rect, origin) << "\n";
    // A hidden list gets its own line but none for its items, actions or links.
    if (!state->shown) continue;
    // Items are enumerated by the drawn states, not by the layout's slots.
    for (int i = 0; i < static_cast<int>(state->itemStates.size()); ++i) {
      page.GetListItemScreenRect(i, l, &rect);
      out << prefix << "item " << l << " " << i << " " << States(state->itemStates[static_cast<std::size_t>(i)])
          << " highlighted " << (state->highlightedItem == i) << " " << Rect(rect, origin);
      // The marks may be fewer than the item states; a missing or empty mark adds nothing to the
      // line.
      if (i < static_cast<int>(state->itemMarks.size()) && !state->itemMarks[static_cast<std::size_t>(i)].empty())
        out << " mark " << DescriptionQuote(state->itemMarks[static_cast<std::size_t>(i)]);
      out << "\n";
    }
    // Bounded by both the states and the layout's actions, so neither vector is indexed past its
    // end; the same holds for links below.
    for (int i = 0; i < static_cast<int>(state->listActionStates.size()) && i < static_cast<int>(list.actions.size());
         ++i) {
      page.GetListActionScreenRect(i, l, &rect);
      out << prefix << "action " << l << " " << i << " " << DescriptionQuote(list.actions[static_cast<std::size_t>(i)].name)
          << " " << States(state->listActionStates[static_cast<std::size_t>(i)]) << " highlighted "
          << (state->highlightedListAction == i) << " " << Rect(rect, origin) << "\n";
    }
    for (int i = 0; i < static_cast<int>(state->listLinkStates.size()) && i < static_cast<int>(list.links.size()); ++i) {
      const LayoutIndicator& link = list.links[static_cast<std::size_t>(i)];
      page.GetListLinkScreenRect(i, l, &rect);
      out << prefix << "link " << l << " " << i << " " << DescriptionQuote(link.name) << " target "
          << DescriptionQuote(link.secondImage) << " " << States(state->listLinkStates[static_cast<std::size_t>(i)])
          << " highlighted " << (state->highlightedListLink == i) << " " << Rect(rect, origin) << "\n";
    }
  }
  for (int i = 0; i < static_cast<int>(layout->Buttons().size()); ++i) {
    const ElementState* state = page.ButtonState(i);
    RECT rect{};
    // A button without state or without a place on screen gets no line.
    if (!state || !page.GetButtonScreenRect(i, &rect)) continue;
    out << prefix << "button " << i << " " << DescriptionQuote(layout->Buttons()[static_cast<std::size_t>(i)].action)
        << " " << States(*state) << " " << Rect(rect, origin) << "\n";
  }
  for (int i = 0; i < static_cast<int>(layout->Links().size()); ++i) {
    const ElementState* state = page.LinkState(i);
    RECT rect{};
    if (!state || !page.GetLinkScreenRect(i, &rect)) continue;
    const LayoutLink& link = layout->Links()[static_cast<std::size_t>(i)];
    // Written as "pagelink" so a page link is not taken for a list's "link" line.
    out << prefix << "pagelink " << i << " " << DescriptionQuote(link.name) << " target "
        << DescriptionQuote(link.hyperlink) << " " << States(*state) << " " << Rect(rect, origin) << "\n";
  }
  // Hot keys have no state or place and are written as they stand in the layout.
  for (const LayoutHotkey& hotkey : layout->Hotkeys())
    out << prefix << "hotkey " << HotkeyName(hotkey.keyCode) << " " << DescriptionQuote(hotkey.action) << "\n";
}

std::string ElementOfText(CSkinPage& page, const RECT& rect) {
  const CLayoutReader* layout = page.Layout();
  // An unloaded page has no elements, so every text maps to the empty string.
  if (!layout || !page.IsLoaded()) return {};
  RECT place{};
  // Exact matches come first and the first hit wins: text elements, then each list's texts, then
  // its item texts.
  for (int i = 0; i < static_cast<int>(layout->Texts().size()); ++i)
    if (page.GetTextScreenRect(i, &place) && SameRect(place, rect)) return layout->Texts()[static_cast<std::size_t>(i)].name;
  const int lists = static_cast<int>(layout->Lists().size());
  for (int l = 0; l < lists; ++l) {
    const CLayoutList& list = layout->Lists()[static_cast<std::size_t>(l)];
    for (int j = 0; j < static_cast<int>(list.texts.size()); ++j)
      if (page.GetListTextScreenRect(j, l, &place) && SameRect(place, rect)) return list.texts[static_cast<std::size_t>(j)].name;
    for (int i = 0; i < static_cast<int>(list.items.size()); ++i)
      if (page.GetListItemTextScreenRect(i, l, &place) && SameRect(place, rect))
        return "item " + std::to_string(l) + " " + std::to_string(i);
  }
  // Integer middle: a rect from x 10 to 21 and y 0 to 5 gives (15, 2).
  const plat::POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  // Items and list actions are tried before buttons, and whole lists last, so an item wins over
  // the list that contains it.
  for (int l = 0; l < lists; ++l) {
    const CLayoutList& list = layout->Lists()[static_cast<std::size_t>(l)];
    for (int i = 0; i < static_cast<int>(list.items.size()); ++i)
      if (page.GetListItemScreenRect(i, l, &place) && Holds(place, middle))
        return "item " + std::to_string(l) + " " + std::to_string(i);
    for (int i = 0; i < static_cast<int>(list.actions.size()); ++i)
      if (page.GetListActionScreenRect(i, l, &place) && Holds(place, middle))
        return "action " + std::to_string(l) + " " + list.actions[static_cast<std::size_t>(i)].name;
  }
  for (int i = 0; i < static_cast<int>(layout->Buttons().size()); ++i)
    if (page.GetButtonScreenRect(i, &place) && Holds(place, middle))
      return "button " + layout->Buttons()[static_cast<std::size_t>(i)].action;
  for (int l = 0; l < lists; ++l)
    if (page.GetListScreenRect(l, &place) && Holds(place, middle))
      return "list " + layout->Lists()[static_cast<std::size_t>(l)].name;
  return {};
}
