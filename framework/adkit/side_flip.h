// The side flip: two sides under one turning node (the ad root or a container). The back side
// is built turned by pi about y, so once the turning node has turned by pi it faces the viewer
// and the front side shows its back, which is not drawn (back faces are culled). A flip
// deactivates the leaving side (it takes no touches during and after the turn), tweens the
// turning node's rotate.y to pi (back: to 0) and activates the arriving side when the turn
// ends; options for the variants. Holds the three nodes weakly; the turn runs on the turning
// node's animator and ends with it. Application thread only.
#pragma once

#include <functional>
#include <memory>

#include "framework/core/animator.h"

namespace zt {
class object;
}

namespace zt::adkit {

struct side_flip_params {
  double timeMs = 1000;  // T
  easing curve = ease::inOutQuad;
  bool bothWays = true;           // false: once on the back side, flips are ignored
  bool hideLeavingAfter = false;  // hide the side that left once the turn ends
  bool arriveBefore = false;      // activate and show the arriving side before the turn, and
                                  // keep the turning node inactive during it
  // Runs once each turn ends, after the sides are set (toBack: the back now faces the viewer),
  // for what a template does on arrival beyond the flip itself.
  std::function<void(bool toBack)> onArrive;
};

class side_flip {
 public:
  // Turns `back` by pi about y, hides nothing; the front side faces the viewer, active, the
  // back side starts inactive.
  side_flip(const std::shared_ptr<object>& turning, const std::shared_ptr<object>& front,
            const std::shared_ptr<object>& back, side_flip_params params);

  // Starts a turn to the other side. False, doing nothing, while a turn runs, when the flip is
  // one way and already on the back, or when a node is gone.
  bool flip();

  bool turning() const { return state_->turning; }
  bool showingBack() const { return state_->back; }

 private:
  struct State {
    bool turning = false;
    bool back = false;
  };
  std::weak_ptr<object> turning_, front_, back_;
  side_flip_params params_;
  std::shared_ptr<State> state_;  // reached by the turn's completion while it exists
};

}  // namespace zt::adkit
