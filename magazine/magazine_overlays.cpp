// The terminal map and the web overlay.
#include "framework/core/log.h"
#include "magazine/magazine.h"

namespace zt {

void magazine::showMap(object&, double, double) { log("magazine: showMap is not built yet"); }
void magazine::showUrl(object&, double, double) { log("magazine: showUrl is not built yet"); }

}  // namespace zt
