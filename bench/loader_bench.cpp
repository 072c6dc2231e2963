// Loader speed on the headless host against a loopback server: a 1 MB feed from request to
// decoded document (and the part of it the application thread does), and the longest frame
// while twenty picture downloads run. Frames are timed by the test kit's frame driver. Each
// fails when its work did not complete or, where frames draw, on a GL error.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/support/alloc_counter.h"
#include "bench/support/bench_host.h"
#include "framework/core/scene.h"
#include "framework/net/loader_support.h"
#include "framework/net/url_image_2.h"
#include "framework/net/url_json_2.h"
#include "host/common/disk_files.h"
#include "host/common/staged_file.h"
#include "host/headless/headless_host.h"
#include "tests/testkit/net/frame_driver.h"
#include "tests/testkit/net/raw_server.h"
#include "tests/testkit/net/test_server.h"

namespace {

using namespace zt;

// A departures feed of about 1 MB, shaped like the backend's.
std::string megabyteFeed() {
  nlohmann::json list = nlohmann::json::array();
  std::string text;
  for (int i = 0; text.size() < 1000000; ++i) {
    list.push_back({{"id", 100000 + i},
                    {"flight", "BT 31" + std::to_string(i)},
                    {"destination_et", "Riia - Helsinki"},
                    {"destination_en", "Riga - Helsinki"},
                    {"time", "2016-03-22 12:35:00"},
                    {"gate", i % 30},
                    {"remark1", "Boarding"},
                    {"remark2", "V\u00e4ljunud"},
                    {"stopovers", {{{"name_et", "Riia"}, {"name_en", "Riga"}}}}});
    if (i % 100 == 99) text = nlohmann::json{{"departures", list}, {"timestamp", 1458640000000}}.dump();
  }
  return text;
}

struct World {
  World()
      : host(bench::benchHost(
            {.widthPx = 480,
             .heightPx = 854,
             .frameMs = 16,
             .documentsRoot = (std::filesystem::temp_directory_path() / "zt-bench-documents").string()})),
        driver(host) {
    host::install(host.services());
    feed = megabyteFeed();
    server.reply("/departures.json", testkit::Reply{.body = feed});
    server.reply("/p.png", testkit::Reply{.body = std::string(100000, 'p'), .contentType = "image/png"});
    root = object::create("root");
    scene::instance().openScene(root);
    driver.frame();
  }
  void clearDocuments() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(host.files().documentsRoot(), ec))
      std::filesystem::remove_all(e, ec);
  }
  host::HeadlessHost& host;
  testkit::FrameDriver driver;
  testkit::TestServer server;
  std::string feed;
  std::shared_ptr<object> root;
};

World& world() {
  static World* w = new World();  // lives to the process end, like the app's host
  return *w;
}

// From the request to the decoded document in the callback, frames running throughout.
// The callback keeps the document, as the feed store does; it is freed between iterations.
void BM_FeedDownload1MB(benchmark::State& state) {
  World& w = world();
  double callbackFrameMs = 0, longestFrameMs = 0;
  for (auto _ : state) {
    std::shared_ptr<const nlohmann::json> kept;
    auto loader = w.root->add(url_json_2::create(w.server.url("/departures.json"), "departures.json",
                                                 [&kept](std::shared_ptr<const nlohmann::json> d) { kept = d; }));
    w.driver.resetStats();
    if (!w.driver.runUntil([&kept] { return kept != nullptr; }, 10000, 1)) state.SkipWithError("no feed");
    callbackFrameMs = std::max(callbackFrameMs, w.driver.lastFrameMs());
    loader->removeSelf();
    loader.reset();
    w.driver.frame();  // the removal
    longestFrameMs = std::max(longestFrameMs, w.driver.longestFrameMs());
    state.PauseTiming();
    kept.reset();
    state.ResumeTiming();
  }
  state.counters["callback_frame_ms"] = callbackFrameMs;  // joining, putting the file in place, calling back
  state.counters["longest_frame_ms"] = longestFrameMs;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(w.feed.size()));
  bench::glWorkSucceeded(state);
}
BENCHMARK(BM_FeedDownload1MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// What freeing that document costs whoever drops the last reference (the feed store, when a
// newer document replaces it).
void BM_FeedRelease1MB(benchmark::State& state) {
  World& w = world();
  bool decoded = true;
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<const nlohmann::json> doc = decodeJsonBody(w.feed);
    decoded = decoded && doc;
    state.ResumeTiming();
    doc.reset();
  }
  bench::workSucceeded(state, decoded, "decoding the feed to free");
}
BENCHMARK(BM_FeedRelease1MB)->Unit(benchmark::kMillisecond);

// What a decode of that feed would cost a frame on the application thread: why it runs in
// the worker instead.
void BM_FeedDecode1MB(benchmark::State& state) {
  World& w = world();
  bool decoded = true;
  for (auto _ : state) {
    auto doc = decodeJsonBody(w.feed);
    decoded = decoded && doc && doc->contains("departures");
    benchmark::DoNotOptimize(doc);
  }
  bench::workSucceeded(state, decoded, "decoding the feed");
}
BENCHMARK(BM_FeedDecode1MB)->Unit(benchmark::kMillisecond);

// The part the application thread keeps: the atomic write of the raw body.
void BM_FeedStore1MB(benchmark::State& state) {
  World& w = world();
  const std::string path = w.host.files().documentsRoot() + "/bench.json";
  bool written = true;
  for (auto _ : state) written = host::writeFileAtomically(path, w.feed) && written;
  bench::workSucceeded(state, written, "writing the feed");
}
BENCHMARK(BM_FeedStore1MB)->Unit(benchmark::kMillisecond);

// The part the application thread keeps: putting the staged feed in place (a rename that
// frees nothing), and, for comparison, dropping the old feed's last link, which a worker does.
void BM_FeedPutInPlace1MB(benchmark::State& state) {
  World& w = world();
  const std::string path = w.host.files().documentsRoot() + "/bench.json";
  host::writeFileAtomically(path, w.feed);
  bool committed = true;
  for (auto _ : state) {
    state.PauseTiming();
    host::StagedFile file;
    file.stage(path, w.feed);
    state.ResumeTiming();
    committed = file.commit() && committed;
    state.PauseTiming();
    file = {};
    state.ResumeTiming();
  }
  bench::workSucceeded(state, committed, "putting the feed in place");
}
BENCHMARK(BM_FeedPutInPlace1MB)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_FeedReleaseOldFile1MB(benchmark::State& state) {
  World& w = world();
  const std::string path = w.host.files().documentsRoot() + "/bench.json";
  host::writeFileAtomically(path, w.feed);
  bool committed = true;
  for (auto _ : state) {
    state.PauseTiming();
    host::StagedFile file;
    file.stage(path, w.feed);
    committed = file.commit() && committed;
    state.ResumeTiming();
    file = {};
  }
  bench::workSucceeded(state, committed, "putting the old feed's successor in place");
}
BENCHMARK(BM_FeedReleaseOldFile1MB)->Unit(benchmark::kMillisecond)->Iterations(200);

// The same frames with no loader at all: the floor the loaders' figures stand on.
void BM_IdleFrames(benchmark::State& state) {
  World& w = world();
  double longestFrameMs = 0;
  for (auto _ : state) {
    w.driver.resetStats();
    w.driver.runFor(40, 1);
    longestFrameMs = std::max(longestFrameMs, w.driver.longestFrameMs());
  }
  state.counters["longest_frame_ms"] = longestFrameMs;
  bench::glWorkSucceeded(state);
}
BENCHMARK(BM_IdleFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Frames while seven loaders wait on a server that never answers: the poll is one status
// query, so the frame path allocates nothing (the counter is process-wide; the waiting
// workers and the silent server allocate nothing either).
void BM_FramesWhileLoadersWait(benchmark::State& state) {
  World& w = world();
  testkit::RawServer silent({testkit::RawServer::hold()});
  auto holder = w.root->add(object::create("holder"));
  for (int i = 0; i < 7; ++i)
    holder->add(url_json_2::create(silent.url("/feed.json"), "wait" + std::to_string(i) + ".json",
                                   [](std::shared_ptr<const nlohmann::json>) {}));
  const bool waiting = w.driver.runUntil([&silent] { return silent.requests().size() == 7; }, 5000, 1);
  w.driver.runFor(50, 1);
  long frames = 0;
  const long before = bench::allocationCount();
  for (auto _ : state) {
    w.driver.frame();
    ++frames;
  }
  const long allocations = bench::allocationCount() - before;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
  holder->removeSelf();
  w.driver.frame();
  if (bench::glWorkSucceeded(state)) bench::workSucceeded(state, waiting, "starting the seven requests");
}
BENCHMARK(BM_FramesWhileLoadersWait)->Unit(benchmark::kMicrosecond)->Iterations(500);

// Twenty picture downloads at once; the figure is the longest frame.
void BM_TwentyDownloads(benchmark::State& state) {
  World& w = world();
  double longestFrameMs = 0;
  size_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.clearDocuments();
    state.ResumeTiming();
    int done = 0;
    w.driver.resetStats();
    for (int i = 0; i < 20; ++i)
      w.root->add(url_image_2::create(
          w.server.url("/p.png"), [&done](bool, const std::optional<std::string>& name) { done += name.has_value(); },
          "p" + std::to_string(i) + ".png"));
    if (!w.driver.runUntil([&done] { return done == 20; }, 10000, 1)) state.SkipWithError("downloads missing");
    w.driver.frame();  // the removals of the finished loaders
    longestFrameMs = std::max(longestFrameMs, w.driver.longestFrameMs());
    frames += w.driver.frames();
  }
  state.counters["longest_frame_ms"] = longestFrameMs;
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  bench::glWorkSucceeded(state);
}
BENCHMARK(BM_TwentyDownloads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
