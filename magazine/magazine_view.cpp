// The magazine view: its tree, the page layout, jumps, refreshes and the back ladder.
#include "framework/core/log.h"
#include "framework/core/quad.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/carousel.h"
#include "framework/widgets/carousel_vertical.h"
#include "framework/widgets/scrollable.h"
#include "magazine/magazine.h"

namespace zt {

// Null stands for no lead page, so callers test the result.
lead_page_hooks* magazine::builtLeadPage() const { return nullptr; }
void magazine::showcontent() { log("magazine: showcontent is not built yet"); }
void magazine::updatecontent() {}
// Returns null rather than an empty placeholder, so the result needs a test before use.
std::shared_ptr<lazyrequire2> magazine::addFeedToContent(const nlohmann::json&, int) { return nullptr; }
void magazine::addFeedArticlesToContent() {}
void magazine::openAirline(const nlohmann::json&) {
  // The same guard as in addMyFlight: a request made before the view exists is logged and not kept
  // for later.
  if (!viewBuilt_) {
    log("magazine: openAirline before the magazine view exists");
    return;
  }
  log("magazine: openAirline is not built yet");
}
void magazine::goHome() {}

}  // namespace zt
