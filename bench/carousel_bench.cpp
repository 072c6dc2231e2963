// A carousel of 30 cached lazy pages dragged across its whole strip in a headless run at
// 480 x 854, gesture by gesture, as a finger would (each gesture drags 440 px and lets go
// with speed). Reports the frame's own CPU time (the application thread's CPU time inside
// the director's draw, so the rasteriser threads do not count) and its wall time, for
// frames that build no page and for those that do; the time to build one page into its
// cache; and the heap allocations per frame once the carousel rests. Fails on a GL error and
// when a page was not built.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "bench/support/bench_host.h"
#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/registry.h"
#include "framework/core/scene.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/carousel.h"

namespace {

constexpr int kPages = 30;

double wallMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A page like a section page's front: a background, a grid of 48 tiles and 6 pictures.
zt::host::Bitmap tileBitmap() {
  zt::host::Bitmap b;
  b.width = 128;
  b.height = 128;
  b.rgba.resize(128 * 128 * 4);
  for (size_t i = 0; i < b.rgba.size(); i += 4) {
    b.rgba[i] = static_cast<uint8_t>(i / 4 % 128 * 2);
    b.rgba[i + 1] = static_cast<uint8_t>(i / 512);
    b.rgba[i + 2] = 200;
    b.rgba[i + 3] = 255;
  }
  return b;
}

void registerBenchPage() {
  zt::registerComponent("bench/page", [](const zt::component_args&) {
    static const zt::host::Bitmap bitmap = tileBitmap();
    auto page = zt::object::create("bench page");
    page->add(zt::rectangle::create(-1, -1, {0.1, 0.2, 0.3}));
    for (int i = 0; i < 48; ++i) {
      auto tile = page->add(zt::rectangle::create(100, 60, {0.1 * (i % 10), 0.5, 0.9}));
      tile->position = zt::vec3{-180.0 + (i % 4) * 120, -380.0 + (i / 4) * 68, 0};
    }
    for (int i = 0; i < 6; ++i) {
      auto picture = page->add(zt::image::create(bitmap));
      picture->position = zt::vec3{-150.0 + (i % 3) * 150, 300.0 + (i / 3) * 130, 0};
    }
    return page;
  });
}

struct Run {
  zt::host::HeadlessHost& host;
  void fit() {
    const zt::LetterboxFit f = zt::letterboxFit(zt::screenWidth, zt::screenHeight, 480, 854);
    zt::layoutScale = {f.scaleX, f.scaleY};
    zt::layoutOffset = {f.offsetX, f.offsetY};
    zt::layoutWidth = f.width;
    zt::layoutHeight = f.height;
  }
  void touch(double x, double y, zt::host::TouchType type) { zt::scene::instance().touch({{x, y}}, type); }
};

void BM_CarouselOfLazyPages(benchmark::State& state) {
  zt::host::HeadlessHost& host = zt::bench::benchHost({.widthPx = 480, .heightPx = 854});
  zt::host::install(host.services());
  Run run{host};
  run.fit();
  registerBenchPage();

  std::vector<double> quietMs, buildMs, quietWallMs, buildWallMs;
  {
    // One page built and dropped first: the programs are compiled at their first use.
    auto warm = zt::lazyrequire2::create("bench/page");
    warm->useCache = true;
    warm->createdOn -= zt::lazyrequire2::kRefusalMs;
    warm->load_content();
    warm->unload_content();
    zt::scene::destroyInstance();
  }
  long restAllocations = 0, restFrames = 0;
  int allBuilds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    zt::scene::destroyInstance();
    auto root = zt::object::create("root");
    auto strip = root->add(zt::carousel::create("pages"));
    strip->setTransition(zt::carousel::transitions().basic_move);
    int builds = 0;
    for (int i = 0; i < kPages; ++i) {
      auto page = strip->add(zt::lazyrequire2::create("bench/page"));
      page->useCache = true;
      page->loadlistener = [&builds] { ++builds; };
    }
    zt::scene::instance().openScene(root);
    host.runMs(600);  // past the placeholders' refusal
    state.ResumeTiming();

    auto frame = [&] {
      host.frame();
      const int before = builds;
      const double start = threadCpuMs(), wallStart = wallMs();
      zt::scene::instance().draw();
      const double ms = threadCpuMs() - start, wall = wallMs() - wallStart;
      (builds != before ? buildMs : quietMs).push_back(ms);
      (builds != before ? buildWallMs : quietWallMs).push_back(wall);
    };
    frame();
    while (strip->selected() < kPages - 1) {
      double x = 460;
      run.touch(x, 427, zt::host::kTouchPress);
      frame();
      for (int i = 0; i < 20; ++i) {
        x -= 22;
        run.touch(x, 427, zt::host::kTouchMove);
        frame();
      }
      run.touch(x, 427, zt::host::kTouchRelease);
      for (int i = 0; i < 10; ++i) frame();
    }
    for (int i = 0; i < 120; ++i) frame();  // let it come to rest
    state.PauseTiming();
    const long before = zt::bench::allocationCount();
    for (int i = 0; i < 120; ++i) {
      host.frame();
      zt::scene::instance().draw();
    }
    restAllocations += zt::bench::allocationCount() - before;
    restFrames += 120;
    allBuilds += builds;
    root.reset();
    zt::scene::destroyInstance();
    state.ResumeTiming();
  }

  auto stats = [&](std::vector<double>& v, const char* name) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    state.counters[std::string(name) + "_frames"] = static_cast<double>(v.size());
    state.counters[std::string(name) + "_mean_ms"] = sum / static_cast<double>(v.size());
    state.counters[std::string(name) + "_p99_ms"] = v[static_cast<size_t>(0.99 * static_cast<double>(v.size() - 1))];
    state.counters[std::string(name) + "_max_ms"] = v.back();
  };
  stats(quietMs, "quiet");
  stats(buildMs, "build");
  stats(quietWallMs, "quiet_wall");
  stats(buildWallMs, "build_wall");
  state.counters["rest_allocs_per_frame"] =
      restFrames ? static_cast<double>(restAllocations) / static_cast<double>(restFrames) : 0;
  // Every page is built at least once on its way past.
  if (zt::bench::glWorkSucceeded(state))
    zt::bench::workSucceeded(state, allBuilds >= kPages * static_cast<int>(state.iterations()), "building the pages");
}
BENCHMARK(BM_CarouselOfLazyPages)->Unit(benchmark::kMillisecond)->Iterations(3);

// Building one page into its cache: the page's construction, the cache and its first
// refresh, as `load_content` does them inside a frame.
void BM_BuildPageIntoCache(benchmark::State& state) {
  zt::host::HeadlessHost& host = zt::bench::benchHost({.widthPx = 480, .heightPx = 854});
  zt::host::install(host.services());
  Run run{host};
  run.fit();
  registerBenchPage();
  auto root = zt::object::create("root");
  zt::scene::instance().openScene(root);
  auto page = root->add(zt::lazyrequire2::create("bench/page"));
  page->useCache = true;
  long loaded = 0;
  page->loadlistener = [&loaded] { ++loaded; };
  host.runMs(600);
  double cpuMs = 0;
  long builds = 0;
  for (auto _ : state) {
    const double start = threadCpuMs();
    page->load_content();
    glFinish();  // the refresh is part of the build: wait for it to be drawn
    cpuMs += threadCpuMs() - start;
    ++builds;
    state.PauseTiming();
    page->unload_content();
    host.frame();
    zt::scene::instance().draw();  // carries out the removal of the old cache
    state.ResumeTiming();
  }
  state.counters["cpu_ms_per_build"] = builds ? cpuMs / static_cast<double>(builds) : 0;
  if (zt::bench::glWorkSucceeded(state)) zt::bench::workSucceeded(state, loaded == builds, "building the page");
  root.reset();
  zt::scene::destroyInstance();
}
BENCHMARK(BM_BuildPageIntoCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
