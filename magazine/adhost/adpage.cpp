// The archive ad page (see adpage.h): its factory, tree, loading of the splash and the
// package, showing and hiding the ad and the visit's analytics. The arrows and the pointer
// stealer area are in adpage_arrows.cpp. Application thread only.
#include "magazine/adhost/adpage.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "framework/adkit/package_check.h"
#include "framework/adkit/zip_object.h"
#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/draw/fbo_object.h"
#include "framework/draw/rectangle.h"
#include "framework/net/url_zip_object_2.h"
#include "framework/widgets/focusable.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/page_kit.h"
#include "platform/numbers.h"
#include "platform/platform.h"
#include "platform/printable.h"

namespace zt {

using adkit::package_check;

// List mode is tried first: arguments that unpack as a list-ad entry build the page with that
// entry's ad indexes. Otherwise they have to fit carousel mode exactly, and whatever fits neither
// shape returns nullptr.
std::shared_ptr<object> adpage::create(const component_args& args) {
  if (std::optional<list_ad_page::args> l = list_ad_page::unpack(args))
    return make<adpage>(*l->shell, l->adIndex, mode::list, std::move(l->ads));
  // Carousel mode: (shell root, index) and nothing where list mode has its mode.
  const std::optional<shell_parts> shell = shellParts(arg<std::shared_ptr<object>>(args, 0));
  // A missing index becomes -1, which the test for at least 1 below turns away, so no separate
  // check for absence is needed.
  const std::optional<int> index = numbers::checkedInt<int>(arg<double>(args, 1, -1));
  // Two arguments pass, and so does a third that holds monostate; a third holding a value means
  // the call is not a carousel one.
  const bool nothingAfter = args.size() < 3 || std::holds_alternative<std::monostate>(args[2]);
  if (shell && index && *index >= 1 && nothingAfter)
    return make<adpage>(*shell, *index, mode::carousel, std::vector<int>{});
  log("ERROR: magazine/adpage: arguments refused");
  return nullptr;
}

// Builds only the nodes and the callbacks. The page stays inactive until a visit begins, and the
// image area starts at alpha 0 so that the splash can fade in over the placeholder.
adpage::adpage(const shell_parts& shell, int adslot, mode m, std::vector<int> multiple)
    : object("adpage", screenWidth, screenHeight),
      shell_(shell),
      adslot_(adslot),
      mode_(m),
      multiple_(std::move(multiple)) {
  active = false;
  background_ = add(rectangle::create(screenWidth, screenHeight, Colour{1, 1, 1}));
  placeholder_ = add(rectangle::create(screenWidth, screenHeight, Colour{0.9, 0.9, 0.9}));
  adarea_ = add(object::create("adarea", screenWidth, screenHeight));
  imagearea_ = add(object::create("imagearea", screenWidth, screenHeight));
  imagearea_->alpha = 0;
  // A list entry with one ad has nothing to step to and gets no strip: {4} builds none, {4, 7}
  // does. Because of this strip_ can be null, and its users test it first.
  if (mode_ == mode::carousel || multiple_.size() > 1) buildStrip();

  LazyPage::bypassStarted = [this] { bypassStarted(); };
  LazyPage::bypassEnded = [this] { bypassEnded(); };
  // Building the page loads nothing; the loading starts a moment later.
  animator::timer(*this, kLoadDelayMs, [this] { startLoading(); });
}

// Only carousel mode has a cache to return. The parent is locked afresh at each use, so callers
// have to handle nullptr both in list mode and once the parent is gone.
std::shared_ptr<fbo_object> adpage::cache() const { return mode_ == mode::carousel ? fboparent.lock() : nullptr; }

// ---- The record -------------------------------------------------------------------------

std::optional<nlohmann::json> ad_visit::recordAt(const shell_parts& shell, int adslot) {
  const nlohmann::json* feed = shell.feeds.adRecords();
  const int index = shell.kit.getAdIndex(adslot);
  // The lower bound is tested before the cast, since a negative index would become a huge unsigned
  // number. With three records, index 3 reads element 2, while 0 and 4 give nothing.
  if (!feed || !feed->is_array() || index < 1 || static_cast<size_t>(index) > feed->size()) return std::nullopt;
  const nlohmann::json& rec = (*feed)[static_cast<size_t>(index) - 1];
  if (!rec.is_object()) return std::nullopt;
  return rec;
}

std::string ad_visit::label(const nlohmann::json& rec) { return "Ads: " + jsonv::text(rec, "name", ""); }

void ad_visit::sendOpen(const nlohmann::json& rec) {
  if (host::Analytics* a = host::platform().analytics) {
    a->screenView(label(rec));
    a->event("Views", "Open", label(rec), 0);
  }
}

void ad_visit::sendClose(const nlohmann::json& rec, std::optional<double> visittime) {
  // A visit begun at 1000 and closed at 4500 reports 3500 ms; without a start time the fixed 5000
  // ms is reported.
  const double ms = visittime ? host::nowMs() - *visittime : kUnstartedVisitMs;
  if (host::Analytics* a = host::platform().analytics) {
    a->event("Views", "Close", label(rec), 0);
    a->timing("Views", ms, "Visit Time", label(rec));
  }
}

bool ad_visit::visit::begin(const nlohmann::json& rec) {
  // The stored start time doubles as the running flag, so a repeated begin neither restarts the
  // clock nor sends a second opening.
  if (began_) return false;
  began_ = host::nowMs();
  sendOpen(rec);
  return true;
}

bool ad_visit::visit::end(const std::optional<nlohmann::json>& rec) {
  // The closing is sent before began_ is cleared because it needs the start time. Without a record
  // nothing is sent, yet the visit still ends.
  if (rec) sendClose(*rec, began_);
  const bool begun = began_.has_value();
  began_.reset();
  return begun;
}

std::optional<nlohmann::json> adpage::record() const { return ad_visit::recordAt(shell_, adslot_); }

std::string adpage::label(const nlohmann::json& rec) const { return ad_visit::label(rec); }

// ---- Loading ----------------------------------------------------------------------------

void adpage::startLoading() {
  splash_ =
      imagearea_->add(shell_.kit.createAdSplash(adslot_, {screenWidth, screenHeight}, {screenWidth, screenHeight}));
  splash_->loaded = [this](const std::shared_ptr<quad>&) { splashLoaded(); };
}

void adpage::splashLoaded() {
  // The shell aligns the picture to the top: this centres the 854-unit design.
  splash_->position.y = (screenHeight - kSplashDesignHeight) / 2;
  imagearea_->anim.animate(*imagearea_, {.to = {{imagearea_->alpha, 1}},
                                         .time = kSplashFadeMs,
                                         .ease = ease::inOutQuad,
                                         .onComplete = [this] { splashFaded(); }});
}

// Runs when the splash is fully opaque, so what lay behind it can go. The cache is then frozen on
// that picture until showAd or hideAd turns its updates on again.
void adpage::splashFaded() {
  if (placeholder_) placeholder_->removeSelf();
  placeholder_.reset();
  background_->visible = false;
  log("NOTE: disabling adpage fbo update ", identifier);
  if (std::shared_ptr<fbo_object> fbo = cache()) fbo->fboUpdatesDisabled = true;
  splashShown_ = true;
  checkPackage();
}

// Each outcome other than a match falls out of the switch to the download; a match returns early
// through becomeReady.
void adpage::checkPackage() {
  const std::optional<nlohmann::json> rec = record();
  if (!rec) return;
  names_ = adkit::adNamesOf(*rec);
  if (!names_) return;  // refused and logged: the splash stays and nothing is written
  package_check& check = package_check::shared();
  switch (check.check(names_->packageFile, names_->md5)) {
    case package_check::verdict::matches: becomeReady(); return;
    case package_check::verdict::differs:
      // A stored copy that fails is replaced once, or the ad would stay dead for good.
      log("NOTE: ad package failed its check, fetching it again: ", names_->packageFile);
      check.discard(names_->packageFile);
      break;
    case package_check::verdict::unreadable: check.discard(names_->packageFile); break;
    case package_check::verdict::missing: break;
  }
  download(*rec);
}

void adpage::download(const nlohmann::json& rec) {
  // Set once and not cleared here, the flag stops a package that keeps failing its check from
  // being fetched over and over. The caller has already made sure names_ is set, which the file
  // name below relies on.
  if (downloaded_ || ziploader_) return;
  downloaded_ = true;
  const std::string zip = jsonv::text(rec, "zip", "");
  const std::string directory = jsonv::text(rec, "directory", "");
  ziploader_ = add(url_zip_object_2::create(
      zip, [this, directory, zip] { downloadEnded(directory, zip); }, {}, [] { log("ad error"); },
      names_->packageFile));
}

// The file on disk decides the outcome: the same check as for a stored package runs again, but
// here a failure ends the attempt instead of starting another download. The captured directory and
// zip serve only as fallbacks for the log line.
void adpage::downloadEnded(const std::string& directory, const std::string& zip) {
  // The record may have been replaced since the download began: name what it says now.
  const std::optional<nlohmann::json> rec = record();
  log("ad loaded: ", host::printableName(rec ? jsonv::text(*rec, "directory", directory) : directory), " ",
      host::printableName(rec ? jsonv::text(*rec, "zip", zip) : zip));
  if (ziploader_) ziploader_->removeSelf();
  ziploader_.reset();
  if (!names_) return;
  package_check& check = package_check::shared();
  switch (check.check(names_->packageFile, names_->md5)) {
    case package_check::verdict::matches: becomeReady(); return;
    case package_check::verdict::differs:
    case package_check::verdict::unreadable:
      // A fresh copy that fails is not kept: it is not this ad's package.
      log("ERROR: downloaded ad package failed its check: ", names_->packageFile);
      check.discard(names_->packageFile);
      return;
    case package_check::verdict::missing: return;  // the download failed: the splash stays
  }
}

void adpage::becomeReady() {
  ready_ = true;
  // Package and visit can arrive in either order. If the visit came first, the ad is shown from
  // here; if the package did, bypassStarted shows it.
  if (visit_.running()) showAd();
}

// ---- Showing and hiding -----------------------------------------------------------------

void adpage::showAd() {
  if (!ready_ || !names_) return;
  // A template left from an earlier showing is taken down first, so the page holds at most one.
  if (ad_) {
    ad_->deactivate();
    ad_->removeSelf();
    ad_.reset();
  }
  // A hide fade may still be running, and its completion drops whatever ad_ holds; left alone, it
  // could remove the template built next.
  imagearea_->anim.stop();
  ad_ = adarea_->add(zip_object::create(documents_path{names_->packageFile}, names_->templatePath));
  if (std::shared_ptr<fbo_object> fbo = cache()) {
    // The cache was frozen on the splash, so updates must resume before the fade or the change
    // would not reach the cached picture.
    fbo->fboUpdatesDisabled = false;
    fbo->updateInterval = 0;
  }
  if (strip_) strip_->anim.animate(*strip_, {.to = {{strip_->alpha, 1}}, .time = kFadeMs, .ease = ease::inOutQuad});
  imagearea_->visible = true;
  // Made opaque before the check for an empty build, so the early return leaves the splash on
  // view.
  imagearea_->alpha = 1;
  if (ad_->children.empty()) {
    // The runner built nothing (a package it cannot open, no such template; it logged why):
    // the splash stays rather than fading to an empty page.
    ad_->removeSelf();
    ad_.reset();
    return;
  }
  imagearea_->anim.animate(
      *imagearea_, {.to = {{imagearea_->alpha, 0}}, .time = kFadeMs, .ease = ease::inOutQuad, .onComplete = [this] {
                      imagearea_->visible = false;
                    }});
}

// The reverse of showAd: the template stays visible while the splash fades in over it, and is
// dropped only at the end. With no template built, the same fade simply restores the splash.
void adpage::hideAd() {
  std::shared_ptr<fbo_object> fbo = cache();
  if (fbo) fbo->fboUpdatesDisabled = false;
  imagearea_->alpha = 0;
  imagearea_->visible = true;
  if (ad_) ad_->visible = true;
  if (fbo) {
    fbo->updateInterval = 0;
    fbo->updateFbo();
  }
  if (strip_) strip_->anim.animate(*strip_, {.to = {{strip_->alpha, 0}}, .time = kFadeMs, .ease = ease::inOutQuad});
  imagearea_->anim.animate(
      *imagearea_, {.to = {{imagearea_->alpha, 1}}, .time = kFadeMs, .ease = ease::inOutQuad, .onComplete = [this] {
                      if (ad_) {
                        ad_->visible = false;
                        // Deactivated while still in the tree, then removed and released, the same
                        // order as in showAd.
                        ad_->deactivate();
                        ad_->removeSelf();
                        ad_.reset();
                      }
                      // Frozen again only after the fade, so the cache keeps the finished splash.
                      // The cache is looked up anew because it may have gone during the fade.
                      if (std::shared_ptr<fbo_object> f = cache()) f->fboUpdatesDisabled = true;
                    }});
}

// ---- The visit --------------------------------------------------------------------------

void adpage::bypassStarted() {
  const std::optional<nlohmann::json> rec = record();
  if (!rec) return;                 // no record: the page sends nothing
  // Returning here also skips showAd, so a repeated call during a visit does not rebuild the
  // template.
  if (!visit_.begin(*rec)) return;  // one opening per visit
  active = true;
  showAd();
}

void adpage::endVisit() {
  // The flag is set only when no visit was running, for example when bypassStarted found no record
  // and so never began one.
  if (!visit_.end(record())) endedUnstarted_ = true;
  active = false;
}

void adpage::bypassEnded() {
  endVisit();
  hideAd();
}

}  // namespace zt
