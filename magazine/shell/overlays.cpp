// The overlays (magazine/shell/overlays.h) any page opens through a button: the terminal map (built in
// magazine/shell/terminal_map.cpp) and the web overlay "webside", a header with a close button
// over the host's web view. Both are children of the shell root, one of each at a time.
// Application thread only.
#include "magazine/shell/overlays.h"
#include "framework/adkit/web_bounds.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/device/keyboard.h"
#include "framework/draw/fbo_object.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/button.h"
#include "magazine/shell/terminal_map.h"
#include "platform/platform.h"
#include "platform/printable.h"
#include "platform/settings.h"

namespace zt {

namespace {

// Opens and closes the two overlays, with `gate` and `webside` serving both as owners and as the
// sign that an overlay is up. Clicks on nodes are turned into an `OverlayLink` and go through the
// same openers as direct calls, which do nothing while their overlay is still held. The web
// overlay's pointer is cleared at the end of its fade, not at its start, so no second one can open
// over one that is fading out.
constexpr double kHeaderHeight = 60;
constexpr double kWebFadeInMs = 600;
constexpr double kWebCloseMs = 400;
constexpr double kWebBackMs = 600;

const OverlayLink& linkOf(object& node) {
  // Static because a reference to it is returned; its map key is null and it has no address.
  static const OverlayLink none;
  if (const auto* holder = dynamic_cast<const overlay_link_holder*>(&node)) return holder->link;
  return none;
}

}  // namespace

overlays::overlays(object& node, overlays_hooks hooks) : node_(node), hooks_(std::move(hooks)) {}

overlays::~overlays() = default;

void overlays::showMap(object& node, double, double) { showMap(linkOf(node)); }
void overlays::showUrl(object& node, double, double) {
  OverlayLink link = linkOf(node);
  // The link is a copy, so the fallback leaves the node's own link alone. It lets a button named
  // "Facebook share" start the share flow without naming it in the link.
  if (link.identifier.empty()) link.identifier = node.identifier;
  showUrl(link);
}

// Null both when nothing is shown and when `gate` holds another kind of node.
terminal_map* overlays::terminalMap() const { return dynamic_cast<terminal_map*>(gate.get()); }

void overlays::showMap(const OverlayLink& link) {
  if (gate) return;
  auto map = node_.add(hooks_.makeMap(link.mapIndex));
  gate = map;
  // Drawn every frame from now on (its refresh interval is 0).
  scene::instance().addFboUpdate(map->mask);
}

void overlays::showUrl(const OverlayLink& link) {
  if (webside || !link.urlLink) return;
  const std::string& address = *link.urlLink;
  log("showUrl ", host::printableName(address));
  // Only web pages go to the web view: a file or script address from a feed must not open.
  if (!host::isWebAddress(address)) {
    log("ERROR: showUrl refused: not an http or https address");
    return;
  }
  webview = host::platform().webView->createWebView();
  webview->setBlend(true);

  auto overlay = node_.add(focusable::create("webside"));
  webside = overlay;
  // Stays hidden while its parts are added; it is shown at alpha 0 further down, just before the
  // fade-in.
  overlay->visible = false;
  overlay->alpha = 0;
  overlay->focus = [this](double, double) {
    // Reads the member instead of capturing the node, which would then own itself through its own
    // hook.
    if (webside) scene::instance().stealPointers(*webside);
  };
  webside->add(rectangle::create(screenWidth, screenHeight, Colour{1, 1, 1}));
  auto header = webside->add(image::create(std::string("content/web_header.png")));
  // Half the header's height below the screen's top edge: 60 high on a screen 1000 high gives
  // -470.
  header->position = vec3{0, -screenHeight / 2 + header->height() / 2, 0};
  auto bird = webside->add(image::create(std::string("icons/bird.png")));
  bird->position = header->position;
  auto closeButton = webside->add(button::create(std::string("icons/delete.png")));
  closeButton->position = vec3{screenWidth / 2 - closeButton->width() / 2, header->position.y, 0};
  closeButton->click = [this](double, double) {
    keyboard::hide();
    closeWeb(kWebCloseMs, false);
  };

  // In the share flow the web view's page callback decides when to close: pages whose address
  // contains the social domain keep the overlay open, and one without it runs the completion hook
  // and fades the overlay out. The hook is copied because `link` is only borrowed for this call,
  // while the callback runs later.
  if (link.identifier == "Facebook share") {
    const std::string domain = host::platform().settings->socialDomain;
    const std::function<void()> completed = link.actionCompleted;
    webview->setPageCallback([this, domain, completed](const std::string& page) {
      log("start loading ", host::printableName(page));
      if (page.find(domain) != std::string::npos) return;
      if (completed) completed();
      closeWeb(kWebCloseMs, true);
    });
  }

  webside->visible = true;
  webside->anim.animate(*webside, {.to = {{webside->alpha, 1}}, .time = kWebFadeInMs, .ease = ease::inOutQuad});
  webside->active = true;
  webside->activate();
  adkit::placeWebView(*webview, kHeaderHeight);
  // Opened only after the page callback is set and the view is placed, so the share flow hears of
  // the first page too.
  webview->open(address);
  webview->show();
}

void overlays::closeWeb(double fadeMs, bool keyboardAtEnd) {
  if (!webside) return;
  // Weak, so the pending animation does not keep the node alive, and its end does nothing if the
  // node has gone by then.
  std::weak_ptr<object> closing = webside;
  // Ends a fade-in still under way, which would otherwise pull alpha towards 1 against this fade.
  webside->anim.stop();
  webside->anim.animate(*webside, {.to = {{webside->alpha, 0}},
                                   .time = fadeMs,
                                   .ease = ease::inOutQuad,
                                   .onComplete = [this, closing, keyboardAtEnd] {
                                     auto web = closing.lock();
                                     if (!web) return;
                                     if (keyboardAtEnd) keyboard::hide();
                                     web->visible = false;
                                     web->active = false;
                                     web->deactivate();
                                     // The web view is hidden only here, once the overlay has
                                     // faded.
                                     if (webview) webview->hide();
                                     web->removeSelf();
                                     // `web` keeps the node alive through its removal; the members
                                     // are reset only if they still belong to it.
                                     if (webside == web) {
                                       webview.reset();
                                       webside.reset();
                                     }
                                   }});
}

bool overlays::closeOverlays() {
  // One call closes one layer, the map first: with both open, the web overlay's turn comes on a
  // call after `gate` has been cleared. The map runs its own fade, so nothing is removed here.
  if (terminal_map* map = terminalMap()) {
    map->close(terminal_map::kFadeMs);
    return true;
  }
  if (gate) {
    // A node someone else put there: faded and removed the same way.
    std::weak_ptr<object> closing = gate;
    gate->anim.animate(*gate, {.to = {{gate->alpha, 0}},
                               .time = terminal_map::kFadeMs,
                               .ease = ease::inOutQuad,
                               .onComplete = [this, closing] {
                                 auto node = closing.lock();
                                 if (!node) return;
                                 node->removeSelf();
                                 // Leaves `gate` alone if another node has taken its place during
                                 // the fade.
                                 if (gate == node) gate.reset();
                               }});
    return true;
  }
  if (webside) {
    // Returns true for a repeated call during the fade as well, since `webside` is held until the
    // fade ends; the back step is then used up here.
    closeWeb(kWebBackMs, false);
    return true;
  }
  return false;
}

}  // namespace zt
