// The slideshow ads' endless motions (ads/slideshow_loops.h): each leg reads where its node
// stands, tweens it, and starts the next leg from its completion; nodes held weakly, so a
// removed ad's chains stop. Application thread only.
#include "ads/slideshow_loops.h"

#include "framework/core/animator.h"
#include "framework/core/globals.h"
#include "framework/core/object.h"

namespace zt::slides {
namespace {

// Both cross-fades add this to their stand time: a stand of 10000 ms gives a new fade about every
// 11000 ms.
constexpr double kFadeMs = 1000;
constexpr double kTextStandMs = 3000;
constexpr double kTextSlideMs = 1000;

using weak_node = std::weak_ptr<object>;

// The fade starts from the alpha the node has now. A cycle goes on only through `done`; a fade
// started without it simply ends.
void fadeTo(object& node, double to, easing curve, std::function<void()> done = {}) {
  node.anim.animate(node, {.to = {{node.alpha, to}}, .time = kFadeMs, .ease = curve, .onComplete = std::move(done)});
}

void moveX(object& node, double to, double delayMs, double ms, std::function<void()> done = {}) {
  node.anim.animate(node, {.to = {{node.position.x, to}},
                           .time = ms,
                           .start = delayMs,
                           .ease = ease::inOutQuad,
                           .onComplete = std::move(done)});
}

// The node's position is the only memory of the direction. With extent 50 it goes 0, 50, -50, 50;
// the first leg covers half the distance in the same time, so it is slower. `extent` must be
// positive: at a negative one the node would count as not above 0 and be sent to the same place
// again.
void driftLeg(const weak_node& weak, drift_axis axis, double extent, double legMs) {
  const std::shared_ptr<object> node = weak.lock();
  if (!node) return;
  tracked& coordinate = axis == drift_axis::x ? node->position.x : node->position.y;
  const double to = coordinate > 0 ? -extent : extent;
  // The completion captures the weak pointer, not `node`: a strong one, stored in the node's own
  // animator, would keep the node alive.
  node->anim.animate(*node, {.to = {{coordinate, to}},
                             .time = legMs,
                             .ease = ease::inOutQuad,
                             .onComplete = [weak, axis, extent, legMs] { driftLeg(weak, axis, extent, legMs); }});
}

// No index is kept between rounds: the standing backdrop is found again by its alpha. The timer
// needs the root now, while the group is looked up when the timer fires.
void crossFadeRound(const weak_node& root, const weak_node& group, double standMs) {
  const std::shared_ptr<object> r = root.lock();
  if (!r) return;
  animator::timer(*r, standMs, [root, group, standMs] {
    const std::shared_ptr<object> g = group.lock();
    if (!g) return;
    // With an empty group the loop body never runs, so the remainder by `n` below cannot divide by
    // zero.
    const size_t n = g->children.size();
    for (size_t i = 0; i < n; ++i) {
      if (g->children[i]->alpha != 1) continue;
      // With one backdrop both fades act on it and the later one, the fade-in, prevails.
      object& leaving = *g->children[i];
      // With three backdrops and the last one standing, (2 + 1) % 3 gives 0, the first.
      object& arriving = *g->children[(i + 1) % n];
      fadeTo(leaving, 0, ease::outQuad);
      // The next round hangs on the fade-in because it searches for an alpha of exactly 1, which
      // the arriving backdrop has only once its fade is complete.
      fadeTo(arriving, 1, ease::inQuad, [root, group, standMs] { crossFadeRound(root, group, standMs); });
      // Leaving after one match keeps a single chain; a second backdrop at alpha 1 would otherwise
      // start a chain of its own.
      return;
    }
    // No backdrop stands (none at all, or a fade was cut short): the cycle ends here.
  });
}

// The builders choose the first change by the alpha they set: with the second hidden, the second
// arrives first; with the first hidden, the first does.
void pairFadeRound(const weak_node& root, const weak_node& first, const weak_node& second, double standMs) {
  const std::shared_ptr<object> r = root.lock();
  if (!r) return;
  animator::timer(*r, standMs, [root, first, second, standMs] {
    const std::shared_ptr<object> one = first.lock(), two = second.lock();
    if (!one || !two) return;
    const bool firstArrives = one->alpha == 0;
    object& arriving = firstArrives ? *one : *two;
    object& leaving = firstArrives ? *two : *one;
    fadeTo(arriving, 1, ease::outQuad);
    // Just one of the two fades carries the continuation. On both, each round would start two
    // more.
    fadeTo(leaving, 0, ease::inQuad, [root, first, second, standMs] { pairFadeRound(root, first, second, standMs); });
  });
}

// Only the first element's x decides the leg; the second is sent to the mirrored place wherever it
// stands. On a screen 640 wide, a first element at -320 goes to 320 and the second to -320.
void crossingLeg(const weak_node& first, const weak_node& second, double legMs) {
  const std::shared_ptr<object> one = first.lock(), two = second.lock();
  if (!one || !two) return;
  const double half = screenWidth / 2;
  const double to = one->position.x > 0 ? -half : half;
  moveX(*one, to, 0, legMs, [first, second, legMs] { crossingLeg(first, second, legMs); });
  // No completion here: both moves take `legMs`, and the first element's completion starts the
  // next leg for the pair.
  moveX(*two, -to, 0, legMs);
}

// Text 1's x tells whose turn it is. From text 1 at 0 and text 2 at w, text 1 leaves to -w and is
// parked at w; the next round finds it above 0 and brings it back while text 2 leaves.
void textRound(const weak_node& first, const weak_node& second) {
  const std::shared_ptr<object> one = first.lock(), two = second.lock();
  if (!one || !two) return;
  const double w = screenWidth;
  // The one that leaves waits off screen to the right for its next turn.
  const auto parkThenAgain = [first, second, w](const weak_node& left) {
    return [first, second, left, w] {
      // Parking must precede the next round: text 1 left at -w would be taken for the one shown,
      // since its x is not above 0.
      if (const std::shared_ptr<object> node = left.lock()) node->position.x = w;
      textRound(first, second);
    };
  };
  if (one->position.x > 0) {
    // Equal delay and duration make the two slide together, one round taking 4000 ms. The
    // completion goes to the leaving text, the one to be parked.
    moveX(*two, -w, kTextStandMs, kTextSlideMs, parkThenAgain(second));
    moveX(*one, 0, kTextStandMs, kTextSlideMs);
  } else {
    moveX(*two, 0, kTextStandMs, kTextSlideMs);
    moveX(*one, -w, kTextStandMs, kTextSlideMs, parkThenAgain(first));
  }
}

}  // namespace

// The shared pointer becomes a weak one here, as in the other start functions, so the node needs
// another owner, such as the ad's tree.
void startDrift(const std::shared_ptr<object>& node, drift_axis axis, double extent, double legMs) {
  driftLeg(node, axis, extent, legMs);
}

void startCrossFade(const std::shared_ptr<object>& root, const std::shared_ptr<object>& group, double standMs) {
  crossFadeRound(root, group, standMs);
}

void startPairFade(const std::shared_ptr<object>& root, const std::shared_ptr<object>& first,
                   const std::shared_ptr<object>& second, double standMs) {
  pairFadeRound(root, first, second, standMs);
}

void startCrossing(const std::shared_ptr<object>& first, const std::shared_ptr<object>& second, double legMs) {
  crossingLeg(first, second, legMs);
}

// Text 2's place is not checked: it has to stand off screen to the right beforehand, or its first
// entrance starts from wherever it is.
void startTextSlide(const std::shared_ptr<object>& text1, const std::shared_ptr<object>& text2) {
  textRound(text1, text2);
}

}  // namespace zt::slides
