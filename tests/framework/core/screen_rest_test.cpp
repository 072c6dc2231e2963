// The screen at rest with real GL: a frame that would draw the last picture again draws
// nothing while steps, tweens and hooks go on; every kind of change draws in its very
// frame; and what a read-back finds after frames at rest is the picture the plain drawing
// (the shortcuts off) makes, through the director and through the headless host's loop.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/draw_path.h"
#include "framework/core/gl_state.h"
#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/scene.h"
#include "framework/draw/fbo_object.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "platform/platform.h"
#include "tests/testkit/draw_path_guard.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

using Rgba = std::array<int, 4>;

using SwitchGuard = testkit::DrawPathGuard;

std::shared_ptr<quad> picture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  host::Bitmap bitmap = *host::platform().bitmaps->createEmpty(w, h);
  for (size_t i = 0; i < bitmap.rgba.size(); i += 4) {
    bitmap.rgba[i] = r;
    bitmap.rgba[i + 1] = g;
    bitmap.rgba[i + 2] = b;
    bitmap.rgba[i + 3] = 255;
  }
  return image::create(bitmap);
}

// A small screen: a backdrop, a box, a picture and a cache holding a square; the box and
// the backdrop count the times they really draw.
class ScreenRest : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root = object::create("root");
    backdrop = root->add(rectangle::create(-1, -1, {0.1, 0.1, 0.4}));
    box = root->add(rectangle::create(80, 80, {1, 0, 0}));
    box->position = vec3{-100, -200, 0};
    pic = root->add(picture(60, 60, 0, 255, 0));
    pic->position = vec3{100, -200, 0};
    cache = root->add(fbo_object::create("cache", 120, 120));
    cache->position = vec3{0, 150, 0};
    inCache = cache->add(rectangle::create(120, 120, {1, 1, 0}));
    countDraws(*backdrop, backdropDraws);
    countDraws(*box, boxDraws);
    openScene(root);
  }

  static void countDraws(object& node, int& count) {
    node.preDraw = [inner = node.preDraw, &count](double alpha) {
      ++count;
      inner(alpha);
    };
  }

  // The surface as this frame left it, and as the plain drawing makes the same frame.
  void expectPlainPicture(const char* what) {
    const std::vector<uint8_t> shown = surfacePixels();
    draw_path::setEnabled(false);
    frame();
    const std::vector<uint8_t> plain = surfacePixels();
    draw_path::setEnabled(true);
    ASSERT_EQ(shown.size(), plain.size()) << what;
    size_t differing = 0;
    for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != plain[i];
    EXPECT_EQ(differing, 0u) << what << ": the read-back differs from the plain drawing";
  }

  std::shared_ptr<object> root;
  std::shared_ptr<rectangle> backdrop, box, inCache;
  std::shared_ptr<quad> pic;
  std::shared_ptr<fbo_object> cache;
  int backdropDraws = 0, boxDraws = 0;
  SwitchGuard guard;
};

TEST_F(ScreenRest, AnUnchangedScreenDrawsOnceThenRestsWhileStepsTweensAndHooksRun) {
  for (int i = 0; i < 3; ++i) frame();
  int steps = 0, updates = 0;
  box->step = [&](double) { ++steps; };
  box->postUpdate = [&] { ++updates; };
  // A tween of a hidden node: it runs, and the picture stays.
  auto hidden = root->add(rectangle::create(20, 20, {1, 1, 1}));
  hidden->visible = false;
  hidden->anim.animate(*hidden, {.to = {{hidden->position.x, 100}}, .time = 1000});
  frame();
  const int drawsAtRest = boxDraws;
  const draw_path::screen_frames before = draw_path::screenFrames();
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(boxDraws, drawsAtRest) << "nothing changed: the box is not drawn again";
  EXPECT_EQ(draw_path::screenFrames().drawn, before.drawn);
  EXPECT_EQ(draw_path::screenFrames().held, before.held + 20);
  EXPECT_TRUE(draw_path::screenHeld());
  EXPECT_EQ(steps, 21) << "steps run in every frame at rest";
  EXPECT_EQ(updates, 21);
  EXPECT_GT(hidden->position.x, 0) << "tweens run in frames at rest";
  EXPECT_EQ(pixel(140, 227), (Rgba{255, 0, 0, 255})) << "the read-back after frames at rest shows the box";
  EXPECT_EQ(pixel(340, 227), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(pixel(240, 577), (Rgba{255, 255, 0, 255}));
  expectPlainPicture("at rest");

  draw_path::setEnabled(false);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(boxDraws, drawsAtRest + 4) << "with the switch off every frame draws";
  EXPECT_FALSE(draw_path::screenHeld());
}

TEST_F(ScreenRest, EachChangeDrawsInItsVeryFrame) {
  struct Change {
    const char* name;
    std::function<void()> apply;
    int x, y;  // a pixel the change shows at
    Rgba shows;
  };
  const Change changes[] = {
      {"moved",
       [this] {
         box->position = vec3{-100, -100, 0};
       },
       140,
       327,
       {255, 0, 0, 255}},
      {"colour",
       [this] {
         box->color = Colour{0, 0, 1};
       },
       140,
       327,
       {0, 0, 255, 255}},
      // Drawn without blending: the premultiplied colour and its alpha go in as they are.
      {"alpha", [this] { box->alpha = 0.5; }, 140, 327, {0, 0, 128, 128}},
      {"hidden", [this] { box->visible = false; }, 140, 327, {26, 26, 102, 255}},
      {"shown again", [this] { box->visible = true; }, 140, 327, {0, 0, 128, 128}},
      {"picture swapped",
       [this] {
         pic->removeSelf();
         pic = root->add(picture(60, 60, 255, 0, 255));
         pic->position = vec3{100, -200, 0};
       },
       340,
       227,
       {255, 0, 255, 255}},
      {"the cache refreshed",
       [this] {
         inCache->color = Colour{0, 1, 1};
       },
       240,
       577,
       {0, 255, 255, 255}},
      {"the surface made anew at the same size", [this] { host().sizeChanged(480, 854); }, 140, 327, {0, 0, 128, 128}},
      {"another surface size",
       [this] {
         useDevice(240, 427);
         main::sizeChanged(240, 427);
       },
       70,
       164,
       {0, 0, 128, 128}},
      {"back to the first size",
       [this] {
         useDevice(480, 854);
         main::sizeChanged(480, 854);
       },
       140,
       327,
       {0, 0, 128, 128}},
      {"a new GL context", [] { gl_state::contextMadeCurrent(); }, 140, 327, {0, 0, 128, 128}},
  };
  for (int i = 0; i < 3; ++i) frame();
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    const int draws = boxDraws;
    const draw_path::screen_frames before = draw_path::screenFrames();
    c.apply();
    frame();
    EXPECT_EQ(draw_path::screenFrames().drawn, before.drawn + 1) << "the change draws in its frame";
    EXPECT_GT(boxDraws + backdropDraws, draws) << "the frame really drew";
    const Rgba p = pixel(c.x, c.y);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(p[k], c.shows[k], 3) << "channel " << k;
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_TRUE(draw_path::screenHeld()) << "at rest again after the change";
    expectPlainPicture(c.name);
    for (int i = 0; i < 2; ++i) frame();  // the plain frame drew: rest again
  }
}

TEST_F(ScreenRest, AHookThatDrawsDrawsEveryFrameAndItsPictureShows) {
  for (int i = 0; i < 3; ++i) frame();
  int hookRuns = 0;
  // The hook paints a square the record cannot see, a new shade each frame.
  box->postDraw = [&](double) {
    ++hookRuns;
    glEnable(GL_SCISSOR_TEST);
    glScissor(10, 10, 20, 20);
    glClearColor(0, static_cast<float>(hookRuns % 2), 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  };
  const draw_path::screen_frames before = draw_path::screenFrames();
  for (int i = 0; i < 5; ++i) {
    frame();
    EXPECT_EQ(pixel(20, 833), (Rgba{0, hookRuns % 2 ? 255 : 0, 255, 255})) << "frame " << i;
  }
  EXPECT_EQ(draw_path::screenFrames().drawn, before.drawn + 5) << "a hook that may draw draws every frame";
  EXPECT_EQ(draw_path::screenFrames().held, before.held);
  EXPECT_EQ(pixel(140, 227), (Rgba{255, 0, 0, 255})) << "what was recorded before the hook still draws";

  box->postDraw = nullptr;
  frame();
  const draw_path::screen_frames drawnAgain = draw_path::screenFrames();
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(draw_path::screenFrames().held, drawnAgain.held + 3) << "without the hook the screen rests";
  EXPECT_EQ(pixel(20, 833), (Rgba{26, 26, 102, 255})) << "the hook's square went with the hook";
}

TEST_F(ScreenRest, ChangesUnderAnOpaqueCoverLeaveTheScreenAtRestAndShowWhenItGoes) {
  auto cover = root->add(rectangle::create(-1, -1, {0.2, 0.6, 0.2}));
  for (int i = 0; i < 3; ++i) frame();
  const draw_path::screen_frames before = draw_path::screenFrames();
  box->color = Colour{0, 0, 1};
  pic->position = vec3{100, -180, 0};
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(draw_path::screenFrames().drawn, before.drawn) << "no pixel changed";
  EXPECT_EQ(pixel(140, 227), (Rgba{51, 153, 51, 255}));
  cover->visible = false;
  frame();
  EXPECT_EQ(draw_path::screenFrames().drawn, before.drawn + 1);
  EXPECT_EQ(pixel(140, 227), (Rgba{0, 0, 255, 255})) << "the change made under the cover shows";
  EXPECT_EQ(pixel(340, 247), (Rgba{0, 255, 0, 255}));
  expectPlainPicture("uncovered");
}

// Through the headless host's own loop, with the app's callbacks: the surface it reads
// (the pixels its screenshot writes) at rest is the plain drawing's, byte for byte.
TEST_F(ScreenRest, TheHostsReadBackAtRestIsThePlainPicture) {
  main::start();
  main::sizeChanged(480, 854);
  requestRepaint();
  host().runMs(400);
  const draw_path::screen_frames before = draw_path::screenFrames();
  host().runMs(400);
  EXPECT_GT(draw_path::screenFrames().held, before.held) << "the host's frames rest";
  EXPECT_EQ(draw_path::screenFrames().drawn, before.drawn);
  const std::vector<uint8_t> atRest = host().readPixels();
  draw_path::setEnabled(false);
  host().runMs(100);
  const std::vector<uint8_t> plain = host().readPixels();
  ASSERT_EQ(atRest.size(), plain.size());
  EXPECT_TRUE(atRest == plain) << "the surface at rest differs from the plain drawing";
  EXPECT_EQ(atRest[size_t{227 * 480 + 140} * 4], 255) << "and shows the box";
}

}  // namespace
}  // namespace zt
