// What every benchmark that draws shares: the binary's one headless host, and the check
// that the work measured really happened. Google Benchmark calls a benchmark function
// several times; a host per call would make a GL context per call, and each figure after
// the first would stand on a context change. Application thread.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

#include "host/headless/headless_host.h"

namespace zt::bench {

// The binary's host, made at the first call; later calls must ask for the same surface size
// (the process aborts otherwise, and when no GL context can be made). It lives to the
// process end, like an app's host.
host::HeadlessHost& benchHost(const host::HeadlessOptions& options);

// Call once after a benchmark's loop: false, with the benchmark ended as an error naming
// the GL error, when a GL call has failed since the last check. A failed draw costs a
// fraction of a real one, so its time would measure nothing. Clears every error flag.
bool glWorkSucceeded(benchmark::State& state);

// Ends the benchmark as an error saying `what` failed unless `ok`; returns `ok`.
bool workSucceeded(benchmark::State& state, bool ok, const char* what);

// A binary's own command-line flags, taken before Google Benchmark reads the rest.
enum class flag { not_ours, taken, refused };

// "--device=WxH": the surface size in pixels; a malformed or empty size is refused with a
// message on standard error.
flag deviceFlag(const char* arg, int& widthPx, int& heightPx);

// Runs the binary's benchmarks after `ownFlag` has seen every argument; returns 2 when it
// refused one, 0 otherwise.
int runBenchmarks(int argc, char** argv, const std::function<flag(const char*)>& ownFlag);

}  // namespace zt::bench
