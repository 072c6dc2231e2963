// Start-up: the splash and the chain initialize, prepare, loadAll.
#include "framework/core/log.h"
#include "magazine/magazine.h"

namespace zt {

void magazine::buildSplash() { splash = add(object::create("splash container")); }
void magazine::startAnalytics() {}
void magazine::startSplash() {}
void magazine::initialize() { log("magazine: initialize is not built yet"); }
void magazine::prepare() { log("magazine: prepare is not built yet"); }
void magazine::loadAll() {
  if (!loadAllPending_) return;
  log("magazine: loadAll is not built yet");
}

}  // namespace zt
