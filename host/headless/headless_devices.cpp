// The headless keyboard's recording and the scripted sensors. Application thread only.
#include "host/headless/headless_devices.h"

namespace zt::host {
namespace {

// State is shared by every object one RecordingKeyboard creates, so the calls of several keyboards
// mix in one list in call order, and the other fields hold the effect of the latest call.
class RecordedKeyboardObject final : public KeyboardObject {
 public:
  explicit RecordedKeyboardObject(std::shared_ptr<RecordingKeyboard::State> state) : state_(std::move(state)) {
    state_->calls.emplace_back("create");
  }
  ~RecordedKeyboardObject() override {
    // Releasing counts as hiding: shown() turns false with no "hide" entry in the record.
    state_->shown = false;
    state_->calls.emplace_back("release");
  }
  RecordedKeyboardObject(const RecordedKeyboardObject&) = delete;
  RecordedKeyboardObject& operator=(const RecordedKeyboardObject&) = delete;

  void show() override {
    state_->shown = true;
    state_->calls.emplace_back("show");
  }
  void hide() override {
    state_->shown = false;
    state_->calls.emplace_back("hide");
  }
  void setType(int type) override {
    state_->type = type;
    state_->calls.push_back("setType " + std::to_string(type));
  }
  void setAction(const std::string& label) override {
    state_->action = label;
    state_->calls.push_back("setAction " + label);
  }

 private:
  std::shared_ptr<RecordingKeyboard::State> state_;
};

}  // namespace

std::unique_ptr<KeyboardObject> RecordingKeyboard::createKeyboard() {
  return std::make_unique<RecordedKeyboardObject>(state_);
}

void ScriptedSensors::setValues(int type, std::array<double, 3> values) {
  // Kept even when no sensor of the type is enabled, because enable() copies from here.
  values_[type] = values;
  // Like a device's sensors: only enabled ones see new values.
  for (auto& [handle, r] : sensors_)
    if (r.enabled && r.type == type) r.values = values;
}

std::optional<Sensors::Handle> ScriptedSensors::start(int type) {
  if (type != kAccelerometer && type != kGyroscope) {
    calls_.push_back("start " + std::to_string(type) + " -> none");
    return std::nullopt;
  }
  // A refused start uses up no handle: on a new object, start(9) then start(1) records "start 9 ->
  // none" and "start 1 -> 1".
  const Handle h = next_++;
  sensors_[h] = {.type = type};
  calls_.push_back("start " + std::to_string(type) + " -> " + std::to_string(h));
  return h;
}

std::array<double, 3> ScriptedSensors::read(Handle sensor) {
  ++reads_;
  auto it = sensors_.find(sensor);
  // A handle that was never started or is already stopped reads as zeros, and the read still
  // counts.
  return it == sensors_.end() ? std::array<double, 3>{} : it->second.values;
}

void ScriptedSensors::enable(Handle sensor) {
  calls_.push_back("enable " + std::to_string(sensor));
  auto it = sensors_.find(sensor);
  if (it == sensors_.end()) return;
  it->second.enabled = true;
  // Catches up on values set while the sensor was disabled; with none set for its type it keeps
  // what it had.
  if (auto v = values_.find(it->second.type); v != values_.end()) it->second.values = v->second;
}

void ScriptedSensors::disable(Handle sensor) {
  calls_.push_back("disable " + std::to_string(sensor));
  if (auto it = sensors_.find(sensor); it != sensors_.end()) it->second.enabled = false;
}

void ScriptedSensors::stop(Handle sensor) {
  calls_.push_back("stop " + std::to_string(sensor));
  // Erasing an unknown handle does nothing, so a second stop only adds to the record.
  sensors_.erase(sensor);
}

void ScriptedSensors::clear() {
  calls_.clear();
  values_.clear();
  reads_ = 0;
  // Running sensors outlive a clear, and restarting at 1 beside them would let start() overwrite
  // an entry still in use.
  if (sensors_.empty()) next_ = 1;
}

}  // namespace zt::host
