// A colour read back from the screen or a screenshot, and the tolerance compare the ad tests
// judge it with. Test thread only.
#pragma once

#include <array>
#include <cstdlib>

namespace zt::adtest {

using Rgb = std::array<int, 3>;

inline bool nearRgb(const Rgb& a, const Rgb& b, int tolerance) {
  for (size_t k = 0; k < 3; ++k)
    if (std::abs(a[k] - b[k]) > tolerance) return false;
  return true;
}

}  // namespace zt::adtest
