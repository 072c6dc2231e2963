// Navigation's page layout (magazine/shell/navigation.h): section pages and premium ad
// pages in the slots of the page carousel. Application thread only.
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/scrollable.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/scaleable.h"
#include "magazine/shell/sections.h"
#include "platform/platform.h"

namespace zt {
namespace {

constexpr int kSections = sections::kCount;

bool isPremium(const nlohmann::json& record) {
  return jsonv::text(record, "url") == "premium" || jsonv::text(record, "meta") == "premium";
}

}  // namespace

void navigation::addFeedArticlesToContent() {
  if (!carousel || !scaleable) {
    log("magazine: addFeedArticlesToContent before the magazine view exists");
    return;
  }
  const double startMs = host::nowMs();
  categories.fill(0);
  for (const std::shared_ptr<object>& page : carousel->instance->children) {
    // A live page hears at once that its visit ended: a premium page that paused drawing
    // must not wait for the frame that would carry out the removal.
    if (auto* lazy = dynamic_cast<lazy_placeholder*>(page.get()); lazy && lazy->unload_content) lazy->unload_content();
    page->removeSelf();
  }
  slots.clear();

  // The ad feed's premium records, by their 1-based index in the feed.
  std::vector<int> premium;
  nlohmann::json* ads = hooks_.adRecords();
  if (ads && ads->is_array()) {
    nlohmann::json& records = *ads;
    for (size_t i = 0; i < records.size(); ++i) {
      if (!records[i].is_object() || !isPremium(records[i])) continue;
      records[i]["adslot"] = static_cast<int>(i) + 1;
      premium.push_back(static_cast<int>(i) + 1);
    }
  }

  const auto shell = std::static_pointer_cast<object>(node_.shared_from_this());
  const double pitch = screenWidth + itempad;
  const bool tracked = hooks_.tracking();
  double x = -2 * screenWidth - itempad;
  size_t nextPremium = 0;
  int section = 1;
  for (int s = 1; section <= kSections; ++s) {
    std::shared_ptr<lazyrequire2> page;
    CarouselSlot slot;
    if (s - adstartoffset >= 1 && (s - adstartoffset) % adinterval == 1) {
      while (nextPremium < premium.size() && !hooks_.adExists((*ads)[static_cast<size_t>(premium[nextPremium] - 1)]))
        ++nextPremium;
      if (nextPremium < premium.size()) {
        slot.adIndex = premium[nextPremium++];
        page = lazyrequire2::create("magazine/adpage_web", {shell, static_cast<double>(*slot.adIndex)});
      }
    }
    if (!page) {
      page = lazyrequire2::create("magazine/articlepage",
                                  {shell, static_cast<double>(section), zt::scaleable::smallscale});
      slot.pageindex = section;
      if (section == sections::kMyFlight) {
        if (tracked) {
          x += pitch;
        } else {
          page->visible = false;
          page->setVisibility = false;
        }
      }
      categories[static_cast<size_t>(section)] = s;
      ++section;
    }
    page->useCache = true;
    page->position.x = x + screenWidth / 2;
    carousel->add(page);
    slot.page = page;
    slots.push_back(std::move(slot));
    x += pitch;
  }

  carousel->contentsize = size2{x - itempad, screenHeight};
  const double laidOutMs = host::nowMs();
  carousel->prepare();
  log("addFeedArticlesToContent ", laidOutMs - startMs, " ", host::nowMs() - laidOutMs);
  scaleable->pointerReset();
}

}  // namespace zt
