// The tracked flight and push alerts.
#include "framework/core/log.h"
#include "magazine/magazine.h"

namespace zt {

// The constructor calls this before it adds the content and splash nodes, so nothing here may rely
// on them.
void magazine::startPushIntake() {}
void magazine::openMyflight(bool) { log("magazine: openMyflight is not built yet"); }
void magazine::updateMyFlight() { log("magazine: updateMyFlight is not built yet"); }
void magazine::addMyFlight(const nlohmann::json&) {
  // A flight that arrives before the view exists is logged and dropped, not queued.
  if (!viewBuilt_) {
    log("magazine: addMyFlight before the magazine view exists");
    return;
  }
  log("magazine: addMyFlight is not built yet");
}
void magazine::removeMyFlight() { log("magazine: removeMyFlight is not built yet"); }
void magazine::initAlertQueue() {}
void magazine::postPause() {}
void magazine::postResume() {}

}  // namespace zt
