/*
 * Wraps one lazily created engine, which repeats a fixed sequence until seeded.
 */
#include "framework/core/random.h"

#include <random>

namespace zt::random {
namespace {
std::mt19937_64& engine() {
  static std::mt19937_64 stream;
  return stream;
}
}  // namespace

void seed(std::uint64_t value) { engine().seed(value); }

double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine()); }

int between(int low, int high) {
  // The distribution below requires low <= high; equal bounds return that value.
  if (high < low) return low;
  return std::uniform_int_distribution<int>(low, high)(engine());
}

}  // namespace zt::random
