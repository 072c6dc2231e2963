// The cap flick game in process: the intro that holds flicks until it has slid away, the first
// flick that starts the stopwatch and counts, one launch per frame, the result page chosen by
// the score, the score rows with a missing digit, play again, and the caps drawn in flight by
// the one model (pixel read-back). Built from a package made here through the ad package
// runner, real GL, virtual clock at 16 ms frames. Test thread.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "ads/cap_flick.h"
#include "framework/adkit/ad_file_names.h"
#include "framework/core/globals.h"
#include "framework/core/random.h"
#include "tests/ads/ad_fixture.h"
#include "tests/testkit/fixtures.h"
#include "tools/sample_ads/obj_writer.h"

namespace zt::capflick {
namespace {

using testkit::ZipEntry;

// Field and cap differ by far more than the tolerance of 12 in the pixel test, so one can't be
// taken for the other.
constexpr uint8_t kField[3] = {30, 70, 90};
constexpr uint8_t kCap[3] = {40, 220, 40};

ZipEntry png(const std::string& name, int w, int h, uint8_t r = 200, uint8_t g = 200, uint8_t b = 200) {
  return {name, testkit::encodePng(testkit::Pixels::solid(w, h, r, g, b))};
}

// Every picture the game names, flat colours; `without` left out.
std::vector<ZipEntry> package(const std::string& without = {}) {
  // These two backdrops fill the 480 x 854 logical screen, and only bg2.jpg carries kField, which
  // is how a pixel shows that the play field is behind it.
  std::vector<ZipEntry> e{
      png("bg1.jpg", 480, 854, 10, 10, 40), png("bg2.jpg", 480, 854, kField[0], kField[1], kField[2]),
      png("Progress2.png", 300, 80),        png("arrow.png", 60, 100),
      png("stopwatch.png", 80, 80),         png("dial.png", 6, 60, 20, 20, 20)};
  for (const char* m : {"Progress1.png", "Progress3.png", "Progress4.png"}) e.push_back(png(m, 200, 60));
  for (int d = 0; d < 10; ++d) {
    e.push_back(png("n" + std::to_string(d) + ".png", 40, 60, 250, 250, 250));
    e.push_back(png("b" + std::to_string(d) + ".png", 40, 60, 250, 200, 100));
  }
  // The numbers 3 to 5 match the pages the game calls "result 3" to "result 5".
  for (int n = 3; n <= 5; ++n) {
    e.push_back(png("bg" + std::to_string(n) + ".jpg", 480, 854, 60, 20, 20));
    e.push_back(png("WinBg" + std::to_string(n) + ".png", 300, 100));
  }
  e.push_back(png("PlayAgain.png", 300, 120, 230, 70, 110));
  // The model is reached by name in a chain: the OBJ names cap.mtl, which names cap.png. Renaming
  // one entry means renaming its mention in the entry before it.
  e.push_back({std::string(adkit::names::kCapModel), samples::cubeObj(0.85, "cap.mtl")});
  e.push_back({"cap.mtl", samples::plateMtl("cap.png")});
  e.push_back(png("cap.png", 64, 64, kCap[0], kCap[1], kCap[2]));
  // The match is on the whole entry name. The default, an empty string, equals no entry's name, so
  // the package stays complete.
  std::erase_if(e, [&](const ZipEntry& z) { return z.name == without; });
  return e;
}

// Tests that read pixels derive from this class directly and keep the full-size surface; the logic
// tests use the smaller one below.
class CapFlick : public adtest::AdFixture<> {
 protected:
  // The template has to be registered before a build can find it by digest, and the fixed seed
  // gives each test the same run of random numbers.
  void SetUp() override {
    AdFixture::SetUp();
    registerCapFlickAd();
    random::seed(7);
  }

  void build(const std::vector<ZipEntry>& entries) { AdFixture::build(kCapFlickMd5, entries); }
  // Built and past the intro, waiting for the first flick.
  void buildAndWait(const std::vector<ZipEntry>& entries = package()) {
    // 1600 ms leaves about 100 ms of slack after the intro's end at 1500 ms. A failed ASSERT
    // leaves only this helper, not the calling test.
    build(entries);
    runMs(1600);
    ASSERT_EQ(game().state, phase::waitingtostart);
  }

  // Gives null for an absent node, where node() would record a failure, so a test can assert that
  // something is gone.
  object* maybe(const std::string& label) { return root_ ? find(*root_, label) : nullptr; }
  // Looked up afresh on each call, so it follows the current tree after a test builds a second ad.
  game_container& game() { return static_cast<game_container&>(node("game")); }
  object& holder() { return node("capholder"); }

  // An upward flick or a tap: a gesture that ends without motion, no frame drawn.
  void flick() {
    // With both events at one point and no frame between or after, a test can check what the
    // gesture changed at once and can put several into one frame.
    press(240, 600);
    release(240, 600);
  }
  // `n` flicks, one frame each.
  void flicks(int n) {
    // The frame after each flick is what makes all n count, since the game launches at most one
    // cap per frame.
    for (int k = 0; k < n; ++k) {
      flick();
      frame();
    }
  }
};

// Logic tests on a small surface with the same logical screen: thousands of frames.
class CapFlickGame : public CapFlick {
 protected:
  void SetUp() override {
    CapFlick::SetUp();
    // A quarter of 480 x 854 (854 / 4 = 213.5, taken as 214). Touch points and node positions stay
    // in logical units, so the helpers work unchanged.
    useDevice(120, 214);
  }
};

TEST_F(CapFlickGame, FlicksDoNothingUntilTheIntroHasSlidAwayAt1500Ms) {
  build(package());
  // 1350 ms is still inside the intro; the 200 ms further down carry the clock past 1500.
  runMs(1350);
  flick();
  frame();
  EXPECT_EQ(game().state, phase::loading);
  EXPECT_EQ(game().score, 0);
  EXPECT_TRUE(holder().children.empty());
  EXPECT_TRUE(logged("swipe")) << "an ignored flick is still logged";
  EXPECT_NE(maybe("intro"), nullptr);
  runMs(200);
  EXPECT_EQ(game().state, phase::waitingtostart);
  EXPECT_EQ(game().position.y, -screenHeight) << "the play field on the screen";
  EXPECT_EQ(maybe("intro"), nullptr) << "the intro picture removed";
}

TEST_F(CapFlickGame, TheFirstFlickStartsTheStopwatchAndCounts) {
  buildAndWait();
  runMs(3000);  // waiting does not run the clock
  EXPECT_EQ(game().state, phase::waitingtostart);
  EXPECT_EQ(node("arrow").alpha, 1);
  flick();
  EXPECT_EQ(game().state, phase::playing);
  EXPECT_EQ(game().score, 1) << "the starting flick launches a counted cap";
  EXPECT_EQ(holder().children.size(), 1u);
  runMs(7900);
  EXPECT_EQ(game().state, phase::playing) << "8000 ms from the first flick, not from the wait";
  // A full turn is 2 pi, about 6.28. An even sweep would stand near -6.20 after 7900 of 8000 ms,
  // so -6 leaves room for frame steps.
  EXPECT_LT(node("stopwatch").children.front()->rotate.z, -6) << "the dial nearly one turn round";
  runMs(200);
  EXPECT_EQ(game().state, phase::over);
  EXPECT_EQ(node("Progress4.png").alpha, 1) << "the last message still shown at the end";
  runMs(600);
  EXPECT_EQ(game().position.x, -screenWidth) << "the results page on the screen";
  EXPECT_EQ(node("Progress4.png").alpha, 0) << "and gone while the field slid out";
  EXPECT_EQ(node("Progress4.png").scale.x, 0);
  flick();
  frame();
  EXPECT_EQ(game().score, 1) << "a flick on the results page is ignored";
}

TEST_F(CapFlickGame, TwoFlicksInOneFrameLaunchOneCap) {
  buildAndWait();
  flick();
  flick();  // the starting flick and a second one before the next frame
  frame();
  EXPECT_EQ(game().score, 1);
  EXPECT_EQ(holder().children.size(), 1u);
  // Three more flicks in one frame add one point, from 1 to 2. Extra flicks are dropped, not
  // queued for later frames.
  flick();
  flick();
  flick();
  frame();
  EXPECT_EQ(game().score, 2);
  EXPECT_EQ(holder().children.size(), 2u);
  flicks(3);
  EXPECT_EQ(game().score, 5) << "one flick a frame: each counts";
}

TEST_F(CapFlickGame, CapsRiseTumbleAndAreDroppedBelowTheScreen) {
  buildAndWait();
  // Twenty frames take 320 ms, too short for the first cap to have fallen out, so all twenty are
  // still there to inspect.
  flicks(20);
  ASSERT_EQ(holder().children.size(), 20u);
  bool rose = false, turned = false;
  for (auto& c : holder().children) {
    EXPECT_EQ(c->identifier, "cap") << "the model node is no child of the holder";
    // Smaller y is higher. One risen cap is enough, because the newest have hardly moved.
    rose = rose || c->position.y < kLaunchY;
    turned = turned || c->rotate.x != 0 || c->rotate.y != 0 || c->rotate.z != 0;
    EXPECT_GT(c->scale.x, 3.2 - 1e-9) << "the caps grow, never shrink";
  }
  EXPECT_TRUE(rose);
  EXPECT_TRUE(turned);
  // About 4320 ms after the first flick the round is still running, so the holder empties because
  // caps fall, not because the round ends.
  runMs(4000);
  EXPECT_TRUE(holder().children.empty()) << "every cap fell below the screen";
  EXPECT_TRUE(logged("remove"));
  EXPECT_EQ(game().score, 20) << "dropping caps takes no points";
}

TEST_F(CapFlickGame, TheScoreChoosesTheResultPage) {
  struct Case {
    int score;
    const char* page;
  };
  // The scores sit on both sides of each limit: up to 20 gives page 3, 21 to 35 page 4, and 36 or
  // more page 5.
  for (const Case& c : {Case{20, "result 3"}, Case{21, "result 4"}, Case{35, "result 4"}, Case{36, "result 5"}}) {
    SCOPED_TRACE(c.score);
    buildAndWait();
    flicks(c.score);
    ASSERT_EQ(game().score, c.score);
    // The clock has run since the first flick, so a whole kGameMs from here surely passes the end.
    runMs(kGameMs);
    ASSERT_EQ(game().state, phase::over);
    object& page = node("scorepage");
    ASSERT_EQ(page.children.size(), 1u);
    EXPECT_EQ(page.children.front()->identifier, c.page);
    object& row = *node("result row").children.front();
    EXPECT_EQ(row.children.size(), 2u) << "two digits";
    object& text = *page.children.front()->children.front();
    runMs(2500);
    EXPECT_EQ(text.alpha, 1) << "the page's text zoomed in and stays";
    EXPECT_EQ(text.scale.x, 1);
  }
}

TEST_F(CapFlickGame, ScoreRowsSpaceTheirDigitsAndLeaveOutOneWithoutPicture) {
  struct Case {
    const char* name;
    const char* without;
    int score;
    std::vector<double> xs;  // the copies' x in the row
    double rowX;
  };
  // Digits stand 30 apart and the row shifts left by 15 for each digit drawn: two give -30, one
  // gives -15, none gives 0. A digit without a picture leaves no gap, so the 0 of "10" moves to x
  // 0.
  const Case cases[] = {
      {"10, both digits", "", 10, {0, 30}, -30},
      {"10 without n1.png", "n1.png", 10, {0}, -15},
      {"1 without n1.png", "n1.png", 1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    buildAndWait(package(c.without));
    flicks(c.score);
    frame();
    object& area = node("scorearea");
    ASSERT_EQ(area.children.size(), 1u) << "one row at a time";
    object& row = *area.children.front();
    ASSERT_EQ(row.children.size(), c.xs.size());
    for (size_t i = 0; i < c.xs.size(); ++i) EXPECT_DOUBLE_EQ(row.children[i]->position.x, c.xs[i]);
    EXPECT_DOUBLE_EQ(row.position.x, c.rowX);
  }
  EXPECT_TRUE(logged("ERROR: image could not be loaded: n1.png"));
}

TEST_F(CapFlickGame, PlayAgainBringsBackAFreshFieldAndIgnoresFlicksOnTheWay) {
  buildAndWait();
  flicks(5);
  runMs(kGameMs + 600);
  ASSERT_EQ(game().state, phase::over);
  ASSERT_EQ(game().position.x, -screenWidth);
  tapAt(node("playagain"));
  EXPECT_TRUE(logged("play again"));
  EXPECT_EQ(game().score, 0);
  EXPECT_TRUE(holder().children.empty());
  // Partway through the slide back the state is still over, which is why this flick must not
  // launch a cap.
  runMs(200);
  flick();
  frame();
  EXPECT_EQ(game().state, phase::over) << "still sliding back";
  EXPECT_EQ(game().score, 0);
  runMs(400);
  EXPECT_EQ(game().position.x, 0);
  EXPECT_EQ(game().state, phase::waitingtostart);
  EXPECT_EQ(node("arrow").alpha, 1);
  const double arrowY = node("arrow").position.y;
  runMs(100);
  EXPECT_NE(node("arrow").position.y, arrowY) << "the arrow bounces again";
  EXPECT_EQ(node("stopwatch").children.front()->rotate.z, 0);
  EXPECT_EQ(node("instructions").alpha, 0);
  // Roughly 1700 ms have now passed since play again, beyond the 1350 ms the instructions need; at
  // the earlier check, near 600 ms, they were still hidden.
  runMs(1000);
  EXPECT_EQ(node("instructions").alpha, 1) << "slid in 1350 ms after play again";
  EXPECT_EQ(node("instructions").position.y, -275);
  flick();
  EXPECT_EQ(game().state, phase::playing);
  EXPECT_EQ(game().score, 1);
}

TEST_F(CapFlickGame, AMissingPictureOrModelLeavesAPlayableGame) {
  struct Case {
    const char* without;
    const char* log;
  };
  const Case cases[] = {
      {"bg2.jpg", "ERROR: image could not be loaded: bg2.jpg"},
      {"dial.png", "ERROR: image could not be loaded: dial.png"},
      {"WinBg3.png", "ERROR: image could not be loaded: WinBg3.png"},
      {"cap.png", "ERROR: mesh texture could not be loaded"},
      {"cap.obj", "ERROR: mesh could not be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.without);
    // Without this, an error logged in an earlier pass could satisfy this pass's check.
    clearLog();
    buildAndWait(package(c.without));
    EXPECT_TRUE(logged(c.log));
    flicks(3);
    EXPECT_EQ(game().score, 3);
    runMs(kGameMs + 600);
    EXPECT_EQ(game().state, phase::over);
    // Three points lead to page 3, the page that WinBg3.png belongs to, so that case also shows
    // the page is built without its picture.
    EXPECT_EQ(node("scorepage").children.front()->identifier, "result 3");
  }
}

TEST_F(CapFlick, CapsInFlightAreDrawnByTheOneModelEachWithItsOwnTransform) {
  buildAndWait();
  flicks(2);
  runMs(400);  // the arrow and the instructions faded out
  ASSERT_EQ(holder().children.size(), 2u);
  // Placing the caps by hand puts them 280 apart, leaving clear field between them whatever paths
  // they were launched on.
  holder().children[0]->position = vec3{-140, 100, 0};
  holder().children[1]->position = vec3{140, 100, 0};
  frame();
  // Compares red, green and blue only; the fourth value of the pixel is ignored.
  const auto near = [](std::array<int, 4> p, const uint8_t(&c)[3]) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(p[k] - c[k]) > 12) return false;
    return true;
  };
  for (const auto& cap : holder().children) {
    // Node coordinates start at the screen's centre: a cap at (-140, 100) is read at (240 - 140,
    // 427 + 100) = (100, 527). The position is read after the frame, so it includes that frame's
    // motion.
    const int x = static_cast<int>(screenWidth / 2 + cap->absolutex());
    const int y = static_cast<int>(screenHeight / 2 + cap->absolutey());
    EXPECT_TRUE(near(pixel(x, y), kCap)) << "a cap at " << x << "," << y;
  }
  // Midway between x 100 and x 380 at the caps' height, where a stray copy of the model or one
  // oversized cap would show.
  EXPECT_TRUE(near(pixel(240, 527), kField)) << "nothing drawn between the caps";
}

}  // namespace
}  // namespace zt::capflick
