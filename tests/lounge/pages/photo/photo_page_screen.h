// The Photo page on a page screen: besides painting, the page posts its
// thumbnail drawing to the frame window, which hands it back as the main
// frame does.
#pragma once

#include "lounge/pages/photo/photo_page.h"
#include "tests/support/page_screen.h"

namespace photo_page_screen {

inline void Route(test_support::PageScreen& screen, CPhotoPage* page) {
  screen.RoutePaint(page);
  screen.RouteMessage(kPhotoDrawArchiveItem, [page](plat::WPARAM w, plat::LPARAM l) {
    page->DrawArchiveItem(static_cast<int>(w), static_cast<int>(l));
  });
  screen.RouteMessage(kPhotoDrawHighlightItem, [page](plat::WPARAM w, plat::LPARAM l) {
    page->DrawHighlightItem(static_cast<int>(w), static_cast<int>(l));
  });
}

}  // namespace photo_page_screen
