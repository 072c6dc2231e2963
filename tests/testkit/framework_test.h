// The test kit: one headless host per test binary (one GL context per process, as a host
// is slow to make), and a fixture that gives each test a fresh scene director, fresh
// globals and an empty log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/object.h"
#include "framework/core/scene.h"
#include "host/headless/headless_host.h"

namespace zt::testkit {

class Gesture;

// The build folder: its "resources" are the app's.
std::string binaryDir();

// Where a test's screenshot `name` goes: <build>/test-output/, made when missing, the one
// folder screenshots land in. Fails the test when ctest runs it in a tier other than
// screenshot (its name must hold "Screenshot").
std::string testOutputPath(const std::string& name);
// Where the screenshot of the ad template "ads/<md5>" at rest goes, so every template's can
// be looked at side by side: <build>/test-output/ads/<md5>.png, its folder made. Besides
// the screenshot tier it serves the scenario tier, whose tests have the airport binary write
// it. Fails the test when `md5` is not 32 lower-case hexadecimal digits.
std::string adScreenshotPath(const std::string& md5);

// The binary's host: a 480 x 854 device, 16 ms frames, documents in a fresh temporary folder.
host::HeadlessHost& headless();

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  host::HeadlessHost& host() { return headless(); }
  const std::vector<std::string>& logLines() { return host().capturedLog().lines(); }
  bool logged(const std::string& text) { return host().capturedLog().contains(text); }
  void clearLog() { host().capturedLog().clear(); }

  // Lays the logical screen out over a surface of w x h device pixels (the letterbox fit
  // of a size change) without opening a scene.
  void fitSurface(int widthPx, int heightPx);
  // Makes the device w x h pixels (a screenshot's size): the host's surface, the logical
  // screen's height and the fit. The next test's SetUp goes back to 480 x 854.
  void useDevice(int widthPx, int heightPx);
  // Writes the surface to testOutputPath(name) and fails the test when the write
  // fails or the picture holds fewer than nine colours (a blank or failed draw).
  void saveScreenshot(const std::string& name);
  // Opens `root` as the only scene.
  void openScene(const std::shared_ptr<object>& root);
  // Runs one frame of the director on the virtual clock.
  void frame();
  void runMs(double ms);
  double now() const { return host::nowMs(); }
  // Advances the virtual clock without drawing.
  void advanceMs(double ms);
  // Waits, in wall time and at most `limitSeconds`, for the host's workers to end, then
  // reaps them: a teardown's downloads must not reach the next test's server or folder.
  void awaitWorkers(double limitSeconds);

  // Touch events at logical coordinates (the fit maps device pixels; here the surface is
  // the logical screen at scale 1 unless a test fits another).
  void touchLogical(double x, double y, host::TouchType type);
  void press(double x, double y) { touchLogical(x, y, host::kTouchPress); }
  void move(double x, double y) { touchLogical(x, y, host::kTouchMove); }
  void release(double x, double y) { touchLogical(x, y, host::kTouchRelease); }
  // A finger's tap: a press, a frame, a release and a frame, at a point or at a node's
  // centre on the screen.
  void tapAt(double x, double y);
  void tapAt(const object& node);
  // Plays a scripted gesture (tests/testkit/gesture.h): each event, then one frame.
  void play(const Gesture& gesture);

  // RGBA of one pixel of the surface, y from the top. Both read-backs fail the test when a
  // GL call has failed since the last check: a failed draw leaves pixels a test may accept.
  std::array<int, 4> pixel(int x, int y);
  // The whole surface, RGBA8, top row first.
  std::vector<uint8_t> surfacePixels();
};

}  // namespace zt::testkit
