/*
 * Drives the shared director one frame or one touch at a time, first for its frame passes and
 * scene stack, then for how touch points become presses, drags, swipes and pinches. Nodes report
 * through callbacks into string lists, so the tests check order as well as content. Simulated time
 * decides how far a fade has got and how fast a move counts as, which makes the waits between
 * calls part of each case. The director is reached as a single instance that keeps its stack, its
 * running switch and its pointer stealer from one call to the next.
 */
#include "framework/core/scene.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

class Director : public testkit::FrameworkTest {
 protected:
  scene& director() { return scene::instance(); }
  std::vector<std::string> seen;
};

// A node whose refresh is recorded, as a render-to-texture node's would be.
class Refreshing : public object {
 public:
  // The list is borrowed from the fixture, so it has to outlive the node.
  Refreshing(std::vector<std::string>* seen) : object("refreshing"), seen_(seen) {}
  void updateFbo() override { seen_->push_back("refresh"); }

 private:
  std::vector<std::string>* seen_;
};

TEST_F(Director, AFrameRefreshesQueuedNodesDrawsTheSceneThenRemoves) {
  auto root = object::create("root");
  auto child = root->add(object::create("child"));
  root->step = [&](double) {
    seen.push_back("scene");
    // The step asks for the removal while the scene is being drawn, yet "removed" is expected
    // after "scene": unload waits for the removal pass. The step runs again in the second frame,
    // where the parent check keeps it from removing a child that is already out of the tree.
    if (child->parent) child->removeSelf();
  };
  child->unload = [&] { seen.push_back("removed"); };
  openScene(root);
  // This node is never added to the tree, so its refresh can come from the queue alone.
  director().addFboUpdate(make<Refreshing>(&seen));
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"refresh", "scene", "removed"}));
  seen.clear();
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"scene"})) << "the queues empty after their pass";
}

// Queues itself again from inside the refresh pass.
class Requeueing : public object {
 public:
  explicit Requeueing(int* refreshes) : object("requeueing"), refreshes_(refreshes) {}
  void updateFbo() override {
    ++*refreshes_;
    // shared_from_this works only on a node already owned by a shared_ptr, which is why the test
    // builds it with make. It returns a pointer to a base type, hence the cast.
    scene::instance().addFboUpdate(std::static_pointer_cast<object>(shared_from_this()));
  }

 private:
  int* refreshes_;
};

TEST_F(Director, RefreshesQueuedDuringTheRefreshPassAreDropped) {
  openScene(object::create("root"));
  int refreshes = 0;
  director().addFboUpdate(make<Requeueing>(&refreshes));
  frame();
  frame();
  // The first frame runs the one refresh; the request made during it does not survive into the
  // second frame, so a node cannot keep itself queued this way.
  EXPECT_EQ(refreshes, 1);
}

TEST_F(Director, TheFirstSceneOpensWithoutAFade) {
  auto root = object::create("first");
  openScene(root);
  EXPECT_EQ(root->alpha, 1);
  EXPECT_TRUE(root->active);
  // The other scene is the second party of a running switch, so null here means that no fade was
  // started.
  EXPECT_EQ(director().otherScene(), nullptr);
  EXPECT_TRUE(continuousRender) << "opening a scene requests a repaint";
  EXPECT_TRUE(logged("scene:openScene(first"));
}

TEST_F(Director, OpeningASecondSceneFadesItInOverTheFirst) {
  auto first = object::create("first");
  auto second = object::create("second");
  openScene(first);
  openScene(second);
  // The hooks are set after both scenes are open, and each one records a draw, so the list gives
  // the drawing order from bottom to top.
  first->postDraw = [&](double) { seen.push_back("first"); };
  second->postDraw = [&](double) { seen.push_back("second"); };
  EXPECT_FALSE(first->active);
  EXPECT_TRUE(second->active) << "the new scene takes input at once";
  EXPECT_EQ(second->alpha, 0);
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"})) << "old scene below, new one fades in over it";
  // 300 ms is enough for the fade to finish. From then on the covered scene is no longer drawn, as
  // the single entry of the last frame shows.
  runMs(300);
  EXPECT_EQ(second->alpha, 1);
  EXPECT_EQ(director().otherScene(), nullptr);
  EXPECT_TRUE(logged("scene:switchDone()"));
  seen.clear();
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"second"}));
}

class Focusing : public object {
 public:
  explicit Focusing(std::vector<std::string>* seen) : object("focusing"), seen_(seen) {}
  void scenefocus() override { seen_->push_back("scenefocus"); }
  void scenedefocus() override { seen_->push_back("scenedefocus"); }

 private:
  std::vector<std::string>* seen_;
};

TEST_F(Director, ClosingTheTopSceneFadesItOutOverTheRevealedOne) {
  auto below = make<Focusing>(&seen);
  auto top = object::create("top");
  // A weak pointer watches the scene without keeping it alive, so it can tell when the director
  // lets go.
  std::weak_ptr<object> topAlive = top;
  openScene(below);
  openScene(top);
  runMs(300);
  // Drops what the opening recorded, so that a scenefocus found at the end must come from the
  // close.
  seen.clear();
  top->postDraw = [&](double) { seen.push_back("top drawn"); };
  below->postDraw = [&](double) { seen.push_back("below drawn"); };
  director().closeScene();
  // From here the director alone keeps the closed scene alive. It must hold it through the fade,
  // because the next frame still draws it.
  top.reset();
  EXPECT_EQ(director().scenestack.size(), 1u) << "popped at once";
  EXPECT_FALSE(below->active) << "the revealed scene ignores input until the switch ends";
  frame();
  // The exact match also shows that scenefocus has not been sent by the first frame of the fade;
  // it comes later in the switch.
  EXPECT_EQ(seen, (std::vector<std::string>{"below drawn", "top drawn"}));
  runMs(300);
  EXPECT_TRUE(below->active);
  EXPECT_TRUE(topAlive.expired()) << "the closed scene is released";
  EXPECT_TRUE(logged("remove previous scene: 1"));
  // Searched for rather than compared, since the frames of the fade add a varying number of draw
  // entries around it.
  EXPECT_NE(std::find(seen.begin(), seen.end(), "scenefocus"), seen.end());
}

TEST_F(Director, ClosingTheLastSceneEndsTheProcessWithoutAFade) {
  auto root = object::create("only");
  bool unloaded = false;
  root->unload = [&] { unloaded = true; };
  openScene(root);
  root.reset();
  director().closeScene();
  // No frame has run since closeScene, so the unload happened inside that call and did not wait
  // for a removal pass.
  EXPECT_TRUE(unloaded);
  EXPECT_TRUE(director().scenestack.empty());
  EXPECT_TRUE(host().quitRequested());
  EXPECT_TRUE(logged("closescene"));
}

TEST_F(Director, EventsWithoutASceneAreIgnored) {
  director().back();
  director().keydown({66, ""});
  director().pause();
  press(10, 10);
  release(10, 10);
  EXPECT_TRUE(director().scenestack.empty());
  EXPECT_FALSE(host().quitRequested()) << "a back without a scene closes nothing";
  EXPECT_TRUE(logLines().empty());
}

TEST_F(Director, ReplacingASceneFadesTheNewOneInThenDropsThePrevious) {
  auto first = make<Focusing>(&seen);
  auto second = object::create("second");
  std::weak_ptr<object> firstAlive = first;
  bool firstUnloaded = false;
  first->unload = [&] { firstUnloaded = true; };
  director().replaceScene(first);
  EXPECT_EQ(first->alpha, 1) << "with nothing to replace it opens without a fade";
  EXPECT_EQ(director().otherScene(), nullptr);
  director().replaceScene(second);
  EXPECT_TRUE(logged("scene:replaceScene(second"));
  EXPECT_TRUE(first->active) << "unlike openScene, the replaced scene keeps its input during the fade";
  EXPECT_EQ(second->alpha, 0);
  EXPECT_EQ(director().otherScene(), first.get());
  // Unlike closeScene, which pops at once, a replacement keeps both scenes on the stack until the
  // fade is over; only then does the size go back to 1.
  EXPECT_EQ(director().scenestack.size(), 2u);
  first->postDraw = [&](double) { seen.push_back("first"); };
  second->postDraw = [&](double) { seen.push_back("second"); };
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
  // The test gives up its own pointer so that the expiry check below depends on the director
  // alone.
  first.reset();
  runMs(300);
  ASSERT_EQ(director().scenestack.size(), 1u);
  EXPECT_EQ(director().currentScene(), second.get());
  EXPECT_EQ(director().otherScene(), nullptr);
  EXPECT_TRUE(logged("replace previous scene: 1"));
  EXPECT_NE(std::find(seen.begin(), seen.end(), "scenedefocus"), seen.end());
  EXPECT_TRUE(firstAlive.expired()) << "the replaced scene is released";
  EXPECT_TRUE(firstUnloaded);
  EXPECT_EQ(second->alpha, 1);
}

// The director's frame-boundary checks stop a debug build at the first frame after the
// fault, with a message that names what was probably forgotten.
TEST_F(Director, DebugBuildsStopAtAFrameWhoseInvariantsDoNotHold) {
#ifdef NDEBUG
  // GTEST_SKIP returns from the test, so the death cases below are compiled in release builds but
  // not run.
  GTEST_SKIP() << "the frame checks are compiled out of release builds";
#endif
  // In this style each death statement starts the test binary afresh and runs the test again up to
  // that point, instead of continuing in a fork that lacks the other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the GL driver runs threads
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing and get the root as
    // an argument.
    void (*breakIt)(object& root);
    const char* message;
  };
  // Pushing into children bypasses add, so the child is never linked to its parent. GL_TEXTURE_2D
  // is not a valid glEnable capability in OpenGL ES 2, so that call leaves GL_INVALID_ENUM
  // pending.
  const Case cases[] = {
      {"a child pushed into a list by hand", [](object& root) { root.children.push_back(object::create("pushed")); },
       "broken tree link"},
      {"a GL error left pending", [](object&) { glEnable(GL_TEXTURE_2D); }, "GL error is pending"},
      {"the director drawn from inside a frame",
       [](object& root) { root.step = [](double) { scene::instance().draw(); }; }, "inside a frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = object::create("root");
    openScene(root);
    // One frame before the break shows that the setup passes the checks, so the death that follows
    // is due to the break.
    frame();
    EXPECT_DEATH(
        {
          c.breakIt(*root);
          frame();
        },
        c.message);
    // The break happened only in the child process, but the parent still has this root open.
    // Dropping the director lets the next case start with an empty stack and no fade.
    scene::destroyInstance();
  }
}

class Touch : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root = object::create("root");
    root->absolutePress = [this](double x, double y) { seen.push_back("press " + xy(x, y)); };
    root->absoluteDrag = [this](double x, double y) { seen.push_back("drag " + xy(x, y)); };
    root->absoluteRelease = [this](double x, double y) { seen.push_back("release " + xy(x, y)); };
    root->swipeLeft = [this](double s) { return swiped("left", s); };
    root->swipeRight = [this](double s) { return swiped("right", s); };
    root->swipeUp = [this](double s) { return swiped("up", s); };
    root->swipeDown = [this](double s) { return swiped("down", s); };
    root->pinchrelativePress = [this](double, double, double d, double a) { pinch("pinchpress", d, a); };
    root->pinchrelativeDrag = [this](double, double, double d, double a) { pinch("pinchdrag", d, a); };
    root->pinchrelativeRelease = [this](double, double, double d, double a) { pinch("pinchrelease", d, a); };
    openScene(root);
  }
  // lround rounds to the nearest whole number, so a y of 853.33 is recorded as 853.
  static std::string xy(double x, double y) {
    return std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
  }
  // The return value tells the director whether the swipe was consumed, and with it whether a
  // release is still dispatched.
  bool swiped(const std::string& d, double speed) {
    swipes.push_back(d + " " + std::to_string(speed));
    return consumeSwipes;
  }
  void pinch(const std::string& what, double distance, double angle) {
    seen.push_back(what + " " + std::to_string(std::lround(distance)) + " " + std::to_string(angle));
  }
  double smoothedX() { return scene::instance().smoothedDirection().x; }

  std::shared_ptr<object> root;
  std::vector<std::string> seen, swipes;
  bool consumeSwipes = false;
};

// The drag entry appears without any move because a press is followed at once by a drag to the
// same point.
TEST_F(Touch, ATapIsASwipeDownOfSpeedZeroThenARelease) {
  press(100, 200);
  advanceMs(50);
  release(100, 200);
  EXPECT_EQ(swipes, (std::vector<std::string>{"down 0.000000"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"press 100,200", "drag 100,200", "release 100,200"}));
}

TEST_F(Touch, AFastFortyPixelMoveIsAFullSwipeLeftThatConsumesTheRelease) {
  consumeSwipes = true;
  press(100, 200);
  advanceMs(16);
  move(140, 200);
  // Full speed is reached at 0.08 of the screen width, 38.4 on a width of 480. The move of 40 is
  // above that, and 40 / 38.4 is capped to 1. A move toward larger x arrives at swipeLeft.
  EXPECT_DOUBLE_EQ(smoothedX(), 40);
  advanceMs(48);
  release(140, 200);
  EXPECT_EQ(swipes, (std::vector<std::string>{"left 1.000000"}));
  EXPECT_EQ(seen.back(), "drag 140,200") << "a consumed swipe dispatches no release";
}

// The root is the target here and its handler returns consumeSwipes, still false, so the release
// goes out although the child's handler would return true.
TEST_F(Touch, OnlyTheTargetsOwnSwipeResultCounts) {
  auto child = root->add(object::create("child"));
  child->swipeLeft = [](double) { return true; };
  press(100, 200);
  advanceMs(16);
  move(140, 200);
  release(140, 200);
  EXPECT_EQ(seen.back(), "release 140,200");
}

TEST_F(Touch, SmoothingFollowsFasterMovesAtOnceAndSlowerOnesOverTime) {
  press(0, 400);
  struct Step {
    double waitMs, dx;
    double smoothedAfter;
  };
  // The elapsed time eases the value toward the previous move, not the new one. In the third step
  // the previous move was 30 itself, so 30 stays; in the fourth it was 10, so 32 ms give 30 - 32 /
  // 60 * 20 = 19.33.
  const Step steps[] = {
      {16, 20, 20},                   // a first move sets it
      {16, 30, 30},                   // faster in the same direction raises it
      {16, 10, 30},                   // slower leaves it...
      {32, 10, 30 - 32.0 / 60 * 20},  // ...until time eases it: dt/60 of the way toward 10
      {16, -5, -5},                   // a reversal takes the new direction at once
  };
  double x = 0;
  for (const Step& s : steps) {
    advanceMs(s.waitMs);
    // The steps give differences while move takes a position, so x adds them up.
    x += s.dx;
    move(x, 400);
    EXPECT_NEAR(smoothedX(), s.smoothedAfter, 1e-9) << "after a move of " << s.dx;
  }
}

TEST_F(Touch, ALateReleaseSeesOnlyTheLastMovesSpeed) {
  press(0, 400);
  advanceMs(16);
  move(60, 400);  // a fast peak
  advanceMs(16);
  move(70, 400);  // then slow: 10 px per frame
  // 64 ms is more than the 60 ms that easing needs, so nothing of the peak of 60 is left and the
  // speed is 10 / 38.4, about 0.26.
  advanceMs(64);
  release(70, 400);
  EXPECT_EQ(swipes, (std::vector<std::string>{"left " + std::to_string(10 / (screenWidth * 0.08))}));
}

TEST_F(Touch, PointsAreMappedThroughTheLetterbox) {
  // The layout is 480 by 853.33. At the full surface width of 1080 it would need 1920 rows, but
  // there are 1794, so it cannot fill the width and the offset matters.
  screenHeight = 480.0 * 1920 / 1080;
  fitSurface(1080, 1794);
  scene::instance().touch({{layoutOffset.x, layoutOffset.y}}, host::kTouchPress);
  scene::instance().touch({{layoutOffset.x + layoutWidth, layoutOffset.y + layoutHeight}}, host::kTouchMove);
  // The entry in between is the drag that follows the press. The count is asserted because the
  // lines below index into the list.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "press 0,0");
  EXPECT_EQ(seen[2], "drag 480,853");
}

TEST_F(Touch, TwoOrMorePointsAreAPinchOfTheFirstTwo) {
  auto& d = scene::instance();
  // The first two points are 100 apart along y, which gives the angle pi / 2; the third is
  // ignored. Moving the second point to (200, 100) keeps the distance and turns the angle to 0.
  d.touch({{100, 100}, {100, 200}, {999, 999}}, host::kTouchPress);
  d.touch({{100, 100}, {200, 100}}, host::kTouchMove);
  d.touch({{100, 100}, {200, 100}}, host::kTouchRelease);
  const std::string down = std::to_string(std::numbers::pi / 2);
  EXPECT_EQ(seen, (std::vector<std::string>{"pinchpress 100 " + down, "pinchdrag 100 " + down, "pinchdrag 100 0.000000",
                                            "pinchrelease 100 0.000000"}));
  EXPECT_TRUE(swipes.empty()) << "pinches are never classified as swipes";
}

TEST_F(Touch, AStealerTakesEveryEventUntilTheNextSingleRelease) {
  auto thief = root->add(object::create("thief"));
  std::vector<std::string> thiefSeen;
  // The thief has no drag handler, so the drag that follows a press leaves no entry in its list.
  thief->absolutePress = [&](double, double) { thiefSeen.push_back("press"); };
  thief->pinchrelativeRelease = [&](double, double, double, double) { thiefSeen.push_back("pinchrelease"); };
  thief->absoluteRelease = [&](double, double) { thiefSeen.push_back("release"); };
  scene::instance().stealPointers(*thief);
  seen.clear();
  press(400, 800);
  scene::instance().touch({{1, 1}, {2, 2}}, host::kTouchRelease);  // a pinch keeps the stealer
  scene::instance().touch({{1, 1}}, host::kTouchCancel);           // so does a cancel
  EXPECT_EQ(scene::instance().getpointerStealer(), thief.get());
  release(400, 800);
  EXPECT_EQ(scene::instance().getpointerStealer(), nullptr);
  EXPECT_TRUE(seen.empty()) << "the scene root sees nothing while the stealer holds the pointers";
  EXPECT_EQ(thiefSeen, (std::vector<std::string>{"press", "pinchrelease", "release"}));
}

TEST_F(Touch, AnEventWithoutPointsOrACancelDispatchesNothing) {
  scene::instance().touch({}, host::kTouchPress);
  scene::instance().touch({}, host::kTouchRelease);
  scene::instance().touch({{5, 5}}, host::kTouchCancel);
  EXPECT_TRUE(seen.empty());
  // Swipes are checked as well because a single release normally classifies one, even for a tap.
  EXPECT_TRUE(swipes.empty());
}

}  // namespace
}  // namespace zt
