// What the screen shows, in words, for a program driving a scripted run
// (the script's describe step): a driver reads it instead of looking at
// pictures. Plain text, one fact a line:
//   screen W H hash H        the screen's size and a hash of its pixels
//   page NAME home 0|1       the active page (root, movie, music, ...)
//   layout, focus, list, item, action, link, button, pagelink, hotkey
//                            the page's elements (page_description.h)
//   caption shown 0|1 rect   the caption bar, then its elements with the
//                            prefix "caption "; the same for "playback"
//   osd shown 0|1 text "T"   the on-screen display
//   message shown 0|1        a message box is up
//   text WINDOW "ELEMENT" rect L T R B colour RRGGBB "TEXT"
//                            each text the screen shows (the text trail,
//                            platform/gdi/text_trail.h), on the window
//                            page, caption, playback, osd, message or
//                            other, with the element it belongs to
// Rectangles are screen pixels (left, top, right, bottom). The paints the
// windows owe are done first.
#pragma once

#include <string>

class CMainFrame;

std::string DescribeScreen(CMainFrame& frame);
