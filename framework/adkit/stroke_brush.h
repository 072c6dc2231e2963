// The stroke brush of the scratch card ads: finger movements kept as strokes, each stamped
// into a never-cleared mask canvas once per frame while it lives, its stamp fading, growing
// and turning by the brush's laws, drawn a little toward the stroke after it. Owns the
// stroke list (no per-frame allocation; stamps come from the canvas's pool). The laws are
// pure functions. Application thread; stampInto() runs inside a node's step.
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace zt {
class quad;
}

namespace zt::adkit {

class mask_canvas;

// One finger position, in the canvas's units (centre origin, y down), with the host clock
// at capture. `stamps` false: a stroke that leaves no stamp (a razor stroke without a
// displacement, whose turn is undefined); it still ages out and still draws its
// predecessor toward it.
struct stroke {
  double x = 0;
  double y = 0;
  double started = 0;
  double angle = 0;
  bool stamps = true;
};

enum class stamp_turn {
  none,    // never turned
  random,  // a new uniform angle in [0, 2 pi) at every stamp
  stroke,  // the stroke's own `angle`
};

// The constants of one brush. With `fades` the alpha falls from `birthAlpha` at birth to 0
// at `meltTimeMs`; the scale goes from `baseScale` to `baseScale + growth` over the same time.
struct brush_laws {
  double meltTimeMs = 500;
  double birthAlpha = 0.03;
  bool fades = true;
  double baseScale = 1;
  double growth = 1.575;
  stamp_turn turn = stamp_turn::random;
  bool pullsTowardNext = true;
};

// The snow card's brush; the others are written from it.
inline brush_laws snowBrush() { return {}; }

// ---- The laws ----
// A stroke's age over the melt time (above 1 only for a newest stroke kept past it).
double strokeAge(const brush_laws& laws, const stroke& s, double nowMs);
double stampAlpha(const brush_laws& laws, double t);
double stampScale(const brush_laws& laws, double t);
// The share of the distance to the next stroke a stamp is drawn by: the time step over
// 500 ms (a 60 ms step at most draws it 12 % of the way).
double pullShare(double dtMs);
// The razor's turn for a finger displacement: atan(dx / dy), so a stroke and its reverse
// turn alike; dy = 0 gives +-pi/2; nothing without any displacement.
std::optional<double> razorTurn(double dx, double dy);
// Drops the strokes older than `meltTimeMs`, always keeping the newest.
void ageOut(std::vector<stroke>& strokes, double nowMs, double meltTimeMs);

// One stamp as it is drawn this frame.
struct stamp_pose {
  double x = 0;
  double y = 0;
  double alpha = 0;
  double scale = 1;
  double turn = 0;
};

class stroke_brush {
 public:
  // `random` gives a number in [0, 1) (the app's stream by default).
  explicit stroke_brush(brush_laws laws, std::function<double()> random = {});

  const brush_laws& laws() const { return laws_; }
  const std::vector<stroke>& strokes() const { return strokes_; }
  bool empty() const { return strokes_.empty(); }

  // A stroke at (x, y) captured at `nowMs`.
  void add(double x, double y, double nowMs);
  // Drops the strokes past the melt time but the newest (a frame without stamps).
  void ageOut(double nowMs);
  // The razor's press: the point the next drag's displacement is taken from (no stroke).
  void setPressPoint(double x, double y);
  // The razor's drag: a stroke turned along the displacement from the last recorded point
  // (none: a stroke that leaves no stamp), then the point is recorded.
  void addAlong(double x, double y, double nowMs);

  // The pose of stroke `index` in this frame (before ageing out), or nothing when it leaves
  // no stamp (a stroke without a turn, an alpha of 0 or below).
  std::optional<stamp_pose> pose(size_t index, double nowMs, double dtMs);

  // One frame: ages the list out, stamps every remaining stroke (oldest first) with `brush`
  // into `canvas`, refreshes the canvas. Nothing at all while the list is empty. Returns the
  // number of stamps drawn.
  size_t stampInto(mask_canvas& canvas, const quad& brush, double nowMs, double dtMs);

 private:
  brush_laws laws_;
  std::function<double()> random_;
  std::vector<stroke> strokes_;
  double pressX_ = 0, pressY_ = 0;
};

}  // namespace zt::adkit
