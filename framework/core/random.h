// The application's pseudo-random generator: one stream for the whole process, seeded once
// by the shell root from the host clock; pages and ads draw from it. Not for secrets.
// Application thread only.
#pragma once

#include <cstdint>

namespace zt::random {

// Restarts the stream; the same seed gives the same draws.
void seed(std::uint64_t value);
// A number in [0, 1).
double uniform();
// A whole number in [low, high]; `low` when high < low.
int between(int low, int high);

}  // namespace zt::random
