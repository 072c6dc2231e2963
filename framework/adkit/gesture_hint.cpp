// The gesture hint (framework/adkit/gesture_hint.h). Application thread only.
#include "framework/adkit/gesture_hint.h"

#include "framework/core/object.h"

namespace zt::adkit {

gesture_hint::gesture_hint(const std::shared_ptr<object>& node, gesture_hint_params params)
    : node_(node), params_(params) {}

namespace {

// The fade to 0, and the removal when asked; the completion holds the node weakly.
void fadeOut(const std::weak_ptr<object>& weak, double delayMs, double timeMs, easing curve, bool remove) {
  auto node = weak.lock();
  if (!node) return;
  std::function<void()> done;
  // A strong capture would make a cycle, since the node's own animator keeps this callback.
  if (remove)
    done = [weak] {
      if (auto n = weak.lock()) n->removeSelf();
    };
  node->anim.animate(
      *node,
      {.to = {{node->alpha, 0}}, .time = timeMs, .start = delayMs, .ease = curve, .onComplete = std::move(done)});
}

}  // namespace

void gesture_hint::start() {
  auto n = node_.lock();
  if (!n) return;
  const gesture_hint_params& p = params_;
  // Without a fade-in the node keeps the alpha it has now; with the default times it starts fading
  // at 2500 ms and reaches 0 at 2950 ms.
  if (!p.fadeInMs) {
    fadeOut(node_, p.delayMs, p.fadeMs, p.fadeEase, p.removeWhenGone);
    return;
  }
  // Set before the tween so that the node stays hidden during fadeInDelayMs as well.
  n->alpha = 0;
  // The completion carries its own values: the hint object may be gone by then.
  n->anim.animate(*n, {.to = {{n->alpha, 1}},
                       .time = *p.fadeInMs,
                       .start = p.fadeInDelayMs,
                       .ease = p.fadeInEase,
                       .onComplete = [weak = node_, delayMs = p.delayMs, fadeMs = p.fadeMs, curve = p.fadeEase,
                                      remove = p.removeWhenGone] { fadeOut(weak, delayMs, fadeMs, curve, remove); }});
}

bool gesture_hint::interact() {
  if (!params_.earlyFadeMs || earlyDone_) return false;
  auto n = node_.lock();
  if (!n) return false;
  bool shown = false;
  switch (params_.earlyWhen) {
    case hint_shown::fullyShown: shown = n->alpha == 1; break;
    case hint_shown::atLeast: shown = n->alpha >= params_.shownAtLeast; break;
    case hint_shown::stillVisible: shown = n->alpha > 0; break;
    // A hint already faded to 0 may have no tween either; the alpha test keeps it from counting as
    // shown.
    case hint_shown::noTweenPending: shown = n->anim.animations() == 0 && n->alpha > 0; break;
  }
  if (!shown) return false;
  // Set only once the hint was found shown, so a tap that came too early does not use up the
  // single early fade.
  earlyDone_ = true;
  // Has to come before fadeOut: after it, the call would cancel the new fade too.
  n->anim.stop();
  fadeOut(node_, 0, *params_.earlyFadeMs, params_.earlyEase, params_.removeWhenGone);
  return true;
}

}  // namespace zt::adkit
