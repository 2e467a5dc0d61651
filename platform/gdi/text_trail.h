// The text trail: which texts lie on which surface, for a scripted run that
// describes the screen in words. The code that draws a text notes it with
// its rectangle; the trail then follows the surface's pixels: a copy
// (BitBlt) carries the texts of the copied area along to its destination,
// and a fill or an opaque picture drawn over a text's middle takes the text
// away. A text drawn again at the very rectangle of an earlier one replaces
// it. Off until switched on; while off every hook returns at once.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

namespace plat {

struct TrailText {
  RECT rect{};  // surface coordinates
  std::string text;
  COLORREF colour = 0;
};

// Switches the trail on or off; off forgets every text.
void TrackDrawnTexts(bool on);
bool TracksDrawnTexts();

// `text` was drawn in `colour` into the logical rectangle `rect` of `hdc`.
void NoteDrawnText(HDC hdc, const RECT& rect, const std::string& text, COLORREF colour);

// The texts on `surface`, oldest first.
std::vector<TrailText> TrailTextsOn(const Surface* surface);

}  // namespace plat
