// The ad sensor read: what a motion ad takes from a sensor in its per-frame hook. The ads
// reach a sensor two ways, both through here: a sensor of the platform's service the ad holds
// itself (`direct_sensor`) and the app's one shared sensor (`shared_sensor`, over sensors2).
// An absent reading and any non-finite component read as 0, so one bad value from a device
// cannot poison a smoothed position for good. Reads allocate nothing. Application thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/device/sensors2.h"

namespace zt::adkit {

// One frame's reading. `present` is false when there was none (the values are then 0).
struct motion {
  double x = 0, y = 0, z = 0;
  bool present = false;
};

// The reading with every non-finite component as 0; an absent one as 0, 0, 0.
motion sanitised(const SensorReading& reading);

// A sensor of the platform's service held by one ad. It is started, then enabled: the
// service's sensors read zeros until enabled, so "enable, then start" would never move.
class direct_sensor {
 public:
  explicit direct_sensor(int type = sensors2::ACCELEROMETER);
  ~direct_sensor() = default;  // the sensor stops itself
  direct_sensor(const direct_sensor&) = delete;
  direct_sensor& operator=(const direct_sensor&) = delete;

  bool running() const { return sensor_ != nullptr; }
  motion read();
  // Disables, then stops; later reads are absent. Safe to call again.
  void stop();

 private:
  std::unique_ptr<sensors2::sensor> sensor_;
};

// The shared sensor (sensors2), remembering the start this ad made, so the ad stops the
// sensor only while it is still the one it started (another page may have replaced it).
class shared_sensor {
 public:
  // sensors2::startAccelerometer(type): stops the one held before, starts and enables.
  void start(int type);
  motion read() const;
  bool holdsOurs() const;
  // Disables the shared sensor when it is still ours (it stays held and still answers).
  void disable();
  // Disables and stops the shared sensor when it is still ours.
  void stopIfOurs();

 private:
  std::uint64_t ourStart_ = 0;  // sensors2::starts() after our start; 0: none
};

}  // namespace zt::adkit
