// The motion ads' test kit: a fixture that builds a template from a package made in the test
// through the ad package runner in a real documents folder, sets what the headless sensors
// read, finds nodes by label and ends the ad as the host does. Test thread only.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "framework/device/sensors2.h"
#include "tests/ads/ad_fixture.h"
#include "tests/testkit/fixtures.h"

namespace zt::motion_test {

using adtest::png;
using testkit::ZipEntry;

class MotionAd : public adtest::AdFixture<> {
 protected:
  // Builds template `md5` from a package of `entries`; its first frame reads the sensors the
  // test sets after the build.
  std::shared_ptr<object> build(const char* md5, const std::vector<ZipEntry>& entries) {
    return buildWithoutFrame(md5, entries);
  }
  // The host's end of the ad: deactivate, remove, a frame.
  void endAd() {
    loader_->deactivate();
    loader_->removeSelf();
    frame();
  }
  void gyroscope(double y) { host().sensors().setValues(host::ScriptedSensors::kGyroscope, {0, y, 0}); }
  void accelerometer(double x, double y, double z = 0) {
    host().sensors().setValues(host::ScriptedSensors::kAccelerometer, {x, y, z});
  }
  int count(const std::string& line) {
    return static_cast<int>(std::count(logLines().begin(), logLines().end(), line));
  }
};

}  // namespace zt::motion_test
