// The nominal frame period the motion rules are written against: touch speeds, inertia
// approaches and speed caps are "per 60 Hz frame" and scale by the real time step over it.
// A constant, not the measured frame time; any thread.
#pragma once

namespace zt {

inline constexpr double kFrameMs = 16.66;

}  // namespace zt
