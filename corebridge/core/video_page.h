// The Video section and the Video page as the two controllers that draw on
// that page use them: the Video controller (browsing, settings, playback)
// and the capture controller (the capture pages).
#pragma once

#include "corebridge/core/video_config.h"

class CUISystem;

namespace video_page {

// Null without a configuration.
CVideoConfig* Section(CUISystem& system);
// Page calls; nothing happens without the page.
void ShowStatePage(CUISystem& system);
void RedrawPage(CUISystem& system, int flag);
// Whether the capture page drives a camcorder: the transport actions then
// go to the camcorder.
bool InDvCapture(const CVideoConfig& video);
// Vendor 2's disc-format list and the current format's text; nothing for
// other vendors. Built at "Video Entry" and when the capture page opens.
void BuildDiscFormats(CUISystem& system, CVideoConfig& video);

}  // namespace video_page
