/*
 * Drives the scene frame by frame and times the drawing. Both run loops go through frame(), so its
 * counters cover every frame run here.
 */
#include "tests/testkit/net/frame_driver.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "framework/core/scene.h"

namespace zt::testkit {

double realNowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void FrameDriver::frame() {
  host_.frame();
  const double start = realNowMs();
  scene::instance().draw();
  // Waits until GL has carried out the frame's commands, so the measured time includes them.
  glFinish();
  const double ms = realNowMs() - start;
  ++frames_;
  lastMs_ = ms;
  totalMs_ += ms;
  longestMs_ = std::max(longestMs_, ms);
}

bool FrameDriver::runUntil(const std::function<bool()>& done, double realTimeoutMs, double pauseMs) {
  const double end = realNowMs() + realTimeoutMs;
  // The condition is tested before the deadline, so one met by the last frame still counts.
  while (!done()) {
    if (realNowMs() > end) return false;
    frame();
    if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(pauseMs));
  }
  return true;
}

void FrameDriver::runFor(double realMs, double pauseMs) {
  runUntil([] { return false; }, realMs, pauseMs);
}

}  // namespace zt::testkit
