// The scratch card ads through the one-template harness (`airport --headless --ad`) on the
// generated sample packages at 480 x 854: each template's screenshot at rest, written where
// every template's goes, and one after a scripted drag (the two-layer card: the foam, then
// the razor across it). Each run is a child process. Test thread only.
#include <gtest/gtest.h>

#include <string>

#include "ads/scratch_card.h"
#include "tests/ads/ad_cli_kit.h"

namespace {

using zt::adtest::nearRgb;
using zt::adtest::Rgb;
using zt::adtest::samplePackage;
using zt::adtest::Shot;

// The sample packages' colours (tools/sample_ads/scratch_card_samples.cpp).
constexpr Rgb kBackground{0xE6, 0x39, 0x46};
constexpr Rgb kSnow{0xE8, 0xF1, 0xF8};
constexpr Rgb kBoard{0x2D, 0x6A, 0x4F};
constexpr Rgb kLower{0xF1, 0xC4, 0x0F};
constexpr Rgb kUpper{0x45, 0x7B, 0x9D};

class ScratchCardCli : public zt::adtest::AdCliTest {};

TEST_F(ScratchCardCli, EachTemplateAtRestAndAfterADrag) {
  struct Case {
    const char* md5;
    const char* variant;
    const char* gesture;  // script lines between the two screenshots
    Rgb material;         // (240, 300) at rest
    Rgb onPath;           // (240, 300) after the drag
    Rgb besidePath;       // (330, 300) after it
  };
  const Case cases[] = {
      {zt::scratch::kSnowMd5, "snow", "drag 140 300 340 300 800\n", kSnow, kBackground, kBackground},
      {zt::scratch::kBlackboardMd5, "blackboard", "drag 140 300 340 300 800\n", kBoard, kBackground, kBackground},
      {zt::scratch::kTwoLayerMd5, "two-layer",
       "drag 120 300 360 300 800\nwait 900\ntap 180 820\nwait 600\ndrag 240 180 240 480 800\n", kUpper, kBackground,
       kLower},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.md5) + " " + c.variant);
    const std::string package = samplePackage(c.md5, c.variant);
    ASSERT_FALSE(package.empty()) << "not in the generated samples";
    const auto [rest, scratched] = runRestAndAfter(c.md5, package, c.gesture, 900, "scratched");
    const Shot atRest(rest), after(scratched);
    EXPECT_TRUE(nearRgb(atRest.at(240, 300), c.material, 8)) << rest;
    EXPECT_TRUE(nearRgb(atRest.at(20, 300), kBackground, 8)) << "outside the mask: " << rest;
    EXPECT_TRUE(nearRgb(after.at(240, 300), c.onPath, 40)) << scratched;
    EXPECT_TRUE(nearRgb(after.at(330, 300), c.besidePath, 40)) << scratched;
    EXPECT_TRUE(nearRgb(after.at(240, 450), c.material, 8)) << "off the path: " << scratched;
  }
}

}  // namespace
