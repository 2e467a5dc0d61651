/*
 * Builds every page the shell frame shows and hands them over in one `ShellPages`. Each page is
 * made on the heap for `frame`, owned by its `ShellPages` slot and published, as the same object,
 * through that page's event pointer. The photo page and the setting page get extra wiring: the
 * frame's photo item drawer and the `showSettingPage` callback both capture a raw pointer to their
 * page. Those callbacks therefore stay usable only while the returned `ShellPages` still owns
 * those two pages.
 */
#include "lounge/shell/shell_pages_factory.h"

#include <memory>
#include <utility>

#include "lounge/pages/authoring/authoring_page.h"
#include "lounge/pages/music/music_page.h"
#include "lounge/pages/photo/photo_page.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/pages/record/record_page.h"
#include "lounge/pages/home/root_page.h"
#include "lounge/pages/movie/movie_page.h"
#include "lounge/pages/radio/radio_page.h"
#include "lounge/pages/setting/setting_page.h"
#include "lounge/pages/tv/tv_page.h"
#include "lounge/pages/video/video_page.h"

namespace {

// Makes a `Page` for `frame`, keeps it in `slot` and hands it out as its
// event table too; returns it for the wiring a page needs beyond that.
template <class Page, class Events>
Page* MakePage(IShellFrame& frame, std::unique_ptr<CShellPage>& slot, Events*& events) {
  auto page = std::make_unique<Page>(frame);
  Page* made = page.get();
  // The event pointer is taken before the move; moving the `unique_ptr` into `slot` leaves the
  // object where it is, so `made` and `events` stay valid.
  events = made;
  slot = std::move(page);
  return made;
}

}  // namespace

ShellPages MakeShellPages(IShellFrame& frame) {
  ShellPages pages;
  MakePage<CRootPage>(frame, pages.root, pages.homeEvents);
  MakePage<CMoviePage>(frame, pages.movie, pages.movieEvents);
  MakePage<CAuthoringPage>(frame, pages.authoring, pages.authoringEvents);
  MakePage<CMusicPage>(frame, pages.music, pages.musicEvents);

  CPhotoPage* photoPage = MakePage<CPhotoPage>(frame, pages.photo, pages.photoEvents);
  // Only the archive and highlight draw messages reach the page; any other message is ignored.
  // `wParam` and `lParam` are narrowed to `int` as the two draw arguments.
  frame.SetPhotoItemDrawer([photoPage](plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    const int first = static_cast<int>(wParam);
    const int second = static_cast<int>(lParam);
    if (msg == kPhotoDrawArchiveItem) photoPage->DrawArchiveItem(first, second);
    if (msg == kPhotoDrawHighlightItem) photoPage->DrawHighlightItem(first, second);
  });

  MakePage<CRecordPage>(frame, pages.record, pages.recordEvents);
  MakePage<CRadioPage>(frame, pages.radio, pages.radioEvents);
  MakePage<CTvPage>(frame, pages.tv, pages.tvEvents);
  MakePage<CVideoPage>(frame, pages.video, pages.videoEvents);

  CSettingPage* settingPage = MakePage<CSettingPage>(frame, pages.setting, pages.settingEvents);
  // Like the drawer, this callback holds no ownership and relies on `pages.setting` keeping the
  // setting page alive.
  pages.showSettingPage = [settingPage] { return settingPage->ShowSettingPage(); };

  return pages;
}
