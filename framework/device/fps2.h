// The frame-rate meter: a rate is taken every 20 frames from the host clock. The shell
// calls updateFps() once per frame and watches curfps and prevfps for low frame rates.
// The first measurement only starts the count: it would span everything since the clock
// began (start-up included), not 20 frames. Application thread only.
#pragma once

namespace zt {

struct fps2 {
  double curfps = 99;   // latest recorded rate, frames per second
  double prevfps = 99;  // the one before it
  int calls = 0;
  double lastMeasurementMs = 0;
  double lastRate = 0;
  bool started = false;  // the first measurement has been taken (and dropped)

  // Counts one frame; returns the last computed rate.
  double updateFps();

  static fps2& instance();
};
using fps = fps2;

}  // namespace zt
