// The feed store's refresh cycle on the headless host against a loopback server whose
// departures feed is about 1 MB: the longest frame of application-thread work through a
// whole full cycle (six downloads landing, the decision step's reread), and the pieces a
// frame would pay if the store reread or copied that board on the application thread.
// Frames are timed by the test kit's frame driver. Each fails when its work did not
// complete or on a GL error.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "bench/support/bench_host.h"
#include "framework/core/scene.h"
#include "framework/net/url_json_2.h"
#include "framework/storage/jsonfile.h"
#include "magazine/shell/magazine.h"
#include "platform/settings.h"
#include "tests/testkit/net/frame_driver.h"
#include "tests/testkit/net/test_server.h"

namespace {

using namespace zt;

// The application thread's own CPU time: on a loaded machine a frame's wall time also
// holds the time the thread waited for a core.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A departures feed of about 1 MB, shaped like the backend's.
std::string megabyteBoard() {
  nlohmann::json list = nlohmann::json::array();
  std::string text;
  for (int i = 0; text.size() < 1000000; ++i) {
    list.push_back({{"id", 100000 + i},
                    {"direction", "D"},
                    {"dateorder", "20261229"},
                    {"scheduled_time", "12:35"},
                    {"timeorder", "12:40"},
                    {"airline_cust_code", "BT"},
                    {"line", "31" + std::to_string(i)},
                    {"gates", "G" + std::to_string(i % 30)},
                    {"remark1", "Boarding"},
                    {"remark2", "V\u00e4ljunud"},
                    {"stopovers", {{{"name_ee", "Riia"}, {"name_en", "Riga"}}}}});
    if (i % 100 == 99) text = nlohmann::json{{"departures", list}, {"timestamp", 1798535100000}}.dump();
  }
  return text;
}

struct World {
  World()
      : host(bench::benchHost({.widthPx = 480,
                               .heightPx = 854,
                               .frameMs = 16,
                               .resourcesRoot = std::string(ZT_BENCH_BINARY_DIR) + "/resources",
                               .documentsRoot = (std::filesystem::temp_directory_path() / "zt-bench-feeds").string()})),
        driver(host) {
    board = megabyteBoard();
    server.reply("/departures.json", testkit::Reply{.body = board});
    for (const char* path : {"/arrivals.json", "/home.json", "/parking_new.json", "/articles_new2.json", "/maps.json"})
      server.reply(path, testkit::Reply{.body = R"({"arrivals": [], "home": 1})"});
    settings.baseUrl = server.url("/");
    settings.adServer = server.url("/");
    host::Platform p = host.services();
    p.settings = &settings;
    host::install(p);
    std::ofstream(host.files().documentsRoot() + "/departures.json", std::ios::binary) << board;
    shell = magazine::create();
    scene::instance().openScene(shell);
    driver.frame();
  }

  bool downloading() const {
    for (const auto& child : shell->children)
      if (dynamic_cast<url_json_2*>(child.get()) && !child->removalQueued()) return true;
    return false;
  }

  host::HeadlessHost& host;
  testkit::FrameDriver driver;
  testkit::TestServer server;
  host::AppSettings settings;
  std::string board;
  std::shared_ptr<magazine> shell;
};

World& world() {
  static World* w = new World();  // lives to the process end, like the app's host
  return *w;
}

// One full cycle from its start to the decision step that finds it complete and rereads
// the store; the counter is the longest frame of all iterations.
void BM_RefreshCycleWith1MBBoard(benchmark::State& state) {
  World& w = world();
  // Argument 0: a board of one flight, the frame's cost without the big board.
  const bool big = state.range(0) != 0;
  w.server.reply("/departures.json",
                 testkit::Reply{.body = big ? w.board : R"({"timestamp": 1, "departures": [{"id": 1}]})"});
  double longestFrameMs = 0, longestCpuMs = 0;
  bool completed = true;
  for (auto _ : state) {
    const double cycleStart = threadCpuMs();
    w.shell->updateFeeds(magazine::cycle::full);
    longestCpuMs = std::max(longestCpuMs, threadCpuMs() - cycleStart);
    w.driver.resetStats();
    auto timedFrame = [&] {
      const double start = threadCpuMs();
      w.driver.frame();
      longestCpuMs = std::max(longestCpuMs, threadCpuMs() - start);
    };
    const double end = testkit::realNowMs() + 20000;
    bool done = false;
    while (!done && testkit::realNowMs() < end) {
      timedFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      done = !w.downloading() && w.shell->feedUpdates() >= w.shell->feedUpdatesAll() &&
             w.shell->departures.json.contains("departures");
    }
    // A few frames more: the decision runs at the first poll after the last download.
    for (int i = 0; i < 100; ++i) timedFrame();
    completed = completed && done && w.shell->feedUpdates() == 6;
    longestFrameMs = std::max(longestFrameMs, w.driver.longestFrameMs());
  }
  state.counters["longest_frame_ms"] = longestFrameMs;    // wall time
  state.counters["longest_frame_cpu_ms"] = longestCpuMs;  // the application thread's CPU time
  if (bench::glWorkSucceeded(state)) bench::workSucceeded(state, completed, "the refresh cycle");
}
BENCHMARK(BM_RefreshCycleWith1MBBoard)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// What rereading the stored board costs a frame (the store skips it for a board it has
// just received or read).
void BM_Reread1MBBoard(benchmark::State& state) {
  World& w = world();
  std::ofstream(w.host.files().documentsRoot() + "/departures.json", std::ios::binary | std::ios::trunc) << w.board;
  bool read = true;
  for (auto _ : state) {
    JsonDocument doc = jsonfile::open("departures.json");
    read = read && doc.json.contains("departures");
    benchmark::DoNotOptimize(doc);
  }
  bench::workSucceeded(state, read && !w.board.empty(), "rereading the board");
}
BENCHMARK(BM_Reread1MBBoard)->Unit(benchmark::kMillisecond);

// What taking the decoded board into its record costs: a copy, and freeing the old one.
void BM_Copy1MBBoard(benchmark::State& state) {
  World& w = world();
  const nlohmann::json decoded = nlohmann::json::parse(w.board);
  nlohmann::json record = decoded;
  for (auto _ : state) {
    record = decoded;
    benchmark::DoNotOptimize(record);
  }
  bench::workSucceeded(state, record.contains("departures"), "copying the board");
}
BENCHMARK(BM_Copy1MBBoard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
