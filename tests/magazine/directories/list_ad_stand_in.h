// A small list-mode ad page for the directory tests, registered as "magazine/adpage" until
// the ad host builds the real one: a full-screen node with a coloured card per ad, the
// "Ads: " + name analytics of a visit, counts of its starts and ends, and arrows (`arrow`)
// that hand the overlay to the page of the previous or next ad of the list at once (the
// real page slides for 800 ms). Test thread only.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/object.h"
#include "framework/core/registry.h"
#include "framework/draw/rectangle.h"
#include "magazine/section/list_ad_page.h"
#include "magazine/shell/magazine.h"
#include "platform/platform.h"

namespace zt::testkit {

class list_ad_stand_in : public object, public list_ad_page {
 public:
  // (Re)registers the stand-in under the ad page's path.
  static void registerPage() {
    registerComponent(kPath, [](const component_args& a) -> std::shared_ptr<object> {
      std::optional<list_ad_page::args> unpacked = list_ad_page::unpack(a);
      if (!unpacked) return nullptr;
      return make<list_ad_stand_in>(*unpacked);
    });
  }

  explicit list_ad_stand_in(const list_ad_page::args& a)
      : object("adpage", screenWidth, screenHeight), shell(*a.shell), adIndex(a.adIndex), ads(a.ads) {
    const nlohmann::json& feed = shell.feeds.adfeed.json;
    if (feed.is_array() && adIndex >= 1 && static_cast<size_t>(adIndex) <= feed.size())
      label = "Ads: " + zt::jsonv::text(feed[static_cast<size_t>(adIndex) - 1], "name", "");
    // A card whose colour tells the ads apart in a picture.
    auto card = add(rectangle::create(screenWidth - 80, screenHeight / 2, Colour{0.2 * adIndex, 0.6, 0.3}));
    card->blend = true;
  }

  void bypassStarted() override {
    ++starts;
    startedMs = host::nowMs();
    started = true;
    if (host::Analytics* a = host::platform().analytics) {
      a->screenView(label);
      a->event("Views", "Open", label, 0);
    }
  }
  void bypassEnded() override {
    ++ends;
    if (host::Analytics* a = host::platform().analytics) {
      a->event("Views", "Close", label, 0);
      a->timing("Views", started ? host::nowMs() - startedMs : 5000, "Visit Time", label);
    }
    started = false;
  }

  // An arrow of the navigation bar: -1 the previous ad of the list, +1 the next, cyclically.
  // Returns the page that took over, or nullptr.
  list_ad_stand_in* arrow(int direction) {
    auto at = std::find(ads.begin(), ads.end(), adIndex);
    if (ads.size() < 2 || at == ads.end() || !owner()) return nullptr;
    const auto n = static_cast<long>(ads.size());
    const long k = ((at - ads.begin()) + direction % n + n) % n;
    std::shared_ptr<object> next = createComponent(kPath, makeArgs(shell, ads[static_cast<size_t>(k)], ads));
    auto* page = dynamic_cast<list_ad_stand_in*>(next.get());
    if (!page) return nullptr;
    owner()->add(next);
    replaceOpenAd(shell, *this, next);
    bypassEnded();
    visible = false;
    page->bypassStarted();
    return page;
  }

  shell_parts shell;
  int adIndex = 0;
  std::vector<int> ads;
  std::string label;
  int starts = 0, ends = 0;
  bool started = false;
  double startedMs = 0;
};

}  // namespace zt::testkit
