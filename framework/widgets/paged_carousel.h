// paged_carousel: the mechanics that `carousel` (horizontal) and `carousel_vertical` share:
// a pressable container that eases a moving part toward a target, starts a move once a
// drag passes `movethreshold` (and then takes the pointers), settles on the nearest slot
// at release, bounds and pulls back the target or wraps it, and every frame places each
// item through the TransitionTable in force by its signed distance, in slots, from the
// selected one. It owns the moving part `instance`, the item container `itemcontainer`
// and its books on the items (slot offsets, last distances). The two components supply the
// points in which they differ (item step, extents, log lines). Application thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/lazychild.h"
#include "framework/widgets/focusable.h"
#include "framework/widgets/transition.h"

namespace zt {

// The moving part: a plain node whose `position` is the scroll offset.
class moving_part : public object {
 public:
  explicit moving_part(std::string ident) : object(std::move(ident)) {}
  static std::shared_ptr<moving_part> create(std::string ident) { return make<moving_part>(std::move(ident)); }

  vec3 targetposition;              // the offset the position eases toward
  bool moving = false;              // from the start of a move until position == target
  std::optional<vec3> pressOffset;  // set at every press (x, y used)
  // The start of a move; callers may replace it. The horizontal carousel passes (0, 0).
  std::function<void(double diffx, double diffy)> setMoving;
};

// Holds the items, in drawing order.
class item_container : public object {
 public:
  item_container() : object("item container") {}
  static std::shared_ptr<item_container> create() { return make<item_container>(); }

  double itemaddposition = 0;  // the slot offset (px) the next added item receives
};

class paged_carousel : public focusable {
 public:
  ~paged_carousel() override;

  // What the carousel knows of one item. Shared with the item's step hook, which outlives
  // the carousel's interest in it: `detached` then turns the hook inert.
  struct item_record {
    object* node = nullptr;  // valid while not detached
    std::weak_ptr<object> weak;
    LazyChild* lazy = nullptr;       // the node as a LazyChild, or nullptr
    double itemposition = 0;         // the item's slot offset, px
    std::optional<double> distance;  // the last distance it was placed at
    bool detached = false;
  };

  // ---- Fields, in the order the constructor sets them (size comes first) ----
  size2 contentsize;  // main axis: itemsize x items, rewritten at every add and removal
  double inertia = 5;
  double swipespeed = 0;
  double movespeed = 1.0;
  double movethreshold = 0;
  double itemsize = 0;
  std::shared_ptr<const TransitionTable> transition;
  // (the components set their content distance field here)
  bool wrap = false;
  easing swipefunc = ease::outQuad;
  std::shared_ptr<moving_part> instance;
  std::shared_ptr<item_container> itemcontainer;

  // Called with the slot after every settle and every `moveto`; optional.
  std::function<void(int slot)> carouselmoved;
  // Decides the press area for a local point (default: the node's box); callers may
  // replace it. It hides object::hit for the carousel's own press and drag handling.
  std::function<bool(double x, double y)> hit;
  bool pressArea(double x, double y) const override { return hit ? hit(x, y) : object::hit(x, y); }

  // ---- Operations ----
  // Adds `child` as the next slot; `index` (from 1; 0 appends) only places it in the
  // drawing order. Hides object_base::add on purpose: everything added is an item.
  template <typename T>
  std::shared_ptr<T> add(std::shared_ptr<T> child, int index = 0) {
    addItem(child, index);
    return child;
  }
  void setTransition(std::shared_ptr<const TransitionTable> trans);
  void moveto(int item, bool instant = false);
  int selected() const;  // the slot nearest the target
  void prepare();        // every item's step once with 0 ms

  // The approach rule: `source` moved toward `target` by timedelta / (inertia x 16.66)
  // of the distance; a step under 0.03 px lands on the target.
  double move(double source, double target, double timedelta) const;

  // Puts an item's placement back to neutral (position 0, scale 1, rotation 0, alpha 1).
  static void reset(object& item);
  // The books on `item`, or nullptr when it is not an item of this carousel.
  const item_record* record(const object& item) const;

 protected:
  enum class axis { x, y };
  paged_carousel(std::string ident, double width, double height, axis mainAxis);

  // Makes the moving part (first child) and the item container (second child), with the
  // default `setMoving`; the components call it last, after their own fields.
  void buildParts(std::string movingPartName);
  // The content-distance rules of each component, run by the item's step hook.
  virtual void itemStep(object& item, item_record& rec) = 0;
  // The container extents used for movability, limits and wrap.
  virtual double extentX() const = 0;
  virtual double extentY() const = 0;
  virtual void itemAdded(object& item, size_t listIndex) = 0;
  virtual void itemRemoved() {}

  // d = (moving part position + itemposition) / itemsize on the main axis, folded by the
  // item count when wrapping.
  double itemDistance(const item_record& rec) const;
  void settle();
  double& mainTarget() { return main_ == axis::x ? instance->targetposition.x : instance->targetposition.y; }
  double& mainContent() { return main_ == axis::x ? contentsize.width : contentsize.height; }
  // Records the distance on the item (and on its LazyChild side) and places it.
  void placeAt(object& item, item_record& rec, double d);

 private:
  void addItem(std::shared_ptr<object> child, int index);
  void removeItem(const std::shared_ptr<item_record>& rec);
  void frameStep(double timedelta);
  void bound(double& target, double extent, double limit, double timedelta) const;
  void wrapMainAxis(double extent, double limit);
  void pressed(double x, double y);
  void dragged(double x, double y);

  axis main_;
  std::vector<std::shared_ptr<item_record>> records_;
};

}  // namespace zt
