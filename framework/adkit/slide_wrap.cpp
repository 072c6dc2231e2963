// The slide with wrap (framework/adkit/slide_wrap.h). Application thread only.
#include "framework/adkit/slide_wrap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/core/log.h"
#include "framework/core/object.h"

namespace zt::adkit {

// A count below 1 becomes 1, which keeps the clamp range valid; index 7 of 5 items becomes 5.
slide_with_wrap::slide_with_wrap(int count, double threshold, int index)
    : count_(std::max(count, 1)), threshold_(threshold), state_(std::make_shared<State>()) {
  state_->index = std::clamp(index, 1, count_);
}

// The leaving item's tween must already be stopped, or its completion would later overwrite the
// index set here.
void slide_with_wrap::settle(int index) {
  state_->moving = false;
  state_->index = std::clamp(index, 1, count_);
}

bool slide_with_wrap::move(int direction, double speed, std::span<const std::shared_ptr<object>> items,
                           const slide_motion& motion) {
  // NaN needs its own test, since comparing it with the threshold is false and would let it
  // through. The way to move comes from direction alone, not from the sign of speed.
  if (!std::isfinite(speed) || speed < threshold_ || state_->moving || direction == 0 || count_ < 2) return false;
  if (items.size() < static_cast<size_t>(count_)) {
    log("ERROR: slide with wrap: ", items.size(), " items for a count of ", count_);
    return false;
  }
  const bool next = direction > 0;
  const int arrivingIndex = next ? nextOf(state_->index, count_) : previousOf(state_->index, count_);
  object* leaving = items[static_cast<size_t>(state_->index - 1)].get();
  object* arriving = items[static_cast<size_t>(arrivingIndex - 1)].get();
  // Both items are checked before anything changes, so a refused move leaves the lock open and the
  // nodes untouched.
  if (!leaving || !arriving) {
    log("ERROR: slide with wrap: item ", !leaving ? state_->index : arrivingIndex, " is missing");
    return false;
  }
  // With restX 0 and arriveFrom.x 300, a next move starts the arriving item at 300 and a previous
  // one at -300.
  const double sx = next ? 1 : -1;
  const double sy = next || !motion.mirrorY ? 1 : -1;

  state_->moving = true;
  // The item is placed before its tween is built, or it would come in from wherever its last exit
  // left it.
  arriving->position =
      vec3{motion.restX + sx * motion.arriveFrom.x,
           motion.moveY ? motion.restY + sy * motion.arriveFrom.y : arriving->position.y, arriving->position.z};
  arriving->rotate.z = sx * motion.arriveFrom.turn;
  arriving->visible = true;
  TweenParams arrive{.to = {{arriving->position.x, motion.restX}, {arriving->rotate.z, 0}},
                     .time = motion.timeMs,
                     .ease = motion.arriveEase};
  if (motion.moveY) arrive.to.push_back({arriving->position.y, motion.restY});
  arriving->anim.animate(*arriving, std::move(arrive));
  std::weak_ptr<State> state = state_;
  // This tween alone opens the lock: with timeMs 700 and leaveTimeMs 1000, swipes are refused for
  // 1000 ms. The leaving item is not hidden afterwards, so leaveTo decides whether it is still in
  // view.
  TweenParams leave{.to = {{leaving->position.x, motion.restX + sx * motion.leaveTo.x},
                           {leaving->rotate.z, sx * motion.leaveTo.turn}},
                    .time = motion.leaveTimeMs >= 0 ? motion.leaveTimeMs : motion.timeMs,
                    .ease = motion.leaveEase,
                    .onComplete = [state, arrivingIndex] {
                      // Until this runs, index() still reports the leaving item.
                      if (auto s = state.lock()) {
                        s->index = arrivingIndex;
                        s->moving = false;
                      }
                    }};
  if (motion.moveY) leave.to.push_back({leaving->position.y, motion.restY + sy * motion.leaveTo.y});
  leaving->anim.animate(*leaving, std::move(leave));
  return true;
}

}  // namespace zt::adkit
