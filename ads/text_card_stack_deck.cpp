// The scrolling text cards (ads/text_card_stack_parts.h): a card's picture and text field, the
// text scroller's press, drag and per-render step, and the sideways deck's throw, recycle and
// step forward (the card stack deck's timings, turned to the x axis). Application thread only.
#include <algorithm>
#include <string>

#include "ads/card_stack_deck.h"
#include "ads/text_card_stack_parts.h"
#include "framework/adkit/ad_params.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/draw/fbo_object.h"
#include "framework/widgets/focusable.h"

namespace zt::textcards {
namespace {

constexpr double kPictureY = -170;
constexpr double kFieldY = 360;
constexpr double kArrowFadeMs = 500;

std::shared_ptr<quad> picture(const std::string& name) {
  std::shared_ptr<quad> node = adkit::parameterPicture(name);
  if (node->texture_id == 0) node->blend = true;  // a placeholder fades like a picture
  return node;
}

// The finger moves the front card's text: the press keeps where the text was, the drag sets
// the target from there. A card whose text field is transparent takes no part.
void installScroller(focusable& scroller, const std::weak_ptr<deck_state>& weakState,
                     const std::weak_ptr<text_card>& weakCard) {
  auto shown = [weakCard] {
    auto card = weakCard.lock();
    auto field = card ? card->field.lock() : nullptr;
    return field && field->alpha != 0 ? card : nullptr;
  };
  scroller.relativePress = [shown, self = &scroller](double, double y) {
    if (auto card = shown()) {
      card->scroll.press(y);
      log(static_cast<double>(self->position.y));
    }
    return false;
  };
  scroller.relativeDrag = [shown, weakState](double, double y) {
    if (auto card = shown()) {
      card->scroll.drag(y);
      if (auto s = weakState.lock()) s->setMoving();
    }
    return false;
  };
  // Each render of the text field steps its text.
  scroller.step = [weakState, weakCard](double dtMs) {
    auto card = weakCard.lock();
    auto s = weakState.lock();
    if (!card || !s) return;
    if (card->scroll.step(dtMs)) s->moving = false;
    if (auto text = card->text.lock()) text->position.y = card->scroll.content;
    if (s->moving) requestRepaint();
  };
}

// At the end of its flight the thrown card goes, hidden and with its text put away, to the
// back of the deck.
void recycle(const std::weak_ptr<object>& weakStack, text_card* card, const object* node) {
  auto stack = weakStack.lock();
  if (!stack) return;
  auto it = std::find_if(stack->children.begin(), stack->children.end(),
                         [node](const std::shared_ptr<object>& c) { return c.get() == node; });
  if (it == stack->children.end()) return;
  log("card moved");
  std::shared_ptr<object> c = *it;
  if (auto field = card->field.lock()) field->alpha = 0;
  c->visible = false;
  if (auto scroller = card->scroller.lock()) scroller->deactivate();
  stack->add(c, 1);
  c->position.x = (kCards - 1) * kStepX;
  c->scale.x = c->scale.y = 1 - cards::kStepScale * (kCards - 1);
  log("cardstack children: ", stack->children.size());
}

}  // namespace

text_card* deck_state::cardOf(const object* node) const {
  for (const auto& c : cards)
    if (c->node.lock().get() == node) return c.get();
  return nullptr;
}

text_card* deck_state::front() const {
  auto s = stack.lock();
  return s && !s->children.empty() ? cardOf(s->children.back().get()) : nullptr;
}

std::shared_ptr<object> makeCard(int k, const std::shared_ptr<quad>& mask, const std::shared_ptr<deck_state>& state) {
  auto record = std::make_shared<text_card>();
  record->number = k;
  auto card = object::create("card " + std::to_string(k));
  card->add(picture("card_" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".png"))->position.y = kPictureY;

  auto field = card->add(fbo_object::create("textfield"));
  field->position.y = kFieldY;
  std::shared_ptr<quad> text = picture("text_" + std::to_string(k) + ".png");
  auto scroller = field->add(focusable::create("banner scroller"));
  const double h = text->height();
  scroller->position.y = text_scroll::startTarget(h);
  scroller->add(text);
  record->scroll = text_scroll{.textHeight = h, .screenHeight = screenHeight, .target = text_scroll::startTarget(h)};
  if (!installFadingText(*field, mask)) return nullptr;
  field->alpha = k == 1 ? 1 : 0;
  if (k != 1) scroller->deactivate();

  record->node = card;
  record->field = field;
  record->scroller = scroller;
  record->text = text;
  installScroller(*scroller, state, record);
  field->updateFbo();

  const int back = k - 1;  // places behind the front card at the start
  card->position.x = back * kStepX;
  card->scale.x = card->scale.y = 1 - cards::kStepScale * back;
  card->visible = k <= kShownCards;
  state->cards.push_back(record);
  return card;
}

void throwFront(deck_state& s, double speed) {
  auto side = s.cardSide.lock();
  if (!(speed > cards::kThrowThreshold) || !side || !side->active) return;
  if (s.hint) s.hint->interact();
  auto stack = s.stack.lock();
  if (!stack || stack->children.empty()) return;
  const std::shared_ptr<object> front = stack->children.back();
  if (front->anim.animations() > 0) return;  // still flying off
  if (auto arrow = s.arrowLeft.lock(); arrow && arrow->alpha == 1)
    arrow->anim.animate(*arrow, {.to = {{arrow->alpha, 0}}, .time = kArrowFadeMs, .ease = ease::inOutQuad});
  const int n = static_cast<int>(stack->children.size());
  front->anim.animate(*front, {.to = {{front->position.x, -screenWidth}},
                               .time = cards::kThrowMs,
                               .ease = ease::inOutQuad,
                               .onComplete = [weak = s.stack, card = s.cardOf(front.get()), node = front.get()] {
                                 if (card) recycle(weak, card, node);
                               }});
  // The others step forward, the nearest first; the card that waited hidden fades in, and the
  // new front card's text is shown and follows the finger at once.
  for (int p = n - 1; p >= 1; --p) {
    object& c = *stack->children[static_cast<size_t>(p - 1)];
    const double x = c.position.x - kStepX;
    const double sc = c.scale.x + cards::kStepScale;
    if (p >= n - kShownCards) {
      TweenParams step{.to = {{c.position.x, x}, {c.scale.x, sc}, {c.scale.y, sc}},
                       .time = cards::kWaveMs,
                       .start = (n - p) * cards::kWaveStaggerMs,
                       .ease = ease::inOutQuad};
      if (p == n - kShownCards) {
        c.visible = true;
        c.alpha = 0;
        step.to.push_back({c.alpha, 1});
      }
      c.anim.animate(c, std::move(step));
      log("animate: ", p);
    } else {
      c.position.x = x;
      c.scale.x = c.scale.y = sc;
    }
    if (p == n - 1) {
      if (text_card* next = s.cardOf(&c)) {
        if (auto field = next->field.lock()) field->alpha = 1;
        if (auto scroller = next->scroller.lock()) scroller->activate();
      }
    }
  }
}

}  // namespace zt::textcards
