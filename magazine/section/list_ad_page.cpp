// The list-mode ad page's arguments and the hand-over of the overlay (see list_ad_page.h).
#include "magazine/section/list_ad_page.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "framework/core/object.h"
#include "framework/widgets/focusable.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/shell_parts.h"
#include "platform/numbers.h"

namespace zt {

// Packs the arguments of a list-mode ad page, checks them on the way back out, and passes the
// overlay from one ad page to the next. Packing and unpacking share one order (root, index, mode,
// list) and one set of types, so a change to either needs the same in the other.
list_ad_page* list_ad_page::of(object* node) { return dynamic_cast<list_ad_page*>(node); }

component_args list_ad_page::makeArgs(const shell_parts& shell, int adIndex, const std::vector<int>& ads) {
  auto list = std::make_shared<nlohmann::json>(nlohmann::json::array());
  for (int k : ads) list->push_back(k);
  return {shell.rootArg(), static_cast<double>(adIndex), kListMode,
          std::shared_ptr<const nlohmann::json>(std::move(list))};
}

std::optional<list_ad_page::args> list_ad_page::unpack(const component_args& a) {
  args out{shellParts(arg<std::shared_ptr<object>>(a, 0))};
  // A missing index reads as -1, which the search in the list refuses, since its entries start at
  // 1.
  const std::optional<int> index = numbers::checkedInt<int>(arg<double>(a, 1, -1));
  const bool listMode = arg<double>(a, 2, 0) == kListMode;
  const std::shared_ptr<const nlohmann::json> list = arg<std::shared_ptr<const nlohmann::json>>(a, 3);
  if (!out.shell || !index || !listMode || !list || !list->is_array()) return std::nullopt;
  for (const nlohmann::json& k : *list) {
    if (!k.is_number()) return std::nullopt;
    const std::optional<int> n = numbers::checkedInt<int>(k.get<double>());
    if (!n || *n < 1) return std::nullopt;
    out.ads.push_back(*n);
  }
  // With ads 3 and 7, index 7 passes and 5 does not; an empty list fails here too.
  if (std::find(out.ads.begin(), out.ads.end(), *index) == out.ads.end()) return std::nullopt;
  out.adIndex = *index;
  return out;
}

void replaceOpenAd(const shell_parts& shell, list_ad_page& current, const std::shared_ptr<object>& next) {
  list_ad_page* page = list_ad_page::of(next.get());
  if (!page) return;
  page->masterParent = current.masterParent;
  page->close_btn = current.close_btn;
  // The button is held weakly, so the shell gets null for it once it has gone.
  shell.nav.openAd = OpenOverlay{next, current.close_btn.lock()};
}

}  // namespace zt
