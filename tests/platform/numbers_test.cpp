// The checked double-to-integer conversions: where the range ends on each side, what NaN
// and the infinities give, and that a clamp holds the limits. Pure functions; test thread
// only.
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace zt::numbers {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Numbers, CheckedIntTruncatesWhatFitsAndRefusesTheRest) {
  struct Case {
    double v;
    std::optional<int> want;
    int clamped;
  };
  // The int limits are exact in a double, so the rows can probe both sides of each end.
  // 2147483647.9 truncates to kMax and fits, and 2147483648.0 is refused; below, -2147483648.9
  // still truncates to kMin and the refusal shows at -2147483649.0.
  const Case cases[] = {
      {0, 0, 0},
      {-0.0, 0, 0},
      {1.9, 1, 1},
      {-1.9, -1, -1},
      {2147483647.0, kMax, kMax},
      {2147483647.9, kMax, kMax},
      {2147483648.0, std::nullopt, kMax},
      {-2147483648.0, kMin, kMin},
      {-2147483648.9, kMin, kMin},
      {-2147483649.0, std::nullopt, kMin},
      {1e300, std::nullopt, kMax},
      {-1e300, std::nullopt, kMin},
      {kInf, std::nullopt, kMax},
      {-kInf, std::nullopt, kMin},
      {kNan, std::nullopt, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(checkedInt(c.v), c.want);
    // The fallback 7 equals neither limit nor any other expected value, so the NaN row proves it
    // came from the second argument, while the infinities must clamp to a limit instead.
    EXPECT_EQ(clampedInt(c.v, 7), c.clamped);
  }
}

TEST(Numbers, OtherIntegerTypesHaveTheirOwnLimits) {
  EXPECT_EQ(checkedInt<uint8_t>(255.5), 255);
  EXPECT_EQ(checkedInt<uint8_t>(256.0), std::nullopt);
  EXPECT_EQ(checkedInt<uint8_t>(-0.5), 0) << "truncates to 0, which fits";
  EXPECT_EQ(checkedInt<uint8_t>(-1.0), std::nullopt);
  EXPECT_EQ(clampedInt<uint8_t>(-5.0), 0);
  EXPECT_EQ(clampedInt<uint8_t>(1e9), 255);
  // The int64_t limit is 2^63 - 1, about 9.223e18, so 9.2e18 fits and 9.3e18 does not.
  EXPECT_EQ(checkedInt<int64_t>(9.2e18), static_cast<int64_t>(9.2e18));
  EXPECT_EQ(checkedInt<int64_t>(9.3e18), std::nullopt);
  EXPECT_EQ(clampedInt<int64_t>(-kInf), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(checkedInt<size_t>(kNan), std::nullopt);
  // Checked while compiling: a checkedInt that stops being constexpr breaks the build, not a test
  // run.
  static_assert(checkedInt(3.5) == 3, "usable in constant expressions");
}

}  // namespace
}  // namespace zt::numbers
