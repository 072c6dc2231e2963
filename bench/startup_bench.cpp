// The start-up's first frame at 1080x1920: the first size change builds the shell root
// (its splash pictures decoded and uploaded, the fonts and texts, the feed records) and
// opens it, then one frame is drawn. Measured for both splash designs: the bird design
// loads 11 pictures, the frame sequence 66 (63 full-screen frames). Each iteration is one
// application session; its teardown is not timed.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/support/bench_host.h"
#include "framework/core/scene.h"
#include "host/app_session.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/magazine_splash.h"

namespace {

// The host's clock with the wall clock at a chosen start, so the design can be chosen.
class EpochClock final : public zt::host::Clock {
 public:
  EpochClock(const zt::host::Clock& inner, double startEpochMs)
      : inner_(inner), offsetMs_(startEpochMs - inner.nowMs()) {}
  double nowMs() const override { return inner_.nowMs(); }
  double epochMs() const override { return offsetMs_ + inner_.nowMs(); }

 private:
  const zt::host::Clock& inner_;
  double offsetMs_;
};

zt::host::HeadlessHost& host() {
  static const std::string documents =
      (std::filesystem::temp_directory_path() / ("zt-startup-bench-" + std::to_string(::getpid()))).string();
  return zt::bench::benchHost({.widthPx = 1080,
                               .heightPx = 1920,
                               .resourcesRoot = std::string(ZT_BENCH_BINARY_DIR) + "/resources",
                               .documentsRoot = documents});
}

void BM_FirstSplashFrame(benchmark::State& state) {
  const bool birds = state.range(0) != 0;
  const bool drawn = state.range(1) != 0;  // else only the construction and opening
  zt::host::HeadlessHost& h = host();
  const double startEpochMs = birds ? zt::kBirdSplashAfterEpochMs + 1 : zt::kBirdSplashAfterEpochMs;
  bool built = true;
  for (auto _ : state) {
    state.PauseTiming();
    // The wall clock starts anew each time: the frames of earlier sessions moved it on.
    EpochClock clock(h, startEpochMs);
    zt::host::Platform services = h.services();
    services.clock = &clock;
    state.ResumeTiming();
    auto session = std::make_unique<zt::host::AppSession>(services);
    h.sizeChanged(1080, 1920);  // builds and opens the shell
    if (drawn) {
      h.frame();
      glFinish();
    }
    auto* shell = dynamic_cast<zt::magazine*>(zt::scene::instance().currentScene());
    built = built && shell && shell->splashTree() && (shell->splashTree()->design == zt::splash_design::birds) == birds;
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  if (!zt::bench::glWorkSucceeded(state)) return;
  zt::bench::workSucceeded(state, built, "the shell with the chosen splash");
}
BENCHMARK(BM_FirstSplashFrame)
    ->ArgNames({"birds", "frame"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
