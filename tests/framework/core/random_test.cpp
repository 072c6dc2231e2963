// The shared pseudo-random stream: a seed fixes the draws, and draws stay in their range.
#include "framework/core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace zt {
namespace {

TEST(Random, TheSameSeedGivesTheSameDrawsAndAnotherSeedOthers) {
  // Every call reseeds the shared stream and takes eight draws, so the comparisons cover a whole
  // sequence and not just its first value.
  auto draws = [](std::uint64_t s) {
    random::seed(s);
    std::vector<double> out;
    for (int i = 0; i < 8; ++i) out.push_back(random::uniform());
    return out;
  };
  EXPECT_EQ(draws(1483228800001), draws(1483228800001));
  EXPECT_NE(draws(1483228800001), draws(1483228800002));
}

TEST(Random, DrawsStayInTheirRangeAndReachBothEnds) {
  random::seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const double u = random::uniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    const int n = random::between(-2, 2);
    ASSERT_GE(n, -2);
    ASSERT_LE(n, 2);
    seen.insert(n);
  }
  // Five distinct values from -2 to 2 mean that both inclusive ends came up; the fixed seed makes
  // the result the same in every run.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(random::between(3, 1), 3) << "an empty range gives its low end";
}

}  // namespace
}  // namespace zt
