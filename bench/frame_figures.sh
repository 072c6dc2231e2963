#!/usr/bin/env bash
# The frame figures in one command: each main screen's frame wall and CPU time against its
# floor at 1080x1920, with the renderer's shortcuts on and off and the full-screen layers
# counted from its draws (today's surface, then the surface with depth the app drew on before,
# with llvmpipe on every core as before), llvmpipe's thread counts on the front screen, exec
# to first frame and the cores busy at rest, each with the machine's load beside it.
# Usage: [BEFORE_AIRPORT=an/older/airport] bash bench/frame_figures.sh [BUILD_DIR]
# (a Release build; default build-rel)
set -euo pipefail
build=${1:-build-rel}
cores=$(nproc)
run() { echo "== $* ($(uptime | sed 's/.*load/load/'))"; "$@" 2>&1 | grep -E '^BM_|ERROR'; }
run "$build/bench/screens_bench"
LP_NUM_THREADS=$cores run "$build/bench/screens_bench" --surface-depth
for n in 2 4 8 14; do
  LP_NUM_THREADS=$n run "$build/bench/screens_bench" --benchmark_filter='BM_Screen/[01]/'
done
run "$build/bench/process_bench"
if [ -n "${BEFORE_AIRPORT:-}" ]; then run "$build/bench/process_bench" --airport="$BEFORE_AIRPORT"; fi
