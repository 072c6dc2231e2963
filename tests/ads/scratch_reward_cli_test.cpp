// The two scratch cards with a reward through the one-template harness (`airport --headless
// --ad`) on the generated sample packages at 480 x 854: each template's screenshot at rest,
// written where every template's goes, and one after a scripted scratch (the prize card once
// its intro has ended). The counted-drag thresholds are driven in-process
// (scratch_prize_test.cpp, scratch_panorama_test.cpp). Each run is a child process. Test
// thread only.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ads/scratch_panorama.h"
#include "ads/scratch_prize.h"
#include "tests/ads/ad_cli_kit.h"

namespace {

using zt::adtest::nearRgb;
using zt::adtest::Rgb;
using zt::adtest::samplePackage;
using zt::adtest::Shot;

// The sample packages' colours (tools/sample_ads/scratch_reward_samples.cpp).
constexpr Rgb kIntro{0x26, 0x46, 0x53};
constexpr Rgb kHeadline{0xF4, 0xF4, 0xF4};
constexpr Rgb kMaterial{0xA8, 0xDA, 0xDC};
constexpr Rgb kFirstView{0xE6, 0x39, 0x46};

class ScratchRewardCli : public zt::adtest::AdCliTest {};

struct Probe {
  int x, y;
  Rgb colour;
  bool same;  // false: anything but `colour`
};

TEST_F(ScratchRewardCli, EachTemplateAtRestAndAfterAScratch) {
  struct Case {
    const char* md5;
    const char* gesture;  // script lines between the two screenshots
    std::vector<Probe> rest, after;
  };
  const Case cases[] = {
      {zt::scratch::kPrizeMd5,
       "wait 2700\ndrag 90 427 390 427 800\n",
       {{240, 427, kIntro, true}, {60, 149, kIntro, true}},
       {{60, 149, kHeadline, true}, {200, 427, kIntro, false}, {240, 520, kIntro, true}}},
      {zt::scratch::kPanoramaMd5,
       "drag 100 300 380 300 800\n",
       {{240, 427, kMaterial, true}, {20, 427, kFirstView, true}},
       {{180, 300, kFirstView, true}, {180, 450, kMaterial, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.md5);
    const std::string package = samplePackage(c.md5, "standard");
    ASSERT_FALSE(package.empty()) << "not in the generated samples";
    const auto [rest, scratched] = runRestAndAfter(c.md5, package, c.gesture, 300, "scratched");
    const Shot atRest(rest), after(scratched);
    for (const auto& [shot, probes, path] :
         {std::tuple{&atRest, &c.rest, rest}, std::tuple{&after, &c.after, scratched}})
      for (const Probe& p : *probes) {
        SCOPED_TRACE(testing::Message() << path << " at " << p.x << ", " << p.y);
        EXPECT_EQ(nearRgb(shot->at(p.x, p.y), p.colour, 10), p.same);
      }
  }
}

}  // namespace
