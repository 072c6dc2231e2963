// The side flip (framework/adkit/side_flip.h). Application thread only.
#include "framework/adkit/side_flip.h"

#include <numbers>

#include "framework/core/object.h"

namespace zt::adkit {

side_flip::side_flip(const std::shared_ptr<object>& turning, const std::shared_ptr<object>& front,
                     const std::shared_ptr<object>& back, side_flip_params params)
    : turning_(turning), front_(front), back_(back), params_(params), state_(std::make_shared<State>()) {
  // A null back is accepted here; flip then refuses to turn.
  if (back) {
    back->rotate.y = std::numbers::pi;
    back->deactivate();
  }
}

bool side_flip::flip() {
  auto turning = turning_.lock();
  auto front = front_.lock();
  auto back = back_.lock();
  if (!turning || !front || !back || state_->turning) return false;
  if (state_->back && !params_.bothWays) return false;
  const bool toBack = !state_->back;
  std::shared_ptr<object> leaving = toBack ? front : back;
  std::shared_ptr<object> arriving = toBack ? back : front;

  // Set before the tween starts, so that its completion can only clear the flag afterwards.
  state_->turning = true;
  leaving->deactivate();
  if (params_.arriveBefore) {
    arriving->visible = true;
    arriving->activate();
    turning->active = false;
  }
  // The turning node's animator holds the completion, so a strong pointer to that node in it would
  // make the node keep itself alive during the turn.
  std::weak_ptr<State> state = state_;
  std::weak_ptr<object> weakTurning = turning, weakLeaving = leaving, weakArriving = arriving;
  const side_flip_params p = params_;
  // The target is absolute, so the way back unwinds from pi to 0 instead of going on to two pi.
  turning->anim.animate(*turning, {.to = {{turning->rotate.y, toBack ? std::numbers::pi : 0.0}},
                                   .time = p.timeMs,
                                   .ease = p.curve,
                                   .onComplete = [state, weakTurning, weakLeaving, weakArriving, p, toBack] {
                                     // If the side_flip was destroyed during the turn, the sides
                                     // stay as they are and onArrive does not run.
                                     auto s = state.lock();
                                     if (!s) return;
                                     // Both flags are settled before onArrive runs, so that
                                     // callback may itself call flip.
                                     s->turning = false;
                                     s->back = toBack;
                                     if (auto t = weakTurning.lock(); t && p.arriveBefore) t->active = true;
                                     if (auto a = weakArriving.lock(); a && !p.arriveBefore) {
                                       a->visible = true;
                                       a->activate();
                                     }
                                     // A side hidden here is shown again when it next arrives,
                                     // since both the early and the late activation set visible.
                                     if (auto l = weakLeaving.lock(); l && p.hideLeavingAfter) l->visible = false;
                                     if (p.onArrive) p.onArrive(toBack);
                                   }});
  return true;
}

}  // namespace zt::adkit
