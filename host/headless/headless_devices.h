// The headless host's keyboard and motion sensors: a keyboard that records every call
// the application makes of it, and sensors whose values a script or a test sets. Both
// keep their records in shared state, so an object the application releases late never
// points into a host that is gone. Application thread only.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/sensors.h"

namespace zt::host {

// Records "create", "show", "hide", "setType N", "setAction LABEL" and "release".
class RecordingKeyboard final : public Keyboard {
 public:
  std::unique_ptr<KeyboardObject> createKeyboard() override;

  const std::vector<std::string>& calls() const { return state_->calls; }
  bool shown() const { return state_->shown; }
  int type() const { return state_->type; }
  const std::string& action() const { return state_->action; }
  void clear() { state_->calls.clear(); }

  struct State {
    std::vector<std::string> calls;
    bool shown = false;
    int type = 1;
    std::string action;
  };

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Sensors of the types a script can set (accelerometer 1, gyroscope 4); other types do not
// start. An enabled sensor reads the values last set for its type; a disabled one keeps
// what it had; before its first enable, or before any values are set, it reads zeros. Records
// "start TYPE -> HANDLE" (or "-> none"), "enable H", "disable H" and "stop H"; reads are
// only counted, because readers poll every frame.
class ScriptedSensors final : public Sensors {
 public:
  static constexpr int kAccelerometer = 1;
  static constexpr int kGyroscope = 4;

  // What every sensor of the type reads from now on.
  void setValues(int type, std::array<double, 3> values);

  std::optional<Handle> start(int type) override;
  std::array<double, 3> read(Handle sensor) override;
  void enable(Handle sensor) override;
  void disable(Handle sensor) override;
  void stop(Handle sensor) override;

  const std::vector<std::string>& calls() const { return calls_; }
  long long readCount() const { return reads_; }
  // Sensors started and not yet stopped.
  size_t running() const { return sensors_.size(); }
  // Forgets the record and every value set; with no sensor running, handles start at 1
  // again. For a fresh start between tests.
  void clear();

 private:
  struct Running {
    int type = 0;
    bool enabled = false;
    std::array<double, 3> values{};
  };
  std::map<int, std::array<double, 3>> values_;
  std::map<Handle, Running> sensors_;
  std::vector<std::string> calls_;
  Handle next_ = 1;
  long long reads_ = 0;
};

}  // namespace zt::host
