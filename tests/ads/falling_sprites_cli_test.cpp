// The falling sprites ad through the one-template harness (`airport --headless --ad`) on its
// generated sample package at 480 x 854: the screenshot at 1 s where every template's goes
// and one at 3 s beside it, the sprites having fallen on between them, the bowl in front.
// The run is a child process. Test thread only.
#include <gtest/gtest.h>

#include <string>

#include "ads/falling_sprites.h"
#include "tests/ads/effect_ads_cli_kit.h"

namespace {

using zt::adtest::Shot;

class FallingSpritesCli : public zt::adtest::EffectAdCli {};

TEST_F(FallingSpritesCli, SpritesFallIntoTheBowl) {
  const std::string md5 = zt::sprites::kFallingSpritesMd5;
  EXPECT_GT(shotsDiffer(md5, "a", 1000, 3000, "later", "addFlake"), 100);
  // The bowl (orange) stands at (5, 137) from the centre.
  const Shot later(besideRest(md5, "later"));
  EXPECT_TRUE(zt::adtest::nearRgb(later.at(240 + 5 - 100, 427 + 137), {0xE7, 0x6F, 0x51}, 40));
}

}  // namespace
