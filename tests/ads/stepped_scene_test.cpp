// The stepped scene ad built in-process from a package made here: the three poses chosen by
// the tilt (only beyond +-1 to a side), the press that disables the shared sensor and holds
// the scene, the release anywhere that locks it, and where the final reveal leaves each pose.
#include <cmath>
#include <numbers>

#include "tests/ads/tilt_shelf_fixture.h"

namespace zt::shelf_test {
namespace {

using namespace zt::stepped;

class SteppedScene : public MotionAdTest {
 protected:
  void SetUp() override {
    MotionAdTest::SetUp();
    ASSERT_TRUE(build(kSteppedSceneMd5, steppedPackage()));
  }
  object& background() { return node("Background"); }
  object& glow() { return *root_->children.at(1); }
  object& text() { return *root_->children.at(3); }
  object& side() { return node("Side product container"); }
  object& sidePicture() { return *side().children.at(1); }
  object& product() { return node("bottle container"); }
  object& bottle() { return *product().children.at(1); }

  // Where the scene stands: product x, second product x, glow x, backdrop turn.
  void expectPose(double productX, double sideX) {
    EXPECT_EQ(product().position.x, productX);
    EXPECT_EQ(side().position.x, sideX);
    EXPECT_EQ(glow().position.x, sideX / 1.5);
    EXPECT_EQ(background().rotate.y, sideX / kSideX * std::numbers::pi / 12);
    EXPECT_EQ(sidePicture().visible, sideX != 0);
  }
  void pressBottle() {
    press(screenWidth / 2 + bottle().absolutex(), screenHeight / 2 + bottle().absolutey());
    frame();
  }
};

TEST_F(SteppedScene, OnlyTiltsBeyondOneStepToASide) {
  EXPECT_EQ(side().position.z, kSideProductZ);
  EXPECT_FALSE(sidePicture().visible);
  struct Case {
    double x;
    double productX, sideX;
  };
  const Case cases[] = {{2, -80, 80}, {1, 0, 0}, {-2, 80, -80}, {-1, 0, 0}, {1.01, -80, 80}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    tilt(c.x);
    // A move already running ends within 550 ms; the next follows the new tilt.
    runMs(1300);
    expectPose(c.productX, c.sideX);
    EXPECT_EQ(side().position.z, kSideProductZ) << "the second product stays far behind";
  }
}

TEST_F(SteppedScene, APressHoldsTheSceneAndAReleaseAnywhereRevealsBothProducts) {
  struct Case {
    const char* what;
    double x;
    double productX, sideX;  // the pose pressed in
    double finalProductX;
  };
  const Case cases[] = {
      {"product left", 2, -80, 80, 64}, {"product right", -2, 80, -80, -64}, {"centred", 0, 0, 0, -64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(build(kSteppedSceneMd5, steppedPackage()));
    tilt(c.x);
    runMs(1300);
    expectPose(c.productX, c.sideX);

    pressBottle();
    ASSERT_FALSE(sensorCalls().empty());
    EXPECT_EQ(sensorCalls().back().rfind("disable ", 0), 0u) << "the press disables the shared sensor";
    // Held: a new tilt changes nothing, for as long as the finger stays down.
    tilt(c.x == 0 ? 2 : -c.x);
    runMs(1300);
    expectPose(c.productX, c.sideX);
    EXPECT_EQ(text().alpha, 0);

    release(40, 40);  // far from the product
    frame();
    EXPECT_FALSE(bottle().active);
    runMs(2500);
    EXPECT_EQ(product().position.x, c.finalProductX);
    EXPECT_EQ(side().position.x, -c.finalProductX);
    EXPECT_EQ(product().position.z, 0);
    EXPECT_EQ(side().position.z, 0);
    EXPECT_EQ(side().position.y, 140);
    EXPECT_EQ(background().rotate.y, 0);
    EXPECT_EQ(glow().position.x, 0);
    EXPECT_EQ(text().alpha, 1);
    EXPECT_TRUE(sidePicture().visible);
    EXPECT_EQ(product().anim.animations(), 0u) << "the attention loop ended with the reveal";

    // Done: a second press on the product and any tilt change nothing.
    pressBottle();
    release(screenWidth / 2 + bottle().absolutex(), screenHeight / 2 + bottle().absolutey());
    tilt(-3);
    runMs(800);
    EXPECT_EQ(product().position.x, c.finalProductX);
    EXPECT_EQ(product().position.z, 0);
  }
}

}  // namespace
}  // namespace zt::shelf_test
