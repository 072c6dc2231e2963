// The real app's main screens at rest, each in a child process of its own (one host and one
// GL context per process): the app starts at 1080 x 1920 against the development backend on
// loopback, a script walks to the screen, and then each frame's wall time (the host's frame,
// drawing included, up to glFinish) and the CPU of the whole process in it (llvmpipe's
// rasterising threads counted) are measured, with the cores busy at rest (CPU over wall).
// The parent only forks, waits and reports. Application thread of each child only.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/app_session.h"
#include "host/devserver/backend.h"
#include "host/devserver/certificates.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"

namespace {

namespace fs = std::filesystem;

// 2026-12-29 10:00 UTC, noon in the zone of the run, as the passenger scenarios use.
constexpr double kEpochMs = 1798538400000;
constexpr int kWarmFrames = 60;
constexpr int kFrames = 200;

// The start every screen shares: the home screen, the lead page above the strip of cards.
const char* const kHome = "wait 4000\nsettle 5000\nwait 500\n";
const char* const kBoard = "tap 230 1450\nwait 2000\nsettle 5000\nwait 1500\nexpect-tree articlepage_body\n";

struct Screen {
  const char* name;
  std::string script;  // after kHome
};

const Screen kScreens[] = {
    {"home", "wait 2500\nexpect-tree articlepage_lead\n"},
    {"departures", kBoard},
    {"myflight", std::string(kBoard) + "tap 540 900\nwait 1500\ntap 540 958\nwait 3000\nsettle 5000\nwait 3000\n"
                                       "expect-tree myflight\n"},
    {"terminal_map", std::string(kBoard) + "tap 540 900\nwait 1500\ntap 90 765\nwait 2500\nsettle 5000\nwait 1500\n"
                                           "expect-tree Terminal plan\n"},
    {"settings", "tap 53 53\nwait 2500\nexpect-tree @!settings stack\n"},
    {"food", "tap 1050 1400\nwait 3000\nsettle 5000\nwait 1500\nexpect-tree image(headers/header_food_en.png)\n"},
};

struct Figures {
  int ok = 0;  // 1: the screen was reached and every GL call of the measured frames succeeded
  double wallMeanMs = 0, wallMedianMs = 0, wallMaxMs = 0, cpuMeanMs = 0, coresBusy = 0, load1 = 0;
  char error[200] = {};
};

double clockMs(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double loadAverage() {
  double one = 0;
  std::ifstream("/proc/loadavg") >> one;
  return one;
}

Figures measure(const Screen& screen) {
  Figures f;
  auto fail = [&f](const std::string& what) {
    std::snprintf(f.error, sizeof f.error, "%s", what.c_str());
    return f;
  };
  const fs::path dir = fs::temp_directory_path() / ("zt-screen-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "docs");
  std::ofstream(dir / "docs" / "settings.json") << R"({"tutorialPassed": 1, "language": "eng"})";
  setenv("TZ", "EET-2", 1);
  tzset();

  zt::devserver::CertificateSet certs;
  std::string error;
  if (!zt::devserver::makeCertificates((dir / "certs").string(), certs, error)) return fail(error);
  zt::devserver::BackendOptions backendOptions;
  backendOptions.dataDir = std::string(ZT_BENCH_BINARY_DIR) + "/resources";
  backendOptions.epochMs = static_cast<int64_t>(kEpochMs);
  backendOptions.certFile = certs.serverCert;
  backendOptions.keyFile = certs.serverKey;
  zt::devserver::Backend backend(backendOptions);
  if (!backend.ok()) return fail("backend: " + backend.error());

  zt::host::HeadlessOptions options;
  options.widthPx = 1080;
  options.heightPx = 1920;
  options.resourcesRoot = backendOptions.dataDir;
  options.documentsRoot = (dir / "docs").string();
  options.epochMs = kEpochMs;
  options.settings.baseUrl = backend.baseUrl();
  options.settings.adServer = backend.baseUrl();
  options.settings.caFile = certs.caCert;
  zt::host::HeadlessHost host(options);
  if (!host.ok()) return fail("headless host: " + host.error());
  {
    const zt::host::AppSession session(host.services());
    host.sizeChanged(options.widthPx, options.heightPx);
    const auto walked = zt::host::ScriptRunner(host, screen.name).run(std::string(kHome) + screen.script);
    if (!walked.ok) return fail(walked.error);
    for (int i = 0; i < kWarmFrames; ++i) host.frame();
    while (glGetError() != GL_NO_ERROR) {
    }
    std::vector<double> wall;
    double cpu = 0;
    f.load1 = loadAverage();
    for (int i = 0; i < kFrames; ++i) {
      const double w0 = clockMs(CLOCK_MONOTONIC), c0 = clockMs(CLOCK_PROCESS_CPUTIME_ID);
      host.frame();  // draws and finishes
      wall.push_back(clockMs(CLOCK_MONOTONIC) - w0);
      cpu += clockMs(CLOCK_PROCESS_CPUTIME_ID) - c0;
    }
    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) return fail("GL error " + std::to_string(glError) + " in the measured frames");
    double sum = 0;
    for (double x : wall) sum += x;
    std::sort(wall.begin(), wall.end());
    f.wallMeanMs = sum / kFrames;
    f.wallMedianMs = wall[wall.size() / 2];
    f.wallMaxMs = wall.back();
    f.cpuMeanMs = cpu / kFrames;
    f.coresBusy = cpu / sum;
    f.ok = 1;
  }
  zt::host::checkLeaksWhileDriverLoaded();
  fs::remove_all(dir);
  return f;
}

void BM_ScreenAtRest(benchmark::State& state) {
  const Screen& screen = kScreens[state.range(0)];
  state.SetLabel(screen.name);
  Figures f;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe failed");
      return;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      const Figures mine = measure(screen);
      const ssize_t written = write(fds[1], &mine, sizeof mine);
      _exit(written == static_cast<ssize_t>(sizeof mine) ? 0 : 1);
    }
    close(fds[1]);
    const ssize_t got = read(fds[0], &f, sizeof f);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof f) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the screen's process ended without its figures");
      return;
    }
  }
  if (!f.ok) {
    state.SkipWithError(f.error);
    return;
  }
  state.counters["wall_mean_ms"] = f.wallMeanMs;
  state.counters["wall_median_ms"] = f.wallMedianMs;
  state.counters["wall_max_ms"] = f.wallMaxMs;
  state.counters["cpu_ms"] = f.cpuMeanMs;
  state.counters["cores_busy"] = f.coresBusy;
  state.counters["load1"] = f.load1;
}
BENCHMARK(BM_ScreenAtRest)
    ->DenseRange(0, static_cast<int>(std::size(kScreens)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
