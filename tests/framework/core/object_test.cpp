/*
 * Drives scenes frame by frame and checks when a node's hooks run, when it leaves the tree and who
 * still owns it. In a frame a visible node steps, updates and starts drawing before its children
 * do the same. Removal hides a node at once, while taking it out of the list and unloading it wait
 * until the drawing is done. The camera root tests cover a node whose parent is null though a list
 * still holds it. The focus tests send presses, moves and releases through the scene and compare
 * the order of the hooks.
 */
#include "framework/core/object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/scene.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/focusable.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

class Frame : public testkit::FrameworkTest {
 protected:
  // A node that records its frame hooks as "name:hook".
  std::shared_ptr<object> recorded(const std::string& name) {
    auto n = object::create(name);
    n->step = [this, name](double) { seen.push_back(name + ":step"); };
    n->postStep = [this, name] { seen.push_back(name + ":postStep"); };
    n->postUpdate = [this, name] { seen.push_back(name + ":postUpdate"); };
    n->preDraw = [this, name](double) { seen.push_back(name + ":preDraw"); };
    n->postDraw = [this, name](double) { seen.push_back(name + ":postDraw"); };
    n->unload = [this, name] { seen.push_back(name + ":unload"); };
    return n;
  }
  std::vector<std::string> seen;
};

TEST_F(Frame, DrawRunsStepTweensUpdateThenChildrenInOrder) {
  auto root = recorded("root");
  root->add(recorded("a"));
  root->add(recorded("b"));
  openScene(root);
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"root:step", "root:postStep", "root:postUpdate", "root:preDraw", "a:step",
                                            "a:postStep", "a:postUpdate", "a:preDraw", "a:postDraw", "b:step",
                                            "b:postStep", "b:postUpdate", "b:preDraw", "b:postDraw", "root:postDraw"}));
  seen.clear();
  root->reverseDrawOrder = true;
  frame();
  ASSERT_GE(seen.size(), 6u);
  // Entries 0 to 3 are the root's own step, postStep, postUpdate and preDraw, so entry 4 belongs
  // to the child drawn first.
  EXPECT_EQ(seen[4], "b:step");
}

TEST_F(Frame, AHiddenNodeStillStepsAndAnimatesButItsSubtreeStops) {
  auto root = object::create("root");
  auto hidden = root->add(recorded("hidden"));
  auto child = hidden->add(recorded("child"));
  hidden->visible = false;
  hidden->anim.animate(*hidden, {.to = {{hidden->alpha, 0}}, .time = 32});
  child->anim.animate(*child, {.to = {{child->alpha, 0}}, .time = 32});
  openScene(root);
  // 64 ms is twice the length of the tweens, so an alpha still at 1 means that the tween did not
  // run, not that it needed more time.
  runMs(64);
  EXPECT_EQ(hidden->alpha, 0) << "its own tweens run";
  EXPECT_EQ(child->alpha, 1) << "the child's do not";
  for (const std::string& s : seen) EXPECT_NE(s, "child:step");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "hidden:preDraw"), 0);
}

TEST_F(Frame, TheStepTimeIsCappedAtSixtyMilliseconds) {
  auto root = object::create("root");
  std::vector<double> steps;
  root->step = [&](double dt) { steps.push_back(dt); };
  openScene(root);
  frame();
  advanceMs(500);
  frame();
  ASSERT_EQ(steps.size(), 2u);
  // The 500 ms gap is cut to 60, so after a stall motion driven by step falls behind instead of
  // jumping.
  EXPECT_EQ(steps[1], 60);
}

TEST_F(Frame, RemoveSelfHidesAtOnceAndUnloadsTheSubtreeAfterTheFrameChildrenFirst) {
  auto root = object::create("root");
  auto doomed = root->add(recorded("doomed"));
  doomed->add(recorded("c1"));
  doomed->add(recorded("c2"));
  auto after = root->add(recorded("after"));
  // A sibling drawn first removes the node; it must not be drawn later in the same frame.
  auto remover = root->add(object::create("remover"), 1);
  // Index 1 puts remover ahead of doomed, so the removal happens after the frame has begun but
  // before doomed has had its turn.
  remover->step = [&](double) {
    // Carrying out the removal clears the parent, so this step would do nothing in a later frame.
    if (!doomed->parent) return;
    doomed->anim.animate(*doomed, {.to = {{doomed->alpha, 0}}, .time = 1000});
    doomed->removeSelf();
    EXPECT_EQ(doomed->anim.animations(), 0u) << "removeSelf stops the node's tweens";
    EXPECT_FALSE(doomed->visible);
  };
  openScene(root);
  frame();
  // doomed takes its step and postStep, then stops before postUpdate because it is hidden; c1 and
  // c2 show up only through their unloads.
  const std::vector<std::string> want{"doomed:step",      "doomed:postStep", "after:step",     "after:postStep",
                                      "after:postUpdate", "after:preDraw",   "after:postDraw", "c2:unload",
                                      "c1:unload",        "doomed:unload"};
  EXPECT_EQ(seen, want) << "a hidden node still steps; unloads run after the frame, children last to first";
  EXPECT_EQ(root->children.size(), 2u);
  EXPECT_EQ(doomed->parent, nullptr);
}

TEST_F(Frame, DestroyingANodeRunsItsUnloadWhetherOrNotItWasRemoved) {
  auto root = object::create("root");
  root->add(recorded("kept"));
  // Nothing else holds kept, so it dies with the root, and its unload runs without a frame or a
  // removal.
  root.reset();
  EXPECT_EQ(seen, (std::vector<std::string>{"kept:unload"}));
}

TEST_F(Frame, ARemovedNodeUnloadsOnceAtRemovalAndAgainAtDestruction) {
  auto root = object::create("root");
  auto n = root->add(recorded("n"));
  openScene(root);
  n->removeSelf();
  n->removeSelf();  // twice in one frame: unloaded once
  frame();
  auto unloads = [&] { return std::count(seen.begin(), seen.end(), "n:unload"); };
  EXPECT_EQ(unloads(), 1);
  // The tree let go of the node during the frame, so this drops the last reference. An unload hook
  // must therefore tolerate a second run, one that comes while its node is being destroyed.
  n.reset();
  EXPECT_EQ(unloads(), 2);
}

TEST_F(Frame, ANodeRemovedFromAnotherNodesUnloadLeavesTheTreeInTheSameFrame) {
  auto root = object::create("root");
  auto first = root->add(object::create("first"));
  auto second = root->add(object::create("second"));
  // Another node is held weakly: it may be gone by the time this unload runs again.
  std::weak_ptr<object> other = second;
  first->unload = [other] {
    if (auto node = other.lock()) node->removeSelf();
  };
  int presses = 0;
  second->absolutePress = [&](double, double) { ++presses; };
  // Leaves the root's list as the only owner, so the node is really gone once it is taken out.
  second.reset();
  openScene(root);
  // The unload of first runs after the drawing and asks for another removal at that point.
  // Requests made during the unloading have to be picked up as well, or second would stay in the
  // list after the frame.
  first->removeSelf();
  frame();
  EXPECT_TRUE(root->children.empty()) << "an invisible node left behind would still take presses";
  root->press(0, 0);
  EXPECT_EQ(presses, 0);
}

TEST_F(Frame, ChangeTrackingMarksOnlyTheNodeThatOwnsTheRecord) {
  auto a = object::create("a");
  auto b = object::create("b");
  a->update();
  b->update();
  a->modelMatrixChanged = b->modelMatrixChanged = false;
  // Assignment copies the values but not the tie to the owning node. If that tie came along, this
  // and later writes to b would mark a, leaving b with a stale matrix.
  b->position = a->position;
  EXPECT_TRUE(b->modelMatrixChanged);
  EXPECT_FALSE(a->modelMatrixChanged);
  struct Write {
    const char* name;
    void (*write)(object&);
  };
  // These writes leave the values as they were, so the flag goes by the act of writing, not by a
  // comparison.
  const Write writes[] = {{"position.z", [](object& n) { n.position.z = 0; }},
                          {"rotate.y", [](object& n) { n.rotate.y = n.rotate.y; }},
                          {"scale.x", [](object& n) { n.scale.x *= 1; }},
                          {"size.height", [](object& n) { n.size.height = n.size.height; }}};
  for (const Write& w : writes) {
    SCOPED_TRACE(w.name);
    a->modelMatrixChanged = false;
    w.write(*a);
    EXPECT_TRUE(a->modelMatrixChanged);
  }
}

TEST_F(Frame, AlphaAndDepthComeFromTheAncestors) {
  auto a = object::create();
  auto b = a->add(object::create());
  auto c = b->add(object::create());
  a->alpha = 0.5;
  b->alpha = 0.5;
  c->alpha = 0.8;
  // 0.5 x 0.5 x 0.8 = 0.2, the node's own alpha included. depth counts the node itself, so a root
  // has 1.
  EXPECT_DOUBLE_EQ(c->absolutealpha(), 0.2);
  EXPECT_EQ(c->depth(), 3);
  EXPECT_EQ(a->depth(), 1);
}

TEST_F(Frame, HitIncludesTheEdgesAndFollowsTheNodesOwnScaleOnly) {
  auto parent = object::create("parent", 10, 10);
  auto n = parent->add(object::create("n", 100, 50));
  parent->scale = vec3{4, 4, 1};
  struct Case {
    double x, y;
    bool inside;
  };
  // hit takes coordinates from the node's centre: half of 100 x 50 is 50 and 25, and both edges
  // are inside. Following the parent's scale of 4 would stretch that to 200 and 100 and let the
  // last two cases in.
  for (const Case c : {Case{50, 25, true}, Case{-50, -25, true}, Case{50.01, 0, false}, Case{0, 25.01, false}})
    EXPECT_EQ(n->hit(c.x, c.y), c.inside) << c.x << "," << c.y;
  n->scale = vec3{2, 2, 1};
  EXPECT_TRUE(n->hit(100, 50));
  EXPECT_FALSE(n->hit(101, 0));
}

TEST_F(Frame, PrintObjectTreeWritesOneIndentedLinePerNode) {
  auto root = object::create("root");
  auto child = root->add(object::create("child"));
  child->position = vec3{3, 4.5, 0};
  child->active = false;
  clearLog();
  root->printObjectTree();
  ASSERT_EQ(logLines().size(), 2u);
  // Only the start of the line is compared. A leading space marks one level down, and the ! shown
  // for the active root is absent for the inactive child.
  EXPECT_EQ(logLines()[0].rfind("@!root    1    1x1    0,0    ", 0), 0u) << logLines()[0];
  EXPECT_EQ(logLines()[1].rfind(" @child    2    1x1    3,4.5    ", 0), 0u) << logLines()[1];
}

// A camera root: a node that `setCamera` made the root of its own camera while it stays in
// its owner's list (a render-to-texture node's content container is one).
class CameraRoot : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root = object::create("root");
    holder = root->add(object::create("holder"));
    cameraRoot = holder->add(object::create("camera root"));
    // Clears parent but leaves the node in holder's list, where owner() still finds it.
    cameraRoot->setCamera(scene::instance().camera);
  }
  std::shared_ptr<object> root, holder, cameraRoot;
};

TEST_F(CameraRoot, RemoveSelfTakesItOutOfItsOwnersListSoItIsNoLongerStepped) {
  int steps = 0, unloads = 0;
  cameraRoot->step = [&](double) { ++steps; };
  cameraRoot->add(object::create("content"))->unload = [&] { ++unloads; };
  std::weak_ptr<object> alive = cameraRoot;
  openScene(root);
  frame();
  ASSERT_EQ(steps, 1);
  EXPECT_EQ(cameraRoot->parent, nullptr) << "walks stop here";
  EXPECT_EQ(cameraRoot->owner(), holder.get()) << "but it is in the holder's list";
  // parent is null here, so the removal has to go through the owner. Relying on parent would leave
  // the node in holder's list, to be stepped again in later frames.
  cameraRoot->removeSelf();
  frame();
  EXPECT_EQ(steps, 2) << "a removed node is hidden, yet still runs its own step in that frame";
  EXPECT_EQ(unloads, 1);
  EXPECT_TRUE(holder->children.empty());
  EXPECT_EQ(cameraRoot->owner(), nullptr);
  cameraRoot.reset();
  EXPECT_TRUE(alive.expired()) << "nothing in the tree holds it any more";
  runMs(100);
  EXPECT_EQ(steps, 2);
}

TEST_F(CameraRoot, WalksUpTheTreeStopAtIt) {
  holder->position = vec3{100, 40, 0};
  holder->alpha = 0.5;
  cameraRoot->position = vec3{10, 4, 0};
  auto box = cameraRoot->add(rectangle::create(20, 20, {1, 1, 1}));
  box->position = vec3{1, 2, 0};
  box->alpha = 0.8;
  EXPECT_EQ(box->absolutex(), 11);
  EXPECT_EQ(box->absolutey(), 6);
  EXPECT_DOUBLE_EQ(box->absolutealpha(), 0.8) << "the holder's 0.5 is above the camera root";
  EXPECT_EQ(box->depth(), 2);
  EXPECT_EQ(cameraRoot->depth(), 1);
  EXPECT_EQ(box->getCamera(), scene::instance().camera.get());
  openScene(root);
  frame();
  // Drawn with its own camera's view: the holder's 100 px shift does not reach it.
  EXPECT_EQ(pixel(240 + 11, 427 + 6)[0], 204) << "white at 0.8, premultiplied";
  // Where the box would be if holder's position counted. The shift of 100 by 40 is larger than the
  // 20 px box, so the two probes cannot fall on the same drawing.
  EXPECT_EQ(pixel(240 + 100 + 11, 427 + 40 + 6)[0], 0);
}

TEST_F(CameraRoot, OneThatOutlivesItsOwnerForgetsIt) {
  holder.reset();
  root.reset();  // and with it the holder, in whose list the camera root was
  // parent was already null, so the owner link is the one that could dangle. With it cleared, the
  // node can join another tree and its links are sound there.
  EXPECT_EQ(cameraRoot->owner(), nullptr);
  auto other = object::create("other");
  other->add(cameraRoot);
  EXPECT_EQ(cameraRoot->owner(), other.get());
  EXPECT_EQ(other->linkFault(), nullptr);
}

TEST_F(Frame, TakeChildrenHandsBackTheListWithEachChildDetached) {
  auto parent = recorded("parent");
  auto kept = parent->add(recorded("kept"));
  parent->add(recorded("dropped"));
  auto taken = parent->takeChildren();
  EXPECT_TRUE(parent->children.empty());
  ASSERT_EQ(taken.size(), 2u);
  // kept survives through the local pointer; this list held the only reference to dropped.
  taken.clear();
  EXPECT_EQ(seen, (std::vector<std::string>{"dropped:unload"})) << "a child let go is destroyed";
  parent.reset();
  auto other = object::create("other");
  other->add(kept);  // a stale owner would be freed memory here
  EXPECT_EQ(kept->owner(), other.get());
  EXPECT_EQ(other->children.size(), 1u);
}

TEST_F(Frame, AChildThatOutlivesItsOwnerStepsOnTheCamerasViewNotTheFreedOwners) {
  auto owner = object::create("owner");
  std::shared_ptr<object> child = owner->add(object::create("held elsewhere"));
  child->add(object::create("grandchild"));  // a node with children reads its view to compose
  owner->update();
  child->update();
  ASSERT_EQ(child->viewMatrix, &owner->modelViewMatrix);
  owner.reset();  // a queued cache refresh can keep the child alive past its owner
  EXPECT_EQ(child->parent, nullptr);
  // The view is a pointer into the owner, not a copy, so the end of the owner has to redirect it.
  // The camera's own view is what a node without a parent starts from.
  EXPECT_EQ(child->viewMatrix, &scene::instance().camera->viewMatrix);
  child->update();  // under AddressSanitizer, a view left on the owner reads freed memory
}

class Focus : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root = object::create("root");
    button = root->add(focusable::create("button"));
    // Centred on the screen, the button reaches 50 px to either side and 25 px up and down; the
    // sideways moves in the tests are measured against that 50.
    button->size = size2{100, 50};
    button->focus = [this](double, double) { seen.push_back("focus"); };
    button->focusdrag = [this](double, double) { seen.push_back("focusdrag"); };
    button->defocus = [this](double, double) { seen.push_back("defocus"); };
    button->click = [this](double, double) { seen.push_back("click"); };
    openScene(root);
    frame();
  }
  // Pointer coordinates count from the top left corner, so half the screen size hits a node at
  // position 0, 0.
  double cx() const { return screenWidth / 2; }
  double cy() const { return screenHeight / 2; }
  std::shared_ptr<object> root;
  std::shared_ptr<focusable> button;
  std::vector<std::string> seen;
};

TEST_F(Focus, ATapFocusesDragsAndClicks) {
  press(cx(), cy());
  release(cx(), cy());
  // The press gives focus and a first focusdrag; the release gives click before defocus.
  EXPECT_EQ(seen, (std::vector<std::string>{"focus", "focusdrag", "click", "defocus"}));
}

TEST_F(Focus, DraggingOutEndsTheFocusForTheRestOfTheGesture) {
  press(cx(), cy());
  advanceMs(100);
  // 80 is beyond the half width of 50, so the button loses focus here. Coming back does not
  // restore it, and the release then gives no click.
  move(cx() + 80, cy());
  advanceMs(100);
  move(cx(), cy());
  advanceMs(100);
  release(cx(), cy());
  EXPECT_EQ(seen, (std::vector<std::string>{"focus", "focusdrag", "defocus"})) << "no click after leaving";
}

TEST_F(Focus, ASwipeIsConsumedWithoutAClick) {
  root->swipeLeft = [](double) { return true; };
  press(cx(), cy());
  advanceMs(16);
  // 40 stays within the 50, so the button keeps its focus and the missing click is due to the
  // swipe alone. A finger moving right counts as swipeLeft, which the root handles.
  move(cx() + 40, cy());
  release(cx() + 40, cy());
  EXPECT_EQ(seen, (std::vector<std::string>{"focus", "focusdrag", "focusdrag", "defocus"}));
}

TEST_F(Focus, WithoutASizeAFocusableCoversTheScreen) {
  auto whole = root->add(focusable::create("whole"));
  int clicks = 0;
  whole->click = [&](double, double) { ++clicks; };
  // The node sits at the screen centre, so a press near the corner reaches it only because a
  // missing size means the whole screen.
  press(5, 5);
  release(5, 5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Focus, StealingThePointerDefocusesEveryoneButTheStealer) {
  auto thief = root->add(focusable::create("thief"));
  std::vector<std::string> thiefSeen;
  thief->defocus = [&](double, double) { thiefSeen.push_back("defocus"); };
  press(cx(), cy());
  scene::instance().stealPointers(*thief);
  EXPECT_EQ(seen.back(), "defocus");
  // Checked before the release, because a release ends in a defocus for a node that still has the
  // focus.
  EXPECT_TRUE(thiefSeen.empty());
  EXPECT_TRUE(logged("stealPointers thief"));
  seen.clear();
  release(cx(), cy());
  EXPECT_TRUE(seen.empty()) << "the button no longer gets the release";
  EXPECT_EQ(scene::instance().getpointerStealer(), nullptr) << "a release clears the stealer";
}

}  // namespace
}  // namespace zt
