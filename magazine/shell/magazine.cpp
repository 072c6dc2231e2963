#include "magazine/shell/magazine.h"

#include <cstdint>
#include <string>

#include "framework/core/globals.h"
#include "framework/core/random.h"
#include "framework/device/fps2.h"
#include "framework/draw/rectangle.h"
#include "platform/numbers.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace zt {

std::shared_ptr<magazine> magazine::create() { return make<magazine>(); }

namespace {
// Seeds the shared stream before the root exists: pages and ads draw from it, and a run
// with a fixed wall clock draws alike.
std::string seededRootName() {
  random::seed(numbers::clampedInt<std::uint64_t>(host::platform().clock->epochMs()));
  return "magazine";
}
}  // namespace

// The order of construction is the order in which the root's children are drawn and the
// order in which the later members may rely on the earlier ones.
magazine::magazine() : object(seededRootName()) {
  domainAddr = host::platform().settings->baseUrl;
  internetLost = false;
  errorShown = false;
  fps = &fps2::instance();

  // Holds only the tracked flight's timer.
  loading = add(object::create());
  startPushIntake();
  add(rectangle::create(screenWidth, screenHeight, Colour{0, 0, 0}));
  content = add(object::create("content container"));
  buildSplash();
  buildFeedRecords();
  loadFaces();
  buildTextTables();
  startAnalytics();
  startSplash();
  alerts = add(object::create("Alerts!"));
}

magazine::~magazine() = default;

}  // namespace zt
