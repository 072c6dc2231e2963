// The app's main screens as a passenger reaches them, each in a session of its own against
// the development backend on loopback, at 1080 x 1920: the front (the lead page over the
// strip), the departures board, my flight, the terminal plan, the settings screen and the
// food directory (`--surface-depth` draws them on a surface with depth, as the app did
// before). Per screen: the wall time of a frame (glFinish included) and the CPU time of the
// whole process in it (llvmpipe's threads too, from getrusage), and right after, in the same
// round, the floor: a minimal GL loop on the same surface drawing what any screen shows at
// least (one opaque full-screen layer and one blended one over it). Each screen's frame is
// reported as a ratio to that floor and as the full-screen layers its time buys.
// Application thread.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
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
     "wait 4000\nsettle 5000\nwait 500\ntap 230 1450\nwait 2000\nsettle 5000\nwait 1500\ntap 540 900\nwait 1500\ntap "
     "540 958\n"
     "wait 3000\nsettle 5000\nwait 2000\nexpect-tree myflight\n"},
    {"terminal_map",
     "wait 3000\nsettle 5000\nwait 5000\ntap 1050 1400\nwait 3000\nsettle 5000\nwait 1500\n"
     "drag 900 1000 200 1000 300\nwait 1500\ndrag 900 1000 200 1000 300\nwait 1500\n"
     "drag 900 1000 200 1000 300\nwait 1500\ndrag 900 1000 200 1000 300\nwait 2000\n"
     "settle 3000\nwait 3000\ndrag 900 1000 200 1000 300\nwait 1500\n"
     "drag 900 1000 200 1000 300\nwait 2000\nsettle 3000\nwait 3000\ntap 300 310\nwait 1500\n"
     "tap 918 570\nwait 1500\nexpect-tree Terminal plan\n"},
    {"settings", "wait 4000\nsettle 5000\nwait 500\ntap 55 55\nwait 2500\nexpect-tree settings\n"},
    {"food",
     "wait 3000\nsettle 5000\nwait 5000\ntap 1050 1400\nwait 3000\nsettle 5000\nwait 2000\n"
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

void BM_Screen(benchmark::State& state) {
  Run& run = Run::get();
  if (!zt::bench::workSucceeded(state, run.host != nullptr, ("the backend on loopback: " + run.error).c_str())) return;
  const Screen& screen = kScreens[state.range(0)];
  state.SetLabel(screen.name);
  zt::host::HeadlessHost& h = *run.host;
  run.freshDocuments();
  Sample app, floor;
  zt::host::ScriptRunner::Result reached;
  {
    const zt::host::AppSession session(h.services());
    h.sizeChanged(gWidthPx, gHeightPx);
    reached = zt::host::ScriptRunner(h, screen.name).run(screen.script);
    if (reached.ok) {
      h.runMs(1000);  // whatever the last step started has come to rest
      for (auto _ : state) {
        const double w0 = wallMs(), c0 = processCpuMs();
        h.frame();  // the host's frame ends in glFinish
        app.wall.push_back(wallMs() - w0);
        app.cpu.push_back(processCpuMs() - c0);
      }
      if (!zt::bench::glWorkSucceeded(state)) return;
      // The floor on the same surface, right after, so both see the same load.
      for (size_t i = 0; i < app.wall.size(); ++i) {
        const double w0 = wallMs(), c0 = processCpuMs();
        run.floor.frame(gWidthPx, gHeightPx, 1);
        floor.wall.push_back(wallMs() - w0);
        floor.cpu.push_back(processCpuMs() - c0);
      }
      zt::gl_state::invalidate();  // the loop changed program and blending behind the cache
    } else {
      for (auto _ : state) {
      }
    }
  }
  if (!zt::bench::workSucceeded(state, reached.ok, ("reaching the screen (" + reached.error + ")").c_str())) return;
  if (!zt::bench::workSucceeded(state, run.floor.ok(), "the floor loop's drawing")) return;
  // One full-screen blended textured layer more, to price a layer in this round.
  std::vector<double> twoLayers;
  for (size_t i = 0; i < app.wall.size(); ++i) {
    const double w0 = wallMs();
    run.floor.frame(gWidthPx, gHeightPx, 2);
    twoLayers.push_back(wallMs() - w0);
  }
  zt::gl_state::invalidate();
  if (!zt::bench::workSucceeded(state, run.floor.ok(), "the floor loop's drawing")) return;
  const double frame = median(app.wall), floorMs = median(floor.wall);
  const double layerMs = median(twoLayers) - floorMs;
  state.counters["frame_ms"] = frame;
  state.counters["frame_cpu_ms"] = median(app.cpu);
  state.counters["floor_ms"] = floorMs;
  state.counters["floor_cpu_ms"] = median(floor.cpu);
  state.counters["x_floor"] = floorMs > 0 ? frame / floorMs : 0;
  state.counters["cpu_x_floor"] = median(floor.cpu) > 0 ? median(app.cpu) / median(floor.cpu) : 0;
  // What the frame's time buys at this round's price of a full-screen blended layer, the
  // floor's opaque layer and clear included: an estimate of the layers drawn.
  // A layer priced under a tenth of a millisecond is noise of a loaded machine: no estimate.
  if (layerMs > 0.1) state.counters["layers_by_time"] = 2 + (frame - floorMs) / layerMs;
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
