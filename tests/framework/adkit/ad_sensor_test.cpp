// The ad sensor read against the headless host's scripted sensors: non-finite and absent
// readings read as 0, the direct sensor moves once started (start, then enable) and stops
// with disable then stop, and the shared sensor is stopped only while it is still the one
// the ad started. Test thread only.
#include "framework/adkit/ad_sensor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "tests/testkit/framework_test.h"

namespace zt::adkit {
namespace {

using Calls = std::vector<std::string>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class AdSensorTest : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    sensors2::stopAccelerometer();
    host().sensors().clear();
  }
  void TearDown() override {
    sensors2::stopAccelerometer();
    FrameworkTest::TearDown();
  }
  const Calls& calls() { return host().sensors().calls(); }
};

TEST_F(AdSensorTest, NonFiniteComponentsAndAbsentReadingsReadAsZero) {
  struct Case {
    const char* name;
    SensorReading in;
    motion out;
  };
  const Case cases[] = {
      {"finite", {.ok = true, .x = 1.5, .y = -2, .z = 3}, {.x = 1.5, .y = -2, .z = 3, .present = true}},
      {"NaN x", {.ok = true, .x = kNaN, .y = 2, .z = 3}, {.x = 0, .y = 2, .z = 3, .present = true}},
      {"infinite y and z", {.ok = true, .x = 1, .y = kInf, .z = -kInf}, {.x = 1, .y = 0, .z = 0, .present = true}},
      {"absent", {.ok = false, .x = 7, .y = 8, .z = 9, .message = "Sensor has been stopped"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const motion m = sanitised(c.in);
    EXPECT_EQ(m.present, c.out.present);
    EXPECT_EQ(m.x, c.out.x);
    EXPECT_EQ(m.y, c.out.y);
    EXPECT_EQ(m.z, c.out.z);
  }
}

TEST_F(AdSensorTest, ADirectSensorStartsThenEnablesSoItsFirstReadMoves) {
  host().sensors().setValues(sensors2::ACCELEROMETER, {1, 0, 0});
  direct_sensor sensor;
  ASSERT_TRUE(sensor.running());
  EXPECT_EQ(calls(), (Calls{"start 1 -> 1", "enable 1"}));
  EXPECT_EQ(sensor.read().x, 1);

  host().sensors().setValues(sensors2::ACCELEROMETER, {kNaN, kInf, 2});
  const motion m = sensor.read();
  EXPECT_TRUE(m.present);
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, 0);
  EXPECT_EQ(m.z, 2);

  sensor.stop();
  sensor.stop();
  EXPECT_EQ(calls(), (Calls{"start 1 -> 1", "enable 1", "disable 1", "stop 1"}));
  EXPECT_FALSE(sensor.read().present);
  EXPECT_EQ(host().sensors().running(), 0u);
}

TEST_F(AdSensorTest, ADirectSensorTheHostLacksReadsAbsent) {
  direct_sensor sensor(sensors2::LIGHT);
  EXPECT_FALSE(sensor.running());
  EXPECT_FALSE(sensor.read().present);
  sensor.stop();
}

TEST_F(AdSensorTest, TheSharedSensorIsStoppedOnlyWhileItIsStillTheOneTheAdStarted) {
  host().sensors().setValues(sensors2::GYROSCOPE, {0, 1, 0});
  shared_sensor ours;
  ours.start(sensors2::GYROSCOPE);
  EXPECT_TRUE(ours.holdsOurs());
  EXPECT_EQ(ours.read().y, 1);

  // Another ad or page starts the shared sensor again: ours is gone and theirs stays.
  shared_sensor theirs;
  theirs.start(sensors2::GYROSCOPE);
  EXPECT_FALSE(ours.holdsOurs());
  ours.stopIfOurs();
  EXPECT_NE(sensors2::current(), nullptr);
  EXPECT_TRUE(theirs.holdsOurs());
  ours.disable();
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "disable 2"), 0) << "theirs is not ours to disable";
  theirs.disable();
  EXPECT_EQ(calls().back(), "disable 2");

  theirs.stopIfOurs();
  EXPECT_EQ(sensors2::current(), nullptr);
  EXPECT_EQ(host().sensors().running(), 0u);
  EXPECT_FALSE(theirs.read().present);
  EXPECT_EQ(calls().back(), "stop 2");
  EXPECT_EQ(calls()[calls().size() - 2], "disable 2");
}

}  // namespace
}  // namespace zt::adkit
