// The snow card and the blackboard built from packages made in the test and painted with
// real touches, read back from the screen: a gesture begun in the press area wipes along
// its way and its marks stay, one begun elsewhere paints nothing (the blackboard has no
// such gate), the blackboard's tools (a press on one paints only the press point; the
// sponge paints the material back), and the fallbacks of the parameters and pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ads/scratch_card_fixture.h"

namespace zt::scratch::card_test {
namespace {

TEST_F(ScratchCard, AGestureBegunInThePressAreaWipesAlongItsWayAndTheMarksStay) {
  struct Case {
    const char* name;
    const char* md5;
    double startY;  // the press, at x 140; the finger then moves up or down to y 300
    bool paints;
  };
  const Case cases[] = {
      {"snow, begun inside the press area", kSnowMd5, 300, true},
      {"snow, begun below it and drawn in", kSnowMd5, 700, false},
      {"blackboard, begun below the area: no gate", kBlackboardMd5, 700, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.md5, snowPackage(c.md5 == kBlackboardMd5));
    ASSERT_TRUE(root_);
    EXPECT_TRUE(near(at(240, 300), kWhite, 2)) << "the material covers the mask's area at the start";
    EXPECT_TRUE(near(at(20, 300), kRed, 2)) << "outside the mask the background shows";
    // Into the area at y 300 if begun below, then 200 units to the right in steps of 8.
    testkit::Gesture g = testkit::Gesture::pressAt(140, c.startY);
    if (c.startY != 300) g.move(0, (300 - c.startY) / 20, 20);
    g.move(8, 0, 25).release();
    play(g);
    idle(40);  // every stroke melted
    const Rgb onPath = at(240, 300);
    idle(100);
    EXPECT_EQ(at(240, 300), onPath) << "the marks stay after a hundred idle frames";
    for (int x : {180, 240, 300}) {
      SCOPED_TRACE(x);
      EXPECT_TRUE(near(at(x, 300), c.paints ? kRed : kWhite, 24)) << at(x, 300)[1];
    }
    EXPECT_TRUE(near(at(240, 400), kWhite, 2)) << "off the path";
    EXPECT_TRUE(near(at(240, 200), kWhite, 2)) << "off the path";
  }
}

TEST_F(ScratchCard, ATapInThePressAreaLeavesOneMarkBuiltOverTheMeltTime) {
  build(kSnowMd5, snowPackage(false));
  ASSERT_TRUE(root_);
  tapAt(240, 300);
  ASSERT_EQ(root_->layers.front().strokes.strokes().size(), 1u) << "the press's drag is the one stroke";
  const int first = at(240, 300)[1];
  idle(10);
  const int later = at(240, 300)[1];
  idle(40);
  const int melted = at(240, 300)[1];
  idle(20);
  EXPECT_LT(first, 255) << "stamped in its first frame";
  EXPECT_LT(later, first) << "deepened by every frame's stamp";
  EXPECT_LT(melted, later);
  EXPECT_EQ(at(240, 300)[1], melted) << "nothing changes once the stroke has melted";
  EXPECT_GT(melted, kRed[1] + 20) << "one stroke's stamps do not wipe the material off";
  EXPECT_TRUE(near(at(240 + 90, 300), kWhite, 2)) << "beyond the grown brush (2.575 x 64 / 2)";
}

TEST_F(ScratchCard, BlackboardToolsSwitchByTheirButtonsAndThePressOnOnePaintsOnlyThere) {
  build(kBlackboardMd5, snowPackage(true));
  ASSERT_TRUE(root_);
  // The chalk button at (-120, 347) from the centre: screen (120, 774); the sponge at (360, 774).
  stroke(120, 774, 0, -8, 40);  // from the chalk button up through the mask
  idle(40);
  EXPECT_TRUE(near(at(120, 500), kWhite, 2)) << "the button took the rest of the gesture";
  EXPECT_EQ(root_->layers.front().strokes.strokes().size(), 1u) << "only the press point";
  EXPECT_TRUE(logged("chalk")) << "released on the button: its click";

  stroke(140, 300, 4, 0, 50);  // chalk: wipes
  idle(40);
  EXPECT_TRUE(near(at(240, 300), kRed, 24)) << at(240, 300)[1];
  tapAt(360, 774);
  EXPECT_TRUE(logged("sponge"));
  EXPECT_EQ(root_->tool, 1u);
  stroke(140, 300, 4, 0, 50);  // sponge: paints the material back
  idle(40);
  EXPECT_TRUE(near(at(240, 300), kWhite, 40)) << at(240, 300)[1];
  tapAt(120, 774);
  EXPECT_EQ(root_->tool, 0u);
}

TEST_F(ScratchCard, ParametersAndPicturesFallBackWithoutACrash) {
  // The material at 30 % over the background: the canvas is the grey placeholder there.
  const Rgb faint{int(0.3 * 255 + 0.7 * kRed[0]), int(0.3 * 255 + 0.7 * kRed[1]), int(0.3 * 255 + 0.7 * kRed[2])};
  const Rgb grey{77, 77, 77};
  const nlohmann::json standard = {{"bgimage", "background.jpg"}, {"xoffset", -1}, {"yoffset", -92}};
  struct Case {
    const char* name;
    std::vector<std::string> drop;  // entries left out of the package
    nlohmann::json values;          // settings.json's values
    Rgb left;                       // what (20, 300) shows at the start
    Rgb right;                      // and (400, 300)
    const char* line;
  };
  const Case cases[] = {
      {"the standard file", {}, standard, kRed, kWhite, nullptr},
      {"mask moved left by the file",
       {},
       {{"bgimage", "background.jpg"}, {"xoffset", -200}, {"yoffset", -92}},
       kWhite,
       kRed,
       nullptr},
      {"a file without the offsets", {}, {{"bgimage", "background.jpg"}}, kRed, kWhite, "\"xoffset\""},
      {"offsets that are no numbers",
       {},
       {{"bgimage", "background.jpg"}, {"xoffset", "left"}, {"yoffset", nullptr}},
       kRed,
       kWhite,
       "\"yoffset\""},
      {"no background picture", {"background.jpg"}, standard, grey, kWhite, "background.jpg"},
      {"no mask picture", {"mask.jpg"}, standard, faint, faint, "mask.jpg"},
      {"no brush", {"brush.png"}, standard, kRed, kWhite, "brush.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    std::vector<ZipEntry> entries{settings(c.values)};
    for (const ZipEntry& e : snowPackage(false))
      if (e.name != "settings.json" && std::find(c.drop.begin(), c.drop.end(), e.name) == c.drop.end())
        entries.push_back(e);
    build(kSnowMd5, entries);
    ASSERT_TRUE(root_);
    EXPECT_TRUE(near(at(20, 300), c.left, 3)) << at(20, 300)[0] << "," << at(20, 300)[1];
    EXPECT_TRUE(near(at(400, 300), c.right, 3)) << at(400, 300)[0] << "," << at(400, 300)[1];
    if (c.line) {
      EXPECT_TRUE(logged(c.line));
    }
    stroke(240, 300, 3, 0, 10);  // painting never crashes
    idle(5);
  }
}

}  // namespace
}  // namespace zt::scratch::card_test
