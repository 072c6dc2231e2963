// The slide with wrap: a carousel of N items of which one is current (numbered from 1). A
// swipe at or above the threshold moves to the next or previous item, wrapping at the ends:
// the arriving item is placed just outside on the side it comes from and tweened to its
// resting place while the leaving item is tweened out to the other side, both in the same
// time; a swipe during a move is ignored, and the move ends when the leaving item's tween
// completes. Owns the index and the lock; the caller owns the items. Application thread only.
#pragma once

#include <memory>
#include <span>

#include "framework/core/animator.h"

namespace zt {
class object;
}

namespace zt::adkit {

// An offset from the resting place, with a turn about z (radians).
struct slide_offset {
  double x = 0;
  double y = 0;
  double turn = 0;
};

// A move to the next item; a move to the previous one mirrors both offsets (x and the turn,
// and y unless `mirrorY` is false).
struct slide_motion {
  slide_offset leaveTo;     // where the leaving item ends, from the resting place
  slide_offset arriveFrom;  // where the arriving item starts, from the resting place
  double restX = 0;         // the resting place of the current item
  double restY = 0;
  double timeMs = 700;
  double leaveTimeMs = -1;  // the leaving item's own time when >= 0 (a longer exit)
  easing leaveEase = ease::inOutQuad;
  easing arriveEase = ease::inOutQuad;
  bool mirrorY = true;
  bool moveY = true;  // false: y is neither placed nor tweened (a carousel that moves y itself)
};

class slide_with_wrap {
 public:
  // `count` items, the current one `index` (clamped into 1..count); swipes slower than
  // `threshold` (0 to 1) are ignored.
  slide_with_wrap(int count, double threshold, int index = 1);

  static int nextOf(int index, int count) { return index >= count ? 1 : index + 1; }
  static int previousOf(int index, int count) { return index <= 1 ? count : index - 1; }

  int index() const { return state_->index; }
  int count() const { return count_; }
  bool moving() const { return state_->moving; }

  // A swipe to the next (`direction` > 0) or the previous item with `speed`. `items[i]` is
  // item i + 1. False, with nothing moved, for a slow or non-finite swipe, during a move, with
  // fewer than two items, or when `items` is shorter than the count (logged).
  bool move(int direction, double speed, std::span<const std::shared_ptr<object>> items, const slide_motion& motion);
  // Frees the lock and makes `index` current (clamped) without a move, for a caller that
  // stopped the items' tweens, which ends a move without its completion.
  void settle(int index);

 private:
  struct State {
    int index = 1;
    bool moving = false;
  };
  int count_;
  double threshold_;
  std::shared_ptr<State> state_;  // the leaving tween's completion reaches it while it exists
};

}  // namespace zt::adkit
