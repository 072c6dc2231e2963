/*
 * Derives a frame rate from the time between every twentieth call.
 */
#include "framework/device/fps2.h"

#include "platform/platform.h"

namespace zt {

double fps2::updateFps() {
  if (calls == 20) {
    calls = 0;
    const double now = host::nowMs();
    // 20 frames times 1000 ms: a span of 400 ms gives 50.
    lastRate = 20000 / (now - lastMeasurementMs);
    if (!started) {
      started = true;
    } else if (lastRate > 1) {
      prevfps = curfps;
      curfps = lastRate;
    }
    lastMeasurementMs = now;
  }
  ++calls;
  return lastRate;
}

fps2& fps2::instance() {
  static fps2 meter;
  return meter;
}

}  // namespace zt
