// The lounge program's description of its screen (a script's describe step,
// lounge/shell/screen_description.h) read back into facts a test can ask.
#pragma once

#include <cctype>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace app_test {

struct DescribedRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
  int midX() const { return (left + right) / 2; }
  int midY() const { return (top + bottom) / 2; }
  bool operator==(const DescribedRect&) const = default;
};

// A list entry, button or page link: "item", "action", "link", "button",
// "pagelink"; list -1 for buttons and page links.
struct DescribedElement {
  std::string kind;
  int list = -1;
  int index = -1;
  std::string name;    // the action or link name; empty for items
  std::string target;  // a link's page
  bool shown = false, enabled = false, checked = false, pressed = false, highlighted = false;
  DescribedRect rect;
  std::string mark;  // an item's mark as its row was last drawn ("st_check"); empty for none
};

struct DescribedList {
  int index = -1;
  std::string name;
  bool shown = false;
  int top = 0, count = 0, slots = 0;
  DescribedRect rect;
};

struct DescribedText {
  std::string window;   // page, caption, playback, osd, message, other
  std::string element;  // the element it belongs to, or empty
  DescribedRect rect;
  std::string colour;   // RRGGBB
  std::string text;
};

struct DescribedFocus {
  int list = -1, entry = -1;
  std::string kind;  // item, action, link; empty for none
  int index = -1;
  std::string name;
  DescribedRect rect;
};

// The elements of one skin page: the active page or a bar.
struct DescribedPage {
  std::string layout;
  DescribedFocus focus;
  std::vector<DescribedList> lists;
  std::vector<DescribedElement> elements;
  std::vector<std::pair<std::string, std::string>> hotkeys;  // key name, action

  const DescribedElement* Find(const std::string& kind, const std::string& name) const {
    for (const DescribedElement& e : elements)
      if (e.kind == kind && e.name == name) return &e;
    return nullptr;
  }
  const DescribedElement* Entry(int list, const std::string& kind, int index) const {
    for (const DescribedElement& e : elements)
      if (e.list == list && e.kind == kind && e.index == index) return &e;
    return nullptr;
  }
  const DescribedList* List(int index) const {
    for (const DescribedList& l : lists)
      if (l.index == index) return &l;
    return nullptr;
  }
};

struct DescribedScreen {
  int width = 0, height = 0;
  std::string hash;
  std::string page;  // root, movie, music ...
  bool home = false;
  DescribedPage active;
  bool captionShown = false, playbackShown = false;
  DescribedRect captionRect, playbackRect;
  DescribedPage caption, playback;
  bool osdShown = false;
  std::string osdText;
  bool messageShown = false;
  std::vector<DescribedText> texts;
  std::string raw;  // the description as the program wrote it
  int turn = 0;     // the crawl's turn that read it
};

namespace described_detail {

// Splits a line into words; a quoted word keeps its spaces, with \" \\ \n
// read back.
inline std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          ++i;
          word += line[i] == 'n' ? '\n' : line[i] == 'r' ? '\r' : line[i];
        } else {
          word += line[i];
        }
      }
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ') word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

inline int Int(const std::vector<std::string>& w, std::size_t i) {
  return i < w.size() ? std::atoi(w[i].c_str()) : 0;
}

// The value after `key` in the words, from `from` on.
inline std::string After(const std::vector<std::string>& w, const std::string& key, std::size_t from = 0) {
  for (std::size_t i = from; i + 1 < w.size(); ++i)
    if (w[i] == key) return w[i + 1];
  return {};
}

inline DescribedRect RectAfter(const std::vector<std::string>& w) {
  for (std::size_t i = 0; i + 4 < w.size(); ++i)
    if (w[i] == "rect") return {Int(w, i + 1), Int(w, i + 2), Int(w, i + 3), Int(w, i + 4)};
  return {};
}

inline void ReadPageLine(DescribedPage& page, const std::vector<std::string>& w) {
  const std::string& what = w[0];
  if (what == "layout" && w.size() > 1) {
    page.layout = w[1];
  } else if (what == "focus" && w.size() > 1 && w[1] == "list") {
    page.focus = {Int(w, 2), Int(w, 5), w.size() > 6 ? w[6] : "", Int(w, 7), w.size() > 8 ? w[8] : "", RectAfter(w)};
  } else if (what == "list") {
    page.lists.push_back({Int(w, 1), w.size() > 2 ? w[2] : "", After(w, "shown") == "1", std::atoi(After(w, "top").c_str()),
                          std::atoi(After(w, "count").c_str()), std::atoi(After(w, "slots").c_str()), RectAfter(w)});
  } else if (what == "item" || what == "action" || what == "link" || what == "button" || what == "pagelink") {
    DescribedElement e;
    e.kind = what;
    std::size_t next = 1;
    if (what == "item" || what == "action" || what == "link") e.list = Int(w, next++);
    e.index = Int(w, next++);
    if (what != "item" && next < w.size()) e.name = w[next++];
    e.target = After(w, "target");
    e.shown = After(w, "shown") == "1";
    e.enabled = After(w, "enabled") == "1";
    e.checked = After(w, "checked") == "1";
    e.pressed = After(w, "pressed") == "1";
    e.highlighted = After(w, "highlighted") == "1";
    e.rect = RectAfter(w);
    if (what == "item") e.mark = After(w, "mark");
    page.elements.push_back(std::move(e));
  } else if (what == "hotkey" && w.size() > 2) {
    page.hotkeys.emplace_back(w[1], w[2]);
  }
}

}  // namespace described_detail

inline DescribedScreen ReadDescription(const std::string& text) {
  using namespace described_detail;
  DescribedScreen screen;
  screen.raw = text;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    const std::string& what = w[0];
    if (what == "screen") {
      screen.width = Int(w, 1);
      screen.height = Int(w, 2);
      screen.hash = After(w, "hash");
    } else if (what == "page" && w.size() > 1) {
      screen.page = w[1];
      screen.home = After(w, "home") == "1";
    } else if ((what == "caption" || what == "playback") && w.size() > 1) {
      const bool caption = what == "caption";
      if (w[1] == "shown") {
        (caption ? screen.captionShown : screen.playbackShown) = w.size() > 2 && w[2] == "1";
        (caption ? screen.captionRect : screen.playbackRect) = RectAfter(w);
      } else {
        ReadPageLine(caption ? screen.caption : screen.playback, {w.begin() + 1, w.end()});
      }
    } else if (what == "osd") {
      screen.osdShown = After(w, "shown") == "1";
      screen.osdText = After(w, "text");
    } else if (what == "message") {
      screen.messageShown = After(w, "shown") == "1";
    } else if (what == "text" && w.size() >= 11) {
      screen.texts.push_back({w[1], w[2], RectAfter(w), After(w, "colour"), w.back()});
    } else {
      ReadPageLine(screen.active, w);
    }
  }
  return screen;
}

}  // namespace app_test
