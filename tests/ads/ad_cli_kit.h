// What the ad templates' harness tests share: the generated sample packages, a screenshot
// read back pixel by pixel, and a folder of its own for each test's run of the airport binary.
// Test thread only.
#pragma once

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/ads/rgb.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace zt::adtest {

namespace fs = std::filesystem;

// The build's sample folder (build/sample_ads).
inline const fs::path& sampleAds() {
  static const fs::path dir = ZT_SAMPLE_ADS_DIR;
  return dir;
}

// The package file of template `md5` in the generated manifest, of `variant` (empty: the first
// of any variant); empty when there is none.
inline std::string samplePackage(std::string_view md5, std::string_view variant = {}) {
  std::ifstream in(sampleAds() / "manifest.json");
  const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
  if (!manifest.is_array()) return {};
  // Records without a package or template (the refused ones) hold nulls there.
  const auto textOf = [](const nlohmann::json& m, const char* key) {
    const auto it = m.find(key);
    return it != m.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  for (const nlohmann::json& m : manifest)
    if (textOf(m, "template") == md5 && (variant.empty() || textOf(m, "variant") == variant) &&
        !textOf(m, "package").empty())
      return textOf(m, "package");
  return {};
}

// A screenshot read once: its pixels by place; -1s outside it or when it cannot be read.
class Shot {
 public:
  explicit Shot(const fs::path& png) {
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &w_, &h_, &channels, 4);
    if (data) rgba_.assign(data, data + static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4);
    if (data) stbi_image_free(data);
  }
  int width() const { return w_; }
  int height() const { return h_; }
  Rgb at(int x, int y) const {
    if (rgba_.empty() || x < 0 || y < 0 || x >= w_ || y >= h_) return {-1, -1, -1};
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
    return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
  }

 private:
  int w_ = 0, h_ = 0;
  std::vector<unsigned char> rgba_;
};

inline Rgb pixelOf(const fs::path& png, int x, int y) { return Shot(png).at(x, y); }

// A test with a fresh folder of its own, kept when the test fails so its run can be looked at.
class AdCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zt-adcli-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // One harness run of template `md5` on the sample `package` at 480 x 854 with `script` as
  // its script file. Expects a clean exit that built the template.
  void runHarness(const std::string& md5, const std::string& package, const std::string& script) {
    std::ofstream(dir_ / "script.txt") << script;
    const testkit::ProgramRun run =
        testkit::runProgram(ZT_AIRPORT_BINARY, dir_,
                            {"--headless", "--ad", (sampleAds() / "ads" / package).string(), "--device", "480x854",
                             "--script", "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("template ads/" + md5), std::string::npos) << run.output;
  }

  struct RestAndAfter {
    std::string rest, after;  // the two screenshots
  };
  // A harness run with the screenshot at rest after 500 ms (where every template's goes), the
  // script lines of `gesture`, `settleMs`, a second screenshot "<md5>_<what>.png", the ad's
  // end; no ERROR line logged before either screenshot's check.
  RestAndAfter runRestAndAfter(const std::string& md5, const std::string& package, const std::string& gesture,
                               int settleMs, const std::string& what) {
    RestAndAfter shots;
    shots.rest = testkit::adScreenshotPath(md5);
    shots.after = shots.rest.substr(0, shots.rest.size() - 4) + "_" + what + ".png";
    fs::remove(shots.rest);
    fs::remove(shots.after);
    runHarness(md5, package,
               "wait 500\nscreenshot " + shots.rest + "\nexpect-no-log ERROR\n" + gesture + "wait " +
                   std::to_string(settleMs) + "\nscreenshot " + shots.after + "\nad-end\nexpect-no-log ERROR\n");
    return shots;
  }

  fs::path dir_;
};

}  // namespace zt::adtest
