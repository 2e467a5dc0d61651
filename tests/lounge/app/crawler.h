// A crawl of the lounge program: from the home page it goes, with the
// keyboard alone, wherever a person can (arrows, Return, the pages' hot
// keys), and on each page it reaches it checks what a curious person would
// notice:
// - every shown, enabled list entry it can focus does something on Return:
//   the screen changes or a message shows, awaited up to a bound only a
//   dead entry waits out;
// - Escape, and the caption bar's Back, lead home in a few presses;
// - a text that follows the focus names the focused entry (its name or its
//   "n / m"), not another one;
// - every text stands out from what lies under it (contrast 4.5:1);
// - a Back that stays in the module does not stop what plays;
// - an entry on a page is reachable with the arrows;
// - the program neither crashes nor reports anything.
// What it finds is a Finding; the test compares them with its tables.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/lounge/app/crawl_session.h"
#include "tests/lounge/app/described_screen.h"

namespace app_test {

struct Finding {
  std::string kind;     // dead, escape, back, focus-text, first-focus, contrast, unreachable, stops, lost, exit
  std::string layout;   // the page's layout
  std::string element;  // the entry, text or key it is about
  std::string what;     // what was seen
  bool operator<(const Finding& o) const {
    return std::tie(kind, layout, element) < std::tie(o.kind, o.layout, o.element);
  }
};

// A list entry: "item", "action" or "link" of list `list`, slot or index.
struct CrawlEntry {
  int list = -1;
  std::string kind;
  int index = -1;
  bool operator<(const CrawlEntry& o) const { return std::tie(list, kind, index) < std::tie(o.list, o.kind, o.index); }
  bool operator==(const CrawlEntry& o) const = default;
  bool valid() const { return !kind.empty(); }
};

// One step on the way from home to a page: on the page of layout `from`,
// with the focus moved to `focus` (none: as it is), the key `key` leads to
// the page of layout `to`.
struct CrawlStep {
  std::string from;
  CrawlEntry focus;
  std::string key;
  std::string to;
};

struct CrawlOptions {
  // The home entry the crawl goes through, and the layout folders whose
  // pages it explores ("Movie", ...); pages of other folders are only
  // reached and left.
  std::string homeEntry;
  std::vector<std::string> folders;
  // Elements that do nothing on Return by design: not pressed. Each is
  // "LAYOUT|ELEMENT" as ElementName gives it ("*" for any layout).
  std::set<std::string> skip;
  // Faults known and not mended yet (the test's table): a known dead entry
  // is not pressed and a known way home not tried again, so that a run
  // meeting only known faults never waits a bound out; each is reported as
  // met. Empty: everything is tried.
  std::function<bool(const Finding&)> known;
  // Ends the program (its exit code comes back) and starts it again; the
  // crawl goes on in the new one. Empty: no restarts.
  std::function<CrawlSession*(int& exitCode)> restart;
  // How long a pressed entry may take to show an effect.
  int effectBoundMs = 2000;
  // How many Escapes (or Backs) may lead home.
  int homePresses = 5;
  // The sandbox folder, written as <sandbox> in element names.
  std::string sandboxDir;
  // The texts that mean playback stopped (the OSD's "Stop").
  std::string stopText;
};

class Crawler {
 public:
  Crawler(CrawlSession& session, CrawlOptions options) : session_(&session), o_(std::move(options)) {}

  // Runs the crawl from the home page; false when it could not start or
  // lost its way for good (a finding says where).
  bool Run();
  const std::vector<Finding>& Findings() const { return findings_; }
  // The layouts explored, for the report.
  std::vector<std::string> Explored() const;

  // The name an element has in findings and tables: "action Movie Resume",
  // "link Photo Setting", "item <first text in it>" (the sandbox folder as
  // <sandbox>).
  std::string ElementName(const DescribedScreen& screen, const CrawlEntry& entry) const;

 private:
  struct PageKnowledge {
    std::vector<CrawlStep> path;  // from home
    bool explored = false;        // begun
    bool finished = false;        // every part done
    bool pathBroken = false;      // the path no longer leads there
    std::string brokenWay;        // the step that did not lead on
    bool movesLearned = false;
    bool hotkeysDone = false;
    int attempts = 0;             // times an exploration of it began
    bool firstFocusSeen = false;
    CrawlEntry firstFocus;        // where the focus was on the first arrival
    std::set<CrawlEntry> pressed;  // entries whose Return was tried
    // The arrows learned: entry and direction to the entry the focus went.
    std::map<CrawlEntry, std::map<std::string, CrawlEntry>> moves;
    std::set<CrawlEntry> reached;
    std::set<std::string> homeChecked;  // "escape", "back"
    // What the page showed after each move: for the focus-text check.
    std::vector<DescribedScreen> seen;
    // Texts (by rectangle) that changed when only the focus moved, and
    // those that changed while it stood still.
    std::set<std::string> followers, restless;
    // How many moves of the focus each text changed with: a text is taken
    // as following the focus from its second (one that changed once as the
    // focus moved may have changed for another reason, a track starting).
    std::map<std::string, int> changedWithMoves;
  };

  void Explore(const std::string& layout, int depth);
  // Registers the page of `layout` reached by `path` when it is new or its
  // old way no longer leads there.
  void Register(const std::string& layout, std::vector<CrawlStep> path);
  bool ExploreEntries(const std::string& layout, int depth);
  void ExploreHotkeys(const std::string& layout, int depth);
  // After `step` from the page `layout`: a new page it led to is learned (and
  // explored when it is the crawl's); true when `layout` still shows.
  bool Follow(const std::string& layout, const CrawlStep& step, int depth);
  bool GoTo(const std::string& layout);
  bool GoToOnce(const std::string& layout);
  bool GoHome(bool check);
  // Presses Escape ("escape") or the caption's Back ("back") until the home
  // page shows, a few times at most, stopping at a press that changes
  // nothing; whether home shows.
  bool Homeward(const std::string& how);
  // Moves the focus to a neighbour and back, for the texts that follow it.
  void LookAround(const std::string& layout);
  void CheckWayHome(const std::string& layout, const std::string& how);
  bool FocusOn(const std::string& layout, const CrawlEntry& target);
  bool Move(const std::string& layout, const std::string& key);
  void LearnMoves(const std::string& layout);
  void Note(const std::string& layout);
  void CheckTexts();
  void CheckContrast(const DescribedScreen& screen);
  void Report(Finding finding);
  bool Owned(const std::string& layout) const;
  bool Lost(const std::string& where);

  CrawlSession& S() { return *session_; }
  // Starts the program afresh where its state no longer lets a page be
  // reached again; false when it cannot (or may not) be.
  bool Restart();
  // Reads the screen until it stops changing (a page loading in steps).
  void Settle(int agreeing = 3);

  CrawlSession* session_;
  int restarts_ = 0;
  CrawlOptions o_;
  std::map<std::string, PageKnowledge> pages_;
  std::vector<Finding> findings_;
  std::set<Finding> reported_;
  std::set<std::string> contrastSeen_;
  bool lost_ = false;
};

// Whether the text `text` names `label` as a whole word (not inside a longer
// word or number).
bool NamesLabel(const std::string& text, const std::string& label);

// The relative luminance contrast of two "RRGGBB" colours (1 to 21).
double ContrastRatio(unsigned rgbA, unsigned rgbB);

}  // namespace app_test
