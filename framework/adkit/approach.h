// The approach law: each frame a value eases toward its target by a share of the remaining
// distance proportional to the frame time, optionally capped in speed, landing on the target
// once a step falls below a snap threshold. The ads' sensor smoothing and drift motions use
// its four forms. Pure and allocation-free; any thread.
#pragma once

namespace zt::adkit {

struct approach_law {
  double divisor;       // K: a step covers dt / K of the remaining distance
  double snap;          // eps: a step below this lands on the target; 0 never snaps
  double maxspeed = 0;  // cap of one step in units per 16.66 ms; 0: no cap

  // The value after one frame of `dtMs` (capped at 100 ms). Never passes the target, so it
  // never oscillates. A non-finite value, target or frame time, or a frame time of 0 or less,
  // leaves the value as it is: one NaN from a sensor must not poison the eased state.
  double step(double value, double target, double dtMs) const;
};

inline constexpr double kApproachFrameMs = 16.66;
inline constexpr double kApproachMaxDtMs = 100;

namespace approach {
inline constexpr approach_law standard{390, 0.00001};
inline constexpr approach_law quick{100, 0.01};
inline constexpr approach_law inertialNoSnap{kApproachFrameMs * 20, 0};
inline constexpr approach_law capped{kApproachFrameMs * 40, 0.00001, 150};
}  // namespace approach

}  // namespace zt::adkit
