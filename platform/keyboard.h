// The on-screen keyboard service: the host makes one keyboard object for the application,
// which shows and hides the keyboard, chooses its layout and labels its action key.
// Typed characters never come back through here: they arrive as key events through the
// host's key callback. Application thread only.
#pragma once

#include <memory>
#include <string>

namespace zt::host {

// One keyboard object; destroying it releases it.
class KeyboardObject {
 public:
  virtual ~KeyboardObject() = default;
  virtual void show() = 0;
  virtual void hide() = 0;
  // The layout by the host's type number (1 default, 2 numeric, 3 text, 4 phone).
  virtual void setType(int type) = 0;
  // The label of the keyboard's action key ("OK", "Search").
  virtual void setAction(const std::string& label) = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Never nothing. The object may outlive this service (a bridge released late), so an
  // implementation must not let it point into a host that is gone.
  virtual std::unique_ptr<KeyboardObject> createKeyboard() = 0;
};

}  // namespace zt::host
