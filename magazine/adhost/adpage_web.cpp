// The premium ad page (see adpage_web.h): its factory, tree and loading, the visit, and the
// web side with the pause of drawing. The record, the visit's analytics and the strip are
// shared with the archive page (adpage.h, ad_visit). Application thread only.
#include "magazine/adhost/adpage_web.h"

#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/adkit/web_bounds.h"
#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/draw/fbo_object.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/button.h"
#include "framework/widgets/focusable.h"
#include "magazine/adhost/adpage.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/scaleable.h"
#include "platform/numbers.h"
#include "platform/platform.h"
#include "platform/printable.h"
#include "platform/settings.h"
#include "platform/web_view.h"

namespace zt {

std::shared_ptr<object> adpage_web::create(const component_args& args) {
  const std::optional<shell_parts> shell = shellParts(arg<std::shared_ptr<object>>(args, 0));
  const std::optional<int> index = numbers::checkedInt<int>(arg<double>(args, 1, -1));
  if (shell && index && *index >= 1) return make<adpage_web>(*shell, *index);
  log("ERROR: magazine/adpage_web: arguments refused");
  return nullptr;
}

adpage_web::adpage_web(const shell_parts& shell, int adslot)
    : object("adpage", screenWidth, screenHeight), shell_(shell), adslot_(adslot) {
  active = false;
  background_ = add(rectangle::create(screenWidth, screenHeight, Colour{1, 1, 1}));
  placeholder_ = add(rectangle::create(screenWidth, screenHeight, Colour{0.9, 0.9, 0.9}));
  // The splash lies under the ad area: the web side is drawn over it.
  imagearea_ = add(object::create("imagearea", screenWidth, screenHeight));
  imagearea_->alpha = 0;
  adarea_ = add(object::create("adarea", screenWidth, screenHeight));
  ad_visit::strip_nodes n = ad_visit::buildStrip(*this, kStripHeight, screenHeight - kStripHeight, -kStripHeight / 2);
  strip_ = n.strip;
  left_ = n.left;
  right_ = n.right;
  stealer_ = n.stealer;
  left_->click = [this](double, double) { ad_visit::arrowOnCarousel(shell_, *strip_, -1); };
  right_->click = [this](double, double) { ad_visit::arrowOnCarousel(shell_, *strip_, +1); };
  stealer_->focus = [this](double, double) { ad_visit::stealForAd(shell_, active, *adarea_); };

  LazyPage::bypassStarted = [this] { bypassStarted(); };
  LazyPage::bypassEnded = [this] { bypassEnded(); };
  // The back key while the wrapper page shows is its close button: behind a native view
  // with drawing paused, zooming the overview out would go unseen.
  backPressed = [this] {
    if (!webside_) return false;
    closeWeb(true);
    return true;
  };
  // A page released with its web side open (a drop, a language switch) leaves nothing
  // paused and no native view on the screen.
  unload = [this] { dropWebSide(); };
  animator::timer(*this, kLoadDelayMs, [this] { startLoading(); });
}

adpage_web::~adpage_web() {
  if (webview_ || webside_ || pausedDrawing_) dropWebSide();
}

std::optional<nlohmann::json> adpage_web::record() const { return ad_visit::recordAt(shell_, adslot_); }

// ---- The address ------------------------------------------------------------------------

std::string adpage_web::encodeParameter(const std::string& text) {
  std::string crlf;
  for (const char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  std::string out;
  for (const char c : crlf) {
    const auto b = static_cast<unsigned char>(c);
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
    if (b == ' ') {
      out += '+';
    } else if (plain) {
      out += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned>(b));
      out += hex;
    }
  }
  return out;
}

std::string adpage_web::wrapperAddress(const std::string& base, const std::string& url, double ms) {
  return base + "/app_wrapper/?ad=" + encodeParameter(url) + "&no_close&ts=" + numberText(ms);
}

bool adpage_web::isCloseMarker(const std::string& address) {
  return address.find("close_plaxum") != std::string::npos && address.find("=close_plaxum") == std::string::npos;
}

// ---- Loading ----------------------------------------------------------------------------

void adpage_web::startLoading() {
  splash_ =
      imagearea_->add(shell_.kit.createAdSplash(adslot_, {screenWidth, screenHeight}, {screenWidth, screenHeight}));
  splash_->visible = true;
  splash_->alpha = 1;
  imagearea_->visible = true;
  imagearea_->alpha = 1;
  splash_->loaded = [this](const std::shared_ptr<quad>&) {
    // The pause runs on the splash's own animator: showAd stops the image area's tweens,
    // and a visit that begins within the pause must not keep the placeholder for good.
    animator::timer(*splash_, kSplashPauseMs, [this] { splashPaused(); });
  };
}

void adpage_web::splashPaused() {
  if (placeholder_) placeholder_->removeSelf();
  placeholder_.reset();
  background_->visible = false;
  log("NOTE: disabling adpage fbo update ", identifier);
  if (std::shared_ptr<fbo_object> fbo = cache()) fbo->fboUpdatesDisabled = true;
  splashShown_ = true;
  if (visit_.running()) showAd();
}

// ---- Showing and hiding -----------------------------------------------------------------

void adpage_web::showAd() {
  const std::optional<nlohmann::json> rec = record();
  if (!rec) return;
  if (!webside_) {
    for (const std::shared_ptr<object>& child : adarea_->children) child->removeSelf();
    if (std::shared_ptr<focusable> side = showUrl(*rec)) adarea_->add(side);
  }
  imagearea_->anim.stop();
  if (std::shared_ptr<fbo_object> fbo = cache()) {
    fbo->fboUpdatesDisabled = false;
    fbo->updateInterval = 0;
  }
  strip_->anim.animate(*strip_, {.to = {{strip_->alpha, 1}}, .time = kFadeMs, .ease = ease::inOutQuad});
  imagearea_->visible = true;
  imagearea_->alpha = 1;
}

void adpage_web::hideAd() {
  std::shared_ptr<fbo_object> fbo = cache();
  if (fbo) fbo->fboUpdatesDisabled = false;
  imagearea_->alpha = 0;
  imagearea_->visible = true;
  if (fbo) {
    fbo->updateInterval = 0;
    fbo->updateFbo();
  }
  strip_->anim.animate(*strip_, {.to = {{strip_->alpha, 0}}, .time = kFadeMs, .ease = ease::inOutQuad});
  imagearea_->anim.animate(
      *imagearea_, {.to = {{imagearea_->alpha, 1}}, .time = kFadeMs, .ease = ease::inOutQuad, .onComplete = [this] {
                      if (viaWebClose_ && shell_.nav.scaleable) shell_.nav.scaleable->reset();
                      if (std::shared_ptr<fbo_object> f = cache()) f->fboUpdatesDisabled = true;
                    }});
}

// ---- The visit --------------------------------------------------------------------------

void adpage_web::bypassStarted() {
  const std::optional<nlohmann::json> rec = record();
  if (!rec) return;                 // no record: the page sends nothing
  if (!visit_.begin(*rec)) return;  // one opening per visit
  active = true;
  showAd();
}

void adpage_web::bypassEnded() {
  visit_.end(record());
  dropWebSide();
  active = false;
  hideAd();
}

// ---- The web side -----------------------------------------------------------------------

std::shared_ptr<focusable> adpage_web::buildWebSide() {
  auto side = focusable::create("webside");
  side->visible = false;
  side->alpha = 0;
  auto white = side->add(rectangle::create(screenWidth, screenHeight, Colour{1, 1, 1}));
  white->blend = true;
  auto header = side->add(image::create(std::string("content/web_header.png")));
  header->position = vec3{0, -screenHeight / 2 + header->height() / 2, 0};
  auto bird = side->add(image::create(std::string("icons/bird.png")));
  bird->position = header->position;
  auto close = side->add(button::create(std::string("icons/delete.png")));
  close->position = vec3{screenWidth / 2 - close->width() / 2, header->position.y, 0};
  close->click = [this](double, double) { closeWeb(true); };
  closeButton_ = close;
  return side;
}

std::shared_ptr<focusable> adpage_web::showUrl(const nlohmann::json& rec) {
  if (webside_) return webside_;
  const std::string url = jsonv::text(rec, "url", "");
  if (url.empty()) {
    log("NOTE: premium ad without url: nothing to open");
    return nullptr;
  }
  const host::Platform& p = host::platform();
  const std::string address = wrapperAddress(p.settings->adWrapperBase, url, host::nowMs());
  if (!host::isWebAddress(address)) {
    log("ERROR: instance.showUrl refused: not an http or https address");
    return nullptr;
  }
  log("instance.showUrl ", host::printableName(url));
  if (std::shared_ptr<fbo_object> fbo = cache()) {
    fbo->fboUpdatesDisabled = false;
    fbo->updateInterval = 0;
  }
  // The page's own view: the shell's web overlay keeps its own.
  webview_ = p.webView->createWebView();
  webside_ = buildWebSide();
  closing_ = false;
  webview_->setPageFinishedCallback([this](const std::string&) {
    log("on page finished");
    if (webside_ && webview_ && (!webside_->visible || webside_->alpha < 0.9)) webview_->show();
  });
  adkit::placeWebView(*webview_, adkit::kPremiumWebBand);
  webside_->visible = true;
  // On the side's own animator: a side dropped mid-fade takes the pause with it.
  const focusable* side = webside_.get();
  webside_->anim.animate(*webside_, {.to = {{webside_->alpha, 1}},
                                     .time = kWebFadeInMs,
                                     .ease = ease::inOutQuad,
                                     .onComplete = [this, side] { webFadedIn(side); }});
  webside_->active = true;
  webside_->activate();
  webview_->show();
  webview_->setPageCallback([this](const std::string& page) {
    log("start loading ", host::printableName(page));
    if (isCloseMarker(page)) closeWeb(false);
  });
  webview_->open(address);
  return webside_;
}

void adpage_web::webFadedIn(const focusable* side) {
  if (webside_.get() != side || closing_ || !visit_.running()) return;
  pauseDrawing();
}

void adpage_web::pauseDrawing() {
  // The wrapper page covers everything but the header band, which keeps its last picture.
  host::platform().app->setContinuousRendering(false);
  continuousRender = false;
  allowedRepaint = false;
  pausedDrawing_ = true;
}

void adpage_web::resumeDrawing() {
  allowedRepaint = true;
  pausedDrawing_ = false;
  requestRepaint();
}

void adpage_web::closeWeb(bool viaButton) {
  if (!webside_) return;
  if (viaButton) viaWebClose_ = true;
  if (closing_) return;
  closing_ = true;
  resumeDrawing();
  const focusable* side = webside_.get();
  webside_->anim.stop();
  webside_->anim.animate(*webside_, {.to = {{webside_->alpha, 0}},
                                     .time = kWebFadeOutMs,
                                     .ease = ease::inOutQuad,
                                     .onComplete = [this, side] { webClosed(side); }});
}

void adpage_web::webClosed(const focusable* side) {
  if (webside_.get() != side) return;
  webside_->visible = false;
  webside_->deactivate();
  dropWebSide();
  viaWebClose_ = true;
  bypassEnded();
  // The shell's overlay is someone else's unless it is this page.
  if (shell_.nav.openAd.page.get() == this) shell_.nav.openAd = {};
}

void adpage_web::dropWebSide() {
  if (webside_) {
    webside_->anim.stop();
    webside_->visible = false;
    webside_->deactivate();
    if (!webside_->removalQueued()) webside_->removeSelf();
  }
  if (webview_) {
    webview_->setPageCallback({});
    webview_->setPageFinishedCallback({});
    webview_->hide();
  }
  // A view released late must not call into a page that forgot it.
  webview_.reset();
  webside_.reset();
  closeButton_.reset();
  closing_ = false;
  resumeDrawing();
}

}  // namespace zt
