/*
 * Links nodes into a tree and passes events through it. Adding a child detaches it first, then
 * sets its owner and parent and hands it the nearest camera; the destructor undoes those links for
 * children still listed. Events travel down `children`, while positions and cameras are found by
 * climbing `parent`, so both stop at a camera root. The visits go through helpers that hold each
 * child, so a hook may change the list it was called from.
 */
#include "framework/core/object_base.h"

#include <algorithm>
#include <cmath>

#include "framework/core/globals.h"
#include "framework/core/object.h"

namespace zt {

object_base::object_base(std::string identifierText) : identifier(std::move(identifierText)) {}

object_base::~object_base() {
  // Children that outlive this node (held elsewhere, such as a cache in the refresh queue)
  // must not point back at it, nor read its model-view for their own.
  for (auto& child : children) {
    // A child whose owner is another node keeps its links, since they belong to that owner.
    if (!child || child->owner_ != this) continue;
    child->forgetOwner();
  }
}

void object_base::addChild(std::shared_ptr<object> child, int index) {
  if (!child) return;
  // A node in two lists could be drawn by one parent after the other freed its texture.
  child->detach();
  // Counted after the detach, which shortens this list when the child was already in it.
  const size_t count = children.size();
  // With three children, index 1 gives slot 0 and index 3 gives slot 2, before the last; 0, 4 or a
  // negative index gives slot 3, the end.
  const size_t at = (index >= 1 && static_cast<size_t>(index) <= count) ? static_cast<size_t>(index - 1) : count;
  children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), child);
  // The downcast relies on every node being an `object`.
  child->owner_ = static_cast<object*>(this);
  child->parent = static_cast<object*>(this);
  // The walk starts at this node itself, so a camera root hands its own camera to its children,
  // not one from further up.
  for (const object_base* n = this; n; n = n->parent) {
    if (n->camera) {
      child->updateCamera(n->camera);
      break;
    }
  }
}

const CameraRecord* object_base::getCamera() const {
  for (const object_base* n = this; n; n = n->parent)
    if (n->camera) return n->camera.get();
  return nullptr;
}

// Depth first: a child's own links are tested before its subtree, so the fault nearest the root on
// a branch is reported first. The empty-pointer test has to lead, as the others dereference the
// child.
const char* object_base::linkFault(const object** offender) const {
  for (const auto& child : children) {
    const char* fault = nullptr;
    if (!child)
      fault = "an empty pointer in a children list: something pushed into `children` instead of calling add()";
    else if (!child->owner_)
      fault = "a child without an owner: it was pushed into `children` directly instead of add()";
    else if (child->owner_ != this)
      fault = "a node in two children lists: it was pushed into a second list directly; add() moves it";
    else if (child->parent != this && !(child->parent == nullptr && child->camera))
      fault =
          "a child whose parent is not the node holding it: parent was set or cleared by hand (only setCamera "
          "clears it, on a camera root)";
    if (fault) {
      if (offender) *offender = child.get();
      return fault;
    }
    if (const char* below = child->linkFault(offender)) return below;
  }
  return nullptr;
}

void object_base::updateCamera(const std::shared_ptr<const CameraRecord>&) {}

bool object_base::keydown(const KeyEvent& event) {
  if (!active) return false;
  // The children's answers are dropped, so this node's `keyPressed` runs even when one of them
  // took the key.
  forChildrenReverse([&](object& c) { c.keydown(event); });
  return keyPressed(event);
}

namespace {
// Moves the origin from the screen's corner to the node's centre: on a screen 640 wide, a press at
// 450 on a node whose absolute x is 100 gives 450 - 320 - 100 = 30.
double localX(const object_base& n, double x) { return x - screenWidth / 2 - n.absolutex(); }
double localY(const object_base& n, double y) { return y - screenHeight / 2 - n.absolutey(); }
}  // namespace

void object_base::press(double x, double y) {
  if (!active) return;
  if (relativePress) relativePress(localX(*this, x), localY(*this, y));
  if (absolutePress) absolutePress(x, y);
  forChildrenReverse([&](object& c) { c.press(x, y); });
}

void object_base::drag(double x, double y) {
  if (!active) return;
  if (relativeDrag) relativeDrag(localX(*this, x), localY(*this, y));
  if (absoluteDrag) absoluteDrag(x, y);
  forChildrenReverse([&](object& c) { c.drag(x, y); });
}

void object_base::release(double x, double y) {
  if (!active) return;
  if (relativeRelease) relativeRelease(localX(*this, x), localY(*this, y));
  if (absoluteRelease) absoluteRelease(x, y);
  forChildrenReverse([&](object& c) { c.release(x, y); });
}

void object_base::pinchpress(double x, double y, double distance, double angle) {
  if (!active) return;
  if (pinchrelativePress) pinchrelativePress(localX(*this, x), localY(*this, y), distance, angle);
  forChildrenReverse([&](object& c) { c.pinchpress(x, y, distance, angle); });
}

void object_base::pinchdrag(double x, double y, double distance, double angle) {
  if (!active) return;
  if (pinchrelativeDrag) pinchrelativeDrag(localX(*this, x), localY(*this, y), distance, angle);
  forChildrenReverse([&](object& c) { c.pinchdrag(x, y, distance, angle); });
}

void object_base::pinchrelease(double x, double y, double distance, double angle) {
  if (!active) return;
  if (pinchrelativeRelease) pinchrelativeRelease(localX(*this, x), localY(*this, y), distance, angle);
  forChildrenReverse([&](object& c) { c.pinchrelease(x, y, distance, angle); });
}

bool object_base::back() {
  if (!active) return false;
  for (size_t i = children.size(); i-- > 0;) {
    // A `back` hook may have shortened the list; indexes now past its end are skipped.
    if (i >= children.size()) continue;
    std::shared_ptr<object> child = children[i];
    if (child->back()) return true;
  }
  return backPressed();
}

bool object_base::swipe(const swipe_vector& vector) {
  if (!active) return false;
  forChildrenReverse([&](object& c) { c.swipe(vector); });
  // Runs after the children's swipes and before this node's direction hook, whatever the
  // direction.
  preSwipe(vector);
  const double xs = std::fabs(vector.x), ys = std::fabs(vector.y);
  // The hooks get a magnitude, never a sign: (0.3, -0.5) is vertical with negative y and calls
  // `swipeDown(0.5)`.
  if (xs > ys) return vector.x > 0 ? swipeLeft(xs) : swipeRight(xs);
  return vector.y > 0 ? swipeUp(ys) : swipeDown(ys);
}

bool object_base::pause() {
  // The flag guards only the descent; the post hook below runs for an inactive node too.
  if (active) forChildrenReverse([](object& c) { c.pause(); });
  return postPause();
}

bool object_base::resume() {
  if (active) forChildrenReverse([](object& c) { c.resume(); });
  return postResume();
}

void object_base::activate() {
  // Reaches children whatever their own flag, so one switched off separately is switched on again
  // with its parent.
  forChildren([](object& c) { c.activate(); });
  active = true;
  postActivate();
}

void object_base::deactivate() {
  forChildren([](object& c) { c.deactivate(); });
  active = false;
  postDeactivate();
}

// Adds positions only; an ancestor's scale or rotation does not enter. A child at -30 in a parent
// at 100 gives 70.
double object_base::absolutex() const {
  double sum = 0;
  for (const object_base* n = this; n; n = n->parent) sum += n->position.x;
  return sum;
}

double object_base::absolutey() const {
  double sum = 0;
  for (const object_base* n = this; n; n = n->parent) sum += n->position.y;
  return sum;
}

}  // namespace zt
