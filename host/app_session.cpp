/*
 * Ties a run of the application to an object's lifetime: the constructor swaps in the host's
 * platform and keeps the one it replaces, and the destructor stops the run and swaps that one
 * back. The early splash functions share one store, sharedEarlyPictures().
 */
#include "host/app_session.h"

// GCC names AddressSanitizer with a macro, clang answers __has_feature: ask both, so a clang
// sanitizer build runs the early leak check too.
#if defined(__SANITIZE_ADDRESS__)
#define ZT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZT_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(ZT_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

#include <chrono>

#include "ads/components.h"
#include "framework/core/main.h"
#include "framework/core/scene.h"
#include "framework/device/keyboard.h"
#include "framework/device/sensors2.h"
#include "host/common/early_pictures.h"
#include "magazine/components.h"
#include "magazine/shell/magazine_splash.h"

namespace zt::host {

void stopApplication() {
  scene::destroyInstance();
  keyboard::discard();
  sensors2::stopAccelerometer();
}

// install() runs in the initialiser list, so the services are in place before the components
// register and main::start() runs.
AppSession::AppSession(const Platform& services) : previous_(install(services)) {
  registerMagazineComponents();
  registerAdComponents();
  main::start();
}

AppSession::~AppSession() {
  // Stopping comes first, while this session's services are still the installed ones.
  stopApplication();
  install(previous_);
}

void decodeSplashEarly(const std::string& resourcesRoot, std::optional<double> epochMs) {
  using std::chrono::system_clock;
  const double at =
      epochMs ? *epochMs : std::chrono::duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
  sharedEarlyPictures().start(resourcesRoot, splashPictures(splashDesignAt(at)));
}

void dropEarlySplash() { sharedEarlyPictures().drop(); }

void checkLeaksWhileDriverLoaded() {
#if defined(ZT_ADDRESS_SANITIZER)
  __lsan_do_leak_check();
#endif
}

}  // namespace zt::host
