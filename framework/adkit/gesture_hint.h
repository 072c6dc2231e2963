// The gesture hint: a picture over an ad that teaches its gesture and goes away. After an
// optional fade-in it fades to alpha 0 in F ms after a delay of D ms; where the template has
// an early fade, the first interaction that finds it shown (as the template's rule says)
// cancels the pending fade and fades it out in Fi ms at once; it can be removed when gone.
// Only tweens on the hint node's own animator: no per-frame code. The caller makes and places
// the node (from its package). Application thread only.
#pragma once

#include <memory>
#include <optional>

#include "framework/core/animator.h"

namespace zt {
class object;
}

namespace zt::adkit {

// When an interaction counts as finding the hint shown.
enum class hint_shown {
  fullyShown,     // alpha exactly 1 (a finished tween holds exactly its end value)
  atLeast,        // alpha >= `shownAtLeast` (a hint that rests below 1)
  stillVisible,   // alpha above 0, whatever fade runs
  noTweenPending  // no tween of the hint pending, whatever its alpha
};

struct gesture_hint_params {
  double delayMs = 2500;  // D, from start() or from the end of the fade-in
  double fadeMs = 450;    // F
  easing fadeEase = ease::inOutQuad;
  std::optional<double> earlyFadeMs;  // Fi; none: interactions leave the hint alone
  easing earlyEase = ease::inOutQuad;
  hint_shown earlyWhen = hint_shown::fullyShown;
  double shownAtLeast = 0.7;
  std::optional<double> fadeInMs;  // fades in from alpha 0 to 1 first
  double fadeInDelayMs = 0;
  easing fadeInEase = ease::inOutQuad;
  bool removeWhenGone = false;  // removeSelf once at alpha 0
};

class gesture_hint {
 public:
  // Holds `node` weakly: the hint ends with its node.
  gesture_hint(const std::shared_ptr<object>& node, gesture_hint_params params);

  // Starts the timed fade (after the fade-in when there is one).
  void start();
  // An interaction (swipe, tap, press, click): the early fade when the template has one, it
  // has not happened yet, and the hint is shown as `earlyWhen` says. True when it started.
  bool interact();

  std::shared_ptr<object> node() const { return node_.lock(); }
  const gesture_hint_params& params() const { return params_; }

 private:
  std::weak_ptr<object> node_;
  gesture_hint_params params_;
  bool earlyDone_ = false;
};

}  // namespace zt::adkit
