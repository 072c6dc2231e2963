/*
 * Sends input and lifecycle events into small trees of nodes and checks who hears them and in what
 * order, then checks the links and geometry of such trees. Hooks write to one list in the fixture,
 * which a test compares with the expected walk. Pointer events go from a node down to its
 * children, while keys, back, pause, resume and swipes ask the children before the node. The tree
 * tests show how add() keeps a child's parent and its place in a children list in step.
 */
#include "framework/core/object_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/object.h"
#include "framework/core/scene.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

// Records every hook a node's events reach, in order, as "name:hook".
class Dispatch : public testkit::FrameworkTest {
 protected:
  // The bool hooks return false, meaning not handled, so a walk carries on and its whole order is
  // recorded. They capture the fixture and the name but not the node: a shared pointer to a node
  // stored in its own hook would keep it alive forever.
  std::shared_ptr<object> node(const std::string& name) {
    auto n = object::create(name);
    object* raw = n.get();
    raw->relativePress = [this, name](double, double) { return record(name, "press"); };
    raw->absolutePress = [this, name](double, double) { record(name, "absolutePress"); };
    raw->relativeRelease = [this, name](double, double) { return record(name, "release"); };
    raw->pinchrelativePress = [this, name](double, double, double, double) { record(name, "pinch"); };
    raw->keyPressed = [this, name](const KeyEvent&) { return record(name, "key"); };
    raw->backPressed = [this, name] { return record(name, "back"); };
    raw->postPause = [this, name] { return record(name, "pause"); };
    raw->postResume = [this, name] { return record(name, "resume"); };
    raw->postActivate = [this, name] { record(name, "activate"); };
    raw->swipeDown = [this, name](double) { return record(name, "swipeDown"); };
    return n;
  }
  bool record(const std::string& name, const std::string& hook) {
    seen.push_back(name + ":" + hook);
    return false;
  }
  std::vector<std::string> seen;
};

TEST_F(Dispatch, PointerEventsReachTheNodeBeforeItsChildrenTopmostChildFirst) {
  auto root = node("root");
  auto below = root->add(node("below"));
  auto above = root->add(node("above"));
  below->add(node("inner"));
  root->press(10, 10);
  // above was added last, so it counts as topmost and goes first. The walk is depth first, with
  // inner right after its parent below.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"root:press", "root:absolutePress", "above:press", "above:absolutePress",
                                      "below:press", "below:absolutePress", "inner:press", "inner:absolutePress"}));
}

TEST_F(Dispatch, KeysBackPauseAndSwipesAskTheChildrenFirst) {
  auto root = node("root");
  root->add(node("a"));
  root->add(node("b"));
  struct Case {
    const char* name;
    void (*send)(object&);
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"key",
       [](object& r) {
         r.keydown({66, ""});
       },
       {"b:key", "a:key", "root:key"}},
      {"back", [](object& r) { r.back(); }, {"b:back", "a:back", "root:back"}},
      {"pause", [](object& r) { r.pause(); }, {"b:pause", "a:pause", "root:pause"}},
      {"resume", [](object& r) { r.resume(); }, {"b:resume", "a:resume", "root:resume"}},
      {"swipe",
       [](object& r) {
         // A zero vector still counts as a swipe down, so it reaches the swipeDown hook.
         r.swipe({0, 0});
       },
       {"b:swipeDown", "a:swipeDown", "root:swipeDown"}},
      {"activate (first to last)", [](object& r) { r.activate(); }, {"a:activate", "b:activate", "root:activate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    c.send(*root);
    EXPECT_EQ(seen, c.order);
  }
}

TEST_F(Dispatch, AnInactiveNodeStopsEventsForItsSubtreeButStillHearsPauseAndResume) {
  auto root = node("root");
  auto off = root->add(node("off"));
  off->add(node("child"));
  off->active = false;
  root->press(1, 1);
  root->pinchpress(1, 1, 10, 0);
  root->keydown({66, ""});
  root->back();
  root->swipe({0, 0});
  for (const std::string& s : seen) {
    EXPECT_EQ(s.rfind("off:", 0), std::string::npos) << s;
    EXPECT_EQ(s.rfind("child:", 0), std::string::npos) << s;
  }
  seen.clear();
  root->pause();
  root->resume();
  // pause and resume run the inactive node's own hook but go no deeper, which is why child is
  // missing here.
  EXPECT_EQ(seen, (std::vector<std::string>{"off:pause", "root:pause", "off:resume", "root:resume"}));
}

TEST_F(Dispatch, BackStopsAtTheFirstChildThatHandlesIt) {
  auto root = node("root");
  auto first = root->add(node("first"));
  auto second = root->add(node("second"));
  first->backPressed = [this] { return !record("first", "back"); };
  second->backPressed = [this] { return !record("second", "back"); };
  // The last child is asked first, so second answers and neither first nor the root is asked.
  EXPECT_TRUE(root->back());
  EXPECT_EQ(seen, (std::vector<std::string>{"second:back"}));
}

TEST_F(Dispatch, SwipesAreClassifiedMirroredToTheFinger) {
  auto n = object::create();
  std::string hit;
  double speed = -1;
  n->swipeLeft = [&](double s) { return hit = "left", speed = s, true; };
  n->swipeRight = [&](double s) { return hit = "right", speed = s, true; };
  n->swipeUp = [&](double s) { return hit = "up", speed = s, true; };
  n->swipeDown = [&](double s) { return hit = "down", speed = s, true; };
  struct Case {
    swipe_vector v;
    const char* direction;
    double speed;
  };
  // The component with the larger magnitude picks the axis and gives the speed, without its sign.
  // A tie goes to the vertical, as {0.4, 0.4} shows, and a vertical swipe with y = 0 counts as
  // down.
  const Case cases[] = {
      {{1, 0}, "left", 1},      {{-0.5, 0.2}, "right", 0.5}, {{0.1, 0.7}, "up", 0.7},
      {{0, -0.3}, "down", 0.3}, {{0.4, 0.4}, "up", 0.4},     {{0, 0}, "down", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    EXPECT_TRUE(n->swipe(c.v));
    EXPECT_EQ(hit, c.direction);
    EXPECT_DOUBLE_EQ(speed, c.speed);
  }
}

TEST_F(Dispatch, ActivateRunsItsHookEveryTime) {
  auto n = node("n");
  n->activate();
  // The node is already active here and the hook runs regardless, so an activate hook must bear
  // repetition.
  n->activate();
  EXPECT_EQ(seen, (std::vector<std::string>{"n:activate", "n:activate"}));
  n->deactivate();
  EXPECT_FALSE(n->active);
}

TEST_F(Dispatch, AHookMayAddToTheListBeingWalked) {
  auto root = object::create("root");
  auto a = root->add(object::create("a"));
  int presses = 0;
  a->absolutePress = [&](double, double) {
    ++presses;
    root->add(object::create("late"));
    // Inserting in front moves a from index 0 to 1 while its own hook is running. The walk must
    // not lose its place or press a twice, and the list must still end up as early, a, late.
    root->add(object::create("early"), 1);
  };
  root->press(0, 0);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(root->children.size(), 3u);
}

class Tree : public testkit::FrameworkTest {};

TEST_F(Tree, AddPlacesTheChildAtItsIndexCountedFromOne) {
  auto root = object::create("root");
  root->add(object::create("a"));
  root->add(object::create("b"));
  // [a, b] becomes [first, a, b], then [first, a, third, b]; 99 lies past the end and simply
  // appends.
  root->add(object::create("first"), 1);
  root->add(object::create("third"), 3);
  root->add(object::create("end"), 99);
  std::vector<std::string> names;
  for (auto& c : root->children) names.push_back(c->identifier);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "a", "third", "b", "end"}));
  EXPECT_EQ(root->children[0]->parent, root.get());
}

TEST_F(Tree, AddingToANewParentTakesTheChildOutOfTheOldList) {
  auto one = object::create("one");
  auto two = object::create("two");
  auto child = one->add(object::create("child"));
  two->add(child);
  EXPECT_TRUE(one->children.empty());
  EXPECT_EQ(child->parent, two.get());
}

TEST_F(Tree, ChildrenThatOutliveTheirParentForgetIt) {
  auto parent = object::create("parent");
  auto child = parent->add(object::create("child"));
  // child holds its own reference and lives on. Its parent link must be cleared as the parent
  // dies, or absolutex() would follow it into freed memory.
  parent.reset();
  EXPECT_EQ(child->parent, nullptr);
  EXPECT_EQ(child->absolutex(), 0);
}

// Each case breaks one link the way a careless caller would; the check names the child
// and the likely cause. The last cases are sound trees, camera roots included.
TEST_F(Tree, LinkFaultNamesTheFirstBrokenLinkAndItsLikelyCause) {
  struct Case {
    const char* name;
    std::shared_ptr<object> (*build)();  // returns the root; the offender is called "bad"
    const char* cause;                   // part of the message, or nullptr for a sound tree
  };
  const Case cases[] = {
      {"pushed into children instead of add",
       [] {
         auto root = object::create("root");
         // push_back skips the work add() does, so the child sits in the list without a parent.
         root->children.push_back(object::create("bad"));
         return root;
       },
       "instead of add()"},
      {"pushed into a second list",
       [] {
         auto root = object::create("root");
         auto bad = root->add(object::create("bad"));
         // bad keeps root as its parent, yet other now lists it too, so a walk down the tree would
         // reach it twice.
         root->add(object::create("other"))->children.push_back(bad);
         return root;
       },
       "two children lists"},
      {"parent cleared by hand, deep down",
       [] {
         auto root = object::create("root");
         auto mid = root->add(object::create("mid"));
         // add() did its work here and only the link was undone afterwards, so the cause differs
         // from the first case. The search must also go below the root's own children to find it.
         mid->add(object::create("bad"))->parent = nullptr;
         return root;
       },
       "set or cleared by hand"},
      {"an empty pointer",
       [] {
         auto root = object::create("root");
         root->children.push_back(nullptr);
         return root;
       },
       "an empty pointer"},
      {"a camera root, and one whose walks pass through (a bypassed render-to-texture)",
       [] {
         auto root = object::create("root");
         // setCamera clears the parent while the node stays in the list, and that alone must not
         // count as a fault. The second node gets its parent put back by hand, which is sound too.
         root->add(object::create("a"))->setCamera(scene::instance().camera);
         auto b = root->add(object::create("b"));
         b->setCamera(scene::instance().camera);
         b->parent = root.get();
         b->add(object::create("leaf"));
         return root;
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = c.build();
    const object* offender = nullptr;
    const char* fault = root->linkFault(&offender);
    if (!c.cause) {
      EXPECT_EQ(fault, nullptr) << fault;
      continue;
    }
    ASSERT_NE(fault, nullptr);
    EXPECT_NE(std::string(fault).find(c.cause), std::string::npos) << fault;
    // An empty pointer has no node to name, so offender stays null in that case.
    if (offender)
      EXPECT_EQ(offender->identifier, "bad");
    else
      EXPECT_STREQ(c.cause, "an empty pointer");
  }
}

TEST_F(Tree, AbsolutePositionsSumThePositionsWhateverTheScales) {
  auto a = object::create();
  auto b = a->add(object::create());
  auto c = b->add(object::create());
  a->position = vec3{10, 1, 0};
  b->position = vec3{20, 2, 0};
  c->position = vec3{30, 3, 0};
  a->scale = vec3{3, 3, 1};
  // 10 + 20 + 30, with a's scale of 3 left out. The model matrices do apply ancestor scales to
  // positions, so this sum can differ from where the node is drawn.
  EXPECT_EQ(c->absolutex(), 60);
  EXPECT_EQ(c->absolutey(), 6);
}

TEST_F(Tree, GeometryUsesScaledSizesInTheParentsCoordinates) {
  auto n = object::create("n", 100, 50);
  n->position = vec3{10, 20, 0};
  n->scale = vec3{2, 1, 1};
  EXPECT_EQ(n->width(), 200);
  // Edges lie half the scaled size from the position, which is the centre: 10 - 200 / 2 = -90, and
  // for the top 20 - 50 / 2 = -5. y grows downward, so bottom is the larger.
  EXPECT_EQ(n->left(), -90);
  EXPECT_EQ(n->right(), 110);
  EXPECT_EQ(n->top(), -5);
  EXPECT_EQ(n->bottom(), 45);
}

TEST_F(Tree, LocalPointsAreRelativeToTheCentreWithoutScale) {
  auto root = object::create("root");
  auto n = root->add(object::create("n"));
  n->position = vec3{40, -30, 0};
  n->scale = vec3{5, 5, 1};
  double lx = 0, ly = 0;
  n->relativePress = [&](double x, double y) {
    lx = x;
    ly = y;
    return true;
  };
  // Pointer coordinates start at the top left, node positions at the screen centre. The press is
  // (50, -20) from the centre; less the node's (40, -30) that leaves (10, 10). Dividing by the
  // scale of 5 would give 2.
  root->press(screenWidth / 2 + 50, screenHeight / 2 - 20);
  EXPECT_EQ(lx, 10);
  EXPECT_EQ(ly, 10);
}

}  // namespace
}  // namespace zt
