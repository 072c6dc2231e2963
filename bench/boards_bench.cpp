// The departures board of 220 flights (the fallback feed's records repeated) in its open
// section page at 1080 x 1920, scrolled end to end and back, one frame per step of 40 px.
// Reports the application thread's CPU time per frame (llvmpipe's rasterising threads not
// counted), apart for frames in which no row is built and frames that build rows, and the
// heap allocations per frame at rest: in frames in which the board's refresh does not fire
// and no codeshare turn is under way (the animator allocates each new tween's keys and the
// list of callbacks it runs at a tween's end; those frames are counted apart).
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
#include "magazine/components.h"
#include "magazine/flights/flight_board.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/scaleable.h"
#include "platform/platform.h"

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
  // [i]: row i was built at least once.
  std::vector<bool> built = std::vector<bool>(kFlights + 1, false);
  // When the board's refresh timer was last started, and whether it fired in the last frame.
  double refreshArmed = 0;
  bool refreshFired = false;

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
      if (r.index >= 1 && r.index <= kFlights) built[static_cast<size_t>(r.index)] = true;
      inner(r);
    };
    shell->scaleable->scale = zt::vec3{1, 1, 1};
    page->bypassStarted();
    refreshArmed = zt::host::nowMs();
    page->scroller->movetoy(-zt::screenHeight, true);
    for (int i = 0; i < 200; ++i) frame();
  }
  void frame() {
    host.frame();
    zt::scene::instance().draw();
    // The refresh fires in the first frame 5000 ms after it was started, and starts again.
    const double now = zt::host::nowMs();
    refreshFired = now - refreshArmed >= zt::flight_board::kRefreshMs;
    if (refreshFired) refreshArmed = now;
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
  bool reachedEnd = false;
  std::vector<double> quiet, building;
  for (auto _ : state) {
    y += dir * 40;
    if (y >= end) {
      dir = -1;
      reachedEnd = true;
    }
    if (y <= top) dir = 1;
    y = std::clamp(y, top, end);
    s.movetoy(-y, true);
    const int before = r.builds;
    const double t0 = threadMs();
    r.frame();
    const double ms = threadMs() - t0;
    (r.builds == before ? quiet : building).push_back(ms);
  }
  if (!zt::bench::glWorkSucceeded(state)) return;
  // The run covered the list: the end was reached and every row was built on the way.
  const bool everyRow = std::all_of(r.built.begin() + 1, r.built.end(), [](bool b) { return b; });
  if (!zt::bench::workSucceeded(state, reachedEnd && everyRow, "scrolling over every row")) return;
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
  auto most = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
  state.counters["quiet_max_ms"] = most(quiet);
  state.counters["build_max_ms"] = most(building);
  state.counters["build_frames"] = static_cast<double>(building.size());
}
BENCHMARK(BM_DeparturesScrollEndToEnd)->Iterations(1400)->Unit(benchmark::kMillisecond);

void BM_DeparturesAtRest(benchmark::State& state) {
  BoardRun& r = run();
  if (!zt::bench::workSucceeded(state, r.board != nullptr, "building the board")) return;
  r.page->scroller->movetoy(-zt::screenHeight * 3, true);
  for (int i = 0; i < 300; ++i) r.frame();  // rows built, turned in, at rest
  // Each row's codeshare turn under way; a turn that starts in a frame changes its entry.
  std::vector<size_t> before(kFlights + 1), after(kFlights + 1);
  auto turns = [&r](std::vector<size_t>& out) {
    for (int i = 1; i <= kFlights; ++i) {
      const auto* row = static_cast<const zt::board_row*>(r.board->list.row(i));
      out[static_cast<size_t>(i)] = row ? 1 + row->turnFrom * 64 + row->turnTo : 0;
    }
  };
  constexpr double kTurnFadeMs = 400;
  double turnStarted = -1e9;
  long restFrames = 0, restAllocs = 0, timerFrames = 0, timerAllocs = 0;
  turns(after);
  for (auto _ : state) {
    before.swap(after);
    const long a0 = zt::bench::allocationCount();
    const double t0 = threadMs();
    r.frame();
    state.SetIterationTime((threadMs() - t0) / 1e3);
    const long allocs = zt::bench::allocationCount() - a0;
    turns(after);
    const double now = zt::host::nowMs();
    if (before != after) turnStarted = now;
    // A turn's fades end in the first frame 400 ms after it started.
    const bool turning = now - turnStarted < kTurnFadeMs + zt::host::HeadlessOptions{}.frameMs;
    if (r.refreshFired || turning) {
      ++timerFrames;
      timerAllocs += allocs;
    } else {
      ++restFrames;
      restAllocs += allocs;
    }
  }
  if (!zt::bench::glWorkSucceeded(state)) return;
  if (!zt::bench::workSucceeded(state, restFrames > 0, "a frame without a timer")) return;
  state.counters["allocs_per_frame"] = static_cast<double>(restAllocs) / static_cast<double>(restFrames);
  state.counters["rest_frames"] = static_cast<double>(restFrames);
  state.counters["timer_frames"] = static_cast<double>(timerFrames);
  state.counters["timer_allocs"] = static_cast<double>(timerAllocs);
}
BENCHMARK(BM_DeparturesAtRest)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
