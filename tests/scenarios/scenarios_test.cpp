// The passenger scenarios of host/scripts/scenarios/: each script plays headless on a
// 1080x1920 phone against the development backend, both clocks at the same fixed moment
// and the local zone EET-2, in a documents folder of its own. A run passes when the script
// ends with exit status 0, i.e. every `expect-*` line of it held.
//
// A script's first comment lines may say how it starts:
//   # first-run          no settings.json: the tutorial's language step comes first
//   # backend: NAME      the backend plays scenario NAME (error500, html, hang, ...)
// Otherwise the tutorial counts as seen and the language is English.
// Test thread only; each run is a child process, the backend lives in the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/devserver/backend.h"
#include "host/devserver/certificates.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;

// 2026-12-29 10:00 UTC, noon in the zone the runs use.
constexpr int64_t kEpochMs = 1798538400000;

std::vector<std::string> scenarioFiles() {
  std::vector<std::string> names;
  const fs::path folder = ZT_SCENARIO_FOLDER;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    if (e.path().extension() == ".txt") names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct Header {
  bool firstRun = false;
  std::string backendScenario = "up";
};

// The leading comment lines of a script.
Header readHeader(const fs::path& script) {
  Header h;
  std::ifstream in(script);
  std::string line;
  while (std::getline(in, line) && !line.empty() && line[0] == '#') {
    if (line == "# first-run") h.firstRun = true;
    const std::string backend = "# backend: ";
    if (line.rfind(backend, 0) == 0) h.backendScenario = line.substr(backend.size());
  }
  return h;
}

class Scenario : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string name = GetParam();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = fs::temp_directory_path() / ("zt-scenario-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "docs");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  fs::path dir_;
};

TEST_P(Scenario, PlaysToItsEndWithEveryCheckHolding) {
  const fs::path script = fs::path(ZT_SCENARIO_FOLDER) / GetParam();
  const Header header = readHeader(script);
  if (!header.firstRun) {
    std::ofstream(dir_ / "docs" / "settings.json") << R"({"tutorialPassed": 1, "language": "eng"})";
  }

  zt::devserver::CertificateSet certs;
  std::string error;
  ASSERT_TRUE(zt::devserver::makeCertificates((dir_ / "certs").string(), certs, error)) << error;
  zt::devserver::BackendOptions options;
  options.dataDir = (fs::path(ZT_AIRPORT_BINARY).parent_path() / "resources").string();
  options.scenario = header.backendScenario;
  options.epochMs = kEpochMs;
  options.certFile = certs.serverCert;
  options.keyFile = certs.serverKey;
  options.recordFile = (dir_ / "requests.jsonl").string();
  zt::devserver::Backend backend(options);
  ASSERT_TRUE(backend.ok()) << backend.error();

  const zt::testkit::ProgramRun run =
      zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir_,
                              {"--headless", "--device", "1080x1920", "--script", script.string(), "--documents",
                               "docs", "--base-url", backend.baseUrl(), "--ad-server", backend.baseUrl(), "--ca-file",
                               certs.caCert, "--epoch", std::to_string(kEpochMs)},
                              {{"TZ", "EET-2"}});
  EXPECT_EQ(run.status, 0) << run.output;
}

// A missing or empty folder would instantiate no runs and pass with nothing played.
TEST(ScenarioFolder, HoldsScripts) {
  ASSERT_TRUE(fs::is_directory(ZT_SCENARIO_FOLDER)) << ZT_SCENARIO_FOLDER;
  EXPECT_FALSE(scenarioFiles().empty()) << "no .txt scripts in " << ZT_SCENARIO_FOLDER;
}

INSTANTIATE_TEST_SUITE_P(Passenger, Scenario, ::testing::ValuesIn(scenarioFiles()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           std::string name = param.param.substr(0, param.param.rfind('.'));
                           std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                           return name;
                         });

}  // namespace
