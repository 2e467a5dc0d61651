// Marks a person sets and clears row by row in "Music List Panel" (the rip
// choice's tracks, the visualisations): from a list whose rows all start
// marked, with its first row focused, Return on each row in turn clears its
// mark and Return again sets it, every time, and no other row's; then the
// same by two clicks on each row (the second, quick, arrives as a double
// click). The crawl reads the same marks from the program's description of
// the rows.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "tests/lounge/app/screen_checks.h"
#include "tests/lounge/app/visit_layout.h"

namespace app_test {

// Inside the check place of row k of the panel (layout: 48 pixels square at
// 134, 254, rows 84 apart), clear of the row's edges.
inline Box MarkBox(int k) { return AtVisit({140, 260 + 84 * k, 36, 36}); }

// A mark drawn anew is the same picture; the tick of a mark set or cleared
// is some 70 of the box's 576 pixels on the visit's screen.
constexpr long kMarkChanged = 30;
constexpr long kMarkKept = 5;

class MarkToggles {
 public:
  // `rows` rows; `start` names the check whose picture shows them all marked
  // (taken before these steps).
  MarkToggles(int rows, std::string start) : rows_(rows), start_(std::move(start)) {}

  // The steps, from the first row focused: on each row a press, "R-off-K",
  // a press again, "R-on-K", for each road R: "key" (Return, then Down to
  // the next row) and "click".
  std::string Steps() const {
    std::string steps;
    for (const char* road : kRoads) {
      for (int k = 0; k < rows_; ++k) {
        const std::string n = Name(road, "", k);
        const bool byKey = std::string(road) == "key";
        const std::string press = byKey ? "key Return\n" : ClickOnLayout({500, 254 + 84 * k, 400, 48});
        steps += press + "check " + Name(road, "off", k) + "\n" + press + "check " + Name(road, "on", k) + "\n";
        if (byKey && k + 1 < rows_) steps += "key Down\n";
      }
    }
    return steps;
  }

  // What the checks wait for: row k's mark changed from the one before.
  void AddReady(std::map<std::string, ScreenReady>& ready, std::map<std::string, plat::Surface>& shots) const {
    for (const char* road : kRoads) {
      for (int k = 0; k < rows_; ++k) {
        ready[Name(road, "off", k)] = ChangedSince(shots, start_, MarkBox(k), kMarkChanged);
        ready[Name(road, "on", k)] = ChangedSince(shots, Name(road, "off", k), MarkBox(k), kMarkChanged);
      }
    }
  }

  // Each press changed the mark of its own row and no other's.
  void Expect(const std::map<std::string, plat::Surface>& shots) const {
    ASSERT_TRUE(shots.count(start_)) << start_;
    const plat::Surface& start = shots.at(start_);
    for (const char* road : kRoads) {
      for (int k = 0; k < rows_; ++k) {
        const std::string off = Name(road, "off", k), on = Name(road, "on", k);
        ASSERT_TRUE(shots.count(off) && shots.count(on)) << off;
        for (int j = 0; j < rows_; ++j) {
          const long changed = DifferingPixels(start, shots.at(off), MarkBox(j));
          if (j == k) {
            EXPECT_GT(changed, kMarkChanged) << road << " on row " << k << " left its mark";
          } else {
            EXPECT_LT(changed, kMarkKept) << road << " on row " << k << " changed the mark of row " << j;
          }
          EXPECT_LT(DifferingPixels(start, shots.at(on), MarkBox(j)), kMarkKept)
              << road << " again on row " << k << " did not bring back the mark of row " << j;
        }
      }
    }
  }

 private:
  static constexpr const char* kRoads[] = {"key", "click"};
  static std::string Name(const char* road, const char* state, int k) {
    return std::string(road) + "-" + state + "-" + std::to_string(k);
  }

  int rows_;
  std::string start_;
};

}  // namespace app_test
