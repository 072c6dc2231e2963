// The quiz ad in process: tap sequences against the count and score, the turn only after
// completion, the product switch from 4 to 1 coming in from the right, a close tap ignored
// while the web page fades in, and the product for every score. Test thread only.
#include "ads/quiz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/object.h"
#include "framework/widgets/focusable.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "tests/ads/ad_fixture.h"
#include "tests/testkit/fixtures.h"

namespace zt::quiz {
namespace {

using testkit::ZipEntry;

// A package entry holding one w x h picture of a single colour; tests that need no pixel detail
// can then tell pictures apart by name and size.
ZipEntry png(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  return {name, testkit::encodePng(testkit::Pixels::solid(w, h, r, g, b))};
}

// The whole picture set of one quiz: a numbered picture for each of the nine choices, and a text
// and a bottle for each of the four products, beside the single backgrounds and buttons.
std::vector<ZipEntry> quizPackage() {
  std::vector<ZipEntry> e{png("quiz_bg.jpg", 480, 854, 69, 123, 157), png("footer_logo.png", 200, 80, 240, 250, 238),
                          png("square.png", 130, 130, 29, 53, 87),    png("square_active.png", 130, 130, 230, 57, 70),
                          png("bg.jpg", 480, 854, 38, 70, 83),        png("www.png", 120, 60, 17, 138, 178),
                          png("switch.png", 160, 60, 244, 162, 97),   png("close.png", 60, 60, 80, 80, 80)};
  for (int i = 1; i <= 9; ++i) e.push_back(png("square_" + std::to_string(i) + ".png", 120, 120, 168, 218, 220));
  for (int k = 1; k <= 4; ++k) {
    e.push_back(png("text_" + std::to_string(k) + ".png", 400, 100, 255, 209, 102));
    e.push_back(png("bottle_" + std::to_string(k) + ".png", 160, 360, 6, 214, 160));
  }
  return e;
}

// Each answer scores its column, 1 to 3, so three answers give 3 to 9. The table starts at score
// 3, hence the index score - 3: a score of 7 reads expected[4], product 3.
TEST(QuizProduct, EveryScoreChoosesAProductAndEachProductIsReached) {
  const int expected[] = {1, 1, 2, 2, 3, 4, 4};  // scores 3 to 9
  for (int score = 3; score <= 9; ++score) EXPECT_EQ(productFor(score), expected[score - 3]) << score;
}

class Quiz : public adtest::AdFixture<> {
 protected:
  // The template is registered before the package is built, since the build looks it up by its
  // md5. The web view's calls are cleared last, so a test counts only what its own taps cause.
  void SetUp() override {
    AdFixture::SetUp();
    registerQuizAd();
    ASSERT_TRUE(build(kQuizMd5, quizPackage()));
    host().webView().clear();
  }
  // The accessors below find nodes by their place among the children, so a change in the order the
  // ad adds them must be followed here. Choices and products count from 1; the bottles are
  // children 1 to 4 of the info side, which is why bottle(p) subtracts nothing.
  object& mainside() { return *root_->children.at(0); }
  object& infoside() { return *root_->children.at(1); }
  object& webside() { return *root_->children.at(2); }
  object& icon(int i) { return *mainside().children.at(1)->children.at(static_cast<size_t>(i - 1)); }
  object& mark(int i) { return *icon(i).children.at(2); }
  object& bottle(int p) { return *infoside().children.at(static_cast<size_t>(p)); }
  focusable& logo() { return dynamic_cast<focusable&>(*mainside().children.at(2)); }
  focusable& www() { return dynamic_cast<focusable&>(*infoside().children.at(5)); }
  focusable& toggle() { return dynamic_cast<focusable&>(*infoside().children.at(6)); }
  // The screen point of choice i's button: icons at y -40, the button at y -9 in its icon.
  void tapChoice(int i) {
    tapAt(screenWidth / 2 + icon(i).position.x, screenHeight / 2 - 40 + icon(i).position.y - 9);
    frame();
  }
  // Taps a node at its absolute position, which is measured from the screen's centre, while tapAt
  // takes screen coordinates.
  void tapNode(const object& n) {
    tapAt(screenWidth / 2 + n.absolutex(), screenHeight / 2 + n.absolutey());
    frame();
  }
  int marksShown() {
    runMs(300);
    int n = 0;
    for (int i = 1; i <= 9; ++i) n += mark(i).alpha == 1 ? 1 : 0;
    return n;
  }
  // The three choices must lie in different rows: a second one in the same row would replace the
  // first and leave the quiz incomplete.
  void complete(int a, int b, int c) {
    tapChoice(a);
    tapChoice(b);
    tapChoice(c);
    runMs(300);
  }
  // Taps the logo whether or not it may turn, so the same call also proves that nothing happens
  // too early. The 800 ms let a turn finish.
  void turn() {
    tapAt(screenWidth / 2, screenHeight / 2 + 363);
    runMs(800);
  }
};

TEST_F(Quiz, TapSequencesKeepOneAnswerPerRow) {
  struct Case {
    std::vector<int> taps;
    std::vector<int> selected;
  };
  // Rows are 1-3, 4-6 and 7-9. A repeated tap clears its own choice, and another choice in the row
  // replaces it: in 2, 4, 8, 6 the 6 pushes out the 4, leaving 2, 6 and 8.
  const Case cases[] = {
      {{1}, {1}},       {{1, 1}, {}},  {{1, 1, 1}, {1}},       {{1, 3}, {3}},
      {{4, 6, 5}, {5}}, {{7, 9}, {9}}, {{1, 5, 9}, {1, 5, 9}}, {{2, 4, 8, 6}, {2, 6, 8}},
  };
  for (const Case& c : cases) {
    // Builds the ad anew for each case, so no answer carries over from the one before.
    SetUp();
    std::string trace;
    for (int t : c.taps) trace += std::to_string(t) + " ";
    SCOPED_TRACE(trace);
    for (int t : c.taps) tapChoice(t);
    runMs(300);
    for (int i = 1; i <= 9; ++i) {
      const bool want = std::find(c.selected.begin(), c.selected.end(), i) != c.selected.end();
      EXPECT_EQ(mark(i).alpha, want ? 1 : 0) << "choice " << i;
    }
  }
}

TEST_F(Quiz, TheLogoTurnsOnlyAfterCompletionAndTheProductFollowsTheScore) {
  turn();
  EXPECT_EQ(root_->rotate.y, 0) << "no turn before three answers";
  // Both buttons belong to the info side, so while the main side faces the user their taps must
  // not reach the web view.
  tapNode(toggle());
  tapNode(www());
  EXPECT_TRUE(host().webView().calls().empty());
  complete(1, 4, 8);  // columns 1 + 1 + 2 = 4: product 1
  EXPECT_TRUE(logo().active);
  turn();
  EXPECT_NEAR(root_->rotate.y, std::numbers::pi, 1e-9);
  EXPECT_TRUE(infoside().active);
  EXPECT_FALSE(mainside().active);
  EXPECT_EQ(bottle(1).position.x, 0);
  // The products not chosen wait one screen width to the right.
  for (int p = 2; p <= 4; ++p) EXPECT_EQ(bottle(p).position.x, screenWidth) << p;
}

TEST_F(Quiz, SwitchFromFourBringsOneFromTheRight) {
  complete(3, 6, 9);  // 9: product 4
  turn();
  EXPECT_EQ(bottle(4).position.x, 0);
  tapAt(screenWidth / 2, screenHeight / 2 + 352);
  frame();
  // Part way through the slide both bottles are off centre; the further 500 ms bring it to its
  // end.
  runMs(400);
  EXPECT_GT(bottle(1).position.x, 0) << "product 1 comes in from the right";
  EXPECT_LT(bottle(4).position.x, 0);
  runMs(500);
  EXPECT_EQ(bottle(1).position.x, 0);
  EXPECT_EQ(bottle(4).position.x, -screenWidth);
}

TEST_F(Quiz, CloseIsIgnoredWhileTheWebPageFadesIn) {
  complete(2, 5, 8);
  turn();
  // The turned root and the side turned within it: the web button shows where it is placed.
  tapAt(screenWidth / 2 + (screenWidth / 2 - 74), screenHeight / 2 - 352);
  frame();
  ASSERT_TRUE(webside().visible);
  const auto calls = host().webView().calls();
  bool opened = false;
  for (const auto& c : calls) opened = opened || c.find(host::platform().settings->quizWebUrl) != std::string::npos;
  EXPECT_TRUE(opened);
  runMs(300);
  const object& close = *webside().children.back();
  tapAt(screenWidth / 2 + close.position.x, screenHeight / 2 + close.position.y);
  frame();
  EXPECT_TRUE(webside().visible) << "a close during the 800 ms fade-in does nothing";
  // With the 300 ms above this makes 900 ms, past the fade-in, so the same tap now closes the
  // page.
  runMs(600);
  tapAt(screenWidth / 2 + close.position.x, screenHeight / 2 + close.position.y);
  frame();
  EXPECT_FALSE(webside().visible);
  // The close button lies over the web button: the closing tap does not open the page again.
  int opens = 0;
  for (const auto& c : host().webView().calls()) opens += c.find("open ") != std::string::npos ? 1 : 0;
  EXPECT_EQ(opens, 1);
  EXPECT_TRUE(infoside().active) << "back on the info side";
}

}  // namespace
}  // namespace zt::quiz
