// The renderer's shortcuts with real GL: every one of them leaves the pixels as the plain
// drawing makes them (the switch off), nodes at alpha 0 keep stepping, opaque pictures and
// caches draw with blending off, and a cache draws again only when its content changed,
// showing each change in the very next frame; the area counter counts what each issued draw
// covers on its own target.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/draw_path.h"
#include "framework/core/globals.h"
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

host::Bitmap filled(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  host::Bitmap bitmap = *host::platform().bitmaps->createEmpty(w, h);
  for (size_t i = 0; i < bitmap.rgba.size(); i += 4) {
    // Premultiplied, as decoded pictures are.
    bitmap.rgba[i] = static_cast<uint8_t>(r * a / 255);
    bitmap.rgba[i + 1] = static_cast<uint8_t>(g * a / 255);
    bitmap.rgba[i + 2] = static_cast<uint8_t>(b * a / 255);
    bitmap.rgba[i + 3] = a;
  }
  return bitmap;
}

std::shared_ptr<quad> picture(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const host::Bitmap bitmap = filled(w, h, r, g, b, a);
  return image::create(bitmap);
}

// The largest difference of one channel between two read-backs.
int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

class DrawPath : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root = object::create("root");
    openScene(root);
  }

 public:  // for the cases' builders
  // A framed cache as the page placeholders make it: a translucent white frame 10 px wider on
  // each side behind an opaque cache of a red page.
  std::shared_ptr<object> framedCache(double scale, double cacheAlpha) {
    auto holder = root->add(object::create("holder"));
    holder->scale = vec3{scale, scale, 1};
    auto border = holder->add(rectangle::create(screenWidth + 20, screenHeight + 20, {1, 1, 1}));
    border->blend = true;
    border->alpha = 0.45;
    auto cache = holder->add(fbo_object::create("page", screenWidth, screenHeight));
    cache->add(rectangle::create(-1, -1, {0.8, 0.1, 0.1}));
    cache->add(picture(100, 60, 20, 200, 40, 255))->position = vec3{30, -100, 0};
    cache->alpha = cacheAlpha;
    border->ring = 10;
    border->ringCover = cache;
    return holder;
  }
  std::shared_ptr<object> root;
  SwitchGuard guard;
};

TEST_F(DrawPath, EachShortcutLeavesThePixelsAsThePlainDrawingMakesThem) {
  struct Case {
    const char* name;
    std::function<void(DrawPath&)> build;
  };
  const Case cases[] = {
      {"black fill drawn first",
       [](DrawPath& t) {
         t.root->add(rectangle::create(-1, -1, {0, 0, 0}));
         t.root->add(rectangle::create(100, 100, {1, 0, 0}));
       }},
      {"black fill drawn over a red box",
       [](DrawPath& t) {
         t.root->add(rectangle::create(100, 100, {1, 0, 0}));
         t.root->add(rectangle::create(-1, -1, {0, 0, 0}));
       }},
      {"opaque picture at full alpha over grey",
       [](DrawPath& t) {
         t.root->add(rectangle::create(-1, -1, {0.3, 0.3, 0.3}));
         t.root->add(picture(120, 80, 10, 120, 250, 255));
       }},
      {"opaque picture at half alpha",
       [](DrawPath& t) {
         t.root->add(rectangle::create(-1, -1, {0.3, 0.3, 0.3}));
         t.root->add(picture(120, 80, 10, 120, 250, 255))->alpha = 0.5;
       }},
      {"picture with translucent pixels",
       [](DrawPath& t) {
         t.root->add(rectangle::create(-1, -1, {0.3, 0.3, 0.3}));
         t.root->add(picture(120, 80, 250, 120, 10, 128));
       }},
      {"blended rectangle at alpha 0",
       [](DrawPath& t) {
         t.root->add(rectangle::create(-1, -1, {0.9, 0.2, 0.2}));
         auto r = t.root->add(rectangle::create(200, 200, {1, 1, 1}));
         r->blend = true;
         r->alpha = 0;
       }},
      {"unblended rectangle at alpha 0 darkens to black",
       [](DrawPath& t) {
         t.root->add(rectangle::create(-1, -1, {0.9, 0.2, 0.2}));
         t.root->add(rectangle::create(200, 200, {1, 1, 1}))->alpha = 0;
       }},
      {"picture under a parent at alpha 0",
       [](DrawPath& t) {
         t.root->add(rectangle::create(-1, -1, {0.2, 0.9, 0.2}));
         auto parent = t.root->add(object::create("faded"));
         parent->alpha = 0;
         parent->add(picture(120, 80, 250, 120, 10, 200));
       }},
      {"cache at full alpha", [](DrawPath& t) { t.framedCache(1, 1); }},
      {"framed cache zoomed out", [](DrawPath& t) { t.framedCache(0.425, 1); }},
      {"framed cache zoomed out at half alpha", [](DrawPath& t) { t.framedCache(0.425, 0.5); }},
      {"framed cache a little smaller than the screen", [](DrawPath& t) { t.framedCache(0.97, 1); }},
  };
  for (const Case& c : cases) {
    root->takeChildren();
    c.build(*this);
    draw_path::setEnabled(false);
    frame();
    frame();
    const std::vector<uint8_t> plain = surfacePixels();
    draw_path::setEnabled(true);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_LE(largestDifference(plain, surfacePixels()), 1) << c.name;
  }
}

TEST_F(DrawPath, TheShortcutsAreTaken) {
  const draw_path::counters before = draw_path::stats();
  root->add(rectangle::create(-1, -1, {0, 0, 0}));
  root->add(picture(50, 50, 200, 10, 10, 255));
  auto faded = root->add(picture(50, 50, 200, 10, 10, 255));
  faded->alpha = 0;
  faded->position = vec3{200, 300, 0};  // clear of the cache below
  framedCache(0.425, 1);
  for (int i = 0; i < 4; ++i) frame();  // the cache's first refresh draws, the later ones need not
  const draw_path::counters& after = draw_path::stats();
  EXPECT_GT(after.clearFillSkipped, before.clearFillSkipped) << "the first black fill of the screen";
  EXPECT_GT(after.alphaZeroSkipped, before.alphaZeroSkipped);
  EXPECT_GT(after.opaqueUnblended, before.opaqueUnblended);
  EXPECT_GT(after.refreshesUnchanged, before.refreshesUnchanged) << "the cache at rest";
}

TEST_F(DrawPath, WhatACoverHidesInThisFrameIsLeftOutAndWhatItUncoversShowsInThatFrame) {
  // Rows under a later opaque panel, as a board lies under the terminal map.
  auto rows = root->add(object::create("rows"));
  for (int i = 0; i < 8; ++i) {
    auto row = rows->add(picture(200, 30, 250, 250, 250, 200));
    row->position = vec3{0, -150 + i * 40.0, 0};
  }
  auto cover = root->add(rectangle::create(300, 400, {0.1, 0.2, 0.9}));
  frame();
  const uint64_t before = draw_path::stats().coveredSkipped;
  draw_path::redrawScreen();  // the same picture again would rest: this frame draws it
  frame();
  EXPECT_EQ(draw_path::stats().coveredSkipped, before + 8) << "every row lies wholly under the panel";
  EXPECT_EQ(pixel(240, 427), (Rgba{26, 51, 229, 255}));

  struct Case {
    const char* name;
    std::function<void()> inItsStep;  // what the cover's own step does in the frame checked
  };
  const Case cases[] = {
      {"moves away",
       [&] {
         cover->position = vec3{400, 0, 0};
       }},
      {"hides", [&] { cover->visible = false; }},
      {"fades", [&] { cover->blend = true, cover->alpha = 0.5; }},
      {"shrinks",
       [&] {
         cover->scale = vec3{0.2, 1, 1};
       }},
  };
  for (const Case& c : cases) {
    cover->position = vec3{0, 0, 0};
    cover->visible = true;
    cover->blend = false;
    cover->alpha = 1;
    cover->scale = vec3{1, 1, 1};
    cover->step = nullptr;
    frame();
    bool fired = false;
    cover->step = [&](double) {
      if (!fired) c.inItsStep();
      fired = true;
    };
    frame();
    const std::vector<uint8_t> shortcut = surfacePixels();
    // The same frame drawn plainly: the state it ended in, drawn without the shortcuts.
    draw_path::setEnabled(false);
    scene::instance().draw();
    draw_path::setEnabled(true);
    EXPECT_LE(largestDifference(shortcut, surfacePixels()), 1) << c.name;
    // The row at the centre shows in the very frame in which its cover went.
    EXPECT_GT(pixel(200, 427 - 30)[0], 60) << c.name;
  }
}

TEST_F(DrawPath, NodesAtAlphaZeroStillStepAndRunTheirTweens) {
  auto parent = root->add(object::create("faded parent"));
  parent->alpha = 0;
  auto faded = root->add(picture(40, 40, 255, 255, 255, 255));
  faded->alpha = 0;
  auto child = parent->add(rectangle::create(40, 40, {1, 1, 1}));
  child->blend = true;
  int steps = 0, childSteps = 0, hooks = 0;
  faded->step = [&](double) { ++steps; };
  faded->postUpdate = [&] { ++hooks; };
  child->step = [&](double) { ++childSteps; };
  faded->anim.animate(*faded, {.to = {{faded->position.x, 100}}, .time = 200});
  const uint64_t skippedBefore = draw_path::stats().alphaZeroSkipped;
  for (int i = 0; i < 20; ++i) {
    draw_path::redrawScreen();  // frames at rest draw nothing at all: here each one draws
    frame();
  }
  EXPECT_EQ(steps, 20);
  EXPECT_EQ(childSteps, 20);
  EXPECT_EQ(hooks, 20);
  EXPECT_EQ(faded->position.x, 100) << "its tween ran to the end";
  EXPECT_GE(draw_path::stats().alphaZeroSkipped, skippedBefore + 40) << "while neither was drawn";
  faded->alpha = 1;
  frame();
  EXPECT_EQ(pixel(240 + 100, 427)[0], 255) << "back at alpha 1 it shows where its tween left it";
}

TEST_F(DrawPath, OpaquePicturesAndCachesDrawWithBlendingOffAtFullAlphaOnly) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<quad>(DrawPath&)> make;
    double alpha;
    bool blends;
  };
  const Case cases[] = {
      {"opaque picture", [](DrawPath&) { return picture(30, 30, 10, 20, 30, 255); }, 1, false},
      {"opaque picture at 0.6", [](DrawPath&) { return picture(30, 30, 10, 20, 30, 255); }, 0.6, true},
      {"translucent picture", [](DrawPath&) { return picture(30, 30, 10, 20, 30, 254); }, 1, true},
      {"cache",
       [](DrawPath&) {
         auto f = fbo_object::create("c", 30, 30);
         f->add(rectangle::create(10, 10, {1, 1, 1}));
         return std::static_pointer_cast<quad>(f);
       },
       1, false},
      {"cache at 0.6",
       [](DrawPath&) {
         auto f = fbo_object::create("c", 30, 30);
         f->add(rectangle::create(10, 10, {1, 1, 1}));
         return std::static_pointer_cast<quad>(f);
       },
       0.6, true},
  };
  for (const Case& c : cases) {
    root->takeChildren();
    root->add(rectangle::create(-1, -1, {0.3, 0.3, 0.3}));
    auto node = root->add(c.make(*this));
    node->alpha = c.alpha;
    // The state right after the node's own draw call, wherever the renderer issues it.
    std::vector<GLboolean> blending;
    node->preDraw = [&, draw = node->preDraw](double a) {
      draw(a);
      blending.push_back(glIsEnabled(GL_BLEND));
    };
    frame();
    frame();
    ASSERT_FALSE(blending.empty()) << c.name;
    EXPECT_EQ(blending.back() == GL_TRUE, c.blends) << c.name;
    draw_path::setEnabled(false);
    frame();
    EXPECT_EQ(blending.back(), GL_TRUE) << c.name << ": the plain drawing blends everything";
    draw_path::setEnabled(true);
  }
}

TEST_F(DrawPath, AnUnchangedCacheIsNotDrawnAgainAndEveryChangeShowsInTheNextFrame) {
  auto cache = root->add(fbo_object::create("live", 200, 200));
  auto back = cache->add(rectangle::create(200, 200, {0, 0, 1}));
  auto box = cache->add(rectangle::create(40, 40, {1, 0, 0}));
  auto pic = cache->add(picture(40, 40, 0, 255, 0, 255));
  pic->position = vec3{60, 60, 0};
  int steps = 0;
  box->step = [&](double) { ++steps; };
  for (int i = 0; i < 4; ++i) frame();
  const uint64_t drawnAtRest = draw_path::stats().refreshesDrawn;
  const int stepsAtRest = steps;
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(draw_path::stats().refreshesDrawn, drawnAtRest) << "nothing changed: the texture stays";
  EXPECT_EQ(steps, stepsAtRest + 10) << "the content still steps every frame";
  EXPECT_EQ(pixel(240, 427), (Rgba{255, 0, 0, 255}));

  // The texture keeps 5-6-5 bits of colour. Screen points: the cache's centre (240, 427) shows the box; (300, 487) the
  // picture.
  struct Change {
    const char* name;
    std::function<void()> apply;
    int x, y;
    Rgba shows;
  };
  std::shared_ptr<quad> added;
  const Change changes[] = {
      {"colour",
       [&] {
         box->color = Colour{1, 1, 0};
       },
       240,
       427,
       {255, 255, 0, 255}},
      {"moved",
       [&] {
         box->position = vec3{-60, 0, 0};
       },
       240,
       427,
       {0, 0, 255, 255}},
      {"moved back by a step hook of the content",
       [&] { box->step = [&](double) {
               box->position = vec3{0, 0, 0};
             }; },
       240,
       427,
       {255, 255, 0, 255}},
      {"hidden", [&] { box->visible = false; }, 240, 427, {0, 0, 255, 255}},
      {"shown at alpha 0.5",
       [&] {
         box->visible = true;
         box->alpha = 0.5;
       },
       240,
       427,
       {128, 128, 0, 255}},
      {"picture swapped for another",
       [&] {
         pic->removeSelf();
         added = cache->add(picture(40, 40, 255, 0, 255, 255));
         added->position = vec3{60, 60, 0};
       },
       300,
       487,
       {255, 0, 255, 255}},
      {"background tweened",
       [&] {
         back->anim.animate(*back, {.to = {{back->scale.x, 0.1}}, .time = 10});
       },
       180,
       427,
       {0, 0, 0, 255}},
  };
  for (const Change& c : changes) {
    c.apply();
    frame();
    const Rgba p = pixel(c.x, c.y);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(p[k], c.shows[k], 5) << c.name << " channel " << k;
    for (int i = 0; i < 3; ++i) frame();  // at rest again
  }
}

// A line that slides across a cache, as the lead page's ticker does: each refresh draws only
// the band where the line was and is, and the cache then holds what a whole redraw makes.
TEST_F(DrawPath, ACacheRedrawsOnlyWhereDrawsChangedAndMatchesAWholeRedraw) {
  auto cache = root->add(fbo_object::create("ticker page", 200, 200));
  // A picture whose every texel differs, so a band drawn out of place would show.
  host::Bitmap bands = filled(200, 200, 0, 0, 0, 255);
  for (size_t i = 0; i < bands.rgba.size(); i += 4) {
    const size_t texel = i / 4;
    bands.rgba[i] = static_cast<uint8_t>(texel % 200);
    bands.rgba[i + 1] = static_cast<uint8_t>(texel / 200);
  }
  cache->add(image::create(bands));
  auto line = cache->add(picture(300, 20, 250, 250, 0, 200));
  auto over = cache->add(picture(40, 40, 0, 200, 255, 128));  // over the line's path
  over->position = vec3{20, 55, 0};
  for (int i = 0; i < 3; ++i) frame();

  struct Case {
    const char* name;
    vec3 from, to;
    bool drawsPart;  // false: the line lies wholly outside the cache, before and after
  };
  const Case cases[] = {
      {"slides left", {4, 44, 0}, {-7, 50, 0}, true},
      {"slides half off the cache", {-219, 44, 0}, {-230, 50, 0}, true},
      {"slides down through the picture over it", {14, 56, 0}, {3, 62.5, 0}, true},
      {"onto the picture's edge", {14, 77, 0}, {3, 83, 0}, true},
      {"out beyond the cache's top", {0, -95, 0}, {0, -150, 0}, true},
      {"along beyond it", {10, -150, 0}, {40, -150, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    line->position = c.from;
    frame();  // the first refresh after a plain one draws whole
    const uint64_t partial = cache->refreshesPartial(), unchanged = cache->refreshesUnchanged();
    line->position = c.to;
    frame();
    EXPECT_EQ(cache->refreshesPartial(), partial + (c.drawsPart ? 1 : 0));
    EXPECT_EQ(cache->refreshesUnchanged(), unchanged + (c.drawsPart ? 0 : 1));
    const std::vector<uint8_t> shortcut = surfacePixels();
    draw_path::setEnabled(false);
    frame();
    EXPECT_LE(largestDifference(surfacePixels(), shortcut), 1);
    draw_path::setEnabled(true);
  }
  // A draw that comes or goes gives no pairs to compare: the refresh draws whole.
  frame();
  const uint64_t partial = cache->refreshesPartial(), drawn = cache->refreshesDrawn();
  over->visible = false;
  frame();
  EXPECT_EQ(cache->refreshesDrawn(), drawn + 1);
  EXPECT_EQ(cache->refreshesPartial(), partial);
}

TEST_F(DrawPath, TheAreaCountedIsWhatTheIssuedDrawsCoverOnTheirOwnTarget) {
  const double w = screenWidth, h = screenHeight;
  const Colour grey{0.3, 0.4, 0.5};  // not the clear's black, which the first fill may leave out
  // The border and cache of framedCache at 0.425: the band is its rectangle less the inside
  // the cache covers (overlapping it by 5 px), the cache a screen at that scale.
  const double s2 = 0.425 * 0.425;
  const double band = ((w + 20) * (h + 20) - (w - 10) * (h - 10)) * s2 / (w * h);
  struct Case {
    const char* name;
    std::function<void(DrawPath&)> build;
    double screen, blended, textured, texture;  // in layers: per frame; the texture's all told
    double texturedBlended;
  };
  const Case cases[] = {
      {"opaque full screen", [&](DrawPath& t) { t.root->add(rectangle::create(-1, -1, grey)); }, 1, 0, 0, 0, 0},
      {"opaque half screen", [&](DrawPath& t) { t.root->add(rectangle::create(w / 2, h, grey)); }, 0.5, 0, 0, 0, 0},
      {"full screen, half of it pushed off the side",
       [&](DrawPath& t) {
         t.root->add(rectangle::create(-1, -1, grey))->position = vec3{w / 2, 0, 0};
       },
       0.5, 0, 0, 0, 0},
      {"wholly off screen",
       [&](DrawPath& t) {
         t.root->add(rectangle::create(-1, -1, grey))->position = vec3{w * 1.5, 0, 0};
       },
       0, 0, 0, 0, 0},
      {"blended full screen over opaque",
       [&](DrawPath& t) {
         t.root->add(rectangle::create(-1, -1, grey));
         auto veil = t.root->add(rectangle::create(-1, -1, {1, 1, 1}));
         veil->blend = true;
         veil->alpha = 0.5;
       },
       2, 1, 0, 0, 0},
      {"an opaque picture over a blended one",
       [&](DrawPath& t) {
         t.root->add(picture(120, 80, 250, 120, 10, 128));
         t.root->add(picture(240, 80, 10, 120, 250, 255))->position = vec3{0, 100, 0};
       },
       3 * 9600 / (w * h), 9600 / (w * h), 3 * 9600 / (w * h), 0, 9600 / (w * h)},
      {"a box under a later opaque full screen is never issued",
       [&](DrawPath& t) {
         t.root->add(rectangle::create(w / 2, h / 2, {1, 0, 0}));
         t.root->add(rectangle::create(-1, -1, grey));
       },
       1, 0, 0, 0, 0},
      {"a quarter-screen cache its content fills",
       [&](DrawPath& t) {
         auto cache = t.root->add(fbo_object::create("quarter", w / 2, h / 2));
         cache->add(rectangle::create(w / 2, h / 2, grey));
       },
       0.25, 0, 0.25, 1, 0},
      {"framed cache zoomed out", [](DrawPath& t) { t.framedCache(0.425, 1); }, band + s2, band, s2,
       1 + 100.0 * 60 / (w * h), 0},
  };
  for (const Case& c : cases) {
    root->takeChildren();
    c.build(*this);
    // A cache draws its content in the frame after it is made, and not again at rest. The
    // screen is drawn in every frame counted, though nothing changes between them.
    constexpr int kFrames = 4;
    draw_path::countArea(true);
    const draw_path::counters before = draw_path::stats();
    for (int i = 0; i < kFrames; ++i) {
      draw_path::redrawScreen();
      frame();
    }
    const double drawnLayers = draw_path::stats().screenLayers;
    frame();  // at rest: the screen is held and issues nothing
    EXPECT_EQ(draw_path::stats().screenLayers, drawnLayers) << c.name;
    draw_path::countArea(false);
    const draw_path::counters& after = draw_path::stats();
    auto perFrame = [&](double draw_path::counters::*layers) { return (after.*layers - before.*layers) / kFrames; };
    EXPECT_NEAR(perFrame(&draw_path::counters::screenLayers), c.screen, 1e-3) << c.name;
    EXPECT_NEAR(perFrame(&draw_path::counters::screenBlendedLayers), c.blended, 1e-3) << c.name;
    EXPECT_NEAR(perFrame(&draw_path::counters::screenTexturedLayers), c.textured, 1e-3) << c.name;
    EXPECT_NEAR(perFrame(&draw_path::counters::screenTexturedBlendedLayers), c.texturedBlended, 1e-3) << c.name;
    EXPECT_NEAR(after.textureLayers - before.textureLayers, c.texture, 1e-3) << c.name;
    EXPECT_EQ(after.unmeasuredDraws, before.unmeasuredDraws) << c.name;
  }
  // Switched off, nothing is counted.
  const draw_path::counters before = draw_path::stats();
  frame();
  EXPECT_EQ(draw_path::stats().screenLayers, before.screenLayers);
}

TEST_F(DrawPath, APartialRefreshCountsOnlyTheAreaItsScissorLeavesOpen) {
  const double w = screenWidth / 2, h = screenHeight / 2;
  auto cache = root->add(fbo_object::create("quarter", w, h));
  cache->add(rectangle::create(w, h, {0.3, 0.4, 0.5}));
  auto box = cache->add(rectangle::create(40, 20, {1, 0, 0}));
  for (int i = 0; i < 3; ++i) frame();
  draw_path::countArea(true);
  const draw_path::counters before = draw_path::stats();
  box->position = vec3{10, 0, 0};
  frame();
  draw_path::countArea(false);
  ASSERT_EQ(cache->refreshesPartial(), 1u);
  // The band the box left and took, 50 x 20 with a pixel's margin all round (and its half
  // pixel of rounding), then the box itself.
  const double band = 52.0 * 23 / (w * h), itself = 40.0 * 20 / (w * h);
  EXPECT_NEAR(draw_path::stats().textureLayers - before.textureLayers, band + itself, 1e-3);
}

}  // namespace
}  // namespace zt
