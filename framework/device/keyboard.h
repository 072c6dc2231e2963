// keyboard: the bridge to the phone's on-screen keyboard. It holds the one host keyboard
// object of the application, made on first use from the installed platform's keyboard
// service, and forwards show, hide, type and action label to it. Typed characters do not
// come back here: they arrive as key events through the scene director.
// Application thread only.
#pragma once

#include <string>

namespace zt {

class keyboard {
 public:
  // Keyboard types, the numbers the host understands.
  static constexpr int DEFAULT = 1;
  static constexpr int NUMERIC = 2;
  static constexpr int TEXT = 3;
  static constexpr int PHONE = 4;

  static void show();
  static void hide();
  static void setType(int type);
  // The label of the keyboard's action key.
  static void setAction(const std::string& action);

  // Releases the host keyboard object; the next operation makes a new one. Hosts call
  // it before they go, tests between cases.
  static void discard();
};

}  // namespace zt
