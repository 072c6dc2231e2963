// The per-frame cost of the scene graph itself: a tree of 2,000 nodes in 50 groups, every
// node with a step hook, one in ten moved by a running tween each frame (so its matrix is
// rebuilt), drawn through the real traversal with a GL context current. Reports ns per node
// and the heap allocations per frame, which must be 0 in steady state; fails when a step
// hook did not run for every leaf of every frame or a GL call failed.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/support/alloc_counter.h"
#include "bench/support/bench_host.h"
#include "framework/core/globals.h"
#include "framework/core/object.h"
#include "framework/core/scene.h"

namespace {

constexpr int kGroups = 50;
constexpr int kPerGroup = 40;  // 2,000 leaves, plus the groups and the root

struct Tree {
  std::shared_ptr<zt::object> root;
  long steps = 0;
};

Tree buildTree() {
  Tree t;
  t.root = zt::object::create("root");
  for (int g = 0; g < kGroups; ++g) {
    auto group = t.root->add(zt::object::create("group"));
    group->position = zt::vec3{static_cast<double>(g), 0, 0};
    for (int i = 0; i < kPerGroup; ++i) {
      auto leaf = group->add(zt::object::create("leaf", 10, 10));
      leaf->step = [&steps = t.steps](double) { ++steps; };
      if (i % 10 == 0) {
        // A tween that never ends in the benchmark: its node moves every frame.
        leaf->anim.animate(*leaf, {.to = {{leaf->position.x, 1e6}}, .time = 1e12});
      }
    }
  }
  return t;
}

void BM_FrameTraversal(benchmark::State& state) {
  zt::host::HeadlessHost& host = zt::bench::benchHost({.widthPx = 16, .heightPx = 16});
  zt::host::install(host.services());
  Tree tree = buildTree();
  const long nodes = kGroups * (kPerGroup + 1) + 1;
  for (int i = 0; i < 3; ++i) {  // warm up: first draws settle the matrices
    host.frame();
    tree.root->draw();
  }
  const long before = zt::bench::allocationCount();
  long frames = 0;
  for (auto _ : state) {
    host.frame();  // advances the virtual clock; no callbacks are set
    tree.root->draw();
    ++frames;
  }
  const long allocations = zt::bench::allocationCount() - before;
  const long leaves = kGroups * kPerGroup;
  if (zt::bench::glWorkSucceeded(state))
    zt::bench::workSucceeded(state, tree.steps == (frames + 3) * leaves, "a step hook per leaf per frame");
  // Seconds per node visited, shown with its unit (for example "70n").
  state.counters["per_node"] = benchmark::Counter(static_cast<double>(frames) * static_cast<double>(nodes),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
  state.counters["nodes"] = static_cast<double>(nodes);
  benchmark::DoNotOptimize(tree.steps);
  tree.root.reset();
  zt::scene::destroyInstance();
}
BENCHMARK(BM_FrameTraversal)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
