// What a recording fake was asked, in order, as text: the fakes of pages,
// frames and engines derive from it and log each call they take.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace test_support {

struct CallLog {
  // Records `call`; 1, the answer most event tables give.
  int Log(const std::string& call) {
    calls.push_back(call);
    return 1;
  }
  bool Saw(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

  std::vector<std::string> calls;
};

}  // namespace test_support
