// The tween animator: moves numeric fields to end values over time along an easing curve,
// then calls `onComplete`. Every node owns one (`anim`); the scene director one for its
// fades. Timers are tweens of a node's `timervalue` to its present value (`timer`).
//
// Rules callers rely on:
// - a field ends exactly at its end value; a tween of `time` 0 ends at the next `step`;
// - start values are taken when the delay (`start`) has passed; the default curve is
//   `linear`;
// - a tween that starts takes over the fields it names from older tweens of the same
//   animator (the later tween wins); the older tweens still run out and complete;
// - `onComplete` runs inside `step`, after the end values are written; it may start
//   tweens or call `stop`, which drops every pending tween without running callbacks,
//   also those of tweens that ended in the same step;
// - a tween given a target node skips its writes once that node is destroyed, while its
//   timer still completes.
// Time is the host's millisecond clock. Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "framework/core/tracked.h"

namespace zt {

// An easing curve f(from, to, t): f(from, to, 0) = from, f(from, to, 1) = to, t the
// elapsed fraction. Carousels call them with t beyond 1.
using easing = double (*)(double from, double to, double t);

namespace ease {
double linear(double from, double to, double t);
double inQuad(double from, double to, double t);
double outQuad(double from, double to, double t);
double inOutQuad(double from, double to, double t);
inline constexpr easing easeInOutQuad = inOutQuad;
double inCubic(double from, double to, double t);
double inExpo(double from, double to, double t);
double outExpo(double from, double to, double t);
double outElastic(double from, double to, double t);
}  // namespace ease

// A numeric field a tween writes: a plain double or a tracked member (whose writes mark
// their node's matrix). Non-owning: the field must outlive the tween, or the tween must
// be given the field's node as its target.
class field_ref {
 public:
  field_ref(double& field) : ptr_(&field) {}
  field_ref(tracked& field) : ptr_(&field) {}

  double get() const;
  void set(double value) const;
  bool operator==(const field_ref&) const = default;

 private:
  std::variant<double*, tracked*> ptr_;
};

struct TweenKey {
  field_ref field;
  double to;
};

struct TweenParams {
  std::vector<TweenKey> to;  // the fields to move and their end values
  double time = 0;           // duration in ms
  double start = 0;          // delay in ms before the tween starts
  easing ease = nullptr;     // nullptr: linear
  std::function<void()> onComplete;
};

class object_base;

class animator {
 public:
  animator() = default;
  ~animator();
  animator(const animator&) = delete;
  animator& operator=(const animator&) = delete;

  // A tween of fields of `target` (the node itself, or its position, scale, rotate);
  // writes stop when the node is destroyed.
  void animate(const object_base& target, TweenParams params);
  // A tween of fields of a plain record, which the caller keeps alive.
  void animate(TweenParams params);

  // Advances every tween to the host clock's present time.
  void step();
  // Drops every pending tween, delayed ones included; fields keep their values.
  void stop();

  // A timer on a node: `done` after `ms`, as a tween of the node's `timervalue` to its
  // present value on the node's own animator, so `node.anim.stop()` drops it and it ends
  // with the node. It moves no other field, so it takes over none of the node's tweens.
  template <class Node>
  static void timer(Node& node, double ms, std::function<void()> done) {
    node.anim.animate(node, {.to = {{node.timervalue, node.timervalue}}, .time = ms, .onComplete = std::move(done)});
  }

  // Number of pending tweens (delayed ones count).
  size_t animations() const { return tweens_.size(); }

 private:
  struct Key {
    field_ref field;
    double from;
    double to;
  };
  struct Tween {
    std::vector<Key> keys;
    double createdMs;
    double delayMs;
    double timeMs;
    easing curve;
    std::function<void()> onComplete;
    std::weak_ptr<const object_base> guard;
    bool guarded;
    bool started = false;
    bool done = false;
  };

  void add(TweenParams params, std::weak_ptr<const object_base> guard, bool guarded);
  void begin(size_t index);
  static bool alive(const Tween& t) { return !t.guarded || !t.guard.expired(); }

  std::vector<Tween> tweens_;
  unsigned generation_ = 0;        // bumped by stop()
  bool* destroyedFlag_ = nullptr;  // set while callbacks run, so a callback may destroy us
};

}  // namespace zt
