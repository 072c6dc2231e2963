// The gallery page (see gallerypage.h): its carousel of lazy photo pages, the touch box,
// the dimming overlay and the scrollbar. Application thread only.
#include "magazine/section/gallerypage.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/core/animator.h"
#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "framework/pages/lazyrequire.h"
#include "framework/widgets/carousel.h"
#include "framework/widgets/focusable.h"
#include "magazine/section/gallerypage_photo.h"
#include "magazine/shell/shell_parts.h"

namespace zt {
namespace {

using json = nlohmann::json;

constexpr int kBuiltAtOnce = 2;     // photo pages built with the gallery
constexpr double kSliderAlpha = 2;  // full strength while the overlay stands at one half

size_t photoCount(const json& article) {
  const json* media = jsonv::member(article, "media");
  const json* list = media ? jsonv::member(*media, "photos") : nullptr;
  return list && list->is_array() ? list->size() : 0;
}

}  // namespace

std::shared_ptr<object> gallerypage::create(const component_args& args) {
  auto shell = shellParts(arg<std::shared_ptr<object>>(args, 0));
  if (!shell) {
    log("magazine/gallerypage: needs the shell root and an article");
    return nullptr;
  }
  auto article = arg<std::shared_ptr<const json>>(args, 1);
  if (!article) article = std::make_shared<const json>();
  return make<gallerypage>(*shell, article);
}

gallerypage::gallerypage(const shell_parts& shell, const std::shared_ptr<const json>& article)
    : object("gallerypage"), shell_(shell) {
  size = size2{screenWidth, screenHeight};
  background = add(rectangle::create(screenWidth, screenHeight, Colour{0, 0, 0}));

  photos = add(carousel::create("gallery carousel"));
  carousel& c = *photos;
  c.unload_distance = kUnloadDistance;
  const size_t count = photoCount(*article);
  if (count == 0) log("magazine/gallerypage: the article has no photos");
  const auto root = shell_.rootArg();
  for (size_t i = 1; i <= count; ++i) {
    auto page = c.add(lazyrequire::create("magazine/gallerypage_photo", {root, article, static_cast<double>(i)}));
    page->useCache = false;
    if (i <= static_cast<size_t>(kBuiltAtOnce)) page->load_content();
  }
  // One unit wider than the pages, so that even a single photo can be dragged and springs
  // back; without photos there is nothing to drag.
  if (count > 0) c.contentsize.width = static_cast<double>(count) * c.itemsize + 1;
  c.prepare();

  touchbox = add(focusable::create("gallery touch box"));
  touchbox->size = size2{screenWidth, screenHeight};
  touchbox->focus = [this](double, double) { touched(); };

  overlay = add(rectangle::create(screenWidth, screenHeight, Colour{0, 0, 0}));
  overlay->identifier = "gallery overlay";
  overlay->blend = true;
  overlay->alpha = 0;
  overlay->step = [this](double) { overlayStep(); };

  scrollbar = overlay->add(rectangle::create(screenWidth, 2, Colour{1, 1, 1}));
  scrollbar->identifier = "gallery scrollbar";
  scrollbar->blend = true;
  scrollbar->position.y = screenHeight / 2 - kScrollbarGapPx - scrollbar->size.height / 2;
  slider = scrollbar->add(image::create("slider.png"));
  slider->alpha = kSliderAlpha;
  slider->step = [this](double) { scrollbarStep(); };
  scrollbarStep();
}

gallerypage_photo* gallerypage::photo(int number) const {
  const auto item = photos->getItem(number);
  const auto* holder = item ? dynamic_cast<const lazyrequire*>(item.get()) : nullptr;
  return holder && holder->content ? dynamic_cast<gallerypage_photo*>(holder->content.get()) : nullptr;
}

void gallerypage::touched() {
  rectangle& o = *overlay;
  o.anim.stop();
  o.anim.animate(o, {.to = {{o.alpha, kOverlayAlpha}}, .time = kFadeMs, .ease = ease::inOutQuad});
  overlayShown = true;
  // Every photo goes back to its whole view, except the one whose page takes the gesture
  // by then (a pinch or a pan of a zoomed photo).
  const int count = static_cast<int>(photos->itemcontainer->children.size());
  for (int n = 1; n <= count; ++n) {
    gallerypage_photo* page = photo(n);
    if (!page || !page->resetphoto) continue;
    // The timer is the page's own: a page dropped before it ends takes it along.
    animator::timer(*page, kResetDelayMs, [page] {
      if (scene::instance().getpointerStealer() != page) page->resetphoto();
    });
  }
}

void gallerypage::overlayStep() {
  if (!overlayShown || photos->instance->moving || touchbox->focused) return;
  rectangle& o = *overlay;
  o.anim.stop();
  o.anim.animate(o, {.to = {{o.alpha, 0}}, .time = kFadeMs, .ease = ease::inOutQuad});
  overlayShown = false;
}

void gallerypage::scrollbarStep() {
  const carousel& c = *photos;
  const double range = c.contentsize.width - c.size.width;
  const double p = range > 0 ? std::clamp(-c.instance->position.x / range, 0.0, 1.0) : 0;
  const double line = scrollbar->size.width, knob = slider->size.width;
  const double x = -line / 2 + knob / 2 + p * (line - knob);
  if (slider->position.x != x) slider->position.x = x;
}

}  // namespace zt
