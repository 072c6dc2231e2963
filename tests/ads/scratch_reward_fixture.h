// The test kit of the two scratch cards with a reward: packages made in the test (pictures
// from the scratch card kit, a matte with an opaque window, a short colour clip), and a
// fixture that builds a template through the ad package runner in a real documents folder
// and hands back its root of type Root. Test thread.
#pragma once

#include <string>
#include <vector>

#include "tests/ads/ad_fixture.h"
#include "tests/ads/scratch_card_fixture.h"
#include "tests/testkit/media.h"

namespace zt::scratch::reward_test {

using card_test::disc;
using card_test::picture;
using card_test::Rgb;
using testkit::ZipEntry;

// A w x h picture whose alpha is opaque only `inset` pixels inside its edges.
inline ZipEntry window(const std::string& name, int w, int h, int inset) {
  testkit::Pixels p = testkit::Pixels::solid(w, h, 255, 255, 255, 0);
  for (int y = inset; y < h - inset; ++y)
    for (int x = inset; x < w - inset; ++x) p.set(x, y, 255, 255, 255, 255);
  return {name, testkit::encodePng(p)};
}

// A clip of two colours, 150 ms each, made once per test binary.
inline const std::string& shortClip() {
  static const std::string bytes = adtest::shortClipBytes("reward", {"#204060", "#602040"}, 150);
  return bytes;
}

template <typename Root>
class RewardFixture : public adtest::AdFixture<Root> {
 protected:
  Root* build(const char* md5, const std::vector<ZipEntry>& entries) { return this->buildFresh(md5, entries).get(); }
};

}  // namespace zt::scratch::reward_test
