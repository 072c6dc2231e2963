// The call-to-action pulse: an endless loop on a button or logo that invites a tap, as a
// chain of tweens on the node's own animator, each leg's completion starting the next and the
// last leg's the loop again; it ends when the node's animator is stopped or the node removed.
// The kinds (grow, shrink, double beat, heartbeat, alpha) are plans of legs; a template may
// make its own plan. No per-frame code. Application thread only.
#pragma once

#include <array>
#include <memory>

#include "framework/core/animator.h"

namespace zt {
class object;
}

namespace zt::adkit {

enum class pulse_field { scaleXY, scaleX, alpha };

struct pulse_leg {
  double to = 1;
  double timeMs = 0;
  double delayMs = 0;  // the value holds meanwhile
  easing curve = ease::inOutQuad;
};

struct pulse_plan {
  static constexpr size_t kMaxLegs = 6;
  std::array<pulse_leg, kMaxLegs> legs{};
  size_t count = 0;
  double pauseAfterMs = 0;  // a timervalue timer after the last leg, before the loop restarts
  pulse_field field = pulse_field::scaleXY;

  // To G in 1000 ms after a pause (1000); back to 1 in 1000 ms.
  static pulse_plan grow(double g, double pauseMs = 1000);
  // To S in 400 ms after the pause; back to 1 in 400 ms.
  static pulse_plan shrink(double s, double pauseMs);
  // 1.1 in 80 (inQuad), 1 in 200 (outQuad), 1.1 in 100 (inQuad), 1 in 600 (outQuad), a 1000 ms timer.
  static pulse_plan doubleBeat();
  // From the resting scale: the peak after 1000 ms, rest, peak, rest, each leg `legMs`.
  static pulse_plan heartbeat(double rest = 0.7, double peak = 0.85, double legMs = 200);
  // Alpha 0 to A in 700 ms after 300 ms, back to 0 in 700 ms.
  static pulse_plan alphaGlow(double a);
};

// Starts the loop on `node` (which holds it weakly) from the node's present values. A plan
// without legs, or with a leg time that is negative or not finite, starts nothing (logged).
void startPulse(const std::shared_ptr<object>& node, const pulse_plan& plan);

}  // namespace zt::adkit
