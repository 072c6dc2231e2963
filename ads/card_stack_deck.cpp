// The card stack deck (ads/card_stack_deck.h): the tree, the throw with its recycle and wave,
// the backdrops that follow the cards, the web and call buttons. Application thread only.
#include "ads/card_stack_deck.h"

#include <algorithm>
#include <utility>

#include "framework/adkit/ad_params.h"
#include "framework/adkit/gesture_hint.h"
#include "framework/adkit/web_page.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/object.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/picture.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/button.h"

namespace zt::cards {
namespace {

constexpr double kHintScale = 0.5;
constexpr double kHintY = 150;
constexpr double kButtonX = -120;
constexpr double kButtonBottomMargin = 20;
constexpr double kBackdropFadeMs = 750;
constexpr double kLogoMargin = 25;
constexpr double kLogoRaisedMargin = 10;  // while the web page is open
constexpr double kLogoSlideMs = 800;

// What the hooks of one build share. Holds the nodes weakly (the tree owns them) and is held
// by the hooks, so it lives exactly as long as the tree.
struct deck_state {
  std::weak_ptr<object> stack;
  int shown = 4;
  std::optional<adkit::gesture_hint> hint;
  std::vector<std::pair<const object*, int>> numbers;  // each card node's number k
  std::vector<std::weak_ptr<object>> backdrops;
  bool backdropsFollow = false;
  std::optional<adkit::web_page> page;
  std::string webAddress;
  std::weak_ptr<object> logo;

  int numberOf(const object* card) const {
    for (const auto& [node, k] : numbers)
      if (node == card) return k;
    return 0;
  }
};

// A picture node; a placeholder (no texture) is blended, so it fades like a picture instead of
// darkening to black while its alpha is below 1.
std::shared_ptr<quad> picture(const std::optional<std::string>& name) {
  std::shared_ptr<quad> node = adkit::parameterPicture(name);
  if (node->texture_id == 0) node->blend = true;
  return node;
}

// A copy of a shared back, or the grey placeholder when the back could not be loaded.
std::shared_ptr<quad> backCopy(const quad& source) {
  if (source.texture_id == 0) {
    std::shared_ptr<quad> grey = picturePlaceholder(screenWidth, screenHeight);
    grey->blend = true;
    return grey;
  }
  return image_ref::create(source);
}

void fadeTo(const std::weak_ptr<object>& weak, double alpha) {
  if (auto node = weak.lock())
    node->anim.animate(*node, {.to = {{node->alpha, alpha}}, .time = kBackdropFadeMs, .ease = ease::inOutQuad});
}

// The first backdrop goes with cards 1 to 4 in the first pass, the second with cards 5 to 8,
// the third with card 1 at the front in every later pass.
void followCards(deck_state& s, int thrown) {
  if (s.backdrops.size() < 3) return;
  if (thrown >= 4 && thrown <= 7) {
    fadeTo(s.backdrops[0], 0);
    fadeTo(s.backdrops[1], 1);
  } else if (thrown == 8) {
    fadeTo(s.backdrops[1], 0);
    fadeTo(s.backdrops[2], 1);
  } else if (auto first = s.backdrops[0].lock(); first && first->alpha == 0) {
    fadeTo(s.backdrops[2], 0);
    fadeTo(s.backdrops[0], 1);
  }
}

void slideLogo(const deck_state& s, double margin) {
  auto logo = s.logo.lock();
  if (!logo) return;
  logo->anim.animate(*logo, {.to = {{logo->position.y, -screenHeight / 2 + logo->height() / 2 + margin}},
                             .time = kLogoSlideMs,
                             .ease = ease::inOutQuad});
}

// At the end of its fall the thrown card goes, hidden, to the back of the deck.
void recycle(const std::weak_ptr<object>& weakStack, const object* card, int n) {
  auto stack = weakStack.lock();
  if (!stack) return;
  auto it = std::find_if(stack->children.begin(), stack->children.end(),
                         [card](const std::shared_ptr<object>& c) { return c.get() == card; });
  if (it == stack->children.end()) return;
  std::shared_ptr<object> node = *it;
  node->visible = false;
  stack->add(node, 1);
  node->position.y = -(n - 1) * kStepY;
  node->scale.x = node->scale.y = 1 - kStepScale * (n - 1);
  log("card moved");
  log("cardstack children: ", stack->children.size());
}

// A downward swipe: the hint's early fade, then the throw unless the front card still flies.
void throwFront(deck_state& s, double speed) {
  if (!(speed > kThrowThreshold)) return;
  if (s.hint) s.hint->interact();
  auto stack = s.stack.lock();
  if (!stack || stack->children.empty()) return;
  const std::shared_ptr<object> front = stack->children.back();
  if (front->anim.animations() > 0) return;  // still flying off
  const int n = static_cast<int>(stack->children.size());
  const int thrown = s.numberOf(front.get());
  log(thrown);
  if (s.backdropsFollow) followCards(s, thrown);
  front->anim.animate(*front, {.to = {{front->position.y, screenHeight}},
                               .time = kThrowMs,
                               .ease = ease::inOutQuad,
                               .onComplete = [weak = s.stack, card = front.get(), n] { recycle(weak, card, n); }});
  // The others step forward, the nearest first; the card that waited hidden fades in.
  for (int p = n - 1; p >= 1; --p) {
    object& c = *stack->children[static_cast<size_t>(p - 1)];
    const double y = c.position.y + kStepY;
    const double sc = c.scale.x + kStepScale;
    if (p >= n - s.shown) {
      TweenParams step{.to = {{c.position.y, y}, {c.scale.x, sc}, {c.scale.y, sc}},
                       .time = kWaveMs,
                       .start = (n - p) * kWaveStaggerMs,
                       .ease = ease::inOutQuad};
      if (p == n - s.shown) {
        c.visible = true;
        c.alpha = 0;
        step.to.push_back({c.alpha, 1});
      }
      c.anim.animate(c, std::move(step));
      log("animate: ", p);
    } else {
      c.position.y = y;
      c.scale.x = c.scale.y = sc;
    }
  }
}

void openWeb(deck_state& s) {
  if (!s.page || !s.page->open(s.webAddress)) return;
  slideLogo(s, kLogoRaisedMargin);
}

std::shared_ptr<object> makeCard(const deck_layout& layout, int k, const std::vector<std::shared_ptr<quad>>& backs,
                                 const std::shared_ptr<deck_state>& state) {
  const card_face& face = layout.cards[static_cast<size_t>(k - 1)];
  auto card = object::create("card " + std::to_string(k));
  double backHeight = screenHeight;
  if (face.back >= 0 && static_cast<size_t>(face.back) < backs.size()) {
    std::shared_ptr<quad> back = card->add(backCopy(*backs[static_cast<size_t>(face.back)]));
    backHeight = back->height();
  }
  card->add(picture(face.picture))->position.y = layout.pictureY;
  if (layout.button != card_button::none) {
    std::shared_ptr<focusable> b = card->add(button::create(layout.buttonPicture));
    b->position = vec3{kButtonX, backHeight / 2 - b->height() - kButtonBottomMargin, 0};
    if (layout.button == card_button::web) {
      // Only the front card's button opens the page, also while that card is being thrown.
      b->click = [weak = std::weak_ptr<deck_state>(state), self = card.get()](double, double) {
        auto s = weak.lock();
        if (!s) return;
        auto stack = s->stack.lock();
        if (stack && !stack->children.empty() && stack->children.back().get() == self) openWeb(*s);
      };
    }
    // The call button has no number to call and no call screen in this member: a tap on it
    // does nothing.
  }
  const int back = k - 1;  // places behind the front card at the start
  card->position.y = -back * kStepY;
  card->scale.x = card->scale.y = 1 - kStepScale * back;
  card->visible = k <= layout.shown;
  state->numbers.emplace_back(card.get(), k);
  return card;
}

}  // namespace

int shownCards(int cards, int most) { return std::clamp(cards - 1, 2, std::max(2, most)); }

std::shared_ptr<object> buildDeck(const deck_layout& layout) {
  auto state = std::make_shared<deck_state>();
  const int n = static_cast<int>(layout.cards.size());
  state->shown = std::clamp(layout.shown, 1, std::max(1, n - 1));

  auto root = object::create("catalogue");
  auto side = root->add(object::create("card side"));
  for (size_t i = 0; i < layout.backdrops.size(); ++i) {
    std::shared_ptr<quad> bg = side->add(picture(layout.backdrops[i]));
    if (i > 0) bg->alpha = 0;
    state->backdrops.push_back(bg);
  }
  state->backdropsFollow = layout.backdrops.size() >= 3;
  if (layout.sideLogo) side->add(picture(layout.sideLogo))->position.y = layout.sideLogoY;

  // Each back is loaded once and stays outside the tree; the cards draw copies of it.
  std::vector<std::shared_ptr<quad>> backs;
  for (const auto& name : layout.backs) backs.push_back(picture(name));

  auto stack = side->add(object::create("cardstack"));
  stack->position.y = layout.stackY;
  state->stack = stack;
  for (int k = n; k >= 1; --k) stack->add(makeCard(layout, k, backs, state));

  if (layout.overlay) root->add(picture(layout.overlay));
  if (layout.button == card_button::web) {
    // One native web view for the template component, kept for the run.
    static const auto web = std::make_shared<adkit::web_view_holder>();
    state->page.emplace(*root, web, adkit::web_page_params{.fadeInMs = 600});
    state->webAddress = layout.webAddress;
    if (auto close = state->page->closeButton()) {
      close->click = [hide = close->click, weak = std::weak_ptr<deck_state>(state)](double x, double y) {
        hide(x, y);
        if (auto s = weak.lock()) slideLogo(*s, kLogoMargin);
      };
    }
  }
  if (layout.cornerLogo) {
    std::shared_ptr<quad> logo = root->add(picture(std::string("logo.png")));
    logo->position = vec3{-screenWidth / 2 + logo->width() / 2 + kLogoMargin,
                          -screenHeight / 2 + logo->height() / 2 + kLogoMargin, 0};
    state->logo = logo;
  }

  std::shared_ptr<quad> hint = root->add(picture(std::string("gesture.png")));
  hint->scale.x = hint->scale.y = kHintScale;
  hint->position.y = kHintY;
  state->hint.emplace(hint, adkit::gesture_hint_params{.delayMs = 2500, .fadeMs = 450, .earlyFadeMs = 350});
  state->hint->start();

  root->swipeUp = [state](double speed) {
    throwFront(*state, speed);
    return false;
  };
  root->postDeactivate = [weak = std::weak_ptr<deck_state>(state)] {
    if (auto s = weak.lock(); s && s->page) s->page->close();
    log("----------- DEACTIVATE");
  };
  root->unload = [backs] {
    for (const auto& back : backs) back->unload();
  };
  return root;
}

bool throwFrontCard(const std::shared_ptr<object>& stack, const deck_throw& how) {
  if (!stack || stack->children.empty()) return false;
  const std::shared_ptr<object> front = stack->children.back();
  if (front->anim.animations() > 0) return false;  // still flying off
  const int n = static_cast<int>(stack->children.size());
  const int shown = std::clamp(how.shown, 1, std::max(1, n - 1));
  if (how.onThrow) how.onThrow(*front);
  const double backScale = how.frontScale - kStepScale * (n - 1);
  front->anim.animate(*front, {.to = {{front->position.y, screenHeight}},
                               .time = kThrowMs,
                               .ease = ease::inOutQuad,
                               .onComplete = [weak = std::weak_ptr<object>(stack), card = front.get(), n, backScale] {
                                 recycle(weak, card, n);
                                 auto s = weak.lock();
                                 if (!s) return;
                                 for (auto& c : s->children)
                                   if (c.get() == card) c->scale.x = c->scale.y = backScale;
                               }});
  for (int p = n - 1; p >= 1; --p) {
    object& c = *stack->children[static_cast<size_t>(p - 1)];
    if (p == n - 1 && how.onNextFront) how.onNextFront(c);
    const double y = c.position.y + kStepY;
    const double sc = c.scale.x + kStepScale;
    if (p >= n - shown) {
      TweenParams step{.to = {{c.position.y, y}, {c.scale.x, sc}, {c.scale.y, sc}},
                       .time = kWaveMs,
                       .start = (n - p) * kWaveStaggerMs,
                       .ease = ease::inOutQuad};
      if (p == n - shown) {
        c.visible = true;
        c.alpha = 0;
        step.to.push_back({c.alpha, 1});
      }
      c.anim.animate(c, std::move(step));
      log("animate: ", p);
    } else {
      c.position.y = y;
      c.scale.x = c.scale.y = sc;
    }
  }
  return true;
}

}  // namespace zt::cards
