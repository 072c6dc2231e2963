/*
 * Turns recorded finger positions into the stamps drawn on a mask canvas each frame. add() and
 * addAlong() append strokes; stampInto() drops expired ones, then asks pose() for each survivor's
 * place, alpha, scale and turn. The press point must be set before the first addAlong() of a drag,
 * because the turn comes from the displacement since the last recorded point. Capture times must
 * not go backwards, since ageing relies on the list being in time order.
 */
#include "framework/adkit/stroke_brush.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/adkit/mask_canvas.h"
#include "framework/core/random.h"
#include "framework/draw/image_ref.h"

namespace zt::adkit {
namespace {

constexpr double kPullMs = 500;
constexpr size_t kRoomForStrokes = 256;  // a fast finger's strokes of one melt time

}  // namespace

double strokeAge(const brush_laws& laws, const stroke& s, double nowMs) {
  // A zero, negative or NaN melt time counts as fully aged, which also keeps the division below
  // from running on it.
  if (!(laws.meltTimeMs > 0)) return 1;
  const double t = (nowMs - s.started) / laws.meltTimeMs;
  return std::isfinite(t) ? std::max(0.0, t) : 1;
}

// Not clamped: past the melt time a fading brush gives a negative alpha, which pose() turns into
// no stamp. With birthAlpha 0.03, t = 0.5 gives 0.015.
double stampAlpha(const brush_laws& laws, double t) { return laws.fades ? laws.birthAlpha * (1 - t) : laws.birthAlpha; }

double stampScale(const brush_laws& laws, double t) {
  return laws.fades ? laws.baseScale + laws.growth * t : laws.baseScale;
}

double pullShare(double dtMs) { return std::clamp(dtMs, 0.0, 60.0) / kPullMs; }

std::optional<double> razorTurn(double dx, double dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0)) return std::nullopt;
  // Written out for dy = 0 rather than dividing by zero.
  if (dy == 0) return dx > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  return std::atan(dx / dy);
}

void ageOut(std::vector<stroke>& strokes, double nowMs, double meltTimeMs) {
  if (strokes.size() < 2) return;
  // With strokes started at 0, 100 and 700, a melt time of 500 and the clock at 1000, the first
  // two go.
  size_t drop = 0;
  // Capture order is clock order, so the old ones are a prefix; the newest always stays.
  while (drop + 1 < strokes.size() && nowMs - strokes[drop].started > meltTimeMs) ++drop;
  strokes.erase(strokes.begin(), strokes.begin() + static_cast<std::ptrdiff_t>(drop));
}

stroke_brush::stroke_brush(brush_laws laws, std::function<double()> random)
    : laws_(laws), random_(random ? std::move(random) : std::function<double()>(random::uniform)) {
  strokes_.reserve(kRoomForStrokes);
}

void stroke_brush::add(double x, double y, double nowMs) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  strokes_.push_back({x, y, nowMs, 0, true});
}

void stroke_brush::ageOut(double nowMs) { adkit::ageOut(strokes_, nowMs, laws_.meltTimeMs); }

void stroke_brush::setPressPoint(double x, double y) {
  pressX_ = x;
  pressY_ = y;
}

void stroke_brush::addAlong(double x, double y, double nowMs) {
  // Returning before the press point is updated means the next displacement is still measured from
  // the last finite point.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  const std::optional<double> turn = razorTurn(x - pressX_, y - pressY_);
  strokes_.push_back({x, y, nowMs, turn.value_or(0), turn.has_value()});
  pressX_ = x;
  pressY_ = y;
}

std::optional<stamp_pose> stroke_brush::pose(size_t index, double nowMs, double dtMs) {
  if (index >= strokes_.size()) return std::nullopt;
  const stroke& s = strokes_[index];
  if (!s.stamps) return std::nullopt;
  const double t = strokeAge(laws_, s, nowMs);
  stamp_pose p;
  p.alpha = stampAlpha(laws_, t);
  if (!(p.alpha > 0)) return std::nullopt;
  p.scale = stampScale(laws_, t);
  switch (laws_.turn) {
    case stamp_turn::none: break;
    // Drawn anew on every call, so asking twice for the same stroke gives two different turns.
    case stamp_turn::random: p.turn = random_() * 2 * std::numbers::pi; break;
    case stamp_turn::stroke: p.turn = s.angle; break;
  }
  p.x = s.x;
  p.y = s.y;
  if (laws_.pullsTowardNext && index + 1 < strokes_.size()) {
    const stroke& next = strokes_[index + 1];
    // The pull is applied to the pose, not the stored stroke, so it does not build up from frame
    // to frame.
    const double share = pullShare(dtMs);
    p.x += (next.x - s.x) * share;
    p.y += (next.y - s.y) * share;
  }
  return p;
}

size_t stroke_brush::stampInto(mask_canvas& canvas, const quad& brush, double nowMs, double dtMs) {
  if (strokes_.empty()) return 0;
  ageOut(nowMs);
  size_t drawn = 0;
  for (size_t i = 0; i < strokes_.size(); ++i) {
    const std::optional<stamp_pose> p = pose(i, nowMs, dtMs);
    if (!p) continue;
    image_ref& stamp = canvas.stamp(brush);
    stamp.position = vec3{p->x, p->y, 0};
    stamp.rotate = vec3{0, 0, p->turn};
    stamp.scale = vec3{p->scale, p->scale, 1};
    stamp.alpha = p->alpha;
    ++drawn;
  }
  // Runs even when no stroke gave a stamp, as long as the list was not empty.
  canvas.refresh();
  return drawn;
}

}  // namespace zt::adkit
