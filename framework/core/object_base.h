// object_base: the tree half of every node (its parent, its ordered children, its
// geometry fields) and the dispatch of pointer, pinch, key, back, swipe, pause, resume and
// activation events down the tree. Every node is an `object` (framework/object.h), which
// adds drawing, tweens, matrices and removal; nothing else derives from object_base.
//
// Lifetime rules, stated once for all nodes:
// - A node is owned by whatever holds a shared_ptr to it: its owner's `children` list, a
//   queue of the scene director, a member or a variable. Two non-owning back pointers lead
//   up: `owner()`, the node whose list holds it, and `parent`, the next node up for every
//   walk (absolute position and alpha, depth, matrices, the camera). They are the same
//   node except at a camera root (`object::setCamera`), where `parent` is empty so that
//   walks stop there while the node stays in its owner's list. Both are cleared when the
//   node leaves the list (`object::detach`: removal, `add` to another node, a dropped list
//   via `takeChildren`) or the owner is destroyed. Code that empties a `children` list by
//   hand must use `takeChildren`, or the children keep a stale owner.
// - Nodes are made with `make<T>(...)` (every component's `create`), so that destroying a
//   node runs its `unload` hook while the whole node still exists. A removed node thus runs
//   `unload` once at its removal and again at its destruction: an unload hook frees a
//   resource only while it still holds it.
// - A frame runs, for each drawn node: `step`, the node's tweens, `postStep`, then (when
//   visible) `update`, `postUpdate`, `preDraw`, the children, `postDraw`. Removal
//   (`removeSelf`) hides the node at once and is carried out after the frame's drawing:
//   `unloadtree`, then `detach` from its owner's list, camera roots included.
// - Debug builds check these links over the drawn trees at the end of every frame
//   (`linkFault`, framework/core/scene.cpp).
// - Hooks may add or remove nodes anywhere while the tree is traversed: traversals walk
//   the children by index over the count present when they began and hold each child
//   while they visit it.
// - A hook never captures a shared_ptr to its own node or an ancestor (that is a cycle:
//   the node is never destroyed and never unloads). Capture `this` or a weak_ptr.
// Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/tracked.h"
#include "platform/platform.h"

namespace zt {

using host::KeyEvent;
using host::TouchPoint;

class object;
struct CameraRecord;

// A swipe vector: speed per axis, each -1..1, made by the director at a single-pointer
// release. Points of the screen are screen_point (framework/core/scene.h).
struct swipe_vector {
  double x = 0;
  double y = 0;
};

class object_base : public std::enable_shared_from_this<object_base> {
 public:
  explicit object_base(std::string identifier = "object_base");
  virtual ~object_base();
  object_base(const object_base&) = delete;
  object_base& operator=(const object_base&) = delete;

  // ---- Tree ----
  // The next node up for walks: the owner, or nullptr at a camera root and while detached.
  object* parent = nullptr;
  std::vector<std::shared_ptr<object>> children;
  // The node whose `children` holds this one, camera root or not; nullptr while detached.
  object* owner() const { return owner_; }
  bool active = true;
  bool visible = true;

  // Set by every write to a member of `size`, `position`, `rotate` or `scale`.
  bool modelMatrixChanged = true;
  tracked_size size{{0, 0}, &modelMatrixChanged};         // logical pixels, unscaled
  tracked_vec3 position{{0, 0, 0}, &modelMatrixChanged};  // centre relative to the parent's centre, y down
  tracked_vec3 rotate{{0, 0, 0}, &modelMatrixChanged};    // radians
  tracked_vec3 scale{{1, 1, 1}, &modelMatrixChanged};
  std::string identifier;

  // The CameraRecord of a camera root (a render-to-texture node's container), else empty.
  std::shared_ptr<const CameraRecord> camera;

  // Inserts `child` at `index`, counted from 1 (1 draws it beneath all its siblings; 0 or
  // past the end appends), after taking it out of any previous parent's list. Hands the
  // camera found above down to it. Returns the child.
  template <typename T>
  std::shared_ptr<T> add(std::shared_ptr<T> child, int index = 0) {
    addChild(child, index);
    return child;
  }
  const CameraRecord* getCamera() const;
  // The first broken link of the subtree (a child whose owner or parent is not the node
  // whose list holds it), as the message for a debug check naming what was probably
  // forgotten; nullptr when every link holds. `offender` receives the child. No allocation.
  const char* linkFault(const object** offender = nullptr) const;

  // ---- Events ----
  // Each returns as the dispatch rules in the file's end notes say.
  virtual bool keydown(const KeyEvent& event);
  virtual void press(double x, double y);
  virtual void drag(double x, double y);
  virtual void release(double x, double y);
  virtual void pinchpress(double x, double y, double distance, double angle);
  virtual void pinchdrag(double x, double y, double distance, double angle);
  virtual void pinchrelease(double x, double y, double distance, double angle);
  virtual bool back();
  virtual bool swipe(const swipe_vector& vector);
  virtual bool pause();
  virtual bool resume();
  virtual void activate();
  virtual void deactivate();

  // Hooks with defaults, meant to be replaced per instance.
  std::function<bool(const KeyEvent&)> keyPressed = [](const KeyEvent&) { return false; };
  std::function<bool()> backPressed = [] { return false; };
  std::function<void(const swipe_vector&)> preSwipe = [](const swipe_vector&) {};
  std::function<bool(double speed)> swipeLeft = [](double) { return false; };
  std::function<bool(double speed)> swipeRight = [](double) { return false; };
  std::function<bool(double speed)> swipeUp = [](double) { return false; };
  std::function<bool(double speed)> swipeDown = [](double) { return false; };
  std::function<bool()> postPause = [] { return false; };
  std::function<bool()> postResume = [] { return false; };
  std::function<void()> postActivate = [] {};
  std::function<void()> postDeactivate = [] {};

  // Optional hooks, called only when set. Local points are relative to the node's centre,
  // y down, without any scale or rotation; absolute points are logical screen pixels.
  std::function<bool(double x, double y)> relativePress, relativeDrag, relativeRelease;
  std::function<void(double x, double y)> absolutePress, absoluteDrag, absoluteRelease;
  std::function<void(double x, double y, double distance, double angle)> pinchrelativePress, pinchrelativeDrag,
      pinchrelativeRelease;

  // ---- Geometry ----
  double x() const { return position.x; }
  double y() const { return position.y; }
  double width() const { return size.width * scale.x; }
  double height() const { return size.height * scale.y; }
  double top() const { return position.y - height() / 2; }
  double bottom() const { return position.y + height() / 2; }
  double left() const { return position.x - width() / 2; }
  double right() const { return position.x + width() / 2; }
  // The node's centre relative to the centre of the logical screen.
  double absolutex() const;
  double absolutey() const;

  // Called by `add` on a new child when a camera exists above (object overrides it).
  virtual void updateCamera(const std::shared_ptr<const CameraRecord>& cameraRecord);

 protected:
  // Set by `add`, cleared by object::detach, takeChildren and this node's owner's
  // destructor; non-owning, valid while this node is in that owner's `children`.
  object* owner_ = nullptr;

  // Visits the children last to first, holding each while it is visited.
  template <typename F>
  void forChildrenReverse(F&& visit) {
    for (size_t i = children.size(); i-- > 0;) {
      if (i >= children.size()) continue;
      std::shared_ptr<object> child = children[i];
      visit(*child);
    }
  }
  template <typename F>
  void forChildren(F&& visit) {
    const size_t count = children.size();
    for (size_t i = 0; i < count && i < children.size(); ++i) {
      std::shared_ptr<object> child = children[i];
      visit(*child);
    }
  }

 private:
  void addChild(std::shared_ptr<object> child, int index);
};

// Destroying a node runs its unload first (see object::unloadOnDestroy).
struct node_deleter {
  void operator()(object* node) const;
};

template <typename T, typename... Args>
std::shared_ptr<T> make(Args&&... args) {
  T* node = new T(std::forward<Args>(args)...);
  return std::shared_ptr<T>(node, [](T* p) { node_deleter{}(p); });
}

}  // namespace zt

// Dispatch rules
// - Children are visited in reverse (last child, drawn on top, first). Pointer and pinch
//   events run the node's own hooks before its children's; key, back, swipe, pause and
//   resume visit the children first; activation goes to the children first too.
// - An inactive node stops pointer, pinch, key, back and swipe events for its whole
//   subtree (and `pause`/`resume` call only its own post hook); it is still drawn,
//   stepped and animated.
// - Results are ignored everywhere but in `back` (the first child that returns true ends
//   the walk) and `swipe` (the node's own direction hook decides). Every active node of the
//   tree sees every press, whether or not another node took it.
// - `swipe` names are mirrored to the finger: moving right calls `swipeLeft`, down
//   `swipeUp`; equal magnitudes, (0, 0) included, are vertical, so a tap is `swipeDown(0)`.
