// The feed store's fixture: the shell root as the only scene, its settings pointed at a
// loopback server (the development backend or a scripted test server), a clean documents
// folder, short client limits, frames on the virtual clock that give the workers real time
// while a download runs, and a tear-down that waits for every worker. Application thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "framework/net/url_json_2.h"
#include "host/devserver/backend.h"
#include "magazine/shell/magazine.h"
#include "platform/settings.h"
#include "tests/framework/net/loader_fixture.h"

namespace zt::testkit {

class FeedsTest : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    // Connections to a port nobody listens on fail at once on loopback.
    settings.baseUrl = "http://127.0.0.1:1/";
    settings.adServer = "http://127.0.0.1:1/";
  }

  void TearDown() override {
    shell.reset();
    LoaderTest::TearDown();
    host::install(host().services());
  }

  // The development backend over plain HTTP on the fallback feeds; the shell is built on it.
  devserver::Backend& startBackend(const std::string& scenario = "up", int port = 0) {
    devserver::BackendOptions o;
    o.dataDir = binaryDir() + "/resources";
    o.scenario = scenario;
    o.port = port;
    o.adsDir = adsDir;
    o.recordFile = documents() + "/../backend-record.jsonl";
    std::filesystem::remove(o.recordFile);
    recordFile = o.recordFile;
    backend = std::make_unique<devserver::Backend>(o);
    EXPECT_TRUE(backend->ok()) << backend->error();
    settings.baseUrl = backend->baseUrl();
    settings.adServer = backend->baseUrl();
    return *backend;
  }

  // Builds the shell on the settings of this moment and opens it as the only scene.
  magazine& build() {
    host::Platform p = host().services();
    p.settings = &settings;
    host::install(p);
    // A start that has seen the tutorial goes straight on to the view, so no start-up step
    // runs in the middle of a test's own cycle.
    if (!host::platform().files->documentExists("settings.json"))
      host::platform().files->writeDocument("settings.json", R"({"tutorialPassed": 1})");
    shell = magazine::create();
    openScene(shell);
    settleStartup();
    return *shell;
  }

  // A reply the test holds back lasts as long as the test's frames take, which a loaded
  // machine stretches past the short limits of the loader tests: held requests must not
  // fail by time-out. The fixture restores the limits at tear-down.
  void allowHeldReplies() {
    host::HttpSettings& limits = host().http().settings;
    limits.totalTimeoutMs = 120000;
    limits.lowSpeedSeconds = 120;
  }

  // Lets the start-up chain run its part first (its first refresh cycle and the ad feed's
  // download), so a test's own cycle is the only one running. A shell whose start-up never
  // reaches `prepare` is left as it is.
  void settleStartup() {
    if (!stepUntil([&] { return shell->settings.json.is_object(); }, 5000)) return;
    stepUntil([&] { return !downloading(); }, 200000);
    // The view is built at the start-up wait's next poll, and its first reread may start a
    // refill of its own.
    stepUntil([&] { return !shell->loadAllPending(); }, 5000);
    stepUntil([&] { return !downloading(); }, 200000);
    // What the start-up's own cycle showed without a server is not the test's.
    if (shell->errorpage()) shell->errorpage()->removeSelf();
    if (shell->no_wifi()) shell->no_wifi()->removeSelf();
    feed_store::for_tests::setErrorPage(*shell, nullptr);
    feed_store::for_tests::setNoWifi(*shell, nullptr);
    feed_store::for_tests::setErrorShown(*shell, false);
    feed_store::for_tests::setInternetLost(*shell, false);
    driver.frame();
    clearLog();
  }

  // Whether a download of the shell is running.
  bool downloading() const {
    for (const auto& child : shell->children)
      if (dynamic_cast<url_json_2*>(child.get()) && !child->removalQueued()) return true;
    return false;
  }

  // One frame on the virtual clock; while a download runs, the workers get a little real
  // time first.
  void step() {
    if (downloading()) std::this_thread::sleep_for(std::chrono::microseconds(500));
    driver.frame();
  }

  // Frames until `done()` holds (true) or `virtualMs` of virtual time passed (false); a
  // real-time limit stops a run whose downloads never end.
  bool stepUntil(const std::function<bool()>& done, double virtualMs, double realMs = 200000) {
    const double end = now() + virtualMs;
    const double realEnd = realNowMs() + realMs;
    while (!done()) {
      if (now() >= end || realNowMs() >= realEnd) return false;
      step();
    }
    return true;
  }
  void stepFor(double virtualMs) {
    stepUntil([] { return false; }, virtualMs, 1e9);
  }

  // Lines logged so far that begin with `prefix`.
  size_t countLogged(const std::string& prefix) {
    size_t n = 0;
    for (const std::string& line : logLines())
      if (line.rfind(prefix, 0) == 0) ++n;
    return n;
  }

  // The requests the backend recorded whose path is `path` ("" counts them all).
  size_t requests(const std::string& path = "") const {
    std::ifstream in(recordFile);
    size_t n = 0;
    for (std::string line; std::getline(in, line);)
      if (path.empty() || line.find("\"path\":\"" + path + "\"") != std::string::npos) ++n;
    return n;
  }

  host::AppSettings settings;
  // A sample ads folder the backend serves the ad feed and packages from; empty serves none.
  std::string adsDir;
  std::unique_ptr<devserver::Backend> backend;
  std::string recordFile;
  std::shared_ptr<magazine> shell;
};

}  // namespace zt::testkit
