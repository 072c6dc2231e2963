// The drifting slideshow's other five members built in-process from packages made here: the
// two-backdrop cross-fade and its easing, the fixed backdrops of 4f3576b9, the elements, title
// and button of 118a7174, and the vertical drift and sliding texts of a2ef3084.
#include <optional>

#include "framework/widgets/focusable.h"
#include "tests/ads/slideshow_fixture.h"

namespace zt::slides_test {
namespace {

// The backdrop names come apart from the values, so a case can name files in its keys that the
// package leaves out. A member that read such a key would then log an ERROR, which the test looks
// for. The mask has alpha 0 and hides nothing.
std::vector<ZipEntry> pairPackage(const nlohmann::json& values, const std::vector<std::string>& backdrops) {
  std::vector<ZipEntry> e{settings(values)};
  for (size_t k = 0; k < backdrops.size(); ++k) e.push_back(png(backdrops[k], 40, 60, {uint8_t(60 * k), 90, 120}));
  e.push_back(png("mask.png", 8, 8, {0, 0, 0}, 0));
  e.push_back(png("object.png", 20, 20, {250, 250, 250}));
  return e;
}

class SlideshowMembers : public TimedAd {
 protected:
  object& content() { return *root_->children.at(0); }
  object& group() { return *content().children.at(0); }
  // Counts from 1 like the bg1 and bg2 keys, so backdrop(1) is child 0. A k of 0 would wrap round
  // and make at() throw.
  object& backdrop(size_t k) { return *group().children.at(k - 1); }
};

TEST_F(SlideshowMembers, TwoBackdropsChangeEveryTenSecondsTheArrivingOneEasingOut) {
  struct Case {
    const char* md5;
    nlohmann::json values;
    std::vector<std::string> pictures;
    double productY;
  };
  const Case cases[] = {
      {slides::kPairMd5,
       {{"bg1", "first.png"}, {"bg2", "second.png"}, {"object", "object.png"}, {"mask", "mask.png"}},
       {"first.png", "second.png"},
       0},
      {slides::kPairLowMd5,
       {{"bg1", "bg_1.jpg"}, {"bg2", "bg_2.jpg"}, {"object", "object.png"}, {"mask", "mask.png"}},
       {"bg_1.jpg", "bg_2.jpg"},
       30},
      // The backdrop keys are not this member's: it always shows bg_1.jpg and bg_2.jpg.
      {slides::kPairFixedMd5,
       {{"bg1", "first.png"}, {"bg2", "second.png"}, {"object", "object.png"}, {"mask", "mask.png"}},
       {"bg_1.jpg", "bg_2.jpg"},
       30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.md5);
    // The log is emptied before each build, so the check for ERROR speaks of this member alone and
    // not of the case before it.
    clearLog();
    ASSERT_TRUE(build(c.md5, pairPackage(c.values, c.pictures)));
    EXPECT_FALSE(logged("ERROR")) << "every picture read is in the package";
    ASSERT_EQ(group().children.size(), 2u);
    ASSERT_EQ(content().children.size(), 3u) << "backdrops, mask, product";
    EXPECT_EQ(content().children[2]->position.y, c.productY);
    EXPECT_EQ(backdrop(1).alpha, 1);
    EXPECT_EQ(backdrop(2).alpha, 0);
    walkTo(9950, 50);
    EXPECT_EQ(backdrop(1).alpha, 1) << "stands 10000 ms";
    EXPECT_GT(group().position.x, 49) << "the first leg to +50 lasts 10000 ms";
    // 500 ms into the 1000 ms fade, outQuad gives 1 - 0.5 * 0.5 = 0.75 for the arriving backdrop,
    // and inQuad leaves 1 - 0.25 = 0.75 of the leaving one. Linear fades would give 0.5 each, so
    // the limit of 0.6 tells the curves apart and still allows a few late frames.
    walkTo(10500, 50);
    // Half way: arriving (outQuad) and leaving (inQuad) are both above a half.
    EXPECT_GT(backdrop(2).alpha, 0.6);
    EXPECT_GT(backdrop(1).alpha, 0.6);
    EXPECT_LT(group().position.x, 50) << "then turns back";
    EXPECT_GT(group().position.x, 45);
    walkTo(11200, 50);
    EXPECT_EQ(backdrop(2).alpha, 1);
    EXPECT_EQ(backdrop(1).alpha, 0);
    // The first fade ends at about 11000 ms, so the next stand lasts until about 21000. Had the
    // timer started again at the beginning of the fade, the next change would have begun at about
    // 20000 and backdrop 2 would no longer be at exactly 1 here.
    walkTo(20950, 50);
    EXPECT_EQ(backdrop(2).alpha, 1) << "the timer starts again when the fade-out ends";
    // Two stands and two fades make 2 * (10000 + 1000) = 22000 ms. The extra 200 ms take up the
    // frames by which each timer or tween ends late.
    walkTo(22200, 50);
    EXPECT_EQ(backdrop(1).alpha, 1) << "and backdrop 1 comes back";
    EXPECT_EQ(backdrop(2).alpha, 0);
  }
}

TEST_F(SlideshowMembers, TheCloudsMemberZoomsItsTitleCrossesItsElementsAndShowsTheSecondBackdropFirst) {
  const nlohmann::json values = {
      {"bg1", "bg_1.jpg"},   {"bg2", "bg_2.jpg"}, {"element1", "cloud_1.png"}, {"element2", "cloud_2.png"},
      {"logo", "logo.png"},  {"logoy", 12},       {"text", "title.png"},       {"texty", -319},
      {"button", "www.png"}, {"buttony", 300}};
  std::vector<ZipEntry> e{settings(values)};
  for (const char* name : {"bg_1.jpg", "bg_2.jpg", "cloud_1.png", "cloud_2.png", "logo.png", "title.png", "www.png"})
    e.push_back(png(name, 30, 20, {200, 200, 200}));
  ASSERT_TRUE(build(slides::kCloudsMd5, e));
  EXPECT_FALSE(logged("ERROR"));
  // The order of the children is also the drawing order, and the indices below rest on it: group
  // 0, elements 1 and 2, logo 3, title 4, button 5. ASSERT stops the test before a wrong index is
  // used.
  ASSERT_EQ(content().children.size(), 6u) << "backdrops, two elements, logo, title, button";
  object& element1 = *content().children[1];
  object& element2 = *content().children[2];
  object& title = *content().children[4];
  object& button = *content().children[5];
  EXPECT_EQ(backdrop(1).alpha, 0);
  EXPECT_EQ(backdrop(2).alpha, 1);
  EXPECT_NEAR(element1.position.x, -240, 0.01) << "crossing from the first frame";
  EXPECT_NEAR(element2.position.x, 240, 0.01);
  EXPECT_EQ(content().children[3]->position.y, 12);
  EXPECT_EQ(title.position.y, -319);
  EXPECT_EQ(button.position.y, 300);
  EXPECT_NE(dynamic_cast<focusable*>(&button), nullptr) << "a button";

  walkTo(950, 50);
  EXPECT_EQ(title.alpha, 0) << "invisible for the first 1000 ms";
  EXPECT_EQ(title.scale.x, 0);
  // The tap's result is judged only at the end of the test. The log is not cleared in between, so
  // an action that opened something late would still be found there.
  tapAt(button);
  // The title grows from 1000 to 11000 ms, which puts 6000 at the middle, near 0.5. Alpha and
  // scale are compared with each other exactly, so the two must start together and follow the same
  // curve.
  walkTo(6000, 250);
  EXPECT_GT(title.alpha, 0.3);
  EXPECT_LT(title.alpha, 0.7);
  EXPECT_EQ(title.scale.x, title.alpha);
  walkTo(11100, 250);
  EXPECT_EQ(title.alpha, 1) << "full size 10000 ms after the delay";
  EXPECT_EQ(title.scale.x, 1);
  EXPECT_EQ(title.scale.y, 1);
  walkTo(14950, 50);
  EXPECT_EQ(backdrop(2).alpha, 1) << "stands 15000 ms";
  // The 0.5 tolerance relies on a slow start of the return legs. At an even speed an element would
  // cover 480 * 100 / 15000 = 3.2 in the 100 ms since the turn and miss it.
  walkTo(15100, 50);
  // The next legs have just begun.
  EXPECT_NEAR(element1.position.x, 240, 0.5) << "the elements crossed in 15000 ms";
  EXPECT_NEAR(element2.position.x, -240, 0.5);
  EXPECT_NEAR(group().position.x, 100, 0.5);
  walkTo(16200, 50);
  EXPECT_EQ(backdrop(1).alpha, 1) << "the first fade brings backdrop 1 in";
  EXPECT_EQ(backdrop(2).alpha, 0);
  walkTo(30100, 250);
  EXPECT_NEAR(element1.position.x, -240, 0.5) << "and cross back";
  EXPECT_NEAR(group().position.x, -100, 0.5);
  EXPECT_FALSE(logged("webview") || logged("browser")) << "the button has no action";
}

TEST_F(SlideshowMembers, TheSlidingTextsTakeTurnsWhileTheBackdropDriftsDown) {
  std::vector<ZipEntry> e{settings(
      {{"bg1", "bg_1.jpg"}, {"bgfront", "bg_front.png"}, {"object1", "object_1.png"}, {"object2", "object_2.png"}})};
  for (const char* name : {"bg_1.jpg", "bg_front.png", "object_1.png", "object_2.png"})
    e.push_back(png(name, 30, 20, {200, 200, 200}));
  ASSERT_TRUE(build(slides::kSlidingTextMd5, e));
  EXPECT_FALSE(logged("ERROR"));
  ASSERT_EQ(content().children.size(), 3u) << "backdrop group, front overlay, texts";
  object& texts = *content().children[2];
  EXPECT_EQ(texts.identifier, "Texts");
  object& text1 = *texts.children.at(0);
  object& text2 = *texts.children.at(1);
  // Which text stands at x 0 (1 or 2; 0 while they slide), the other off screen to the right.
  const auto shown = [&] {
    // The comparisons are exact, so a slide must land on 0 and the other text must be back at 480,
    // one screen width to the right, before either counts as shown.
    if (text1.position.x == 0 && text2.position.x == 480) return 1;
    if (text2.position.x == 0 && text1.position.x == 480) return 2;
    return 0;
  };
  struct Window {
    double from, to;
    int text;
  };
  // Each text stands 3000 ms and each slide takes 1000 ms, so a change begins at 3000, 7000, 11000
  // and so on. The windows stop 10 ms or more before a change and open again 50 to 100 ms after
  // it. Frames in the gaps are not judged, since a tween may end there one step late.
  const Window windows[] = {{0, 2990, 1},     {3050, 3950, 0},   {4100, 6990, 2},  {7050, 7950, 0},
                            {8100, 10990, 1}, {11050, 11950, 0}, {12100, 14990, 2}};
  double lastY = 0, bottomAt = -1;
  walkTo(15000, 50, [&] {
    const double t = sinceBuild();
    for (const Window& w : windows)
      if (t >= w.from && t <= w.to) {
        EXPECT_EQ(shown(), w.text) << "at " << t;
      }
    EXPECT_EQ(group().position.x, 0);
    if (t < 10000) {
      EXPECT_GE(group().position.y, lastY) << "the first leg goes down";
    }
    lastY = group().position.y;
    // Only a frame at exactly 80 is noted, and only the first one. If the group never gets there,
    // bottomAt stays -1 and the check for at least 10000 fails.
    if (bottomAt < 0 && group().position.y == 80) bottomAt = t;
  });
  EXPECT_GE(bottomAt, 10000) << "+80 at the end of the first 10000 ms leg";
  EXPECT_LE(bottomAt, 10050);
  EXPECT_LT(group().position.y, 80) << "and then back up";
}

}  // namespace
}  // namespace zt::slides_test
