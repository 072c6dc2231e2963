#include "host/app_session.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "ads/components.h"
#include "framework/core/main.h"
#include "framework/core/scene.h"
#include "framework/device/keyboard.h"
#include "framework/device/sensors2.h"
#include "magazine/components.h"

namespace zt::host {

void stopApplication() {
  scene::destroyInstance();
  keyboard::discard();
  sensors2::stopAccelerometer();
}

AppSession::AppSession(const Platform& services) : previous_(install(services)) {
  registerMagazineComponents();
  registerAdComponents();
  main::start();
}

AppSession::~AppSession() {
  stopApplication();
  install(previous_);
}

void checkLeaksWhileDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
}

}  // namespace zt::host
