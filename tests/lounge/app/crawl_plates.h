// What lies under a text the program drew: the frame of the state strip of
// the element under it (a list item, list action, list link, button or
// link, in the state the element is drawn in), else the list's or the
// page's background, read from the installed layout and its pictures. The
// crawl's contrast check compares a text's colour with it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tests/lounge/app/described_screen.h"

class CLayoutReader;

namespace app_test {

struct Plate {
  unsigned rgb = 0;     // 0xRRGGBB, the colour most pixels under the text have
  std::string under;    // what it is: "item 0 3 focused", "background" ...
};

class PlateFinder {
 public:
  PlateFinder();
  ~PlateFinder();
  // The plate under `text` on `page` (the active page or a bar, drawn over
  // `pageRect` of the screen); nothing when the layout or picture is
  // missing.
  std::optional<Plate> Under(const DescribedPage& page, const DescribedRect& pageRect, const DescribedText& text);

 private:
  const CLayoutReader* Layout(const std::string& path);
  std::optional<Plate> Find(const CLayoutReader& layout, const DescribedPage& page, const DescribedRect& pageRect,
                            const DescribedText& text, const DescribedElement* top);
  std::map<std::string, std::unique_ptr<CLayoutReader>> layouts_;
  // What was found under a text at a place, by the layout, the element and
  // its state and the text's place.
  std::map<std::string, std::optional<Plate>> found_;
};

}  // namespace app_test
