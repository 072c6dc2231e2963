// The settings of Mesa's software rasteriser (llvmpipe) the app runs with, put in the
// environment before the first GL display or window is made, each only where the user's
// environment does not already say: its "linear" rasteriser stays off (a surface without
// depth would switch it on, and it leaves alpha 0 in whole tiles and moves text edges), and
// its threads are capped where more stop making frames faster and only cost CPU (README.md,
// "Running"). Main or application thread, before any other thread reads the environment.
#pragma once

namespace zt::host {

inline constexpr const char* kLlvmpipePerf = "no_rast_linear";
inline constexpr int kLlvmpipeThreads = 8;

// Sets LP_PERF and LP_NUM_THREADS to the values above unless they are set. Harmless to
// call again.
void applyLlvmpipeDefaults();

}  // namespace zt::host
