// The desktop host's keyboard and arrow-key sensors without a window: the keyboard's shown
// state that turns Backspace into the delete key, through the real bridge, and the key map
// of the sensors as README.md states it. Test thread only.
#include "host/desktop/desktop_devices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "framework/device/keyboard.h"
#include "framework/device/sensors2.h"
#include "tests/testkit/framework_test.h"

namespace zt::host {
namespace {

class DesktopDevices : public testkit::FrameworkTest {
 protected:
  // Installs the desktop devices over the test host's services for one test.
  void useDesktopDevices() {
    Platform p = host().services();
    p.keyboard = &keyboard_;
    p.sensors = &sensors_;
    install(p);
  }
  void TearDown() override {
    FrameworkTest::TearDown();  // the bridges let go while the devices live
    install(host().services());
  }
  DesktopKeyboard keyboard_;
  KeySensors sensors_;
};

TEST_F(DesktopDevices, TheKeyboardIsShownFromShowToHideOrRelease) {
  useDesktopDevices();
  EXPECT_FALSE(keyboard_.shown());
  zt::keyboard::setType(zt::keyboard::NUMERIC);
  EXPECT_FALSE(keyboard_.shown());
  zt::keyboard::show();
  EXPECT_TRUE(keyboard_.shown()) << "Backspace is the delete key now";
  zt::keyboard::hide();
  EXPECT_FALSE(keyboard_.shown()) << "Backspace is the back key again";
  zt::keyboard::show();
  zt::keyboard::discard();
  EXPECT_FALSE(keyboard_.shown());
}

TEST_F(DesktopDevices, HeldArrowsTiltThePhoneThirtyDegrees) {
  useDesktopDevices();
  using A = KeySensors::Arrow;
  const double g = 9.81, s = g * std::sin(std::numbers::pi / 6);
  struct Case {
    std::vector<A> held;
    std::array<double, 3> accelerometer, gyroscope;
  };
  const Case cases[] = {
      {{}, {0, 0, g}, {0, 0, 0}},
      {{A::kLeft}, {s, 0, std::sqrt(g * g - s * s)}, {0, 1, 0}},
      {{A::kRight}, {-s, 0, std::sqrt(g * g - s * s)}, {0, -1, 0}},
      {{A::kUp}, {0, -s, std::sqrt(g * g - s * s)}, {-1, 0, 0}},
      {{A::kDown}, {0, s, std::sqrt(g * g - s * s)}, {1, 0, 0}},
      {{A::kLeft, A::kRight}, {0, 0, g}, {0, 0, 0}},  // opposite keys cancel
      {{A::kLeft, A::kUp}, {s, -s, std::sqrt(g * g - 2 * s * s)}, {-1, 1, 0}},
  };
  for (const Case& c : cases) {
    sensors_.releaseAll();
    for (A a : c.held) sensors_.setHeld(a, true);
    for (int type : {sensors2::ACCELEROMETER, sensors2::GYROSCOPE}) {
      sensors2::startAccelerometer(type);
      const SensorReading r = sensors2::getAccelerometerData();
      ASSERT_TRUE(r.ok);
      const auto& want = type == sensors2::ACCELEROMETER ? c.accelerometer : c.gyroscope;
      EXPECT_NEAR(r.x, want[0], 1e-9);
      EXPECT_NEAR(r.y, want[1], 1e-9);
      EXPECT_NEAR(r.z, want[2], 1e-9);
    }
  }
  sensors_.setHeld(A::kLeft, false);
  sensors_.setHeld(A::kUp, false);
  EXPECT_EQ(sensors2::getAccelerometerData().x, 0) << "released keys level the phone";
  sensors2::startAccelerometer(sensors2::LIGHT);
  EXPECT_FALSE(sensors2::getAccelerometerData().ok) << "only the two motion sensors exist";
}

}  // namespace
}  // namespace zt::host
