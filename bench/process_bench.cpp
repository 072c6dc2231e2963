// The real airport binary as a user starts it, headless at 1080 x 1920: the time from exec
// to its first frame drawn (a preloaded probe reports the first glFinish, which ends the
// headless host's first frame), and the cores it keeps busy at rest (CPU seconds over ten
// seconds of wall time from /proc, paced in real time against the development backend on
// loopback). Each run's child is this benchmark's own and is ended by its pid.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/bench_host.h"
#include "host/devserver/backend.h"
#include "host/devserver/certificates.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int64_t kEpochMs = 1798538400000;

int64_t monotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

fs::path workFolder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("zt-process-bench-" + std::to_string(::getpid()));
    fs::create_directories(f / "docs");
    std::ofstream(f / "docs" / "settings.json") << R"({"tutorialPassed": 1, "language": "eng"})";
    return f;
  }();
  return folder;
}

// Starts the binary with `args` and `extraEnv` added to this process's environment; the
// child's output goes to `log`. Returns its pid, or -1.
pid_t start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const fs::path& log,
            int keepFd) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  (void)keepFd;  // the write end is inherited: it is not close-on-exec
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

int waitStatus(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The binary measured: this build's, or another one's with --airport=PATH (an older build
// kept for comparison).
std::string kBinary = std::string(ZT_BENCH_BINARY_DIR) + "/airport";
const std::string kResources = std::string(ZT_BENCH_BINARY_DIR) + "/resources";
const std::string kProbe = std::string(ZT_BENCH_BINARY_DIR) + "/bench/libzt_first_frame_probe.so";

// Exec to the first frame of a headless run whose script draws one frame.
void BM_ExecToFirstFrame(benchmark::State& state) {
  const fs::path folder = workFolder();
  std::ofstream(folder / "one_frame.txt") << "frames 1\n";
  std::vector<double> ms;
  bool ok = true;
  std::string why;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      ok = false;
      why = "pipe";
      break;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const int64_t t0 = monotonicNs();
    const pid_t pid = start(
        {kBinary, "--headless", "--device", "1080x1920", "--script", (folder / "one_frame.txt").string(), "--documents",
         (folder / "docs").string(), "--resources", kResources, "--epoch", std::to_string(kEpochMs)},
        {"LD_PRELOAD=" + kProbe, "ZT_FIRST_FRAME_FD=" + std::to_string(fds[1])}, folder / "first_frame.log", fds[1]);
    close(fds[1]);
    int64_t drawnNs = 0;
    const bool reported = pid > 0 && read(fds[0], &drawnNs, sizeof drawnNs) == sizeof drawnNs;
    close(fds[0]);
    const int status = pid > 0 ? waitStatus(pid) : -1;
    if (!reported || status != 0) {
      ok = false;
      why = reported ? "the run exited with " + std::to_string(status) : "no first frame was reported";
      break;
    }
    ms.push_back(static_cast<double>(drawnNs - t0) / 1e6);
    state.SetIterationTime(static_cast<double>(drawnNs - t0) / 1e9);
  }
  if (!ok) {
    state.SkipWithError(("the headless run: " + why + " (see " + (folder / "first_frame.log").string() + ")").c_str());
    return;
  }
  state.counters["first_frame_median_ms"] = median(ms);
  state.counters["first_frame_min_ms"] = *std::min_element(ms.begin(), ms.end());
}
BENCHMARK(BM_ExecToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// utime + stime of `pid` in seconds, from /proc; negative when it is gone.
double cpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The magazine view at rest after the start-up, drawn at the host's pace (--realtime).
void BM_IdleCoresAtRest(benchmark::State& state) {
  const fs::path folder = workFolder();
  zt::devserver::CertificateSet certs;
  std::string error;
  if (!zt::devserver::makeCertificates((folder / "certs").string(), certs, error)) {
    state.SkipWithError(("certificates: " + error).c_str());
    return;
  }
  zt::devserver::BackendOptions options;
  options.dataDir = kResources;
  options.epochMs = kEpochMs;
  options.certFile = certs.serverCert;
  options.keyFile = certs.serverKey;
  zt::devserver::Backend backend(options);
  if (!backend.ok()) {
    state.SkipWithError(("the backend: " + backend.error()).c_str());
    return;
  }
  // Long enough for the start-up, the settling and the measured ten seconds after it.
  std::ofstream(folder / "rest.txt")
      << "wait 3000\nsettle 10000\nwait 3000\nexpect-tree articlepage_lead\nwait 60000\n";
  std::vector<double> cores;
  bool ok = true;
  for (auto _ : state) {
    const pid_t pid =
        start({kBinary, "--headless", "--realtime", "--device", "1080x1920", "--script", (folder / "rest.txt").string(),
               "--documents", (folder / "docs").string(), "--resources", kResources, "--base-url", backend.baseUrl(),
               "--ad-server", backend.baseUrl(), "--ca-file", certs.caCert, "--epoch", std::to_string(kEpochMs)},
              {"TZ=EET-2"}, folder / "rest.log", -1);
    if (pid <= 0) {
      ok = false;
      break;
    }
    std::this_thread::sleep_for(std::chrono::seconds(22));  // the start-up and its downloads are over
    const double c0 = cpuSeconds(pid);
    const int64_t t0 = monotonicNs();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double c1 = cpuSeconds(pid);
    const int64_t t1 = monotonicNs();
    // Still running at the second look, so the ten seconds were all at rest.
    int status = 0;
    const bool running = waitpid(pid, &status, WNOHANG) == 0;
    kill(pid, SIGTERM);
    waitStatus(pid);
    if (!running || c0 < 0 || c1 < c0) {
      ok = false;
      break;
    }
    cores.push_back((c1 - c0) / (static_cast<double>(t1 - t0) / 1e9));
    state.SetIterationTime(static_cast<double>(t1 - t0) / 1e9);
  }
  if (!ok) {
    state.SkipWithError(("the run at rest ended early (see " + (folder / "rest.log").string() + ")").c_str());
    return;
  }
  state.counters["cores_busy"] = median(cores);
}
BENCHMARK(BM_IdleCoresAtRest)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  return zt::bench::runBenchmarks(argc, argv, [](const char* arg) {
    if (std::strncmp(arg, "--airport=", 10) != 0) return zt::bench::flag::not_ours;
    kBinary = arg + 10;
    return zt::bench::flag::taken;
  });
}
