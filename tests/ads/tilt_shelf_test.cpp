// The tilting shelf ads built in-process from packages made here: the layers' shares of the
// smoothed tilt and its fixed time step, unusable readings, the sensor's start and stop, one
// price card at a time, the call screen that ignores taps while it fades in, the hint's early
// fade, the web button and its bounds, and the four-layer member's overlay.
#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/ads/tilt_shelf_fixture.h"

namespace zt::shelf_test {
namespace {

using Calls = std::vector<std::string>;

class TiltShelf : public MotionAdTest {
 protected:
  object& container() { return node("parallax container"); }
  object& cover(int i) { return *node("a book: logo_" + std::to_string(i) + ".png").children.at(0); }
  object& card(int i) { return *container().children.at(static_cast<size_t>(2 + i)); }
  object& callScreen() { return *root_->children.at(3); }
  object& hint() { return *root_->children.at(4); }
  object& webside() { return *root_->children.back(); }
  // The close and web buttons lie at the same place on every card.
  object& closeButton() { return *card(1).children.at(1); }
  object& webButton() { return *card(1).children.at(2); }
  int openCards() {
    int n = 0;
    for (int i = 1; i <= 12; ++i) n += card(i).visible ? 1 : 0;
    return n;
  }
};

TEST_F(TiltShelf, EachLayerTakesItsShareOfTheSmoothedTilt) {
  struct Layer {
    size_t index;  // in the parallax container
    double share;  // of the shift, which settles at 100 x the tilt
  };
  struct Case {
    const char* md5;
    std::vector<ZipEntry> package;
    std::vector<Layer> layers;  // the container's children from the first
  };
  const Case cases[] = {
      {shelf::kShelfMd5, shelfPackage(), {{0, -0.8}, {1, -0.65}}},
      {shelf::kFourLayersMd5, fourLayersPackage(), {{0, -0.1}, {1, -0.25}, {2, -0.4}, {3, -0.6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.md5);
    tilt(0);
    ASSERT_TRUE(build(c.md5, c.package));
    const auto at = [&](const Layer& l) -> object& { return *container().children.at(l.index); };
    for (const Layer& l : c.layers) EXPECT_EQ(at(l).position.x, 0) << l.index << " at rest";
    // One frame covers 16/390 of the way whatever the frame's time: the law is given a fixed step.
    tilt(3);
    advanceMs(45);
    frame();
    for (const Layer& l : c.layers) EXPECT_NEAR(at(l).position.x, l.share * 300 * 16 / 390, 1e-9) << l.index;
    // Within 0.05 % after 3 s; the law lands on the target once a step falls below 0.00001.
    runMs(3000);
    for (const Layer& l : c.layers) EXPECT_NEAR(at(l).position.x, l.share * 300, 0.15) << l.index << " settled";
    // The other way, and no limit.
    tilt(-10);
    runMs(3500);
    for (const Layer& l : c.layers) EXPECT_NEAR(at(l).position.x, -l.share * 1000, 0.15) << l.index;
  }
}

TEST_F(TiltShelf, UnusableReadingsCountAsNoTiltAndKeepTheLayersFinite) {
  ASSERT_TRUE(build(shelf::kShelfMd5, shelfPackage()));
  object& near = node("near");
  for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    tilt(2);
    runMs(1000);
    const double tilted = near.position.x;
    ASSERT_LT(tilted, -50);
    tilt(bad);
    runMs(200);
    EXPECT_TRUE(std::isfinite(near.position.x));
    EXPECT_GT(near.position.x, tilted) << "eases back toward the rest position";
  }
  runMs(5500);
  EXPECT_EQ(near.position.x, 0) << "landed exactly on the rest position";
  EXPECT_EQ(container().children.at(0)->position.x, 0) << "the far layer";
}

TEST_F(TiltShelf, TheSensorStartsThenEnablesAndStopsAtTheEndOfTheAd) {
  struct Case {
    const char* md5;
    std::vector<ZipEntry> package;
    std::vector<std::string> endLines;
  };
  const Case cases[] = {
      {shelf::kShelfMd5, shelfPackage(), {"----------- DEACTIVATE"}},
      {shelf::kFourLayersMd5, fourLayersPackage(), {"postDeactivate", "reset()"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.md5);
    host().sensors().clear();
    clearLog();
    ASSERT_TRUE(build(c.md5, c.package));
    EXPECT_TRUE(logged("postActivate"));
    ASSERT_EQ(sensorCalls().size(), 2u);
    EXPECT_EQ(sensorCalls()[0].rfind("start 1 -> ", 0), 0u) << sensorCalls()[0];
    EXPECT_EQ(sensorCalls()[1].rfind("enable ", 0), 0u) << sensorCalls()[1];
    const std::string handle = sensorCalls()[1].substr(7);
    clearLog();
    endAd();
    EXPECT_EQ(sensorCalls(), (Calls{sensorCalls()[0], "enable " + handle, "disable " + handle, "stop " + handle}));
    EXPECT_EQ(host().sensors().running(), 0u);
    size_t from = 0;
    for (const std::string& line : c.endLines) {
      auto it = std::find_if(logLines().begin() + static_cast<long>(from), logLines().end(),
                             [&](const std::string& l) { return l.find(line) != std::string::npos; });
      ASSERT_NE(it, logLines().end()) << line << " logged in order";
      from = static_cast<size_t>(it - logLines().begin()) + 1;
    }
  }
}

TEST_F(TiltShelf, OnlyOnePriceCardOpensAtATimeWithAnElasticGrowth) {
  ASSERT_TRUE(build(shelf::kShelfMd5, shelfPackage()));
  EXPECT_EQ(openCards(), 0);
  tapOn(cover(2));
  ASSERT_TRUE(card(2).visible);
  double largest = 0;
  for (int f = 0; f < 170; ++f) {
    frame();
    largest = std::max<double>(largest, card(2).scale.x);
  }
  EXPECT_GT(largest, 1.01) << "the card overshoots as it grows";
  EXPECT_EQ(card(2).scale.x, 1);
  EXPECT_EQ(card(2).alpha, 0.95);
  EXPECT_NEAR(cover(2).scale.x, 1.1, 1e-12) << "the opened cover stays enlarged";

  // Another cover still grows and shrinks back under the finger but opens nothing.
  tapOn(cover(5));
  runMs(400);
  EXPECT_EQ(openCards(), 1);
  EXPECT_FALSE(card(5).visible);
  EXPECT_EQ(cover(5).scale.x, 1);

  // The close button (over cover 11) shrinks the card away; cover 11 opens nothing meanwhile.
  tapOn(closeButton());
  runMs(300);
  EXPECT_TRUE(card(2).visible);
  EXPECT_LT(card(2).scale.x, 1);
  EXPECT_FALSE(card(11).visible);
  runMs(400);
  EXPECT_EQ(openCards(), 0);
  EXPECT_EQ(card(2).scale.x, 0);

  tapOn(cover(5));
  EXPECT_TRUE(card(5).visible) << "once closed, another card opens";
  EXPECT_EQ(openCards(), 1);
}

TEST_F(TiltShelf, TheCallScreenIgnoresTapsWhileItFadesInAndBlocksTheShelf) {
  ASSERT_TRUE(build(shelf::kShelfMd5, shelfPackage()));
  object& call = callScreen();
  EXPECT_FALSE(call.visible);
  tapOn(*node("helpbox").children.at(0));
  EXPECT_TRUE(call.visible);
  runMs(250);
  ASSERT_GT(call.alpha, 0);
  ASSERT_LT(call.alpha, 1);
  tapAt(240, 427);  // on the call screen during its fade-in
  runMs(500);
  EXPECT_EQ(call.alpha, 1) << "the tap during the fade-in did nothing";
  EXPECT_TRUE(call.visible);

  // Shown: covers open nothing.
  tapOn(cover(2));
  EXPECT_FALSE(card(2).visible);

  tapAt(240, 427);
  runMs(300);
  EXPECT_GT(call.alpha, 0);
  EXPECT_LT(call.alpha, 1);
  tapOn(*node("helpbox").children.at(1));  // during the fade-out: no new fade-in
  runMs(400);
  EXPECT_EQ(call.alpha, 0);
  EXPECT_FALSE(call.visible);

  tapOn(cover(2));
  EXPECT_TRUE(card(2).visible);
}

TEST_F(TiltShelf, TheHintFadesEarlyOnlyAtACoverTapBeforeItsTimedFade) {
  struct Case {
    const char* what;
    double tapAtMs;
    double goneAfterMs;  // after the tap: gone by then, not before
  };
  // Early: gone 450 ms after the tap, long before the timed fade would begin at 3000 ms. Late:
  // the timed fade (3000 to 3450 ms) runs on; an early fade started then would still show.
  for (const Case& c : {Case{"tap at 100 ms", 100, 480}, Case{"tap at 3100 ms, fade running", 3100, 340}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(build(shelf::kShelfMd5, shelfPackage()));
    EXPECT_EQ(hint().alpha, 0.7);
    EXPECT_EQ(hint().scale.x, 0.5);
    runMs(c.tapAtMs);
    tapOn(cover(8));
    runMs(c.goneAfterMs - 150);
    EXPECT_GT(hint().alpha, 0);
    runMs(150);
    EXPECT_EQ(hint().alpha, 0);
  }
}

TEST_F(TiltShelf, TheWebButtonOfAShownCardOpensTheShopPageBelowTheTopBand) {
  useDevice(480, 854);  // one device pixel per logical unit: the bounds in logical units
  ASSERT_TRUE(build(shelf::kShelfMd5, shelfPackage()));
  tapOn(webButton());
  runMs(100);
  EXPECT_TRUE(webCalls().empty()) << "a hidden card's web button opens nothing";
  EXPECT_FALSE(logged("openWeb"));

  tapOn(cover(8));
  runMs(2600);
  // While the card shrinks away it is still shown, so its web button still works.
  tapOn(closeButton());
  runMs(100);
  tapOn(webButton());
  EXPECT_TRUE(logged("openWeb"));
  EXPECT_EQ(webCalls(), (Calls{"bounds 0 100 480 754", "open \"https://advertiser.example/shelf\"", "show"}));
  EXPECT_EQ(webside().identifier, "webside");
  EXPECT_TRUE(webside().visible);
  runMs(700);
  EXPECT_EQ(webside().alpha, 1);

  host().webView().clear();
  tapOn(*webside().children.back());
  EXPECT_FALSE(webside().visible);
  EXPECT_EQ(webCalls(), Calls{"hide"});
}

class FourLayerShelf : public MotionAdTest {
 protected:
  object& book(const std::string& cover) { return node("a book: " + cover); }
  std::vector<object*> overlays() {
    std::vector<object*> out;
    for (auto& c : root_->children)
      if (c->identifier == "open book" && !c->removalQueued()) out.push_back(c.get());
    return out;
  }
};

TEST_F(FourLayerShelf, ATappedBookOpensAnOverlayThatATapAnywhereCloses) {
  ASSERT_TRUE(build(shelf::kFourLayersMd5, fourLayersPackage()));
  object& must = book("must.png");
  EXPECT_EQ(must.size.width, 90);
  EXPECT_EQ(must.size.height, 120);
  EXPECT_EQ(must.children.at(0)->scale.x, 0.6);
  object& badge = *must.children.at(0)->children.at(0);
  EXPECT_EQ(badge.position.x, 75 - 20);
  EXPECT_NEAR(badge.scale.x, 1 / 0.6, 1e-12);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first opening" : "opened again after closing");
    tapOn(must);
    ASSERT_EQ(overlays().size(), 1u);
    object& overlay = *overlays()[0];
    EXPECT_EQ(root_->children.back().get(), &overlay);
    runMs(400);
    EXPECT_EQ(overlay.alpha, 1);
    EXPECT_EQ(overlay.children.at(0)->alpha, 0.8);
    EXPECT_EQ(overlay.children.at(1)->position.x, -(480.0 - (150 + 240)) - 50);
    EXPECT_EQ(overlay.children.at(2)->position.x, -140 + 75 + 120);
    EXPECT_EQ(must.children.at(0)->scale.x, 0.6) << "the cover shrank back as the book opened";
    tapAt(440, 60);  // anywhere
    EXPECT_FALSE(overlay.active);
    runMs(400);
    EXPECT_TRUE(overlays().empty());
  }
}

TEST_F(FourLayerShelf, AnotherBookReplacesTheOverlayAtOnceAndTheFirstOpensAgain) {
  ASSERT_TRUE(build(shelf::kFourLayersMd5, fourLayersPackage()));
  tapOn(book("must.png"));
  runMs(400);
  object* first = overlays().at(0);
  tapOn(book("us.png"));
  ASSERT_EQ(overlays().size(), 1u) << "the first overlay went at once";
  EXPECT_NE(overlays()[0], first);
  runMs(400);
  ASSERT_EQ(overlays().size(), 1u);
  EXPECT_EQ(overlays()[0]->alpha, 1);
  // The same book tapped while its overlay shows: the overlay closes, nothing opens.
  tapOn(book("us.png"));
  runMs(400);
  EXPECT_TRUE(overlays().empty());
  tapOn(book("must.png"));
  EXPECT_EQ(overlays().size(), 1u) << "the replaced book opens again";
}

TEST_F(MotionAdTest, APackageWithoutPicturesShowsGreyPlaceholdersAndKeepsWorking) {
  const std::vector<ZipEntry> empty{{"readme.txt", "no pictures"}};
  for (const char* md5 : {shelf::kShelfMd5, shelf::kFourLayersMd5, stepped::kSteppedSceneMd5}) {
    SCOPED_TRACE(md5);
    clearLog();
    tilt(0);
    ASSERT_TRUE(build(md5, empty));
    EXPECT_TRUE(logged("ERROR: image could not be loaded: "));
    tilt(3);
    for (const auto& [x, y] : {std::pair{240.0, 427.0}, std::pair{181.0, 799.0}, std::pair{90.0, 627.0}}) {
      tapAt(x, y);
      runMs(700);
    }
    tilt(-2);
    runMs(700);
    endAd();
    runMs(100);
  }
}

TEST_F(TiltShelf, ACallScreenWithoutItsPictureIsNotShownSoTheShelfStaysUsable) {
  // Its placeholder would take no taps: once shown, it could never be closed.
  std::vector<ZipEntry> package = shelfPackage();
  std::erase_if(package, [](const ZipEntry& e) { return e.name == "callscreen.jpg"; });
  ASSERT_TRUE(build(shelf::kShelfMd5, package));
  tapOn(*node("helpbox").children.at(0));
  runMs(700);
  EXPECT_FALSE(callScreen().visible);
  EXPECT_TRUE(logged("WARNING: shelf ad: no call screen picture"));
  tapOn(cover(2));
  EXPECT_TRUE(card(2).visible);
}

}  // namespace
}  // namespace zt::shelf_test
