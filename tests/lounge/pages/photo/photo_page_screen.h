// The Photo page on a page screen: besides painting, the page posts its
// thumbnail drawing to the frame window, which hands it back as the main
// frame does.
#pragma once

#include <chrono>

#include "lounge/pages/photo/photo_page.h"
#include "platform/win/message.h"
#include "tests/support/page_screen.h"

namespace photo_page_screen {

// Waits for the photo browser's folder listing, made away from the page, and
// hands it over; no other message is handled, so no thumbnail is made
// meanwhile. False when it never came.
inline bool WaitForListing(CPhotoPage& page) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (page.PhotoFolderPending()) {
    if (std::chrono::steady_clock::now() > end) return false;
    plat::MsgWaitForMultipleObjects(0, nullptr, plat::FALSE, 100, plat::QS_POSTMESSAGE);
    plat::MSG m;
    while (plat::PeekMessage(&m, nullptr, kPhotoFolderListed, kPhotoFolderListed, plat::PM_REMOVE))
      plat::DispatchMessage(&m);
  }
  return true;
}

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
