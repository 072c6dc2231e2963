// The app's main screens as a passenger reaches them, each in a session of its own against
// the development backend on loopback, at 1080 x 1920: the front (the lead page over the
// strip), the departures board, my flight, the terminal plan, the settings screen and the
// food directory (`--surface-depth` draws them on a surface with depth, as the app did
// before). Per screen, with the renderer's shortcuts on and then off (draw_path, as
// ZT_PLAIN_DRAW=1 starts the app): the wall time of a frame (glFinish included), the CPU time
// of the whole process in it (llvmpipe's threads too, from getrusage) and the full-screen
// layers its draws covered, counted from the draws issued; then, in the same round, the
// floor: a minimal GL loop on the same surface filling what the screen's draws filled (one
// opaque layer, the rest blended). Each frame is reported as a ratio to that floor.
// Application thread.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_host.h"
#include "bench/support/floor_loop.h"
#include "framework/core/draw_path.h"
#include "framework/core/gl_state.h"
#include "host/app_session.h"
#include "host/devserver/backend.h"
#include "host/devserver/certificates.h"
#include "host/headless/script.h"

namespace {

namespace fs = std::filesystem;

int gWidthPx = 1080;
int gHeightPx = 1920;
bool gSurfaceDepth = false;                 // --surface-depth: the surface the app drew on before, for comparison
constexpr double kEpochMs = 1798538400000;  // a weekday noon, as the scenarios play

double wallMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double processCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

// The scripts that reach each screen from the start (device pixels of 1080 x 1920, the
// scenarios' steps), ending in checks that the screen is there.
struct Screen {
  const char* name;
  const char* script;
};

const Screen kScreens[] = {
    {"front", "wait 4000\nsettle 8000\nwait 1500\nexpect-tree articlepage_lead\nexpect-tree feed carousel\n"},
    {"departures",
     "wait 6000\ndrag 900 1000 200 1000 300\nwait 2500\nsettle 5000\nwait 1500\n"
     "expect-log analytics: screen \"Departures\"\n"},
    {"myflight",
     "wait 4000\nsettle 5000\nwait 500\ntap 230 1450\nwait 2000\nsettle 5000\nwait 1500\n"
     "expect-tree articlepage_body\ntap 540 1450\nwait 1500\ntap 540 758\nwait 3000\nsettle 5000\n"
     "wait 2000\nexpect-tree myflight\n"},
    {"terminal_map",
     "wait 4000\nsettle 5000\nwait 500\ntap 230 1450\nwait 2000\nsettle 5000\nwait 1500\n"
     "expect-tree articlepage_body\ntap 540 1450\nwait 1500\ntap 90 565\nwait 2500\nsettle 5000\n"
     "wait 1500\nexpect-tree Terminal plan\n"},
    {"settings",
     "wait 6000\nsettle 20000\ntap 53 53\nwait 2500\nexpect-tree @!settings stack\nexpect-tree @!text(Language,26)\n"},
    {"food",
     "wait 4000\nsettle 5000\nwait 500\ndrag 1000 1450 300 1450 300\nwait 2500\ntap 200 1450\nwait 3000\nsettle 5000\n"
     "wait 2000\n"
     "expect-log analytics: screen \"List: food\"\n"},
};

struct Run {
  fs::path folder;
  zt::devserver::CertificateSet certs;
  std::unique_ptr<zt::devserver::Backend> backend;
  zt::host::HeadlessHost* host = nullptr;
  zt::bench::FloorLoop floor;
  std::string error;

  static Run& get() {
    static Run* run = make();
    return *run;
  }

  static Run* make() {
    auto* r = new Run;
    r->folder = fs::temp_directory_path() / ("zt-screens-bench-" + std::to_string(::getpid()));
    fs::create_directories(r->folder / "docs");
    if (!zt::devserver::makeCertificates((r->folder / "certs").string(), r->certs, r->error)) return r;
    zt::devserver::BackendOptions options;
    options.dataDir = std::string(ZT_BENCH_BINARY_DIR) + "/resources";
    options.epochMs = static_cast<int64_t>(kEpochMs);
    options.certFile = r->certs.serverCert;
    options.keyFile = r->certs.serverKey;
    r->backend = std::make_unique<zt::devserver::Backend>(options);
    if (!r->backend->ok()) {
      r->error = r->backend->error();
      return r;
    }
    zt::host::HeadlessOptions h{.widthPx = gWidthPx,
                                .heightPx = gHeightPx,
                                .resourcesRoot = std::string(ZT_BENCH_BINARY_DIR) + "/resources",
                                .documentsRoot = (r->folder / "docs").string(),
                                .epochMs = kEpochMs,
                                .surfaceDepth = gSurfaceDepth};
    h.settings.baseUrl = r->backend->baseUrl();
    h.settings.adServer = r->backend->baseUrl();
    h.settings.caFile = r->certs.caCert;
    r->host = &zt::bench::benchHost(h);
    return r;
  }

  // Documents as a returning passenger's: English, the tutorial seen, nothing tracked.
  void freshDocuments() {
    const fs::path docs = folder / "docs";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(docs, ec)) fs::remove_all(entry.path(), ec);
    std::ofstream(docs / "settings.json") << R"({"tutorialPassed": 1, "language": "eng"})";
  }
};

struct Sample {
  std::vector<double> wall, cpu;
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// What the draws of a frame at rest covered, per frame.
struct Area {
  double screen = 0, blended = 0, textured = 0, texturedBlended = 0, texture = 0, coveredSkipped = 0;
  uint64_t unmeasured = 0;
  // The same area as the floor fills it.
  zt::bench::Fill fill() const {
    auto atLeast0 = [](double x) { return std::max(0.0, x); };
    return {.opaqueFlat = atLeast0(screen - blended - (textured - texturedBlended)),
            .opaqueTextured = atLeast0(textured - texturedBlended),
            .blendedFlat = atLeast0(blended - texturedBlended),
            .blendedTextured = atLeast0(texturedBlended)};
  }
};

constexpr int kCountedFrames = 10;

// A frame that draws even where the screen is at rest (a frame that would draw the last
// picture again draws nothing), so that what is timed and counted is the screen's drawing.
void drawnFrame(zt::host::HeadlessHost& h) {
  zt::draw_path::redrawScreen();
  h.frame();
}

// The share of frames at the host's own pace that drew nothing: the screen at rest.
double heldShare(zt::host::HeadlessHost& h) {
  constexpr int kFrames = 60;
  int held = 0;
  for (int i = 0; i < kFrames; ++i) {
    h.frame();
    held += zt::draw_path::screenHeld() ? 1 : 0;
  }
  return static_cast<double>(held) / kFrames;
}

Area countedFrames(zt::host::HeadlessHost& h) {
  const zt::draw_path::counters before = zt::draw_path::stats();
  zt::draw_path::countArea(true);
  for (int i = 0; i < kCountedFrames; ++i) drawnFrame(h);
  zt::draw_path::countArea(false);
  const zt::draw_path::counters& after = zt::draw_path::stats();
  return {.screen = (after.screenLayers - before.screenLayers) / kCountedFrames,
          .blended = (after.screenBlendedLayers - before.screenBlendedLayers) / kCountedFrames,
          .textured = (after.screenTexturedLayers - before.screenTexturedLayers) / kCountedFrames,
          .texturedBlended = (after.screenTexturedBlendedLayers - before.screenTexturedBlendedLayers) / kCountedFrames,
          .texture = (after.textureLayers - before.textureLayers) / kCountedFrames,
          .coveredSkipped = static_cast<double>(after.coveredSkipped - before.coveredSkipped) / kCountedFrames,
          .unmeasured = after.unmeasuredDraws - before.unmeasuredDraws};
}

template <class Frame>
void timeFrames(size_t count, Sample& into, Frame&& frame) {
  for (size_t i = 0; i < count; ++i) {
    const double w0 = wallMs(), c0 = processCpuMs();
    frame();
    into.wall.push_back(wallMs() - w0);
    into.cpu.push_back(processCpuMs() - c0);
  }
}

void BM_Screen(benchmark::State& state) {
  Run& run = Run::get();
  if (!zt::bench::workSucceeded(state, run.host != nullptr, ("the backend on loopback: " + run.error).c_str())) return;
  const Screen& screen = kScreens[state.range(0)];
  state.SetLabel(screen.name);
  zt::host::HeadlessHost& h = *run.host;
  run.freshDocuments();
  const bool shortcutsWere = zt::draw_path::enabled();
  zt::draw_path::setEnabled(true);
  Sample app, plain, floor;
  Area area, plainArea;
  double held = 0;
  zt::host::ScriptRunner::Result reached;
  bool glOk = true;
  {
    const zt::host::AppSession session(h.services());
    h.sizeChanged(gWidthPx, gHeightPx);
    reached = zt::host::ScriptRunner(h, screen.name).run(screen.script);
    if (reached.ok) {
      h.runMs(1000);  // whatever the last step started has come to rest
      for (auto _ : state) {
        const double w0 = wallMs(), c0 = processCpuMs();
        drawnFrame(h);  // the host's frame ends in glFinish
        app.wall.push_back(wallMs() - w0);
        app.cpu.push_back(processCpuMs() - c0);
      }
      area = countedFrames(h);
      held = heldShare(h);
      // The same screen drawn plainly: every draw issued, blended, every refresh redrawn.
      zt::draw_path::setEnabled(false);
      for (int i = 0; i < 5; ++i) h.frame();
      timeFrames(app.wall.size(), plain, [&h] { drawnFrame(h); });
      plainArea = countedFrames(h);
      zt::draw_path::setEnabled(true);
      for (int i = 0; i < 5; ++i) h.frame();
      glOk = zt::bench::glWorkSucceeded(state);
      // The floor on the same surface, right after, so both see the same load.
      if (glOk) timeFrames(app.wall.size(), floor, [&] { run.floor.frame(gWidthPx, gHeightPx, area.fill()); });
      zt::gl_state::invalidate();  // the loop changed program and blending behind the cache
    } else {
      for (auto _ : state) {
      }
    }
  }
  zt::draw_path::setEnabled(shortcutsWere);
  if (!glOk) return;
  if (!zt::bench::workSucceeded(state, reached.ok, ("reaching the screen (" + reached.error + ")").c_str())) return;
  if (!zt::bench::workSucceeded(state, run.floor.ok(), "the floor loop's drawing")) return;
  if (!zt::bench::workSucceeded(state, area.screen > 0 && plainArea.screen > 0, "counting the area drawn")) return;
  const double frame = median(app.wall), floorMs = median(floor.wall), floorCpu = median(floor.cpu);
  state.counters["frame_ms"] = frame;
  state.counters["frame_cpu_ms"] = median(app.cpu);
  state.counters["floor_ms"] = floorMs;
  state.counters["floor_cpu_ms"] = floorCpu;
  state.counters["x_floor"] = floorMs > 0 ? frame / floorMs : 0;
  state.counters["cpu_x_floor"] = floorCpu > 0 ? median(app.cpu) / floorCpu : 0;
  // Full-screen layers the screen's draws covered (the floor fills as many, as they were
  // drawn), the blended and the textured share of them, what render-to-texture refreshes drew in their own targets, and
  // the draws the renderer left out under later opaque ones.
  state.counters["layers"] = area.screen;
  state.counters["blended_layers"] = area.blended;
  state.counters["textured_layers"] = area.textured;
  state.counters["texture_layers"] = area.texture;
  state.counters["covered_skipped"] = area.coveredSkipped;
  state.counters["held_share"] = held;
  // Draws of nodes that are not quads: their area is not in the layers.
  state.counters["unmeasured_draws"] = static_cast<double>(area.unmeasured) / kCountedFrames;
  // The shortcuts off, against the same floor.
  const double plainFrame = median(plain.wall);
  state.counters["plain_frame_ms"] = plainFrame;
  state.counters["plain_cpu_ms"] = median(plain.cpu);
  state.counters["plain_x_floor"] = floorMs > 0 ? plainFrame / floorMs : 0;
  state.counters["plain_layers"] = plainArea.screen;
  state.counters["plain_texture_layers"] = plainArea.texture;
}
BENCHMARK(BM_Screen)->DenseRange(0, std::size(kScreens) - 1)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

int main(int argc, char** argv) {
  setenv("TZ", "EET-2", 1);  // the local day the scripts expect
  tzset();
  return zt::bench::runBenchmarks(argc, argv, [](const char* arg) {
    if (std::strcmp(arg, "--surface-depth") == 0) {
      gSurfaceDepth = true;
      return zt::bench::flag::taken;
    }
    return zt::bench::deviceFlag(arg, gWidthPx, gHeightPx);
  });
}
