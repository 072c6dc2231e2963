// The motion sensor service: starts a sensor of a type the phone platform numbers
// (1 accelerometer, 2 magnetic field, 4 gyroscope, 5 light, 8 proximity), reads its three
// latest values on demand, enables, disables and stops it. Handles are the host's; a
// stopped handle is never used again. Application thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zt::host {

class Sensors {
 public:
  virtual ~Sensors() = default;
  using Handle = std::int64_t;
  // A new sensor of the type, or nothing when the device has none.
  virtual std::optional<Handle> start(int type) = 0;
  // The sensor's three latest values, as the device reports them (x, y, z).
  virtual std::array<double, 3> read(Handle sensor) = 0;
  virtual void enable(Handle sensor) = 0;
  virtual void disable(Handle sensor) = 0;
  // Stops the sensor and releases its handle.
  virtual void stop(Handle sensor) = 0;
};

}  // namespace zt::host
