// list_ad_page: what a directory's list-ad overlay (magazine/directories/directory.h) needs of the ad
// page "magazine/adpage" in list mode, which shows the ads of one directory entry. The ad
// page derives from this class beside its node class. The overlay builds it by path with
// `makeArgs`, starts and ends it, and hides its master parent while the ad shows; the ad
// page's arrows hand the overlay over to the page of another ad with `replaceOpenAd`.
// Application thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/core/registry.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class focusable;
class object;

class list_ad_page {
 public:
  static constexpr const char* kPath = "magazine/adpage";
  // The mode argument of a page that shows the ads of a directory entry.
  static constexpr double kListMode = 1;

  list_ad_page() = default;
  virtual ~list_ad_page() = default;
  list_ad_page(const list_ad_page&) = delete;
  list_ad_page& operator=(const list_ad_page&) = delete;

  // The overlay's fade-in ended: show the ad (its "Ads: " + name screen view and opening
  // event go out).
  virtual void bypassStarted() = 0;
  // The overlay closes: hide the ad (its closing event and visit timing go out, the
  // timing 5000 ms when it never started).
  virtual void bypassEnded() = 0;

  // Set by the overlay and carried over by `replaceOpenAd`: the directory body beneath the
  // overlay (hidden and inactive while the ad shows), and the overlay's close button, which
  // the back ladder clicks. Both may go first.
  std::weak_ptr<object> masterParent;
  std::weak_ptr<focusable> close_btn;

  // The hooks of an ad page node, or nullptr when the node is none.
  static list_ad_page* of(object* node);

  // The constructor arguments: (shell root, ad index, list mode, the entry's ad indexes as a
  // JSON list), the index counted from 1 in the ad feed.
  struct args {
    std::optional<shell_parts> shell;
    int adIndex = 0;
    std::vector<int> ads;
  };
  static component_args makeArgs(const shell_parts& shell, int adIndex, const std::vector<int>& ads);
  // Nothing when the shell is missing, the mode is not list mode or the index is not one of
  // the list's.
  static std::optional<args> unpack(const component_args& a);
};

// The arrows of a list-mode page: `next` (a list-mode page of another ad of the same list,
// already in the same parent as `current`) takes over the master parent and the close
// button of `current` and becomes `openAd` of the shell, so that the close and the back
// key act on it from now on. Does nothing when `next` is no ad page.
void replaceOpenAd(const shell_parts& shell, list_ad_page& current, const std::shared_ptr<object>& next);

}  // namespace zt
