// The scrolling text card ad through the one-template harness (`airport --headless --ad`) on
// its generated sample package at 480 x 854: the screenshot at rest after the trigger, written
// where every template's goes, one in the middle of a text scroll beside it, then a throw and
// the host's end of the ad. The run is a child process. Test thread only.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/text_card_stack.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSamples = ZT_SAMPLE_ADS_DIR;
constexpr std::array<int, 3> kFrontCard{0xE6, 0x39, 0x46};  // card 1 in the sample package

struct Rgba {
  std::vector<unsigned char> data;
  int w = 0, h = 0;
  std::array<int, 3> at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return {data[i], data[i + 1], data[i + 2]};
  }
};

Rgba load(const fs::path& png) {
  Rgba out;
  int channels = 0;
  unsigned char* d = stbi_load(png.c_str(), &out.w, &out.h, &channels, 4);
  if (!d) return out;
  out.data.assign(d, d + static_cast<size_t>(out.w) * static_cast<size_t>(out.h) * 4);
  stbi_image_free(d);
  return out;
}

std::string samplePackage(const std::string& md5) {
  std::ifstream in(kSamples / "manifest.json");
  const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
  if (!manifest.is_array()) return {};
  for (const nlohmann::json& m : manifest)
    if (m["template"] == md5 && m["package"].is_string()) return m["package"];
  return {};
}

TEST(TextCardStackCli, AtRestAndMidScrollThenThrownAndEnded) {
  const fs::path dir = fs::temp_directory_path() / ("zt-textcli-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string md5 = zt::textcards::kTextCardsMd5;
  const std::string package = samplePackage(md5);
  ASSERT_FALSE(package.empty()) << "not in the generated samples";
  const std::string rest = zt::testkit::adScreenshotPath(md5);
  const std::string slide = rest.substr(0, rest.size() - 4) + "_slide.png";
  fs::remove(rest);
  fs::remove(slide);
  // The trigger (240 x 100) stands 40 units above the lower edge; the hint has gone 4200 ms
  // after its tap. The scroll shot is taken with the finger still down, the text on its way.
  std::ofstream(dir / "script.txt") << "wait 500\n"
                                       "tap 240 764\n"
                                       "wait 4600\n"
                                       "screenshot "
                                    << rest
                                    << "\n"
                                       "expect-tree catalogue\n"
                                       "expect-no-log ERROR\n"
                                       "press 240 700\n"
                                       "wait 50\n"
                                       "move 240 600\n"
                                       "wait 50\n"
                                       "move 240 450\n"
                                       "wait 100\n"
                                       "screenshot "
                                    << slide
                                    << "\n"
                                       "release 240 450\n"
                                       "wait 1500\n"
                                       "drag 400 600 60 600 150\n"
                                       "wait 900\n"
                                       "expect-log card moved\n"
                                       "ad-end\n"
                                       "expect-log ----------- DEACTIVATE\n";
  const zt::testkit::ProgramRun run =
      zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir,
                              {"--headless", "--ad", (kSamples / "ads" / package).string(), "--device", "480x854",
                               "--script", "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("template ads/" + md5), std::string::npos) << run.output;

  const Rgba atRest = load(rest), scrolled = load(slide);
  ASSERT_EQ(atRest.w, 480);
  ASSERT_EQ(scrolled.w, 480);
  // Card 1's picture (centre 170 above the screen's centre), near its top left corner.
  for (const Rgba* shot : {&atRest, &scrolled}) {
    const std::array<int, 3> at = shot->at(240 - 180, 427 - 170 - 130);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(at[k], kFrontCard[k], 12);
  }
  // The text window (the text field's upper part, from y 427 - 67 down) shows coloured text
  // at rest, and the scroll has moved it.
  int lit = 0, changed = 0;
  for (int y = 380; y < 700; ++y)
    for (int x = 30; x < 450; ++x) {
      const std::array<int, 3> a = atRest.at(x, y), b = scrolled.at(x, y);
      lit += a[0] + a[1] + a[2] > 120 ? 1 : 0;
      changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60 ? 1 : 0;
    }
  EXPECT_GT(lit, 5000) << "the text shows";
  EXPECT_GT(changed, 2000) << "the text moved with the finger";
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
