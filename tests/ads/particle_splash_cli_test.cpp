// The particle splash ad through the one-template harness (`airport --headless --ad`) on its
// generated sample package at 480 x 854: the screenshot at 500 ms where every template's
// goes and one at 2000 ms beside it, the streams glowing below the line above the centre and
// flowing on between them. The run is a child process. Test thread only.
#include <gtest/gtest.h>

#include <string>

#include "ads/particle_splash.h"
#include "tests/ads/effect_ads_cli_kit.h"

namespace {

using zt::adtest::Shot;

class ParticleSplashCli : public zt::adtest::EffectAdCli {};

TEST_F(ParticleSplashCli, GlowsAt500MsAndFlowsOnTo2000Ms) {
  const std::string md5 = zt::particles::kParticleSplashMd5;
  EXPECT_GT(shotsDiffer(md5, "a", 500, 2000, "later", "template ads/"), 500);
  // The backdrop (dark blue) shows at the top, the glow below the line.
  const Shot rest(zt::testkit::adScreenshotPath(md5));
  int glowing = 0;
  for (int y = 430; y < 854; y += 2)
    for (int x = 0; x < 480; x += 2) glowing += rest.at(x, y)[0] > 120 ? 1 : 0;
  EXPECT_GT(glowing, 40);
  EXPECT_TRUE(zt::adtest::nearRgb(rest.at(240, 20), {0x1B, 0x26, 0x3B}, 40));
}

}  // namespace
