// The floating product showcase (ads/showcase.h): a swirl that turns every 18 s, a product
// bobbing between y 23 and 50 over a shadow that grows as it comes down, water that slides
// in once, a tap hint, and a tap on the product that shows or hides the text layer; the
// registration of both members. Application thread only.
#include "ads/showcase.h"

#include <numbers>
#include <optional>
#include <string>

#include "framework/adkit/ad_templates.h"
#include "framework/adkit/gesture_hint.h"
#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/draw/image.h"
#include "framework/widgets/button.h"

namespace zt::showcase {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kTextFadeMs = 800;

struct floating_state {
  std::weak_ptr<object> product, shadow, text;
  std::optional<adkit::gesture_hint> hint;
};

std::shared_ptr<quad> picture(object& parent, const char* name) {
  std::shared_ptr<quad> node = parent.add(image::create(std::string(name)));
  node->identifier = name;
  return node;
}

// One lap of the swirl, then the next from 0.
void spinCream(const std::weak_ptr<quad>& weak) {
  auto swirl = weak.lock();
  if (!swirl) return;
  swirl->anim.animate(*swirl,
                      {.to = {{swirl->rotate.z, kTurn}}, .time = 18000, .ease = ease::linear, .onComplete = [weak] {
                         if (auto s = weak.lock()) s->rotate.z = 0;
                         spinCream(weak);
                       }});
}

// One leg of the bob: down to 50 with the shadow at 1.4 while above y 40, else up to 23 with
// the shadow at 1; the product's completion starts the next leg.
void floatObject(const std::shared_ptr<floating_state>& s, bool first) {
  auto product = s->product.lock();
  auto shadow = s->shadow.lock();
  if (!product || !shadow) return;
  const bool up = !first && product->position.y > 40;
  const double y = up ? 23 : 50, scale = up ? 1 : 1.4;
  std::weak_ptr<floating_state> weak = s;
  product->anim.animate(*product,
                        {.to = {{product->position.y, y}}, .time = 3000, .ease = ease::inOutQuad, .onComplete = [weak] {
                           if (auto st = weak.lock()) floatObject(st, false);
                         }});
  shadow->anim.animate(
      *shadow, {.to = {{shadow->scale.x, scale}, {shadow->scale.y, scale}}, .time = 3000, .ease = ease::inOutQuad});
}

void fadeText(object& text, bool in) {
  text.anim.animate(text, {.to = {{text.alpha, in ? 1.0 : 0.0}}, .time = kTextFadeMs, .ease = ease::inOutQuad});
  if (in)
    text.activate();
  else
    text.deactivate();
}

std::shared_ptr<object> buildFloating() {
  auto state = std::make_shared<floating_state>();
  auto root = object::create("cream showcase", screenWidth, screenHeight);
  picture(*root, "bg.jpg");
  std::shared_ptr<quad> lower = picture(*root, "vesi2.png");
  lower->position = vec3{-screenWidth / 2 + lower->width() / 2, screenHeight / 2 - lower->height() / 2, 0};
  std::shared_ptr<quad> swirl = picture(*root, "kreem_spin.png");
  swirl->position = vec3{-10, -170, 0};
  std::shared_ptr<quad> water = picture(*root, "vesi1.png");
  water->position = vec3{-screenWidth / 2 - water->width() / 2, screenHeight / 2 - water->height() / 2, 0};
  std::shared_ptr<focusable> product = root->add(button::create(std::string("potsik.png")));
  product->identifier = "product";
  product->position.y = 23;
  std::shared_ptr<quad> shadow = picture(*root, "vari.png");
  shadow->position.y = 250;
  std::shared_ptr<focusable> text = root->add(focusable::create("textarea"));
  text->add(image::create(std::string("text.png")))->identifier = "text.png";
  text->alpha = 0;
  text->deactivate();
  std::shared_ptr<quad> hint = picture(*root, "tap_gesture.png");
  hint->position.y = 35;
  hint->scale.x = hint->scale.y = 0.8;

  state->product = product;
  state->shadow = shadow;
  state->text = text;
  state->hint.emplace(
      hint, adkit::gesture_hint_params{
                .delayMs = 3000, .fadeMs = 600, .earlyFadeMs = 600, .earlyWhen = adkit::hint_shown::stillVisible});
  state->hint->start();
  spinCream(swirl);
  floatObject(state, true);
  water->anim.animate(*water, {.to = {{water->position.x, -screenWidth / 2 + water->width() / 2}},
                               .time = 6000,
                               .start = 1000,
                               .ease = ease::outQuad});

  std::weak_ptr<floating_state> weak = state;
  product->click = [weak](double, double) {
    auto s = weak.lock();
    if (!s) return;
    s->hint->interact();
    if (auto t = s->text.lock()) fadeText(*t, t->alpha == 0);
  };
  // The layer covers the screen and takes input only while activated.
  text->click = [weak](double, double) {
    auto s = weak.lock();
    if (!s) return;
    if (auto t = s->text.lock()) fadeText(*t, false);
  };
  root->preDraw = [](double) { requestRepaint(); };
  root->unload = [state] { state->hint.reset(); };
  return root;
}

}  // namespace

void registerShowcaseAds() {
  adkit::registerAdTemplate(kFloatingMd5, buildFloating);
  adkit::registerAdTemplate(kPanoramaMd5, buildPanorama);
}

}  // namespace zt::showcase
