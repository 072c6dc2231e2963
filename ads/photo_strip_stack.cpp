// The card stack with photo strips (ads/photo_strip_stack.h): the tree, the map toggle, the
// call screen, the throw through the card stack deck and the per-frame header refresh.
// Application thread only.
#include "ads/photo_strip_stack.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "ads/card_stack_deck.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/mask_shader.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/draw/fbo_object.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/picture.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/button.h"
#include "framework/widgets/focusable.h"

namespace zt::photostrip {
namespace {

constexpr double kPhotoScale = 1.3;
constexpr double kPhotoTop = 90;  // the photos' top edge below the screen's
constexpr double kMapTop = 20;
constexpr double kArrowY = -120;
constexpr double kArrowMargin = 70;
constexpr double kShadowY = -100;
constexpr double kShadowAlpha = 0.5;
constexpr double kCallX = 70;
constexpr double kPositionX = 170;
constexpr double kTextBottom = 20;
constexpr double kButtonBottom = 10;
constexpr double kFadeMs = 800;
constexpr double kTextOutMs = 200;
constexpr double kTextInMs = 500;
constexpr double kTextInDelayMs = 300;
constexpr int kShown = 3;
constexpr double kFrontScale = 1 - cards::kStepScale;  // 0.95
// The front card (0.95) and the one behind it (0.90) take button taps; summed scales are not
// exact, so the test allows a rounding error.
constexpr double kTappableScale = 0.90 - 1e-6;

struct strip_state {
  std::weak_ptr<object> stack;
  std::weak_ptr<focusable> callside;
  std::vector<std::shared_ptr<card_parts>> cards;  // card 1 first

  std::shared_ptr<card_parts> partsOf(const object* card) const {
    for (const auto& p : cards)
      if (p->card.lock().get() == card) return p;
    return nullptr;
  }
  std::shared_ptr<card_parts> front() const {
    auto s = stack.lock();
    if (!s || s->children.empty()) return nullptr;
    return partsOf(s->children.back().get());
  }
};

std::string photoName(int card, int photo) {
  char text[48];
  std::snprintf(text, sizeof text, "card_%02d_%d.jpeg", card, photo);
  return text;
}

std::shared_ptr<quad> picture(const std::string& name) {
  std::shared_ptr<quad> node = adkit::parameterPicture(name);
  if (node->texture_id == 0) node->blend = true;  // a placeholder fades like a picture
  return node;
}

// A copy of a picture loaded once, or the grey placeholder when it could not be loaded.
std::shared_ptr<quad> copyOf(const quad& source) {
  if (source.texture_id == 0) {
    std::shared_ptr<quad> grey = picturePlaceholder(screenWidth, screenHeight);
    grey->blend = true;
    return grey;
  }
  return image_ref::create(source);
}

void fadeText(const std::weak_ptr<object>& weak, double alpha, double ms, double delay) {
  if (auto text = weak.lock()) text->anim.animate(*text, {.to = {{text->alpha, alpha}}, .time = ms, .start = delay});
}

// The front card's map towards shown when it is hidden, towards hidden otherwise (also in
// the middle of a fade, which turns it round).
void toggleMap(const std::shared_ptr<card_parts>& parts) {
  auto map = parts ? parts->map.lock() : nullptr;
  if (!map) return;
  const double to = map->alpha == 0 ? 1 : 0;
  map->anim.stop();  // a reversal replaces the running fade and its completion
  parts->moving = true;
  map->anim.animate(*map, {.to = {{map->alpha, to}},
                           .time = kFadeMs,
                           .ease = ease::inOutQuad,
                           .onComplete = [weak = std::weak_ptr<card_parts>(parts)] {
                             if (auto p = weak.lock()) p->moving = false;
                           }});
}

void openCallScreen(const strip_state& s) {
  auto screen = s.callside.lock();
  if (!screen) return;
  screen->anim.animate(*screen, {.to = {{screen->alpha, 1}},
                                 .time = kFadeMs,
                                 .ease = ease::inOutQuad,
                                 .onComplete = [weak = std::weak_ptr<focusable>(screen)] {
                                   if (auto n = weak.lock()) n->active = true;
                                 }});
}

void closeCallScreen(focusable& screen) {
  screen.active = false;
  screen.anim.animate(screen, {.to = {{screen.alpha, 0}}, .time = kFadeMs, .ease = ease::inOutQuad});
}

void onCallClick(const strip_state& s, const focusable& button, const object& card, const object& text, double x,
                 double y) {
  // The call screen shown over the button takes the tap: it closes, and no new fade-in
  // starts under it.
  if (auto screen = s.callside.lock(); screen && screen->alpha > 0) return;
  auto stack = s.stack.lock();
  if (!stack || stack->children.empty() || stack->children.back()->anim.animations() > 0) return;
  log("CLICK: ", double(text.position.y));
  if (!button.hit(x, y)) return;
  log("CLICK2: ", double(text.position.y));
  if (card.scale.x < kTappableScale) return;
  log("CLICK3: ", double(text.position.y));
  openCallScreen(s);
}

void onPositionClick(const strip_state& s, const focusable& button, const object& card, double x, double y) {
  log("click ", double(card.scale.x));
  if (!button.hit(x, y) || card.scale.x < kTappableScale) return;
  toggleMap(s.front());
}

std::shared_ptr<object> makeCard(int k, const quad& shadow, const std::shared_ptr<strip_state>& state) {
  auto parts = std::make_shared<card_parts>();
  auto card = object::create("card");
  parts->card = card;
  std::shared_ptr<quad> shade = card->add(copyOf(shadow));
  shade->alpha = kShadowAlpha;
  shade->position.y = kShadowY;

  auto header = card->add(fbo_object::create("card image"));
  header->identifier = "card image";  // the label exactly, without the kind's suffix
  parts->header = header;
  auto pictures = header->add(object::create("property pictures"));
  double firstHalf = 0;
  for (int m = 1; m <= kPhotos; ++m) {
    std::shared_ptr<quad> photo = pictures->add(picture(photoName(k, m)));
    const double h = photo->size.height;
    photo->scale.x = photo->scale.y = kPhotoScale;
    photo->position.y = -screenHeight / 2 + h / 2 + kPhotoTop;
    if (m == 1)
      firstHalf = photo->width() / 2;
    else
      photo->position.x = firstHalf + photo->width() / 2;
    parts->photos[static_cast<size_t>(m - 1)] = photo;
  }
  std::shared_ptr<quad> map = header->add(picture("maps_" + std::to_string(k) + ".jpg"));
  map->position.y = -screenHeight / 2 + map->size.height / 2 + kMapTop;
  map->alpha = 0;
  parts->map = map;
  header->updateFbo();

  auto text = card->add(object::create("card text"));
  parts->text = text;
  std::shared_ptr<quad> words = text->add(picture("text_" + std::to_string(k) + ".png"));
  words->position.y = screenHeight / 2 - words->size.height / 2 - kTextBottom;
  std::shared_ptr<focusable> call = text->add(button::create("call.png"));
  call->position = vec3{kCallX, screenHeight / 2 - call->size.height / 2 - kButtonBottom, 0};
  std::shared_ptr<focusable> position = text->add(button::create("position.png"));
  position->position = vec3{kPositionX, screenHeight / 2 - position->size.height / 2 - kButtonBottom, 0};
  text->alpha = k == 1 ? 1 : 0;
  std::weak_ptr<strip_state> weak = state;
  call->click = [weak, b = call.get(), c = card.get(), t = text.get()](double x, double y) {
    if (auto s = weak.lock()) onCallClick(*s, *b, *c, *t, x, y);
  };
  position->click = [weak, b = position.get(), c = card.get()](double x, double y) {
    if (auto s = weak.lock()) onPositionClick(*s, *b, *c, x, y);
  };

  const int back = k;  // the front card stands one step below full size
  card->position.y = -(k - 1) * cards::kStepY;
  card->scale.x = card->scale.y = 1 - cards::kStepScale * back;
  card->visible = k <= kShown;
  state->cards.push_back(parts);
  return card;
}

// The header drawn through the picture mask: its colour times the mask's red channel. A
// package without a usable mask shows the whole header (the photos and map at their places)
// rather than nothing. False when the mask program does not build: no root then.
bool maskHeader(fbo_object& header, const std::shared_ptr<quad>& mask) {
  if (mask->texture_id == 0 || header.texture_id == 0) return true;
  return adkit::installPictureMaskOverCache(header, adkit::textureOf(mask));
}

void throwFront(const strip_state& s, double speed) {
  if (!(speed > cards::kThrowThreshold)) return;
  auto stack = s.stack.lock();
  cards::throwFrontCard(stack, {.shown = kShown,
                                .frontScale = kFrontScale,
                                .onThrow =
                                    [&s](object& front) {
                                      if (auto p = s.partsOf(&front)) fadeText(p->text, 0, kTextOutMs, 0);
                                    },
                                .onNextFront =
                                    [&s](object& next) {
                                      if (auto p = s.partsOf(&next)) fadeText(p->text, 1, kTextInMs, kTextInDelayMs);
                                    }});
}

std::shared_ptr<object> build() {
  auto state = std::make_shared<strip_state>();
  // Loaded once, outside the tree; the cards and arrows draw copies.
  std::shared_ptr<quad> arrow = picture("arrow.png");
  std::shared_ptr<quad> shadow = picture("shadow.png");
  std::shared_ptr<quad> mask = picture("mask.png");

  auto root = object::create("real estate");
  root->add(rectangle::create(screenWidth, screenHeight, Colour{1, 1, 1}));
  auto stack = root->add(object::create("cardstack"));
  state->stack = stack;
  for (int k = kCards; k >= 1; --k) stack->add(makeCard(k, *shadow, state));
  for (const auto& parts : state->cards)
    if (auto header = parts->header.lock(); header && !maskHeader(*header, mask)) return nullptr;

  auto head = root->add(object::create("head container"));
  std::shared_ptr<quad> left = head->add(copyOf(*arrow));
  left->position = vec3{-screenWidth / 2 + left->width() / 2 + kArrowMargin, kArrowY, 0};
  std::shared_ptr<quad> right = head->add(copyOf(*arrow));
  right->position = vec3{screenWidth / 2 - right->width() / 2 - kArrowMargin, kArrowY, 0};
  right->rotate.z = std::numbers::pi;

  auto callside = root->add(focusable::create("callside"));
  callside->add(picture("dialscreen.jpg"));
  callside->alpha = 0;
  callside->active = false;
  state->callside = callside;
  callside->click = [self = callside.get()](double, double) { closeCallScreen(*self); };

  root->swipeRight = [state](double speed) {
    slidePhotos(state->front(), 1, speed);
    return false;
  };
  root->swipeLeft = [state](double speed) {
    slidePhotos(state->front(), -1, speed);
    return false;
  };
  root->swipeUp = [state](double speed) {
    throwFront(*state, speed);
    return false;
  };
  root->step = [weak = std::weak_ptr<strip_state>(state)](double) {
    if (auto s = weak.lock())
      if (auto front = s->front(); front && front->moving)
        if (auto header = front->header.lock()) header->updateFbo();
    requestRepaint();
  };
  root->unload = [arrow, shadow, mask] {
    arrow->unload();
    shadow->unload();
    mask->unload();
  };
  return root;
}

}  // namespace

void registerPhotoStripAds() { adkit::registerAdTemplate(kPhotoStripMd5, build); }

}  // namespace zt::photostrip
