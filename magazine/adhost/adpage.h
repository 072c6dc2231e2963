// adpage: the archive ad page "magazine/adpage": one ad of the ad feed, first its splash,
// then, while looked at and once the stored package passed its check, the template the
// record names, built by the package runner. List mode over a directory entry (the list-ad
// overlay drives it; arrows step through the entry's ads) or carousel mode in a lazy page
// cache (arrows move the page carousel). Owns its tree and its download; reads its record
// by index at every use, never writes the feed or clears `openAd`. Application thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/adkit/ad_names.h"
#include "framework/core/object.h"
#include "framework/core/registry.h"
#include "framework/pages/lazy_page.h"
#include "magazine/section/list_ad_page.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class fbo_object;
class focusable;
class photo_container;
class rectangle;
class url_zip_object_2;

// What the archive page and the premium page share: the record read by index at every use,
// the visit's analytics, and the navigation strip with the pointer stealer area.
namespace ad_visit {
// The record at `adslot` (counted from 1), copied; nothing when the feed has none there.
std::optional<nlohmann::json> recordAt(const shell_parts& shell, int adslot);
std::string label(const nlohmann::json& rec);  // "Ads: " + name
// The screen view and the "Open" event, when the analytics service exists.
void sendOpen(const nlohmann::json& rec);
// The "Close" event and the visit time: since `visittime`, 5000 ms when no visit began.
void sendClose(const nlohmann::json& rec, std::optional<double> visittime);
inline constexpr double kUnstartedVisitMs = 5000;

// A page's visit: whether one runs, and since when.
class visit {
 public:
  // Begins a visit for `rec` with its opening analytics; false (nothing sent) while one runs.
  bool begin(const nlohmann::json& rec);
  // Ends the visit with its closing analytics for `rec`, when the record is there (5000 ms
  // when none began); true when one had begun.
  bool end(const std::optional<nlohmann::json>& rec);
  bool running() const { return began_.has_value(); }

 private:
  std::optional<double> began_;
};

struct strip_nodes {
  std::shared_ptr<object> strip;
  std::shared_ptr<focusable> left, right, stealer;
};
// Adds the strip (alpha 0, `height` high at the bottom, arrows "ad_left.png" and
// "ad_right.png" at its ends) and then the stealer area (`stealerHeight` high, centre y
// `stealerY`) to `page`.
strip_nodes buildStrip(object& page, double height, double stealerHeight, double stealerY);
// A carousel-mode arrow: steals the pointers for the strip, logs, moves the page carousel one
// page (direction -1 the previous page, +1 the next).
void arrowOnCarousel(const shell_parts& shell, object& strip, int direction);
// The stealer area's press: at full zoom of the overview and while the page takes touches,
// the rest of the gesture goes to `adarea`.
void stealForAd(const shell_parts& shell, bool pageActive, object& adarea);
inline constexpr double kStealZoom = 0.99;
}  // namespace ad_visit

class adpage : public object, public list_ad_page, public LazyPage {
 public:
  enum class mode { carousel, list };

  // The registry's factory: list mode from `list_ad_page::unpack`; carousel mode from (shell
  // root, index counted from 1) with nothing after; nullptr with a log line for anything else.
  static std::shared_ptr<object> create(const component_args& args);
  // Use create(); public for make<>.
  adpage(const shell_parts& shell, int adslot, mode m, std::vector<int> multiple);

  // Builds the template and fades the splash out; nothing until the package is ready.
  void showAd();
  // Brings the splash back and drops the template after the fade.
  void hideAd();
  // A visit begins: the opening analytics go out, the page takes touches, the ad shows.
  void bypassStarted() override;
  // A visit ends: the closing analytics go out (5000 ms when none began), the ad hides.
  void bypassEnded() override;

  // What the tests and the arrows' hand-over read.
  mode pageMode() const { return mode_; }
  int adIndex() const { return adslot_; }
  const std::vector<int>& ads() const { return multiple_; }
  bool packageReady() const { return ready_; }
  bool isBypassing() const { return visit_.running(); }
  bool splashShown() const { return splashShown_; }
  bool sliding() const { return sliding_; }
  std::shared_ptr<object> builtAd() const { return ad_; }  // the runner's node, or nullptr
  std::shared_ptr<object> adArea() const { return adarea_; }
  std::shared_ptr<object> imageArea() const { return imagearea_; }
  std::shared_ptr<object> strip() const { return strip_; }         // nullptr where there is none
  std::shared_ptr<focusable> stealer() const { return stealer_; }  // nullptr where there is none
  std::shared_ptr<focusable> arrow(int direction) const { return direction < 0 ? left_ : right_; }

  static constexpr double kLoadDelayMs = 10;
  static constexpr double kSplashFadeMs = 50;
  static constexpr double kFadeMs = 250;
  static constexpr double kSlideMs = 800;
  static constexpr double kCarouselStripHeight = 70;
  static constexpr double kListStripHeight = 80;
  static constexpr double kStealZoom = 0.99;
  static constexpr double kUnstartedVisitMs = 5000;
  static constexpr double kSplashDesignHeight = 854;

 private:
  void buildStrip();
  void startLoading();
  void splashLoaded();
  void splashFaded();
  // Checks the stored package; downloads it when it is missing or failed its check, once per
  // page build.
  void checkPackage();
  void download(const nlohmann::json& rec);
  void downloadEnded(const std::string& directory, const std::string& zip);
  void becomeReady();
  // The record at the page's index, copied; nothing when the feed has none there.
  std::optional<nlohmann::json> record() const;
  std::string label(const nlohmann::json& rec) const;
  // The visit's closing analytics and state, without hiding the ad.
  void endVisit();
  void arrowClicked(int direction);
  void slideTo(int direction);
  void stealerPressed();
  std::shared_ptr<fbo_object> cache() const;

  shell_parts shell_;
  int adslot_;  // counted from 1
  mode mode_;
  std::vector<int> multiple_;  // list mode: the entry's ad indexes in feed order

  std::shared_ptr<rectangle> background_, placeholder_;
  std::shared_ptr<object> adarea_, imagearea_, strip_;
  std::shared_ptr<focusable> left_, right_, stealer_;
  std::shared_ptr<photo_container> splash_;
  std::shared_ptr<object> ad_;  // the runner's node while an ad is built
  std::optional<adkit::AdNames> names_;
  std::shared_ptr<url_zip_object_2> ziploader_;
  ad_visit::visit visit_;
  bool ready_ = false;
  bool splashShown_ = false;
  bool downloaded_ = false;      // this page build has fetched the package once already
  bool sliding_ = false;         // list arrows: this page is sliding out
  bool endedUnstarted_ = false;  // a visit end came before this page's visit began
};

}  // namespace zt
