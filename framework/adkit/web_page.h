// The in-ad web page: a node "webside" added last to an ad root, so it lies over everything,
// holding a white full-screen rectangle and a close button "close.png" in the top band; while
// open, the host's native web view shows the advertiser's page below that band. Open makes it
// visible, fades it in, activates it, places and opens the web view and shows it; the close
// button, the deactivation of the ad root (which reaches the web side) and the release of the
// tree hide the side at once, deactivate it and hide the view. Only http and https addresses
// open. Application thread only.
//
// One native web view per template component, made at the component's first build and kept
// for the run: the template keeps a holder in its component-level state and hands it to every
// build, for example
//   static const auto web = std::make_shared<adkit::web_view_holder>();
//   adkit::web_page page(*root, web, {.fadeInMs = 600});
#pragma once

#include <memory>
#include <string>

#include "framework/adkit/web_bounds.h"

namespace zt {
class object;
class focusable;
}  // namespace zt
namespace zt::host {
class WebViewObject;
}

namespace zt::adkit {

class web_view_holder {
 public:
  web_view_holder();
  ~web_view_holder();
  web_view_holder(const web_view_holder&) = delete;
  web_view_holder& operator=(const web_view_holder&) = delete;

  // The view, made from the host's web view service at the first call.
  host::WebViewObject& view();
  bool made() const { return view_ != nullptr; }
  // The web side that showed the view last (not owned; compared only), so a build released
  // late never hides the view a newer build shows.
  const object* shownBy = nullptr;

 private:
  std::unique_ptr<host::WebViewObject> view_;
};

struct web_page_params {
  double fadeInMs = 600;            // F, inOutQuad
  bool closeOnlyWhenShown = false;  // the close button acts only while the side is visible at alpha 1
  bool pressable = false;           // the web side is a focusable (a press on it is the ad's own)
  double band = kAdWebBand;         // the web view bounds rule's top band
  bool keepAlphaOnClose = false;    // closing leaves the side's alpha, so a reopening shows it at once
};

class web_page {
 public:
  // Adds the web side to `root` as its last child (hidden, alpha 0, inactive) and makes the
  // holder's view if it has none. The page holds the side weakly; the side holds the holder.
  web_page(object& root, std::shared_ptr<web_view_holder> holder, web_page_params params = {});

  // Opens `address` (again, while open: the fade restarts and the address loads again). An
  // empty address or one that is not http or https opens nothing, with a log line; false then.
  bool open(const std::string& address);
  // What the close button does: hide the side at once, deactivate it, hide the view.
  void close();
  bool isOpen() const;

  std::shared_ptr<object> side() const { return side_.lock(); }
  std::shared_ptr<focusable> closeButton() const { return close_.lock(); }

 private:
  std::weak_ptr<object> side_;
  std::weak_ptr<focusable> close_;
  std::shared_ptr<web_view_holder> holder_;
  web_page_params params_;
};

}  // namespace zt::adkit
