// The sensor objects and the sensor bridge's one current sensor. Application thread only.
#include "framework/device/sensors2.h"

#include "framework/core/log.h"
#include "platform/platform.h"

namespace zt {
namespace {

constexpr std::string_view kStopped = "Sensor has been stopped";

// Deliberately never destroyed at exit: stopping it then would call a host that may be
// gone. Hosts call sensors2::stopAccelerometer() while they still exist.
std::unique_ptr<sensors2::sensor>& held() {
  static auto* current = new std::unique_ptr<sensors2::sensor>();
  return *current;
}

std::uint64_t startCount = 0;

}  // namespace

std::unique_ptr<sensors2::sensor> sensors2::sensor::create(int type, std::string* message) {
  const std::optional<host::Sensors::Handle> handle = host::platform().sensors->start(type);
  if (!handle) {
    if (message) *message = concat("Error while initializing sensor, sensorId: ", type);
    return nullptr;
  }
  return std::unique_ptr<sensor>(new sensor(*handle));
}

sensors2::sensor::~sensor() { stop(); }

void sensors2::sensor::enable() {
  if (handle_) host::platform().sensors->enable(*handle_);
}

void sensors2::sensor::disable() {
  if (handle_) host::platform().sensors->disable(*handle_);
}

void sensors2::sensor::stop() {
  if (!handle_) return;
  const host::Sensors::Handle h = *handle_;
  handle_.reset();
  host::platform().sensors->stop(h);
}

SensorReading sensors2::sensor::getData() {
  if (!handle_) return {.message = kStopped};
  buffer_ = host::platform().sensors->read(*handle_);
  return {.ok = true, .x = buffer_[0], .y = buffer_[1], .z = buffer_[2]};
}

void sensors2::startAccelerometer(int type) {
  stopAccelerometer();
  // The creation's message is not passed on: without a sensor every read says why.
  held() = sensor::create(type);
  if (!held()) return;
  ++startCount;
  // Two enables in a row: the sequence the phone hosts have always been given.
  held()->enable();
  held()->enable();
}

void sensors2::stopAccelerometer() {
  if (!held()) return;
  held()->stop();
  held().reset();
}

void sensors2::enableAccelerometer() {
  if (held()) held()->enable();
}

void sensors2::disableAccelerometer() {
  if (held()) held()->disable();
}

SensorReading sensors2::getAccelerometerData() {
  if (!held()) return {.message = kStopped};
  return held()->getData();
}

sensors2::sensor* sensors2::current() { return held().get(); }

std::uint64_t sensors2::starts() { return startCount; }

}  // namespace zt
