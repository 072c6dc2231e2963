// The render-to-texture node drawn with real GL: where the cached image lands, when it
// is refreshed, bypass and the refresh switches, pointer mapping through the cache, the
// screen globals and viewport during (nested) refreshes, and the freeing of its texture.
#include <GLES2/gl2.h>

#include <cmath>
#include <limits>

#include "framework/core/globals.h"
#include "framework/core/scene.h"
#include "framework/draw/fbo_object.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/focusable.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

using Rgba = std::array<int, 4>;
constexpr Rgba kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kGrey{51, 51, 51, 255};

class Fbo : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root_ = object::create("root");
    root_->add(rectangle::create(-1, -1, {0.2, 0.2, 0.2}));  // grey: not the cache's black
    openScene(root_);
  }
  std::shared_ptr<object> root_;
};

TEST_F(Fbo, AnOffCentreCacheShowsItsContentInPlaceWithBlackWhereUncovered) {
  auto fbo = root_->add(fbo_object::create("page", 200, 100));
  EXPECT_EQ(fbo->identifier, "page (fbo)");
  EXPECT_EQ(fbo->objectContainer->identifier, "fbo object container");
  EXPECT_EQ(fbo->children.size(), 1u);
  fbo->position = vec3{100, 50, 0};  // centre at (340, 477) on screen
  auto box = fbo->add(rectangle::create(100, 50, {1, 1, 1}));
  box->position = vec3{-50, -25, 0};  // the texture's top-left quarter
  EXPECT_EQ(box->fboparent.lock(), fbo);
  frame();
  frame();
  EXPECT_EQ(pixel(265, 440), kWhite);
  EXPECT_EQ(pixel(315, 440), kWhite);
  EXPECT_EQ(pixel(365, 440), kBlack) << "uncovered part of the cache";
  EXPECT_EQ(pixel(300, 500), kBlack);
  EXPECT_EQ(pixel(235, 440), kGrey) << "outside the node";
  EXPECT_EQ(pixel(445, 440), kGrey);
  fbo->alpha = 0.5;
  frame();
  EXPECT_NEAR(pixel(265, 440)[0], 128 + 26, 2) << "an ancestor's alpha fades the cached image as a whole";
}

TEST_F(Fbo, IntervalZeroRefreshesEveryFrameOneFrameLate) {
  auto fbo = root_->add(fbo_object::create("live", 100, 100));
  auto box = fbo->add(rectangle::create(100, 100, {0, 0, 0}));
  // A node drawn after the cache sets the content's colour to the frame's number.
  int frameNo = 0;
  auto setter = root_->add(object::create("setter", 1, 1));
  setter->step = [&](double) {
    ++frameNo;
    box->color = {frameNo / 255.0, 0, 0};
  };
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(pixel(240, 427)[0], frameNo - 1) << "the refresh queued in frame N runs at the start of N + 1";
}

TEST_F(Fbo, IntervalFiveHundredRefreshesAboutEveryHalfSecond) {
  auto fbo = root_->add(fbo_object::create("slow", 50, 50));
  fbo->updateInterval = 500;
  std::vector<double> refreshes;
  auto content = fbo->add(object::create("content", 10, 10));
  content->step = [&](double) { refreshes.push_back(now()); };
  int fbosteps = 0;
  content->fbostep = [&](double) { ++fbosteps; };
  const int frames = 2600 / 16;  // the first refresh is due 500 ms after clock 0
  for (int i = 0; i < frames; ++i) frame();
  EXPECT_EQ(fbosteps, frames) << "fbostep runs every frame";
  ASSERT_GE(refreshes.size(), 4u);
  for (size_t i = 1; i < refreshes.size(); ++i) {
    const double gap = refreshes[i] - refreshes[i - 1];
    EXPECT_GE(gap, 500);
    EXPECT_LE(gap, 500 + 2 * 16) << "interval plus at most a frame's lateness";
  }
}

TEST_F(Fbo, BypassDrawsLiveAndRefreshesDoNothing) {
  auto fbo = root_->add(fbo_object::create("page", 100, 100));
  auto box = fbo->add(rectangle::create(100, 100, {1, 1, 1}));
  frame();
  frame();
  EXPECT_EQ(pixel(240, 427), kWhite);
  fbo->bypassFbo(true);
  EXPECT_EQ(fbo->objectContainer->parent, fbo.get());
  box->color = {1, 0, 0};
  box->position = vec3{100, 0, 0};
  frame();
  EXPECT_EQ(pixel(340, 427), kRed) << "live, at the node's place in the tree";
  EXPECT_EQ(pixel(240, 427), kGrey);
  const double last = fbo->lastUpdated;
  fbo->updateFbo();
  EXPECT_EQ(fbo->lastUpdated, last);
  fbo->bypassFbo(false);
  EXPECT_EQ(fbo->objectContainer->parent, nullptr);
  fbo->fboUpdatesDisabled = true;
  frame();
  EXPECT_EQ(pixel(240, 427), kWhite) << "the last refresh before the bypass";
}

TEST_F(Fbo, DisabledRefreshesStopEvenDirectCallsUnlessTheContentOverrides) {
  auto fbo = root_->add(fbo_object::create("ad", 100, 100));
  int refreshes = 0;
  auto content = fbo->add(object::create("content", 10, 10));
  content->step = [&](double) { ++refreshes; };
  fbo->fboUpdatesDisabled = true;
  for (int i = 0; i < 3; ++i) frame();
  fbo->updateFbo();
  EXPECT_EQ(refreshes, 0);
  fbo->overrideFboUpdateDisable = true;
  fbo->updateFbo();
  frame();
  frame();
  EXPECT_EQ(refreshes, 3) << "one direct call and one queued per frame";
}

TEST_F(Fbo, APressOnCachedContentClicksTheFocusableShownThere) {
  auto fbo = root_->add(fbo_object::create("page", 200, 200));
  fbo->position = vec3{-100, 150, 0};  // centre at (140, 577)
  auto left = fbo->add(focusable::create("left"));
  left->size = size2{40, 40};
  left->position = vec3{-50, 0, 0};
  auto right = fbo->add(focusable::create("right"));
  right->size = size2{40, 40};
  right->position = vec3{50, 0, 0};
  std::vector<std::string> clicks;
  left->click = [&](double, double) { clicks.push_back("left"); };
  right->click = [&](double, double) { clicks.push_back("right"); };
  frame();
  press(190, 577);
  release(190, 577);
  EXPECT_EQ(clicks, std::vector<std::string>{"right"});
  EXPECT_EQ(fbo->objectContainer->parent, nullptr) << "the container again has no parent";
  press(240, 427);
  release(240, 427);
  EXPECT_EQ(clicks.size(), 1u) << "the screen centre shows nothing of the content";
}

TEST_F(Fbo, TheScreenGlobalsAreTheNodesSizeOnlyDuringARefresh) {
  auto fbo = root_->add(fbo_object::create("page", 450, 800));
  std::vector<std::pair<double, double>> seen;
  fbo->add(object::create("content", 1, 1))->step = [&](double) { seen.emplace_back(screenWidth, screenHeight); };
  frame();
  frame();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), (std::pair<double, double>{450, 800}));
  EXPECT_EQ(screenWidth, 480);
  EXPECT_EQ(screenHeight, 854);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], static_cast<GLint>(layoutWidth));
}

TEST_F(Fbo, ARefreshNestedInAnotherReturnsToTheOuterFramebufferAndViewport) {
  auto outer = root_->add(fbo_object::create("outer", 200, 200));
  auto inner = fbo_object::create("inner", 50, 50);
  inner->add(rectangle::create(50, 50, {1, 0, 0}));
  auto trigger = outer->add(object::create("trigger", 1, 1));
  outer->add(inner);
  inner->position = vec3{-75, -75, 0};  // the outer texture's top-left corner
  trigger->step = [&](double) { inner->updateFbo(); };
  // Drawn after the nested refresh: must fill the outer texture's bottom half exactly.
  auto after = outer->add(rectangle::create(200, 100, {1, 1, 1}));
  after->position = vec3{0, 50, 0};
  frame();
  frame();
  EXPECT_EQ(pixel(240, 477), kWhite);
  EXPECT_EQ(pixel(145, 523), kWhite) << "the outer viewport, not the screen's";
  EXPECT_EQ(pixel(240, 400), kBlack);
  EXPECT_EQ(pixel(150, 337), kRed) << "the inner cache drawn in the outer one";
}

// The content is stepped only inside refreshes, so a content hook that asks its own cache
// for a refresh (through `fboparent`) always asks during one. That refresh is under way
// and draws the content anyway: the ask must neither recurse nor leave the cache's
// framebuffer bound for the rest of the frame.
TEST_F(Fbo, ContentAskingItsOwnCacheToRefreshDuringARefreshLeavesTheScreenBound) {
  auto fbo = root_->add(fbo_object::create("page", 100, 100));
  auto box = fbo->add(rectangle::create(100, 100, {1, 0, 0}));
  int asks = 0, depth = 0;
  box->step = [&, self = box.get()](double) {
    if (depth > 0) return;  // the test's own guard against endless recursion
    ++depth;
    ++asks;
    if (auto cache = self->fboparent.lock()) cache->updateFbo();
    --depth;
  };
  // Drawn on the screen after the cache, away from it.
  auto after = root_->add(rectangle::create(100, 100, {1, 1, 1}));
  after->position = vec3{0, 200, 0};
  frame();
  frame();
  frame();
  ASSERT_GT(asks, 0);
  EXPECT_EQ(pixel(240, 627), kWhite) << "drawn on the screen, not into the cache";
  EXPECT_EQ(pixel(240, 427), kRed);
  EXPECT_EQ(pixel(20, 20), kGrey);
}

TEST_F(Fbo, ANodeWithoutAFramebufferDrawsNothingAndNeverClearsTheScreen) {
  auto broken = fbo_object::create("broken", 20000, 10);
  EXPECT_TRUE(logged("Framebuffer is not complete: broken (fbo)"));
  EXPECT_EQ(broken->framebuffer, 0u);
  EXPECT_EQ(broken->texture_id, 0u);
  root_->add(broken);
  root_->postDraw = [&](double) { broken->updateFbo(); };  // a direct refresh mid-frame
  frame();
  EXPECT_EQ(pixel(240, 427), kGrey);
}

// A size from a caller was cast to int unchecked: NaN passed the `w < 0` test, and NaN, an
// infinity or 1e300 made an undefined int. Such a size is refused and taken as 0, which
// leaves the node without a framebuffer like any size GL refuses.
TEST_F(Fbo, SizesNoIntCanHoldAreRefusedAndTheNodeHasNoFramebuffer) {
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double w, h;
    const char* refusal;  // the log line, or nullptr when the size is only one GL refuses
  };
  const Case cases[] = {
      {nan, 100, "ERROR: fbo_object size refused: nanx100 bad (fbo)"},
      {100, nan, "ERROR: fbo_object size refused: 100xnan bad (fbo)"},
      {inf, 100, "ERROR: fbo_object size refused: infx100 bad (fbo)"},
      {1e300, 1e300, "ERROR: fbo_object size refused: 1e+300x1e+300 bad (fbo)"},
      {2147483648.0, 10, "ERROR: fbo_object size refused: 2147483648x10 bad (fbo)"},
      {-0.0, 100, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    clearLog();
    auto bad = root_->add(fbo_object::create("bad", c.w, c.h));
    EXPECT_TRUE(logged("Framebuffer is not complete: bad (fbo)"));
    if (c.refusal) {
      EXPECT_TRUE(logged(c.refusal));
    }
    EXPECT_EQ(bad->framebuffer, 0u);
    EXPECT_EQ(bad->texture_id, 0u);
    EXPECT_TRUE(std::isfinite(bad->width()) && std::isfinite(bad->height()));
    frame();
    EXPECT_EQ(pixel(240, 427), kGrey);
    bad->removeSelf();
  }
  // A size set later, from a feed, reaches the refresh's viewport.
  auto later = root_->add(fbo_object::create("later", 50, 50));
  later->add(rectangle::create(50, 50, {1, 1, 1}));
  frame();
  later->size = size2{nan, 1e300};
  frame();
  frame();
  EXPECT_EQ(pixel(20, 20), kGrey) << "the screen's viewport is back after the refresh";
}

TEST_F(Fbo, UnloadTwiceFreesOnceAndRemovalReturnsTheTextureCount) {
  const size_t before = scene::instance().registeredTextureCount();
  auto fbo = root_->add(fbo_object::create("page", 64, 64));
  auto nested = fbo->add(fbo_object::create("nested", 16, 16));
  EXPECT_EQ(scene::instance().registeredTextureCount(), before + 2);
  const GLuint texture = fbo->texture_id;
  fbo->unload();
  EXPECT_FALSE(glIsTexture(texture));
  auto reuser = fbo_object::create("reuser", 8, 8);  // may get the freed name again
  fbo->unload();
  EXPECT_TRUE(glIsTexture(reuser->texture_id)) << "the second unload freed nothing";
  reuser.reset();
  fbo->removeSelf();
  frame();
  EXPECT_EQ(nested->texture_id, 0u) << "the removed subtree was unloaded";
  EXPECT_EQ(scene::instance().registeredTextureCount(), before);
}

}  // namespace
}  // namespace zt
