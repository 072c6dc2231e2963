// The keyboard bridge's one host keyboard object and the forwarding to it.
// Application thread only.
#include "framework/device/keyboard.h"

#include <memory>

#include "platform/keyboard.h"
#include "platform/platform.h"

namespace zt {
namespace {

// Deliberately never destroyed at exit: the host it belongs to may be gone by then.
// Hosts call keyboard::discard() while they still exist.
std::unique_ptr<host::KeyboardObject>& held() {
  static auto* object = new std::unique_ptr<host::KeyboardObject>();
  return *object;
}

// Loading the bridge: the first operation makes the host keyboard object.
host::KeyboardObject& object() {
  auto& k = held();
  if (!k) k = host::platform().keyboard->createKeyboard();
  return *k;
}

}  // namespace

void keyboard::show() { object().show(); }
void keyboard::hide() { object().hide(); }
void keyboard::setType(int type) { object().setType(type); }
void keyboard::setAction(const std::string& action) { object().setAction(action); }
void keyboard::discard() { held().reset(); }

}  // namespace zt
