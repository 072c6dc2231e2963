// adpage_web: the premium ad page "magazine/adpage_web" in the page carousel: the ad's
// splash and, while the page is looked at, the ad product's wrapper page in the page's own
// native web view below a 60-unit header. Drawing pauses while the wrapper page shows; every
// way out (close button, close marker, back key, end of the visit, a drop, the page's
// release) resumes it. Owns its tree and its web view; reads its record by index at every
// use, never writes the feed. Application thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "framework/core/object.h"
#include "framework/core/registry.h"
#include "framework/pages/lazy_page.h"
#include "magazine/adhost/adpage.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class fbo_object;
class focusable;
class photo_container;
class rectangle;
namespace host {
class WebViewObject;
}

class adpage_web : public object, public LazyPage {
 public:
  static constexpr const char* kPath = "magazine/adpage_web";

  // The registry's factory: (shell root, index counted from 1); nullptr with a log line for
  // anything else.
  static std::shared_ptr<object> create(const component_args& args);
  // Use create(); public for make<>.
  adpage_web(const shell_parts& shell, int adslot);
  ~adpage_web() override;
  adpage_web(const adpage_web&) = delete;
  adpage_web& operator=(const adpage_web&) = delete;

  // Opens the web side in the ad area unless it is open already; the splash stays under it.
  void showAd();
  // Brings the splash back; after a self-close of this page it also zooms the overview out.
  void hideAd();
  // A visit begins: the opening analytics go out, the page takes touches, the web side opens.
  void bypassStarted();
  // A visit ends: the closing analytics (5000 ms when none began), the web side and the view
  // dropped at once, drawing resumed, the splash back.
  void bypassEnded();
  // Makes the web side and the web view and opens the wrapper page for `rec`; nothing when a
  // side is open already (that one is returned), the record has no `url` or the address is
  // not a web address. The caller puts the side into the tree.
  std::shared_ptr<focusable> showUrl(const nlohmann::json& rec);

  // The page's encoding of the wrapper's `ad` parameter: line feeds become CR LF, every byte
  // but ASCII letters, digits and space becomes "%XX" (upper case), then spaces become "+".
  static std::string encodeParameter(const std::string& text);
  // base + "/app_wrapper/?ad=" + encoded `url` + "&no_close&ts=" + ms.
  static std::string wrapperAddress(const std::string& base, const std::string& url, double ms);
  // The wrapper page asks to be closed: `address` holds "close_plaxum" and not "=close_plaxum".
  static bool isCloseMarker(const std::string& address);

  // What the tests read.
  int adIndex() const { return adslot_; }
  bool isBypassing() const { return visit_.running(); }
  bool splashShown() const { return splashShown_; }
  bool viaWebClose() const { return viaWebClose_; }
  bool drawingPaused() const { return pausedDrawing_; }
  std::shared_ptr<focusable> webSide() const { return webside_; }
  std::shared_ptr<focusable> closeButton() const { return closeButton_; }
  bool webViewMade() const { return webview_ != nullptr; }
  std::shared_ptr<object> adArea() const { return adarea_; }
  std::shared_ptr<object> imageArea() const { return imagearea_; }
  std::shared_ptr<object> strip() const { return strip_; }

  static constexpr double kLoadDelayMs = 10;
  static constexpr double kSplashPauseMs = 500;
  static constexpr double kFadeMs = 250;
  static constexpr double kWebFadeInMs = 600;
  static constexpr double kWebFadeOutMs = 400;
  static constexpr double kStripHeight = 70;

 private:
  void startLoading();
  void splashPaused();
  std::shared_ptr<focusable> buildWebSide();
  void webFadedIn(const focusable* side);
  // The close button (`viaButton`) or the close marker: drawing resumes, the side fades out.
  void closeWeb(bool viaButton);
  void webClosed(const focusable* side);
  // Removes the web side, hides and forgets the view and resumes drawing; safe to repeat.
  void dropWebSide();
  void pauseDrawing();
  void resumeDrawing();
  std::optional<nlohmann::json> record() const;
  std::shared_ptr<fbo_object> cache() const { return fboparent.lock(); }

  shell_parts shell_;
  int adslot_;  // counted from 1

  std::shared_ptr<rectangle> background_, placeholder_;
  std::shared_ptr<object> imagearea_, adarea_, strip_;
  std::shared_ptr<focusable> left_, right_, stealer_;
  std::shared_ptr<photo_container> splash_;
  std::unique_ptr<host::WebViewObject> webview_;
  std::shared_ptr<focusable> webside_;
  std::shared_ptr<focusable> closeButton_;
  ad_visit::visit visit_;
  bool splashShown_ = false;
  bool viaWebClose_ = false;
  bool closing_ = false;        // the web side is fading out
  bool pausedDrawing_ = false;  // this page switched drawing off
};

}  // namespace zt
