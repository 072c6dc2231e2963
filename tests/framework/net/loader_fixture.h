// The fixture of the loader tests: a scene whose root holds the loaders, a clean documents
// folder, short client time-outs (so failures end within a few seconds), the real-time
// frame driver, and a tear-down that waits until every worker of the test has ended (so no
// thread outlives the servers and globals it was started with). Application thread only.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/object.h"
#include "framework/core/scene.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/net/frame_driver.h"

namespace zt::testkit {

class LoaderTest : public FrameworkTest {
 protected:
  static constexpr long kTotalTimeoutMs = 4000;
  static constexpr double kMarginMs = 2000;  // a callback comes within the time-out plus this

  void SetUp() override {
    FrameworkTest::SetUp();
    clearDocuments();
    saved_ = host().http().settings;
    host::HttpSettings& s = host().http().settings;
    s.connectTimeoutMs = 2000;
    s.totalTimeoutMs = kTotalTimeoutMs;
    s.lowSpeedBytesPerSecond = 100;
    // Generous: a loaded machine under a sanitizer can pause a loopback transfer for
    // seconds. A test of the low-speed limit sets a short one beside a server that stalls.
    s.lowSpeedSeconds = 60;
    s.maxBodyBytes = size_t{8} << 20;
    s.extraCaFile.clear();
    host().workers().maxThreads = 64;
    root = object::create("root");
    openScene(root);
    frame();
    clearLog();
  }

  void TearDown() override {
    root.reset();
    scene::destroyInstance();  // unloads every loader left: their workers are abandoned
    const double end = realNowMs() + 15000;
    while (host().workers().running() > 0 && realNowMs() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(host().workers().running(), 0u) << "a worker outlived its test";
    host().workers().reap();
    host().http().settings = saved_;
    host().workers().maxThreads = 64;
    FrameworkTest::TearDown();
  }

  bool runUntil(const std::function<bool()>& done, double realMs = kTotalTimeoutMs + kMarginMs) {
    return driver.runUntil(done, realMs);
  }
  void runFor(double realMs) { driver.runFor(realMs); }

  std::string documents() { return host().files().documentsRoot(); }
  void clearDocuments() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(documents(), ec))
      std::filesystem::remove_all(entry, ec);
  }
  std::string documentPath(const std::string& name) { return documents() + "/" + name; }
  void storeDocument(const std::string& name, const std::string& bytes) {
    std::ofstream(documentPath(name), std::ios::binary) << bytes;
  }
  std::optional<std::string> document(const std::string& name) {
    std::ifstream in(documentPath(name), std::ios::binary);
    if (!in || !std::filesystem::is_regular_file(documentPath(name))) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // Files the atomic writes would leave behind if they failed half-way.
  std::vector<std::string> temporaryFiles() {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(documents(), ec)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".tmp.") != std::string::npos) found.push_back(name);
    }
    return found;
  }

  // Whether a repaint was requested during one frame: the switch is reset before it.
  bool frameRequestsRepaint() {
    continuousRender = false;
    host().setContinuousRendering(false);
    driver.frame();
    return continuousRender;
  }

  FrameDriver driver{host()};
  std::shared_ptr<object> root;

 private:
  host::HttpSettings saved_;
};

}  // namespace zt::testkit
