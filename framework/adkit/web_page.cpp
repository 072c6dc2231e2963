// The in-ad web page (framework/adkit/web_page.h). Application thread only.
#include "framework/adkit/web_page.h"

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/object.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/button.h"
#include "platform/platform.h"
#include "platform/printable.h"
#include "platform/web_view.h"

namespace zt::adkit {

namespace {

constexpr double kCloseRightMargin = 25;
constexpr double kCloseTopMargin = 20;

// Hidden at once, no fade; the view is hidden only when this side showed it last.
void hideSide(object& side, web_view_holder& holder, bool keepAlpha) {
  // Stopped first, or a fade still running would go on raising the alpha of the hidden side.
  side.anim.stop();
  side.visible = false;
  if (!keepAlpha) side.alpha = 0;
  // Clearing the mark makes a second call, such as unload after a deactivation, leave the view
  // alone.
  if (holder.shownBy == &side) {
    holder.shownBy = nullptr;
    if (holder.made()) holder.view().hide();
  }
}

}  // namespace

// Defined here, where WebViewObject is a complete type, as the unique_ptr member needs in order to
// destroy it.
web_view_holder::web_view_holder() = default;
web_view_holder::~web_view_holder() = default;

host::WebViewObject& web_view_holder::view() {
  if (!view_) view_ = host::platform().webView->createWebView();
  return *view_;
}

web_page::web_page(object& root, std::shared_ptr<web_view_holder> holder, web_page_params params)
    : holder_(std::move(holder)), params_(params) {
  holder_->view();
  std::shared_ptr<object> side;
  if (params_.pressable) {
    side = focusable::create("webside");
  } else {
    side = object::create("webside");
  }
  root.add(side);
  side->add(rectangle::create(screenWidth, screenHeight, Colour{1, 1, 1}));
  std::shared_ptr<focusable> closeButton = side->add(button::create(std::string("close.png")));
  // Positions are measured from the screen's centre with y down, and the button's from its own
  // centre. On a 640 wide screen a 60 wide button gets x = 320 - 30 - 25 = 265.
  closeButton->position = vec3{screenWidth / 2 - closeButton->width() / 2 - kCloseRightMargin,
                               -screenHeight / 2 + closeButton->height() / 2 + kCloseTopMargin, 0};
  side->visible = false;
  side->alpha = 0;
  // Called before postDeactivate is set below, so building the page does not run hideSide().
  side->deactivate();

  // The hooks live in the side, so the side outlives them; the holder is shared with them.
  object* self = side.get();
  // Copied out of params_ so that the hooks never refer to the page object, which may be gone
  // while the side still lives.
  const bool keepAlpha = params_.keepAlphaOnClose;
  side->postDeactivate = [self, keep = holder_, keepAlpha] { hideSide(*self, *keep, keepAlpha); };
  side->unload = [self, keep = holder_, keepAlpha] {
    hideSide(*self, *keep, keepAlpha);
    self->active = false;
  };
  const bool onlyWhenShown = params_.closeOnlyWhenShown;
  closeButton->click = [self, onlyWhenShown](double, double) {
    // The exact comparison with 1 works because a finished tween writes its end value itself, not
    // a computed one.
    if (onlyWhenShown && !(self->visible && self->alpha == 1)) return;
    self->deactivate();  // its postDeactivate hides the side and the view
  };
  side_ = side;
  close_ = closeButton;
}

bool web_page::open(const std::string& address) {
  auto side = side_.lock();
  if (!side) return false;
  // Both address checks come before any change, so a refused address leaves a page that is already
  // open as it was.
  if (address.empty()) {
    log("WARNING: in-ad web page: no address, nothing opened");
    return false;
  }
  if (!host::isWebAddress(address)) {
    log("ERROR: in-ad web page refused: not an http or https address: ", host::printableName(address));
    return false;
  }
  side->visible = true;
  // Fades from the present alpha, so a side that kept alpha 1 on closing reappears without a
  // visible fade.
  side->anim.animate(*side, {.to = {{side->alpha, 1}}, .time = params_.fadeInMs, .ease = ease::inOutQuad});
  side->activate();
  host::WebViewObject& view = holder_->view();
  placeWebView(view, params_.band);
  view.open(address);
  view.show();
  // From here on only this side's hooks hide the view; a side that showed it earlier no longer
  // matches.
  holder_->shownBy = side.get();
  return true;
}

void web_page::close() {
  // Goes through deactivate() so that the postDeactivate hook does the hiding, as with the close
  // button.
  if (auto side = side_.lock()) side->deactivate();
}

bool web_page::isOpen() const {
  auto side = side_.lock();
  return side && side->visible && side->active;
}

}  // namespace zt::adkit
