// Frames drawn with real GL on llvmpipe and read back.
#include <gtest/gtest.h>

#include <numbers>

#include "framework/core/globals.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/focusable.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

using Rgba = std::array<int, 4>;
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

class Draw : public testkit::FrameworkTest {};

// The screen is 480 px wide, so the 100 by 50 quad covers x 190 to 289 and y 402 to 451.
TEST_F(Draw, AQuadAtTheRootsCentreCoversExactlyItsPixelBox) {
  auto root = object::create("root");
  root->add(rectangle::create(100, 50, {1, 1, 1}));
  openScene(root);
  frame();
  const int top = static_cast<int>(screenHeight / 2 - 25);  // 402 on the 854-high screen
  struct Probe {
    int x, y;
    Rgba want;
  };
  // Probes come in pairs, the last pixel inside an edge and the first one outside it, so a shift
  // or growth of a single pixel fails.
  const Probe probes[] = {{190, 427, kWhite}, {289, 427, kWhite},      {189, 427, kBlack},     {290, 427, kBlack},
                          {240, top, kWhite}, {240, top + 49, kWhite}, {240, top - 1, kBlack}, {240, top + 50, kBlack}};
  for (const Probe& p : probes) EXPECT_EQ(pixel(p.x, p.y), p.want) << p.x << "," << p.y;
}

TEST_F(Draw, ChildrenInheritTheParentsTransformButNotItsSize) {
  auto root = object::create("root");
  auto group = root->add(object::create("group", 10, 10));
  group->position = vec3{-100, 0, 0};
  group->scale = vec3{2, 2, 1};
  auto box = group->add(rectangle::create(20, 20, {1, 1, 1}));
  box->position = vec3{50, 0, 0};  // scaled by the group: 100 px right of the group's centre
  openScene(root);
  frame();
  EXPECT_EQ(pixel(240, 427), kWhite) << "(-100 + 2 * 50) puts it at the screen centre";
  // Half of 40 px on either side of x 240 fills 220 to 259. The group's own size of 10 by 10 must
  // not enter the product.
  EXPECT_EQ(pixel(240 + 19, 427), kWhite) << "20 px scaled by 2: 40 px wide";
  EXPECT_EQ(pixel(240 + 21, 427), kBlack);
}

TEST_F(Draw, AQuadTurnedToItsBackIsCulledUnlessItAsksForBothFaces) {
  auto root = object::create("root");
  auto box = root->add(rectangle::create(100, 100, {1, 1, 1}));
  // Half a turn about x leaves the quad's outline where it was and only reverses its winding, so a
  // black centre can come only from culling.
  box->rotate.x = std::numbers::pi;
  openScene(root);
  frame();
  EXPECT_EQ(pixel(240, 427), kBlack);
  box->drawBackside = true;
  frame();
  EXPECT_EQ(pixel(240, 427), kWhite);
}

TEST_F(Draw, AHiddenSceneRootDrawsNothing) {
  auto root = object::create("root");
  root->add(rectangle::create(-1, -1, {1, 1, 1}));
  openScene(root);
  // Only the root is hidden, and only once its scene is open, so the flag has to be honoured at
  // draw time and must stop the descent to the rectangle.
  root->visible = false;
  frame();
  EXPECT_EQ(pixel(10, 10), kBlack);
}

}  // namespace
}  // namespace zt
