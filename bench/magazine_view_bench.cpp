// The magazine view in a headless run with every page of the strip built: ten section pages
// with small bodies, three premium ad pages and the lead page. Reports the wall time of a
// frame including the drawing (glFinish) with the strip zoomed out at rest, while a finger
// drags it sideways, and with a section page open; the first build of each kind of page;
// and the resident memory with every page built; and, to read them against, the floor of a
// frame at this size (the clears and one full-screen rectangle). The surface is 1080 x 1920 unless
// `--device=WxH` says otherwise (one size per process: one host per binary).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/bench_host.h"
#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/registry.h"
#include "framework/core/scene.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/carousel_vertical.h"
#include "framework/widgets/scrollable.h"
#include "magazine/components.h"
#include "magazine/section/articlepage_body.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/scaleable.h"

namespace {

int gWidthPx = 1080;
int gHeightPx = 1920;

double wallMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double residentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A body like a board's first screen: a background and 24 rows of two rectangles.
class bench_body : public zt::articlepage_body {
 public:
  explicit bench_body(const args& a) : articlepage_body(a) {
    size = zt::size2{zt::screenWidth, zt::screenHeight};
    add(zt::rectangle::create(zt::screenWidth, zt::screenHeight, zt::Colour{0.87, 0.87, 0.87}));
    for (int i = 0; i < 24; ++i) {
      auto row = add(zt::rectangle::create(zt::screenWidth - 40, 30, zt::Colour{1, 1, 1}));
      row->position = zt::vec3{0, -zt::screenHeight / 2 + 30 + i * 34.0, 0};
      auto mark = add(zt::rectangle::create(60, 20, zt::Colour{0.95, 0.4, 0.15}));
      mark->position = zt::vec3{-zt::screenWidth / 2 + 60, row->position.y, 0};
    }
  }
};

void registerBenchPages() {
  zt::registerMagazineComponents();
  for (const char* path : {"magazine/myflight", "magazine/outgoing", "magazine/incoming", "magazine/custom_lists",
                           "magazine/airlines", "magazine/lists"})
    zt::articlepage_body::registerBody<bench_body>(path);
  auto card = [](const char* name, zt::Colour colour) {
    return [name, colour](const zt::component_args&) {
      auto page = zt::object::create(name);
      page->add(zt::rectangle::create(zt::screenWidth, zt::screenHeight, colour));
      page->add(zt::image::create("backgrounds/bg_3.jpg"));
      return page;
    };
  };
  zt::registerComponent("magazine/adpage_web", card("adpage", zt::Colour{1, 0.5, 0}));
  zt::registerComponent("magazine/articlepage_lead", card("lead", zt::Colour{0, 0.4, 1}));
}

struct Figures {
  std::vector<double> sectionBuildMs, adBuildMs, leadBuildMs;
  double rssBeforeMb = 0, rssBuiltMb = 0;
};

// The view with every page built, made once per process.
struct ViewRun {
  zt::host::HeadlessHost& host;
  std::shared_ptr<zt::magazine> shell;
  Figures figures;

  static ViewRun& get() {
    static ViewRun* run = make();
    return *run;
  }

  static ViewRun* make() {
    zt::host::HeadlessHost& h = zt::bench::benchHost({.widthPx = gWidthPx, .heightPx = gHeightPx});
    zt::host::install(h.services());
    zt::screenHeight = zt::logicalScreenHeight(gWidthPx, gHeightPx);
    const zt::LetterboxFit f = zt::letterboxFit(zt::screenWidth, zt::screenHeight, gWidthPx, gHeightPx);
    zt::layoutScale = {f.scaleX, f.scaleY};
    zt::layoutOffset = {f.offsetX, f.offsetY};
    zt::layoutWidth = f.width;
    zt::layoutHeight = f.height;
    registerBenchPages();
    auto* run = new ViewRun{h, nullptr, {}};
    run->build();
    return run;
  }

  void frame() {
    host.frame();
    zt::scene::instance().draw();
  }
  double timedFrame() {
    host.frame();
    const double start = wallMs();
    zt::scene::instance().draw();
    glFinish();
    return wallMs() - start;
  }
  void runMs(double ms) {
    const double end = zt::host::nowMs() + ms;
    while (zt::host::nowMs() < end) frame();
  }

  void build() {
    figures.rssBeforeMb = residentMb();
    shell = zt::magazine::create();
    zt::scene::instance().openScene(shell);
    nlohmann::json feed = nlohmann::json::array();
    for (int i = 1; i <= 3; ++i) feed.push_back({{"id", i}, {"name", "ad"}, {"url", "premium"}});
    shell->adfeed.json = feed;
    shell->showcontent();
    frame();
    // Each page's first build, one at a time, as its placeholder does it inside a frame.
    auto firstBuild = [](zt::lazyrequire2& page) {
      page.createdOn -= zt::lazyrequire2::kRefusalMs;
      const double start = wallMs();
      page.load_content();
      glFinish();
      return wallMs() - start;
    };
    figures.leadBuildMs.push_back(firstBuild(*shell->leadpage));
    for (const auto& slot : shell->slots)
      (slot.adIndex ? figures.adBuildMs : figures.sectionBuildMs).push_back(firstBuild(*slot.page));
    runMs(3000);  // the bodies build 600 ms after their pages, the splash fades
    figures.rssBuiltMb = residentMb();
  }
};

void report(benchmark::State& state, std::vector<double>& v, const char* name) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  double sum = 0;
  for (double x : v) sum += x;
  state.counters[std::string(name) + "_mean_ms"] = sum / static_cast<double>(v.size());
  state.counters[std::string(name) + "_median_ms"] = v[v.size() / 2];
  state.counters[std::string(name) + "_p99_ms"] = v[static_cast<size_t>(0.99 * static_cast<double>(v.size() - 1))];
  state.counters[std::string(name) + "_max_ms"] = v.back();
}

double mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// Zoomed out at home, nothing moving: the caches refresh every 500 ms.
void BM_StripAtRest(benchmark::State& state) {
  ViewRun& run = ViewRun::get();
  run.shell->scaleable->reset();
  run.shell->carousel->movetox(run.shell->carousel->zeroposition, true);
  run.runMs(2000);
  std::vector<double> ms;
  for (auto _ : state) ms.push_back(run.timedFrame());
  report(state, ms, "frame");
  const Figures& f = run.figures;
  state.counters["first_build_section_ms"] = mean(f.sectionBuildMs);
  state.counters["first_build_section_max_ms"] = *std::max_element(f.sectionBuildMs.begin(), f.sectionBuildMs.end());
  state.counters["first_build_ad_ms"] = mean(f.adBuildMs);
  state.counters["first_build_lead_ms"] = mean(f.leadBuildMs);
  state.counters["rss_before_view_mb"] = f.rssBeforeMb;
  state.counters["rss_all_built_mb"] = f.rssBuiltMb;
  bool built = run.shell->leadpage->content != nullptr;
  for (const auto& slot : run.shell->slots) built = built && slot.page->content;
  if (zt::bench::glWorkSucceeded(state)) zt::bench::workSucceeded(state, built, "building every page");
}
BENCHMARK(BM_StripAtRest)->Unit(benchmark::kMillisecond)->Iterations(600);

// A finger drags the zoomed-out strip sideways, 12 px a frame, back and forth.
void BM_StripDragging(benchmark::State& state) {
  ViewRun& run = ViewRun::get();
  run.shell->scaleable->reset();
  run.runMs(1500);
  const double y = zt::screenHeight / 2 + run.shell->scaleable->position.y;
  auto touch = [](double x, double ty, zt::host::TouchType type) {
    zt::scene::instance().touch({{x / zt::layoutScale.x + zt::layoutOffset.x, ty / zt::layoutScale.y}}, type);
  };
  std::vector<double> ms;
  double x = 400, dir = -12;
  int moves = 0, strokes = 0;
  touch(x, y, zt::host::kTouchPress);
  for (auto _ : state) {
    x += dir;
    touch(x, y, zt::host::kTouchMove);
    ms.push_back(run.timedFrame());
    if (++moves == 25) {
      state.PauseTiming();
      touch(x, y, zt::host::kTouchRelease);
      run.frame();
      if (++strokes % 6 == 0) dir = -dir;
      x = dir < 0 ? 400 : 80;
      moves = 0;
      touch(x, y, zt::host::kTouchPress);
      state.ResumeTiming();
    }
  }
  touch(x, y, zt::host::kTouchRelease);
  report(state, ms, "frame");
  const bool moved = run.shell->carousel->instance->position.x != run.shell->carousel->zeroposition;
  if (zt::bench::glWorkSucceeded(state)) zt::bench::workSucceeded(state, moved, "dragging the strip");
}
BENCHMARK(BM_StripDragging)->Unit(benchmark::kMillisecond)->Iterations(600);

// Section 2 open and centred, drawn live, at rest.
void BM_OpenSectionPage(benchmark::State& state) {
  ViewRun& run = ViewRun::get();
  run.shell->carousel->movetox(run.shell->carousel->zeroposition, true);
  run.runMs(500);
  run.shell->scaleable->open(0);
  run.runMs(1500);
  run.shell->slotJump(2);  // counted from the open overview's home
  run.runMs(2500);
  std::vector<double> ms;
  for (auto _ : state) ms.push_back(run.timedFrame());
  report(state, ms, "frame");
  const auto& page = *run.shell->slots[1].page;
  const bool live = run.shell->scaleable->isopen && page.sourcecontainer && page.sourcecontainer->dobypassFbo;
  if (zt::bench::glWorkSucceeded(state)) zt::bench::workSucceeded(state, live, "opening section 2");
}
BENCHMARK(BM_OpenSectionPage)->Unit(benchmark::kMillisecond)->Iterations(600);

// The floor of any frame at this size on this machine: the clears and the root's one
// full-screen rectangle, with the content hidden. The frames above are read against it.
void BM_FloorClearAndOneRectangle(benchmark::State& state) {
  ViewRun& run = ViewRun::get();
  run.shell->content->visible = false;
  run.runMs(100);
  std::vector<double> ms;
  for (auto _ : state) ms.push_back(run.timedFrame());
  run.shell->content->visible = true;
  report(state, ms, "frame");
  zt::bench::glWorkSucceeded(state);
}
BENCHMARK(BM_FloorClearAndOneRectangle)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

int main(int argc, char** argv) {
  return zt::bench::runBenchmarks(argc, argv,
                                  [](const char* arg) { return zt::bench::deviceFlag(arg, gWidthPx, gHeightPx); });
}
