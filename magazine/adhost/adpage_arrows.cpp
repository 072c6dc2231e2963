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

void adpage::buildStrip() {
  const double height = mode_ == mode::carousel ? kCarouselStripHeight : kListStripHeight;
  strip_ = add(object::create("navigation strip", screenWidth, height));
  strip_->position.y = screenHeight / 2 - height / 2;
  strip_->alpha = 0;
  left_ = strip_->add(button::create(std::string("ad_left.png")));
  right_ = strip_->add(button::create(std::string("ad_right.png")));
  left_->position.x = -screenWidth / 2 + left_->width() / 2;
  right_->position.x = screenWidth / 2 - right_->width() / 2;
  left_->click = [this](double, double) { arrowClicked(-1); };
  right_->click = [this](double, double) { arrowClicked(+1); };

  stealer_ = add(focusable::create("pointer stealer area for ad"));
  if (mode_ == mode::carousel) {
    stealer_->size = size2{screenWidth, screenHeight - kCarouselStripHeight};
    stealer_->position.y = -kCarouselStripHeight / 2;
  } else {
    // 80 at the top for the overlay's close button and 80 at the bottom for the strip.
    stealer_->size = size2{screenWidth, screenHeight - 2 * kListStripHeight};
  }
  stealer_->focus = [this](double, double) { stealerPressed(); };
}

void adpage::stealerPressed() {
  const bool zoomedIn = !shell_.nav.scaleable || shell_.nav.scaleable->scale.x >= kStealZoom;
  if (!active || !zoomedIn) return;
  log("adpointerstealer!");
  scene::instance().stealPointers(*adarea_);
}

void adpage::arrowClicked(int direction) {
  scene::instance().stealPointers(*strip_);
  log(direction < 0 ? "left" : "right");
  if (mode_ == mode::carousel) {
    scrollable* c = shell_.nav.carousel.get();
    if (!c) return;
    const double page = screenWidth + navigation::itempad;
    c->movetox(direction < 0 ? c->selected() + page : c->selected() - page);
    return;
  }
  // A page whose visit has ended (it is sliding out, or was closed) takes no more arrows.
  if (sliding_ || !bypassing_) return;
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
