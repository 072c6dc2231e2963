// The section page (see articlepage.h): building it, placing the body once built, the
// front's hook that scrolls the front away with the zoom, opening and closing, the cache
// tuning, and the input that only an open page takes. Application thread only.
#include "magazine/section/articlepage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "framework/core/animator.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/draw/fbo_object.h"
#include "framework/draw/image.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/scrollable.h"
#include "magazine/section/articlepage_body.h"
#include "magazine/section/articlepage_front.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/scaleable.h"
#include "magazine/shell/sections.h"
#include "magazine/shell/shell_parts.h"

namespace zt {
namespace {
constexpr double kMaincontentIntervalMs = 1;
constexpr double kScrollerMaxSpeed = 150;
constexpr double kScrollerInertia = 10;
constexpr double kFrontFadePx = 400;  // the front fades to 0.1 over its first 400 px
constexpr double kFrontFadeDepth = 0.9;

}  // namespace

std::string articlepage::bodyModule(int index) {
  static const std::array<const char*, 11> modules = {
      "",
      "magazine/myflight",
      "magazine/outgoing",
      "magazine/incoming",
      "magazine/custom_lists",
      "magazine/custom_lists",
      "magazine/custom_lists",
      "magazine/airlines",
      "magazine/lists",
      "magazine/lists",
      "magazine/lists",
  };
  if (!sections::isSection(index)) return "magazine/articlepage_fullbody";
  return modules[static_cast<size_t>(index)];
}

std::shared_ptr<object> articlepage::create(const component_args& args) {
  auto shell = shellParts(arg<std::shared_ptr<object>>(args, 0));
  const std::optional<int> index = sections::fromArgument(arg<double>(args, 1, -1));
  if (!shell || !index) {
    log("magazine/articlepage: needs the shell root and a section index 1 to 10");
    return nullptr;
  }
  auto page = make<articlepage>(*shell, *index, arg<double>(args, 2, scaleable::smallscale));
  page->build(arg<double>(args, 2, scaleable::smallscale));
  return page;
}

articlepage::articlepage(const shell_parts& shell, int articleIndex, double)
    : object("articlepage"), article(articleIndex), shell_(shell) {}

void articlepage::build(double imagescale) {
  // Rendered once, then drawn live for good: it only serves as the page's container.
  maincontent = object_base::add(fbo_object::create("source cache: " + std::to_string(article)));
  maincontent->updateFbo();
  maincontent->updateInterval = kMaincontentIntervalMs;
  maincontent->bypassFbo(true);

  fbostep = [this](double) { tuneCache(); };

  std::shared_ptr<quad> background = image::create("backgrounds/bg_" + std::to_string(article + 1) + ".jpg");
  background->blend = false;
  maincontent->add(background);

  scroller = maincontent->add(scrollable::create("article page", screenWidth, screenHeight));
  scroller->swipespeed = screenHeight;
  scroller->maxspeed = kScrollerMaxSpeed;
  scroller->inertia = kScrollerInertia;
  scroller->loaddistance = 2 * screenHeight;
  scroller->visibledistance = scroller->loaddistance;

  front = make<articlepage_front>(shell_, article, imagescale);
  scroller->add(front);
  front->position.y = 0;
  installFbodraw(*front);
  // Replaces the distance step the scroller gave it: the front is no lazy child.
  front->step = [this](double) { frontStep(); };

  std::shared_ptr<object> self = std::static_pointer_cast<object>(shared_from_this());
  bodyholder = scroller->add(lazyrequire2::create(
      bodyModule(article), component_args{shell_.rootArg(), self, static_cast<double>(article), 0.0}));
  bodyholder->position.y = bodyTop() + bodyholder->height() / 2;
  scroller->contentsize.height = front->height() + bodyholder->height();
  bodyholder->loadlistener = [this] { bodyBuilt(); };

  bypassStarted = [this] { startVisit(); };
  bypassEnded = [this] { endVisit(); };
  active = false;
}

articlepage_body* articlepage::body() const {
  if (!bodyholder || !bodyholder->content) return nullptr;
  return dynamic_cast<articlepage_body*>(bodyholder->content.get());
}

// The front's bottom where the front rests (y 0). Its hook slides it with the scroll, and
// the body is built at whatever moment its load distance allows, often while the overview
// zooms: hung from the sliding front, the body would keep that moment's offset as a gap
// above it that no scroll can reach.
double articlepage::bodyTop() const { return front->height() / 2; }

double articlepage::overviewScale() const {
  const scaleable* overview = shell_.nav.scaleable.get();
  return overview ? overview->scale.x : scaleable::smallscale;
}

// ---- Body -------------------------------------------------------------------------------

void articlepage::bodyBuilt() {
  const std::shared_ptr<object>& node = bodyholder->content;
  if (!node) return;
  articlepage_body* contract = body();
  const double h = contract ? contract->bodyHeight() : (node->height() > 0 ? node->height() : screenHeight);
  bodyholder->position.y = bodyTop() + h / 2;
  scroller->contentsize.height = front->height() + h;
  scroller->loaddistance = std::max(screenHeight, h);
  scroller->visibledistance = scroller->loaddistance;
  if (contract) loadcontent = [contract] { contract->loadcontent(); };
}

void articlepage::updateAll() {
  front->reDrawText();
  if (articlepage_body* b = body()) b->drawHeader(true);
  log("DRAW HEADER");
}

// ---- Front hook, visits, cache ------------------------------------------------------------

void articlepage::frontStep() {
  const double scrollY = scroller->instance->position.y;
  front->position.y = -scrollY / 2;
  const double d = std::clamp(front->position.y / kFrontFadePx, 0.0, 1.0);
  front->alpha = 1 - kFrontFadeDepth * d;
  const double m = -screenHeight * (overviewScale() - scaleable::smallscale) / (1 - scaleable::smallscale);
  if (open_) return;
  if (m <= -1) {
    scroller->instance->targetposition.y = m;
  } else if (scrollY != 0) {
    scroller->minY = 0;
    scroller->movetoy(0);
  }
}

void articlepage::startVisit() {
  if (overviewScale() < kOpenScale) return;
  front->bypassStarted();
  if (articlepage_body* b = body()) b->bypassStarted();
  anim.stop();  // a pending close is cancelled
  scroller->minY = screenHeight;
  open_ = true;
  active = true;
}

void articlepage::endVisit() {
  anim.stop();
  animator::timer(*this, kCloseDelayMs, [this] {
    scroller->minY = 0;
    open_ = false;
    active = false;
  });
  front->bypassEnded();
  if (articlepage_body* b = body()) b->bypassEnded();
}

void articlepage::tuneCache() {
  const std::shared_ptr<fbo_object> cache = fboparent.lock();
  if (!cache) return;
  const moving_part& part = *scroller->instance;
  const bool atRest = part.position.y == part.targetposition.y;
  if (scaleable::atFullSize(overviewScale())) {
    if (atRest) cache->updateInterval = kAtRestIntervalMs;
    const LazyChild* holder = cache->parent ? LazyChild::of(*cache->parent) : nullptr;
    if (holder && holder->distance && *holder->distance < screenWidth) cache->updateInterval = 0;
  } else {
    cache->updateInterval = atRest ? kAtRestIntervalMs : 0;
  }
}

// ---- Input --------------------------------------------------------------------------------

void articlepage::activate() {
  object::activate();
  // An ancestor's activation (the settings stack bringing the view back) reaches every
  // built page; only the open page takes input.
  active = open_;
}

void articlepage::press(double x, double y) {
  if (open_) object::press(x, y);
}
void articlepage::drag(double x, double y) {
  if (open_) object::drag(x, y);
}
void articlepage::release(double x, double y) {
  if (open_) object::release(x, y);
}
bool articlepage::swipe(const swipe_vector& vector) { return open_ && object::swipe(vector); }

}  // namespace zt
