// Where a skin page shows in a window: the page keeps its proportions. It is
// scaled by one factor, the smaller of the window's and the page's width and
// height ratios, and centred, so a window of another shape shows bands beside
// or above and below it. Drawing and hit testing both go through here, so a
// click lands on what is drawn.
#pragma once

#include "platform/core/types.h"

// The window rectangle the page of `pageWidth` x `pageHeight` occupies in
// `client`; `client` itself when the shapes differ by less than a pixel or
// the page has no size.
plat::RECT FittedPageRect(int pageWidth, int pageHeight, const plat::RECT& client);

// A layout rectangle of that page in `client`: scaled by the page's factor
// from the fitted page's corner, right and bottom as the scaled corner plus
// the scaled width and height (each truncated toward zero). A rectangle that
// covers the whole page (a full-screen video or picture area) covers the
// whole of `client`.
plat::RECT ScaleLayoutRect(const plat::RECT& layout, int pageWidth, int pageHeight, const plat::RECT& client);
