// The two-layer scratch card built from a package made in the test and painted with real
// touches: razor work shows only where the foam has wiped the upper layer, the tool groups'
// cross-fade and when a tap on them is accepted, and the razor stroke captured with each
// press, which has no displacement: no stamp, no NaN, and the next drag turns properly.
#include <gtest/gtest.h>

#include <cmath>

#include "ads/scratch_card_parts.h"
#include "tests/ads/scratch_card_fixture.h"

namespace zt::scratch::card_test {
namespace {

// The groups' inactive pictures on the screen: razor (-60, 343 + 60), foam (60, 343 + 60).
constexpr double kRazorTapX = 180, kFoamTapX = 300, kToolTapY = 427 + 343 + 60 - 10;

class TwoLayerCard : public ScratchCard {
 protected:
  scratch_root* build() { return ScratchCard::build(kTwoLayerMd5, twoLayerPackage()); }
  double alphaOf(const char* group, size_t index) {
    object* g = find(group);
    return g ? g->children.at(index)->alpha : -1;  // 0 inactive, 1 active
  }
  void toRazor() {
    tapAt(kRazorTapX, kToolTapY);
    idle(30);
    ASSERT_FALSE(root_->foamed);
  }
};

TEST(ScratchCardCrossFade, ATapIsAcceptedWhileBothTestedPicturesShowAtAll) {
  struct Case {
    double ownInactive, otherActive;
    bool accepted;
  };
  const Case cases[] = {
      {1, 1, true},      // at rest, the other tool selected
      {0, 1, false},     // this tool already selected
      {1, 0, false},     // the other tool's active picture hidden
      {0, 0, false},     //
      {0.4, 0.6, true},  // in the middle of a cross-fade
      {1e-9, 1, true},  {1, 1e-9, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(crossFadeAccepted(c.ownInactive, c.otherActive), c.accepted) << c.ownInactive << " " << c.otherActive;
}

TEST_F(TwoLayerCard, RazorWorkShowsOnlyWhereTheFoamWasWiped) {
  ASSERT_TRUE(build());
  EXPECT_TRUE(near(at(240, 300), kBlue, 2)) << "the upper layer covers the mask's area";
  EXPECT_TRUE(near(at(20, 300), kRed, 2)) << "outside it the background";
  stroke(120, 300, 6, 0, 40);  // foam across y 300, x 120..360
  idle(60);
  EXPECT_TRUE(near(at(240, 300), kYellow, 8)) << "the foam uncovers the lower layer";
  EXPECT_TRUE(near(at(240, 400), kBlue, 2));

  toRazor();
  stroke(240, 180, 0, 6, 50);  // the razor down x 240, y 180..480
  idle(60);
  EXPECT_TRUE(near(at(240, 300), kRed, 8)) << "both wiped: the background";
  EXPECT_TRUE(near(at(240, 420), kBlue, 2)) << "razor work under the foam is hidden";
  EXPECT_TRUE(near(at(320, 300), kYellow, 8)) << "foam wiped, no razor";
  EXPECT_TRUE(near(at(240, 200), kBlue, 2));
}

TEST_F(TwoLayerCard, ToolGroupsCrossFadeAndATapDuringAFadeSwitchesBackAtOnce) {
  ASSERT_TRUE(build());
  EXPECT_TRUE(root_->foamed);
  EXPECT_EQ(alphaOf("foam", 0), 0) << "foam selected: its inactive picture hidden";
  EXPECT_EQ(alphaOf("razor", 0), 1);
  tapAt(kFoamTapX, kToolTapY);
  idle(30);
  EXPECT_TRUE(root_->foamed) << "the foam's hidden inactive picture takes no effect";
  EXPECT_EQ(alphaOf("foam", 1), 1);

  tapAt(kRazorTapX, kToolTapY);
  EXPECT_FALSE(root_->foamed) << "the mode switches at once";
  idle(6);  // about 130 ms of the 400 ms fade
  for (const char* g : {"razor", "foam"})
    for (size_t i : {0u, 1u}) {
      EXPECT_GT(alphaOf(g, i), 0) << g << i;
      EXPECT_LT(alphaOf(g, i), 1) << g << i;
    }
  tapAt(kFoamTapX, kToolTapY);
  EXPECT_TRUE(root_->foamed) << "accepted in the middle of the fade";
  idle(40);
  EXPECT_EQ(alphaOf("foam", 0), 0);
  EXPECT_EQ(alphaOf("foam", 1), 1);
  EXPECT_EQ(alphaOf("razor", 0), 1);
  EXPECT_EQ(alphaOf("razor", 1), 0);
}

TEST_F(TwoLayerCard, ThePressOfARazorGestureLeavesNoStampAndNoNaN) {
  ASSERT_TRUE(build());
  stroke(120, 300, 6, 0, 40);
  idle(60);
  toRazor();
  // Held still at a wiped point: the press's own drag is the only razor stroke.
  play(testkit::Gesture::pressAt(240, 300).hold(300));
  const auto& strokes = root_->layers[kRazor].strokes.strokes();
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_FALSE(strokes[0].stamps);
  EXPECT_TRUE(std::isfinite(strokes[0].angle));
  EXPECT_TRUE(near(at(240, 300), kYellow, 8)) << "no stamp";
  move(240, 306);
  frame();
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_TRUE(strokes[1].stamps);
  EXPECT_NEAR(strokes[1].angle, 0, 1e-12) << "straight down: no turn";
  move(246, 312);
  frame();
  release(246, 312);
  frame();
  EXPECT_NEAR(root_->layers[kRazor].strokes.strokes().back().angle, std::atan(1.0), 1e-12);
  idle(60);
  EXPECT_TRUE(near(at(240, 312), kRed, 8)) << "the drag's stamps";
  EXPECT_TRUE(root_->layers[kFoam].strokes.strokes().size() >= 1) << "the foam's strokes wait for their mode";
}

}  // namespace
}  // namespace zt::scratch::card_test
