/*
 * Finds the colour under a drawn text by reading the skin layout and its pictures. Under picks the
 * topmost shown element at the text's centre, builds a cache key from the layout, the text's rect,
 * the page size and that element's kind, place and state, and calls Find only on a miss. Find
 * tries the element's four-frame state strip first, then the picture of a shown list under the
 * centre, and then the page background. Loaded layouts are cached per finder, while read pictures
 * sit in one static map that every finder shares.
 */
#include "tests/lounge/app/crawl_plates.h"

#include <algorithm>
#include <map>

#include "lounge/skin/gdi_handles.h"
#include "lounge/skin/layout_reader.h"
#include "lounge/skin/page_fit.h"
#include "lounge/skin/skin_bitmaps.h"
#include "platform/gdi/bitmap.h"

namespace app_test {

namespace {

// The pictures read so far, by file.
std::map<std::string, plat::SurfacePtr>& Pictures() {
  static std::map<std::string, plat::SurfacePtr> pictures;
  return pictures;
}

plat::SurfacePtr Picture(const std::string& file) {
  // try_emplace inserts an empty entry first, so a file that fails to load stays null in the map
  // and is never read again.
  auto [it, fresh] = Pictures().try_emplace(file);
  if (fresh) {
    BitmapPtr bitmap(LoadDibSectionFile(file));
    if (bitmap) it->second = std::make_shared<plat::Surface>(*plat::GetBitmapSurface(bitmap.get()));
  }
  return it->second;
}

// The colour most of `frame` (of `frames` side by side in the picture)
// has under `text`, the frame stretched over `over` (screen pixels).
std::optional<unsigned> MostUnder(const plat::Surface& picture, int frame, int frames, const DescribedRect& over,
                                  const DescribedRect& text) {
  // frameW is one frame of a strip laid side by side: a 400-pixel picture with 4 frames gives 100.
  const int frameW = picture.width() / frames, frameH = picture.height();
  // At least 1, so a zero-width or zero-height rect cannot divide by zero below.
  const int ow = std::max(1, over.right - over.left), oh = std::max(1, over.bottom - over.top);
  if (frameW <= 0 || frameH <= 0) return std::nullopt;
  // Maps a screen x into the frame and clamps it to [0, frameW]: with over.left 50, width 200 and
  // frameW 100, a text left of 150 gives (150-50)*100/200 = 50.
  const auto fx = [&](long x) { return std::clamp<long>((x - over.left) * frameW / ow, 0, frameW); };
  const auto fy = [&](long y) { return std::clamp<long>((y - over.top) * frameH / oh, 0, frameH); };
  std::map<unsigned, int> counts;
  for (long y = fy(text.top); y < fy(text.bottom); ++y)
    for (long x = fx(text.left); x < fx(text.right); ++x)
      ++counts[picture.pixel(static_cast<int>(frame * frameW + x), static_cast<int>(y)) & 0xFFFFFFu];
  // Empty when the text's rect maps to no pixel of the frame, for example when it lies wholly
  // outside `over`.
  if (counts.empty()) return std::nullopt;
  // On a tie, max_element keeps the first maximum, which is the lowest colour value, since the map
  // is ordered by key.
  return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

bool Holds(const DescribedRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The state an element is drawn in: 0 normal, 1 focused, 2 pressed or
// checked, 3 disabled.
int StateOf(const DescribedElement& e) {
  if (!e.enabled) return 3;
  if (e.checked) return 2;
  if (e.highlighted) return 1;
  return e.pressed ? 2 : 0;
}

const char* const kStates[4] = {"normal", "focused", "pressed", "disabled"};

}  // namespace

PlateFinder::PlateFinder() = default;
PlateFinder::~PlateFinder() = default;

const CLayoutReader* PlateFinder::Layout(const std::string& path) {
  auto [it, fresh] = layouts_.try_emplace(path);
  if (fresh) {
    auto layout = std::make_unique<CLayoutReader>(path);
    // A reader is kept only when LoadAll returns 1; otherwise a null entry stays cached and the
    // file is not loaded again.
    if (layout->LoadAll() == 1) it->second = std::move(layout);
  }
  return it->second.get();
}

std::optional<Plate> PlateFinder::Under(const DescribedPage& page, const DescribedRect& pageRect,
                                        const DescribedText& text) {
  const CLayoutReader* layout = Layout(page.layout);
  if (!layout) return std::nullopt;
  const int x = text.rect.midX(), y = text.rect.midY();
  // The topmost element there: links and buttons over the lists' links,
  // actions and items.
  const DescribedElement* top = nullptr;
  int rank = -1;
  for (const DescribedElement& e : page.elements) {
    if (!e.shown || !Holds(e.rect, x, y)) continue;
    // Page links rank over buttons, links, actions and items; the strict comparison below keeps
    // the earliest element on equal rank.
    const int r = e.kind == "pagelink" ? 4 : e.kind == "button" ? 3 : e.kind == "link" ? 2 : e.kind == "action" ? 1 : 0;
    if (r > rank) top = &e, rank = r;
  }
  // The page size is part of the key, so the same text on a differently sized page is looked up
  // anew.
  std::string key = page.layout + "|" + std::to_string(text.rect.left) + "," + std::to_string(text.rect.top) + "," +
                    std::to_string(text.rect.right) + "," + std::to_string(text.rect.bottom) + "|" +
                    std::to_string(pageRect.right) + "x" + std::to_string(pageRect.bottom);
  // The element's state is in the key, so a change of focus or press misses the cache and reads
  // another frame.
  if (top)
    key += "|" + top->kind + std::to_string(top->list) + "." + std::to_string(top->index) + ":" +
           std::to_string(StateOf(*top));
  const auto cached = found_.find(key);
  if (cached != found_.end()) return cached->second;
  // A nullopt result is cached as well, so a missing plate is not searched for twice.
  return found_[key] = Find(*layout, page, pageRect, text, top);
}

std::optional<Plate> PlateFinder::Find(const CLayoutReader& layout, const DescribedPage& page,
                                       const DescribedRect& pageRect, const DescribedText& text,
                                       const DescribedElement* top) {
  const int x = text.rect.midX(), y = text.rect.midY();
  if (top) {
    std::string image;
    if (top->kind == "item") {
      layout.GetListItemImage(image, top->index, top->list);
    } else if (top->kind == "action") {
      layout.GetListActionImage(image, top->index, top->list);
    } else if (top->kind == "link") {
      layout.GetListLinkImage(image, top->index, top->list);
    } else if (top->kind == "button") {
      layout.GetButtonImage(image, top->index);
    } else {
      layout.GetLinkImage(image, top->index);
    }
    const int state = StateOf(*top);
    // Without an element image, or when nothing maps under the text, the search falls through to
    // the lists and then the background.
    if (const plat::SurfacePtr picture = image.empty() ? nullptr : Picture(image))
      if (const auto rgb = MostUnder(*picture, state, 4, top->rect, text.rect)) {
        const std::string what = top->kind == "item" ? "item " + std::to_string(top->list) + " " + std::to_string(top->index)
                                                     : top->kind + " " + top->name;
        return Plate{*rgb, what + " " + kStates[state]};
      }
  }
  for (const DescribedList& list : page.lists) {
    std::string image;
    // A list image that is empty or ends in '/' is skipped like a list not under the centre.
    if (!list.shown || !Holds(list.rect, x, y) || !layout.GetListImage(image, list.index) || image.empty() ||
        image.back() == '/')
      continue;
    if (const plat::SurfacePtr picture = Picture(image))
      if (const auto rgb = MostUnder(*picture, 0, 1, list.rect, text.rect)) return Plate{*rgb, "list " + list.name};
  }
  std::string background;
  if (!layout.GetBackgroundImage(background)) return std::nullopt;
  const plat::SurfacePtr picture = Picture(background);
  if (!picture) return std::nullopt;
  int width = 0, height = 0;
  layout.GetPageSize(width, height);
  // The background is sampled over the rect FittedPageRect derives from the layout's page size and
  // pageRect, not over pageRect itself.
  const plat::RECT fitted =
      FittedPageRect(width, height, plat::RECT{pageRect.left, pageRect.top, pageRect.right, pageRect.bottom});
  const auto rgb = MostUnder(*picture, 0, 1, {fitted.left, fitted.top, fitted.right, fitted.bottom}, text.rect);
  if (!rgb) return std::nullopt;
  return Plate{*rgb, "background"};
}

}  // namespace app_test
