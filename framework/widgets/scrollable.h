// scrollable: the inertial scroll container. The user drags content larger than the
// container; the moving part `instance` eases toward a target with an elastic overshoot at
// the ends, swipe momentum, optional slot snapping and sticky header pictures. Every frame
// each child added through `add` gets its distance from the screen centre in pixels and is
// built, dropped, shown or hidden by it (the LazyChild protocol). Application thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/lazychild.h"
#include "framework/draw/picture.h"
#include "framework/widgets/focusable.h"
#include "framework/widgets/paged_carousel.h"  // moving_part

namespace zt {

class scrollable : public focusable {
 public:
  // `width` and `height` default (negative) to the logical screen.
  explicit scrollable(std::string ident = "scrollable", double width = -1, double height = -1);
  static std::shared_ptr<scrollable> create(std::string ident = "scrollable", double width = -1, double height = -1) {
    return make<scrollable>(std::move(ident), width, height);
  }
  ~scrollable() override;

  // A sticky header picture and whether it is pinned now.
  struct attached_picture {
    std::shared_ptr<quad> picture;
    bool attached = false;
  };

  // ---- Fields, in the order the constructor sets them (size comes first) ----
  size2 contentsize;           // an axis moves only while its extent differs from `size`
  double movespeed = 1.0;      // content px per px of finger travel
  double movethreshold = 40;   // px of candidate travel from the target before a drag moves
  double swipespeed = 0;       // px a full-speed swipe adds: (W + H) / 2 x 5
  double maxspeed = 200;       // cap of one approach step, px per 16.66 ms
  double inertia = 7;          // one approach step covers 1/inertia of the distance per 16.66 ms
  double zeroposition = 0;     // x rest position at the start end
  double loaddistance = 0;     // px from the screen centre; nearer children build content
  double visibledistance = 0;  // px; nearer children are visible (loaddistance at creation)
  double itempad = 0;          // gap between slots for slot snapping
  double minY = 0;             // the y target never rises above -minY
  std::vector<attached_picture> attachable;
  easing swipefunc = ease::inQuad;
  std::shared_ptr<moving_part> instance;  // "scrollable": the first and only own child

  // ---- Optional fields, read and never set ----
  bool centerslots = false;              // release snaps the x target to a slot
  bool enforcelimits = true;             // false: no clamping or easing back (minY holds)
  bool noSteal = false;                  // never take the pointers
  std::optional<double> unloaddistance;  // unset: loaddistance

  // ---- Operations ----
  // Puts `child` into the moving part (at `index`, from 1; 0 appends) and gives it the
  // distance step, replacing its own `step`. Hides object_base::add on purpose.
  template <typename T>
  std::shared_ptr<T> add(std::shared_ptr<T> child, int index = 0) {
    addChild(child, index);
    return child;
  }
  void movetox(double pos, bool instant = false);  // also marks the content moving
  void movetoy(double pos, bool instant = false);  // does not
  double selected() const;                         // floor of the x target
  void prepare();
  void centeronslots();
  // A picture from `imagesrc`, scaled by `scale`, at (x, y), added to `attachedto` or,
  // without it, to the container; returned and kept in `attachable`, not attached.
  std::shared_ptr<quad> addAttached(const picture_source& imagesrc, double scale, double x, double y,
                                    object* attachedto = nullptr);
  // Takes a picture of `addAttached` away: out of `attachable` and out of the tree.
  void removeAttached(const std::shared_ptr<quad>& picture);
  // Whether `node`'s box overlaps +-4 screen widths and heights around the screen centre
  // (as the screen was when the container was made), bounds included.
  bool intersectsScreen(const object& node) const;

  // The approach step: v moved toward t over `d` ms (capped at 100) by d / (16.66 x
  // inertia) of the distance, at most d / 16.66 x maxspeed; a step under 0.01 lands on t.
  double approach(double v, double t, double d) const;

 private:
  void addChild(std::shared_ptr<object> child, int index);
  void frameStep(double timedelta);
  void distanceStep(object& child, LazyChild* lazy) const;
  void pressed(double x, double y);
  void dragged(double x, double y);
  void released();
  void startMoving();
  void stickHeaders();
  bool parentHoldsPointers() const;

  // The children's step hooks reach the container through this, and go inert once it
  // is gone.
  std::shared_ptr<scrollable*> self_;
  double screenHalfW_ = 0, screenHalfH_ = 0;  // x 4, fixed at creation (intersectsScreen)
};

}  // namespace zt
