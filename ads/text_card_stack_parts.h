// What the scrolling text card template's files share: the state one build's hooks hold (the
// cards with their text fields and scrolls, the deck, the hint, the arrows) and the card and
// deck operations. The tree owns the nodes; the state holds them weakly and is held by the
// hooks, so it lives exactly as long as the tree. Application thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ads/text_card_stack_scroll.h"
#include "framework/adkit/gesture_hint.h"

namespace zt {
class object;
class quad;
class focusable;
class fbo_object;
}  // namespace zt

namespace zt::textcards {

inline constexpr int kCards = 5;
inline constexpr int kShownCards = 3;
inline constexpr double kStepX = 20;  // each place further back stands this much further right

struct text_card {
  int number = 0;  // k, 1 for the front card at the start
  std::weak_ptr<object> node;
  std::weak_ptr<fbo_object> field;    // "textfield": the text rendered and drawn through the mask
  std::weak_ptr<focusable> scroller;  // "banner scroller"
  std::weak_ptr<quad> text;           // the text picture, moved by `scroll`
  text_scroll scroll;
};

struct deck_state {
  std::weak_ptr<object> cardSide;
  std::weak_ptr<object> stack;
  std::weak_ptr<object> arrowLeft;
  std::optional<adkit::gesture_hint> hint;
  std::vector<std::shared_ptr<text_card>> cards;  // card 1 first
  bool moving = false;                            // a text follows a drag; cleared when one arrives

  void setMoving() { moving = true; }
  text_card* cardOf(const object* node) const;
  // The front card: the stack's last child.
  text_card* front() const;
};

// Card k: its picture, and its text field over the text picture, rendered once. `mask` is the
// colour source of the text ("mask.png"), kept outside the tree. Nothing when the mask's
// program does not build.
std::shared_ptr<object> makeCard(int k, const std::shared_ptr<quad>& mask, const std::shared_ptr<deck_state>& state);

// Draws the text field through the fading text mask with `mask` as its colour source. False
// when the mask's program does not build: the template then does not build.
bool installFadingText(fbo_object& field, const std::shared_ptr<quad>& mask);

// A leftward swipe of `speed`: the hint's early fade, then the throw of the front card unless
// one still flies, the left arrow's fade at the first throw, and the step forward of the rest.
void throwFront(deck_state& s, double speed);

}  // namespace zt::textcards
