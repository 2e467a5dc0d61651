// The checks of a skin layout on a screen of a given size, as the program
// places it (one scale per page, centred between bands): no element outside
// its page or the screen, every element keeps its shape, no label wider than
// its rectangle. Shared by the skin's table over every layout and the visit
// that looks at the pages the program really shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "lounge/shell/app_services.h"
#include "lounge/skin/layout_reader.h"
#include "lounge/skin/layout_records.h"
#include "lounge/skin/page_fit.h"
#include "lounge/skin/skin_text.h"
#include "platform/core/types.h"

namespace skin_test {

struct ScreenSize {
  int width, height;
};

// The window sizes every page must keep its proportions at.
inline const std::vector<ScreenSize> kScreenSizes = {{1280, 720}, {1280, 800}, {1920, 1080}, {3840, 2160}};

inline std::string SizeName(const ScreenSize& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// One element of a layout: what it is and its layout rectangle.
struct SizedElement {
  std::string what;
  plat::RECT rect;
  const LayoutText* text = nullptr;  // set for texts and list texts
};

inline bool HasArea(const plat::RECT& r) { return r.right > r.left && r.bottom > r.top; }

inline std::vector<SizedElement> ElementsOf(const CLayoutReader& layout) {
  std::vector<SizedElement> out;
  for (const LayoutButton& b : layout.Buttons()) out.push_back({"button " + b.action, b.rect});
  for (const LayoutLink& l : layout.Links()) out.push_back({"link " + l.name, l.rect});
  for (const LayoutText& t : layout.Texts()) out.push_back({"text " + t.name, t.rect, &t});
  for (const LayoutImage& i : layout.StillImages()) out.push_back({"still image " + i.name, i.rect});
  for (const LayoutImage& i : layout.ProgressBars()) out.push_back({"progress " + i.name, i.rect});
  for (const LayoutIndicator& i : layout.Indicators()) out.push_back({"indicator " + i.name, i.rect});
  for (const CLayoutList& list : layout.Lists()) {
    out.push_back({"list " + list.name, list.rect});
    for (const LayoutListItem& item : list.items) {
      out.push_back({list.name + ": item " + item.name, item.rect});
      for (const plat::RECT& part : {item.textRect, item.iconRect, item.checkRect})
        if (HasArea(part)) out.push_back({list.name + ": part of item " + item.name, part});
    }
    for (const LayoutImage& a : list.actions) out.push_back({list.name + ": action " + a.name, a.rect});
    for (const LayoutIndicator& l : list.links) out.push_back({list.name + ": link " + l.name, l.rect});
    for (const LayoutText& t : list.texts) out.push_back({list.name + ": text " + t.name, t.rect, &t});
    for (const LayoutImage& i : list.images) out.push_back({list.name + ": image " + i.name, i.rect});
  }
  return out;
}

// Checks `layout` shown in `client` (a page: the whole screen; a bar: its
// window); labels are measured on `dc` with the registered string table.
// `beside` runs on each element too, for a caller's own rule.
template <typename Beside>
void ExpectLayoutFitsClient(const CLayoutReader& layout, const plat::RECT& client, plat::HDC dc, Beside beside) {
  int width = 0, height = 0;
  ASSERT_TRUE(layout.GetPageSize(width, height));
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  const plat::RECT area = FittedPageRect(width, height, client);
  // The page on the screen has the page's shape (to a pixel).
  EXPECT_LE(std::abs(static_cast<long>(area.right - area.left) * height -
                     static_cast<long>(area.bottom - area.top) * width),
            std::max(width, height))
      << "the page is stretched";
  for (const SizedElement& e : ElementsOf(layout)) {
    SCOPED_TRACE(e.what);
    const plat::RECT& r = e.rect;
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height) << "outside its page";
    const plat::RECT s = ScaleLayoutRect(r, width, height, client);
    EXPECT_TRUE(s.left >= client.left && s.top >= client.top && s.right <= client.right && s.bottom <= client.bottom)
        << "outside the screen";
    // Each element keeps its shape: width and height scaled alike, to the
    // pixel that truncation takes.
    const long lw = r.right - r.left, lh = r.bottom - r.top, sw = s.right - s.left, sh = s.bottom - s.top;
    if (s != client) {
      EXPECT_LE(std::abs(sw * lh - sh * lw), lw + lh) << "stretched";
    }
    // A label (a text that is a string-table key, on one line, drawn at its
    // rectangle's height) fits its rectangle.
    std::string label;
    if (e.text && !e.text->dynamicFit && e.text->align <= ALIGN_CENTER && LookupUIString(e.text->name, label) &&
        !label.empty()) {
      plat::RECT measured{};
      MeasureSkinText(measured, dc, s.left, s.top, s.right, s.bottom, UIStringOrEmpty(e.text->font), label,
                      e.text->align);
      EXPECT_LE(measured.right - measured.left, sw) << "the label \"" << label << "\" is cut";
    }
    beside(e);
  }
}

inline void ExpectLayoutFitsClient(const CLayoutReader& layout, const plat::RECT& client, plat::HDC dc) {
  ExpectLayoutFitsClient(layout, client, dc, [](const SizedElement&) {});
}

}  // namespace skin_test
