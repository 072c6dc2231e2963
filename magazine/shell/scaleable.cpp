// The page overview (see scaleable.h): the follow laws, the coupling of the page carousel
// and the feed selector to the zoom, open-page tracking, the zoom gestures and flicks,
// open and reset. Application thread only.
#include "magazine/shell/scaleable.h"

#include <algorithm>
#include <cmath>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/scrollable.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/flight_tracking.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/shell_parts.h"
#include "platform/numbers.h"

namespace zt {
namespace {
constexpr double kFollowMs = 90;      // a step covers td/90 of the remaining distance
constexpr double kMaxFollowMs = 100;  // td is capped here
constexpr double kLandPx = 0.01;      // the position law lands on its target below this step
constexpr double kStripGapPx = 20;    // the strip's bottom edge above the screen's bottom
constexpr double kMinDragScale = 0.25;
constexpr double kMaxDragScale = 1.35;
constexpr double kOpensAbove = 0.7;  // a zoom drag released above this scale opens
constexpr double kFlickSpeed = 0.2;
constexpr double kTopZonePx = 80;  // a drag from this close to the top always zooms
constexpr double kBodyTopSlackPx = 10;
constexpr double kOpenSwipeFactor = 1;   // swipespeed open or dragging: one screen width
constexpr double kStripSwipeFactor = 5;  // zoomed out: five screen widths
constexpr double kHalfOverSmall = 1 / (2 * scaleable::smallscale);
}  // namespace

scaleable::scaleable(const shell_parts& shell) : object("scaleable"), shell_(shell) {
  size = size2{screenWidth, screenHeight};
  scale = vec3{smallscale, smallscale, 1};
  targetscale = smallscale;
  position.y = stripY(smallscale);
  targetposition.y = position.y;
  step = [this](double td) { frame(td); };
  absolutePress = [this](double x, double y) { pressed(x, y); };
  absoluteDrag = [this](double x, double y) { dragged(x, y); };
  absoluteRelease = [this](double x, double y) { released(x, y); };
  swipeUp = [this](double speed) { return flickedUp(speed); };
  swipeDown = [this](double speed) { return flickedDown(speed); };
  pointerReset = [this] {
    if (isopen)
      open();
    else
      reset();
  };
}

// ---- Laws and geometry --------------------------------------------------------------------

double scaleable::followScale(double v, double t, double td) {
  const double k = std::min(td, kMaxFollowMs) / kFollowMs;
  if (k >= 1) return t;
  return v + (t - v) * k;
}

double scaleable::followPosition(double v, double t, double td) {
  const double k = std::min(td, kMaxFollowMs) / kFollowMs;
  const double stepPx = (t - v) * k;
  if (k >= 1 || std::fabs(stepPx) < kLandPx) return t;
  return v + stepPx;
}

double scaleable::stripY(double s) { return screenHeight / 2 - (screenHeight * s) / 2 - kStripGapPx; }

double scaleable::zeroPositionFor(double targetScale) {
  // sw x (0.5 - h (1 - s)) rather than the expanded sum: at s = 1 it is exactly sw / 2, so
  // the floor cannot fall one pixel short of the centred home.
  return std::floor(screenWidth * (0.5 - kHalfOverSmall * (1 - targetScale)));
}

double scaleable::zoomFraction() const { return (scale.x - smallscale) / (1 - smallscale); }

int scaleable::openPosition() const {
  const scrollable* c = shell_.nav.carousel.get();
  if (!c) return 0;
  const int pages = static_cast<int>(c->instance->children.size());
  if (pages == 0) return 0;
  const double pitch = screenWidth + c->itempad;
  double n = std::fabs(std::floor(c->selected() / pitch) - 1);
  if (shell_.tracking.flight.is_null()) n += 1;
  return std::clamp(numbers::clampedInt(n, 1), 1, pages);
}

// ---- Frame --------------------------------------------------------------------------------

void scaleable::frame(double td) {
  const double s = followScale(scale.x, targetscale, td);
  if (s != scale.x) scale = vec3{s, s, 1};
  const double y = followPosition(position.y, targetposition.y, td);
  if (y != position.y) position.y = y;
  couple();
  trackOpenItem();
}

void scaleable::couple() {
  const double f = zoomFraction();
  if (object* selector = shell_.nav.feedselector.get()) {
    selector->alpha = std::min(1.0, 1 - f);
    selector->visible = selector->alpha >= 0.01;
    const double s = 1 - 0.075 * f;
    selector->scale = vec3{s, s, 1};
  }
  if (scrollable* c = shell_.nav.carousel.get()) {
    c->movespeed = 2 - f;
    c->inertia = 7 - 3 * f;
    c->zeroposition = zeroPositionFor(targetscale);
    c->visibledistance = std::max(screenWidth, screenWidth + 2 * screenWidth * (1 - f));
  }
}

articlepage* scaleable::builtSectionPage(object& item) const {
  const auto* holder = dynamic_cast<const lazyrequire2*>(&item);
  if (!holder || !holder->content) return nullptr;
  return dynamic_cast<articlepage*>(holder->content.get());
}

void scaleable::releaseItem(object& item) {
  item.resetpress();
  if (articlepage* page = builtSectionPage(item); page && page->scroller)
    page->scroller->instance->targetposition.y = -screenHeight * zoomFraction();
  item.active = false;
}

void scaleable::trackOpenItem() {
  if (!isopen) {
    if (openitem) {
      std::shared_ptr<object> previous = std::move(openitem);
      openitem.reset();
      releaseItem(*previous);
    }
    return;
  }
  const scrollable* c = shell_.nav.carousel.get();
  const int n = openPosition();
  if (!c || n < 1) return;
  const std::shared_ptr<object>& item = c->instance->children[static_cast<size_t>(n - 1)];
  if (item == openitem) return;
  if (openitem) releaseItem(*openitem);
  openitem = item;
  openitem->active = true;
}

// ---- Gestures -----------------------------------------------------------------------------

void scaleable::pressed(double x, double y) {
  apo.reset();
  if (!active) return;
  if (!isopen && y < screenHeight / 2) return;
  apo = screen_point{x, y};
}

void scaleable::setMoving(double x, double y) {
  scene::instance().stealPointers(*this);
  moving = true;
  if (scrollable* c = shell_.nav.carousel.get()) {
    c->swipespeed = screenWidth * kOpenSwipeFactor;
    // The carousel alone, not the pages in it: a page's scroller pressed here would take
    // the pointers from the overview at its first vertical step and end the zoom drag.
    if (c->relativePress) c->relativePress(x - screenWidth / 2 - c->absolutex(), y - screenHeight / 2 - c->absolutey());
  }
}

void scaleable::dragged(double x, double y) {
  if (!apo) return;
  const double dy = apo->y - y;
  if (!moving && std::fabs(dy) > movethreshold) {
    articlepage* page = openitem ? builtSectionPage(*openitem) : nullptr;
    if (page && page->scroller) {
      const bool bodyAtTop = page->scroller->instance->position.y >= -screenHeight - kBodyTopSlackPx;
      if ((dy < 0 && bodyAtTop) || apo->y <= kTopZonePx) {
        setMoving(x, y);
      } else {
        // The page scrolls instead of the overview zooming.
        object& item = *openitem;
        scene::instance().stealPointers(item);
        item.press(x, y);
        return;
      }
    } else {
      setMoving(x, y);
    }
  }
  if (!moving) return;
  const double base = isopen ? 1.0 : smallscale;
  targetscale = std::clamp(base + dy / (screenHeight / 3), kMinDragScale, kMaxDragScale);
  targetposition.y = stripY(targetscale);
  lastdragpos = x;
}

void scaleable::released(double x, double) {
  if (!apo) return;
  apo.reset();
  if (swiped) {
    swiped = false;
    return;
  }
  if (!moving && isopen) return;
  if (scale.x > kOpensAbove || (!moving && !scene::instance().getpointerStealer())) {
    open(x - screenWidth / 2);
    scene::instance().stealPointers(*this);
  } else {
    reset();
  }
}

bool scaleable::flickedUp(double speed) {
  // The finger moved down.
  if (apo && speed >= kFlickSpeed) {
    reset();
    swiped = true;
  }
  return false;
}

bool scaleable::flickedDown(double speed) {
  // The finger moved up.
  if (apo && lastdragpos && speed >= kFlickSpeed) {
    open(*lastdragpos - screenWidth / 2);
    swiped = true;
  }
  return false;
}

// ---- Open and reset -----------------------------------------------------------------------

void scaleable::open(std::optional<double> xoffset) {
  targetscale = 1;
  targetposition.y = 0;
  moving = false;
  isopen = true;
  if (scrollable* c = shell_.nav.carousel.get()) {
    if (xoffset) c->instance->targetposition.x -= 2 * *xoffset;
    c->centerslots = true;
    c->centeronslots();
    c->swipespeed = screenWidth * kOpenSwipeFactor;
  }
  if (object* selector = shell_.nav.feedselector.get()) selector->active = false;
}

void scaleable::reset() {
  log("reset");
  targetscale = smallscale;
  targetposition.y = stripY(smallscale);
  moving = false;
  isopen = false;
  if (scrollable* c = shell_.nav.carousel.get()) {
    c->centerslots = false;
    c->swipespeed = screenWidth * kStripSwipeFactor;
  }
  if (object* selector = shell_.nav.feedselector.get()) selector->active = true;
}

}  // namespace zt
