// The frame driver of network tests and benchmarks: runs frames of the scene director on
// the headless host (one virtual clock step each) in real time until a condition holds,
// sleeping a little between frames so that workers and servers get the CPU, and measures
// each frame's own work (the director's draw and the GL finish) on a steady clock.
// Application thread only.
#pragma once

#include <cstddef>
#include <functional>

#include "host/headless/headless_host.h"

namespace zt::testkit {

class FrameDriver {
 public:
  explicit FrameDriver(host::HeadlessHost& host) : host_(host) {}

  // One frame: the host's clock step, then the director's frame, timed.
  void frame();
  // Frames until `done()` holds or `realTimeoutMs` of real time have passed; true when done.
  bool runUntil(const std::function<bool()>& done, double realTimeoutMs, double pauseMs = 1);
  // Frames for `realMs` of real time.
  void runFor(double realMs, double pauseMs = 1);

  size_t frames() const { return frames_; }
  double longestFrameMs() const { return longestMs_; }
  double lastFrameMs() const { return lastMs_; }
  double totalFrameMs() const { return totalMs_; }
  void resetStats() { frames_ = 0, longestMs_ = 0, totalMs_ = 0; }

 private:
  host::HeadlessHost& host_;
  size_t frames_ = 0;
  double longestMs_ = 0;
  double lastMs_ = 0;
  double totalMs_ = 0;
};

// Milliseconds on a steady clock, for real-time deadlines.
double realNowMs();

}  // namespace zt::testkit
