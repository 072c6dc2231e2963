// The product showcases built in-process from packages made here: the floating product's
// tap that shows and hides the text layer, its hint and idle loops; the panorama's swipes
// between its two views, its buttons flying in, the hints, and the popups over the blurred
// panorama with their closing taps.
#include <string>
#include <vector>

#include "ads/showcase.h"
#include "tests/ads/card_stack_fixture.h"

namespace zt::showcase {
namespace {

using cards::deck_test::png;
using testkit::ZipEntry;

constexpr double kPi = 3.14159265358979323846;

std::vector<ZipEntry> floatingPackage() {
  return {png("bg.jpg", 480, 854, 20, 150, 130),          png("vesi2.png", 240, 120, 0, 120, 180),
          png("kreem_spin.png", 300, 300, 250, 210, 100), png("vesi1.png", 480, 140, 70, 120, 160),
          png("potsik.png", 180, 220, 230, 60, 70),       png("vari.png", 200, 40, 40, 60, 80),
          png("text.png", 440, 600, 240, 250, 238),       png("tap_gesture.png", 120, 120, 255, 255, 255)};
}
std::vector<ZipEntry> panoramaPackage() {
  return {png("bg.jpg", 960, 854, 30, 50, 90),
          png("roheline_icon.png", 100, 100, 40, 170, 90),
          png("lilla_icon.png", 100, 100, 140, 70, 170),
          png("title.png", 300, 80, 240, 200, 15),
          png("bg_blur.jpg", 960, 854, 140, 150, 170),
          png("popup_roheline.png", 360, 400, 0, 180, 150),
          png("popup_lilla.png", 360, 400, 230, 70, 150),
          png("swipe_gesture.png", 160, 120, 255, 255, 255),
          png("tap_gesture.png", 120, 120, 255, 255, 255)};
}

class Showcase : public cards::deck_test::CardStack {
 protected:
  void SetUp() override {
    CardStack::SetUp();
    registerShowcaseAds();
  }
  // Hidden nodes still step their own tweens and take touches: long runs skip drawing what
  // they do not look at.
  void hide(object& node) { node.visible = false; }
  void runUntil(double t) {
    if (now() < t) runMs(t - now());
  }
  // The floating member's nodes.
  object& product() { return *root_->children.at(4); }
  object& shadow() { return *root_->children.at(5); }
  object& textLayer() { return *root_->children.at(6); }
  object& tapHint() { return *root_->children.at(7); }
  // The panorama member's nodes.
  object& container() { return *root_->children.at(0); }
  object& pano(size_t i) { return *container().children.at(i); }
  object& blur() { return pano(4); }
  object& popup(size_t i) { return *blur().children.at(1)->children.at(i); }
};

TEST_F(Showcase, TapsOnTheProductShowAndHideTheTextLayer) {
  ASSERT_TRUE(build(kFloatingMd5, floatingPackage()));
  hide(*root_->children.at(0));
  EXPECT_EQ(textLayer().identifier, "textarea");
  EXPECT_EQ(textLayer().alpha, 0);
  EXPECT_FALSE(textLayer().active);
  struct Step {
    const char* what;
    bool onProduct;  // else a tap far from the product, at the top left
    double waitMs;
    double alpha;  // the text layer's, after the wait; negative: in the middle of a fade
    bool active;
  };
  const Step steps[] = {
      {"a tap elsewhere while hidden: nothing", false, 820, 0, false},
      {"a tap on the product shows the text", true, 820, 1, true},
      {"a tap on the product while shown hides it", true, 820, 0, false},
      {"a tap on the product starts the fade in", true, 300, -1, true},
      {"a tap while it fades in fades it out again", true, 820, 0, false},
      {"shown again", true, 820, 1, true},
      {"a tap anywhere on the shown layer hides it", false, 820, 0, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.onProduct)
      tapAt(product());
    else
      tapAt(30, 60);
    runMs(s.waitMs);
    if (s.alpha < 0) {
      EXPECT_GT(textLayer().alpha, 0);
      EXPECT_LT(textLayer().alpha, 1);
    } else {
      EXPECT_EQ(textLayer().alpha, s.alpha);
    }
    EXPECT_EQ(textLayer().active, s.active);
  }
}

TEST_F(Showcase, TheTapHintFadesAtTheFirstTapOnceOrByItselfAfterThreeSeconds) {
  for (const bool tap : {true, false}) {
    SCOPED_TRACE(tap ? "tapped at 1000 ms" : "no tap");
    ASSERT_TRUE(build(kFloatingMd5, floatingPackage()));
    const double t0 = now();
    hide(*root_->children.at(0));
    EXPECT_EQ(tapHint().position.y, 35);
    EXPECT_EQ(tapHint().scale.x, 0.8);
    runUntil(t0 + 1000);
    if (tap) {
      tapAt(product());
      runMs(620);
      EXPECT_EQ(tapHint().alpha, 0) << "faded in 600 ms";
      EXPECT_EQ(tapHint().anim.animations(), 0u) << "its timed fade is cancelled";
      tapAt(product());
      EXPECT_EQ(tapHint().anim.animations(), 0u) << "no second fade";
    }
    runUntil(t0 + 2940);
    EXPECT_EQ(tapHint().alpha, tap ? 0 : 1);
    runUntil(t0 + 3620);
    EXPECT_EQ(tapHint().alpha, 0);
  }
}

TEST_F(Showcase, TheProductBobsOverAGrowingShadowTheSwirlTurnsTheWaterSlidesIn) {
  ASSERT_TRUE(build(kFloatingMd5, floatingPackage()));
  const double t0 = now();
  object& swirl = *root_->children.at(2);
  object& water = *root_->children.at(3);
  for (auto& c : root_->children) hide(*c);  // each a child of the root: its tweens step
  EXPECT_NEAR(product().position.y, 23, 0.01);
  EXPECT_EQ(swirl.position.x, -10);
  EXPECT_EQ(swirl.position.y, -170);
  EXPECT_EQ(water.position.x, -480);
  EXPECT_EQ(water.position.y, 427 - 70);
  EXPECT_EQ(shadow().position.y, 250);
  EXPECT_EQ(root_->children.at(1)->position.x, -240 + 120);
  runUntil(t0 + 960);
  EXPECT_EQ(water.position.x, -480) << "the water waits 1000 ms";
  struct Point {
    double atMs, y, shadowScale;
  };
  for (const Point& p : {Point{3000, 50, 1.4}, Point{6000, 23, 1}, Point{9000, 50, 1.4}}) {
    SCOPED_TRACE(p.atMs);
    runUntil(t0 + p.atMs - 8);
    EXPECT_NEAR(product().position.y, p.y, 0.05);
    EXPECT_NEAR(shadow().scale.x, p.shadowScale, 0.005);
    EXPECT_EQ(shadow().scale.x, shadow().scale.y);
  }
  EXPECT_EQ(water.position.x, 0) << "its left edge on the screen's";
  EXPECT_NEAR(swirl.rotate.z, kPi, 0.01) << "half a turn in 9 s, anticlockwise";
  runUntil(t0 + 18000 + 40);
  EXPECT_LT(swirl.rotate.z, 0.05) << "the next lap starts from 0";
  EXPECT_GE(swirl.rotate.z, 0);
}

TEST_F(Showcase, SwipesSlideThePanoramaBetweenItsTwoViews) {
  ASSERT_TRUE(build(kPanoramaMd5, panoramaPackage()));
  hide(pano(0));
  const double b = 960, start = -b / 2 + 240, other = b / 2 - 240;
  EXPECT_EQ(container().position.x, start);
  EXPECT_EQ(pano(1).position.x, -b / 2 + 155);
  EXPECT_EQ(pano(1).position.y, 427 - 40 - 50);
  EXPECT_EQ(pano(3).position.y, -427 + 40 + 40);
  EXPECT_EQ(pano(5).position.x, b / 2 - 240 + 15);
  struct Step {
    const char* what;
    double fx, fy;  // the gesture's speeds: finger right is +x, down is +y
    double waitMs;
    double x;  // the container's x after the wait; NaN: between the views
  };
  const double between = std::nan("");
  const Step steps[] = {
      {"slow, finger right: ignored", 0.05, 0, 820, start},
      {"finger left at the start view: ignored", -0.8, 0, 820, start},
      {"finger down: ignored", 0, 0.8, 820, start},
      {"finger right slides to the other view", 0.8, 0, 400, between},
      {"finger left while sliding: ignored", -0.8, 0, 0, between},
      {"finger right while sliding: ignored", 0.8, 0, 420, other},
      {"finger right at the other view: ignored", 0.8, 0, 820, other},
      {"slow, finger left: ignored", -0.05, 0, 820, other},
      {"finger left slides back", -0.8, 0, 820, start},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    swipe(s.fx, s.fy);
    if (std::string(s.what) == "finger right slides to the other view") {
      // The buttons and the title jump beyond the panorama's left edge and fly in.
      EXPECT_EQ(pano(3).position.x, -b / 2 - 238);
      EXPECT_EQ(pano(1).position.x, -b / 2 - 155);
      EXPECT_EQ(pano(2).position.x, -b / 2 - 155);
    }
    runMs(s.waitMs);
    if (std::isnan(s.x)) {
      EXPECT_GT(container().position.x, start);
      EXPECT_LT(container().position.x, other);
    } else {
      EXPECT_EQ(container().position.x, s.x);
    }
  }
  EXPECT_EQ(pano(3).position.x, -b / 2 + 238);
  EXPECT_EQ(pano(1).position.x, -b / 2 + 155);
  EXPECT_EQ(pano(2).position.x, -b / 2 + 320);
}

TEST_F(Showcase, ThePanoramaHintsFadeTheSwipeOneAtFiveSecondsTheTapOneAfterTheButtonsArrive) {
  ASSERT_TRUE(build(kPanoramaMd5, panoramaPackage()));
  const double t0 = now();
  hide(pano(0));
  object& swipeHint = pano(5);
  object& tapHint = pano(6);
  EXPECT_EQ(tapHint.scale.x, 0.7);
  EXPECT_EQ(tapHint.position.x, -480 + 240 + 80);
  runUntil(t0 + 1000);
  swipe(0.8, 0);
  // The purple button lands after 900 ms; the tap hint fades 2000 ms later, in 600 ms.
  runUntil(t0 + 1000 + 2900 - 40);
  EXPECT_EQ(tapHint.alpha, 1);
  runUntil(t0 + 4900);
  EXPECT_EQ(swipeHint.alpha, 1);
  EXPECT_EQ(tapHint.alpha, 0);
  runUntil(t0 + 5620);
  EXPECT_EQ(swipeHint.alpha, 0);
}

TEST_F(Showcase, PopupsOpenOnlyInTheOtherViewAndCloseOnlyFromTheLayersHalfOfTheScreen) {
  ASSERT_TRUE(build(kPanoramaMd5, panoramaPackage()));
  hide(pano(0));
  hide(*blur().children.at(0));
  EXPECT_EQ(blur().identifier, "blurred");
  EXPECT_FALSE(blur().active);
  // Where the green button rests on the screen in the other view: nothing there yet.
  const double greenX = 240 + 240 - 325, buttonY = 427 + 337;
  tapAt(greenX, buttonY);
  runMs(820);
  EXPECT_EQ(blur().alpha, 0);
  swipe(0.8, 0);
  runMs(1000);

  struct Step {
    const char* what;
    double x, y;  // the tap, on the screen
    double blurAlpha;
    double green, purple;  // the popups' alphas
  };
  const double purpleX = 240 + 240 - 160;
  const Step steps[] = {
      {"the green button", greenX, buttonY, 1, 1, 0},
      {"the green button while its popup shows: ignored", greenX, buttonY, 1, 1, 0},
      {"the left half, outside the layer: ignored", 100, 427, 1, 1, 0},
      // The purple button lies under the layer's half: the layer closes, the button ignores it.
      {"the purple button while a popup shows", purpleX, buttonY, 0, 1, 0},
      {"the purple button", purpleX, buttonY, 1, 0, 1},
      {"the right half closes it", 460, 200, 0, 0, 1},
      {"the green button again", greenX, buttonY, 1, 1, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    tapAt(s.x, s.y);
    runMs(820);
    EXPECT_EQ(blur().alpha, s.blurAlpha);
    EXPECT_EQ(blur().active, s.blurAlpha == 1);
    EXPECT_EQ(popup(0).alpha, s.green);
    EXPECT_EQ(popup(1).alpha, s.purple);
  }
}

}  // namespace
}  // namespace zt::showcase
