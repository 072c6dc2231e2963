// The gesture hint (framework/adkit/gesture_hint.h). Application thread only.
#include "framework/adkit/gesture_hint.h"

#include "framework/core/object.h"

namespace zt::adkit {

gesture_hint::gesture_hint(const std::shared_ptr<object>& node, gesture_hint_params params)
    : node_(node), params_(params) {}

void gesture_hint::fadeOut(object& node, double delayMs, double timeMs, easing curve) {
  std::function<void()> done;
  if (params_.removeWhenGone) {
    std::weak_ptr<object> weak = node_;
    done = [weak] {
      if (auto n = weak.lock()) n->removeSelf();
    };
  }
  node.anim.animate(
      node, {.to = {{node.alpha, 0}}, .time = timeMs, .start = delayMs, .ease = curve, .onComplete = std::move(done)});
}

void gesture_hint::start() {
  auto n = node_.lock();
  if (!n) return;
  if (!params_.fadeInMs) {
    fadeOut(*n, params_.delayMs, params_.fadeMs, params_.fadeEase);
    return;
  }
  n->alpha = 0;
  std::weak_ptr<object> weak = node_;
  // The hint object may move with its owner; the completion carries the values it needs.
  const double delayMs = params_.delayMs, fadeMs = params_.fadeMs;
  const easing curve = params_.fadeEase;
  const bool remove = params_.removeWhenGone;
  n->anim.animate(*n, {.to = {{n->alpha, 1}},
                       .time = *params_.fadeInMs,
                       .start = params_.fadeInDelayMs,
                       .ease = params_.fadeInEase,
                       .onComplete = [weak, delayMs, fadeMs, curve, remove] {
                         auto hint = weak.lock();
                         if (!hint) return;
                         std::function<void()> done;
                         if (remove)
                           done = [weak] {
                             if (auto h = weak.lock()) h->removeSelf();
                           };
                         hint->anim.animate(*hint, {.to = {{hint->alpha, 0}},
                                                    .time = fadeMs,
                                                    .start = delayMs,
                                                    .ease = curve,
                                                    .onComplete = std::move(done)});
                       }});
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
    case hint_shown::noTweenPending: shown = n->anim.animations() == 0 && n->alpha > 0; break;
  }
  if (!shown) return false;
  earlyDone_ = true;
  n->anim.stop();
  fadeOut(*n, 0, *params_.earlyFadeMs, params_.earlyEase);
  return true;
}

}  // namespace zt::adkit
