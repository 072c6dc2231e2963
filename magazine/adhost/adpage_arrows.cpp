// The archive ad page's navigation strip and pointer stealer area (see adpage.h): the
// arrows move the page carousel in carousel mode and slide to the neighbouring ad of the
// entry in list mode; the stealer area hands a press on the ad to the ad area.
// Application thread only.
#include <algorithm>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/widgets/button.h"
#include "framework/widgets/focusable.h"
#include "framework/widgets/scrollable.h"
#include "magazine/adhost/adpage.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/scaleable.h"

namespace zt {

ad_visit::strip_nodes ad_visit::buildStrip(object& page, double height, double stealerHeight, double stealerY) {
  strip_nodes n;
  n.strip = page.add(object::create("navigation strip", screenWidth, height));
  n.strip->position.y = screenHeight / 2 - height / 2;
  n.strip->alpha = 0;
  n.left = n.strip->add(button::create(std::string("ad_left.png")));
  n.right = n.strip->add(button::create(std::string("ad_right.png")));
  n.left->position.x = -screenWidth / 2 + n.left->width() / 2;
  n.right->position.x = screenWidth / 2 - n.right->width() / 2;
  n.stealer = page.add(focusable::create("pointer stealer area for ad"));
  n.stealer->size = size2{screenWidth, stealerHeight};
  n.stealer->position.y = stealerY;
  return n;
}

void ad_visit::arrowOnCarousel(const shell_parts& shell, object& strip, int direction) {
  scene::instance().stealPointers(strip);
  log(direction < 0 ? "left" : "right");
  scrollable* c = shell.nav.carousel.get();
  if (!c) return;
  const double page = screenWidth + navigation::itempad;
  c->movetox(direction < 0 ? c->selected() + page : c->selected() - page);
}

void ad_visit::stealForAd(const shell_parts& shell, bool pageActive, object& adarea) {
  const bool zoomedIn = !shell.nav.scaleable || shell.nav.scaleable->scale.x >= kStealZoom;
  if (!pageActive || !zoomedIn) return;
  log("adpointerstealer!");
  scene::instance().stealPointers(adarea);
}

void adpage::buildStrip() {
  const double height = mode_ == mode::carousel ? kCarouselStripHeight : kListStripHeight;
  // List mode leaves 80 at the top for the overlay's close button and 80 at the bottom.
  ad_visit::strip_nodes n =
      mode_ == mode::carousel
          ? ad_visit::buildStrip(*this, height, screenHeight - kCarouselStripHeight, -kCarouselStripHeight / 2)
          : ad_visit::buildStrip(*this, height, screenHeight - 2 * kListStripHeight, 0);
  strip_ = n.strip;
  left_ = n.left;
  right_ = n.right;
  stealer_ = n.stealer;
  left_->click = [this](double, double) { arrowClicked(-1); };
  right_->click = [this](double, double) { arrowClicked(+1); };
  stealer_->focus = [this](double, double) { stealerPressed(); };
}

void adpage::stealerPressed() { ad_visit::stealForAd(shell_, active, *adarea_); }

void adpage::arrowClicked(int direction) {
  if (mode_ == mode::carousel) {
    ad_visit::arrowOnCarousel(shell_, *strip_, direction);
    return;
  }
  scene::instance().stealPointers(*strip_);
  log(direction < 0 ? "left" : "right");
  // A page whose visit has ended (it is sliding out, or was closed) takes no more arrows.
  if (sliding_ || !visit_.running()) return;
  slideTo(direction);
}

void adpage::slideTo(int direction) {
  const auto at = std::find(multiple_.begin(), multiple_.end(), adslot_);
  object* holder = owner();
  if (at == multiple_.end() || multiple_.size() < 2 || !holder) return;
  const auto n = static_cast<long>(multiple_.size());
  const long k = ((at - multiple_.begin()) + (direction < 0 ? n - 1 : 1)) % n;
  std::shared_ptr<object> next = createComponent(kPath, makeArgs(shell_, multiple_[static_cast<size_t>(k)], multiple_));
  if (!next) return;
  holder->add(next);
  next->position.x = direction < 0 ? -screenWidth : screenWidth;
  // From now on the close button and the back key act on the new page.
  replaceOpenAd(shell_, *this, next);
  // The leaving ad's visit ends at the click, not at an arrival that a close may prevent.
  endVisit();
  sliding_ = true;
  anim.animate(*this, {.to = {{position.x, direction < 0 ? screenWidth : -screenWidth}},
                       .time = kSlideMs,
                       .ease = ease::inOutQuad,
                       .onComplete = [this] {
                         sliding_ = false;
                         hideAd();
                       }});
  // The new page's visit begins at its arrival, unless the overlay was closed meanwhile or
  // another page took over. The hook lives on the new page's own animator; the navigation
  // outlives every page.
  object* arriving = next.get();
  navigation* nav = &shell_.nav;
  next->anim.animate(
      *next, {.to = {{next->position.x, 0}}, .time = kSlideMs, .ease = ease::inOutQuad, .onComplete = [nav, arriving] {
                if (nav->openAd.page.get() != arriving) return;
                auto* page = dynamic_cast<adpage*>(arriving);
                if (page && page->endedUnstarted_) return;
                if (list_ad_page* hooks = list_ad_page::of(arriving)) hooks->bypassStarted();
              }});
}

}  // namespace zt
