// The desktop host's input devices: the mouse as fingers, the keyboard and the motion
// sensors. Showing the keyboard starts SDL text
// input and hiding it stops it, so typing reaches the application only while it asked
// for the keyboard, as on a phone. The sensors are driven by the arrow keys (the key map
// is below and in README.md). SDL is touched only while the host is alive.
// Application thread only.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/common/phone_standins.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/sensors.h"

namespace zt::host {

// The mouse as one finger, or, with Ctrl or Shift held at the press, as two fingers
// mirrored about the press point (a pinch, which starts only once the fingers are apart,
// so no pinch starts at distance 0, which a scale gesture would divide by). Points are
// surface pixels. A press the host interrupts (focus lost, window minimised) ends in a
// cancel, never a release: a release would click the held button.
class MouseFingers {
 public:
  using Deliver = std::function<void(const std::vector<TouchPoint>& points, TouchType type)>;
  explicit MouseFingers(Deliver deliver) : deliver_(std::move(deliver)) {}

  void press(TouchPoint at, bool pinch);
  void move(TouchPoint at);
  void release(TouchPoint at);
  // Ends a press without a release; nothing when no press is held.
  void cancel();
  bool pressed() const { return pressed_; }

  static constexpr double kPinchStartPx = 8;

 private:
  std::vector<TouchPoint> pointsAt(const TouchPoint& p) const;
  bool delivering() const { return !pinch_ || pinchStarted_; }

  Deliver deliver_;
  bool pressed_ = false;
  bool pinch_ = false;
  bool pinchStarted_ = false;
  TouchPoint anchor_;
  TouchPoint last_;
};

// The mouse wheel as a finger that drags what lies under the pointer: the first turn
// presses where the pointer is, every turn moves the finger on by its travel (surface
// pixels), and once the wheel has rested `kRestMs` the finger stops and lifts, so the
// content comes to rest without a swipe's momentum. A wheel never clicks: when nothing
// took the pointers on the way (nothing scrolled), the press ends in a cancel, not a
// release. `scrolled` asks the application whether something took them.
class WheelFinger {
 public:
  WheelFinger(MouseFingers::Deliver deliver, std::function<bool()> scrolled)
      : deliver_(std::move(deliver)), scrolled_(std::move(scrolled)) {}

  void turn(TouchPoint pointer, double dx, double dy, double nowMs);
  // Lifts the finger when the wheel has rested long enough; nothing otherwise.
  void rest(double nowMs);
  // Lifts the finger now: a stop and a release (or a cancel when nothing scrolled).
  void lift();
  // Ends the drag without a release (focus lost, window minimised).
  void cancel();
  bool held() const { return held_; }

  static constexpr double kRestMs = 150;

 private:
  MouseFingers::Deliver deliver_;
  std::function<bool()> scrolled_;
  bool held_ = false;
  TouchPoint at_;
  double lastTurnMs_ = 0;
};

class DesktopKeyboard final : public Keyboard {
 public:
  DesktopKeyboard();
  // Stops text input; a keyboard object the application still holds then touches SDL
  // no more.
  ~DesktopKeyboard() override;
  DesktopKeyboard(const DesktopKeyboard&) = delete;
  DesktopKeyboard& operator=(const DesktopKeyboard&) = delete;

  std::unique_ptr<KeyboardObject> createKeyboard() override;
  // The application shows its keyboard: Backspace is then the delete key, not back.
  bool shown() const { return state_->shown; }

  struct State {
    bool hostAlive = true;
    bool shown = false;
  };

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Arrow keys tilt the phone 30 degrees while held: Left and Right tip its left or right
// edge down (accelerometer x +4.9 or -4.9 m/s^2, gyroscope y +1 or -1 rad/s), Up and Down
// its top or bottom edge (y -4.9 or +4.9, gyroscope x -1 or +1); z is what gravity leaves.
// Any sensor type other than the accelerometer and the gyroscope does not start.
class KeySensors final : public Sensors {
 public:
  enum class Arrow { kLeft, kRight, kUp, kDown };
  void setHeld(Arrow arrow, bool held);
  void releaseAll();

  std::optional<Handle> start(int type) override;
  std::array<double, 3> read(Handle sensor) override;
  void enable(Handle) override {}
  void disable(Handle) override {}
  void stop(Handle sensor) override { types_.erase(sensor); }

 private:
  std::array<bool, 4> held_{};
  std::map<Handle, int> types_;
  Handle next_ = 1;
};

// Starts argv[0] (looked up on PATH) with the argument list `argv`, never through a
// shell, and does not wait for it; children that ended are reaped at the next start.
// False with the reason when it could not be started.
using Spawner = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;
bool spawnDetached(const std::vector<std::string>& argv, std::string& error);

// The argument list that shows `address` in the desktop's browser.
std::vector<std::string> systemBrowserCommand(const std::string& address);

// The desktop's browser and web view open addresses in the system browser through
// `spawn` (tests give their own, so no browser starts).
AddressOpener systemBrowserOpener(Spawner spawn = spawnDetached);

}  // namespace zt::host
