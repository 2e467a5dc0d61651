// What a recording fake was asked, in order, as text: the fakes of pages,
// frames and engines derive from it and log each call they take.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace test_support {

using Calls = std::vector<std::string>;

inline bool Contains(const Calls& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

inline int Occurrences(const Calls& calls, const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// The calls of one slot: logged as the slot's number, alone or followed by
// a space and the arguments.
inline int SlotCalls(const Calls& calls, const std::string& slot) {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
    return c == slot || c.rfind(slot + " ", 0) == 0;
  }));
}

struct CallLog {
  // Records `call`; 1, the answer most event tables give.
  int Log(const std::string& call) {
    calls.push_back(call);
    return 1;
  }
  bool Saw(const std::string& call) const { return Contains(calls, call); }

  std::vector<std::string> calls;
};

}  // namespace test_support
