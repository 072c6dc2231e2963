// The settings `make run` starts the app with (host/scripts/demo-settings.json): a
// passenger adds a flight against the development backend and the subscription is
// accepted, because the demo has a device token, which never reaches the app's output.
// Test thread only; the app is a child process, the backend lives in the test.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/devserver/backend.h"
#include "host/devserver/certificates.h"
#include "tests/host/demo_command.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// 2026-12-29 10:00 UTC, noon in the zone of the run, as the passenger scenarios use.
constexpr int64_t kEpochMs = 1798538400000;

TEST(DemoRunCli, ItsSettingsGiveTheAppADeviceTokenTheBackendAcceptsAndNoLineShows) {
  const fs::path settings = zt::demotest::valueAfter(zt::demotest::readDemoCommand().appArgs, "--config");
  std::ifstream in(settings);
  ASSERT_TRUE(in) << settings << ": make run passes it with --config";
  const json values = json::parse(in, nullptr, false);
  ASSERT_TRUE(values.is_object() && values.contains("deviceToken")) << settings;
  const std::string token = values["deviceToken"].get<std::string>();

  const fs::path dir = fs::temp_directory_path() / ("zt-demo-run-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "docs");
  std::ofstream(dir / "docs" / "settings.json") << R"({"tutorialPassed": 1, "language": "eng"})";
  zt::devserver::CertificateSet certs;
  std::string error;
  ASSERT_TRUE(zt::devserver::makeCertificates((dir / "certs").string(), certs, error)) << error;
  zt::devserver::BackendOptions options;
  options.dataDir = (fs::path(ZT_AIRPORT_BINARY).parent_path() / "resources").string();
  options.epochMs = kEpochMs;
  options.certFile = certs.serverCert;
  options.keyFile = certs.serverKey;
  options.recordFile = (dir / "requests.jsonl").string();
  zt::devserver::Backend backend(options);
  ASSERT_TRUE(backend.ok()) << backend.error();

  // A passenger adds a departure to my flight (the scenario expects the "ADDED" line).
  const zt::testkit::ProgramRun run =
      zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir,
                              {"--config", settings.string(), "--headless", "--device", "1080x1920", "--script",
                               (zt::demotest::scriptsFolder() / "scenarios" / "flights_departures_add.txt").string(),
                               "--documents", "docs", "--base-url", backend.baseUrl(), "--ad-server", backend.baseUrl(),
                               "--ca-file", certs.caCert, "--epoch", std::to_string(kEpochMs)},
                              {{"TZ", "EET-2"}});
  backend.stop();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(R"("status":"ok")"), std::string::npos) << "the subscription was refused:\n" << run.output;
  EXPECT_EQ(run.output.find(R"("error")"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find(token), std::string::npos) << "the device token was printed";

  std::ifstream record(dir / "requests.jsonl");
  int subscriptions = 0;
  for (std::string line; std::getline(record, line);) {
    const json request = json::parse(line, nullptr, false);
    if (!request.is_object() || request.value("path", "") != "/flightPost.php") continue;
    ++subscriptions;
    EXPECT_NE(request.value("body", "").find("deviceID=" + token), std::string::npos) << line;
  }
  EXPECT_EQ(subscriptions, 1);
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
