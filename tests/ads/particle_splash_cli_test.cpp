// The particle splash and falling sprites ads through the one-template harness (`airport
// --headless --ad`) on their generated sample packages at 480 x 854: each one's screenshot
// at rest where every template's goes and one later beside it, the streams and the sprites
// having moved between them. The runs are child processes. Test thread only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/falling_sprites.h"
#include "ads/particle_splash.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
using zt::adtest::Shot;

class EffectAdsCli : public zt::adtest::AdCliTest {
 protected:
  // Runs the template's sample with shots at `firstMs` and `laterMs` after the start; the
  // number of pixels that differ by more than 60 between them.
  int shotsDiffer(const std::string& md5, const std::string& variant, int firstMs, int laterMs,
                  const std::string& later, const char* expectLog) {
    const std::string package = zt::adtest::samplePackage(md5, variant);
    EXPECT_FALSE(package.empty()) << "not in the generated samples";
    if (package.empty()) return 0;
    const std::string rest = zt::testkit::adScreenshotPath(md5);
    const std::string next = rest.substr(0, rest.size() - 4) + "_" + later + ".png";
    fs::remove(rest);
    fs::remove(next);
    std::ofstream(dir_ / "script.txt") << "wait " << firstMs << "\nscreenshot " << rest << "\nexpect-log " << expectLog
                                       << "\nexpect-no-log ERROR\nwait " << laterMs - firstMs << "\nscreenshot " << next
                                       << "\nad-end\n";
    const zt::testkit::ProgramRun run = zt::testkit::runProgram(
        ZT_AIRPORT_BINARY, dir_,
        {"--headless", "--ad", (zt::adtest::sampleAds() / "ads" / package).string(), "--device", "480x854", "--script",
         "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("template ads/" + md5), std::string::npos) << run.output;
    const Shot a(rest), b(next);
    EXPECT_EQ(a.width(), 480);
    EXPECT_EQ(b.width(), 480);
    int changed = 0;
    for (int y = 0; y < 854; y += 2)
      for (int x = 0; x < 480; x += 2) {
        const auto p = a.at(x, y), q = b.at(x, y);
        changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60 ? 1 : 0;
      }
    return changed;
  }
};

TEST_F(EffectAdsCli, ParticleSplashGlowsAt500MsAndFlowsOnTo2000Ms) {
  const std::string md5 = zt::particles::kParticleSplashMd5;
  EXPECT_GT(shotsDiffer(md5, "a", 500, 2000, "later", "template ads/"), 500);
  // The backdrop (dark blue) shows above the line, the glow below it.
  const Shot rest(zt::testkit::adScreenshotPath(md5));
  int glowing = 0;
  for (int y = 430; y < 854; y += 2)
    for (int x = 0; x < 480; x += 2) glowing += rest.at(x, y)[0] > 120 ? 1 : 0;
  EXPECT_GT(glowing, 40);
  EXPECT_TRUE(zt::adtest::nearRgb(rest.at(240, 20), {0x1B, 0x26, 0x3B}, 40));
}

TEST_F(EffectAdsCli, FallingSpritesFallIntoTheBowl) {
  const std::string md5 = zt::sprites::kFallingSpritesMd5;
  EXPECT_GT(shotsDiffer(md5, "a", 1000, 3000, "later", "addFlake"), 100);
  const std::string rest = zt::testkit::adScreenshotPath(md5);
  const Shot later(rest.substr(0, rest.size() - 4) + "_later.png");
  // The bowl (orange) stands at (5, 137) from the centre.
  EXPECT_TRUE(zt::adtest::nearRgb(later.at(240 + 5 - 100, 427 + 137), {0xE7, 0x6F, 0x51}, 40));
}

}  // namespace
