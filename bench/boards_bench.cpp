// The departures board of 220 flights (the fallback feed's records repeated) in its open
// section page at 1080 x 1920, scrolled end to end and back, one frame per step of 40 px.
// Reports the application thread's CPU time per frame (llvmpipe's rasterising threads not
// counted), apart for frames in which no row is built and frames that build rows, and the
// heap allocations per frame at rest (in frames where no timer of the board fires).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "bench/support/bench_host.h"
#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/registry.h"
#include "framework/core/scene.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/scrollable.h"
#include "magazine/articlepage.h"
#include "magazine/components.h"
#include "magazine/flight_board.h"
#include "magazine/magazine.h"
#include "magazine/scaleable.h"

namespace {

constexpr int kFlights = 220;

double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct BoardRun {
  zt::host::HeadlessHost& host = zt::bench::benchHost({.widthPx = 1080, .heightPx = 1920});
  std::shared_ptr<zt::magazine> shell;
  std::shared_ptr<zt::object> root, pageNode;
  zt::articlepage* page = nullptr;
  zt::flight_board* board = nullptr;
  int builds = 0;

  BoardRun() {
    zt::host::install(host.services());
    zt::screenHeight = zt::logicalScreenHeight(1080, 1920);
    const zt::LetterboxFit f = zt::letterboxFit(zt::screenWidth, zt::screenHeight, 1080, 1920);
    zt::layoutScale = {f.scaleX, f.scaleY};
    zt::layoutOffset = {f.offsetX, f.offsetY};
    zt::layoutWidth = f.width;
    zt::layoutHeight = f.height;
    zt::registerMagazineComponents();
    shell = zt::magazine::create();
    shell->translations = shell->languageTable("eng");
    shell->animationsEnabled = true;
    nlohmann::json doc = zt::jsonfile::open("departures.json").json;
    const nlohmann::json base = doc["departures"];
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < kFlights; ++i) list.push_back(base[static_cast<size_t>(i) % base.size()]);
    doc["departures"] = list;
    shell->departures.json = doc;
    shell->maps.json = zt::jsonfile::open("maps.json").json;
    root = zt::object::create("root");
    shell->scaleable = root->add(zt::scaleable::create(*shell));
    shell->scaleable->step = nullptr;
    shell->scaleable->scale = zt::vec3{zt::scaleable::smallscale, zt::scaleable::smallscale, 1};
    pageNode = zt::createComponent("magazine/articlepage", {std::static_pointer_cast<zt::object>(shell), 2.0, 0.425});
    root->add(pageNode);
    page = dynamic_cast<zt::articlepage*>(pageNode.get());
    zt::scene::instance().openScene(root);
    for (int i = 0; i < 90; ++i) frame();
    board = dynamic_cast<zt::flight_board*>(page->body());
    if (!board) return;
    auto inner = board->list.hooks.buildRow;
    board->list.hooks.buildRow = [this, inner](zt::paged_row& r) {
      ++builds;
      inner(r);
    };
    shell->scaleable->scale = zt::vec3{1, 1, 1};
    page->bypassStarted();
    page->scroller->movetoy(-zt::screenHeight, true);
    for (int i = 0; i < 200; ++i) frame();
  }
  void frame() {
    host.frame();
    zt::scene::instance().draw();
  }
};

BoardRun& run() {
  static BoardRun* r = new BoardRun();
  return *r;
}

void BM_DeparturesScrollEndToEnd(benchmark::State& state) {
  BoardRun& r = run();
  if (!zt::bench::workSucceeded(state, r.board != nullptr, "building the board")) return;
  zt::scrollable& s = *r.page->scroller;
  const double top = zt::screenHeight;
  const double end = s.contentsize.height - s.size.height;
  double y = top, dir = 1;
  std::vector<double> quiet, building;
  for (auto _ : state) {
    y += dir * 40;
    if (y >= end) dir = -1;
    if (y <= top) dir = 1;
    y = std::clamp(y, top, end);
    s.movetoy(-y, true);
    const int before = r.builds;
    const double t0 = threadMs();
    r.frame();
    const double ms = threadMs() - t0;
    (r.builds == before ? quiet : building).push_back(ms);
  }
  zt::bench::glWorkSucceeded(state);
  auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
  };
  auto p95 = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(static_cast<double>(v.size() - 1) * 0.95)];
  };
  state.counters["quiet_ms"] = mean(quiet);
  state.counters["quiet_p95_ms"] = p95(quiet);
  state.counters["build_ms"] = mean(building);
  state.counters["build_p95_ms"] = p95(building);
  state.counters["build_frames"] = static_cast<double>(building.size());
}
BENCHMARK(BM_DeparturesScrollEndToEnd)->Iterations(1400)->Unit(benchmark::kMillisecond);

void BM_DeparturesAtRest(benchmark::State& state) {
  BoardRun& r = run();
  if (!zt::bench::workSucceeded(state, r.board != nullptr, "building the board")) return;
  r.page->scroller->movetoy(-zt::screenHeight * 3, true);
  for (int i = 0; i < 300; ++i) r.frame();  // rows built, turned in, at rest
  long quietFrames = 0, quietAllocs = 0;
  for (auto _ : state) {
    const size_t timers = r.board->refreshTimer->anim.animations();
    const long a0 = zt::bench::allocationCount();
    const double t0 = threadMs();
    r.frame();
    state.SetIterationTime((threadMs() - t0) / 1e3);
    const long allocs = zt::bench::allocationCount() - a0;
    // Frames in which the refresh or a codeshare turn fires make their next tweens.
    if (r.board->refreshTimer->anim.animations() == timers && allocs == 0) ++quietFrames;
    quietAllocs += allocs;
  }
  zt::bench::glWorkSucceeded(state);
  state.counters["allocs_per_frame"] = static_cast<double>(quietAllocs) / static_cast<double>(state.iterations());
  state.counters["frames_without_alloc"] = static_cast<double>(quietFrames);
}
BENCHMARK(BM_DeparturesAtRest)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
