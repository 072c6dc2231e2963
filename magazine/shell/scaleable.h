// scaleable: the page overview, the zooming node of the magazine view that holds the page
// carousel. Zoomed out (scale 0.425) the pages stand as a strip of cards under the lead
// page; open (scale 1) one page fills the screen. Each frame it eases its scale and y
// toward their targets, couples the page carousel and the feed selector to the zoom and
// keeps track of the page that is open; one-finger drags, flicks and taps zoom it. It
// reads the shell's `carousel`, `feedselector` and `flight` and holds the shell by a raw
// pointer (the shell is its ancestor and outlives it). Application thread only.
#pragma once

#include <memory>
#include <optional>

#include "framework/core/object.h"
#include "framework/core/scene.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class scrollable;
class articlepage;

class scaleable : public object {
 public:
  explicit scaleable(const shell_parts& shell);
  static std::shared_ptr<scaleable> create(const shell_parts& shell) { return make<scaleable>(shell); }

  // ---- Fields ----
  static constexpr double smallscale = 0.425;  // the scale zoomed out
  double targetscale = smallscale;             // `scale` (x and y alike) eases toward it
  vec3 targetposition;                         // only y is used; `position.y` eases toward it
  double movethreshold = 20;                   // px of vertical travel before a zoom drag starts
  bool moving = false;                         // a zoom drag runs (the overview holds the pointers)
  bool isopen = false;
  // The placeholder of the page that is open, or nothing. Read by the refresh cycle.
  std::shared_ptr<object> openitem;
  std::optional<screen_point> apo;    // press point of the current gesture
  std::optional<double> lastdragpos;  // x of the latest zoom drag event, kept between gestures
  bool swiped = false;                // a flick was handled in this gesture

  // The scale compared with 1 at full size: the scale law never quite reaches it.
  static constexpr double kFullSizeLow = 0.999;
  static constexpr double kFullSizeHigh = 1.001;
  static bool atFullSize(double s) { return s > kFullSizeLow && s < kFullSizeHigh; }

  // ---- Operations ----
  // Zoom to full size; `xoffset` (px from the screen centre) moves the carousel by -2x.
  void open(std::optional<double> xoffset = std::nullopt);
  // Zoom back to the strip.
  void reset();
  // `pointerReset` (the node hook) is open() while open, else reset().
  // Starts a zoom drag at (x, y): takes the pointers and presses the carousel again there.
  void setMoving(double x, double y);

  // The zoom fraction: 0 zoomed out, 1 open; outside 0..1 during a zoom drag.
  double zoomFraction() const;
  // The y that puts a strip of scale `s` 20 px above the bottom of the screen.
  static double stripY(double s);
  // The carousel's home x for a target scale (-85 zoomed out, 240 open on 480 wide).
  static double zeroPositionFor(double targetScale);
  // The page that the carousel's target centres while open, 1-based, clamped to the pages.
  int openPosition() const;

  // The follow laws, one step of `td` ms (capped at 100): td/90 of the remaining distance,
  // never past the target; the position law lands on the target below a 0.01 step.
  static double followScale(double v, double t, double td);
  static double followPosition(double v, double t, double td);

 private:
  void frame(double td);
  void couple();
  void trackOpenItem();
  void releaseItem(object& item);
  articlepage* builtSectionPage(object& item) const;
  void pressed(double x, double y);
  void dragged(double x, double y);
  void released(double x, double y);
  bool flickedUp(double speed);
  bool flickedDown(double speed);

  shell_parts shell_;
};

}  // namespace zt
