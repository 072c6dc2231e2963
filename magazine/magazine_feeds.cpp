// The feed store: the records, their downloads, the refresh cycle and the offline popup.
#include "framework/core/log.h"
#include "magazine/magazine.h"

namespace zt {

void magazine::buildFeedRecords() { adfeeds = {&adfeed}; }
void magazine::updatefeed(FeedRecord&, std::function<void()>, std::function<void()> failed) {
  log("magazine: updatefeed is not built yet");
  if (failed) failed();
}
void magazine::showFeeds(bool) { log("magazine: showFeeds is not built yet"); }
void magazine::updateFeeds(cycle) { log("magazine: updateFeeds is not built yet"); }

}  // namespace zt
