// The side flip drawn with real GL: only the side that faces the viewer shows (pixels read
// back), the leaving side takes no taps from the start of the turn, the arriving side only
// after its end, and the variants (one way, hiding the side that left, arriving first).
#include "framework/adkit/side_flip.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/focusable.h"
#include "tests/testkit/framework_test.h"

namespace zt::adkit {
namespace {

using Rgba = std::array<int, 4>;
constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// Fixture with two opaque 300 x 300 sides, red in front and blue behind, under one turning node,
// so a single pixel tells which side is drawn. Each button is a child of its side, so a side's
// state also decides whether its button can be tapped.
class SideFlip : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root_ = object::create("root");
    turning_ = root_->add(object::create("card"));
    front_ = turning_->add(object::create("front"));
    front_->add(rectangle::create(300, 300, Colour{1, 0, 0}));
    frontButton_ = front_->add(button("front button", frontClicks_));
    back_ = turning_->add(object::create("back"));
    back_->add(rectangle::create(300, 300, Colour{0, 0, 1}));
    backButton_ = back_->add(button("back button", backClicks_));
    openScene(root_);
  }
  // The click handler holds a reference to the fixture's counter, so a test reads taps straight
  // from the member; the counter has to live as long as the button can be tapped.
  static std::shared_ptr<focusable> button(const char* name, int& clicks) {
    auto b = focusable::create(name);
    b->size = size2{100, 100};
    b->position = vec3{0, 100, 0};  // on the axis of the turn: the same place on both sides
    b->click = [&clicks](double, double) { ++clicks; };
    return b;
  }
  // The middle of the 480 x 854 screen is (240, 427) and the buttons sit 100 below it, hence y =
  // 527. Both buttons share this point, so a tap tells by the counter it raises which side took
  // it.
  void tapButtons() { tapAt(240, 527); }
  std::shared_ptr<object> root_, turning_, front_, back_;
  std::shared_ptr<focusable> frontButton_, backButton_;
  int frontClicks_ = 0, backClicks_ = 0;
};

TEST_F(SideFlip, OnlyTheFacingSideShowsAndTakesTaps) {
  side_flip flip(turning_, front_, back_, {.timeMs = 1000});
  frame();
  EXPECT_EQ(pixel(240, 427), kRed) << "the back side, turned by pi, is culled";
  tapButtons();
  EXPECT_EQ(frontClicks_, 1);
  EXPECT_EQ(backClicks_, 0) << "the back side starts inactive";

  ASSERT_TRUE(flip.flip());
  EXPECT_FALSE(front_->active) << "the leaving side is off before the turn";
  EXPECT_FALSE(flip.flip()) << "no second turn during the turn";
  // Taps land about 300 and 600 ms into the 1000 ms turn, and neither side may count one. The last
  // 450 ms bring the total to 1050, just past the end.
  runMs(300);
  tapButtons();
  runMs(300);
  tapButtons();
  EXPECT_EQ(frontClicks_, 1);
  EXPECT_EQ(backClicks_, 0) << "a tap on the back side's button before the turn ends does nothing";
  runMs(450);
  EXPECT_FALSE(flip.turning());
  EXPECT_TRUE(flip.showingBack());
  EXPECT_EQ(pixel(240, 427), kBlue) << "the back side faces the viewer, the front is culled";
  tapButtons();
  EXPECT_EQ(backClicks_, 1);
  EXPECT_EQ(frontClicks_, 1);

  ASSERT_TRUE(flip.flip()) << "both ways";
  runMs(1100);
  EXPECT_EQ(pixel(240, 427), kRed);
  EXPECT_FALSE(back_->active);
  tapButtons();
  EXPECT_EQ(frontClicks_, 2);
  EXPECT_EQ(backClicks_, 1);
}

TEST_F(SideFlip, OneWayFlipsOnceAndCanHideTheSideThatLeft) {
  side_flip flip(turning_, front_, back_, {.timeMs = 600, .bothWays = false, .hideLeavingAfter = true});
  ASSERT_TRUE(flip.flip());
  runMs(300);
  EXPECT_TRUE(front_->visible) << "hidden only after the turn";
  // 300 + 400 = 700 ms, past the 600 ms turn; the leaving side may lose its visibility only now,
  // since it has to be drawn while it turns away.
  runMs(400);
  EXPECT_FALSE(front_->visible);
  EXPECT_TRUE(back_->active);
  EXPECT_FALSE(flip.flip()) << "one way";
  EXPECT_EQ(pixel(240, 427), kBlue);
}

TEST_F(SideFlip, AnArrivingSideShownFirstWaitsForTheTurnInAnInactiveContainer) {
  // Hidden by hand first, so that its visibility right after flip() can come only from
  // arriveBefore.
  back_->visible = false;
  side_flip flip(turning_, front_, back_, {.timeMs = 500, .hideLeavingAfter = true, .arriveBefore = true});
  ASSERT_TRUE(flip.flip());
  EXPECT_TRUE(back_->visible);
  EXPECT_TRUE(back_->active);
  // Here the arriving side is itself active at once, so the block on taps has to come from its
  // parent. The parent must be switched on again at the end, or the back button would stay dead.
  EXPECT_FALSE(turning_->active) << "nothing under the turning node takes taps during the turn";
  runMs(250);
  tapButtons();
  EXPECT_EQ(backClicks_, 0);
  runMs(300);
  EXPECT_TRUE(turning_->active);
  EXPECT_FALSE(front_->visible);
  tapButtons();
  EXPECT_EQ(backClicks_, 1);
}

TEST_F(SideFlip, TheArrivalHookRunsOnceAtEachTurnsEndWithTheSidesAlreadySet) {
  std::vector<std::pair<bool, bool>> arrivals;  // (toBack, the arriving side active then)
  // The hook keeps a reference to arrivals, which is therefore declared before the flip and
  // outlives it. It reads the active flag inside the call, which proves that the sides are set
  // before the hook runs.
  side_flip flip(turning_, front_, back_, {.timeMs = 400, .onArrive = [this, &arrivals](bool toBack) {
                                             arrivals.emplace_back(toBack, (toBack ? back_ : front_)->active);
                                           }});
  ASSERT_TRUE(flip.flip());
  runMs(200);
  EXPECT_TRUE(arrivals.empty()) << "not before the end";
  runMs(300);
  ASSERT_TRUE(flip.flip());
  runMs(500);
  EXPECT_EQ(arrivals, (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}}));
}

TEST_F(SideFlip, ARemovedTurnEndsWithItsNode) {
  side_flip flip(turning_, front_, back_, {.timeMs = 500});
  ASSERT_TRUE(flip.flip());
  // The test gives up its own pointers as well, so gone can expire only if neither the flip nor
  // its running turn still owns the node after 600 ms. A later flip() has to find the node missing
  // and return false.
  turning_->removeSelf();
  std::weak_ptr<object> gone = turning_;
  turning_.reset();
  front_.reset();
  back_.reset();
  runMs(600);
  EXPECT_TRUE(gone.expired());
  EXPECT_FALSE(flip.flip()) << "nothing left to turn";
}

}  // namespace
}  // namespace zt::adkit
