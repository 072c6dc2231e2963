// The sensor bridge against the headless host's scripted sensors: at most one current
// sensor, the host calls in the order the bridge makes them, reads that answer "Sensor has
// been stopped" without a sensor, and values set by script lines coming back uncached.
// Test thread only.
#include "framework/device/sensors2.h"

#include <gtest/gtest.h>

#include "host/headless/script.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

using Calls = std::vector<std::string>;

class Sensors2Test : public testkit::FrameworkTest {
 protected:
  const Calls& calls() { return host().sensors().calls(); }
  // ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper, not the
  // test that called it.
  void script(std::string_view source) {
    const auto r = host::ScriptRunner(host()).run(source);
    ASSERT_TRUE(r.ok) << r.error;
  }
  static void expectStopped(const SensorReading& r) {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Sensor has been stopped");
  }
};

TEST_F(Sensors2Test, StartingTwiceStopsTheFirstSensorBeforeTheSecondStarts) {
  sensors2::startAccelerometer();
  sensors2::startAccelerometer(sensors2::GYROSCOPE);
  // An entry such as "start 4 -> 2" gives the type asked for and the number of the sensor handed
  // out. Each start is followed by two enables, and "stop 1" comes before the second start, so two
  // sensors never run at once.
  EXPECT_EQ(calls(), (Calls{"start 1 -> 1", "enable 1", "enable 1", "stop 1", "start 4 -> 2", "enable 2", "enable 2"}));
  EXPECT_EQ(host().sensors().running(), 1u);
  ASSERT_NE(sensors2::current(), nullptr);
  sensors2::stopAccelerometer();
  EXPECT_EQ(calls().back(), "stop 2");
  EXPECT_EQ(host().sensors().running(), 0u);
  EXPECT_EQ(sensors2::current(), nullptr);
}

TEST_F(Sensors2Test, WithoutACurrentSensorReadsSayStoppedAndNothingReachesTheHost) {
  struct Case {
    const char* name;
    void (*before)();
    // The full log expected at the end of the case, which is what the before step alone produces.
    Calls calls;
  };
  const Case cases[] = {
      {"before any start", [] {}, {}},
      {"after a stop",
       [] { sensors2::startAccelerometer(), sensors2::stopAccelerometer(); },
       {"start 1 -> 1", "enable 1", "enable 1", "stop 1"}},
      // The host has no light sensor: no current sensor, and the one before is gone too.
      {"after a start the host refused",
       [] { sensors2::startAccelerometer(), sensors2::startAccelerometer(sensors2::LIGHT); },
       {"start 1 -> 1", "enable 1", "enable 1", "stop 1", "start 5 -> none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the log, so each case is compared with its own calls only.
    host().sensors().clear();
    c.before();
    // With no current sensor these three calls must add nothing to the log.
    sensors2::enableAccelerometer();
    sensors2::disableAccelerometer();
    sensors2::stopAccelerometer();
    expectStopped(sensors2::getAccelerometerData());
    EXPECT_EQ(calls(), c.calls);
    // The stopped answer is made by the bridge itself, without a read from the host.
    EXPECT_EQ(host().sensors().readCount(), 0);
  }
}

TEST_F(Sensors2Test, ScriptedValuesComeBackFromTheSensorOfTheirTypeOnEveryRead) {
  script("sensor accelerometer 0.5 -9.81 2\nsensor gyroscope 0.1 0.2 0.3");
  sensors2::startAccelerometer();
  SensorReading r = sensors2::getAccelerometerData();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ((std::array{r.x, r.y, r.z}), (std::array{0.5, -9.81, 2.0}));
  EXPECT_TRUE(r.message.empty());

  script("sensor accelerometer 1 1 1");
  r = sensors2::getAccelerometerData();
  EXPECT_EQ((std::array{r.x, r.y, r.z}), (std::array{1.0, 1.0, 1.0})) << "nothing is cached between reads";

  // The gyroscope values were scripted before this sensor was started, so the host keeps values by
  // type and not by running sensor.
  sensors2::startAccelerometer(sensors2::GYROSCOPE);
  r = sensors2::getAccelerometerData();
  EXPECT_EQ((std::array{r.x, r.y, r.z}), (std::array{0.1, 0.2, 0.3}));
  // One host read for each of the three getAccelerometerData calls.
  EXPECT_EQ(host().sensors().readCount(), 3);
}

TEST_F(Sensors2Test, EnableAndDisableForwardToTheCurrentSensor) {
  script("sensor accelerometer 3 4 5");
  sensors2::startAccelerometer();
  // Disabled before the new values are scripted, so the read still gives 3; after enable the same
  // script line shows through as 6.
  sensors2::disableAccelerometer();
  script("sensor accelerometer 6 7 8");
  EXPECT_EQ(sensors2::getAccelerometerData().x, 3) << "a disabled sensor keeps its last values";
  sensors2::enableAccelerometer();
  EXPECT_EQ(sensors2::getAccelerometerData().x, 6);
  // Reads do not appear in this log; the host counts them separately.
  EXPECT_EQ(calls(), (Calls{"start 1 -> 1", "enable 1", "enable 1", "disable 1", "enable 1"}));
}

TEST_F(Sensors2Test, ASensorObjectStoppedOrDestroyedAnswersAsStoppedAndStopsItsHostSensorOnce) {
  std::string message;
  // The host refuses this type, so create returns null and puts the reason into the message.
  EXPECT_EQ(sensors2::sensor::create(sensors2::PROXIMITY, &message), nullptr);
  EXPECT_EQ(message, "Error while initializing sensor, sensorId: 8");

  auto s = sensors2::sensor::create(sensors2::ACCELEROMETER, &message);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->getData().ok);
  s->stop();
  expectStopped(s->getData());
  // After the first stop the object has no host sensor left, so enable, the second stop and the
  // destruction add no entries.
  s->enable();
  s->stop();
  s.reset();
  auto t = sensors2::sensor::create(sensors2::GYROSCOPE);
  // Destroyed without a stop, so the "stop 2" entry comes from the destructor.
  t.reset();
  // There are no enable entries: create only starts a sensor, while startAccelerometer also
  // enables it.
  EXPECT_EQ(calls(), (Calls{"start 8 -> none", "start 1 -> 1", "stop 1", "start 4 -> 2", "stop 2"}));
  EXPECT_EQ(host().sensors().running(), 0u);
}

TEST_F(Sensors2Test, WithoutHostSensorsNoSensorStartsAndTheStartWarnsOnce) {
  host::Platform p = host().services();
  p.sensors = nullptr;
  const host::Platform previous = host::install(p);
  sensors2::startAccelerometer();
  sensors2::startAccelerometer();
  expectStopped(sensors2::getAccelerometerData());
  // Puts the fixture's own services back before the log checks.
  host::install(previous);
  // Two starts give one line, and the read in between adds none.
  EXPECT_EQ(logLines(), (Calls{"host service missing: Sensors::start"}));
  EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace zt
