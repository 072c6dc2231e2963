// The call-to-action pulse (framework/adkit/pulse.h). Application thread only.
#include "framework/adkit/pulse.h"

#include <cmath>

#include "framework/core/log.h"
#include "framework/core/object.h"

namespace zt::adkit {

namespace {

// Legs beyond kMaxLegs are dropped, so count stays within the array. The field stays scaleXY
// unless the caller changes it, as alphaGlow does.
pulse_plan planOf(std::initializer_list<pulse_leg> legs, double pauseAfterMs = 0) {
  pulse_plan p;
  for (const pulse_leg& leg : legs)
    if (p.count < pulse_plan::kMaxLegs) p.legs[p.count++] = leg;
  p.pauseAfterMs = pauseAfterMs;
  return p;
}

bool finiteTime(double ms) { return std::isfinite(ms) && ms >= 0; }

// One leg; its completion starts the next. The plan is shared by every leg of one loop.
void runLeg(const std::weak_ptr<object>& weak, const std::shared_ptr<const pulse_plan>& plan, size_t index) {
  // Callbacks hold the node weakly, so a pending leg does not keep it alive; once it is gone the
  // chain ends here.
  auto node = weak.lock();
  if (!node) return;
  // One past the last leg ends a cycle: in a four-leg plan, leg 3 completes with index 4 and the
  // loop returns to 0.
  if (index == plan->count) {
    auto again = [weak, plan] { runLeg(weak, plan, 0); };
    if (plan->pauseAfterMs > 0) {
      animator::timer(*node, plan->pauseAfterMs, again);
    } else {
      again();
    }
    return;
  }
  const pulse_leg& leg = plan->legs[index];
  TweenParams params{.time = leg.timeMs, .start = leg.delayMs, .ease = leg.curve, .onComplete = [weak, plan, index] {
                       runLeg(weak, plan, index + 1);
                     }};
  // Targets are absolute, not factors of the node's own scale: a node that starts at 0.8 is at 1
  // after one grow cycle.
  switch (plan->field) {
    case pulse_field::scaleXY: params.to = {{node->scale.x, leg.to}, {node->scale.y, leg.to}}; break;
    case pulse_field::scaleX: params.to = {{node->scale.x, leg.to}}; break;
    case pulse_field::alpha: params.to = {{node->alpha, leg.to}}; break;
  }
  node->anim.animate(*node, std::move(params));
}

}  // namespace

// The pause delays the first leg, so the node also waits before its first growth. By default a
// cycle lasts 1000 + 1000 + 1000 = 3000 ms.
pulse_plan pulse_plan::grow(double g, double pauseMs) { return planOf({{g, 1000, pauseMs}, {1, 1000}}); }

pulse_plan pulse_plan::shrink(double s, double pauseMs) { return planOf({{s, 400, pauseMs}, {1, 400}}); }

// The pause is a timer after the legs, so the first beat starts at once; a cycle lasts 980 + 1000
// = 1980 ms.
pulse_plan pulse_plan::doubleBeat() {
  return planOf(
      {{1.1, 80, 0, ease::inQuad}, {1, 200, 0, ease::outQuad}, {1.1, 100, 0, ease::inQuad}, {1, 600, 0, ease::outQuad}},
      1000);
}

pulse_plan pulse_plan::heartbeat(double rest, double peak, double legMs) {
  return planOf({{peak, legMs, 1000}, {rest, legMs}, {peak, legMs}, {rest, legMs}});
}

pulse_plan pulse_plan::alphaGlow(double a) {
  pulse_plan p = planOf({{a, 700, 300}, {0, 700}});
  p.field = pulse_field::alpha;
  return p;
}

void startPulse(const std::shared_ptr<object>& node, const pulse_plan& plan) {
  if (!node) return;
  // The count is checked before the loop indexes legs, because a hand-made plan can hold a count
  // larger than the array.
  bool usable = plan.count > 0 && plan.count <= pulse_plan::kMaxLegs && finiteTime(plan.pauseAfterMs);
  for (size_t i = 0; usable && i < plan.count; ++i)
    usable = finiteTime(plan.legs[i].timeMs) && finiteTime(plan.legs[i].delayMs) && std::isfinite(plan.legs[i].to);
  // A loop of legs that all take no time would restart at every frame for ever.
  double total = plan.pauseAfterMs;
  for (size_t i = 0; usable && i < plan.count; ++i) total += plan.legs[i].timeMs + plan.legs[i].delayMs;
  if (!usable || total <= 0) {
    log("WARNING: pulse not started on ", node->identifier, ": no legs or a leg time that is not a duration");
    return;
  }
  // The callbacks outlast this call, so they share a copy and the caller's plan may be a
  // temporary.
  runLeg(node, std::make_shared<const pulse_plan>(plan), 0);
}

}  // namespace zt::adkit
