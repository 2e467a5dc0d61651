#include "tests/lounge/app/crawler.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <deque>
#include <sstream>

#include "tests/lounge/app/crawl_plates.h"

namespace app_test {

namespace {

constexpr const char* kDirections[] = {"left", "right", "up", "down"};
// The deepest page a crawl follows from the home page.
constexpr int kMaxDepth = 8;
// How many turns a crawl may take to settle on a screen after an effect.
constexpr int kSettleTurns = 12;
// The time between two reads of a settling screen.
constexpr int kSettleGapMs = 40;
// How many snapshots of a page the text check keeps.
constexpr std::size_t kKeptSnapshots = 400;
constexpr double kMinimumContrast = 4.5;
// How often a crawl may start the program afresh.
constexpr int kMaxRestarts = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A clock, a date, a play time or a share ("12:05", "12/12/26", "45%"):
// texts that change by themselves.
bool IsTimeLike(const std::string& text) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsDigit(text[i])) continue;
    if (i + 3 < n + 0 && text[i + 1] == ':' && IsDigit(text[i + 2]) && IsDigit(text[i + 3])) return true;
    if (i + 1 < n && text[i + 1] == '%') return true;
    if (i + 2 < n && text[i + 1] == ' ' && text[i + 2] == '%') return true;
    if (i + 1 < n && text[i + 1] == '/') {
      const std::size_t second = text.find('/', i + 2);
      if (second != std::string::npos && second + 1 < n && IsDigit(text[second + 1]) && IsDigit(text[i + 2]))
        return true;
    }
  }
  return false;
}

// A position "n / m" (spaces around the numbers allowed): its two numbers.
bool ParsePosition(const std::string& text, int& n, int& of) {
  std::size_t at = 0;
  const auto spaces = [&] {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  };
  const auto number = [&](int& value) {
    const std::size_t begin = at;
    value = 0;
    while (at < text.size() && IsDigit(text[at]) && at - begin < 9) value = value * 10 + (text[at++] - '0');
    return at > begin && (at == text.size() || !IsDigit(text[at]));
  };
  spaces();
  if (!number(n)) return false;
  spaces();
  if (at >= text.size() || text[at++] != '/') return false;
  spaces();
  if (!number(of)) return false;
  spaces();
  return at == text.size();
}

std::string TextId(const DescribedText& t) {
  if (!t.element.empty() && t.element.rfind("item ", 0) != 0 && t.element.rfind("action ", 0) != 0 &&
      t.element.rfind("list ", 0) != 0 && t.element.rfind("button ", 0) != 0)
    return t.window + " " + t.element;
  return t.window + " @" + std::to_string(t.rect.left) + "," + std::to_string(t.rect.top);
}

void ElementLine(std::ostringstream& out, const DescribedElement& e, bool highlight) {
  out << e.kind << e.list << "." << e.index << e.name << e.shown << e.enabled << e.checked << e.pressed << e.mark;
  if (highlight) out << e.highlighted;
  out << ";";
}

// What a screen shows, less what changes by itself (the clock, play times,
// the screen's pixels) and the OSD, which comes and goes by itself. Without
// `focus`, also less where the focus is: the focus itself, the highlight
// marks, the texts' colours (a highlighted entry's text has another), the
// texts in `followers` and the texts that name one of `named` (outside the
// list rows): Return that only moves the focus does nothing.
std::string Signature(const DescribedScreen& s, bool focus = true, const std::set<std::string>* followers = nullptr,
                      const std::vector<std::string>& named = {}) {
  std::ostringstream out;
  out << s.page << "|" << s.active.layout << "|" << s.captionShown << s.playbackShown << s.messageShown << "|";
  if (focus) out << s.active.focus.list << "." << s.active.focus.kind << s.active.focus.index << "|";
  for (const DescribedList& l : s.active.lists) out << l.index << l.shown << "." << l.top << "." << l.count << ";";
  for (const DescribedElement& e : s.active.elements) ElementLine(out, e, focus);
  out << "|";
  for (const DescribedElement& e : s.playback.elements) ElementLine(out, e, false);
  out << "|";
  for (const DescribedText& t : s.texts) {
    if (IsTimeLike(t.text)) continue;
    if (!focus) {
      if (followers && followers->count(TextId(t))) continue;
      bool names = false;
      for (const std::string& label : named) names = names || NamesLabel(t.text, label);
      if (names) {
        bool inItem = false;
        for (const DescribedElement& e : s.active.elements)
          inItem = inItem || (e.kind == "item" && e.shown && t.rect.midX() >= e.rect.left &&
                              t.rect.midX() < e.rect.right && t.rect.midY() >= e.rect.top && t.rect.midY() < e.rect.bottom);
        if (!inItem) continue;
      }
    }
    out << t.window << t.element << t.rect.left << "," << t.rect.top << t.text;
    if (focus) out << t.colour;
    out << ";";
  }
  return out.str();
}

std::string EffectSignature(const DescribedScreen& s, const std::set<std::string>& followers,
                            const std::vector<std::string>& pressed) {
  return Signature(s, false, &followers, pressed);
}

CrawlEntry FocusOf(const DescribedScreen& s) {
  const DescribedFocus& f = s.active.focus;
  if (f.kind.empty()) return {};
  return {f.list, f.kind, f.index};
}

const DescribedElement* ElementOf(const DescribedScreen& s, const CrawlEntry& e) {
  return s.active.Entry(e.list, e.kind, e.index);
}

// The entries of shown lists that are shown and enabled; of a list that
// holds fewer rows than it has places, the places left empty are not.
std::vector<CrawlEntry> Focusable(const DescribedScreen& s) {
  std::vector<CrawlEntry> out;
  for (const DescribedElement& e : s.active.elements) {
    if (e.list < 0 || !e.shown || !e.enabled) continue;
    const DescribedList* list = s.active.List(e.list);
    if (!list || !list->shown) continue;
    if (e.kind == "item" && e.index >= list->count - list->top) continue;
    out.push_back({e.list, e.kind, e.index});
  }
  return out;
}

// The arrows scroll a list; its page buttons are for the mouse.
bool IsScrollButton(const std::string& name) { return name == "action pageup" || name == "action pagedown"; }

bool Inside(const DescribedRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The texts of the page inside an entry's place.
std::vector<std::string> LabelsOf(const DescribedScreen& s, const DescribedElement& e) {
  std::vector<std::string> labels;
  for (const DescribedText& t : s.texts)
    if (t.window == "page" && Inside(e.rect, t.rect.midX(), t.rect.midY())) labels.push_back(t.text);
  return labels;
}

std::map<std::string, std::string> TextsById(const DescribedScreen& s) {
  std::map<std::string, std::string> out;
  for (const DescribedText& t : s.texts) out[TextId(t)] += t.text;
  return out;
}

std::string Folder(const std::string& layout) {
  const auto at = layout.find('\\');
  return at == std::string::npos ? layout : layout.substr(0, at);
}

unsigned Rgb(const std::string& hex) { return static_cast<unsigned>(std::strtoul(hex.c_str(), nullptr, 16)); }

double Channel(unsigned value) {
  const double c = value / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(unsigned rgb) {
  return 0.2126 * Channel((rgb >> 16) & 0xFF) + 0.7152 * Channel((rgb >> 8) & 0xFF) + 0.0722 * Channel(rgb & 0xFF);
}

std::string Hex(unsigned rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06x", rgb & 0xFFFFFFu);
  return text;
}

}  // namespace

bool NamesLabel(const std::string& text, const std::string& label) {
  if (label.size() < 2) return false;
  for (std::size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1)) {
    const bool before = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
    const std::size_t end = at + label.size();
    const bool after = end >= text.size() || !std::isalnum(static_cast<unsigned char>(text[end]));
    if (before && after) return true;
  }
  return false;
}

double ContrastRatio(unsigned rgbA, unsigned rgbB) {
  const double a = Luminance(rgbA), b = Luminance(rgbB);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::string Crawler::ElementName(const DescribedScreen& screen, const CrawlEntry& entry) const {
  const DescribedElement* e = ElementOf(screen, entry);
  if (!e) return entry.kind + " ?";
  if (entry.kind != "item") return entry.kind + " " + e->name;
  std::string label;
  for (const std::string& l : LabelsOf(screen, *e))
    if (!IsTimeLike(l)) {
      label = l;
      break;
    }
  if (label.empty()) label = "#" + std::to_string(entry.index);
  if (!o_.sandboxDir.empty())
    for (std::size_t at = label.find(o_.sandboxDir); at != std::string::npos; at = label.find(o_.sandboxDir))
      label.replace(at, o_.sandboxDir.size(), "<sandbox>");
  return "item " + label;
}

std::vector<std::string> Crawler::Explored() const {
  std::vector<std::string> out;
  for (const auto& [layout, k] : pages_)
    if (k.explored) out.push_back(layout);
  return out;
}

void Crawler::Report(Finding finding) {
  if (!reported_.insert(finding).second) return;
  if (std::getenv("MARIVEL_CRAWL_TRACE"))
    std::fprintf(stderr, "finding %s | %s | %s | %s; the screen at turn %d:\n%s", finding.kind.c_str(),
                 finding.layout.c_str(), finding.element.c_str(), finding.what.c_str(), S().Now().turn,
                 S().Now().raw.c_str());
  findings_.push_back(std::move(finding));
}

bool Crawler::Owned(const std::string& layout) const {
  return std::find(o_.folders.begin(), o_.folders.end(), Folder(layout)) != o_.folders.end();
}

bool Crawler::Lost(const std::string& where) {
  if (!S().Alive()) {
    Report({"lost", where, "", "the program ended"});
    lost_ = true;
  }
  return lost_;
}

// ---- moving around ----

void Crawler::Note(const std::string& layout) {
  const DescribedScreen& now = S().Now();
  CheckContrast(now);
  if (now.active.layout != layout) return;
  PageKnowledge& k = pages_[layout];
  if (k.seen.size() < kKeptSnapshots) k.seen.push_back(now);
}

bool Crawler::Move(const std::string& layout, const std::string& key) {
  PageKnowledge& k = pages_[layout];
  const DescribedScreen before = S().Now();
  const CrawlEntry from = FocusOf(before);
  if (!S().Key(key)) return false;
  const DescribedScreen& after = S().Now();
  if (after.active.layout != layout) return false;
  const CrawlEntry to = FocusOf(after);
  if (from.valid() && to.valid()) k.moves[from][key] = to;
  if (to.valid()) k.reached.insert(to);
  // Texts that changed as the focus moved follow it.
  if (from.valid() && to.valid() && !(from == to)) {
    const auto a = TextsById(before), b = TextsById(after);
    std::set<std::string> ids;
    for (const auto& [id, text] : a) ids.insert(id);
    for (const auto& [id, text] : b) ids.insert(id);
    for (const std::string& id : ids) {
      const auto x = a.find(id), y = b.find(id);
      if ((x == a.end() || y == b.end() || x->second != y->second) && ++k.changedWithMoves[id] >= 2)
        k.followers.insert(id);
    }
  }
  Note(layout);
  return true;
}

bool Crawler::FocusOn(const std::string& layout, const CrawlEntry& target) {
  PageKnowledge& k = pages_[layout];
  for (int attempt = 0; attempt < 120; ++attempt) {
    if (S().Now().active.layout != layout) return false;
    const CrawlEntry at = FocusOf(S().Now());
    if (at == target) return true;
    if (!at.valid()) {
      // Without a focus, an arrow gives the first entry the focus.
      if (!Move(layout, "down")) return false;
      continue;
    }
    // The shortest way over the moves known; where there is none (the page
    // changed: an entry came or went), the nearest arrow not tried yet.
    std::map<CrawlEntry, std::pair<CrawlEntry, std::string>> via;
    std::deque<CrawlEntry> queue{at};
    via[at] = {at, ""};
    CrawlEntry untried;
    std::string untriedKey;
    while (!queue.empty() && !via.count(target)) {
      const CrawlEntry node = queue.front();
      queue.pop_front();
      for (const char* d : kDirections)
        if (untriedKey.empty() && !k.moves[node].count(d)) {
          untried = node;
          untriedKey = d;
        }
      for (const auto& [key, next] : k.moves[node])
        if (!via.count(next)) {
          via[next] = {node, key};
          queue.push_back(next);
        }
    }
    CrawlEntry goal = target;
    std::string last;
    if (!via.count(target)) {
      if (untriedKey.empty()) return false;
      goal = untried;
      last = untriedKey;
    }
    if (goal == at) {
      if (!Move(layout, last)) return false;
      continue;
    }
    std::string first;
    for (CrawlEntry node = goal; !(node == at); node = via[node].first) first = via[node].second;
    if (!Move(layout, first)) return false;
  }
  return false;
}

void Crawler::LearnMoves(const std::string& layout) {
  PageKnowledge& k = pages_[layout];
  if (!FocusOf(S().Now()).valid()) {
    if (Focusable(S().Now()).empty()) return;
    Move(layout, "down");
  }
  if (!FocusOf(S().Now()).valid()) return;
  k.reached.insert(FocusOf(S().Now()));
  // Each turn: the nearest entry (over the moves known) with an arrow not
  // tried yet, and that arrow.
  for (int guard = 0; guard < 4000; ++guard) {
    if (S().Now().active.layout != layout && !GoTo(layout)) return;
    const CrawlEntry at = FocusOf(S().Now());
    if (!at.valid()) return;
    // Every entry reached: the other arrows are learned when a way needs them.
    const std::vector<CrawlEntry> all = Focusable(S().Now());
    if (std::all_of(all.begin(), all.end(), [&](const CrawlEntry& e) { return k.reached.count(e) != 0; })) break;
    std::deque<CrawlEntry> queue{at};
    std::set<CrawlEntry> queued{at};
    CrawlEntry next;
    const char* key = nullptr;
    while (!queue.empty() && !key) {
      const CrawlEntry node = queue.front();
      queue.pop_front();
      for (const char* d : kDirections)
        if (!k.moves[node].count(d)) {
          next = node;
          key = d;
          break;
        }
      for (const auto& [d, to] : k.moves[node])
        if (queued.insert(to).second) queue.push_back(to);
    }
    if (!key) break;
    if (!FocusOn(layout, next)) {
      k.moves[next][key] = next;  // cannot get there again: give up on it
      continue;
    }
    if (!Move(layout, key)) {
      // The arrow left the page: not a way to move on it.
      k.moves[next][key] = next;
      if (Lost(layout) || !GoTo(layout)) return;
    }
  }
  for (const CrawlEntry& e : Focusable(S().Now())) {
    const std::string name = ElementName(S().Now(), e);
    if (!k.reached.count(e) && !IsScrollButton(name) && !o_.skip.count(layout + "|" + name) &&
        !o_.skip.count("*|" + name))
      Report({"unreachable", layout, name, "the arrows never bring the focus there"});
  }
}

bool Crawler::Homeward(const std::string& how) {
  for (int press = 0; press < o_.homePresses && !S().Now().home; ++press) {
    const DescribedScreen before = S().Now();
    const DescribedElement* back = before.caption.Find("button", "Back");
    if (how == "back" && before.captionShown && back && back->shown && before.captionRect.bottom > 0) {
      if (!S().Click(back->rect.midX(), back->rect.midY())) return false;
    } else if (!S().Key("escape")) {
      // Where the caption bar does not show (a picture over the whole
      // screen), a person goes on with Escape.
      return false;
    }
    const std::string was = Signature(before);
    const bool moved = S().Await([&](const DescribedScreen& now) { return Signature(now) != was; }, o_.effectBoundMs);
    const DescribedScreen& now = S().Now();
    // A stop notice already up before the press (the crawl's own Stop a
    // moment ago, or Rip now stopping a track) says nothing about Back.
    const bool stoppedBefore = before.osdShown && before.osdText == o_.stopText;
    if (!now.home && now.page == before.page && now.active.layout != before.active.layout && now.osdShown &&
        now.osdText == o_.stopText && !stoppedBefore)
      Report({"stops", before.active.layout, how == "escape" ? "key escape" : "caption Back",
              "going back to " + now.active.layout + " stopped what played"});
    if (!moved) break;  // the next press would do nothing either
  }
  return S().Now().home;
}

bool Crawler::GoHome(bool check) {
  const std::string from = S().Now().active.layout;
  if (!check && !S().Now().home) {
    // On the way somewhere else: the caption bar's Home button, where it
    // shows, is the one sure way.
    const DescribedElement* button = S().Now().caption.Find("button", "Home");
    if (button && button->shown && S().Now().captionShown && S().Now().captionRect.bottom > 0 &&
        S().Click(button->rect.midX(), button->rect.midY()) &&
        S().Await([](const DescribedScreen& now) { return now.home; }, o_.effectBoundMs))
      return true;
  }
  const bool home = Homeward("escape");
  if (check && !from.empty() && !pages_[from].homeChecked.count("escape")) {
    pages_[from].homeChecked.insert("escape");
    if (!home) Report({"escape", from, "key escape", "Escape leaves " + S().Now().active.layout + " on the screen"});
  }
  if (home) return true;
  // The caption bar's Home button, where Escape does not lead home.
  if (const DescribedElement* button = S().Now().caption.Find("button", "Home");
      button && button->shown && S().Now().captionShown) {
    S().Click(button->rect.midX(), button->rect.midY());
    S().Await([](const DescribedScreen& now) { return now.home; }, o_.effectBoundMs);
  }
  return S().Now().home;
}

void Crawler::LookAround(const std::string& layout) {
  const CrawlEntry at = FocusOf(S().Now());
  if (at.kind != "item") return;
  PageKnowledge& k = pages_[layout];
  for (const auto& [key, to] : k.moves[at]) {
    if (to == at || to.kind != "item") continue;
    for (const auto& [back, again] : k.moves[to])
      if (again == at) {
        if (Move(layout, key) && FocusOf(S().Now()) == to) Move(layout, back);
        return;
      }
  }
}

void Crawler::Settle(int agreeing) {
  // A page loads in steps (a folder read, pictures made): the screen is
  // taken as settled once a few reads in a row, some time apart, agree.
  int same = 0;
  for (int turn = 0; turn < kSettleTurns && same < agreeing; ++turn) {
    const std::string seen = Signature(S().Now());
    if (!S().Do({"wait " + std::to_string(kSettleGapMs)})) return;
    same = Signature(S().Now()) == seen ? same + 1 : 0;
  }
}

bool Crawler::Restart() {
  if (!o_.restart || restarts_ >= kMaxRestarts) return false;
  ++restarts_;
  int exitCode = -1;
  session_ = o_.restart(exitCode);
  if (exitCode != 0)
    Report({"exit", "", "", "the program ended with " + std::to_string(exitCode) + " when closed for a fresh start"});
  if (!session_ || !S().Started()) {
    Report({"lost", "", "", "the program did not start again"});
    lost_ = true;
    return false;
  }
  Note(S().Now().active.layout);
  return true;
}

bool Crawler::GoTo(const std::string& layout) {
  if (GoToOnce(layout)) return true;
  PageKnowledge& k = pages_[layout];
  if (lost_ || !k.pathBroken || !Restart()) return false;
  // The program's state kept the page away (a module back where it was
  // left, a picture that no longer answers): after a fresh start the way
  // must lead there again.
  const std::string broken = k.brokenWay;
  k.pathBroken = false;
  if (GoToOnce(layout)) {
    Report({"lost", layout, broken, "the way there no longer led there, until the program started afresh"});
    return true;
  }
  return false;
}

bool Crawler::GoToOnce(const std::string& layout) {
  if (Lost(layout)) return false;
  if (S().Now().active.layout == layout) return true;
  const PageKnowledge& k = pages_[layout];
  if (!GoHome(false)) {
    Report({"lost", S().Now().active.layout, "", "neither Escape nor the caption's Home leads home"});
    lost_ = true;
    return false;
  }
  for (const CrawlStep& step : k.path) {
    if (S().Now().active.layout != step.from) return false;
    if (step.focus.valid() && !FocusOn(step.from, step.focus)) return false;
    const auto arrived = [&](const DescribedScreen& now) { return now.active.layout == step.to; };
    if (!S().Key(step.key)) return false;
    // A key the page was not ready for (a picture still starting) is
    // pressed again, as a person would.
    if (!S().Await(arrived, o_.effectBoundMs) && S().Now().active.layout == step.from) {
      if (!S().Key(step.key)) return false;
    }
    if (!S().Await(arrived, o_.effectBoundMs)) {
      // The way has changed (a module comes back to the page it was left
      // on): the page it leads to now is reached this way, the page sought
      // has to be found again.
      std::vector<CrawlStep> detour(k.path.begin(), k.path.begin() + (&step - k.path.data()));
      CrawlStep taken = step;
      taken.to = S().Now().active.layout;
      detour.push_back(taken);
      if (!S().Now().home) Register(taken.to, detour);
      pages_[layout].pathBroken = true;
      pages_[layout].brokenWay = "key " + step.key + " on " + step.from + " (to " + taken.to + ")";
      return false;
    }
    if (&step == &k.path.back()) Settle(1);
    Note(step.to);
  }
  return S().Now().active.layout == layout;
}

// ---- exploring ----

bool Crawler::Follow(const std::string& layout, const CrawlStep& step, int depth) {
  const DescribedScreen& after = S().Now();
  if (after.home) return false;
  if (after.active.layout != layout) {
    const std::string to = after.active.layout;
    std::vector<CrawlStep> path = pages_[layout].path;
    CrawlStep taken = step;
    taken.to = to;
    path.push_back(taken);
    Register(to, path);
    if (!pages_[to].firstFocusSeen) {
      pages_[to].firstFocusSeen = true;
      pages_[to].firstFocus = FocusOf(after);
    }
    Note(to);
    if (Owned(to) && !pages_[to].explored && depth < kMaxDepth) Explore(to, depth + 1);
    return false;
  }
  Note(layout);
  return true;
}

bool Crawler::ExploreEntries(const std::string& layout, int depth) {
  PageKnowledge& k = pages_[layout];
  if (!GoTo(layout)) return false;
  std::vector<CrawlEntry> targets;
  const std::vector<CrawlEntry> focusable = Focusable(S().Now());
  for (const CrawlEntry& e : k.reached)
    if (std::find(focusable.begin(), focusable.end(), e) != focusable.end()) targets.push_back(e);
  // The entries are pressed on the page as it is after the press before
  // (another folder of the same grid is the same page); an entry the page no
  // longer offers is tried once more on a fresh arrival.
  for (int round = 0; round < 2; ++round) {
    std::vector<CrawlEntry> later;
    if (round == 1) {
      if (std::none_of(targets.begin(), targets.end(), [&](const CrawlEntry& t) { return !k.pressed.count(t); }))
        break;
      if (!S().Now().home && !GoHome(false)) return false;
    }
    for (const CrawlEntry& target : targets) {
      if (Lost(layout)) return false;
      if (k.pressed.count(target)) continue;
      if (!GoTo(layout)) return false;
      const std::vector<CrawlEntry> offered = Focusable(S().Now());
      if (std::find(offered.begin(), offered.end(), target) == offered.end() || !FocusOn(layout, target)) {
        if (std::getenv("MARIVEL_CRAWL_TRACE"))
          std::fprintf(stderr, "cannot focus %s: %s %d %d\n", layout.c_str(), target.kind.c_str(), target.list,
                       target.index);
        later.push_back(target);
        continue;
      }
      k.pressed.insert(target);
      const DescribedScreen before = S().Now();
      const DescribedElement* element = ElementOf(before, target);
      if (!element || !element->shown || !element->enabled) continue;
      const std::string name = ElementName(before, target);
      if (o_.skip.count(layout + "|" + name) || o_.skip.count("*|" + name)) continue;
      if (const Finding dead{"dead", layout, name, "known, not pressed again"}; o_.known && o_.known(dead)) {
        Report(dead);
        continue;
      }
      if (std::getenv("MARIVEL_CRAWL_TRACE")) std::fprintf(stderr, "press %s: %s\n", layout.c_str(), name.c_str());
      if (!S().Key("return")) return false;
      std::vector<std::string> labels;
      for (const std::string& l : LabelsOf(before, *element))
        if (!IsTimeLike(l)) labels.push_back(l);
      const std::string was = EffectSignature(before, k.followers, labels);
      const bool effect = S().Await(
          [&](const DescribedScreen& now) {
            return EffectSignature(now, k.followers, labels) != was ||
                   (now.osdShown && (!before.osdShown || now.osdText != before.osdText)) ||
                   now.messageShown != before.messageShown;
          },
          o_.effectBoundMs);
      if (Lost(layout)) return false;
      if (effect && std::getenv("MARIVEL_CRAWL_TRACE")) {
        // What changed, for whoever reads the trace.
        std::istringstream a(was), b(EffectSignature(S().Now(), k.followers, labels));
        std::set<std::string> old;
        for (std::string line; std::getline(a, line, ';');) old.insert(line);
        int shown = 0;
        for (std::string line; std::getline(b, line, ';') && shown < 6;)
          if (!old.count(line)) std::fprintf(stderr, "  now: %s\n", line.c_str()), ++shown;
      }
      if (!effect) {
        Report({"dead", layout, name, "Return changes nothing on the screen and shows no message"});
        continue;
      }
      if (S().Now().messageShown) {
        S().Key("return");  // the message box's answer
        continue;
      }
      Settle();
      // Entering a folder or a list by one of its rows puts the focus on
      // something to do there, not on the way back out.
      if (target == k.firstFocus && !k.path.empty() && k.path.back().key == "return" &&
          k.path.back().focus.kind == "item" && S().Now().active.layout == k.path.back().from &&
          S().Now().active.layout != layout)
        Report({"first-focus", layout, name,
                "arriving, the focus is on it, and its Return leads back to " + S().Now().active.layout});
      Follow(layout, {layout, target, "return", ""}, depth);
    }
    for (const CrawlEntry& t : later) k.pressed.erase(t);
  }
  return true;
}

void Crawler::ExploreHotkeys(const std::string& layout, int depth) {
  static const std::set<std::string> kNotTried = {"escape", "back",     "left", "right", "up", "down", "return",
                                                  "add",    "subtract", "f8",   "f1",    "0",  "1",    "2",
                                                  "3",      "4",        "5",    "6",     "7",  "8",    "9"};
  if (!GoTo(layout)) return;
  std::vector<std::string> keys;
  // On a page with nothing to focus (a picture over the screen) Return is a
  // key a person tries.
  if (Focusable(S().Now()).empty()) keys.push_back("return");
  for (const auto& [key, action] : S().Now().active.hotkeys)
    if (!kNotTried.count(key) && std::find(keys.begin(), keys.end(), key) == keys.end() &&
        !o_.skip.count(layout + "|key " + key) && !o_.skip.count("*|key " + key))
      keys.push_back(key);
  for (const std::string& key : keys) {
    if (Lost(layout)) return;
    if (!GoTo(layout)) return;
    if (!S().Key(key)) return;
    if (S().Now().messageShown) {
      S().Key("return");
      continue;
    }
    Follow(layout, {layout, {}, key, ""}, depth);
  }
}

void Crawler::CheckWayHome(const std::string& layout, const std::string& how) {
  PageKnowledge& k = pages_[layout];
  if (k.homeChecked.count(how)) return;
  if (const Finding stuck{how, layout, how == "escape" ? "key escape" : "caption Back", "known, not tried again"};
      o_.known && o_.known(stuck)) {
    k.homeChecked.insert(how);
    Report(stuck);
    return;
  }
  // Always from a fresh arrival: what the crawl pressed before on the page
  // is not what a person coming back sees.
  if (!S().Now().home && !GoHome(false)) return;
  if (!GoTo(layout)) return;
  // A look to either side shows which texts follow the focus.
  LookAround(layout);
  if (how == "escape") {
    GoHome(true);
    return;
  }
  const DescribedScreen before = S().Now();
  const DescribedElement* back = before.caption.Find("button", "Back");
  if (!before.captionShown || !back || !back->shown || before.captionRect.bottom <= 0) return;  // no caption bar
  k.homeChecked.insert(how);
  if (!Homeward("back"))
    Report({"back", layout, "caption Back", "the caption's Back leaves " + S().Now().active.layout + " on the screen"});
}

void Crawler::Register(const std::string& layout, std::vector<CrawlStep> path) {
  PageKnowledge& k = pages_[layout];
  if (!k.path.empty() && !k.pathBroken) return;
  k.path = std::move(path);
  k.pathBroken = false;
}

void Crawler::Explore(const std::string& layout, int depth) {
  PageKnowledge& k = pages_[layout];
  if (k.finished || k.pathBroken || lost_) return;
  if (k.explored && depth > 0) return;  // in hand further up; resumed from Run
  if (++k.attempts > 3) return;
  k.explored = true;
  if (!GoTo(layout)) return;
  if (!k.movesLearned) {
    k.movesLearned = true;
    LearnMoves(layout);
  }
  if (!ExploreEntries(layout, depth) || k.pathBroken) return;
  if (!k.hotkeysDone) {
    ExploreHotkeys(layout, depth);
    if (k.pathBroken) return;
    k.hotkeysDone = true;
  }
  CheckWayHome(layout, "escape");
  CheckWayHome(layout, "back");
  k.finished = !k.pathBroken;
}

bool Crawler::Run() {
  if (!S().Started()) {
    Report({"lost", "", "", "the program showed no home page"});
    return false;
  }
  Note(S().Now().active.layout);
  const std::string home = S().Now().active.layout;
  PageKnowledge& root = pages_[home];
  root.explored = true;
  // The module's home entry leads to its first page.
  CrawlEntry entry;
  for (const DescribedElement& e : S().Now().active.elements)
    if (e.kind == "action" && e.name == o_.homeEntry && e.shown) entry = {e.list, e.kind, e.index};
  if (!entry.valid()) {
    Report({"lost", home, "action " + o_.homeEntry, "the home page does not offer it"});
    return false;
  }
  LearnMoves(home);
  if (!FocusOn(home, entry)) {
    Report({"unreachable", home, "action " + o_.homeEntry, "the arrows never bring the focus there"});
    return false;
  }
  const DescribedScreen before = S().Now();
  S().Key("return");
  if (!S().Await([&](const DescribedScreen& now) { return now.active.layout != home; }, o_.effectBoundMs)) {
    Report({"dead", home, "action " + o_.homeEntry, "Return changes nothing on the screen and shows no message"});
    return false;
  }
  Settle();
  const std::string first = S().Now().active.layout;
  pages_[first].path = {{home, entry, "return", first}};
  pages_[first].firstFocusSeen = true;
  pages_[first].firstFocus = FocusOf(S().Now());
  Note(first);
  Explore(first, 1);
  // Pages left half done (their way changed meanwhile) or found on a
  // detour, until none is left that can be reached.
  for (bool progress = true; progress && !lost_;) {
    progress = false;
    for (auto& [layout, k] : pages_) {
      if (k.finished || k.pathBroken || !Owned(layout) || k.path.empty() || k.attempts >= 3) continue;
      Explore(layout, 0);
      progress = true;
      break;
    }
  }
  CheckTexts();
  if (!lost_) GoHome(false);
  return !lost_;
}

// ---- checks over what was seen ----

void Crawler::CheckTexts() {
  const bool trace = std::getenv("MARIVEL_CRAWL_TRACE") != nullptr;
  for (const auto& [layout, k] : pages_) {
    if (trace)
      for (const std::string& id : k.followers) std::fprintf(stderr, "follower %s: %s\n", layout.c_str(), id.c_str());
    for (const DescribedScreen& screen : k.seen) {
      const CrawlEntry focus = FocusOf(screen);
      if (focus.kind != "item") continue;
      const DescribedList* list = screen.active.List(focus.list);
      const DescribedElement* focused = ElementOf(screen, focus);
      if (!list || !focused) continue;
      const std::vector<std::string> own = LabelsOf(screen, *focused);
      // The other entries' names (not those the focused one shares, nor the
      // selected entry's: a text may name what plays).
      std::vector<std::pair<std::string, std::string>> others;  // label, entry
      for (const DescribedElement& e : screen.active.elements) {
        if (e.list != focus.list || e.kind != "item" || e.index == focus.index || !e.shown || e.pressed || e.checked)
          continue;
        for (const std::string& label : LabelsOf(screen, e))
          if (!IsTimeLike(label) && std::find(own.begin(), own.end(), label) == own.end())
            others.emplace_back(label, ElementName(screen, {e.list, "item", e.index}));
      }
      for (const DescribedText& t : screen.texts) {
        if (t.window != "page" || Inside(list->rect, t.rect.midX(), t.rect.midY())) continue;
        const bool follows = k.followers.count(TextId(t)) != 0;
        const std::string element = t.element.empty() ? TextId(t) : t.element;
        const std::string focusName = ElementName(screen, focus);
        // A position "n / m" of as many as the list holds is the focus's.
        if (int n = 0, of = 0; ParsePosition(t.text, n, of)) {
          if (of == list->count && n != list->top + focus.index + 1)
            Report({"focus-text", layout, element,
                    "says \"" + t.text + "\" while the focus is on entry " + std::to_string(list->top + focus.index + 1) +
                        " (" + focusName + "), turn " + std::to_string(screen.turn)});
          continue;
        }
        if (!follows) continue;
        bool namesOwn = false;
        for (const std::string& label : own) namesOwn = namesOwn || (!IsTimeLike(label) && NamesLabel(t.text, label));
        if (namesOwn) continue;
        for (const auto& [label, entry] : others)
          if (NamesLabel(t.text, label)) {
            Report({"focus-text", layout, element,
                    "says \"" + t.text + "\", naming " + entry + ", while the focus is on " + focusName + ", turn " +
                        std::to_string(screen.turn)});
            break;
          }
      }
    }
  }
}

void Crawler::CheckContrast(const DescribedScreen& screen) {
  static PlateFinder plates;
  const DescribedRect screenRect{0, 0, screen.width, screen.height};
  for (std::size_t i = 0; i < screen.texts.size(); ++i) {
    const DescribedText& t = screen.texts[i];
    // A text drawn again over itself (a shadow under a text) is read as the
    // one on top.
    bool covered = false;
    for (std::size_t j = i + 1; j < screen.texts.size() && !covered; ++j) {
      const DescribedText& o = screen.texts[j];
      covered = o.window == t.window && o.text == t.text && std::abs(o.rect.midX() - t.rect.midX()) <= 4 &&
                std::abs(o.rect.midY() - t.rect.midY()) <= 4;
    }
    if (covered) continue;
    const DescribedPage* page = t.window == "page"       ? &screen.active
                                : t.window == "caption"  ? &screen.caption
                                : t.window == "playback" ? &screen.playback
                                                         : nullptr;
    if (!page || page->layout.empty()) continue;
    const DescribedRect& over = t.window == "page" ? screenRect : t.window == "caption" ? screen.captionRect : screen.playbackRect;
    const std::optional<Plate> plate = plates.Under(*page, over, t);
    if (!plate) continue;
    // A text of no element of the page on its bare background is not the
    // page's own: what a page just left drew before the new one's paint.
    if (t.element.empty() && plate->under == "background") continue;
    const std::string key = page->layout + "|" + t.colour + "|" + plate->under + "|" + Hex(plate->rgb);
    if (!contrastSeen_.insert(key).second) continue;
    const double ratio = ContrastRatio(Rgb(t.colour), plate->rgb);
    if (ratio >= kMinimumContrast) continue;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f:1", ratio);
    const std::string element = t.element.empty() ? plate->under : t.element;
    Report({"contrast", page->layout, element + " (" + plate->under + ")",
            "\"" + t.text + "\" in " + t.colour + " on " + Hex(plate->rgb) + ": " + text});
  }
}

}  // namespace app_test
