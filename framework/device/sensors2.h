// sensors2: the bridge to the phone's motion sensors. It keeps at most one current sensor,
// which the five module operations address; starting one stops the one before. Values are
// read from the host on demand and never cached between reads. Ads and the gallery call
// it every frame, so reading allocates nothing. Application thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sensors.h"

namespace zt {

// Three values of a sensor, or nothing and the reason.
struct SensorReading {
  bool ok = false;
  double x = 0, y = 0, z = 0;
  std::string_view message;  // "Sensor has been stopped" when not ok; static text
  explicit operator bool() const { return ok; }
};

class sensors2 {
 public:
  // Sensor types, the phone platform's own numbers.
  static constexpr int ACCELEROMETER = 1;
  static constexpr int MAGNETIC_FIELD = 2;
  static constexpr int GYROSCOPE = 4;
  static constexpr int LIGHT = 5;
  static constexpr int PROXIMITY = 8;

  // One started host sensor and its buffer of three values. Destroying it stops it.
  class sensor {
   public:
    // The started sensor, or nothing, and then `message` (when given) says
    // "Error while initializing sensor, sensorId: " + the type.
    static std::unique_ptr<sensor> create(int type, std::string* message = nullptr);
    ~sensor();
    sensor(const sensor&) = delete;
    sensor& operator=(const sensor&) = delete;

    void enable();
    void disable();
    // Stops the host sensor and releases its handle; later calls answer as stopped.
    void stop();
    SensorReading getData();

   private:
    explicit sensor(host::Sensors::Handle handle) : handle_(handle) {}
    std::optional<host::Sensors::Handle> handle_;
    std::array<double, 3> buffer_{};
  };

  // Stops the current sensor, if any, and starts one of `type`. A sensor the host cannot
  // start leaves no current sensor.
  static void startAccelerometer(int type = ACCELEROMETER);
  static void stopAccelerometer();
  static void enableAccelerometer();
  static void disableAccelerometer();
  static SensorReading getAccelerometerData();

  // The current sensor, or nullptr (for tests and diagnostics).
  static sensor* current();
  // How many sensors startAccelerometer has started in this run: tells a caller whether the
  // held sensor is still the one it started.
  static std::uint64_t starts();
};

}  // namespace zt
