// The application's one start and one stop, shared by both hosts and the test kit, so the
// order of the teardown lives here and nowhere else. Starting installs a host's services,
// registers the components and runs main::start(); stopping ends the scene director and
// the bridges that hold host services. The host itself (window, context, devices) belongs
// to the caller and must outlive the session. Application thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace zt::host {

// Ends what the application holds, in the one safe order: the scene director first, while
// the host's GL context is still current (nodes free GL objects as they go), then the
// bridges that hold a host service (the keyboard object, the motion sensor), so none keeps
// a device the host is about to destroy. The installed platform stays. Harmless when
// nothing runs, so the test kit calls it after every test.
void stopApplication();

// A running application on a host's services.
class AppSession {
 public:
  // Installs `services`, registers the components and runs main::start(); the host then
  // reports its first size, which opens the shell.
  explicit AppSession(const Platform& services);
  // stopApplication(), then puts back the platform installed before.
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

 private:
  Platform previous_;
};

// Starts decoding the pictures of the splash the wall clock `epochMs` (default: now) chooses, from the
// resources under `resourcesRoot`, on a worker thread, so a host can make its window or
// context meanwhile; the shell's first decodeResource of each takes the result. Call it
// before the host is made, and dropEarlySplash() once the first size change has built the
// shell: a design that came out otherwise (a start right at its boundary) leaves pictures
// nobody takes.
void decodeSplashEarly(const std::string& resourcesRoot, std::optional<double> epochMs = std::nullopt);
void dropEarlySplash();

// Under LeakSanitizer: checks for leaks now, after the session and before the host goes.
// Tearing the GL context down unloads Mesa's driver, and what its globals held would then
// show up as leaks no suppression can name. Does nothing in other builds.
void checkLeaksWhileDriverLoaded();

}  // namespace zt::host
