// The card stack ads through the one-template harness (`airport --headless --ad`) on the
// generated sample packages at 480 x 854: each template's screenshot at rest, written where
// every template's goes, its front card where the member puts it, a flick down that throws
// it, and the host's end of the ad. Each run is a child process. Test thread only.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/card_stack.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSamples = ZT_SAMPLE_ADS_DIR;
// Card 1's colour in every sample package (tools/sample_ads/card_stack_samples.cpp).
constexpr std::array<int, 3> kFrontCard{0xE6, 0x39, 0x46};

std::array<int, 3> pixelOf(const fs::path& png, int x, int y) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 4);
  if (!data || x >= w || y >= h) {
    if (data) stbi_image_free(data);
    return {-1, -1, -1};
  }
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
  std::array<int, 3> out{data[i], data[i + 1], data[i + 2]};
  stbi_image_free(data);
  return out;
}

// The package of `variant` of template `md5` in the generated folder's manifest.
std::string samplePackage(const std::string& md5, const std::string& variant) {
  std::ifstream in(kSamples / "manifest.json");
  const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
  if (!manifest.is_array()) return {};
  for (const nlohmann::json& m : manifest)
    if (m["template"] == md5 && m["variant"] == variant && m["package"].is_string()) return m["package"];
  return {};
}

class CardStackCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zt-cardscli-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(CardStackCli, EachTemplateAtRestThenThrownAndEnded) {
  struct Case {
    const char* md5;
    const char* variant;
    double frontCentreY;  // the front card's picture centre: stack y + picture y
  };
  const Case cases[] = {
      {zt::cards::kReferenceMd5, "cards-5", 25 - 15},
      {zt::cards::kTenCardsMd5, "cards-5", 25 - 15},
      {zt::cards::kLogoDeckMd5, "cardy-100", 100},
      {zt::cards::kLogoTenCardsMd5, "a", 25},
      {zt::cards::kWebDeckMd5, "a", 25},
      {zt::cards::kCallDeckMd5, "decoy-settings", 40 - 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.md5) + " " + c.variant);
    const std::string package = samplePackage(c.md5, c.variant);
    ASSERT_FALSE(package.empty()) << "not in the generated samples";
    const std::string shot = zt::testkit::adScreenshotPath(c.md5);
    fs::remove(shot);
    std::ofstream(dir_ / "script.txt") << "wait 3200\n"
                                          "screenshot "
                                       << shot
                                       << "\n"
                                          "expect-tree catalogue\n"
                                          "expect-no-log ERROR\n"
                                          "drag 240 300 240 560 100\n"
                                          "wait 900\n"
                                          "expect-log card moved\n"
                                          "ad-end\n"
                                          "expect-log ----------- DEACTIVATE\n";
    const zt::testkit::ProgramRun run =
        zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir_,
                                {"--headless", "--ad", (kSamples / "ads" / package).string(), "--device", "480x854",
                                 "--script", "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::string("template ads/") + c.md5), std::string::npos) << run.output;
    // Near the front card's top left corner, inside its border: card 1's colour.
    const std::array<int, 3> at = pixelOf(shot, 240 - 170, static_cast<int>(427 + c.frontCentreY - 230));
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(at[k], kFrontCard[k], 12) << shot;
  }
}

}  // namespace
