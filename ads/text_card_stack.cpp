// The scrolling text card template (ads/text_card_stack.h): the intro side with its pulsing
// trigger, the card side with the deck and the arrows, the hint, and the root's hooks: the
// throw on a leftward swipe and the front card's text field rendered again every frame.
// Application thread only.
#include "ads/text_card_stack.h"

#include <string>

#include "ads/text_card_stack_parts.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/mask_shader.h"
#include "framework/adkit/pulse.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/object.h"
#include "framework/draw/fbo_object.h"
#include "framework/widgets/button.h"
#include "framework/widgets/focusable.h"

namespace zt::textcards {
namespace {

constexpr double kTriggerMargin = 40;
constexpr double kArrowMargin = 20;
constexpr double kHintScale = 0.5;
constexpr double kHintY = 150;
constexpr double kDeckFadeMs = 800;

std::shared_ptr<quad> picture(const std::string& name) {
  std::shared_ptr<quad> node = adkit::parameterPicture(name);
  if (node->texture_id == 0) node->blend = true;  // a placeholder fades like a picture
  return node;
}

// The trigger's tap: the card side takes over from the intro, the hint comes and goes.
void showDeck(deck_state& s, object& intro, object& trigger) {
  auto side = s.cardSide.lock();
  if (!side || side->active) return;
  side->activate();
  trigger.anim.stop();  // the pulse ends where it is
  intro.deactivate();
  side->anim.animate(*side, {.to = {{side->alpha, 1}}, .time = kDeckFadeMs, .ease = ease::inOutQuad});
  if (s.hint) s.hint->start();
}

std::shared_ptr<object> build() {
  auto state = std::make_shared<deck_state>();
  auto root = object::create("catalogue");

  auto intro = root->add(focusable::create("intro side"));
  intro->add(picture("bg_1.jpg"));
  std::shared_ptr<focusable> trigger = intro->add(button::create(std::string("trigger.png")));
  trigger->position.y = screenHeight / 2 - trigger->height() / 2 - kTriggerMargin;
  adkit::startPulse(trigger, adkit::pulse_plan::shrink(0.9, 2000));

  auto side = root->add(focusable::create("card side"));
  side->alpha = 0;
  state->cardSide = side;
  side->add(picture("bg_2.jpg"));
  auto stack = side->add(object::create("cardstack"));
  state->stack = stack;
  // The colour source of every text, outside the tree.
  std::shared_ptr<quad> mask = picture("mask.png");
  for (int k = kCards; k >= 1; --k) {
    std::shared_ptr<object> card = makeCard(k, mask, state);
    if (!card) return nullptr;
    stack->add(card);
  }
  std::shared_ptr<quad> left = side->add(picture("arrow_left.png"));
  left->position.x = screenWidth / 2 - left->width() / 2 - kArrowMargin;
  state->arrowLeft = left;
  std::shared_ptr<quad> down = side->add(picture("arrow_down.png"));
  down->position.y = screenHeight / 2 - down->height() / 2 - kArrowMargin;
  side->deactivate();

  std::shared_ptr<quad> hint = root->add(picture("gesture.png"));
  hint->scale.x = hint->scale.y = kHintScale;
  hint->position.y = kHintY;
  hint->alpha = 0;
  state->hint.emplace(hint,
                      adkit::gesture_hint_params{
                          .delayMs = 2500, .fadeMs = 450, .earlyFadeMs = 350, .fadeInMs = 450, .fadeInDelayMs = 800});

  trigger->click = [weak = std::weak_ptr<deck_state>(state), intro = intro.get(), self = trigger.get()](double,
                                                                                                        double) {
    if (auto s = weak.lock()) showDeck(*s, *intro, *self);
  };
  root->swipeRight = [state](double speed) {
    throwFront(*state, speed);
    return false;
  };
  root->preDraw = [weak = std::weak_ptr<deck_state>(state)](double) {
    auto s = weak.lock();
    text_card* front = s ? s->front() : nullptr;
    if (auto field = front ? front->field.lock() : nullptr) field->updateFbo();
  };
  root->postDeactivate = [] { log("----------- DEACTIVATE"); };
  root->unload = [mask] { mask->unload(); };
  return root;
}

}  // namespace

bool installFadingText(fbo_object& field, const std::shared_ptr<quad>& mask) {
  return adkit::installFadingTextMask(field, adkit::textureOf(mask));
}

void registerTextCardStackAds() { adkit::registerAdTemplate(kTextCardsMd5, build); }

}  // namespace zt::textcards
