// CSkinPage: painting the back buffer and drawing each kind of element.
#include <algorithm>
#include <cmath>
#include <functional>

#include "lounge/shell/app_services.h"
#include "lounge/skin/element_bounds.h"
#include "lounge/skin/page_element_index.h"
#include "lounge/skin/rename_keypad.h"
#include "lounge/skin/skin_bitmaps.h"
#include "lounge/skin/skin_page.h"
#include "lounge/skin/skin_text.h"
#include "platform/gdi/gdi.h"
#include "platform/win/window.h"

using plat::COLORREF;
using plat::HDC;
using plat::RECT;

namespace {

// Strict comparisons, so rectangles that only touch do not count: {0,0,10,10} and {10,0,20,10}
// fail at 10 < 10.
bool Intersects(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Zero width or height, or right/bottom before left/top, counts as empty; this is how Overlap
// results and clipped underlay places are tested.
bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Where two rectangles overlap; empty (IsEmptyRect) when they do not.
RECT Overlap(const RECT& a, const RECT& b) {
  // For example {0,0,10,10} and {5,5,20,20} give {5,5,10,10}; for {0,0,10,10} and {20,0,30,10}
  // left becomes 20 and right 10, which IsEmptyRect reports as empty.
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// Runs `each` with the index and screen place of each of the page's first
// `count` elements of one kind that `shown` lets through and that has a place
// on the screen.
template <class Shown, class Each>
void ForEachPlaced(CSkinPage& page, std::size_t count, Shown shown, int (CSkinPage::*screenRect)(int, RECT*),
                   Each each) {
  // `shown` is asked before the screen rectangle, so a hidden element's place is never computed;
  // an element whose rectangle call returns 0 is skipped too.
  for (int i = 0; i < static_cast<int>(count); ++i) {
    RECT rect;
    if (shown(i) && (page.*screenRect)(i, &rect)) each(i, rect);
  }
}

// Draws each of the page's first `count` buttons or links that has a place
// on the screen; 1.
int DrawEach(CSkinPage& page, std::size_t count, int (CSkinPage::*screenRect)(int, RECT*),
             int (CSkinPage::*draw)(int, HDC, const RECT&), HDC dc) {
  // Every index passes here; the draw member itself (DrawButton, DrawLink through DrawInState)
  // leaves out hidden elements.
  ForEachPlaced(page, count, [](int) { return true; }, screenRect, [&](int i, const RECT& rect) {
    (page.*draw)(i, dc, rect);
  });
  return 1;
}

// Draws each of the page's elements of one kind whose flag in `shown` is set
// and that has a place on the screen; 1.
int DrawEachShown(CSkinPage& page, const std::vector<int>& shown, int (CSkinPage::*screenRect)(int, RECT*),
                  int (CSkinPage::*draw)(int, HDC, const RECT&), HDC dc) {
  // Only elements whose flag in `shown` is non-zero are placed and drawn; the flag vector's size
  // sets how many are looked at.
  ForEachPlaced(page, shown.size(), [&](int i) { return shown[static_cast<std::size_t>(i)] != 0; }, screenRect,
                [&](int i, const RECT& rect) { (page.*draw)(i, dc, rect); });
  return 1;
}

// Used for the bands beside the page, an unloadable state image or icon, and a buffer another page
// handed over.
void FillBlack(HDC dc, const RECT& rect) {
  plat::FillRect(dc, &rect, static_cast<plat::HBRUSH>(plat::GetStockObject(plat::BLACK_BRUSH)));
}

// The state code of a button, link, list action or list link.
int StateCode(const ElementState& s, bool highlighted) {
  // Disabled outranks checked or pressed, which outrank the highlight: an enabled, checked and
  // highlighted element gets STATE_PRESSED.
  if (!s.enabled) return STATE_DISABLED;
  if (s.checked || s.pressed) return STATE_PRESSED;
  return highlighted ? STATE_HIGHLIGHTED : STATE_NORMAL;
}

// The lookup's result is ignored, so a missing key yields an empty string; callers pass that on as
// the font name.
std::string LookupOrEmpty(const std::string& key) {
  std::string text;
  LookupUIString(key, text);
  return text;
}

// Draws a text element's string (the string-table value of its name) with
// the face its font key names; nothing when the name has no string.
bool DrawLayoutText(const LayoutText& text, HDC dc, const RECT& rect, COLORREF colour) {
  std::string value;
  // The element's name is the string-table key; with no value nothing is drawn and false lets
  // DrawListText return 0.
  if (!LookupUIString(text.name, value)) return false;
  // dynamicFit chooses shrinking the text to fit over cutting it with an ellipsis.
  DrawSkinText(dc, rect.left, rect.top, rect.right, rect.bottom, LookupOrEmpty(text.font), value, text.align, colour,
               text.dynamicFit ? SKIN_FIT_SHRINK : SKIN_FIT_ELLIPSIS);
  return true;
}

}  // namespace

void CSkinPage::DrawStateImage(const std::string& file, int state, HDC dc, const RECT& rect) {
  // The state code picks which of the strip's frames is drawn; the rectangle is filled black when
  // the file cannot be drawn.
  if (!DrawBitmapFileFrame(file, state, dc, rect)) FillBlack(dc, rect);
}

// Full paint: every element is drawn into the back buffer in a fixed stacking order, the texts
// last, and the whole buffer is copied to `dc`.
int CSkinPage::PaintAll(HDC dc) {
  // Nothing can be painted until a layout has loaded.
  if (!m_loaded || !m_layout) return 0;
  // The buffer is taken lazily: on first paint, after DropBackBuffer, or after another page of the
  // owner took it.
  if (!m_backBuffer) CreateBackBuffer();
  if (!m_backBuffer) return 0;
  int copied = 0;
  {
    MemoryDC memory;
    // The memory DC holds the back buffer only for this block; it lets go before m_painted is set
    // and ShowFocus runs.
    if (!memory.SelectBitmap(m_backBuffer)) return 0;
    HDC back = memory.get();
    // Not every page covers the whole buffer (bands beside the page, pictures
    // blended over what lies under them): no part of the page before shows
    // through.
    if (m_backBufferHandedOver) FillBlack(back, m_backBufferRect);
    // Cleared once the old picture is blacked out, so later full paints draw straight over this
    // page's own picture.
    m_backBufferHandedOver = false;
    // Underlays are collected anew on each full paint, because element images and places may
    // differ from the last one.
    m_textUnderlays.clear();
    // Marks the back buffer as the full-paint DC; DrawList compares against it and saves list-text
    // underlays only during this paint.
    m_paintingDC = back;
    // Stacking order: background, still images, lists, buttons, links, progress bars and
    // indicators, each drawn over the ones before.
    DrawBackground(back);
    DrawEachShown(*this, m_stillImageShown, &CSkinPage::GetStillImageScreenRect, &CSkinPage::DrawStillImage, back);
    DrawLists(back);
    DrawButtons(back);
    DrawLinks(back);
    DrawProgressBars(back);
    DrawIndicators(back);
    // Underlays are saved after all elements and before any text, so each holds exactly what lies
    // under a shown text's place.
    ForEachPlaced(*this, m_textShown.size(), [&](int i) { return m_textShown[static_cast<size_t>(i)] != 0; },
                  &CSkinPage::GetTextScreenRect, [&](int, const RECT& rect) { SaveTextUnderlay(back, rect); });
    // Reset before the texts, so list drawing outside a full paint (refreshes) saves no underlays.
    m_paintingDC = nullptr;
    DrawTexts(back);
    const RECT& r = m_backBufferRect;
    // The buffer's picture, from its origin, lands at the buffer rectangle's place in `dc`; the
    // result is BitBlt's.
    copied = plat::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, back, 0, 0, plat::SRCCOPY);
  }
  // Only now do CopyToOwner, DrawTextAtPlace and RefreshTextsInRect start showing changes on the
  // window.
  m_painted = 1;
  ShowFocus();
  return copied;
}

// The same rectangle serves as source and destination, so back-buffer and window coordinates are
// the same here; 0 when there is no buffer.
int CSkinPage::BlitBackBuffer(HDC dc, const RECT& rect) {
  if (!m_backBuffer) return 0;
  MemoryDC memory;
  if (!memory.SelectBitmap(m_backBuffer)) return 0;
  return plat::BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory.get(), rect.left,
                      rect.top, plat::SRCCOPY);
}

void CSkinPage::CopyToOwner(const RECT& rect) {
  // Before the first full paint the window keeps what it shows; refreshes only change the buffer.
  if (!m_painted || !m_backBuffer || !plat::IsWindow(m_owner)) return;
  HDC dc = plat::GetDC(m_owner);
  BlitBackBuffer(dc, rect);
  plat::ReleaseDC(m_owner, dc);
}

int CSkinPage::DrawBackground(HDC dc) {
  std::string path;
  // Returns 0 without a background image, leaving what the DC already holds.
  if (!m_layout || !m_layout->GetBackgroundImage(path)) return 0;
  const RECT page = PageScreenRect();
  // A window of another shape than the page leaves black bands beside it.
  if (page != m_backBufferRect) FillBlack(dc, m_backBufferRect);
  return DrawBitmapFile(path, dc, page);
}

template <typename Element>
void CSkinPage::DrawInState(int i, const std::vector<ElementState>& states, const std::vector<Element>& elements,
                            int highlighted, HDC dc, const RECT& rect) {
  // An index outside either the run-time states or the layout elements draws nothing.
  if (!InRange(i, states) || !InRange(i, elements)) return;
  const ElementState& s = states[static_cast<size_t>(i)];
  // A hidden element draws nothing, so its place keeps what was under it, such as the previous
  // picture during a refresh.
  if (s.shown) DrawStateImage(elements[static_cast<size_t>(i)].image, StateCode(s, i == highlighted), dc, rect);
}

int CSkinPage::DrawButton(int i, HDC dc, const RECT& rect) {
  // Returns 1 whether or not anything was drawn.
  if (m_layout) DrawInState(i, m_buttonStates, m_layout->Buttons(), m_highlightedButton, dc, rect);
  return 1;
}

int CSkinPage::DrawButtons(HDC dc) {
  return DrawEach(*this, m_buttonStates.size(), &CSkinPage::GetButtonScreenRect, &CSkinPage::DrawButton, dc);
}

int CSkinPage::DrawLink(int i, HDC dc, const RECT& rect) {
  if (m_layout) DrawInState(i, m_linkStates, m_layout->Links(), m_highlightedLink, dc, rect);
  return 1;
}

int CSkinPage::DrawLinks(HDC dc) {
  return DrawEach(*this, m_linkStates.size(), &CSkinPage::GetLinkScreenRect, &CSkinPage::DrawLink, dc);
}

const LayoutText* CSkinPage::TextElementAt(int i) const {
  // Null without a layout or for an index outside the layout's texts.
  if (!m_layout || !InRange(i, m_layout->Texts())) return nullptr;
  return &m_layout->Texts()[static_cast<size_t>(i)];
}

const LayoutText* CSkinPage::ListTextElementAt(int text, int list) const {
  if (!m_layout || !InRange(list, m_layout->Lists())) return nullptr;
  const CLayoutList& layoutList = m_layout->Lists()[static_cast<size_t>(list)];
  if (!InRange(text, layoutList.texts)) return nullptr;
  return &layoutList.texts[static_cast<size_t>(text)];
}

int CSkinPage::PageActionCanScroll(const std::string& name, int list) const {
  // For example "pageup" on a list already at its top gives 0, while "select" gives -1.
  if (name != "pageup" && name != "pagedown") return -1;
  // Stays 0 when the element index leaves it unset, such as for an unknown list.
  int can = 0;
  if (name == "pageup") m_elementIndex->CanScrollUp(list, &can);
  else m_elementIndex->CanScrollDown(list, &can);
  return can;
}

// The colour starts as the normal one; the text's dependency is looked up as a button, then a
// link, then, with `listEntries`, as a list action or link, and the first match decides.
int CSkinPage::TextColourFor(const LayoutText& text, COLORREF* colour, bool listEntries) {
  *colour = text.normalColor;
  int index = -1;
  const ElementState* state = nullptr;
  bool highlighted = false;
  // A name found among the buttons is never looked for among the links.
  if (m_layout->FindButton(text.dependency, index)) {
    highlighted = index == m_highlightedButton;
    state = ButtonState(index);
  } else if (m_layout->FindLink(text.dependency, index)) {
    highlighted = index == m_highlightedLink;
    state = LinkState(index);
  } else if (listEntries) {
    // A list action or list link of any list, in the state its plate is
    // drawn in: a label never keeps the normal colour over a disabled or
    // pressed plate, nor stands where its entry is hidden.
    for (int l = 0; l < static_cast<int>(m_listStates.size()); ++l) {
      const CListState& ls = m_listStates[static_cast<size_t>(l)];
      int j = -1;
      if (m_layout->FindListAction(text.dependency, j, l)) {
        highlighted = j == ls.highlightedListAction;
        if (InRange(j, ls.listActionStates)) state = &ls.listActionStates[static_cast<size_t>(j)];
        break;
      }
      if (m_layout->FindListLink(text.dependency, j, l)) {
        highlighted = j == ls.highlightedListLink;
        if (InRange(j, ls.listLinkStates)) state = &ls.listLinkStates[static_cast<size_t>(j)];
        break;
      }
    }
  }
  // A hidden dependency returns 0, which makes the drawing loops skip the text altogether.
  if (state && !state->shown) return 0;
  // Without a state (no dependency, or an index outside the states) only the highlight counts; a
  // disabled and highlighted button still gives disabledColor.
  switch (state ? StateCode(*state, highlighted) : highlighted ? STATE_HIGHLIGHTED : STATE_NORMAL) {
    case STATE_HIGHLIGHTED: *colour = text.highlightColor; break;
    case STATE_PRESSED: *colour = text.pressedColor; break;
    case STATE_DISABLED: *colour = text.disabledColor; break;
    default: break;
  }
  return 1;
}

int CSkinPage::GetTextColour(int i, COLORREF* colour) {
  const LayoutText* text = TextElementAt(i);
  // Plain texts never follow list actions or links; 0 for a bad index or null out-pointer.
  return text && colour ? TextColourFor(*text, colour, false) : 0;
}

int CSkinPage::GetListTextColour(int list, int i, COLORREF* colour) {
  const LayoutText* text = ListTextElementAt(i, list);
  return text && colour ? TextColourFor(*text, colour, true) : 0;
}

// Each shown text with a colour (its dependency not hidden) and a screen place is drawn.
int CSkinPage::DrawTexts(HDC dc) {
  for (int i = 0; i < static_cast<int>(m_textShown.size()); ++i) {
    COLORREF colour = 0;
    RECT rect;
    if (m_textShown[static_cast<size_t>(i)] && GetTextColour(i, &colour) && GetTextScreenRect(i, &rect))
      DrawTextElement(i, dc, rect, colour);
  }
  return 1;
}

int CSkinPage::DrawTextElement(int i, HDC dc, const RECT& rect, COLORREF colour) {
  // Draws nothing when the text's name has no string-table value.
  if (const LayoutText* text = TextElementAt(i)) DrawLayoutText(*text, dc, rect, colour);
  return 0;
}

// Only texts whose place overlaps `area` are drawn, each one whole, including parts that lie
// outside `area`.
int CSkinPage::DrawTextsInRect(HDC dc, const RECT& area) {
  for (int i = 0; i < static_cast<int>(m_textShown.size()); ++i) {
    COLORREF colour = 0;
    RECT rect;
    if (m_textShown[static_cast<size_t>(i)] && GetTextScreenRect(i, &rect) && Intersects(rect, area) &&
        GetTextColour(i, &colour))
      DrawTextElement(i, dc, rect, colour);
  }
  return 1;
}

int CSkinPage::DrawWideTextAt(const std::u16string& text, int left, int top, int right, int bottom, int align,
                              COLORREF colour, int fit) {
  // The wide text goes out in the default font through DrawTextAtPlace.
  return DrawTextAtPlace(RECT{left, top, right, bottom}, [&](HDC dc) {
    DrawWideTextDefaultFont(dc, left, top, right, bottom, text, align, colour, fit);
  });
}

int CSkinPage::DrawTextAt(const std::string& text, int left, int top, int right, int bottom, int align,
                          COLORREF colour, int fit) {
  if (!plat::IsWindow(m_owner)) return 0;
  RECT rect{left, top, right, bottom};
  // A multiline text is measured first, and the rectangle shrunk to the measured size from
  // left/top: measured {0,0,120,40} at left 10, top 20 gives {10,20,130,60}.
  if (align == ALIGN_MULTIPLELINE) {
    HDC window = plat::GetDC(m_owner);
    RECT measured{};
    MeasureSkinText(measured, window, left, top, right, bottom, LookupOrEmpty(TEXT_DEFAULT_FONT), text, align);
    plat::ReleaseDC(m_owner, window);
    rect = RECT{left, top, left + (measured.right - measured.left), top + (measured.bottom - measured.top)};
  }
  return DrawTextAtPlace(rect, [&](HDC dc) {
    DrawSkinTextDefaultFont(dc, rect.left, rect.top, rect.right, rect.bottom, text, align, colour, fit);
  });
}

int CSkinPage::DrawTextWithFont(const std::string& text, const RECT& rect, const std::string& fontKey, int align,
                                COLORREF colour, int fit) {
  // The font key is looked up in the string table for the face name; an unknown key gives an empty
  // name.
  return DrawTextAtPlace(rect, [&](HDC dc) {
    DrawSkinText(dc, rect.left, rect.top, rect.right, rect.bottom, LookupOrEmpty(fontKey), text, align, colour, fit);
  });
}

// Two routes: with a painted buffer and an underlay covering the whole place, the text goes into
// the buffer and then to the window; otherwise the buffer's pixels are copied to the window and
// the text drawn on the window alone.
int CSkinPage::DrawTextAtPlace(const RECT& rect, const std::function<void(HDC)>& drawText) {
  if (!plat::IsWindow(m_owner)) return 0;
  if (m_painted && m_backBuffer) {
    MemoryDC back;
    // RestoreTextUnderlays also puts the clean pixels back first, so the new text is not drawn
    // over the old one.
    if (back.SelectBitmap(m_backBuffer) && RestoreTextUnderlays(back.get(), rect)) {
      // The place is a text's: the back buffer keeps what the window shows,
      // so a later copy of it does not bring the old text back.
      drawText(back.get());
      HDC window = plat::GetDC(m_owner);
      plat::BitBlt(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, back.get(), rect.left,
                   rect.top, plat::SRCCOPY);
      plat::ReleaseDC(m_owner, window);
      return 1;
    }
  }
  // In this route the buffer does not hold the text, so a later copy from the buffer over this
  // place takes it off the window again.
  HDC window = plat::GetDC(m_owner);
  BlitBackBuffer(window, rect);
  drawText(window);
  plat::ReleaseDC(m_owner, window);
  return 1;
}

void CSkinPage::SaveTextUnderlay(HDC dc, const RECT& rect) {
  // Clipped to the buffer size: with an 800x600 buffer, {780,10,850,30} becomes {780,10,800,30}.
  RECT clipped{std::max<plat::LONG>(rect.left, 0), std::max<plat::LONG>(rect.top, 0),
               std::min<plat::LONG>(rect.right, m_backBufferRect.right - m_backBufferRect.left),
               std::min<plat::LONG>(rect.bottom, m_backBufferRect.bottom - m_backBufferRect.top)};
  if (IsEmptyRect(clipped)) return;
  // A place already saved is not saved twice, so texts sharing a place share the first copy.
  for (const TextUnderlay& u : m_textUnderlays)
    if (u.rect.left == clipped.left && u.rect.top == clipped.top && u.rect.right == clipped.right &&
        u.rect.bottom == clipped.bottom)
      return;
  const int w = clipped.right - clipped.left, h = clipped.bottom - clipped.top;
  BitmapPtr pixels(plat::CreateCompatibleBitmap(nullptr, w, h));
  MemoryDC copy;
  // When the bitmap cannot be made or selected there is no underlay, and DrawTextAtPlace takes the
  // window-only route for that place.
  if (!pixels || !copy.SelectBitmap(pixels.get())) return;
  plat::BitBlt(copy.get(), 0, 0, w, h, dc, clipped.left, clipped.top, plat::SRCCOPY);
  m_textUnderlays.push_back(TextUnderlay{clipped, std::move(pixels)});
}

// Keeps underlays true to what lies under texts after an element is redrawn; RefreshArea calls it
// after drawing the element and before redrawing texts, so no text ends up in an underlay.
void CSkinPage::UpdateTextUnderlays(HDC dc, const RECT& rect) {
  for (TextUnderlay& u : m_textUnderlays) {
    const RECT part = Overlap(u.rect, rect);
    if (IsEmptyRect(part)) continue;
    MemoryDC copy;
    if (!copy.SelectBitmap(u.pixels.get())) continue;
    // For example underlay {100,50,200,70} and rect {150,40,300,80} overlap in {150,50,200,70},
    // copied into the underlay at offset 50,0, 50 by 20 pixels.
    plat::BitBlt(copy.get(), part.left - u.rect.left, part.top - u.rect.top, part.right - part.left,
                 part.bottom - part.top, dc, part.left, part.top, plat::SRCCOPY);
  }
}

// The first pass only decides whether a single underlay holds the whole rectangle; when none does
// nothing is touched and false is returned.
bool CSkinPage::RestoreTextUnderlays(HDC dc, const RECT& rect) {
  bool whole = false;
  for (const TextUnderlay& u : m_textUnderlays) {
    const RECT part = Overlap(u.rect, rect);
    if (IsEmptyRect(part)) continue;
    whole = whole || (u.rect.left <= rect.left && u.rect.top <= rect.top && u.rect.right >= rect.right &&
                      u.rect.bottom >= rect.bottom);
  }
  if (!whole) return false;
  // Then every underlay that overlaps the rectangle puts its part back, not just the covering one.
  for (const TextUnderlay& u : m_textUnderlays) {
    const RECT part = Overlap(u.rect, rect);
    if (IsEmptyRect(part)) continue;
    MemoryDC copy;
    if (!copy.SelectBitmap(u.pixels.get())) continue;
    plat::BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, copy.get(),
                 part.left - u.rect.left, part.top - u.rect.top, plat::SRCCOPY);
  }
  return true;
}

int CSkinPage::DrawStillImage(int i, HDC dc, const RECT& rect) {
  // Hidden or out-of-range images draw nothing and return 0.
  if (!m_layout || !InRange(i, m_layout->StillImages()) || !StillImageShown(i)) return 0;
  return DrawBitmapFile(m_layout->StillImages()[static_cast<size_t>(i)].image, dc, rect);
}

int CSkinPage::DrawProgressBars(HDC dc) {
  return DrawEachShown(*this, m_progressShown, &CSkinPage::GetProgressScreenRect, &CSkinPage::DrawProgress, dc);
}

// The bar image's left half is the empty bar and its right half the full bar; the empty half is
// drawn stretched over the rectangle, then the filled span of the full half over it.
int CSkinPage::DrawProgress(int i, HDC dc, const RECT& rect) {
  if (!m_layout || !InRange(i, m_layout->ProgressBars()) || !InRange(i, m_progressValues)) return 0;
  const std::string& file = m_layout->ProgressBars()[static_cast<size_t>(i)].image;
  BitmapPtr empty(LoadBitmapFileSlice(file, 0.0f, 0.5f));
  BitmapPtr full(LoadBitmapFileSlice(file, 0.5f, 1.0f));
  if (!empty || !full) return 0;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  BitmapPtr fullStretched(StretchBitmap(full.get(), plat::SIZE{width, height}));
  DrawBitmap(empty.get(), dc, rect);
  const float value = m_progressValues[static_cast<size_t>(i)];
  const float start = m_progressStarts[static_cast<size_t>(i)];
  const int from = static_cast<int>(start * static_cast<float>(width));
  // Rectangle width 200, start 0.25, value 0.75 gives from 50 and filled 100: columns 50 to 150 of
  // the stretched full bar; a value at or below start fills nothing.
  const int filled = static_cast<int>(static_cast<float>(width) * (value - start));
  if (fullStretched && filled > 0) {
    MemoryDC source;
    if (source.SelectBitmap(fullStretched.get()))
      plat::BitBlt(dc, rect.left + from, rect.top, filled, height, source.get(), from, 0, plat::SRCCOPY);
  }
  return 1;
}

int CSkinPage::DrawIndicators(HDC dc) {
  return DrawEachShown(*this, m_indicatorShown, &CSkinPage::GetIndicatorScreenRect, &CSkinPage::DrawIndicator, dc);
}

int CSkinPage::DrawIndicator(int i, HDC dc, const RECT& rect) {
  if (!m_layout || !InRange(i, m_layout->Indicators()) || !InRange(i, m_indicatorShown) ||
      !m_indicatorShown[static_cast<size_t>(i)])
    return 0;
  const LayoutIndicator& indicator = m_layout->Indicators()[static_cast<size_t>(i)];
  DrawBitmapFile(indicator.image, dc, rect);
  // Without a readable knob image there is no knob (and no size to divide by).
  BitmapPtr knob(LoadSharedBitmapFile(indicator.secondImage));
  int knobWidth = 0, knobHeight = 0;
  if (!knob || !GetBitmapSize(knob.get(), knobWidth, knobHeight) || knobHeight <= 0) return 1;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // The knob keeps its proportions at the rectangle's height: a 20x40 knob in a 30-high rectangle
  // is 15 wide; a knob wider than the rectangle is drawn half the rectangle wide.
  int drawnWidth = height * knobWidth / knobHeight;
  if (drawnWidth > width) drawnWidth = width / 2;
  const float position = m_indicatorPositions[static_cast<size_t>(i)];
  // Position 0 puts the knob at the left edge and 1 against the right: width 200, knob 15,
  // position 0.5 gives rect.left + 92.
  const int x = static_cast<int>(position * static_cast<float>(width - drawnWidth) + static_cast<float>(rect.left));
  DrawBitmap(knob.get(), dc, RECT{x, rect.top, x + drawnWidth, rect.bottom});
  return 1;
}

int CSkinPage::DrawLists(HDC dc) {
  // Lists draw in index order, so a later list covers an earlier one where they overlap.
  for (int l = 0; l < static_cast<int>(m_listStates.size()); ++l)
    if (m_listStates[static_cast<size_t>(l)].shown) DrawList(l, dc);
  return 1;
}

// Within a list: background, images, items, actions, links, then its texts on top.
int CSkinPage::DrawList(int list, HDC dc) {
  CListState* state = ListState(list);
  if (!m_layout || !state || !state->shown || !InRange(list, m_layout->Lists())) return 0;
  const CLayoutList& layoutList = m_layout->Lists()[static_cast<size_t>(list)];
  DrawListBackground(list, dc);
  RECT rect;
  for (int j = 0; j < static_cast<int>(layoutList.images.size()); ++j)
    if (GetListImageScreenRect(j, list, &rect)) DrawListImage(j, dc, rect, list);
  for (int j = 0; j < static_cast<int>(layoutList.items.size()); ++j)
    if (GetListItemScreenRect(j, list, &rect)) DrawListItem(j, dc, rect, list);
  for (int j = 0; j < static_cast<int>(layoutList.actions.size()); ++j)
    if (GetListActionScreenRect(j, list, &rect)) DrawListAction(j, dc, rect, list);
  for (int j = 0; j < static_cast<int>(layoutList.links.size()); ++j)
    if (GetListLinkScreenRect(j, list, &rect)) DrawListLink(j, dc, rect, list);
  // Only during a full paint are the list texts' underlays saved, after the list's entries and
  // before its texts.
  if (dc == m_paintingDC) {
    for (int j = 0; j < static_cast<int>(layoutList.texts.size()); ++j)
      if (InRange(j, state->listTextShown) && state->listTextShown[static_cast<size_t>(j)] &&
          GetListTextScreenRect(j, list, &rect))
        SaveTextUnderlay(dc, rect);
  }
  for (int j = 0; j < static_cast<int>(layoutList.texts.size()); ++j) {
    COLORREF colour = 0;
    if (InRange(j, state->listTextShown) && state->listTextShown[static_cast<size_t>(j)] &&
        GetListTextColour(list, j, &colour) && GetListTextScreenRect(j, list, &rect))
      DrawListText(j, dc, rect, list, colour);
  }
  return 1;
}

int CSkinPage::DrawListBackground(int list, HDC dc) {
  std::string image;
  RECT rect;
  // 0 when the layout gives no image or an empty one.
  if (!m_layout || !m_layout->GetListImage(image, list) || image.empty()) return 0;
  // A list whose image value was empty names only its folder.
  if (image.back() == '\\' || image.back() == '/') return 0;
  // The list's image is stretched over the list's whole screen rectangle.
  if (!GetListScreenRect(list, &rect)) return 0;
  return DrawBitmapFile(image, dc, rect);
}

int CSkinPage::DrawListItem(int item, HDC dc, const RECT& rect, int list) {
  CListState* state = ListState(list);
  // Bad list or item draws nothing and returns 0.
  if (!m_layout || !state || !InRange(item, state->itemStates) || !InRange(list, m_layout->Lists())) return 0;
  // The page notes the mark it draws below (NoteListItemMark); a row drawn
  // without one has none.
  if (InRange(item, state->itemMarks)) state->itemMarks[static_cast<size_t>(item)].clear();
  const ElementState& s = state->itemStates[static_cast<size_t>(item)];
  if (!s.shown) return 0;
  const int code = ListItemStateCode(item, list);
  const LayoutListItem& layoutItem = m_layout->Lists()[static_cast<size_t>(list)].items[static_cast<size_t>(item)];
  DrawStateImage(layoutItem.image, code, dc, rect);
  RECT icon;
  // An icon is drawn only when the layout gives the item an icon rectangle; a missing or
  // unloadable icon file leaves that place black.
  if (!IsEmptyRect(layoutItem.iconRect) && GetListItemIconScreenRect(item, list, &icon)) {
    if (layoutItem.iconImage.empty() || !DrawBitmapFile(layoutItem.iconImage, dc, icon)) FillBlack(dc, icon);
  }
  // The text colour comes from the scheme by state code; the result is the text hook's.
  return DrawListItemText(list, item, dc, GetSchemeColor(code), code);
}

void CSkinPage::NoteListItemMark(int item, int list, const std::string& mark) {
  CListState* state = ListState(list);
  // Ignored for a bad list or item.
  if (state && InRange(item, state->itemMarks)) state->itemMarks[static_cast<size_t>(item)] = mark;
}

// Unlike StateCode, a highlight outranks pressed but not checked: a pressed, highlighted item is
// drawn highlighted, a button in that state pressed.
int CSkinPage::ListItemStateCode(int item, int list) {
  CListState* state = ListState(list);
  if (!state || !InRange(item, state->itemStates)) return STATE_NORMAL;
  const ElementState& s = state->itemStates[static_cast<size_t>(item)];
  if (!s.enabled) return STATE_DISABLED;
  if (s.checked) return STATE_PRESSED;
  if (item == state->highlightedItem) return STATE_HIGHLIGHTED;
  if (s.pressed) return STATE_PRESSED;
  return STATE_NORMAL;
}

int CSkinPage::DrawListItemText(int list, int item, HDC dc, COLORREF colour, int state) {
  (void)state;
  std::string name;
  // The default draws only on the rename key pad list; on any other list nothing is drawn and 0
  // returned.
  if (!m_layout || !m_layout->GetListName(name, list) || name != RENAME_KEYPAD_LIST) return 0;
  int key = -1;
  RECT rect;
  // The row is mapped to its key through the element index, so a row shows the key it currently
  // holds; keys outside the key table draw nothing.
  if (!m_elementIndex->RowToItem(list, item, &key) || key < 0 || key >= RENAME_KEY_COUNT) return 0;
  if (!GetListItemTextScreenRect(item, list, &rect)) return 0;
  DrawSkinTextDefaultFont(dc, rect.left, rect.top, rect.right, rect.bottom, RENAME_KEYS[static_cast<size_t>(key)].label,
                          ALIGN_CENTER, colour, SKIN_FIT_ELLIPSIS);
  return 1;
}

template <typename Element>
void CSkinPage::DrawListEntryInState(int i, int list, std::vector<ElementState> CListState::*states,
                                     std::vector<Element> CLayoutList::*elements, int CListState::*highlighted,
                                     HDC dc, const RECT& rect) {
  // The member pointers choose actions or links, so one body serves both; nothing is drawn for a
  // bad list.
  CListState* state = ListState(list);
  if (m_layout && state && InRange(list, m_layout->Lists()))
    DrawInState(i, state->*states, m_layout->Lists()[static_cast<size_t>(list)].*elements, state->*highlighted, dc,
                rect);
}

int CSkinPage::DrawListAction(int action, HDC dc, const RECT& rect, int list) {
  DrawListEntryInState(action, list, &CListState::listActionStates, &CLayoutList::actions,
                       &CListState::highlightedListAction, dc, rect);
  return 1;
}

int CSkinPage::DrawListLink(int link, HDC dc, const RECT& rect, int list) {
  DrawListEntryInState(link, list, &CListState::listLinkStates, &CLayoutList::links, &CListState::highlightedListLink,
                       dc, rect);
  return 1;
}

int CSkinPage::DrawListText(int text, HDC dc, const RECT& rect, int list, COLORREF colour) {
  const LayoutText* element = ListTextElementAt(text, list);
  // 0 when the list text does not exist or its name has no string.
  return element && DrawLayoutText(*element, dc, rect, colour) ? 1 : 0;
}

int CSkinPage::DrawListTextsInRect(HDC dc, const RECT& area, int list) {
  CListState* state = ListState(list);
  if (!state) return 0;
  // Only list texts that are shown, placed, overlap `area` and have a colour are drawn, each
  // whole.
  for (int j = 0; j < static_cast<int>(state->listTextShown.size()); ++j) {
    COLORREF colour = 0;
    RECT rect;
    if (state->listTextShown[static_cast<size_t>(j)] && GetListTextScreenRect(j, list, &rect) &&
        Intersects(rect, area) && GetListTextColour(list, j, &colour))
      DrawListText(j, dc, rect, list, colour);
  }
  return 1;
}

int CSkinPage::DrawListImage(int image, HDC dc, const RECT& rect, int list) {
  CListState* state = ListState(list);
  // Hidden or out-of-range list images draw nothing.
  if (!m_layout || !state || !InRange(image, state->listImageShown) ||
      !state->listImageShown[static_cast<size_t>(image)])
    return 0;
  std::string file;
  if (!m_layout->GetListImageFile(file, image, list)) return 0;
  return DrawBitmapFile(file, dc, rect);
}

// ---- incremental redraws ----

void CSkinPage::RefreshArea(bool found, const RECT& rect, int list,
                            const std::function<void(HDC)>& drawElement) {
  // Nothing happens without a back buffer or when the element had no place.
  if (!m_backBuffer || !found) return;
  {
    MemoryDC dc;
    if (!dc.SelectBitmap(m_backBuffer)) return;
    // Element first, then its pixels go into the underlays of texts over it, then those texts are
    // drawn again.
    drawElement(dc.get());
    UpdateTextUnderlays(dc.get(), rect);
    // Texts lying over the element are drawn again on top of it.
    DrawTextsInRect(dc.get(), rect);
    if (list >= 0) DrawListTextsInRect(dc.get(), rect, list);
  }
  // Copied after the block frees the buffer; CopyToOwner shows it only once the page has been
  // painted.
  CopyToOwner(rect);
}

void CSkinPage::RefreshTextsInRect(const RECT& rect, int list) {
  // Before the first full paint nothing is redrawn, since PaintAll will draw the texts.
  if (!m_painted || IsEmptyRect(rect)) return;
  RefreshArea(true, rect, list, [&](HDC dc) {
    // With an underlay covering the rectangle the clean pixels come back, and RefreshArea draws
    // the texts on them.
    if (RestoreTextUnderlays(dc, rect)) return;
    // No text lay there at the last paint: the page background, drawn where
    // the clip lets it.
    if (!plat::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom)) return;
    DrawBackground(dc);
    // The clip is cleared before RefreshArea draws the texts.
    plat::SelectClipRgn(dc, nullptr);
  });
}

void CSkinPage::RefreshButton(int i) {
  RECT rect;
  // The place is looked up first; a button without one is not redrawn.
  const bool found = GetButtonScreenRect(i, &rect);
  RefreshArea(found, rect, -1, [&](HDC dc) { DrawButton(i, dc, rect); });
}

void CSkinPage::RefreshLink(int i) {
  RECT rect;
  // The same for links.
  const bool found = GetLinkScreenRect(i, &rect);
  RefreshArea(found, rect, -1, [&](HDC dc) { DrawLink(i, dc, rect); });
}

void CSkinPage::RefreshListItem(int item, int list) {
  RECT rect;
  // List entries pass their list so the list's texts over them are drawn again too.
  const bool found = GetListItemScreenRect(item, list, &rect);
  RefreshArea(found, rect, list, [&](HDC dc) { DrawListItem(item, dc, rect, list); });
}

void CSkinPage::RefreshListAction(int action, int list) {
  RECT rect;
  // A list action without a place is not redrawn.
  const bool found = GetListActionScreenRect(action, list, &rect);
  RefreshArea(found, rect, list, [&](HDC dc) { DrawListAction(action, dc, rect, list); });
}

void CSkinPage::RefreshListLink(int link, int list) {
  RECT rect;
  // A list link without a place is not redrawn.
  const bool found = GetListLinkScreenRect(link, list, &rect);
  RefreshArea(found, rect, list, [&](HDC dc) { DrawListLink(link, dc, rect, list); });
}

void CSkinPage::MoveHighlight(int i, const HighlightKind& kind, const HighlightKind& other) {
  const int old = kind.highlighted;
  // Set before any redraw, so the redrawn elements are drawn in their new states.
  kind.highlighted = i;
  // Example: button 2 highlighted, SetHighlightLink(3): no link was highlighted, so the button
  // highlight is cleared and button 2 redrawn, then link 3; had link 1 been highlighted, only link
  // 1 and link 3 would be redrawn.
  if (InRange(old, kind.states)) {
    (this->*kind.refresh)(old);
  } else {
    const int oldOther = other.highlighted;
    other.highlighted = -1;
    if (InRange(oldOther, other.states)) (this->*other.refresh)(oldOther);
  }
  // An index of -1 or out of range clears the highlight without drawing anything new.
  if (InRange(i, kind.states)) (this->*kind.refresh)(i);
}

int CSkinPage::SetHighlightButton(int i) {
  // Returns 1 for any index.
  MoveHighlight(i, ButtonHighlight(), LinkHighlight());
  return 1;
}

int CSkinPage::SetHighlightLink(int i) {
  // Returns 1 for any index.
  MoveHighlight(i, LinkHighlight(), ButtonHighlight());
  return 1;
}
