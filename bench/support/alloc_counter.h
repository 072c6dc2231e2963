// Counts heap allocations of the whole benchmark process, so a benchmark can show that its
// frame path allocates nothing in steady state. Linking this replaces the global
// operator new. Any thread.
#pragma once

namespace zt::bench {

// Allocations made by operator new since the process started.
long allocationCount();

}  // namespace zt::bench
