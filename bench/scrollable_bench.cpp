// The scroll container's frame cost on a long list: 500 rows, each a node holding a
// picture (one shared texture) and a text sprite of its own, flicked end to end on a
// 480 x 854 surface with full-speed swipes, one frame per iteration through the director. Nothing is built while
// scrolling, so every frame is a frame without row builds: the figure is the main thread's CPU time per frame
// (rasterising threads of llvmpipe not counted). Also counts heap allocations per frame, which must be 0. Fails
// on a GL error, when a text sprite has no texture or when the list did not move.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/support/alloc_counter.h"
#include "bench/support/bench_host.h"
#include "framework/core/globals.h"
#include "framework/core/scene.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/text.h"
#include "framework/widgets/scrollable.h"

namespace {

constexpr int kRows = 500;
constexpr double kRowPx = 100;

zt::host::Bitmap solid(int w, int h, uint8_t v) {
  return {w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, v)};
}

struct Bench {
  zt::host::HeadlessHost& host = zt::bench::benchHost({.widthPx = 480, .heightPx = 854});
  std::shared_ptr<zt::object> root;
  std::shared_ptr<zt::scrollable> list;
  int textsRendered = 0;  // text sprites with a texture (0 would mean no font service)
  double direction = -1;  // flicking toward the end
  long flicks = 0;

  void setUp() {
    zt::host::install(host.services());
    zt::screenWidth = 480;
    zt::screenHeight = 854;
    zt::layoutScale = {1, 1};
    zt::layoutOffset = {0, 0};
    zt::layoutWidth = 480;
    zt::layoutHeight = 854;
    root = zt::object::create("root");
    list = root->add(zt::scrollable::create("list"));
    list->contentsize = zt::size2{480, kRows * kRowPx};
    // One texture for the pictures, shared by every row.
    auto picture = root->add(zt::image::create(solid(80, 80, 200)));
    picture->visible = false;
    for (int i = 0; i < kRows; ++i) {
      auto row = list->add(zt::object::create("row"));
      row->position.y = -854.0 / 2 + kRowPx / 2 + i * kRowPx;
      auto p = row->add(zt::image_ref::create(*picture));
      p->position.x = -180;
      auto t = row->add(zt::text::create("Departure " + std::to_string(i) + " to Helsinki", 24));
      t->position.x = 60;
      if (t->renders > 0) ++textsRendered;
    }
    zt::scene::instance().openScene(root);
    for (int i = 0; i < 3; ++i) frame();
  }
  void frame() {
    zt::scrollable& s = *list;
    // A full-speed flick whenever the last one has run out; reverse at either end.
    if (s.instance->position.y == s.instance->targetposition.y) {
      const double end = -(s.contentsize.height - s.size.height);
      if (s.instance->position.y <= end) direction = 1;
      if (s.instance->position.y >= 0) direction = -1;
      s.focused = true;
      (direction < 0 ? s.swipeDown : s.swipeUp)(1.0);
      s.focused = false;
      ++flicks;
    }
    host.frame();  // advances the virtual clock and waits for the GPU work (glFinish)
    zt::scene::instance().draw();
  }
  ~Bench() {
    list.reset();
    root.reset();
    zt::scene::destroyInstance();
  }
};

void BM_ScrollableFlickedEndToEnd(benchmark::State& state) {
  Bench b;
  b.setUp();
  const long flicksBefore = b.flicks;
  const double startY = b.list->instance->position.y;
  const long before = zt::bench::allocationCount();
  long frames = 0;
  for (auto _ : state) {
    b.frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(zt::bench::allocationCount() - before) / frames : 0;
  state.counters["flicks"] = static_cast<double>(b.flicks);
  state.counters["rows"] = kRows;
  state.counters["texts_rendered"] = b.textsRendered;
  if (zt::bench::glWorkSucceeded(state) &&
      zt::bench::workSucceeded(state, b.textsRendered == kRows, "rendering a text sprite per row"))
    zt::bench::workSucceeded(state, b.flicks > flicksBefore || b.list->instance->position.y != startY,
                             "flicking the list");
}
BENCHMARK(BM_ScrollableFlickedEndToEnd)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
