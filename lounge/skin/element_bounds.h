// Bounds checks the skin page and the bars share: whether an index names an
// entry of a list of element states, and whether a point lies in a
// rectangle (its right and bottom edges outside, as a window's are).
#pragma once

#include <vector>

#include "platform/core/types.h"

template <typename T>
bool InRange(int i, const std::vector<T>& v) {
  return i >= 0 && i < static_cast<int>(v.size());
}

inline bool Contains(const plat::RECT& r, plat::POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
