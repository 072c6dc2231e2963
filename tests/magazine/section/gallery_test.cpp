// The photo gallery: its carousel of lazy photo pages, the photo choice by size, the
// cross-fade from the grey square, the pinch zoom within its clamps about the fingers'
// point, the edge clamping and centring at release, one finger turning pages or panning,
// the fling, the reset of other zoomed photos 100 ms after a touch, the overlay and its
// scrollbar, the spring-back of a single photo, downloads over loopback, the shell's
// `openGallery` and a screenshot of a zoomed photo at 1080 x 1920. Touches go through the
// director's real input path.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/registry.h"
#include "framework/core/scene.h"
#include "framework/draw/rectangle.h"
#include "framework/pages/lazyrequire.h"
#include "framework/widgets/carousel.h"
#include "framework/widgets/carousel_vertical.h"
#include "framework/widgets/focusable.h"
#include "magazine/section/gallerypage.h"
#include "magazine/section/gallerypage_photo.h"
#include "magazine/shell/magazine.h"
#include "platform/platform.h"
#include "tests/framework/net/loader_fixture.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/gesture.h"
#include "tests/testkit/net/test_server.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The test photo: 300 x 200, left half red, right half blue. On the 480 x 854 screen it
// fits at 480 / 300 = 1.6 and covers at 854 / 200 = 4.27.
constexpr int kPhotoW = 300, kPhotoH = 200;
constexpr double kFit = 1.6;
constexpr double kCover = 854.0 / 200;

std::string photoPng() {
  testkit::Pixels p = testkit::Pixels::solid(kPhotoW, kPhotoH, 0, 0, 255);
  for (int y = 0; y < kPhotoH; ++y)
    for (int x = 0; x < kPhotoW / 2; ++x) p.set(x, y, 255, 0, 0);
  return testkit::encodePng(p);
}

// The addresses of photo n in each size.
std::string address(int n, const std::string& size) {
  return "http://photos.example/" + size + "/photo" + std::to_string(n) + ".png";
}

json photoEntry(int n) {
  return {{"236", address(n, "236")}, {"646", address(n, "646")}, {"1600", address(n, "1600")}};
}

json article(int photos) {
  json list = json::array();
  for (int n = 1; n <= photos; ++n) list.push_back(photoEntry(n));
  return {{"heading", "Terminal"}, {"media", {{"photos", list}}}};
}

// The gallery on a scene of its own with the photos stored in the documents folder.
class Gallery : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    beforeScene();
    registerComponent("magazine/gallerypage", gallerypage::create);
    registerComponent("magazine/gallerypage_photo", gallerypage_photo::create);
    shell = magazine::create();
    root = object::create("root");
    openScene(root);
    frame();
    clearLog();
  }
  void TearDown() override {
    page.reset();
    root.reset();
    shell.reset();
    FrameworkTest::TearDown();
  }
  // Runs before the scene opens and draws its first frame.
  virtual void beforeScene() {}

  // Stores every photo of the article under the cache name of the size the page picks on
  // the 480 px screen.
  void storePhotos(int photos, const std::string& size = "646") {
    for (int n = 1; n <= photos; ++n)
      host::platform().files->writeDocument(shell->makeImagePath(address(n, size))->filename, photoPng());
  }

  // The gallery of `photos` stored photos on the scene, their pictures arrived and faded in.
  gallerypage& open(int photos, bool stored = true) {
    if (stored) storePhotos(photos);
    auto built = createComponent("magazine/gallerypage", {std::static_pointer_cast<object>(shell),
                                                          std::make_shared<const json>(article(photos))});
    EXPECT_TRUE(built);
    page = std::dynamic_pointer_cast<gallerypage>(built);
    root->add(built);
    runMs(700);
    return *page;
  }

  gallerypage_photo& photo(int n) {
    gallerypage_photo* p = page->photo(n);
    EXPECT_NE(p, nullptr) << "photo page " << n;
    return *p;
  }

  // Two fingers on a horizontal line about the logical point (cx, cy), `spread` device
  // pixels apart (the spread the director reports).
  void pinch(double cx, double cy, double spread, host::TouchType type) {
    const double x = cx / layoutScale.x + layoutOffset.x, y = cy / layoutScale.y + layoutOffset.y;
    scene::instance().touch({{x - spread / 2, y}, {x + spread / 2, y}}, type);
  }
  // A pinch about the screen's centre from `from` to `to` spread, held at the end until
  // the eased spread has caught up (a move each frame), its midpoint then moved by
  // (dx, dy); the fingers lift one after the other, so the last lift is a single release.
  void pinchGesture(double from, double to, double dx = 0, double dy = 0) {
    const double cx = screenWidth / 2, cy = screenHeight / 2;
    pinch(cx, cy, from, host::kTouchPress);
    frame();
    for (int i = 0; i < 90; ++i) {
      pinch(cx, cy, to, host::kTouchMove);
      frame();
    }
    for (int i = 1; i <= 10; ++i) {
      pinch(cx + dx * i / 10, cy + dy * i / 10, to, host::kTouchMove);
      frame();
    }
    for (int i = 0; i < 30; ++i) {
      pinch(cx + dx, cy + dy, to, host::kTouchMove);
      frame();
    }
    pinch(cx + dx, cy + dy, to, host::kTouchRelease);
    frame();
    release(cx + dx, cy + dy);
    frame();
  }
  // The spread that takes a pinch started at 100 apart on an unzoomed photo to scale s.
  static double spreadFor(double s) { return 100 + (s - kFit) * 240 / kFit; }

  std::shared_ptr<magazine> shell;
  std::shared_ptr<object> root;
  std::shared_ptr<gallerypage> page;
};

// ---- Building --------------------------------------------------------------------------

TEST_F(Gallery, OnePageAPhotoTheFirstTwoBuiltAndOnlyThoseWithinOneAndAHalfSlots) {
  gallerypage& g = open(4);
  EXPECT_EQ(g.identifier, "gallerypage");
  ASSERT_EQ(g.children.size(), 4u);
  EXPECT_EQ(g.children[0], g.background);
  EXPECT_EQ(g.children[1], g.photos);
  EXPECT_EQ(g.children[2], g.touchbox);
  EXPECT_EQ(g.children[3], g.overlay);
  EXPECT_EQ(g.photos->identifier, "gallery carousel");
  EXPECT_EQ(g.photos->transition, carousel::transitions().coverflow);
  EXPECT_DOUBLE_EQ(g.photos->unload_distance, 1.5);
  EXPECT_DOUBLE_EQ(g.photos->contentsize.width, 4 * screenWidth + 1);
  ASSERT_EQ(g.photos->itemcontainer->children.size(), 4u);
  for (int n = 1; n <= 4; ++n) {
    auto* holder = dynamic_cast<lazyrequire*>(g.photos->getItem(n).get());
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->useCache);
    EXPECT_EQ(holder->content != nullptr, n <= 2) << "photo " << n;
  }
  EXPECT_EQ(photo(1).identifier, "gallerpage_photo");
  EXPECT_DOUBLE_EQ(photo(1).size.width, screenWidth);

  // At slot 2, photo 1 lies two slots away and photo 4 one: photo 1 is dropped, 4 built.
  g.photos->moveto(2, true);
  frame();
  EXPECT_EQ(g.photo(1), nullptr);
  EXPECT_NE(g.photo(3), nullptr);
  EXPECT_NE(g.photo(4), nullptr);

  // Back at slot 0, photo 1 is a new page at the fit scale.
  g.photos->moveto(0, true);
  runMs(700);
  ASSERT_NE(g.photo(1), nullptr);
  ASSERT_TRUE(photo(1).picture);
  EXPECT_DOUBLE_EQ(photo(1).picture->scale.x, kFit);
  EXPECT_EQ(g.photo(4), nullptr);
}

TEST_F(Gallery, APhotoEntryGivesTheFirstSizeWiderThanTheScreenElseItsWidest) {
  struct Case {
    const char* name;
    json entry;
    int number;
    double widthPx;
    std::optional<std::string> want;
  };
  const json all = photoEntry(1);
  const std::vector<Case> cases = {
      {"a 480 px screen", all, 1, 480, address(1, "646")},
      {"a 1080 px screen", all, 1, 1080, address(1, "1600")},
      {"a narrow box", all, 1, 200, address(1, "236")},
      {"exactly a size's width is not wider", all, 1, 646, address(1, "1600")},
      {"wider than every size", all, 1, 2400, address(1, "1600")},
      {"only the small size", {{"236", "http://p/s.png"}}, 1, 480, "http://p/s.png"},
      {"sizes that are no texts are skipped", {{"646", 7}, {"1600", "http://p/l.png"}}, 1, 480, "http://p/l.png"},
      {"an empty address is skipped", {{"646", ""}, {"1600", "http://p/l.png"}}, 1, 480, "http://p/l.png"},
      {"no known size", {{"320", "http://p/m.png"}}, 1, 480, std::nullopt},
      {"not a record", "http://p/m.png", 1, 480, std::nullopt},
      {"number 0", all, 0, 480, std::nullopt},
      {"past the list", all, 2, 480, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json a = {{"media", {{"photos", json::array({c.entry})}}}};
    EXPECT_EQ(gallerypage_photo::photoAddress(a, c.number, c.widthPx), c.want);
  }
  EXPECT_EQ(gallerypage_photo::photoAddress(json::object(), 1, 480), std::nullopt) << "no media";
  EXPECT_EQ(gallerypage_photo::photoAddress({{"media", {{"photos", "x"}}}}, 1, 480), std::nullopt);
}

TEST_F(Gallery, ThePhotoCrossFadesFromTheGreySquareAndStartsAtItsWholeView) {
  storePhotos(1);
  auto built = createComponent("magazine/gallerypage",
                               {std::static_pointer_cast<object>(shell), std::make_shared<const json>(article(1))});
  page = std::dynamic_pointer_cast<gallerypage>(built);
  root->add(built);
  gallerypage_photo& p = photo(1);
  ASSERT_TRUE(p.placeholder);
  EXPECT_DOUBLE_EQ(p.placeholder->size.width, screenWidth);
  EXPECT_DOUBLE_EQ(p.placeholder->size.height, screenWidth) << "a square";
  EXPECT_DOUBLE_EQ(p.placeholder->color.red, 0.4);
  EXPECT_FALSE(p.resetphoto) << "no gestures before the photo";
  frame();
  frame();
  ASSERT_TRUE(p.picture);
  EXPECT_TRUE(p.resetphoto);
  EXPECT_DOUBLE_EQ(p.picture->scale.x, kFit);
  EXPECT_DOUBLE_EQ(p.picture->position.y, 0) << "centred, not top-aligned";
  EXPECT_NEAR(p.picture->zoomInScale, 10 * kCover, 1e-9);
  EXPECT_NEAR(p.zoomInScale, 10 * kCover, 1e-9);
  EXPECT_DOUBLE_EQ(p.zoomOutScale, kFit);
  runMs(250);
  EXPECT_GT(p.picture->alpha, 0.2);
  EXPECT_LT(p.picture->alpha, 0.8);
  EXPECT_GT(p.placeholder->alpha, 0.2);
  EXPECT_LT(p.placeholder->alpha, 0.8);
  runMs(350);
  EXPECT_DOUBLE_EQ(p.picture->alpha, 1);
  EXPECT_EQ(p.placeholder->owner(), nullptr) << "the square is gone";

  // A touch right after the photo arrives (which resets it) leaves it fading in.
  storePhotos(2);
  auto second = std::dynamic_pointer_cast<gallerypage>(createComponent(
      "magazine/gallerypage", {std::static_pointer_cast<object>(shell), std::make_shared<const json>(article(2))}));
  root->add(second);
  frame();
  frame();
  press(240, 427);
  runMs(150);
  release(240, 427);
  runMs(600);
  ASSERT_TRUE(second->photo(1) && second->photo(1)->picture);
  EXPECT_DOUBLE_EQ(second->photo(1)->picture->alpha, 1);
  second->removeSelf();
}

TEST_F(Gallery, AnEntryWithoutAPictureKeepsTheSquareAndTakesNoGestures) {
  const json a = {{"media", {{"photos", json::array({json{{"320", "http://p/m.png"}}})}}}};
  page = std::dynamic_pointer_cast<gallerypage>(createComponent(
      "magazine/gallerypage", {std::static_pointer_cast<object>(shell), std::make_shared<const json>(a)}));
  root->add(page);
  runMs(700);
  EXPECT_TRUE(logged("gallerypage_photo: photo 1 of the article has no picture address"));
  EXPECT_FALSE(photo(1).picture);
  EXPECT_FALSE(photo(1).resetphoto);
  EXPECT_DOUBLE_EQ(photo(1).placeholder->alpha, 1);
  pinch(240, 427, 100, host::kTouchPress);
  pinch(240, 427, 400, host::kTouchMove);
  pinch(240, 427, 400, host::kTouchRelease);
  release(240, 427);
  runMs(100);

  // No photos at all: an empty carousel that does not move.
  page->removeSelf();
  page = std::dynamic_pointer_cast<gallerypage>(createComponent(
      "magazine/gallerypage", {std::static_pointer_cast<object>(shell), std::make_shared<const json>(json::object())}));
  root->add(page);
  EXPECT_TRUE(logged("magazine/gallerypage: the article has no photos"));
  play(testkit::Gesture::drag(400, 427, -30, 0, 10));
  runMs(1000);
  EXPECT_DOUBLE_EQ(page->photos->instance->position.x, 0);
}

// ---- Zoom ----------------------------------------------------------------------------------

TEST_F(Gallery, APinchScalesByTheSpreadWithinFitAndTenTimesCoverAboutTheFingersPoint) {
  gallerypage& g = open(2);
  gallerypage_photo& p = photo(1);
  // Fingers off the centre, so that the anchor is not the picture's centre.
  const double cx = 300, cy = 500;
  pinch(cx, cy, 100, host::kTouchPress);
  frame();
  EXPECT_EQ(scene::instance().getpointerStealer(), &p);
  ASSERT_TRUE(p.offsets);
  EXPECT_DOUBLE_EQ(p.offsets->distmod, 240 / kFit);
  EXPECT_DOUBLE_EQ(p.offsets->scale, kFit - 100 / (240 / kFit));
  const double anchorX = cx - screenWidth / 2, anchorY = cy - screenHeight / 2;  // from the page centre
  struct Step {
    double spread, scale;
  };
  const std::vector<Step> steps = {
      {100 + 240, 2 * kFit},                          // 240 more adds the starting scale once
      {100 + 480, 3 * kFit}, {100, kFit}, {1, kFit},  // never below the fit scale
      {20000, 10 * kCover},                           // nor above ten times the cover scale
      {100 + 240, 2 * kFit},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.spread);
    for (int i = 0; i < 120; ++i) {
      pinch(cx, cy, s.spread, host::kTouchMove);
      frame();
    }
    // The spread and then the scale ease: within a thousandth after two seconds.
    EXPECT_NEAR(p.targetscale.x, s.scale, 1e-3);
    EXPECT_DOUBLE_EQ(p.targetscale.y, p.targetscale.x);
    EXPECT_NEAR(p.picture->scale.x, s.scale, 2e-3);
    // The picture point that was under the fingers stays under them.
    EXPECT_NEAR(p.picture->position.x + p.rx * p.picture->scale.x, anchorX, 1e-2);
    EXPECT_NEAR(p.picture->position.y + p.ry * p.picture->scale.y, anchorY, 1e-2);
    EXPECT_DOUBLE_EQ(g.photos->instance->position.x, 0) << "the carousel stays still";
  }
  pinch(cx, cy, 340, host::kTouchRelease);
  frame();
  EXPECT_FALSE(p.offsets);
}

TEST_F(Gallery, ReleaseMovesAnInsideEdgeToTheScreenEdgeAndCentresWhatIsNotLarger) {
  struct Case {
    const char* name;
    double scale;   // 3.2 shows the photo 960 x 640, 6.4 shows it 1920 x 1280
    double dx, dy;  // how far the fingers move the picture
    double x, y;    // the target after the release
  };
  const std::vector<Case> cases = {
      {"left edge inside", 3.2, 300, 0, -240 + 480, 0},
      {"right edge inside", 3.2, -300, 0, 240 - 480, 0},
      {"both edges outside stay; lower than the screen centres", 3.2, 100, 60, 100, 0},
      {"top edge inside", 6.4, 0, 300, 0, -427 + 640},
      {"bottom edge inside", 6.4, 0, -300, 0, 427 - 640},
      {"no wider than the screen centres", kFit, 200, 200, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(1);
    gallerypage_photo& p = photo(1);
    pinchGesture(100, spreadFor(c.scale), c.dx, c.dy);
    EXPECT_NEAR(p.targetscale.x, c.scale, 1e-6);
    EXPECT_NEAR(p.targetposition.x, c.x, 1e-6);
    EXPECT_NEAR(p.targetposition.y, c.y, 1e-6);
    runMs(3000);
    EXPECT_NEAR(p.picture->position.x, c.x, 1e-6) << "eased there";
    EXPECT_NEAR(p.picture->position.y, c.y, 1e-6);
    page->removeSelf();
    frame();
  }
}

TEST_F(Gallery, OneFingerTurnsPagesOfAnUnzoomedPhotoAndPansAZoomedOne) {
  gallerypage& g = open(3);
  play(testkit::Gesture::drag(400, 427, -10, 0, 20));
  runMs(1500);
  EXPECT_EQ(g.photos->selected(), 1) << "the next page";
  EXPECT_DOUBLE_EQ(photo(1).picture->position.x, 0) << "the photo did not pan";

  g.photos->moveto(0, true);
  runMs(500);
  gallerypage_photo& p = photo(1);
  pinchGesture(100, spreadFor(3.2));
  ASSERT_NEAR(p.targetscale.x, 3.2, 1e-6);
  // A still last move: no fling at the release.
  play(testkit::Gesture::pressAt(300, 427).move(-20, 0, 10).move(0, 0));
  EXPECT_EQ(scene::instance().getpointerStealer(), &p);
  EXPECT_NEAR(p.picture->position.x, -200, 1e-6) << "the picture follows the finger";
  release(100, 427);
  runMs(1500);
  EXPECT_NEAR(p.targetposition.x, -200, 1e-6) << "both edges outside: no correction";
  EXPECT_DOUBLE_EQ(g.photos->instance->targetposition.x, 0) << "the carousel stayed";
  EXPECT_EQ(g.photos->selected(), 0);
  EXPECT_NEAR(p.targetscale.x, 3.2, 1e-6) << "the pan's own touch keeps the zoom";
}

TEST_F(Gallery, AFlickDuringAPanThrowsUpToAnEighthOfTheHeightThenTheEdgesClamp) {
  struct Case {
    const char* name;
    double step;  // px per frame, downwards
    int frames;
    double low, high;  // where the target lands
  };
  // At 6.4 the photo shows 1280 high: an eighth is 160; its top meets the screen's at 213.
  const std::vector<Case> cases = {
      {"a slow pan throws a little", 10, 6, 60, 60 + 160},
      {"a fast flick is clamped at the top edge", 60, 3, 213, 213},
      {"a fast upward flick is clamped at the bottom edge", -60, 3, -213, -213},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(1);
    gallerypage_photo& p = photo(1);
    pinchGesture(100, spreadFor(6.4));
    ASSERT_NEAR(p.targetscale.x, 6.4, 1e-6);
    play(testkit::Gesture::pressAt(240, 427).move(0, c.step, c.frames));
    const double panned = p.picture->position.y;
    EXPECT_NEAR(panned, c.step * c.frames, 1e-6);
    release(240, 427 + c.step * c.frames);
    EXPECT_GE(p.targetposition.y, c.low - 1e-6);
    EXPECT_LE(p.targetposition.y, c.high + 1e-6);
    if (c.low != c.high) {
      EXPECT_GT(p.targetposition.y, panned) << "the flick moved it on";
    }
    page->removeSelf();
    frame();
  }
}

// ---- Touch box, overlay and scrollbar ---------------------------------------------------

TEST_F(Gallery, ATouchPutsOtherZoomedPhotosBackAfter100MsButNotTheOneUnderTheFingers) {
  gallerypage& g = open(3);
  pinchGesture(100, spreadFor(3.2), 150, 0);
  g.photos->moveto(1, true);
  runMs(500);
  gallerypage_photo& first = photo(1);
  gallerypage_photo& second = photo(2);
  ASSERT_NEAR(first.targetscale.x, 3.2, 1e-6) << "still built one slot away, still zoomed";
  pinchGesture(100, spreadFor(4.8));
  ASSERT_NEAR(second.targetscale.x, 4.8, 1e-6);

  press(240, 427);  // one finger on the zoomed second photo: a pan, which it takes
  runMs(80);
  EXPECT_NEAR(first.targetscale.x, 3.2, 1e-6) << "not yet";
  runMs(40);
  EXPECT_DOUBLE_EQ(first.targetscale.x, kFit);
  EXPECT_DOUBLE_EQ(first.targetposition.x, 0);
  EXPECT_DOUBLE_EQ(first.targetposition.y, 0);
  EXPECT_NEAR(second.targetscale.x, 4.8, 1e-6) << "the page under the finger keeps its zoom";
  release(240, 427);
  runMs(2000);
  EXPECT_NEAR(first.picture->scale.x, kFit, 1e-9) << "eased back to its whole view";
  EXPECT_DOUBLE_EQ(first.picture->position.x, 0);
}

TEST_F(Gallery, TheOverlayAndScrollbarFadeInOnATouchAndOutOnceTheCarouselRests) {
  gallerypage& g = open(3);
  ASSERT_TRUE(g.overlay->blend);
  EXPECT_DOUBLE_EQ(g.overlay->alpha, 0);
  EXPECT_EQ(g.scrollbar->owner(), g.overlay.get()) << "it shows only with the overlay";
  EXPECT_DOUBLE_EQ(g.scrollbar->size.width, screenWidth);
  EXPECT_DOUBLE_EQ(g.scrollbar->size.height, 2);
  EXPECT_DOUBLE_EQ(g.scrollbar->bottom(), screenHeight / 2 - 10);
  EXPECT_DOUBLE_EQ(g.slider->alpha, 2);
  EXPECT_DOUBLE_EQ(g.slider->size.width, 64) << "the slider picture, not the grey stand-in";
  const double knob = g.slider->size.width;
  EXPECT_DOUBLE_EQ(g.slider->position.x, -screenWidth / 2 + knob / 2) << "at the first photo";

  press(400, 427);
  runMs(250);
  EXPECT_GT(g.overlay->alpha, 0.1);
  EXPECT_LT(g.overlay->alpha, 0.4);
  runMs(400);
  EXPECT_DOUBLE_EQ(g.overlay->alpha, 0.5) << "held: it stays";
  EXPECT_TRUE(g.overlayShown);
  for (int i = 0; i < 20; ++i) {
    move(400 - 10 * (i + 1), 427);
    frame();
  }
  release(200, 427);
  runMs(200);
  EXPECT_DOUBLE_EQ(g.overlay->alpha, 0.5) << "while the carousel still moves";
  runMs(3000);
  EXPECT_FALSE(g.overlayShown);
  EXPECT_DOUBLE_EQ(g.overlay->alpha, 0);
  ASSERT_EQ(g.photos->selected(), 1);
  const double p = screenWidth / (3 * screenWidth + 1 - screenWidth);
  EXPECT_NEAR(g.slider->position.x, -screenWidth / 2 + knob / 2 + p * (screenWidth - knob), 1e-9);
  g.photos->moveto(2, true);
  frame();
  EXPECT_NEAR(g.slider->position.x, screenWidth / 2 - knob / 2, 1) << "at the last photo";
}

TEST_F(Gallery, ASinglePhotoCanBeDraggedAndSpringsBackWithinOneUnit) {
  for (double dx : {-25.0, 25.0}) {
    SCOPED_TRACE(dx);
    gallerypage& g = open(1);
    play(testkit::Gesture::pressAt(240, 427).move(dx, 0, 8));
    EXPECT_GT(std::fabs(g.photos->instance->position.x), 10) << "it follows the finger";
    release(240 + 8 * dx, 427);
    runMs(3000);
    EXPECT_LE(std::fabs(g.photos->instance->position.x), 1);
    EXPECT_FALSE(g.photos->instance->moving);
    EXPECT_EQ(g.photos->selected(), 0);
    page->removeSelf();
    frame();
  }
}

// ---- Downloads ---------------------------------------------------------------------------

class GalleryDownload : public testkit::LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    registerComponent("magazine/gallerypage", gallerypage::create);
    registerComponent("magazine/gallerypage_photo", gallerypage_photo::create);
    shell = magazine::create();
  }
  void TearDown() override {
    page.reset();
    shell.reset();
    LoaderTest::TearDown();
  }
  gallerypage_photo& photo(int n) {
    gallerypage_photo* p = page->photo(n);
    EXPECT_NE(p, nullptr) << "photo page " << n;
    return *p;
  }
  std::shared_ptr<magazine> shell;
  std::shared_ptr<gallerypage> page;
};

TEST_F(GalleryDownload, APhotoNotStoredIsDownloadedAndAFailedOneKeepsTheSquare) {
  testkit::TestServer server;
  server.reply("/646/photo1.png", testkit::Reply{.body = photoPng(), .contentType = "image/png"});
  server.reply("/646/photo2.png", testkit::Reply{.status = 404, .body = "no"});
  json a = article(2);
  a["media"]["photos"][0]["646"] = server.url("/646/photo1.png");
  a["media"]["photos"][1]["646"] = server.url("/646/photo2.png");
  page = std::dynamic_pointer_cast<gallerypage>(createComponent(
      "magazine/gallerypage", {std::static_pointer_cast<object>(shell), std::make_shared<const json>(a)}));
  root->add(page);
  ASSERT_TRUE(runUntil([&] { return photo(1).picture != nullptr && server.requests().size() == 2; }));
  EXPECT_EQ(document(shell->makeImagePath(server.url("/646/photo1.png"))->filename), photoPng());
  EXPECT_DOUBLE_EQ(photo(1).picture->scale.x, kFit);
  runFor(300);
  EXPECT_FALSE(photo(2).picture);
  EXPECT_FALSE(photo(2).resetphoto);
  EXPECT_TRUE(photo(2).placeholder->visible);
}

// ---- Opening from the shell -------------------------------------------------------------

class GalleryOpening : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    registerComponent("magazine/gallerypage", gallerypage::create);
    registerComponent("magazine/gallerypage_photo", gallerypage_photo::create);
    shell = magazine::create();
    openScene(shell);
    host::platform().files->removeDocument("myflight.json");
    shell->showcontent();
    runMs(100);
  }
  void TearDown() override {
    shell.reset();
    FrameworkTest::TearDown();
  }
  std::shared_ptr<magazine> shell;
};

TEST_F(GalleryOpening, OpenGalleryPushesThePageUnlessANodeHoldsThePointers) {
  carousel_vertical& stack = *shell->settingsstack;
  const size_t items = stack.itemcontainer->children.size();
  auto holder = shell->add(focusable::create("holder"));
  scene::instance().stealPointers(*holder);
  shell->openGallery(article(2));
  EXPECT_EQ(stack.itemcontainer->children.size(), items) << "a node holds the pointers";
  EXPECT_EQ(stack.currentlyselected, 1);
  release(10, 10);
  ASSERT_EQ(scene::instance().getpointerStealer(), nullptr);

  shell->openGallery(article(2));
  ASSERT_EQ(stack.itemcontainer->children.size(), items + 1);
  auto* g = dynamic_cast<gallerypage*>(stack.itemcontainer->children.back().get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->photos->itemcontainer->children.size(), 2u);
  EXPECT_EQ(stack.currentlyselected, 2);
  EXPECT_EQ(stack.selected(), 2);
  EXPECT_EQ(scene::instance().getpointerStealer(), g) << "the gallery takes the pointer";
  runMs(1500);
  EXPECT_TRUE(g->active);

  // The back ladder moves the stack down; the page goes 1000 ms later.
  shell->goHome();
  EXPECT_FALSE(g->active);
  runMs(1200);
  EXPECT_EQ(stack.itemcontainer->children.size(), items);
}

// ---- Screenshot ----------------------------------------------------------------------------

class GalleryScreenshot : public Gallery {
 protected:
  // The surface changes before anything is drawn, as the other screenshots do it.
  void beforeScene() override { useDevice(1080, 1920); }
  void TearDown() override {
    host().sizeChanged(480, 854);
    Gallery::TearDown();
  }
  std::array<int, 3> at(double x, double y) {
    const auto p = pixel(static_cast<int>(x / layoutScale.x + layoutOffset.x),
                         static_cast<int>(y / layoutScale.y + layoutOffset.y));
    return {p[0], p[1], p[2]};
  }
};

TEST_F(GalleryScreenshot, AZoomedPhotoFillsTheWidthInTheLargeSize) {
  storePhotos(2, "1600");  // the size a 1080 px screen takes
  gallerypage& g = open(2, false);
  gallerypage_photo& p = photo(1);
  ASSERT_TRUE(p.picture) << "the large photo was chosen";
  pinchGesture(100, spreadFor(3.2), 60, 0);
  runMs(3000);
  ASSERT_NEAR(p.picture->scale.x, 3.2, 1e-6);
  // Shown 960 x 640 with its centre 60 right of the screen's centre: the red half spans
  // -420..60 from the screen's centre, the blue one 60..540.
  const double mid = screenHeight / 2;
  for (double x : {10.0, 290.0}) {
    const auto red = at(x, mid - 300);
    EXPECT_TRUE(red[0] > 200 && red[2] < 50) << "red at " << x;
  }
  for (double x : {310.0, 470.0}) {
    const auto blue = at(x, mid + 300);
    EXPECT_TRUE(blue[2] > 200 && blue[0] < 50) << "blue at " << x;
  }
  const auto above = at(240, mid - 340), below = at(240, mid + 340);
  for (const auto& black : {above, below}) {
    EXPECT_LT(black[0] + black[1] + black[2], 30) << "black above and below the photo";
  }
  EXPECT_DOUBLE_EQ(g.overlay->alpha, 0) << "the overlay has faded out";
  EXPECT_TRUE(host().screenshot(testkit::testOutputPath("gallery_zoomed.png")));
}

}  // namespace
}  // namespace zt
