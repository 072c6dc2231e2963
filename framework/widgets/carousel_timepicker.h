// carousel_timepicker: the wheel, a vertical carousel that turns endlessly (`wrap`) and
// shows several items at once, shrinking and fading away from the centre (distances in
// screen heights). It runs its own press, drag and release (no click, defocus or swipes),
// tells its caller at every release, and wraps by a whole cycle of values over the end
// copies the caller adds. Shared mechanics: paged_carousel.h. Application thread only.
#pragma once

#include <optional>
#include <unordered_map>

#include "framework/widgets/carousel_vertical.h"

namespace zt {

class carousel_timepicker : public paged_carousel {
 public:
  // `width` and `height` default (negative) to the logical screen.
  explicit carousel_timepicker(std::string ident = "carousel timepicker", double width = -1, double height = -1);
  static std::shared_ptr<carousel_timepicker> create(std::string ident = "carousel timepicker", double width = -1,
                                                     double height = -1) {
    return make<carousel_timepicker>(std::move(ident), width, height);
  }

  double unload_distance = 1.0;   // screen heights; items this far or farther drop their content
  double visible_distance = 0.5;  // screen heights; items farther than this are hidden
  bool alwaysmove = false;        // a vertical drag moves even when nothing overflows; both axes follow
  bool nevermove = false;         // drags never start a move

  // Called at the end of every release; optional.
  std::function<void()> deactivate_focusable;
  // The vertical offset of the view that holds the wheel. This wheel takes a press's offset
  // from the target and the press point alone, so a tap never changes the value and the
  // offset plays no part in it; it is kept for callers that set it.
  double parentPosition = 0;
  // Called every time a drag starts or renews a move; optional.
  std::function<void()> stolePointers;
  // While true, a frame whose target lies beyond a wrap edge ends at once.
  bool singleTouch = false;

  // The nine tables of `carousel_vertical` under the same keys, and the wheel's own two.
  struct tables : carousel_vertical::tables {
    std::shared_ptr<const TransitionTable> timepicker, timepicker_min;
  };
  static const tables& transitions();

  // The value the last placement gave an item's `transition_value`, if a table set one.
  std::optional<double> transition_value(const object& item) const;

 protected:
  void itemStep(object& item, item_record& rec) override;
  double extentX() const override { return size.width; }
  double extentY() const override { return size.height; }
  void itemAdded(object& item, size_t listIndex) override;

 private:
  void pressed(double x, double y);
  bool dragged(double x, double y);
  bool released();
  void startMoving();
  void frameStep(double timedelta);
  void bound(double& target, double limit, double timedelta) const;
  bool wrapped(double limit);

  std::unordered_map<const object*, double> transitionValues_;
};

}  // namespace zt
