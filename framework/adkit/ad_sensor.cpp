// The ad sensor read. Application thread only.
#include "framework/adkit/ad_sensor.h"

#include <cmath>

namespace zt::adkit {
namespace {

double finiteOr0(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

// A non-finite component does not make the reading absent: NaN, 2, 3 becomes 0, 2, 3 with present
// still true.
motion sanitised(const SensorReading& reading) {
  if (!reading) return {};
  return {.x = finiteOr0(reading.x), .y = finiteOr0(reading.y), .z = finiteOr0(reading.z), .present = true};
}

direct_sensor::direct_sensor(int type) : sensor_(sensors2::sensor::create(type)) {
  if (sensor_) sensor_->enable();
}

motion direct_sensor::read() { return sensor_ ? sanitised(sensor_->getData()) : motion{}; }

void direct_sensor::stop() {
  if (!sensor_) return;
  sensor_->disable();
  sensor_->stop();
  sensor_.reset();
}

void shared_sensor::start(int type) {
  sensors2::startAccelerometer(type);
  // Read after the start, so the stored count includes our own; holdsOurs turns false once the
  // shared count differs from it. When no sensor is held the mark becomes 0, which owns nothing.
  ourStart_ = sensors2::current() ? sensors2::starts() : 0;
}

motion shared_sensor::read() const { return sanitised(sensors2::getAccelerometerData()); }

bool shared_sensor::holdsOurs() const {
  return ourStart_ != 0 && sensors2::current() && sensors2::starts() == ourStart_;
}

// Leaves ourStart_ as it is, so a later stopIfOurs can still stop the sensor.
void shared_sensor::disable() {
  if (holdsOurs()) sensors2::disableAccelerometer();
}

void shared_sensor::stopIfOurs() {
  if (!holdsOurs()) return;
  sensors2::disableAccelerometer();
  sensors2::stopAccelerometer();
  ourStart_ = 0;
}

}  // namespace zt::adkit
