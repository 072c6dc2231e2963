// The gyroscope members of the tilt parallax ads: the drifting product's band (a steady
// rotation settles inside it; a reading that jumps past its edge followed by a reversed one
// cannot run the product away), its shadow, the video's depth and shift limits, the wiggles'
// ranges, and the shared gyroscope left running at the end. 16 ms frames throughout.
#include "tests/ads/tilt_parallax_fixture.h"

namespace zt::tilt::test {
namespace {

// Checks how two tilt ads answer gyroscope readings, first by calling driftStep directly, then
// through built ads whose nodes are read as frames go by. A reading set with gyroscope() stays in
// force until the next one, so a test sets it once and then steps frames. Nodes are taken by child
// index from root_, so a change in the order in which an ad adds its children breaks these tests.
// The last test looks only at the sensor after the loader is deactivated.
TEST(TiltDriftStep, StaysInsideTheBandAndOutsideItOnlyComesNearer) {
  struct Case {
    const char* what;
    double position, input;
    bool vertical;       // the y axis: reach 140, band 112; else reach 240, band 192
    // The small steps agree with input x 3 x (0.8 - |position| / reach): 2.4 from 0, -0.0125 at
    // 191 with input -1, and +0.81 at -150 on the y axis, where the bracket is negative and turns
    // the direction round. A jump lands midway between the position and the edge it heads for: (96
    // + 192) / 2 = 144, (96 - 192) / 2 = -48, (-150 + 112) / 2 = -19.
    double least, most;  // the next position
  };
  const Case cases[] = {
      {"inside: the law as it is", 0, 1, false, 2.399, 2.401},
      {"a jump past the edge: half the way to it", 96, 1000, false, 143.999, 144.001},
      {"a jump across to the far edge: half the way there", 96, -1000, false, -48.001, -47.999},
      {"near the edge a reversed reading brings it back", 191, -1, false, 190.98, 190.99},
      {"outside (the start): a step that comes nearer", -150, -1, true, -149.2, -149.1},
      {"outside: a step outwards is not taken", -150, 1, true, -150, -150},
      {"outside: a jump across the band, half the way to its far edge", -150, -4000, true, -19.001, -18.999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double next = c.vertical ? driftStep(c.position, c.input, 3, 140, kDriftBandY)
                                   : driftStep(c.position, c.input, 3, 240, kDriftBandX);
    EXPECT_GE(next, c.least);
    EXPECT_LE(next, c.most);
  }
}

TEST_F(TiltParallax, TheDriftSettlesInsideItsBandAndJumpsAndReversalsStayThere) {
  struct Case {
    const char* what;
    std::array<double, 3> jump;   // one frame's reading first
    std::array<double, 3> after;  // then this, for 400 frames
    // Checked from the frame after the jump on. y starts at -150, outside its band of 112, so most
    // rows allow 150; the last allows only 112 because the jump frame has already carried y
    // inside.
    double mostX, mostY;          // |x| and |y| never beyond
    double settledX, settledY;    // where the product ends, within 4
  };
  // The first reading drives y with its sign reversed (a steady 1 ends at -112), the second drives
  // x. With no first reading y stays at its start.
  const Case cases[] = {
      {"a steady rotation about y", {0, 1, 0}, {0, 1, 0}, 192, 150, 192, -150},
      {"a jump to the right, then turned back", {0, 1000, 0}, {0, -1, 0}, 192, 150, -192, -150},
      {"a jump to the left, then turned back", {0, -1000, 0}, {0, 1, 0}, 192, 150, 192, -150},
      {"a jump down from the start, then turned back", {-1000, 0, 0}, {1, 0, 0}, 192, 150, 0, -112},
      {"a jump up across the band, then turned back", {4000, 0, 0}, {-1, 0, 0}, 192, 112, 0, 112},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(build(kDriftMd5, driftPackage()));
    object& product = *root_->children.at(1);
    object& shadow = *root_->children.at(2);
    EXPECT_EQ(product.position.y, -150);
    EXPECT_EQ(shadow.position.y, -25);
    gyroscope(c.jump[0], c.jump[1], c.jump[2]);
    frame();
    gyroscope(c.after[0], c.after[1], c.after[2]);
    for (int i = 0; i < 400; ++i) {
      frame();
      ASSERT_LE(std::abs(product.position.x), c.mostX);
      ASSERT_LE(std::abs(product.position.y), c.mostY);
    }
    // The steps shrink towards the edge, so 400 frames still leave the product a little short of
    // it.
    EXPECT_NEAR(product.position.x, c.settledX, 4);
    EXPECT_NEAR(product.position.y, c.settledY, 4);
    EXPECT_EQ(shadow.position.x, product.position.x);
    EXPECT_EQ(shadow.position.y, -25);
  }
}

TEST_F(TiltParallax, TheVideoMovesWithinItsDepthAndShiftAndItsPicturesWiggleInRange) {
  clearLog();
  ASSERT_TRUE(build(kVideoDepthMd5, videoPackage()));
  EXPECT_TRUE(logged("!!! NEW CONTENT"));
  object& clip = *root_->children.at(1);
  EXPECT_EQ(clip.size.width, 500);
  EXPECT_EQ(clip.size.height, 500);
  EXPECT_EQ(clip.position.z, 350);
  ASSERT_EQ(clip.children.size(), 8u);
  ASSERT_EQ(root_->children.size(), 5u) << "splash, video, three pictures";
  EXPECT_EQ(root_->children.at(0)->size.width, 480) << "the splash stretched";
  EXPECT_EQ(root_->children.at(0)->size.height, 854);

  struct Limit {
    std::array<double, 3> reading;
    double z, x;
  };
  // Each frame adds 2 x the first reading to the depth and 4 x the second to x. The way from 420
  // back to 280 takes 70 frames, so 100 are enough to reach a limit and show that it holds.
  for (const Limit& l : {Limit{{1, 1, 0}, 420, 100}, Limit{{-1, -1, 0}, 280, -100}}) {
    gyroscope(l.reading[0], l.reading[1], l.reading[2]);
    frames(100);
    EXPECT_EQ(clip.position.z, l.z);
    EXPECT_EQ(clip.position.x, l.x);
  }
  // Starts at the limits just reached, 280 and -100, and heads inwards: ten frames add 10 to each,
  // far from the opposite limits.
  gyroscope(0.5, 0.25, 0);
  const double z = clip.position.z, x = clip.position.x;
  frames(10);
  EXPECT_EQ(clip.position.z, z + 10 * 2 * 0.5) << "per frame, whatever the frame's time";
  EXPECT_EQ(clip.position.x, x + 10 * 4 * 0.25);

  // Each picture within its wiggle of its place; the characters hold still.
  struct Place {
    const object* node;
    double x, y, amountX, amountY;
  };
  // Positions are relative to the parent, so the clip's own movement, which goes on under the last
  // reading, does not count. An amount of 0 demands the exact place.
  const std::vector<Place> places = {
      {clip.children[0].get(), -35, -120, 10, 3}, {clip.children[1].get(), 85, -80, 10, 3},
      {clip.children[2].get(), -85, -80, 10, 3},  {clip.children[3].get(), 150, 80, 0, 0},
      {clip.children[7].get(), 0, 60, 0, 0},      {root_->children[2].get(), 0, -270, 20, 15},
      {root_->children[3].get(), 0, 100, 8, 5},   {root_->children[4].get(), 0, 290, 5, 5},
  };
  // Pictures that never moved would pass the range checks alone.
  bool moved = false;
  for (int i = 0; i < 400; ++i) {
    frame();
    for (const Place& p : places) {
      ASSERT_LE(std::abs(p.node->position.x - p.x), p.amountX);
      ASSERT_LE(std::abs(p.node->position.y - p.y), p.amountY);
      moved = moved || p.node->position.x != p.x;
    }
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(root_->children[2]->scale.x, 2) << "Logo.png";
  EXPECT_EQ(clip.children[1]->position.z, 250);
}

TEST_F(TiltParallax, TheGyroscopeMembersLeaveTheSharedSensorRunningAtTheEnd) {
  for (const char* md5 : {kDriftMd5, kVideoDepthMd5}) {
    SCOPED_TRACE(md5);
    ASSERT_TRUE(build(md5, std::string_view(md5) == kDriftMd5 ? driftPackage() : videoPackage()));
    ASSERT_NE(sensors2::current(), nullptr);
    loader_->deactivate();
    EXPECT_NE(sensors2::current(), nullptr);
    // rfind from 0 matches only at the start of the text, so a result other than 0 means the last
    // recorded call is not a stop.
    EXPECT_NE(host().sensors().calls().back().rfind("stop", 0), 0u);
  }
}

}  // namespace
}  // namespace zt::tilt::test
