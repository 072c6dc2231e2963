// The mouse as fingers, the desktop keyboard (SDL text input on and off) and the
// arrow-key sensors.
// Application thread only.
#include "host/desktop/desktop_devices.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "host/desktop/sdl_library.h"

namespace zt::host {
namespace {

constexpr double kGravity = 9.81;
// The sine of 30 degrees is 0.5, so one held arrow puts 9.81 * 0.5 = 4.905 m/s^2 on its axis.
constexpr double kTiltRad = 30 * 3.14159265358979323846 / 180;
constexpr double kTurnRadPerS = 1;
constexpr int kAccelerometer = 1;
constexpr int kGyroscope = 4;

// Shares its state with the DesktopKeyboard that made it, so it may outlive it. `shown` is one
// flag for all objects of that keyboard, and hiding through one of them ends text input for all.
class DesktopKeyboardObject final : public KeyboardObject {
 public:
  explicit DesktopKeyboardObject(std::shared_ptr<DesktopKeyboard::State> state) : state_(std::move(state)) {}
  ~DesktopKeyboardObject() override {
    if (state_->shown) hide();
  }
  DesktopKeyboardObject(const DesktopKeyboardObject&) = delete;
  DesktopKeyboardObject& operator=(const DesktopKeyboardObject&) = delete;

  void show() override {
    state_->shown = true;
    if (state_->hostAlive) sdl().StartTextInput();
  }
  void hide() override {
    state_->shown = false;
    if (state_->hostAlive) sdl().StopTextInput();
  }
  // A desktop keyboard has one layout and no action key.
  void setType(int) override {}
  void setAction(const std::string&) override {}

 private:
  std::shared_ptr<DesktopKeyboard::State> state_;
};

}  // namespace

// A second press while one is held is ignored. A pinch delivers nothing yet; move() sends its
// press.
void MouseFingers::press(TouchPoint at, bool pinch) {
  if (pressed_) return;
  pressed_ = true;
  pinch_ = pinch;
  pinchStarted_ = false;
  anchor_ = last_ = at;
  if (!pinch_) deliver_({last_}, kTouchPress);
}

void MouseFingers::move(TouchPoint at) {
  if (!pressed_) return;
  last_ = at;
  if (delivering()) {
    deliver_(pointsAt(last_), kTouchMove);
  } else if (std::hypot(last_.x - anchor_.x, last_.y - anchor_.y) >= kPinchStartPx) {
    pinchStarted_ = true;
    deliver_(pointsAt(last_), kTouchPress);
  }
}

void MouseFingers::release(TouchPoint at) {
  if (!pressed_) return;
  // Cleared before delivering, so a callback that asks pressed() sees the press as over. A pinch
  // that never started ends without any event.
  pressed_ = false;
  last_ = at;
  if (delivering()) deliver_(pointsAt(last_), kTouchRelease);
}

void MouseFingers::cancel() {
  if (!pressed_) return;
  pressed_ = false;
  if (delivering()) deliver_(pointsAt(last_), kTouchCancel);
}

std::vector<TouchPoint> MouseFingers::pointsAt(const TouchPoint& p) const {
  if (!pinch_) return {p};
  return {p, {2 * anchor_.x - p.x, 2 * anchor_.y - p.y}};
}

// Only the first turn uses `pointer`. From (200, 300), two turns of dy -40 press there, then move
// to (200, 260) and (200, 220), even if the mouse has moved in between. `nowMs` must come from the
// same clock as the one given to rest().
void WheelFinger::turn(TouchPoint pointer, double dx, double dy, double nowMs) {
  if (!held_) {
    held_ = true;
    at_ = pointer;
    deliver_({at_}, kTouchPress);
  }
  at_ = {at_.x + dx, at_.y + dy};
  deliver_({at_}, kTouchMove);
  lastTurnMs_ = nowMs;
}

// There is no timer here, so the host has to keep calling this. After a turn at 1000 ms, a call at
// 1149 does nothing and one at 1150 lifts.
void WheelFinger::rest(double nowMs) {
  if (held_ && nowMs - lastTurnMs_ >= kRestMs) lift();
}

void WheelFinger::lift() {
  if (!held_) return;
  held_ = false;
  // A move that goes nowhere first: the finger has stopped, so the release flings nothing.
  deliver_({at_}, kTouchMove);
  // Asked after the last move, so the answer covers the whole drag.
  deliver_({at_}, scrolled_() ? kTouchRelease : kTouchCancel);
}

void WheelFinger::cancel() {
  if (!held_) return;
  held_ = false;
  deliver_({at_}, kTouchCancel);
}

// SDL starts text input with its video subsystem; a phone types only into a keyboard the
// application showed.
DesktopKeyboard::DesktopKeyboard() { sdl().StopTextInput(); }

DesktopKeyboard::~DesktopKeyboard() {
  if (state_->shown) sdl().StopTextInput();
  // With this cleared, a keyboard object destroyed later does not call hide().
  state_->shown = false;
  state_->hostAlive = false;
}

std::unique_ptr<KeyboardObject> DesktopKeyboard::createKeyboard() {
  return std::make_unique<DesktopKeyboardObject>(state_);
}

void KeySensors::setHeld(Arrow arrow, bool held) { held_[static_cast<size_t>(arrow)] = held; }

void KeySensors::releaseAll() { held_ = {}; }

std::optional<Sensors::Handle> KeySensors::start(int type) {
  if (type != kAccelerometer && type != kGyroscope) return std::nullopt;
  // Handles only count up, so a stopped one is not given out again.
  const Handle h = next_++;
  types_[h] = type;
  return h;
}

std::array<double, 3> KeySensors::read(Handle sensor) {
  auto it = types_.find(sensor);
  // An unknown or stopped handle reads as three zeros.
  if (it == types_.end()) return {};
  // -1, 0 or +1 per axis; opposite keys held together cancel.
  const auto axis = [&](Arrow plus, Arrow minus) {
    return (held_[static_cast<size_t>(plus)] ? 1.0 : 0.0) - (held_[static_cast<size_t>(minus)] ? 1.0 : 0.0);
  };
  const double tiltX = axis(Arrow::kLeft, Arrow::kRight);  // left edge down reads +x
  const double tiltY = axis(Arrow::kDown, Arrow::kUp);     // bottom edge down reads +y
  // The turn rate stays constant for as long as the key is held; it is not derived from a change
  // in tilt.
  if (it->second == kGyroscope) return {tiltY * kTurnRadPerS, tiltX * kTurnRadPerS, 0};
  const double x = tiltX * kGravity * std::sin(kTiltRad), y = tiltY * kGravity * std::sin(kTiltRad);
  // Keeps the vector's length at 9.81: z is 9.81 with no key, about 8.50 with one axis tilted and
  // about 6.94 with both. The max matters only if kTiltRad is raised above 45 degrees, where both
  // axes together would make the root's argument negative.
  return {x, y, std::sqrt(std::max(0.0, kGravity * kGravity - x * x - y * y))};
}

bool spawnDetached(const std::vector<std::string>& argv, std::string& error) {
  // Only children started here are reaped; xdg-open ends as soon as the browser is asked.
  static std::vector<pid_t> children;
  // waitpid gives 0 for a child that still runs, which stays listed. An ended child, or an error,
  // removes the entry.
  std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
  if (argv.empty()) {
    error = "nothing to start";
    return false;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // These pointers borrow from `argv`, which outlives the call. The cast only fits the C
  // signature, and the list must end in a null pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  // posix_spawnp returns the error number itself, so errno is not consulted. Success means the
  // process was started, not that its command worked.
  if (rc != 0) {
    error = argv[0] + ": " + std::strerror(rc);
    return false;
  }
  children.push_back(pid);
  return true;
}

std::vector<std::string> systemBrowserCommand(const std::string& address) { return {"xdg-open", address}; }

AddressOpener systemBrowserOpener(Spawner spawn) {
  return [spawn = std::move(spawn)](const std::string& address, std::string& error) {
    return spawn(systemBrowserCommand(address), error);
  };
}

}  // namespace zt::host
