#pragma once
// Page arithmetic on values typed by the user (margins, pitch, font size) is
// done wide and kept within int, so that extreme settings cannot run over.
#include <limits>

namespace qv {

inline int ClampToInt(long long v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace qv
