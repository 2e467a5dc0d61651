// One skin page in words, for the screen description of a scripted run
// (screen_description.h): its layout, the keyboard focus, every list with
// its items, actions and links, the buttons and links, each with its state
// as last drawn and its place on the screen (a list item also with the mark
// its row was last drawn with: "mark NAME"), and the page's hot keys. One
// element a line; names and texts are quoted ("..." with \" \\ \n escaped).
#pragma once

#include <ostream>
#include <string>

#include "platform/core/types.h"

class CSkinPage;

// A quoted, escaped string.
std::string DescriptionQuote(const std::string& text);

// Writes the lines of `page`, each started with `prefix` ("" for the page,
// "caption " for the caption bar ...); `origin` is where the page's owner
// window's client area lies on the screen.
void DescribePageElements(std::ostream& out, CSkinPage& page, const std::string& prefix, plat::POINT origin);

// The page's element a text drawn at `rect` (client coordinates of the
// page's owner) belongs to: the text element, list text or item text drawn
// at that very place, else the item, list action, button or list whose
// place holds the text's middle ("item 0 3", "action 1 Settings", ...);
// empty when none.
std::string ElementOfText(CSkinPage& page, const plat::RECT& rect);
