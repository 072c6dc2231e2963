/*
 * Moves fields along easing curves by the host clock. Both animate() overloads queue a tween
 * through add(); step() passes it to begin() once its delay is over, which settles contested
 * fields and reads the start values, then writes curve results until the time is up. Finished
 * tweens leave the list before their callbacks run. Callbacks may re-enter the animator, so stop()
 * and the destructor signal a running step() through a generation counter and a flag.
 */
#include "framework/core/animator.h"

#include <cmath>
#include <numbers>

#include "framework/core/object_base.h"
#include "platform/platform.h"

namespace zt {

// ---- Easing: Robert Penner's curves with d = 1, b = from, c = to - from ----------------

namespace ease {
double linear(double from, double to, double t) { return from + (to - from) * t; }
double inQuad(double from, double to, double t) { return from + (to - from) * t * t; }
double outQuad(double from, double to, double t) { return from - (to - from) * t * (t - 2); }
double inOutQuad(double from, double to, double t) {
  const double c = to - from;
  t *= 2;
  if (t < 1) return from + c / 2 * t * t;
  t -= 1;
  return from - c / 2 * (t * (t - 2) - 1);
}
double inCubic(double from, double to, double t) { return from + (to - from) * t * t * t; }
double inExpo(double from, double to, double t) {
  // The power is still about 0.001 at t = 0, so the start is returned directly to be exact;
  // outExpo does the same at its end.
  return t == 0 ? from : from + (to - from) * std::pow(2.0, 10 * (t - 1));
}
double outExpo(double from, double to, double t) {
  return t == 1 ? to : from + (to - from) * (1 - std::pow(2.0, -10 * t));
}
double outElastic(double from, double to, double t) {
  if (t == 0) return from;
  if (t == 1) return to;
  const double c = to - from;
  const double period = 0.3;
  const double shift = period / 4;
  // Overshoots before settling: from 0 to 100, t = 0.15 gives about 135, so the field must
  // tolerate values beyond its end value.
  return c * std::pow(2.0, -10 * t) * std::sin((t - shift) * (2 * std::numbers::pi) / period) + to;
}
}  // namespace ease

// ---- Fields ------------------------------------------------------------------------------

double field_ref::get() const {
  return std::visit([](auto* p) { return static_cast<double>(*p); }, ptr_);
}

void field_ref::set(double value) const {
  std::visit([value](auto* p) { *p = value; }, ptr_);
}

// ---- Animator ----------------------------------------------------------------------------

void animator::animate(const object_base& target, TweenParams params) {
  auto guard = target.weak_from_this();
  // A node that no shared_ptr owns (a test's stack node) cannot expire; leave it unguarded.
  const bool guarded = !guard.expired();
  add(std::move(params), std::move(guard), guarded);
}

void animator::animate(TweenParams params) { add(std::move(params), {}, false); }

void animator::add(TweenParams params, std::weak_ptr<const object_base> guard, bool guarded) {
  Tween t{.keys = {},
          .createdMs = host::nowMs(),
          .delayMs = params.start,
          .timeMs = params.time,
          .curve = params.ease ? params.ease : ease::linear,
          .onComplete = std::move(params.onComplete),
          .guard = std::move(guard),
          .guarded = guarded};
  t.keys.reserve(params.to.size());
  // The 0 is a placeholder until begin() reads the field's value.
  for (const TweenKey& k : params.to) t.keys.push_back({k.field, 0, k.to});
  tweens_.push_back(std::move(t));
}

void animator::begin(size_t index) {
  Tween& t = tweens_[index];
  t.started = true;
  // Older tweens give up the fields this one names; fields that a newer tween already
  // moves stay with it.
  for (size_t j = 0; j < tweens_.size(); ++j) {
    if (j == index) continue;
    auto& other = tweens_[j];
    // A newer tween has already started only if its delay ran out sooner. If A waits 200 ms and a
    // later B on the same field waits none, B starts first and A loses the field when its turn
    // comes.
    if (j > index && !other.started) continue;
    auto& losing = j < index ? other.keys : t.keys;
    const auto& winning = j < index ? t.keys : other.keys;
    std::erase_if(losing, [&](const Key& k) {
      for (const Key& w : winning)
        if (w.field == k.field) return true;
      return false;
    });
  }
  // Once the guarded node is gone the field pointers may dangle, so they are not read.
  if (alive(t))
    for (Key& k : t.keys) k.from = k.field.get();
}

void animator::step() {
  if (tweens_.empty()) return;
  const double now = host::nowMs();
  const size_t count = tweens_.size();  // tweens started by callbacks wait for the next step
  bool anyDone = false;
  for (size_t i = 0; i < count; ++i) {
    if (now - tweens_[i].createdMs < tweens_[i].delayMs) continue;
    if (!tweens_[i].started) begin(i);
    Tween& t = tweens_[i];
    // Progress counts from the scheduled start, not from the first step after it. Created at 1000
    // with delay 100 and time 400, a tween is at fraction 0.25 when the clock reads 1200.
    const double begunMs = t.createdMs + t.delayMs;
    const double fraction = t.timeMs <= 0 ? 1.0 : (now - begunMs) / t.timeMs;
    const bool writes = alive(t);
    if (fraction >= 1) {
      if (writes)
        for (const Key& k : t.keys) k.field.set(k.to);
      t.done = true;
      anyDone = true;
    } else if (writes) {
      for (const Key& k : t.keys) k.field.set(t.curve(k.from, k.to, fraction));
    }
  }
  if (!anyDone) return;

  // Callbacks may start tweens, stop this animator or destroy its node, so they are taken
  // out of the list before any of them runs.
  std::vector<std::function<void()>> callbacks;
  // Erasing keeps the remaining order, which begin() needs: a lower index means an older tween.
  std::erase_if(tweens_, [&](Tween& t) {
    if (!t.done) return false;
    if (t.onComplete) callbacks.push_back(std::move(t.onComplete));
    return true;
  });
  bool destroyed = false;
  // A callback may call step() again, so the outer call's flag is saved, told of a destruction,
  // and put back afterwards.
  bool* outerFlag = destroyedFlag_;
  destroyedFlag_ = &destroyed;
  const unsigned generation = generation_;
  for (auto& callback : callbacks) {
    callback();
    if (destroyed) {
      if (outerFlag) *outerFlag = true;
      // The animator no longer exists here, so only locals may be touched; even restoring
      // destroyedFlag_ would write to freed memory.
      return;
    }
    // Breaks instead of returning so that the flag is still restored below.
    if (generation_ != generation) break;
  }
  destroyedFlag_ = outerFlag;
}

animator::~animator() {
  if (destroyedFlag_) *destroyedFlag_ = true;
}

void animator::stop() {
  tweens_.clear();
  // Clearing the list does not reach callbacks that step() has already taken out; the changed
  // generation makes it skip the rest of them.
  ++generation_;
}

}  // namespace zt
